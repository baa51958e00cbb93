// Built-in conversions; see builtins.h.
#include "text/utf8.h"
#include "runtime/builtins.h"

#include <cmath>
#include <string>

#include "runtime/convert.h"
#include "runtime/floatparse.h"
#include "runtime/num.h"
#include "runtime/slots.h"
#if __has_include("runtime/text.h")
#include "runtime/text.h"
#define QZ_HAVE_TEXT 1
#endif

namespace qz::rt {

namespace {

std::string digit_limit_read_message(size_t digits) {
    return "Exceeds the limit (" + std::to_string(kMaxIntDigits) +
           " digits) for integer string conversion: value has " + std::to_string(digits) +
           " digits; use sys.set_int_max_str_digits() to increase the limit";
}

PyError nan_to_int() { return PyError::value("cannot convert float NaN to integer"); }

// Expects t to be truncated already, because int_from_float needs an integral value; NaN and the
// infinities have no integer and become errors here.
PyResult int_from_finite_or_error(double t) {
    if (std::isnan(t)) return nan_to_int();
    if (std::isinf(t)) return PyError::overflow();
    return int_from_float(t);
}

// Accepts surrounding space, one optional sign and decimal digits with single underscores between
// them. "1_000" gives 1000, while "1__0", "_1", "1_" and "+-1" are invalid.
PyResult int_from_text(const Value& x) {
    std::string_view s = trim_unicode_space(x.as_str());
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    auto invalid = [&] { return PyError::value("invalid literal for int() with base 10: " + str_repr(x.as_str())); };
    // The empty test must come first, as front() and back() are undefined on an empty view; a lone
    // sign is empty by this point.
    if (s.empty() || s.front() == '_' || s.back() == '_') return invalid();
    std::string digits;
    digits.reserve(s.size() + 1);
    // A minus is copied so that both parsers below see it; a plus is simply dropped.
    if (negative) digits.push_back('-');
    char prev = 0;
    for (char c : s) {
        if (c == '_') {
            if (prev == '_') return invalid();
        } else if (c >= '0' && c <= '9') {
            digits.push_back(c);
        } else {
            return invalid();
        }
        prev = c;
    }
    // Leading zeros count towards the limit, but the sign and underscores do not.
    const size_t ndigits = digits.size() - (negative ? 1 : 0);
    if (ndigits > kMaxIntDigits) return PyError::value(digit_limit_read_message(ndigits));
    // Any 18-digit number is below 2**63, about 9.22e18, so std::stoll cannot overflow; 19 digits
    // could.
    if (ndigits <= 18) return Value::integer(std::stoll(digits));
    mpz_class z;
    z.set_str(digits, 10);
    return Value::from_mpz(std::move(z));
}

// Rounds toward zero, as int() requires: -7/2 gives -3, where a floor division would give -4.
Value trunc_rational(const Rational& q) {
    mpz_class z;
    mpz_tdiv_q(z.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
    return Value::from_mpz(std::move(z));
}

}  // namespace

Value int_from_float(double t) {
    // The upper bound is strict because 2**63 itself does not fit in int64_t, while -2**63 does.
    // Callers must have excluded NaN and infinities, which would fail this test and go on to
    // mpz_set_d.
    if (t >= -9223372036854775808.0 && t < 9223372036854775808.0) return Value::integer(static_cast<int64_t>(t));
    mpz_class z;
    mpz_set_d(z.get_mpz_t(), t);  // exact: t is integral
    return Value::from_mpz(std::move(z));
}

PyResult py_int(const Value& x) {
    switch (x.kind()) {
        case Kind::Bool: return Value::integer(x.as_bool() ? 1 : 0);
        case Kind::Int:
        case Kind::BigInt: return x;
        case Kind::Float: return int_from_finite_or_error(std::trunc(x.as_float()));
        case Kind::Fraction: return trunc_rational(x.as_fraction());
        case Kind::Expr:
            // A plain number is truncated exactly; anything else is evaluated.
            if (std::optional<Rational> q = slots_of(Kind::Expr).exact(x)) return trunc_rational(*q);
            [[fallthrough]];
        case Kind::Mpf: {
            // An Expr without an exact rational value joins the Mpf here, so both are truncated
            // from a double; a failed conversion returns its own error.
            QZ_TRY(double d, to_float(x));
            return int_from_finite_or_error(std::trunc(d));
        }
        case Kind::Str: return int_from_text(x);
        default: return PyError::type("unsupported operand for int");
    }
}

PyResult py_float(const Value& x) {
    if (x.is(Kind::Str)) {
        auto d = parse_float_text(x.as_str());
        if (!d) return PyError::value("could not convert string to float: " + str_repr(x.as_str()));
        return Value::flt(*d);
    }
    QZ_TRY(double d, to_float(x));
    return Value::flt(d);
}

PyResult py_str(const Value& x) {
    switch (x.kind()) {
        case Kind::Bool: return new_str(x.as_bool() ? "True" : "False");
        case Kind::Int: return new_str(std::to_string(x.as_int()));
        case Kind::BigInt: {
            std::string t = bigint_text(x.as_bigint());
            // A decimal number starts with a digit or a minus, so a leading '<' can serve as the
            // sign that bigint_text did not write the digits out.
            if (!t.empty() && t[0] == '<')
                return PyError::value("Exceeds the limit (" + std::to_string(kMaxIntDigits) +
                                      " digits) for integer string conversion; use "
                                      "sys.set_int_max_str_digits() to increase the limit");
            return new_str(std::move(t));
        }
        case Kind::Float: return new_str(float_repr(x.as_float()));
        case Kind::Str: return x;
        default:
#ifdef QZ_HAVE_TEXT
            return new_str(to_str(x));
#else
            return PyError::unsupported("str() of this kind");
#endif
    }
}

PyResult py_abs(const Value& x) {
    switch (x.kind()) {
        case Kind::Bool: return Value::integer(x.as_bool() ? 1 : 0);
        case Kind::Int: {
            const int64_t v = x.as_int();
            // Negating INT64_MIN would overflow int64_t, so its absolute value 9223372036854775808
            // is computed as an mpz.
            if (v == INT64_MIN) return Value::from_mpz(-mpz_from_i64(v));
            return Value::integer(v < 0 ? -v : v);
        }
        case Kind::BigInt: return Value::from_mpz(mpz_class(abs(x.as_bigint())));
        case Kind::Float: return Value::flt(std::fabs(x.as_float()));
        case Kind::Complex: {
            // vector_norm takes the absolute parts together with their largest value and a NaN
            // flag. NaN is flagged apart because it would fail p > max and go unnoticed.
            const double parts[2] = {std::fabs(x.re()), std::fabs(x.im())};
            double max = 0.0;
            bool found_nan = false;
            for (double p : parts) {
                if (std::isnan(p))
                    found_nan = true;
                else if (p > max)
                    max = p;
            }
            const double r = vector_norm(parts, max, found_nan);
            // An infinite result from two finite parts is an overflow, for example with both parts
            // at 1.5e308. If a part is itself infinite, infinity is the proper answer and is
            // returned.
            if (std::isinf(r) && std::isfinite(parts[0]) && std::isfinite(parts[1])) return PyError::overflow();
            return Value::flt(r);
        }
        case Kind::Fraction: return Value::fraction(Rational(abs(x.as_fraction())));
        case Kind::Mpf: {
            // The absolute value of an Mpf comes back as a Float, not as an Mpf.
            QZ_TRY(double d, to_float(x));
            return Value::flt(std::fabs(d));
        }
        default: return PyError::type("unsupported operand for abs");
    }
}

PyResult py_chr(const Value& x) {
    int64_t cp;
    switch (x.kind()) {
        case Kind::Bool: cp = x.as_bool() ? 1 : 0; break;
        case Kind::Int: cp = x.as_int(); break;
        case Kind::BigInt: return PyError::unsupported("an integer beyond 64 bits");
        default: return PyError::type("an integer is required");
    }
    // Surrogates are refused along with out-of-range values because UTF-8 has no valid encoding
    // for them. The test runs on the 64-bit value, so the cast to uint32_t below cannot wrap.
    if (cp < 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return PyError::value("chr() arg not in range(0x110000)");
    std::string out;
    utf8::append(out, static_cast<uint32_t>(cp));
    return new_str(std::move(out));
}

PyResult py_ord(const Value& x) {
    if (!x.is(Kind::Str)) return PyError::type("a str is required");
    // This counts characters, not bytes: a single character may take up to four bytes in s.
    const size_t n = x.as_str_obj().char_count();
    if (n != 1)
        return PyError::type("ord() expected a character, but string of length " + std::to_string(n) + " found");
    std::string_view s = x.as_str();
    // The lead byte gives the number of continuation bytes and the top bits of the code point;
    // each continuation byte adds six more. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 is
    // 0xE9, so the result is 233.
    const auto b0 = static_cast<unsigned char>(s[0]);
    uint32_t cp;
    size_t need;
    if (b0 < 0x80) {
        cp = b0;
        need = 0;
    } else if ((b0 >> 5) == 0x6) {
        cp = b0 & 0x1F;
        need = 1;
    } else if ((b0 >> 4) == 0xE) {
        cp = b0 & 0x0F;
        need = 2;
    } else {
        cp = b0 & 0x07;
        need = 3;
    }
    for (size_t k = 1; k <= need && k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    return Value::integer(cp);
}

// Integers are returned unchanged, a Fraction is rounded exactly, and other kinds, Bool among
// them, are rounded through a double.
PyResult py_round(const Value& x) {
    switch (x.kind()) {
        case Kind::Int:
        case Kind::BigInt: return x;
        case Kind::Fraction: {
            const Rational& q = x.as_fraction();
            mpz_class fl, rem;
            mpz_fdiv_qr(fl.get_mpz_t(), rem.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
            // r = rem / den in [0, 1); compare 2 rem with den.
            const int c = cmp(mpz_class(rem * 2), q.get_den());
            // A tie goes to the even neighbour. 7/2 has floor 3 and remainder 1, a tie with an odd
            // floor, so it gives 4; 5/2 has floor 2 and stays 2; -5/2 has floor -3 and gives -2.
            if (c > 0 || (c == 0 && mpz_odd_p(fl.get_mpz_t()))) fl += 1;
            return Value::from_mpz(std::move(fl));
        }
        default: {
            QZ_TRY(double d, to_float(x));
            if (std::isnan(d)) return nan_to_int();
            if (std::isinf(d)) return PyError::overflow();
            // Round half to even, independent of the current rounding mode.
            double r = std::floor(d);
            const double diff = d - r;  // exact for doubles
            // fmod keeps the sign of r, so an odd negative floor gives -1.0; testing against zero
            // covers both signs. For -2.5, r is -3 and diff is 0.5, so the result is -2.
            if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
            return int_from_float(r);
        }
    }
}

}  // namespace qz::rt
