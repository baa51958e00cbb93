// Ranked capability search over the reading index.
#include "ask/search.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "ask/score.h"
#include "ask/words.h"
#include "text/replace.h"
#include "text/utf8.h"

namespace qz::ask {

namespace {

// The character cut comes before tokenising, so it can split a word; stop words count towards the
// 12 words although most are dropped later.
constexpr size_t kMaxQueryChars = 200;
constexpr size_t kMaxQueryWords = 12;
constexpr size_t kMaxSnippetChars = 160;

// The vocabulary words of the word being typed: those of its normalised
// form, and while it may still grow into another word, those it begins as
// typed ("min" also begins "minimum") and in the one spelling of goal words
// ("minimis" begins "minimize").
WordGroup typed_goal_word(const std::string& typed, const std::vector<std::string>& vocabulary) {
    WordGroup group = expand_word(normalise_word(typed), vocabulary, true);
    const bool goal = goal_spelling(typed).has_value();
    std::string prefix = typed;
    // All three stems are seven characters long, so index 6, their "s", becomes "z": "optimisat"
    // is looked up as "optimizat". A complete goal word stays as typed.
    for (std::string_view stem : {std::string_view("minimis"), std::string_view("maximis"), std::string_view("optimis")})
        if (!goal && typed.starts_with(stem)) prefix[stem.size() - 1] = 'z';
    // Only a goal word or a respelled stem gets a second expansion; for other words the normalised
    // form is enough.
    if (!goal && prefix == typed) return group;
    for (auto& ww : expand_word(prefix, vocabulary, true)) {
        // A word found by both expansions keeps its first weight, even where the second gives a
        // higher one.
        const bool known = std::any_of(group.begin(), group.end(), [&](const WeightedWord& g) { return g.text == ww.text; });
        if (!known) group.push_back(std::move(ww));
    }
    // Each expansion is sorted but their concatenation is not; stability keeps words of the
    // normalised form ahead at equal weight.
    std::stable_sort(group.begin(), group.end(), [](const WeightedWord& a, const WeightedWord& b) { return a.weight > b.weight; });
    return group;
}

}  // namespace

std::string search_capabilities(const ReadingIndex& index, std::string_view query, size_t limit) {
    std::u32string q = decode_utf8(query);
    if (q.size() > kMaxQueryChars) q.resize(kMaxQueryChars);
    // Judged after the cut, on the last kept character; the empty test guards back().
    const bool prefix_mode = q.empty() || !is_white_space(q.back());
    const std::string qtext = encode_utf8(q);

    std::vector<std::string> words;
    for (const Token& t : tokenize_question(qtext)) {
        if (t.kind != TokenKind::Word) continue;
        if (words.size() == kMaxQueryWords) break;
        words.push_back(token_word(t));
    }
    std::vector<WordGroup> groups;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // With more than 12 words, the twelfth counts as the one being typed.
        const bool last = i + 1 == words.size() && prefix_mode;
        // A stop word still being typed may grow into a content word, so it is kept.
        if (is_stop_word(w) && !last) continue;
        groups.push_back(last ? typed_goal_word(w, index.vocabulary) : expand_word(normalise_word(w), index.vocabulary, false));
        // A hyphenated word adds a group for itself and one for each part, and their scores add
        // up. Parts match without prefix mode, even in the last word.
        if (w.find('-') == std::string::npos) continue;
        for (const auto& piece : hyphen_parts(w))
            if (piece.size() >= 2) groups.push_back(expand_word(normalise_word(piece), index.vocabulary, false));
    }

    // Each vocabulary word the query words stand for, with its best weight.
    std::unordered_map<std::string, float> matched;
    for (const auto& g : groups)
        for (const auto& ww : g) matched[ww.text] = std::max(matched[ww.text], ww.weight);

    // Only entries with a positive word score come back, so the bonuses below reorder hits but
    // cannot add one, not even for an equal key.
    std::vector<ScoredEntry> results = score_capabilities(index, groups);
    const std::string ql = lower_text(trim_white(qtext));
    const std::string ql_key = text::replace_all(ql, " ", "_");
    const size_t ql_chars = char_count(ql);
    for (auto& r : results) {
        const IndexEntry& e = index.entries[r.entry];
        const auto& name_words = index.name_words[r.entry].words;
        if (!name_words.empty()) {
            float covered = 0.0f;
            for (const auto& x : name_words)
                if (const auto it = matched.find(x); it != matched.end()) covered += it->second;
            // With two name words, one matched at 0.85, this adds 3 x 0.85 / 2 = 1.275.
            r.score += 3.0f * covered / static_cast<float>(name_words.size());
        }
        if (!ql.empty()) {
            if (lower_text(e.key) == ql_key)
                r.score += 10.0f;
            else if (ql_chars >= 3 && lower_text(e.name).find(ql) != std::string::npos)
                r.score += 3.0f;
        }
    }
    // The bonuses have changed the scores, so the order must be made again before the limit cuts
    // the list.
    sort_scored(index, results);

    json::Value hits = json::Value::array();
    for (size_t i = 0; i < results.size() && i < limit; ++i) {
        const IndexEntry& e = index.entries[results[i].entry];
        // Rounding happens after sorting, so hits shown with equal scores may not stand in key
        // order.
        double score = std::round(static_cast<double>(results[i].score) * 1000.0) / 1000.0;
        // The first snippet that says a matched word, else the last one.
        const auto says_matched = std::find_if(e.snippets.begin(), e.snippets.end(), [&](const std::string& s) {
            // content_words normalises the snippet's words as the query's were, so both sides
            // compare in one spelling.
            const auto said = content_words(s);
            return std::any_of(said.begin(), said.end(), [&](const std::string& w) { return matched.count(w) > 0; });
        });
        // back() requires at least one snippet in the entry.
        const std::string& snippet = says_matched != e.snippets.end() ? *says_matched : e.snippets.back();
        json::Value hit = json::Value::object();
        hit.add("key", json::Value::string(e.key));
        hit.add("name", json::Value::string(e.name));
        hit.add("kind", json::Value::string(e.kind));
        hit.add("topic", json::Value::string(e.topic));
        hit.add("score", json::Value::number(score));
        hit.add("snippet", json::Value::string(utf8::echo_text(snippet, kMaxSnippetChars)));
        hits.push_back(std::move(hit));
    }
    return json::write_json(hits);
}

std::string search_capabilities(const core::Pack& pack, std::string_view query, size_t limit) {
    return search_capabilities(*reading_index(pack), query, limit);
}

}  // namespace qz::ask
