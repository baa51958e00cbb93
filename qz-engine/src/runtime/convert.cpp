/*
 * Converts runtime values between number forms by switching on their kind. A kind that a
 * conversion does not take comes back as a Type error from to_float and to_i64, but as an empty
 * optional from exact_rational and to_complex. to_complex gets its real part through to_float,
 * while exact_rational and float_as_ratio work in integers and so do not round. The functions
 * share no state.
 */
#include "runtime/convert.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "runtime/mpf.h"
#include "runtime/slots.h"

namespace qz::rt {

double mpf_nearest_double(const Value& v) { return mpf_to_float(v); }

Result<double> to_float(const Value& v) {
    switch (v.kind()) {
        case Kind::Bool: return v.as_bool() ? 1.0 : 0.0;
        case Kind::Int: return static_cast<double>(v.as_int());  // correctly rounded
        case Kind::BigInt: {
            double d = mpz_to_double(v.as_bigint());
            // An infinity here comes from the size of the integer, so it is an error; a Float that
            // is already infinite or NaN passes through below unchanged.
            if (std::isinf(d)) return PyError::overflow();
            return d;
        }
        case Kind::Float: return v.as_float();
        case Kind::Fraction: {
            // Whole numbers that fit in 64 bits convert directly (correctly
            // rounded by the hardware), which also keeps the most negative
            // 64-bit value away from the general helper's fast path.
            const Rational& q = v.as_fraction();
            if (mpz_cmp_ui(q.get_den_mpz_t(), 1) == 0 && mpz_fits_i64(q.get_num()))
                return static_cast<double>(mpz_to_i64(q.get_num()));
            double d = rational_to_double(q);
            if (std::isinf(d)) return PyError::overflow();  // as float(Fraction) in Python
            return d;
        }
        case Kind::Expr:
        case Kind::Poly: return slots_of(v.kind()).to_float(v);
        case Kind::Mpf: return mpf_nearest_double(v);
        default: return PyError::type("a number is required");
    }
}

Result<int64_t> to_i64(const Value& v) {
    switch (v.kind()) {
        case Kind::Bool: return int64_t{v.as_bool() ? 1 : 0};
        case Kind::Int: return v.as_int();
        // Refused by kind alone: the value is not examined to see whether it would fit.
        case Kind::BigInt: return PyError::unsupported("an integer beyond 64 bits");
        default: return PyError::type("an integer is required");
    }
}

Result<Rational> float_as_ratio(double x) {
    // NaN and the infinities must go first, since the bit fields below would otherwise be read as
    // those of a finite number.
    if (std::isnan(x)) return PyError::value("cannot convert NaN to integer ratio");
    if (std::isinf(x)) return PyError::overflow();
    uint64_t bits = std::bit_cast<uint64_t>(x);
    const bool neg = (bits >> 63) != 0;
    const int64_t e = static_cast<int64_t>((bits >> 52) & 0x7ff);
    const uint64_t m = bits & ((uint64_t{1} << 52) - 1);
    mpz_class num, den(1);
    // Zero and subnormals have no implicit leading bit and are worth m / 2^1074; doubling m lets
    // the denominator be 2^1075.
    if (e == 0) {
        num = mpz_from_i64(static_cast<int64_t>(2 * m));
        mpz_mul_2exp(den.get_mpz_t(), den.get_mpz_t(), 1075);
    } else {
        // With the implicit bit restored the value is num x 2^(e - 1075). For 0.5, e is 1022 and m
        // is 0, giving 2^52 / 2^53.
        num = mpz_from_i64(static_cast<int64_t>(m | (uint64_t{1} << 52)));
        if (e > 1074)
            mpz_mul_2exp(num.get_mpz_t(), num.get_mpz_t(), static_cast<mp_bitcnt_t>(e - 1075));
        else
            mpz_mul_2exp(den.get_mpz_t(), den.get_mpz_t(), static_cast<mp_bitcnt_t>(1075 - e));
    }
    if (neg) num = -num;
    return make_rational(num, den);
}

std::optional<Rational> exact_rational(const Value& v) {
    switch (v.kind()) {
        case Kind::Bool: return Rational(v.as_bool() ? 1 : 0);
        case Kind::Int: return Rational(mpz_from_i64(v.as_int()));
        case Kind::BigInt: return Rational(v.as_bigint());
        case Kind::Fraction: return v.as_fraction();
        default: return std::nullopt;
    }
}

std::optional<std::pair<double, double>> to_complex(const Value& v) {
    switch (v.kind()) {
        case Kind::Complex: return std::make_pair(v.re(), v.im());
        case Kind::Bool:
        case Kind::Int:
        case Kind::BigInt:
        case Kind::Float:
        case Kind::Fraction:
        case Kind::Mpf:
        case Kind::Expr: {
            auto d = to_float(v);
            // The error itself is dropped, so a BigInt too large for a double gives none.
            if (!d.ok()) return std::nullopt;
            return std::make_pair(d.value(), 0.0);
        }
        default: return std::nullopt;
    }
}

}  // namespace qz::rt
