// Integer programs, bin packing and facility location: answers, refusals,
// the checks against doctored answers, the per-thread memo of the integer
// program check, and the optima against brute force.
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "ip_test_util.h"
#include "checked.h"
#include "topics/ip_branch_bound.h"

namespace qz::opt {
namespace {

using namespace iptest;

// Passed as the relations argument, this stands for relations left out; the solver then treats the
// rows as "<=".
Value none() { return Value::none(); }

// Calls the solver with its arguments in positional order. The reverse flag changes the course of
// the search but not the optimum: the minimization case below takes 17 nodes forward and 5
// reversed, with the same point.
rt::PyResult ip(const char* sense, Value c, Value A, Value b, Value rel, bool reverse = false) {
    return call(integer_program, {S(sense), c, A, b, rel, Value::boolean(reverse)});
}

// Builds the named inputs that check_integer_program receives, which must describe the same
// problem as the matching call of ip.
Value ip_inputs(const char* sense, Value c, Value A, Value b, Value rel) {
    std::vector<std::pair<const char*, Value>> items = {{"sense", S(sense)}, {"c", c}, {"A", A}, {"b", b}};
    // Relations that were not given are left out of the dictionary instead of being stored as
    // None, so the check also meets a missing entry.
    if (!rel.is_none()) items.emplace_back("relations", rel);
    return dict(std::move(items));
}

TEST(IpIntegerProgram, AnswersAndRefusals) {
    // Two real rows and ten copies of x + y <= 10. The first row already keeps x + y at or below
    // 6, so the copies bind nothing, and the answer and node count must equal those of the two-row
    // case.
    std::vector<std::vector<double>> twelve = {{6, 4}, {1, 2}};
    std::vector<double> b12 = {24, 6};
    // The comma operator keeps both pushes in the loop body, so each added row gets its right-hand
    // side.
    for (int k = 0; k < 10; ++k) twelve.push_back({1, 1}), b12.push_back(10);
    // The solver runs while the table is being built, so each entry already holds a result. In the
    // first case the relaxation peaks at (3, 1.5) with 21 and the best integer point is (4, 0)
    // with 20. The row 2x - 2y = 1 has no integer solution, but with x up to 10000 the search
    // meets its node limit before it can prove that, so the refusal differs from the one for 2x +
    // 2y = 3.
    struct Case {
        rt::PyResult got;
        const char* expected;
    } cases[] = {
        {ip("maximize", floats({5, 4}), matrix({{6, 4}, {1, 2}}), floats({24, 6}), S("<=,<=")),
         "{'optimal_value': 20.0, 'x_one_optimal': [4.0, 0.0], 'nodes': 5}"},
        {ip("minimize", floats({3, 2}), matrix({{1, 1}}), floats({3.5}), S(">=")),
         "{'optimal_value': 8.0, 'x_one_optimal': [0.0, 4.0], 'nodes': 17}"},
        {ip("minimize", floats({3, 2}), matrix({{1, 1}}), floats({3.5}), S(">="), true),
         "{'optimal_value': 8.0, 'x_one_optimal': [0.0, 4.0], 'nodes': 5}"},
        {ip("maximize", floats({1, 1}), matrix({{1, 0}, {0, 1}}), floats({2, 3}), none()),
         "{'optimal_value': 5.0, 'x_one_optimal': [2.0, 3.0], 'nodes': 1}"},
        // Twelve input rows: the branching rows come on top without a limit.
        {ip("maximize", floats({5, 4}), matrix(twelve), floats(b12), none()),
         "{'optimal_value': 20.0, 'x_one_optimal': [4.0, 0.0], 'nodes': 5}"},
        {ip("maximize", floats({1, 1}), matrix({{2, 2}}), floats({3}), S("=")),
         "there is no integer point satisfying all the constraints"},
        {ip("maximize", floats({1}), matrix({{1}, {1}}), floats({2, 1}), S(">=, <=")),
         "there is no integer point satisfying all the constraints"},
        {ip("maximize", floats({1}), matrix({{1}}), floats({1}), S(">=")),
         "the LP relaxation is unbounded; this capability needs a bounded relaxation"},
        {ip("maximize", floats({1, 1}), matrix({{2, -2}, {1, 0}}), floats({1, 10000}), S("=, <=")),
         "branch and bound exceeded 4000 nodes; this problem is too large for this capability"},
        {ip("maximize", floats({1, 1}), matrix({{1, 1}}), floats({3}), S("<")),
         "each constraint relation must be <=, >= or ="},
        {ip("maximise", floats({1, 1}), matrix({{1, 1}}), floats({3}), none()),
         "the objective sense must be maximize or minimize"},
        {ip("maximize", floats(std::vector<double>(13, 1.0)), matrix({std::vector<double>(13, 1.0)}), floats({3}), none()),
         "at most 12 variables and 12 constraints"},
        {ip("maximize", floats({1, NAN}), matrix({{1, 1}}), floats({3}), none()),
         "every number must be finite"},
    };
    // The whole printed answer is compared, node count included. A change to the branching order
    // fails here even if it finds the same optimum.
    for (const Case& c : cases) EXPECT_EQ(c.got.ok() ? shown(c.got) : refusal(c.got), c.expected);
}

TEST(IpIntegerProgram, CheckWithholdsDoctoredAnswers) {
    // The inputs and the call of ip must state the same problem, relations included, or the check
    // would compare unrelated results.
    const Value in = ip_inputs("maximize", floats({5, 4}), matrix({{6, 4}, {1, 2}}), floats({24, 6}), S("<=,<="));
    const Value good = ip("maximize", floats({5, 4}), matrix({{6, 4}, {1, 2}}), floats({24, 6}), S("<=,<=")).value();
    EXPECT_EQ(residual(checked(check_integer_program, in, good)), 0.0);
    // 2.5 is half a unit away from the nearest integer, which sets the lower bound for the
    // residual.
    EXPECT_GE(residual(checked(check_integer_program, in, with(good, "x_one_optimal", floats({2.5, 0})))), 0.5);
    // The point breaks the rule that variables are not negative, by one whole unit.
    EXPECT_GE(residual(checked(check_integer_program, in, with(good, "x_one_optimal", floats({-1, 0})))), 1.0);
    // An answer without its point gets the full residual of 1.0 instead of raising an error.
    EXPECT_EQ(residual(checked(check_integer_program, in, dict({{"optimal_value", F(20)}}))), 1.0);
    // 21 is the value of the relaxation, while the point still gives 20; a claimed bound must not
    // pass as the optimum.
    EXPECT_GT(residual(checked(check_integer_program, in, with(good, "optimal_value", F(21)))), 1e-9);

    // A "<=" row exceeded by 3 with right-hand side 100.
    const Value in100 = ip_inputs("maximize", floats({1}), matrix({{1}}), floats({100}), none());
    // The claimed value 100 is the true optimum, so the fault lies in the point: 103 breaks the
    // row by 3, which is 0.03 of the right-hand side.
    const Value over = dict({{"optimal_value", F(100)}, {"x_one_optimal", floats({103})}, {"nodes", I(1)}});
    EXPECT_GE(residual(checked(check_integer_program, in100, over)), 0.03);

    // The same acceptance for the other direction, a minimum of 8 at (0, 4) under a ">=" row.
    const Value in2 = ip_inputs("minimize", floats({3, 2}), matrix({{1, 1}}), floats({3.5}), S(">="));
    const Value good2 = ip("minimize", floats({3, 2}), matrix({{1, 1}}), floats({3.5}), S(">=")).value();
    EXPECT_EQ(residual(checked(check_integer_program, in2, good2)), 0.0);
}

// The check keeps the outcome of its own search in a memo. The steps below build on one another
// and inspect the entries directly, so the memo is cleared between them.
TEST(IpIntegerProgram, MemoPerThreadFirstInFirstOut) {
    // The accessor gives a const reference, but the test has to clear and alter entries. Because
    // memo refers to the live dictionary, changes made here are seen by the next check on this
    // thread.
    rt::DictObj& memo = const_cast<Value&>(integer_program_memo()).as_dict();
    // Earlier tests on this thread may have left entries, which would upset the sizes and
    // positions asserted below.
    memo.clear();
    const Value in = ip_inputs("maximize", floats({5, 4}), matrix({{6, 4}, {1, 2}}), floats({24, 6}), none());
    const Value good = ip("maximize", floats({5, 4}), matrix({{6, 4}, {1, 2}}), floats({24, 6}), none()).value();
    EXPECT_EQ(residual(checked(check_integer_program, in, good)), 0.0);
    // Fatal, because the next line indexes the first entry.
    ASSERT_EQ(memo.items.size(), 1u);
    // The key is the printed tuple of sense, objective, matrix, right-hand sides and relations,
    // with None where the relations were left out.
    EXPECT_EQ(memo.items[0].first.as_str(), "('maximize', [5.0, 4.0], [[6.0, 4.0], [1.0, 2.0]], [24.0, 6.0], None)");

    // A stored entry is reused on this thread: a doctored memo shows in the
    // residual. Another thread has its own memo and runs the search again.
    memo.items[0].second = F(40);
    // With 40 stored, the correct answer of 20 is off by 20 / 40 = 0.5. A fresh search would have
    // given 0, so the value must have come from the memo.
    EXPECT_DOUBLE_EQ(residual(checked(check_integer_program, in, good)), 0.5);
    // The start value of -1 cannot be mistaken for the expected 0.0 if the thread does not assign
    // it.
    double other = -1;
    // The join comes before other is read, and it also keeps the captured references alive for as
    // long as the thread runs.
    std::thread([&] { other = residual(checked(check_integer_program, in, good)); }).join();
    EXPECT_EQ(other, 0.0);
    // Removes the altered entry, which would otherwise spoil the next check of the same inputs.
    memo.clear();

    // The same problem with its relations written out is another key.
    const Value in_le = ip_inputs("maximize", floats({5, 4}), matrix({{6, 4}, {1, 2}}), floats({24, 6}), S("<=,<="));
    // The key is built from the inputs as given, not from their meaning, so None and "<=,<=" cost
    // two searches and two entries. Both must accept the same answer.
    EXPECT_EQ(residual(checked(check_integer_program, in, good)), 0.0);
    EXPECT_EQ(residual(checked(check_integer_program, in_le, good)), 0.0);
    EXPECT_EQ(memo.items.size(), 2u);
    memo.clear();

    // 257 inputs: the first is evicted.
    for (int k = 1; k <= 257; ++k) {
        // Maximizing x under x <= k has the optimum k, so each round is a new key with an answer
        // known without calling the solver.
        const Value in_k = ip_inputs("maximize", floats({1}), matrix({{1}}), floats({double(k)}), none());
        const Value res_k = dict({{"optimal_value", F(k)}, {"x_one_optimal", floats({double(k)})}, {"nodes", I(1)}});
        // Fatal, so a broken check stops the loop at the first k instead of reporting up to 257
        // failures.
        ASSERT_EQ(residual(checked(check_integer_program, in_k, res_k)), 0.0);
    }
    // The memo holds at most 256 entries. The 257th insertion pushes out the one for k = 1, which
    // leaves k = 2 in front: the oldest entry goes first.
    EXPECT_EQ(memo.items.size(), 256u);
    EXPECT_EQ(memo.items[0].first.as_str(), "('maximize', [1.0], [[1.0]], [2.0], None)");
    memo.clear();

    // A reversed run that refuses leaves None: the residual is 1.0.
    const Value in_bad = ip_inputs("maximize", floats({1}), matrix({{1}}), floats({1}), S(">="));
    // Maximizing x under x >= 1 is unbounded, so the check's own search has no optimum to compare
    // with and the answer cannot be confirmed.
    EXPECT_EQ(residual(checked(check_integer_program, in_bad, dict({{"optimal_value", F(1)}, {"x_one_optimal", floats({1})}}))), 1.0);
    ASSERT_EQ(memo.items.size(), 1u);
    // The refusal itself is stored, as None, so it takes up an entry like any other outcome.
    EXPECT_TRUE(memo.items[0].second.is_none());
    memo.clear();
}

TEST(IpBinPacking, AnswersAndRefusals) {
    // Bins are numbered from 1. The lower bound is the total size over the capacity, rounded up:
    // the eight items sum to 53, and 53 / 11 gives 5, although the best packing needs 6. An
    // infinite size is refused by the fit rule and a NaN size by the finiteness rule, so the two
    // messages differ on purpose.
    struct Case {
        Value sizes, capacity;
        const char* expected;
    } cases[] = {
        {floats({4, 8, 1, 4, 2, 1}), F(10), "{'min_bins': 2.0, 'bin_of_item': [2, 1, 2, 2, 1, 2], 'lower_bound': 2.0}"},
        {floats({3, 2, 2, 4, 5, 4}), F(10), "{'min_bins': 2.0, 'bin_of_item': [1, 1, 2, 2, 1, 2], 'lower_bound': 2.0}"},
        {floats({9, 7, 10, 1, 8, 4, 7, 7}), F(11), "{'min_bins': 6.0, 'bin_of_item': [2, 4, 1, 1, 3, 4, 5, 6], 'lower_bound': 5.0}"},
        {floats({0.34, 0.56, 0.1}), F(1), "{'min_bins': 1.0, 'bin_of_item': [1, 1, 1], 'lower_bound': 1.0}"},
        {floats({5}), F(10), "{'min_bins': 1.0, 'bin_of_item': [1], 'lower_bound': 1.0}"},
        {floats({10, 10, 10}), F(10), "{'min_bins': 3.0, 'bin_of_item': [1, 2, 3], 'lower_bound': 3.0}"},
        {floats({2, 2, 2}), F(4), "{'min_bins': 2.0, 'bin_of_item': [1, 1, 2], 'lower_bound': 2.0}"},
        // Sizes and capacity read as written at 1e17: three items fill one bin exactly.
        {floats({1.254224179359e17, 1.254224179359e17, 1.254224179359e17}), F(3.762672538077e17),
         "{'min_bins': 1.0, 'bin_of_item': [1, 1, 1], 'lower_bound': 1.0}"},
        {floats({}), F(10), "give between 1 and 14 items"},
        {floats(std::vector<double>(15, 1.0)), F(10), "give between 1 and 14 items"},
        {floats({3, 0}), F(10), "every item size must be > 0 and fit in a bin"},
        {floats({3, 11}), F(10), "every item size must be > 0 and fit in a bin"},
        {floats({3, 4}), F(0), "every item size must be > 0 and fit in a bin"},
        {floats({3, INFINITY}), F(10), "every item size must be > 0 and fit in a bin"},
        {floats({3, NAN}), F(10), "every number must be finite"},
        {floats({3}), F(INFINITY), "every input must be a finite number"},
        {floats({3}), Value::boolean(true), "every input must be a finite number"},
    };
    for (const Case& c : cases) {
        const rt::PyResult r = call(bin_packing, {c.sizes, c.capacity});
        // Refusals and answers share one column of expected text; the printed form also fixes
        // which of several equally good packings is returned.
        EXPECT_EQ(r.ok() ? shown(r) : refusal(r), c.expected);
    }
    const Value in = dict({{"sizes", floats({4, 8, 1, 4, 2, 1})}, {"capacity", F(10)}});
    const Value good = call(bin_packing, {floats({4, 8, 1, 4, 2, 1}), F(10)}).value();
    EXPECT_EQ(residual(checked(check_bin_packing, in, good)), 0.0);
    // Puts the items 4, 8 and 2 in bin 1, a load of 14 against a capacity of 10. The number of
    // bins is still 2, so the overload alone must give 1.0.
    EXPECT_EQ(residual(checked(check_bin_packing, in, with(good, "bin_of_item", list({I(1), I(1), I(2), I(2), I(1), I(2)})))), 1.0);
    // The packing is left valid and uses two bins, so the claimed count of 3 is what gives the
    // residual.
    EXPECT_GT(residual(checked(check_bin_packing, in, with(good, "min_bins", F(3)))), 1e-9);
    // The decimals 0.34 + 0.56 + 0.1 fill the bin exactly (their float total
    // is 1.0000000000000002).
    const Value in_f = dict({{"sizes", floats({0.34, 0.56, 0.1})}, {"capacity", F(1)}});
    // Passes only if solver and check both add the sizes as decimals; a float total would put the
    // single bin over its capacity.
    EXPECT_EQ(residual(checked(check_bin_packing, in_f, call(bin_packing, {floats({0.34, 0.56, 0.1}), F(1)}).value())), 0.0);
    // A bin over its capacity by far less than a billionth of it fails the
    // check by itself, at every scale: the packing is doctored and the count
    // left as the search found it (so only the fit can tell).
    for (double scale : {1e-300, 1e-6, 1.0, 1e9, 1e290}) {
        // At scale 1 the first two items add up to 1000000001 against a capacity of 1000000000.
        // The total exceeds two full bins, so three are needed.
        const Value sizes = floats({5e8 * scale, 5.00000001e8 * scale, 5e8 * scale, 5e8 * scale});
        const Value in_s = dict({{"sizes", sizes}, {"capacity", F(1e9 * scale)}});
        const Value packed = call(bin_packing, {sizes, F(1e9 * scale)}).value();
        EXPECT_EQ(residual(checked(check_bin_packing, in_s, packed)), 0.0) << scale;
        // The doctored packing also uses three bins, but puts the first two items together. Count
        // and lower bound therefore agree with the genuine answer.
        EXPECT_EQ(residual(checked(check_bin_packing, in_s,
                                   with(packed, "bin_of_item", list({I(1), I(1), I(2), I(3)})))),
                  1.0)
            << scale;
    }
}

TEST(IpFacilityLocation, AnswersAndRefusals) {
    // Opening facility 2 alone costs 15 + 7 + 2 + 4 + 3 = 31, against 36 for facility 1 and 33 for
    // facility 3. Raising its fixed cost to 16 gives 32, still the best.
    const Value worked = matrix({{3, 8, 6, 9}, {7, 2, 4, 3}, {5, 6, 2, 8}});
    // Facilities are numbered from 1 and at least one must open, even without customers. Ties
    // matter in the case with fixed costs 0.1, 0.2 and 0.3: opening 1 and 2 costs 0.1 + 0.2,
    // exactly as much as 3 alone. Added as floats the pair would come to 0.30000000000000004 and
    // lose, so the expected [1, 2] shows that the costs are added as decimals.
    struct Case {
        Value fixed, cost;
        const char* expected;
    } cases[] = {
        {floats({10, 15, 12}), worked, "{'min_cost': 31.0, 'open_example': [2]}"},
        {floats({10, 16, 12}), worked, "{'min_cost': 32.0, 'open_example': [2]}"},
        {floats({5}), matrix({{1, 2, 3}}), "{'min_cost': 11.0, 'open_example': [1]}"},
        {floats({1, 1}), matrix({{0}, {0}}), "{'min_cost': 1.0, 'open_example': [1]}"},
        {floats({0, 0, 0}), matrix({{1, 9}, {9, 1}, {1, 1}}), "{'min_cost': 2.0, 'open_example': [1, 2]}"},
        {floats({0.1, 0.2, 0.3}), matrix({{5, 0}, {0, 5}, {0, 0}}), "{'min_cost': 0.3, 'open_example': [1, 2]}"},
        {floats({0.1, 0.2}), matrix({{0.3}, {0.1}}), "{'min_cost': 0.3, 'open_example': [2]}"},
        {floats({3, 2, 1}), list({list({}), list({}), list({})}), "{'min_cost': 1.0, 'open_example': [3]}"},
        {floats({-1, 2}), matrix({{4}, {-3}}), "{'min_cost': -2.0, 'open_example': [1, 2]}"},
        {floats({}), list({}), "give between 1 and 15 facilities: one fixed cost and one row of service costs each"},
        {floats(std::vector<double>(16, 1.0)), matrix(std::vector<std::vector<double>>(16, {1.0})),
         "give between 1 and 15 facilities: one fixed cost and one row of service costs each"},
        {floats({10, 15, 12}), matrix({{3, 8}, {7, 2}}),
         "give between 1 and 15 facilities: one fixed cost and one row of service costs each"},
        {floats({1, 2}), matrix({{1}, {NAN}}), "every number must be finite"},
        {list({Value::boolean(true), F(2)}), matrix({{1}, {2}}), "expected a number"},
    };
    for (const Case& c : cases) {
        const rt::PyResult r = call(facility_location, {c.fixed, c.cost});
        EXPECT_EQ(r.ok() ? shown(r) : refusal(r), c.expected);
    }
    const Value in = dict({{"fixed", floats({10, 15, 12})}, {"cost", worked}});
    const Value good = call(facility_location, {floats({10, 15, 12}), worked}).value();
    EXPECT_EQ(residual(checked(check_facility_location, in, good)), 0.0);
    // An empty set serves nobody, and 4 and 0 lie outside the numbering 1 to 3. Each must be
    // rejected outright, without a lookup in the cost table.
    for (Value open : {list({}), list({I(4)}), list({I(0)})})
        EXPECT_EQ(residual(checked(check_facility_location, in, with(good, "open_example", open))), 1.0);
    // Facility 1 is a valid choice but costs 36, so it does not match the claimed 31.
    EXPECT_GT(residual(checked(check_facility_location, in, with(good, "open_example", list({I(1)})))), 1e-9);
}

// Optima against plain enumeration on small random instances.
TEST(IpBranchBoundBruteForce, SmallRandomInstances) {
    // The fixed seed makes a failing round repeatable with the same standard library. All draws
    // share this generator, so adding or moving one changes the instances that follow.
    std::mt19937 rng(30);
    // Both bounds are inclusive.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 40; ++round) {
        // Integer program in two variables with "<=" rows and positive
        // coefficients: every point lies in 0..b.
        const int m = pick(1, 3);
        std::vector<std::vector<double>> A;
        std::vector<double> b;
        // Coefficients of at least 1 and right-hand sides of at most 30 keep x and y at or below
        // 30, which is what makes the grid below complete. Widen the grid if these ranges grow.
        for (int i = 0; i < m; ++i) A.push_back({double(pick(1, 7)), double(pick(1, 7))}), b.push_back(pick(3, 30));
        const std::vector<double> c = {double(pick(-3, 9)), double(pick(-3, 9))};
        // The origin satisfies every row, since the right-hand sides are at least 3. The start
        // value is therefore always replaced, and the solver has no reason to refuse.
        double best = -1e18;
        for (int x = 0; x <= 30; ++x)
            for (int y = 0; y <= 30; ++y) {
                bool ok = true;
                for (int i = 0; i < m; ++i) ok = ok && A[size_t(i)][0] * x + A[size_t(i)][1] * y <= b[size_t(i)];
                if (ok) best = std::max(best, c[0] * x + c[1] * y);
            }
        const rt::PyResult r = ip("maximize", floats(c), matrix(A), floats(b), none());
        ASSERT_TRUE(r.ok()) << shown(r);
        // The first entry of the answer is the optimal value. Exact equality is fair because all
        // the data are small integers. The point is not compared, since several may share the
        // optimum.
        EXPECT_EQ(r.value().as_dict().items[0].second.as_float(), best);
        EXPECT_EQ(residual(checked(check_integer_program, ip_inputs("maximize", floats(c), matrix(A), floats(b), none()), r.value())), 0.0);

        // Bin packing of up to 6 items: every assignment to at most n bins.
        const int n = pick(1, 6);
        std::vector<double> sizes;
        for (int i = 0; i < n; ++i) sizes.push_back(pick(1, 10));
        // Each size is at most the capacity of 10, so one bin per item always works and is the
        // starting bound.
        int fewest = n;
        // One digit per item, each from 0 to n - 1, read as a counter that runs through all n^n
        // assignments, at most 46656 for six items.
        std::vector<int> bin(static_cast<size_t>(n), 0);
        for (;;) {
            std::vector<double> load(static_cast<size_t>(n), 0);
            int used = 0;
            // The count is the highest bin index plus one, so an assignment that skips a bin is
            // counted too high. That does no harm, because the same grouping without gaps is also
            // enumerated.
            for (int i = 0; i < n; ++i) load[size_t(bin[size_t(i)])] += sizes[size_t(i)], used = std::max(used, bin[size_t(i)] + 1);
            if (std::all_of(load.begin(), load.end(), [](double l) { return l <= 10; })) fewest = std::min(fewest, used);
            // Advances the counter: a digit that reaches n goes back to 0 and carries into the
            // next. With n = 3 the digits 2,0,0 become 0,1,0. A carry past the last digit means
            // that all assignments have been seen.
            int k = 0;
            while (k < n && ++bin[size_t(k)] == n) bin[size_t(k++)] = 0;
            if (k == n) break;
        }
        const rt::PyResult rb = call(bin_packing, {floats(sizes), F(10)});
        ASSERT_TRUE(rb.ok());
        // Compares the count of bins, not the assignment, for which there can be several equally
        // good choices.
        EXPECT_EQ(rb.value().as_dict().items[0].second.as_float(), fewest);
        EXPECT_EQ(residual(checked(check_bin_packing, dict({{"sizes", floats(sizes)}, {"capacity", F(10)}}), rb.value())), 0.0);

        // Facility location with up to 5 facilities and 4 customers.
        const int fm = pick(1, 5);
        std::vector<double> fixed;
        std::vector<std::vector<double>> cost(static_cast<size_t>(fm), std::vector<double>(4));
        for (int i = 0; i < fm; ++i) fixed.push_back(pick(0, 12));
        for (auto& row : cost)
            for (double& e : row) e = pick(0, 9);
        double least = 1e18;
        // Bit i of s stands for facility i. Starting at 1 leaves out the empty set, so each
        // customer below has at least one open facility.
        for (int s = 1; s < (1 << fm); ++s) {
            double t = 0;
            for (int i = 0; i < fm; ++i)
                if (s >> i & 1) t += fixed[size_t(i)];
            for (int j = 0; j < 4; ++j) {
                // A customer is served by the cheapest open facility; there are no capacities, so
                // customers can be settled one at a time.
                double low = 1e18;
                for (int i = 0; i < fm; ++i)
                    if (s >> i & 1) low = std::min(low, cost[size_t(i)][size_t(j)]);
                t += low;
            }
            least = std::min(least, t);
        }
        const rt::PyResult rf = call(facility_location, {floats(fixed), matrix(cost)});
        ASSERT_TRUE(rf.ok());
        // Only the cost is compared, since different sets may tie. The check on the next line then
        // confirms the set that was returned.
        EXPECT_EQ(rf.value().as_dict().items[0].second.as_float(), least);
        EXPECT_EQ(residual(checked(check_facility_location, dict({{"fixed", floats(fixed)}, {"cost", matrix(cost)}}), rf.value())), 0.0);
    }
}

TEST(IpBranchBoundLimits, LargestInputsAndTheWorkLimit) {
    std::vector<double> sizes;
    // Fourteen items, the most the solver takes, with sizes 34 to 47. The three smallest already
    // sum to 105, so no bin of 100 holds three, while any two fit. The optimum is therefore 14 / 2
    // = 7 bins.
    for (int s = 34; s < 48; ++s) sizes.push_back(s);
    const rt::PyResult packed = call(bin_packing, {floats(sizes), F(100)});
    // Only the leading 16 characters are compared, which hold the count and leave the choice of
    // pairs open.
    EXPECT_EQ(shown(packed).substr(0, 16), "{'min_bins': 7.0");
    std::vector<double> fixed;
    std::vector<std::vector<double>> cost;
    // The largest number of facilities, with 100 customers. The remainders give varied but
    // repeatable costs, 20 to 36 for opening and 1 to 23 for service.
    for (int i = 0; i < 15; ++i) {
        fixed.push_back((i * 13) % 17 + 20);
        cost.emplace_back();
        for (int j = 0; j < 100; ++j) cost.back().push_back((i * 31 + j * 17) % 23 + 1);
    }
    // The optimum is not known here; the point is that the largest table is solved at all.
    EXPECT_TRUE(call(facility_location, {floats(fixed), matrix(cost)}).ok());

    // The same large inputs with a budget of 1000 steps, and a 17-node integer program with 200.
    // Each solver has to count its work inside the search and give up with the shared error, not
    // return the best solution found so far.
    for (auto r : {under_work_limit(bin_packing, {floats(sizes), F(100)}, 1000),
                   under_work_limit(facility_location, {floats(fixed), matrix(cost)}, 1000),
                   under_work_limit(integer_program, {S("minimize"), floats({3, 2}), matrix({{1, 1}}), floats({3.5}), S(">="), Value::boolean(false)}, 200)}) {
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), rt::PyError::unsupported("work limit"));
    }
}

}  // namespace
}  // namespace qz::opt
