// Word classes and phrase tests of the question reader: the fixed word lists,
// the noun phrase at a token position, the asked part of a question and the
// words of the asked quantity, the weighted words around a stated number and
// their fit to an input's words, the plain words of tokens and of a free
// phrase, and the greedy one-to-one matching of stated values to inputs.
// Everything here is a pure function of its arguments.
#pragma once

#include <initializer_list>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ask/lexicon.h"
#include "ask/tokens.h"

namespace qz::ask {

// Word lists, all lower case, matched as whole words. The stop words are
// tokens.h's is_stop_word.
// The model words a word of a question may stand for: "average" and
// "expected" say "mean"; "fraction", "share", "proportion", "chance" say
// "probability"; "long" (how long) says "time"; "many" (how many) says
// "number"; "cmax" says "makespan"; "flow" (flow time) says "completion";
// "size" says "length" and "quantity"; "lost" and "blocked" say
// "blocking" ... Empty for a word that stands only for itself.
std::span<const std::string_view> model_words_for(std::string_view normalised);

bool is_phrase_end_word(std::string_view w);     // 63 words that end a noun phrase
// Whether a lower-case word negates what follows it: one of the
// vocabulary's "negation words" ("no", "not", "cannot") or any word ending
// in "n't".
bool is_negation(std::string_view w);

// Whether a normalised word says waiting: a waiting word ("queue") or one
// that stands for waiting ("line").
bool says_waiting(std::string_view w);

// Whether "no", a preposition and a place say the place holds none ("no
// customers in the bank", "no car at the booth"); not "at all", nor a queue
// ("no one in line"). The words are lower case, the noun between them
// passed over.
bool says_empty_place(std::string_view no, std::string_view preposition, std::string_view place);
bool is_question_verb(std::string_view w);       // how, what, find, ... (14)
bool is_neutral_asked_word(std::string_view w);  // 26 words that describe data
bool is_arithmetic_word(std::string_view w);     // 30 words that name an operation

// The word of a token: its lower-case text with every apostrophe removed.
std::string token_word(const Token& t);
std::string without_apostrophes(std::string_view s);

// The text with every "_" a space ("mm1_queue": "mm1 queue").
std::string with_spaces(std::string_view s);

// The pieces of a text between `sep`s, empty pieces dropped; hyphen_parts
// splits at "-". split_views gives them as views into the text.
std::vector<std::string_view> split_views(std::string_view text, char sep);
std::vector<std::string> split_parts(std::string_view text, char sep);
std::vector<std::string> hyphen_parts(std::string_view word);

// The indexes of the Word tokens of each sentence (cut at ".", "?", "!",
// ";"), or of each clause when `clauses` (a sentence cut also at ",", "and",
// "but" and "while"). A sentence may be empty.
std::vector<std::vector<size_t>> sentence_words(const Tokens& tokens, bool clauses = false);

struct NounPhrase {
    std::vector<std::string> head;
    std::vector<std::string> tail;
};

// The noun phrase that opens the tokens from `start`, never reaching the
// smaller of the token count and `end`. Before the head, Numbers, "'" and
// "%" and leading fillers are passed over; the first other Word opens the
// head; later head words stop at a phrase-end word or a non-Word (at most 8
// head words). After a tail connector, up to 6 tail words follow (tail
// fillers passed over, a phrase-end word or a non-Word stops). Words are
// lower case without apostrophes, hyphens kept, not normalised.
// In a question's asked phrase (`asked`), a participle of a verb of the
// model after the head opens a clause too ("the mean time spent waiting").
NounPhrase phrase_words(const Tokens& tokens, size_t start, size_t end, bool asked = false);

// The asked part of a question: start is the last Word that is a question
// verb (not "which" or "what" opening a relative clause after a preposition
// or a comma: "the value of t at which it occurs"); without one, the first token of the sentence that ends with the
// last "?" (0 when there is none); end is the first ".", "?", "!" or ";"
// after start (the token count when none).
std::pair<size_t, size_t> asked_span(const Tokens& tokens);
// Whether the asked part opens with "how many".
// Whether the word at `i` ends "out of <word>" ("out of service", "out of
// action"): a state said of things, no quantity asked.
bool out_of_idiom(const Tokens& tokens, size_t i);

bool asks_how_many(const Tokens& tokens);
// Whether the question asks "what is the ... number of <noun> to <verb>",
// after "what" or "which" and at most the words of a copula, an article and
// two words that say which number ("What is the best number of jugs to
// order?").
bool asks_number_of(const Tokens& tokens);

// A key for what is read of a whole question once: the tokens' kinds, line
// breaks and characters, hashed.
std::string question_key(const Tokens& tokens);

// Keeps the question_key of the given token lists while it lives, so that
// the many reads of one question do not hash it again. The lists must stay
// unchanged, and alive, for as long as the guard does (the question's own
// tokens during one ask).
class KeptQuestionKeys {
public:
    explicit KeptQuestionKeys(std::initializer_list<const Tokens*> tokens);
    ~KeptQuestionKeys();
    KeptQuestionKeys(const KeptQuestionKeys&) = delete;
    KeptQuestionKeys& operator=(const KeptQuestionKeys&) = delete;

private:
    size_t kept_before_;
};

// The head words of the asked quantity: the noun phrase after the question
// verb, or, without one, of the asked span unless it opens with a non-Word
// or an opener such as "check", "is", "given"; empty otherwise.
std::vector<std::string> asked_words(const Tokens& tokens);

struct ContextWord {
    std::string word;
    float weight = 0;
};

// The weighted words around the Number at `index` whose unit takes the next
// `unit_length` tokens: up to six Words before it (1.0, 1.0, then 0.8),
// nearest first, then up to three after it (1.5, 0.5, 0.5); a Number, a
// list, one of ".?!;," or "and" stops either walk. Each word is split at
// "-", normalised, and stop words are dropped; a verb that an input's
// meaning says as a noun ("arrive", "serves", "breaks", "fails") also gives
// that noun ("arrival", "service", "failure"). Words of tokens marked in
// `passed` ("servers" of "2 servers", which belongs to its count) are
// passed over.
std::vector<ContextWord> context_words(const Tokens& tokens, size_t index, size_t unit_length,
                                       const std::vector<char>* passed = nullptr);

// The goal words a question says with "as ... as possible": "as many orders
// as possible on time" says "maximum", "as few as possible" "minimum"
// (many, much, large, big, high, great, long say the maximum; few, little,
// small, low, short, cheap, cheaply the minimum). One word per phrase, in
// text order.
std::vector<std::string> as_possible_goals(const Tokens& tokens);

using WordWeights = std::unordered_map<std::string, float>;

// The fit of context words to a word set: each word of the set counted once
// at its nearest occurrence, weight x max(word weight, 0.5) (1.0 when the
// word has no weight).
float context_score(const std::vector<ContextWord>& context, const std::unordered_set<std::string>& word_set,
                    const WordWeights& word_weights);

// The words of the Word tokens in order, each split at "-" into its
// non-empty parts, apostrophes removed; not normalised.
std::vector<std::string> question_words(const Tokens& tokens);

// The words of a free phrase (a label, a choice): "_" becomes a space, then
// question_words of its tokens (which splits them at "-").
std::vector<std::string> free_phrase_words(std::string_view text);

// Whether `phrase` (not empty) equals a run of consecutive `words`.
bool contains_run(const std::vector<std::string>& words, const std::vector<std::string>& phrase);

struct GreedyMatch {
    std::vector<std::pair<size_t, size_t>> pairs;  // (row, column) in the order made
    std::vector<size_t> free_rows;                 // ascending
    std::vector<size_t> free_cols;                 // ascending
};

// One-to-one matching of rows (stated values) to columns (inputs): the
// largest positive open entry pairs unless its row or its column has a
// rival entry elsewhere, in a column or row not yet paired, that `ratio`
// times outweighs it (a row is rejected first, then a column). Rows of the table are as long as the first.
GreedyMatch greedy_match(const std::vector<std::vector<float>>& table, size_t rows, float ratio);

// The normalised head words of a meaning's noun phrase.
std::vector<std::string> meaning_head(std::string_view meaning);

// The lower-cased symbol split at "_", each non-empty part normalised.
std::vector<std::string> symbol_parts(std::string_view symbol);

// The words of a name or keyword that can name a quantity: content words
// longer than two characters, without "-", not neutral.
std::unordered_set<std::string> name_words(std::string_view text);

// Whether an output's symbol is written as a symbol rather than a word: it
// holds "_", a digit or a capital, is of three characters at most, or is a
// Greek letter's name ("P_block", "Lq", "rho", "alpha"; not "orders" or
// "makespan", which a question writes as words).
bool is_symbolic(std::string_view symbol);

// A symbol as a question may write it: lower case, "_" left out, subscript
// digits as digits, a Greek letter by its name ("P_0", "P₀" and "p0" are
// "p0"; "ρ" is "rho").
std::string symbol_form(std::string_view text);

// The positions of the outputs that a word names: by the last head word of
// their meaning, or else by a "_"-part of their lower-cased symbol.
template <typename Outputs>
std::vector<size_t> outputs_named_by(const Outputs& outputs, std::string_view word) {
    std::vector<size_t> out;
    for (size_t i = 0; i < outputs.size(); ++i) {
        const auto head = meaning_head(outputs[i].meaning);
        const auto parts = symbol_parts(outputs[i].symbol);
        if ((!head.empty() && head.back() == word) || std::find(parts.begin(), parts.end(), word) != parts.end())
            out.push_back(i);
    }
    return out;
}

}  // namespace qz::ask
