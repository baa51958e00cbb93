// The power operator: exact integer and Fraction powers, Python's float power
// and complex powers.
#include <cmath>
#include <limits>

#include "runtime/arith.h"
#include "runtime/arith_detail.h"
#include "runtime/mpf.h"

namespace qz::rt {

using namespace detail;

namespace {

// The bound is inclusive, so exponents of 100000 and -100000 are still computed; fraction_pow
// tests the size of the result separately.
constexpr int64_t kFractionPowLimit = 100000;
// When the base has magnitude 2 or more, an exponent of 2^32 gives a result of more than 2^32
// bits, so small_int_pow refuses it without starting the loop.
constexpr int64_t kSmallExpLimit = int64_t{1} << 32;

PyResult pow_error() { return unsupported_operand("**"); }

// Rules for two Bool or Int operands.
PyResult small_int_pow(int64_t x, int64_t e) {
    // A negative exponent leaves the integers: 2 ** -1 goes through float_pow and gives the Float
    // 0.5.
    if (e < 0) {
        if (x == 0) return PyError::zero_division();
        return float_pow(static_cast<double>(x), static_cast<double>(e));
    }
    // Bases -1, 0 and 1 never grow, so they are answered before the exponent limit is tested: (-1)
    // ** (2^40) is 1, not a limit error.
    if (x == -1) return Value::integer((e & 1) ? -1 : 1);
    if (x == 0) return Value::integer(e == 0 ? 1 : 0);
    if (x == 1) return Value::integer(1);
    if (e >= kSmallExpLimit) return int_limit_error();
    int64_t acc = 1, base = x, n = e;
    if (n == 0) return Value::integer(1);
    // Square-and-multiply from the lowest bit, with base holding x^(2^k). For 3 ** 5, acc becomes
    // 3, base goes 9 then 81, and the last bit gives 3 * 81 = 243. The return sits before the next
    // squaring, so a square nobody needs cannot force the slow path. On overflow acc or base holds
    // a wrapped value, so bigint_pow starts again from the untouched x and e.
    for (;;) {
        if (n & 1) {
            if (__builtin_mul_overflow(acc, base, &acc)) return bigint_pow(mpz_from_i64(x), static_cast<uint64_t>(e));
            if (n == 1) return Value::integer(acc);
        }
        n >>= 1;
        if (__builtin_mul_overflow(base, base, &base)) return bigint_pow(mpz_from_i64(x), static_cast<uint64_t>(e));
    }
}

// Rules when one operand is a BigInt and both are integer kinds.
PyResult big_int_pow(const Value& a, const Value& b) {
    mpz_class ta, tb;
    const mpz_class& x = bigint_ref(a, ta);
    const mpz_class& y = bigint_ref(b, tb);
    if (sgn(y) < 0) {
        QZ_TRY(double fx, number_to_float(a));
        QZ_TRY(double fy, number_to_float(b));
        return float_pow(fx, fy);
    }
    // These three bases are settled before the exponent is narrowed to 64 bits, so 1 ** (2^100)
    // still has an answer. For -1 only the parity of y matters, and that is read at any size.
    if (sgn(x) == 0) return Value::integer(sgn(y) == 0 ? 1 : 0);
    if (x == 1) return Value::integer(1);
    if (x == -1) return Value::integer(mpz_odd_p(y.get_mpz_t()) ? -1 : 1);
    QZ_TRY(int64_t e, exponent_to_i64(y));
    // Negative exponents have already returned, so the cast to unsigned keeps the value.
    return bigint_pow(x, static_cast<uint64_t>(e));
}

// A Fraction base or exponent.
PyResult fraction_rule_pow(const Value& x, const Value& y) {
    // Set only when the exponent is known to be whole. A Fraction with denominator 1 counts, so an
    // exponent of 2/1 takes the exact path like the integer 2.
    std::optional<int64_t> n;
    if (is_small_int(y)) {
        n = small_int(y);
    } else if (y.is(Kind::Fraction) && y.as_fraction().get_den() == 1) {
        QZ_TRY(int64_t e, exponent_to_i64(y.as_fraction().get_num()));
        n = e;
    }
    if (n) {
        if (x.is_integral()) {
            // Neither operand is a Fraction in this call, so py_pow cannot come back here. A
            // negative n must not go that way, since integer rules would give a Float: 2 **
            // Fraction(-2, 1) stays exact as 1/4.
            if (*n >= 0) return py_pow(x, Value::integer(*n));
            return fraction_pow(Rational(*value_to_bigint(x)), *n);
        }
        if (x.is(Kind::Fraction)) return fraction_pow(x.as_fraction(), *n);
        if (x.is(Kind::Float)) return float_pow(x.as_float(), static_cast<double>(*n));
        return pow_error();
    }
    if (x.is_integral() || x.is(Kind::Float) || x.is(Kind::Fraction)) {
        // A fractional exponent is computed on doubles: Fraction(1, 4) ** Fraction(1, 2) gives
        // 0.5, and a negative base turns complex inside float_pow.
        QZ_TRY(double fx, number_to_float(x));
        QZ_TRY(double fy, number_to_float(y));
        return float_pow(fx, fy);
    }
    return pow_error();
}

// Square-and-multiply over the bits of n, lowest first.
CDouble complex_powi(CDouble a, uint64_t n) {
    // p is a raised to the power mask. For n = 5, r takes a at mask 1 and a^4 at mask 4, and mask
    // 8 ends the loop; n = 0 leaves r at 1. The caller passes at most 100, so mask is far from
    // shifting out of its 64 bits.
    CDouble r{1.0, 0.0}, p = a;
    uint64_t mask = 1;
    while (mask <= n) {
        if (n & mask) r = complex_mul(r, p);
        mask <<= 1;
        p = complex_mul(p, p);
    }
    return r;
}

}  // namespace

Result<int64_t> exponent_to_i64(const mpz_class& z) {
    if (!mpz_fits_i64(z)) return int_limit_error();
    return mpz_to_i64(z);
}

PyResult bigint_pow(const mpz_class& base, uint64_t e) {
    int s = sgn(base);
    if (e == 0) return Value::integer(1);
    if (s == 0) return Value::integer(0);
    if (mpz_cmpabs_ui(base.get_mpz_t(), 1) == 0) return Value::integer((s < 0 && (e & 1)) ? -1 : 1);
    // The base is now at least 2 in magnitude, so b is at least 2 and the division by b - 1 is
    // defined. A b-bit base is at least 2^(b-1), so the power has more than e * (b - 1) bits; base
    // 10 has b = 4 and counts 3 bits per step.
    uint64_t b = mpz_sizeinbase(base.get_mpz_t(), 2);
    // e * (b - 1) > cap, without overflow.
    if (e > kIntCapBits / (b - 1)) return int_limit_error();
    mpz_class z;
    mpz_pow_ui(z.get_mpz_t(), base.get_mpz_t(), static_cast<unsigned long>(e));
    return normalise_int(std::move(z));
}

PyResult fraction_pow(const Rational& q, int64_t n) {
    // Testing the range first also makes the negation of n below free of overflow.
    if (n < -kFractionPowLimit || n > kFractionPowLimit)
        return PyError::unsupported("an exact power beyond 100000");
    mpz_class num = q.get_num(), den = q.get_den();
    if (n < 0) {
        if (sgn(num) == 0) return PyError::zero_division();
        std::swap(num, den);
        // The swap can move a minus sign into the denominator, which GMP requires to be positive:
        // (-2/3) ** -1 becomes 3/-2 and then -3/2.
        if (sgn(den) < 0) {
            num = -num;
            den = -den;
        }
        n = -n;
    }
    // The integer size cap applies to both parts, by the same rule as integer
    // powers, so a short expression cannot exhaust memory.
    auto over_cap = [n](const mpz_class& z) {
        uint64_t b = mpz_sizeinbase(z.get_mpz_t(), 2);
        // Zero and one have b = 1; they cannot grow, and the test keeps them from dividing by
        // zero.
        return b > 1 && static_cast<uint64_t>(n) > kIntCapBits / (b - 1);
    };
    if (over_cap(num) || over_cap(den)) return int_limit_error();
    mpz_class rn, rd;
    mpz_pow_ui(rn.get_mpz_t(), num.get_mpz_t(), static_cast<unsigned long>(n));
    mpz_pow_ui(rd.get_mpz_t(), den.get_mpz_t(), static_cast<unsigned long>(n));
    // Powers of coprime numbers stay coprime: already reduced.
    Rational r;
    mpz_swap(r.get_num_mpz_t(), rn.get_mpz_t());
    mpz_swap(r.get_den_mpz_t(), rd.get_mpz_t());
    return Value::fraction(std::move(r));
}

PyResult float_pow(double x, double y) {
    // The order of these tests matters: nan ** 0.0 is 1.0 because a zero exponent is tested before
    // a NaN base, and 1.0 ** nan is 1.0 as well.
    if (y == 0.0) return Value::flt(1.0);
    if (std::isnan(x)) return Value::flt(x);
    if (std::isnan(y)) return Value::flt(x == 1.0 ? 1.0 : y);
    if (x == 0.0 && y < 0.0 && std::isfinite(y)) return PyError::zero_division();
    if (x < 0.0 && std::isfinite(y) && std::floor(y) != y) return complex_pow(CDouble{x, 0.0}, CDouble{y, 0.0});
    double r = std::pow(x, y);
    // An infinity made from finite operands, such as 1e200 ** 2.0, is an overflow; one that comes
    // from an infinite operand is a valid result.
    if (std::isinf(r) && std::isfinite(x) && std::isfinite(y)) return PyError::overflow();
    return Value::flt(r);
}

PyResult complex_pow(CDouble a, CDouble b) {
    CDouble r;
    // Whole exponents up to 100 in magnitude use repeated multiplication, which avoids the
    // rounding of angles and logarithms. Zero takes the reciprocal branch and yields 1 / 1.
    if (b.im == 0.0 && std::floor(b.re) == b.re && std::fabs(b.re) <= 100.0) {
        auto n = static_cast<int64_t>(b.re);
        if (n > 0) {
            r = complex_powi(a, static_cast<uint64_t>(n));
        } else {
            CDouble p = complex_powi(a, static_cast<uint64_t>(-n));
            QZ_TRY(r, complex_div(CDouble{1.0, 0.0}, p));
        }
    } else if (b.re == 0.0 && b.im == 0.0) {
        r = CDouble{1.0, 0.0};
    } else if (a.re == 0.0 && a.im == 0.0) {
        if (b.im != 0.0 || b.re < 0.0) return PyError::zero_division();
        r = CDouble{0.0, 0.0};
    } else {
        // Polar form: the length is v^re / exp(at * im) and the angle is at * re + im * log(v).
        // For i ** i, v is 1 and at is pi/2, so the length is about 0.2079 and the angle 0.
        double v = std::hypot(a.re, a.im);
        double len = std::pow(v, b.re);
        double at = std::atan2(a.im, a.re);
        double phase = at * b.re;
        if (b.im != 0.0) {
            len = len / std::exp(at * b.im);
            phase = phase + b.im * std::log(v);
        }
        r = CDouble{len * std::cos(phase), len * std::sin(phase)};
    }
    bool inputs_finite = std::isfinite(a.re) && std::isfinite(a.im) && std::isfinite(b.re) && std::isfinite(b.im);
    if (inputs_finite && !(std::isfinite(r.re) && std::isfinite(r.im))) return PyError::overflow();
    return Value::complex(r.re, r.im);
}

// Tries the two common pairs first, then goes from the kinds that absorb others to plain reals.
// Complex comes before Fraction, and Fraction before BigInt, so a mixed pair reaches the rules of
// the wider kind.
PyResult py_pow(const Value& x, const Value& y) {
    if (is_small_int(x) && is_small_int(y)) return small_int_pow(small_int(x), small_int(y));
    if (x.is(Kind::Float) && y.is(Kind::Float)) return float_pow(x.as_float(), y.as_float());

    if (auto r = mpf_binary_op(x, y, "**")) return std::move(*r);
    if (is_symbolic(x) || is_symbolic(y)) return symbolic_binary(x, y, "**");
    if (x.is(Kind::Complex) || y.is(Kind::Complex)) {
        // A real operand that has no double (an integer or a Fraction beyond
        // the range) fails with Overflow, as it does under + - * and /.
        for (const Value* v : {&x, &y}) {
            if (v->is(Kind::Complex) || !(is_real_kind(*v) || v->is(Kind::Fraction))) continue;
            QZ_TRY(double ignored, number_to_float(*v));
            (void)ignored;
        }
        auto a = number_to_complex(x);
        auto b = number_to_complex(y);
        if (a && b) return complex_pow(*a, *b);
    }
    if (x.is(Kind::Fraction) || y.is(Kind::Fraction)) return fraction_rule_pow(x, y);
    if ((x.is(Kind::BigInt) || y.is(Kind::BigInt)) && x.is_integral() && y.is_integral()) return big_int_pow(x, y);
    if (is_real_kind(x) && is_real_kind(y)) {
        QZ_TRY(double fx, number_to_float(x));
        QZ_TRY(double fy, number_to_float(y));
        return float_pow(fx, fy);
    }
    return pow_error();
}

}  // namespace qz::rt
