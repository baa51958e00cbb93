#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "arith_test_util.h"
#include "runtime/arith.h"
#include "runtime/convert.h"
#include "runtime/mpf.h"

using namespace arith_test;

namespace {

Value M(double d) { return new_mpf_from_double(d); }

}  // namespace

TEST(Mpf, ArithmeticGivesFloats) {
    Value m = M(1.5);
    EXPECT_EQ(show(py_add(m, I(1))), "2.5");
    EXPECT_EQ(show(py_add(I(1), m)), "2.5");
    EXPECT_EQ(show(py_mul(m, Q(2, 3))), "1.0");
    EXPECT_EQ(show(py_sub(m, Pow10(400))), "-inf");  // no Overflow: the 117-bit result rounds to -inf
    EXPECT_EQ(show(py_truediv(m, I(0))), "!ZeroDivision");
    EXPECT_EQ(show(py_truediv(m, F(-0.0))), "!ZeroDivision");
    EXPECT_EQ(show(py_truediv(m, F(INFINITY))), "0.0");
    EXPECT_EQ(show(py_add(m, Value::none())), "!Type(\"unsupported operand type(s) for +\")");
    EXPECT_EQ(show(py_mul(S("a"), m)), "!Type(\"unsupported operand type(s) for *\")");
    EXPECT_EQ(show(py_add(m, C(1, 1))), "(2.5, 1.0)j");
    EXPECT_EQ(show(py_neg(m)), "-1.5");
    EXPECT_EQ(show(py_neg(M(0.0))), "0.0");
    EXPECT_EQ(show(py_neg(M(-0.0))), "0.0");
    // Below the double range the negated value rounds to a zero of its sign.
    EXPECT_EQ(show(py_neg(new_mpf_from_text("1e-400"))), "-0.0");
    EXPECT_EQ(show(py_neg(new_mpf_from_text("-1e-400"))), "0.0");
    auto nan = py_neg(M(NAN));
    ASSERT_TRUE(nan.ok());
    EXPECT_TRUE(std::isnan(nan.value().as_float()) && !std::signbit(nan.value().as_float()));
    // // and % treat an Mpf as a real number; with a Fraction they refuse.
    EXPECT_EQ(show(py_floordiv(m, I(1))), "1.0");
    EXPECT_EQ(show(py_mod(m, Q(1, 2))), "!Type(\"unsupported operand for %\")");
}

TEST(Mpf, OperandsAreTakenAtSixtyFourBits) {
    // 1 + 2**-60 survives in a 64-bit operand; its difference from 1 is exact.
    Value m = new_mpf_from_text("1.000000000000000000867361737988403547205962240695953369140625");
    EXPECT_EQ(show(py_sub(m, I(1))), "8.673617379884035e-19");
    // A Fraction operand: numerator and denominator at 64 bits, then divided.
    EXPECT_EQ(show(py_add(M(0.0), Q(1, 3))), "0.3333333333333333");
    // The sum is carried out at 117 bits: 2**60 + 1 - 2**60 would be 0 in doubles.
    EXPECT_EQ(show(py_sub(py_add(M(std::ldexp(1.0, 60)), I(1)).value(), F(std::ldexp(1.0, 60)))), "0.0");
    EXPECT_EQ(show(py_sub(new_mpf_from_text("1152921504606846977"), F(std::ldexp(1.0, 60)))), "1.0");
}

TEST(Mpf, Powers) {
    struct P {
        Value x, y;
        std::string want;
    };
    const std::string complex_err = "!Unsupported(\"a complex power (mpc) of a negative mpf\")";
    std::vector<P> cases = {
        {M(-8), I(3), "-512.0"},
        {M(-8), F(0.5), complex_err},
        {M(-8), I(2000000000), complex_err},
        {M(-INFINITY), F(0.5), complex_err},
        {M(0), I(-1), "!ZeroDivision"},
        {M(0), F(-INFINITY), "!ZeroDivision"},
        {M(0), I(0), "1.0"},
        {M(0), F(0.5), "0.0"},
        {M(0), F(NAN), "0.0"},
        {M(NAN), I(0), "1.0"},
        {M(2), I(-2), "0.25"},
        {M(4), F(0.5), "2.0"},
        {I(2), M(10), "1024.0"},
        {M(2), I(2000), "inf"},
        {M(2), I(-2000), "0.0"},
        {M(2), C(1, 0), "(2.0, 0.0)j"},
    };
    for (const P& c : cases) EXPECT_EQ(show(py_pow(c.x, c.y)), c.want) << show(c.x) << " ** " << show(c.y);
    // A large integral exponent is computed by squaring, not one product per unit.
    auto r = py_pow(M(1.0000001), I(999999999));
    ASSERT_TRUE(r.ok());
    double want = std::pow(1.0000001, 999999999.0);
    EXPECT_NEAR(r.value().as_float() / want, 1.0, 1e-12);
}

TEST(Mpf, ConversionToDouble) {
    Mpfr huge(kMpfWorkPrec);
    mpfr_set_ui_2exp(huge.get(), 1, 5000, MPFR_RNDN);
    EXPECT_EQ(mpf_to_float(huge.get()), INFINITY);
    mpfr_neg(huge.get(), huge.get(), MPFR_RNDN);
    EXPECT_EQ(mpf_to_float(huge.get()), -INFINITY);
    mpfr_set_si_2exp(huge.get(), 1, -5000, MPFR_RNDN);
    EXPECT_EQ(mpf_to_float(huge.get()), 0.0);
    EXPECT_TRUE(std::isnan(mpf_to_float(M(NAN))));
    // Ties to even at 53 bits: 1 + 2**-53 rounds down, 1 + 3 * 2**-53 up.
    EXPECT_EQ(show(Value::flt(mpf_to_float(new_mpf_from_text("1.00000000000000011102230246251565404236316680908203125")))),
              "1.0");
    // to_float and truth use the same rounding.
    EXPECT_EQ(to_float(new_mpf_from_text("0.1")).value(), 0.1);
    EXPECT_FALSE(mpf_is_truthy(M(0.0)));
    EXPECT_TRUE(mpf_is_truthy(M(NAN)));
}

TEST(Mpf, WorksOnOtherThreads) {
    std::string seen;
    std::thread t([&] { seen = show(py_pow(M(2), F(0.5))); });
    t.join();
    EXPECT_EQ(seen, "1.4142135623730951");
}
