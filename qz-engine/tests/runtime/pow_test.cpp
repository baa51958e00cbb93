/*
 * Checks py_pow over integers, fractions, floats and complex numbers, including which kind of
 * result each pairing gives. Most cases are table rows that run_cases evaluates and renders with
 * show, so values and errors are compared as text, errors starting with "!". Results too long to
 * write out, or subject to rounding, are checked directly through bit counts or tolerances.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "arith_test_util.h"
#include "runtime/arith.h"

using namespace arith_test;

namespace {

// Expected when an integer power would grow too large. Passing 64 bits is not enough to cause it:
// 2**63 is still returned as a big integer.
const char* kLimit = "!Unsupported(\"an integer beyond 64 bits\")";

struct Case {
    Value x, y;
    std::string want;
};

void run_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(show(py_pow(c.x, c.y)), c.want) << show(c.x) << " ** " << show(c.y);
}

// Needs a successful result that holds a big integer, so callers assert ok() first. In base 2 the
// GMP size is exact.
size_t bits(const PyResult& r) { return mpz_sizeinbase(r.value().as_bigint().get_mpz_t(), 2); }

}  // namespace

// Bases 0, 1 and -1 do not grow, so they accept exponents that are refused for base 2. For -1 only
// the parity matters: 4294967297 is odd and gives -1. A negative exponent moves to floats, which
// is why 10**400 then overflows.
TEST(Pow, IntegerPowers) {
    run_cases({
        {I(0), I(0), "1"},
        {I(2), I(10), "1024"},
        {I(2), I(63), "big:9223372036854775808"},
        {I(-2), I(63), "-9223372036854775808"},
        {I(-3), I(3), "-27"},
        {I(3), I(40), "big:12157665459056928801"},
        {I(2), I(-1), "0.5"},
        {I(0), I(-1), "!ZeroDivision"},
        {B(true), B(false), "1"},
        {I(2), I(4294967296), kLimit},
        {I(1), I(4294967296), "1"},
        {I(-1), I(4294967297), "-1"},
        {I(0), Pow2(80), "0"},
        {I(-1), Pow2(80), "1"},
        {I(2), Pow2(80), kLimit},
        {Pow10(30), I(-1), "9.999999999999999e-31"},  // as CPython: pow(1e30, -1.0)
        {Pow10(400), I(-1), "!Overflow"},
        {Pow10(20), I(2), "big:10000000000000000000000000000000000000000"},
        {I(2), I(4194305), kLimit},
    });
}

TEST(Pow, IntegerPowersNearTheCap) {
    // 2 has bit length 2, so the estimate is (2 - 1) * 4194304, exactly the cap. The result is a
    // one followed by 4194304 zero bits, hence 4194305 bits.
    auto r = py_pow(I(2), I(4194304));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(bits(r), 4194305u);
    // The check uses bit length - 1, so a base of 3 may go past the cap.
    auto three = py_pow(I(3), I(4194304));
    ASSERT_TRUE(three.ok());
    // log2(3) is about 1.585, so the true size is well above one and a half times the cap.
    EXPECT_GT(bits(three), 4194304u * 3 / 2);
    EXPECT_EQ(show(py_pow(I(3), I(4194305))), kLimit);
    auto big = py_pow(Pow10(400), I(2));
    ASSERT_TRUE(big.ok());
    EXPECT_EQ(big.value().as_bigint(), mpz_class("1" + std::string(800, '0')));
}

// An integral exponent keeps the result exact, and a negative one swaps numerator and denominator:
// (2/3)**-2 is 9/4. A fractional exponent falls back to floats. In the last two rows a part of
// about 100 bits raised to 100000 would need some 10 million bits, over the cap of 4194304.
TEST(Pow, FractionPowers) {
    run_cases({
        {Q(2, 3), I(2), "Fraction(4, 9)"},
        {Q(2, 3), I(-2), "Fraction(9, 4)"},
        {Q(-2, 3), I(-3), "Fraction(-27, 8)"},
        {I(2), Q(-2, 1), "Fraction(1, 4)"},
        {I(2), Q(3, 1), "8"},
        {Q(0, 1), I(-1), "!ZeroDivision"},
        {Q(1, 2), I(100001), "!Unsupported(\"an exact power beyond 100000\")"},
        {Q(1, 4), Q(1, 2), "0.5"},
        {F(2.0), Q(3, 1), "8.0"},
        {Q(1, 2), S("x"), "!Type(\"a number is required\")"},
        {S("x"), Q(1, 2), "!Type(\"unsupported operand for **\")"},
        {Q(1, 2), Value::fraction(make_rational(mpz_class(1) << 70, 1)), kLimit},
        {Q(3, 2), I(0), "Fraction(1, 1)"},
        // Both parts stay within the integer size cap.
        {Value::fraction(make_rational(mpz_class(1) << 100, 3)), I(100000), kLimit},
        {Value::fraction(make_rational(3, mpz_class(1) << 100)), I(-100000), kLimit},
    });
}

// Exponent 0 gives 1.0 even for NaN, and base 1.0 gives 1.0 for a NaN exponent. Results too large
// are errors, while 10.0**-400 quietly underflows to 0.0.
TEST(Pow, FloatPowers) {
    run_cases({
        {F(0.0), I(0), "1.0"},
        {F(NAN), I(0), "1.0"},
        {F(1.0), F(NAN), "1.0"},
        {F(2.0), F(NAN), "nan"},
        {F(0.0), I(-1), "!ZeroDivision"},
        {F(-0.0), F(-0.5), "!ZeroDivision"},
        {F(-8.0), F(2.0), "64.0"},
        {F(10.0), I(400), "!Overflow"},
        {F(10.0), I(-400), "0.0"},
        {F(INFINITY), I(2), "inf"},
        {Pow10(400), F(0.5), "!Overflow"},
        {S("x"), I(2), "!Type(\"unsupported operand for **\")"},
        {I(2), S("x"), "!Type(\"unsupported operand for **\")"},
    });
    // A negative base to a fractional power is complex.
    for (const Value& base : {F(-8.0), I(-8)}) {
        for (const Value& e : {F(0.5), Q(1, 3), F(1.0 / 3.0)}) {
            auto r = py_pow(base, e);
            ASSERT_TRUE(r.ok());
            EXPECT_TRUE(r.value().is(Kind::Complex)) << show(base) << " ** " << show(e);
        }
    }
    // The principal cube root of -8 has modulus 2 and angle pi/3, which gives 1 + sqrt(3)j and not
    // the real root -2.
    auto r = py_pow(F(-8.0), F(1.0 / 3.0));
    EXPECT_NEAR(r.value().re(), 1.0, 1e-15);
    EXPECT_NEAR(r.value().im(), std::sqrt(3.0), 1e-15);
}

// A zero base depends on the exponent: 0 gives one, a positive real gives zero, and a negative or
// imaginary exponent is a division by zero. Squaring 1e300 parts overflows and is reported as an
// error, not as infinity.
TEST(Pow, ComplexPowers) {
    run_cases({
        {C(0, 0), I(0), "(1.0, 0.0)j"},
        {C(1, 1), I(2), "(0.0, 2.0)j"},
        {C(0, 0), I(-1), "!ZeroDivision"},
        {C(0, 0), C(0, 1), "!ZeroDivision"},
        {C(0, 0), F(0.5), "(0.0, 0.0)j"},
        {C(2, 0), I(-1), "(0.5, 0.0)j"},
        {C(1e300, 1e300), I(2), "!Overflow"},
        {C(1, 2), S("x"), "!Type(\"unsupported operand for **\")"},
        // An integer or fraction with no double fails as it does under + - * /.
        {Pow10(400), C(1, 1), "!Overflow"},
        {C(1, 1), Pow10(400), "!Overflow"},
        {Value::fraction(Rational(mpz_class(1) << 1024)), C(0.5, 0), "!Overflow"},
        {C(1, 1), BigThird(), "!Overflow"},
        {BigThird(), C(1, 1), "!Overflow"},
        {Pow10(300), C(0, 0), "(1.0, 0.0)j"},
    });
    // Beyond 100 the polar form is used.
    auto r = py_pow(C(1, 1), I(101));
    ASSERT_TRUE(r.ok());
    // CPython gives (-1125899906842634.5-1125899906842629.5j).
    EXPECT_NEAR(r.value().re(), -1125899906842634.5, 2.0);
    // The exact power is -2**50 in both parts, that is -1125899906842624. The tolerance of 2 lies
    // around CPython's rounded value, so the exact answer would fail here.
    EXPECT_NEAR(r.value().im(), -1125899906842629.5, 2.0);
}
