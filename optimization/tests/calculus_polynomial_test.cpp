// Polynomial routines (derivative, Horner value, the real-root finder) and
// the absolute extrema of a polynomial on an interval, with its check.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/value.h"
#include "checked.h"
#include "topics/calculus_polynomial.h"

namespace qz::opt {
namespace {

using kit::Flt;
using rt::Value;

Poly poly(std::initializer_list<double> cs) {
    Poly p;
    for (double c : cs) p.push_back(c);
    return p;
}
std::vector<double> doubles(const Poly& p) {
    std::vector<double> out;
    for (Flt x : p) out.push_back(x.v);
    return out;
}
Value vec(std::initializer_list<double> xs) {
    std::vector<Value> v;
    for (double x : xs) v.push_back(Value::flt(x));
    return rt::new_list(std::move(v));
}

TEST(CalculusPolynomialRoutines, DerivativeAndValue) {
    EXPECT_EQ(doubles(poly_derivative(poly({1, -3, 0, 2}))), (std::vector<double>{3, -6, 0}));
    EXPECT_TRUE(poly_derivative(poly({5})).empty());
    EXPECT_TRUE(poly_derivative(poly({})).empty());
    EXPECT_EQ(poly_value(poly({}), 3.0).v, 0.0);
    EXPECT_EQ(poly_value(poly({1, -3, 0, 2}), 3.0).v, 2.0);
}

TEST(CalculusPolynomialRoutines, RealRootsInInterval) {
    struct Case {
        Poly p;
        double lo, hi;
        std::vector<double> roots;
    };
    const Case cases[] = {
        {poly({3, -6, 0}), -1, 3, {0.0, 2.0}},
        {poly({3, -6, 0}), -2, 3, {-0.0, 2.0}},  // bisected through the subnormals onto an exact zero
        {poly({1, 0, 0}), -1, 1, {-0.0}},        // double root on the derivative's root
        {poly({0, 0, 2, -4}), 0, 5, {2.0}},      // leading zeros dropped
        {poly({1, -3}), -1, 3, {3.0}},           // linear root on hi
        {poly({1, -4}), -1, 3, {}},
        {poly({0, 0, 0}), -1, 3, {}},
        {poly({7}), -1, 3, {}},
        {poly({1, 1, -1e-300}), -2, 2, {-1.0, 1e-300}},
        // Signs compared without their product, which underflows to zero.
        {poly({3e-200, 0, -3e-200}), -2, 2, {-1.0, 1.0}},
        {poly({3e-300, 0, -3e-300}), -2, 2, {-1.0, 1.0}},
        {poly({1, 0, -1}), -1, 1, {-1.0, 1.0}},   // roots on both ends, once each
    };
    for (const Case& c : cases) {
        const std::vector<double> got = doubles(real_roots_in_interval(c.p, c.lo, c.hi));
        ASSERT_EQ(got.size(), c.roots.size()) << c.lo << " " << c.hi;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i], c.roots[i]);
            EXPECT_EQ(std::signbit(got[i]), std::signbit(c.roots[i]));
        }
    }
    // The 2000-midpoint bound binds: the small root is the midpoint of the last bracket.
    const std::vector<double> wide = doubles(real_roots_in_interval(poly({1, 1, -1e-300}), -1e300, 1e300));
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[0], -1.0);
    EXPECT_NEAR(wide[1] / 9.97e-301, 1.0, 1e-3);
}

TEST(CalculusPolynomialRoutines, BisectionCountsOneStepPerOperation) {
    // [-2, 3]: the left piece takes 1075 midpoints before its exact zero,
    // so it costs far more than [-1, 3], where the first midpoint is exact.
    const uint64_t s0 = rt::work_steps();
    real_roots_in_interval(poly({3, -6, 0}), -1, 3);
    const uint64_t s1 = rt::work_steps();
    real_roots_in_interval(poly({3, -6, 0}), -2, 3);
    const uint64_t s2 = rt::work_steps();
    EXPECT_GT(s2 - s1, (s1 - s0) + 1075 * 4);
}

// ---------------------------------------------------------------------------

struct Extrema {
    double min, max, argmin, argmax;
};
rt::PyResult extrema(const Value& coefficients, double lo, double hi) {
    const Value args[] = {coefficients, Value::flt(lo), Value::flt(hi)};
    return polynomial_extrema_interval(args);
}
Value inputs(const Value& coefficients, double lo, double hi) {
    return rt::new_dict({{rt::new_str("coefficients"), coefficients},
                         {rt::new_str("lo"), Value::flt(lo)},
                         {rt::new_str("hi"), Value::flt(hi)}});
}
double out(const Value& d, const char* key) {
    for (const auto& [k, v] : d.as_dict().items)
        if (k.as_str() == key) return v.as_float();
    ADD_FAILURE() << key;
    return NAN;
}
Value with(const Value& d, const char* key, double v) {
    std::vector<std::pair<Value, Value>> kv;
    for (const auto& [k, x] : d.as_dict().items) kv.emplace_back(k, k.as_str() == key ? Value::flt(v) : x);
    return rt::new_dict(std::move(kv));
}
double residual(const Value& in, const Value& result) {
    rt::PyResult r = checked(check_polynomial_extrema_interval, in, result);
    return r.ok() ? r.value().as_float() : NAN;
}

TEST(CalculusPolynomialExtrema, Answers) {
    struct Case {
        Value p;
        double lo, hi;
        Extrema e;
    };
    const Case cases[] = {
        {vec({1, -3, 0, 2}), -1, 3, {-2, 2, -1, 0}},
        {vec({2, -3, 0, 2}), -1, 3, {-3, 29, -1, 3}},
        {vec({1, -3, 1, 2}), -1, 3, {-3, 5, -1, 3}},
        {vec({1, -3, 0, 3}), -1, 3, {-1, 3, -1, 0}},
        {vec({1, -3, 0, 2}), -2, 3, {-18, 2, -2, 0}},
        {vec({1, -3, 0, 2}), -1, 4, {-2, 18, -1, 4}},
        {vec({0, 5}), -1, 1, {5, 5, -1, -1}},
        {vec({2, 1}), 0, 1, {1, 3, 0, 1}},
        {vec({0, 0, 1, -3, 0, 2}), -1, 3, {-2, 2, -1, 0}},
        {vec({1, 0, 0}), -1, 1, {0, 1, 0, -1}},
        // Tiny and huge polynomials: ties relative to the function's own
        // scale, so the extremes are told apart (f = s (x^3 - 3x)).
        {vec({1e-200, 0, -3e-200, 0}), -2, 2, {-2e-200, 2e-200, -2, -1}},
        {vec({1e-13, 0, -3e-13, 0}), -1.5, 1.5, {-1.9999999999999998e-13, 1.9999999999999998e-13, 1, -1}},
        {vec({1e-300, 0, -3e-300, 0}), -1.5, 1.5, {-2.0000000000000004e-300, 2.0000000000000004e-300, 1, -1}},
        {vec({1e300, 0, -3e300, 0}), -1.5, 1.5, {-2e300, 2e300, 1, -1}},
        {vec({1e-320, 0, -3e-320, 0}), -1.5, 1.5, {-2e-320, 2e-320, 1, -1}},
    };
    for (const Case& c : cases) {
        rt::PyResult r = extrema(c.p, c.lo, c.hi);
        ASSERT_TRUE(r.ok()) << r.error().message;
        const Value d = r.value();
        EXPECT_EQ(out(d, "min_value"), c.e.min);
        EXPECT_EQ(out(d, "max_value"), c.e.max);
        EXPECT_EQ(out(d, "argmin_example"), c.e.argmin);
        EXPECT_EQ(out(d, "argmax_example"), c.e.argmax);
        EXPECT_LE(residual(inputs(c.p, c.lo, c.hi), d), 1e-9);
    }
    // The minimum at the critical point 8/3 of x^3 - 4x^2 + 2.
    const Value d = extrema(vec({1, -4, 0, 2}), -1, 3).value();
    EXPECT_NEAR(out(d, "min_value"), -202.0 / 27, 1e-13 * 202 / 27);
    EXPECT_NEAR(out(d, "argmin_example"), 8.0 / 3, 1e-7);
    EXPECT_EQ(out(d, "max_value"), 2.0);
    EXPECT_EQ(out(d, "argmax_example"), 0.0);
}

TEST(CalculusPolynomialExtrema, RefusalsInOrder) {
    auto message = [](const Value& p, double lo, double hi) {
        rt::PyResult r = extrema(p, lo, hi);
        return r.ok() ? std::string("answered") : r.error().message;
    };
    const std::string finite = "every input must be a finite number";
    EXPECT_EQ(message(vec({1, -3, 0, 2}), 3, -1), "the interval needs lo < hi");
    EXPECT_EQ(message(vec({1, -3, 0, 2}), 1, 1), "the interval needs lo < hi");
    EXPECT_EQ(message(vec({1, NAN}), 3, -1), finite);  // before the interval test
    EXPECT_EQ(message(vec({1, 2}), INFINITY, 1), finite);
    EXPECT_EQ(message(vec({1}), -1, 1), "give 2 to 6 coefficients (degree 1 to 5), highest power first");
    EXPECT_EQ(message(vec({1, 2, 3, 4, 5, 6, 7}), -1, 1),
              "give 2 to 6 coefficients (degree 1 to 5), highest power first");
    // Values that overflow are refused in plain words.
    const std::string overflow = "the polynomial's values on this interval are too large to represent (they overflow)";
    EXPECT_EQ(message(vec({1, 0, 0}), -1e200, 1e200), overflow);
    EXPECT_EQ(message(vec({1, -1, 0}), -1e200, 1e200), overflow);
}

TEST(CalculusPolynomialExtrema, CheckWithholdsDoctoredAnswers) {
    const Value p = vec({1, -3, 0, 2});
    const Value d = extrema(p, -1, 3).value();
    EXPECT_EQ(residual(inputs(p, -1, 3), with(d, "argmin_example", -1.5)), 1.0);
    EXPECT_EQ(residual(inputs(p, -1, 3), with(d, "argmax_example", 3.5)), 1.0);
    EXPECT_GT(residual(inputs(p, -1, 3), with(d, "argmax_example", 1.0)), 1e-9);
    EXPECT_GT(residual(inputs(p, -1, 3), with(d, "min_value", -2.5)), 1e-9);
    // Tiny values are compared on their own scale: the end -1.5 does not
    // attain the minimum -2e-13 (it gives +1.125e-13), nor does 0.1e-13
    // pass for it.
    const Value tiny = vec({1e-13, 0, -3e-13, 0});
    const Value t = extrema(tiny, -1.5, 1.5).value();
    EXPECT_GT(residual(inputs(tiny, -1.5, 1.5), with(t, "argmin_example", -1.5)), 0.5);
    EXPECT_GT(residual(inputs(tiny, -1.5, 1.5), with(t, "argmax_example", 1.5)), 0.5);
    EXPECT_GT(residual(inputs(tiny, -1.5, 1.5), with(t, "min_value", -0.1e-13)), 0.5);
}

TEST(CalculusPolynomialExtrema, SixCoefficientsStayWithinTheBudget) {
    // f' = 5e-250 x^4 + x - 1e-300 is increasing on the interval, with its
    // root near 1e-300: the bisection from a bracket of 2e60 takes about
    // 1250 midpoints, in the procedure and again in the check.
    const Value p = vec({1e-250, 0, 0, 0.5, -1e-300, 0});
    const double lo = -1e60, hi = 1e60;
    const uint64_t before = rt::work_steps();
    rt::PyResult r = extrema(p, lo, hi);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_LE(residual(inputs(p, lo, hi), r.value()), 1e-9);
    const uint64_t used = rt::work_steps() - before;
    EXPECT_GT(used, 2 * 1200u * 8);
    EXPECT_LT(used, 100000u);
    EXPECT_NEAR(out(r.value(), "argmin_example") / 1e-300, 1.0, 0.01);
    EXPECT_EQ(out(r.value(), "argmax_example"), lo);  // ties with hi: the smaller point

    // f' = x^2 + x - 1e-300 on [-1e300, 1e300]: the piece from -0.5 uses all
    // 2000 midpoints before the values overflow and the request is refused.
    const uint64_t b2 = rt::work_steps();
    rt::PyResult wide = extrema(vec({0, 0, 1.0 / 3, 0.5, -1e-300, 0}), -1e300, 1e300);
    ASSERT_FALSE(wide.ok());
    EXPECT_GT(rt::work_steps() - b2, 2000u * 8);
    EXPECT_LT(rt::work_steps() - b2, 100000u);
}

}  // namespace
}  // namespace qz::opt
