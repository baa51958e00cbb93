// The notation record texts are shown in: relation signs, raised exponents
// and the minus sign, as the typeset formulas write them. The window shows a
// capability's purpose, method, assumptions and meanings this way, and the
// figures write their titles and axis labels the same way, so that a label
// reads alike on the form and in the figure beside it. The records keep
// their ASCII; only the shown text changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qz::text {

namespace notation_detail {

inline bool ascii_digit(char c) { return c >= '0' && c <= '9'; }
inline bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool ascii_alnum(char c) { return ascii_digit(c) || ascii_letter(c); }
// The characters a relation sign must not follow, or be followed by, to
// stand alone (so that arrows and longer operators stay as written).
inline bool before_part(char c) { return c == '<' || c == '=' || c == '>' || c == '!' || c == '-'; }
inline bool after_part(char c) { return c == '<' || c == '=' || c == '>'; }

// What an exponent may be raised after: a letter, digit or closing bracket,
// a norm's "|", a prime, or any character outside ASCII (a Greek letter).
inline bool exponent_base(char c) {
    return ascii_alnum(c) || c == ')' || c == ']' || c == '}' || c == '|' || c == '\'' ||
           static_cast<unsigned char>(c) >= 0x80;
}

inline const char* superscript(char c) {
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
inline std::optional<std::string> raised(std::string_view e) {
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
inline std::optional<std::pair<std::string, size_t>> exponent_at(std::string_view s, size_t at) {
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
inline const char* relation_at(std::string_view s, size_t i) {
    if (i + 1 >= s.size() || s[i + 1] != '=') return nullptr;
    const char* sign = s[i] == '<' ? "\u2264" : s[i] == '>' ? "\u2265" : s[i] == '!' ? "\u2260" : nullptr;
    if (!sign) return nullptr;
    if (i > 0 && before_part(s[i - 1])) return nullptr;
    if (i + 2 < s.size() && after_part(s[i + 2])) return nullptr;
    return sign;
}

// Whether the "-" at s[i] is a formula's minus: standing alone between
// blanks ("1 - p"), or a sign directly before a letter at the start or after
// a blank, "(", "[", "=" or ";" ("= -Q", "(-b)"). A hyphen inside a word or
// a name ("non-negative", "A-B") and a sign before a number ("-1") stay.
inline bool minus_at(std::string_view s, size_t i) {
    const char before = i > 0 ? s[i - 1] : '\0';
    const char after = i + 1 < s.size() ? s[i + 1] : '\0';
    if (before == ' ' && after == ' ') return true;
    const bool opens = i == 0 || before == ' ' || before == '(' || before == '[' || before == '=' || before == ';';
    return opens && ascii_letter(after);
}

}  // namespace notation_detail

// The text with
//   ">=", "<=", "!="  as  "≥", "≤", "≠",
// each only where it stands alone: not after "<", "=", ">", "!" or "-" and
// not before "<", "=" or ">" ("<=>", "<==", ">>=", "!==", "->=" stay as
// they are; "x>=-1" becomes "x≥-1");
//   x^2, x^-1, x^{-1}, x^T, x^n  as  x², x⁻¹, x⁻¹, xᵀ, xⁿ:
// "^" after a letter, digit, closing bracket, "|" or "'" (or any character
// outside ASCII), followed by an optional sign and digits, or by one of the
// letters T and n standing alone, or by such an exponent in braces. Any
// other "^" stays, with what follows it: a caret after a blank or at the
// start, a fractional exponent ("x^0.5"), a word ("x^Tx", "2^nd") or braces
// holding anything else ("n^{w_j}"); and
//   "-" as the minus sign "−" where it is a formula's minus (see minus_at):
// "1 - p" as "1 − p", "x* = -Q^{-1} c" as "x* = −Q⁻¹ c".
inline std::string shown_notation(std::string_view s) {
    using namespace notation_detail;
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
        if (s[i] == '-' && minus_at(s, i)) {
            out += "\u2212";
            ++i;
            continue;
        }
        out.push_back(s[i]);
        ++i;
    }
    return out;
}

}  // namespace qz::text
