// Multi-criteria decisions: the AHP reader, eigenpair and best position; the
// decision-matrix reader and normalisation; the answers and refusals of the
// six capabilities; the checks against doctored answers.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>

#include "capability_test_util.h"
#include "checked.h"
#include "kit/kit.h"
#include "runtime/value.h"
#include "topics/decisions.h"

namespace qz::opt {
namespace {

using kit::Flt;
using rt::Kind;
using rt::Value;
using captest::dict;
using captest::refusal;
using captest::residual;
using captest::with;

// Shortest "%g" text that reads back to the same double, so 3.0 becomes "3" while
// 0.6950000000000001 keeps every digit. Comparing these strings therefore compares the doubles
// exactly, not to a tolerance.
std::string show(const Value& v) { return captest::show(v, captest::FloatText::Shortest); }
// Turns a success and a refusal into one string, so a single EXPECT_EQ can state either outcome
// and a mismatch prints the whole answer or the error.
std::string outcome(const rt::PyResult& r) { return captest::result_text(r, captest::FloatText::Shortest); }

Value fl(double d) { return Value::flt(d); }
// Whole numbers such as criterion types also go in as Floats here, which is how a request delivers
// its numbers.
Value floats(std::initializer_list<double> xs) {
    std::vector<Value> v;
    for (double x : xs) v.push_back(fl(x));
    return rt::new_list(std::move(v));
}
// Rows may differ in length: the "ragged" case relies on nothing being checked or padded here.
Value matrix(std::initializer_list<std::initializer_list<double>> rows) {
    std::vector<Value> v;
    for (auto r : rows) v.push_back(floats(r));
    return rt::new_list(std::move(v));
}

// Must match the reader's message character for character, because outcomes are compared as whole
// strings.
const std::string kCount =
    "give the upper-triangle judgments a12, a13, ..., a1n, a23, ... (3, 6, 10, ... values for 3, 4, 5, ... "
    "criteria; at most 10 criteria)";

// ---------------------------------------------------------------------------
// AHP core
// ---------------------------------------------------------------------------

TEST(DecisionsAhp, ReadJudgmentsCountsBeforeSigns) {
    // A count is accepted when it equals n(n-1)/2 for n = 2 to 10 criteria: 1, 3, 6, ..., 45. One
    // judgment (two criteria) is accepted too, although the message starts at three.
    for (size_t m = 1; m <= 45; ++m) {
        std::vector<Value> js(m, fl(2));
        const bool valid = m == 1 || m == 3 || m == 6 || m == 10 || m == 15 || m == 21 || m == 28 || m == 36 || m == 45;
        // The matrix size is wrapped as an Int because the guarded routine has to yield a runtime
        // value; a refusal thrown by the reader comes back as the error of the result.
        rt::PyResult r = kit::guarded([&] { return Value::integer(static_cast<int64_t>(read_judgments(rt::new_list(js)).size())); });
        if (valid) {
            ASSERT_TRUE(r.ok()) << m;
        } else {
            // The judgments are all 2, hence valid in themselves, so the count alone causes the
            // refusal.
            EXPECT_EQ(outcome(r), refusal(kCount)) << m;
        }
    }
    auto read = [](Value js) { return kit::guarded([&] { return Value::integer(static_cast<int64_t>(read_judgments(js).size())); }); };
    // Two values with a negative among them break both rules, and the count refusal must win. The
    // next case has a valid count of three, so its zero is what gets reported.
    EXPECT_EQ(outcome(read(floats({-1, 2}))), refusal(kCount));
    EXPECT_EQ(outcome(read(floats({0, 1, 1}))), refusal("every pairwise judgment must be > 0"));
    // The largest accepted input: 45 = 10 * 9 / 2 judgments give a 10 by 10 matrix.
    EXPECT_EQ(outcome(read(rt::new_list(std::vector<Value>(45, fl(1))))), "10");

    // One judgment of 3 fills both halves of the matrix: a12 = 3 and its reciprocal a21 = 1/3,
    // rounded to the nearest double.
    const FltMatrix A = read_judgments(floats({3}));
    EXPECT_EQ(A[0][1].v, 3.0);
    EXPECT_EQ(A[1][0].v, 0.3333333333333333);
}

// Exact comparisons where the judgments are consistent, tolerances where they are not.
TEST(DecisionsAhp, PowerIterationStopsAfterThreeStableProducts) {
    // These judgments are consistent, since a13 = 4 = a12 * a23 = 2 * 2, so the matrix has rank
    // one and the first product already lies along the weights 4/7, 2/7, 1/7. Three more stable
    // products end the iteration, hence 4, and lambda_max equals the number of criteria.
    const Eigenpair e = ahp_power_iteration(read_judgments(floats({2, 4, 2})));
    EXPECT_EQ(e.iterations, 4);
    EXPECT_EQ(e.w[0].v, 0.5714285714285714);
    EXPECT_EQ(e.w[1].v, 0.2857142857142857);
    EXPECT_EQ(e.w[2].v, 0.14285714285714285);
    EXPECT_EQ(e.lambda_max.v, 3.0);

    // Two criteria cannot contradict each other, so lambda_max is exactly 2 and a judgment of 3
    // splits the weight as 3/4 and 1/4.
    const Eigenpair two = ahp_power_iteration(read_judgments(floats({3})));
    EXPECT_EQ(two.w[0].v, 0.75);
    EXPECT_EQ(two.w[1].v, 0.25);
    EXPECT_EQ(two.lambda_max.v, 2.0);

    // Here a13 = 5 but a12 * a23 = 6, so the products need longer to settle and lambda_max exceeds
    // 3: with k = cbrt(5/6) = 0.941, 1 + k + 1/k = 3.0037.
    const Eigenpair e3 = ahp_power_iteration(read_judgments(floats({3, 5, 2})));
    EXPECT_GT(e3.iterations, 4);
    EXPECT_NEAR(e3.w[0].v, 0.64833, 1e-5);
    EXPECT_NEAR(e3.lambda_max.v, 3.00369, 1e-5);
}

// Judgments far from consistent give the comparison matrix other eigenvalues
// almost as large as the principal one; the plain iteration does not settle
// within its limit, and the shifted one must still find the eigenpair the
// checks certify. For three criteria lambda_max = 1 + k + 1/k with
// k = cbrt(a13 / (a12 a23)).
TEST(DecisionsAhp, FarFromConsistentJudgmentsAreAnswered) {
    // Judgments in the reader's order a12, a13, a23, with the lambda_max that the closed formula
    // above gives for them.
    struct Case {
        std::vector<double> j;
        double lambda;
    };
    // The first case has k = cbrt(4e-15 / 4e-30) = 1e5, so lambda_max = 1 + 1e5 + 1e-5. In the
    // last, k = cbrt((1/9) / 81) = 1/9, so lambda_max = 1 + 1/9 + 9, about 10.11.
    const Case cases[] = {
        {{2e-15, 4e-15, 2e-15}, 100001.00001},
        {{2, 5, 2e15}, 1 + std::cbrt(5 / 4e15) + 1 / std::cbrt(5 / 4e15)},
        {{9, 1.0 / 9, 9}, 1 + std::cbrt(1.0 / 729) + std::cbrt(729.0)},
    };
    for (const Case& c : cases) {
        std::vector<Value> items;
        for (double x : c.j) items.push_back(fl(x));
        const Value js = rt::new_list(std::move(items));
        // Names the judgments in any failure below, since the cases share the same assertions.
        SCOPED_TRACE(show(js));
        const Value in = dict({{"judgments", js}});
        const Value pv = ahp_priority_vector(std::vector<Value>{js}).value();
        EXPECT_LE(residual(checked(check_ahp, in, pv)), 1e-12);
        // Dividing by the expected value makes the tolerance relative, which matters because
        // lambda_max runs from about 10 to about 1e5 across the cases.
        EXPECT_NEAR(Flt::of(kit::DictView(pv).at("lambda_max")).v / c.lambda, 1.0, 1e-12);
        const Value cr = ahp_consistency_ratio(std::vector<Value>{js}).value();
        EXPECT_LE(residual(checked(check_ahp_consistency_ratio, in, cr)), 1e-12);
        // Even the mildest case has lambda_max near 10.11 against 3 for consistent judgments, so
        // none of them may pass as acceptable.
        EXPECT_EQ(show(kit::DictView(cr).at("acceptable")), "'no'");
    }
    // Random judgments from 1e-15 to 1e15 for 3 to 10 criteria.
    std::mt19937_64 gen(57);
    // The constant seed makes repeated runs draw the same judgments, so a failure can be
    // reproduced. Thirty rounds with t % 8 go through each size from 3 to 10 criteria at least
    // three times.
    for (int t = 0; t < 30; ++t) {
        const int n = 3 + t % 8;
        std::vector<Value> items;
        // Drawing the exponent rather than the value spreads the judgments evenly over the 30
        // orders of magnitude; drawing the value itself would make nearly all of them huge.
        for (int k = 0; k < n * (n - 1) / 2; ++k)
            items.push_back(fl(std::pow(10.0, std::uniform_real_distribution<double>(-15, 15)(gen))));
        const Value js = rt::new_list(std::move(items));
        const Value pv = ahp_priority_vector(std::vector<Value>{js}).value();
        // No expected weights exist for random input, so the check is the judge here, and the
        // judgments are printed when it disagrees.
        EXPECT_LE(residual(checked(check_ahp, dict({{"judgments", js}}), pv)), 1e-9) << show(js);
    }
}

// Positions count from 1, and scores closer than a small tolerance count as tied, so rounding
// noise cannot move the best position to a later alternative.
TEST(DecisionsAhp, BestIndexTiesGoToTheFirst) {
    auto best = [](std::vector<Flt> s) { return best_index(s); };
    EXPECT_EQ(best({0.2, 0.5, 0.5}), 2);
    // The second score is larger by 1e-13, which is within the tie tolerance, so the first
    // position still wins. The same holds further down between positions 2 and 3.
    EXPECT_EQ(best({0.3, 0.3 + 1e-13}), 1);
    EXPECT_EQ(best({0.5}), 1);
    EXPECT_EQ(best({0.5, 0.9, 0.9 + 1e-13}), 2);
    // Comparisons with NaN are false, so a NaN score must not produce an arbitrary position: the
    // search ends with an error, which guarded turns into a result that can be inspected.
    rt::PyResult r = kit::guarded([] {
        std::vector<Flt> s = {NAN, 1.0};
        return Value::integer(best_index(s));
    });
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), rt::PyError::other("StopIteration"));
}

// ---------------------------------------------------------------------------
// Decision matrix reader and normalisation
// ---------------------------------------------------------------------------

TEST(DecisionsMatrix, ReaderRefusesInOrder) {
    // Two alternatives by three criteria with nothing wrong in it, so the cases that use it fail
    // on their weights or types.
    const Value ok3 = matrix({{1, 2, 3}, {4, 5, 6}});
    // One row more than the limit of 40 alternatives.
    std::vector<Value> forty_one(41, floats({1, 2}));
    // Two rows of 16 ones, one criterion more than the limit of 15.
    std::vector<Value> sixteen(2, rt::new_list(std::vector<Value>(16, fl(1))));
    // Three rows without columns are rectangular and within both size limits, so they get as far
    // as the weight count, which then reports 0 criteria.
    std::vector<Value> empty_rows(3, rt::new_list({}));
    struct Case {
        const char* name;
        Value X, w, types;
        std::string expected;
    };
    // Most cases break a single rule; those that break two pin the order of the tests. With 16
    // criteria and 15 weights the size is refused before the weight count, and with a value 0 and
    // a weight -1 the matrix value is refused before the weight.
    const Case cases[] = {
        {"empty", rt::new_list({}), floats({1}), floats({1}),
         refusal("the decision matrix must be rectangular (rows = alternatives, columns = criteria)")},
        {"ragged", matrix({{1, 2, 3}, {1, 2}}), floats({1, 1, 1}), floats({1, 1, 1}),
         refusal("the decision matrix must be rectangular (rows = alternatives, columns = criteria)")},
        {"one row", matrix({{1, 2}}), floats({1, 1}), floats({1, 1}),
         refusal("give 2 to 40 alternatives and at most 15 criteria")},
        {"41 rows", rt::new_list(forty_one), floats({1, 1}), floats({1, 1}),
         refusal("give 2 to 40 alternatives and at most 15 criteria")},
        {"16 criteria, 15 weights", rt::new_list(sixteen), rt::new_list(std::vector<Value>(15, fl(1))),
         rt::new_list(std::vector<Value>(15, fl(1))), refusal("give 2 to 40 alternatives and at most 15 criteria")},
        {"two weights", ok3, floats({1, 1}), floats({1, 1, 1}), refusal("give one weight and one type per criterion (3)")},
        {"empty rows", rt::new_list(empty_rows), floats({1}), floats({1}),
         refusal("give one weight and one type per criterion (0)")},
        {"value 0 and weight -1", matrix({{1, 0, 3}, {4, 5, 6}}), floats({1, -1, 1}), floats({1, 1, 1}),
         refusal("every value of the decision matrix must be > 0")},
        {"weight -1", ok3, floats({1, -1, 1}), floats({1, 1, 1}), refusal("every weight must be > 0")},
        {"type 2", ok3, floats({1, 1, 1}), floats({1, 2, 1}),
         refusal("criterion types are 1 (benefit: larger is better) or -1 (cost: smaller is better)")},
        {"infinite weight", ok3, floats({1, INFINITY, 1}), floats({1, 1, 1}), refusal("every number must be finite")},
    };
    for (const Case& c : cases) {
        rt::PyResult r = kit::guarded([&] {
            // The data read is dropped because the refusal is what matters. If a bad input were
            // accepted, the None returned next would show as "?" and fail the comparison.
            read_decision_matrix(c.X, c.w, c.types);
            return Value::none();
        });
        EXPECT_EQ(outcome(r), c.expected) << c.name;
    }
}

// The equalities are exact on purpose: later answers are compared digit by digit and depend on
// these weights.
TEST(DecisionsMatrix, WeightsNormaliseExactlyAndTypesBecomeInts) {
    const Value X = matrix({{1, 2, 3}, {4, 5, 6}});
    // The weights sum to 4, giving 2/4, 1/4 and 1/4, and the Float types come out as the ints 1
    // and -1.
    DecisionData d = read_decision_matrix(X, floats({2, 1, 1}), floats({1.0, -1.0, 1}));
    EXPECT_EQ(d.w[0].v, 0.5);
    EXPECT_EQ(d.w[1].v, 0.25);
    EXPECT_EQ(d.w[2].v, 0.25);
    EXPECT_EQ(d.types, (std::vector<int>{1, -1, 1}));
    // Weights that already sum to 1 must come back bit for bit, not shifted by a division.
    d = read_decision_matrix(X, floats({0.4, 0.3, 0.3}), floats({1, 1, 1}));
    EXPECT_EQ(d.w[0].v, 0.4);
    EXPECT_EQ(d.w[1].v, 0.3);
    EXPECT_EQ(d.w[2].v, 0.3);

    // The first criterion is a cost, normalised as minimum over value: 200/250 = 0.8, 200/200 = 1,
    // 200/300 = 0.667. The other two are benefits, normalised as value over maximum, such as 16/32
    // = 0.5 and 12/16 = 0.75.
    const DecisionData e = read_decision_matrix(matrix({{250, 16, 12}, {200, 16, 8}, {300, 32, 16}}), floats({1, 1, 1}),
                                                floats({-1, 1, 1}));
    const FltMatrix N = _linear_norm(e.X, e.types);
    const double expected[3][3] = {{0.8, 0.5, 0.75}, {1.0, 0.5, 0.5}, {0.6666666666666666, 1.0, 1.0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(N[i][j].v, expected[i][j]) << i << j;
}

// ---------------------------------------------------------------------------
// Answers
// ---------------------------------------------------------------------------

using BodyFn = rt::PyResult (*)(std::span<const Value>);

// The vector parameter lets callers write the arguments in braces and keeps them alive while the
// body reads them through its span.
rt::PyResult call(BodyFn body, std::vector<Value> args) { return body(args); }

// Dicts are shown in their stored order, so the expected texts also fix the names and order of the
// outputs.
TEST(DecisionsAnswers, AhpBodies) {
    struct Case {
        BodyFn body;
        Value judgments;
        std::string expected;
    };
    // Two criteria are enough for the weights but refused by the consistency ratio. Two judgments
    // fit no number of criteria, and there the ratio gives the count refusal, not the one about
    // needing three criteria.
    const Case cases[] = {
        {ahp_priority_vector, floats({2, 4, 2}),
         "weights=[0.5714285714285714, 0.2857142857142857, 0.14285714285714285] lambda_max=3 best=1"},
        {ahp_priority_vector, floats({3}), "weights=[0.75, 0.25] lambda_max=2 best=1"},
        {ahp_priority_vector, floats({2, 4}), refusal(kCount)},
        {ahp_priority_vector, floats({0, 1, 1}), refusal("every pairwise judgment must be > 0")},
        {ahp_geometric_mean, floats({2, 4, 2}),
         "weights=[0.5714285714285714, 0.2857142857142857, 0.14285714285714285] max_weight=0.5714285714285714 best=1"},
        {ahp_consistency_ratio, floats({2, 4, 2}),
         "CR=0 CI=0 lambda_max=3 weights=[0.5714285714285714, 0.2857142857142857, 0.14285714285714285] "
         "acceptable='yes'"},
        {ahp_consistency_ratio, floats({3}), refusal("the consistency ratio needs at least 3 criteria")},
        {ahp_consistency_ratio, floats({2, 4}), refusal(kCount)},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(call(c.body, {c.judgments})), c.expected) << show(c.judgments);

    // Equal judgments tie all three criteria. The weights may differ from 1/3 in the last digits,
    // yet the best position must still be the first.
    const Value ties = call(ahp_priority_vector, {floats({1, 1, 1})}).value();
    for (const Value& w : ties.as_dict().items[0].second.as_list().items) EXPECT_NEAR(w.as_float(), 1.0 / 3, 1e-15);
    EXPECT_EQ(show(ties.as_dict().items[2].second), "1");

    // Outputs are read by position: CR, CI, lambda_max, weights, acceptable. CI is (4.8087 - 4) /
    // 3 = 0.2696, the excess of lambda_max over the number of criteria divided by one less than
    // that number.
    const Value four = call(ahp_consistency_ratio, {floats({2, 4, 2, 3, 5, 7})}).value();
    const auto& it = four.as_dict().items;
    EXPECT_NEAR(it[2].second.as_float(), 4.8087, 1e-4);
    EXPECT_NEAR(it[1].second.as_float(), 0.2696, 1e-4);
    EXPECT_NEAR(it[0].second.as_float(), 0.2995, 1e-4);
    EXPECT_EQ(show(it[4].second), "'no'");
    const Value cr3 = call(ahp_consistency_ratio, {floats({3, 5, 2})}).value();
    EXPECT_NEAR(cr3.as_dict().items[0].second.as_float(), 0.00318, 1e-5);
}

// Three alternatives by three criteria; the tests treat the first column as a cost and the others
// as benefits.
const Value kWsmX = matrix({{250, 16, 12}, {200, 16, 8}, {300, 32, 16}});

TEST(DecisionsAnswers, WeightedModels) {
    // The first alternative normalises to 0.8, 0.5 and 0.75, so its score is 0.4 * 0.8 + 0.3 * 0.5
    // + 0.3 * 0.75 = 0.695. The trailing 1 in the expected text is the rounding of the double sum.
    EXPECT_EQ(outcome(call(weighted_sum_model, {kWsmX, floats({0.4, 0.3, 0.3}), floats({-1, 1, 1})})),
              "scores=[0.6950000000000001, 0.7, 0.8666666666666667] best_score=0.8666666666666667 best=3");
    // Weights 4, 3, 3 reduce to 0.4, 0.3, 0.3, so the answer must be the same to the last digit.
    EXPECT_EQ(outcome(call(weighted_sum_model, {kWsmX, floats({4, 3, 3}), floats({-1, 1, 1})})),
              "scores=[0.6950000000000001, 0.7, 0.8666666666666667] best_score=0.8666666666666667 best=3");
    // The rows normalise to (1, 0.5) and (0.5, 1), so both score 0.75 and the tie goes to the
    // first. The product model below ties as well, at sqrt(0.5).
    EXPECT_EQ(outcome(call(weighted_sum_model, {matrix({{4, 2}, {2, 4}}), floats({0.5, 0.5}), floats({1, 1})})),
              "scores=[0.75, 0.75] best_score=0.75 best=1");
    EXPECT_EQ(outcome(call(weighted_product_model, {matrix({{4, 2}, {2, 4}}), floats({0.5, 0.5}), floats({1, 1})})),
              "scores=[0.7071067811865476, 0.7071067811865476] best_score=0.7071067811865476 best=1");
    // The product model raises each normalised value to its weight: 0.8^0.4 * 0.5^0.3 * 0.75^0.3 =
    // 0.68147 for the first alternative.
    const Value wpm = call(weighted_product_model, {kWsmX, floats({0.4, 0.3, 0.3}), floats({-1, 1, 1})}).value();
    const auto& s = wpm.as_dict().items[0].second.as_list().items;
    EXPECT_NEAR(s[0].as_float(), 0.6814679, 1e-7);
    EXPECT_NEAR(s[1].as_float(), 0.6597540, 1e-7);
    EXPECT_NEAR(s[2].as_float(), 0.8502830, 1e-7);

    // A normalised value that rounds to 0 has no logarithm: a plain refusal,
    // not "math domain error". The weighted sum takes the 0 as it is.
    const Value far = matrix({{1e-300, 1}, {1e300, 2}});
    // In the first column 1e-300 / 1e300 is 1e-600, far below the smallest double, which is how
    // the normalised value becomes 0.
    EXPECT_EQ(outcome(call(weighted_product_model, {far, floats({1, 1}), floats({1, 1})})),
              refusal("the values of a criterion differ too much to compare (a normalised value rounds to 0)"));
    EXPECT_TRUE(call(weighted_sum_model, {far, floats({1, 1}), floats({1, 1})}).ok());
}

const Value kTopsisX = matrix({{250, 16, 12, 5}, {200, 16, 8, 3}, {300, 32, 16, 4}, {275, 32, 8, 4}, {225, 16, 16, 2}});

// A score is the distance to the worst point divided by the sum of the distances to the worst and
// the best point, so it runs from 0 to 1.
TEST(DecisionsAnswers, Topsis) {
    const Value r = call(topsis, {kTopsisX, floats({0.25, 0.25, 0.25, 0.25}), floats({-1, 1, 1, 1})}).value();
    const double expected[] = {0.5343, 0.3084, 0.6916, 0.5347, 0.4010};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(r.as_dict().items[0].second.as_list().items[k].as_float(), expected[k], 1e-4);
    EXPECT_EQ(show(r.as_dict().items[2].second), "3");

    // The second alternative is twice the first in both criteria, so the types alone decide
    // whether it dominates or ties.
    const Value X = matrix({{1, 1}, {2, 2}});
    struct Case {
        Value X, w, types;
        std::string expected;
    };
    // With two benefits the second row is best everywhere and scores 1; turning one criterion into
    // a cost puts each row at the best point once and the worst once, hence 0.5 each. A constant
    // column adds no distance. When all rows are equal both distances are 0 and the score would be
    // 0/0, so that is refused.
    const Case cases[] = {
        {X, floats({1, 1}), floats({1, 1}), "scores=[0, 1] best_score=1 best=2"},
        {X, floats({1, 1}), floats({1, -1}), "scores=[0.5, 0.5] best_score=0.5 best=1"},
        {matrix({{3, 1}, {1, 3}}), floats({1, 1}), floats({1, 1}), "scores=[0.5, 0.5] best_score=0.5 best=1"},
        {matrix({{1}, {2}, {3}}), floats({1}), floats({1}), "scores=[0, 0.5, 1] best_score=1 best=3"},
        {matrix({{1}, {2}, {3}}), floats({1}), floats({-1}), "scores=[1, 0.5, 0] best_score=1 best=1"},
        {matrix({{1, 2}, {1, 3}}), floats({1, 1}), floats({1, 1}), "scores=[0, 1] best_score=1 best=2"},
        {matrix({{1, 2}, {1, 2}}), floats({1, 1}), floats({1, 1}), refusal("every alternative is identical: no ranking")},
        {X, floats({1, 1}), floats({1, 2}),
         refusal("criterion types are 1 (benefit: larger is better) or -1 (cost: smaller is better)")},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(call(topsis, {c.X, c.w, c.types})), c.expected) << show(c.X);

    // Only the normalised weights matter.
    const Value a = call(topsis, {kTopsisX, floats({2, 1, 1, 1}), floats({-1, 1, 1, 1})}).value();
    // Both weight lists reduce to 0.4, 0.2, 0.2, 0.2, and comparing the shown texts demands equal
    // digits in each output.
    const Value b = call(topsis, {kTopsisX, floats({4, 2, 2, 2}), floats({-1, 1, 1, 1})}).value();
    EXPECT_EQ(show(a), show(b));
}

TEST(DecisionsAnswers, TopsisColumnsBeyondTheSquareRange) {
    // Columns whose squares overflow or underflow rank as the same matrix
    // scaled to ordinary magnitudes.
    const Value w = floats({0.9, 0.1}), t = floats({1, 1});
    // Both columns have length sqrt(5), which cancels. The first row is worst in the criterion of
    // weight 0.9 and best in that of 0.1, so it scores 0.1 / (0.1 + 0.9) = 0.1.
    const Value plain = call(topsis, {matrix({{1, 2}, {2, 1}}), w, t}).value();
    const auto& ps = plain.as_dict().items[0].second.as_list().items;
    EXPECT_NEAR(ps[0].as_float(), 0.1, 1e-12);
    EXPECT_NEAR(ps[1].as_float(), 0.9, 1e-12);
    // Squaring 1e200 gives 1e400, beyond the double range, and squaring 1e-200 gives 1e-400, which
    // rounds to 0.
    for (const Value& X : {matrix({{1e200, 2}, {2e200, 1}}), matrix({{1e-200, 2}, {2e-200, 1}})}) {
        rt::PyResult r = call(topsis, {X, w, t});
        ASSERT_TRUE(r.ok()) << show(X) << ": " << r.error().debug_text();
        const auto& s = r.value().as_dict().items[0].second.as_list().items;
        EXPECT_NEAR(s[0].as_float(), ps[0].as_float(), 1e-12) << show(X);
        EXPECT_NEAR(s[1].as_float(), ps[1].as_float(), 1e-12) << show(X);
        EXPECT_EQ(show(r.value().as_dict().items[2].second), "2");
        EXPECT_LE(residual(checked(check_topsis, dict({{"X", X}, {"w", w}, {"types", t}}), r.value())), 1e-9);
    }
    // Ordinary columns keep the plain length bit for bit.
    const std::vector<Flt> col = {3.0, 4.0};
    EXPECT_EQ(column_length(col).to_double(), 5.0);
}

// Alternatives that differ in so few leading digits that their normalised
// values round alike, columns whose length passes the double range, and
// weights 600 orders of magnitude apart: the scores of the differences as
// written (exact here), confirmed by the check. "Identical" is refused only
// for alternatives equal as written, a score below the double's normal
// range as such.
TEST(DecisionsAnswers, TopsisMeasuresDifferencesAsWritten) {
    struct Case {
        Value X, w, types;
        std::vector<double> scores;  // exact
        // Null when the case must be answered. When set, scores stays empty and the expected
        // message is compared instead.
        const char* refusal = nullptr;
    };
    const Value one = floats({1}), benefit = floats({1}), both = floats({1, 1});
    // In the case with weights 1e10 and 1e-290 the shares are about 1 and 1e-300 and the columns
    // are sqrt(6) and 3 long. The third row gains 1e-300 / 3 over the worst point and misses 1 /
    // sqrt(6), so it scores sqrt(6) / 3 * 1e-300 = 8.165e-301. Ten orders less weight would make
    // that 8.165e-311, below the normal range, hence the refusal in the next case.
    const Case cases[] = {
        // Normalised to the same double: once refused as identical.
        {matrix({{937}, {936.9999999999999}}), one, benefit, {1, 0}},
        {matrix({{1, 2}, {1.0000000000000002, 2}}), both, both, {0, 1}},
        // Squares beyond the range that fsum refused as an overflow.
        {matrix({{1e154}, {1.0000000001e154}, {1e154}}), one, benefit, {0, 1, 0}},
        // A column 2.1e308 long.
        {matrix({{1.206000000003e308}, {1.206000000002e308}, {1.206000000001e308}}), one, benefit, {1, 0.5, 0}},
        {matrix({{1}, {1.000000000001}, {1.000000000002}}), one, floats({-1}), {1, 0.5, 0}},
        // 17 digits: 99999999999999980, 1e17 and 100000000000000020 as written.
        {matrix({{99999999999999984.0}, {1e17}, {100000000000000016.0}}), one, benefit, {0, 0.5, 1}},
        // Only the column of weight 1e-600 (or 1e-310, a subnormal share)
        // tells the alternatives apart.
        {matrix({{5, 1}, {5, 2}, {5, 3}}), floats({1e300, 1e-300}), both, {0, 0.5, 1}},
        {matrix({{5, 1}, {5, 2}}), floats({1, 1e-310}), both, {0, 1}},
        {matrix({{1, 1}, {2, 2}, {1, 2}}), floats({1e10, 1e-290}), both, {0, 1, 8.16496580927726032732e-301}},
        {matrix({{1, 1}, {2, 2}, {1, 2}}), floats({1e10, 1e-300}), both, {}, kit::kOutOfRangeStep},
        {matrix({{1e-300, 1e300}, {1e-300, 1e300}}), both, both, {}, "every alternative is identical: no ranking"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(show(c.X) + " w=" + show(c.w));
        const rt::PyResult r = call(topsis, {c.X, c.w, c.types});
        // A refused case carries no scores, so the loop moves on before anything reads the value
        // of the result.
        if (c.refusal) {
            EXPECT_EQ(outcome(r), refusal(c.refusal));
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.error().debug_text();
        const auto& scores = r.value().as_dict().items[0].second.as_list().items;
        // Has to stop the test on a mismatch, because the loop below indexes both lists with the
        // same k.
        ASSERT_EQ(scores.size(), c.scores.size());
        // The tolerance scales with the expected score: an expected 0 must be exactly 0, and an
        // expected 8.165e-301 cannot be met by 0, which a fixed tolerance would let through.
        for (size_t k = 0; k < scores.size(); ++k)
            EXPECT_LE(std::fabs(scores[k].as_float() - c.scores[k]), 4e-16 * c.scores[k]) << k;
        EXPECT_LE(residual(checked(check_topsis, dict({{"X", c.X}, {"w", c.w}, {"types", c.types}}), r.value())), 1e-9);
    }
}

// Uses the largest matrix the reader accepts, 40 alternatives by 15 criteria, so that the step
// count is near its worst.
TEST(DecisionsAnswers, LargestTopsisStaysWithinTheWorkBudget) {
    std::vector<Value> rows;
    for (int i = 0; i < 40; ++i) {
        std::vector<Value> row;
        // The remainder keeps the values between 1 and 97: positive, as the reader demands, and
        // varied enough that the rows differ.
        for (int j = 0; j < 15; ++j) row.push_back(fl(1 + (i * 7 + j * 13) % 97));
        rows.push_back(rt::new_list(row));
    }
    std::vector<Value> w(15, fl(1)), t;
    // Costs and benefits alternate, so both directions are exercised.
    for (int j = 0; j < 15; ++j) t.push_back(fl(j % 2 ? 1 : -1));
    const Value X = rt::new_list(rows);
    // The counter is read before the body and again after the check, so the budget covers
    // answering and checking together.
    const uint64_t start = rt::work_steps();
    rt::PyResult r = call(topsis, {X, rt::new_list(w), rt::new_list(t)});
    ASSERT_TRUE(r.ok());
    EXPECT_LE(residual(checked(check_topsis, dict({{"X", X}, {"w", rt::new_list(w)}, {"types", rt::new_list(t)}}), r.value())),
              1e-9);
    EXPECT_LT(rt::work_steps() - start, 200000u);
}

// ---------------------------------------------------------------------------
// Checks
// ---------------------------------------------------------------------------

TEST(DecisionsChecks, WithholdDoctoredAnswers) {
    // AHP: the eigenpair, the geometric-mean position, the verdict.
    const Value j = dict({{"judgments", floats({3, 5, 2})}});
    // A genuine answer is the starting point: it must pass first, otherwise a large residual on
    // the altered copies would prove nothing.
    const Value pv = call(ahp_priority_vector, {floats({3, 5, 2})}).value();
    EXPECT_LE(residual(checked(check_ahp, j, pv)), 1e-9);
    // These weights are positive and sum to 1 but are not the eigenvector, so the residual has to
    // come from the matrix itself.
    EXPECT_GT(residual(checked(check_ahp, j, with(pv, "weights", floats({0.6, 0.3, 0.1})))), 1e-9);
    // An answer of the wrong shape, here two weights for three criteria, gets residual 1. The next
    // line expects the same for judgments of an invalid count: a failing residual, not a thrown
    // error.
    EXPECT_EQ(residual(checked(check_ahp, j, with(pv, "weights", floats({0.7, 0.3})))), 1.0);
    EXPECT_EQ(residual(checked(check_ahp, dict({{"judgments", floats({3, 5})}}), pv)), 1.0);

    const Value gm = call(ahp_geometric_mean, {floats({3, 5, 2})}).value();
    EXPECT_LE(residual(checked(check_ahp_geometric_mean, j, gm)), 1e-9);
    // A wrong position is a yes-or-no fault, so it costs at least 1 however close the weights are.
    EXPECT_GE(residual(checked(check_ahp_geometric_mean, j, with(gm, "best", fl(2)))), 1.0);
    EXPECT_GT(residual(checked(check_ahp_geometric_mean, j, with(gm, "weights", floats({0.6, 0.3, 0.1})))), 1e-9);

    const Value four = dict({{"judgments", floats({2, 4, 2, 3, 5, 7})}});
    const Value cr = call(ahp_consistency_ratio, {floats({2, 4, 2, 3, 5, 7})}).value();
    EXPECT_LE(residual(checked(check_ahp_consistency_ratio, four, cr)), 1e-9);
    // The numbers stay correct and just the verdict is flipped; the check must still notice, as CR
    // is about 0.2995 here.
    EXPECT_GE(residual(checked(check_ahp_consistency_ratio, four, with(cr, "acceptable", rt::new_str("yes")))), 1.0);
    EXPECT_GT(residual(checked(check_ahp_consistency_ratio, four, with(cr, "CI", fl(0.3)))), 1e-9);

    // Weighted sum: a wrong best position, a short list, a best score that is not the maximum.
    const Value in = dict({{"X", kWsmX}, {"w", floats({0.4, 0.3, 0.3})}, {"types", floats({-1, 1, 1})}});
    const Value ws = call(weighted_sum_model, {kWsmX, floats({0.4, 0.3, 0.3}), floats({-1, 1, 1})}).value();
    // Exactly 0, not merely small, for an unaltered weighted sum answer.
    EXPECT_EQ(residual(checked(check_weighted_sum_model, in, ws)), 0.0);
    EXPECT_EQ(residual(checked(check_weighted_sum_model, in, with(ws, "best", fl(2)))), 1.0);
    EXPECT_EQ(residual(checked(check_weighted_sum_model, in, with(ws, "scores", floats({0.695, 0.7})))), 1.0);
    // The gap is measured relative to the score: (0.8667 - 0.86) / 0.8667 = 0.0077, whereas the
    // plain difference would be 0.0067.
    EXPECT_NEAR(residual(checked(check_weighted_sum_model, in, with(ws, "best_score", fl(0.86)))), 0.0077, 1e-4);
    const Value wp = call(weighted_product_model, {kWsmX, floats({0.4, 0.3, 0.3}), floats({-1, 1, 1})}).value();
    EXPECT_LE(residual(checked(check_weighted_product_model, in, wp)), 1e-9);
    // The true scores rounded roughly to two digits, with the order kept, so the check must judge
    // the values and not just the ranking.
    EXPECT_GT(residual(checked(check_weighted_product_model, in, with(wp, "scores", floats({0.69, 0.66, 0.85})))), 1e-9);
    EXPECT_EQ(residual(checked(check_weighted_product_model, dict({{"X", kWsmX}, {"w", floats({0.4, 0.3})}, {"types", floats({-1, 1, 1})}}), wp)), 1.0);

    // TOPSIS: the best score against the largest reported score, a wrong
    // position, a wrong score.
    const Value X = matrix({{1, 1}, {2, 2}});
    const Value tin = dict({{"X", X}, {"w", floats({1, 1})}, {"types", floats({1, 1})}});
    // The genuine answer is scores 0 and 1, best score 1, best position 2; each line below changes
    // one of these outputs.
    const Value tr = call(topsis, {X, floats({1, 1}), floats({1, 1})}).value();
    EXPECT_LE(residual(checked(check_topsis, tin, tr)), 1e-9);
    EXPECT_NEAR(residual(checked(check_topsis, tin, with(tr, "best_score", fl(0.99)))), 0.01, 1e-12);
    EXPECT_EQ(residual(checked(check_topsis, tin, with(tr, "best", fl(1)))), 1.0);
    // Three scores for two alternatives, so the length has to be tested as well as the values.
    EXPECT_EQ(residual(checked(check_topsis, tin, with(tr, "scores", floats({0, 1, 1})))), 1.0);
    EXPECT_GT(residual(checked(check_topsis, tin, with(tr, "scores", floats({0.1, 1})))), 1e-9);

    // Values equal in their first 13 digits, 1e-12 apart as written (one
    // cost criterion, one benefit): the middle alternative scores 1/2 and the
    // check judges the differences as written, while the differences of the
    // normalised doubles are 1e-4 off.
    const Value near = matrix({{1, 5}, {1.000000000001, 5.000000000001}, {1.000000000002, 5.000000000002}});
    // Runs the matrix with both criteria as benefits and then with both as costs, which reverses
    // the ranking.
    for (const Value& types : {floats({1, 1}), floats({-1, -1})}) {
        const Value nin = dict({{"X", near}, {"w", floats({1, 1})}, {"types", types}});
        // The first row holds the smallest values, so it scores 0 when larger is better and 1 when
        // smaller is better.
        const double first = types.as_list().items[0].as_float() > 0 ? 0.0 : 1.0;
        // The earlier answer supplies just the layout of the Dict; scores, best score and best
        // position are all replaced. Benefits give 0, 0.5, 1 with position 3 best, costs give 1,
        // 0.5, 0 with position 1 best.
        Value exact = with(tr, "scores", floats({first, 0.5, 1 - first}));
        exact = with(with(exact, "best_score", fl(1)), "best", fl(first > 0 ? 1 : 3));
        EXPECT_LE(residual(checked(check_topsis, nin, exact)), 1e-9);
        // An error of 9e-5 in the middle score is about the size that rounding the normalised
        // values would cause, so a check working from those doubles could not tell it from the
        // exact 0.5.
        EXPECT_GT(residual(checked(check_topsis, nin, with(exact, "scores", floats({first, 0.50009, 1 - first})))), 1e-9);
    }
}

}  // namespace
}  // namespace qz::opt
