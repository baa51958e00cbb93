// Exact conversions and sequence access shared by every procedure.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/rational.h"
#include "runtime/value.h"

namespace qz::opt::kit {

// The exact value of an input number: a Fraction as it is, an Int exactly,
// a Float through its shortest decimal text (0.1 -> 1/10), numeric text as
// float() reads it. Throws the Value error "expected a number" for a Bool and
// "every number must be finite" for NaN and infinities.
rt::Rational exact_of(const rt::Value& v);

// The exact rational of a double's shortest round-trip decimal text.
rt::Rational rational_of_shortest(double d);

// float(q): the nearest double (ties to even); beyond the double range an
// Overflow error is thrown.
double float_of(const rt::Rational& q);

// An exact result as the float a user is shown: float_of(q), except that a
// value beyond the double range is the input's fault, refused with the Value
// error kOutOfRange.
double output_float(const rt::Rational& q);
inline constexpr const char* kOutOfRange =
    "the answer lies outside the range of numbers this program can show (about 1.8e308 in size); "
    "try inputs of a more moderate size";
// The refusal of a number that leaves the double range on the way, or whose
// size is below it.
inline constexpr const char* kOutOfRangeStep =
    "with inputs this small or this large, a step of the computation leaves the range of numbers this "
    "program can represent (about 1e-308 to 1.8e308 in size); try inputs of a more moderate size";

// The items of a sequence value (throws the runtime's Type error otherwise).
std::vector<rt::Value> items_of(const rt::Value& v);

// len(v): List, Tuple, Dict, Set items, Str characters; else the Type error
// "object has no len()".
int64_t len_of(const rt::Value& v);

}  // namespace qz::opt::kit
