// The expression printer.
#include <gtest/gtest.h>

#include "sym_builders.h"

using namespace qz::sym;  // NOLINT

TEST(SymPrinter, Table) {
    // Expressions pass through the constructors first, so a row can change when simplification
    // does, even if the printer stays the same. The sums shown run by falling degree: x, 1 and 1/x
    // have degrees 1, 0 and -1. A negative power becomes a denominator beside a numerator, as in
    // 2/x**3, while x**(-3) alone keeps its exponent. In the constructor rows, sqrt(12) gives
    // 2*sqrt(3) because 12 = 4*3.
    struct Case {
        SymExprPtr e;
        const char* text;
    } cases[] = {
        {N(-3, 4), "-3/4"},
        {N(0), "0"},
        {make_number(Rational(mpz_class("-123456789012345678901234567890"))), "-123456789012345678901234567890"},
        {PI(), "pi"},
        {EE(), "E"},
        {ZOO(), "zoo"},
        {NAN_(), "nan"},
        {add({pw(X(), 2), mul({N(3), X()}), N(1)}), "x**2 + 3*x + 1"},
        {add({X(), N(1), pw(X(), -1)}), "x + 1 + 1/x"},
        {add({fn(SymFunc::Sin, X()), X()}), "x + sin(x)"},
        {add({X(), mul({N(-2), Y()})}), "x - 2*y"},
        {add({neg(pw(X(), 2)), N(1)}), "-x**2 + 1"},
        {neg(X()), "-x"},
        {mul({N(-1), pw(X(), -1)}), "-1/x"},
        {mul({N(2), pw(X(), -1)}), "2/x"},
        {mul({N(1, 2), X()}), "x/2"},
        {mul({pw(X(), -1), pw(Y(), -1)}), "1/(x*y)"},
        {mul({N(3), X(), Y()}), "3*x*y"},
        {mul({X(), add({Y(), N(1)})}), "x*(y + 1)"},
        {mul({add({X(), N(1)}), pw(add({X(), N(-1)}), -1)}), "(x + 1)/(x - 1)"},
        {mul({N(3, 2), X(), pw(Y(), -2)}), "3*x/(2*y**2)"},
        {mul({N(2), pw(X(), -3)}), "2/x**3"},
        {pw(X(), -3), "x**(-3)"},
        {pw(X(), 2, 3), "x**(2/3)"},
        {pw(add({X(), N(1)}), 1, 2), "sqrt(x + 1)"},
        {pw(add({X(), N(1)}), -1), "1/(x + 1)"},
        {pw(X(), -1, 2), "1/sqrt(x)"},
        {pw(add({X(), N(1)}), 3), "(x + 1)**3"},
        {pw(N(-2), X()), "(-2)**x"},
        {pw(N(1, 2), X()), "(1/2)**x"},
        {pw(fn(SymFunc::Sin, X()), 2), "sin(x)**2"},
        {pw(X(), Y()), "x**y"},
        {pw(X(), PI()), "x**pi"},
        {pw(X(), add({Y(), N(1)})), "x**(y + 1)"},
        {pw(X(), mul({N(2), Y()})), "x**(2*y)"},
        {pw(X(), fn(SymFunc::Sin, Y())), "x**(sin(y))"},
        // Results the constructors give, as users see them.
        {mul({EE(), fn(SymFunc::Exp, X())}), "exp(x + 1)"},
        {pw(N(3, 2), 1, 2), "sqrt(3)/sqrt(2)"},
        {pw(N(2), -1, 2), "sqrt(2)/2"},
        {pw(N(12), 1, 2), "2*sqrt(3)"},
        {pw(pw(X(), 6), 1, 2), "Abs(x)**3"},
        {fn(SymFunc::Sin, mul({N(1, 3), PI()})), "sqrt(3)/2"},
        {add({X(), mul({N(-1), N(1, 2)})}), "x - 1/2"},
        {mul({N(2), add({X(), N(1)})}), "2*x + 2"},
        {mul({N(2), X(), add({X(), N(1)})}), "2*x*(x + 1)"},
        {add({X(), Y()}), "x + y"},
        {add({mul({X(), Y()}), pw(X(), 2)}), "x*y + x**2"},
        {fn(SymFunc::Abs, add({X(), N(1)})), "Abs(x + 1)"},
        {mul({N(-1), PI()}), "-pi"},
        {pw(pw(PI(), 2), 1, 2), "sqrt(pi**2)"},
    };
    // On a failure the shape is shown next to the texts, which helps to tell a differently built
    // expression from a printing error.
    for (const auto& c : cases) EXPECT_EQ(P(c.e), c.text) << shape(c.e);
}

TEST(SymPrinter, TermDegree) {
    EXPECT_EQ(term_degree(*X()), Rational(1));
    // Degrees are rationals, so the exponent -1/2 counts as it stands.
    EXPECT_EQ(term_degree(*pw(X(), -1, 2)), Rational(-1, 2));
    // The degrees of the factors add up: 0 for the number 5 and 1 each for x and y.
    EXPECT_EQ(term_degree(*mul({N(5), X(), Y()})), Rational(2));
    // A power of a sum counts as 0, although multiplying it out would give x**2. The value is not
    // the true polynomial degree.
    EXPECT_EQ(term_degree(*pw(add({X(), N(1)}), 2)), Rational(0));
    // A function counts as 0 whatever its argument, in line with "x + sin(x)" in the table, where
    // x comes first.
    EXPECT_EQ(term_degree(*fn(SymFunc::Sin, X())), Rational(0));
}
