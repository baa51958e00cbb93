// Checking a request's inputs against a procedure's declared inputs: names,
// number and unit reading, coercion of the other types, required inputs,
// whole numbers and conditions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/pack.h"
#include "core/records.h"

namespace qz::core {

// Validates the inputs for the procedure of `key` (which must name one) and
// runs it; every problem is the result's outcome and message.
SolveResult validate_inputs(const Pack& pack, std::string_view key, const NamedInputs& inputs);
// The same for a procedure already found.
SolveResult validate_inputs(const Pack& pack, const Procedure& procedure, std::string_view key,
                            const NamedInputs& inputs);

// "cannot read {name}={value}: give a number and a unit of {kind} (e.g. '3 {unit}')."
SolveResult unit_error_result(std::string_view name, const InputValue& value, const Kind& kind);

// A number with its unit text ("3 km" -> 3, "km"); the default unit when the
// text gives none; nothing when no number leads the text.
std::optional<std::pair<double, std::string>> split_number_unit(const InputValue& value,
                                                                std::string_view default_unit);

// The plain reading of a number input (no unit): integers, floats, JSON
// booleans and texts such as "3/4" or "1 000"; nothing when it is no number.
std::optional<double> read_plain_number(const InputValue& value);

}  // namespace qz::core
