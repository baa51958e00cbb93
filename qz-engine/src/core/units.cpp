/*
 * Turns unit text such as "kg*m/s^2" into a scale, an offset and one exact rational exponent per
 * base dimension. parse_unit checks and normalises the text, tokenize cuts it into tokens, and a
 * recursive-descent Parser combines them, looking names up in two constant tables. Exponents are
 * fractions computed in 128-bit arithmetic and narrowed to 64 bits by make_exponent, while scales
 * are plain doubles. Bad input is reported through an empty optional inside and through a failure
 * with a message at parse_unit. The order of the steps matters: tokenize knows only the normalised
 * spellings, so superscripts, dots and "**" must be rewritten before it runs.
 */
#include "text/utf8.h"
#include "core/units.h"

#include <unicode/uchar.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

namespace qz::core {

namespace {

using Int128 = __int128;

// ---------------------------------------------------------------------------
// Exact exponents
// ---------------------------------------------------------------------------

Int128 gcd128(Int128 a, Int128 b) {
    // Dropping the signs first keeps the result non-negative. When one argument is zero the result
    // is the other's magnitude, so make_exponent reduces 0/12 by 12 to 0/1.
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    while (b != 0) {
        Int128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// Reduces num/den (den != 0) to a canonical exponent; empty when the reduced
// form does not fit 64-bit integers.
std::optional<Exponent> make_exponent(Int128 num, Int128 den) {
    // The sign lives in the numerator only, so 3/-6 becomes -3/6 here and -1/2 after the division
    // by the gcd. exponent_text relies on this form.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    Int128 g = gcd128(num, den);
    if (g > 1) {
        num /= g;
        den /= g;
    }
    if (num == 0) den = 1;
    constexpr Int128 lo = INT64_MIN, hi = INT64_MAX;
    // The range is checked after reduction, so a large intermediate product is fine as long as its
    // lowest terms fit. The denominator is positive by now and needs only the upper bound.
    if (num < lo || num > hi || den > hi) return std::nullopt;
    return Exponent{static_cast<int64_t>(num), static_cast<int64_t>(den)};
}

// Computes a + sign * b over the common denominator a.den * b.den; sign is 1 for a product of
// units and -1 for a quotient. With 1/2 and 1/3 that gives 3/6 + 2/6 = 5/6. Each product of two
// 64-bit values stays within 2^126 in magnitude, so the sum still fits Int128.
std::optional<Exponent> add_exp(Exponent a, Exponent b, int sign) {
    Int128 num = Int128(a.num) * b.den + Int128(sign) * Int128(b.num) * a.den;
    return make_exponent(num, Int128(a.den) * b.den);
}

// Raising a unit to a power multiplies its exponents: the 2 of an area raised to 1/2 gives 2/2,
// reduced to 1/1.
std::optional<Exponent> mul_exp(Exponent a, Exponent b) {
    return make_exponent(Int128(a.num) * b.num, Int128(a.den) * b.den);
}

// ---------------------------------------------------------------------------
// Text helpers
// ---------------------------------------------------------------------------

// Decodes UTF-8 into code points; invalid bytes become U+FFFD.
std::vector<char32_t> decode(std::string_view s) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the sequence length. Zero marks a byte that cannot
        // start a sequence, such as a stray continuation byte.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps only the payload bits of the lead byte; the loop below adds six bits per
        // continuation byte. For C2 B0 this starts at 0x02, and (0x02 << 6) | 0x30 gives 0xB0, the
        // degree sign.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((d & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        // Only the lead byte is skipped, so decoding resumes at the very next byte and a valid
        // character after a broken sequence is kept. trim() counts bytes by the same rule; change
        // both together.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

bool is_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// A letter or digit of any script.
bool is_alnum(char32_t c) {
    // std::isalnum is only defined for values that fit an unsigned char, so ASCII goes there and
    // the rest goes to ICU.
    if (c < 0x80) return std::isalnum(static_cast<int>(c)) != 0;
    UChar32 u = static_cast<UChar32>(c);
    if (u_hasBinaryProperty(u, UCHAR_ALPHABETIC)) return true;
    // Decimal digits and signs such as ½ are not alphabetic in Unicode, so they are recognised by
    // their general category instead.
    int8_t t = u_charType(u);
    return t == U_DECIMAL_DIGIT_NUMBER || t == U_LETTER_NUMBER || t == U_OTHER_NUMBER;
}

bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }

// ASCII letters plus the degree sign, the micro sign, and Greek capital omega and small mu. Digits
// are excluded, so "m2" is not a name and tokenize rejects it at the "2".
bool is_name_char(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == 0xB0 || c == 0xB5 ||
           c == 0x3A9 || c == 0x3BC;
}

std::string_view trim(std::string_view s) {
    // Trims Unicode white space at both ends.
    auto cps = decode(s);
    size_t b = 0, e = cps.size();
    while (b < e && is_space(cps[b])) ++b;
    while (e > b && is_space(cps[e - 1])) --e;
    // Map code point positions back to byte offsets.
    size_t byte = 0, bb = 0, eb = s.size();
    size_t idx = 0;
    size_t i = 0;
    // The walk includes i == s.size(), because e may equal the number of code points and its byte
    // offset is then the end of the text. For all-blank text b and e are equal and the result is
    // an empty view. The result points into s, so it lives only as long as the caller's bytes.
    while (i <= s.size()) {
        if (idx == b) bb = byte;
        if (idx == e) {
            eb = byte;
            break;
        }
        if (i == s.size()) break;
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // Mirror decode(): an invalid sequence counts as one byte.
        bool ok = i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k)
            ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (!ok) len = 1;
        i += len;
        byte = i;
        ++idx;
    }
    return s.substr(bb, eb - bb);
}

// A signed 64-bit decimal integer: optional "+" or "-", then ASCII digits only.
std::optional<int64_t> read_i64(std::string_view s) {
    bool neg = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        neg = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    Int128 v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        // Stopping here keeps v far from the Int128 limit however many digits follow. One past
        // INT64_MAX is let through for now because "-9223372036854775808" needs that magnitude;
        // the check after the sign is applied rejects it when positive.
        if (v > Int128(INT64_MAX) + 1) return std::nullopt;
    }
    if (neg) v = -v;
    if (v > INT64_MAX || v < INT64_MIN) return std::nullopt;
    return static_cast<int64_t>(v);
}

// ---------------------------------------------------------------------------
// The unit-name table
// ---------------------------------------------------------------------------

struct NamedUnit {
    const char* name;
    int8_t dims[kBaseDimensions];  // kg m s A K mol cd rad
    // Size of one unit in the base units listed above: "h" is 3600 s, and "g" is 0.001 because the
    // base is kg.
    double scale;
    // Whether resolve() may put one of kPrefixes in front. It is false for "kg", so "kkg" is
    // refused, while "mg" is built from "g" as 0.001 * 1e-3 = 1e-6 kg.
    bool prefix;
    // Zero point in base units, non-zero only for the Celsius entries. Parser refuses to multiply,
    // divide or raise a unit that has one.
    double offset;
};

// clang-format off
constexpr NamedUnit kTable[] = {
    {"%",    {0, 0, 0, 0, 0, 0, 0, 0}, 0.01, false, 0},
    {"A",    {0, 0, 0, 1, 0, 0, 0, 0}, 1.0, true, 0},
    {"C",    {0, 0, 1, 1, 0, 0, 0, 0}, 1.0, true, 0},
    {"F",    {-1, -2, 4, 2, 0, 0, 0, 0}, 1.0, true, 0},
    {"H",    {1, 2, -2, -2, 0, 0, 0, 0}, 1.0, true, 0},
    {"J",    {1, 2, -2, 0, 0, 0, 0, 0}, 1.0, true, 0},
    {"K",    {0, 0, 0, 0, 1, 0, 0, 0}, 1.0, true, 0},
    {"L",    {0, 3, 0, 0, 0, 0, 0, 0}, 0.001, true, 0},
    {"N",    {1, 1, -2, 0, 0, 0, 0, 0}, 1.0, true, 0},
    {"S",    {-1, -2, 3, 2, 0, 0, 0, 0}, 1.0, true, 0},
    {"T",    {1, 0, -2, -1, 0, 0, 0, 0}, 1.0, true, 0},
    {"V",    {1, 2, -3, -1, 0, 0, 0, 0}, 1.0, true, 0},
    {"W",    {1, 2, -3, 0, 0, 0, 0, 0}, 1.0, true, 0},
    {"g",    {1, 0, 0, 0, 0, 0, 0, 0}, 0.001, true, 0},
    {"h",    {0, 0, 1, 0, 0, 0, 0, 0}, 3600.0, false, 0},
    {"m",    {0, 1, 0, 0, 0, 0, 0, 0}, 1.0, true, 0},
    {"s",    {0, 0, 1, 0, 0, 0, 0, 0}, 1.0, true, 0},
    {"t",    {1, 0, 0, 0, 0, 0, 0, 0}, 1000.0, false, 0},
    {"kg",   {1, 0, 0, 0, 0, 0, 0, 0}, 1.0, false, 0},
    {"cd",   {0, 0, 0, 0, 0, 0, 1, 0}, 1.0, false, 0},
    {"hr",   {0, 0, 1, 0, 0, 0, 0, 0}, 3600.0, false, 0},
    {"Pa",   {1, -1, -2, 0, 0, 0, 0, 0}, 1.0, true, 0},
    {"Hz",   {0, 0, -1, 0, 0, 0, 0, 0}, 1.0, true, 0},
    {"\xCE\xA9", {1, 2, -3, -2, 0, 0, 0, 0}, 1.0, true, 0},  // Ω
    {"Wb",   {1, 2, -2, -1, 0, 0, 0, 0}, 1.0, true, 0},
    {"eV",   {1, 2, -2, 0, 0, 0, 0, 0}, 1.602176634e-19, true, 0},
    {"Wh",   {1, 2, -2, 0, 0, 0, 0, 0}, 3600.0, true, 0},
    {"Nm",   {1, 2, -2, 0, 0, 0, 0, 0}, 1.0, false, 0},
    {"ft",   {0, 1, 0, 0, 0, 0, 0, 0}, 0.3048, false, 0},
    {"mi",   {0, 1, 0, 0, 0, 0, 0, 0}, 1609.344, false, 0},
    {"yd",   {0, 1, 0, 0, 0, 0, 0, 0}, 0.9144, false, 0},
    {"hp",   {1, 2, -3, 0, 0, 0, 0, 0}, 745.6998715822702, false, 0},
    {"yr",   {0, 0, 1, 0, 0, 0, 0, 0}, 31557600.0, false, 0},
    {"VA",   {1, 2, -3, 0, 0, 0, 0, 0}, 1.0, true, 0},
    {"mol",  {0, 0, 0, 0, 0, 1, 0, 0}, 1.0, true, 0},
    {"rad",  {0, 0, 0, 0, 0, 0, 0, 1}, 1.0, true, 0},
    {"min",  {0, 0, 1, 0, 0, 0, 0, 0}, 60.0, false, 0},
    {"day",  {0, 0, 1, 0, 0, 0, 0, 0}, 86400.0, false, 0},
    {"atm",  {1, -1, -2, 0, 0, 0, 0, 0}, 101325.0, false, 0},
    {"bar",  {1, -1, -2, 0, 0, 0, 0, 0}, 100000.0, true, 0},
    {"ohm",  {1, 2, -3, -2, 0, 0, 0, 0}, 1.0, true, 0},
    {"mph",  {0, 1, -1, 0, 0, 0, 0, 0}, 0.44704, false, 0},
    {"cal",  {1, 2, -2, 0, 0, 0, 0, 0}, 4.184, true, 0},
    {"Cal",  {1, 2, -2, 0, 0, 0, 0, 0}, 4184.0, false, 0},
    {"rpm",  {0, 0, -1, 0, 0, 0, 0, 1}, 0.10471975511965977, false, 0},
    {"var",  {1, 2, -3, 0, 0, 0, 0, 0}, 1.0, true, 0},
    {"VAr",  {1, 2, -3, 0, 0, 0, 0, 0}, 1.0, true, 0},
    {"mho",  {-1, -2, 3, 2, 0, 0, 0, 0}, 1.0, false, 0},
    {"mmHg", {1, -1, -2, 0, 0, 0, 0, 0}, 133.322387415, false, 0},
};

// Names known only as themselves: no prefix combines with them.
constexpr NamedUnit kSpecial[] = {
    {"\xC2\xB0",  {0, 0, 0, 0, 0, 0, 0, 1}, 0.017453292519943295, false, 0},  // °
    {"deg",       {0, 0, 0, 0, 0, 0, 0, 1}, 0.017453292519943295, false, 0},
    {"rev",       {0, 0, 0, 0, 0, 0, 0, 1}, 6.283185307179586, false, 0},
    {"\xC2\xB0" "C", {0, 0, 0, 0, 1, 0, 0, 0}, 1.0, false, 273.15},  // °C
    {"degC",      {0, 0, 0, 0, 1, 0, 0, 0}, 1.0, false, 273.15},
};
// clang-format on

struct Prefix {
    // A code point rather than a char, because the micro sign and Greek mu lie outside ASCII.
    char32_t ch;
    double factor;
};
// The characters are distinct, so at most one entry fits the start of a name. Micro has three
// spellings: "u", U+00B5 and U+03BC.
constexpr Prefix kPrefixes[] = {
    {'G', 1e9}, {'M', 1e6}, {'k', 1e3},  {'c', 1e-2},  {'m', 1e-3}, {'u', 1e-6},
    {0xB5, 1e-6}, {0x3BC, 1e-6}, {'n', 1e-9}, {'p', 1e-12}, {'f', 1e-15},
};

// Exact, case-sensitive search: "Cal" and "cal" are different entries. Returns null when the name
// is absent, which resolve() uses to move on to its next attempt.
const NamedUnit* lookup(const NamedUnit* table, size_t n, std::string_view name) {
    for (size_t i = 0; i < n; ++i)
        if (name == table[i].name) return &table[i];
    return nullptr;
}

Unit to_unit(const NamedUnit& e, double factor) {
    Unit u;
    // Table dimensions are whole numbers, so a denominator of 1 is already the reduced form that
    // add_exp and mul_exp work with.
    for (size_t i = 0; i < kBaseDimensions; ++i) u.dims[i] = Exponent{e.dims[i], 1};
    u.scale = e.scale * factor;
    // The prefix factor does not touch the offset. That is consistent because the entries that
    // accept a prefix have offset 0.
    u.offset = e.offset;
    return u;
}

// ---------------------------------------------------------------------------
// Tokens and grammar
// ---------------------------------------------------------------------------

enum class Tok : uint8_t { LParen, RParen, Star, Slash, Percent, One, Name, Exp };

struct Token {
    Tok kind;
    std::string text;  // Name: the name; Exp: the exponent text with its "^"
};

struct Failure {
    std::string message;
};

// Grammar: a product is factors joined by "*" or "/", a factor is an atom with at most one
// exponent, and an atom is "1", "%", a name or a product in parentheses. Each method consumes
// tokens from pos_ onward and returns empty on failure after setting error; callers pass the empty
// result up without overwriting the message.
class Parser {
public:
    Parser(std::vector<Token> toks, std::string original)
        : toks_(std::move(toks)), original_(std::move(original)) {}

    std::optional<Unit> run() {
        auto u = product();
        if (!u) return std::nullopt;
        // Leftover tokens make the whole text invalid. This is what refuses "kg m", where no
        // operator joins the names, a second exponent as in "m^2^3", and a stray ")".
        if (pos_ != toks_.size()) return not_a_unit();
        return u;
    }

    std::string error;

private:
    std::vector<Token> toks_;
    std::string original_;
    // Index of the next unread token. It only moves forward; there is no backtracking.
    size_t pos_ = 0;

    std::optional<Unit> fail(std::string msg) {
        error = std::move(msg);
        return std::nullopt;
    }
    std::optional<Unit> not_a_unit() { return fail("not a unit: " + utf8::echo_text(original_)); }

    const Token* peek() const { return pos_ < toks_.size() ? &toks_[pos_] : nullptr; }

    std::optional<Unit> product() {
        auto left = factor();
        if (!left) return std::nullopt;
        // Operators share one precedence and group to the left: "J/kg*K" means (J/kg)*K, so a
        // compound denominator needs parentheses.
        while (const Token* t = peek()) {
            if (t->kind != Tok::Star && t->kind != Tok::Slash) break;
            bool divide = t->kind == Tok::Slash;
            ++pos_;
            auto right = factor();
            if (!right) return std::nullopt;
            // Tested on both operands, so even "degC*1" fails, while "degC" alone or in
            // parentheses passes.
            if (left->offset != 0 || right->offset != 0)
                return fail("an offset unit cannot be combined with another unit");
            Unit out;
            for (size_t i = 0; i < kBaseDimensions; ++i) {
                auto e = add_exp(left->dims[i], right->dims[i], divide ? -1 : 1);
                if (!e) return not_a_unit();
                out.dims[i] = *e;
            }
            // For "km/h" this gives 1000 / 3600, about 0.2778, with exponents 1 for metre and -1
            // for second.
            out.scale = divide ? left->scale / right->scale : left->scale * right->scale;
            left = out;
        }
        return left;
    }

    std::optional<Unit> factor() {
        auto a = atom();
        if (!a) return std::nullopt;
        const Token* t = peek();
        if (!t || t->kind != Tok::Exp) return a;
        ++pos_;
        // The exponent without "^", outer spaces and parentheses, inner spaces.
        std::string_view s = std::string_view(t->text).substr(1);
        auto strip = [](char c) { return c == ' ' || c == '(' || c == ')'; };
        while (!s.empty() && strip(s.front())) s.remove_prefix(1);
        while (!s.empty() && strip(s.back())) s.remove_suffix(1);
        std::string compact;
        for (char c : s)
            if (c != ' ') compact += c;
        auto p = parse_rational(compact);
        // Catches what the token shape allows but the arithmetic does not, such as a zero
        // denominator in "m^(1/0)" or digits beyond 64 bits.
        if (!p) return not_a_unit();
        if (a->offset != 0) return fail("an offset unit cannot be raised to a power");
        Unit out;
        for (size_t i = 0; i < kBaseDimensions; ++i) {
            auto e = mul_exp(a->dims[i], *p);
            if (!e) return not_a_unit();
            out.dims[i] = *e;
        }
        // The scale takes the same power as the dimensions: "km^2" gives 1000^2 = 1e6. Unlike the
        // exponents it is a rounded double, and a result of infinity or zero is caught at the end
        // of parse_unit.
        out.scale = std::pow(a->scale, static_cast<double>(p->num) / static_cast<double>(p->den));
        return out;
    }

    std::optional<Unit> atom() {
        const Token* t = peek();
        if (!t) return not_a_unit();
        switch (t->kind) {
            case Tok::One:
                ++pos_;
                return Unit{};
            case Tok::Percent:
                ++pos_;
                // Relies on "%" being the first row of kTable; keep it there when adding units.
                return to_unit(kTable[0], 1.0);
            case Tok::LParen: {
                ++pos_;
                // Recursion happens only here. parse_unit caps the text at 60 code points, which
                // also bounds the nesting depth.
                auto inner = product();
                if (!inner) return std::nullopt;
                const Token* close = peek();
                if (!close || close->kind != Tok::RParen) return fail("unbalanced parenthesis");
                ++pos_;
                return inner;
            }
            case Tok::Name: {
                ++pos_;
                return resolve(t->text);
            }
            default:
                return not_a_unit();
        }
    }

    std::optional<Unit> resolve(const std::string& name) {
        constexpr size_t nt = sizeof kTable / sizeof kTable[0];
        constexpr size_t ns = sizeof kSpecial / sizeof kSpecial[0];
        // Whole names win over prefixed readings, so "min" is the minute and "ft" the foot rather
        // than femto plus "t".
        if (const NamedUnit* e = lookup(kTable, nt, name)) return to_unit(*e, 1.0);
        if (const NamedUnit* e = lookup(kSpecial, ns, name)) return to_unit(*e, 1.0);
        auto cps = decode(name);
        // A prefix needs at least one more character after it, so a lone "k" goes straight to the
        // unknown-unit error.
        if (cps.size() >= 2) {
            for (const Prefix& p : kPrefixes) {
                if (cps[0] != p.ch) continue;
                std::string rest;
                // The rest is rebuilt from code points because the prefix may take two bytes in
                // UTF-8. It is looked up in kTable only, so "mdeg" finds nothing even though "deg"
                // exists in kSpecial.
                for (size_t i = 1; i < cps.size(); ++i) utf8::append(rest, static_cast<uint32_t>(cps[i]));
                const NamedUnit* e = lookup(kTable, nt, rest);
                if (e && e->prefix) return to_unit(*e, p.factor);
                break;
            }
        }
        return fail("unknown unit: " + name);
    }
};

// Cuts normalised text into tokens; false when a character starts no token.
bool tokenize(const std::vector<char32_t>& c, std::vector<Token>& out) {
    size_t i = 0, n = c.size();
    while (i < n) {
        char32_t ch = c[i];
        if (is_space(ch)) {
            ++i;
            continue;
        }
        switch (ch) {
            case '(': out.push_back({Tok::LParen, {}}); ++i; continue;
            case ')': out.push_back({Tok::RParen, {}}); ++i; continue;
            case '*': out.push_back({Tok::Star, {}}); ++i; continue;
            case '/': out.push_back({Tok::Slash, {}}); ++i; continue;
            case '%': out.push_back({Tok::Percent, {}}); ++i; continue;
            default: break;
        }
        if (ch == '1') {
            // "1" is the only number allowed as an atom, as in "1/s". A following letter, digit,
            // "." or "_" would make it part of something longer, so "10", "1.5" and "1m" are
            // refused.
            if (i + 1 < n && (is_alnum(c[i + 1]) || c[i + 1] == '.' || c[i + 1] == '_')) return false;
            out.push_back({Tok::One, {}});
            ++i;
            continue;
        }
        // Takes the longest run of name characters, so "kWh" is one token and splitting off the
        // prefix is left to resolve().
        if (is_name_char(ch)) {
            std::string name;
            while (i < n && is_name_char(c[i])) utf8::append(name, static_cast<uint32_t>(c[i++]));
            out.push_back({Tok::Name, std::move(name)});
            continue;
        }
        // An exponent becomes a single token, sign and fraction included. It must follow "^"
        // directly: "m^ 2" fails because a space is not a digit.
        if (ch == '^') {
            size_t j = i + 1;
            std::string text = "^";
            if (j < n && c[j] == '(') {
                text += '(';
                ++j;
                while (j < n && is_space(c[j])) utf8::append(text, static_cast<uint32_t>(c[j++]));
                if (j < n && c[j] == '-') text += static_cast<char>(c[j++]);
                size_t d0 = j;
                while (j < n && is_ascii_digit(c[j])) text += static_cast<char>(c[j++]);
                if (j == d0) return false;
                // Looks ahead with k and m and moves j only if digits follow the slash. For
                // "^(1/)" j stays before the "/", so the check for ")" below fails.
                size_t k = j;
                while (k < n && is_space(c[k])) ++k;
                if (k < n && c[k] == '/') {
                    size_t m = k + 1;
                    while (m < n && is_space(c[m])) ++m;
                    size_t dd = m;
                    while (m < n && is_ascii_digit(c[m])) ++m;
                    if (m > dd) {
                        for (size_t q = j; q < m; ++q) utf8::append(text, static_cast<uint32_t>(c[q]));
                        j = m;
                    }
                }
                while (j < n && is_space(c[j])) utf8::append(text, static_cast<uint32_t>(c[j++]));
                if (j >= n || c[j] != ')') return false;
                text += ')';
                ++j;
            } else {
                // Without parentheses a decimal is allowed but a fraction is not: in "m^1/2" the
                // exponent ends at "1", the slash becomes an operator, and the "2" starts no
                // token. Inside parentheses it is the reverse.
                if (j < n && c[j] == '-') text += static_cast<char>(c[j++]);
                size_t d0 = j;
                while (j < n && is_ascii_digit(c[j])) text += static_cast<char>(c[j++]);
                if (j == d0) return false;
                // The point is taken only when a digit follows. In "m^2." it is left over and the
                // main loop rejects it.
                if (j + 1 < n && c[j] == '.' && is_ascii_digit(c[j + 1])) {
                    text += '.';
                    ++j;
                    while (j < n && is_ascii_digit(c[j])) text += static_cast<char>(c[j++]);
                }
            }
            out.push_back({Tok::Exp, std::move(text)});
            i = j;
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace

// Accepts "n/d", a decimal or an integer, with white space trimmed. The slash is tested first and
// both sides must be integers, so "1.5/2" and "1/2/3" are refused. Empty also means a zero
// denominator or a value out of 64-bit range.
std::optional<Exponent> parse_rational(std::string_view text) {
    std::string_view s = trim(text);
    if (size_t slash = s.find('/'); slash != std::string_view::npos) {
        auto num = read_i64(trim(s.substr(0, slash)));
        auto den = read_i64(trim(s.substr(slash + 1)));
        if (!num || !den || *den == 0) return std::nullopt;
        return make_exponent(*num, *den);
    }
    if (size_t dot = s.find('.'); dot != std::string_view::npos) {
        // The sign is remembered separately because it is stripped from the integer part; for
        // "-0.5" the digits alone would lose it.
        bool neg = !s.empty() && s[0] == '-';
        std::string_view ip = s.substr(0, dot);
        while (!ip.empty() && (ip[0] == '+' || ip[0] == '-')) ip.remove_prefix(1);
        std::string_view fp = s.substr(dot + 1);
        // With at most 18 decimals the denominator is at most 10^18, which fits 64 bits.
        if (fp.size() > 18) return std::nullopt;
        // Integer and fraction digits are joined and divided by a power of ten: "1.25" gives
        // 125/100, reduced to 5/4. "-.5" gives 5/10, negated and reduced to -1/2, and a lone "."
        // leaves no digits and fails.
        auto n = read_i64(std::string(ip) + std::string(fp));
        if (!n) return std::nullopt;
        Int128 den = 1;
        for (size_t k = 0; k < fp.size(); ++k) den *= 10;
        Int128 num = *n;
        if (neg) num = -num;
        return make_exponent(num, den);
    }
    auto n = read_i64(s);
    if (!n) return std::nullopt;
    return Exponent{*n, 1};
}

// Omits a denominator of 1, giving "2" or "-1/2"; parse_rational reads both forms back.
std::string exponent_text(const Exponent& e) {
    std::string s = std::to_string(e.num);
    if (e.den != 1) s += "/" + std::to_string(e.den);
    return s;
}

json::Expected<Unit> parse_unit(std::string_view text) {
    using R = json::Expected<Unit>;
    // Text that is not well-formed UTF-8 (overlong forms included) is no unit.
    if (!utf8::is_valid(text)) return R::failure("not a unit: " + utf8::echo_text(text));
    // Normalise superscripts, dots and the minus sign, then "**" to "^".
    std::string norm;
    // Superscript two and three become exponents, so "m²" turns into "m^2"; other superscripts
    // pass through unchanged and tokenize rejects them.
    for (char32_t cp : decode(text)) {
        switch (cp) {
            case 0xB2: norm += "^2"; break;
            case 0xB3: norm += "^3"; break;
            case 0xB7:
            case 0x22C5: norm += '*'; break;
            case 0x2212: norm += '-'; break;
            default: utf8::append(norm, static_cast<uint32_t>(cp));
        }
    }
    std::string replaced;
    // Working on bytes is fine here, since in UTF-8 an ASCII "*" never occurs inside a multi-byte
    // character. Both stars are consumed at once, so "m**2" becomes "m^2".
    for (size_t i = 0; i < norm.size(); ++i) {
        if (norm[i] == '*' && i + 1 < norm.size() && norm[i + 1] == '*') {
            replaced += '^';
            ++i;
        } else {
            replaced += norm[i];
        }
    }
    // A view into replaced, which must stay alive and unchanged until decode has copied the text
    // into cps.
    std::string_view trimmed = trim(replaced);
    auto cps = decode(trimmed);
    // The limit applies to the normalised text: "²" counts as two code points and "**" as one.
    if (cps.empty() || cps.size() > 60) return R::failure("empty or oversized unit");
    // Errors quote the caller's text as given, not the normalised form.
    std::string original(text);
    std::vector<Token> toks;
    if (!tokenize(cps, toks)) return R::failure("not a unit: " + utf8::echo_text(original));
    Parser p(std::move(toks), original);
    auto u = p.run();
    if (!u) return R::failure(p.error);
    // A scale that overflows to infinity or underflows to zero is no unit.
    if (!(std::isfinite(u->scale) && u->scale > 0)) return R::failure("not a unit: " + utf8::echo_text(original));
    return *u;
}

}  // namespace qz::core
