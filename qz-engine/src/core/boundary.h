// The values at the native-procedure boundary: validated request inputs
// become runtime values, and result values become JSON.
#pragma once

#include <span>

#include "core/coerced.h"
#include "json/json.h"
#include "runtime/value.h"

namespace qz::core {

using rt::Value;

// One validated input as the Value a procedure computes with: Number ->
// Float, Integer -> Int, Text -> Str, Boolean -> Bool, Vector -> List of
// Floats, Matrix -> List of Lists of Floats, Edges -> List of (from, to) or
// (from, to, weight) Tuples. Every container is new and unshared.
Value input_to_value(const CoercedInput& input);

// A new List of Floats.
Value float_list(std::span<const double> values);

// A result Value as JSON. Never fails: None, functions, patterns, matches,
// non-finite floats and integers too long to write become null; a Complex
// becomes {"re", "im"}; Dict keys become their str text.
json::Value value_to_json(const Value& v);

}  // namespace qz::core
