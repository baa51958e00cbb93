/*
 * Checks the standard normal distribution, mean 0 and deviation 1, through normal_dist_method,
 * which takes a method name and one value. Successful results are unwrapped by fl and compared
 * exactly with reference doubles, so a change in the order of arithmetic can fail a test. Failures
 * are checked on the PyResult itself. inverse_normal_cdf is also called directly, since it accepts
 * a mean and a deviation.
 */
#include "runtime/normal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace qz::rt;

namespace {

// Uses EXPECT because ASSERT can't be used in a function that returns a value. A failed result or
// another kind becomes NaN, which equals nothing, so an exact comparison with it fails too.
double fl(const PyResult& r) {
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().debug_text());
    return r.ok() && r.value().is(Kind::Float) ? r.value().as_float() : std::nan("");
}

}  // namespace

// Every region of AS 241: central (|q| <= 0.425), intermediate tail (r <= 5)
// and far tail (r > 5), on both sides; reference values bit for bit.
TEST(NormalDist, InverseCdfAllRegions) {
    // With q = p - 0.5 and r = sqrt(-log(min(p, 1 - p))), several rows sit near the borders. 0.92
    // is central at q = 0.42, while 0.07 is just outside at -0.43. 2e-11 has r about 4.96, still
    // intermediate, and 0.999999999999 has r about 5.26, in the far tail.
    struct Case {
        double p, x;
    } cases[] = {
        {0.5, 0.0},
        {0.975, 1.9599639845400536},
        {0.05, -1.6448536269514726},
        {1e-300, -37.0470962993612},
        {0.3, -0.5244005127080407},
        {0.925, 1.439531470938456},
        {0.92, 1.4050715603096327},
        {0.999999, 4.753424308817089},
        {0.999999999999, 7.0344869100478356},
        {1e-10, -6.361340902404056},
        {0.0001, -3.71901648545568},
        {0.07, -1.4757910281791702},
        {2e-11, -6.604077590405633},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        EXPECT_EQ(fl(normal_dist_method("inv_cdf", Value::flt(c.p))), c.x);
    }
    // The standard result is scaled by the deviation 2 and then moved by the mean 10.
    EXPECT_EQ(inverse_normal_cdf(0.975, 10.0, 2.0), 10.0 + 1.9599639845400536 * 2.0);
}

TEST(NormalDist, InverseCdfRange) {
    // Both ends are excluded because the inverse there would be infinite.
    for (double p : {0.0, 1.0, 1.5, -0.1, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(p);
        PyResult r = normal_dist_method("inv_cdf", Value::flt(p));
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), PyError::value("p must be in the range 0.0 < p < 1.0"));
    }
    EXPECT_FALSE(normal_dist_method("inv_cdf", Value::integer(1)).ok());
    // NaN is not a range error; it passes through as NaN.
    EXPECT_TRUE(std::isnan(fl(normal_dist_method("inv_cdf", Value::flt(std::nan(""))))));
}

TEST(NormalDist, CdfPdfZscore) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(fl(normal_dist_method("cdf", Value::integer(0))), 0.5);
    EXPECT_EQ(fl(normal_dist_method("cdf", Value::flt(1.96))), 0.9750021048517796);
    EXPECT_EQ(fl(normal_dist_method("cdf", Value::flt(-0.7))), 0.24196365222307303);
    // Infinite inputs must reach the exact limits 0 and 1, not NaN.
    EXPECT_EQ(fl(normal_dist_method("cdf", Value::flt(-inf))), 0.0);
    EXPECT_EQ(fl(normal_dist_method("cdf", Value::flt(inf))), 1.0);
    EXPECT_TRUE(std::isnan(fl(normal_dist_method("cdf", Value::flt(std::nan(""))))));
    EXPECT_EQ(fl(normal_dist_method("pdf", Value::integer(0))), 0.3989422804014327);
    EXPECT_EQ(fl(normal_dist_method("pdf", Value::integer(1))), 0.24197072451914337);
    EXPECT_EQ(fl(normal_dist_method("pdf", Value::flt(-2.5))), 0.01752830049356854);
    EXPECT_EQ(fl(normal_dist_method("zscore", Value::flt(2.5))), 2.5);
    // A bool is converted first, so the answer is a Float and not the bool handed back.
    PyResult z = normal_dist_method("zscore", Value::boolean(true));
    ASSERT_TRUE(z.ok());
    EXPECT_TRUE(z.value().is(Kind::Float));
    EXPECT_EQ(z.value().as_float(), 1.0);
}

TEST(NormalDist, Failures) {
    PyResult s = normal_dist_method("zscore", new_str("a"));
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error(), PyError::type("a number is required"));
    // The name is checked before the argument.
    PyResult m = normal_dist_method("mean", new_str("a"));
    ASSERT_FALSE(m.ok());
    EXPECT_EQ(m.error(), PyError::unsupported("NormalDist.mean"));
}
