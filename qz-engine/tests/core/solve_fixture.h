// A small distribution document shaped like the built-in model's, for the
// validation and solve tests, with a hook the test controls.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "core/engine.h"
#include "core/pack.h"
#include "core/records.h"

namespace qz::core::testing {

// The four procedures each serve different checks: eoq has three required numbers and a usage
// example, typed has one input per type with only n required, formula is the one without native
// code, and equal carries a condition. Dimension lists may be shorter than eight entries, as in
// ["0","1"] for length. The raw string has the delimiter doc, so the )" sequences inside the JSON
// do not end it.
inline constexpr std::string_view kTestDocument = R"doc({
  "model": "test", "distribution": "test-quelmo", "version": "0",
  "kinds": {
    "number": {"dim": ["0","0","0","0","0","0","0","0"], "unit": "1"},
    "length": {"dim": ["0","1"], "unit": "m"},
    "temperature_difference": {"dim": ["0","0","0","0","1"], "unit": "K", "difference": true},
    "temperature": {"dim": ["0","0","0","0","1"], "unit": "K"}
  },
  "relations": [],
  "procedures": [
    {"key": "eoq", "name": "Economic order quantity", "native": true, "primary": "Q",
     "method": "Q = sqrt(2 D S / H)", "assumptions": ["demand is constant"],
     "inputs": [
       {"symbol": "D", "kind": "number", "meaning": "annual demand", "type": "number"},
       {"symbol": "S", "kind": "number", "meaning": "ordering cost per order", "type": "number"},
       {"symbol": "H", "kind": "number", "meaning": "holding cost per unit per year", "type": "number"}],
     "outputs": [
       {"symbol": "TC", "kind": "number", "meaning": "total annual cost"},
       {"symbol": "Q", "kind": "number", "meaning": "economic order quantity"}],
     "structured_example": "solve('eoq', D=1200, S=50, H=2)"},
    {"key": "typed", "name": "Typed inputs", "native": true, "primary": "n",
     "inputs": [
       {"symbol": "n", "kind": "number", "meaning": "a count", "type": "integer", "max": 5000},
       {"symbol": "k", "kind": "integer", "meaning": "a whole number", "type": "number", "required": false},
       {"symbol": "mode", "kind": "number", "meaning": "the goal", "type": "choice",
        "choices": ["maximize", "minimize"], "required": false},
       {"symbol": "label", "kind": "number", "meaning": "a label", "type": "text", "required": false},
       {"symbol": "len", "kind": "length", "meaning": "a length", "required": false},
       {"symbol": "dT", "kind": "temperature_difference", "meaning": "a rise", "required": false},
       {"symbol": "T", "kind": "temperature", "meaning": "a temperature", "required": false},
       {"symbol": "v", "kind": "number", "meaning": "a list", "type": "vector", "required": false},
       {"symbol": "E", "kind": "number", "meaning": "a graph", "type": "edges", "required": false}],
     "outputs": [{"symbol": "n", "kind": "number", "meaning": "the count"}],
     "structured_example": "solve('typed', n=3)"},
    {"key": "formula", "name": "Formula", "native": false, "primary": "y",
     "inputs": [
       {"symbol": "x", "kind": "number", "meaning": "x", "type": "number"},
       {"symbol": "v", "kind": "number", "meaning": "a list", "type": "vector", "required": false}],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "y"}]},
    {"key": "equal", "name": "Equality condition", "native": true, "primary": "x",
     "inputs": [{"symbol": "x", "kind": "number", "meaning": "x", "type": "number"}],
     "outputs": [{"symbol": "x", "kind": "number", "meaning": "x"}],
     "conditions": [{"text": "x = 1", "diff": {"s": "x"}, "op": "="}]}
  ]
})doc";

// Googletest builds a new fixture object for each test, so the pack, the hook's outcome and the
// recorded calls never carry over from one test to the next.
class SolveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto loaded = load_distribution_text(kTestDocument);
        // A fatal failure here makes googletest skip the test body, so no test runs on an unloaded
        // pack.
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        pack = std::move(loaded).value();
        // Install the hook after the assignment above, which replaces the whole pack. The lambda
        // holds a pointer to this fixture, so the pack must not be used after the fixture is gone.
        // The key is copied because a string_view does not own its text.
        pack.native_hook = [this](std::string_view key, const InputMap& inputs) {
            ++hook_calls;
            last_key = std::string(key);
            last_inputs = inputs;
            return hook_outcome;
        };
    }

    // Solves a request given as the JSON text of its "inputs" object.
    SolveResult run(std::string_view key, std::string_view inputs_json = "{}") {
        // The inputs text is spliced in unquoted, so a test can pass an object or an array of
        // pairs; only the key is escaped.
        auto request = parse_solve_request(
            R"({"key": )" + json::quote_json_string(key) + R"(, "inputs": )" + std::string(inputs_json) + "}",
            RequestStep::Compute);
        // ASSERT_TRUE would not compile here, since it returns without a value and this method
        // returns a SolveResult.
        EXPECT_TRUE(request.ok());
        return solve(pack, request->key, request->inputs, request->target);
    }

    Pack pack;
    // Returned by copy on each call. A test that wants another outcome sets it before calling run.
    NativeOutcome hook_outcome = NativeOutcome::answered({}, 0.0);
    // Adds up over all runs in one test; zero shows that solve stopped before reaching native
    // code.
    int hook_calls = 0;
    std::string last_key;
    // Written only by the hook, so a refused request leaves the values of an earlier run here.
    // Check the outcome before reading it.
    InputMap last_inputs;
};

}  // namespace qz::core::testing
