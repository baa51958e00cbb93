// Word classes of the question reader, as data: the words of time, the words
// a question uses for the model's own words, the words that only ask, the
// number words, the stems of words.
// Every rule that compares a question's words with a capability's reads
// them from here; the lists are of normalised words (normalise_word).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qz::ask {

// The unit of time a word names, in its singular ("minute" for "minutes",
// "min", "per-minute" is not a word): second, minute, hour, day, week,
// month, quarter, year. Short forms (sec, min, hr, h, wk, yr) are names only
// when `short_forms` holds; the adjectives hourly, daily, weekly, monthly,
// quarterly, yearly, annual and annually are read by time_adjective.
std::optional<std::string_view> time_unit_word(std::string_view lower, bool short_forms);

// Whether a lower-case word, singular or plural, is a unit of physical
// measure or of money written as a word ("foot", "inches", "litre",
// "gigabytes", "dollar"): a number before it measures, it does not count.
bool is_measure_word(std::string_view lower);
// Whether a lower-case word, singular or plural, names money ("dollars",
// "euro", "cents", "pounds": a pound is money or a weight, and counts here).
bool is_money_word(std::string_view lower);
std::optional<std::string_view> time_adjective(std::string_view lower);

// The class of a word that counts things a model counts, a final "s"
// dropped: "server" of "operators", "repairer" of "mechanic", "machine";
// nothing for any other.
std::optional<std::string> counted_class(std::string_view word);

// The noun an input's meaning uses for what a verb of the question does,
// or an empty view: customers "arrive" at an arrival rate, a clerk
// "serves" at a service rate, a machine "breaks down" or "fails" at a
// failure rate, items "weigh" a weight and are "worth" a value.
std::string_view noun_of_verb(std::string_view lower);

// Whether a lower-case word, singular or plural, names one thing of a set
// that a question labels ("route P1", "part B", "plant 2", "option C",
// "recipe A"): route, part, product, item, option, plant, site, project ...
bool is_item_noun(std::string_view lower);


// Whether a normalised word only asks, or fills the sentence of a question,
// and names no quantity: need, want, please, help, tell, show, work,
// figure, state, get, solve, perform, apply, use, start, starting, both,
// each, also, then, now ... and the pronouns.
bool is_asking_word(std::string_view normalised);

// The stem of a normalised word, for telling forms of one word apart from
// other words: one ending of "ing", "ed", "es" or "e" goes, then "enc" or
// "anc", each only while four characters stay (precede, precedes,
// preceding, precedence -> preced; sequence, sequencing -> sequ).
std::string word_stem(std::string_view word);

// A vocabulary member whose entries are texts, by word ("verb nouns":
// "serves" -> "service").
using VocabularyMap = std::unordered_map<std::string_view, std::string_view>;
VocabularyMap vocabulary_map(std::string_view member);

// Whether a word is a number written in words ("one" to "twenty", "dozen",
// "hundred", "thousand", "both", "single", "double").
bool is_number_word(std::string_view normalised);

}  // namespace qz::ask
