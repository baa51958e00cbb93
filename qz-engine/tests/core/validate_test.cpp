/*
 * Sends small JSON requests through solve and checks what validation does with them before native
 * code runs. A request that passes is judged by the coerced inputs the fixture's hook recorded,
 * and one that fails by its outcome and exact message. The cases cover names, missing inputs,
 * number and unit reading, typed inputs and conditions. The last test calls the number and unit
 * splitter directly, without the fixture.
 */
#include "core/validate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "solve_fixture.h"

namespace qz::core::testing {
namespace {

using ValidateTest = SolveFixture;

double number_input(const InputMap& m, const std::string& name) {
    // Throws if the name is absent or the input was coerced to another type, so the test fails
    // instead of reading a wrong value.
    return std::get<CoercedInput::Number>(m.at(name).data).v;
}

// Names are joined by commas and meanings by semicolons, both in the order the document declares
// them, and only for inputs that are absent. The example is the procedure's structured_example.
TEST_F(ValidateTest, MissingInputsNeedInputWithTheExample) {
    SolveResult r = run("eoq");
    EXPECT_EQ(r.outcome, qz::core::Outcome::NeedsInput);
    EXPECT_EQ(r.message,
              "eoq needs D, S, H (annual demand; ordering cost per order; holding cost per unit per year). "
              "Example: solve('eoq', D=1200, S=50, H=2).");
    EXPECT_EQ(run("eoq", R"({"D": 100, "H": 2})").message,
              "eoq needs S (ordering cost per order). Example: solve('eoq', D=1200, S=50, H=2).");
    EXPECT_EQ(hook_calls, 0);
}

// Input names are case-sensitive, so d does not stand for D. The missing S and H go unmentioned
// because supplied entries are checked before absent ones.
TEST_F(ValidateTest, UnknownNameComesFirstInRequestOrder) {
    const char* expected =
        "'d' is not an input of eoq. It takes: D (annual demand), S (ordering cost per order), H (holding cost "
        "per unit per year).";
    EXPECT_EQ(run("eoq", R"({"d": 1})").message, expected);
    // The misspelt name stands before a bad value, so it is the one reported.
    EXPECT_EQ(run("eoq", R"({"d": 1, "D": "x"})").message, expected);
    // With the order swapped, the bad value stands first and is reported instead.
    EXPECT_EQ(run("eoq", R"({"D": "x", "d": 1})").message, "D='x' is not a number.");
}

// Spaces inside a number are dropped, so " 12 5 " reads as 125. The fraction inf/1 is accepted
// although plain inf is not, and an unquoted 1e999 reaches the hook as NaN. Commas are refused
// here, unlike for inputs of type integer.
TEST_F(ValidateTest, NumberTexts) {
    struct Case {
        const char* json;
        double expected;
    } ok[] = {{R"("3/4")", 0.75}, {R"(" 12 5 ")", 125}, {R"("inf/1")", INFINITY}, {"true", 1},
              {"false", 0},       {R"("-2.5e1")", -25}, {"7", 7},                  {"1e999", NAN}};
    for (const Case& c : ok) {
        SolveResult r = run("eoq", std::string(R"({"S": 1, "H": 1, "D": )") + c.json + "}");
        // Must be fatal: after a refusal, last_inputs would still hold the previous case's values.
        ASSERT_EQ(r.outcome, qz::core::Outcome::Solved) << c.json << ": " << r.message;
        double got = number_input(last_inputs, "D");
        // NaN is not equal to itself, so EXPECT_EQ could never pass for this case.
        if (std::isnan(c.expected)) EXPECT_TRUE(std::isnan(got)) << c.json;
        else EXPECT_EQ(got, c.expected) << c.json;
    }
    struct Bad {
        const char* json;
        const char* message;
    } bad[] = {
        {R"("1/0")", "D='1/0' is not a number."},   {R"("1/0.0")", "D='1/0.0' is not a number."},
        {R"("nan")", "D='nan' is not a number."},   {R"("inf")", "D='inf' is not a number."},
        {R"("1,000")", "D='1,000' is not a number."}, {R"("\u22125")", "D='\u22125' is not a number."},
        {"null", "D=None is not a number."},       {"[1, 2]", "D=[1, 2] is not a number."},
        {R"("0x10")", "D='0x10' is not a number."}, {R"("")", "D='' is not a number."},
        {R"("1_000")", "D='1_000' is not a number."},
    };
    for (const Bad& c : bad) {
        // S and H are left out on purpose; the bad D is still what gets reported.
        SolveResult r = run("eoq", std::string(R"({"D": )") + c.json + "}");
        EXPECT_EQ(r.outcome, qz::core::Outcome::InvalidInput) << c.json;
        EXPECT_EQ(r.message, c.message);
        // A value refused while being read leaves no converted values in the JSON, whereas a
        // failed condition keeps them in the result.
        EXPECT_EQ(solve_result_to_json(r).find("\"si\""), std::string::npos);
    }
}

// The inputs are given as an array of pairs, which makes the order and the repeat explicit. D
// appears twice but yields one entry, first in the list, with the value 3.
TEST_F(ValidateTest, RepeatedInputKeepsLaterValueAndFirstPosition) {
    SolveResult r = run("eoq", R"([["D", 1], ["S", 2], ["D", 3], ["H", 4]])");
    ASSERT_EQ(r.outcome, qz::core::Outcome::Solved);
    ASSERT_EQ(r.si.size(), 3u);
    EXPECT_EQ(r.si[0], (std::pair<std::string, double>{"D", 3}));
    EXPECT_EQ(r.si[1].first, "S");
    EXPECT_EQ(number_input(last_inputs, "D"), 3);
}

TEST_F(ValidateTest, CoercedTypesAndTheirMessages) {
    // An integer input accepts thousands separators, so "1,000" becomes 1000.
    EXPECT_EQ(run("typed", R"({"n": "1,000"})").outcome, qz::core::Outcome::Solved);
    EXPECT_EQ(std::get<CoercedInput::Integer>(last_inputs.at("n").data).v, 1000);
    EXPECT_EQ(run("typed", R"({"n": "2.5"})").message, "n: expected a whole number written exactly, got '2.5'.");
    EXPECT_EQ(run("typed", R"({"n": 5001})").message, "n: must be at most 5000, got 5001.");
    EXPECT_EQ(run("typed", R"({"n": 1, "v": 5})").message, "v: expected a vector, got 5.");
    // The first edge has the weight 4 and the second has none, and such a mix is refused.
    EXPECT_EQ(run("typed", R"({"n": 1, "E": "A-B 4, B-C"})").message, "E: give a weight for every edge or for none.");
    EXPECT_EQ(run("typed", R"({"n": 1, "E": 3})").message, "E: expected an edge list, got 3.");
    // Numbers that overflow when the request is read are shown as written.
    EXPECT_EQ(run("typed", R"({"n": 1, "E": 1e400})").message, "E: 1e400 is not a finite number.");
    EXPECT_EQ(run("typed", R"({"n": 1, "v": -1E+999})").message, "v: -1E+999 is not a finite number.");
    EXPECT_EQ(run("typed", R"({"n": 1, "v": [1, 1e400]})").message, "v: 1e400 is not a finite number.");
    // An integer-kind number must be whole; the rejection names the capability.
    EXPECT_EQ(run("typed", R"({"n": 1, "k": 2.0})").outcome, qz::core::Outcome::Solved);
    SolveResult r = run("typed", R"({"n": 1, "k": 2.5})");
    EXPECT_EQ(r.outcome, qz::core::Outcome::InvalidInput);
    EXPECT_EQ(r.message, "Typed inputs: k must be a whole number.");
    // The primary output is filled in even when the request is refused.
    EXPECT_EQ(r.solved_for, "n");
    // Infinity passes the whole-number check.
    EXPECT_EQ(run("typed", R"({"n": 1, "k": "inf/1"})").outcome, qz::core::Outcome::Solved);
    // Texts are kept for the explanation.
    r = run("typed", R"({"n": 1, "mode": " MINIMIZE", "label": "ab"})");
    ASSERT_EQ(r.outcome, qz::core::Outcome::Solved);
    // Only the two text inputs are listed here; n is not among them.
    ASSERT_EQ(r.input_entries.size(), 2u);
    for (const InputEntry& e : r.input_entries) {
        // NaN marks an entry that has text and no numeric value.
        EXPECT_TRUE(std::isnan(e.value));
        // A choice is trimmed and lowercased to match its declared spelling, so " MINIMIZE"
        // becomes minimize, while free text stays as given.
        EXPECT_EQ(e.text, e.name == "mode" ? "minimize" : "ab");
    }
}

TEST_F(ValidateTest, UnitsConvertToTheKindsBaseUnit) {
    ASSERT_EQ(run("typed", R"({"n": 1, "len": "3 km"})").outcome, qz::core::Outcome::Solved);
    EXPECT_EQ(number_input(last_inputs, "len"), 3000);
    // A bare number is taken to be in the kind's base unit, here metres.
    ASSERT_EQ(run("typed", R"({"n": 1, "len": 3})").outcome, qz::core::Outcome::Solved);
    EXPECT_EQ(number_input(last_inputs, "len"), 3);
    // The unit parses but has the dimension of time, so the message differs from the one for
    // unreadable text below.
    EXPECT_EQ(run("typed", R"({"n": 1, "len": "3 s"})").message, "len is a length: its unit must be like m, not 's'.");
    EXPECT_EQ(run("typed", R"({"n": 1, "len": "km"})").message,
              "cannot read len='km': give a number and a unit of length (e.g. '3 m').");
    // A kind of differences takes the unit's scale but not its offset.
    ASSERT_EQ(run("typed", R"({"n": 1, "dT": "20 \u00b0C", "T": "20 degC"})").outcome, qz::core::Outcome::Solved);
    // The same 20 degrees gives 20 K as a difference and 20 + 273.15 = 293.15 K as a temperature.
    EXPECT_EQ(number_input(last_inputs, "dT"), 20);
    EXPECT_EQ(number_input(last_inputs, "T"), 293.15);
    EXPECT_EQ(run("typed", R"({"n": 1, "dT": "[1]"})").message,
              "cannot read dT='[1]': give a number and a unit of temperature difference (e.g. '3 K').");
}

// An equality condition refuses every value tried, even 1, the one its text names.
TEST_F(ValidateTest, ConditionWithEqualsNeverHolds) {
    for (const char* x : {"1", "0", "2.5"}) {
        SolveResult r = run("equal", std::string(R"({"x": )") + x + "}");
        EXPECT_EQ(r.outcome, qz::core::Outcome::InvalidInput) << x;
        EXPECT_EQ(r.message, "Equality condition: the condition x = 1 does not hold for these inputs.") << x;
        // The inputs were already converted when the condition was checked, so x stays in the
        // result.
        EXPECT_EQ(r.si.size(), 1u);
    }
    // The procedure is native, yet the failed condition keeps its hook from being called.
    EXPECT_EQ(hook_calls, 0);
}

TEST(SplitNumberUnit, LeadingNumberAndUnit) {
    // The second argument is the unit used when the text has none, so " 7 " yields 7 and m.
    auto split = [](std::string s) { return split_number_unit(InputValue{std::move(s)}, "m"); };
    EXPECT_EQ(split("3 km"), (std::pair<double, std::string>{3, "km"}));
    EXPECT_EQ(split("2.5e3m"), (std::pair<double, std::string>{2500, "m"}));
    EXPECT_EQ(split("-.5 h"), (std::pair<double, std::string>{-0.5, "h"}));
    EXPECT_EQ(split(" 7 "), (std::pair<double, std::string>{7, "m"}));
    // An e without digits after it is not an exponent, so it is left over as the unit.
    EXPECT_EQ(split("2e"), (std::pair<double, std::string>{2, "e"}));
    // There must be a digit in the leading number, and a space may not split it, as ". 5" shows.
    for (const char* s : {"", "   ", "-", "km", ". 5", "+x"}) EXPECT_FALSE(split(s)) << s;
    // A boolean has no number to split off, although a plain number input accepts true as 1.
    EXPECT_FALSE(split_number_unit(InputValue{json::Value::boolean(true)}, "m"));
}

}  // namespace
}  // namespace qz::core::testing
