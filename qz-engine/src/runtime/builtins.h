// The built-in conversion functions int(), float(), str(), abs(), chr(),
// ord() and round() (one argument), and one include for the other built-ins
// (len, dict, set, sorted, min, max, sum, zip, ...).
#pragma once

#include "runtime/sequences.h"
#include "runtime/sorting.h"
#include "runtime/subscript.h"
#include "runtime/value.h"

namespace qz::rt {

PyResult py_int(const Value& x);
PyResult py_float(const Value& x);
PyResult py_str(const Value& x);
PyResult py_abs(const Value& x);
PyResult py_chr(const Value& x);
PyResult py_ord(const Value& x);
PyResult py_round(const Value& x);

// The exact integer of a finite, integral-valued double (an Int when it fits).
Value int_from_float(double integral);

// The most decimal digits int() reads and str() writes.
inline constexpr size_t kMaxIntDigits = 4300;

}  // namespace qz::rt
