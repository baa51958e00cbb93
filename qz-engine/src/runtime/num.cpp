/*
 * Turns numbers and strings into display text in the style of Python's repr. The float routines
 * let std::to_chars choose the digits in scientific form, split that into digits and exponent, and
 * lay them out again in fixed or exponent notation. Strings are quoted and escaped byte by byte,
 * and big integers are written in decimal up to a digit limit, with a short placeholder beyond it.
 */
#include "runtime/num.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace qz::rt {

namespace {

// Digits and decimal exponent of |x| as written by to_chars in scientific
// form ("d.ddde+XX"): digits without the point, exponent of the first digit.
struct SciDigits {
    std::string digits;
    int exp = 0;
};

// Reads "1.25e-07" as digits "125" and exponent -7. A leading minus is skipped, so callers write
// the sign themselves.
SciDigits split_scientific(const char* first, const char* last) {
    SciDigits out;
    const char* p = first;
    if (p < last && *p == '-') ++p;
    for (; p < last && *p != 'e'; ++p)
        if (*p != '.') out.digits += *p;
    if (p < last && *p == 'e') {
        ++p;
        bool neg = false;
        if (p < last && (*p == '+' || *p == '-')) neg = (*p++ == '-');
        int e = 0;
        for (; p < last; ++p) e = e * 10 + (*p - '0');
        out.exp = neg ? -e : e;
    }
    return out;
}

void append_exponent(std::string& out, int e) {
    out += 'e';
    out += e < 0 ? '-' : '+';
    int m = e < 0 ? -e : e;
    // The exponent has at least two digits: 5 gives "e+05" and 100 gives "e+100".
    if (m < 10) out += '0';
    out += std::to_string(m);
}

void strip_trailing_zeros(std::string& s) {
    while (!s.empty() && s.back() == '0') s.pop_back();
}

}  // namespace

std::string float_repr(double x) {
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
    if (x == 0.0) return std::signbit(x) ? "-0.0" : "0.0";
    char buf[64];
    // Without a precision argument, to_chars writes the fewest digits that read back as the same
    // double.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
    SciDigits sd = split_scientific(buf, r.ptr);
    const std::string& d = sd.digits;
    const int n = static_cast<int>(d.size());
    const int e = sd.exp;
    std::string out;
    if (std::signbit(x)) out += '-';
    // Fixed notation covers exponents -4 to 15, so 0.0001 stays as it is and 1e16 becomes "1e+16".
    if (e < -4 || e >= 16) {
        out += d[0];
        if (n > 1) {
            out += '.';
            out.append(d, 1, std::string::npos);
        }
        append_exponent(out, e);
    } else if (e < 0) {
        out += "0.";
        // For 0.00125 the digits are "125" and e is -3, so two zeros go between the point and the
        // digits.
        out.append(static_cast<size_t>(-e - 1), '0');
        out += d;
    } else if (e + 1 < n) {
        out.append(d, 0, static_cast<size_t>(e + 1));
        out += '.';
        out.append(d, static_cast<size_t>(e + 1), std::string::npos);
    } else {
        out += d;
        // Whole numbers are padded to full length and keep ".0" to read as floats: 1500 has digits
        // "15" and e = 3, so two zeros are added.
        out.append(static_cast<size_t>(e + 1 - n), '0');
        out += ".0";
    }
    return out;
}

std::string complex_part_text(double x) {
    std::string s = float_repr(x);
    // Drops the ".0" of a whole part, so 3.0 gives "3" and -0.0 gives "-0". Text such as "1e+16"
    // has no such ending and stays.
    if (std::isfinite(x) && s.size() >= 2 && s.compare(s.size() - 2, 2, ".0") == 0)
        s.resize(s.size() - 2);
    return s;
}

std::string format_sig_digits(double x, int p) {
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
    if (p < 1) p = 1;
    // The clamp bounds the buffer allocated below.
    if (p > 65536) p = 65536;
    std::string sign = std::signbit(x) ? "-" : "";
    if (x == 0.0) return sign + "0";
    // p digits, a point, "e-308" and a sign fit in p + 16 characters.
    std::vector<char> buf(static_cast<size_t>(p) + 16);
    // One digit stands before the point, so p - 1 after it makes p in all. Rounding happens here,
    // before the exponent is read: 9.99 at p = 2 becomes "1.0e+01" and prints as "10".
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x),
                           std::chars_format::scientific, p - 1);
    SciDigits sd = split_scientific(buf.data(), r.ptr);
    std::string& d = sd.digits;
    const int e = sd.exp;
    std::string out = sign;
    if (e < -4 || e >= p) {
        out += d[0];
        std::string rest = d.substr(1);
        strip_trailing_zeros(rest);
        if (!rest.empty()) {
            out += '.';
            out += rest;
        }
        append_exponent(out, e);
    } else if (e < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-e - 1), '0');
        // The first digit of a nonzero number is not 0, so stripping cannot empty d.
        strip_trailing_zeros(d);
        out += d;
    } else {
        // e is below p in this branch and d has p digits, so both cuts stay in range.
        out.append(d, 0, static_cast<size_t>(e + 1));
        std::string rest = d.substr(static_cast<size_t>(e + 1));
        strip_trailing_zeros(rest);
        if (!rest.empty()) {
            out += '.';
            out += rest;
        }
    }
    return out;
}

std::string str_repr(std::string_view s) {
    const bool has_single = s.find('\'') != std::string_view::npos;
    const bool has_double = s.find('"') != std::string_view::npos;
    // Double quotes are used only when the text has a single quote and no double one. With both
    // present, single quotes enclose it and the inner ones are escaped.
    const char quote = (has_single && !has_double) ? '"' : '\'';
    std::string out;
    out.reserve(s.size() + 2);
    out += quote;
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\\': out += "\\\\"; break;
            default:
                if (c == static_cast<unsigned char>(quote)) {
                    out += '\\';
                    out += ch;
                } else if (c < 32 || c == 127) {
                    static const char hex[] = "0123456789abcdef";
                    out += "\\x";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    // Bytes from 128 up pass through unchanged, which keeps UTF-8 sequences whole.
                    out += ch;
                }
        }
    }
    out += quote;
    return out;
}

std::string bigint_text(const mpz_class& z) {
    // A magnitude of at most 14284 bits has at most 4300 digits; one of at
    // least 14289 bits has more. Only the lengths in between are measured.
    const size_t bits = mpz_sgn(z.get_mpz_t()) == 0 ? 0 : mpz_sizeinbase(z.get_mpz_t(), 2);
    auto placeholder = [&] { return "<int of " + std::to_string(bits) + " bits>"; };
    // Decided from the bit count alone, so a huge number is not converted to decimal just to be
    // discarded.
    if (bits >= 14289) return placeholder();
    std::string s = z.get_str(10);
    if (bits > 14284) {
        // The minus sign is not counted as a digit.
        size_t ndigits = s.size() - (s[0] == '-' ? 1 : 0);
        if (ndigits > 4300) return placeholder();
    }
    return s;
}

}  // namespace qz::rt
