/*
 * Checks call_math, which runs a math function by name on a runtime value, and the sinpi helper.
 * Successful floats pass through fl, which unwraps them, and failures through expect_error, which
 * compares error kind and message. The cases cover reference values, domain and overflow errors,
 * integers too large for a double, rounding to integers, and the order in which arguments and
 * names are checked.
 */
#include "runtime/pymath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>


using namespace qz::rt;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
// NaN is unequal to itself, so NaN results are tested with std::isnan and not with EXPECT_EQ.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

Value big(const char* dec) { return Value::from_mpz(mpz_class(dec)); }

// The expectations here are not fatal. On an error the helper records the failure and returns NaN,
// so the caller's comparison can go on without reading a value that does not exist.
double fl(const PyResult& r) {
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().debug_text());
    EXPECT_TRUE(r.ok() && r.value().is(Kind::Float));
    return r.ok() ? r.value().as_float() : kNaN;
}

// Leaving out msg does not skip the message check: the message must then be empty, as in the
// overflow cases. The ASSERT leaves only this helper, so the calling test continues.
void expect_error(const PyResult& r, ErrKind kind, const std::string& msg = "") {
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind, kind);
    EXPECT_EQ(r.error().message, msg);
}

}  // namespace

// gamma and lgamma against the reference values of the same Lanczos method,
// bit for bit, across the branches (small, >= 5, > g - 0.5, >= 140, negative
// reflection, tiny, beyond 200).
TEST(PyMath, GammaAndLgammaBitExact) {
    // Both expected values sit beside each x because the two functions leave the range of double
    // at different points: at -199.5 gamma has become zero while lgamma is still about -859.
    struct Case {
        double x, gamma, lgamma;
    } cases[] = {
        {0.5, 1.7724538509055159, 0.5723649429247004},
        {1.5, 0.886226925452758, -0.12078223763524543},
        {-0.5, -3.544907701811032, 1.265512123484645},
        {-1.5, 2.3632718012073544, 0.8600470153764812},
        {-2.5, -0.9453087204829417, -0.05624371649767457},
        {3.7, 4.170651783796603, 1.4280723266653883},
        {7.25, 1155.3810139199893, 7.0521854507385395},
        {30.3, 2.4442850291542573e+31, 72.27389054136492},
        {-30.3, -5.243216030115429e-33, -74.3283730125305},
        {150.2, 1.0370235662989803e+261, 601.0110639258922},
        {170.5, 5.56209241456e+305, 704.0044277342047},
        {-150.7, -2.0291624318251016e-264, -607.1748414376751},
        {-170.3, -1.1449279983878118e-307, -706.7582817976473},
        {1e-21, 1.0000000000000001e+21, 48.35428695287496},
        {-1e-21, -1.0000000000000001e+21, 48.35428695287496},
        {4.999, 23.963883035055535, 3.1765478233491224},
        {5.0001, 24.003614981187308, 3.178204443221396},
        {-0.001, -1000.5782056293585, 6.908333317515027},
        {5.524, 54.40943208507204, 3.996537522749409},
        {5.53, 54.9397037517158, 4.0062362884377345},
        {-199.5, 0.0, -859.4374736239332},
    };
    for (const Case& c : cases) {
        // fl reports failures at its own line, so the trace is what tells which x was being
        // tested.
        SCOPED_TRACE(c.x);
        // The comparison is exact on purpose. A change in the order of floating-point operations
        // that alters the last bit fails here.
        EXPECT_EQ(fl(call_math("gamma", Value::flt(c.x))), c.gamma);
        EXPECT_EQ(fl(call_math("lgamma", Value::flt(c.x))), c.lgamma);
    }
    // Beyond -200 the result is a zero carrying the sign of gamma there.
    double z = fl(call_math("gamma", Value::flt(-250.5)));
    EXPECT_EQ(z, 0.0);
    // -0.0 equals 0.0, so the comparison above cannot see the sign. Gamma is negative between -251
    // and -250.
    EXPECT_TRUE(std::signbit(z));
    EXPECT_EQ(fl(call_math("gamma", Value::integer(5))), 24.0);
    // Gamma of n is (n - 1)!, and 22! still has an exact double, so equality is a fair demand.
    EXPECT_EQ(fl(call_math("gamma", Value::integer(23))), 1124000727777607680000.0);
    EXPECT_EQ(fl(call_math("lgamma", Value::integer(1))), 0.0);
    EXPECT_EQ(fl(call_math("lgamma", Value::integer(2))), 0.0);
}

// sin(pi x) is odd: gamma of negative non-integers alternates in sign.
TEST(PyMath, SinpiKeepsTheSignOfItsValue) {
    EXPECT_EQ(sinpi(1.5), -1.0);
    EXPECT_EQ(sinpi(-1.5), 1.0);
    EXPECT_EQ(sinpi(-0.5), -1.0);
    // sin of the double nearest to pi is about 1.2e-16, so an exact zero needs the integer
    // argument to be reduced before pi is multiplied in.
    EXPECT_EQ(sinpi(1.0), 0.0);
    EXPECT_FALSE(std::signbit(sinpi(1.0)));
    // The reflection for negative x uses sinpi, so a lost sign there would show up as gamma(-1.5)
    // or gamma(-2.5) on the wrong side of zero.
    EXPECT_GT(fl(call_math("gamma", Value::flt(-1.5))), 0.0);
    EXPECT_LT(fl(call_math("gamma", Value::flt(-2.5))), 0.0);
}

TEST(PyMath, GammaFailures) {
    // Zero and the negative integers are poles of gamma. Negative infinity is refused as well,
    // although lgamma accepts it and returns positive infinity.
    for (double x : {0.0, -0.0, -2.0, -kInf}) {
        SCOPED_TRACE(x);
        expect_error(call_math("gamma", Value::flt(x)), ErrKind::Value, "math domain error");
    }
    expect_error(call_math("gamma", Value::flt(171.7)), ErrKind::Overflow);
    expect_error(call_math("gamma", Value::flt(201.0)), ErrKind::Overflow);
    // Near zero gamma behaves like 1/x, so 1e-320 would give about 1e320, past the largest double.
    expect_error(call_math("gamma", Value::flt(1e-320)), ErrKind::Overflow);
    expect_error(call_math("lgamma", Value::flt(0.0)), ErrKind::Value, "math domain error");
    expect_error(call_math("lgamma", Value::integer(-3)), ErrKind::Value, "math domain error");
    EXPECT_EQ(fl(call_math("gamma", Value::flt(kInf))), kInf);
    EXPECT_EQ(fl(call_math("lgamma", Value::flt(-kInf))), kInf);
    EXPECT_TRUE(std::isnan(fl(call_math("gamma", Value::flt(kNaN)))));
}

// asin rejects NaN as a domain error, while sqrt and log pass NaN through, as the next test shows.
TEST(PyMath, DomainErrors) {
    struct Case {
        const char* name;
        double x;
    } cases[] = {
        {"sqrt", -1.0}, {"log", 0.0},   {"log", -1.0},   {"log2", 0.0},   {"log10", -kInf}, {"log1p", -1.0},
        {"sin", kInf},  {"cos", -kInf}, {"tan", kInf},   {"asin", 2.0},   {"asin", kNaN},   {"acos", -1.5},
        {"acosh", 0.5}, {"atanh", 1.0}, {"atanh", -1.0},
    };
    for (const Case& c : cases) {
        // Several functions occur more than once, so the trace gives both the name and the
        // argument.
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.x));
        expect_error(call_math(c.name, Value::flt(c.x)), ErrKind::Value, "math domain error");
    }
}

TEST(PyMath, ValuesAndSpecialCases) {
    EXPECT_EQ(fl(call_math("sqrt", Value::integer(4))), 2.0);
    double nz = fl(call_math("sqrt", Value::flt(-0.0)));
    EXPECT_EQ(nz, 0.0);
    EXPECT_TRUE(std::signbit(nz));
    EXPECT_TRUE(std::isnan(fl(call_math("sqrt", Value::flt(kNaN)))));
    EXPECT_TRUE(std::isnan(fl(call_math("log", Value::flt(kNaN)))));
    EXPECT_EQ(fl(call_math("acosh", Value::integer(1))), 0.0);
    EXPECT_EQ(fl(call_math("tan", Value::integer(0))), 0.0);
    // Underflow to zero is an accepted result. Overflow is an error only for a finite argument:
    // exp of infinity returns infinity.
    EXPECT_EQ(fl(call_math("exp", Value::flt(-1000))), 0.0);
    EXPECT_EQ(fl(call_math("exp", Value::flt(kInf))), kInf);
    expect_error(call_math("exp", Value::flt(1000)), ErrKind::Overflow);
    expect_error(call_math("cosh", Value::flt(1000)), ErrKind::Overflow);
    expect_error(call_math("expm1", Value::flt(1000)), ErrKind::Overflow);
    EXPECT_EQ(fl(call_math("degrees", Value::flt(3.141592653589793))), 180.0);
    EXPECT_EQ(fl(call_math("radians", Value::integer(180))), 3.141592653589793);
    EXPECT_EQ(fl(call_math("fabs", Value::integer(-3))), 3.0);
    EXPECT_EQ(fl(call_math("log", Value::boolean(true))), 0.0);
}

TEST(PyMath, LogsOfHugeIntegers) {
    // 10**400 has no double, so a logarithm that first converted its argument would fail. The
    // expected value is 400 * ln(10), about 921.034.
    Value e400 = big(("1" + std::string(400, '0')).c_str());
    EXPECT_DOUBLE_EQ(fl(call_math("log", e400)), 921.0340371976182);
    EXPECT_DOUBLE_EQ(fl(call_math("log10", e400)), 400.0);
    // 2**1100: the mantissa rounds to exactly 0.5.
    mpz_class p2;
    mpz_ui_pow_ui(p2.get_mpz_t(), 2, 1100);
    // 2**1100 is 0.5 * 2**1101, so the sum is -1 + 1101 and comes out exact.
    EXPECT_EQ(fl(call_math("log2", Value::from_mpz(p2))), 1100.0);
    // 2**1100 - 1 rounds up to 1.0 and is moved to the next power of two.
    EXPECT_EQ(fl(call_math("log2", Value::from_mpz(p2 - 1))), 1100.0);
    // The sign decides before the size does: a huge negative integer is a domain error, not an
    // overflow.
    expect_error(call_math("log", Value::from_mpz(-p2)), ErrKind::Value, "math domain error");
    // Other functions of a huge integer fail in the conversion.
    expect_error(call_math("sqrt", Value::from_mpz(p2)), ErrKind::Overflow);
}

TEST(PyMath, Rounding) {
    auto iv = [](const PyResult& r) {
        EXPECT_TRUE(r.ok() && r.value().is(Kind::Int));
        return r.ok() ? r.value().as_int() : 0;
    };
    EXPECT_EQ(iv(call_math("floor", Value::flt(-2.5))), -3);
    EXPECT_EQ(iv(call_math("ceil", Value::flt(2.1))), 3);
    EXPECT_EQ(iv(call_math("trunc", Value::flt(-2.7))), -2);
    EXPECT_EQ(iv(call_math("floor", Value::integer(7))), 7);
    EXPECT_EQ(iv(call_math("ceil", Value::boolean(true))), 1);
    // -7/2 is -3.5, which separates the three functions from each other: floor goes down to -4,
    // while ceil and trunc both give -3.
    Value frac = Value::fraction(Rational(-7, 2));
    EXPECT_EQ(iv(call_math("floor", frac)), -4);
    EXPECT_EQ(iv(call_math("ceil", frac)), -3);
    EXPECT_EQ(iv(call_math("trunc", frac)), -3);
    Value e30 = big("1000000000000000000000000000000");
    // An integer must come back unchanged. A detour through double would lose the low digits of
    // 10**30.
    PyResult same = call_math("floor", e30);
    ASSERT_TRUE(same.ok());
    ASSERT_TRUE(same.value().is(Kind::BigInt));
    EXPECT_EQ(same.value().as_bigint(), e30.as_bigint());
    // 1e20 is above the 64-bit range, so the result must switch to a big integer. The double 1e20
    // is exactly 10**20.
    PyResult f20 = call_math("floor", Value::flt(1e20));
    ASSERT_TRUE(f20.ok() && f20.value().is(Kind::BigInt));
    EXPECT_EQ(f20.value().as_bigint(), mpz_class("100000000000000000000"));
    expect_error(call_math("floor", Value::flt(kNaN)), ErrKind::Value, "cannot convert float NaN to integer");
    expect_error(call_math("ceil", Value::flt(kInf)), ErrKind::Overflow);
}

TEST(PyMath, TestsNamesAndArgumentKinds) {
    // An error or a result of another kind reads as false, so a true return also shows that the
    // call succeeded with a Bool.
    auto bv = [](const PyResult& r) { return r.ok() && r.value().is(Kind::Bool) && r.value().as_bool(); };
    EXPECT_TRUE(bv(call_math("isnan", Value::flt(kNaN))));
    EXPECT_TRUE(bv(call_math("isfinite", Value::flt(1e308))));
    EXPECT_TRUE(bv(call_math("isinf", Value::flt(-kInf))));
    EXPECT_FALSE(bv(call_math("isinf", Value::integer(3))));
    expect_error(call_math("cbrt", Value::integer(8)), ErrKind::Unsupported, "math.cbrt");
    // The argument is checked before the name: a string given to the unsupported cbrt reports the
    // type error.
    expect_error(call_math("cbrt", new_str("x")), ErrKind::Type, "a number is required");
    expect_error(call_math("sqrt", Value::complex(1, 0)), ErrKind::Type, "a number is required");
}
