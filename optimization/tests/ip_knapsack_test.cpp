// The 0/1 and unbounded knapsacks and the set cover: answers, refusals,
// the checks against doctored answers, and the optima against brute force.
#include <gtest/gtest.h>

#include <random>

#include "ip_test_util.h"
#include "checked.h"
#include "topics/ip_knapsack.h"

namespace qz::opt {
namespace {

using namespace iptest;

// Item positions count from 1. Among equal values the lighter choice wins: values 5 and 5 with
// weights 3 and 2 give item 2. If the weights tie as well, the table expects the earlier item, so
// item 1 beats the pair 2 and 3 when both are worth 3 and weigh 2.
TEST(IpKnapsack01, AnswersAndTieBreaks) {
    struct Case {
        Value values, weights, capacity;
        const char* expected;
    } cases[] = {
        {floats({60, 100, 120}), floats({10, 20, 30}), F(50), "{'max_value': 220.0, 'items_example': [2, 3], 'total_weight': 50.0}"},
        {floats({60, 100, 120}), floats({10, 20, 31}), F(50), "{'max_value': 180.0, 'items_example': [1, 3], 'total_weight': 41.0}"},
        {floats({5, 5}), floats({3, 2}), F(4), "{'max_value': 5.0, 'items_example': [2], 'total_weight': 2.0}"},
        {floats({5, 5, 5}), floats({2, 2, 3}), F(2), "{'max_value': 5.0, 'items_example': [1], 'total_weight': 2.0}"},
        {floats({3, 2, 1}), floats({2, 1, 1}), F(2), "{'max_value': 3.0, 'items_example': [1], 'total_weight': 2.0}"},
        {floats({0, 0}), floats({1, 2}), F(5), "{'max_value': 0.0, 'items_example': [], 'total_weight': 0.0}"},
        {floats({1, 0}), floats({0, 0}), F(0), "{'max_value': 1.0, 'items_example': [1], 'total_weight': 0.0}"},
        {floats({1, 1}), floats({0.1, 0.2}), F(0.3), "{'max_value': 2.0, 'items_example': [1, 2], 'total_weight': 0.3}"},
        // Read as written at 1e17: the three weights fill the capacity exactly.
        {floats({1, 1, 1}), floats({1.254224179359e17, 1.254224179359e17, 1.254224179359e17}), F(3.762672538077e17),
         "{'max_value': 3.0, 'items_example': [1, 2, 3], 'total_weight': 3.762672538077e+17}"},
        // An Int capacity and Int items are read exactly as well.
        {list({I(7), I(3)}), list({I(4), I(2)}), I(5), "{'max_value': 7.0, 'items_example': [1], 'total_weight': 4.0}"},
    };
    // Printed text is compared, so rounding noise would show. As doubles 0.1 + 0.2 exceeds 0.3 and
    // the pair would not fit, yet the expected answer takes both items and prints 0.3.
    for (const Case& c : cases) EXPECT_EQ(shown(call(knapsack_01, {c.values, c.weights, c.capacity})), c.expected);
}

// Each case breaks a single rule, so the table fixes the wording and not the order of the tests.
// The wording depends on where the bad number sits: a NaN capacity and a NaN inside a list give
// different messages, and so does a boolean in either place.
TEST(IpKnapsack01, Refusals) {
    // One more than the 40 items allowed, and used for values and weights alike so that the
    // lengths still agree.
    std::vector<double> forty_one(41, 1.0);
    struct Case {
        Value values, weights, capacity;
        const char* expected;
    } cases[] = {
        {floats({}), floats({}), F(5), "give between 1 and 40 items, one weight per value"},
        {floats(forty_one), floats(forty_one), F(5), "give between 1 and 40 items, one weight per value"},
        {floats({1, 2, 3}), floats({1, 2}), F(5), "give between 1 and 40 items, one weight per value"},
        {floats({1, 2}), floats({1, 2}), F(-1), "values, weights and capacity must be >= 0"},
        {floats({-1, 2}), floats({1, 2}), F(5), "values, weights and capacity must be >= 0"},
        {floats({1, 2}), floats({1, 2}), F(INFINITY), "every input must be a finite number"},
        {floats({1, 2}), floats({1, 2}), Value::boolean(true), "every input must be a finite number"},
        {floats({1, 2}), floats({1, 2}), F(NAN), "every input must be a finite number"},
        {floats({NAN, 2}), floats({1, 2}), F(5), "every number must be finite"},
        {floats({1, 2}), floats({INFINITY, 2}), F(5), "every number must be finite"},
        {list({Value::boolean(true), F(2)}), floats({1, 2}), F(5), "expected a number"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(call(knapsack_01, {c.values, c.weights, c.capacity})), c.expected);
}

// With values = weights = 1, 2, 4, ... every subset is its own state: 19
// items keep 2^19 states and answer; 20 items pass the state limit.
TEST(IpKnapsack01, StateLimit) {
    std::vector<double> p19, p20;
    // The powers for k = 0 to 18 go to p19, and only the last one goes to p20. The insert below
    // then puts the first 19 in front of it.
    for (int k = 0; k < 20; ++k) (k < 19 ? p19 : p20).push_back(std::ldexp(1.0, k));
    p20.insert(p20.begin(), p19.begin(), p19.end());
    // The capacity 2^40 lies far above any sum of the weights, so no selection is dropped for
    // being too heavy and the number of states is decided by the items alone.
    const rt::PyResult ok = call(knapsack_01, {floats(p19), floats(p19), F(std::ldexp(1.0, 40))});
    ASSERT_TRUE(ok.ok());
    // Everything fits, so the best value is the full sum, 2^19 - 1 = 524287.
    EXPECT_EQ(rt::display_value(ok.value().as_dict().items[0].second), "524287.0");
    // One more item doubles the states to 2^20 = 1048576, which is past the limit of 1000000,
    // while 2^19 = 524288 was still below it.
    EXPECT_EQ(refusal(call(knapsack_01, {floats(p20), floats(p20), F(std::ldexp(1.0, 40))})),
              "too many partial selections to compare exactly (more than 1000000); give fewer items");
}

// Copies are listed per item type in input order. In the first case one copy each of types 2 and 4
// weighs 3 + 5 = 8 and is worth 110. The next two cases have ties: two copies of type 3 would also
// weigh 8 and be worth 100, so the text pins the choice. Among the refusals, a zero weight
// together with a negative value shows that weights are judged before values.
TEST(IpKnapsackUnbounded, AnswersAndRefusals) {
    struct Case {
        Value values, weights, capacity;
        const char* expected;
    } cases[] = {
        {floats({10, 40, 50, 70}), floats({1, 3, 4, 5}), F(8), "{'max_value': 110.0, 'copies_example': [0.0, 1.0, 0.0, 1.0]}"},
        {floats({10, 40, 50, 70}), floats({1, 4, 4, 5}), F(8), "{'max_value': 100.0, 'copies_example': [3.0, 0.0, 0.0, 1.0]}"},
        {floats({10, 40, 50, 70}), floats({1, 3, 4, 6}), F(8), "{'max_value': 100.0, 'copies_example': [2.0, 2.0, 0.0, 0.0]}"},
        {floats({3, 3}), floats({2, 2}), F(4), "{'max_value': 6.0, 'copies_example': [2.0, 0.0]}"},
        {floats({2, 3}), floats({1, 2}), F(2), "{'max_value': 4.0, 'copies_example': [2.0, 0.0]}"},
        {floats({2, 3}), floats({1, 2}), F(0), "{'max_value': 0.0, 'copies_example': [0.0, 0.0]}"},
        {floats({0, 0}), floats({1, 2}), F(5), "{'max_value': 0.0, 'copies_example': [0.0, 0.0]}"},
        {floats({0.1, 0.2}), floats({1, 3}), F(3), "{'max_value': 0.3, 'copies_example': [3.0, 0.0]}"},
        {floats({10, 40}), floats({1, 3}), F(2.5), "weights must be positive whole numbers and the capacity a whole number up to 100000"},
        {floats({10, 40}), floats({0, 3}), F(8), "weights must be positive whole numbers and the capacity a whole number up to 100000"},
        {floats({10, 40}), floats({-INFINITY, 3}), F(8), "weights must be positive whole numbers and the capacity a whole number up to 100000"},
        {floats({10, 40}), floats({1, 3}), F(100001), "weights must be positive whole numbers and the capacity a whole number up to 100000"},
        {floats({10, 40}), floats({NAN, 3}), F(8), "cannot convert float NaN to integer"},
        {floats({10, -40}), floats({0, 3}), F(8), "weights must be positive whole numbers and the capacity a whole number up to 100000"},
        {floats({10, -40}), floats({1, 3}), F(8), "values must be >= 0"},
        {floats({10, NAN}), floats({1, 3}), F(8), "every number must be finite"},
        {list({F(1), Value::boolean(true)}), floats({1, 3}), F(8), "expected a number"},
        {floats({}), floats({}), F(8), "give between 1 and 40 item types, one weight per value"},
        {floats({1, 2}), floats({1}), F(8), "give between 1 and 40 item types, one weight per value"},
    };
    for (const Case& c : cases) {
        const rt::PyResult r = call(knapsack_unbounded, {c.values, c.weights, c.capacity});
        // Answers and refusals share one table, so the outcome decides which text is compared.
        EXPECT_EQ(r.ok() ? shown(r) : refusal(r), c.expected);
    }
    // An infinite weight or capacity overflows int(): no answer.
    const rt::PyResult inf = call(knapsack_unbounded, {floats({1}), floats({1}), F(INFINITY)});
    // The error is read only after this assertion. Its kind is then compared and not its message,
    // because this case ends in an overflow and not in a worded refusal.
    ASSERT_FALSE(inf.ok());
    EXPECT_EQ(inf.error().kind, rt::ErrKind::Overflow);
}

// Rows are sets, columns are elements, and the answer names rows from 1. In the second case sets 1
// and 2 tie with set 3 at cost 2 and the pair is expected, so fewer sets is not the tie-break.
// Rows without elements leave nothing to cover, which gives cost 0 and no sets. A boolean counts
// as 0 or 1 in the matrix but is refused as a cost, and a bad matrix entry is reported before a
// negative cost.
TEST(IpSetCover, AnswersAndRefusals) {
    // Sets 2 and 4 cover elements 2, 3 and 1, 4 for 2 + 2 = 4, while the other complementary pair,
    // sets 1 and 3, costs 6.
    const Value worked = matrix({{1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1}, {1, 0, 0, 1}});
    struct Case {
        Value sets, costs;
        const char* expected;
    } cases[] = {
        {worked, floats({3, 2, 3, 2}), "{'min_cost': 4.0, 'sets_example': [2, 4]}"},
        {matrix({{1, 0}, {0, 1}, {1, 1}}), floats({1, 1, 2}), "{'min_cost': 2.0, 'sets_example': [1, 2]}"},
        {matrix({{1, 0}, {0, 1}, {1, 1}}), floats({1, 1, 1}), "{'min_cost': 1.0, 'sets_example': [3]}"},
        {matrix({{1, 1}, {1, 1}}), floats({0, 0}), "{'min_cost': 0.0, 'sets_example': [1]}"},
        {matrix({{1, 0}, {0, 1}}), floats({0.1, 0.2}), "{'min_cost': 0.3, 'sets_example': [1, 2]}"},
        {list({list({}), list({})}), floats({3, 1}), "{'min_cost': 0.0, 'sets_example': []}"},
        {list({list({Value::boolean(true), I(0)}), list({I(0), Value::boolean(true)})}), floats({1, 1}),
         "{'min_cost': 2.0, 'sets_example': [1, 2]}"},
        {matrix({{1, 1, 0}}), floats({5}), "some element is in no set: no cover exists"},
        {matrix({{1, 0}, {0, 1}, {1, 1}}), floats({1, 1}), "give between 1 and 18 sets, one cost each"},
        {list({}), floats({}), "give between 1 and 18 sets, one cost each"},
        {matrix({{2, 0}, {0, 1}}), floats({-1, 1}), "the incidence matrix must contain only 0 and 1"},
        {matrix({{1, 0}, {0, 1}}), floats({-1, 1}), "costs must be >= 0"},
        {matrix({{1, 0}, {0, 1}}), floats({INFINITY, 1}), "every number must be finite"},
        {matrix({{1, 0}, {0, 1}}), list({Value::boolean(false), F(1)}), "expected a number"},
    };
    for (const Case& c : cases) {
        const rt::PyResult r = call(set_cover, {c.sets, c.costs});
        EXPECT_EQ(r.ok() ? shown(r) : refusal(r), c.expected);
    }
    std::vector<std::vector<double>> nineteen(19, std::vector<double>{1.0});
    EXPECT_EQ(refusal(call(set_cover, {matrix(nineteen), floats(std::vector<double>(18, 1.0))})),
              "give between 1 and 18 sets, one cost each");
    // A row shorter than the first: no answer.
    EXPECT_EQ(call(set_cover, {list({floats({1, 0}), floats({1})}), floats({1, 1})}).error().kind, rt::ErrKind::Index);
}

// For each procedure a genuine answer first gets residual 0, then single fields are replaced. The
// kind of damage shows in the result: 1 for a choice that breaks a rule, a relative error for a
// wrong optimum, and NaN for some answers that do not fit the input's shape.
TEST(IpKnapsackChecks, WithholdDoctoredAnswers) {
    const Value in01 = dict({{"values", floats({60, 100, 120})}, {"weights", floats({10, 20, 30})}, {"capacity", F(50)}});
    const Value good01 = call(knapsack_01, {floats({60, 100, 120}), floats({10, 20, 30}), F(50)}).value();
    EXPECT_EQ(residual(checked(check_knapsack_01, in01, good01)), 0.0);
    // The four lists repeat an item, use position 0, use position 4 of only three items, and take
    // all three items, which weigh 60 against a capacity of 50.
    for (Value items : {list({I(2), I(2), I(3)}), list({I(0), I(3)}), list({I(2), I(4)}), list({I(1), I(2), I(3)})})
        EXPECT_EQ(residual(checked(check_knapsack_01, in01, with(good01, "items_example", items))), 1.0) << rt::display_value(items);
    // The items 2 and 3 are worth 100 + 120 = 220, so a claim of 200 is off by 20, taken relative
    // to the larger number.
    EXPECT_DOUBLE_EQ(residual(checked(check_knapsack_01, in01, with(good01, "max_value", F(200)))), 20.0 / 220.0);

    const Value inU = dict({{"values", floats({10, 40, 50, 70})}, {"weights", floats({1, 3, 4, 5})}, {"capacity", F(8)}});
    const Value goodU = call(knapsack_unbounded, {floats({10, 40, 50, 70}), floats({1, 3, 4, 5}), F(8)}).value();
    EXPECT_EQ(residual(checked(check_knapsack_unbounded, inU, goodU)), 0.0);
    // A half copy, a negative copy and an overweight choice. The first two weigh 6.5 and 7 and
    // would fit the capacity of 8, so the counts themselves have to be tested; the third weighs 1
    // + 3 + 5 = 9.
    for (Value copies : {floats({0, 0.5, 0, 1}), floats({0, -1, 0, 2}), floats({1, 1, 0, 1})})
        EXPECT_EQ(residual(checked(check_knapsack_unbounded, inU, with(goodU, "copies_example", copies))), 1.0);
    // Three counts for four item types give NaN and not 1. NaN is unequal to everything, itself
    // included, hence isnan; it also fails any test of the form residual <= tolerance.
    EXPECT_TRUE(std::isnan(residual(checked(check_knapsack_unbounded, inU, with(goodU, "copies_example", floats({0, 1, 0}))))));
    // The claim is 1 above the right value of 110. Only the bound matters here: the error must be
    // larger than the small tolerance.
    EXPECT_GT(residual(checked(check_knapsack_unbounded, inU, with(goodU, "max_value", F(111)))), 1e-9);

    const Value inS = dict({{"sets", matrix({{1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1}, {1, 0, 0, 1}})},
                            {"costs", floats({3, 2, 3, 2})}});
    // The arguments are taken back out of the dict by position, so sets must stay ahead of costs
    // in inS.
    const Value goodS = call(set_cover, {inS.as_dict().items[0].second, inS.as_dict().items[1].second}).value();
    EXPECT_EQ(residual(checked(check_set_cover, inS, goodS)), 0.0);
    // Sets 1 and 2 reach elements 1 to 3 and leave element 4 uncovered.
    EXPECT_EQ(residual(checked(check_set_cover, inS, with(goodS, "sets_example", list({I(1), I(2)})))), 1.0);
    // The right cost is 4, so a claim of 5 is off by 1 in 5, or 0.2.
    EXPECT_DOUBLE_EQ(residual(checked(check_set_cover, inS, with(goodS, "min_cost", F(5)))), 0.2);
    // Position 9 does not exist among four sets. This check answers with NaN, where the 0/1
    // knapsack check gives 1 for a position out of range.
    EXPECT_TRUE(std::isnan(residual(checked(check_set_cover, inS, with(goodS, "sets_example", list({I(2), I(9)}))))));
}

// The state nests weight 10, then value 60, then the rest. The key puts the value first and
// negates the weight, so the larger key has the higher value and, on a tie, the lower weight: (5,
// -2) beats (5, -3).
TEST(IpKnapsackChecks, SelectionKey) {
    const Value state = rt::new_tuple({I(10), rt::new_tuple({I(60), rt::new_tuple({I(0)})})});
    EXPECT_EQ(shown(best_state_key(state)), "(60, -10)");
}

// The optima against plain enumeration on small random instances; every
// reported choice is feasible and worth the reported value.
TEST(IpKnapsackBruteForce, SmallRandomInstances) {
    std::mt19937 rng(29);
    // Both ends of the range are included.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 60; ++round) {
        const int n = pick(1, 7);
        std::vector<double> v(static_cast<size_t>(n)), w(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            v[static_cast<size_t>(i)] = pick(0, 20);
            // Weights start at 1 because the unbounded knapsack refuses a weight of 0; values may
            // be 0.
            w[static_cast<size_t>(i)] = pick(1, 9);
        }
        const int cap = pick(0, 25);
        // The empty selection always fits, since the capacity is never negative, so 0 is a true
        // lower bound.
        double best01 = 0;
        // Bit i of s stands for item i. With at most 7 items there are no more than 128
        // selections.
        for (int s = 0; s < (1 << n); ++s) {
            double tv = 0, tw = 0;
            for (int i = 0; i < n; ++i)
                if (s >> i & 1) tv += v[static_cast<size_t>(i)], tw += w[static_cast<size_t>(i)];
            if (tw <= cap) best01 = std::max(best01, tv);
        }
        // Here bu[c] is the best value within capacity c. Capacities are filled in rising order,
        // so the smaller entry is final when it is read and may already contain the same item,
        // which is what allows repeated copies. One item of value 5 and weight 2 gives bu[2] = 5
        // and bu[4] = bu[2] + 5 = 10.
        std::vector<double> bu(static_cast<size_t>(cap) + 1, 0.0);
        for (int c = 1; c <= cap; ++c)
            for (int i = 0; i < n; ++i)
                if (w[static_cast<size_t>(i)] <= c)
                    bu[static_cast<size_t>(c)] = std::max(bu[static_cast<size_t>(c)], bu[static_cast<size_t>(c) - static_cast<size_t>(w[static_cast<size_t>(i)])] + v[static_cast<size_t>(i)]);
        const Value in = dict({{"values", floats(v)}, {"weights", floats(w)}, {"capacity", F(cap)}});
        const rt::PyResult r01 = call(knapsack_01, {floats(v), floats(w), F(cap)});
        ASSERT_TRUE(r01.ok());
        // Exact comparison is fine because the values are small whole numbers, whose sums a double
        // holds without rounding. The chosen items may differ between equal optima, so they go
        // through the check instead.
        EXPECT_EQ(r01.value().as_dict().items[0].second.as_float(), best01);
        EXPECT_EQ(residual(checked(check_knapsack_01, in, r01.value())), 0.0);
        const rt::PyResult ru = call(knapsack_unbounded, {floats(v), floats(w), F(cap)});
        ASSERT_TRUE(ru.ok());
        EXPECT_EQ(ru.value().as_dict().items[0].second.as_float(), bu[static_cast<size_t>(cap)]);
        EXPECT_EQ(residual(checked(check_knapsack_unbounded, in, ru.value())), 0.0);

        // Set cover over the same sizes: n sets of 5 elements.
        std::vector<std::vector<double>> sets(static_cast<size_t>(n), std::vector<double>(5));
        // An entry is 1 in about one case out of three, which leaves room for elements that no set
        // contains, so the refusal can come up as well as an answer.
        for (auto& row : sets)
            for (double& e : row) e = pick(0, 2) == 0 ? 1 : 0;
        // The value -1 means that no cover has been found yet. It cannot be mistaken for a cost,
        // because the weights reused as costs are at least 1.
        double bestS = -1;
        for (int s = 0; s < (1 << n); ++s) {
            double cost = 0;
            bool all = true;
            // A selection counts only if every one of the 5 elements lies in at least one chosen
            // set.
            for (int e = 0; e < 5; ++e) {
                bool cov = false;
                for (int i = 0; i < n; ++i) cov = cov || ((s >> i & 1) && sets[static_cast<size_t>(i)][static_cast<size_t>(e)] == 1);
                all = all && cov;
            }
            for (int i = 0; i < n; ++i)
                if (s >> i & 1) cost += w[static_cast<size_t>(i)];
            if (all && (bestS < 0 || cost < bestS)) bestS = cost;
        }
        const rt::PyResult rs = call(set_cover, {matrix(sets), floats(w)});
        // If no selection covers everything, then some element is in no set at all, and that is
        // the refusal expected here.
        if (bestS < 0) {
            EXPECT_EQ(refusal(rs), "some element is in no set: no cover exists");
        } else {
            ASSERT_TRUE(rs.ok());
            EXPECT_EQ(rs.value().as_dict().items[0].second.as_float(), bestS);
            EXPECT_EQ(residual(checked(check_set_cover, dict({{"sets", matrix(sets)}, {"costs", floats(w)}}), rs.value())), 0.0);
        }
    }
}

TEST(IpKnapsackLimits, LargestInputsAndTheWorkLimit) {
    std::vector<double> v, w;
    // The remainders scatter the numbers without a random source. Values stay within 1 to 101 and
    // weights within 3 to 99, so all are whole and positive as the unbounded knapsack demands.
    for (int i = 0; i < 40; ++i) {
        v.push_back((i * 37) % 101 + 1);
        w.push_back((i * 53) % 97 + 3);
    }
    // Both the 40 item types and the capacity of 100000 are at their limits. Only success is
    // asserted, not a particular optimum.
    EXPECT_TRUE(call(knapsack_unbounded, {floats(v), floats(w), F(100000)}).ok());
    std::vector<std::vector<double>> sets(18, std::vector<double>(18, 0.0));
    // Each element is in its own set alone, so the only cover takes all 18 sets, the largest
    // number allowed.
    for (size_t i = 0; i < 18; ++i) sets[i][i] = 1;
    EXPECT_TRUE(call(set_cover, {matrix(sets), floats(std::vector<double>(18, 1.0))}).ok());

    // A budget of 1000 is too small for any of the three, and each must stop with the work limit
    // error and give no answer. The first two use the very inputs that succeeded above, so the
    // budget alone makes the difference.
    for (auto r : {under_work_limit(knapsack_unbounded, {floats(v), floats(w), F(100000)}, 1000),
                   under_work_limit(set_cover, {matrix(sets), floats(std::vector<double>(18, 1.0))}, 1000),
                   under_work_limit(knapsack_01, {floats(v), floats(w), F(1000)}, 1000)}) {
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), rt::PyError::unsupported("work limit"));
    }
}

}  // namespace
}  // namespace qz::opt
