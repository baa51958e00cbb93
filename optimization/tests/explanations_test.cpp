// Every capability's explanation, filled the way the window fills it, on
// every worked form, its check variants and the descriptor's example: one of
// the two templates fills, and what fills says nothing the answer
// contradicts: no placeholder left, no count of 1 with a plural noun, no
// branch left open ("If ... unique", "whether ...: no", "either a minimum or
// a maximum"), and the methods named are the ones that run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/explain.h"
#include "core/outcome.h"
#include "core/records.h"
#include "json/json.h"
#include "model.h"

namespace qz::opt {
namespace {

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Words a template may put right after a count of 1 although they end in
// "s": verbs and the like. Anything else ending in "s" reads as a plural.
const std::set<std::string> kNotPlural = {"is", "was", "has", "as", "its", "this", "thus", "plus", "does"};

// Plurals that do not end in "s".
const std::set<std::string> kIrregular = {"equilibria", "criteria", "matrices", "children", "people", "data"};

bool plural_word(const std::string& w) {
    if (kIrregular.count(w)) return true;
    return w.size() > 2 && w.back() == 's' && !w.ends_with("ss") && !w.ends_with("us") && !kNotPlural.count(w);
}

// "1 servers", "1 pure-strategy equilibria": a standalone 1 (not 0.1, -1 or
// [2, 1]) followed by a plural noun, a hyphenated modifier in between allowed.
std::vector<std::string> plural_counts(const std::string& text) {
    static const std::regex one(R"((^|[^0-9.\-])1 ([A-Za-z-]+)(?: ([A-Za-z]+))?)");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), one); it != std::sregex_iterator(); ++it) {
        const std::string first = (*it)[2], second = (*it)[3];
        const bool modifier = first.find('-') != std::string::npos;
        if (plural_word(first) || (modifier && plural_word(second))) found.push_back(it->str());
    }
    return found;
}

// Sentences that leave open a branch the answer decides.
std::vector<std::string> open_branches(const std::string& text) {
    static const std::regex unique_if(R"((^|[.;] )[^.;]*\b([Ii]f|[Oo]therwise)\b[^.;]*\bunique\b[^.]*)");
    static const std::regex whether(R"(whether[^.]*: (yes|no))");
    static const std::regex either(R"(either a minimum or a maximum)");
    static const std::regex integer_value(R"(smallest integer [0-9])");
    std::vector<std::string> found;
    for (const std::regex* r : {&unique_if, &whether, &either, &integer_value}) {
        std::smatch m;
        if (std::regex_search(text, m, *r)) found.push_back(m.str());
    }
    return found;
}

// What an explanation must say of how its answer was found, and must not.
struct Says {
    const char* key;
    const char* which;  // "short" or "standard"
    const char* says;
    const char* never;  // nullptr: nothing in particular
};
const Says kSays[] = {
    {"johnson_two_machine", "standard", "to minimize the makespan", "total completion time"},
    {"traveling_salesman", "standard", "Held-Karp dynamic programming", "permutation"},
    // One point is named where an extreme may be reached at several.
    {"polynomial_extrema_interval", "short", "reached for example at", nullptr},
    {"polynomial_extrema_interval", "standard", "the smallest of them is named", nullptr},
};

// Solves like the window: the request through the engine's JSON boundary,
// the outputs as the result's rows name them.
std::optional<json::Value> answer_context(const std::string& key, const json::Value& given) {
    json::Value req = json::Value::object();
    req.add("key", json::Value::string(key));
    json::Value inputs_text = json::Value::object();
    json::Value inputs = json::Value::object();
    for (const auto& [symbol, v] : given.members()) {
        inputs_text.add(symbol, v);
        json::Value entry = json::Value::object();
        entry.add("value", v);
        entry.add("unit", json::Value::string(""));
        inputs.add(symbol, std::move(entry));
    }
    req.add("inputs", std::move(inputs_text));
    auto request = core::parse_solve_request(json::write_json(req), core::RequestStep::Compute);
    if (!request) return std::nullopt;
    const core::SolveResult r = core::solve(model_pack(), request->key, request->inputs, request->target);
    if (r.outcome != core::Outcome::Solved) return std::nullopt;
    auto result = json::parse_json_text(core::solve_result_to_json(r));
    if (!result.ok()) return std::nullopt;
    json::Value outputs = json::Value::object();
    for (const json::Value& row : result->find("values")->items()) {
        const auto& t = row.items();
        json::Value entry = json::Value::object();
        entry.add("value", t.at(1));
        entry.add("unit", t.size() > 2 ? t[2] : json::Value::string(""));
        outputs.set(t.at(0).str(), std::move(entry));
    }
    json::Value data = json::Value::object();
    data.add("inputs", std::move(inputs));
    data.add("outputs", std::move(outputs));
    return data;
}

// The descriptor's example as the window's fields hold it: texts, numbers
// where they read as numbers.
json::Value example_inputs(const json::Value& descriptor) {
    json::Value inputs = json::Value::object();
    for (const auto& [symbol, pair] : descriptor.find("cap")->find("example")->members()) {
        const std::string& text = pair.items().at(0).str();
        auto number = json::parse_json_text(text);
        inputs.add(symbol, number.ok() && number->is_number() ? *number : json::Value::string(text));
    }
    return inputs;
}

TEST(Explanations, EveryWorkedAnswerIsExplainedTruly) {
    size_t explained = 0, keys = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QZ_SOURCE_DIR "/assets/capabilities")) {
        if (entry.path().extension() != ".json") continue;
        const std::string key = entry.path().stem().string();
        auto doc = json::parse_json_text(read_text(entry.path()));
        ASSERT_TRUE(doc.ok()) << key;
        const json::Value* descriptor = doc->find("descriptor");
        const json::Value* explain = descriptor ? descriptor->find("explain") : nullptr;
        if (!explain || explain->is_null()) continue;
        ++keys;

        std::vector<json::Value> cases = {example_inputs(*descriptor)};
        for (const json::Value& form : doc->find("forms")->items()) {
            if (!form.find("key")) continue;
            cases.push_back(*form.find("inputs"));
            for (const json::Value& chk : form.find("checks")->items()) cases.push_back(*chk.find("inputs"));
        }
        for (const json::Value& given : cases) {
            auto data = answer_context(key, given);
            if (!data) continue;  // check variants refused on purpose
            // The window shows the first of the two that fills; both are
            // checked whenever they fill (an optional input left empty can
            // keep the standard one from filling).
            bool shown = false;
            for (const char* which : {"standard", "short"}) {
                SCOPED_TRACE(key + " " + which + " " + json::write_json(given));
                auto text = core::fill_template(explain->find(which)->str(), *data);
                if (!text) continue;
                shown = true;
                ++explained;
                static const std::regex unfilled(R"(\{(in|out|val|unit|if|one):)");
                EXPECT_FALSE(std::regex_search(*text, unfilled)) << *text;
                for (const std::string& s : plural_counts(*text)) ADD_FAILURE() << "\"" << s << "\" in: " << *text;
                for (const std::string& s : open_branches(*text)) ADD_FAILURE() << "\"" << s << "\" in: " << *text;
                for (const Says& s : kSays) {
                    if (key != s.key || std::string(which) != s.which) continue;
                    EXPECT_NE(text->find(s.says), std::string::npos) << *text;
                    if (s.never) {
                        EXPECT_EQ(text->find(s.never), std::string::npos) << *text;
                    }
                }
            }
            EXPECT_TRUE(shown) << key << ": no explanation for " << json::write_json(given);
        }
    }
    EXPECT_EQ(keys, 66u);
    EXPECT_GT(explained, 66u * 2 * 3);
}

// The texts of a markup tree's text leaves, in order.
void leaf_texts(const json::Value& node, std::vector<std::string>& out) {
    if (!node.is_array()) return;
    const auto& items = node.items();
    if (items.size() == 2 && items[0].is_string() && items[1].is_string()) {
        out.push_back(items[1].str());
        return;
    }
    for (const json::Value& child : items) leaf_texts(child, out);
}

// "Holds when" as the page shows it: each condition's markup when it has
// one, else its text. No ASCII stand-ins for relations or exponents, no
// internal outcome codes.
TEST(Explanations, HoldsWhenTextsReadAsWritten) {
    static const std::regex ascii(R"(>=|<=|!=|\^|[A-Z]+_[A-Z]+|[0-9] x [0-9])");
    for (const auto& entry : std::filesystem::directory_iterator(QZ_SOURCE_DIR "/assets/capabilities")) {
        if (entry.path().extension() != ".json") continue;
        auto doc = json::parse_json_text(read_text(entry.path()));
        ASSERT_TRUE(doc.ok());
        const json::Value& cap = *doc->find("descriptor")->find("cap");
        const json::Value* math = cap.find("cond_math");
        const auto& conditions = cap.find("conditions")->items();
        for (size_t i = 0; i < conditions.size(); ++i) {
            std::vector<std::string> shown;
            if (math && i < math->items().size() && !math->items()[i].is_null())
                leaf_texts(math->items()[i], shown);
            else
                shown.push_back(conditions[i].str());
            for (const std::string& t : shown)
                EXPECT_FALSE(std::regex_search(t, ascii)) << entry.path().stem() << ": \"" << t << "\"";
        }
    }
}

// The standard explanation of the order-up-to level names the factors of its
// safety stock, and they multiply to the safety stock it states: sigma times
// the square root of R + L times z.
TEST(Explanations, OrderUpToSafetyStockIsTheProductOfItsFactors) {
    static const std::regex factors(
        R"(safety stock, valued at ([0-9.e+-]+), is the standard deviation of demand ([0-9.e+-]+) per period, )"
        R"(scaled by the square root of the review period plus the lead time \(([0-9.]+) \+ ([0-9.]+)\) and by )"
        R"(the normal quantile ([0-9.e+-]+) )");
    auto doc = json::parse_json_text(read_text(QZ_SOURCE_DIR "/assets/capabilities/order_up_to_level.json"));
    ASSERT_TRUE(doc.ok());
    const std::string tmpl = doc->find("descriptor")->find("explain")->find("standard")->str();
    // The worked form, other periods, and a lead time of 0.
    for (const char* given : {R"({"d": 20, "sigma": 4, "R": 7, "L": 2, "SL": 0.95})",
                              R"({"d": 20, "sigma": 5, "R": 8, "L": 3, "SL": 0.99})",
                              R"({"d": 20, "sigma": 4, "R": 7, "L": 0, "SL": 0.95})"}) {
        SCOPED_TRACE(given);
        auto data = answer_context("order_up_to_level", *json::parse_json_text(given));
        ASSERT_TRUE(data);
        auto text = core::fill_template(tmpl, *data);
        ASSERT_TRUE(text);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(*text, m, factors)) << *text;
        const double stock = std::stod(m[1]), sigma = std::stod(m[2]), R = std::stod(m[3]), L = std::stod(m[4]),
                     z = std::stod(m[5]);
        // Each number is written to 6 significant digits.
        EXPECT_NEAR(sigma * std::sqrt(R + L) * z, stock, 2e-5 * stock) << *text;
    }
}

// An M/M/c queue is called a multi-server setup of parallel servers only
// when it has more than one server.
TEST(Explanations, MmcQueueNamesItsServersAsThereAreMany) {
    auto doc = json::parse_json_text(read_text(QZ_SOURCE_DIR "/assets/capabilities/mmc_queue.json"));
    ASSERT_TRUE(doc.ok());
    const json::Value& explain = *doc->find("descriptor")->find("explain");
    struct Case {
        const char* given;
        std::vector<std::string> says, never;
    };
    const Case cases[] = {
        // The two worked forms.
        {R"({"lam": 24.0, "mu": 10.0, "c": 3})",
         {"a multi-server setup with 3 parallel servers", "individual server capacity of 10", "parallel processing"},
         {"single"}},
        {R"({"lam": 2.0, "mu": 3.0, "c": 2})", {"a multi-server setup with 2 parallel servers"}, {"single"}},
        {R"({"lam": 2.0, "mu": 3.0, "c": 1})",
         {"a single-server setup", "server capacity of 3", "processing capacity of the single server"},
         {"multi-server", "parallel", "individual"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        auto data = answer_context("mmc_queue", *json::parse_json_text(c.given));
        ASSERT_TRUE(data);
        auto text = core::fill_template(explain.find("standard")->str(), *data);
        ASSERT_TRUE(text);
        for (const std::string& s : c.says) EXPECT_NE(text->find(s), std::string::npos) << s << " in: " << *text;
        for (const std::string& s : c.never) EXPECT_EQ(text->find(s), std::string::npos) << s << " in: " << *text;
    }
    auto one = answer_context("mmc_queue", *json::parse_json_text(R"({"lam": 2.0, "mu": 3.0, "c": 1})"));
    ASSERT_TRUE(one);
    EXPECT_EQ(core::fill_template(explain.find("short")->str(), *one),
              "For an arrival rate of 2 and service rate of 3 with 1 server, the probability of waiting is 0.666667.");
}

// The finder itself: what it flags and what it leaves alone.
TEST(Explanations, FindsPluralCountsAndOpenBranches) {
    EXPECT_EQ(plural_counts("with 1 servers and 2 queues").size(), 1u);
    EXPECT_EQ(plural_counts("1 pure-strategy equilibria: [[0, 1]]").size(), 1u);
    EXPECT_EQ(plural_counts("uses 1 repairers.").size(), 1u);
    for (const char* fine : {"1 server is busy", "0.1 units", "-1 units", "[2, 1] jobs", "x = 1 as given",
                             "2 servers", "1 pure-strategy equilibrium", "11 jobs"})
        EXPECT_TRUE(plural_counts(fine).empty()) << fine;
    EXPECT_EQ(open_branches("Total 5. If the solution is unique, indicated by yes, it is [1].").size(), 1u);
    EXPECT_EQ(open_branches("The value is 4, and whether a saddle point exists: no.").size(), 1u);
    EXPECT_TRUE(open_branches("The route is unique. If a job is late, it moves.").empty());
}

}  // namespace
}  // namespace qz::opt
