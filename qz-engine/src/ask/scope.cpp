// The out-of-scope decision: the words, values and formulas that make a
// question one of this model, and the capabilities offered when none does.
#include "ask/scope.h"
#include "ask/vocabulary.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "ask/asked.h"
#include "ask/inputs.h"
#include "ask/kept.h"
#include "ask/lexicon.h"
#include "ask/words.h"

namespace qz::ask {

namespace {

bool is_letter_at(std::string_view s, size_t i) {
    return i < s.size() && s[i] >= 'a' && s[i] <= 'z';
}
bool is_digit_at(std::string_view s, size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; }
bool is_word_char_at(std::string_view s, size_t i) {
    return i < s.size() && (is_letter_at(s, i) || is_digit_at(s, i) || static_cast<unsigned char>(s[i]) >= 0x80);
}

size_t skip_spaces(std::string_view s, size_t i) {
    while (i < s.size() && s[i] == ' ') ++i;
    return i;
}

// The bit of a variable (a letter a to z) in a set of variables.
uint32_t variable_bit(char c) { return uint32_t{1} << (c - 'a'); }

// One polynomial expression read from a text: its variables (single
// letters, one bit each), its degree, and where it ends.
struct Expression {
    uint32_t variables = 0;
    size_t degree = 0;
    size_t terms = 1;
    bool written_as_algebra = false;  // a term with a coefficient or a power ("3x", "x^2")
    size_t end = 0;
};

// A term at `i`: a number, one or two letters (a product such as "xy"), or
// both, then at most one power "^n". Nothing when no term starts there or a
// word of three or more letters does.
std::optional<Expression> read_term(std::string_view s, size_t i) {
    Expression e;
    i = skip_spaces(s, i);
    const size_t start = i;
    while (is_digit_at(s, i) || (i < s.size() && s[i] == '.' && is_digit_at(s, i + 1))) ++i;
    const bool number = i > start;
    const size_t letters_start = i;
    while (is_letter_at(s, i)) ++i;
    const size_t letters = i - letters_start;
    if (letters > 2 || (!number && letters == 0)) return std::nullopt;
    // A letter run followed by a digit, a bracket or another word character
    // is a name ("x1", "f(x)", "é"), not variables.
    if (letters > 0 && (is_word_char_at(s, i) || (i < s.size() && s[i] == '('))) return std::nullopt;
    for (size_t k = letters_start; k < letters_start + letters; ++k) e.variables |= variable_bit(s[k]);
    e.degree = letters;
    size_t j = skip_spaces(s, i);
    if (j < s.size() && s[j] == '^') {
        j = skip_spaces(s, j + 1);
        const size_t digits = j;
        while (is_digit_at(s, j)) ++j;
        if (j == digits || j - digits > 2) return std::nullopt;
        const size_t power = static_cast<size_t>(std::stoi(std::string(s.substr(digits, j - digits))));
        if (letters > 0) e.degree = letters - 1 + power;
        e.written_as_algebra = letters > 0;
        i = j;
    }
    e.written_as_algebra = e.written_as_algebra || (number && letters > 0);
    e.end = i;
    return e;
}

// An expression at `i`: an optional sign, then terms joined by "+", "-" or
// "*".
std::optional<Expression> read_expression(std::string_view s, size_t i) {
    i = skip_spaces(s, i);
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    auto first = read_term(s, i);
    if (!first) return std::nullopt;
    Expression e = std::move(*first);
    for (;;) {
        size_t j = skip_spaces(s, e.end);
        if (j >= s.size() || (s[j] != '+' && s[j] != '-' && s[j] != '*')) break;
        auto next = read_term(s, j + 1);
        if (!next) break;
        e.variables |= next->variables;
        e.degree = std::max(e.degree, next->degree);
        e.written_as_algebra = e.written_as_algebra || next->written_as_algebra;
        e.terms += 1;
        e.end = next->end;
    }
    return e;
}

// "=" alone at `i` (not part of "<=", ">=", "==").
bool equals_at(std::string_view s, size_t i) {
    return i < s.size() && s[i] == '=' && !(i + 1 < s.size() && s[i + 1] == '=') &&
           !(i > 0 && (s[i - 1] == '<' || s[i - 1] == '>' || s[i - 1] == '!' || s[i - 1] == '='));
}

// The relation written at `i` ("<=", ">=", "<", ">", "="), with its length;
// 0 when none.
size_t relation_at(std::string_view s, size_t i) {
    if (equals_at(s, i)) return 1;
    if (i >= s.size() || (s[i] != '<' && s[i] != '>')) return 0;
    return i + 1 < s.size() && s[i + 1] == '=' ? 2 : 1;
}

// A function or a variable defined at `i` by an expression: a name of one
// to three letters with its variables in brackets, "=" and an expression in
// those variables ("f(x) = ...", "g(x, y) = ..."); or a single letter, "="
// and an expression in other variables ("y = -x^2 + 6x + 1", "p = 100 - 2q").
std::optional<FormulaShape> definition_at(std::string_view s, size_t i) {
    if (i > 0 && is_word_char_at(s, i - 1)) return std::nullopt;
    size_t j = i;
    while (is_letter_at(s, j)) ++j;
    if (j == i || j - i > 3) return std::nullopt;
    const size_t name_end = j;
    uint32_t arguments = 0;  // none for a variable
    j = skip_spaces(s, j);
    if (j < s.size() && s[j] == '(') {
        for (;;) {
            j = skip_spaces(s, j + 1);
            if (!is_letter_at(s, j) || is_word_char_at(s, j + 1)) return std::nullopt;
            arguments |= variable_bit(s[j]);
            j = skip_spaces(s, j + 1);
            if (j < s.size() && s[j] == ',') continue;
            if (j < s.size() && s[j] == ')') break;
            return std::nullopt;
        }
        j = skip_spaces(s, j + 1);
    } else if (name_end - i != 1 || is_word_char_at(s, name_end)) {
        return std::nullopt;
    }
    if (!equals_at(s, j)) return std::nullopt;
    auto e = read_expression(s, j + 1);
    if (!e || e->variables == 0) return std::nullopt;
    // A function's expression is in its variables alone, a variable's in others.
    const uint32_t stray = arguments != 0 ? e->variables & ~arguments : e->variables & variable_bit(s[i]);
    if (stray != 0) return std::nullopt;
    return FormulaShape{false, static_cast<size_t>(std::popcount(arguments != 0 ? arguments : e->variables)),
                        e->degree};
}

// Where "subject to" or "s.t." ends in the text; nothing without one.
std::optional<size_t> constraints_start(std::string_view s) {
    for (std::string_view marker : {std::string_view("subject to"), std::string_view("s.t.")}) {
        for (size_t at = s.find(marker); at != std::string_view::npos; at = s.find(marker, at + 1)) {
            const bool open = at == 0 || !is_word_char_at(s, at - 1);
            const size_t end = at + marker.size();
            const bool close = marker.back() == '.' || !is_word_char_at(s, end);
            if (open && close) return end;
        }
    }
    return std::nullopt;
}

// The text as formulas are read: the reader's character substitutions, lower
// case, superscript digits as powers ("x²" is "x^2").
std::string plain_lower(std::string_view text) {
    std::u32string out;
    for (const char32_t c : substitute_characters(text)) {
        const int digit = superscript_digit(c);
        if (digit >= 0 && (out.empty() || out.back() != '^')) out.push_back('^');
        out.push_back(digit < 0 ? c : static_cast<char32_t>('0' + digit));
    }
    return lower_text(encode_utf8(out));
}

// The question's words, normalised, hyphenated words split into their
// parts, "min" as a unit of time left out; with `labels`, each part of a
// word written as a table's column label (beside "|") as "|".
std::vector<std::string> spoken_words(const Tokens& tokens, bool labels = false) {
    std::vector<std::string> out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || is_time_min(tokens, i)) continue;
        const bool label =
            labels && ((i > 0 && tokens[i - 1].text == "|") || (i + 1 < tokens.size() && tokens[i + 1].text == "|"));
        for (const auto& part : hyphen_parts(token_word(tokens[i]))) out.push_back(label ? "|" : normalise_word(part));
    }
    return out;
}

// Whether a normalised word may name something specific: neither general,
// nor a word of data, nor a stop word.
bool is_specific_word(std::string_view normalised) {
    return !is_general_word(normalised) && !is_neutral_asked_word(normalised) && !is_stop_word(normalised);
}

// Whether the question names a capability by one of its keywords whole,
// when the keyword can name it (names_capability without the words of its
// name alone: "bins" of a histogram names no bin packing).
bool names_by_keyword(const core::Procedure& procedure, const std::vector<std::string>& words, const Tokens& tokens) {
    for (const auto& k : procedure.keywords) {
        // A keyword can name its capability when it holds a specific word,
        // or when it is a term of several words without a goal word.
        const auto phrase = keyword_words(k);
        if (!(phrase->specific || (phrase->words.size() >= 2 && !phrase->goal))) continue;
        // A keyword in capitals is named only as written.
        auto written = [&](const Token& t) { return t.kind == TokenKind::Word && t.text == k; };
        if (is_all_caps(k) ? std::ranges::any_of(tokens, written) : contains_run(words, phrase->words)) return true;
    }
    return false;
}

// Whether the question names a capability by its own words: a specific word
// of its name outside the parentheses ("knapsack", "queue", "bin"), or one
// of its keywords whole when it holds a specific word ("eoq", "mean flow
// time") or is a term of several words without a goal word ("economic order
// quantity", but not "optimal solution" or "maximum profit"). A keyword in
// capitals ("SAW", "LP") is named only in capitals.
bool names_capability(const core::Procedure& procedure, const std::vector<std::string>& words,
                      const Tokens& tokens) {
    // Words of the name of three or more characters; a hyphenated word
    // counts by its parts ("minimum-cost" by "minimum" and "cost").
    for (const auto& w : content_words(procedure.name.substr(0, procedure.name.find('('))))
        if (char_count(w) >= 3 && is_specific_word(w) && std::find(words.begin(), words.end(), w) != words.end())
            return true;
    return names_by_keyword(procedure, words, tokens);
}

// Whether the asked words name the reading's target by its symbol, whole or
// by a specific part of it ("the diameter", "Wq", "the makespan").
bool names_target(const core::Procedure& procedure, const Reading& reading, const std::vector<std::string>& asked) {
    if (!reading.target || !find_output(procedure, *reading.target)) return false;
    // The whole symbol of two characters or more, a part of three or more.
    auto asked_as = [&](const std::string& w, size_t least) {
        return char_count(w) >= least && is_specific_word(w) && std::ranges::find(asked, w) != asked.end();
    };
    return asked_as(normalise_word(lower_text(*reading.target)), 2) ||
           std::ranges::any_of(symbol_parts(*reading.target), [&](const std::string& p) { return asked_as(p, 3); });
}

// The stated values of a question with the words around them: each number
// and each list (bracketed, or a run of three or more numbers), with its
// context words; and each value written right after a symbol and "=" or
// ":".
struct StatedPlaces {
    std::vector<std::unordered_set<std::string>> number_words;
    std::vector<std::unordered_set<std::string>> list_words;
    std::unordered_set<std::string> assigned;  // lower-case symbols given a value
};

std::unordered_set<std::string> words_around(const Tokens& tokens, size_t index) {
    std::unordered_set<std::string> out;
    for (auto& cw : context_words(tokens, index, 0)) out.insert(std::move(cw.word));
    return out;
}

StatedPlaces stated_places(const Tokens& tokens) {
    StatedPlaces p;
    const size_t n = tokens.size();
    for (size_t i = 0; i < n; ++i) {
        const Token& t = tokens[i];
        if (t.kind == TokenKind::Group) {
            p.list_words.push_back(words_around(tokens, i));
            continue;
        }
        if (t.kind != TokenKind::Number) continue;
        p.number_words.push_back(words_around(tokens, i));
        // A run of three or more numbers joined by "," or "and" is a list,
        // read from its first number.
        auto joins = [&](size_t k) { return is_mark(tokens, k, ",") || tokens[k].lower == "and"; };
        if (i >= 2 && joins(i - 1) && tokens[i - 2].kind == TokenKind::Number) continue;
        size_t count = 1;
        for (size_t k = i; k + 2 < n && joins(k + 1) && tokens[k + 2].kind == TokenKind::Number; k += 2) ++count;
        if (count >= 3) p.list_words.push_back(words_around(tokens, i));
    }
    for (size_t i = 0; i + 2 < n; ++i)
        if (tokens[i].kind == TokenKind::Word && is_mark_of(tokens[i + 1], "=:") &&
            tokens[i + 2].kind != TokenKind::Symbol)
            p.assigned.insert(tokens[i].lower);
    return p;
}

// Whether the asked quantity is a statistic (mean, median, variance,
// standard deviation) and the question states a run or list of data.
bool asks_statistic_of_data(const Tokens& tokens) {
    const auto asked = asked_words(tokens);
    bool statistic = false;
    for (const auto& w : asked) {
        const std::string n = normalise_word(w);
        if (in_vocabulary("statistic words", n)) statistic = true;
        else if (n != "standard" && !is_stop_word(n)) return false;
    }
    return statistic && !stated_places(tokens).list_words.empty();
}

bool shares_word(const std::vector<std::unordered_set<std::string>>& places, const std::vector<std::string>& words) {
    for (const auto& place : places)
        for (const auto& w : words)
            if (place.count(w)) return true;
    return false;
}

// The words that name an input: the content words of its meaning and the
// parts of its symbol, without data and goal words and words of the shape of
// data; for a number only the specific ones (a cost or a mean placed by
// those words alone is no value of a capability), for a list also words of
// business ("supply [20, 30]", "costs [[4, 6], [5, 3]]").
std::vector<std::string> naming_words(const core::InputSpec& input, bool list) {
    std::vector<std::string> words = content_words(input.meaning);
    for (auto& part : symbol_parts(input.symbol)) words.push_back(std::move(part));
    std::erase_if(words, [&](const std::string& w) {
        return char_count(w) < 2 || w.find('-') != std::string::npos || is_stop_word(w) || is_neutral_asked_word(w) ||
               is_goal_word(w) || in_vocabulary("shape words", w) || (!list && is_general_word(w));
    });
    return words;
}

// Whether a reading holds a value that the words of its input placed: a
// number or a list whose words around it hold a word naming the input, or
// a value written after the input's symbol. A choice ("minimize",
// "maximum") is a goal word, never such a value.
bool places_by_words(const core::Procedure& procedure, const Reading& reading, const StatedPlaces& places) {
    // A value placed by a specific word of its input counts twice, one
    // placed by words of business ("demand 8000", "order cost $62.50") once;
    // two make the question this model's.
    size_t weight = 0;
    auto placed = [&](const std::string& symbol, bool list) {
        const core::InputSpec* input = find_input(procedure, symbol);
        if (!input || classify(*input) == InputClass::choice) return;
        if (places.assigned.count(lower_text(symbol)) ||
            shares_word(list ? places.list_words : places.number_words, naming_words(*input, list))) {
            weight += 2;
            return;
        }
        if (!list && shares_word(places.number_words, naming_words(*input, true))) weight += 1;
    };
    for (const auto& [symbol, value] : reading.inputs) {
        const json::Value* j = value.json();
        placed(symbol, j && j->is_array());
    }
    // Values withheld for their units of time were placed all the same.
    for (const auto& symbol : reading.withheld)
        if (const core::InputSpec* in = find_input(procedure, symbol))
            placed(symbol, classify(*in) == InputClass::list);
    return weight >= 2;
}

// The formula rule: the readings of the capabilities that read the
// question's formula, and no others. False when no capability reads it.
bool keep_formula_readers(const core::Pack& pack, const Tokens& tokens, const std::vector<std::string>& words,
                          const std::vector<FormulaShape>& shapes,
                          const std::function<Reading(const core::Procedure&)>& read, std::vector<Reading>& readings) {
    std::vector<const core::Procedure*> readers;
    for (const auto& p : pack.procedures)
        if (holds_formula_of(p, shapes)) readers.push_back(&p);
    if (readers.empty()) return false;
    // A capability the question names by a keyword stays beside the
    // formula's readers.
    std::erase_if(readings, [&](const Reading& r) {
        const core::Procedure* p = core::find_procedure(pack.procedures, r.key);
        return !p || !(holds_formula_of(*p, shapes) || names_by_keyword(*p, words, tokens));
    });
    for (const core::Procedure* p : readers)
        if (!has_reading(readings, p->key))
            if (Reading r = read(*p); !r.ruled_out) readings.push_back(std::move(r));
    return true;
}

// A notion outside this model that a question may ask about (present
// value, depreciation, regression, hypothesis tests, physics, programming
// ...: the vocabulary's "outside"): the first one whose words run in
// `words`, each in any of its forms ("hypothesised": hypothesis), or an
// empty view.
std::string_view outside_notion(std::span<const std::string> words) {
    // Each notion with the stems of its words, split at spaces, made once.
    static const std::vector<std::pair<std::string_view, std::vector<std::string>>> kOutside = [] {
        std::vector<std::pair<std::string_view, std::vector<std::string>>> all;
        for (std::string_view notion : vocabulary_words("outside"))
            for (auto& part : all.emplace_back(notion, split_parts(notion, ' ')).second) part = word_stem(part);
        return all;
    }();
    std::vector<std::string> stems;
    for (const auto& w : words) stems.push_back(word_stem(w));
    for (const auto& [notion, notion_stems] : kOutside)
        if (contains_run(stems, notion_stems)) return notion;
    return {};
}

}  // namespace

bool is_time_min(const Tokens& tokens, size_t index) {
    if (index == 0 || index >= tokens.size() || tokens[index].lower != "min") return false;
    const Token& before = tokens[index - 1];
    return before.kind == TokenKind::Number || before.lower == "per" || before.text == "/";
}

bool is_all_caps(std::string_view word) {
    std::u32string s = decode_utf8(word);
    if (s.size() < 2) return false;
    bool letter = false;
    for (char32_t c : s) {
        if (c >= '0' && c <= '9') continue;
        if (!((c >= 'A' && c <= 'Z') || (c >= 0x80 && u_isupper(static_cast<UChar32>(c))))) return false;
        letter = true;
    }
    return letter;
}

bool is_goal_word(std::string_view normalised) { return in_vocabulary("goal words", normalised); }

std::span<const std::string_view> goal_family(std::string_view normalised) {
    static const std::vector<std::string_view> least = vocabulary_words("least goal words");
    static const std::vector<std::string_view> most = vocabulary_words("most goal words");
    if (in_vocabulary("least goal words", normalised)) return least;
    if (in_vocabulary("most goal words", normalised)) return most;
    return {};
}

bool asks_goal_alternatives(const Tokens& tokens) {
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].lower != "or") continue;
        auto goal_at = [&](size_t k) -> int {
            if (k >= tokens.size() || tokens[k].kind != TokenKind::Word) return 0;
            const auto family = goal_family(normalise_word(goal_spelling(tokens[k].lower).value_or(tokens[k].lower)));
            if (family.empty()) return 0;
            return family[0] == "minimize" ? -1 : 1;
        };
        const int before = goal_at(i - 1), after = goal_at(i + 1) ? goal_at(i + 1) : goal_at(i + 2);
        if (before && after && before != after) return true;
    }
    return false;
}

std::vector<std::string> goal_spelled(const Tokens& tokens, std::vector<std::string> words) {
    bool time_min = false;
    for (size_t i = 0; i < tokens.size() && !time_min; ++i) time_min = is_time_min(tokens, i);
    for (auto& w : words)
        if (!(time_min && w == "min"))
            if (auto g = goal_spelling(w)) w = std::move(*g);
    return words;
}

bool is_superlative(std::string_view normalised) {
    // A goal's verb, nouns and adjective are spelled from "minim" or
    // "maxim", its superlatives are not.
    return !goal_family(normalised).empty() && !normalised.starts_with("minim") && !normalised.starts_with("maxim");
}

bool is_general_word(std::string_view normalised) {
    return is_goal_word(normalised) || in_vocabulary("general words", normalised) ||
           in_vocabulary("shape words", normalised);
}

std::shared_ptr<const KeywordWords> keyword_words(const std::string& keyword) {
    return kept_shared(keyword, [&] {
        KeywordWords out;
        for (const auto& w : free_phrase_words(keyword)) {
            out.words.push_back(normalise_word(w));
            out.goal = out.goal || is_goal_word(out.words.back());
            out.specific = out.specific || is_specific_word(out.words.back());
        }
        return out;
    });
}

std::vector<FormulaShape> formula_shapes(std::string_view text) {
    std::vector<FormulaShape> out;
    auto add = [&](const FormulaShape& shape) {
        if (std::find(out.begin(), out.end(), shape) == out.end()) out.push_back(shape);
    };
    const std::string s = plain_lower(text);
    for (size_t i = 0; i < s.size(); ++i)
        if (auto f = definition_at(s, i)) add(*f);
    // A polynomial written alone, of two or more terms in two variables or
    // of degree two or more, with a coefficient or a power ("3x + 5y",
    // "x^2 - 4x + 7"), is a function of its variables; one of a single
    // variable and degree one is too plain to tell ("2x + 3"), and letters
    // joined by "-" alone are names ("A-B 3"). After "subject to", a
    // relation between expressions with a variable ("x + y >= 4") is a
    // constraint.
    const std::optional<size_t> constraints_from = constraints_start(s);
    bool constraint = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i > 0 && (is_word_char_at(s, i - 1) || s[i - 1] == '^' || s[i - 1] == '.')) continue;
        auto e = read_expression(s, i);
        if (!e) continue;
        if (constraints_from && e->end > *constraints_from && !constraint) {
            const size_t r = skip_spaces(s, e->end);
            const size_t length = relation_at(s, r);
            const auto right = length != 0 ? read_expression(s, r + length) : std::nullopt;
            constraint = right && (e->variables != 0 || right->variables != 0);
        }
        const auto count = static_cast<size_t>(std::popcount(e->variables));
        // Each expression is read once, from its start.
        if (e->end > i) i = e->end - 1;
        if (e->terms < 2 || count == 0 || !e->written_as_algebra || (count < 2 && e->degree < 2)) continue;
        add(FormulaShape{false, count, e->degree});
    }
    if (constraint) add(FormulaShape{true, 0, 0});
    return out;
}

bool holds_formula_of(const core::Procedure& procedure, const std::vector<FormulaShape>& shapes) {
    // The shapes of the procedure's worked questions, kept per thread by the
    // texts it reads (the questions), as a shared handle that a later call
    // emptying the store cannot take away.
    const auto own = kept_shared(texts_key(procedure.key, procedure.questions), [&] {
        std::vector<FormulaShape> all;
        for (const auto& q : procedure.questions) std::ranges::copy(formula_shapes(q), std::back_inserter(all));
        return all;
    });
    return std::ranges::any_of(*own,
                               [&](const FormulaShape& s) { return std::ranges::find(shapes, s) != shapes.end(); });
}

std::vector<FormulaShape> question_formula_shapes(const Tokens& tokens) {
    std::string text;
    for (const Token& t : tokens) {
        if (t.after_space && !text.empty()) text.push_back(' ');
        text += t.text;
    }
    return formula_shapes(text);
}

void keep_in_scope(const core::Pack& pack, const ReadingIndex& index, const Tokens& tokens,
                   bool model_named,
                   const std::function<Reading(const core::Procedure&)>& read, std::vector<Reading>& readings) {
    if (readings.empty()) return;
    std::vector<std::string> words = spoken_words(tokens);
    for (auto& g : as_possible_goals(tokens)) words.push_back(std::move(g));
    const std::vector<FormulaShape> shapes = question_formula_shapes(tokens);
    const bool constraints = std::ranges::any_of(shapes, [](const FormulaShape& s) { return s.constraints; });
    if (!shapes.empty() && (constraints || std::ranges::any_of(words, is_goal_word)) &&
        keep_formula_readers(pack, tokens, words, shapes, read, readings))
        return;
    // A question about a notion outside this model (present value,
    // regression, a hypothesis test, physics, programming) or about a
    // statistic of its data ("the mean and standard deviation of 4, 8 and
    // 15") is out of scope, unless it names a capability by a keyword: a
    // result's word alone ("how many bins" of a histogram) is the notion's
    // own.
    // Model words that name a reading's capability ("minimise the average
    // flow time" of jobs on one machine) say the statistic is that model's.
    if (says_outside_notion(index, tokens) || (!model_named && asks_statistic_of_data(tokens))) {
        // The notion asked for itself ("what is the expected value of
        // perfect information?") is no result of a capability the question
        // names.
        // The asked clause's whole sentence: "Using a 3-month moving average,
        // what should we forecast?" asks for the notion.
        auto [start, end] = asked_span(tokens);
        while (start > 0 && start < tokens.size() && !is_mark_of(tokens[start - 1], ".?!;") &&
               !tokens[start].after_line_break)
            --start;
        const Tokens asked(tokens.begin() + static_cast<std::ptrdiff_t>(std::min(start, tokens.size())),
                           tokens.begin() + static_cast<std::ptrdiff_t>(std::min(end, tokens.size())));
        const bool asked_outside = !outside_notion(spoken_words(asked, true)).empty();
        for (const auto& r : readings) {
            const core::Procedure* p = core::find_procedure(pack.procedures, r.key);
            if (!asked_outside && (!p || names_by_keyword(*p, words, tokens))) return;
        }
        readings.clear();
        return;
    }
    if (model_named) return;
    // The cheaper tests first: the capabilities' own words, then the asked
    // symbol, then the words around each stated value.
    std::vector<const core::Procedure*> procedures;
    for (const auto& r : readings) {
        const core::Procedure* p = core::find_procedure(pack.procedures, r.key);
        if (!p) return;  // a formula capability's reading is judged by its own reader
        if (names_capability(*p, words, tokens)) return;
        procedures.push_back(p);
    }
    std::vector<std::string> asked;
    for (const auto& w : asked_words(tokens))
        for (const auto& part : hyphen_parts(w)) asked.push_back(normalise_word(part));
    const StatedPlaces places = stated_places(tokens);
    for (size_t i = 0; i < readings.size(); ++i)
        if (names_target(*procedures[i], readings[i], asked) ||
            places_by_words(*procedures[i], readings[i], places))
            return;
    // A goal said of two or more stated values, numbers or lists ("the
    // cheapest plan" of a table of costs) asks for an optimum of this
    // model's kind.
    const auto stated = std::ranges::count_if(
        tokens, [](const Token& t) { return t.kind == TokenKind::Number || t.kind == TokenKind::Group; });
    if (std::ranges::any_of(words, is_goal_word) && stated >= 2) return;
    readings.clear();
}

// Whether the question speaks of a notion outside this model (outside_notion
// over its words, a word written as a table's column label left out) that
// no capability's name, keywords, topic or meanings use ("principal
// eigenvector" is the AHP's, "demand intercept" a linear demand's), and says
// no goal but the notion's own ("least squares").
bool says_outside_notion(const ReadingIndex& index, const Tokens& tokens) {
    const std::vector<std::string> words = spoken_words(tokens, true);
    const std::string_view notion = outside_notion(words);
    if (notion.empty()) return false;
    // A goal said of the notion ("which projects maximise total NPV") asks
    // for an optimum of this model's kind.
    for (const auto& w : words)
        if (is_goal_word(w) && notion.find(w) == std::string_view::npos) return false;
    // A notion whose every word the model's own texts use is no outside one.
    const std::vector<std::string> parts = split_parts(notion, ' ');
    for (const auto& e : index.entries) {
        auto used = [&](const std::string& p) {
            return std::any_of(e.fields.begin(), e.fields.end(),
                               [&](const auto& f) { return f.weight >= 1.5f && f.words.count(p) > 0; });
        };
        if (std::all_of(parts.begin(), parts.end(), used)) return false;
    }
    return true;
}

std::vector<std::string> closest_capabilities(const ReadingIndex& index, const Tokens& tokens, size_t limit) {
    // Name 4.0, key 3.5 and keywords 3.0 are the index's heaviest fields
    // (index.h); topic, meanings, questions and method weigh less.
    constexpr float kLightestNameField = 3.0f;
    // The question's words, and at three quarters of their weight the model's words they
    // stand for ("cheapest": minimum, cost).
    std::vector<std::pair<std::string, float>> terms;
    auto add = [&](std::string w, float weight) {
        if (char_count(w) < 2 || is_stop_word(w)) return;
        auto it = std::find_if(terms.begin(), terms.end(), [&](const auto& t) { return t.first == w; });
        if (it == terms.end()) terms.emplace_back(std::move(w), weight);
        else it->second = std::max(it->second, weight);
    };
    for (auto& w : spoken_words(tokens)) {
        for (std::string_view model : model_words_for(w)) add(std::string(model), 0.75f);
        add(std::move(w), 1.0f);
    }
    // A term's postings hold its greatest field weight in each entry, which
    // is a name field's when it weighs as much as the lightest of those.
    std::vector<float> scores(index.entries.size(), 0.0f);
    for (const auto& [term, weight] : terms)
        if (const auto posted = index.postings.find(term); posted != index.postings.end())
            for (const auto& [e, heaviest] : posted->second)
                if (heaviest >= kLightestNameField) scores[e] += weight * heaviest * index.idf.at(term);
    std::vector<ScoredEntry> scored;
    for (size_t e = 0; e < scores.size(); ++e)
        if (scores[e] > 0.0f) scored.push_back(ScoredEntry{e, scores[e]});
    sort_scored(index, scored);
    std::vector<std::string> keys;
    for (size_t i = 0; i < scored.size() && keys.size() < limit; ++i) keys.push_back(index.entries[scored[i].entry].key);
    return keys;
}

}  // namespace qz::ask
