// The three geometric optima: the least-surface can, the largest fenced
// rectangle and the open box, with their checks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/value.h"
#include "checked.h"
#include "topics/calculus_geometry.h"

namespace qz::opt {
namespace {

using rt::Value;
using Body = rt::PyResult (*)(std::span<const Value>);
using Check = rt::PyResult (*)(const Value&, const Value&);

struct Outcome {
    Value inputs;  // as the request gave them
    rt::PyResult result;
};
// Calls the body with the values in order; the inputs Dict holds the given names only.
Outcome run(Body body, std::vector<std::pair<const char*, Value>> given, std::vector<Value> args) {
    std::vector<std::pair<Value, Value>> kv;
    for (auto& [k, v] : given) kv.emplace_back(rt::new_str(k), v);
    return {rt::new_dict(std::move(kv)), body(args)};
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
double residual(Check check, const Value& in, const Value& result) {
    rt::PyResult r = checked(check, in, result);
    return r.ok() ? r.value().as_float() : NAN;
}
std::string message(const rt::PyResult& r) {
    if (r.ok()) return "answered";
    return r.error().kind == rt::ErrKind::Value ? r.error().message : "non-value error";
}
Value F(double d) { return Value::flt(d); }

// ---------------------------------------------------------------------------

Outcome can(double V) { return run(can_min_surface, {{"V", F(V)}}, {F(V)}); }

TEST(CalculusGeometryCan, Answers) {
    struct Case {
        double V, r, h, A;
    };
    const Case cases[] = {
        {500, 4.301270069, 8.602540138, 348.7342055},
        {501, 4.304135673, 8.608271346, 349.1990295},
        {6.28319, 1.000000249, 2.000000498, 18.84956531},
        {1.0, 0.5419260701, 1.083852140, 5.535810446},
        {1e-300, 5.419260701e-101, 1.083852140e-100, NAN},
        {1e300, 5.419260701e99, 1.083852140e100, NAN},
    };
    for (const Case& c : cases) {
        Outcome x = can(c.V);
        ASSERT_TRUE(x.result.ok());
        const Value d = x.result.value();
        EXPECT_NEAR(out(d, "radius") / c.r, 1.0, 1e-9);
        EXPECT_NEAR(out(d, "height") / c.h, 1.0, 1e-9);
        if (!std::isnan(c.A)) {
            EXPECT_NEAR(out(d, "min_area") / c.A, 1.0, 1e-9);
        }
        EXPECT_LE(residual(check_can_min_surface, x.inputs, d), 1e-9);
    }
    // V = 2 pi: the unit can, exactly.
    const Value d = can(6.283185307179586).result.value();
    EXPECT_EQ(out(d, "radius"), 1.0);
    EXPECT_EQ(out(d, "height"), 2.0);
    EXPECT_EQ(out(d, "min_area"), 18.84955592153876);
    EXPECT_EQ(residual(check_can_min_surface, can(6.283185307179586).inputs, d), 0.0);
    // The closed form against an independent evaluation, to about 1e-13.
    const double r500 = std::cbrt(500 / (2 * M_PI));
    EXPECT_NEAR(out(can(500).result.value(), "radius"), r500, 1e-13 * r500);
}

TEST(CalculusGeometryCan, RefusalsAndWithheldAnswers) {
    EXPECT_EQ(message(can(0).result), "the volume must be > 0");
    EXPECT_EQ(message(can(-1).result), "the volume must be > 0");
    EXPECT_EQ(message(can(NAN).result), "every input must be a finite number");
    // The smallest volumes divide by zero in the Newton step: no answer.
    EXPECT_EQ(message(can(5e-324).result), "non-value error");
    // Above about 8.99e307 the Newton step overflows: never certified.
    Outcome big = can(1.7e308);
    if (big.result.ok()) {
        EXPECT_FALSE(residual(check_can_min_surface, big.inputs, big.result.value()) <= 1e-9);
    }
    // A doctored radius.
    Outcome x = can(500);
    EXPECT_GT(residual(check_can_min_surface, x.inputs, with(x.result.value(), "radius", 4.31)), 1e-9);
}

// ---------------------------------------------------------------------------

Outcome fence(double L, int wall = -1) {  // wall -1: not given
    if (wall < 0) return run(fence_max_area, {{"L", F(L)}}, {F(L), Value::boolean(false)});
    return run(fence_max_area, {{"L", F(L)}, {"wall", Value::boolean(wall)}}, {F(L), Value::boolean(wall)});
}

TEST(CalculusGeometryFence, ExactAnswers) {
    struct Case {
        double L;
        int wall;
        double w, l, A;
    };
    const Case cases[] = {
        {200, -1, 50, 50, 2500},        {200, 1, 50, 100, 5000},        {200, 0, 50, 50, 2500},
        {201, 0, 50.25, 50.25, 2525.0625}, {201, 1, 50.25, 100.5, 5050.125},
        {0.7, 0, 0.175, 0.175, 0.030625},  {0.7, 1, 0.175, 0.35, 0.06125},
        {1e-150, 0, 2.5e-151, 2.5e-151, 6.25e-302},
    };
    for (const Case& c : cases) {
        Outcome x = fence(c.L, c.wall);
        ASSERT_TRUE(x.result.ok());
        const Value d = x.result.value();
        EXPECT_EQ(out(d, "width"), c.w);
        EXPECT_EQ(out(d, "length"), c.l);
        EXPECT_EQ(out(d, "max_area"), c.A);
        EXPECT_LE(residual(check_fence_max_area, x.inputs, d), 1e-9);
    }
}

TEST(CalculusGeometryFence, RefusalsAndWithheldAnswers) {
    EXPECT_EQ(message(fence(0).result), "the fence length must be > 0");
    EXPECT_EQ(message(fence(-5).result), "the fence length must be > 0");
    EXPECT_EQ(message(fence(NAN).result), "every input must be a finite number");
    // An area below the normal range of a double is no answer, whether it
    // rounds to 0 or keeps a few digits as a subnormal.
    for (double L : {1e-300, 1e-160, 1e-308})
        for (int wall : {0, 1})
            EXPECT_EQ(message(fence(L, wall).result),
                      "with this fence length the largest area is smaller than the smallest number this program can "
                      "represent (about 1e-308): it is effectively zero");
    Outcome x = fence(200);
    EXPECT_NEAR(residual(check_fence_max_area, x.inputs, with(x.result.value(), "width", 50.5)), 25.0 / 2525, 1e-15);
    // The area overflows, with and without a wall: a result the boundary
    // refuses before any check runs.
    for (int wall : {0, 1}) {
        Outcome big = fence(6e154, wall);
        ASSERT_TRUE(big.result.ok());
        EXPECT_TRUE(std::isinf(out(big.result.value(), "max_area")));
    }
}

// ---------------------------------------------------------------------------

Outcome box(double L, double W) { return run(open_box_max_volume, {{"L", F(L)}, {"W", F(W)}}, {F(L), F(W)}); }

TEST(CalculusGeometryBox, Answers) {
    struct Case {
        double L, W, cut, V;
    };
    const Case cases[] = {
        {12, 12, 2.0, 128.0},
        {8, 5, 1.0, 18.0},
        {30, 20, 3.9237478148923493, 1056.30589546119},
        {31, 20, 3.963114137061267, 1104.073872097245},
        {30, 21, 4.055902791342206, 1144.1673589679315},
        {13, 12, 2.0783393189763886, 144.15571709349047},
        {12, 13, 2.0783393189763886, 144.15571709349047},
        {9, 5, 1.0316250540155576, 21.015749267789108},
        {8, 6, 1.1314829081786701, 24.258419727713147},
    };
    for (const Case& c : cases) {
        Outcome x = box(c.L, c.W);
        ASSERT_TRUE(x.result.ok());
        EXPECT_EQ(out(x.result.value(), "cut"), c.cut);
        EXPECT_EQ(out(x.result.value(), "max_volume"), c.V);
        EXPECT_LE(residual(check_open_box_max_volume, x.inputs, x.result.value()), 1e-9);
    }
}

// Thin, tiny and huge sheets: the smaller root without cancellation keeps
// its digits (the exact cut, from 12x^2 - 4(L+W)x + LW = 0, to 1e-15).
TEST(CalculusGeometryBox, SheetsAtTheLimits) {
    struct Case {
        double L, W, cut;
    };
    const Case cases[] = {
        {1, 1e-8, 2.49999999375e-09},
        {1e-8, 1, 2.49999999375e-09},
        {1, 1e-17, 2.5e-18},
        {1e6, 1e-10, 2.5e-11},
        {1e-100, 1e-100, 1e-100 / 6},
        {1e100, 1e100, 1e100 / 6},
        {1e300, 1e-300, 2.5e-301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.L) + " by " + std::to_string(c.W));
        Outcome x = box(c.L, c.W);
        ASSERT_TRUE(x.result.ok());
        EXPECT_NEAR(out(x.result.value(), "cut"), c.cut, 1e-15 * c.cut);
        EXPECT_LE(residual(check_open_box_max_volume, x.inputs, x.result.value()), 1e-9);
    }
}

TEST(CalculusGeometryBox, RefusalsAndWithheldAnswers) {
    EXPECT_EQ(message(box(0, 5).result), "the sheet dimensions must be > 0");
    EXPECT_EQ(message(box(5, -3).result), "the sheet dimensions must be > 0");
    EXPECT_EQ(message(box(-1, NAN).result), "every input must be a finite number");
    // A cut that rounds to zero (about 1.2e-324 for a 5e-324 by 1 sheet).
    for (const auto& [L, W] : {std::pair{5e-324, 1.0}, std::pair{30.0, 5e-324}, std::pair{1.0, 1e-323}})
        EXPECT_EQ(message(box(L, W).result),
                  "the sheet is too narrow: the best cut is below the smallest number this program can represent");
    // A volume below the normal range, though the cut is read well.
    for (const auto& [L, W] : {std::pair{1e-300, 1e-300}, std::pair{1e-110, 1e-100}})
        EXPECT_EQ(message(box(L, W).result),
                  "with this sheet the largest volume is smaller than the smallest number this program can represent "
                  "(about 1e-308): it is effectively zero");
    // A cut of 0 is outside (0, min(L, W)/2).
    Outcome x = box(12, 12);
    EXPECT_EQ(residual(check_open_box_max_volume, x.inputs, with(x.result.value(), "cut", 0.0)), 1.0);
    // The closed form with cancellation (about 2.4999999848e-09 for a 1 by
    // 1e-8 sheet) fails the check, which is relative at any size.
    Outcome thin8 = box(1, 1e-8);
    EXPECT_GT(residual(check_open_box_max_volume, thin8.inputs, with(thin8.result.value(), "cut", 2.4999999848e-09)),
              1e-9);
    EXPECT_GT(residual(check_open_box_max_volume, thin8.inputs, with(thin8.result.value(), "max_volume", 2.5e-17)),
              1e-9);
    // An overflowing volume is not finite: the boundary refuses it.
    Outcome huge = box(1e154, 1e154);
    EXPECT_TRUE(std::isinf(out(huge.result.value(), "max_volume")));
}

}  // namespace
}  // namespace qz::opt
