// Number, matrix and formula readers; see readers.h.
#include "figures/readers.h"

#include <algorithm>
#include <cmath>

#include "figures/answer.h"
#include "figures/chars.h"
#include "runtime/floatparse.h"
#include "text/trim.h"

namespace qz::figures {

namespace {

// Turns typed text and JSON answer values into the numbers, matrices and formula variables that
// figures are built from. The three readers do not call each other and share no state; each gives
// up with an empty optional as soon as it meets something it cannot accept. The two character
// tests here know ASCII only, so a letter of another script is not taken for part of a name.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

// A typed minus sign U+2212 is first rewritten as '-', so the scan and the float parser see an
// ASCII number. The number is read from the front and what follows it is the unit: "2e3m" gives
// 2000 and "m".
std::optional<std::pair<double, std::string>> parse_number_unit(std::string_view text) {
    std::string t;
    {
        const std::string_view trimmed = text::trim_white(text);
        size_t len = 0;
        for (size_t i = 0; i < trimmed.size(); i += len) {
            if (chars::decode(trimmed, i, len) == 0x2212)
                t.push_back('-');
            else
                t.append(trimmed.substr(i, len));
        }
    }
    const size_t s = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
    size_t end = s;
    bool digit = false;
    while (end < t.size() && (is_digit(t[end]) || t[end] == '.')) {
        digit = digit || is_digit(t[end]);
        ++end;
    }
    if (!digit) return std::nullopt;
    // An exponent counts only if a digit follows it; otherwise the e starts the unit, so "5eV"
    // reads as 5 with the unit "eV".
    if (end < t.size() && (t[end] == 'e' || t[end] == 'E')) {
        size_t k = end + 1;
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
        const size_t digits = k;
        while (k < t.size() && is_digit(t[k])) ++k;
        if (k > digits) end = k;
    }
    const std::optional<double> value = rt::parse_float_text(std::string_view(t).substr(0, end));
    if (!value || !std::isfinite(*value)) return std::nullopt;
    std::string unit(text::trim_white(std::string_view(t).substr(end)));
    // A rest that starts with an operator means an expression such as "3/4" or "2*x", which must
    // not pass for 3 or 2 with a unit.
    if (!unit.empty() && std::string_view("(*+-/^").find(unit[0]) != std::string_view::npos) return std::nullopt;
    return std::make_pair(*value, std::move(unit));
}

std::optional<std::vector<std::vector<double>>> json_matrix(const json::Value& value) {
    const json::Array* rows = value.if_array();
    if (!rows || rows->empty() || rows->size() > 40) return std::nullopt;
    std::vector<std::vector<double>> out;
    out.reserve(rows->size());
    for (const json::Value& row : *rows) {
        const json::Array* items = row.if_array();
        if (!items) return std::nullopt;
        std::optional<std::vector<double>> numbers = json_number_list(*items);
        if (!numbers) return std::nullopt;
        // The first row sets the width that later rows must match, so checking the column count of
        // that row alone after the loop covers the whole matrix.
        if (!out.empty() && numbers->size() != out.front().size()) return std::nullopt;
        out.push_back(std::move(*numbers));
    }
    const size_t c = out.front().size();
    if (c < 1 || c > 40) return std::nullopt;
    return out;
}

std::optional<LogicFormula> scan_logic_formula(std::string_view text) {
    if (text.size() > 400) return std::nullopt;
    LogicFormula f;
    size_t operators = 0;
    const auto at = [&](size_t k) { return k < text.size() ? text[k] : '\0'; };
    size_t len = 0;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = chars::decode(text, i, len);
        if (text::is_white_space(cp) || cp == '(' || cp == ')') {
            i += len;
            continue;
        }
        switch (cp) {
            case '!': case '&': case '^': case '|': case '~':
            case 0x00AC: case 0x2192: case 0x2194: case 0x21D2: case 0x21D4: case 0x2227: case 0x2228: case 0x2295:
                ++operators;
                i += len;
                continue;
            default: break;
        }
        if (cp == '-' || cp == '=') {
            if (at(i + 1) != '>') return std::nullopt;
            ++operators;
            i += 2;
            continue;
        }
        if (cp == '<') {
            if ((at(i + 1) == '-' || at(i + 1) == '=') && at(i + 2) == '>') {
                ++operators;
                i += 3;
                continue;
            }
            return std::nullopt;
        }
        // A constant has to stand alone: "0.5", "10" and "1a" are refused, since none of them is a
        // truth value.
        if (cp == '0' || cp == '1') {
            const char next = at(i + 1);
            if (next == '.' || is_digit(next) || is_letter(next)) return std::nullopt;
            ++i;
            continue;
        }
        if (cp < 0x80 && (is_letter(static_cast<char>(cp)) || cp == '_')) {
            const size_t start = i;
            while (i < text.size() && (is_letter(text[i]) || is_digit(text[i]) || text[i] == '_')) ++i;
            const std::string_view word = text.substr(start, i - start);
            std::string lower(word);
            // Lower case serves only to spot keywords, so "AND" is an operator while variables
            // keep their spelling and "P" and "p" stay distinct.
            for (char& c : lower)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            static constexpr std::string_view kOperators[] = {"or",  "and", "not",  "xor",    "iff",
                                                               "nor", "nand", "xnor", "implies"};
            if (std::find(std::begin(kOperators), std::end(kOperators), lower) != std::end(kOperators)) {
                ++operators;
            } else if (lower != "true" && lower != "false") {
                f.occurrences.push_back(FormulaOccurrence{start, i, std::string(word)});
            }
            continue;
        }
        return std::nullopt;
    }
    for (const FormulaOccurrence& o : f.occurrences) f.variables.push_back(o.name);
    std::stable_sort(f.variables.begin(), f.variables.end());
    f.variables.erase(std::unique(f.variables.begin(), f.variables.end()), f.variables.end());
    // Without the operator test an ordinary phrase such as "hello world" would pass as two
    // variables. "a and not b" has two operators and the variables a and b, so it is accepted.
    if (operators == 0 || f.variables.empty() || f.variables.size() > 6) return std::nullopt;
    return f;
}

}  // namespace qz::figures
