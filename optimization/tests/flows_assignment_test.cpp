// The assignment capabilities: optimum, tie-breaks, uniqueness verdict and
// potentials of the Hungarian method in both senses, the refusals, the
// duality check against doctored answers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "capability_test_util.h"
#include "checked.h"
#include "runtime/num.h"
#include "runtime/value.h"
#include "topics/flows.h"

namespace qz::opt {
namespace {

using rt::Kind;
using rt::Value;
using captest::residual;
using captest::with;

// Answers and refusals both come back as one line of text, so a single string comparison pins the
// entry order, the names, the float format and the error kind.
std::string outcome(const rt::PyResult& r) { return captest::result_text(r, captest::FloatText::Repr); }

Value fl(double d) { return Value::flt(d); }
Value str(const char* s) { return rt::new_str(s); }

// "9 2 7; 6 4 3" -> a List of rows of Floats.
Value matrix(const std::string& text) {
    std::vector<Value> rows;
    std::istringstream lines(text);
    std::string line;
    // Rows keep their own lengths, so "1 2; 3" builds a ragged matrix, which the refusal cases
    // rely on.
    while (std::getline(lines, line, ';')) {
        std::vector<Value> row;
        std::istringstream words(line);
        // Words go through strtod, which also reads "inf" as infinity.
        std::string w;
        while (words >> w) row.push_back(fl(std::strtod(w.c_str(), nullptr)));
        rows.push_back(rt::new_list(std::move(row)));
    }
    return rt::new_list(std::move(rows));
}
// Cell (i, j) holds fill + (7i + 3j) mod 11, so entries run from fill to fill + 10; with fill 0.5,
// cell (1, 2) is 0.5 + 13 mod 11 = 2.5. For n = 12 rows 0 and 11 are equal, so exchanging their
// columns leaves a total unchanged and the optimum is tied.
Value square(int n, double fill) {
    std::vector<Value> rows;
    for (int i = 0; i < n; ++i) {
        std::vector<Value> row;
        for (int j = 0; j < n; ++j) row.push_back(fl(fill + (i * 7 + j * 3) % 11));
        rows.push_back(rt::new_list(std::move(row)));
    }
    return rt::new_list(std::move(rows));
}

rt::PyResult solve(const Value& C, bool maximise) {
    const Value args[] = {C, Value::boolean(maximise)};
    return solve_assignment(args);
}

// The sense is no part of the inputs; the check receives it as a separate flag.
Value inputs(const Value& C) { return rt::new_dict({{str("C"), C}}); }

// Columns are numbered from 1 and the potentials add up to the optimum. The worked minimum takes 2
// + 6 + 1 = 9, and its potentials give 14 - 5 = 9; the maximum takes 7 + 6 + 8 = 21, from 19 + 2.
TEST(Assignment, AnswersInBothSenses) {
    const char* worked = "9 2 7; 6 4 3; 5 8 1";
    struct Case {
        const char* C;
        bool maximise;
        const char* expected;
    };
    // A tie changes the entry's name to assignment_example and the verdict to 'no'. In the third
    // case 2 + 3 + 5 and 2 + 7 + 1 both give 10; in the fourth 10 + 3 + 8 and 7 + 6 + 8 both give
    // 21.
    const Case cases[] = {
        {worked, false,
         "min_cost=9.0 assignment=[2, 1, 3] assignment_unique='yes' dual_u=[4.0, 6.0, 4.0] dual_v=[0.0, -2.0, -3.0]"},
        {worked, true,
         "max_value=21.0 assignment=[3, 1, 2] assignment_unique='yes' dual_u=[7.0, 4.0, 8.0] dual_v=[2.0, 0.0, 0.0]"},
        {"9 2 7; 7 4 3; 5 8 1", false,
         "min_cost=10.0 assignment_example=[2, 3, 1] assignment_unique='no' dual_u=[5.0, 7.0, 5.0] "
         "dual_v=[0.0, -3.0, -4.0]"},
        {"10 2 7; 6 4 3; 5 8 1", true,
         "max_value=21.0 assignment_example=[1, 3, 2] assignment_unique='no' dual_u=[7.0, 3.0, 7.0] "
         "dual_v=[3.0, 1.0, 0.0]"},
        {"5", false, "min_cost=5.0 assignment=[1] assignment_unique='yes' dual_u=[5.0] dual_v=[0.0]"},
        {"5", true, "max_value=5.0 assignment=[1] assignment_unique='yes' dual_u=[5.0] dual_v=[0.0]"},
        {"1 1; 1 1", false,
         "min_cost=2.0 assignment_example=[1, 2] assignment_unique='no' dual_u=[1.0, 1.0] dual_v=[0.0, 0.0]"},
        {"1 1; 1 1", true,
         "max_value=2.0 assignment_example=[1, 2] assignment_unique='no' dual_u=[1.0, 1.0] dual_v=[0.0, 0.0]"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.C) + (k.maximise ? " max" : " min"));
        EXPECT_EQ(outcome(solve(matrix(k.C), k.maximise)), k.expected);
    }
    // Short forms: the optimum and the verdict.
    struct Brief {
        const char* C;
        bool maximise;
        const char* prefix;
    };
    // The tied decimal matrix also pins the tie-break, which names [1, 2] for the minimum and [2,
    // 1] for the maximum.
    const Brief briefs[] = {
        {"1 2; 2 1", false, "min_cost=2.0 assignment=[1, 2] assignment_unique='yes'"},
        {"1 2; 2 1", true, "max_value=4.0 assignment=[2, 1] assignment_unique='yes'"},
        // 0.1 is one tenth exactly, so both diagonals total 0.5.
        {"0.1 0.2; 0.3 0.4", false, "min_cost=0.5 assignment_example=[1, 2] assignment_unique='no'"},
        {"0.1 0.2; 0.3 0.4", true, "max_value=0.5 assignment_example=[2, 1] assignment_unique='no'"},
    };
    for (const Brief& k : briefs) {
        SCOPED_TRACE(k.C);
        // The text is cut to the prefix's length before the comparison, so the potentials that
        // follow are left unchecked here.
        const std::string got = outcome(solve(matrix(k.C), k.maximise));
        EXPECT_EQ(got.substr(0, std::string(k.prefix).size()), k.prefix);
    }
}

TEST(Assignment, Refusals) {
    const std::string square_msg =
        "error: Value(\"give a square matrix with at most 12 rows (add dummy rows or columns of zeros for an "
        "unbalanced problem)\")";
    // The other three cells are valid numbers and the shape is 2 x 2, so the Bool alone causes the
    // refusal.
    std::vector<Value> bool_row = {Value::boolean(true), fl(1)};
    // The shape message covers a 2 x 3 matrix, 13 rows (one past the limit), no rows at all and
    // rows of unequal length.
    const std::pair<Value, std::string> cases[] = {
        {matrix("9 2 7; 6 4 3"), square_msg},
        {square(13, 0), square_msg},
        {rt::new_list({}), square_msg},
        {matrix("1 2; 3"), square_msg},
        // Every row is measured before the verdict: a row without a length is an error.
        {rt::new_list({rt::new_list({fl(1)}), fl(3)}), "error: Type(\"object has no len()\")"},
        {rt::new_list({rt::new_list(bool_row), matrix("1 2").as_list().items[0]}), "error: Value(\"expected a number\")"},
        {matrix("1 inf; 2 3"), "error: Value(\"every number must be finite\")"},
    };
    for (bool maximise : {false, true})
        for (const auto& [C, expected] : cases) EXPECT_EQ(outcome(solve(C, maximise)), expected);
    // Twelve rows are answered (and certified).
    for (bool maximise : {false, true}) {
        // Twelve is the largest size accepted. The fill is deterministic, so building the matrix
        // again for the check gives the same numbers.
        rt::PyResult r = solve(square(12, 0.5), maximise);
        ASSERT_TRUE(r.ok()) << r.error().debug_text();
        EXPECT_LE(residual(checked(check_assignment, inputs(square(12, 0.5)), r.value(), maximise)), 1e-9);
    }
}

// Starts from a correct answer and spoils one entry at a time, so a residual above the tolerance
// can be traced to that entry. The tests index the answer by position: optimum, assignment,
// verdict, dual_u, dual_v.
TEST(Assignment, CheckWithholdsDoctoredAnswers) {
    const Value C = matrix("9 2 7; 6 4 3; 5 8 1");
    for (bool maximise : {false, true}) {
        SCOPED_TRACE(maximise ? "max" : "min");
        rt::PyResult r = solve(C, maximise);
        ASSERT_TRUE(r.ok());
        const Value good = r.value();
        const Value in = inputs(C);
        EXPECT_EQ(residual(checked(check_assignment, in, good, maximise)), 0.0);
        // Read under the other name just the same.
        std::vector<std::pair<Value, Value>> items = good.as_dict().items;
        // The items are a copy, so the original answer keeps its name for the cases below.
        items[1].first = str("assignment_example");
        EXPECT_EQ(residual(checked(check_assignment, in, rt::new_dict(items), maximise)), 0.0);
        // A repeated column: 1.0 even with the right optimum and potentials.
        EXPECT_EQ(residual(checked(check_assignment, in, with(good, "assignment", rt::new_list({Value::integer(2), Value::integer(2), Value::integer(3)})), maximise)), 1.0);
        // Two columns for three rows.
        EXPECT_EQ(residual(checked(check_assignment, in, with(good, "assignment", rt::new_list({Value::integer(1), Value::integer(2)})), maximise)), 1.0);
        // Column 4 lies outside 1..3.
        EXPECT_EQ(residual(checked(check_assignment, in, with(good, "assignment", rt::new_list({Value::integer(1), Value::integer(2), Value::integer(4)})), maximise)), 1.0);
        // A potential moved past a cell bound (down for a maximum, up for a minimum).
        std::vector<Value> u = good.as_dict().items[3].second.as_list().items;
        // For the minimum u[0] goes from 4 to 5, and 5 - 2 = 3 exceeds the cost 2 of cell (1, 2).
        // For the maximum it goes from 7 to 6, and 6 + 2 = 8 falls below the 9 of cell (1, 1).
        u[0] = fl(u[0].as_float() + (maximise ? -1 : 1));
        EXPECT_GT(residual(checked(check_assignment, in, with(good, "dual_u", rt::new_list(u)), maximise)), 1e-9);
        // The claimed optimum is one better than can be reached: 22 instead of 21, or 8 instead of
        // 9.
        EXPECT_GT(residual(checked(check_assignment, in, with(good, maximise ? "max_value" : "min_cost", fl(maximise ? 22 : 8)), maximise)), 1e-9);
    }
    // The flag decides which optimum is read: a minimum checked as a maximum fails.
    rt::PyResult r = solve(C, false);
    // The answer carries min_cost and no max_value, so the check ends in an error, not in a
    // residual.
    EXPECT_FALSE(checked(check_assignment, inputs(C), r.value(), true).ok());
    // Scale: a matrix below 1 measures bound violations against 1.0.
    const Value small = matrix("0.1 0.2; 0.3 0.4");
    rt::PyResult rs = solve(small, false);
    ASSERT_TRUE(rs.ok());
    EXPECT_LE(residual(checked(check_assignment_min_cost, inputs(small), rs.value())), 1e-15);
    std::vector<Value> v = rs.value().as_dict().items[4].second.as_list().items;
    // The largest entry is 0.4, so dividing the 0.01 violation by it would give 0.025; the
    // expected 0.01 shows the divisor is 1.0.
    v[0] = fl(v[0].as_float() + 0.01);
    EXPECT_NEAR(residual(checked(check_assignment_min_cost, inputs(small), with(rs.value(), "dual_v", rt::new_list(v)))), 0.01, 1e-12);
}

TEST(Assignment, UniquenessProbesCountAgainstTheWorkBudget) {
    const Value C = square(12, 0);
    // The core works on exact rationals; the entries are whole numbers from 0 to 10, so converting
    // them from doubles loses nothing.
    ExactMatrix M;
    for (const Value& row : C.as_list().items) {
        std::vector<rt::Rational> r;
        for (const Value& x : row.as_list().items) r.emplace_back(x.as_float());
        M.push_back(std::move(r));
    }
    // The step counter keeps running across calls, so a cost is the difference of two readings.
    // The core's result is dropped because its step count is all that is needed.
    const uint64_t start = rt::work_steps();
    hungarian_core(M);
    const uint64_t one_solve = rt::work_steps() - start;
    const uint64_t before = rt::work_steps();
    ASSERT_TRUE(solve(C, false).ok());
    const uint64_t whole = rt::work_steps() - before;
    // Each uniqueness probe is a full solve, charged like the first.
    EXPECT_GT(whole, 2 * one_solve);
    // The limit is a reading of the running counter, not an allowance. One step less than the same
    // solve just used must make it run out.
    rt::set_work_limit(rt::work_steps() + whole - 1);
    rt::PyResult r = solve(C, false);
    // The limit and its exhausted flag are global state, so both are cleared before the
    // assertions, which may leave the test early.
    rt::clear_work_limit();
    rt::reset_work_exhausted();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), rt::PyError::unsupported("work limit"));
}

}  // namespace
}  // namespace qz::opt
