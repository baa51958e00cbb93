// Hostile input from a fixed seed: generated JSON texts, unit texts and
// solve requests for the linear-programming keys. Nothing may crash or hang,
// every answer must be JSON, and no input may be answered as an internal
// error (a defect) rather than refused.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "core/engine.h"
#include "fuzz_util.h"
#include "core/records.h"
#include "core/units.h"
#include "json/json.h"
#include "model.h"
#include "text/utf8.h"

namespace qz::opt {
namespace {

using fuzz::Clock;
using fuzz::Gen;
using fuzz::seconds_since;

// A generous bound that only a hang (or a quadratic blow-up) passes; it is
// not a speed target.
constexpr double kHangSeconds = 5.0;



// Joined at random with no regard to grammar, so a text may stop inside a string, mix brackets or
// carry bytes that are not UTF-8. The numbers include 1e400, which is beyond the range of a
// double.
const std::vector<std::string> kJsonPieces = {
    "{", "}", "[", "]", ",", ":", "\"k\"", "\"a\\u00e9\"", "\"\\ud800\"", "0", "-0", "1e400", "-1e-400",
    "123456789012345678901234567890", "1.5", "true", "false", "null", " ", "\"\xff\"", "\"\xc0\xaf\"",
    "\"x\"", "1e", "--1", "\"unterminated", "\\", "\"k\":1", "[[[[", "]]]]", "NaN", "Infinity"};

std::string random_json(Gen& g) {
    std::string s;
    if (g.chance(0.2)) {  // deep nesting near and past the limit
        // The depth runs from 100 to 159, so one seed exercises both sides of a nesting limit in
        // that range.
        size_t depth = 100 + g.below(60);
        s.append(depth, '[');
        s += "1";
        // Half of these texts are one bracket short: 120 openings then get 119 closings, and the
        // array never ends.
        s.append(depth - (g.chance(0.5) ? 0 : 1), ']');
        return s;
    }
    size_t n = 1 + g.below(40);
    for (size_t i = 0; i < n; ++i) s += g.pick(kJsonPieces);
    return s;
}

const std::vector<std::string> kUnitPieces = {
    "m", "s", "kg", "km", "h", "fs", "N", "%", "^", "^2", "^-1", "^99999999999", "^0.5", "^(1/2)",
    "(", ")", "*", "/", " ", "\xc2\xb2", "\xc2\xb7", "\xe2\x88\x92", "\xc2\xb5", "\xff", "\xc0\xaf",
    "**", "1", "e", "x", "\xe2\x80\x8b"};

std::string random_unit(Gen& g) {
    std::string s;
    size_t n = 1 + g.below(12);
    for (size_t i = 0; i < n; ++i) s += g.pick(kUnitPieces);
    return s;
}

// Each entry is spliced in as a raw JSON token, so the quoted and non-numeric ones keep the
// request readable as JSON and are left for the solver's input readers to judge.
const std::vector<std::string> kNumbers = {
    "0", "1", "-1", "2", "3.5", "-4", "10", "1e308", "-1e308", "1.7976931348623157e308", "5e-324",
    "1e-300", "1e300", "123456789012345678901234567890", "0.1", "\"7\"", "\"x\"", "null", "true", "[]"};

// The numbers a well-formed program is made of, small and extreme.
const std::vector<std::string> kCleanNumbers = {"0", "1", "-1", "2", "3.5", "-4", "10", "0.1", "1e300", "5e-324"};

std::string random_list(Gen& g, size_t n, bool clean) {
    std::string s = "[";
    for (size_t i = 0; i < n; ++i) s += (i ? "," : "") + (clean ? g.pick(kCleanNumbers) : g.pick(kNumbers));
    return s + "]";
}

// Every piece used here is a complete JSON token, so the line always parses as JSON; only its
// meaning can be wrong. Draws come from one seeded stream, so adding or reordering a draw changes
// every later request.
std::string random_request(Gen& g) {
    static const std::vector<std::string> keys = {"linear_program", "lp_shadow_prices",
                                                  "lp_two_variable_graphical"};
    static const std::vector<std::string> senses = {"\"maximize\"", "\"minimize\"", "\"Maximize\"", "1",
                                                    "\"\"", "null"};
    static const std::vector<std::string> relations = {"\"<=\"", "\">=\"", "\"=\"", "\"<=, >=\"", "\"≤ ≥ =\"",
                                                       "\"< >\"", "\"\"", "null", "\"=<, =>, ==\""};
    // Clean governs only the numbers and the sense. Lengths, relations and the extra input can
    // still be wrong in a clean request.
    const bool clean = g.chance(0.7);  // most requests are well formed
    // Usually 1 to 3 variables, and one time in ten 13 to 15. The constraint count below may also
    // be 0, which leaves A as an empty list.
    const size_t n = g.chance(0.1) ? 13 + g.below(3) : 1 + g.below(3);
    const size_t m = g.chance(0.1) ? g.below(15) : 1 + g.below(3);
    std::string a = "[";
    // About one row in ten draws its own length from 0 to 3, which may still equal n by chance.
    for (size_t i = 0; i < m; ++i) a += (i ? "," : "") + random_list(g, g.chance(0.1) ? g.below(4) : n, clean);
    a += "]";
    std::string req = "{\"key\":\"" + g.pick(keys) + "\",\"inputs\":{";
    req += "\"sense\":" + (clean ? std::string(g.chance(0.5) ? "\"maximize\"" : "\"minimize\"") : g.pick(senses));
    req += ",\"c\":" + random_list(g, n, clean);
    req += ",\"A\":" + a;
    req += ",\"b\":" + random_list(g, g.chance(0.1) ? g.below(4) : m, clean);
    if (g.chance(0.6)) req += ",\"relations\":" + g.pick(relations);
    if (g.chance(0.05)) req += ",\"extra\":1";
    return req + "}}";
}

TEST(Fuzz, JsonTextsReadOrFailCleanly) {
    Gen g(20261214);
    for (int i = 0; i < 1500; ++i) {
        const std::string text = random_json(g);
        const auto t0 = Clock::now();
        auto v = json::parse_json_text(text);
        if (v) {
            // The first writing may spell the text differently from the input, so the round trip
            // compares the two written forms. The second parse is asserted because its value is
            // dereferenced next.
            const std::string once = json::write_json(*v);
            auto again = json::parse_json_text(once);
            ASSERT_TRUE(again) << text;
            EXPECT_EQ(json::write_json(*again), once) << text;
        } else {
            EXPECT_FALSE(v.error().empty()) << text;
        }
        EXPECT_LT(seconds_since(t0), kHangSeconds) << text;
    }
}

TEST(Fuzz, UnitTextsGiveAUnitOrAPlainRefusal) {
    Gen g(7);
    for (int i = 0; i < 3000; ++i) {
        const std::string text = random_unit(g);
        auto u = core::parse_unit(text);
        if (u) {
            EXPECT_TRUE(std::isfinite(u->scale) && u->scale > 0) << text;
            EXPECT_TRUE(utf8::is_valid(text)) << text;
        } else {
            const std::string& e = u.error();
            // The refusal must be one of these known wordings, so a new message in the unit parser
            // has to be added here too.
            EXPECT_TRUE(e.starts_with("not a unit: ") || e.starts_with("unknown unit: ") ||
                        e == "empty or oversized unit" || e == "unbalanced parenthesis" ||
                        e.starts_with("an offset unit cannot be"))
                << e;
            EXPECT_TRUE(utf8::is_valid(e)) << e;  // invalid bytes are shown escaped
        }
    }
}

TEST(Fuzz, LinearProgramsAreAnsweredOrRefusedNeverADefect) {
    Gen g(42);
    const core::Pack& pack = model_pack();
    int solved = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string line = random_request(g);
        const auto t0 = Clock::now();
        auto request = core::parse_solve_request(line, core::RequestStep::Compute);
        // Reading the request must succeed even when its inputs are bad, because those are refused
        // later by solve. The assertion also guards the dereferences below.
        ASSERT_TRUE(request) << line;
        core::SolveResult r = core::solve(pack, request->key, request->inputs, request->target);
        const std::string out = core::solve_result_to_json(r);
        EXPECT_TRUE(json::parse_json_text(out)) << out;
        EXPECT_NE(r.outcome, qz::core::Outcome::InternalError) << line << "\n" << out;
        // Adds 1 for each solved request; the floor after the loop is a tenth of the 400 rounds.
        solved += r.outcome == qz::core::Outcome::Solved;
        EXPECT_LT(seconds_since(t0), kHangSeconds) << line;
    }
    EXPECT_GT(solved, 40);  // the generator reaches the solver, not only the refusals
}

}  // namespace
}  // namespace qz::opt
