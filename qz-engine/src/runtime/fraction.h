// Fraction values: construction from numbers and from decimal or ratio
// text, and the numerator/denominator attributes.
#pragma once

#include <string_view>

#include "runtime/rational.h"
#include "runtime/value.h"

namespace qz::rt {

// Fraction(x): from a Float (exactly), a Str (fraction_from_decimal) or an
// integer or Fraction value.
PyResult py_fraction(const Value& x);
// Fraction(n, d): the reduced quotient of two integer or Fraction values.
PyResult py_fraction(const Value& n, const Value& d);

// Reads "[sign]digits/digits" or "[sign]mantissa[e[sign]digits]", with white
// space around, as an exact Rational.
Result<Rational> fraction_from_decimal(std::string_view text);

// The exact value of a finite double's shortest round-trip decimal text
// (0.1 -> 1/10, 3.762672538077e17 -> 376267253807700000), at every
// magnitude. The one reading of a double "as written" for every exact
// judgement.
Rational rational_of_shortest(double d);

// The attributes `numerator` and `denominator` of a value.
PyResult numerator_of(const Value& x);
PyResult denominator_of(const Value& x);

}  // namespace qz::rt
