// The two dynamic programmes: lot sizing and the discounted Markov decision
// process. Answers, refusals in validation order, the checks against
// doctored answers and independent oracles.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "sched_test_util.h"
#include "checked.h"
#include "topics/dynamic_programming.h"

namespace qz::opt {
namespace {

using namespace schedtest;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Arguments are positional: demand, setup cost K, holding cost h. Both costs become float values
// here, so a test that needs another type has to call the solver directly.
PyResult lots(Value demand, double K, double h) { return wagner_whitin_lot_sizing(std::vector<Value>{demand, fl(K), fl(h)}); }

// In the first case, ordering 80 in period 1 costs 100 + 50 * 1 + 10 * 2 = 170, and a second order
// of 50 in period 4 adds 100, giving 270. Doubling h makes holding dearer: three orders and 10
// units held once cost 300 + 20 = 320.
TEST(LotSizing, Answers) {
    struct Case {
        std::vector<double> demand;
        double K, h, cost;
        std::vector<double> plan;
        double orders;
    } cases[] = {
        {{20, 50, 10, 50}, 100, 1, 270, {80, 0, 0, 50}, 2},
        {{20, 50, 10, 50}, 101, 1, 272, {80, 0, 0, 50}, 2},
        {{20, 50, 10, 50}, 100, 2, 320, {20, 60, 0, 50}, 3},
        {{21, 50, 10, 50}, 100, 1, 270, {81, 0, 0, 50}, 2},
        {{10, 10}, 10, 1, 20, {20, 0}, 1},
        {{0, 5}, 10, 0, 10, {5, 0}, 1},
        {{0, 0, 5, 0, 0, 7}, 10, 1, 20, {0, 0, 5, 0, 0, 7}, 2},
        {{0, 0}, 10, 1, 0, {0, 0}, 0},
        {{5, 5}, 0, 0, 0, {10, 0}, 1},
        {{0.1, 0.2}, 1, 1, 1.2, {0.3, 0}, 1},
    };
    // Several cases pin ties. For {10, 10} with K = 10 and h = 1, one order or two both cost 20,
    // and the single order is expected. For {0, 5} with h = 0, the order goes in period 1 although
    // period 2 costs the same. The comparisons are exact, so the 0.3 in the last case needs a
    // rounded result: 0.1 + 0.2 in doubles is slightly more.
    for (const Case& c : cases) {
        PyResult r = lots(floats(c.demand), c.K, c.h);
        ASSERT_TRUE(r.ok()) << r.error().debug_text();
        EXPECT_EQ(keys(r.value()), (std::vector<std::string>{"min_cost", "order_quantities_example", "orders"}));
        EXPECT_EQ(number(at(r.value(), "min_cost")), c.cost);
        EXPECT_EQ(numbers(at(r.value(), "order_quantities_example")), c.plan);
        EXPECT_EQ(number(at(r.value(), "orders")), c.orders);
        // The order count is a float like the other figures, even though it is a whole number.
        EXPECT_TRUE(at(r.value(), "orders").is(Kind::Float));
        const Value in = dict({{"demand", floats(c.demand)}, {"K", fl(c.K)}, {"h", fl(c.h)}});
        EXPECT_EQ(residual(checked(check_wagner_whitin_lot_sizing, in, r.value())), 0.0);
    }
}

// The stock is a running difference of large orders and demands: its
// rounding is measured against the amount ordered, so the right plan passes
// while a shortfall of 1e-6 of that amount still fails.
TEST(LotSizing, StockCancellingLargeSumsIsCertified) {
    for (double big : {12345678.3, 1e12, 123456789012.3}) {
        // One order costs 1e6 for setup plus 0.7 + 2 * 0.1 for holding, far below a second setup,
        // so the whole demand is expected in the first quantity.
        const Value demand = floats({big, 0.7, 0.1});
        PyResult r = lots(demand, 1e6, 1);
        ASSERT_TRUE(r.ok()) << r.error().debug_text();
        const Value in = dict({{"demand", demand}, {"K", fl(1e6)}, {"h", fl(1)}});
        EXPECT_LE(residual(checked(check_wagner_whitin_lot_sizing, in, r.value())), 1e-9) << big;
        const double q = numbers(at(r.value(), "order_quantities_example"))[0];
        // Cost and order count stay as reported; just the quantity shrinks. For 12345678.3 the cut
        // is about 12.3 units, more than the later demand of 0.8, so the stock is already negative
        // after period 1.
        const Value short_plan = dict({{"min_cost", at(r.value(), "min_cost")},
                                       {"order_quantities_example", floats({q - 1e-6 * big, 0, 0})},
                                       {"orders", fl(1)}});
        EXPECT_EQ(residual(checked(check_wagner_whitin_lot_sizing, in, short_plan)), 1.0) << big;
    }
}

// Inputs with two faults fix the order of the tests. 53 periods with a NaN setup cost report the
// non-finite scalar; 53 periods with a negative setup cost report the period count; a negative
// demand beside an infinite one reports finiteness. Signs therefore come last.
TEST(LotSizing, RefusalsInValidationOrder) {
    std::vector<double> many(53, 1.0);
    const std::string sign = "demands, the setup cost and the holding cost must be >= 0";
    EXPECT_EQ(refusal(lots(floats(many), kNaN, 1)), "every input must be a finite number");
    EXPECT_EQ(refusal(lots(floats({1}), 1, kInf)), "every input must be a finite number");
    // A boolean is refused as a number rather than read as 1.
    EXPECT_EQ(refusal(wagner_whitin_lot_sizing(std::vector<Value>{floats({1}), Value::boolean(true), fl(1)})),
              "every input must be a finite number");
    // Non-finite entries inside the demand list have their own message, distinct from the one for
    // scalar inputs.
    EXPECT_EQ(refusal(lots(floats({-1, kInf}), 1, 1)), "every number must be finite");
    EXPECT_EQ(refusal(lots(floats(many), -1, 1)), "give 1 to 52 periods of demand");
    EXPECT_EQ(refusal(lots(floats({}), 1, 1)), "give 1 to 52 periods of demand");
    EXPECT_EQ(refusal(lots(floats({1, -1}), 1, 1)), sign);
    EXPECT_EQ(refusal(lots(floats({1}), -1, 1)), sign);
    EXPECT_EQ(refusal(lots(floats({1}), 1, -1)), sign);
}

TEST(LotSizing, CheckWithholdsDoctoredAnswers) {
    const Value in = dict({{"demand", floats({20, 50, 10, 50})}, {"K", fl(100)}, {"h", fl(1)}});
    auto res = [](double cost, Value plan, double orders) {
        return dict({{"min_cost", fl(cost)}, {"order_quantities_example", plan}, {"orders", fl(orders)}});
    };
    EXPECT_EQ(residual(checked(check_wagner_whitin_lot_sizing, in, res(270, floats({80, 0, 0, 50}), 2))), 0.0);
    // This plan is feasible but costs four setups, 400, while 270 is claimed. The residual is the
    // relative gap, 130 / 400 = 0.325.
    EXPECT_DOUBLE_EQ(residual(checked(check_wagner_whitin_lot_sizing, in, res(270, floats({20, 50, 10, 50}), 4))), 0.325);
    // The total ordered is right, but 60 units by period 2 cannot cover a demand of 70.
    // Infeasibility gives the full residual of 1, whatever the cost.
    EXPECT_EQ(residual(checked(check_wagner_whitin_lot_sizing, in, res(270, floats({20, 40, 20, 50}), 4))), 1.0);
    EXPECT_EQ(residual(checked(check_wagner_whitin_lot_sizing, in, res(270, floats({80, 0, 50}), 2))), 1.0);
    // The stock never falls below zero here (61, 10, 0, 0), so the negative quantity itself must
    // be rejected.
    EXPECT_EQ(residual(checked(check_wagner_whitin_lot_sizing, in, res(270, floats({81, -1, 0, 50}), 2))), 1.0);
    // The plan contains two positive orders, so a claimed count of three contradicts it.
    EXPECT_EQ(residual(checked(check_wagner_whitin_lot_sizing, in, res(270, floats({80, 0, 0, 50}), 3))), 1.0);
    EXPECT_GT(residual(checked(check_wagner_whitin_lot_sizing, in, res(280, floats({80, 0, 0, 50}), 2))), 1e-9);
    // A stock a rounding step below zero passes the shortage test.
    const Value tiny = dict({{"demand", floats({50})}, {"K", fl(0)}, {"h", fl(0)}});
    EXPECT_EQ(residual(checked(check_wagner_whitin_lot_sizing, tiny, res(0, floats({50 - 1e-10}), 1))), 0.0);
    // A missing entry makes the check return an error, not a residual of 1.
    EXPECT_FALSE(checked(check_wagner_whitin_lot_sizing, in, without(res(270, floats({80, 0, 0, 50}), 2), "orders")).ok());
}

// The least cost over every set of order periods: each period is served by
// the latest order at or before it.
TEST(LotSizing, LeastOverEverySetOfOrderPeriods) {
    // The fixed seed makes runs repeatable with a given standard library. Demands and costs are
    // whole numbers, so both sums are exact in doubles and the minimum can be compared for
    // equality.
    std::mt19937 gen(52);
    for (int trial = 0; trial < 150; ++trial) {
        const int T = std::uniform_int_distribution<int>(1, 9)(gen);
        std::vector<double> d;
        for (int t = 0; t < T; ++t) d.push_back(std::uniform_int_distribution<int>(0, 3)(gen) == 0 ? 0 : std::uniform_int_distribution<int>(1, 60)(gen));
        const double K = std::uniform_int_distribution<int>(0, 120)(gen), h = std::uniform_int_distribution<int>(0, 4)(gen);
        double best = 1e18;
        // Bit t of the mask means an order in period t + 1. At most 9 periods give 512 masks, few
        // enough to try them all. For demand {20, 50, 10, 50}, K = 100 and h = 1, the mask for
        // periods 1 and 4 gives 200 + 50 + 20 = 270.
        for (int mask = 0; mask < (1 << T); ++mask) {
            double cost = 0;
            int last = -1;
            bool ok = true;
            for (int t = 0; t < T; ++t) {
                if (mask & (1 << t)) {
                    last = t;
                    cost += K;
                }
                // Demand before the first order cannot be met, so the mask is discarded. Periods
                // of zero demand may precede it, which lets the empty mask win at cost 0 when
                // there is no demand at all.
                if (d[static_cast<size_t>(t)] > 0 && last < 0) ok = false;
                if (last >= 0) cost += h * (t - last) * d[static_cast<size_t>(t)];
            }
            if (ok) best = std::min(best, cost);
        }
        const PyResult r = lots(floats(d), K, h);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(number(at(r.value(), "min_cost")), best) << trial;
    }
}

TEST(LotSizing, FiftyTwoPeriodsWithinBudget) {
    std::vector<double> d;
    // A fixed pattern without randomness: demands start 10, 47, 31 and stay between 10 and 62.
    for (int t = 0; t < 52; ++t) d.push_back(10 + (t * 37) % 53);
    const uint64_t before = rt::work_steps();
    const PyResult r = lots(floats(d), 250, 0.7);
    ASSERT_TRUE(r.ok());
    // The counter is cumulative, so the difference is taken, and before the check runs, so that
    // the check's own work is not charged to the solver.
    const uint64_t steps = rt::work_steps() - before;
    EXPECT_LT(steps, 1'000'000u);
    RecordProperty("work_steps", std::to_string(steps));
    const Value in = dict({{"demand", floats(d)}, {"K", fl(250)}, {"h", fl(0.7)}});
    EXPECT_LE(residual(checked(check_wagner_whitin_lot_sizing, in, r.value())), 1e-9);
}

// ---------------------------------------------------------------------------
// Discounted Markov decision process
// ---------------------------------------------------------------------------

PyResult mdp(Value R, Value T, double gamma) { return mdp_discounted(std::vector<Value>{R, T, fl(gamma)}); }

// One row per state, one column per action: state 1 earns 1 under action 1, and state 2 earns 2
// under action 2.
const Value kR = matrix({{1, 0}, {0, 2}});
// Rows run through the actions of state 1, then those of state 2; columns are the next state.
// Action 1 stays put and action 2 switches states. At gamma 0.9, staying in state 1 is worth 1 /
// (1 - 0.9) = 10, and switching from state 2 is worth 2 + 0.9 * 10 = 11.
const Value kT = matrix({{1, 0}, {0, 1}, {0, 1}, {1, 0}});

// Actions in the policy are numbered from 1. On a tie the lowest number is expected: in the fourth
// case, every action of state 2 is worth 2 + 0.5 * 4 = 4, and action 1 is reported. The last case
// has a row summing to 1.0000000005, which must still be accepted.
TEST(Mdp, Answers) {
    struct Case {
        Value R, T;
        double gamma;
        std::vector<double> values, policy;
    } cases[] = {
        {kR, kT, 0.9, {10, 11}, {1, 2}},
        {matrix({{2, 0}, {0, 2}}), kT, 0.9, {20, 20}, {1, 2}},
        {matrix({{1, 1}, {0, 2}}), kT, 0.9, {14.736842105263158, 15.263157894736842}, {2, 2}},
        {matrix({{1, 2, 1}, {2, 2, 2}}), matrix({{1, 0}, {0, 1}, {0, 1}, {1, 0}, {0, 1}, {0, 1}}), 0.5, {4, 4}, {2, 1}},
        {matrix({{3}}), matrix({{1}}), 0.5, {6}, {1}},
        {matrix({{0, 0}}), matrix({{1}, {1}}), 0.5, {0}, {1}},
        {kR, matrix({{1, 0}, {0.5, 0.5000000005}, {0, 1}, {1, 0}}), 0.9, {10, 11}, {1, 2}},
    };
    // The third case switches in both states: v1 = 1 + 0.9 * v2 and v2 = 2 + 0.9 * v1 give v1 =
    // 2.8 / 0.19 = 14.7368..., then v2 = 15.2631...
    for (const Case& c : cases) {
        PyResult r = mdp(c.R, c.T, c.gamma);
        ASSERT_TRUE(r.ok()) << r.error().debug_text();
        EXPECT_EQ(keys(r.value()), (std::vector<std::string>{"value_state_1", "values", "policy"}));
        EXPECT_EQ(number(at(r.value(), "value_state_1")), c.values.front());
        EXPECT_EQ(numbers(at(r.value(), "values")), c.values);
        EXPECT_EQ(numbers(at(r.value(), "policy")), c.policy);
        EXPECT_TRUE(at(r.value(), "policy").as_list().items.front().is(Kind::Float));
        const Value in = dict({{"R", c.R}, {"T", c.T}, {"gamma", fl(c.gamma)}});
        EXPECT_LE(residual(checked(check_mdp_discounted, in, r.value())), 1e-12);
    }
}

// A NaN discount is reported ahead of empty tables, and an infinite one as non-finite rather than
// out of range. Reward shape, transition shape and row sums follow. Within the transitions, an
// infinite entry in row 1 is reported before the bad sum in row 2, so rows are examined in order.
TEST(Mdp, RefusalsInValidationOrder) {
    const std::string range = "the discount factor must be between 0 and 1 (exclusive)";
    const std::string rewards = "rewards: one row per state (at most 10), one column per action (at most 5)";
    // Both the entries and their sum matter: {1.5, -0.5} sums to 1 and is still refused. A sum off
    // by 2e-9 is refused, while one off by 1e-10 passes.
    const std::string rows = "every transition row must be probabilities summing to 1";
    // Eleven states, one above the limit of ten.
    std::vector<Value> eleven(11, floats({1, 0}));
    struct Case {
        Value R, T;
        double gamma;
        std::string message;
    } cases[] = {
        {kR, kT, 1, range},
        {kR, kT, 0, range},
        {kR, kT, -0.5, range},
        {matrix({}), matrix({}), kNaN, "every input must be a finite number"},
        {kR, kT, kInf, "every input must be a finite number"},
        {matrix({}), kT, 0.9, rewards},
        {rt::new_list(eleven), kT, 0.9, rewards},
        {matrix({{1, 2, 3, 4, 5, 6}}), kT, 0.9, rewards},
        {matrix({{1, 0}, {0}}), kT, 0.9, rewards},
        {kR, matrix({{1, 0}, {0, 1}, {0, 1}}), 0.9, "transitions: 4 rows (state 1 action 1, state 1 action 2, ...) of 2 probabilities"},
        {kR, matrix({{1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}}), 0.9,
         "transitions: 4 rows (state 1 action 1, state 1 action 2, ...) of 2 probabilities"},
        {kR, matrix({{2, 0}, {0, 1}, {0, 1}, {1, 0}}), 0.9, rows},
        {kR, matrix({{1, 1}, {0, 1}, {0, 1}, {1, 0}}), 0.9, rows},
        {kR, matrix({{1.5, -0.5}, {0, 1}, {0, 1}, {1, 0}}), 0.9, rows},
        {kR, matrix({{1, 0}, {0.5, 0.500000002}, {0, 1}, {1, 0}}), 0.9, rows},
        {matrix({{1}, {0}, {0}}), matrix({{0.333, 0.333, 0.333}, {0, 1, 0}, {0, 0, 1}}), 0.9, rows},
        {matrix({{1}, {0}}), matrix({{0.4999999999, 0.5}, {0, 1}}), 0.9, "<answer>"},
        {kR, matrix({{kInf, 0}, {2, 0}, {0, 1}, {1, 0}}), 0.9, "every number must be finite"},
        // An infinite reward is met only after every transition row passed.
        {matrix({{kInf, 0}, {0, 2}}), matrix({{1, 0}, {2, 0}, {0, 1}, {1, 0}}), 0.9, rows},
        {matrix({{kInf, 0}, {0, 2}}), kT, 0.9, "every number must be finite"},
    };
    // The marker "<answer>" stands for a solved request, so the table can also hold an input that
    // must be accepted.
    for (const Case& c : cases) EXPECT_EQ(refusal(mdp(c.R, c.T, c.gamma)), c.message);
}

TEST(Mdp, CheckWithholdsDoctoredAnswers) {
    const Value in = dict({{"R", kR}, {"T", kT}, {"gamma", fl(0.9)}});
    const Value good = dict({{"value_state_1", fl(10)}, {"values", floats({10, 11})}, {"policy", floats({1, 2})}});
    EXPECT_EQ(residual(checked(check_mdp_discounted, in, good)), 0.0);
    // Action 2 in state 1 is worth 0 + 0.9 * 11 = 9.9 against the stated 10. The gap of 0.1 is
    // scaled by the largest value, 11.
    EXPECT_NEAR(residual(checked(check_mdp_discounted, in, with(good, "policy", floats({2, 2})))), 0.1 / 11, 1e-15);
    // The separate first value must agree with the first entry of the list; 11 against 10 is a gap
    // of 1, scaled by 11.
    EXPECT_NEAR(residual(checked(check_mdp_discounted, in, with(good, "value_state_1", fl(11)))), 1.0 / 11, 1e-15);
    EXPECT_EQ(residual(checked(check_mdp_discounted, in, with(good, "values", floats({10, 11, 12})))), 1.0);
    // With state 1 at 10, state 2 is worth 2 + 0.9 * 10 = 11, so 11.5 is no fixed point.
    EXPECT_GT(residual(checked(check_mdp_discounted, in, with(good, "values", floats({10, 11.5})))), 1e-9);
    // The check tests the discount factor itself and does not rely on the solver having refused
    // it.
    EXPECT_EQ(residual(checked(check_mdp_discounted, with(in, "gamma", fl(1)), good)), 1.0);
    EXPECT_FALSE(checked(check_mdp_discounted, in, without(good, "policy")).ok());
    // Action 3 does not exist in a process with two actions, and the check answers with an error
    // instead of a residual.
    EXPECT_FALSE(checked(check_mdp_discounted, in, with(good, "policy", floats({1, 3}))).ok());
}

// The reported values are a fixed point of the Bellman operator and the
// policy is greedy for them, on random processes.
TEST(Mdp, BellmanEquationOnRandomProcesses) {
    std::mt19937 gen(14110);
    for (int trial = 0; trial < 60; ++trial) {
        const int n = std::uniform_int_distribution<int>(1, 5)(gen), m = std::uniform_int_distribution<int>(1, 4)(gen);
        std::vector<Value> R, T;
        for (int s = 0; s < n; ++s) {
            std::vector<double> row;
            for (int a = 0; a < m; ++a) row.push_back(std::uniform_int_distribution<int>(-5, 9)(gen));
            R.push_back(floats(row));
        }
        for (int k = 0; k < n * m; ++k) {
            std::vector<double> w(static_cast<size_t>(n), 0.0);
            // Four quarters are dropped on random states. Multiples of 0.25 are exact in binary,
            // so each row sums to exactly 1, and several quarters may land on the same state.
            for (int q = 0; q < 4; ++q) w[static_cast<size_t>(std::uniform_int_distribution<int>(0, n - 1)(gen))] += 0.25;
            T.push_back(floats(w));
        }
        // Gamma runs from 0.05 to 0.95 and so stays strictly inside the accepted range.
        const double gamma = std::uniform_int_distribution<int>(1, 19)(gen) / 20.0;
        const Value Rv = rt::new_list(R), Tv = rt::new_list(T);
        const PyResult r = mdp(Rv, Tv, gamma);
        ASSERT_TRUE(r.ok()) << r.error().debug_text();
        const Value in = dict({{"R", Rv}, {"T", Tv}, {"gamma", fl(gamma)}});
        EXPECT_LE(residual(checked(check_mdp_discounted, in, r.value())), 1e-12) << trial;
    }
}

// Uses the largest size the solver accepts, ten states and five actions, which needs 50 transition
// rows.
TEST(Mdp, TenStatesFiveActionsWithinBudget) {
    std::mt19937 gen(10);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<Value> R, T;
    for (int s = 0; s < 10; ++s) {
        std::vector<double> row;
        for (int a = 0; a < 5; ++a) row.push_back(static_cast<int>(u(gen) * 100) / 10.0);
        R.push_back(floats(row));
    }
    for (int k = 0; k < 50; ++k) {
        std::vector<double> w;
        double total = 0;
        // emplace_back returns a reference to the new element, so the weight is stored and added
        // to the total in one step.
        for (int t = 0; t < 10; ++t) total += w.emplace_back(u(gen));
        // After the division the row sums to 1 up to rounding, well within the tolerance for
        // transition rows.
        for (double& x : w) x /= total;
        T.push_back(floats(w));
    }
    const Value Rv = rt::new_list(R), Tv = rt::new_list(T);
    const uint64_t before = rt::work_steps();
    const PyResult r = mdp(Rv, Tv, 0.95);
    ASSERT_TRUE(r.ok()) << r.error().debug_text();
    // Read before the check is called, so the budget covers the solver alone.
    const uint64_t steps = rt::work_steps() - before;
    EXPECT_LT(steps, 1'000'000u);
    RecordProperty("work_steps", std::to_string(steps));
    const Value in = dict({{"R", Rv}, {"T", Tv}, {"gamma", fl(0.95)}});
    EXPECT_LE(residual(checked(check_mdp_discounted, in, r.value())), 1e-12);
}

}  // namespace
}  // namespace qz::opt
