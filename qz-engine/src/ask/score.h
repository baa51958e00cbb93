// Word expansion and capability scoring: query words matched against the
// index's vocabulary exactly, by prefix and with typing errors, and the
// capabilities scored by weighted fields and inverse document frequencies.
// All weights and scores are 32-bit floats.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ask/index.h"

namespace qz::ask {

struct WeightedWord {
    std::string text;
    float weight = 0;
};
using WordGroup = std::vector<WeightedWord>;  // alternatives for one query word

struct ScoredEntry {
    size_t entry = 0;  // position in the index's entries
    float score = 0;
};

// The vocabulary words a normalised query word may stand for, best first (at
// most 40): equal 1.0; a longer word it begins 0.85 in prefix mode, else 0.7
// (two-letter words only in prefix mode, one-letter words never); from four
// characters on, one edit (two from seven characters on) 0.65, two edits 0.5.
std::vector<WeightedWord> expand_word(std::string_view word, const std::vector<std::string>& vocabulary,
                                      bool prefix_mode);

// Every entry with a positive score, best first (equal scores by key): per
// group the best field weight x word weight x idf, summed over the groups,
// plus 4 x the idf share of the entry's name words matched exactly.
std::vector<ScoredEntry> score_capabilities(const ReadingIndex& index, const std::vector<WordGroup>& groups);


// Sorts scored entries: score descending, equal scores by key ascending.
void sort_scored(const ReadingIndex& index, std::vector<ScoredEntry>& list);

}  // namespace qz::ask
