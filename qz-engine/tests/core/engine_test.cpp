/*
 * Runs the engine from a capability key and JSON inputs to a SolveResult, with a fixture hook
 * standing in for the native solver. Each test sets hook_outcome, calls run and checks what the
 * engine made of it: the outcome code, the message, and which parts of the result stay filled
 * after a refusal. The hook's residual decides whether an answer may be shown at all. Order
 * matters inside a test, because the hook outcome and the pack belong to the fixture and a later
 * run sees the last change.
 */
#include "core/engine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "solve_fixture.h"

namespace qz::core::testing {
namespace {

using EngineTest = SolveFixture;

constexpr const char* kEoqInputs = R"({"D": 1200, "S": 50, "H": 2})";

// Builds a fixed answer with Q before TC and the residual chosen by the caller. The numbers do not
// depend on the inputs, so a test sees just what the engine does with an answer it is handed.
NativeOutcome answer(double residual, json::Value q = json::Value::number(346.41016151377545)) {
    return NativeOutcome::answered({{"Q", std::move(q)}, {"TC", json::Value::number(692.820323027551)}}, residual);
}

TEST_F(EngineTest, UnknownKeysAreAnsweredAsGiven) {
    // Keys match exactly. Case and blanks count, and the message repeats the key as it was typed.
    for (std::string_view key : {"Eoq", "", "eoq ", " eoq", "EOQ"}) {
        SolveResult r = run(key);
        EXPECT_EQ(r.outcome, qz::core::Outcome::InvalidInput);
        EXPECT_EQ(r.message, "unknown capability '" + std::string(key) + "'");
    }
    EXPECT_EQ(solve_result_to_json(run("Eoq")),
              R"({"outcome":"INVALID_INPUT","message":"unknown capability 'Eoq'","value":null,"unit":null})");
    // The lookup fails before any solving, so the hook must not have been called for any of these
    // keys.
    EXPECT_EQ(hook_calls, 0);
}

TEST_F(EngineTest, ResidualDecidesTheOutcome) {
    // The tolerance includes its limit: 1e-9 is still accepted, and 1.0000001e-9 in the loop below
    // is not.
    hook_outcome = answer(1e-9);
    SolveResult r = run("eoq", kEoqInputs);
    EXPECT_EQ(last_key, "eoq");
    EXPECT_EQ(r.outcome, qz::core::Outcome::Solved);
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(r.value, 346.41016151377545);
    EXPECT_EQ(r.unit, "");
    EXPECT_EQ(r.solved_for, "Q");
    EXPECT_EQ(r.target, "Q");
    ASSERT_EQ(r.values.size(), 2u);
    EXPECT_EQ(r.values[0].name, "Q");  // the procedure's order, not the declared one
    EXPECT_EQ(r.phrase, "total annual cost");  // the first declared output's meaning
    EXPECT_EQ(r.name, "Economic order quantity");
    EXPECT_EQ(r.equation, "Q = sqrt(2 D S / H)");
    EXPECT_EQ(r.assumptions, std::vector<std::string>{"demand is constant"});
    EXPECT_EQ(r.input_entries.size(), 3u);
    EXPECT_EQ(solve_result_to_json(r),
              R"({"outcome":"SOLVED","message":"","value":346.41016151377545,"unit":"","solved_for":"Q",)"
              R"("si":[["D",1200.0],["S",50.0],["H",2.0]],"values":[["Q",346.41016151377545,""],)"
              R"(["TC",692.820323027551,""]],"target":"Q","phrase":"total annual cost",)"
              R"("assumptions":["demand is constant"],"name":"Economic order quantity",)"
              R"x("equation":"Q = sqrt(2 D S / H)"})x");

    // NaN compares false with everything, so the check has to accept small residuals and refuse
    // the rest. A test written as "refuse if greater than the limit" would let NaN through.
    for (double residual : {1.0000001e-9, std::nan(""), static_cast<double>(INFINITY)}) {
        hook_outcome = answer(residual);
        r = run("eoq", kEoqInputs);
        EXPECT_EQ(r.outcome, qz::core::Outcome::InternalError) << residual;
        EXPECT_EQ(r.message, "I computed a value but it did not pass the checks, so I am not showing it.");
        // The computed numbers are withheld in both places, value and values, while the inputs and
        // the description of the procedure stay available.
        EXPECT_FALSE(r.value);
        EXPECT_TRUE(r.values.empty());
        EXPECT_EQ(r.si.size(), 3u);
        EXPECT_EQ(r.unit, "");
        EXPECT_EQ(r.solved_for, "Q");
        EXPECT_EQ(r.name, "Economic order quantity");
    }
}

TEST_F(EngineTest, PrimaryValueOnlyWhenAFiniteNumber) {
    struct Case {
        NativeOutcome outcome;
        size_t values;
    } cases[] = {
        {answer(0, json::Value::string("yes")), 2},
        {answer(0, json::Value::number_text("1e999")), 2},
        {answer(0, json::Value::null()), 2},
        {NativeOutcome::answered({{"TC", json::Value::number(1.0)}}, 0), 1},
    };
    for (Case& c : cases) {
        // Without a finite number for the primary output the outcome is still Solved. Only the
        // single headline value is left out, and the entries stay in values as the hook gave them.
        hook_outcome = c.outcome;
        SolveResult r = run("eoq", kEoqInputs);
        EXPECT_EQ(r.outcome, qz::core::Outcome::Solved);
        EXPECT_FALSE(r.value);
        EXPECT_EQ(r.unit, "");
        EXPECT_EQ(r.values.size(), c.values);
    }
    // The first entry of the primary's name decides.
    hook_outcome = NativeOutcome::answered({{"Q", json::Value::string("x")}, {"Q", json::Value::number(2.0)}}, 0);
    // Q appears twice, as text and then as 2.0. The search stops at the first Q, so the later
    // number is not used.
    EXPECT_FALSE(run("eoq", kEoqInputs).value);
}

TEST_F(EngineTest, RejectionsAndMissingAnswers) {
    hook_outcome = NativeOutcome::invalid_input("at most 12 variables and 12 constraints");
    SolveResult r = run("eoq", kEoqInputs);
    EXPECT_EQ(r.outcome, qz::core::Outcome::InvalidInput);
    // The engine puts the procedure's name in front of the hook's reason and adds the full stop,
    // so a hook gives its reason without either.
    EXPECT_EQ(r.message, "Economic order quantity: at most 12 variables and 12 constraints.");
    EXPECT_EQ(r.solved_for, "Q");
    EXPECT_EQ(r.si.size(), 3u);
    // No unit is set after a rejection, whereas a failed residual check above leaves an empty unit
    // string.
    EXPECT_FALSE(r.unit);

    const char* defect =
        "Internal error: this is a defect in the engine, not a property of your question. Please report it with "
        "the question.";
    // A hook that gives no answer is treated as a defect, not as bad input, and this result does
    // not carry the inputs in si.
    hook_outcome = NativeOutcome::no_answer();
    r = run("eoq", kEoqInputs);
    EXPECT_EQ(r.outcome, qz::core::Outcome::InternalError);
    EXPECT_EQ(r.message, defect);
    EXPECT_TRUE(r.si.empty());

    // With no hook installed, a native procedure ends in the same defect message instead of a call
    // through an empty hook. This comes last because it changes the fixture's pack.
    pack.native_hook = nullptr;
    EXPECT_EQ(run("eoq", kEoqInputs).message, defect);
}

TEST_F(EngineTest, FormulaCapabilityRefusesListInputs) {
    // The scalar x is acceptable, so the message names v, the first input that a formula cannot
    // take.
    EXPECT_EQ(run("formula", R"({"x": 1, "v": [1]})").message, "v: a vector input is not supported by this build.");
}

TEST(KindUnit, NumberAndUndeclaredKindsHaveNoUnit) {
    auto pack = load_distribution_text(kTestDocument);
    ASSERT_TRUE(pack.ok());
    // An empty unit means either that the kind is a pure number or that it is not declared, so a
    // caller cannot tell the two apart from this result.
    EXPECT_EQ(kind_unit(*pack, "number"), "");
    EXPECT_EQ(kind_unit(*pack, "length"), "m");
    EXPECT_EQ(kind_unit(*pack, "nothing"), "");
}

}  // namespace
}  // namespace qz::core::testing
