/*
 * Checks the conversions from runtime values to doubles, 64-bit integers, rationals and complex
 * pairs. Two styles of failure are pinned: to_float, to_i64 and float_as_ratio return a result
 * carrying a PyError, while exact_rational and to_complex return something that tests false. Edge
 * inputs come from pow2 and frac, which build their numbers with GMP, so values past 64 bits are
 * exact. Doubles are compared exactly, so a result that is one bit off fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/convert.h"
#include "runtime/mpf.h"

using namespace qz::rt;

namespace {
Value pow2(unsigned long e) {
    mpz_class z;
    mpz_ui_pow_ui(z.get_mpz_t(), 2, e);
    return Value::from_mpz(z);
}
Value frac(long n, long d) { return Value::fraction(make_rational(mpz_class(n), mpz_class(d))); }
}  // namespace

TEST(ToFloat, ByKind) {
    EXPECT_EQ(to_float(Value::boolean(true)).value(), 1.0);
    // 2**53 + 1 lies halfway between two doubles and goes to the even one, 2**53. The next line is
    // the opposite tie: ...995 lies between ...994 and ...996 and goes up.
    EXPECT_EQ(to_float(Value::integer(9007199254740993)).value(), 9007199254740992.0);
    EXPECT_EQ(to_float(Value::integer(9007199254740995)).value(), 9007199254740996.0);
    EXPECT_EQ(to_float(pow2(1023)).value(), std::ldexp(1.0, 1023));
    EXPECT_EQ(to_float(frac(1, 10)).value(), 0.1);
    EXPECT_EQ(to_float(frac(1, 3)).value(), 1.0 / 3.0);
    EXPECT_EQ(to_float(new_mpf_from_double(2.5)).value(), 2.5);
}

TEST(ToFloat, Errors) {
    // 2**1024 is the first power of two past the double range; 2**1023 above still converts. The
    // error is Overflow, not an infinity, on the negative side too.
    auto big = to_float(pow2(1024));
    ASSERT_FALSE(big.ok());
    EXPECT_EQ(big.error(), PyError::overflow());
    mpz_class nb;
    mpz_ui_pow_ui(nb.get_mpz_t(), 2, 1024);
    EXPECT_EQ(to_float(Value::from_mpz(-nb)).error(), PyError::overflow());
    const PyError number = PyError::type("a number is required");
    EXPECT_EQ(to_float(Value::complex(1, 0)).error(), number);
    EXPECT_EQ(to_float(new_str("1.5")).error(), number);
    EXPECT_EQ(to_float(Value::none()).error(), number);
    EXPECT_EQ(to_float(new_list({})).error(), number);
}

TEST(ToI64, ByKind) {
    EXPECT_EQ(to_i64(Value::boolean(true)).value(), 1);
    EXPECT_EQ(to_i64(Value::integer(INT64_MIN)).value(), INT64_MIN);
    EXPECT_EQ(to_i64(Value::flt(2.0)).error(), PyError::type("an integer is required"));
    EXPECT_EQ(to_i64(frac(1, 2)).error(), PyError::type("an integer is required"));
    // 2**63 is one more than INT64_MAX. It is an integer, so the error is about size and not about
    // type.
    EXPECT_EQ(to_i64(pow2(63)).error(), PyError::unsupported("an integer beyond 64 bits"));
}

TEST(FloatAsRatio, ExactValues) {
    // The double nearest 0.1 is 3602879701896397 / 2**55. A power of two below an odd numerator
    // proves the ratio is in lowest terms.
    Rational tenth = float_as_ratio(0.1).value();
    mpz_class den;
    mpz_ui_pow_ui(den.get_mpz_t(), 2, 55);
    EXPECT_EQ(tenth.get_den(), den);
    EXPECT_TRUE(mpz_odd_p(tenth.get_num_mpz_t()));
    EXPECT_EQ(rational_to_double(tenth), 0.1);

    // A rational has no signed zero, so -0.0 becomes plain 0/1.
    Rational nz = float_as_ratio(-0.0).value();
    EXPECT_EQ(nz, Rational(0));
    EXPECT_EQ(nz.get_den(), 1);

    // 5e-324 is the smallest positive double, exactly 2**-1074, which gives the largest
    // denominator a double can need.
    Rational tiny = float_as_ratio(5e-324).value();
    mpz_class d1074;
    mpz_ui_pow_ui(d1074.get_mpz_t(), 2, 1074);
    EXPECT_EQ(tiny.get_num(), 1);
    EXPECT_EQ(tiny.get_den(), d1074);

    // Doubles this large are whole numbers, so the denominator is 1.
    Rational big = float_as_ratio(1e300).value();
    EXPECT_EQ(big.get_den(), 1);
    EXPECT_EQ(rational_to_double(big), 1e300);
    EXPECT_EQ(float_as_ratio(-1.5).value(), Rational(-3, 2));

    EXPECT_EQ(float_as_ratio(std::nan("")).error(), PyError::value("cannot convert NaN to integer ratio"));
    EXPECT_EQ(float_as_ratio(-std::numeric_limits<double>::infinity()).error(), PyError::overflow());
}

TEST(ExactRational, ByKind) {
    EXPECT_EQ(*exact_rational(Value::boolean(true)), Rational(1));
    EXPECT_EQ(*exact_rational(Value::integer(-7)), Rational(-7));
    EXPECT_EQ(*exact_rational(frac(3, 4)), Rational(3, 4));
    EXPECT_EQ(exact_rational(pow2(100))->get_num(), pow2(100).as_bigint());
    // A float is refused even when it is whole, so a caller can't take a rounded value for an
    // exact one.
    EXPECT_FALSE(exact_rational(Value::flt(1.0)));
    EXPECT_FALSE(exact_rational(new_str("1")));
}

TEST(ToComplex, ByKind) {
    EXPECT_EQ(to_complex(Value::boolean(true)), std::make_pair(1.0, 0.0));
    EXPECT_EQ(to_complex(Value::complex(1.5, -2)), std::make_pair(1.5, -2.0));
    EXPECT_EQ(to_complex(frac(1, 4)), std::make_pair(0.25, 0.0));
    EXPECT_FALSE(to_complex(pow2(1024)));  // its Overflow is dropped
    EXPECT_FALSE(to_complex(new_str("1")));
    EXPECT_FALSE(to_complex(Value::none()));
}

TEST(ToFloat, Int64ExtremesAsFractionAndBigInt) {
    // The magnitude of INT64_MIN, 2**63, does not fit in int64_t, so code that negates it in 64
    // bits would break here. The last check, -2**63 - 1, rounds back to -2**63 because doubles
    // just beyond it are 2048 apart.
    Value m = Value::fraction(make_rational(mpz_from_i64(INT64_MIN), mpz_class(1)));
    EXPECT_EQ(to_float(m).value(), -9223372036854775808.0);
    EXPECT_EQ(to_float(Value::integer(INT64_MIN)).value(), -9223372036854775808.0);
    EXPECT_EQ(to_float(Value::from_mpz(mpz_from_i64(INT64_MIN) - 1)).value(), -9223372036854775808.0);
}
