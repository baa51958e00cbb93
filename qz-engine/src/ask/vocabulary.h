// The reader's vocabulary as data: the model assumptions and the phrases
// that say them, the model words a question's word stands for, notions
// outside the model, verbs and their nouns, British spellings, stop words
// and words too general to name a capability. The document is
// data/reader-words.json, embedded at build time and read once; each member
// has an "about" that says what it holds.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "json/json.h"

namespace qz::ask {

// A member of the vocabulary. A vocabulary that does not read, or a member
// it does not have, is a fault of the build: the program stops.
const json::Value& vocabulary(std::string_view member);

// The words of a member, in order: its "words", or the "words" of each of
// its "groups" in turn.
std::vector<std::string_view> vocabulary_words(std::string_view member);

// Whether `word` is one of a member's words (vocabulary_words); every
// member's words are sorted once, for all of them.
bool in_vocabulary(std::string_view member, std::string_view word);
// A member's words, sorted, as in_vocabulary searches them; kept for the
// program's life, so a caller asking often may hold the reference.
const std::vector<std::string_view>& sorted_vocabulary_words(std::string_view member);

// A member's words and what each stands for, in order, "about" left out.
std::vector<std::pair<std::string_view, const json::Value*>> vocabulary_entries(std::string_view member);

}  // namespace qz::ask
