/*
 * Pins the exact text the runtime produces for floats, complex parts, strings and big integers.
 * Most tests feed fixed inputs to one formatter and compare whole strings, so a change of a single
 * character fails. The random test instead parses the text back and compares doubles. The tests
 * share no state and may run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "runtime/num.h"

using namespace qz::rt;

// Fixed notation covers exponents from -4 to 15: 0.0001 stays as it is while 0.00001 becomes
// 1e-05, and 1e16 is the first power of ten written with an exponent.
TEST(FloatRepr, PythonLayout) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x;
        const char* text;
    } cases[] = {
        {1e16, "1e+16"},
        {1e15, "1000000000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {1.5e-5, "1.5e-05"},
        {1e-100, "1e-100"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {0.015, "0.015"},
        {123.456, "123.456"},
        {100.0, "100.0"},
        {123456789.0, "123456789.0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {5e-324, "5e-324"},
        {-2.5, "-2.5"},
        {-1e22, "-1e+22"},
        {1.2345e16, "1.2345e+16"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {std::nan(""), "nan"},
        {inf, "inf"},
        {-inf, "-inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(float_repr(c.x), c.text) << c.text;
}

TEST(FloatRepr, RoundTripsRandomDoubles) {
    // The fixed seed makes the sequence of bit patterns repeat on each run, so a failure can be
    // reproduced. The unsigned arithmetic wraps modulo 2**64 by definition.
    uint64_t s = 12345;
    for (int i = 0; i < 2000; ++i) {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        double d;
        uint64_t bits = s;
        std::memcpy(&d, &bits, sizeof d);
        // NaN compares unequal even to itself, so the equality below could not hold for it.
        if (!std::isfinite(d)) continue;
        EXPECT_EQ(std::strtod(float_repr(d).c_str(), nullptr), d) << float_repr(d);
    }
}

TEST(ComplexPartText, DropsFinalPointZeroOnly) {
    EXPECT_EQ(complex_part_text(1.0), "1");
    EXPECT_EQ(complex_part_text(-0.0), "-0");
    EXPECT_EQ(complex_part_text(1.5), "1.5");
    EXPECT_EQ(complex_part_text(1e16), "1e+16");
    EXPECT_EQ(complex_part_text(std::nan("")), "nan");
    EXPECT_EQ(complex_part_text(-std::numeric_limits<double>::infinity()), "-inf");
}

// The exponent form is chosen when the exponent is below -4 or at least p: 123.0 with p=2 has
// exponent 2 and gives 1.2e+02. The choice follows rounding, so 9.999 with p=3 becomes 10.
TEST(FormatSigDigits, CGConversion) {
    struct Case {
        double x;
        int p;
        const char* text;
    } cases[] = {
        {0.1, 6, "0.1"},
        {1234567.0, 6, "1.23457e+06"},
        {123456.0, 6, "123456"},
        {0.0001234, 6, "0.0001234"},
        {0.00001234, 6, "1.234e-05"},
        {100.0, 6, "100"},
        {9.9999999, 6, "10"},
        {9.99, 3, "9.99"},
        {9.999, 3, "10"},
        {1e-5, 3, "1e-05"},
        {-0.0, 4, "-0"},
        {0.0, 1, "0"},
        {2.5, 1, "2"},    // the exact binary value is a tie: to even
        {0.125, 2, "0.12"},
        {1e100, 17, "1e+100"},
        {1e100, 20, "1.0000000000000000159e+100"},
        {-1.5, 1, "-2"},
        {123.0, 2, "1.2e+02"},
        {std::nan(""), 3, "nan"},
        {-std::numeric_limits<double>::infinity(), 9, "-inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_sig_digits(c.x, c.p), c.text) << c.x << " p=" << c.p;
    // A large precision writes the exact binary expansion without trailing zeros.
    EXPECT_EQ(format_sig_digits(0.1, 60), "0.1000000000000000055511151231257827021181583404541015625");
    // Only the leading 22 characters are compared, the point and 21 digits, because the full
    // expansion is very long.
    EXPECT_EQ(format_sig_digits(5e-324, 65536).substr(0, 22), "4.94065645841246544176");
}

// Single quotes are the default. Double quotes are used when the text holds a single quote but no
// double quote; with both present, the single quote is escaped.
TEST(StrRepr, QuotesAndEscapes) {
    EXPECT_EQ(str_repr("abc"), "'abc'");
    EXPECT_EQ(str_repr("it's"), "\"it's\"");
    EXPECT_EQ(str_repr("a'b\"c"), "'a\\'b\"c'");
    EXPECT_EQ(str_repr("say \"hi\""), "'say \"hi\"'");
    EXPECT_EQ(str_repr("\t\x01"), "'\\t\\x01'");
    EXPECT_EQ(str_repr("\n\r\\\x7f"), "'\\n\\r\\\\\\x7f'");
    EXPECT_EQ(str_repr("\xc3\xa9t\xc3\xa9"), "'\xc3\xa9t\xc3\xa9'");
    EXPECT_EQ(str_repr(""), "''");
}

TEST(BigintText, PlaceholderBeyond4300Digits) {
    mpz_class ten(10), z;
    // 10**4300 has 4301 digits, one more than are written out.
    mpz_pow_ui(z.get_mpz_t(), ten.get_mpz_t(), 4300);
    EXPECT_EQ(bigint_text(z), "<int of 14285 bits>");
    EXPECT_EQ(bigint_text(-z), "<int of 14285 bits>");
    mpz_class y;
    mpz_pow_ui(y.get_mpz_t(), ten.get_mpz_t(), 4299);
    std::string t = bigint_text(y);
    EXPECT_EQ(t.size(), 4300u);
    EXPECT_EQ(t.substr(0, 2), "10");
    // 10**4300 - 1 has 4300 digits and 14285 bits: the digits are counted.
    EXPECT_EQ(bigint_text(z - 1).size(), 4300u);
    // The sign does not count towards the limit: 4300 digits plus the minus give 4301 characters.
    EXPECT_EQ(bigint_text(1 - z).size(), 4301u);  // with the sign
    mpz_class big;
    mpz_ui_pow_ui(big.get_mpz_t(), 2, 20000);
    EXPECT_EQ(bigint_text(big), "<int of 20001 bits>");
    EXPECT_EQ(bigint_text(mpz_class(0)), "0");
    EXPECT_EQ(bigint_text(mpz_class("-123456789012345678901234567890")), "-123456789012345678901234567890");
}
