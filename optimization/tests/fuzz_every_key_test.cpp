// Hostile input for every capability and for the question reader, from a
// fixed seed: each worked form's request, mutated (values swapped for
// extremes, wrong types and odd lengths, inputs dropped or added), and
// questions stitched from the worked questions' words and stray numbers.
// Nothing may crash or hang, and every answer must be JSON with an outcome.
// At extreme inputs (1e308 beside 1) a procedure may still end in an
// arithmetic error (no answer) or a check may withhold its answer; those
// are counted by key and printed, since the mapping of such errors to
// outcomes is the procedures' own.
//
// QZ_FUZZ_ROUNDS sets the rounds (default 3 mutated requests per key and 300
// questions per round); a long run outside the suite:
//   QZ_FUZZ_ROUNDS=5000 build/optimization/optimization_tests --gtest_filter='FuzzEveryKey.*'
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ask/ask.h"
#include "core/engine.h"
#include "fuzz_util.h"
#include "core/records.h"
#include "json/json.h"
#include "model.h"

namespace qz::opt {
namespace {

using fuzz::Clock;
using fuzz::Gen;
using fuzz::seconds_since;
using json::Value;

// Only a hang, or a blow-up the work budget should have stopped, passes this.
constexpr double kHangSeconds = 10.0;

int rounds() {
    const char* s = std::getenv("QZ_FUZZ_ROUNDS");
    if (!s || !*s) return 1;
    const long n = std::strtol(s, nullptr, 10);
    return n > 0 ? static_cast<int>(n) : 1;
}


const std::vector<std::string> kNumberTexts = {
    "0", "-0", "1", "-1", "2", "0.5", "-3.25", "7", "100", "1e9", "-1e9", "1e308", "-1e308",
    "1.7976931348623157e308", "5e-324", "1e-300", "123456789012345678901234567890", "9007199254740993",
    "0.1", "1e-9", "64", "65"};

Value random_scalar(Gen& g) {
    switch (g.below(8)) {
    case 0: return Value::string(g.pick(std::vector<std::string>{"", "x", "7", "abc", "1, 2, 3", "A-B 4",
                                                                  "maximize", "\xff", "NaN", "inf"}));
    case 1: return Value::null();
    case 2: return Value::boolean(g.chance(0.5));
    default: return Value::number_text(g.pick(kNumberTexts));
    }
}

Value random_value(Gen& g, int depth = 0) {
    if (depth > 2 || g.chance(0.6)) return random_scalar(g);
    if (g.chance(0.1)) return Value::object();
    Value list = Value::array();
    const size_t n = g.chance(0.1) ? 40 + g.below(40) : g.below(6);
    for (size_t i = 0; i < n; ++i) list.push_back(random_value(g, depth + 1));
    return list;
}

// One small change somewhere inside a value: a number nudged or swapped for
// an extreme, a list entry dropped, doubled or replaced.
void mutate_inside(Gen& g, Value& v) {
    if (v.is_array() && !v.items().empty() && g.chance(0.8)) {
        auto& items = v.items();
        const size_t i = g.below(items.size());
        switch (g.below(5)) {
        case 0: items.erase(items.begin() + static_cast<std::ptrdiff_t>(i)); return;
        case 1: items.push_back(items[i]); return;
        case 2: items[i] = random_value(g, 1); return;
        default: mutate_inside(g, items[i]); return;
        }
    }
    if (v.is_number()) {
        if (auto d = v.as_double(); d && g.chance(0.5)) {
            const double f = g.pick(std::vector<double>{-1.0, 0.0, 0.5, 2.0, 10.0, 1e6, 1e-6});
            v = Value::number(*d * f);
            return;
        }
    }
    v = random_value(g, 1);
}

Value mutated_inputs(Gen& g, const Value& inputs) {
    Value out = inputs;
    const size_t changes = g.chance(0.7) ? 1 : 2 + g.below(2);
    for (size_t c = 0; c < changes; ++c) {
        auto& members = out.members();
        if (members.empty() || g.chance(0.03)) {
            out.set("extra" + std::to_string(g.below(3)), random_value(g));
            continue;
        }
        const size_t i = g.below(members.size());
        if (g.chance(0.05)) {
            members.erase(members.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (g.chance(0.1)) {
            members[i].second = random_value(g);
        } else {
            mutate_inside(g, members[i].second);
        }
    }
    return out;
}


// The answer's outcome; a withheld answer (a check that failed at an
// extreme input) is told apart from a defect.
std::string outcome_of(const std::string& answer) {
    auto v = json::parse_json_text(answer);
    if (!v) return "(not JSON)";
    const Value* o = v->find("outcome");
    if (!o || !o->is_string()) return "(no outcome)";
    const Value* m = v->find("message");
    if (o->str() == "INTERNAL_ERROR" && m && m->is_string() && m->str() == core::kCheckFailedMessage)
        return "WITHHELD";
    return o->str();
}

TEST(FuzzEveryKey, MutatedWorkedRequestsAreAnsweredOrRefused) {
    const core::Pack& pack = model_pack();
    std::vector<const Value*> solved_forms;
    for (const Value& f : pack.forms)
        if (const Value* o = f.find("outcome"); o && o->is_string() && o->str() == "SOLVED") solved_forms.push_back(&f);
    ASSERT_GE(solved_forms.size(), 72u);

    Gen g(20261214);
    const int n = rounds();
    size_t solved = 0, total = 0;
    std::map<std::string, size_t> not_answered;
    const bool verbose = std::getenv("QZ_FUZZ_VERBOSE") != nullptr;
    for (int round = 0; round < n; ++round) {
        for (const Value* form : solved_forms) {
            for (int k = 0; k < 3; ++k) {
                Value request = Value::object();
                request.set("key", *form->find("key"));
                request.set("inputs", mutated_inputs(g, *form->find("inputs")));
                const std::string line = json::write_json(request);
                const auto t0 = Clock::now();
                auto parsed = core::parse_solve_request(line, core::RequestStep::Compute, &pack);
                if (!parsed) {  // text that is not JSON (a stray byte) is refused by the reader
                    ASSERT_FALSE(parsed.error().empty()) << line;
                    continue;
                }
                const std::string answer =
                    core::solve_result_to_json(core::solve(pack, parsed->key, parsed->inputs, parsed->target));
                const std::string outcome = outcome_of(answer);
                ASSERT_NE(outcome, "(not JSON)") << line << "\n" << answer;
                ASSERT_NE(outcome, "(no outcome)") << line << "\n" << answer;
                ASSERT_LT(seconds_since(t0), kHangSeconds) << line;
                solved += outcome == "SOLVED";
                if (outcome == "INTERNAL_ERROR" || outcome == "WITHHELD") {
                    ++not_answered[outcome + " " + form->find("key")->str()];
                    if (verbose) std::printf("%s\n  %s\n", line.c_str(), answer.c_str());
                }
                ++total;
            }
        }
    }
    // The mutations are small enough that many requests still reach the
    // procedures rather than only their refusals.
    EXPECT_GT(solved * 10, total);
    std::printf("requests=%zu solved=%zu\n", total, solved);
    for (const auto& [what, count] : not_answered) std::printf("  %s: %zu\n", what.c_str(), count);
}

TEST(FuzzEveryKey, StitchedQuestionsAreReadOrRefused) {
    const core::Pack& pack = model_pack();
    std::vector<std::string> words;
    for (const Value& f : pack.forms) {
        const std::string& q = f.find("q")->str();
        size_t i = 0;
        while (i < q.size()) {
            const size_t j = q.find(' ', i);
            const size_t end = j == std::string::npos ? q.size() : j;
            if (end > i) words.push_back(q.substr(i, end - i));
            i = end + 1;
        }
    }
    ASSERT_FALSE(words.empty());
    const std::vector<std::string> stray = {"1e400", "-0", "3/0", "50%", "$1,000", "\xff", "\xe2\x80\x8b",
                                            "M/M/99999", "x^99999999", "[1, [2, [3]]]", "?", "", "1e-400",
                                            "9999999999999999999999", "\xc2\xb5s", "km/h", "°C"};
    Gen g(77);
    const int n = rounds() * 300;
    for (int i = 0; i < n; ++i) {
        std::string q;
        const size_t len = 1 + g.below(g.chance(0.05) ? 400 : 30);
        for (size_t w = 0; w < len; ++w) {
            if (w) q += ' ';
            q += g.chance(0.15) ? g.pick(stray) : g.pick(words);
        }
        const auto t0 = Clock::now();
        const Value record = ask::ask_question(pack, q);
        const std::string text = json::write_json(record);
        ASSERT_TRUE(json::parse_json_text(text)) << q;
        const Value* outcome = record.find("outcome");
        ASSERT_TRUE(outcome && outcome->is_string()) << q << "\n" << text;
        ASSERT_NE(outcome->str(), "INTERNAL_ERROR") << q << "\n" << text;
        ASSERT_LT(seconds_since(t0), kHangSeconds) << q;
    }
}

}  // namespace
}  // namespace qz::opt
