// The figure builder against a fake capability through the solve seam: a
// quadratic f(x) = a x^2 + b x + c and its optimum, with a clock that never
// moves, so that every figure is deterministic.
#include "figures/builder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <cmath>
#include <limits>
#include <thread>

#include "figures/bars.h"
#include "figures/context.h"
#include "figures/curves.h"
#include "figures/lists.h"
#include "figures/readers.h"
#include "figures/svg.h"

namespace qz::figures::testing {
namespace {

constexpr uint64_t kNoLimit = std::numeric_limits<uint64_t>::max();

// A work counter that the fake solves charge, with the runtime's meaning.
struct CountingWork final : WorkCounter {
    uint64_t count = 0;
    uint64_t limit = kNoLimit;
    bool hit = false;
    uint64_t steps() const override { return count; }
    void set_limit(uint64_t l) override { limit = l; }
    void clear_limit() override { limit = kNoLimit; }
    bool limit_hit() const override { return hit; }
    void clear_limit_hit() override { hit = false; }
    // Adds the whole cost at once, so the count can end well past the limit, and a solve that goes
    // over still reports everything it took.
    void charge(uint64_t n) {
        count += n;
        if (count > limit) hit = true;
    }
};

// The kind stays "number" for every input built here; the type is what tells choices, vectors and
// texts apart.
core::InputSpec number_input(std::string symbol, std::string meaning, std::string type = "number") {
    core::InputSpec s;
    s.symbol = std::move(symbol);
    s.kind = "number";
    s.meaning = std::move(meaning);
    s.type = std::move(type);
    return s;
}

core::Pack quadratic_pack() {
    core::Pack pack;
    core::Procedure p;
    p.key = "quadratic_optimum";
    // Names the output that the figures treat as the main answer; it has to match a name that
    // quadratic_answer gives.
    p.primary = "f_opt";
    p.inputs = {number_input("a", "coefficient of x^2"), number_input("b", "coefficient of x"),
                number_input("c", "constant term")};
    core::InputSpec goal = number_input("goal", "minimum, maximum or optimum (default optimum)", "choice");
    // Optional, and the requests in these tests leave it out, so it yields no sweep candidate.
    goal.required = false;
    goal.choices = {"minimum", "maximum", "optimum"};
    p.inputs.push_back(goal);
    for (const auto& [symbol, meaning] : std::vector<std::pair<std::string, std::string>>{
             {"x_opt", "x at the optimum"}, {"f_opt", "optimal value f(x*)"}, {"type", "minimum (a > 0) or maximum (a < 0)"}}) {
        core::OutputSpec o;
        // Meanings are found by symbol, so these three symbols must equal the value names in
        // quadratic_answer.
        o.symbol = symbol;
        o.kind = "number";
        o.meaning = meaning;
        p.outputs.push_back(o);
    }
    pack.procedures.push_back(std::move(p));
    return pack;
}

core::InputValue text_value(std::string s) {
    core::InputValue v;
    v.data = std::move(s);
    return v;
}
core::InputValue float_value(double d) {
    core::InputValue v;
    v.data = d;
    return v;
}

// Reads an input as the fake solver sees it. Going through input_text and the unit parser lets one
// function handle both the doubles of a request and the texts that a sweep puts in their place. A
// missing or unreadable input gives NaN.
double read_number(const core::NamedInputs& inputs, std::string_view name) {
    for (const auto& [n, v] : inputs)
        if (n == name) {
            const auto t = input_text(v);
            const auto r = t ? parse_number_unit(*t) : std::nullopt;
            return r ? r->first : std::nan("");
        }
    return std::nan("");
}

// The closed form stands in for the solver. For a = 2, b = -8, c = 3 the optimum is at x = 8 / 4 =
// 2 with f = 3 - 64 / 8 = -5, the values that the captions are checked against.
core::SolveResult quadratic_answer(double a, double b, double c) {
    core::SolveResult r;
    // With a = 0 both formulas below would divide by zero, so the answer is InvalidInput and
    // carries no values.
    if (!(a != 0) || std::isnan(b) || std::isnan(c)) {
        r.outcome = qz::core::Outcome::InvalidInput;
        return r;
    }
    r.outcome = qz::core::Outcome::Solved;
    const double x = -b / (2 * a);
    const double f = c - b * b / (4 * a);
    r.values.push_back({"x_opt", json::Value::number(x), ""});
    r.values.push_back({"f_opt", json::Value::number(f), ""});
    r.values.push_back({"type", json::Value::string(a > 0 ? "minimum" : "maximum"), ""});
    return r;
}

// Stands for a solve that was stopped part way: an outcome other than Solved, and no values.
core::SolveResult outcome_result_for_test() {
    core::SolveResult r;
    r.outcome = qz::core::Outcome::InternalError;
    return r;
}

// The fake engine: every solve charges 500 steps and, when asked, takes some
// real time; the clock is fixed unless the rig uses the real one.
struct Rig {
    // Budgets made by this rig keep a pointer to the pack, so the rig has to live longer than they
    // do.
    core::Pack pack = quadratic_pack();
    CountingWork work;
    int solves = 0;
    // The inputs of each solve in call order. The probing tests read from it which values were
    // tried and when.
    std::vector<core::NamedInputs> seen;
    std::chrono::milliseconds solve_time{0};
    bool real_clock = false;

    // The returned closures refer to this rig, so it must not be moved or destroyed while they are
    // in use.
    BudgetSeams seams() {
        BudgetSeams s;
        s.work = &work;
        // A clock that stands still means no time ever passes for the budget, so the number of
        // points cannot depend on the machine. With real_clock the seam stays empty and the budget
        // uses its own clock.
        if (!real_clock) s.clock = [] { return uint64_t{1000}; };
        s.solve = [this](const core::Pack*, std::string_view, const core::NamedInputs& inputs,
                         const std::optional<std::string>&) {
            ++solves;
            seen.push_back(inputs);
            work.charge(500);
            // Real sleeping matters together with real_clock; the fixed clock would not notice it.
            if (solve_time.count() > 0) std::this_thread::sleep_for(solve_time);
            return quadratic_answer(read_number(inputs, "a"), read_number(inputs, "b"), read_number(inputs, "c"));
        };
        return s;
    }
    SweepBudget budget() { return SweepBudget::create(std::nullopt, std::nullopt, &pack, "quadratic_optimum", std::nullopt, seams()); }
};

core::NamedInputs abc(double a, double b, double c) {
    return {{"a", float_value(a)}, {"b", float_value(b)}, {"c", float_value(c)}};
}

// Fills a context by hand for tests that call planning and plotting directly. The order counts:
// the series are chosen from the values and the primary output, and the answer line is then
// written from the values and those series.
FigureContext quadratic_context(const core::Pack& pack, const core::NamedInputs& request) {
    FigureContext ctx;
    ctx.values = answer_values(pack, "quadratic_optimum",
                               quadratic_answer(read_number(request, "a"), read_number(request, "b"), read_number(request, "c")));
    ctx.primary = "f_opt";
    ctx.series = context_series(ctx.values, ctx.primary);
    ctx.text_output = context_text_output(ctx.values);
    ctx.answer_line = context_answer_line(ctx.values, ctx.primary, ctx.series);
    ctx.inputs = figure_inputs(pack, "quadratic_optimum");
    ctx.request = request;
    return ctx;
}

// ---- sweep values ----------------------------------------------------------

SweepInput scalar(double v, bool integer = false) {
    SweepInput s;
    // Named b so that a sweep of it reaches the coefficient that the fake solver reads; tests that
    // sweep something else overwrite the name.
    s.name = "b";
    s.label = "coefficient of x";
    s.value = v;
    s.integer = integer;
    return s;
}

TEST(FigureSweepValues, BisectionOrderCoversTheRangeFirst) {
    // Both ends come first, then the middle, then the middles of the halves. A sweep that runs out
    // of budget early has thus already covered the whole range coarsely.
    EXPECT_EQ(bisection_order(5), (std::vector<size_t>{0, 4, 2, 1, 3}));
    EXPECT_EQ(bisection_order(2), (std::vector<size_t>{0, 1}));
    EXPECT_EQ(bisection_order(1), (std::vector<size_t>{0}));
    EXPECT_TRUE(bisection_order(0).empty());
    std::vector<size_t> all = bisection_order(41);
    // Sorting must give back 0 to 40, which proves that no index is skipped or repeated.
    std::sort(all.begin(), all.end());
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], i);
}

TEST(FigureSweepValues, RangesAndGrids) {
    const SweepInput three = scalar(3, true);
    // Around 3 the range stops at 0 instead of going negative, whereas around 12 below it runs
    // from -8 to 32.
    EXPECT_EQ(sweep_range(three), (std::pair<double, double>{0, 7}));
    // The range holds eight integers, fewer than the 41 points asked for, so all are used. With
    // three points the step is 3 and the upper end 7 is not reached.
    EXPECT_EQ(sweep_values(three, 41), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(sweep_values(three, 3), (std::vector<double>{0, 3, 6}));

    const SweepInput twelve = scalar(12, true);
    EXPECT_EQ(sweep_range(twelve), (std::pair<double, double>{-8, 32}));
    const std::vector<double> grid = sweep_values(twelve, 41);
    // From -8 to 32 there are exactly 41 integers, so the grid has no gaps and includes both ends.
    ASSERT_EQ(grid.size(), 41u);
    EXPECT_EQ(grid.front(), -8);
    EXPECT_EQ(grid.back(), 32);

    SweepInput pinned = scalar(5, true);
    pinned.has_min = pinned.has_max = true;
    // Equal bounds would leave a range of no width. It is widened upward past the stated maximum,
    // by 4 for integers and by 1 for real numbers.
    pinned.min = pinned.max = 5;
    EXPECT_EQ(sweep_range(pinned), (std::pair<double, double>{5, 9}));
    pinned.integer = false;
    EXPECT_EQ(sweep_range(pinned), (std::pair<double, double>{5, 6}));

    // Zero has no size to scale a range by, so fixed widths apply: 1 on either side, or 3 when
    // wide.
    EXPECT_EQ(sweep_range(scalar(0)), (std::pair<double, double>{-1, 1}));
    SweepInput wide = scalar(0);
    wide.wide = true;
    EXPECT_EQ(sweep_range(wide), (std::pair<double, double>{-3, 3}));
    // The half width is three quarters of the size of the value: 4 x 0.75 = 3, with the ends in
    // rising order for a negative value too.
    EXPECT_EQ(sweep_range(scalar(-4)), (std::pair<double, double>{-7, -1}));
}

TEST(FigureSweepValues, UserValueJoinsTheGridOnce) {
    // The grid is 0.25, 1 and 1.75. The value misses 1 by 1e-13, which counts as the same point,
    // so no near duplicate is added.
    SweepInput s = scalar(1.0 + 1e-13);
    const std::vector<double> xs = sweep_values(s, 3);  // 0.25 .. 1.75 holds 1.0 within tolerance
    EXPECT_EQ(xs.size(), 3u);
    // The four grid values around 0.9 do not include 0.9 itself, so it is inserted as a fifth.
    s.value = 0.9;
    EXPECT_EQ(sweep_values(s, 4).size(), 5u);
    SweepInput stepped = scalar(4);
    // A given step replaces the usual range: five values, 0.5 apart, centred on 4.
    stepped.step = 0.5;
    EXPECT_EQ(sweep_values(stepped, 5), (std::vector<double>{3, 3.5, 4, 4.5, 5}));
}

// A sweep of b where f_opt never moves and only the text output does.
std::optional<FigureContent> text_only_curve(int buckets) {
    Rig rig;
    BudgetSeams seams = rig.seams();
    // Replaces the rig's solve. The coefficients are fixed at 2, -8 and 3, so f_opt stays at -5
    // whatever b is, and just the text depends on b.
    seams.solve = [buckets](const core::Pack*, std::string_view, const core::NamedInputs& inputs,
                            const std::optional<std::string>&) {
        core::SolveResult r = quadratic_answer(2, -8, 3);
        const double b = read_number(inputs, "b");
        // Divides the swept range of b, -14 to -2, into equal buckets. With two of them, b = -8
        // gives 6 / 12 x 2 = 1, the second bucket. The clamp keeps the upper end, which would
        // compute as bucket 2, in the last one.
        const int k = std::clamp(static_cast<int>((b + 14) / 12 * buckets), 0, buckets - 1);
        // Index 2 is the type entry, following the order in which quadratic_answer adds its
        // values.
        r.values[2].value = json::Value::string(buckets == 2 ? (k == 0 ? "maximum" : "minimum") : "t" + std::to_string(k));
        return r;
    };
    FigureContext ctx = quadratic_context(rig.pack, abc(2, -8, 3));
    SweepBudget budget =
        SweepBudget::create(std::nullopt, std::nullopt, &rig.pack, "quadratic_optimum", std::nullopt, std::move(seams));
    // Seeding takes the place of a base solve, so plotting can start at once with a known cost per
    // solve.
    budget.seed(500);
    SweepInput b = scalar(-8);
    // Planning normally fills in the series and the text output; this helper calls the plot
    // directly and has to set both.
    b.series = ctx.series;
    b.text_output = "type";
    return plot_over_range(budget, ctx, b, 21);
}

TEST(FigureCurves, FlatCurvesWithChangingTextsDrawBandsOnly) {
    const std::optional<FigureContent> bands = text_only_curve(2);
    ASSERT_TRUE(bands);
    // The last bracket reads as a unit and is stripped.
    EXPECT_EQ(bands->title, "Minimum (a > 0) or maximum as coefficient of x varies");
    // The texts are listed in the order in which the sweep meets them, with "maximum" at the low
    // end of b.
    EXPECT_NE(bands->caption.find(" Shaded by minimum (a > 0) or maximum (a < 0): maximum, minimum."), std::string::npos)
        << bands->caption;
    EXPECT_EQ(bands->caption.find("Marked"), std::string::npos);
    EXPECT_EQ(bands->body.find("<path class=\"qzp-c\""), std::string::npos) << "no curve for a flat value";
    EXPECT_FALSE(text_only_curve(5)) << "five texts are no bands, and the value is flat";
}

// ---- probing ---------------------------------------------------------------

// The swept values of input `name` in the order the fake saw them.
std::vector<double> probes_of(const Rig& rig, std::string_view name) {
    // Gives NaN for a solve whose request lacked the input, so the positions still match the solve
    // order.
    std::vector<double> out;
    for (const core::NamedInputs& in : rig.seen) out.push_back(read_number(in, name));
    return out;
}

TEST(FigureSweepPlans, ProbeSetsOfANumberThatMovesNothing) {
    Rig rig;
    // d is swept but the fake's answer ignores it: every set is tried.
    FigureContext ctx = quadratic_context(rig.pack, abc(2, -8, 3));
    SweepBudget budget = rig.budget();
    budget.seed(500);
    SweepInput d = scalar(4);
    d.name = "d";  // not read by the fake
    // Taken from the answer alone, so it makes no difference that d joins the request one line
    // later.
    const ProbeTargets targets = probe_targets(ctx);
    // The swept number is written into the request entry of that name, so d needs an entry even
    // though the fake ignores it.
    ctx.request.emplace_back("d", float_value(4));
    EXPECT_TRUE(sweep_plans(budget, ctx, {d}, targets).empty());
    const std::vector<double> seen = probes_of(rig, "d");
    // Pairs around 4: 40 %, 10 % and 1 % to each side, then 0.5, 1 and 8 to each side, then a
    // tenth and ten times, then a third and three times. Since nothing moves the answer, no set
    // ends the search early.
    const std::vector<double> want{2.4, 5.6, 3.6, 4.4, 3.96, 4.04, 3.5, 4.5, 3, 5, -4, 12, 0.4, 40, 4.0 / 3, 12};
    ASSERT_EQ(seen.size(), want.size());
    // Compared with a tolerance, because values such as 4 x 0.99 are not exact in binary.
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(seen[i], want[i], 1e-12) << i;
}

TEST(FigureSweepPlans, IntegerProbesStayInsideTheRange) {
    Rig rig;
    FigureContext ctx = quadratic_context(rig.pack, abc(2, -8, 3));
    ctx.request.emplace_back("n", float_value(5));
    SweepBudget budget = rig.budget();
    budget.seed(500);
    SweepInput n = scalar(5, true);
    n.name = "n";
    n.has_min = n.has_max = true;
    n.min = 1;
    n.max = 20;
    EXPECT_TRUE(sweep_plans(budget, ctx, {n}, probe_targets(ctx)).empty());
    // 40 % of 5 is 2, giving 3 and 7 first. The last eight values step outward from 5 by one to
    // four, so 3 and 7 are solved a second time.
    EXPECT_EQ(probes_of(rig, "n"), (std::vector<double>{3, 7, 4, 6, 3, 7, 2, 8, 1, 9}));

    Rig big;
    FigureContext ctx30 = quadratic_context(big.pack, abc(2, -8, 3));
    ctx30.request.emplace_back("n", float_value(30));
    SweepBudget b30 = big.budget();
    b30.seed(500);
    SweepInput m = scalar(30, true);
    m.name = "n";
    sweep_plans(b30, ctx30, {m}, probe_targets(ctx30));
    const std::vector<double> seen = probes_of(big, "n");
    ASSERT_GE(seen.size(), 2u);
    // 40 % of 30 is 12, hence 18 and 42. This input has no bounds that could hold the probes back.
    EXPECT_EQ(seen[0], 18);
    EXPECT_EQ(seen[1], 42);
    // The walk, tried last, stops after 8 answered probes.
    ASSERT_GE(seen.size(), 8u);
    EXPECT_EQ(std::vector<double>(seen.end() - 8, seen.end()), (std::vector<double>{29, 31, 28, 32, 27, 33, 26, 34}));
}

TEST(FigureSweepPlans, FewPointsLeftTakeTheFirstCandidateWithoutProbing) {
    struct Case {
        // Passed as the request's solve budget, which is what makes the points scarce.
        uint64_t cap;
        SweepInput first;
        // Compared as an optional, so a plan without explicit values differs from one with an
        // empty list.
        std::optional<std::vector<double>> values;
        bool logarithmic;
    };
    // With a cap of 5 the value 4 gets 2.8 and 5.2, while 0 gets no explicit values, since scaling
    // zero yields zero again. With a cap of 2 the integer 16 gets fractions of itself, starting at
    // a half and a quarter, on a logarithmic axis. A plan may thus list more values than the cap
    // allows.
    const std::vector<Case> cases{
        {9, scalar(4), std::nullopt, false},
        {5, scalar(4), std::vector<double>{0.7 * 4, 1.3 * 4}, false},
        {5, scalar(0), std::nullopt, false},
        {2, scalar(16, true), std::vector<double>{8, 4, 12, 2, 6, 1, 14}, true},
        {3, scalar(16, true), std::nullopt, false},
    };
    for (const Case& c : cases) {
        Rig rig;
        const FigureContext ctx = quadratic_context(rig.pack, abc(2, -8, 3));
        // Not seeded, so the budget still has its base solve ahead of it; planning must not use it
        // up, as the solve count below checks.
        SweepBudget budget = SweepBudget::create(std::nullopt, c.cap, &rig.pack, "quadratic_optimum", std::nullopt,
                                                 rig.seams());
        const std::vector<SweepPlan> plans = sweep_plans(budget, ctx, {c.first, scalar(7)}, probe_targets(ctx));
        EXPECT_EQ(rig.solves, 0);
        // The second candidate, 7, is dropped: without probing there is nothing to rank it by.
        ASSERT_EQ(plans.size(), 1u) << c.cap;
        EXPECT_EQ(plans[0].value, c.first.value);
        EXPECT_EQ(plans[0].explicit_values, c.values) << c.cap << " " << c.first.value;
        EXPECT_EQ(plans[0].logarithmic, c.logarithmic);
        ASSERT_EQ(plans[0].series.size(), 1u);
        // Without probes the plan takes its series and text output straight from the targets of
        // the context.
        EXPECT_EQ(plans[0].text_output, std::optional<std::string>("type"));
    }
}

TEST(FigureSweepPlans, RanksTheInputsThatMoveTheAnswerMost) {
    Rig rig;
    const core::NamedInputs request = abc(2, -8, 3);
    const FigureContext ctx = quadratic_context(rig.pack, request);
    SweepBudget budget = rig.budget();
    budget.seed(500);
    const std::vector<SweepInput> candidates = sweep_candidates(request, ctx.inputs, budget);
    ASSERT_EQ(candidates.size(), 3u);
    const std::vector<SweepPlan> plans = sweep_plans(budget, ctx, candidates, probe_targets(ctx));
    ASSERT_EQ(plans.size(), 3u);
    // With 40 % to each side, f_opt runs from -12.68 to 0.12 for b, a span of 12.8. For a the span
    // is about 7.6 and for c it is 2.4, which gives this order.
    EXPECT_EQ(plans[0].name, "b");
    EXPECT_EQ(plans[1].name, "a");
    EXPECT_EQ(plans[2].name, "c");
    // The first set of b already moves f_opt from -5 to 0.12.
    const auto first_b = std::find_if(rig.seen.begin(), rig.seen.end(),
                                      [](const core::NamedInputs& in) { return read_number(in, "b") != -8; });
    ASSERT_NE(first_b, rig.seen.end());
    // 40 % of 8 is 3.2, so the first probe of b is -4.8, where f_opt = 3 - 23.04 / 8 = 0.12.
    EXPECT_NEAR(read_number(*first_b, "b"), -4.8, 1e-12);
    ASSERT_EQ(plans[0].series.size(), 1u);
    EXPECT_EQ(plans[0].series[0].name, "f_opt");
    // The first probe set already moves the answer, so none of the modes meant for stubborn inputs
    // is switched on.
    EXPECT_FALSE(plans[0].wide || plans[0].logarithmic || plans[0].walk || plans[0].step);
}

// ---- bars ------------------------------------------------------------------

size_t count_of(const std::string& text, std::string_view what) {
    size_t n = 0;
    // Moves on by one character, so overlapping matches count too. The search is for plain text: a
    // class name without its closing quote also matches longer names that begin with it.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(FigureBarChart, ScaleBarsAndValueTexts) {
    const std::string three = bar_chart({"a", "b", "c"}, {BarSeries{"", {2.0, 5.0, 3.0}}}, {}, "", "", "");
    // Linear scale 0 .. 5 with 20 units beyond each end for the value texts:
    // the base row is 258 and the longest bar reaches 64.
    EXPECT_NE(three.find("y=\"180.4\" width=\"59.0\" height=\"77.6\""), std::string::npos) << three;
    // The longest bar is 258 - 64 = 194 high for the value 5. The value 2 therefore gets 194 x 2 /
    // 5 = 77.6 and starts at 258 - 77.6 = 180.4.
    EXPECT_NE(three.find("y=\"64.0\" width=\"59.0\" height=\"194.0\""), std::string::npos) << three;
    EXPECT_EQ(count_of(three, "width=\"59.0\""), 3u);
    EXPECT_EQ(count_of(three, "class=\"qzp-bt\""), 3u);

    std::vector<std::string> cats;
    BarSeries many{"", {}};
    // Seventeen bars are one too many for value texts; removing the last one below brings all
    // sixteen texts back.
    for (int i = 0; i < 17; ++i) {
        cats.push_back("k" + std::to_string(i));
        many.values.push_back(i + 1.0);
    }
    EXPECT_EQ(count_of(bar_chart(cats, {many}, {}, "", "", ""), "qzp-bt"), 0u);
    cats.pop_back();
    many.values.pop_back();
    EXPECT_EQ(count_of(bar_chart(cats, {many}, {}, "", "", ""), "qzp-bt"), 16u);

    // An empty string means that there is no chart: either there are no categories or no value
    // that could be drawn.
    EXPECT_EQ(bar_chart({}, {many}, {}, "", "", ""), "");
    EXPECT_EQ(bar_chart({"a"}, {BarSeries{"", {std::nullopt}}}, {}, "", "", ""), "");
}

// Values at the ends of the double range: the finite bars are drawn inside
// the plot, a value that is not finite gets no bar, and no element writes
// nan or inf.
TEST(FigureBarChart, ValuesAtTheLimitsOfTheRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const double big = std::numeric_limits<double>::max();
    struct Case {
        std::vector<std::optional<double>> values;
        // The number of finite values in the row. A zero counts, since it still gets its
        // rectangle.
        size_t bars;
    };
    // From the lowest to the highest double the span itself overflows, and 5e-324 is the smallest
    // positive double, so dividing by such a span can overflow too. These rows catch scaling that
    // does either without care.
    const Case cases[] = {
        {{1.0, 0.0, big}, 3},
        {{0.0, 1e308}, 2},
        {{0.0, 5e-324}, 2},
        {{-big, big}, 2},
        {{-big, 1.0, big}, 3},
        {{1.0, inf, 2.0}, 2},
        {{-inf, std::nan(""), 5e-324}, 1},
        {{1e-300, 1e300}, 2},  // logarithmic
    };
    for (const Case& c : cases) {
        std::vector<std::string> cats;
        for (size_t i = 0; i < c.values.size(); ++i) cats.push_back("k" + std::to_string(i));
        const std::string body = bar_chart(cats, {BarSeries{"", c.values}}, {}, "", "", "");
        SCOPED_TRACE(body);
        // The class name is left open, so bars of any colour class match. A single unnamed series
        // adds no legend swatch to the count.
        EXPECT_EQ(count_of(body, "<rect class=\"qzp-b"), c.bars);
        EXPECT_FALSE(writes_non_finite(body));
        // A plain search works here because the category names are k0, k1 and so on and contain
        // neither word.
        EXPECT_EQ(body.find("nan"), std::string::npos);
        EXPECT_EQ(body.find("inf"), std::string::npos);
    }
}

TEST(FigureBarChart, HighlightsOnlyWithOneSeries) {
    const std::string one = bar_chart({"a", "b", "c"}, {BarSeries{"", {1.0, 2.0, 3.0}}}, {1}, "", "", "");
    // The highlighted bar keeps the normal class and the other two change to qzp-b4, so
    // highlighting works by toning the rest down.
    EXPECT_EQ(count_of(one, "class=\"qzp-b\""), 1u);
    EXPECT_EQ(count_of(one, "class=\"qzp-b4\""), 2u);
    const std::string two = bar_chart({"a", "b"}, {BarSeries{"s", {1.0, 2.0}}, BarSeries{"t", {3.0, 4.0}}}, {1}, "", "", "");
    // Two bars of each series and one legend swatch each.
    EXPECT_EQ(count_of(two, "<rect class=\"qzp-b\""), 3u);
    EXPECT_EQ(count_of(two, "<rect class=\"qzp-b2\""), 3u);
    EXPECT_EQ(count_of(two, "qzp-b4"), 0u);
    // A negative value hangs below the base row with its text under it.
    const std::string neg = bar_chart({"a", "b"}, {BarSeries{"", {-2.0, 2.0}}}, {}, "", "", "");
    // The scale runs from -2 to 2 over the same 194 units, so each bar is 97 high and the base row
    // lies at 258 - 97 = 161.
    EXPECT_NE(neg.find("y=\"161.0\" width=\"59.0\" height=\"97.0\""), std::string::npos) << neg;
}

// ---- texts -----------------------------------------------------------------

TEST(FigureTexts, ComputedPhraseAndCaptionSuffix) {
    // A phrase that already starts with an article gets the remark at its end. Others take it in
    // front with the first letter lowered, except abbreviations such as NPV.
    EXPECT_EQ(computed_phrase("The optimal cost"), "The optimal cost, as computed");
    EXPECT_EQ(computed_phrase("Order quantities"), "The computed order quantities");
    EXPECT_EQ(computed_phrase("NPV"), "The computed NPV");

    // Two more than the caption lists: x0 to x7 appear, x8 and x9 do not.
    core::NamedInputs ten;
    for (int i = 0; i < 10; ++i) ten.emplace_back("x" + std::to_string(i), float_value(i));
    const std::string suffix = figure_caption_suffix(ten);
    EXPECT_NE(suffix.find("x7 = 7.0."), std::string::npos) << suffix;
    EXPECT_EQ(suffix.find("x8"), std::string::npos);

    core::InputValue list;
    list.data = json::Value::array({json::Value::number(1)});
    EXPECT_EQ(figure_caption_suffix({{"v", list}}), " Your inputs: v = (list).");
    // The text is cut to 25 characters and three dots; the fourth dot ends the sentence.
    EXPECT_EQ(figure_caption_suffix({{"t", text_value(std::string(40, 'z'))}}),
              " Your inputs: t = " + std::string(25, 'z') + "....");
    EXPECT_EQ(figure_caption_suffix({}), "");
}

TEST(FigureContextValues, SeriesTextOutputAndAnswerLine) {
    std::vector<AnswerValue> values{{"Q", "kg", "", json::Value::number(120)},
                                    {"cost", "kg", "", json::Value::number(35.5)},
                                    {"time", "h", "", json::Value::number(2)}};
    std::vector<SeriesRef> s = context_series(values, "Q");
    // Q and cost share a unit and are of similar size. The time is in hours and cannot go on the
    // same axis.
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1].name, "cost");
    EXPECT_EQ(context_answer_line(values, "Q", s), "Q = 120 kg;  cost = 35.5 kg");
    // At about 42 times Q, cost would flatten the other curve, so it is no longer drawn along with
    // it.
    values[1].value = json::Value::number(5000);
    EXPECT_EQ(context_series(values, "Q").size(), 1u);

    std::vector<AnswerValue> list{{"x", "m", "", json::Value::array({})}};
    json::Array six;
    for (int i = 1; i <= 6; ++i) six.push_back(json::Value::number(i));
    list[0].value = json::Value::array(six);
    // The line shows four of the six entries and then dots. The same list gives four series, and
    // with a seventh entry it gives none.
    EXPECT_EQ(value_line(list[0]).value_or(""), "x = [1, 2, 3, 4, ...] m");
    EXPECT_EQ(context_series(list, "").size(), 4u);
    six.push_back(json::Value::number(7));
    list[0].value = json::Value::array(six);
    EXPECT_TRUE(context_series(list, "").empty());

    // The sign of the imaginary part becomes the operator, and an imaginary part of zero is left
    // out.
    EXPECT_EQ(complex_text(1, -2), "1 - 2i");
    EXPECT_EQ(complex_text(3, 0), "3");
    std::vector<AnswerValue> texts{{"form_x", "", "", json::Value::string("a")},
                                   {"feasible_exact", "", "", json::Value::boolean(true)},
                                   {"feasible", "", "", json::Value::boolean(false)}};
    // The plain name wins although two other entries come first, so the choice does not simply
    // follow the order of the values.
    EXPECT_EQ(context_text_output(texts).value_or(""), "feasible");
}

TEST(FigureSweepCandidates, KindsOfInputs) {
    core::Pack pack;
    core::Procedure p;
    p.key = "k";
    p.inputs = {number_input("v", "weights", "vector"), number_input("route", "the route", "text"),
                number_input("n", "count", "integer")};
    pack.procedures.push_back(p);
    const std::vector<FigureInput> inputs = figure_inputs(pack, "k");
    core::InputValue vec;
    json::Array eight;
    // Two more entries than are offered for sweeping: just the first six become candidates.
    for (int i = 1; i <= 8; ++i) eight.push_back(json::Value::number(i));
    vec.data = json::Value::array(eight);
    Rig rig;
    SweepBudget budget = rig.budget();
    const std::vector<SweepInput> c =
        sweep_candidates({{"v", vec}, {"route", text_value("12 via 3.5 and 7")}, {"n", text_value("2.5")}}, inputs, budget);
    // Six vector entries plus the 12 and the 7 from the route. The 3.5 in the route is passed
    // over, and "2.5" is not usable for an integer input.
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[0].label, "weights, entry 1");
    EXPECT_EQ(c[5].label, "weights, entry 6");
    EXPECT_EQ(c[6].value, 12);
    EXPECT_EQ(c[7].value, 7);
    // Numbers found in a text are swept as integers with a lower bound.
    EXPECT_TRUE(c[7].has_min && c[7].integer);
    EXPECT_EQ(c[6].label, "the number 12 in route (12 via 3.5 and 7)");
}

json::Value numbers(std::vector<double> xs) {
    json::Array a;
    for (double x : xs) a.push_back(json::Value::number(x));
    return json::Value::array(std::move(a));
}

// Sets nothing but the values. The figures tested with it are drawn from the computed answer and
// need neither inputs nor solves.
FigureContext values_context(std::vector<AnswerValue> values) {
    FigureContext ctx;
    ctx.values = std::move(values);
    return ctx;
}

TEST(FigureComputedLists, PairsEntriesAndNamedValues) {
    // Two integral lists with short names: one entry figure of both.
    auto both = computed_value_figure(values_context(
        {{"t", "h", "", numbers({0, 1, 2, 3})}, {"y", "h", "", numbers({1, 2, 3, 4})}}));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->title, "The computed t, y");
    // Both lists hold integers, share a unit and have four entries, so they go into one figure.
    // The caption prints the entries of the first list.
    EXPECT_EQ(both->caption, "Every entry of t, y as computed for your inputs (4 entries, t first: 0, 1, 2, 3).");

    // A rising list of 3 is never an x.
    auto three = computed_value_figure(values_context(
        {{"t", "", "", numbers({1, 2, 3})}, {"w", "", "", numbers({0.5, 0.7, 0.9})}}));
    ASSERT_TRUE(three);
    EXPECT_EQ(three->title, "The computed T");  // the label of t, capitalised

    std::vector<double> twelve, fortyone;
    for (int i = 1; i <= 12; ++i) twelve.push_back(i);
    for (int i = 1; i <= 41; ++i) fortyone.push_back(i * 1.5);
    auto long_list = computed_value_figure(values_context({{"q", "", "Order quantities", numbers(twelve)}}));
    ASSERT_TRUE(long_list);
    EXPECT_EQ(long_list->title, "The computed order quantities");
    // The caption stops after eight entries, while the total before the colon still counts all
    // twelve.
    EXPECT_NE(long_list->caption.find("(12 entries: 1, 2, 3, 4, 5, 6, 7, 8, ...)."), std::string::npos);
    auto curves = computed_value_figure(values_context({{"q", "", "", numbers(fortyone)}}));
    ASSERT_TRUE(curves);
    EXPECT_EQ(curves->body.find("<rect class=\"qzp-b\""), std::string::npos) << "41 entries are drawn as a curve";

    // A list with one entry has nothing to compare, so no figure is made.
    EXPECT_FALSE(computed_value_figure(values_context({{"q", "", "", numbers({1})}})));

    // Named numbers: the complex pair is not one; 31 keys are too many.
    json::Object complex{{"re", json::Value::number(1)}, {"im", json::Value::number(2)}};
    // A re without an im is an ordinary named number, so p is drawn where z is passed over.
    json::Object re_only{{"re", json::Value::number(1)}, {"x", json::Value::number(2)}};
    auto named = named_values_figure(
        values_context({{"z", "", "", json::Value::object(complex)}, {"p", "", "", json::Value::object(re_only)}}), 2);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->caption, "P for your inputs: re 1, x 2.");
    json::Object wide;
    for (int i = 0; i < 31; ++i) wide.emplace_back("k" + std::to_string(i), json::Value::number(i));
    EXPECT_FALSE(named_values_figure(values_context({{"w", "", "", json::Value::object(wide)}}), 1));
}

TEST(FigureValuesSideBySide, TheLargestUnitGroup) {
    const std::vector<AnswerValue> money{{"cost", "USD", "", json::Value::number(10)},
                                         {"rate", "1", "", json::Value::number(0.5)},
                                         {"revenue", "USD", "sales revenue", json::Value::number(25)}};
    auto fig = values_side_by_side(values_context(money), 2);
    ASSERT_TRUE(fig);
    EXPECT_EQ(fig->title, "The computed values side by side");
    EXPECT_NE(fig->body.find("Value (USD)"), std::string::npos);
    // The rate has a different unit and is left out. An answer without a meaning repeats its name
    // in the brackets.
    EXPECT_EQ(fig->caption,
              "Every answer of one unit for your inputs: cost (cost) = 10; revenue (sales revenue) = 25.");

    const std::vector<AnswerValue> one{{"NPV", "", "", json::Value::number(3)}};
    // The second argument is the least number of values needed: the same single answer is refused
    // at 2 and drawn at 1.
    EXPECT_FALSE(values_side_by_side(values_context(one), 2));
    auto single = values_side_by_side(values_context(one), 1);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->title, "The computed NPV");
    EXPECT_EQ(single->caption, "The answer for your inputs: NPV (NPV) = 3.");

    std::vector<AnswerValue> many;
    for (int i = 0; i < 15; ++i) many.push_back({"v" + std::to_string(i), "m", "", json::Value::number(i + 1)});
    auto capped = values_side_by_side(values_context(many), 2);
    ASSERT_TRUE(capped);
    // Eleven separators mean twelve entries, so three of the fifteen values are dropped.
    EXPECT_EQ(count_of(capped->caption, "; "), 11u);
}

// ---- the whole build -------------------------------------------------------

TEST(FigureBuilder, QuadraticOptimumFigures) {
    Rig rig;
    // The absent optionals mean no limits from the request and no cached answer, so the build
    // starts with a base solve of its own.
    const std::vector<Figure> figures = build_figures(rig.pack, "quadratic_optimum", abc(2, -8, 3), std::nullopt,
                                                      std::nullopt, std::nullopt, std::nullopt, rig.seams());
    ASSERT_FALSE(figures.empty());
    EXPECT_LE(figures.size(), kMaxFigures);
    const Figure& first = figures[0];
    // The slug is the procedure key with hyphens for underscores, followed by a number that counts
    // from 1.
    EXPECT_EQ(first.slug, "quadratic-optimum-live-1");
    // b moves the answer most, as the ranking test shows, so its sweep comes first. The title
    // joins the meaning of the output to that of the input.
    EXPECT_EQ(first.title, "Optimal value f(x*) as coefficient of x varies");
    EXPECT_NE(first.caption.find(" Marked: your b = -8 gives f_opt = -5."), std::string::npos) << first.caption;
    EXPECT_NE(first.caption.find(" Your inputs: a = 2.0, b = -8.0, c = 3.0."), std::string::npos) << first.caption;
    for (size_t i = 0; i < figures.size(); ++i) EXPECT_EQ(figures[i].slug, "quadratic-optimum-live-" + std::to_string(i + 1));
    // The cap covers the whole build, base solve and probes included, not each figure.
    EXPECT_LE(rig.solves, 400);

    // The same request gives the same figures.
    Rig again;
    // A fresh rig starts again with a zero work counter, so both builds see the same budget. Even
    // the SVG text must then match.
    const std::vector<Figure> repeat = build_figures(again.pack, "quadratic_optimum", abc(2, -8, 3), std::nullopt,
                                                     std::nullopt, std::nullopt, std::nullopt, again.seams());
    // Stops the test on a mismatch, since the loop below indexes both lists with one counter.
    ASSERT_EQ(repeat.size(), figures.size());
    for (size_t i = 0; i < figures.size(); ++i) EXPECT_EQ(repeat[i].svg, figures[i].svg);
}

TEST(FigureBuilder, CachedAnswerAndBudgets) {
    {
        Rig rig;
        // The step count beside the answer plays the part of the cost that a base solve would have
        // measured.
        const CachedAnswer cached{quadratic_answer(2, -8, 3), 1500};
        build_figures(rig.pack, "quadratic_optimum", abc(2, -8, 3), std::nullopt, std::nullopt, std::nullopt, cached,
                      rig.seams());
        ASSERT_FALSE(rig.seen.empty());
        // A base solve would carry a = 2. A different a shows that the first solve is already a
        // probe.
        EXPECT_NE(read_number(rig.seen[0], "a"), 2) << "no base solve with a solved cached answer";
    }
    {
        Rig rig;
        core::SolveResult invalid;
        invalid.outcome = qz::core::Outcome::InvalidInput;
        build_figures(rig.pack, "quadratic_optimum", abc(2, -8, 3), std::nullopt, std::nullopt, std::nullopt,
                      CachedAnswer{invalid, 10}, rig.seams());
        ASSERT_FALSE(rig.seen.empty());
        // Here the first solve has the unchanged inputs: the cached outcome is not Solved, so the
        // base answer is computed anew.
        EXPECT_EQ(read_number(rig.seen[0], "a"), 2) << "an unsolved cached answer is solved again";
    }
    {
        // One solve: the base answer takes it; only the kinds without solves draw.
        Rig rig;
        const std::vector<Figure> figures = build_figures(rig.pack, "quadratic_optimum", abc(2, -8, 3), std::nullopt,
                                                          std::nullopt, uint64_t{1}, std::nullopt, rig.seams());
        EXPECT_EQ(rig.solves, 1);
        ASSERT_EQ(figures.size(), 1u);
        EXPECT_EQ(figures[0].title, "The computed values side by side");
    }
    {
        Rig rig;
        // With a = 0 the base answer is invalid, and without a base answer there is nothing to
        // draw.
        EXPECT_TRUE(build_figures(rig.pack, "quadratic_optimum", abc(0, -8, 3), std::nullopt, std::nullopt,
                                  std::nullopt, std::nullopt, rig.seams())
                        .empty());
    }
}

TEST(FigureBuilder, SolvesCutOffByTheWorkLimitAreLeftOut) {
    Rig rig;
    BudgetSeams seams = rig.seams();
    // Between b = -11.5 and -10.5 the fake runs until the work limit stops it.
    seams.solve = [&rig](const core::Pack*, std::string_view, const core::NamedInputs& inputs,
                         const std::optional<std::string>&) {
        ++rig.solves;
        const double b = read_number(inputs, "b");
        // The first probes of b are -4.8 and -11.2, and the second falls into this stretch. The
        // later grid of 16 values from -14 to -2 steps by 0.8 and meets the stretch once, at
        // -10.8.
        if (b > -11.5 && b < -10.5) {
            // Puts the counter one step past the limit, as a runaway solve would leave it. Without
            // a limit there is nothing to run into, so a single step is charged and the hit flag
            // stays off.
            rig.work.count = rig.work.limit == kNoLimit ? rig.work.count + 1 : rig.work.limit + 1;
            rig.work.hit = rig.work.limit != kNoLimit;
            return outcome_result_for_test();
        }
        rig.work.charge(500);
        return quadratic_answer(read_number(inputs, "a"), b, read_number(inputs, "c"));
    };
    const std::vector<Figure> figures = build_figures(rig.pack, "quadratic_optimum", abc(2, -8, 3), std::nullopt,
                                                      std::nullopt, std::nullopt, std::nullopt, std::move(seams));
    ASSERT_FALSE(figures.empty());
    EXPECT_EQ(figures[0].title, "Optimal value f(x*) as coefficient of x varies");
    // The cut-off probe makes every later solve look dear, so the curve gets
    // 16 grid values, one of them inside the slow stretch.
    EXPECT_NE(figures[0].caption.find(" 1 value that would take too long to compute here is left out."),
              std::string::npos)
        << figures[0].caption;
    EXPECT_LE(rig.solves, 400);
}

TEST(FigureBuilder, StopsAtTheWallClock) {
    Rig rig;
    rig.real_clock = true;
    // Long enough that the time limit is reached well before the cap of 400 solves.
    rig.solve_time = std::chrono::milliseconds(20);
    const auto start = std::chrono::steady_clock::now();
    build_figures(rig.pack, "quadratic_optimum", abc(2, -8, 3), std::nullopt, std::nullopt, std::nullopt,
                  std::nullopt, rig.seams());
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // The count shows the stop: 250 ms hold at most 13 solves of 20 ms, plus
    // the one under way when the time ran out, however slow the machine (a
    // build that ignored the clock makes more). The time only guards against
    // a build that goes on long after its clock ran out: it takes 270 ms and
    // more on a loaded machine, so the limit is about four times that.
    EXPECT_LE(rig.solves, 14);
    EXPECT_LT(ms.count(), 1000);
}

// A capability with a choice, an integer and lists and named numbers in its
// answer: it reaches the per-choice figure, the computed lists and the
// fallbacks, and every document it gives must be well-formed.
core::Pack plan_pack() {
    core::Pack pack;
    core::Procedure p;
    p.key = "plan_run";
    p.primary = "total";
    // The angle brackets and the ampersand reach titles and captions, so the documents are
    // well-formed only if these texts are escaped.
    core::InputSpec mode = number_input("mode", "how to run <fast & slow>", "choice");
    mode.choices = {"fast", "slow"};
    p.inputs = {mode, number_input("n", "number of runs", "integer")};
    for (const auto& [symbol, meaning] : std::vector<std::pair<std::string, std::string>>{
             {"total", "total cost"}, {"t", "time"}, {"q", "quantity"}, {"shares", "shares"}, {"feasible", "feasible"}}) {
        core::OutputSpec o;
        o.symbol = symbol;
        o.meaning = meaning;
        p.outputs.push_back(o);
    }
    pack.procedures.push_back(std::move(p));
    return pack;
}

core::SolveResult plan_answer(const core::NamedInputs& inputs) {
    core::SolveResult r;
    const double n = read_number(inputs, "n");
    std::string mode;
    // Walks through all entries, so the last one named mode would win.
    for (const auto& [name, v] : inputs)
        if (name == "mode") mode = input_text(v).value_or("");
    // Written as a negation so that NaN, which a missing or unreadable n gives, is refused as
    // well.
    if (!(n >= 1)) {
        r.outcome = qz::core::Outcome::InvalidInput;
        return r;
    }
    r.outcome = qz::core::Outcome::Solved;
    // Leaves out the first letter, so the user's " Fast " and the declared "fast" are both
    // recognised.
    const bool fast = mode.find("ast") != std::string::npos;
    // For n = 6 this is 17 when fast and 13 when slow, the two numbers expected in the caption of
    // the choice figure.
    r.values.push_back({"total", json::Value::number(2 * n + (fast ? 5 : 1)), "USD"});
    json::Array t, q;
    for (int i = 0; i < 4; ++i) {
        t.push_back(json::Value::number(i));
        // A quarter of n makes the entries fractional for n = 6 (1.5 to 4.5), while t holds the
        // whole numbers 0 to 3 and serves as the x axis.
        q.push_back(json::Value::number(0.25 * n + i));
    }
    r.values.push_back({"t", json::Value::array(t), "h"});
    r.values.push_back({"q", json::Value::array(q), "kg"});
    // The text under b cannot be drawn as a bar, so the figure and its caption hold a and c alone.
    r.values.push_back({"shares", json::Value::object({{"a", json::Value::number(1)}, {"b", json::Value::string("x")},
                                                       {"c", json::Value::number(3)}}), ""});
    r.values.push_back({"feasible", json::Value::boolean(n < 20), ""});
    return r;
}

bool have_xmllint() { return std::system("command -v xmllint >/dev/null 2>&1") == 0; }

bool well_formed(const std::string& svg) {
    // The process id keeps test processes that run at the same time from overwriting each other's
    // file.
    const std::string path = "/tmp/figures-builder-" + std::to_string(::getpid()) + ".svg";
    {
        // The inner block closes the stream, so the whole text is on disk before xmllint opens the
        // file.
        std::ofstream out(path);
        out << svg;
    }
    const int rc = std::system(("xmllint --noout " + path + " 2>/dev/null").c_str());
    // Removed before the result is returned, so a document that fails leaves no file behind
    // either.
    std::remove(path.c_str());
    return rc == 0;
}

TEST(FigureBuilder, ChoicesListsAndNamedValues) {
    core::Pack pack = plan_pack();
    CountingWork work;
    BudgetSeams seams;
    seams.work = &work;
    seams.clock = [] { return uint64_t{7}; };
    seams.solve = [&work](const core::Pack*, std::string_view, const core::NamedInputs& inputs,
                          const std::optional<std::string>&) {
        work.charge(300);
        return plan_answer(inputs);
    };
    // The blanks and the capital differ from the declared choice, yet the figure has to highlight
    // it as the user's own.
    const core::NamedInputs request{{"mode", text_value(" Fast ")}, {"n", text_value("6")}};
    const std::vector<Figure> figures =
        build_figures(pack, "plan_run", request, std::nullopt, std::nullopt, std::nullopt, std::nullopt, seams);
    std::vector<std::string> titles;
    for (const Figure& f : figures) titles.push_back(f.title);
    // Stops here on a different count, because the checks below index both titles and figures.
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_EQ(titles[0], "Total cost as number of runs varies");
    EXPECT_EQ(titles[1], "Total cost for each choice of how to run <fast & slow>");
    EXPECT_EQ(titles[2], "Quantity against time");
    EXPECT_EQ(titles[3], "The computed shares");
    EXPECT_NE(figures[1].caption.find("(highlighted: your choice). fast: 17; slow: 13."), std::string::npos)
        << figures[1].caption;
    EXPECT_NE(figures[2].caption.find("The computed q plotted against t (4 points, from your inputs)."),
              std::string::npos);
    EXPECT_NE(figures[3].caption.find("Shares for your inputs: a 1, c 3."), std::string::npos) << figures[3].caption;
    // Skipped only at this point, so the titles and captions are checked even where the tool is
    // missing.
    if (!have_xmllint()) GTEST_SKIP() << "xmllint is not installed";
    for (const Figure& f : figures) EXPECT_TRUE(well_formed(f.svg)) << f.title;
}

}  // namespace
}  // namespace qz::figures::testing
