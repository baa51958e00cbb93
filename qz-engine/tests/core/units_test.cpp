/*
 * Checks how unit text becomes eight base-dimension exponents, a scale and an offset, and how
 * exponent text becomes a reduced fraction. Most tests walk a table of texts and expected results,
 * with the text attached to each check so that a failure names its case. Successful parses are
 * compared through dims and the numeric fields, and refused ones by their exact error message. The
 * tests share no state and can run in any order.
 */
#include "core/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using qz::core::Exponent;
using qz::core::parse_rational;
using qz::core::parse_unit;

// "kg m s A K mol cd rad" exponents as text, for compact expectations.
std::string dims(const qz::core::Unit& u) {
    std::string s;
    // The separator depends on s being empty, so it is left out only before the first exponent.
    // For m^(1/2) the result is "0 1/2 0 0 0 0 0 0".
    for (const auto& e : u.dims) s += (s.empty() ? "" : " ") + qz::core::exponent_text(e);
    return s;
}

// Scales are relative to the kilogram, not the gram, so mg is 0.001 * 0.001 = 1e-6 and Mg is 1000.
// A power applies to the prefix too: km^2 is 1000 * 1000 = 1e6. A year is 365.25 days of 86400
// seconds, or 31557600 s, and rpm is 2 pi / 60. Both Unicode code points for micro are covered, as
// is the Unicode minus sign in an exponent.
TEST(Units, ParsesScalesAndDimensions) {
    struct Case {
        const char* text;
        const char* dims;
        double scale;
    } cases[] = {
        {"km", "0 1 0 0 0 0 0 0", 1000},
        {"mm", "0 1 0 0 0 0 0 0", 0.001},
        {"\xC2\xB5m", "0 1 0 0 0 0 0 0", 1e-6},
        {"\xCE\xBCm", "0 1 0 0 0 0 0 0", 1e-6},
        {"um", "0 1 0 0 0 0 0 0", 1e-6},
        {"ms", "0 0 1 0 0 0 0 0", 0.001},
        {"min", "0 0 1 0 0 0 0 0", 60},
        {"kg", "1 0 0 0 0 0 0 0", 1},
        {"mg", "1 0 0 0 0 0 0 0", 1e-6},
        {"Mg", "1 0 0 0 0 0 0 0", 1000},
        {"kWh", "1 2 -2 0 0 0 0 0", 3.6e6},
        {"kcal", "1 2 -2 0 0 0 0 0", 4184},
        {"N*m", "1 2 -2 0 0 0 0 0", 1},
        {"Nm", "1 2 -2 0 0 0 0 0", 1},
        {"kg\xC2\xB7m\xC2\xB2/s\xC2\xB2", "1 2 -2 0 0 0 0 0", 1},
        {"m/s^2", "0 1 -2 0 0 0 0 0", 1},
        {"m/s**2", "0 1 -2 0 0 0 0 0", 1},
        {"m/s\xC2\xB2", "0 1 -2 0 0 0 0 0", 1},
        {"m/s/s", "0 1 -2 0 0 0 0 0", 1},
        {"m\xE2\x8B\x85s^\xE2\x88\x92" "1", "0 1 -1 0 0 0 0 0", 1},
        {"m^-1", "0 -1 0 0 0 0 0 0", 1},
        {"m^(1/2)", "0 1/2 0 0 0 0 0 0", 1},
        {"m^0.5", "0 1/2 0 0 0 0 0 0", 1},
        {"m ^2", "0 2 0 0 0 0 0 0", 1},
        {"m^( -2 )", "0 -2 0 0 0 0 0 0", 1},
        {"m^( 2 / 4 )", "0 1/2 0 0 0 0 0 0", 1},
        {"km^2", "0 2 0 0 0 0 0 0", 1e6},
        {"cm^3", "0 3 0 0 0 0 0 0", 1.0000000000000002e-06},
        {"(m/s)^2", "0 2 -2 0 0 0 0 0", 1},
        {"1/s", "0 0 -1 0 0 0 0 0", 1},
        {" 1 ", "0 0 0 0 0 0 0 0", 1},
        {"%", "0 0 0 0 0 0 0 0", 0.01},
        {"%/yr", "0 0 -1 0 0 0 0 0", 0.01 / 31557600.0},
        {"\xC2\xB0", "0 0 0 0 0 0 0 1", 0.017453292519943295},
        {"rev", "0 0 0 0 0 0 0 1", 6.283185307179586},
        {"rpm", "0 0 -1 0 0 0 0 1", 0.10471975511965977},
        {"\xCE\xA9", "1 2 -3 -2 0 0 0 0", 1},
        {"k\xCE\xA9", "1 2 -3 -2 0 0 0 0", 1000},
        {"mmHg", "1 -1 -2 0 0 0 0 0", 133.322387415},
    };
    for (const auto& c : cases) {
        auto u = parse_unit(c.text);
        // Stops at the first text that does not parse, because the checks below read the parsed
        // unit.
        ASSERT_TRUE(u.ok()) << c.text << ": " << u.error();
        EXPECT_EQ(dims(*u), c.dims) << c.text;
        // An exact comparison with no tolerance: cm^3 must give 1.0000000000000002e-06, so even
        // reordering the multiplications in the parser may break a case.
        EXPECT_EQ(u->scale, c.scale) << c.text;
        EXPECT_EQ(u->offset, 0.0) << c.text;
    }
}

// An offset unit is accepted alone, also inside parentheses. The literals are split before the C
// because C is a hex digit and would otherwise be read as part of the \xB0 escape.
TEST(Units, OffsetUnits) {
    for (const char* t : {"\xC2\xB0" "C", "degC", "(\xC2\xB0" "C)"}) {
        auto u = parse_unit(t);
        ASSERT_TRUE(u.ok()) << t;
        EXPECT_EQ(dims(*u), "0 0 0 0 1 0 0 0");
        // The scale is applied before the offset: 20 * 1 + 273.15 = 293.15 K.
        EXPECT_EQ(20 * u->scale + u->offset, 293.15);
    }
}

// Pins which message each kind of bad text gets. A space does not multiply, prefixes do not stack
// (mkg), and case matters (kCal). A space may stand before the caret but not after it. For range,
// km^103 would be 1e309, above the largest double, and km^-108 would be 1e-324, which rounds to
// zero. In the nested powers, 9999999999 squared is already about 1e20, past the 64-bit limit of
// about 9.2e18.
TEST(Units, Failures) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"N m", "not a unit: N m"},
        {"mkg", "unknown unit: mkg"},
        {"kCal", "unknown unit: kCal"},
        {"mdeg", "unknown unit: mdeg"},
        {"M", "unknown unit: M"},
        {"m^ 2", "not a unit: m^ 2"},
        {"m^+2", "not a unit: m^+2"},
        {"m^(0.5)", "not a unit: m^(0.5)"},
        {"m^(- 2)", "not a unit: m^(- 2)"},
        {"(m) ^ 2", "not a unit: (m) ^ 2"},
        {"m2", "not a unit: m2"},
        {"2m", "not a unit: 2m"},
        {"10", "not a unit: 10"},
        {"1m", "not a unit: 1m"},
        {"m)", "not a unit: m)"},
        {"()", "not a unit: ()"},
        {"m/", "not a unit: m/"},
        {"^2", "not a unit: ^2"},
        {"m\xC2\xB2 x!", "not a unit: m\xC2\xB2 x!"},
        {"(m/s", "unbalanced parenthesis"},
        {"(m s)", "unbalanced parenthesis"},
        {"\xC2\xB0" "C/min", "an offset unit cannot be combined with another unit"},
        {"K*\xC2\xB0" "C", "an offset unit cannot be combined with another unit"},
        {"\xC2\xB0" "C^2", "an offset unit cannot be raised to a power"},
        {"degC^1", "an offset unit cannot be raised to a power"},
        {"", "empty or oversized unit"},
        {" \t ", "empty or oversized unit"},
        // Exponent arithmetic beyond 64 bits is refused, not wrapped.
        {"((m^9999999999)^9999999999)^9999999999",
         "not a unit: ((m^9999999999)^9999999999)^9999999999"},
        {"m^9223372036854775807*m", "not a unit: m^9223372036854775807*m"},
        // Invalid bytes are shown escaped, never echoed raw.
        {"\xff", "not a unit: \\xff"},
        {"m\xc0\xafs", "not a unit: m\\xc0\\xafs"},  // an overlong "/"
        {"km^103", "not a unit: km^103"},            // scale overflows
        {"km^-108", "not a unit: km^-108"},          // scale underflows
        {"(h^99999999999)^0.5", "not a unit: (h^99999999999)^0.5"},
    };
    for (const auto& c : cases) {
        auto u = parse_unit(c.text);
        // The error may be read only once the parse is known to have failed.
        ASSERT_FALSE(u.ok()) << c.text;
        EXPECT_EQ(u.error(), c.error) << c.text;
    }
}

TEST(Units, LengthLimitCountsCharacters) {
    // Two characters plus 29 repeats of "*m" make exactly 60, the longest text accepted.
    std::string s60 = "km";
    while (s60.size() < 60) s60 += "*m";
    EXPECT_TRUE(parse_unit(s60).ok());
    // The added letter turns the last m into mm, still a valid unit, so length alone causes the
    // refusal.
    EXPECT_EQ(parse_unit(s60 + "m").error(), "empty or oversized unit");
    // 59 characters (60 bytes) with one superscript two grow to 60 characters.
    std::string s59 = "m";
    while (s59.size() < 57) s59 += "*m";
    s59 += "m\xC2\xB2";
    EXPECT_TRUE(parse_unit(s59).ok());
    // This has 60 characters as written but 61 once the superscript becomes two characters, so the
    // limit applies to the expanded text.
    EXPECT_EQ(parse_unit("m" + s59).error(), "empty or oversized unit");
}

// Results are in lowest terms with the sign on the numerator: -1.25 is -125/100, so -5/4, and 1/-2
// becomes -1/2. A fraction takes whole numbers only, which rules out 1.5/2. Dividing the smallest
// 64-bit integer by -1 is refused because the result, 2^63, does not fit.
TEST(Units, ParseRational) {
    struct Case {
        const char* text;
        std::optional<Exponent> want;
    } cases[] = {
        {"3", Exponent{3, 1}},     {"-2", Exponent{-2, 1}},   {"1/2", Exponent{1, 2}},
        {" 2 / 4 ", Exponent{1, 2}}, {"0.25", Exponent{1, 4}}, {"1/-2", Exponent{-1, 2}},
        {"0.5", Exponent{1, 2}},   {"-1.25", Exponent{-5, 4}}, {".5", Exponent{1, 2}},
        {"2.", Exponent{2, 1}},    {"0/5", Exponent{0, 1}},
        {"-9223372036854775808/-1", std::nullopt},
        {"", std::nullopt},  {"+", std::nullopt},   {"1/0", std::nullopt},
        {"1.5/2", std::nullopt}, {"a", std::nullopt}, {"1e3", std::nullopt},
        {"9223372036854775808", std::nullopt}, {"0.0000000000000000001", std::nullopt},
    };
    // Comparing optionals lets one table hold both values and refusals.
    for (const auto& c : cases) EXPECT_EQ(parse_rational(c.text), c.want) << c.text;
}

}  // namespace
