// The last check of a reading: every digit of the question accounted for.
// A digit belongs to a number read whole (a Number or a bracketed list), to
// a word that holds digits (a name, a code, an ordinal: "P1", "3rd"), or to
// a number the reader could not read whole, which every reading quotes in a
// note. Run once, after every other rule, so that no rule can pass over a
// number read in part.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ask/reading.h"
#include "ask/tokens.h"

namespace qz::ask {

// The notes on the numbers of a question that are not read whole, in text
// order, each once: the unread numbers the tokenizer kept, and any number
// token whose neighbouring characters go on writing it.
std::vector<std::string> unaccounted_number_notes(std::string_view question, const Tokens& tokens);

// Adds each of those notes that a reading does not already hold to its
// doubts, so that no reading is answered, nor its page left with nothing
// to fill, while a digit of the question is unaccounted for.
void hold_unaccounted_numbers(std::string_view question, const Tokens& tokens, std::vector<Reading>& readings);

}  // namespace qz::ask
