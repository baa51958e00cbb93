// Inventory order quantities, break-even point and linear-demand pricing:
// answers and refusals through the dispatch rows, validation order, answers
// that must not be certified and checks that withhold doctored answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "capability_test_util.h"
#include "checked.h"
#include "dispatch.h"
#include "runtime/rational.h"
#include "topics/inventory.h"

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

// Infinity and NaN feed the refusal cases. They share a table with negative and zero inputs, so
// the tests can show that finiteness is tested before sign.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Value str(const std::string& s) { return rt::new_str(s); }
Value fl(double d) { return Value::flt(d); }
// Builds the list value used for quantity breaks and prices. An empty initializer list gives an
// empty list, which the refusal table uses to reach the price-count rule.
Value floats(std::initializer_list<double> xs) {
    std::vector<Value> v;
    for (double x : xs) v.push_back(fl(x));
    return rt::new_list(std::move(v));
}

// One expected output: exact when tol is 0, else within a relative tol.
struct Out {
    const char* name;
    double value;
    // Leave this at 0 when the expected value must be met to the last bit. The square-root answers
    // set 1e-15, because their last digits depend on the order of the float operations.
    double tol = 0.0;
};

// One solved call: the dispatch key, its named inputs and the expected outputs.
struct AnswerCase {
    const char* key;
    Named in;
    // List the outputs completely and in the order the answer holds them, because expect_answer
    // compares the sequence of names as well as the numbers.
    std::vector<Out> out;
};

// Solves through the dispatch row, then compares names, values and the residual of the row's
// check. A case passes only if the numbers are right and the check also accepts them.
void expect_answer(const AnswerCase& c) {
    Answer a = solve(c.key, c.in);
    // A refusal has no value to read, so the function stops here and prints the error. The fatal
    // assertion leaves this function only, and the caller's loop goes on to the next case.
    ASSERT_TRUE(a.result.ok()) << a.result.error().debug_text();
    std::vector<std::string> names;
    for (const Out& o : c.out) names.emplace_back(o.name);
    // Comparing the whole list of names catches an extra, missing or reordered output, which a
    // lookup by name would not notice.
    EXPECT_EQ(output_names(a.result.value()), names);
    for (const Out& o : c.out) {
        const double got = output(a.result.value(), o.name);
        // NaN is the one double unequal to itself, so this reports a NaN output by name before the
        // numeric comparison.
        EXPECT_TRUE(got == got) << o.name;
        // A zero tolerance selects bitwise-strict comparison, except that 0.0 and -0.0 count as
        // equal. The break-even case with fixed cost -0.0 therefore passes with either sign of
        // zero.
        if (o.tol == 0.0) {
            EXPECT_EQ(got, o.value) << o.name;
        } else {
            // The tolerance scales with the expected value: 1e-15 on a lot size of about 316.23
            // allows an error of about 3.2e-13, a handful of units in the last place.
            EXPECT_NEAR(got, o.value, o.tol * std::fabs(o.value)) << o.name;
        }
    }
    // The same 1e-9 separates accepted from withheld in the tests of the checks below. A NaN
    // residual fails too, since the comparison is then false.
    EXPECT_LE(a.residual, 1e-9);
}

// Compares the error kind and the whole message. Several inputs break two rules at once, so the
// exact text is what proves which rule was tested first.
void expect_refusal(const std::string& key, const Named& in, const std::string& message) {
    Answer a = solve(key, in);
    // Stops before error() is read from a call that succeeded; the key identifies the row.
    ASSERT_FALSE(a.result.ok()) << key;
    EXPECT_EQ(a.result.error().kind, rt::ErrKind::Value);
    EXPECT_EQ(a.result.error().message, message);
}

const Value D1200 = fl(1200);

// ---------------------------------------------------------------------------
// Answers
// ---------------------------------------------------------------------------

TEST(InventoryAnswers, OrderQuantities) {
    // The base schedule, worked by hand. At price 5 the holding cost is 1 and the order quantity
    // sqrt(2 * 5000 * 49 / 1) = 700, costing 25000 + 350 + 350 = 25700. At 4.8 the formula gives
    // about 714, below the break, so 1000 units are ordered: 24000 + 245 + 480 = 24725. At 4.75,
    // 2000 units cost 23750 + 122.5 + 950 = 24822.5. The middle tier wins.
    const Value brk = floats({0, 1000, 2000}), prc = floats({5, 4.8, 4.75});
    const Named disc = {{"D", fl(5000)}, {"S", fl(49)}, {"i_rate", fl(0.2)}, {"breaks", brk}, {"prices", prc}};
    // Returns a copy of the base inputs with one value replaced, so the cases cannot affect one
    // another.
    auto with = [&](const char* k, Value v) {
        Named n = disc;
        // The name must match one of the base inputs; any other name leaves the copy unchanged and
        // the case would then run the base schedule. Cases that need new prices as well write to
        // n[4], so prices must stay the fifth entry of disc.
        for (auto& [name, x] : n)
            if (name == k) x = v;
        return n;
    };
    // The expected values follow from the textbook formulas. For demand 1200, ordering cost 50 and
    // holding cost 3, Q = sqrt(2 * 1200 * 50 / 3) = 200, and the cost is 6 * 50 + 100 * 3 = 600.
    // With production at twice the demand rate only half of each lot piles up, so the lot is
    // sqrt(200000 / 2) and the peak stock half of it. With shortage cost 6, Q grows by sqrt((3 +
    // 6) / 6) to sqrt(60000), a third of it backordered.
    const AnswerCase cases[] = {
        {"eoq", {{"D", D1200}, {"S", fl(50)}, {"H", fl(3)}},
         {{"Q", 200.0}, {"total_cost", 600.0}, {"orders_per_period", 6.0}, {"cycle_time", 1.0 / 6.0}}},
        {"eoq", {{"D", fl(1000)}, {"S", fl(10)}, {"H", fl(0.5)}},
         {{"Q", 200.0}, {"total_cost", 100.0}, {"orders_per_period", 5.0}, {"cycle_time", 0.2}}},
        {"epq_production_lot", {{"D", fl(1000)}, {"P", fl(2000)}, {"S", fl(100)}, {"H", fl(4)}},
         {{"Q", std::sqrt(100000.0), 1e-15},
          {"max_inventory", std::sqrt(100000.0) / 2, 1e-15},
          {"total_cost", std::sqrt(400000.0), 1e-15},
          {"runs_per_period", 1000 / std::sqrt(100000.0), 1e-15}}},
        {"eoq_planned_shortages", {{"D", D1200}, {"S", fl(50)}, {"H", fl(3)}, {"B", fl(6)}},
         {{"Q", std::sqrt(60000.0), 1e-15},
          {"max_backorder", std::sqrt(60000.0) / 3, 1e-15},
          {"max_inventory", 2 * std::sqrt(60000.0) / 3, 1e-15},
          {"total_cost", std::sqrt(240000.0), 1e-15}}},
        {"eoq_quantity_discount", disc, {{"order_quantity", 1000.0}, {"total_cost", 24725.0}, {"unit_price", 4.8}}},
        {"eoq_quantity_discount", with("prices", floats({5, 6.68, 4.75})),
         {{"order_quantity", 2000.0}, {"total_cost", 24822.5}, {"unit_price", 4.75}}},
        {"eoq_quantity_discount", with("breaks", floats({0, 1001, 2000})),
         {{"order_quantity", 1001.0}, {"total_cost", 24725.235244755244}, {"unit_price", 4.8}}},
        {"eoq_quantity_discount", with("breaks", floats({1, 1000, 2000})),
         {{"order_quantity", 1000.0}, {"total_cost", 24725.0}, {"unit_price", 4.8}}},
        {"eoq_quantity_discount", [&] { Named n = with("breaks", floats({0})); n[4].second = floats({5}); return n; }(),
         {{"order_quantity", 700.0}, {"total_cost", 25700.0}, {"unit_price", 5.0}}},
        // The first tier's order quantity is exactly the next break: that
        // break at the same price, and the tie stays with the first tier.
        {"eoq_quantity_discount", [&] { Named n = with("breaks", floats({0, 700})); n[4].second = floats({5, 5}); return n; }(),
         {{"order_quantity", 700.0}, {"total_cost", 25700.0}, {"unit_price", 5.0}}},
        // A price that rises at a break the cheaper tier's order quantity
        // passes: the limit just below the break (36759.8 at 4.9) loses to a
        // later tier's own order quantity, which is then the true optimum.
        {"eoq_quantity_discount", [&] { Named n = with("breaks", floats({0, 10, 20})); n[4].second = floats({5, 4.9, 4.95}); return n; }(),
         {{"order_quantity", std::sqrt(490000.0 / 0.99), 1e-15}, {"total_cost", 25446.491205974635, 1e-15}, {"unit_price", 4.95}}},
        {"eoq_quantity_discount", [&] { Named n = with("breaks", floats({0, 500, 2000})); n[4].second = floats({5, 5.2, 4.75}); return n; }(),
         {{"order_quantity", 2000.0}, {"total_cost", 24822.5}, {"unit_price", 4.75}}},
    };
    for (const AnswerCase& c : cases) {
        // Many cases share a key, so the trace names the row; the failing output and its values
        // tell the case.
        SCOPED_TRACE(c.key);
        expect_answer(c);
    }
}

// No case here sets a tolerance, so every output must be the double nearest to the exact result.
// For example, alpha 0.3 and beta 0.1 must give a price of exactly 1.5, where float division of
// 0.3 by 0.2 gives 1.4999999999999998.
TEST(InventoryAnswers, ExactPricing) {
    // Break-even divides the fixed cost by the margin: 5000 / (25 - 15) = 500. Revenue is greatest
    // at price alpha / (2 beta) = 1000 / 40 = 25. Profit is greatest at (a - cv) / (2b) = 80 / 4 =
    // 20 units, sold at 100 - 2 * 20 = 60, leaving 20 * 40 - 300 = 500. An omitted F_ counts as 0.
    // A fixed cost of 10000 changes neither quantity nor price: the loss of 9200 is a valid
    // answer, as are negative prices.
    const AnswerCase cases[] = {
        {"break_even_point", {{"F_", fl(5000)}, {"p", fl(25)}, {"v", fl(15)}},
         {{"quantity", 500.0}, {"revenue", 12500.0}, {"contribution_margin", 10.0}}},
        {"break_even_point", {{"F_", fl(1200)}, {"p", fl(7.5)}, {"v", fl(4.5)}},
         {{"quantity", 400.0}, {"revenue", 3000.0}, {"contribution_margin", 3.0}}},
        {"break_even_point", {{"F_", fl(1201)}, {"p", fl(7.5)}, {"v", fl(4.5)}},
         {{"quantity", 400.3333333333333}, {"revenue", 3002.5}, {"contribution_margin", 3.0}}},
        // Exact: 10000/49 and 5.88, where floats would give 204.0816326530612
        // and 5.880000000000001.
        {"break_even_point", {{"F_", fl(1200)}, {"p", fl(10.38)}, {"v", fl(4.5)}},
         {{"quantity", 204.08163265306123}, {"revenue", 2118.3673469387754}, {"contribution_margin", 5.88}}},
        {"break_even_point", {{"F_", fl(1200)}, {"p", fl(7.5)}, {"v", fl(6.27)}},
         {{"quantity", 975.609756097561}, {"revenue", 7317.073170731707}, {"contribution_margin", 1.23}}},
        {"break_even_point", {{"F_", fl(10)}, {"p", fl(-1)}, {"v", fl(-2)}},
         {{"quantity", 10.0}, {"revenue", -10.0}, {"contribution_margin", 1.0}}},
        {"break_even_point", {{"F_", fl(-0.0)}, {"p", fl(25)}, {"v", fl(15)}},
         {{"quantity", 0.0}, {"revenue", 0.0}, {"contribution_margin", 10.0}}},
        {"revenue_max_linear_demand", {{"alpha", fl(1000)}, {"beta", fl(20)}},
         {{"price", 25.0}, {"quantity", 500.0}, {"revenue", 12500.0}}},
        {"revenue_max_linear_demand", {{"alpha", fl(600)}, {"beta", fl(3)}},
         {{"price", 100.0}, {"quantity", 300.0}, {"revenue", 30000.0}}},
        {"revenue_max_linear_demand", {{"alpha", fl(1001)}, {"beta", fl(20)}},
         {{"price", 25.025}, {"quantity", 500.5}, {"revenue", 12525.0125}}},
        {"revenue_max_linear_demand", {{"alpha", fl(0.3)}, {"beta", fl(0.1)}},
         {{"price", 1.5}, {"quantity", 0.15}, {"revenue", 0.225}}},
        {"profit_max_linear_demand", {{"a", fl(100)}, {"b", fl(2)}, {"cv", fl(20)}, {"F_", fl(300)}},
         {{"quantity", 20.0}, {"price", 60.0}, {"profit", 500.0}}},
        {"profit_max_linear_demand", {{"a", fl(50)}, {"b", fl(0.5)}, {"cv", fl(10)}},
         {{"quantity", 40.0}, {"price", 30.0}, {"profit", 800.0}}},
        {"profit_max_linear_demand", {{"a", fl(50)}, {"b", fl(0.79)}, {"cv", fl(10)}, {"F_", fl(0)}},
         {{"quantity", 25.31645569620253}, {"price", 30.0}, {"profit", 506.32911392405066}}},
        {"profit_max_linear_demand", {{"a", fl(100)}, {"b", fl(3)}, {"cv", fl(20)}, {"F_", fl(300)}},
         {{"quantity", 13.333333333333334}, {"price", 60.0}, {"profit", 233.33333333333334}}},
        {"profit_max_linear_demand", {{"a", fl(-5)}, {"b", fl(1)}, {"cv", fl(-10)}},
         {{"quantity", 2.5}, {"price", -7.5}, {"profit", 6.25}}},
        {"profit_max_linear_demand", {{"a", fl(100)}, {"b", fl(2)}, {"cv", fl(20)}, {"F_", fl(10000)}},
         {{"quantity", 20.0}, {"price", 60.0}, {"profit", -9200.0}}},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.key);
        expect_answer(c);
    }
}

// ---------------------------------------------------------------------------
// Refusals and validation order
// ---------------------------------------------------------------------------

TEST(InventoryRefusals, MessagesInValidationOrder) {
    // The messages are compared in full, so a change of wording in the solvers must be repeated
    // here.
    const std::string finite = "every input must be a finite number";
    const std::string eoq_msg = "demand, ordering cost and holding cost must all be > 0";
    const std::string epq_msg = "demand, production rate, setup and holding costs must be > 0";
    // The inequality is strict. With demand equal to production, 1 - D/P is 0 and the lot size
    // formula would divide by it, so the case with both rates at 2000 is refused as well.
    const std::string epq_rates = "the production rate must exceed the demand rate";
    const std::string short_msg = "demand, ordering, holding and shortage costs must all be > 0";
    const std::string disc_msg = "demand, ordering cost and holding rate must be > 0";
    const std::string one_price = "give one price per quantity break";
    // Both 0 and 1 are accepted as a start, and OrderQuantities gets the same answer from either.
    // The refused starts are 0.5, -3 and 2.
    const std::string first_break = "the first price break must start at 0 or 1 unit";
    // One message covers two rules: breaks must increase strictly, so 1000 twice is refused, and
    // each price must be positive.
    const std::string increasing = "quantity breaks must increase and prices must be > 0";
    // Given when no order attains the least cost, not whenever a price rises. Prices 5, 5.2, 4.75
    // also rise once, yet OrderQuantities expects an answer for them because the last tier is
    // cheaper than the limit below the rise.
    const std::string rising = "prices must not rise with the order quantity";
    // Equality is refused too: at a price of 4.5 and a variable cost of 4.5 the margin is 0 and no
    // quantity covers the fixed cost.
    const std::string be_price = "the price must exceed the variable cost per unit, otherwise no break-even point exists";
    const std::string rev_msg = "demand q = alpha - beta p needs alpha > 0 and beta > 0";
    const std::string slope = "the demand slope b must be > 0 (price falls as quantity rises)";
    // Equality is refused here as well, since (a - cv) / (2b) would then be an output of 0.
    const std::string intercept =
        "the demand intercept must exceed the marginal cost, otherwise no positive output is profitable";
    // Builds discount inputs with the ordering cost held at 49, since no refusal of this row is
    // provoked through it.
    auto disc = [](Value D, Value i, Value breaks, Value prices) {
        return Named{{"D", D}, {"S", fl(49)}, {"i_rate", i}, {"breaks", breaks}, {"prices", prices}};
    };
    // A valid schedule for the cases whose fault lies in a scalar input or in only one of the two
    // lists.
    const Value brk = floats({0, 1000, 2000}), prc = floats({5, 4.8, 4.75});
    struct Case {
        const char* key;
        Named in;
        std::string message;
    };
    // The tightest rising case has breaks 0 and 700 with prices 5 and 5.0000001. The first tier's
    // order quantity is exactly 700, where the higher price already applies, so its cost of 25700
    // is approached from below but never reached. With equal prices the same schedule is answered
    // in OrderQuantities. For break-even, a fixed cost of -1 together with a price below the
    // variable cost shows that the fixed cost is tested first.
    const Case cases[] = {
        {"eoq", {{"D", D1200}, {"S", fl(50)}, {"H", fl(0)}}, eoq_msg},
        {"eoq", {{"D", fl(-1)}, {"S", fl(50)}, {"H", fl(3)}}, eoq_msg},
        // Finiteness first, also for a negative or a non-number input.
        {"eoq", {{"D", fl(-kInf)}, {"S", fl(50)}, {"H", fl(3)}}, finite},
        {"eoq", {{"D", D1200}, {"S", fl(kNaN)}, {"H", fl(-3)}}, finite},
        {"eoq", {{"D", Value::boolean(true)}, {"S", fl(50)}, {"H", fl(3)}}, finite},
        {"epq_production_lot", {{"D", fl(3000)}, {"P", fl(2000)}, {"S", fl(100)}, {"H", fl(4)}}, epq_rates},
        {"epq_production_lot", {{"D", fl(2000)}, {"P", fl(2000)}, {"S", fl(100)}, {"H", fl(4)}}, epq_rates},
        {"epq_production_lot", {{"D", fl(1000)}, {"P", fl(2000)}, {"S", fl(0)}, {"H", fl(4)}}, epq_msg},
        // The positivity test comes before the rates.
        {"epq_production_lot", {{"D", fl(-5)}, {"P", fl(-10)}, {"S", fl(100)}, {"H", fl(4)}}, epq_msg},
        {"epq_production_lot", {{"D", fl(1000)}, {"P", fl(kInf)}, {"S", fl(0)}, {"H", fl(4)}}, finite},
        {"eoq_planned_shortages", {{"D", D1200}, {"S", fl(50)}, {"H", fl(3)}, {"B", fl(0)}}, short_msg},
        {"eoq_planned_shortages", {{"D", D1200}, {"S", fl(50)}, {"H", fl(3)}, {"B", fl(kNaN)}}, finite},
        {"eoq_quantity_discount", disc(fl(5000), fl(0.2), floats({0.5, 1000, 2000}), prc), first_break},
        {"eoq_quantity_discount", disc(fl(5000), fl(0.2), floats({-3, 1000, 2000}), prc), first_break},
        {"eoq_quantity_discount", disc(fl(5000), fl(0.2), floats({2, 1000, 2000}), prc), first_break},
        {"eoq_quantity_discount", disc(fl(5000), fl(0.2), floats({0, 1000, 1000}), prc), increasing},
        {"eoq_quantity_discount", disc(fl(5000), fl(0.2), brk, floats({5, 0, 4.75})), increasing},
        {"eoq_quantity_discount", disc(fl(5000), fl(0.2), floats({0, 1000}), floats({5})), one_price},
        {"eoq_quantity_discount", disc(fl(5000), fl(0.2), floats({}), floats({})), one_price},
        {"eoq_quantity_discount", disc(fl(5000), fl(0), brk, prc), disc_msg},
        // Ordering of the list tests: lengths, then the first break, then the order.
        {"eoq_quantity_discount", disc(fl(5000), fl(0.2), floats({2, 1, 1}), floats({5})), one_price},
        {"eoq_quantity_discount", disc(fl(5000), fl(0.2), floats({2, 1, 1}), floats({5, 0, 1})), first_break},
        {"eoq_quantity_discount", disc(fl(-kInf), fl(0.2), brk, prc), finite},
        // Orders just below a break where the price rises beat every order
        // size with a least cost (19 units at 4.9 cost 37404.05; 10 units at
        // 4.9 cost 49004.9): there is no best order.
        {"eoq_quantity_discount", disc(fl(5000), fl(0.2), floats({0, 10, 20}), floats({5, 4.9, 100})), rising},
        {"eoq_quantity_discount", disc(fl(5000), fl(0.2), floats({0, 500, 2000}), floats({5, 5.2, 3000})), rising},
        {"eoq_quantity_discount", disc(fl(5000), fl(0.2), floats({0, 700}), floats({5, 5.0000001})), rising},
        // The same schedule in units 1e150 times smaller.
        {"eoq_quantity_discount", disc(fl(5e-147), fl(0.2), floats({0, 1e-149, 2e-149}), floats({5e150, 4.9e150, 1e152})),
         rising},
        {"break_even_point", {{"F_", fl(1200)}, {"p", fl(4)}, {"v", fl(4.5)}}, be_price},
        {"break_even_point", {{"F_", fl(1200)}, {"p", fl(4.5)}, {"v", fl(4.5)}}, be_price},
        {"break_even_point", {{"F_", fl(-1)}, {"p", fl(4)}, {"v", fl(4.5)}}, "fixed cost must be >= 0"},
        {"break_even_point", {{"F_", fl(1200)}, {"p", fl(-kInf)}, {"v", fl(4.5)}}, finite},
        {"revenue_max_linear_demand", {{"alpha", fl(0)}, {"beta", fl(20)}}, rev_msg},
        {"revenue_max_linear_demand", {{"alpha", fl(1000)}, {"beta", fl(-1)}}, rev_msg},
        {"revenue_max_linear_demand", {{"alpha", fl(kNaN)}, {"beta", fl(-1)}}, finite},
        {"profit_max_linear_demand", {{"a", fl(10)}, {"b", fl(2)}, {"cv", fl(20)}}, intercept},
        {"profit_max_linear_demand", {{"a", fl(20)}, {"b", fl(2)}, {"cv", fl(20)}}, intercept},
        // The slope is tested before the intercept.
        {"profit_max_linear_demand", {{"a", fl(10)}, {"b", fl(0)}, {"cv", fl(20)}}, slope},
        {"profit_max_linear_demand", {{"a", fl(100)}, {"b", fl(2)}, {"cv", fl(20)}, {"F_", fl(kInf)}}, finite},
    };
    for (const Case& c : cases) {
        // The message is part of the trace because a key such as eoq_quantity_discount appears in
        // many rows of the table.
        SCOPED_TRACE(std::string(c.key) + ": " + c.message);
        expect_refusal(c.key, c.in, c.message);
    }
}

// ---------------------------------------------------------------------------
// Checks
// ---------------------------------------------------------------------------

struct DoctorCase {
    // The read and unread lists of a case should together name all outputs of this key. If a check
    // starts or stops reading an output, its name has to move to the other list.
    const char* key;
    Named in;
    std::vector<std::string> read;    // outputs the check tests
    std::vector<std::string> unread;  // outputs it leaves alone
};

// Every output the check reads, moved by a relative 1e-6, is withheld; an
// output it leaves alone does not change the residual.
void expect_doctored_withheld(const DoctorCase& c) {
    // Takes the check from the dispatch row, so that the function under test is the one wired to
    // this key.
    const DispatchRow* row = find_dispatch_row(c.key);
    // The genuine answer supplies the values to alter, and its residual is the baseline for the
    // outputs the check does not read.
    Answer a = solve(c.key, c.in);
    ASSERT_TRUE(a.result.ok());
    const Value& good = a.result.value();
    const Value inputs = dict_of(c.in);
    for (const std::string& name : c.read) {
        SCOPED_TRACE(name);
        const double v = output(good, name);
        // Scaling cannot move a zero, so a zero output is shifted by an absolute 1e-6 instead.
        const double moved = v == 0.0 ? 1e-6 : v * (1 + 1e-6);
        // Cost is flat around the optimum: moving the plain order quantity by a relative 1e-6
        // raises the cost by only about 5e-13 of itself. A check that looked at nothing but the
        // cost of the reported quantity would let the moved one pass the 1e-9 bound.
        EXPECT_GT(residual_of(checked(row->check, inputs, with_output(good, name, fl(moved)))), 1e-9);
    }
    for (const std::string& name : c.unread) {
        SCOPED_TRACE(name);
        const double v = output(good, name);
        // The change is large, for example a cycle time of 1/6 becomes 1.25, and the residuals
        // must be equal exactly. Even a slight influence of the output on the check therefore
        // fails the test.
        EXPECT_EQ(residual_of(checked(row->check, inputs, with_output(good, name, fl(v * 1.5 + 1)))), a.residual);
    }
}

TEST(InventoryChecks, WithholdDoctoredAnswers) {
    // The unread outputs are as much a part of the expectation as the read ones: for break-even
    // only the quantity is tested, so altered revenue or margin leaves the residual as it was.
    const DoctorCase cases[] = {
        {"eoq", {{"D", D1200}, {"S", fl(50)}, {"H", fl(3)}}, {"Q", "total_cost", "orders_per_period"}, {"cycle_time"}},
        {"epq_production_lot", {{"D", fl(1000)}, {"P", fl(2000)}, {"S", fl(100)}, {"H", fl(4)}},
         {"Q", "max_inventory", "total_cost"}, {"runs_per_period"}},
        {"eoq_planned_shortages", {{"D", D1200}, {"S", fl(50)}, {"H", fl(3)}, {"B", fl(6)}},
         {"Q", "max_backorder", "max_inventory", "total_cost"}, {}},
        {"eoq_quantity_discount",
         {{"D", fl(5000)}, {"S", fl(49)}, {"i_rate", fl(0.2)}, {"breaks", floats({0, 1000, 2000})}, {"prices", floats({5, 4.8, 4.75})}},
         {"order_quantity", "total_cost", "unit_price"}, {}},
        {"break_even_point", {{"F_", fl(5000)}, {"p", fl(25)}, {"v", fl(15)}}, {"quantity"}, {"revenue", "contribution_margin"}},
        {"revenue_max_linear_demand", {{"alpha", fl(1000)}, {"beta", fl(20)}}, {"price", "revenue"}, {"quantity"}},
        {"profit_max_linear_demand", {{"a", fl(100)}, {"b", fl(2)}, {"cv", fl(20)}, {"F_", fl(300)}},
         {"quantity", "profit"}, {"price"}},
    };
    for (const DoctorCase& c : cases) {
        SCOPED_TRACE(c.key);
        expect_doctored_withheld(c);
    }
}

TEST(InventoryChecks, QuantityDiscountCandidates) {
    const Named in = {{"D", fl(5000)}, {"S", fl(49)}, {"i_rate", fl(0.2)}, {"breaks", floats({0, 1000, 2000})},
                      {"prices", floats({5, 4.8, 4.75})}};
    // Puts together an answer from any quantity, cost and price, including combinations the solver
    // would not return, and gives the residual of the check on the base schedule.
    auto residual = [&](double q, double tc, double p) {
        Value r = rt::new_dict({{str("order_quantity"), fl(q)}, {str("total_cost"), fl(tc)}, {str("unit_price"), fl(p)}});
        return residual_of(checked(check_eoq_quantity_discount, dict_of(in), r));
    };
    // 1000 units at 4.8 cost 24000 + 245 + 480 = 24725, the optimum, so there is nothing left
    // over. The next case is a consistent but dearer answer, off by 97.5 in 24822.5, or about
    // 0.0039.
    EXPECT_EQ(residual(1000, 24725, 4.8), 0.0);
    // A dearer tier reported at its own cost: the cheaper candidate withholds it.
    EXPECT_NEAR(residual(2000, 24822.5, 4.75), (24822.5 - 24725) / 24822.5, 1e-15);
    EXPECT_EQ(residual(1000, 24725, 4.9), 1.0);       // a price not in the list
    EXPECT_EQ(residual(999, 24725, 4.8), 1.0);        // below the tier's minimum
    // A quantity short of the break by a relative 1e-13 still counts as belonging to the tier, so
    // rounding in the last digits is not punished like the 999 units above.
    EXPECT_LE(residual(1000 - 1e-10, 24725, 4.8), 1e-9);
    // Orders just below a break where the price rises: 10 units at 4.9 is
    // beaten by 19 units at the same price, which the check must see.
    const Named rising = {{"D", fl(5000)}, {"S", fl(49)}, {"i_rate", fl(0.2)}, {"breaks", floats({0, 10, 20})},
                          {"prices", floats({5, 4.9, 100})}};
    // The cost is right for what is reported: 24500 for the goods, 24500 for 500 orders and 4.9
    // for holding. Only a comparison with other quantities can expose it.
    Value wrong = rt::new_dict({{str("order_quantity"), fl(10)}, {str("total_cost"), fl(49004.9)}, {str("unit_price"), fl(4.9)}});
    // Against 37404.05 for 19 units the gap is 11600.85 / 49004.9, about 0.237, hence the bound of
    // 0.2.
    EXPECT_GT(residual_of(check_eoq_quantity_discount(dict_of(rising), wrong)), 0.2);
    // A check that raises (a missing output) is not a residual.
    EXPECT_FALSE(checked(check_eoq_quantity_discount, dict_of(in), rt::new_dict({{str("total_cost"), fl(1)}})).ok());
}

TEST(InventoryChecks, WorkBudgetStopsTheTierSearch) {
    // The limit is an absolute step count and earlier work has already advanced the counter, so
    // the allowance of 20 steps is added to its present value.
    rt::set_work_limit(rt::tl_work_budget.steps + 20);
    Answer a = solve("eoq_quantity_discount", {{"D", fl(5000)}, {"S", fl(49)}, {"i_rate", fl(0.2)},
                                               {"breaks", floats({0, 1000, 2000})}, {"prices", floats({5, 4.8, 4.75})}});
    // The limit and the exhausted state are cleared before the assertions. A failing ASSERT
    // returns from the test at once and would otherwise leave both in force for later tests.
    rt::clear_work_limit();
    rt::reset_work_exhausted();
    ASSERT_FALSE(a.result.ok());
    // Running out of budget is reported as unsupported, which keeps it apart from the Value errors
    // that invalid inputs give.
    EXPECT_EQ(a.result.error(), rt::PyError::unsupported("work limit"));
}

}  // namespace
}  // namespace qz::opt
