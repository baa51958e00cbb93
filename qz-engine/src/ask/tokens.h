// Question tokens and word normalisation: the text layer under every part of
// the question reader. A question or a search query is cut into words,
// numbers, bracketed number lists and single symbols; words are compared in
// their normalised form (Greek letters spelled out, simple plurals removed)
// and with the reader's stop words left out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace qz::ask {

enum class TokenKind : uint8_t { Word = 0, Number = 1, Group = 2, Symbol = 3 };

struct Token {
    std::string lower;   // full Unicode lower case (a "(...)" Group: as text)
    std::string text;    // as written, after the character substitutions
    double value = 0;    // a Number's value; NaN for the other kinds
    bool after_space = false;  // first token, or white space before it
    bool after_line_break = false;  // a line break in the white space before it
    TokenKind kind = TokenKind::Word;
    // Where the token stands in the text after the character substitutions:
    // [from, to) in characters.
    uint32_t from = 0, to = 0;
    // A number not read whole (is_unread_number), or a number or a mark
    // written otherwise than its text: its characters as the question writes
    // them, before any substitution ("4×10³", "3′020", "2,400", "–"); else
    // empty.
    std::string written;
};

using Tokens = std::vector<Token>;

// A token's characters as the question writes them: a number's or a mark's
// before group marks were dropped or characters substituted ("2,400", "１２",
// "–"), any other token's text.
inline const std::string& as_written(const Token& t) { return t.written.empty() ? t.text : t.written; }

// The tokens [from, to) as the question writes them, with the spaces between
// them ("2,400 door hinges a year").
std::string written_span(const Tokens& tokens, size_t from, size_t to);

// Whether token `i` is there and is a Word; a Number; a Symbol written
// `text`.
bool is_word(const Tokens& tokens, size_t i);
bool is_number(const Tokens& tokens, size_t i);
bool is_mark(const Tokens& tokens, size_t i, std::string_view text);
// Whether a token is a Symbol of one of the single characters `marks`
// (".?!;": a sentence's end).
bool is_mark_of(const Token& t, std::string_view marks);
// Whether a text is one or more ASCII digits; whether it holds one.
bool is_digits(std::string_view text);
bool has_digit(std::string_view text);
// Whether token `i` is there and is a sign of currency written before an
// amount ("$", "£", "€").
bool is_currency_sign(const Tokens& tokens, size_t i);
// Whether a text holds `what`.
bool contains(std::string_view text, std::string_view what);

// The most characters a question is read for, and the most tokens made.
inline constexpr size_t kMaxQuestionChars = 2000;
inline constexpr size_t kMaxQuestionTokens = 400;

// Cuts a text into tokens, in text order. Typographic characters become
// plain ones first (no-break space -> space; middle dot, multiplication sign,
// dot operator -> "*"; en and em dash, minus sign -> "-"; curly single quotes
// -> "'"; curly double quotes -> '"'; "≤" -> "<=", "≥" -> ">="; invisible
// characters dropped: every format character (general category Cf: U+200B,
// U+200C, U+200D, U+2060, U+FEFF, the soft hyphen ...) and U+FFFC). Outside
// brackets, digit groups read as one Number ("1,200" is 1200, its text
// "1200"); a run of numbers written with "," alone ("1,2,3") stays one
// Number per number. Numbers are read whole or not at all: a number that
// cannot be read whole becomes one Symbol token (see is_unread_number):
//  - one that runs on ("1_000", "0x10", "2x10", "1,00", "1.2.3", "3..5",
//    "..5"), a number beyond the double range ("1e400"), a non-zero number
//    below it ("5e-400"), or one with more digits than a double keeps;
//  - one after two or more stacked signs ("+-1000", "-+5", "---1");
//  - digits in groups of three after single spaces ("1 000", "12 345 678");
//  - one followed by a word of magnitude ("3 million", "15 thousand",
//    "2 dozen");
//  - one with letters or "_" glued to it ("2k", "15k", "3M", "5bn", "2e3x",
//    "30e-1x", "5kg", "10s"), except a formula term, whose letters are the
//    variables x, y, z (either case), p, q or t, each with optional digits
//    ("3x", "2xy", "0.5q", "3y1": a Number, then a Word), a word of time the
//    reader knows ("5min", "3h", "2hrs": a Number, then a Word), and an
//    ordinal after digits alone ("1st", "2nd", "3rd", "4th": one Word).
// The word "percent" right after a Number becomes the Symbol "%". Only the
// first 2000 characters are read and at most 400 tokens made. Never fails.
Tokens tokenize_question(std::string_view text);

// The text after the character substitutions of tokenize_question (also
// limited to 2000 characters, counted before invisible characters are
// dropped).
std::u32string substitute_characters(std::string_view text);

// The form under which the reader compares a lower-case word: a goal word
// takes its one spelling (goal_spelling); a single Greek letter becomes its
// name ("μ" -> "mu"); "times" and words of fewer than four characters stay;
// "-ies" of words longer than four becomes "-y"; a final "s" is dropped from
// words of four or more characters unless they end in "ss", "us" or "is".
std::string normalise_word(std::string_view word);

// The one spelling of a lower-case goal word, or nothing for other words:
// minimise, minimize and their inflections (-s, -d, -ing) read "minimize",
// likewise "maximize" and "optimize"; their nouns read "minimization",
// "minimizer" and so on; "min" and "max" read "minimize" and "maximize"
// (a caller that sees "min" as a unit of time after a number does not ask).
std::optional<std::string> goal_spelling(std::string_view word);

// The normalised words of a text that are not stop words, in text order,
// duplicates kept; a hyphenated word also gives its pieces after it
// ("break-even" -> break-even, break, even).
std::vector<std::string> content_words(std::string_view text);

// True for one of the reader's 110 stop words (exact, lower case).
bool is_stop_word(std::string_view word);


// Unicode White_Space.
bool is_white_space(char32_t c);
// An ASCII letter or a character with the Unicode Alphabetic property.
bool is_letter(char32_t c);
// A plain digit or any other Unicode numeric character: superscripts and
// subscripts, vulgar fractions, circled and Roman numerals.
bool is_numeral(char32_t c);
// The value of a superscript digit ("²" is 2), or -1 for any other character.
int superscript_digit(char32_t c);
// A mark of Unicode's categories of combining marks: written on the
// character before it, it is part of what that character writes.
bool is_combining_mark(char32_t c);
// A mark that goes on writing a number when a numeral follows it: an
// apostrophe or prime ("3′020"), a middle dot ("3·5"), a plus-minus sign
// ("1200±50"), an ellipsis ("0.000…01"), a tilde ("1~6") or a caret ("10^3").
bool is_digit_mark(char32_t c);

// UTF-8 <-> code points; invalid bytes decode as U+FFFD.
std::u32string decode_utf8(std::string_view text);
std::string encode_utf8(std::u32string_view text);
size_t char_count(std::string_view text);
// The text without leading and trailing white space.
std::string trim_white(std::string_view text);
// The lower-case text (full Unicode mapping, root locale).
std::string lower_text(std::string_view text);

// For each token, whether it is a Number or "/" of numbers joined by "/"
// with no space and not after a word's "/" ("0/1 knapsack", "24/7"): a name,
// not stated values ("M/M/1/3" is not one).
std::vector<char> slash_name_tokens(const Tokens& tokens);

// Whether a number's value reads its text whole: finite, not 0 for a text
// that is not zero ("5e-400"), and with all its digits: not more than 15
// significant digits, or its value the double's shortest text or the double
// itself ("376267253807700001" is not read whole).
bool reads_whole(std::string_view text, double value);

// A number the tokenizer could not read whole, kept as one Symbol token: a
// Symbol of two or more characters that opens with a digit after any signs
// and dots ("1_000", "2k", "+-1000", "1 000", "3..5", "..5", a number beyond
// the double range such as "1e400" or a non-zero number below it such as
// "5e-400", a number with more digits than a double keeps such as
// "376267253807700001").
bool is_unread_number(const Token& t);
// The reader's note on such a number: "the number '5e-400' is too small to
// read" for a non-zero number below the double range, "the number '1e400' is
// too large to read" for one beyond it, "the number '376267253807700001' has
// more digits than this program computes with (about 16 significant
// digits)", else "the number '2k' is not read". The kind of fault is told
// from `text`; the note quotes `shown` when given.
std::string unread_number_note(const Token& t);
std::string unread_number_note(std::string_view text, std::string_view shown = {});

}  // namespace qz::ask
