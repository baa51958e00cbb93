// The one-argument functions of the math module, called by name, and the
// gamma functions they rest on.
#pragma once

#include <string_view>

#include "runtime/value.h"

namespace qz::rt {

// math.<name>(x): a Float, an Int or BigInt for ceil, floor and trunc, a Bool
// for isnan, isinf and isfinite. Unknown names give Unsupported "math.{name}".
PyResult call_math(std::string_view name, const Value& x);

// sin(pi * x) for a finite x, exact at the multiples of one half.
double sinpi(double x);

// The gamma function and the log of its absolute value on doubles, with the
// math module's domain ("math domain error") and Overflow failures.
Result<double> math_gamma(double x);
Result<double> math_lgamma(double x);

}  // namespace qz::rt
