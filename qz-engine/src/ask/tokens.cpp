// Tokenizer, word normalisation and content words of the question reader.
#include "ask/tokens.h"
#include "ask/vocabulary.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "ask/kept.h"
#include "ask/lexicon.h"
#include "ask/words.h"
#include "json/json.h"
#include "runtime/fraction.h"
#include "runtime/strmethods.h"
#include "text/dropped.h"
#include "text/trim.h"
#include "text/utf8.h"

namespace qz::ask {

namespace {

bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

// Whether a plain digit stands at `k`; the end of the run of them from `k`.
bool digit_at(const std::u32string& s, size_t k) { return k < s.size() && is_digit(s[k]); }
size_t digits_end(const std::u32string& s, size_t k) {
    while (digit_at(s, k)) ++k;
    return k;
}

// Whether a letter or a digit (with `underscore`, also "_") stands at `k`.
bool word_char_at(const std::u32string& s, size_t k, bool underscore = false) {
    return k < s.size() && (is_letter(s[k]) || is_digit(s[k]) || (underscore && s[k] == '_'));
}

// Rule for "(": a Group of 2 to 2000 comma-separated numbers (each piece a
// sign, digits, a point and an exponent alone), or nothing. Sets the Group's
// text and returns the position after ")", or 0.
size_t paren_group(const std::u32string& s, size_t pos, std::string& text) {
    const size_t close = s.find_first_of(U"()", pos + 1);
    if (close == std::u32string::npos || s[close] == '(') return 0;
    const std::string inner = encode_utf8(std::u32string_view(s).substr(pos + 1, close - pos - 1));
    size_t pieces = 0;
    text = "(";
    for (size_t start = 0, comma = 0; comma != std::string::npos; start = comma + 1) {
        comma = inner.find(',', start);
        const std::string piece = trim_white(std::string_view(inner).substr(start, comma - start));
        if (++pieces > 2000 || !json::read_double(piece)) return 0;
        text += (pieces > 1 ? ", " : "") + piece;
    }
    if (pieces < 2) return 0;
    text += ")";
    return close + 1;
}

// The value of a vulgar fraction character ("½", "¼", "⅔"), as a
// numerator and a denominator; nothing for any other character.
std::optional<std::pair<int, int>> vulgar_fraction(char32_t c) {
    // U+00BC to U+00BE, then U+2150 to U+215E.
    static constexpr std::pair<int, int> kLatin1[] = {{1, 4}, {1, 2}, {3, 4}};
    static constexpr std::pair<int, int> kForms[] = {{1, 7}, {1, 9}, {1, 10}, {1, 3}, {2, 3}, {1, 5}, {2, 5}, {3, 5},
                                                     {4, 5}, {1, 6}, {5, 6}, {1, 8}, {3, 8}, {5, 8}, {7, 8}};
    if (c >= 0x00BC && c <= 0x00BE) return kLatin1[c - 0x00BC];
    if (c >= 0x2150 && c <= 0x215E) return kForms[c - 0x2150];
    return std::nullopt;
}

// A space between digit groups or between the whole part and the fraction
// of a mixed number: the space or any other space separator (no-break,
// thin, figure space ...), never a tab or a line break.
bool is_inline_space(char32_t c) {
    // Of ASCII, only the space; told without a call, as most white space is.
    if (c < 0x80) return c == ' ';
    return u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

// The whole number of the plain digits [from, end) (a run digits_end
// found), when there are 1 to 15 of them; nothing otherwise.
std::optional<int64_t> plain_whole(const std::u32string& s, size_t from, size_t end) {
    if (end <= from || end - from > 15) return std::nullopt;
    int64_t v = 0;
    for (size_t k = from; k < end; ++k) v = v * 10 + static_cast<int64_t>(s[k] - '0');
    return v;
}

// A proper fraction written with "/" at `at`: digits, "/", digits, with a
// numerator from 1 to below the denominator, not run on by another "/",
// a letter, a digit group or a decimal point ("1/2", "3/4"; not "0/1",
// "24/7", "12/25/2024" or "1/2x"), with the position after it.
struct Fraction {
    int64_t num = 0, den = 0;
    size_t end = 0;
};
std::optional<Fraction> proper_fraction_at(const std::u32string& s, size_t at) {
    const size_t k = digits_end(s, at);
    if (k == at || k >= s.size() || s[k] != '/') return std::nullopt;
    const size_t d = k + 1, e = digits_end(s, d);
    if (e < s.size() &&
        (s[e] == '/' || s[e] == '_' || is_letter(s[e]) || ((s[e] == '.' || s[e] == ',') && digit_at(s, e + 1))))
        return std::nullopt;
    const auto a = plain_whole(s, at, k), b = plain_whole(s, d, e);
    if (!a || !b || *a < 1 || *a >= *b) return std::nullopt;
    return Fraction{*a, *b, e};
}

enum class DigitGroups { none, grouped, unreadable };

// The digits [from, end) of a number and what follows them: "," and a digit
// right after them (no space) open digit groups. "1,000", "12,000" and
// "1,200,000" (a head of 1 to 3 digits, then groups of exactly three) are
// grouped and `end` moves past the last group; a run of three or more
// numbers written with "," alone ("1,2,3") is left to be read as today, one
// number at a time; any other ("1,00", "1000,000", "2,5") is unreadable.
DigitGroups read_digit_groups(const std::u32string& s, size_t from, size_t& end) {
    const size_t n = s.size();
    if (end >= n || s[end] != ',' || !digit_at(s, end + 1)) return DigitGroups::none;
    // The later numbers of a run "1,2,3" were decided at its first.
    if (from >= 2 && s[from - 1] == ',' && is_digit(s[from - 2])) return DigitGroups::none;
    size_t pieces = 1;
    bool groups = end - from >= 1 && end - from <= 3;
    // A later piece of two or more digits opening with "0" ("1,2,00") is a
    // digit group of some other writing, not a number of a list.
    bool padded = false;
    size_t k = end;
    while (k < n && s[k] == ',' && digit_at(s, k + 1)) {
        const size_t d = digits_end(s, k + 1);
        groups = groups && d - k - 1 == 3;
        padded = padded || (s[k + 1] == '0' && d - k - 1 >= 2);
        ++pieces;
        k = d;
    }
    if (groups) {
        end = k;
        return DigitGroups::grouped;
    }
    return pieces >= 3 && !padded ? DigitGroups::none : DigitGroups::unreadable;
}

// The end of an exponent at `at`: "e" or "E", an optional sign and digits,
// with no letter right after them; `at` itself when there is none.
size_t exponent_end(const std::u32string& s, size_t at) {
    const size_t n = s.size();
    if (at >= n || (s[at] != 'e' && s[at] != 'E')) return at;
    size_t k = at + 1;
    if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
    const size_t digits_from = k;
    k = digits_end(s, k);
    return k > digits_from && !(k < n && is_letter(s[k])) ? k : at;
}

// The first position after a run of dots starting at `at`.
size_t dots_end(const std::u32string& s, size_t at) {
    while (at < s.size() && s[at] == '.') ++at;
    return at;
}

// Whether a hyphen left hanging at `at` joins words ("10- to 20-minute",
// "2- or 3-day"): white space, a word that joins a range's ends ("to", "or",
// "and": the "range joiners"), then another number.
bool hanging_hyphen(const std::u32string& s, size_t at) {
    size_t k = at;
    while (k < s.size() && is_inline_space(s[k])) ++k;
    size_t end = k;
    while (end < s.size() && is_letter(s[end])) ++end;
    if (!in_vocabulary("range joiners", encode_utf8(s.substr(k, end - k)))) return false;
    while (end < s.size() && is_inline_space(s[end])) ++end;
    return digit_at(s, end) || (end < s.size() && !is_letter(s[end]) && digit_at(s, end + 1));
}

// The end of a number that cannot be read whole: letters, digits, "_", dots
// or "," before a digit, and a sign after "e" or "E" before a digit ("30e-1x").
size_t unreadable_number_end(const std::u32string& s, size_t at) {
    while (at < s.size()) {
        const char32_t c = s[at];
        if (word_char_at(s, at, true)) {
            ++at;
        } else if (c == '.' && digit_at(s, dots_end(s, at))) {
            at = dots_end(s, at);
        } else if (c == ',' && digit_at(s, at + 1)) {
            ++at;
        } else if ((c == '+' || c == '-') && at > 0 && (s[at - 1] == 'e' || s[at - 1] == 'E') && digit_at(s, at + 1)) {
            ++at;
        } else {
            break;
        }
    }
    return at;
}

// Digits written in groups of three after single spaces ("1 000",
// "12 345 678", "1200 000"): a head of 1 to 3 digits [from, end) (or more,
// before a group opening with "0"), then one or more
// groups of exactly three digits, each after one space (a no-break or thin
// space too); a head "0" opens no groups ("0 500" is two numbers). The
// digits [from, end) may also be the last of groups written with ","
// ("1,000 000"). Such a number is not read, neither whole nor as its groups;
// returns the end of the last group, or nothing.
std::optional<size_t> space_digit_groups(const std::u32string& s, size_t from, size_t end, bool after_commas) {
    if (!after_commas && (end - from < 1 || s[from] == '0')) return std::nullopt;
    const size_t n = s.size();
    // Whether a letter stands before `at` on its line, and after `at` past
    // spaces: a sentence runs on around it.
    auto letter_before = [&](size_t at) {
        for (size_t k = at; k-- > 0 && s[k] != '\n';)
            if (is_letter(s[k])) return true;
        return false;
    };
    auto letter_after = [&](size_t at) {
        while (at < n && is_inline_space(s[at])) ++at;
        return at < n && is_letter(s[at]);
    };
    // The length of what separates the group at `k` from the digits before
    // it, or 0 when no group is there. After a line break too, past a ",",
    // a group goes on writing the number where it opens with "0", no number
    // of its own ("12\n000", "12,\n000"), or where the sentence runs on
    // around both ("Demand is 4\n500 units a year").
    auto group_at = [&](size_t k) -> size_t {
        if (k < n && (is_inline_space(s[k]) || s[k] == '\'') && digits_end(s, k + 1) == k + 4) return 1;
        size_t g = k < n && s[k] == ',' ? k + 1 : k;
        const size_t breaks = g;
        while (g < n && (s[g] == '\r' || s[g] == '\n' || is_inline_space(s[g]))) ++g;
        const bool line_break = std::u32string_view(s).substr(breaks, g - breaks).find(U'\n') != std::u32string_view::npos;
        if (!line_break || digits_end(s, g) != g + 3 || digit_at(s, g + 3)) return 0;
        return s[g] == '0' || (end - from <= 3 && letter_before(from) && letter_after(g + 3)) ? g - k : 0;
    };
    if (!group_at(end)) return std::nullopt;
    // After a head of more than three digits, only a group opening with "0"
    // ("1200 000", "2500 050"), which is no number of its own, goes on
    // writing the number.
    if (!after_commas && end - from > 3 && s[end + group_at(end)] != '0') return std::nullopt;
    for (size_t gap = group_at(end); gap > 0; gap = group_at(end)) end += gap + 3;
    return end;
}

// The letters of a formula term glued to its coefficient: x, y and z in
// either case, p and q, the price and quantity of demand and cost
// formulas, and t, a function's variable of time.
bool is_variable_letter(char32_t c) { return std::u32string_view(U"xyzXYZpqt").find(c) != std::u32string_view::npos; }

// What the letters glued right after a number ("2k", "3x", "1st", "5min")
// make of it.
enum class GluedLetters {
    formula_term,  // variables, each with optional digits: "3x", "2xy", "0.5q", "3y1"
    ordinal,       // "1st", "2nd", "3rd", "4th" after digits alone: a word
    time_unit,     // a word of time the reader knows ("5min", "3h", "2hrs"): a duration
    unread         // anything else ("2k", "15k", "3M", "5bn", "2e3x", "5kg", "10s")
};

GluedLetters glued_letters(std::u32string_view word, bool plain_digits) {
    bool term = is_variable_letter(word[0]);
    for (size_t k = 1; k < word.size() && term; ++k) term = is_variable_letter(word[k]) || is_digit(word[k]);
    if (term) return GluedLetters::formula_term;
    const std::string lower = lower_text(encode_utf8(word));
    if (plain_digits && in_vocabulary("ordinal endings", lower)) return GluedLetters::ordinal;
    if (time_unit_word(lower, true)) return GluedLetters::time_unit;
    return GluedLetters::unread;
}

// The end of a word of magnitude after white space at `at` ("hundred",
// "thousand", "million", "billion", "trillion", "dozen": the "magnitude
// words", any case, plurals too), else of a letter of magnitude after one
// space ("8 k", "3 M", "5 bn": thousand, million, billion), or nothing. "M"
// is a magnitude only as a capital ("m" writes metres or minutes), "k" only
// in lower case ("K" writes kelvins).
std::optional<size_t> magnitude_end(const std::u32string& s, size_t at) {
    size_t from = at, end = at;
    while (from < s.size() && is_white_space(s[from])) ++from;
    for (end = from; end < s.size() && is_letter(s[end]); ++end)
        if (s[end] >= 0x80) return std::nullopt;
    const std::string written = encode_utf8(s.substr(from, end - from));
    std::string word = lower_text(written);
    if (word.ends_with('s')) word.pop_back();
    if (from > at && in_vocabulary("magnitude words", word)) return end;
    if (from != at + 1 || !is_inline_space(s[at])) return std::nullopt;
    // The letters end the number's words: white space, the text's end or a
    // mark that ends a phrase follows ("8 k units", "3 M."; not "7 M/M/1").
    // A "/" after the letters writes a rate ("4 k/hr"); after "M" it may open
    // a queue's notation ("7 M/M/1"), which a capital letter goes on with.
    const bool per =
        end + 1 < s.size() && s[end] == '/' && !(written == "M" && is_letter(s[end + 1]) && s[end + 1] < 'a');
    if (!in_vocabulary("magnitude letters", written) ||
        (end < s.size() && !is_white_space(s[end]) && !per &&
         std::u32string_view(U".,;:!?)").find(s[end]) == std::u32string_view::npos))
        return std::nullopt;
    return end;
}

// A digit of another form than a plain one: superscripts and subscripts,
// vulgar fractions, circled and Roman numerals (Unicode numeric characters
// other than the decimal digits, which read as ASCII digits).
bool is_other_numeral(char32_t c) { return c >= 0x80 && is_numeral(c); }

// Whether the characters glued to a number at `at` go on writing it in a
// form the reader does not read: another form of digit ("25²⁄₃", "10³"), a
// combining mark, a mark before a digit (is_digit_mark), a second point
// before an exponent ("6.27.e1"), a per-mille sign ("950‰"), a colon and two
// digits ("0:15").
bool continues_number(const std::u32string& s, size_t at) {
    const size_t n = s.size();
    if (at >= n) return false;
    const char32_t c = s[at];
    auto numeral_at = [&](size_t k) {
        if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
        return k < n && is_numeral(s[k]);
    };
    if (is_other_numeral(c) || is_combining_mark(c)) return true;
    if (is_digit_mark(c)) return numeral_at(at + 1);
    // A per-mille or per-ten-thousand sign: a share this reader does not read.
    if (c == 0x2030 || c == 0x2031) return true;
    // A time of day or a duration written with ":" and two digits ("0:15",
    // "9:30").
    if (c == ':' && digits_end(s, at + 1) == at + 3) return true;
    // A fraction whose denominator is written in another form ("1200⁄₃").
    if (c == '/') return at + 1 < n && is_other_numeral(s[at + 1]);
    if (c == '.' && at + 1 < n && (s[at + 1] == 'e' || s[at + 1] == 'E')) return numeral_at(at + 2);
    return false;
}

// Whether s[from, to) writes a time of day with a two-digit hour: "HH:MM"
// or "HH:MM:SS", the hour 00 to 23, minutes and seconds 00 to 59. A
// one-digit hour ("0:15", "9:30") may be a duration and stays a number not
// read.
bool time_of_day(const std::u32string& s, size_t from, size_t to) {
    const size_t length = to - from;
    if (length != 5 && length != 8) return false;
    auto two = [&](size_t k, int most) {
        if (!(s[k] >= '0' && s[k] <= '9' && s[k + 1] >= '0' && s[k + 1] <= '9')) return false;
        return static_cast<int>(s[k] - U'0') * 10 + static_cast<int>(s[k + 1] - U'0') <= most;
    };
    for (size_t k = from + 2; k < to; k += 3)
        if (s[k] != ':' || !two(k + 1, 59)) return false;
    return two(from, 23) && (to == s.size() || !is_numeral(s[to]));
}

// The end of a number's run from `at`, where continues_number found it goes
// on: digits of any form, letters, combining marks, and the marks between
// them (points, commas, apostrophes and primes, tildes, carets, slashes,
// signs), up to white space or a mark not followed by more of the number.
size_t number_run_end(const std::u32string& s, size_t at) {
    const size_t n = s.size();
    auto part = [&](size_t k) {
        return k < n && (is_numeral(s[k]) || is_letter(s[k]) || s[k] == '_' || is_combining_mark(s[k]) ||
                         s[k] == 0x2030 || s[k] == 0x2031);
    };
    auto joiner = [&](char32_t c) {
        return is_digit_mark(c) || std::u32string_view(U".,/+-:").find(c) != std::u32string_view::npos;
    };
    while (at < n) {
        if (part(at)) {
            ++at;
        } else if (joiner(s[at])) {
            size_t k = at;
            while (k < n && joiner(s[k])) ++k;
            if (!part(k) || !(is_numeral(s[k]) || s[k - 1] == '^' || s[k] == 'e' || s[k] == 'E'))
                break;
            at = k;
        } else {
            break;
        }
    }
    return at;
}

// A token; `value` is a Number's value, NaN for the other kinds.
Token make_token(TokenKind kind, std::string text, bool after_space,
                 double value = std::numeric_limits<double>::quiet_NaN()) {
    Token t;
    t.kind = kind;
    t.lower = lower_text(text);
    t.text = std::move(text);
    t.value = value;
    t.after_space = after_space;
    return t;
}

// A Number token of p / q for whole numbers below 2^53, whose value is the
// double nearest to it: one division, which rounds correctly.
Token fraction_token(int64_t p, int64_t q, bool after_space) {
    const double v = static_cast<double>(p) / static_cast<double>(q);
    return make_token(TokenKind::Number, json::double_repr(v), after_space, v);
}

}  // namespace

bool is_word(const Tokens& tokens, size_t i) { return i < tokens.size() && tokens[i].kind == TokenKind::Word; }

bool is_number(const Tokens& tokens, size_t i) { return i < tokens.size() && tokens[i].kind == TokenKind::Number; }

bool is_mark(const Tokens& tokens, size_t i, std::string_view text) {
    return i < tokens.size() && tokens[i].kind == TokenKind::Symbol && tokens[i].text == text;
}

bool is_mark_of(const Token& t, std::string_view marks) {
    return t.kind == TokenKind::Symbol && t.text.size() == 1 && marks.find(t.text[0]) != std::string_view::npos;
}

bool is_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool has_digit(std::string_view text) { return text.find_first_of("0123456789") != std::string_view::npos; }

bool is_currency_sign(const Tokens& tokens, size_t i) {
    return i < tokens.size() && tokens[i].kind == TokenKind::Symbol && in_vocabulary("currency signs", tokens[i].text);
}

bool contains(std::string_view text, std::string_view what) { return text.find(what) != std::string_view::npos; }

bool is_white_space(char32_t c) { return text::is_white_space(c); }

int superscript_digit(char32_t c) {
    static constexpr std::u32string_view kSuperscripts =
        U"\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079";
    const size_t digit = kSuperscripts.find(c);
    return digit == std::u32string_view::npos ? -1 : static_cast<int>(digit);
}

bool is_letter(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool is_numeral(char32_t c) {
    return is_digit(c) ||
           (c >= 0x80 && u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE);
}

bool is_combining_mark(char32_t c) {
    if (c < 0x0300) return false;
    const int8_t type = u_charType(static_cast<UChar32>(c));
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

bool is_digit_mark(char32_t c) { return in_vocabulary("digit marks", encode_utf8(std::u32string_view(&c, 1))); }

std::u32string decode_utf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0, len = 0; i < s.size(); i += len) {
        // ASCII, most of a question, is its own code point.
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            out.push_back(static_cast<char32_t>(s[i]));
            len = 1;
        } else {
            out.push_back(utf8::decode_at(s, i, len));
        }
    }
    return out;
}

std::string encode_utf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) utf8::append(out, static_cast<uint32_t>(c));
    return out;
}

size_t char_count(std::string_view text) { return decode_utf8(text).size(); }

std::string trim_white(std::string_view text) { return std::string(text::trim_white(text)); }

std::string lower_text(std::string_view text) { return rt::str_lower(text); }

namespace {

// The substitution of substitute_characters over decoded text, with the
// position in `in` of the character each output character comes from.
std::u32string substitute_mapped(std::u32string_view in, std::vector<uint32_t>* origin) {
    if (in.size() > kMaxQuestionChars) in = in.substr(0, kMaxQuestionChars);
    // Typographic characters and the plain text they write.
    static const VocabularyMap plain_forms = vocabulary_map("plain forms");
    std::u32string out;
    out.reserve(in.size() + 8);
    for (size_t at = 0; at < in.size(); ++at) {
        const char32_t c = in[at];
        if (c < 0x80) {
            out.push_back(c);
        } else if (c == 0x00B7 || c == 0x22C5 || c == 0x2219) {
            // A middle dot or dot operator between digits ("3·5") writes a
            // decimal point in some hands and a product in others: it stays,
            // and the number is not read. Elsewhere it is a product.
            const bool between_digits = at > 0 && at + 1 < in.size() && u_isdigit(static_cast<UChar32>(in[at - 1])) &&
                                        u_isdigit(static_cast<UChar32>(in[at + 1]));
            out.push_back(between_digits ? 0x00B7 : '*');
        } else if (const auto plain = plain_forms.find(encode_utf8(std::u32string_view(&c, 1)));
                   plain != plain_forms.end()) {
            out += decode_utf8(plain->second);
        } else if (u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER) {
            // A digit of any script reads as its ASCII digit, so that a
            // number is read whole whatever its digits ("1\uFF10" is 10).
            out.push_back(static_cast<char32_t>('0' + u_charDigitValue(static_cast<UChar32>(c))));
        } else if (!text::is_dropped(c)) {
            // Any other character stays, but for the invisible ones pasted
            // with a text (a byte-order mark, a zero-width space or joiner, a
            // soft hyphen, any other format character, an object
            // replacement): they are not part of what it says.
            out.push_back(c);
        }
        if (origin) origin->resize(out.size(), static_cast<uint32_t>(at));
    }
    return out;
}

}  // namespace

std::u32string substitute_characters(std::string_view text) { return substitute_mapped(decode_utf8(text), nullptr); }

namespace {

// Whether the last token is the whole part of a mixed number whose fraction
// is written at [at, end): a number of plain digits, then one space, then
// the fraction, neither of them inside a run of numbers written with spaces
// alone ("3 1/2", but not "2 3 1/2" or "3 1/2 5", where each is a value).
bool mixed_number_whole(const Tokens& out, const std::u32string& s, size_t at, size_t end) {
    const Token& whole = out.back();
    if (whole.kind != TokenKind::Number || !is_digits(whole.text) || whole.text.size() > 9) return false;
    if (at < 2 || !is_inline_space(s[at - 1]) || !is_digit(s[at - 2])) return false;
    if (out.size() >= 2 && out[out.size() - 2].kind == TokenKind::Number && whole.after_space) return false;
    size_t k = end;
    while (k < s.size() && is_inline_space(s[k])) ++k;
    return !(k > end && digit_at(s, k));
}

// Numbers written over several tokens that the reader does not read, each
// made one unread number: a number times a power of ten ("4×10³", "0.4 × 10^1",
// "2.5 x 10^-3"; the power is "10" with a caret or another form of digit
// glued to it, or "10", "^" and a number apart), "10^3" alone, apart, a range
// of percentages written without a space ("95%-96%", "95%~96%") and an
// exponent apart ("1 E 300").
void join_number_runs(Tokens& out) {
    // The end of a power of ten at `k`, or 0 when none is there.
    auto power_end = [&](size_t k) -> size_t {
        const Token& t = out[k];
        if (t.text.starts_with("10") && t.text.size() > 2 && is_unread_number(t)) return k + 1;
        if (t.kind == TokenKind::Number && t.text == "10" && k + 2 < out.size() && out[k + 1].text == "^" &&
            (out[k + 2].kind == TokenKind::Number || is_unread_number(out[k + 2])))
            return k + 3;
        return 0;
    };
    for (size_t k = 0; k + 2 < out.size(); ++k) {
        if (out[k].kind != TokenKind::Number) continue;
        // "10^3" alone is written without its spaces.
        const bool tight = power_end(k) == k + 3;
        size_t end = tight ? k + 3 : 0;
        if (out[k + 1].text == "*" || out[k + 1].lower == "x") {
            end = power_end(k + 2);
        } else if (k + 3 < out.size() && out[k + 1].text == "%" && !out[k + 1].after_space &&
                   (out[k + 2].text == "-" || out[k + 2].text == "~") && !out[k + 2].after_space &&
                   out[k + 3].kind == TokenKind::Number && !out[k + 3].after_space) {
            end = k + 4;
            if (end < out.size() && out[end].text == "%" && !out[end].after_space) ++end;
        } else if ((out[k + 1].text == "E" || out[k + 1].text == "e") && out[k + 1].after_space &&
                   out[k + 2].kind == TokenKind::Number && out[k + 2].after_space &&
                   out[k + 2].text.find_first_of(".eE") == std::string::npos) {
            end = k + 3;
        }
        if (!end) continue;
        // Tokens [k, end) become one unread number, written with their
        // spaces, or without them (`tight`: "10^3" of "10 ^ 3").
        Token& joined = out[k];
        for (size_t m = k + 1; m < end; ++m) joined.text += (out[m].after_space && !tight ? " " : "") + out[m].text;
        joined.kind = TokenKind::Symbol;
        joined.lower = lower_text(joined.text);
        joined.value = std::numeric_limits<double>::quiet_NaN();
        joined.to = out[end - 1].to;
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(k + 1), out.begin() + static_cast<std::ptrdiff_t>(end));
    }
}

}  // namespace

Tokens tokenize_question(std::string_view text) {
    const std::u32string in = decode_utf8(text);
    const std::u32string s = substitute_mapped(in, nullptr);
    const size_t n = s.size();
    Tokens out;
    size_t i = 0;
    // The tokens made by one step of the loop stand at [step_from, i). The
    // first token made after white space holding a line break starts a line:
    // a line of a data block is a clause of its own.
    size_t step_from = 0, step_tokens = 0;
    bool line_break = false;
    auto place_step = [&] {
        for (size_t k = step_tokens; k < out.size(); ++k) {
            out[k].from = static_cast<uint32_t>(step_from);
            out[k].to = static_cast<uint32_t>(i);
        }
        if (out.size() > step_tokens) {
            out[step_tokens].after_line_break = out[step_tokens].after_line_break || line_break;
            line_break = false;
        }
        // A step that grew the last token (a mixed number's fraction).
        if (out.size() == step_tokens && !out.empty() && i > step_from && !is_white_space(s[step_from]))
            out.back().to = static_cast<uint32_t>(i);
        step_from = i;
        step_tokens = out.size();
    };
    while (i < n && out.size() < kMaxQuestionTokens) {
        place_step();
        char32_t c = s[i];
        if (is_white_space(c)) {
            // White space other than a tab or a space separator breaks the
            // line ("\n", "\r", a form feed, a line or paragraph separator).
            line_break = line_break || (c != '\t' && !is_inline_space(c));
            ++i;
            continue;
        }
        const bool after_space = i == 0 || is_white_space(s[i - 1]);

        // 1. "(" opening a list of numbers.
        std::string group;
        if (const size_t next = c == '(' ? paren_group(s, i, group) : 0) {
            out.push_back(make_token(TokenKind::Group, group, after_space));
            out.back().lower = std::move(group);
            i = next;
            continue;
        }
        // 2. "[" up to its matching "]".
        if (c == '[') {
            int depth = 1;
            size_t end = i + 1;
            for (; end < n && depth > 0; ++end) depth += s[end] == '[' ? 1 : s[end] == ']' ? -1 : 0;
            // An unmatched "[" is a Symbol, as any other character.
            if (depth == 0) {
                out.push_back(make_token(TokenKind::Group, encode_utf8(s.substr(i, end - i)), after_space));
                i = end;
                continue;
            }
        }
        // 3. A sign opening a number; two or more stacked signs ("+-1000",
        // "-+5", "---1") make no reading of the number at all.
        auto opens_number_at = [&](size_t j) { return digit_at(s, j) || (j < n && s[j] == '.' && digit_at(s, j + 1)); };
        auto is_sign = [](char32_t d) { return d == '+' || d == '-'; };
        size_t signs_end = i;
        while (signs_end < n && is_sign(s[signs_end])) ++signs_end;
        const bool stacked = signs_end - i >= 2 && !(i > 0 && is_sign(s[i - 1])) && opens_number_at(signs_end);
        const bool sign = is_sign(c) && opens_number_at(i + 1) &&
                          (i == 0 || is_white_space(s[i - 1]) ||
                           std::u32string_view(U"([{,=:;<>$\u00A3\u20AC\u00A5").find(s[i - 1]) != std::u32string_view::npos);
        // A plus-minus sign before a number ("±8000", "∓5") states a bound
        // or a spread around it, never the number alone.
        const bool plus_minus = (c == 0x00B1 || c == 0x2213) && opens_number_at(i + 1);
        // A run of dots before a digit that no number opens ("..5").
        const bool dotted = c == '.' && i + 1 < n && s[i + 1] == '.' && digit_at(s, dots_end(s, i));
        // 4. A number. One that cannot be read whole becomes one Symbol
        // token, never a reading of its part.
        // A fraction: a vulgar fraction character ("½"), or a proper fraction
        // written with "/" ("1/2"); after a whole number and one space it
        // makes a mixed number with it ("3 1/2", "2 ½").
        std::optional<Fraction> frac;
        if (const auto vf = vulgar_fraction(c))
            frac = Fraction{vf->first, vf->second, i + 1};
        else if (!sign && !stacked && is_digit(c) && !(i > 0 && (s[i - 1] == '/' || s[i - 1] == '.')))
            frac = proper_fraction_at(s, i);
        if (frac && !word_char_at(s, frac->end)) {
            // The fraction of a mixed number whose whole part is not read
            // ("1 200 1/2") is not read either: it is part of that number.
            const bool glued = i >= 1 && is_digit(s[i - 1]);
            if (!out.empty() && is_unread_number(out.back()) &&
                (glued || (i >= 2 && is_inline_space(s[i - 1]) && is_digit(s[i - 2])))) {
                out.back().text += (glued ? "" : " ") + encode_utf8(s.substr(i, frac->end - i));
                out.back().lower = out.back().text;
                i = frac->end;
                continue;
            }
            const bool mixed = !out.empty() && mixed_number_whole(out, s, i, frac->end);
            if (mixed) frac->num += frac->den * static_cast<int64_t>(out.back().value);
            Token t = fraction_token(frac->num, frac->den, mixed ? out.back().after_space : after_space);
            // A word or letter of magnitude after it ("2 1/2 thousand", "½ M")
            // makes a larger number, read no more than "3 million".
            if (const auto end = magnitude_end(s, frac->end)) {
                t = make_token(TokenKind::Symbol, (mixed ? out.back().text + " " : "") + encode_utf8(s.substr(i, *end - i)),
                               t.after_space);
                frac->end = *end;
            }
            if (mixed) {
                t.after_line_break = out.back().after_line_break;
                t.from = out.back().from;
                out.pop_back();
            }
            out.push_back(std::move(t));
            i = frac->end;
            continue;
        }
        if (stacked || sign || dotted || plus_minus || is_digit(c) || (c == '.' && digit_at(s, i + 1))) {
            const size_t int_from = sign ? i + 1 : i;
            size_t j = digits_end(s, int_from);
            const DigitGroups groups = read_digit_groups(s, int_from, j);
            const bool grouped = groups == DigitGroups::grouped;
            // Digit groups after single spaces, also after groups written
            // with "," ("1,000 000"): not read.
            std::optional<size_t> spaced;
            if (groups != DigitGroups::unreadable) spaced = space_digit_groups(s, grouped ? j : int_from, j, grouped);
            const bool plain_digits = !sign && !grouped && !(j < n && s[j] == '.');
            // A vulgar fraction glued to whole digits: a mixed number ("2½").
            const auto vf = plain_digits && j < n ? vulgar_fraction(s[j]) : std::nullopt;
            const auto whole = vf ? plain_whole(s, int_from, j) : std::nullopt;
            if (whole && !word_char_at(s, j + 1, true) && !magnitude_end(s, j + 1)) {
                out.push_back(fraction_token(*whole * vf->second + vf->first, vf->second, after_space));
                i = j + 1;
                continue;
            }
            // A point right before the exponent ("10.e3") belongs to the number.
            const bool point_exponent = int_from < j && j < n && s[j] == '.' && exponent_end(s, j + 1) > j + 1;
            if (point_exponent) ++j;
            if (j < n && s[j] == '.' && digit_at(s, j + 1)) j = digits_end(s, j + 1);
            j = exponent_end(s, j);
            // Letters glued to the number: a formula term and a word of time
            // keep the number; an ordinal is a word; any other ("2k",
            // "30e-1x", "5kg") is not read.
            size_t w = j;
            while (word_char_at(s, w, true)) ++w;
            std::optional<GluedLetters> glued;
            if (j < n && (is_letter(s[j]) || s[j] == '_'))
                glued = glued_letters(std::u32string_view(s).substr(j, w - j), plain_digits && s[j] != '_');
            // The end of a number written on in a form that is not read, or
            // nothing when the number ends at `j`. Past it, the run of the
            // number's characters is not read either (unreadable_number_end).
            const std::optional<size_t> unread_end = [&]() -> std::optional<size_t> {
                if (stacked || dotted || plus_minus) return stacked ? signs_end : dotted ? dots_end(s, i) : i + 1;
                // Digit groups of another writing ("1,00") or after spaces,
                // and a vulgar fraction glued to digits that make no mixed
                // number ("2½x").
                if (groups == DigitGroups::unreadable || spaced) return spaced.value_or(j);
                if (vf) return magnitude_end(s, j + 1).value_or(j + 1);
                // A whole part of one to three digits, a point and three
                // digits of which the last is "0" ("3.000 units", "12.500
                // rolls"): a point that groups thousands in some hands, as no
                // decimal needs a last zero.
                if (j - int_from >= 5 && j - int_from <= 7 && s[j - 4] == '.' && digit_at(s, j - 3) &&
                    digit_at(s, j - 2) && s[j - 1] == '0' && s[int_from] != '0' &&
                    !(j < n && (s[j] == 'e' || s[j] == 'E')))
                    return j;
                // A point and three digits, then "," and one or two digits
                // ("1.200,50"): a number written with a decimal comma, whose
                // point groups thousands.
                if (j < n && s[j] == ',' && digit_at(s, j + 1)) {
                    const size_t point = std::u32string_view(s).substr(int_from, j - int_from).find('.');
                    const size_t d = digits_end(s, j + 1);
                    if (point != std::u32string_view::npos && j - (int_from + point) == 4 && d - j - 1 <= 2 &&
                        !(d < n && s[d] == '.'))
                        return d;
                }
                // A number written on in another form is not read in part.
                if (continues_number(s, j)) return number_run_end(s, j);
                // A number and a fraction joined by "-" ("2-1/2 days",
                // "2.50-1/2"): a mixed number written with a hyphen, or no
                // number at all; never a range, nor a sign of the fraction.
                if (j < n && s[j] == '-' && digit_at(s, j + 1)) {
                    if (const auto f = proper_fraction_at(s, j + 1)) return f->end;
                    // Digits and "/" that make no proper fraction ("4-1/2/hr",
                    // "3-5/4"): the whole run is one number not read.
                    const size_t d = digits_end(s, j + 1);
                    if (d < n && s[d] == '/' && digit_at(s, d + 1)) return number_run_end(s, j);
                }
                // A sign after the number ("8000- units", "60−"): it belongs
                // to the number, whose sign it leaves unsaid. A hyphen left
                // hanging before "to", "or" or "and" ("10- to 20-minute")
                // joins words, not a sign.
                if (j < n && s[j] == '-' &&
                    (j + 1 == n || is_white_space(s[j + 1]) ||
                     std::u32string_view(U".,;:!?)/").find(s[j + 1]) != std::u32string_view::npos) &&
                    !hanging_hyphen(s, j + 1))
                    return j + 1;
                // A number that runs on into digits, "_", "x" or dots
                // ("1_000", "0x10", "2x10", "1.2.3", "3..5") is not read in part.
                const bool runs_on = j < n && (s[j] == '.' ? digit_at(s, dots_end(s, j))
                                                           : digit_at(s, j + 1) && std::u32string_view(U"_xX").find(s[j]) !=
                                                                                       std::u32string_view::npos);
                if (runs_on || glued == GluedLetters::unread) return j;
                // A word of magnitude after the number ("3 million", "15
                // thousand") makes it a larger number, read no more than "3M".
                return magnitude_end(s, j);
            }();
            if (unread_end) {
                const size_t end = unreadable_number_end(s, *unread_end);
                // A time of day ("sent 09:14", "doors 19:30", "between 08:00
                // and 10:30"): a name of a moment, no value.
                const TokenKind kind = time_of_day(s, i, end) ? TokenKind::Word : TokenKind::Symbol;
                out.push_back(make_token(kind, encode_utf8(s.substr(i, end - i)), after_space));
                i = end;
                continue;
            }
            if (glued == GluedLetters::ordinal) {
                out.push_back(make_token(TokenKind::Word, encode_utf8(s.substr(i, w - i)), after_space));
                i = w;
                continue;
            }
            std::string written = encode_utf8(s.substr(i, j - i));
            std::string plain = written;
            if (grouped) std::erase(plain, ',');
            if (point_exponent) plain.erase(plain.find_first_of("eE") - 1, 1);
            std::optional<double> v = json::read_double(plain);
            // A number beyond the double range is not read as an infinity,
            // a non-zero number below it not as 0, and a number with more
            // digits than a double keeps not as another number.
            if (v && !reads_whole(plain, *v)) {
                out.push_back(make_token(TokenKind::Symbol, std::move(written), after_space));
                i = j;
                continue;
            }
            out.push_back(make_token(TokenKind::Number, std::move(plain), after_space,
                                     v.value_or(std::numeric_limits<double>::quiet_NaN())));
            i = j;
            continue;
        }
        // A code written with "#" and a digit ("#7731-204", "#A12"): a name
        // of an item, never a stated value; one Word.
        if (c == '#' && digit_at(s, i + 1)) {
            auto joins = [&](size_t k) { return k < n && (s[k] == '-' || s[k] == '/' || s[k] == '.'); };
            size_t j = i + 1;
            while (word_char_at(s, j) || (joins(j) && word_char_at(s, j + 1))) ++j;
            out.push_back(make_token(TokenKind::Word, encode_utf8(s.substr(i, j - i)), after_space));
            i = j;
            continue;
        }
        // 5. A word.
        if (is_letter(c) || c == '_') {
            size_t j = i + 1;
            while (j < n) {
                char32_t d = s[j];
                if (is_letter(d) || d == '_' || is_numeral(d)) ++j;
                else if ((d == '-' || d == '\'') && j + 1 < n && is_letter(s[j + 1])) j += 2;
                else break;
            }
            Token word = make_token(TokenKind::Word, encode_utf8(s.substr(i, j - i)), after_space);
            // "95 percent", "95 per cent" and "95 pct" read as "95 %".
            size_t k = j;
            while (k < n && is_inline_space(s[k])) ++k;
            const bool per_cent = word.lower == "per" && k > j && k + 4 <= n &&
                                  lower_text(encode_utf8(s.substr(k, 4))) == "cent" && !word_char_at(s, k + 4);
            if (!out.empty() && out.back().kind == TokenKind::Number &&
                (per_cent || word.lower == "percent" || word.lower == "pct")) {
                word = make_token(TokenKind::Symbol, "%", after_space);
                if (per_cent) j = k + 4;
            }
            out.push_back(std::move(word));
            i = j;
            continue;
        }
        // 6. Any other character.
        out.push_back(make_token(TokenKind::Symbol, encode_utf8(s.substr(i, 1)), after_space));
        ++i;
    }
    place_step();
    join_number_runs(out);
    // An unread number keeps its characters as written, for its note, and
    // so does a number or a mark written otherwise than its text ("2,400",
    // "–"), for the notes that quote it: the map from the substituted text back to the
    // question is made only then. A number that shares its characters with
    // another token of its step ("$30") keeps none.
    std::vector<uint32_t> origin;
    const bool ascii = std::all_of(in.begin(), in.end(), [](char32_t c) { return c < 0x80; });
    for (size_t k = 0; k < out.size(); ++k) {
        Token& t = out[k];
        if (t.to <= t.from || t.to > n) continue;
        const bool unread = is_unread_number(t);
        if (!unread) {
            // A mark substituted for another ("–" read as "-") keeps its own.
            if (t.kind != TokenKind::Number && (t.kind != TokenKind::Symbol || ascii)) continue;
            auto shares = [&](size_t o) { return o < out.size() && out[o].from == t.from && out[o].to == t.to; };
            if ((k > 0 && shares(k - 1)) || shares(k + 1)) continue;
        }
        // A question of ASCII characters alone is its own substituted text.
        if (ascii) {
            std::string as_written = encode_utf8(std::u32string_view(s).substr(t.from, t.to - t.from));
            if (unread || as_written != t.text) t.written = std::move(as_written);
            continue;
        }
        if (origin.empty()) substitute_mapped(in, &origin);
        if (t.to > origin.size()) continue;
        // A mark that shares a character of the question with the token
        // next to it ("≤" read as "<" and "=") keeps none.
        if (!unread && t.kind == TokenKind::Symbol &&
            ((k > 0 && out[k - 1].to > 0 && out[k - 1].to <= origin.size() &&
              origin[out[k - 1].to - 1] == origin[t.from]) ||
             (k + 1 < out.size() && out[k + 1].from < origin.size() && origin[out[k + 1].from] == origin[t.to - 1])))
            continue;
        std::string as_written =
            encode_utf8(std::u32string_view(in).substr(origin[t.from], origin[t.to - 1] + 1 - origin[t.from]));
        if (unread || as_written != t.text) t.written = std::move(as_written);
    }
    return out;
}

std::string written_span(const Tokens& tokens, size_t from, size_t to) {
    std::string text;
    for (size_t k = from; k < to && k < tokens.size(); ++k)
        text += (k > from && tokens[k].after_space ? " " : "") + as_written(tokens[k]);
    return text;
}

std::optional<std::string> goal_spelling(std::string_view word) {
    static const VocabularyMap goals = vocabulary_map("goal spellings");
    if (const auto it = goals.find(word); it != goals.end()) return std::string(it->second);
    return std::nullopt;
}

std::string normalise_word(std::string_view word) {
    if (auto goal = goal_spelling(word)) return std::move(*goal);
    // British spellings and their American forms: the reader compares words
    // in one spelling ("judgements" and "judgments", "litres" and "liters");
    // words ending in "isation(s)" take "ization(s)".
    static const VocabularyMap spellings = vocabulary_map("spellings");
    std::string spelled;
    if (const auto it = spellings.find(word); it != spellings.end()) {
        word = it->second;
    } else if (const size_t at = word.rfind("isation");
               at >= 3 && (word.ends_with("isation") || word.ends_with("isations"))) {
        spelled = word;
        spelled[at + 1] = 'z';
        word = spelled;
    }
    static const VocabularyMap greek = vocabulary_map("greek letters");
    if (const auto it = greek.find(word); it != greek.end()) return std::string(it->second);
    const size_t chars = char_count(word);
    if (word == "times" || chars < 4) return std::string(word);
    if (chars > 4 && word.ends_with("ies")) return std::string(word.substr(0, word.size() - 3)) + "y";
    if (word.ends_with("s") && !word.ends_with("ss") && !word.ends_with("us") && !word.ends_with("is"))
        return std::string(word.substr(0, word.size() - 1));
    return std::string(word);
}

bool is_stop_word(std::string_view word) {
    // Asked of nearly every word the reader meets: the member is found once.
    static const std::vector<std::string_view>& words = sorted_vocabulary_words("stop words");
    return std::binary_search(words.begin(), words.end(), word);
}

std::vector<std::string> content_words(std::string_view text) {
    // The model's names, meanings and keywords are read again for every
    // question and every candidate capability: their words are kept.
    return kept_result(text, [&] {
        std::vector<std::string> out;
        for (const Token& t : tokenize_question(text)) {
            if (t.kind != TokenKind::Word) continue;
            const std::string w = token_word(t);
            std::string n = normalise_word(w);
            if (!is_stop_word(w) && !is_stop_word(n)) out.push_back(std::move(n));
            if (w.find('-') != std::string::npos)
                for (const std::string& piece : hyphen_parts(w))
                    if (!is_stop_word(piece)) out.push_back(normalise_word(piece));
        }
        return out;
    });
}

std::vector<char> slash_name_tokens(const Tokens& tokens) {
    const size_t n = tokens.size();
    std::vector<char> out(n, 0);
    // Whether token `k` is a "/" with no space before it.
    auto slash = [&](size_t k) { return is_mark(tokens, k, "/") && !tokens[k].after_space; };
    for (size_t i = 0; i + 2 < n; ++i) {
        if (!is_number(tokens, i)) continue;
        if (i > 0 && !tokens[i].after_space && is_mark(tokens, i - 1, "/")) continue;
        size_t last = i;
        while (slash(last + 1) && is_number(tokens, last + 2) && !tokens[last + 2].after_space) last += 2;
        if (last == i || slash(last + 1)) continue;
        for (size_t k = i; k <= last; ++k) out[k] = 1;
        i = last;
    }
    return out;
}

namespace {

// The significant digits of a number's text: its digits before any
// exponent, leading zeros left out.
size_t significant_digits(std::string_view text) {
    size_t digits = 0;
    for (char ch : text.substr(0, text.find_first_of("eE")))
        if (ch >= '0' && ch <= '9' && (digits > 0 || ch != '0')) ++digits;
    return digits;
}

// Whether a finite number's text holds more digits than its double keeps:
// more than 15 significant digits, and its value is neither the double's
// shortest text nor the double itself ("30.000000000000000000001"; not
// "376267253807700000" or "1200.0000000000000"). "376267253807700001" would
// be read as 3.7626725380770003e17, whose difference from a neighbouring
// number can be thirty times the written one.
bool loses_digits(std::string_view text, double v) {
    if (!std::isfinite(v) || significant_digits(text) <= 15) return false;
    const auto written = rt::fraction_from_decimal(text);
    return written && *written != rt::rational_of_shortest(v) && *written != rt::Rational(v);
}

}  // namespace

bool reads_whole(std::string_view text, double value) {
    return std::isfinite(value) && !(value == 0 && significant_digits(text) > 0) && !loses_digits(text, value);
}

bool is_unread_number(const Token& t) {
    if (t.kind != TokenKind::Symbol || t.text.size() < 2) return false;
    // Past a plus-minus sign ("±60", "∓5"), any signs, then any dots.
    std::string_view text = t.text;
    if (static_cast<unsigned char>(text[0]) >= 0x80)
        for (std::string_view pm : {"\u00b1", "\u2213"})
            if (text.starts_with(pm)) text.remove_prefix(pm.size());
    const size_t k = text.find_first_not_of('.', text.find_first_not_of("+-"));
    return k != std::string::npos && is_digit(static_cast<unsigned char>(text[k]));
}

std::string unread_number_note(std::string_view text, std::string_view shown) {
    // A line break inside the number is quoted as the space it shows as.
    std::string written(shown.empty() ? text : shown);
    std::erase(written, '\r');
    std::ranges::replace(written, '\n', ' ');
    const std::string quoted = "the number '" + written + "'";
    const std::optional<double> v = json::read_double(text);
    if (v && *v == 0) return quoted + " is too small to read";
    if (v && std::isinf(*v)) return quoted + " is too large to read";
    if (v && loses_digits(text, *v))
        return quoted + " has more digits than this program computes with (about 16 significant digits)";
    return quoted + " is not read";
}

std::string unread_number_note(const Token& t) {
    // The kind of fault is told from the number's own characters; the note
    // quotes it as the question writes it.
    return unread_number_note(t.text, t.written);
}

}  // namespace qz::ask
