// Number and text formatting shared by the whole engine: the shortest
// round-trip text of a double, C-%g-like significant-digit text, quoted
// string literals and decimal text of integers of any size. All of them are
// locale-free and never fail.
#pragma once

#include <gmpxx.h>

#include <string>
#include <string_view>

namespace qz::rt {

// The shortest text that reads back as the same double, laid out like
// Python's float repr: "1e+16", "1000000000000000.0", "-0.0", "nan", "inf".
std::string float_repr(double x);

// float_repr without a final ".0" (1.0 -> "1", -0.0 -> "-0"), for the parts
// of a complex number.
std::string complex_part_text(double x);

// x with p significant digits (1 <= p <= 65536; clamped), correctly rounded
// with ties to even, laid out as C's %g conversion: "1.23457e+06", "100",
// "0.0001234", "-0".
std::string format_sig_digits(double x, int p);

// The text quoted and escaped as a Python string literal.
std::string str_repr(std::string_view utf8);

// Decimal text of an integer, or "<int of N bits>" when it would have more
// than 4300 digits.
std::string bigint_text(const mpz_class& z);

}  // namespace qz::rt
