// Question routing and the cached capability search over the built-in model.
#include <gtest/gtest.h>

#include <stdexcept>

#include "route/route.h"

namespace {

using namespace qz::desktop;
using qz::json::Value;

// The parse result is unwrapped unchecked, so the literals passed here must be valid JSON.
Value j(const char* text) { return qz::json::parse_json_text(text).value(); }

// A unit is split off only when the text starts with a complete number followed by white space.
// Otherwise the whole text stays the value and the unit is empty: "3kg" has no gap, "1," is not a
// number, and "5e" lacks its exponent digits. In the last case the outer space is trimmed, while
// the two spaces inside "per  day" stay.
TEST(RouteQuestion, NumberAndUnitSplit) {
    struct Case {
        const char* text;
        const char* value;
        const char* unit;
    };
    const Case cases[] = {
        {"3 kg", "3", "kg"},         {"-4.5e-3 m/s", "-4.5e-3", "m/s"}, {".5 h", ".5", "h"},
        {"12 %", "12", "%"},         {"3kg", "3kg", ""},                {"1e5", "1e5", ""},
        {"1, 2, 3", "1, 2, 3", ""},  {"5e kg", "5e kg", ""},            {"$ 5", "$ 5", ""},
        {"", "", ""},                {"- kg", "- kg", ""},              {". kg", ". kg", ""},
        {"+7\tper  day ", "+7", "per  day"},
    };
    for (const auto& c : cases) {
        auto [value, unit] = split_number_unit(c.text);
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(unit, c.unit) << c.text;
    }
}

// A flat list is joined with ", " and loses its brackets and quotes, while a nested list or an
// object keeps compact JSON, because joining would lose its structure. An empty list and null both
// give an empty text.
TEST(RouteQuestion, ValueTexts) {
    EXPECT_EQ(value_texts(j(R"([1, 2.5, "x"])")).first, "1, 2.5, x");
    EXPECT_EQ(value_texts(j(R"([[1, 2], [3]])")).first, "[[1,2],[3]]");
    EXPECT_EQ(value_texts(j(R"({"a": 1})")).first, R"({"a":1})");
    EXPECT_EQ(value_texts(j("[]")).first, "");
    EXPECT_EQ(value_texts(j("true")).first, "true");
    EXPECT_EQ(value_texts(j("null")).first, "");
    EXPECT_EQ(value_texts(j("1.50")).first, "1.50");
    // A whole number the reader wrote with a zero fraction reads as typed;
    // any other number keeps its JSON text.
    const std::pair<const char*, const char*> numbers[] = {
        {"3.0", "3"}, {"-12.00", "-12"}, {"0.0", "0"}, {"3", "3"}, {"3.05", "3.05"}, {"1e300", "1e300"},
        {"1.0e5", "1.0e5"}, {"-0.5", "-0.5"}, {"1e-300", "1e-300"}};
    for (const auto& [json_text, shown] : numbers) {
        EXPECT_EQ(value_texts(j(json_text)).first, shown) << json_text;
        // Shortening must not change the number: "-12.00" is shown as "-12", and both parse to the
        // same double.
        EXPECT_EQ(j(shown).as_double(), j(json_text).as_double()) << json_text;
    }
    // The zero-fraction rule applies to each element of a list, not just to a lone number.
    EXPECT_EQ(value_texts(j("[3.0, 2.5]")).first, "3, 2.5");
    // A JSON string goes through the number and unit split, so here the second half of the pair is
    // filled too.
    EXPECT_EQ(value_texts(j(R"("  3 kg ")")), (std::pair<std::string, std::string>{"3", "kg"}));
    // A null pointer, which is what looking up an absent member gives, counts as an empty list.
    EXPECT_EQ(json_strings(nullptr), std::vector<std::string>{});
    // Elements that are not strings are skipped without an error, and the rest keep their order.
    Value mixed = j(R"(["a", 1, null, "b"])");
    EXPECT_EQ(json_strings(&mixed), (std::vector<std::string>{"a", "b"}));
}

TEST(RouteQuestion, BlankQuestionNeverCallsTheReader) {
    bool called = false;
    // The ideographic space U+3000 counts as blank too, so trimming has to know more than ASCII
    // white space. The reader passed in just records that it was reached.
    auto r = route_question(" \t\u3000 ", [&](std::string_view) {
        called = true;
        return Value();
    });
    ASSERT_TRUE(std::holds_alternative<NoReading>(r));
    EXPECT_EQ(std::get<NoReading>(r).message, "Type a question, e.g. one of the worked examples.");
    EXPECT_TRUE(std::get<NoReading>(r).closest.empty());
    EXPECT_FALSE(called);
}

TEST(RouteQuestion, GuardedAgainstDefects) {
    // Kind 0 throws a standard exception and kind 1 a plain int, which a handler for
    // std::exception alone would let through. Both must end in the same general message, without
    // the exception's own text.
    for (int kind = 0; kind < 2; ++kind) {
        auto r = route_question("What is the EOQ?", [&](std::string_view) -> Value {
            if (kind == 0) throw std::logic_error("broken invariant");
            throw 42;
        });
        ASSERT_TRUE(std::holds_alternative<NoReading>(r));
        EXPECT_EQ(std::get<NoReading>(r).message, "This computation stopped unexpectedly. Try other inputs.");
        EXPECT_TRUE(std::get<NoReading>(r).closest.empty());
    }
}

TEST(RouteQuestion, RoutedRecord) {
    // Eight alternatives, the routed key among them and one twice.
    Value rec = j(R"({"capability": "eoq", "name": "EOQ", "inputs": {"ignored": 1},
        "request": {"key": "eoq", "inputs": {"D": 1200, "S": "50 $", "H": [1, 2.5, "x"]}, "target": "Q"},
        "alternatives": [{"capability": "eoq", "name": "x"}, {"capability": "a1"}, {"capability": "a2"},
                         {"capability": "a1"}, {"capability": "a3"}, {"capability": "a4"},
                         {"capability": "a5"}, {"capability": "a6"}, {"capability": "a7"}, {"name": "no key"}],
        "outcome": "SOLVED", "message": "m", "needs": ["S", 3, "H"], "answer": {"outcome": "SOLVED"}})");
    auto r = route_record(rec, "What is the EOQ?");
    ASSERT_TRUE(std::holds_alternative<RoutedQuestion>(r));
    const auto& q = std::get<RoutedQuestion>(r);
    EXPECT_EQ(q.hit.key, "eoq");
    EXPECT_EQ(q.hit.model_id, "optimization");
    ASSERT_EQ(q.values.size(), 3u);
    // Values keep the order of the request (D, S, H), so index 1 is S, and its text "50 $" arrives
    // already split.
    EXPECT_EQ(q.values[1], std::make_tuple(std::string("S"), std::string("50"), std::string("$")));
    EXPECT_EQ(std::get<1>(q.values[2]), "1, 2.5, x");
    EXPECT_EQ(q.asked, "Q");
    ASSERT_EQ(q.others.size(), 6u);
    EXPECT_EQ(q.others[0].key, "a1");
    EXPECT_EQ(q.others[1].key, "a2");
    EXPECT_EQ(q.others[5].key, "a6");
    for (const auto& h : q.others) {
        EXPECT_NE(h.key, "eoq");
        EXPECT_EQ(h.score, 0.0f);
        EXPECT_EQ(h.name, h.key);  // not in the catalogue: the key
    }
    // The number 3 in the needs list is passed over, as json_strings does.
    EXPECT_EQ(q.needs, (std::vector<std::string>{"S", "H"}));
    EXPECT_TRUE(q.answered);
    RoutedQuestion copy = clone_routed_question(q);
    EXPECT_EQ(copy.values, q.values);
    EXPECT_EQ(copy.others.size(), q.others.size());

    // Being answered takes both an outcome of SOLVED and an answer that is not null. Each of these
    // two records fails one half: the first has an answer but is AMBIGUOUS, the second is SOLVED
    // with a null answer.
    Value ambiguous = j(R"({"capability": "eoq", "outcome": "AMBIGUOUS", "answer": {"x": 1}})");
    EXPECT_FALSE(std::get<RoutedQuestion>(route_record(ambiguous, "eoq")).answered);
    Value null_answer = j(R"({"capability": "eoq", "outcome": "SOLVED", "answer": null})");
    EXPECT_FALSE(std::get<RoutedQuestion>(route_record(null_answer, "eoq")).answered);
    // Not among the first 20 search results: score 0.
    EXPECT_EQ(std::get<RoutedQuestion>(route_record(ambiguous, "zzqx")).hit.score, 0.0f);
}

TEST(RouteQuestion, NoReadingRecord) {
    // With a null capability the record becomes a NoReading. Its list is cut to six without
    // removing repeats, unlike the others of a routed question, so k1, k1, k2, k3, k4 and k5
    // remain.
    Value ambiguous = j(R"({"outcome": "AMBIGUOUS", "capability": null, "message": "choose one",
        "alternatives": [{"capability": "k1"}, {"capability": "k1"}, {"capability": "k2"}, {"capability": "k3"},
                         {"capability": "k4"}, {"capability": "k5"}, {"capability": "k6"}, {"capability": "k7"}]})");
    auto n = std::get<NoReading>(route_record(ambiguous, "x"));
    EXPECT_EQ(n.message, "choose one");
    ASSERT_EQ(n.closest.size(), 6u);
    EXPECT_EQ(n.closest[1].key, "k1");  // repeats stay
    EXPECT_TRUE(n.choose) << "the readings are offered to choose from";
    // An alternative alone is not enough to offer a choice: with an empty message the standard
    // text is shown and choose stays false. The next record fails the other way, with a message
    // but no alternatives.
    Value empty_message = j(R"({"outcome": "AMBIGUOUS", "capability": null, "message": "", "alternatives": [{"capability": "k"}]})");
    EXPECT_EQ(std::get<NoReading>(route_record(empty_message, "x")).message,
              "No model reads this question. Try other words, use a worked example's wording, or search on the left.");
    EXPECT_FALSE(std::get<NoReading>(route_record(empty_message, "x")).choose);
    Value nothing_to_choose = j(R"({"outcome": "AMBIGUOUS", "capability": null, "message": "choose one", "alternatives": []})");
    EXPECT_FALSE(std::get<NoReading>(route_record(nothing_to_choose, "x")).choose);
    // For an outcome other than AMBIGUOUS the record's own message, here "long", gives way to the
    // standard text. The record lists no alternatives, so the closest capabilities must come from
    // the words of the question.
    Value outside = j(R"({"outcome": "UNRECOGNIZED_FORMAT", "capability": null, "message": "long"})");
    auto o = std::get<NoReading>(route_record(outside, "linear program"));
    EXPECT_FALSE(o.choose);
    EXPECT_EQ(o.message,
              "No model reads this question. Try other words, use a worked example's wording, or search on the left.");
    EXPECT_FALSE(o.closest.empty());
    EXPECT_LE(o.closest.size(), 6u);
    // Outside the model with no capability of a name or keyword like its
    // words: nothing offered, though the search would match a word of an
    // input's description ("meaning").
    Value none = j(R"({"outcome": "OUT_OF_SCOPE", "capability": null, "message": "m", "alternatives": []})");
    EXPECT_TRUE(std::get<NoReading>(route_record(none, "What is the meaning of life?")).closest.empty());
}

TEST(RouteQuestion, RoutesThroughTheReader) {
    // With no reader argument, route_question uses its default one, so these calls run the whole
    // path from text to result.
    auto r = route_question("What is its kinetic energy?");
    ASSERT_TRUE(std::holds_alternative<NoReading>(r));
    auto lp = route_question("  Maximize 3x + 5y subject to x + 2y <= 14.  ");
    EXPECT_TRUE(std::holds_alternative<NoReading>(lp));
    // A reworded worked question: routed, answered, its values as texts.
    auto ahp = route_question("For the pairwise judgments [2, 4, 2], what is the AHP consistency ratio?");
    ASSERT_TRUE(std::holds_alternative<RoutedQuestion>(ahp));
    const auto& q = std::get<RoutedQuestion>(ahp);
    EXPECT_EQ(q.hit.key, "ahp_consistency_ratio");
    // A score above zero shows that a search for the question's own words also found the routed
    // capability.
    EXPECT_GT(q.hit.score, 0.0f);
    EXPECT_FALSE(q.hit.topic.empty());
    EXPECT_TRUE(q.answered);
    EXPECT_EQ(q.outcome, "SOLVED");
    ASSERT_EQ(q.values.size(), 1u);
    EXPECT_EQ(q.values[0], std::make_tuple(std::string("judgments"), std::string("2, 4, 2"), std::string()));
    for (const auto& h : q.others) EXPECT_NE(h.key, q.hit.key);
}

TEST(RouteSearch, CachedByWordsAndLimit) {
    search_model("inventory", 60);
    // Later checks compare with this count instead of a fixed number, since earlier searches in
    // the same process may already have raised it.
    const uint64_t before = search_model_computed();
    auto a = search_model("  flow  ", 60);
    EXPECT_EQ(search_model_computed(), before + 1);
    // Leading blanks are dropped from the cache key but trailing ones are kept. So "  flow  " and
    // "flow  " share an entry, while "flow" below is computed anew.
    auto b = search_model("flow  ", 60);
    EXPECT_EQ(search_model_computed(), before + 1);  // the same entry
    search_model("flow", 60);
    EXPECT_EQ(search_model_computed(), before + 2);  // another entry
    search_model("flow", 6);
    EXPECT_EQ(search_model_computed(), before + 3);  // another limit
    search_model("flow", 6);
    EXPECT_EQ(search_model_computed(), before + 3);
    search_model(" \t ", 6);
    EXPECT_EQ(search_model_computed(), before + 3);  // blank words: no search, entry kept
    search_model("flow", 6);
    EXPECT_EQ(search_model_computed(), before + 3);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].key, b[i].key);
    EXPECT_LE(search_model("flow", 6).size(), 6u);
    EXPECT_TRUE(search_model("   ", 60).empty());
    // A limit of zero gives an empty list even for a word that has hits.
    EXPECT_TRUE(search_model("flow", 0).empty());
    // Best first; equal scores by key.
    auto hits = search_model("program", 60);
    for (size_t i = 1; i < hits.size(); ++i) {
        EXPECT_GE(hits[i - 1].score, hits[i].score);
        // Ordering ties by key makes the result repeatable. The strict comparison also rules out
        // the same key twice in a row with equal scores.
        if (hits[i - 1].score == hits[i].score) {
            EXPECT_LT(hits[i - 1].key, hits[i].key);
        }
    }
    for (const auto& h : hits) {
        EXPECT_EQ(h.model_id, "optimization");
        EXPECT_FALSE(h.topic.empty()) << h.key;
        EXPECT_FALSE(h.model_display.empty());
    }
}

TEST(RouteSearch, MakeHit) {
    // For a key outside the catalogue, the name is the one passed in, or the key itself if that is
    // empty, and the topic is the passed fallback.
    ModelSearchHit unknown = make_hit("optimization", "no_such_key", "", 1.5f, "fallback");
    EXPECT_EQ(unknown.name, "no_such_key");
    EXPECT_EQ(unknown.topic, "fallback");
    EXPECT_EQ(unknown.score, 1.5f);
    ModelSearchHit named = make_hit("optimization", "no_such_key", "Named", 0, "");
    EXPECT_EQ(named.name, "Named");
    // The key exists, but under another model, so the lookup must go by model and key together.
    // The unknown model's id then serves as its display name.
    ModelSearchHit other_model = make_hit("nomodel", "linear_program", "", 0, "t");
    EXPECT_EQ(other_model.model_display, "nomodel");
    EXPECT_EQ(other_model.topic, "t");
    // For a known capability the catalogue's name and topic win over the ones passed in.
    ModelSearchHit lp = make_hit("optimization", "linear_program", "x", 0, "t");
    EXPECT_NE(lp.topic, "t");
    EXPECT_NE(lp.name, "x");
}

}  // namespace
