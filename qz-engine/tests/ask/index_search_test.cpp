// The reading index, word expansion, capability scoring and search, over
// small Packs built here.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "ask/index.h"
#include "ask/score.h"
#include "ask/search.h"
#include "json/json.h"

namespace {

using namespace qz::ask;
using qz::core::InputSpec;
using qz::core::Pack;
using qz::core::Procedure;

// Inputs may be left out; such a procedure files under the empty input signature. Templates and
// the type of an input are not set here, so the fixture adds them through `procedures.back()`
// right after the push.
Procedure proc(std::string key, std::string name, std::string topic, std::vector<std::string> keywords,
               std::string method, std::vector<InputSpec> inputs = {}) {
    Procedure p;
    p.key = std::move(key);
    p.name = std::move(name);
    p.topic = std::move(topic);
    p.keywords = std::move(keywords);
    p.method = std::move(method);
    p.inputs = std::move(inputs);
    return p;
}

InputSpec input(std::string symbol, std::string kind, std::string meaning, bool required = true) {
    InputSpec in;
    in.symbol = std::move(symbol);
    in.kind = std::move(kind);
    in.meaning = std::move(meaning);
    in.required = required;
    return in;
}

// The order of the pushes matters: tests reach entries by position and expect signature keys in
// this order. The number of procedures and the words they share also feed the inverse document
// frequencies, so one more procedure that says "inventory" changes expected values below.
Pack fixture_pack() {
    Pack pack;
    pack.model = "fixture";
    pack.version = "1";
    pack.procedures.push_back(proc("eoq", "Economic order quantity", "inventory", {"inventory", "lot size"},
                                   "Q = sqrt(2 D S / H)",
                                   {input("D", "rate", "annual demand"), input("S", "cost", "order cost"),
                                    input("H", "cost", "holding cost")}));
    pack.procedures.back().templates = {"EOQ for demand {D} and order cost {S}"};
    pack.procedures.push_back(proc("epq_production_lot", "Economic production lot", "inventory",
                                   {"inventory", "production"}, "Q = sqrt(2 D S / (H (1 - d/p)))",
                                   {input("D", "rate", "annual demand"), input("p", "rate", "production rate")}));
    // "inventory" comes in only through the topic here, whose underscore the index turns into a
    // space. That makes this the third entry holding the word.
    pack.procedures.push_back(proc("eoq_backorders", "EOQ with planned backorders", "inventory_models",
                                   {"shortage"}, "Q = sqrt(2 D S / H) sqrt((H + B) / B)"));
    pack.procedures.push_back(proc("shortest_path", "Shortest path", "networks", {"route", "dijkstra"},
                                   "Dijkstra's algorithm", {input("E", "graph", "the edges")}));
    pack.procedures.back().inputs[0].type = "edges";
    // The method is longer than the 160 characters a snippet keeps, and its readable words lie
    // past the cut. The one input is optional, so this procedure has an empty required signature
    // but a non-empty full one.
    pack.procedures.push_back(proc("shortest_path_tree", "Shortest path tree", "networks", {"tree"},
                                   std::string(200, 'x') + " label setting",
                                   {input("E", "graph", "the edges", false)}));
    pack.procedures.back().inputs[0].type = "edges";
    // The empty topic is on purpose: the index files such an entry under "other".
    pack.procedures.push_back(proc("queue_mm1", "Single server queue", "", {"queueing", "queue"},
                                   "M/M/1 formulas"));
    return pack;
}

// Both statics are made on the first call and live until the program ends, so tests may keep
// references into the index. The pack is declared first because the index is built from it.
const ReadingIndex& fixture_index() {
    static const Pack pack = fixture_pack();
    static const ReadingIndex idx = build_reading_index(pack);
    return idx;
}

// Throws on an unknown key, so a mistyped key fails the test instead of giving a position past the
// end of `entries`.
size_t entry_of(const ReadingIndex& idx, const std::string& key) {
    for (size_t i = 0; i < idx.entries.size(); ++i)
        if (idx.entries[i].key == key) return i;
    throw std::runtime_error("no entry " + key);
}

TEST(AskIndex, EntriesFieldsAndNameWords) {
    // Relations are indexed ahead of procedures. The one added here takes position 0 and moves the
    // six procedures to 1 through 6, so "eoq_backorders" is entry 3 and "queue_mm1" entry 6.
    Pack pack = fixture_pack();
    qz::core::Relation r;
    r.key = "ohms_law";
    r.name = "Ohm's law";
    r.equation = "V = I R";
    r.examples = {"voltage across a resistor"};
    qz::core::RelationSymbol v;
    v.name = "V", v.kind = "voltage", v.desc = "voltage";
    r.symbols.push_back(v);
    pack.relations.push_back(r);
    ReadingIndex idx = build_reading_index(pack);
    ASSERT_EQ(idx.entries.size(), 7u);
    EXPECT_EQ(idx.entries[0].key, "ohms_law");
    EXPECT_EQ(idx.entries[0].kind, "formula");
    EXPECT_EQ(idx.entries[0].topic, "formulas");
    EXPECT_EQ(idx.entries[0].fields.size(), 6u);
    // Snippet candidates run from the examples to the equation; for a procedure the method
    // likewise comes last.
    EXPECT_EQ(idx.entries[0].snippets, (std::vector<std::string>{"voltage across a resistor", "V = I R"}));
    EXPECT_EQ(idx.entries[1].key, "eoq");
    EXPECT_EQ(idx.entries[1].kind, "procedure");
    // Name, key, keywords, the name's initials ("eoq" of "Economic order
    // quantity"), topic, meanings, phrases, method.
    ASSERT_EQ(idx.entries[1].fields.size(), 8u);
    const float weights[] = {4.0f, 3.5f, 3.0f, 3.0f, 2.0f, 1.5f, 1.0f, 0.7f};
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ(idx.entries[1].fields[k].weight, weights[k]);
    EXPECT_TRUE(idx.entries[1].fields[3].words.count("eoq"));
    EXPECT_TRUE(idx.entries[1].fields[5].words.count("demand"));
    EXPECT_EQ(idx.entries[1].snippets.back(), "Q = sqrt(2 D S / H)");
    EXPECT_EQ(idx.entries[3].topic, "inventory models");
    EXPECT_EQ(idx.entries[6].topic, "other");
    // Symbols are stored in lower case. "v" can come only from the relation, as no procedure here
    // has an input V, so relation symbols count as input symbols too.
    EXPECT_TRUE(idx.input_symbols.count("v"));
    EXPECT_TRUE(idx.input_symbols.count("d"));

    // The words of a name are lower-cased, sorted, cut to the singular and freed of stop words:
    // "EOQ with planned backorders" loses "with" and the final "s".
    const NameWords& nw = idx.name_words[entry_of(idx, "eoq_backorders")];
    EXPECT_EQ(nw.words, (std::vector<std::string>{"backorder", "eoq", "planned"}));
    // Float addition depends on its order, and the comparison below is exact, so the loop adds in
    // the stored word order.
    float sum = 0.0f;
    for (const auto& w : nw.words) sum += idx.idf.at(w);
    EXPECT_EQ(nw.idf_sum, sum);

    EXPECT_TRUE(std::is_sorted(idx.vocabulary.begin(), idx.vocabulary.end()));
    EXPECT_EQ(std::adjacent_find(idx.vocabulary.begin(), idx.vocabulary.end()), idx.vocabulary.end());
    EXPECT_EQ(idx.vocabulary.size(), idx.idf.size());
}

TEST(AskIndex, InverseDocumentFrequency) {
    const ReadingIndex& idx = fixture_index();
    const float n = static_cast<float>(idx.entries.size());
    // The formula is ln(n / entries holding the word + 1). With n = 6 this gives ln 7, about
    // 1.946. "dijkstra" stands in both the keywords and the method of its entry but counts once,
    // since entries are counted and not occurrences.
    EXPECT_EQ(idx.idf.at("dijkstra"), std::log(n / 1.0f + 1.0f));       // one entry
    EXPECT_EQ(idx.idf.at("inventory"), std::log(n / 3.0f + 1.0f));      // three entries
    Pack all_same;
    all_same.procedures = {proc("a", "Common", "", {}, ""), proc("b", "Common", "", {}, "")};
    // A word found in every entry has n / count = 1 and so still weighs ln 2, about 0.693. The
    // added 1 keeps such a word from dropping to zero.
    EXPECT_EQ(build_reading_index(all_same).idf.at("common"), std::log(2.0f));
    ReadingIndex empty = build_reading_index(Pack{});
    EXPECT_TRUE(empty.entries.empty() && empty.vocabulary.empty() && empty.idf.empty());
    EXPECT_EQ(search_capabilities(empty, "anything", 10), "[]");
}

TEST(AskIndex, SignaturesAndForms) {
    const ReadingIndex& idx = fixture_index();
    size_t total = 0;
    for (const auto& [sig, keys] : idx.signatures) total += keys.size();
    // Each entry is filed twice, once by its required inputs and once by all its inputs, which
    // makes 12 keys for the 6 entries.
    EXPECT_EQ(total, 2 * idx.entries.size());
    // No required inputs: the key joins the empty signature.
    EXPECT_EQ(idx.signatures.at({}), (std::vector<std::string>{"eoq_backorders", "shortest_path_tree", "queue_mm1"}));
    // The {"*", "all"} pair marks a signature made from all inputs and keeps it apart from a
    // required-only one. "shortest_path" is thus found under {"edges", "graph"} both with and
    // without the mark.
    InputSignature all = {{"edges", "graph"}, {"*", "all"}};
    EXPECT_EQ(idx.signatures.at(all), (std::vector<std::string>{"shortest_path", "shortest_path_tree"}));

    Pack pack = fixture_pack();
    auto form = [](const char* text) { return qz::json::parse_json_text(text).value(); };
    // The middle form claims SOLVED but names no key. It is dropped without stopping the build,
    // and the third form moves up to position 1. The OUT_OF_SCOPE form is kept without a key.
    pack.forms = {form(R"({"q": "first", "outcome": "OUT_OF_SCOPE"})"),
                  form(R"({"q": "rejected", "outcome": "SOLVED"})"),
                  form(R"({"q": "third 3", "outcome": "SOLVED", "key": "eoq", "inputs": {"D": 3}})")};
    ReadingIndex with_forms = build_reading_index(pack);
    ASSERT_EQ(with_forms.forms.size(), 2u);
    EXPECT_EQ(with_forms.forms[0].outcome, qz::core::Outcome::OutOfScope);
    EXPECT_EQ(with_forms.forms[1].key, "eoq");
}

TEST(AskIndex, SharedCacheKeyedByPackAndContent) {
    Pack pack = fixture_pack();
    auto a = reading_index(pack);
    std::shared_ptr<const ReadingIndex> b, c;
    std::thread other([&] { b = reading_index(pack); });
    // `b` is written by the other thread, so it may be read only after the join.
    other.join();
    EXPECT_EQ(a.get(), b.get());
    // The pack changes in place and keeps its address, so a cache that looked at the address alone
    // would return the old index. `a` still holds that index, so the new one cannot reuse its
    // memory and the pointer comparison is meaningful.
    pack.procedures.push_back(proc("extra", "Extra", "", {}, ""));
    c = reading_index(pack);
    EXPECT_NE(a.get(), c.get());
    EXPECT_EQ(c->entries.size(), a->entries.size() + 1);
    // An old handle stays valid.
    EXPECT_EQ(a->entries.front().key, "eoq");
}

// Callers that come while the index is being built wait for that build:
// every one of them gets the one index.
TEST(AskIndex, BuiltOnceForCallersAtTheSameTime) {
    const Pack pack = fixture_pack();
    std::vector<std::shared_ptr<const ReadingIndex>> got(8);
    std::vector<std::thread> threads;
    // Each thread writes its own element. The vector has its full size before the first thread
    // starts, so the captured references stay valid and the writes need no lock.
    for (auto& g : got) threads.emplace_back([&pack, &g] { g = reading_index(pack); });
    for (auto& t : threads) t.join();
    for (const auto& g : got) EXPECT_EQ(g.get(), got.front().get());
}

TEST(AskIndex, SipHashReferenceVectors) {
    // SipHash-2-4 with the key 00 01 .. 0f over the messages 00 01 .. (n-1)
    // (the reference vectors); the 1-3 variant shares every step but the
    // round counts.
    const uint64_t k0 = 0x0706050403020100ULL, k1 = 0x0f0e0d0c0b0a0908ULL;
    std::string msg;
    // Fifteen bytes make one full 8-byte block and a tail of 7, so both paths of the hash run. The
    // message begins with a zero byte, which is why it is built with `push_back`.
    for (int i = 0; i < 15; ++i) msg.push_back(static_cast<char>(i));
    EXPECT_EQ(siphash("", k0, k1, 2, 4), 0x726fdb47dd0e0e31ULL);
    EXPECT_EQ(siphash(msg, k0, k1, 2, 4), 0xa129ca6149be45e5ULL);
    EXPECT_EQ(siphash13("abc"), siphash("abc", 0, 0, 1, 3));
}

// Writes the expansion as "word:weight" pairs in the order returned, so one string comparison
// checks words, weights and order. `%g` keeps six significant digits, which hides the float error
// in values such as 0.85.
std::string expansions(const char* word, const std::vector<std::string>& vocab, bool prefix) {
    std::string out;
    for (const auto& w : expand_word(word, vocab, prefix)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s%s:%g", out.empty() ? "" : " ", w.text.c_str(), static_cast<double>(w.weight));
        out += buf;
    }
    return out;
}

TEST(AskScore, ExpandWord) {
    std::vector<std::string> vocab = {"assignment", "kn", "knapsack", "queue", "queueing", "simple",
                                      "simplex", "x", "xy"};
    // The flag says that the word is still being typed. An exact match weighs 1; a longer word
    // starting with it weighs 0.85 while typing and 0.7 otherwise. One letter is not extended ("x"
    // does not give "xy"), and two are extended only while typing. One wrong, extra or missing
    // letter gives 0.65, two swapped neighbours 0.5. "simlpx" has a swap and another error, so
    // nothing matches.
    struct Case {
        const char* word;
        bool prefix;
        const char* expected;
    } cases[] = {
        {"kn", true, "kn:1 knapsack:0.85"},
        {"kn", false, "kn:1"},
        {"x", true, "x:1"},
        {"que", false, "queue:0.7 queueing:0.7"},
        {"simplx", false, "simple:0.65 simplex:0.65"},
        {"simlpx", false, ""},
        {"asignment", false, "assignment:0.65"},
        {"assignmnet", false, "assignment:0.5"},
        {"queue", false, "queue:1 queueing:0.7"},
        {"queue", true, "queue:1 queueing:0.85"},
        {"queueing", false, "queueing:1"},
        {"knapsacks", false, "knapsack:0.65"},
    };
    for (const auto& c : cases) EXPECT_EQ(expansions(c.word, vocab, c.prefix), c.expected) << c.word;

    std::vector<std::string> many;
    // The letter repeats after 26 words, but the number keeps all 50 distinct ("wora0", "wora26").
    // All start with "wor" and weigh the same, so the limit of 40 keeps the first 40 in vocabulary
    // order.
    for (int i = 0; i < 50; ++i) many.push_back("wor" + std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i));
    std::sort(many.begin(), many.end());
    auto out = expand_word("wor", many, false);
    ASSERT_EQ(out.size(), 40u);
    EXPECT_EQ(out.front().text, many.front());
    EXPECT_EQ(out.back().text, many[39]);
}

TEST(AskScore, ScoreCapabilities) {
    const ReadingIndex& idx = fixture_index();
    EXPECT_TRUE(score_capabilities(idx, {}).empty());

    auto scored = score_capabilities(idx, {{{"shortest", 1.0f}}});
    ASSERT_EQ(scored.size(), 2u);
    const size_t sp = entry_of(idx, "shortest_path");
    EXPECT_EQ(scored[0].entry, sp);  // equal base scores; the shorter name gains more
    const float f = idx.idf.at("shortest");
    const float base = 4.0f * 1.0f * f;
    // The second term is 4 times the share of the name's idf sum that matched. "shortest" and
    // "path" each stand in two of six entries, so f = ln 4, about 1.386, and the share is one
    // half: 5.545 + 2 = 7.545. The word is also in the key at 3.5, but only the best field counts.
    EXPECT_EQ(scored[0].score, base + 4.0f * f / idx.name_words[sp].idf_sum);

    // Equal scores order by key; an empty group adds nothing.
    auto inv = score_capabilities(idx, {{{"inventory", 1.0f}}, {}});
    ASSERT_GE(inv.size(), 2u);
    EXPECT_EQ(idx.entries[inv[0].entry].key, "eoq");
    EXPECT_EQ(idx.entries[inv[1].entry].key, "epq_production_lot");
    EXPECT_EQ(inv[0].score, inv[1].score);

    // Within a group the best alternative counts; across groups they add.
    auto one = score_capabilities(idx, {{{"route", 1.0f}, {"dijkstra", 0.5f}}});
    auto two = score_capabilities(idx, {{{"route", 1.0f}}, {{"dijkstra", 0.5f}}});
    EXPECT_LT(one[0].score, two[0].score);
}

qz::json::Value search(const char* query, size_t limit) {
    return qz::json::parse_json_text(search_capabilities(fixture_index(), query, limit)).value();
}

// Joins the keys in hit order, so a comparison checks the ranking as well as the set of hits.
std::string keys(const qz::json::Value& hits) {
    std::string out;
    for (const auto& h : hits.items()) out += (out.empty() ? "" : " ") + h.find("key")->str();
    return out;
}

TEST(AskSearch, EmptyAndStopWordQueries) {
    for (const char* q : {"", "   ", "how to ", "the of "}) EXPECT_EQ(search_capabilities(fixture_index(), q, 60), "[]") << q;
    EXPECT_EQ(search_capabilities(fixture_index(), "eoq", 0), "[]");
    // Without the trailing space "to" is being typed and matches "tree".
    EXPECT_EQ(keys(search("how tr", 60)), "shortest_path_tree");
}

TEST(AskSearch, KeyAndNameBonuses) {
    auto hits = search("EOQ", 5);
    EXPECT_EQ(keys(hits), "eoq eoq_backorders");
    // The key bonus of 10 lifts "eoq" far above its word score.
    EXPECT_GT(hits.items()[0].find("score")->as_double().value(), 10.0);

    // The key is written with an underscore and the query with a space, yet they count as equal
    // for the key bonus.
    hits = search("shortest path", 5);
    EXPECT_EQ(keys(hits), "shortest_path shortest_path_tree");
    double first = hits.items()[0].find("score")->as_double().value();
    double second = hits.items()[1].find("score")->as_double().value();
    EXPECT_GT(first - second, 6.0);  // 10 for the key against 3 for the name

    // "Economic" matches two names by prefix while it is typed.
    EXPECT_EQ(keys(search("econ", 5)), "eoq epq_production_lot");
}

TEST(AskSearch, HitShapeScoresAndSnippets) {
    auto hits = search("inventory", 1);
    ASSERT_EQ(hits.items().size(), 1u);
    const auto& h = hits.items()[0];
    std::vector<std::string> names;
    for (const auto& [k, v] : h.members()) names.push_back(k);
    EXPECT_EQ(names, (std::vector<std::string>{"key", "name", "kind", "topic", "score", "snippet"}));
    EXPECT_EQ(h.find("key")->str(), "eoq");  // tied with epq_production_lot
    EXPECT_EQ(h.find("topic")->str(), "inventory");
    EXPECT_EQ(h.find("kind")->str(), "procedure");
    // The score is rounded to 3 decimals.
    const ReadingIndex& idx = fixture_index();
    // Rebuilds by hand what the search does with this query: its last word has no space after it,
    // so it is expanded as a word still being typed. The score is 3 times ln 3, about 3.2958,
    // shown as 3.296.
    auto groups = std::vector<WordGroup>{expand_word("inventory", idx.vocabulary, true)};
    float raw = score_capabilities(idx, groups)[0].score;
    double expected = std::round(static_cast<double>(raw) * 1000.0) / 1000.0;
    EXPECT_EQ(h.find("score")->as_double().value(), expected);
    // No snippet text holds "inventory": the method is shown.
    EXPECT_EQ(h.find("snippet")->str(), "Q = sqrt(2 D S / H)");

    // A template that holds a matched word is preferred.
    const auto eoq_hits = search("eoq demand", 60);
    for (const auto& hit : eoq_hits.items())
        if (hit.find("key")->str() == "eoq") {
            EXPECT_EQ(hit.find("snippet")->str(), "EOQ for demand {D} and order cost {S}");
        }

    // A long method is cut to 160 characters and an ellipsis.
    auto tree = search("tree", 1).items()[0];
    EXPECT_EQ(tree.find("snippet")->str(), std::string(160, 'x') + "\u2026");
}

TEST(AskSearch, ScoreText) {
    // Whole numbers keep ".0"; others at most 3 decimals.
    std::string text = search_capabilities(fixture_index(), "shortest path", 2);
    auto at = text.find("\"score\":");
    ASSERT_NE(at, std::string::npos);
    // The 8 skips the characters of `"score":`. The snippet member follows the score, so there is
    // a comma to stop at.
    std::string score = text.substr(at + 8, text.find(',', at) - at - 8);
    auto dot = score.find('.');
    ASSERT_NE(dot, std::string::npos) << score;
    EXPECT_LE(score.size() - dot - 1, 3u) << score;
}

TEST(AskSearch, QueryWordsAndHyphens) {
    // Words after the 12th change nothing.
    std::string twelve = "inventory lot size order cost demand holding rate path route tree queue";
    EXPECT_EQ(search_capabilities(fixture_index(), twelve + " dijkstra shortest", 60),
              search_capabilities(fixture_index(), twelve, 60));
    // "single-server" also gives the groups "single" and "server".
    EXPECT_EQ(keys(search("single-server ", 5)), "queue_mm1");
}

}  // namespace
