// Record texts in the window's notation; see notation.h.
#include "views/notation.h"

#include <optional>
#include <utility>

namespace qz::desktop {

namespace {

bool ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool ascii_alnum(char c) { return ascii_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// The characters a relation sign must not follow, or be followed by, to
// stand alone (so that arrows and longer operators stay as written).
bool before_part(char c) { return c == '<' || c == '=' || c == '>' || c == '!' || c == '-'; }
bool after_part(char c) { return c == '<' || c == '=' || c == '>'; }

// What an exponent may be raised after: a letter, digit or closing bracket,
// a norm's "|", a prime, or any character outside ASCII (a Greek letter).
bool exponent_base(char c) {
    return ascii_alnum(c) || c == ')' || c == ']' || c == '}' || c == '|' || c == '\'' ||
           static_cast<unsigned char>(c) >= 0x80;
}

const char* superscript(char c) {
    switch (c) {
        case '0': return "\u2070";
        case '1': return "\u00B9";
        case '2': return "\u00B2";
        case '3': return "\u00B3";
        case '4': return "\u2074";
        case '5': return "\u2075";
        case '6': return "\u2076";
        case '7': return "\u2077";
        case '8': return "\u2078";
        case '9': return "\u2079";
        case '+': return "\u207A";
        case '-': return "\u207B";
        case 'n': return "\u207F";
        case 'T': return "\u1D40";
        default: return nullptr;
    }
}

// The raised form of a whole exponent: a sign and digits, or T or n alone.
std::optional<std::string> raised(std::string_view e) {
    const bool letter = e.size() == 1 && (e[0] == 'T' || e[0] == 'n');
    if (!letter) {
        const size_t sign = !e.empty() && (e[0] == '+' || e[0] == '-') ? 1 : 0;
        if (e.size() == sign) return std::nullopt;
        for (size_t k = sign; k < e.size(); ++k)
            if (!ascii_digit(e[k])) return std::nullopt;
    }
    std::string out;
    for (char c : e) out += superscript(c);
    return out;
}

// The exponent written after the "^" at s[at]: its raised form and the
// position after it, or nothing when that "^" is not an exponent to raise.
std::optional<std::pair<std::string, size_t>> exponent_at(std::string_view s, size_t at) {
    if (at == 0 || !exponent_base(s[at - 1])) return std::nullopt;
    const size_t j = at + 1;
    const auto char_at = [&s](size_t k) { return k < s.size() ? s[k] : '\0'; };
    if (char_at(j) == '{') {
        const size_t close = s.find('}', j + 1);
        if (close == std::string_view::npos) return std::nullopt;
        std::optional<std::string> r = raised(s.substr(j + 1, close - j - 1));
        if (!r) return std::nullopt;
        return std::make_pair(std::move(*r), close + 1);
    }
    size_t end = j;
    if (char_at(end) == '+' || char_at(end) == '-') ++end;
    const size_t digits = end;
    while (ascii_digit(char_at(end))) ++end;
    if (end > digits) {
        // A fractional exponent has no raised form: "x^0.5" stays.
        if (char_at(end) == '.' && ascii_digit(char_at(end + 1))) return std::nullopt;
    } else {
        // T or n standing alone, not the start of a word.
        const char next = char_at(j + 1);
        if (ascii_alnum(next) || next == '_' || next == '{' || next == '^') return std::nullopt;
        end = j + 1;
    }
    std::optional<std::string> r = raised(s.substr(j, end - j));
    if (!r) return std::nullopt;
    return std::make_pair(std::move(*r), end);
}

// The relation sign for the two characters at s[i], when they stand alone.
const char* relation_at(std::string_view s, size_t i) {
    if (i + 1 >= s.size() || s[i + 1] != '=') return nullptr;
    const char* sign = s[i] == '<' ? "\u2264" : s[i] == '>' ? "\u2265" : s[i] == '!' ? "\u2260" : nullptr;
    if (!sign) return nullptr;
    if (i > 0 && before_part(s[i - 1])) return nullptr;
    if (i + 2 < s.size() && after_part(s[i + 2])) return nullptr;
    return sign;
}

}  // namespace

std::string shown_notation(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 8);
    for (size_t i = 0; i < s.size();) {
        if (const char* sign = relation_at(s, i)) {
            out += sign;
            i += 2;
            continue;
        }
        if (s[i] == '^') {
            if (auto e = exponent_at(s, i)) {
                out += e->first;
                i = e->second;
                continue;
            }
        }
        out.push_back(s[i]);
        ++i;
    }
    return out;
}

}  // namespace qz::desktop
