/*
 * Checks how request text becomes a SolveRequest and how a SolveResult becomes text again. The
 * read helper parses a request for one step; the tests then look at typed inputs, the limits of
 * each step, the cache key and the exact text written for a result. The last test covers state
 * that outlives a call, the last solved result held for each thread, so there the order of store
 * and take calls matters.
 */
#include "core/records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>

namespace {

using namespace qz::core;
using qz::json::parse_json_text;

// A failed parse is recorded against the text and yields an empty request, so the caller's own
// checks still run.
SolveRequest read(const std::string& text, RequestStep step = RequestStep::Compute) {
    auto r = parse_solve_request(text, step);
    EXPECT_TRUE(r.ok()) << text;
    return r.ok() ? std::move(r).value() : SolveRequest{};
}

TEST(Records, InputValuesFromJson) {
    // The entries keep their document order, so at(0) is a and at(9) is j. d is 2^63, one more
    // than int64 holds, and turns into a double, while h is exactly -2^63 and stays an integer. e
    // is too large for a double and reads as NaN, not infinity. The array keeps its number text,
    // so 2.50 is not shortened.
    auto req = read(R"({"key":"k","inputs":{"a":3,"b":3.0,"c":"3","d":9223372036854775808,
                      "e":1e999,"f":[1,2.50],"g":null,"h":-9223372036854775808,"i":-0,"j":true}})");
    EXPECT_EQ(req.key, "k");
    ASSERT_EQ(req.inputs.size(), 10u);
    auto at = [&](size_t i) -> const InputValue& { return req.inputs[i].second; };
    EXPECT_EQ(*at(0).int_value(), 3);
    EXPECT_EQ(*at(1).float_value(), 3.0);
    EXPECT_EQ(*at(2).str(), "3");
    EXPECT_EQ(*at(3).float_value(), 9223372036854775808.0);
    EXPECT_TRUE(std::isnan(*at(4).float_value()));
    EXPECT_EQ(qz::json::write_json(*at(5).json()), "[1,2.50]");
    EXPECT_TRUE(at(6).json()->is_null());
    EXPECT_EQ(*at(7).int_value(), INT64_MIN);
    EXPECT_EQ(*at(8).int_value(), 0);
    EXPECT_EQ(at(9).tag(), InputValue::Tag::Json);
    EXPECT_FALSE(req.target);
}

TEST(Records, InputsAsPairs) {
    // Each array element yields one input, even a malformed one: a missing value becomes null, a
    // name that is not a string becomes empty, and the 6 after the value 5 is dropped. The second
    // x stays as its own entry.
    auto req = read(R"({"inputs":[["x",1],["y"],[1,2],"z",["w",5,6],["x","again"]],"target":"Q"})");
    ASSERT_EQ(req.inputs.size(), 6u);
    EXPECT_EQ(req.inputs[0].first, "x");
    EXPECT_EQ(*req.inputs[0].second.int_value(), 1);
    EXPECT_EQ(req.inputs[1].first, "y");
    EXPECT_TRUE(req.inputs[1].second.json()->is_null());
    EXPECT_EQ(req.inputs[2].first, "");
    EXPECT_EQ(*req.inputs[2].second.int_value(), 2);
    EXPECT_EQ(req.inputs[3].first, "");
    EXPECT_TRUE(req.inputs[3].second.json()->is_null());
    EXPECT_EQ(*req.inputs[4].second.int_value(), 5);
    EXPECT_EQ(*req.inputs[5].second.str(), "again");
    EXPECT_EQ(req.target, "Q");
    EXPECT_EQ(req.key, "");
    // A target that is not text counts as absent, and the wrongly typed inputs do not fail the
    // parse.
    EXPECT_FALSE(read(R"({"key":5,"target":5,"inputs":"x"})").target);
}

TEST(Records, FigureStepLimitsAndAllowances) {
    std::string obj = "{", arr = "[";
    for (int i = 0; i < 70; ++i) {
        obj += (i ? "," : "") + std::string("\"x") + std::to_string(i) + "\":" + std::to_string(i);
        arr += (i ? "," : "") + std::string("[\"x") + std::to_string(i) + "\"," + std::to_string(i) + "]";
    }
    obj += "}";
    arr += "]";
    for (const auto& inputs : {obj, arr}) {
        std::string text = "{\"inputs\":" + inputs + "}";
        EXPECT_EQ(read(text, RequestStep::Figure).inputs.size(), 64u);
        EXPECT_EQ(read(text, RequestStep::Compute).inputs.size(), 70u);
    }
    // A refused allowance is left unset and the parse still succeeds. The spelling counts for
    // budget: 1e3 is refused although it equals 1000.
    struct Case {
        const char* text;
        std::optional<uint64_t> budget;
        std::optional<double> ms;
    } cases[] = {
        {R"({"budget":1000,"ms":250.5})", 1000, 250.5},
        {R"({"budget":2.5,"ms":0})", std::nullopt, std::nullopt},
        {R"({"budget":-1,"ms":-5})", std::nullopt, std::nullopt},
        {R"({"budget":"7","ms":"10"})", std::nullopt, std::nullopt},
        {R"({"budget":1e3,"ms":1e999})", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto r = read(c.text, RequestStep::Figure);
        EXPECT_EQ(r.budget, c.budget) << c.text;
        EXPECT_EQ(r.ms, c.ms) << c.text;
    }
    EXPECT_FALSE(read(R"({"budget":1000,"ms":5})").budget);  // the compute step ignores them
}

TEST(Records, CacheKey) {
    // The key is the array of key, inputs and target, in that order, whatever order the request
    // used. Spaces go, numbers keep their spelling (1.50, 1e5), other members are left out and
    // absent ones become null.
    struct Case {
        const char* request;
        const char* key;
    } cases[] = {
        {R"({"key": "k", "inputs": {"a": 1.50}})", R"(["k",{"a":1.50},null])"},
        {R"({"key":"k"})", R"(["k",null,null])"},
        {R"({"target":"T","other":1,"inputs":[["b",2],["a",1e5]],"key":3})", R"([3,[["b",2],["a",1e5]],"T"])"},
        {"[]", "[null,null,null]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(solve_cache_key(parse_json_text(c.request).value()), c.key);
        EXPECT_EQ(read(c.request).cache_key, c.key);
    }
    auto bad = parse_solve_request("{\"key\":", RequestStep::Compute);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(unrecognized_request_json(bad.error()),
              R"({"outcome":"UNRECOGNIZED_FORMAT","message":"not a JSON request: EOF while parsing a value at line 1 column 7"})");
}

TEST(Records, ResultJson) {
    EXPECT_EQ(solve_result_to_json(outcome_result(qz::core::Outcome::InvalidInput, "unknown capability 'Eoq'")),
              R"({"outcome":"INVALID_INPUT","message":"unknown capability 'Eoq'","value":null,"unit":null})");
    SolveResult r = outcome_result(qz::core::Outcome::Solved, "");
    r.value = 0.1 + 0.2;
    r.unit = "";
    r.solved_for = "Q";
    // JSON has no NaN, so it is written as null and the pair stays in place.
    r.si = {{"D", 1000.0}, {"bad", NAN}};
    r.values = {{"Q", parse_json_text("1.50").value(), ""},
                {"ok", qz::json::Value::boolean(true), "1"}};
    r.target = "Q";
    r.phrase = "order \"quantity\"";
    r.assumptions = {"constant demand"};
    r.name = "EOQ";
    r.equation = "Q = sqrt(2DS/H)";
    r.input_entries = {{"D", "", 1000.0, ""}};
    EXPECT_EQ(solve_result_to_json(r),
              R"({"outcome":"SOLVED","message":"","value":0.30000000000000004,"unit":"","solved_for":"Q",)"
              R"("si":[["D",1000.0],["bad",null]],"values":[["Q",1.50,""],["ok",true,"1"]],"target":"Q",)"
              R"("phrase":"order \"quantity\"","assumptions":["constant demand"],"name":"EOQ",)"
              R"J("equation":"Q = sqrt(2DS/H)"})J");
    // Infinity becomes null too, whereas an empty assumptions list and an unset solved_for lose
    // their members altogether.
    r.value = INFINITY;
    r.assumptions.clear();
    r.solved_for.reset();
    std::string text = solve_result_to_json(r);
    EXPECT_NE(text.find(R"("value":null)"), std::string::npos);
    EXPECT_EQ(text.find("assumptions"), std::string::npos);
    EXPECT_EQ(text.find("solved_for"), std::string::npos);
    // What is written reads back as JSON.
    EXPECT_TRUE(parse_json_text(text).ok());
}

TEST(Records, LastSolveIsPerThreadAndKeepsOnlySolved) {
    SolveResult solved = outcome_result(qz::core::Outcome::Solved, "");
    solved.value = 2.0;
    store_last_solve(solved, "key-1", 42);
    auto hit = take_last_solve("key-1");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->first.value, 2.0);
    EXPECT_EQ(hit->second, 42u);
    EXPECT_TRUE(take_last_solve("key-1"));  // taking keeps the entry
    EXPECT_FALSE(take_last_solve("key-2"));
    std::thread([] { EXPECT_FALSE(take_last_solve("key-1")); }).join();
    // Storing an unsolved result also drops the solved one held before, so an old answer cannot
    // come back for key-1.
    store_last_solve(outcome_result(qz::core::Outcome::InvalidInput, "no"), "key-1", 1);
    EXPECT_FALSE(take_last_solve("key-1"));
}

}  // namespace
