// Word classes and phrase tests: noun phrases, the asked part of a question,
// context words and their score, plain words, greedy matching and the
// asked-output cues.
#include <gtest/gtest.h>

#include <cmath>

#include "ask/words.h"

namespace {

using namespace qz::ask;
using Words = std::vector<std::string>;

NounPhrase asked_phrase(const char* question) {
    Tokens t = tokenize_question(question);
    auto [start, end] = asked_span(t);
    return phrase_words(t, start + 1, end);
}

TEST(AskWords, NounPhraseHeadAndTail) {
    NounPhrase np = asked_phrase("What is the total cost of the assignment?");
    EXPECT_EQ(np.head, Words{"cost"});
    EXPECT_EQ(np.tail, Words{"assignment"});
    // A phrase-end word right after the verb is still the first head word.
    EXPECT_EQ(asked_phrase("Find given rate of decay.").head, (Words{"given", "rate"}));
    // Numbers before the head are passed over; one after the first word ends it.
    EXPECT_EQ(asked_phrase("find 3 routes").head, Words{"routes"});
    EXPECT_EQ(asked_phrase("find routes 3 more").head, Words{"routes"});
    // At most 8 head words; a ninth word that is no connector opens no tail.
    NounPhrase nine = asked_phrase("find a1 a2 a3 a4 a5 a6 a7 a8 a9 of b");
    EXPECT_EQ(nine.head.size(), 8u);
    EXPECT_TRUE(nine.tail.empty());
    NounPhrase eight = asked_phrase("find a1 a2 a3 a4 a5 a6 a7 a8 of the b c");
    EXPECT_EQ(eight.tail, (Words{"b", "c"}));
    // Tail: fillers passed over, at most 6 words, a phrase-end word stops.
    EXPECT_EQ(asked_phrase("what is the cost of the a t u v w x y z").tail, (Words{"t", "u", "v", "w", "x", "y"}));
    EXPECT_EQ(asked_phrase("what is the cost for each job with deadlines").tail, Words{"job"});
    // Apostrophes go, hyphens stay, nothing is normalised.
    EXPECT_EQ(asked_phrase("What is the break-even unit's count?").head, (Words{"break-even", "units", "count"}));
    Tokens none = tokenize_question("what is the");
    EXPECT_TRUE(phrase_words(none, 1, 99).head.empty());
}

TEST(AskWords, AskedWordsAndSpan) {
    EXPECT_EQ(asked_words(tokenize_question("What is known: how long is the queue?")), Words{"long"});
    EXPECT_TRUE(asked_words(tokenize_question("Check that the demand is met.")).empty());
    EXPECT_EQ(asked_words(tokenize_question("Demand at the store?")), Words{"demand"});
    EXPECT_TRUE(asked_words(tokenize_question("3 items at the store?")).empty());
    EXPECT_TRUE(asked_words(tokenize_question("")).empty());
    Tokens t = tokenize_question("Given 3 jobs. What is the makespan? Thanks");
    auto [start, end] = asked_span(t);
    EXPECT_EQ(t[start].lower, "what");
    EXPECT_EQ(t[end].text, "?");
    Tokens no_verb = tokenize_question("demand 5");
    EXPECT_EQ(asked_span(no_verb), (std::pair<size_t, size_t>{0, 2}));
}

TEST(AskWords, ContextWords) {
    Tokens t = tokenize_question("3 and 4 items");
    EXPECT_TRUE(context_words(t, 0, 0).empty());
    auto after4 = context_words(t, 2, 0);
    ASSERT_EQ(after4.size(), 1u);
    EXPECT_EQ(after4[0].word, "item");
    EXPECT_EQ(after4[0].weight, 1.5f);

    Tokens lead = tokenize_question("the lead-time is 5 days");
    auto cw = context_words(lead, 3, 0);
    ASSERT_EQ(cw.size(), 3u);
    EXPECT_EQ(cw[0].word, "lead");
    EXPECT_EQ(cw[1].word, "time");
    EXPECT_EQ(cw[0].weight, cw[1].weight);
    EXPECT_EQ(cw[2].word, "day");
    EXPECT_EQ(cw[2].weight, 1.5f);

    // Weights by distance; the unit's tokens are skipped.
    Tokens far = tokenize_question("alpha beta gamma delta epsilon zeta eta 7 kg widgets one two three");
    auto fw = context_words(far, 7, 1);
    Words words;
    for (const auto& w : fw) words.push_back(w.word);
    EXPECT_EQ(words, (Words{"eta", "zeta", "epsilon", "delta", "gamma", "beta", "widget", "one", "two"}));
    EXPECT_EQ(fw[1].weight, 1.0f);
    EXPECT_EQ(fw[2].weight, 0.8f);
    EXPECT_EQ(fw[6].weight, 1.5f);
    EXPECT_EQ(fw[7].weight, 0.5f);
}

TEST(AskWords, ContextScoreCountsEachWordOnce) {
    std::vector<ContextWord> ctx{{"cost", 1.0f}, {"holding", 0.8f}, {"cost", 1.5f}};
    std::unordered_set<std::string> set{"cost", "holding"};
    WordWeights weights{{"cost", 2.0f}, {"holding", 0.1f}};
    EXPECT_FLOAT_EQ(context_score(ctx, set, weights), 1.0f * 2.0f + 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(context_score(ctx, set, {}), 1.8f);
    EXPECT_EQ(context_score({}, set, weights), 0.0f);
    EXPECT_EQ(context_score(ctx, {}, weights), 0.0f);
}

TEST(AskWords, PlainWords) {
    EXPECT_EQ(question_words(tokenize_question("lead-time what's 3 x")), (Words{"lead", "time", "whats", "x"}));
    EXPECT_EQ(free_phrase_words("Moving_Average-cost"), (Words{"moving", "average", "cost"}));
    EXPECT_TRUE(contains_run({"a", "moving", "average", "b"}, {"moving", "average"}));
    EXPECT_FALSE(contains_run({"average", "moving"}, {"moving", "average"}));
    EXPECT_FALSE(contains_run({"a"}, {}));
    EXPECT_FALSE(contains_run({"a"}, {"a", "b"}));
}

// Forms of one word share a stem; other words, and words too short to cut,
// keep theirs.
TEST(AskWords, WordStems) {
    for (const char* w : {"precede", "preceding", "precedence", "preceded"}) EXPECT_EQ(word_stem(w), "preced") << w;
    for (const char* w : {"sequence", "sequencing", "sequenced"}) EXPECT_EQ(word_stem(w), "sequ") << w;
    for (const char* w : {"depend", "follow", "after", "cost", "ring", "ed", "edge", ""}) EXPECT_EQ(word_stem(w), w) << w;
    EXPECT_EQ(word_stem("finishe"), "finish");
    EXPECT_EQ(word_stem("producing"), word_stem("produce"));
    EXPECT_NE(word_stem("product"), word_stem("produce"));
    EXPECT_NE(word_stem("fence"), word_stem("fen"));
}

TEST(AskWords, GreedyMatch) {
    struct Case {
        const char* name;
        std::vector<std::vector<float>> table;
        float ratio;
        std::vector<std::pair<size_t, size_t>> pairs;
        std::vector<size_t> free_rows;
    };
    const std::vector<Case> cases = {
        {"clear", {{3, 0}, {0, 2}}, 1.5f, {{0, 0}, {1, 1}}, {}},
        {"row tie, ratio just above 1", {{2, 2}}, 1.0001f, {}, {0}},
        {"row tie, ratio 1.25", {{2, 2, 0}, {0, 0, 1}}, 1.25f, {{1, 2}}, {0}},
        {"zero and negative never pair", {{0, -1}}, 1.5f, {}, {0}},
        {"column rival rejects the column", {{2, 0}, {1.9f, 0}}, 1.25f, {}, {0, 1}},
        {"rival within ratio", {{3, 2.5f}}, 1.5f, {}, {0}},
        {"rival outside ratio", {{3, 1.9f}}, 1.5f, {{0, 0}}, {}},
        {"NaN rival ignored", {{3, NAN}}, 1.5f, {{0, 0}}, {}},
        {"empty", {}, 1.5f, {}, {}},
        // A row naming two columns alike yields the contested one to a row
        // that names it alone, and better.
        {"tie yields to a better sole claim", {{3.3f, 0}, {2.3f, 2.3f}}, 1.5f, {{0, 0}, {1, 1}}, {}},
        // ... but not to a weaker one: neither is paired.
        {"tie holds against a weaker sole claim", {{3.5f, 3.5f}, {3.0f, 0}}, 1.5f, {}, {0, 1}},
    };
    for (const auto& c : cases) {
        GreedyMatch m = greedy_match(c.table, c.table.size(), c.ratio);
        EXPECT_EQ(m.pairs, c.pairs) << c.name;
        EXPECT_EQ(m.free_rows, c.free_rows) << c.name;
    }
    GreedyMatch m = greedy_match({{1, 0, 0}}, 1, 1.5f);
    EXPECT_EQ(m.free_cols, (std::vector<size_t>{1, 2}));
}

TEST(AskWords, AskedOutputCues) {

    struct Out {
        std::string symbol, meaning;
    };
    std::vector<Out> outs{{"EOQ", "economic order quantity"}, {"order_qty", "the value"}, {"z", "+ sign"}};
    EXPECT_EQ(outputs_named_by(outs, "quantity"), std::vector<size_t>{0});
    EXPECT_EQ(outputs_named_by(outs, "order"), std::vector<size_t>{1});
    EXPECT_EQ(outputs_named_by(outs, "z"), std::vector<size_t>{2});

    EXPECT_EQ(symbol_parts("Total_Costs__x"), (Words{"total", "cost", "x"}));
    EXPECT_TRUE(is_arithmetic_word("ratio"));
    EXPECT_FALSE(is_arithmetic_word("rate"));
}

}  // namespace
