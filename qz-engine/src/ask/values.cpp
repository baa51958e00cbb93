// Units after numbers, lenient number lists and value comparisons.
#include "ask/values.h"
#include "ask/vocabulary.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

namespace qz::ask {

namespace {

constexpr size_t kMaxListElements = 2000;
constexpr int kMaxListLevels = 3;

bool valid_list(const json::Value& v, int level) {
    if (!v.is_array() || level > kMaxListLevels || v.items().size() > kMaxListElements) return false;
    for (const auto& e : v.items()) {
        // Each element a number read whole (a list holding a number beyond or
        // below the double range, or one with more digits than a double keeps,
        // is not read), or a list.
        const auto d = e.is_number() ? e.as_double() : std::nullopt;
        if (d ? !reads_whole(e.number_text(), *d) : !valid_list(e, level + 1)) return false;
    }
    return true;
}

// The lenient list syntax from character `pos` (advanced past the closing
// bracket) at nesting depth `depth`; valid_list then checks its size.
std::optional<json::Value> lex_number_list(std::u32string_view t, size_t& pos, int depth) {
    if (depth > kMaxListLevels || pos >= t.size() || t[pos] != '[') return std::nullopt;
    ++pos;
    json::Value arr = json::Value::array();
    for (;;) {
        while (pos < t.size() && is_white_space(t[pos])) ++pos;
        if (pos >= t.size()) return std::nullopt;
        if (t[pos] == ']') {
            ++pos;
            return arr;
        }
        if (t[pos] == '[') {
            auto inner = lex_number_list(t, pos, depth + 1);
            if (!inner) return std::nullopt;
            arr.push_back(std::move(*inner));
        } else {
            const size_t start = pos;
            pos = std::min(t.find_first_not_of(U"0123456789+-.eE", pos), t.size());
            const std::string piece = encode_utf8(t.substr(start, pos - start));
            auto v = json::read_double(piece);
            if (pos == start || !v || !reads_whole(piece, *v)) return std::nullopt;
            arr.push_back(json::Value::number(*v));
        }
        // After an element: "," (then another element or "]"), or "]".
        while (pos < t.size() && is_white_space(t[pos])) ++pos;
        if (pos >= t.size() || (t[pos] != ',' && t[pos] != ']')) return std::nullopt;
        if (t[pos] == ',') ++pos;
    }
}

}  // namespace

bool numbers_close(double a, double b, double t) {
    if (!std::isfinite(a) || !std::isfinite(b)) return false;
    return std::fabs(a - b) <= t * std::max({std::fabs(a), std::fabs(b), 1e-300});
}

std::optional<core::Unit> unit_word(std::string_view lower) {
    static const json::Value& symbols = *vocabulary("unit names").find("symbols");
    if (lower.ends_with("s")) lower.remove_suffix(1);
    if (const json::Value* symbol = symbols.find(lower); symbol && symbol->is_string())
        if (auto u = core::parse_unit(symbol->str())) return *u;
    return std::nullopt;
}

std::optional<UnitReading> read_unit_after(const Tokens& tokens, size_t count, size_t at) {
    count = std::min(count, tokens.size());
    // A unit written as a word ("litres", "tonnes", "kilometres"): its
    // symbol read by the parser, the word kept as written.
    if (at + 1 < count && tokens[at + 1].kind == TokenKind::Word)
        if (auto u = unit_word(tokens[at + 1].lower)) return UnitReading{tokens[at + 1].text, 1, *u};
    std::optional<UnitReading> reading;
    std::string text;
    for (size_t i = 1; i <= 7 && at + i < count; ++i) {
        const Token& t = tokens[at + i];
        if ((i >= 2 && t.after_space) || t.kind == TokenKind::Group || (t.kind == TokenKind::Number && i == 1)) break;
        // The marks a unit opens with, and those it may go on with (a Symbol
        // is one character, or a number not read, which holds a digit).
        const std::string_view marks = i == 1 ? "%°" : "%°/^*()-";
        if (t.kind == TokenKind::Symbol && marks.find(t.text) == std::string_view::npos) break;
        text += t.text;
        if (std::string_view("(*-/^").find(text.back()) != std::string_view::npos) continue;
        if (auto u = core::parse_unit(text)) reading = UnitReading{text, i, *u};
    }
    return reading;
}

std::optional<json::Value> parse_number_list(std::string_view text) {
    std::u32string t = decode_utf8(trim_white(text));
    if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
        t.front() = '[';
        t.back() = ']';
    }
    std::optional<json::Value> v;
    if (auto parsed = json::parse_json_text(encode_utf8(t))) {
        v = std::move(*parsed);
    } else {
        size_t pos = 0;
        auto lexed = lex_number_list(t, pos, 0);
        if (lexed && pos == t.size()) v = std::move(*lexed);
    }
    if (!v || !valid_list(*v, 1)) return std::nullopt;
    return v;
}

std::optional<std::string> list_number_note(std::string_view text) {
    const std::u32string t = decode_utf8(text);
    // Each element: the text between brackets and commas outside quotes.
    size_t start = 0;
    bool quoted = false;
    for (size_t p = 0; p <= t.size(); ++p) {
        const char32_t c = p < t.size() ? t[p] : U',';
        if (quoted) {
            if (c == '\\') ++p;
            else if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') {
            quoted = true;
            continue;
        }
        if (std::u32string_view(U",[]()").find(c) == std::u32string_view::npos) continue;
        const std::string element = trim_white(encode_utf8(std::u32string_view(t).substr(start, p - start)));
        start = p + 1;
        // One number as the tokenizer reads it, or a number it cannot read
        // whole: nothing else is named ("x", "1 2" and words are not numbers).
        const Tokens tokens = tokenize_question(element);
        if (tokens.size() == 1 && is_unread_number(tokens[0])) return unread_number_note(tokens[0]);
    }
    return std::nullopt;
}

bool json_values_equal(const json::Value& a, const json::Value& b, double tolerance) {
    const auto equal = [&](const json::Value& x, const json::Value& y) { return json_values_equal(x, y, tolerance); };
    if (a.is_array() && b.is_array()) return std::ranges::equal(a.items(), b.items(), equal);
    const auto x = a.as_double(), y = b.as_double();
    return x && y && numbers_close(*x, *y, tolerance);
}

bool is_dimensionless(const core::Unit& u) {
    return std::ranges::all_of(u.dims, [](const auto& e) { return e.num == 0 && e.den == 1; });
}

bool is_symbol_word(const Token& t) {
    if (t.kind != TokenKind::Word || is_stop_word(t.lower)) return false;
    const std::u32string chars = decode_utf8(t.text);
    // ASCII capitals told without a library call: most words are ASCII.
    return chars.size() < 3 || std::any_of(chars.begin() + 1, chars.end(), [](char32_t c) {
               return (c >= 'A' && c <= 'Z') || (c >= 0x80 && u_isupper(static_cast<UChar32>(c)));
           });
}

bool is_name_word(const Token& t) {
    return t.kind == TokenKind::Word && t.text != t.lower && !is_stop_word(t.lower) &&
           t.text.substr(1) == t.lower.substr(1);
}

std::string remove_whitespace(std::string_view text) {
    std::u32string chars = decode_utf8(text);
    std::erase_if(chars, is_white_space);
    return encode_utf8(chars);
}

int list_depth(const json::Value& v) {
    if (!v.is_array()) return 0;
    return 1 + (v.items().empty() ? 0 : list_depth(v.items().front()));
}

}  // namespace qz::ask
