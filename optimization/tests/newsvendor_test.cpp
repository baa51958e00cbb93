// Newsvendor models (uniform, discrete, normal demand) and the service-level
// stock rules (reorder point, order-up-to level, Littlewood's protection
// level): answers and refusals through the dispatch rows, validation order,
// answers that must not be certified, and checks that withhold doctored
// answers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "capability_test_util.h"
#include "checked.h"
#include "dispatch.h"
#include "topics/newsvendor.h"

namespace qz::opt {
namespace {

using rt::Kind;
using rt::Value;
using captest::Answer;
using captest::dict_of;
using captest::Named;
using captest::output;
using captest::output_names;
using captest::residual_of;
using captest::solve;
using captest::with_output;

// Infinity and NaN go in as inputs to show that each is turned away with a worded message. They
// are not interchangeable: a comparison with NaN is false, so a rule phrased as "refuse when x is
// below y" lets it through.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Value fl(double d) { return Value::flt(d); }
// Nothing is validated here, so empty, unsorted or negative lists reach the solver exactly as a
// case writes them.
Value floats(std::initializer_list<double> xs) {
    std::vector<Value> v;
    for (double x : xs) v.push_back(fl(x));
    return rt::new_list(std::move(v));
}

// Expected output: exact when tol is 0, else within an absolute tol.
struct Out {
    const char* name;
    double value;
    // Leaving the third field out asks for an exact match: {"Q", 220.0} accepts only 220, while
    // {"Q", 227.2727, 1e-4} accepts values within 0.0001 of it.
    double tol = 0.0;
};

// One request and its complete answer. The outputs must be listed in full and in the order the
// solver returns them, because expect_answer compares the whole list of names.
struct AnswerCase {
    const char* key;
    Named in;
    std::vector<Out> out;
};

// Solves one case through its key, then compares names, values and the residual of the answer's
// own check. A failed ASSERT returns from this helper only, so the loop in the calling test still
// goes on to the next case.
void expect_answer(const AnswerCase& c) {
    Answer a = solve(c.key, c.in);
    ASSERT_TRUE(a.result.ok()) << a.result.error().debug_text();
    std::vector<std::string> names;
    for (const Out& o : c.out) names.emplace_back(o.name);
    // Comparing whole lists catches an output that was added, dropped or reordered. It also pins
    // optional outputs: booking_limit is listed only in cases that pass a capacity.
    EXPECT_EQ(output_names(a.result.value()), names);
    for (const Out& o : c.out) {
        const double got = output(a.result.value(), o.name);
        // Comparing a double with zero is sound here because tol is either the default or a
        // literal from a table, not a computed number.
        if (o.tol == 0.0) {
            EXPECT_EQ(got, o.value) << o.name;
        } else {
            EXPECT_NEAR(got, o.value, o.tol) << o.name;
        }
    }
    // The same 1e-9 separates right from doctored answers in the check tests below. A NaN residual
    // fails this comparison too.
    EXPECT_LE(a.residual, 1e-9);
}

// The salvage value is left out, which the solver takes as 0: a price of 10 and a cost of 4 give
// the ratio 6/10 = 0.6. Cases that need another salvage value append "s" with plus.
Named uni(double p, double c, double lo, double hi) { return {{"p", fl(p)}, {"c", fl(c)}, {"lo", fl(lo)}, {"hi", fl(hi)}}; }
// The lists are passed as ready values so that a case can pair lists of different lengths, or two
// empty ones.
Named disc(double p, double c, Value demands, Value probs) {
    return {{"p", fl(p)}, {"c", fl(c)}, {"demands", demands}, {"probs", probs}};
}
Named normal(double p, double c, double mu, double sigma) {
    return {{"p", fl(p)}, {"c", fl(c)}, {"mu", fl(mu)}, {"sigma", fl(sigma)}};
}
// Takes the inputs by value and returns the extended copy, so calls can be nested around a
// builder. The name is appended without looking for a duplicate; it serves the optional inputs "s"
// and "capacity".
Named plus(Named n, const char* k, Value v) {
    n.emplace_back(k, v);
    return n;
}
Named rop(double d, double L, double sigma, double SL) {
    return {{"d", fl(d)}, {"L", fl(L)}, {"sigma", fl(sigma)}, {"SL", fl(SL)}};
}
// The order of arguments differs from rop: here sigma comes second and the lead time fourth, while
// rop takes the lead time second and sigma third. All are doubles, so a swap compiles silently. In
// upto(20, 4, 7, 2, 0.95) the deviation is 4, the review period 7 and the lead time 2.
Named upto(double d, double sigma, double R, double L, double SL) {
    return {{"d", fl(d)}, {"sigma", fl(sigma)}, {"R", fl(R)}, {"L", fl(L)}, {"SL", fl(SL)}};
}
// p1 is the full fare and p2 the discount fare. With 400 and 150 the level sits at the normal
// quantile of 1 - 150/400 = 0.625, so z is 0.318639 and the protection level is 60 + 20 *
// 0.318639, about 66.3728.
Named lw(double p1, double p2, double mu, double sigma) {
    return {{"p1", fl(p1)}, {"p2", fl(p2)}, {"mu", fl(mu)}, {"sigma", fl(sigma)}};
}

// With kProbs the cumulative probabilities are 0.1, 0.4, 0.8 and 1, so a ratio of 0.6 is first
// reached at 30. Expected sales there are 1 + 6 + 18 = 25, and the profit is 10 * 25 - 4 * 30 =
// 130.
const Value kDemands = floats({10, 20, 30, 40});
const Value kProbs = floats({0.1, 0.3, 0.4, 0.2});

// ---------------------------------------------------------------------------
// Answers
// ---------------------------------------------------------------------------

TEST(NewsvendorAnswers, SinglePeriod) {
    // The first row by hand: Q = 100 + 0.6 * 200 = 220, expected sales are 220 - 120 * 120 / 400 =
    // 184, and the profit is 1840 - 880 = 960. A salvage value of -2 is a disposal cost and widens
    // the denominator to 12, so the ratio falls to 0.5. The last row shows that a negative mean is
    // accepted and gives a negative quantity.
    const AnswerCase cases[] = {
        {"newsvendor_uniform", uni(10, 4, 100, 300), {{"critical_ratio", 0.6}, {"Q", 220.0}, {"expected_profit", 960.0}}},
        {"newsvendor_uniform", plus(uni(10, 4, 100, 300), "s", fl(-2)),
         {{"critical_ratio", 0.5}, {"Q", 200.0}, {"expected_profit", 900.0}}},
        {"newsvendor_uniform", plus(uni(10, 4, 0, 100), "s", fl(2)),
         {{"critical_ratio", 0.75}, {"Q", 75.0}, {"expected_profit", 225.0}}},
        {"newsvendor_uniform", uni(11, 4, 100, 300),
         {{"critical_ratio", 7.0 / 11}, {"Q", 227.2727, 1e-4}, {"expected_profit", 1145.4545, 1e-4}}},
        {"newsvendor_uniform", uni(10, 5, 100, 300), {{"critical_ratio", 0.5}, {"Q", 200.0}, {"expected_profit", 750.0}}},
        {"newsvendor_discrete", disc(10, 4, kDemands, kProbs),
         {{"critical_ratio", 0.6}, {"Q", 30.0}, {"expected_profit", 130.0}}},
        {"newsvendor_discrete", plus(disc(10, 4, kDemands, kProbs), "s", fl(2)),
         {{"critical_ratio", 0.75}, {"Q", 30.0}, {"expected_profit", 140.0}}},
        // The cumulative probability meets the ratio exactly at 20: the
        // smaller of two optimal orders.
        {"newsvendor_discrete", disc(10, 4, floats({10, 20, 30}), floats({0.1, 0.5, 0.4})),
         {{"critical_ratio", 0.6}, {"Q", 20.0}, {"expected_profit", 110.0}}},
        // A value of probability 0 is passed over.
        {"newsvendor_discrete", disc(12, 4, floats({10, 20, 30}), floats({0.2, 0.0, 0.8})),
         {{"critical_ratio", 2.0 / 3}, {"Q", 30.0}, {"expected_profit", 192.0}}},
        {"newsvendor_discrete", disc(10, 4, floats({5}), floats({1})),
         {{"critical_ratio", 0.6}, {"Q", 5.0}, {"expected_profit", 30.0}}},
        {"newsvendor_discrete", disc(10, 4, floats({0, 10}), floats({0.5, 0.5})),
         {{"critical_ratio", 0.6}, {"Q", 10.0}, {"expected_profit", 10.0}}},
        // Probabilities within 1e-9 of summing to 1 are scaled exactly.
        {"newsvendor_discrete", disc(10, 4, floats({10, 20}), floats({0.5, 0.5000000005})),
         {{"critical_ratio", 0.6}, {"Q", 20.0}, {"expected_profit", 70.0, 1e-7}}},
        {"newsvendor_normal", plus(normal(2, 0.5, 100, 20), "s", fl(0.2)),
         {{"critical_ratio", (2 - 0.5) / (2 - 0.2)},
          {"Q", 119.3484, 1e-4},
          {"expected_profit", 141.0054, 1e-4},
          {"expected_shortage", 1.772280, 1e-6}}},
        {"newsvendor_normal", normal(2, 1, 100, 20),
         {{"critical_ratio", 0.5}, {"Q", 100.0}, {"expected_profit", 84.04231, 1e-5}, {"expected_shortage", 7.978846, 1e-6}}},
        {"newsvendor_normal", normal(2, 1, -50, 20),
         {{"critical_ratio", 0.5}, {"Q", -50.0}, {"expected_profit", -65.95769, 1e-5}, {"expected_shortage", 7.978846, 1e-6}}},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.key);
        expect_answer(c);
    }
}

TEST(NewsvendorAnswers, ServiceLevels) {
    // Safety stock grows with the square root of time: 8 * sqrt(9) * 1.644854 = 39.4765 on top of
    // 40 * 9 = 360. The order-up-to level covers review period plus lead time, so 7 + 2 gives 20 *
    // 9 = 180 before safety stock. The booking limit is capacity less protection, held between 0
    // and the capacity: 50 - 66.37 becomes 0, and 50 + 8.49 becomes 50.
    const AnswerCase cases[] = {
        {"reorder_point", rop(40, 9, 8, 0.95),
         {{"reorder_point", 399.4765, 1e-4}, {"safety_stock", 39.47649, 1e-5}, {"z", 1.644854, 1e-6}, {"lead_time_demand", 360.0}}},
        {"reorder_point", rop(40, 9, 8, 0.5),
         {{"reorder_point", 360.0}, {"safety_stock", 0.0}, {"z", 0.0}, {"lead_time_demand", 360.0}}},
        {"reorder_point", rop(0, 9, 0, 0.95),
         {{"reorder_point", 0.0}, {"safety_stock", 0.0}, {"z", 1.644854, 1e-6}, {"lead_time_demand", 0.0}}},
        {"order_up_to_level", upto(20, 4, 7, 2, 0.95),
         {{"order_up_to_level", 199.7382, 1e-4}, {"safety_stock", 19.73824, 1e-5}, {"z", 1.644854, 1e-6}}},
        {"order_up_to_level", upto(20, 4, 7, 0, 0.95),
         {{"order_up_to_level", 157.4075, 1e-4}, {"safety_stock", 17.40749, 1e-5}, {"z", 1.644854, 1e-6}}},
        {"order_up_to_level", upto(20, 4, 7, 2, 0.5), {{"order_up_to_level", 180.0}, {"safety_stock", 0.0}, {"z", 0.0}}},
        {"littlewood_protection", lw(400, 150, 60, 20), {{"protection_level", 66.37279, 1e-5}, {"z", 0.318639, 1e-6}}},
        {"littlewood_protection", plus(lw(400, 150, 60, 20), "capacity", fl(100)),
         {{"protection_level", 66.37279, 1e-5}, {"z", 0.318639, 1e-6}, {"booking_limit", 33.62721, 1e-5}}},
        {"littlewood_protection", plus(lw(400, 150, 60, 20), "capacity", fl(50)),
         {{"protection_level", 66.37279, 1e-5}, {"z", 0.318639, 1e-6}, {"booking_limit", 0.0}}},
        {"littlewood_protection", plus(lw(400, 300, 5, 20), "capacity", fl(50)),
         {{"protection_level", -8.489795, 1e-6}, {"z", -0.674490, 1e-6}, {"booking_limit", 50.0}}},
        {"littlewood_protection", lw(400, 200, 60, 20), {{"protection_level", 60.0}, {"z", 0.0}}},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.key);
        expect_answer(c);
    }
}

// A large mean against a small deviation rounds the quantity by more than
// 1e-9 in probability; the checks measure in quantile space and still
// certify these answers.
TEST(NewsvendorAnswers, LargeMeanSmallDeviationIsCertified) {
    // Neighbouring doubles near 1e9 lie about 1.2e-7 apart, so with a deviation of 1 the rounding
    // of Q alone can shift the probability by over 1e-8, well beyond the 1e-9 limit.
    Answer a = solve("newsvendor_normal", plus(normal(2, 0.5, 1e9, 1), "s", fl(0.2)));
    ASSERT_TRUE(a.result.ok());
    EXPECT_LE(a.residual, 1e-9);
    // The mean is again 1e9 deviations, this time reached with a tiny deviation instead of a huge
    // mean, and through the other formula.
    Answer b = solve("littlewood_protection", lw(400, 150, 1e6, 0.001));
    ASSERT_TRUE(b.result.ok());
    EXPECT_LE(b.residual, 1e-9);
}

// ---------------------------------------------------------------------------
// Refusals and validation order
// ---------------------------------------------------------------------------

TEST(NewsvendorRefusals, MessagesInValidationOrder) {
    // The texts are compared in full, so a change of wording in the solver has to be repeated
    // here.
    const std::string finite = "every input must be a finite number";
    const std::string prices = "the salvage value, unit cost and price must satisfy salvage < cost < price";
    const std::string uniform = "uniform demand needs 0 <= lower < upper";
    const std::string one_prob = "give one probability per demand value";
    // The tolerance on the sum is pinned from both sides: 0.5 + 0.500000002 is 2e-9 too much and
    // is refused with this text, while 0.5 + 0.5000000005 is only 5e-10 off and is answered in the
    // single-period table.
    const std::string sum1 = "the probabilities must be >= 0 and sum to 1";
    const std::string increasing = "demand values must be >= 0 and increasing";
    const std::string sigma = "the standard deviation of demand must be > 0";
    // Reached with a price of 1e20 and a cost of 1: the difference rounds back to 1e20, the ratio
    // becomes exactly 1, and the normal quantile of 1 is infinite.
    const std::string ratio = "the critical ratio (p - c)/(p - s) is too close to 0 or 1 to compute an order quantity";
    const std::string rop_range = "demand must be >= 0, lead time > 0 and the standard deviation >= 0";
    const std::string rop_sl = "the service level must be at least 0.5 and below 1 (e.g. 0.95)";
    const std::string upto_range =
        "demand and its standard deviation must be >= 0, the review period > 0 and the lead time >= 0";
    const std::string upto_sl = "the service level must be at least 0.5 and below 1";
    const std::string fares = "the discount fare must be positive and below the full fare";
    const std::string fare_ratio = "the fare ratio p2/p1 is too close to 0 or 1 to compute a protection level";
    struct Case {
        const char* key;
        Named in;
        std::string message;
    };
    // Rows that break two rules at once fix which rule is tested first. rop(-1, 9, 8, 2) has a
    // negative demand and a service level of 2 and must report the demand; with a NaN deviation
    // the finite rule wins over both. For the newsvendor keys an infinite bound beside a bad price
    // reports the price, so the bounds are tested for finiteness only after the price rule.
    // Reordering validation in the solver breaks these rows.
    const Case cases[] = {
        {"newsvendor_uniform", uni(10, 10, 100, 300), prices},
        {"newsvendor_uniform", uni(10, 12, 100, 300), prices},
        {"newsvendor_uniform", plus(uni(10, 4, 100, 300), "s", fl(4)), prices},
        // The price rule comes first.
        {"newsvendor_uniform", uni(10, 10, 300, 100), prices},
        {"newsvendor_uniform", uni(10, 10, 100, kInf), prices},
        {"newsvendor_uniform", uni(kNaN, 12, 100, 300), finite},
        {"newsvendor_uniform", uni(10, 4, 100, 100), uniform},
        {"newsvendor_uniform", uni(10, 4, 300, 100), uniform},
        {"newsvendor_uniform", uni(10, 4, -1, 100), uniform},
        {"newsvendor_uniform", uni(10, 4, 100, kInf), finite},
        {"newsvendor_discrete", disc(10, 4, kDemands, floats({0.1, 0.3, 0.4, 0.4})), sum1},
        {"newsvendor_discrete", disc(10, 4, floats({10, 20, 30}), floats({-0.1, 0.5, 0.6})), sum1},
        {"newsvendor_discrete", disc(10, 4, floats({10, 20}), floats({0.5, 0.500000002})), sum1},
        {"newsvendor_discrete", disc(10, 4, floats({10, 20, 30}), floats({0.1, 0.3, 0.4, 0.2})), one_prob},
        {"newsvendor_discrete", disc(10, 4, floats({}), floats({})), one_prob},
        {"newsvendor_discrete", disc(10, 4, floats({10, 10, 20}), floats({0.2, 0.3, 0.5})), increasing},
        {"newsvendor_discrete", disc(10, 4, floats({20, 10}), floats({0.5, 0.5})), increasing},
        {"newsvendor_discrete", disc(10, 4, floats({-1, 5}), floats({0.5, 0.5})), increasing},
        {"newsvendor_discrete", disc(10, 10, floats({10, 20, 30}), floats({1, 1})), prices},
        // A NaN passes the comparisons and is refused when made exact.
        {"newsvendor_discrete", disc(10, 4, floats({10, kNaN}), floats({0.5, 0.5})), "every number must be finite"},
        {"newsvendor_normal", normal(2, 1, 100, 0), sigma},
        {"newsvendor_normal", normal(5, 6, 100, 0), prices},
        {"newsvendor_normal", normal(2, 1, kInf, 20), finite},
        {"newsvendor_normal", normal(1e20, 1, 100, 20), ratio},
        {"reorder_point", rop(40, 9, 8, 1), rop_sl},
        {"reorder_point", rop(40, 9, 8, 1.2), rop_sl},
        {"reorder_point", rop(40, 9, 8, 0.4999), rop_sl},
        {"reorder_point", rop(40, 0, 8, 0.95), rop_range},
        {"reorder_point", rop(-1, 9, 8, 2), rop_range},
        {"reorder_point", rop(40, 9, kNaN, 2), finite},
        {"order_up_to_level", upto(20, 4, 0, 2, 0.95), upto_range},
        {"order_up_to_level", upto(20, 4, 7, -1, 0.95), upto_range},
        {"order_up_to_level", upto(20, -4, 7, 2, 2), upto_range},
        {"order_up_to_level", upto(20, 4, 7, 2, 1), upto_sl},
        {"order_up_to_level", upto(20, 4, 7, kInf, 0.95), finite},
        {"littlewood_protection", lw(400, 400, 60, 20), fares},
        {"littlewood_protection", lw(400, 0, 60, 20), fares},
        {"littlewood_protection", lw(400, -5, 60, 20), fares},
        {"littlewood_protection", plus(lw(400, 150, 60, 20), "capacity", fl(0)), "capacity must be > 0"},
        {"littlewood_protection", plus(lw(400, 150, 60, 20), "capacity", fl(kInf)), finite},
        // The capacity is validated after the fares and the demand.
        {"littlewood_protection", plus(lw(400, 150, 60, 0), "capacity", fl(0)),
         "the standard deviation of full-fare demand must be > 0"},
        {"littlewood_protection", plus(lw(1e20, 1, 60, 20), "capacity", fl(0)), fare_ratio},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ": " + c.message);
        Answer a = solve(c.key, c.in);
        // Has to be fatal, because the next lines read the error, which exists only when the
        // request was refused.
        ASSERT_FALSE(a.result.ok());
        // The kind is tested apart from the text, so that an internal failure cannot pass for a
        // refusal of the input.
        EXPECT_EQ(a.result.error().kind, rt::ErrKind::Value);
        EXPECT_EQ(a.result.error().message, c.message);
    }
}

// ---------------------------------------------------------------------------
// Checks
// ---------------------------------------------------------------------------

struct DoctorCase {
    const char* key;
    Named in;
    // Outputs the check depends on: moving any one of them by a relative 1e-6 must push the
    // residual over 1e-9.
    std::vector<std::string> read;
    // Outputs the check ignores: changing one must leave the residual exactly as it was. If a
    // check starts to depend on such an output, its name has to move to the list above.
    std::vector<std::string> unread;
};

TEST(NewsvendorChecks, WithholdDoctoredAnswers) {
    // The outputs to be moved must not be zero, since they are changed by a factor. A service
    // level of 0.5, where z and the safety stock are 0, would therefore be no use here.
    const DoctorCase cases[] = {
        {"newsvendor_uniform", uni(10, 4, 100, 300), {"Q", "expected_profit"}, {"critical_ratio"}},
        {"newsvendor_discrete", disc(10, 4, kDemands, kProbs), {"Q", "expected_profit"}, {"critical_ratio"}},
        {"newsvendor_normal", plus(normal(2, 0.5, 100, 20), "s", fl(0.2)), {"Q", "expected_profit", "expected_shortage"},
         {"critical_ratio"}},
        {"reorder_point", rop(40, 9, 8, 0.95), {"reorder_point", "safety_stock", "z"}, {"lead_time_demand"}},
        {"order_up_to_level", upto(20, 4, 7, 2, 0.95), {"order_up_to_level", "safety_stock", "z"}, {}},
        {"littlewood_protection", plus(lw(400, 150, 60, 20), "capacity", fl(100)), {"protection_level", "z"},
         {"booking_limit"}},
    };
    for (const DoctorCase& c : cases) {
        SCOPED_TRACE(c.key);
        // The row supplies the check, which can then be run again on altered results without
        // solving again.
        const DispatchRow* row = find_dispatch_row(c.key);
        Answer a = solve(c.key, c.in);
        ASSERT_TRUE(a.result.ok());
        const Value& good = a.result.value();
        // The check takes the inputs as one dictionary keyed by name.
        const Value inputs = dict_of(c.in);
        for (const std::string& name : c.read) {
            SCOPED_TRACE(name);
            const double v = output(good, name);
            // Only the named output changes and the others keep their right values, so the check
            // has to notice one inconsistent number. For the uniform case Q goes from 220 to
            // 220.00022.
            EXPECT_GT(residual_of(checked(row->check, inputs, with_output(good, name, fl(v * (1 + 1e-6))))), 1e-9);
        }
        for (const std::string& name : c.unread) {
            SCOPED_TRACE(name);
            const double v = output(good, name);
            // The added 1 makes sure that a zero or minute output really changes: a ratio of 0.6
            // becomes 1.9. Exact equality is meant, because an output that is not read cannot
            // alter even the last bit of the residual.
            EXPECT_EQ(residual_of(checked(row->check, inputs, with_output(good, name, fl(v * 1.5 + 1)))), a.residual);
        }
    }
}

// The checks judge relatively at every magnitude: an output moved by a
// relative 1e-6 is withheld at 1e-210 and 1e-150 as at 100, where a gap
// absolute below 1 once let it pass, and at margins of 1e-14 on prices of
// 68, where revenue less cost in doubles once withheld the right answer.
TEST(NewsvendorChecks, WithholdDoctoredAnswersAtEveryScale) {
    // The first row has a lead-time demand of 1e-300 and a safety stock near 1.6e-210, so the
    // reorder point is practically all safety stock. A level one step above 0.5 gives a z near
    // 2.5e-16, which a deviation of 1e16 turns into a stock of a few units. In the tiny-price row
    // Q is 2e150 and the profit 3e-150. With prices near 68 the profit is 552797000 * 1e-14, about
    // 5.5e-6.
    const DoctorCase cases[] = {
        {"reorder_point", rop(1e-200, 1e-100, 1e-160, 0.95), {"reorder_point", "safety_stock", "z"}, {"lead_time_demand"}},
        {"order_up_to_level", upto(1e-300, 1e300, 1e-300, 1e-300, 0.95), {"order_up_to_level", "safety_stock", "z"}, {}},
        // A quantile from the written 1 - SL, and one from the written SL - 1/2.
        {"reorder_point", rop(40, 9, 8, 0.9999999999999999), {"reorder_point", "safety_stock", "z"}, {}},
        {"reorder_point", rop(0, 1, 1e16, 0.5000000000000001), {"reorder_point", "safety_stock", "z"}, {}},
        {"newsvendor_discrete", plus(disc(3e-300, 1e-300, floats({1e150, 2e150, 4e150}), floats({0.25, 0.5, 0.25})), "s", fl(-1e-300)),
         {"Q", "expected_profit"}, {"critical_ratio"}},
        {"newsvendor_discrete", plus(disc(68.00000000005001, 68.00000000005, floats({552797000}), floats({1})), "s", fl(68)),
         {"Q", "expected_profit"}, {"critical_ratio"}},
        // Two orders that tie at a profit of 0.03 between terms of 0.035
        // (every order between them earns as much, so Q is not moved).
        {"newsvendor_discrete", plus(disc(1.3, 1.2, floats({0.3, 0.7}), floats({0.5, 0.5})), "s", fl(1.1)),
         {"expected_profit"}, {"critical_ratio"}},
    };
    for (const DoctorCase& c : cases) {
        // Several rows share a key, so the inputs are printed as well to tell which one failed.
        SCOPED_TRACE(std::string(c.key) + " " + captest::show(dict_of(c.in), captest::FloatText::Repr));
        const DispatchRow* row = find_dispatch_row(c.key);
        Answer a = solve(c.key, c.in);
        ASSERT_TRUE(a.result.ok()) << a.result.error().debug_text();
        // The unaltered answer has to pass first. Otherwise a check that refuses everything would
        // satisfy the loop over the doctored outputs.
        EXPECT_LE(a.residual, 1e-9);
        const Value& good = a.result.value();
        const Value inputs = dict_of(c.in);
        for (const std::string& name : c.read) {
            SCOPED_TRACE(name);
            const double v = output(good, name);
            // The change is relative, so it stays a millionth of the output whether that is 1e-210
            // or 1e150. Adding a fixed amount would swamp the small outputs and vanish in the
            // large ones.
            EXPECT_GT(residual_of(checked(row->check, inputs, with_output(good, name, fl(v * (1 + 1e-6))))), 1e-9);
        }
        for (const std::string& name : c.unread) {
            SCOPED_TRACE(name);
            const double v = output(good, name);
            EXPECT_EQ(residual_of(checked(row->check, inputs, with_output(good, name, fl(v * 1.5 + 1)))), a.residual);
        }
    }
}

TEST(NewsvendorChecks, QuantileGapAndDiscreteOptimality) {
    // A quantity 0.001 above the optimum is withheld (about 8e-6).
    const Named in = plus(normal(2, 0.5, 100, 20), "s", fl(0.2));
    Answer a = solve("newsvendor_normal", in);
    ASSERT_TRUE(a.result.ok());
    const double Q = output(a.result.value(), "Q");
    // An excess of 0.001 on a quantity of 119.3484 is a relative 8.4e-6, which falls inside the
    // window tested next.
    const double r = residual_of(checked(check_newsvendor_normal, dict_of(in), with_output(a.result.value(), "Q", fl(Q + 0.001))));
    EXPECT_GT(r, 5e-6);
    // The upper bound pins the unit of the gap as well as the refusal: counted in standard
    // deviations the same shift would be 0.001 / 20 = 5e-5 and land above it.
    EXPECT_LT(r, 1e-5);

    // A listed order that earns less than another, reported with its own profit.
    const Named d = disc(10, 4, kDemands, kProbs);
    Answer b = solve("newsvendor_discrete", d);
    ASSERT_TRUE(b.result.ok());
    // The salvage value is passed as an explicit 0, matching its absence from d. At an order of 20
    // expected sales are 1 + 18 = 19, so the profit is 190 - 80 = 110.
    const Value twenty = rt::unwrap(newsvendor_discrete_profit(fl(10), fl(4), fl(0), kDemands, kProbs, fl(20)));
    EXPECT_DOUBLE_EQ(twenty.as_float(), 110.0);
    // Both outputs are replaced together so that the profit agrees with the order. What remains
    // wrong is optimality alone, which a check of the profit formula by itself would not notice.
    Value doctored = with_output(with_output(b.result.value(), "Q", fl(20)), "expected_profit", twenty);
    // The gap is the best profit less the reported one, relative to the reported one: (130 - 110)
    // / 110, about 0.18.
    EXPECT_NEAR(residual_of(checked(check_newsvendor_discrete, dict_of(d), doctored)), 20.0 / 110.0, 1e-12);

    // The price rule on its own.
    EXPECT_TRUE(checked(check_newsvendor_prices, fl(10), fl(4), fl(-2)).ok());
    // A salvage value equal to the cost is refused, so the inequality is strict.
    EXPECT_FALSE(checked(check_newsvendor_prices, fl(10), fl(4), fl(4)).ok());
    // Read as the number 1, true would satisfy -1 < 0 < 1, so the refusal can come only from the
    // type of the value.
    EXPECT_EQ(checked(check_newsvendor_prices, Value::boolean(true), fl(0), fl(-1)).error().message,
              "every input must be a finite number");
}

}  // namespace
}  // namespace qz::opt

namespace qz::opt {
namespace {

// A demand interval one ulp wide at 100: Q can only be one of its two ends,
// so its share of the interval is 0 or 1 whatever the ratio. The quantile
// gap is measured against the size of Q and lo in interval units, so the
// rounded Q is certified while a Q moved by a relative 1e-6 is not. (As
// written the interval is 1e-14 wide, and Q = 100.000000000000006 rounds to
// 100.)
TEST(NewsvendorChecks, NarrowIntervalMeasuredAgainstItsTerms) {
    // The upper bound is the next double after 100. The ratio of 0.6 would put Q inside the
    // interval, where no double exists.
    const Named in = uni(10, 4, 100, 100.00000000000001);
    Answer a = solve("newsvendor_uniform", in);
    ASSERT_TRUE(a.result.ok());
    EXPECT_EQ(output(a.result.value(), "Q"), 100.0);
    EXPECT_LE(a.residual, 1e-9);
    // The doctored Q is 100.0001, some 1e10 interval widths above the lower bound, so it must be
    // refused even though the check makes room for rounding at the size of Q.
    const double Q = output(a.result.value(), "Q");
    EXPECT_GT(residual_of(checked(check_newsvendor_uniform, dict_of(in), with_output(a.result.value(), "Q", fl(Q * (1 + 1e-6))))),
              1e-9);
}

}  // namespace
}  // namespace qz::opt
