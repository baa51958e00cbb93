// Equality, ordering and membership of values.
#pragma once

#include "runtime/value.h"

namespace qz::rt {

enum class Ordering : int8_t { Less = -1, Equal = 0, Greater = 1 };

// Python ==; never fails.
bool values_equal(const Value& a, const Value& b);
// A hash shared by every pair of values_equal values (numbers hash by their
// nearest double, since Int and Float compare as doubles).
uint64_t value_hash(const Value& v);
// The total order of sorting, min, max and the heap functions.
Result<Ordering> compare_values(const Value& a, const Value& b);
// Python < and <= (charged to the work budget).
PyResult py_lt(const Value& a, const Value& b);
PyResult py_le(const Value& a, const Value& b);
// Python `x in container`.
PyResult py_contains(const Value& container, const Value& x);
// Python `is`.
bool py_is(const Value& a, const Value& b);

}  // namespace qz::rt
