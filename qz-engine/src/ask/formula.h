// Reading a question against one formula capability (a relation of the
// Pack): the question-level facts every candidate formula is read against,
// and the reading of one candidate, which binds the stated quantities to
// the formula's symbols other than the asked one.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ask/reading.h"
#include "ask/tokens.h"
#include "ask/words.h"
#include "core/pack.h"
#include "core/units.h"

namespace qz::ask {

// One number the question states: its text as handed to the engine ("3 km",
// or the bare number), its context words and its unit's dimensions
// (all zero without a unit).
struct StatedQuantity {
    std::string text;
    std::vector<ContextWord> context;
    core::Dims dims{};
};

// A label of the Pack: its phrase, kind and role.
struct AskedLabel {
    std::string phrase;
    std::string kind;
    std::string role;
};

// What the question says, read once and handed to every candidate formula.
struct FormulaQuestion {
    std::vector<std::string> words;
    std::vector<StatedQuantity> quantities;
    std::unordered_set<std::string> context_tags;
    std::unordered_set<std::string> asked_set;
    std::optional<AskedLabel> asked_label;
    std::unordered_set<std::string> label_words;
    std::vector<std::string> residual_words;  // ascending byte order
    std::vector<std::string> notes;
};

// One candidate formula's reading, or none when the formula cannot be it.
// Doubts: "the situation '{}' is not stated", the question's notes, "the
// asked '{}' is not part of {}".
std::optional<Reading> read_formula(const core::Pack& pack, const FormulaQuestion& question,
                                    const WordWeights& word_weights, std::string_view key, float total);

// Whether a phrase's words (free_phrase_words) are not empty and occur as a
// run of consecutive words of `words`.
bool phrase_found(std::string_view phrase, const std::vector<std::string>& words);

// The word set of a text: its content words.
std::unordered_set<std::string> word_set(std::string_view text);

}  // namespace qz::ask
