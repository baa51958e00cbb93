// The question reader's index and search over the built-in model's Pack.
// Rows that name a capability run once that capability is in the Pack.
#include <gtest/gtest.h>

#include <cmath>

#include "ask/index.h"
#include "ask/score.h"
#include "ask/search.h"
#include "json/json.h"
#include "model.h"

namespace {

using namespace qz;

// Holds the question reader's index, built from the built-in pack, to figures worked out again
// from that pack. The tests compare entry counts and word weights, then follow a query through
// word expansion, scoring and the JSON that search returns. The last test runs the other way,
// reading each solved form's question through its own template to recover the inputs. The tests
// share one index, which this function holds in a static handle, so the returned reference stays
// valid from test to test.
const ask::ReadingIndex& index() {
    static auto handle = ask::reading_index(opt::model_pack());
    return *handle;
}

bool has_key(const std::string& key) {
    return core::find_procedure(opt::model_pack().procedures, key) != nullptr;
}

// Binary search only works while the index keeps its vocabulary in ascending order.
bool in_vocabulary(const std::string& w) {
    return std::binary_search(index().vocabulary.begin(), index().vocabulary.end(), w);
}

TEST(ReaderIndexPack, BuiltOnceAndShared) {
    auto a = ask::reading_index(opt::model_pack());
    auto b = ask::reading_index(opt::model_pack());
    // Compares addresses, not contents: a second call must hand back the same object, not an equal
    // copy.
    EXPECT_EQ(a.get(), b.get());
    const auto& pack = opt::model_pack();
    ASSERT_EQ(a->entries.size(), pack.relations.size() + pack.procedures.size());
    EXPECT_EQ(a->name_words.size(), a->entries.size());
    size_t total = 0;
    for (const auto& [sig, keys] : a->signatures) total += keys.size();
    // The expected total depends on procedures alone, two keys for each, so 10 procedures give 20
    // however many relations there are.
    EXPECT_EQ(total, 2 * pack.procedures.size());
    // Every "SOLVED" form of the built-in document compiles.
    size_t compiled = 0;
    for (const auto& f : pack.forms)
        if (ask::read_forms(f)) ++compiled;
    EXPECT_EQ(a->forms.size(), compiled);
    EXPECT_EQ(compiled, pack.forms.size());
}

TEST(ReaderIndexPack, InverseDocumentFrequency) {
    const auto& idx = index();
    const float n = static_cast<float>(idx.entries.size());
    std::unordered_map<std::string, unsigned> df;
    for (const auto& e : idx.entries) {
        // The set counts a word once per entry, so a word found in two fields of one entry adds 1
        // to df, not 2.
        std::unordered_set<std::string> words;
        for (const auto& f : e.fields) words.insert(f.words.begin(), f.words.end());
        for (const auto& w : words) ++df[w];
    }
    bool seen_single = false;
    for (const auto& [w, count] : df) {
        // The comparison is exact, so the index must do the same float steps in the same order; an
        // algebraically equal rewrite could differ in the last bit. With 72 entries and a word in
        // 8 of them, this is ln(72 / 8 + 1) = ln 10, about 2.303. A word in every entry still gets
        // ln 2, never zero.
        EXPECT_EQ(idx.idf.at(w), std::log(n / static_cast<float>(count) + 1.0f)) << w;
        if (count == 1 && !seen_single) {
            seen_single = true;  // ln(N + 1): ln 73 with 72 capabilities
            EXPECT_FLOAT_EQ(idx.idf.at(w), std::log(n + 1.0f)) << w;
        }
    }
    EXPECT_TRUE(seen_single);
}

TEST(ReaderIndexPack, EqualScoresSortByKey) {
    const auto& idx = index();
    for (const char* word : {"linear", "program", "cost", "optimal", "value"}) {
        auto scored = ask::score_capabilities(idx, {ask::expand_word(word, idx.vocabulary, false)});
        // Checking neighbours is enough to prove the whole order. Keys must strictly increase
        // within a tie, so an entry listed twice in a row fails too.
        for (size_t i = 1; i < scored.size(); ++i) {
            EXPECT_GE(scored[i - 1].score, scored[i].score);
            if (scored[i - 1].score == scored[i].score) {
                EXPECT_LT(idx.entries[scored[i - 1].entry].key, idx.entries[scored[i].entry].key);
            }
        }
    }
}

TEST(ReaderIndexPack, ExpandWordOverTheVocabulary) {
    // One missing letter (simplx, simplex) or one wrong letter (simplx, simple) weighs 0.65, while
    // two swapped letters (assignmnet) weigh 0.5. A short stem such as kn reaches knapsack only
    // with prefix set.
    struct Case {
        const char* word;
        bool prefix;
        const char* target;
        float weight;  // 0: must not be listed
    } cases[] = {
        {"kn", true, "knapsack", 0.85f},      {"kn", false, "knapsack", 0.0f},
        {"simplx", false, "simplex", 0.65f},  {"simplx", false, "simple", 0.65f},
        {"assignmnet", false, "assignment", 0.5f}, {"queue", false, "queue", 1.0f},
        {"queue", false, "queueing", 0.7f},   {"linear", false, "linear", 1.0f},
        {"lineer", false, "linear", 0.65f},   {"progr", true, "program", 0.85f},
    };
    for (const auto& c : cases) {
        if (!in_vocabulary(c.target)) continue;  // that capability has not landed yet
        // Stays 0 when the target is not listed, which is what the zero-weight row expects.
        float got = 0.0f;
        for (const auto& w : ask::expand_word(c.word, index().vocabulary, c.prefix))
            if (w.text == c.target) got = w.weight;
        EXPECT_EQ(got, c.weight) << c.word << " -> " << c.target;
    }
}

// Gives the key of the top-ranked hit, or an empty string when nothing matched.
std::string first_key(const std::string& query, size_t limit) {
    auto hits = json::parse_json_text(ask::search_capabilities(opt::model_pack(), query, limit)).value();
    return hits.items().empty() ? "" : hits.items()[0].find("key")->str();
}

TEST(ReaderIndexPack, SearchFindsTheNamedCapability) {
    EXPECT_EQ(ask::search_capabilities(opt::model_pack(), "", 60), "[]");
    EXPECT_EQ(ask::search_capabilities(opt::model_pack(), "how to ", 60), "[]");
    struct Case {
        const char* query;
        const char* key;
    } cases[] = {{"EOQ", "eoq"},
                 {"shortest path", "shortest_path"},
                 {"linear program", "linear_program"},
                 {"shadow prices", "lp_shadow_prices"}};
    for (const auto& c : cases)
        if (has_key(c.key)) {
            EXPECT_EQ(first_key(c.query, 5), c.key) << c.query;
        }
}

}  // namespace

namespace {

// Every worked question of the built-in document, read through its own
// template, gives back the form's inputs.
TEST(ReaderIndexPack, FormsReadTheirOwnQuestions) {
    const auto& pack = qz::opt::model_pack();
    for (const auto& form : pack.forms) {
        auto tpl = qz::ask::read_forms(form);
        // Comes before the outcome check, so forms with other outcomes must compile as well.
        ASSERT_TRUE(tpl);
        if (tpl->outcome != qz::core::Outcome::Solved) continue;
        auto reading = qz::ask::read_through_form(*tpl, qz::ask::trimmed_tokens(form.find("q")->str()));
        ASSERT_TRUE(reading) << form.find("q")->str();
        const auto& inputs = form.find("inputs")->members();
        // Must stop the test on a mismatch, because the loop below uses the form's input count to
        // index the reading.
        ASSERT_EQ(reading->size(), inputs.size());
        for (size_t i = 0; i < inputs.size(); ++i) {
            EXPECT_EQ((*reading)[i].first, inputs[i].first);
            EXPECT_TRUE(qz::ask::json_values_match(qz::ask::input_value_to_json((*reading)[i].second),
                                                   inputs[i].second, false))
                << form.find("q")->str() << " " << inputs[i].first;
        }
    }
}

}  // namespace
