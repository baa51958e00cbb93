// Float text reader; see floatparse.h.
#include "runtime/floatparse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace qz::rt {

bool is_unicode_space(uint32_t cp) {
    if (cp <= 0x20) return cp == 0x20 || (cp >= 0x09 && cp <= 0x0D) || (cp >= 0x1C && cp <= 0x1F);
    switch (cp) {
        case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F:
        case 0x3000:
            return true;
        default: return cp >= 0x2000 && cp <= 0x200A;
    }
}

namespace {

// Decodes the code point starting at s[i] (i < s.size()); returns its byte
// length in len. Malformed bytes count as one non-space unit.
uint32_t decode_at(std::string_view s, size_t i, size_t& len) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    // The number of continuation bytes that the lead byte announces; 99 marks a byte that cannot
    // start a sequence.
    size_t need = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 99;
    if (need == 0 || need == 99 || i + need >= s.size()) {
        len = 1;
        return need == 0 ? c : 0xFFFD;
    }
    // Keeps the payload bits of the lead byte: five, four or three for need 1, 2 or 3. E3 80 80
    // starts as 3 and becomes 0x3000 after two shifts by six.
    uint32_t cp = c & (0x3F >> need);
    for (size_t k = 1; k <= need; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            len = 1;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    len = need + 1;
    return cp;
}

// Start of the code point that ends just before byte j (j > 0).
size_t prev_start(std::string_view s, size_t j) {
    // Steps back over at most three continuation bytes. The result is only a candidate, which the
    // caller confirms by decoding forward from it.
    size_t i = j - 1;
    while (i > 0 && j - i < 4 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

// Only a is folded, and only in ASCII, so b must be given in lower case.
bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i]) return false;
    }
    return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view trim_unicode_space(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        size_t len = 1;
        if (!is_unicode_space(decode_at(s, i, len))) break;
        i += len;
    }
    size_t j = s.size();
    while (j > i) {
        size_t st = prev_start(s, j);
        // Stepping back can enter what the first loop removed: in C2 A0 80 the no-break space is
        // gone and i is 2, yet prev_start(s, 3) gives 0.
        if (st < i) st = i;
        size_t len = 1;
        uint32_t cp = decode_at(s, st, len);
        // The decoded character must end exactly at j; otherwise a space followed by a stray byte
        // 80 would take that byte away with it.
        if (st + len != j || !is_unicode_space(cp)) break;
        j = st;
    }
    return s.substr(i, j - i);
}

std::optional<double> parse_float_text(std::string_view text) {
    std::string_view s = trim_unicode_space(text);
    if (s.empty()) return std::nullopt;
    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // The words are matched before the character loop, which refuses their letters.
    if (iequals(s, "inf") || iequals(s, "infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (iequals(s, "nan")) return std::numeric_limits<double>::quiet_NaN();
    if (s.empty()) return std::nullopt;

    // Drop the underscores that stand between two digits; any other is an error.
    std::string body;
    body.reserve(s.size());
    bool any_digit = false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '_') {
            // Neighbours are looked up in s, not in body, so "1_000" passes while "_1", "1_" and
            // "1__0" fail.
            if (i == 0 || i + 1 >= s.size() || !is_digit(s[i - 1]) || !is_digit(s[i + 1])) return std::nullopt;
            continue;
        }
        if (is_digit(c)) {
            any_digit = true;
        } else if (c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-') {
            return std::nullopt;
        }
        body.push_back(c);
    }
    if (!any_digit) return std::nullopt;
    char first = body[0];
    // from_chars accepts a leading minus itself, so without this test "--5" would be read as 5.
    if (first == 'e' || first == 'E' || first == '+' || first == '-') return std::nullopt;

    double value = 0.0;
    const char* begin = body.data();
    const char* end = begin + body.size();
    auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    // Text left over means a malformed number, such as "1.2.3" or "1e".
    if (ptr != end) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Beyond the double range one way or the other: find the decimal
        // exponent of the leading non-zero digit to tell overflow from underflow.
        size_t epos = body.find_first_of("eE");
        std::string_view mant = std::string_view(body).substr(0, epos);
        int64_t exp10 = 0;
        if (epos != std::string::npos) {
            size_t k = epos + 1;
            bool eneg = false;
            if (k < body.size() && (body[k] == '+' || body[k] == '-')) eneg = body[k++] == '-';
            for (; k < body.size(); ++k) {
                // The exponent stops growing once it reaches 100000000, so a long run of digits
                // cannot overflow it.
                if (exp10 < 100000000) exp10 = exp10 * 10 + (body[k] - '0');
            }
            if (eneg) exp10 = -exp10;
        }
        size_t point = mant.find('.');
        if (point == std::string_view::npos) point = mant.size();
        size_t lead = mant.find_first_of("123456789");
        if (lead == std::string_view::npos) {
            value = 0.0;
        } else {
            // Writes the mantissa as 0.d... x 10^pos: 1.5 gives pos 1 and 0.001 gives -2. For
            // 1e400 the sum below is 401, hence infinity; for 0.001e-400 it is -402, hence zero.
            // Only the sign matters, as a result near 1 is never out of range.
            int64_t pos = lead < point ? static_cast<int64_t>(point - lead) : -static_cast<int64_t>(lead - point - 1);
            value = exp10 + pos > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        }
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    // Applied last, so "-0" and a negative underflow both give -0.0.
    return negative ? -value : value;
}

}  // namespace qz::rt
