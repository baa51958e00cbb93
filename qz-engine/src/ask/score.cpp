// Expanding query words over the vocabulary and scoring capabilities.
#include "ask/score.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "runtime/value.h"

namespace qz::ask {

namespace {

constexpr size_t kMaxExpansions = 40;
constexpr size_t kMaxEditChars = 40;

// The Levenshtein distance when it is at most `limit`, else limit + 1; stops
// as soon as a finished row's smallest value exceeds the limit.
size_t bounded_distance(const std::u32string& a, const std::u32string& b, size_t limit) {
    std::vector<size_t> prev(b.size() + 1), cur(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        size_t row_min = cur[0];
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t sub = prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, sub});
            row_min = std::min(row_min, cur[j]);
        }
        if (row_min > limit) return limit + 1;
        std::swap(prev, cur);
    }
    return prev[b.size()];
}

}  // namespace

std::vector<WeightedWord> expand_word(std::string_view word, const std::vector<std::string>& vocabulary,
                                      bool prefix_mode) {
    std::u32string wchars = decode_utf8(word);
    const size_t c = wchars.size();
    const float p = prefix_mode ? 0.85f : 0.7f;
    const size_t e = c < 7 ? 1 : 2;
    if (wchars.size() > kMaxEditChars) wchars.resize(kMaxEditChars);
    std::vector<WeightedWord> out;
    for (const auto& v : vocabulary) {
        if (v == word) {
            out.push_back({v, 1.0f});
            continue;
        }
        if (c < 2) continue;
        if (v.starts_with(word)) {
            if (c >= 3 || prefix_mode) out.push_back({v, p});
            continue;
        }
        if (c <= 3) continue;
        std::u32string vchars = decode_utf8(v);
        if (vchars.size() > kMaxEditChars) vchars.resize(kMaxEditChars);
        size_t diff = vchars.size() > wchars.size() ? vchars.size() - wchars.size() : wchars.size() - vchars.size();
        if (diff > e) continue;
        size_t d = bounded_distance(wchars, vchars, e);
        if (d <= e) out.push_back({v, d < 2 ? 0.65f : 0.5f});
    }
    // The vocabulary is sorted, so a stable sort by weight keeps equal weights
    // in byte order.
    std::stable_sort(out.begin(), out.end(),
                     [](const WeightedWord& a, const WeightedWord& b) { return a.weight > b.weight; });
    if (out.size() > kMaxExpansions) out.resize(kMaxExpansions);
    return out;
}

void sort_scored(const ReadingIndex& index, std::vector<ScoredEntry>& list) {
    std::stable_sort(list.begin(), list.end(), [&](const ScoredEntry& a, const ScoredEntry& b) {
        if (std::isnan(a.score) || std::isnan(b.score)) throw rt::Defect("a capability score is NaN");
        if (a.score != b.score) return a.score > b.score;
        return index.entries[a.entry].key < index.entries[b.entry].key;
    });
}

std::vector<ScoredEntry> score_capabilities(const ReadingIndex& index, const std::vector<WordGroup>& groups) {
    std::vector<ScoredEntry> out;
    if (index.entries.empty() || groups.empty()) return out;
    // Each entry's score: per group, the best of its words' field weight
    // times the word's weight and idf, found through the postings (the
    // greatest field weight gives the greatest product), summed over the
    // groups in order. A word with postings has an idf. The words matched
    // exactly are gathered on the way.
    std::vector<float> base(index.entries.size(), 0.0f), best(index.entries.size());
    std::unordered_set<std::string> exact;
    for (const auto& group : groups) {
        std::fill(best.begin(), best.end(), 0.0f);
        for (const auto& ww : group) {
            if (ww.weight >= 1.0f) exact.insert(ww.text);
            auto it = index.postings.find(ww.text);
            if (it == index.postings.end()) continue;
            const float idf = index.idf.at(ww.text);
            for (const auto& [i, weight] : it->second) {
                float s = weight * ww.weight * idf;
                if (!std::isnan(s) && s > best[i]) best[i] = s;
            }
        }
        for (size_t i = 0; i < base.size(); ++i) base[i] += best[i];
    }
    for (size_t i = 0; i < base.size(); ++i) {
        if (!(base[i] > 0.0f)) continue;
        const NameWords& nw = index.name_words[i];
        float matched = 0.0f;
        for (const auto& w : nw.words)
            if (exact.count(w)) matched += index.idf.at(w);
        out.push_back({i, nw.idf_sum > 0.0f ? base[i] + 4.0f * matched / nw.idf_sum : base[i]});
    }
    sort_scored(index, out);
    return out;
}

}  // namespace qz::ask
