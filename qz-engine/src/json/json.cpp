/*
 * Reads JSON text into Value trees and writes them back, keeping each number as text so that it is
 * converted only when a caller asks for an integer or a double. Reading is a recursive descent
 * over one string view: a parse step that fails records a message with its line and column and
 * returns false, and its callers hand that false up to run(). An optional filter can drop array
 * items while they are read, which keeps unwanted items out of the tree. Compact and indented
 * output share one recursive function, which copies number texts unchanged.
 */
#include "text/utf8.h"
#include "json/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>
#include <unordered_set>

namespace qz::json {

// ---------------------------------------------------------------------------
// Builders and readings
// ---------------------------------------------------------------------------

Value Value::boolean(bool b) {
    Value v;
    v.v_ = b;
    return v;
}

Value Value::number(double d) {
    // JSON has no text for infinity or NaN, so both become null.
    if (!std::isfinite(d)) return Value();
    return number_text(double_repr(d));
}

// The integer builders format the digits directly. Going through a double would round values above
// 2^53, such as 9007199254740993.
Value Value::number(int64_t i) {
    Value v;
    v.v_ = Number{std::to_string(i)};
    return v;
}

Value Value::number(uint64_t u) {
    Value v;
    v.v_ = Number{std::to_string(u)};
    return v;
}

Value Value::number_text(std::string text) {
    Value v;
    // A text outside the JSON grammar, such as "+1", "01" or ".5", leaves the value null. Callers
    // that must tell this apart have to check the type of the result.
    if (is_number_text(text)) v.v_ = Number{std::move(text)};
    return v;
}

Value Value::string(std::string s) {
    Value v;
    v.v_ = std::move(s);
    return v;
}

Value Value::array(Array items) {
    Value v;
    v.v_ = std::move(items);
    return v;
}

Value Value::object(Object members) {
    Value v;
    v.v_ = std::move(members);
    return v;
}

namespace {

bool all_digits(std::string_view s) {
    // Refusing the empty text makes a lone "-" fail in the callers, which strip the sign first.
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// Accepts only texts written as plain integers, so "3.0" and "1e2" give nothing although their
// values are whole. An integer outside the int64_t range gives nothing as well.
std::optional<int64_t> Value::as_int64() const {
    const std::string* t = if_number_text();
    if (!t) return std::nullopt;
    std::string_view s = *t;
    std::string_view digits = s.substr(!s.empty() && s[0] == '-' ? 1 : 0);
    if (!all_digits(digits)) return std::nullopt;
    int64_t out = 0;
    // The sign was cut off only for the digit check. from_chars reads the text with its minus, so
    // the lowest int64_t value is reached without overflow.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return out;
}

std::optional<uint64_t> Value::as_count() const {
    const std::string* t = if_number_text();
    if (!t) return std::nullopt;
    std::string_view s = *t;
    // from_chars does not accept a plus sign, so it is removed first. A minus sign fails the digit
    // check, which refuses "-0" too.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (!all_digits(s)) return std::nullopt;
    uint64_t out = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return out;
}

// A number too large for a double reads as infinity and one too small as zero, not as nothing.
// Callers that need a finite value must test for it.
std::optional<double> Value::as_double() const {
    const std::string* t = if_number_text();
    if (!t) return std::nullopt;
    return read_double(*t);
}

// Returns the digits without any limit of size, for integers that fit neither 64-bit type.
std::optional<std::string> Value::integer_text() const {
    const std::string* t = if_number_text();
    if (!t) return std::nullopt;
    std::string_view s = *t;
    if (!all_digits(s.substr(!s.empty() && s[0] == '-' ? 1 : 0))) return std::nullopt;
    return *t;
}

// Searches the members in order and returns the first match, or null when the value is not an
// object. The pointer refers into the member list, so adding members can invalidate it.
const Value* Value::find(std::string_view key) const {
    const Object* o = if_object();
    if (!o) return nullptr;
    for (const auto& m : *o)
        if (m.first == key) return &m.second;
    return nullptr;
}

Value* Value::find(std::string_view key) {
    // Casting const away is valid because this overload is called only on a non-const object.
    return const_cast<Value*>(static_cast<const Value*>(this)->find(key));
}

// Appends without looking for the key, so it can create a duplicate, of which find() sees only the
// first. Use set() when the key may already be there.
void Value::add(std::string key, Value v) { members().emplace_back(std::move(key), std::move(v)); }

// Replaces the value in place, so an existing member keeps its position in the output; a new key
// goes to the end.
void Value::set(std::string key, Value v) {
    for (auto& m : members()) {
        if (m.first == key) {
            m.second = std::move(v);
            return;
        }
    }
    add(std::move(key), std::move(v));
}

void Value::push_back(Value v) { items().push_back(std::move(v)); }

// ---------------------------------------------------------------------------
// Number texts
// ---------------------------------------------------------------------------

bool is_number_text(std::string_view s) {
    // Walks the JSON number grammar once from the left. "-0.5e+3" passes, while "", "-", "1." and
    // "1e" fail for lack of digits.
    size_t i = 0, n = s.size();
    if (i < n && s[i] == '-') ++i;
    if (i >= n) return false;
    // A leading zero ends the integer part, so "01" stops at the 1 and fails the final test that
    // the whole text was used.
    if (s[i] == '0') {
        ++i;
    } else if (s[i] >= '1' && s[i] <= '9') {
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
    } else {
        return false;
    }
    if (i < n && s[i] == '.') {
        ++i;
        size_t start = i;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
        if (i == start) return false;
    }
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        size_t start = i;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
        if (i == start) return false;
    }
    return i == n;
}

std::string double_repr(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
    // Zero is answered here so that its sign survives as "-0.0".
    if (d == 0) return std::signbit(d) ? "-0.0" : "0.0";
    char buf[64];
    // Without a precision argument to_chars yields the shortest text that round-trips, and the
    // scientific form puts the digits and the exponent in known places.
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<size_t>(r.ptr - buf));
    bool neg = false;
    if (sci[0] == '-') {
        neg = true;
        sci.remove_prefix(1);
    }
    size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    int exp10 = 0;
    std::string_view es = sci.substr(e + 1);
    // from_chars would stop at the plus sign and leave the exponent at 0; a minus sign it reads
    // itself.
    if (!es.empty() && es[0] == '+') es.remove_prefix(1);
    std::from_chars(es.data(), es.data() + es.size(), exp10);
    int decpt = exp10 + 1;  // digits d1d2... represent 0.d1d2... * 10^decpt
    std::string out = neg ? "-" : "";
    if (decpt > -4 && decpt <= 16) {
        // The value is below 0.1 or has no integer digits: 0.0012 has the digits "12" and decpt
        // -2, which gives "0." + "00" + "12".
        if (decpt <= 0) {
            out += "0.";
            out.append(static_cast<size_t>(-decpt), '0');
            out += digits;
        } else if (static_cast<int>(digits.size()) <= decpt) {
            // A whole number is padded with zeros: 1200 has the digits "12" and decpt 4, which
            // gives "1200.0".
            out += digits;
            out.append(static_cast<size_t>(decpt) - digits.size(), '0');
            out += ".0";
        } else {
            // The point falls inside the digits: 12.5 has the digits "125" and decpt 2.
            out += digits.substr(0, static_cast<size_t>(decpt));
            out += '.';
            out += digits.substr(static_cast<size_t>(decpt));
        }
    } else {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        // The exponent counts from the first digit, which now stands before the point, hence decpt
        // - 1. It is written with a sign and at least two digits, as in "1.5e-07".
        int x = decpt - 1;
        char eb[16];
        std::snprintf(eb, sizeof eb, "e%c%02d", x < 0 ? '-' : '+', x < 0 ? -x : x);
        out += eb;
    }
    return out;
}

// Accepts more than the JSON grammar: a leading plus, leading zeros, ".5" and "5." all read.
// Spaces, hexadecimal forms and words such as "inf" give nothing, because the text is checked here
// before from_chars sees it.
std::optional<double> read_double(std::string_view s) {
    bool neg = false;
    std::string_view body = s;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        neg = body[0] == '-';
        body.remove_prefix(1);
    }
    // Validate the decimal form and find where the first non-zero digit
    // lies, to tell overflow from underflow when the reading is out of range.
    size_t i = 0, n = body.size();
    size_t int_digits = 0, frac_digits = 0;
    // The lowest long long stands for "no non-zero digit found".
    long long first_nonzero_pos = std::numeric_limits<long long>::min();  // power of ten of it
    while (i < n && body[i] >= '0' && body[i] <= '9') ++i, ++int_digits;
    size_t frac_start = i;
    if (i < n && body[i] == '.') {
        ++i;
        frac_start = i;
        while (i < n && body[i] >= '0' && body[i] <= '9') ++i, ++frac_digits;
    }
    if (int_digits + frac_digits == 0) return std::nullopt;
    long long exp10 = 0;
    if (i < n && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        bool eneg = false;
        if (i < n && (body[i] == '+' || body[i] == '-')) eneg = body[i++] == '-';
        size_t start = i;
        while (i < n && body[i] >= '0' && body[i] <= '9') {
            // The exponent stops growing once it reaches a billion, so a long run of exponent
            // digits cannot overflow. Such an exponent is far outside the range of a double
            // already.
            if (exp10 < 1000000000LL) exp10 = exp10 * 10 + (body[i] - '0');
            ++i;
        }
        if (i == start) return std::nullopt;
        if (eneg) exp10 = -exp10;
    }
    if (i != n) return std::nullopt;
    for (size_t k = 0; k < int_digits; ++k) {
        if (body[k] != '0') {
            // In "250" the first digit stands for hundreds, which gives 3 - 0 - 1 = 2. In the
            // fraction loop below, "0.004" gives -3.
            first_nonzero_pos = static_cast<long long>(int_digits - k) - 1;
            break;
        }
    }
    if (first_nonzero_pos == std::numeric_limits<long long>::min()) {
        for (size_t k = 0; k < frac_digits; ++k) {
            if (body[frac_start + k] != '0') {
                first_nonzero_pos = -static_cast<long long>(k) - 1;
                break;
            }
        }
    }
    double sign = neg ? -1.0 : 1.0;
    // A mantissa of zeros is zero whatever its exponent, so "-0e999" ends here as -0.0.
    if (first_nonzero_pos == std::numeric_limits<long long>::min()) return sign * 0.0;
    double out = 0;
    // The body is read without its sign, since from_chars refuses a plus, and the sign is
    // multiplied in afterwards.
    auto r = std::from_chars(body.data(), body.data() + body.size(), out);
    if (r.ec == std::errc() && r.ptr == body.data() + body.size()) return sign * out;
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars reports overflow and underflow with the same error and leaves `out` unset.
        // The magnitude tells them apart: "1e400" gives 400 and becomes infinity, "0.001e-400"
        // gives -403 and becomes zero. Comparing with 0 is enough, because only magnitudes in the
        // hundreds get here.
        long long mag = first_nonzero_pos + exp10;
        if (mag > 0) return sign * std::numeric_limits<double>::infinity();
        return sign * 0.0;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Reader
// ---------------------------------------------------------------------------

namespace {

// Each nested array or object uses several stack frames, so this bounds the stack a text can take.
// 128 levels are read and the 129th fails.
constexpr int kMaxDepth = 128;

// Reads one text once. The view and the filter are borrowed and must outlive run(); the resulting
// Value owns copies of its strings. After a parse function returns false the position and path are
// left as they were, so reading cannot resume.
class Reader {
public:
    explicit Reader(std::string_view t, ReadFilter* filter = nullptr) : t_(t), filter_(filter) {}

    Expected<Value> run() {
        skip_ws();
        Value v;
        if (!parse_value(v, 0)) return Expected<Value>::failure(std::move(err_));
        skip_ws();
        // Only white space may follow the value, so "1 2" fails at the 2.
        if (pos_ < t_.size()) {
            fail_here("trailing characters");
            return Expected<Value>::failure(std::move(err_));
        }
        return v;
    }

private:
    std::string_view t_;
    ReadFilter* filter_ = nullptr;
    // Member names from the root while every step is an object member; the
    // filter sees arrays on such paths only.
    std::vector<std::string> path_;
    // False inside any array. Objects found there leave path_ alone, so it holds only names that
    // lead from the root through objects.
    bool on_path_ = true;
    size_t pos_ = 0;
    std::string err_;

    // Line and column (1-based, columns in bytes) of byte offset `at`.
    void fail_at(size_t at, const std::string& what) {
        // Lines are counted only when an error occurs, by scanning again from the start, so normal
        // reading carries no line counter. At the end of the text the column is that of the last
        // character: "[1" reports column 2.
        size_t line = 1, col = 0;
        size_t end = at < t_.size() ? at : t_.size();
        for (size_t i = 0; i < end; ++i) {
            if (t_[i] == '\n') {
                ++line;
                col = 0;
            } else {
                ++col;
            }
        }
        if (at < t_.size()) ++col;  // the offending character itself
        err_ = what + " at line " + std::to_string(line) + " column " + std::to_string(col);
    }
    void fail_here(const std::string& what) { fail_at(pos_, what); }
    // Reports at the end of the text wherever pos_ stands, and returns false so that callers can
    // return its result directly.
    bool fail_eof(const std::string& what) {
        fail_at(t_.size(), what);
        return false;
    }

    bool at_end() const { return pos_ >= t_.size(); }
    // Does no bounds check, so callers must test at_end() first.
    char peek() const { return t_[pos_]; }

    void skip_ws() {
        while (pos_ < t_.size()) {
            char c = t_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
                ++pos_;
            else
                break;
        }
    }

    // Expects white space to be skipped already, and leaves pos_ just behind the value on success.
    // `out` is assigned only on success.
    bool parse_value(Value& out, int depth) {
        if (at_end()) return fail_eof("EOF while parsing a value");
        char c = peek();
        switch (c) {
            case 'n': return parse_literal("null", Value(), out);
            case 't': return parse_literal("true", Value::boolean(true), out);
            case 'f': return parse_literal("false", Value::boolean(false), out);
            case '"': {
                std::string s;
                if (!parse_string(s)) return false;
                out = Value::string(std::move(s));
                return true;
            }
            case '[': return parse_array(out, depth + 1);
            case '{': return parse_object(out, depth + 1);
            default:
                if (c == '-' || (c >= '0' && c <= '9')) return parse_number(out);
                fail_here("expected value");
                return false;
        }
    }

    bool parse_literal(std::string_view word, Value v, Value& out) {
        for (size_t i = 0; i < word.size(); ++i) {
            // A text that breaks off inside the word, such as "tru", is reported as ended too
            // early rather than as a wrong word. What follows the word is left to the caller, so
            // "nullx" fails on the x.
            if (pos_ + i >= t_.size()) return fail_eof("EOF while parsing a value");
            if (t_[pos_ + i] != word[i]) {
                fail_at(pos_ + i, "expected ident");
                return false;
            }
        }
        pos_ += word.size();
        out = std::move(v);
        return true;
    }

    bool is_digit(size_t at) const { return at < t_.size() && t_[at] >= '0' && t_[at] <= '9'; }

    // Follows the same grammar as is_number_text, and the two must stay in step: number_text turns
    // a text it refuses into null without an error.
    bool parse_number(Value& out) {
        size_t start = pos_;
        if (peek() == '-') ++pos_;
        if (at_end()) return fail_eof("EOF while parsing a value");
        if (peek() == '0') {
            ++pos_;
            if (is_digit(pos_)) {
                fail_here("invalid number");
                return false;
            }
        } else if (is_digit(pos_)) {
            while (is_digit(pos_)) ++pos_;
        } else {
            fail_here("invalid number");
            return false;
        }
        if (!at_end() && peek() == '.') {
            ++pos_;
            if (!is_digit(pos_)) {
                // Separates a text that breaks off, like "1.", from one with a wrong character,
                // like "1.x".
                if (at_end()) return fail_eof("EOF while parsing a value");
                fail_here("invalid number");
                return false;
            }
            while (is_digit(pos_)) ++pos_;
        }
        if (!at_end() && (peek() == 'e' || peek() == 'E')) {
            ++pos_;
            if (!at_end() && (peek() == '+' || peek() == '-')) ++pos_;
            if (!is_digit(pos_)) {
                if (at_end()) return fail_eof("EOF while parsing a value");
                fail_here("invalid number");
                return false;
            }
            while (is_digit(pos_)) ++pos_;
        }
        out = Value::number_text(std::string(t_.substr(start, pos_ - start)));
        return true;
    }

    // Reads four hex digits at pos_.
    bool read_hex4(uint32_t& out) {
        // On success pos_ stands behind the fourth digit; on a bad digit it stays on that digit,
        // so the error points at it.
        out = 0;
        for (int i = 0; i < 4; ++i) {
            if (at_end()) return fail_eof("EOF while parsing a string");
            char c = peek();
            uint32_t d;
            if (c >= '0' && c <= '9')
                d = static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                d = static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                d = static_cast<uint32_t>(c - 'A' + 10);
            else {
                fail_here("invalid escape");
                return false;
            }
            out = out * 16 + d;
            ++pos_;
        }
        return true;
    }

    // Length of the valid UTF-8 sequence at pos_, or 0.
    size_t utf8_len() const {
        auto b = [&](size_t k) -> unsigned {
            // Past the end this yields 0, which is not a continuation byte, so a sequence cut off
            // by the end of the text counts as invalid.
            return pos_ + k < t_.size() ? static_cast<unsigned char>(t_[pos_ + k]) : 0u;
        };
        auto cont = [&](size_t k) { return (b(k) & 0xC0) == 0x80; };
        unsigned c = b(0);
        if (c < 0x80) return 1;
        // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
        if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
        if (c >= 0xE0 && c <= 0xEF) {
            if (!cont(1) || !cont(2)) return 0;
            if (c == 0xE0 && b(1) < 0xA0) return 0;  // overlong
            if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogate
            return 3;
        }
        if (c >= 0xF0 && c <= 0xF4) {
            if (!cont(1) || !cont(2) || !cont(3)) return 0;
            // F0 followed by less than 90 would be overlong, and F4 followed by 90 or more would
            // lie above U+10FFFF.
            if (c == 0xF0 && b(1) < 0x90) return 0;
            if (c == 0xF4 && b(1) >= 0x90) return 0;
            return 4;
        }
        return 0;
    }

    // Appends the decoded text to `s`, so callers pass an empty string. pos_ must stand on the
    // opening quote and ends up behind the closing one.
    bool parse_string(std::string& s) {
        ++pos_;  // opening quote
        while (true) {
            if (at_end()) return fail_eof("EOF while parsing a string");
            char c = peek();
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c == '\\') {
                ++pos_;
                if (at_end()) return fail_eof("EOF while parsing a string");
                char e = peek();
                // pos_ moves past the escape letter before the switch, so the errors about that
                // letter use pos_ - 1.
                ++pos_;
                switch (e) {
                    case '"': s += '"'; break;
                    case '\\': s += '\\'; break;
                    case '/': s += '/'; break;
                    case 'b': s += '\b'; break;
                    case 'f': s += '\f'; break;
                    case 'n': s += '\n'; break;
                    case 'r': s += '\r'; break;
                    case 't': s += '\t'; break;
                    case 'u': {
                        uint32_t cp;
                        if (!read_hex4(cp)) return false;
                        if (cp >= 0xDC00 && cp <= 0xDFFF) {
                            fail_at(pos_ - 1, "lone trailing surrogate in hex escape");
                            return false;
                        }
                        if (cp >= 0xD800 && cp <= 0xDBFF) {
                            if (pos_ + 1 >= t_.size() || t_[pos_] != '\\' || t_[pos_ + 1] != 'u') {
                                if (pos_ + 1 >= t_.size() && pos_ < t_.size() && t_[pos_] == '\\')
                                    return fail_eof("EOF while parsing a string");
                                if (at_end()) return fail_eof("EOF while parsing a string");
                                fail_here("unexpected end of hex escape");
                                return false;
                            }
                            pos_ += 2;
                            uint32_t lo;
                            if (!read_hex4(lo)) return false;
                            if (lo < 0xDC00 || lo > 0xDFFF) {
                                fail_at(pos_ - 1, "lone leading surrogate in hex escape");
                                return false;
                            }
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                        }
                        utf8::append(s, cp);
                        break;
                    }
                    default:
                        fail_at(pos_ - 1, "invalid escape");
                        return false;
                }
                continue;
            }
            // The cast matters where char is signed: bytes from 0x80 up would be negative there
            // and be taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                fail_here("control character (\\u0000-\\u001F) found while parsing a string");
                return false;
            }
            size_t len = utf8_len();
            if (len == 0) {
                fail_here("invalid unicode code point");
                return false;
            }
            // Bytes are copied one whole valid sequence at a time, so a string taken from the text
            // holds no broken UTF-8.
            s.append(t_.substr(pos_, len));
            pos_ += len;
        }
    }

    bool parse_array(Value& out, int depth) {
        if (depth > kMaxDepth) {
            fail_here("recursion limit exceeded");
            return false;
        }
        ++pos_;  // [
        Array items;
        // Items are off the member path; the filter applies to this array
        // only when it is itself the value of a member on the path.
        const bool filtered = filter_ && on_path_ && !path_.empty();
        // The flag is cleared while the items are read and put back by finish(). The failing
        // returns skip that, which does no harm because a failure ends the whole read.
        const bool was_on_path = on_path_;
        on_path_ = false;
        // Counts all items, dropped ones included, so the filter receives each item's position in
        // the source text.
        size_t read = 0;
        auto finish = [&] {
            on_path_ = was_on_path;
            // Reports how many items were read and how many were kept. An empty array on the path
            // is reported too, with 0 and 0.
            if (filtered) filter_->done(path_, read, items.size());
            out = Value::array(std::move(items));
            return true;
        };
        skip_ws();
        if (at_end()) return fail_eof("EOF while parsing a list");
        if (peek() == ']') {
            ++pos_;
            return finish();
        }
        while (true) {
            Value item;
            if (!parse_value(item, depth)) return false;
            // The item is fully parsed before the filter decides, so a syntax error in an item
            // that would be dropped still fails the read.
            if (!filtered || filter_->keep(path_, read, item)) items.push_back(std::move(item));
            ++read;
            skip_ws();
            if (at_end()) return fail_eof("EOF while parsing a list");
            char c = peek();
            if (c == ',') {
                ++pos_;
                skip_ws();
                if (at_end()) return fail_eof("EOF while parsing a value");
                if (peek() == ']') {
                    fail_here("trailing comma");
                    return false;
                }
                continue;
            }
            if (c == ']') {
                ++pos_;
                return finish();
            }
            fail_here("expected `,` or `]`");
            return false;
        }
    }

    // The 17th key is the first to use the hash set, so an object of up to 16 members does not
    // build one.
    static constexpr size_t kLinearKeyScan = 16;

    bool parse_object(Value& out, int depth) {
        if (depth > kMaxDepth) {
            fail_here("recursion limit exceeded");
            return false;
        }
        ++pos_;  // {
        Object members;
        std::unordered_set<std::string> seen;
        skip_ws();
        if (at_end()) return fail_eof("EOF while parsing an object");
        if (peek() == '}') {
            ++pos_;
            out = Value::object(std::move(members));
            return true;
        }
        while (true) {
            if (at_end()) return fail_eof("EOF while parsing an object");
            if (peek() != '"') {
                // An empty object was handled before the loop, so a closing brace here can only
                // follow a comma.
                fail_here(peek() == '}' ? "trailing comma" : "key must be a string");
                return false;
            }
            // Kept so that a duplicate is reported at the key's opening quote and not behind the
            // key.
            size_t key_pos = pos_;
            std::string key;
            if (!parse_string(key)) return false;
            // Small objects compare keys directly; larger ones keep a hash
            // set of the keys seen, so duplicate detection stays linear.
            bool duplicate = false;
            if (members.size() < kLinearKeyScan) {
                for (const auto& m : members) duplicate = duplicate || m.first == key;
            } else {
                // The set is filled with the earlier keys once, on first use. From then on the
                // insert below both tests a key and records it.
                if (seen.empty())
                    for (const auto& m : members) seen.insert(m.first);
                duplicate = !seen.insert(key).second;
            }
            if (duplicate) {
                fail_at(key_pos, "duplicate key " + quote_json_string(key));
                return false;
            }
            skip_ws();
            if (at_end()) return fail_eof("EOF while parsing an object");
            if (peek() != ':') {
                fail_here("expected `:`");
                return false;
            }
            ++pos_;
            skip_ws();
            Value v;
            // The key is copied because it is still needed for the member itself. An array
            // restores on_path_ when it succeeds, so the push and the pop match.
            if (on_path_) path_.push_back(key);
            bool parsed = parse_value(v, depth);
            if (on_path_) path_.pop_back();
            if (!parsed) return false;
            members.emplace_back(std::move(key), std::move(v));
            skip_ws();
            if (at_end()) return fail_eof("EOF while parsing an object");
            char c = peek();
            if (c == ',') {
                ++pos_;
                skip_ws();
                continue;
            }
            if (c == '}') {
                ++pos_;
                out = Value::object(std::move(members));
                return true;
            }
            fail_here("expected `,` or `}`");
            return false;
        }
    }
};

}  // namespace

Expected<Value> parse_json_text(std::string_view text) { return Reader(text).run(); }

// The filter is called while reading goes on, so it may have seen arrays before an error further
// on makes the whole read fail.
Expected<Value> parse_json_text(std::string_view text, ReadFilter& filter) { return Reader(text, &filter).run(); }

// ---------------------------------------------------------------------------
// Writer
// ---------------------------------------------------------------------------

void write_json_string(std::string_view s, std::string& out) {
    // Appends to `out` with the quotes included. Bytes from 0x20 up, apart from the quote and the
    // backslash, are copied as they are, so UTF-8 stays unescaped and is not checked.
    out += '"';
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    // The escape takes six characters and the closing zero, which fits the eight
                    // bytes.
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

std::string quote_json_string(std::string_view s) {
    std::string out;
    write_json_string(s, out);
    return out;
}

namespace {

// Writes one value at nesting depth `level`; a negative indent selects the compact form without
// line breaks or spaces. Recursion follows the depth of the tree, which is limited for values that
// were read but not for values built in code.
void write_value(const Value& v, std::string& out, int indent, int level) {
    auto newline = [&](int lv) {
        if (indent < 0) return;
        out += '\n';
        out.append(static_cast<size_t>(indent * lv), ' ');
    };
    switch (v.type()) {
        case Type::Null: out += "null"; break;
        case Type::Bool: out += v.as_bool() ? "true" : "false"; break;
        case Type::Number: out += v.number_text(); break;
        case Type::String: write_json_string(v.str(), out); break;
        case Type::Array: {
            const Array& a = v.items();
            out += '[';
            for (size_t i = 0; i < a.size(); ++i) {
                if (i) out += ',';
                newline(level + 1);
                write_value(a[i], out, indent, level + 1);
            }
            // The closing bracket goes on its own line at the depth of the container. An empty
            // container skips this and stays "[]" or "{}" in the indented form too.
            if (!a.empty()) newline(level);
            out += ']';
            break;
        }
        case Type::Object: {
            const Object& o = v.members();
            out += '{';
            for (size_t i = 0; i < o.size(); ++i) {
                if (i) out += ',';
                newline(level + 1);
                write_json_string(o[i].first, out);
                out += indent < 0 ? ":" : ": ";
                write_value(o[i].second, out, indent, level + 1);
            }
            if (!o.empty()) newline(level);
            out += '}';
            break;
        }
    }
}

}  // namespace

// Appends to `out` without clearing it, so several values can be written into one buffer.
void write_json(const Value& v, std::string& out) { write_value(v, out, -1, 0); }

std::string write_json(const Value& v) {
    std::string out;
    write_json(v, out);
    return out;
}

// Indents by two spaces per level: the 1 in {"a":[1]} stands on its own line behind four spaces.
// No line feed follows the last bracket.
std::string write_json_pretty(const Value& v) {
    std::string out;
    write_value(v, out, 2, 0);
    return out;
}

}  // namespace qz::json
