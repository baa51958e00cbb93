/*
 * Checks how fractions are built from numbers and from text, and how their two parts are read
 * back. Most cases are table rows that go through py_fraction and are compared with the string
 * from show, where a leading "!" marks an error. Because a fraction is shown as its numerator and
 * denominator, the rows also pin reduction to lowest terms and a sign carried by the numerator.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "arith_test_util.h"
#include "runtime/fraction.h"

using namespace arith_test;

TEST(Fraction, FromNumbers) {
    struct C1 {
        Value x;
        std::string want;
    };
    // A float is taken at its exact binary value, so 0.1 gives a denominator of 2**55 and not 10.
    // The digits expected for 1e300 are computed by GMP from the same double.
    std::vector<C1> one = {
        {I(3), "Fraction(3, 1)"},
        {B(true), "Fraction(1, 1)"},
        {F(0.1), "Fraction(3602879701896397, 36028797018963968)"},
        {F(-0.0), "Fraction(0, 1)"},
        {F(1e300), "Fraction(" + mpz_class(1e300).get_str() + ", 1)"},
        {Q(-3, 6), "Fraction(-1, 2)"},
        {F(NAN), "!Value(\"cannot convert NaN to integer ratio\")"},
        {F(-INFINITY), "!Overflow"},
        {Value::none(), "!Type(\"argument should be a string or a Rational instance\")"},
        {L({}), "!Type(\"argument should be a string or a Rational instance\")"},
    };
    for (const C1& c : one) EXPECT_EQ(show(py_fraction(c.x)), c.want) << show(c.x);

    struct C2 {
        Value n, d;
        std::string want;
    };
    // Two arguments are divided and then reduced: 6 / -4 becomes -3/2, and 1/2 over 1/3 becomes
    // 3/2. A float is refused in either place, although it is accepted as a single argument.
    std::vector<C2> two = {
        {I(6), I(-4), "Fraction(-3, 2)"},
        {F(1.5), I(2), "!Type(\"unsupported operand for Fraction\")"},
        {I(1), F(2.0), "!Type(\"unsupported operand for Fraction\")"},
        {I(1), I(0), "!ZeroDivision"},
        {Pow2(70), Pow2(69), "Fraction(2, 1)"},
        {Q(1, 2), Q(1, 3), "Fraction(3, 2)"},
        {B(true), I(-2), "Fraction(-1, 2)"},
    };
    for (const C2& c : two) EXPECT_EQ(show(py_fraction(c.n, c.d)), c.want) << show(c.n) << ", " << show(c.d);
}

TEST(Fraction, TextGrammar) {
    struct C {
        const char* text;
        std::string want;
    };
    // The argument includes its own quotes, because the message shows the repr of the text.
    auto invalid = [](const char* quoted) { return "!Value(\"Invalid literal for Fraction: " + std::string(quoted) + "\")"; };
    // One side of the decimal point may be empty, but not both, and the sign belongs in front of
    // the numerator alone. 1.5e-3 is 15 / 10**4, reduced to 3/2000. An exponent of
    // -9223372036854775808 still fits in 64 bits and is reported as too large, while the
    // twenty-digit one makes the literal invalid. The em space literal is split before "2" because
    // a hex escape would otherwise swallow that digit.
    std::vector<C> cases = {
        {"3/4", "Fraction(3, 4)"},
        {"-3/6", "Fraction(-1, 2)"},
        {"+0006/0004", "Fraction(3, 2)"},
        {"3/-4", invalid("'3/-4'")},
        {"3/", invalid("'3/'")},
        {"/4", invalid("'/4'")},
        {"3/0", "!ZeroDivision"},
        {"0.5", "Fraction(1, 2)"},
        {".5", "Fraction(1, 2)"},
        {"5.", "Fraction(5, 1)"},
        {".", invalid("'.'")},
        {"", invalid("''")},
        {"-", invalid("'-'")},
        {"1e3", "Fraction(1000, 1)"},
        {"1.5e-3", "Fraction(3, 2000)"},
        {"-2.50E+1", "Fraction(-25, 1)"},
        {"000", "Fraction(0, 1)"},
        {"-0.0", "Fraction(0, 1)"},
        {"1e100001", "!Unsupported(\"a decimal exponent beyond 100000\")"},
        {"1e-100001", "!Unsupported(\"a decimal exponent beyond 100000\")"},
        {"1e-99999999999999999999", invalid("'1e-99999999999999999999'")},
        {"1e-9223372036854775808", "!Unsupported(\"a decimal exponent beyond 100000\")"},
        {"1e", invalid("'1e'")},
        {"1e+", invalid("'1e+'")},
        {"1_000", invalid("'1_000'")},
        {"1.2.3", invalid("'1.2.3'")},
        {"inf", invalid("'inf'")},
        {"nan", invalid("'nan'")},
        {"1 e5", invalid("'1 e5'")},
        {"\xd9\xa1", invalid("'\xd9\xa1'")},  // a non-ASCII digit
        {"  \t7/8\n ", "Fraction(7, 8)"},
        {"\xe2\x80\x83" "2\xc2\xa0", "Fraction(2, 1)"},  // em space and no-break space
        {"abc", invalid("'abc'")},
    };
    for (const C& c : cases) EXPECT_EQ(show(py_fraction(S(c.text))), c.want) << "text: " << c.text;

    // The digit after the point lowers the power needed to 10 * 10**100000, so this passes
    // although "1e100001" is refused above.
    auto big = fraction_from_decimal("1.0e100001");
    ASSERT_TRUE(big.ok());
    EXPECT_TRUE(big.value() == Rational(mpz_class("1" + std::string(100001, '0'))));  // 10 ** 100001
}

TEST(Fraction, NumeratorAndDenominator) {
    EXPECT_EQ(show(numerator_of(Q(-3, 4))), "-3");
    EXPECT_EQ(show(denominator_of(Q(-3, 4))), "4");
    EXPECT_EQ(show(numerator_of(B(true))), "1");
    EXPECT_EQ(show(numerator_of(Pow2(70))), "big:1180591620717411303424");
    EXPECT_EQ(show(denominator_of(I(7))), "1");
    // 2**70 / 3 is already in lowest terms, so the numerator must come back whole, past 64 bits.
    EXPECT_EQ(show(numerator_of(Value::fraction(make_rational(mpz_class(1) << 70, 3)))),
              "big:1180591620717411303424");
    // A float can be turned into a fraction, but it has no parts to read.
    EXPECT_EQ(show(numerator_of(F(0.5))), "!Type(\"object has no attribute 'numerator'\")");
    EXPECT_EQ(show(denominator_of(S("1"))), "!Type(\"object has no attribute 'denominator'\")");
}
