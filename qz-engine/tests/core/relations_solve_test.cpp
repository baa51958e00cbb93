// Relations answered through solve: binding inputs to symbols with units,
// labels and defaults; choosing the asked quantity; solving, verifying and
// telling the failures apart; and formula-valued procedure outputs and
// conditions.
#include <gtest/gtest.h>

#include <cmath>

#include "core/relation.h"
#include "relations_fixture.h"

namespace qz::core::testing {
namespace {

using RelationsBind = RelationsFixture;
using RelationsSolve = RelationsFixture;

constexpr const char* kSpeedQuantities = "v (velocity, m/s), d (length, m), t (time, s)";

TEST_F(RelationsBind, UnitsConvertToBaseUnitsAndKeepTheGivenText) {
    // No target is passed, so v, the one symbol without a value, is solved for: 3 km becomes 3000
    // m, 10 min becomes 600 s, and 3000 / 600 = 5 m/s. si holds the converted numbers, while
    // input_entries keeps the text as typed beside the base unit, so "3 km" stands next to "m".
    SolveResult r = run("speed", R"({"d": "3 km", "t": "10 min"})");
    ASSERT_EQ(r.outcome, qz::core::Outcome::Solved) << r.message;
    EXPECT_EQ(r.value, 5.0);
    EXPECT_EQ(r.unit, "m/s");
    EXPECT_EQ(r.solved_for, "v");
    EXPECT_EQ(r.target, "v");
    EXPECT_EQ(r.phrase, "speed");
    EXPECT_EQ(r.name, "Average speed");
    EXPECT_EQ(r.equation, "v = d / t");
    ASSERT_EQ(r.si.size(), 2u);
    EXPECT_EQ(r.si[0], (std::pair<std::string, double>{"d", 3000.0}));
    EXPECT_EQ(r.si[1], (std::pair<std::string, double>{"t", 600.0}));
    ASSERT_EQ(r.input_entries.size(), 2u);
    EXPECT_EQ(r.input_entries[0].text, "3 km");
    EXPECT_EQ(r.input_entries[0].unit, "m");
    EXPECT_EQ(r.input_entries[1].text, "10 min");
    EXPECT_EQ(r.assumptions, std::vector<std::string>{"the speed is constant"});
    EXPECT_TRUE(r.values.empty());
}

TEST_F(RelationsBind, OffsetsCountOnlyForAbsoluteKinds) {
    SolveResult r = run("heating", R"({"T1": "20 °C", "dT": "20 °C"})");
    ASSERT_EQ(r.outcome, qz::core::Outcome::Solved) << r.message;
    // T1 is a temperature, so the offset applies: 20 + 273.15 = 293.15. dT is a temperature
    // difference, where 20 °C is 20 K and adding the offset would spoil the result. The answer is
    // 293.15 + 20 = 313.15.
    EXPECT_EQ(r.si[0], (std::pair<std::string, double>{"T1", 293.15}));
    EXPECT_EQ(r.si[1], (std::pair<std::string, double>{"dT", 20.0}));
    EXPECT_DOUBLE_EQ(*r.value, 313.15);
    EXPECT_EQ(r.input_entries[0].text, "20 °C");
}

TEST_F(RelationsBind, InputNamesResolveToSymbols) {
    const Relation& motion = relation("motion");
    const Relation& speed = relation("speed");
    // A name can match by symbol, label, kind or description, or by a kind with a qualifier after
    // the slash. Case, a trailing space and an underscore in place of a space do not prevent a
    // match. An ambiguous name gives no symbol rather than the first candidate: motion has two
    // velocities, so velocity alone fails, while velocity/initial picks u and velocity/ with an
    // empty qualifier picks v.
    struct Case {
        const Relation* r;
        const char* name;
        std::optional<std::string> symbol;
    } cases[] = {
        {&speed, "velocity", "v"},
        {&speed, "Velocity ", "v"},
        {&speed, "v", "v"},
        {&speed, "Travel_Time", "t"},    // by the label "travel time"
        {&speed, "DISTANCE", "d"},       // by the kind after lower-casing
        {&motion, "velocity", std::nullopt},  // two symbols of that kind
        {&motion, "velocity/initial", "u"},
        {&motion, "velocity/", "v"},
        {&motion, "initial speed", "u"},
        {&motion, "final speed", "v"},
        {&motion, "launch speed", std::nullopt},  // its label names a kind no symbol has
        {&motion, "elapsed time", "t"},           // by the description
        {&motion, "acceleration/plain", "a"},
        {&motion, "time/initial", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(resolve_symbol(c.r->symbols, pack, c.name), c.symbol) << c.name;
}

TEST_F(RelationsBind, InputProblemsEndTheRequest) {
    // A unit of the wrong dimension is told apart from text that cannot be read; a missing number
    // and an unknown unit share the second message. In the last case velocity resolves to v, so
    // the clash with the target is found by symbol and not by spelling.
    struct Case {
        const char* inputs;
        std::optional<std::string> target;
        const char* message;
    } cases[] = {
        {R"({"w": 1})", std::nullopt, "'w' is not an input of speed. It takes: v (velocity, m/s), d (length, m), t (time, s)."},
        {R"({"d": "3 s"})", std::nullopt, "d is a length: its unit must be like m, not 's'."},
        {R"({"d": "km"})", std::nullopt, "cannot read d='km': give a number and a unit of length (e.g. '3 m')."},
        {R"({"d": "3 parsecs"})", std::nullopt,
         "cannot read d='3 parsecs': give a number and a unit of length (e.g. '3 m')."},
        {R"({"d": 3})", "foo", "target 'foo' is not a quantity of speed. It has: v (velocity, m/s), d (length, m), t (time, s)."},
        {R"({"d": 3, "velocity": 2})", "v", "v is given as an input and asked for as the target."},
    };
    for (const Case& c : cases) {
        SolveResult r = run("speed", c.inputs, c.target);
        EXPECT_EQ(r.outcome, qz::core::Outcome::InvalidInput) << c.inputs;
        EXPECT_EQ(r.message, c.message) << c.inputs;
        // A rejected request carries its message but neither bound values nor a solved symbol,
        // even where d itself was readable.
        EXPECT_TRUE(r.si.empty());
        EXPECT_FALSE(r.solved_for.has_value());
    }
    (void)kSpeedQuantities;
}

TEST_F(RelationsBind, LaterInputForTheSameSymbolWins) {
    // v and velocity name the same symbol, so the second replaces 1 by 4 in the place of the
    // first: si has two entries with v still in front, and t = 100 / 4 = 25.
    SolveResult r = run("speed", R"({"v": 1, "d": 100, "velocity": 4})");
    ASSERT_EQ(r.outcome, qz::core::Outcome::Solved) << r.message;
    EXPECT_EQ(r.solved_for, "t");
    EXPECT_EQ(r.value, 25.0);
    ASSERT_EQ(r.si.size(), 2u);
    EXPECT_EQ(r.si[0], (std::pair<std::string, double>{"v", 4.0}));
}

TEST_F(RelationsBind, DefaultsFillUnboundSymbolsExceptTheTarget) {
    // a is not given, so its default 9.81 is used: v = 0 + 9.81 * 2 = 19.62. The defaulted symbol
    // comes after the given ones, which is why a sits at index 2, and its assumption is listed
    // ahead of the relation's own.
    SolveResult r = run("motion", R"({"u": 0, "t": "2 s"})");
    ASSERT_EQ(r.outcome, qz::core::Outcome::Solved) << r.message;
    EXPECT_DOUBLE_EQ(*r.value, 19.62);
    ASSERT_EQ(r.si.size(), 3u);
    EXPECT_EQ(r.si[2].first, "a");
    EXPECT_EQ(r.input_entries[2].text, "default: free fall near the ground");
    EXPECT_EQ(r.assumptions, (std::vector<std::string>{"free fall near the ground",
                                                       "the situation is: constant acceleration"}));
    // Asked for, the defaulted symbol is computed instead.
    SolveResult a = run("motion", R"({"v": 20, "u": 0, "t": 2})", "a");
    ASSERT_EQ(a.outcome, qz::core::Outcome::Solved) << a.message;
    // a = (20 - 0) / 2 = 10. The default plays no part, so its assumption is gone too, and the
    // three entries of si are v, u and t.
    EXPECT_EQ(a.value, 10.0);
    EXPECT_EQ(a.si.size(), 3u);
    EXPECT_EQ(a.assumptions, std::vector<std::string>{"the situation is: constant acceleration"});
}

TEST_F(RelationsBind, DefaultWithoutAssumptionIsNamed) {
    // The change stays inside this test, because SetUp loads a fresh pack each time. symbols[2] is
    // a. A default without a text must still be disclosed, so the assumption falls back to the
    // symbol's name, while the entry text keeps just its prefix.
    relation("motion").symbols[2].default_value->assumption.reset();
    SolveResult r = run("motion", R"({"u": 0, "t": 1})");
    ASSERT_EQ(r.outcome, qz::core::Outcome::Solved) << r.message;
    EXPECT_EQ(r.assumptions.front(), "default a");
    EXPECT_EQ(r.input_entries[2].text, "default: ");
}

TEST_F(RelationsSolve, TheAskedQuantityIsChosenOrAskedFor) {
    // The three values agree, as 2 / 2 = 1, but with no symbol left open there is nothing to
    // compute.
    SolveResult all = run("speed", R"({"v": 1, "d": 2, "t": 2})");
    EXPECT_EQ(all.outcome, qz::core::Outcome::InvalidInput);
    EXPECT_EQ(all.message, "every quantity of speed is given; leave out the one to compute (or pass target=).");
    // a has a default and so is not among the needed inputs, yet the example still shows it as
    // something that can be given.
    SolveResult two = run("motion", R"({"v": 10})");
    EXPECT_EQ(two.outcome, qz::core::Outcome::NeedsInput);
    EXPECT_EQ(two.message,
              "motion needs u (launch speed, m/s), t (elapsed time, s). Example: solve('motion', u='... m/s', "
              "a='... m/s^2', t='... s').");
    // With nothing given and no target, the left side of v = d / t is taken as the asked quantity,
    // so d and t are requested. These messages describe a symbol by its label (distance), where
    // the input errors above use its kind (length).
    SolveResult lhs = run("speed", R"({})");
    EXPECT_EQ(lhs.outcome, qz::core::Outcome::NeedsInput);
    EXPECT_EQ(lhs.message,
              "speed needs d (distance, m), t (travel time, s). Example: solve('speed', d='... m', t='... s').");
    // The target is resolved like an input name, so distance means d. v is given, which leaves t,
    // and the example lists the inputs for d rather than for v.
    SolveResult target = run("speed", R"({"v": 2})", "distance");
    EXPECT_EQ(target.outcome, qz::core::Outcome::NeedsInput);
    EXPECT_EQ(target.message, "speed needs t (travel time, s). Example: solve('speed', v='... m/s', t='... s').");
}

// x^2 - 3x + 2 has the roots 2 and 1 and nothing to choose by; x^2 - 4x + 4 has 2 twice, which
// counts as one answer; x^2 + 1 has no real root. Where x must not be negative, x^2 - x - 2 keeps
// 2 and drops -1, so a sign rule can settle an ambiguity. With x^2 + 3x + 2 both roots, -1 and -2,
// break the rule, and the message names one of them instead of saying that there is none.
TEST_F(RelationsSolve, SeveralRootsAreAmbiguousAndSignsChoose) {
    // The lambert cases solve x e^x = y. y = 1 has one real root, y = -0.1 has one on each branch
    // of LambertW, and y = -0.5 lies below -1/e, about -0.368, where there is none. A time of zero
    // in speed is reported as an input that breaks its sign rule, which tells the user more than a
    // failed division would.
    struct Case {
        const char* key;
        const char* inputs;
        qz::core::Outcome outcome;
        std::optional<double> value;
        const char* message;
    } cases[] = {
        {"quadratic", R"({"a": 1, "b": -3, "c": 2})", qz::core::Outcome::Ambiguous, std::nullopt,
         "Quadratic equation: these inputs allow 2 values of root (x): 2, 1. The formula alone cannot choose "
         "between them; use a capability or a condition that tells them apart."},
        {"quadratic", R"({"a": 1, "b": -4, "c": 4})", qz::core::Outcome::Solved, 2.0, ""},
        {"quadratic", R"({"a": 1, "b": 0, "c": 1})", qz::core::Outcome::InvalidInput, std::nullopt,
         "Quadratic equation: with these inputs, no real value of root (x) satisfies the formula (it would need, "
         "for example, the square root or logarithm of a negative number, or a division by zero). These inputs "
         "cannot all hold at once: check each value and its unit."},
        {"quadratic_nonneg", R"({"a": 1, "b": -1, "c": -2})", qz::core::Outcome::Solved, 2.0, ""},
        {"quadratic_nonneg", R"({"a": 1, "b": 3, "c": 2})", qz::core::Outcome::InvalidInput, std::nullopt,
         "Non-negative root: with these inputs, root (x) would come out as -1, which is impossible: it must be "
         "zero or more. These inputs cannot all hold at once: check each value and its unit."},
        {"twin", R"({"k": 1})", qz::core::Outcome::Solved, 2.0, ""},
        {"lambert", R"({"y": 1})", qz::core::Outcome::Solved, 0.5671432904097838, ""},
        {"lambert", R"({"y": -0.1})", qz::core::Outcome::Ambiguous, std::nullopt,
         "Product log: these inputs allow 2 values of exponent (x): -0.1118, -3.577. The formula alone cannot "
         "choose between them; use a capability or a condition that tells them apart."},
        {"lambert", R"({"y": -0.5})", qz::core::Outcome::InvalidInput, std::nullopt,
         "Product log: with these inputs, no real value of exponent (x) satisfies the formula (it would need, for "
         "example, the square root or logarithm of a negative number, or a division by zero). These inputs cannot "
         "all hold at once: check each value and its unit."},
        {"speed", R"({"d": 10, "t": 0})", qz::core::Outcome::InvalidInput, std::nullopt,
         "Average speed: travel time (t) must be greater than zero, but it was given as 0. Check this input."},
    };
    for (const Case& c : cases) {
        SolveResult r = run(c.key, c.inputs);
        EXPECT_EQ(r.outcome, c.outcome) << c.key << " " << c.inputs;
        EXPECT_EQ(r.message, c.message) << c.key << " " << c.inputs;
        if (c.value) {
            ASSERT_TRUE(r.value.has_value()) << c.inputs;
            EXPECT_NEAR(*r.value, *c.value, 1e-15 * std::fabs(*c.value)) << c.inputs;
        } else {
            // Without a single answer, value and si stay empty; the message is where the
            // candidates of an ambiguous case are named.
            EXPECT_FALSE(r.value.has_value());
            EXPECT_TRUE(r.si.empty());
        }
    }
}

// The size in the range messages is the power of ten at or below the result: e^1000 = 10^434.29 is
// shown as 1e434 and e^-800 = 10^-347.44 as 1e-348. For the same reason the differences 2e308 and
// -2.7e308 both read 1e308, although they lie beyond the largest double, about 1.8e308.
TEST_F(RelationsSolve, ValuesBeyondDoubleRangeOrCancelled) {
    // The first gap cases turn on cancellation. Doubles near 1e12 are about 0.00012 apart, so a
    // difference of 31.25 keeps a few digits and is shown as an estimate. Near 1e15 they are 0.125
    // apart, and a difference of 20 keeps too few for even that.
    struct Case {
        const char* key;
        const char* inputs;
        qz::core::Outcome outcome;
        const char* message;
    } cases[] = {
        {"growth", R"({"x": 1000})", qz::core::Outcome::OutOfScope,
         "Exponential growth: with these inputs, growth factor (y) comes out at about 1e434, larger than the "
         "largest number this program can represent (about 1e308)."},
        {"growth", R"({"x": -800})", qz::core::Outcome::OutOfScope,
         "Exponential growth: with these inputs, growth factor (y) comes out at about 1e-348, smaller than the "
         "smallest number this program can represent (about 1e-308): it is effectively zero."},
        {"gap", R"({"p": 1000000000031.25, "q": 1e12})", qz::core::Outcome::OutOfScope,
         "Gap: with these inputs only about 4 significant digits of difference (x) are certain (nearly equal "
         "quantities cancel in the formula): difference \u2248 31.25. Give the inputs with more significant "
         "digits, or check that they are not almost equal by mistake."},
        {"gap", R"({"p": 1000000000000020, "q": 1e15})", qz::core::Outcome::OutOfScope,
         "Gap: with these inputs difference (x) cannot be computed reliably: nearly equal quantities cancel in "
         "the formula. Give the inputs with more significant digits, or check that they are not almost equal by "
         "mistake."},
        {"gap", R"({"p": 3.5, "q": 1.25})", qz::core::Outcome::Solved, ""},
        // A sum that overflows while its terms are known is beyond range.
        {"gap", R"({"p": 1e308, "q": -1e308})", qz::core::Outcome::OutOfScope,
         "Gap: with these inputs, difference (x) comes out at about 1e308, larger than the largest number this "
         "program can represent (about 1e308)."},
        {"gap", R"({"p": -1.7e308, "q": 1e308})", qz::core::Outcome::OutOfScope,
         "Gap: with these inputs, difference (x) comes out at about 1e308, larger than the largest number this "
         "program can represent (about 1e308)."},
        // Inputs that are not finite in their base unit are named.
        {"speed", R"({"d": "1e308 km", "t": "10 min"})", qz::core::Outcome::InvalidInput,
         "Average speed: distance (d), given as 1e+308 km, is not a finite number: it lies beyond the largest number "
         "this program can represent (about 1e308 m). Check this input."},
        {"speed", R"({"d": "1e999 m", "t": "10 min"})", qz::core::Outcome::InvalidInput,
         "Average speed: distance (d) is not a finite number: it lies beyond the largest number this program can "
         "represent (about 1e308 m). Check this input."},
        {"speed", R"({"d": 1e999, "t": "10 min"})", qz::core::Outcome::InvalidInput,
         "Average speed: distance (d) is not a finite number. Check this input."},
        {"gap", R"({"p": 1e999, "q": 1})", qz::core::Outcome::InvalidInput,
         "Gap: larger value (p) is not a finite number. Check this input."},
    };
    // For an input that is not finite, the wording depends on where it was lost. 1e308 km is a
    // finite number that overflows on conversion to metres, so it can be quoted; 1e999 m is too
    // large as written; and a bare 1e999 is read from JSON as NaN, so no limit is mentioned.
    for (const Case& c : cases) {
        SolveResult r = run(c.key, c.inputs);
        EXPECT_EQ(r.outcome, c.outcome) << c.inputs;
        EXPECT_EQ(r.message, c.message) << c.inputs;
    }
}

TEST_F(RelationsSolve, AnImpossibleSignBeyondRange) {
    // -e^x for a positive quantity: the magnitude is known, the sign is wrong.
    auto v = json::parse_json_text(R"({"*": [{"n": -1}, {"f": "exp", "a": [{"s": "x"}]}]})");
    // Replaces growth's formula for y in this test's own pack. The result is beyond range either
    // way, but y has to be positive, so the wrong sign decides: the outcome is InvalidInput and
    // not OutOfScope.
    relation("growth").forms[0].second[0].form = compile_expr(*v).value();
    SolveResult r = run("growth", R"({"x": 1000})");
    EXPECT_EQ(r.outcome, qz::core::Outcome::InvalidInput);
    EXPECT_EQ(r.message,
              "Exponential growth: with these inputs, growth factor (y) would come out at about -1e434, which is "
              "impossible: it must be greater than zero. These inputs cannot all hold at once: check each value and "
              "its unit.");
}

TEST_F(RelationsSolve, ACancellingLogarithmLeavesNoDigit) {
    // log1p(x) - log1p(x): exactly zero, with an error bound and no reliable
    // form to fall back on.
    auto v = json::parse_json_text(
        R"({"+": [{"f": "log1p", "a": [{"s": "x"}]}, {"*": [{"n": -1}, {"f": "log1p", "a": [{"s": "x"}]}]}]})");
    // With x = 1 both terms are ln 2 and the difference is a plain 0, which by itself looks like a
    // good answer. The error bound shows that none of its digits is known, so it is refused.
    // Unlike in the gap cases, the message does not ask for more significant digits.
    relation("growth").forms[0].second[0].form = compile_expr(*v).value();
    SolveResult r = run("growth", R"({"x": 1})");
    EXPECT_EQ(r.outcome, qz::core::Outcome::OutOfScope);
    EXPECT_EQ(r.message,
              "Exponential growth: with these inputs growth factor (y) cannot be computed reliably: nearly equal "
              "quantities cancel in the formula and no digit of the result survives in double precision. Check each "
              "value and its unit.");
}

TEST_F(RelationsSolve, ADefaultThatBreaksItsSignIsNamedByItsText) {
    RelationSymbol& a = relation("motion").symbols[2];
    a.sign = "positive";
    // This value breaks the sign set just above. Defaults go through the same sign check as given
    // inputs, and the message quotes the entry's text, which for a default is its assumption and
    // not its number.
    a.default_value->value = -9.81;
    SolveResult r = run("motion", R"({"u": 0, "t": 2})");
    EXPECT_EQ(r.outcome, qz::core::Outcome::InvalidInput);
    EXPECT_EQ(r.message,
              "Uniform acceleration: acceleration (a) must be greater than zero, but it was given as default: free "
              "fall near the ground. Check this input.");
}

TEST_F(RelationsSolve, InconsistentDimensionsNeverSolve) {
    // 10 / 2 would give 5, but the value is withheld when the two sides of a relation differ in
    // dimension. Unlike the input errors, this result still carries solved_for, unit, si and name,
    // so a caller can see what was attempted.
    relation("speed").dimensions_consistent = false;
    SolveResult r = run("speed", R"({"d": 10, "t": 2})");
    EXPECT_EQ(r.outcome, qz::core::Outcome::InternalError);
    EXPECT_FALSE(r.value.has_value());
    EXPECT_EQ(r.solved_for, "v");
    EXPECT_EQ(r.unit, "m/s");
    EXPECT_EQ(r.si.size(), 2u);
    EXPECT_EQ(r.name, "Average speed");
}

TEST_F(RelationsSolve, ProceduresComeFirstAndUnknownKeysStayUnknown) {
    // Relation keys are compared with case, unlike input names, so Speed does not find speed.
    SolveResult unknown = run("Speed", R"({"d": 1})");
    EXPECT_EQ(unknown.outcome, qz::core::Outcome::InvalidInput);
    EXPECT_EQ(unknown.message, "unknown capability 'Speed'");
    EXPECT_EQ(solve_result_to_json(unknown),
              R"({"outcome":"INVALID_INPUT","message":"unknown capability 'Speed'","value":null,"unit":null})");
}

TEST_F(RelationsSolve, RelationCheckMeasuresTheResidual) {
    const Relation& speed = relation("speed");
    auto exact = relation_check(speed, {{"v", 5.0}, {"d", 10.0}, {"t", 2.0}});
    ASSERT_TRUE(exact.has_value());
    EXPECT_EQ(exact->residual, 0.0);
    EXPECT_GT(exact->bound, 0.0);
    auto off = relation_check(speed, {{"v", 6.0}, {"d", 10.0}, {"t", 2.0}});
    ASSERT_TRUE(off.has_value());
    // v t = 12 against d = 10 gives |12 - 10| / (12 + 10): the residual is relative to the size of
    // the terms, so it does not depend on the units chosen.
    EXPECT_DOUBLE_EQ(off->residual, 2.0 / 22.0);
    // Without t the relation cannot be evaluated, and no result at all is something other than a
    // residual of zero.
    EXPECT_FALSE(relation_check(speed, {{"v", 5.0}, {"d", 10.0}}).has_value());
    // Both terms are zero, where the relative residual would be 0 / 0; it is reported as 0 with a
    // bound of 0.
    auto zero = relation_check(speed, {{"v", 0.0}, {"d", 0.0}, {"t", 2.0}});
    ASSERT_TRUE(zero.has_value());
    EXPECT_EQ(zero->residual, 0.0);
    EXPECT_EQ(zero->bound, 0.0);
}

// A procedure answered by formulas: its conditions and outputs are
// expressions over the inputs.
constexpr std::string_view kFormulaDocument = R"({
  "kinds": {"number": {"dim": [], "unit": "1"}, "length": {"dim": ["0", "1"], "unit": "m"},
            "area": {"dim": ["0", "2"], "unit": "m^2"}},
  "relations": [],
  "procedures": [
    {"key": "disc", "name": "Disc area", "native": false, "primary": "A", "method": "A = pi r^2",
     "inputs": [{"symbol": "r", "kind": "length", "meaning": "radius"}],
     "outputs": [{"symbol": "A", "kind": "area", "meaning": "area",
                  "expr": {"*": [{"k": "pi"}, {"^": [{"s": "r"}, {"n": 2}]}]}}],
     "conditions": [{"text": "r > 0", "diff": {"s": "r"}, "op": ">"}],
     "equations": [{"lhs": {"s": "A"}, "rhs": {"*": [{"k": "pi"}, {"s": "r"}, {"s": "r"}]}}]},
    {"key": "root", "name": "Square root", "native": false, "primary": "y",
     "inputs": [{"symbol": "x", "kind": "number", "meaning": "x"}],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "y", "expr": {"^": [{"s": "x"}, {"n": 0.5}]}}]},
    {"key": "square", "name": "Square", "native": false, "primary": "y",
     "inputs": [{"symbol": "x", "kind": "number", "meaning": "x"}],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "y", "expr": {"^": [{"s": "x"}, {"n": 2}]}}],
     "equations": [{"lhs": {"s": "y"}, "rhs": {"*": [{"s": "x"}, {"s": "x"}]}}]},
    {"key": "wrong", "name": "Wrong", "native": false, "primary": "y",
     "inputs": [{"symbol": "x", "kind": "number", "meaning": "x"}],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "y", "expr": {"+": [{"s": "x"}, {"n": 1}]}}],
     "equations": [{"lhs": {"s": "y"}, "rhs": {"s": "x"}}]}
  ]
})";

// Runs procedures whose outputs are formulas, on a small pack without relations that is loaded
// anew from kFormulaDocument for each test.
class RelationsFormulaProcedures : public ::testing::Test {
protected:
    void SetUp() override {
        auto loaded = load_distribution_text(kFormulaDocument);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        pack = std::move(loaded).value();
    }
    // inputs_json is pasted in unquoted and has to be JSON text already; key is a plain string and
    // is quoted here.
    SolveResult run(std::string_view key, std::string_view inputs_json) {
        auto request = parse_solve_request(
            R"({"key": )" + json::quote_json_string(key) + R"(, "inputs": )" + std::string(inputs_json) + "}",
            RequestStep::Compute);
        EXPECT_TRUE(request.ok());
        return solve(pack, request->key, request->inputs, request->target);
    }
    Pack pack;
};

TEST_F(RelationsFormulaProcedures, OutputsAndConditionsAreEvaluated) {
    SolveResult disc = run("disc", R"({"r": "2 m"})");
    ASSERT_EQ(disc.outcome, qz::core::Outcome::Solved) << disc.message;
    EXPECT_DOUBLE_EQ(*disc.value, 3.141592653589793 * 4);
    EXPECT_EQ(disc.unit, "m^2");
    ASSERT_EQ(disc.values.size(), 1u);
    EXPECT_EQ(disc.values[0].unit, "m^2");

    // r = -1 m would still give a positive area, so it takes the condition r > 0 to stop it. The
    // root of -4 is 2i, hence no real value. 1e-200 squared is 1e-400, which underflows and is
    // refused, whereas x = 0 gives a true zero and is solved. In wrong, the output gives 1 + 1 = 2
    // but the equation demands y = x = 1, so the value is held back.
    struct Case {
        const char* key;
        const char* inputs;
        qz::core::Outcome outcome;
        const char* message;
    } cases[] = {
        {"disc", R"({"r": "-1 m"})", qz::core::Outcome::InvalidInput, "Disc area: the condition r > 0 does not hold for these inputs."},
        {"root", R"({"x": -4})", qz::core::Outcome::InvalidInput, "Square root: y has no real value for these inputs."},
        {"square", R"({"x": 1e-200})", qz::core::Outcome::InvalidInput,
         "Square: with these inputs, y comes out at about 1e-400, smaller than the smallest number this program "
         "can represent (about 1e-308): it is effectively zero."},
        {"square", R"({"x": 0})", qz::core::Outcome::Solved, ""},
        {"square", R"({"x": 1e200})", qz::core::Outcome::InternalError,
         "Internal error: this is a defect in the engine, not a property of your question. Please report it with "
         "the question."},
        {"wrong", R"({"x": 1})", qz::core::Outcome::InternalError,
         "I computed a value but it did not pass the checks, so I am not showing it."},
    };
    for (const Case& c : cases) {
        SolveResult r = run(c.key, c.inputs);
        EXPECT_EQ(r.outcome, c.outcome) << c.key << " " << c.inputs;
        EXPECT_EQ(r.message, c.message) << c.key << " " << c.inputs;
    }
}

// The probe's golden file carries the same document on its "#document" line.
TEST(RelationsDocument, GoldenFileCarriesTheTestDocument) {
    std::ifstream in(QZ_SOURCE_DIR "/tests/data/probe/solve/relations.in");
    ASSERT_TRUE(in);
    std::string line, inline_doc;
    // Should several lines match, the last one is kept. 10 is the length of the prefix with its
    // space.
    while (std::getline(in, line))
        if (line.starts_with("#document ")) inline_doc = line.substr(10);
    auto a = json::parse_json_text(inline_doc);
    auto b = json::parse_json_text(relations_document_text());
    ASSERT_TRUE(a.ok() && b.ok());
    // Both documents are written out again before they are compared, so layout does not matter,
    // but the spelling of numbers does: 2.50 and 2.5 would differ.
    EXPECT_EQ(json::write_json(*a), json::write_json(*b));
}

}  // namespace
}  // namespace qz::core::testing
