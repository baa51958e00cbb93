/*
 * Builds exact rationals from text, doubles and integer values, and reads their two parts back.
 * Both text readers gather the digits into one integer and then multiply or divide by a power of
 * ten, so no rounding takes place. py_fraction picks the route by kind: a Float goes through
 * float_as_ratio and keeps its binary value, whereas rational_of_shortest takes the decimal digits
 * the double prints as. For 0.1 the first gives 3602879701896397/36028797018963968 and the second
 * 1/10.
 */
#include "runtime/fraction.h"

#include <charconv>
#include <cmath>
#include <string>

#include "runtime/arith.h"
#include "runtime/arith_detail.h"
#include "runtime/convert.h"
#include "runtime/num.h"

namespace qz::rt {

using namespace detail;

namespace {

// Bounds the power of ten that is built. It applies after the fraction digits are subtracted, so
// 1.5e100001 still passes with a power of exactly 100000.
constexpr int64_t kDecimalExponentLimit = 100000;

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// True for an empty text as well; callers that need at least one digit test for that separately.
bool all_digits(std::string_view s) {
    for (char c : s)
        if (!is_ascii_digit(c)) return false;
    return true;
}

// Unlike is_unicode_space in floatparse.cpp, this set lacks U+001C to U+001F, so the two are not
// interchangeable.
bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Length in bytes of the UTF-8 sequence that starts with byte b (1 for
// anything malformed, which then never counts as white space).
size_t utf8_len(unsigned char b) {
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    return 1;
}

// Needs n from utf8_len and i + n within s. The mask keeps the payload of the lead byte: C2 A0
// gives 2, then (2 << 6) | 0x20, which is 0xA0.
char32_t decode_at(std::string_view s, size_t i, size_t n) {
    auto b = static_cast<unsigned char>(s[i]);
    if (n == 1) return b < 0x80 ? b : 0xFFFD;
    char32_t c = b & (0xFF >> (n + 1));
    for (size_t k = 1; k < n; ++k) {
        auto cb = static_cast<unsigned char>(s[i + k]);
        if ((cb & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (cb & 0x3F);
    }
    return c;
}

std::string_view trim_white_space(std::string_view s) {
    // Leading characters.
    size_t i = 0;
    while (i < s.size()) {
        size_t n = utf8_len(static_cast<unsigned char>(s[i]));
        if (i + n > s.size() || !is_white_space(decode_at(s, i, n))) break;
        i += n;
    }
    s.remove_prefix(i);
    // Trailing characters: step back over continuation bytes to a lead byte.
    while (!s.empty()) {
        size_t j = s.size() - 1;
        while (j > 0 && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80 && s.size() - j < 4) --j;
        size_t n = utf8_len(static_cast<unsigned char>(s[j]));
        // The sequence must end exactly at the end of s. This keeps decode_at within bounds and
        // leaves stray continuation bytes in place, to be refused later as non-digits.
        if (j + n != s.size() || !is_white_space(decode_at(s, j, n))) break;
        s.remove_suffix(n);
    }
    return s;
}

// Expects digits only, since the status of mpz_set_str is not looked at. The empty text and a run
// of zeros both give 0 before GMP is called.
mpz_class digits_to_mpz(std::string_view digits) {
    size_t k = 0;
    while (k < digits.size() && digits[k] == '0') ++k;
    digits.remove_prefix(k);
    if (digits.empty()) return 0;
    mpz_class z;
    mpz_set_str(z.get_mpz_t(), std::string(digits).c_str(), 10);
    return z;
}

}  // namespace

Rational rational_of_shortest(double d) {
    // Covers -0.0 too. Past this point d must be finite, because the text of an infinity or NaN
    // has no exponent to split at.
    if (d == 0.0) return Rational(0);
    // The scientific form always: the plain form of a large double writes
    // its binary expansion (376267253807699968 for 3.762672538077e17), not
    // the shortest digits.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const size_t epos = text.find('e');
    std::string digits;
    for (char c : text.substr(0, epos))
        if (c != '.') digits += c;
    std::string_view ex = text.substr(epos + 1);
    // to_chars writes "e+17", but from_chars does not accept a plus sign.
    if (!ex.empty() && ex.front() == '+') ex.remove_prefix(1);
    int exp10 = 0;
    std::from_chars(ex.data(), ex.data() + ex.size(), exp10);
    // digits d0 d1 ... dn read as d0.d1...dn x 10^exp10.
    exp10 -= static_cast<int>(digits.size()) - 1;
    // For 0.25 the text is 2.5e-01: the digits are 25 and exp10 becomes -1 - 1 = -2, so the result
    // is 25 / 10^2.
    mpz_class num(digits, 10);
    if (negative) num = -num;
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(exp10 < 0 ? -exp10 : exp10));
    if (exp10 >= 0) return Rational(num * scale);
    return make_rational(num, scale);
}

Result<Rational> fraction_from_decimal(std::string_view text) {
    auto invalid = [&]() { return PyError::value("Invalid literal for Fraction: " + str_repr(text)); };
    std::string_view body = trim_white_space(text);
    bool negative = false;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        // The sign is taken off once for both forms and put back at the end, so a second sign
        // fails the digit tests.
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    Rational result;
    size_t slash = body.find('/');
    if (slash != std::string_view::npos) {
        std::string_view num = body.substr(0, slash), den = body.substr(slash + 1);
        // Neither side may hold a sign, a space or a point: "1/-2" and "1 / 2" are invalid.
        if (num.empty() || den.empty() || !all_digits(num) || !all_digits(den)) return invalid();
        mpz_class n = digits_to_mpz(num), d = digits_to_mpz(den);
        // A zero denominator is well-formed text, so it reports a division by zero and not an
        // invalid literal.
        if (sgn(d) == 0) return PyError::zero_division();
        result = make_rational(n, d);
    } else {
        std::string_view mantissa = body;
        int64_t exponent = 0;
        size_t epos = body.find_first_of("eE");
        if (epos != std::string_view::npos) {
            mantissa = body.substr(0, epos);
            std::string_view ex = body.substr(epos + 1);
            bool eneg = false;
            if (!ex.empty() && (ex[0] == '+' || ex[0] == '-')) {
                eneg = ex[0] == '-';
                ex.remove_prefix(1);
            }
            if (ex.empty() || !all_digits(ex)) return invalid();
            // Read at arbitrary precision so that any number of digits is handled. An exponent
            // beyond 64 bits is an invalid literal, while one that fits but passes the limit is
            // Unsupported.
            mpz_class ez = digits_to_mpz(ex);
            if (eneg) ez = -ez;
            if (!mpz_fits_i64(ez)) return invalid();
            exponent = mpz_to_i64(ez);
        }
        std::string_view int_part = mantissa, frac_part;
        size_t dot = mantissa.find('.');
        if (dot != std::string_view::npos) {
            int_part = mantissa.substr(0, dot);
            frac_part = mantissa.substr(dot + 1);
        }
        // One side of the point may be empty, as in "5." and ".5", but not both, which also
        // refuses an empty mantissa as in "e5".
        if (int_part.empty() && frac_part.empty()) return invalid();
        if (!all_digits(int_part) || !all_digits(frac_part)) return invalid();
        int64_t e;
        // The subtraction is checked because the exponent may lie near the lowest 64-bit value.
        if (__builtin_sub_overflow(exponent, static_cast<int64_t>(frac_part.size()), &e) ||
            e < -kDecimalExponentLimit || e > kDecimalExponentLimit)
            return PyError::unsupported("a decimal exponent beyond 100000");
        // Joining both parts drops the point, which e already accounts for: 12.5e-3 has digits 125
        // and e = -3 - 1 = -4, so it is 125 / 10^4 = 1/80.
        mpz_class d = digits_to_mpz(std::string(int_part) + std::string(frac_part));
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(e < 0 ? -e : e));
        if (e >= 0)
            result = Rational(d * p);
        else
            result = make_rational(d, p);
    }
    if (negative) result = -result;
    return result;
}

PyResult py_fraction(const Value& n, const Value& d) {
    auto x = number_to_rational(n);
    if (!x) return unsupported_operand("Fraction");
    auto y = number_to_rational(d);
    if (!y) return unsupported_operand("Fraction");
    // Must come before the division, since GMP aborts the process on a zero divisor.
    if (sgn(*y) == 0) return PyError::zero_division();
    return Value::fraction(Rational(*x / *y));
}

PyResult py_fraction(const Value& x) {
    switch (x.kind()) {
        case Kind::Float: {
            QZ_TRY(Rational q, float_as_ratio(x.as_float()));
            return Value::fraction(std::move(q));
        }
        case Kind::Str: {
            QZ_TRY(Rational q, fraction_from_decimal(x.as_str()));
            return Value::fraction(std::move(q));
        }
        case Kind::Bool:
        case Kind::Int:
        case Kind::BigInt:
        // Dereferenced without a test, so number_to_rational has to give a value for each of these
        // four kinds.
        case Kind::Fraction: return Value::fraction(*number_to_rational(x));
        default: return PyError::type("argument should be a string or a Rational instance");
    }
}

PyResult numerator_of(const Value& x) {
    switch (x.kind()) {
        // A Bool becomes an Int here, while an integer value is its own numerator.
        case Kind::Bool: return Value::integer(x.as_bool() ? 1 : 0);
        case Kind::Int:
        case Kind::BigInt: return clone_value(x);
        case Kind::Fraction: return normalise_int(x.as_fraction().get_num());
        default: return PyError::type("object has no attribute 'numerator'");
    }
}

PyResult denominator_of(const Value& x) {
    switch (x.kind()) {
        // The denominator is 1 whatever the value, so it is not read.
        case Kind::Bool:
        case Kind::Int:
        case Kind::BigInt: return Value::integer(1);
        case Kind::Fraction: return normalise_int(x.as_fraction().get_den());
        default: return PyError::type("object has no attribute 'denominator'");
    }
}

}  // namespace qz::rt
