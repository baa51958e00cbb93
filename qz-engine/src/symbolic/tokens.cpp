// Tokens of the expression language and number literals.
#include "symbolic/tokens.h"

#include <unicode/uchar.h>

#include <array>

#include "runtime/floatparse.h"
#include "text/utf8.h"

namespace qz::sym {

namespace {

// Stands for a byte that is not part of well-formed UTF-8: no rule takes it.
constexpr uint32_t kInvalidChar = 0xFFFFFFFFu;

// Works on code points so that the scanning rules can index whole characters. A malformed byte
// becomes one kInvalidChar and decoding resumes at the next byte, so bad input still moves forward
// and fails later in the tokenizer, unless it stands inside a comment or a string.
std::vector<uint32_t> decode_chars(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t len = utf8::sequence_length(s, i);
        if (len == 0) {
            out.push_back(kInvalidChar);
            ++i;
            continue;
        }
        const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
        uint32_t cp;
        switch (len) {
            case 1: cp = b(0); break;
            // The lead byte gives its low five bits and the next byte six: C2 B2 (the superscript
            // two) gives 0x02 << 6 | 0x32 = 0xB2.
            case 2: cp = ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu); break;
            case 3: cp = ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu); break;
            default:
                cp = ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
                break;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// The range is half open. Callers pass ranges of number or name characters only, so kInvalidChar
// never reaches utf8::append.
std::string encode_chars(const std::vector<uint32_t>& chars, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) utf8::append(out, chars[i]);
    return out;
}

bool is_ascii_letter(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(uint32_t c) { return c >= '0' && c <= '9'; }
bool is_alphabetic(uint32_t c) {
    // The range test comes first because UChar32 is signed: kInvalidChar would turn into a
    // negative code point.
    return c != kInvalidChar && c <= 0x10FFFF && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}
bool is_numeric(uint32_t c) {
    if (c == kInvalidChar || c > 0x10FFFF) return false;
    int8_t t = u_charType(static_cast<UChar32>(c));
    return t == U_DECIMAL_DIGIT_NUMBER || t == U_LETTER_NUMBER || t == U_OTHER_NUMBER;
}
// Digits and other numeric characters are left out here but allowed by name_continue, so x2 is one
// name while 2x starts as a number.
bool name_start(uint32_t c) { return is_ascii_letter(c) || c == '_' || (c >= 0xAA && is_alphabetic(c)); }
bool name_continue(uint32_t c) {
    return is_ascii_letter(c) || is_digit(c) || c == '_' || is_alphabetic(c) || is_numeric(c);
}
bool is_quote(uint32_t c) { return c == '"' || c == '\''; }

bool is_string_prefix(const std::vector<uint32_t>& chars, size_t from, size_t to) {
    if (to - from < 1 || to - from > 2) return false;
    for (size_t i = from; i < to; ++i) {
        switch (chars[i]) {
            case 'r': case 'R': case 'b': case 'B': case 'u': case 'U': case 'f': case 'F': break;
            default: return false;
        }
    }
    return true;
}

// The white space that a trailing line is trimmed of (that of str.strip()).
bool line_is_blank_or_comment(const std::vector<uint32_t>& chars, size_t from, size_t to) {
    size_t i = from;
    while (i < to && chars[i] != kInvalidChar && rt::is_unicode_space(chars[i])) ++i;
    // The end test must come first, because `to` may equal chars.size() and chars[i] would then
    // lie outside the vector.
    return i == to || chars[i] == '#';
}

// Reads a string literal whose opening quote stands at `pos`; returns the
// position after its closing quote, or nothing.
std::optional<size_t> scan_string(const std::vector<uint32_t>& chars, size_t pos) {
    const uint32_t q = chars[pos];
    const size_t n = chars.size();
    // Three quotes in a row open a triple-quoted string. An empty string such as "" fails this
    // test unless a third quote follows, and then closes at once in the loop further down.
    if (pos + 2 < n && chars[pos + 1] == q && chars[pos + 2] == q) {
        size_t i = pos + 3;
        while (i < n) {
            if (chars[i] == '\\') {
                // Skips the escaped character too, so an escaped quote does not close the string.
                // A backslash at the very end moves i past n, which ends the loop as unterminated.
                i += 2;
                continue;
            }
            if (chars[i] == q && i + 2 < n && chars[i + 1] == q && chars[i + 2] == q) return i + 3;
            ++i;
        }
        return std::nullopt;
    }
    size_t i = pos + 1;
    while (i < n) {
        uint32_t c = chars[i];
        if (c == '\\') {
            i += 2;
            continue;
        }
        // A bare line feed ends a single-quoted string without closing it. The triple-quoted
        // branch has no such test, so those strings may span lines.
        if (c == '\n') return std::nullopt;
        if (c == q) return i + 1;
        ++i;
    }
    return std::nullopt;
}

// The operator tables are tried from longest to shortest, so "**" is not split into two "*". A new
// operator belongs in the table of its length.
constexpr std::array<std::string_view, 5> kThreeCharOps = {"**=", "//=", ">>=", "<<=", "..."};
constexpr std::array<std::string_view, 19> kTwoCharOps = {"**", "//", "<<", ">>", "<=", ">=", "==",
                                                          "!=", "->", ":=", "+=", "-=", "*=", "/=",
                                                          "%=", "&=", "|=", "^=", "@="};
constexpr std::string_view kOneCharOps = "+-*/%@&|^~<>()[]{},:.;=";

// The length test keeps a long operator from reading past the end of the text.
bool chars_equal(const std::vector<uint32_t>& chars, size_t pos, std::string_view op) {
    if (pos + op.size() > chars.size()) return false;
    for (size_t k = 0; k < op.size(); ++k)
        if (chars[pos + k] != static_cast<unsigned char>(op[k])) return false;
    return true;
}

}  // namespace

// One pass over the decoded characters, where each branch consumes its token and restarts the
// loop. The order of branches matters: numbers come before operators so that ".5" is not split at
// the point, and string prefixes are checked before a name is stored. Empty text gives just the
// EndTok.
std::optional<std::vector<ExprToken>> tokenize_expression(std::string_view text) {
    const std::vector<uint32_t> chars = decode_chars(text);
    const size_t n = chars.size();
    std::vector<ExprToken> tokens;
    int64_t depth = 0;
    size_t pos = 0;
    while (pos < n) {
        const uint32_t c = chars[pos];
        if (c == '\t' || c == '\f' || c == ' ') {
            ++pos;
            continue;
        }
        if (c == '\n' || c == '\r') {
            // Depth counts open brackets, so a formula may continue on the next line while one of
            // them is open.
            if (depth > 0) {
                ++pos;
                continue;
            }
            // The expression ends here; what follows must be blank or comment lines.
            size_t line_start = pos;
            // Runs to n inclusive so that a last line without a line feed is checked as well.
            for (size_t i = pos; i <= n; ++i) {
                if (i == n || chars[i] == '\n') {
                    if (!line_is_blank_or_comment(chars, line_start, i)) return std::nullopt;
                    line_start = i + 1;
                }
            }
            // The remaining lines hold nothing to tokenize, so the scan stops here and goes on to
            // the final bracket check.
            pos = n;
            break;
        }
        if (c == '#') {
            while (pos < n && chars[pos] != '\n') ++pos;
            // The line feed itself is not consumed. The next round handles it, and so decides by
            // depth whether the expression ends.
            continue;
        }
        if (c == '\\') {
            if (pos + 1 < n && (chars[pos + 1] == '\r' || chars[pos + 1] == '\n')) {
                pos += 2;
                continue;
            }
            return std::nullopt;
        }
        if (is_digit(c) || (c == '.' && pos + 1 < n && is_digit(chars[pos + 1]))) {
            // Takes a generous run of characters and leaves the judgement to read_number_literal.
            // "2x" becomes a single number token, which that function refuses, so a product needs
            // its "*" before it gets here. The sign in "1e-3" is taken because it follows "e"; the
            // one in "1-3" is not.
            size_t end = pos + 1;
            while (end < n) {
                uint32_t d = chars[end];
                bool take = is_ascii_letter(d) || is_digit(d) || d == '.' || d == '_' ||
                            ((d == '+' || d == '-') && (chars[end - 1] == 'e' || chars[end - 1] == 'E'));
                if (!take) break;
                ++end;
            }
            tokens.push_back({TokKind::NumberTok, encode_chars(chars, pos, end)});
            pos = end;
            continue;
        }
        if (name_start(c)) {
            size_t end = pos + 1;
            while (end < n && name_continue(chars[end])) ++end;
            // The quote must follow directly: f"..." is one string token, while xf"..." gives the
            // name xf and then a string.
            if (end < n && is_quote(chars[end]) && is_string_prefix(chars, pos, end)) {
                auto after = scan_string(chars, end);
                if (!after) return std::nullopt;
                tokens.push_back({TokKind::StringTok, {}});
                pos = *after;
                continue;
            }
            tokens.push_back({TokKind::NameTok, encode_chars(chars, pos, end)});
            pos = end;
            continue;
        }
        if (is_quote(c)) {
            auto after = scan_string(chars, pos);
            if (!after) return std::nullopt;
            tokens.push_back({TokKind::StringTok, {}});
            pos = *after;
            continue;
        }
        std::string_view op;
        for (std::string_view o : kThreeCharOps)
            if (chars_equal(chars, pos, o)) op = o;
        if (op.empty())
            for (std::string_view o : kTwoCharOps)
                if (chars_equal(chars, pos, o)) op = o;
        // The limit of 0x80 must precede the cast to char, which would otherwise cut a larger code
        // point down to some unrelated ASCII character.
        if (op.empty() && c < 0x80 && kOneCharOps.find(static_cast<char>(c)) != std::string_view::npos)
            op = kOneCharOps.substr(kOneCharOps.find(static_cast<char>(c)), 1);
        if (op.empty()) return std::nullopt;
        if (op == "(" || op == "[" || op == "{") ++depth;
        if (op == ")" || op == "]" || op == "}") {
            // Failing at once on a closing bracket with no open one keeps ")(" from passing as
            // balanced at the end.
            if (--depth < 0) return std::nullopt;
        }
        tokens.push_back({TokKind::OpTok, std::string(op)});
        pos += op.size();
    }
    // A bracket still open at the end of the text fails here.
    if (depth != 0) return std::nullopt;
    tokens.push_back({TokKind::EndTok, {}});
    return tokens;
}

// Lowers the letters, removes valid underscores, then tries the integer form before the float
// form. Hexadecimal text such as 0x1f is refused, since x is no digit of a mantissa.
std::optional<NumberLiteral> read_number_literal(std::string_view token_text) {
    std::string text(token_text);
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (!text.empty() && text.back() == 'j') {
        if (!read_number_literal(std::string_view(text).substr(0, text.size() - 1))) return std::nullopt;
        NumberLiteral lit;
        lit.kind = NumberLiteral::Kind::Const;
        return lit;
    }
    const auto is_hex = [](char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'); };
    // Besides refusing these forms, this guarantees that text[i - 1] and text[i + 1] exist in the
    // loop below.
    if (text.empty() || text.front() == '_' || text.back() == '_') return std::nullopt;
    std::string body;
    body.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_') {
            // A doubled underscore fails because its neighbour is an underscore: 1_000 becomes
            // 1000, but 1__000 is refused.
            if (!is_hex(text[i - 1]) || !is_hex(text[i + 1])) return std::nullopt;
            continue;
        }
        body.push_back(text[i]);
    }
    const auto all_digits = [](std::string_view s) {
        for (char ch : s)
            if (ch < '0' || ch > '9') return false;
        return true;
    };
    if (all_digits(body)) {
        // 0 and 00 pass, 007 is refused. The rule covers integers only, so 007.5 goes on to the
        // float form.
        if (body.size() > 1 && body[0] == '0' && body.find_first_not_of('0') != std::string::npos) return std::nullopt;
        NumberLiteral lit;
        lit.kind = NumberLiteral::Kind::Int;
        lit.int_value.set_str(body, 10);
        return lit;
    }
    // Without an "e", epos is npos and the mantissa is the whole body.
    size_t epos = body.find('e');
    std::string_view mantissa = std::string_view(body).substr(0, epos);
    if (epos != std::string::npos) {
        std::string_view exponent = std::string_view(body).substr(epos + 1);
        if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.remove_prefix(1);
        if (exponent.empty() || !all_digits(exponent)) return std::nullopt;
    }
    // A mantissa needs at least one digit; "5." and ".5" both have one.
    if (mantissa.empty() || mantissa == ".") return std::nullopt;
    size_t points = 0;
    for (char ch : mantissa) {
        if (ch == '.') {
            ++points;
        } else if (ch < '0' || ch > '9') {
            return std::nullopt;
        }
    }
    // The tokenizer takes 1.2.3 as one token, and it is refused here.
    if (points > 1) return std::nullopt;
    // The shape is settled by now, so the parser sees only digits, a point and an exponent, never
    // words such as inf.
    auto value = rt::parse_float_text(body);
    if (!value) return std::nullopt;
    NumberLiteral lit;
    lit.kind = NumberLiteral::Kind::Float;
    lit.float_value = *value;
    return lit;
}

}  // namespace qz::sym
