// Numeric conversions: every numeric operation first brings its operands to
// a double, a 64-bit integer, an exact rational or a complex pair through
// these.
#pragma once

#include <optional>
#include <utility>

#include "runtime/value.h"

namespace qz::rt {

// Bool, Int, BigInt, Float, Fraction and Mpf as a double, an Expr or a Poly
// through its to_float slot. BigInt beyond the double range: Overflow; other
// kinds: Type "a number is required".
Result<double> to_float(const Value& v);

// Bool and Int; BigInt: Unsupported "an integer beyond 64 bits"; any other
// kind (Float included): Type "an integer is required".
Result<int64_t> to_i64(const Value& v);

// The exact value of a finite double; NaN: Value "cannot convert NaN to
// integer ratio"; an infinity: Overflow.
Result<Rational> float_as_ratio(double x);

// Bool, Int, BigInt and Fraction exactly; none for every other kind.
std::optional<Rational> exact_rational(const Value& v);

// (re, im): a Complex's parts, or (to_float, 0.0) for the real kinds that
// convert; none otherwise.
std::optional<std::pair<double, double>> to_complex(const Value& v);

// Mpf rounded to the nearest double.
double mpf_nearest_double(const Value& v);

}  // namespace qz::rt
