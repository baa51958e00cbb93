// The canonical constructors: sums, products, powers and functions, shown by
// the structure they build.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "sym_builders.h"

using namespace qz::sym;  // NOLINT

namespace {

// One table row. The expression is built while the table itself is being initialised, so an
// exception thrown by one row ends the test before the first comparison.
struct ShapeCase {
    SymExprPtr got;
    const char* shape;
    const char* what;
};

void expect_shapes(std::initializer_list<ShapeCase> cases) {
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
    for (const auto& c : cases) EXPECT_EQ(shape(c.got), c.shape) << c.what;
}

}  // namespace

TEST(SymCanonSums, Table) {
    // Terms are grouped by what remains without their coefficient: 2*x + 3*x becomes 5*x, and x -
    // x vanishes. The number comes first, then symbols, then products. One zoo swallows finite
    // terms, two of them give nan, and nan wins over zoo.
    expect_shapes({
        {add({}), "0", "empty sum"},
        {mul({}), "1", "empty product"},
        {add({X(), N(3), N(-3)}), "x", "numbers cancel"},
        {add({X(), neg(X())}), "0", "like terms cancel"},
        {add({mul({N(2), X()}), mul({N(3), X()}), Y(), N(1)}), "Add[1, y, Mul[5, x]]", "like terms, symbol before product"},
        {add({X(), ZOO()}), "zoo", "zoo absorbs"},
        {add({ZOO(), ZOO()}), "nan", "two zoo"},
        {add({X(), NAN_(), ZOO()}), "nan", "nan first"},
        {add({add({X(), Y()}), add({Z(), N(1)})}), "Add[1, x, y, z]", "flattened"},
        {neg(add({N(1), neg(X())})), "Add[-1, x]", "neg of 1 - x"},
        {add({mul({N(2), X(), Y()}), mul({Y(), X()})}), "Mul[3, x, y]", "like products"},
    });
}

// Factors with the same base are merged by adding exponents, so x * x**-1 has exponent 0 and
// becomes 1. E counts as exp(1) here, which is why E*exp(x) turns into exp(1 + x).
TEST(SymCanonProducts, Table) {
    // A lone coefficient is distributed over a sum, but with a further factor beside it the sum
    // stays whole. sqrt(2)*sqrt(2) has exponent 1/2 + 1/2 = 1 and moves into the coefficient,
    // while 2*sqrt(2) keeps both parts and does not become 2**(3/2). Zero times x is 0, yet zero
    // times zoo is nan.
    expect_shapes({
        {mul({N(0), ZOO()}), "nan", "0 * zoo"},
        {mul({N(0), X()}), "0", "0 * x"},
        {mul({NAN_(), N(0)}), "nan", "nan * 0"},
        {mul({X(), ZOO()}), "zoo", "x * zoo"},
        {mul({X(), X()}), "Pow[x, 2]", "x * x"},
        {mul({X(), pw(X(), -1)}), "1", "x / x"},
        {mul({EE(), fn(SymFunc::Exp, X())}), "exp[Add[1, x]]", "E * exp(x)"},
        {mul({EE(), EE()}), "exp[2]", "E * E"},
        {mul({N(2), add({X(), Y()})}), "Add[Mul[2, x], Mul[2, y]]", "coefficient distributed"},
        {mul({N(2), X(), add({X(), Y()})}), "Mul[2, x, Add[x, y]]", "not distributed beside another factor"},
        {mul({N(1, 2), N(2), Y()}), "y", "coefficient 1 dropped"},
        {mul({pw(N(2), 1, 2), pw(N(2), 1, 2)}), "2", "sqrt(2)**2 joins the coefficient"},
        {mul({N(2), pw(N(2), 1, 2)}), "Mul[2, Pow[2, 1/2]]", "a number is never a base"},
        {mul({pw(X(), Y()), pw(X(), Z())}), "Pow[x, Add[y, z]]", "exponents added"},
        {mul({mul({X(), N(3)}), mul({Y(), N(1, 3)})}), "Mul[x, y]", "flattened, coefficients folded"},
        {div_expr(X(), N(0)), "zoo", "x / 0"},
    });
}

TEST(SymCanonProducts, OrderOfArgumentsDoesNotMatter) {
    std::vector<SymExprPtr> items = {mul({N(2), X()}), pw(Y(), 2), fn(SymFunc::Sin, X()), N(3), X(), PI(),
                                     pw(X(), -1)};
    // Indices are permuted instead of the expressions: next_permutation needs an ordering, and the
    // ascending start is the first permutation.
    std::vector<int> idx(items.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
    SymExprPtr sum0 = add(items);
    SymExprPtr prod0 = mul(items);
    int perms = 0;
    do {
        // A fresh vector per round leaves items intact for the next order. The seven items have
        // 5040 orders; the counter ends the loop after 200 of them.
        std::vector<SymExprPtr> v;
        for (int i : idx) v.push_back(items[static_cast<size_t>(i)]);
        EXPECT_TRUE(expr_equal(add(v), sum0));
        EXPECT_TRUE(expr_equal(mul(v), prod0));
    } while (std::next_permutation(idx.begin(), idx.end()) && ++perms < 200);
}

// The two parts multiply back to the input, and the coefficient is 1 where the product shows none.
TEST(SymCanonProducts, SplitCoefficient) {
    auto [c1, r1] = split_coefficient(mul({N(-3), X(), Y()}));
    EXPECT_EQ(c1, Rational(-3));
    EXPECT_EQ(shape(r1), "Mul[x, y]");
    auto [c2, r2] = split_coefficient(mul({X(), Y()}));
    EXPECT_EQ(c2, Rational(1));
    EXPECT_EQ(shape(r2), "Mul[x, y]");
    // A plain number is entirely coefficient, which leaves 1 as the rest.
    auto [c3, r3] = split_coefficient(N(5));
    EXPECT_EQ(c3, Rational(5));
    EXPECT_EQ(shape(r3), "1");
}

// Rational powers of numbers are split into an exact part and a root: 12**(1/2) is 2*3**(1/2), and
// 2**(3/2) is 2*2**(1/2). The form is pinned, not just the value: 2**(-1/2) becomes 1/2*2**(1/2),
// while (1/2)**(1/2) becomes 2**(-1/2). Negative bases under a fractional exponent stay as they
// are.
TEST(SymCanonPowers, Table) {
    // For a symbol, sqrt(x**n) halves an even n. The half is used directly if it is even (x**4
    // gives x**2) and goes on Abs(x) if it is odd (x**2 gives Abs(x), x**6 gives Abs(x)**3). An
    // odd n stays nested, since x**3 may be negative. Integer outer exponents simply multiply:
    // (x**2)**3 is x**6. An exponent of 0 gives 1 even for 0 and zoo, but not for nan.
    expect_shapes({
        {pw(X(), 0), "1", "x**0"},
        {pw(N(0), 0), "1", "0**0"},
        {pw(ZOO(), 0), "1", "zoo**0"},
        {pw(NAN_(), 0), "nan", "nan**0"},
        {pw(N(1), X()), "1", "1**x"},
        {pw(N(1), ZOO()), "1", "1**zoo"},
        {pw(X(), 1), "x", "x**1"},
        {pw(EE(), 1), "E", "E**1"},
        {pw(EE(), 2), "exp[2]", "E**2"},
        {pw(EE(), X()), "exp[x]", "E**x"},
        {pw(ZOO(), 2), "zoo", "zoo**2"},
        {pw(ZOO(), -1), "0", "zoo**-1"},
        {pw(ZOO(), X()), "nan", "zoo**x"},
        {pw(N(0), -1), "zoo", "0**-1"},
        {pw(N(0), 2), "0", "0**2"},
        {pw(N(0), 1, 2), "0", "0**(1/2)"},
        {pw(N(0), -1, 2), "zoo", "0**(-1/2)"},
        {pw(N(0), X()), "Pow[0, x]", "0**x"},
        {pw(N(2), 10), "1024", "2**10"},
        {pw(N(2, 3), -2), "9/4", "(2/3)**-2"},
        {pw(N(-2), 3), "-8", "(-2)**3"},
        {pw(N(-1), 1, 2), "Pow[-1, 1/2]", "(-1)**(1/2)"},
        {pw(N(-8), 1, 3), "Pow[-8, 1/3]", "(-8)**(1/3)"},
        {pw(N(8), 1, 3), "2", "8**(1/3)"},
        {pw(N(4, 9), 3, 2), "8/27", "(4/9)**(3/2)"},
        {pw(N(12), 1, 2), "Mul[2, Pow[3, 1/2]]", "12**(1/2)"},
        {pw(N(2), 3, 2), "Mul[2, Pow[2, 1/2]]", "2**(3/2)"},
        {pw(N(2), -1, 2), "Mul[1/2, Pow[2, 1/2]]", "2**(-1/2)"},
        {pw(N(1, 2), 1, 2), "Pow[2, -1/2]", "(1/2)**(1/2)"},
        {pw(N(3, 2), 1, 2), "Mul[Pow[3, 1/2], Pow[2, -1/2]]", "numerator root first"},
        {pw(pw(X(), 2), 1, 2), "Abs[x]", "sqrt(x**2)"},
        {pw(pw(X(), 4), 1, 2), "Pow[x, 2]", "sqrt(x**4)"},
        {pw(pw(X(), 6), 1, 2), "Pow[Abs[x], 3]", "sqrt(x**6)"},
        {pw(pw(PI(), 2), 1, 2), "Pow[Pow[pi, 2], 1/2]", "sqrt(pi**2) stays nested"},
        {pw(pw(X(), 3), 1, 2), "Pow[Pow[x, 3], 1/2]", "sqrt(x**3) stays nested"},
        {pw(pw(X(), 1, 2), 2), "x", "sqrt(x)**2"},
        {pw(pw(X(), 2), 3), "Pow[x, 6]", "(x**2)**3"},
        {pw(pw(X(), 2), -1), "Pow[x, -2]", "(x**2)**-1"},
        {pw(pw(X(), 2), 1, 3), "Pow[Pow[x, 2], 1/3]", "fractional power of a power"},
        {pw(fn(SymFunc::Abs, X()), 2), "Pow[x, 2]", "Abs(x)**2"},
        {pw(fn(SymFunc::Abs, X()), -2), "Pow[x, -2]", "Abs(x)**-2"},
        {pw(fn(SymFunc::Abs, X()), 3), "Pow[Abs[x], 3]", "Abs(x)**3"},
        {pw(fn(SymFunc::Exp, X()), 3), "exp[Mul[3, x]]", "exp(x)**3"},
        {pw(fn(SymFunc::Exp, X()), 1, 2), "Pow[exp[x], 1/2]", "exp(x)**(1/2)"},
        {pw(mul({N(2), X()}), 2), "Mul[4, Pow[x, 2]]", "(2x)**2"},
        {pw(mul({X(), Y()}), -1), "Mul[Pow[x, -1], Pow[y, -1]]", "(xy)**-1"},
        {pw(add({X(), N(1)}), 2), "Pow[Add[1, x], 2]", "sums are not expanded"},
        {pw(mul({X(), Y()}), Z()), "Pow[Mul[x, y], z]", "symbolic exponent"},
        {pw(N(-1), 7), "-1", "(-1)**7 without computing"},
        {pw(N(-1), 1000000000000), "1", "(-1)**(10**12)"},
    });
    // 10**30 to the power 1/10**9: no trial divisor divides and the root
    // test fails, so it stays a power of two numbers.
    SymExprPtr big = make_number(Rational(mpz_class("1000000000000000000000000000000")));
    // A factor can leave a root of index 10**9 only if it occurs that many times; 10**30 holds 2
    // and 5 just 30 times each.
    SymExprPtr e = pw(big, make_number(Rational(1, 1000000000)));
    EXPECT_EQ(shape(e), "Pow[1000000000000000000000000000000, 1/1000000000]");
}

TEST(SymCanonPowers, NestedNumericPowersStayBounded) {
    // ((((9**64)**64)**64)**64)**64 would need billions of bits: the fold
    // stops at kMaxFoldBits and keeps a power node.
    auto start = std::chrono::steady_clock::now();
    SymExprPtr e = N(9);
    // The expected result implies three folded rounds, up to 9**262144 with about 831000 bits. The
    // last two rounds then only multiply exponents, 64*64 = 4096.
    for (int i = 0; i < 5; ++i) e = pw(e, 64);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(secs, 1.0);
    // Must hold before base() and exponent() are read below.
    ASSERT_TRUE(e->is(SymKind::Pow));
    EXPECT_TRUE(e->base()->is_number());
    EXPECT_LE(mpz_sizeinbase(e->base()->number.get_num().get_mpz_t(), 2), kMaxFoldBits);
    EXPECT_EQ(P(e->exponent()), "4096");  // (N**64)**64 joins the exponents
    // Within the bound the power is exact.
    EXPECT_EQ(mpz_sizeinbase(pw(N(2), 500000)->number.get_num().get_mpz_t(), 2), 500001u);
    // 2**600000 is refused although the longer 9**262144 above is folded, so the guard does not go
    // by the exact bit length of the result.
    EXPECT_TRUE(pw(N(2), 600000)->is(SymKind::Pow));
    // A negative exponent turns 1/3 into 3**600000, so the bound has to cover the denominator as
    // well.
    EXPECT_TRUE(pw(N(1, 3), -600000)->is(SymKind::Pow));
    // The exponent 2**70 does not fit in 64 bits. It has to be kept as it is and not narrowed.
    EXPECT_TRUE(pw(N(3), make_number(Rational(mpz_class(1) << 70)))->is(SymKind::Pow));
}

TEST(SymCanonPowers, ExtractPerfectPower) {
    // The pair (o, i) satisfies o**k * i == n: 72 = 6**2 * 2.
    auto [o1, i1] = extract_perfect_power(mpz_class(72), 2);
    EXPECT_EQ(o1, 6);
    EXPECT_EQ(i1, 2);
    // A large prime squared is caught by the root test, beyond trial division,
    // but only when nothing else is left beside it.
    mpz_class p("1000000007");
    // The two fives come out by division, and the p*p that is left is an exact square, so the
    // outside part is 5*p and 1 remains inside.
    auto [o2, i2] = extract_perfect_power(p * p * 5 * 5, 2);
    EXPECT_EQ(o2, p * 5);
    EXPECT_EQ(i2, 1);
    // The single 3 cannot leave the root, and with it present p*p is not split off either, so the
    // whole number stays inside.
    auto [o3, i3] = extract_perfect_power(p * p * 3, 2);
    EXPECT_EQ(o3, 1);
    EXPECT_EQ(i3, p * p * 3);
    // Huge root indices: no trial power is formed.
    auto [o4, i4] = extract_perfect_power(mpz_class(1) << 64, 4000000000UL);
    // 2**64 holds far fewer than 4000000000 factors of two, so nothing can come out.
    EXPECT_EQ(o4, 1);
    EXPECT_EQ(i4, mpz_class(1) << 64);
}

TEST(SymCanonFunctions, Table) {
    auto sin = [](SymExprPtr a) { return fn(SymFunc::Sin, std::move(a)); };
    auto cos = [](SymExprPtr a) { return fn(SymFunc::Cos, std::move(a)); };
    // Gives (p/q)*pi, so kpi(7, 6) is the angle 7*pi/6.
    auto kpi = [](int64_t p, int64_t q) { return mul({N(p, q), PI()}); };
    // Exact values are found by reducing the angle: sin(7*pi/6) = -sin(pi/6) = -1/2. An angle
    // without a listed value, such as pi/5, keeps its function, but the sign rule still applies:
    // odd functions move the minus outside and even ones drop it. acos is neither, so acos(-x) is
    // unchanged. Poles give zoo, as in tan(pi/2). Abs disappears from even powers of x, but stays
    // on x**3 and on pi.
    expect_shapes({
        {sin(PI()), "0", "sin(pi)"},
        {sin(kpi(1, 6)), "1/2", "sin(pi/6)"},
        {sin(kpi(5, 6)), "1/2", "sin(5pi/6)"},
        {sin(kpi(7, 6)), "-1/2", "sin(7pi/6)"},
        {sin(kpi(-1, 2)), "-1", "sin(-pi/2)"},
        {sin(kpi(1, 3)), "Mul[1/2, Pow[3, 1/2]]", "sin(pi/3)"},
        {cos(N(0)), "1", "cos(0)"},
        {cos(PI()), "-1", "cos(pi)"},
        {cos(kpi(1, 4)), "Mul[1/2, Pow[2, 1/2]]", "cos(pi/4)"},
        {cos(kpi(2, 3)), "-1/2", "cos(2pi/3)"},
        {fn(SymFunc::Tan, kpi(1, 4)), "1", "tan(pi/4)"},
        {fn(SymFunc::Tan, kpi(1, 2)), "zoo", "tan(pi/2)"},
        {fn(SymFunc::Cot, kpi(1, 2)), "0", "cot(pi/2)"},
        {fn(SymFunc::Csc, PI()), "zoo", "csc(pi)"},
        {fn(SymFunc::Sec, kpi(1, 3)), "2", "sec(pi/3)"},
        {sin(kpi(1, 5)), "sin[Mul[1/5, pi]]", "sin(pi/5)"},
        {sin(kpi(-1, 5)), "Mul[-1, sin[Mul[1/5, pi]]]", "sin(-pi/5)"},
        {cos(kpi(-1, 5)), "cos[Mul[1/5, pi]]", "cos(-pi/5)"},
        {sin(neg(X())), "Mul[-1, sin[x]]", "sin(-x)"},
        {cos(neg(X())), "cos[x]", "cos(-x)"},
        {sin(add({X(), neg(Y())})), "sin[Add[x, Mul[-1, y]]]", "sin(x - y)"},
        {sin(add({neg(X()), N(-1)})), "Mul[-1, sin[Add[1, x]]]", "sin(-x - 1)"},
        {fn(SymFunc::Asin, N(1)), "Mul[1/2, pi]", "asin(1)"},
        {fn(SymFunc::Asin, N(-1)), "Mul[-1/2, pi]", "asin(-1)"},
        {fn(SymFunc::Atan, N(-1)), "Mul[-1/4, pi]", "atan(-1)"},
        {fn(SymFunc::Asin, N(-1, 2)), "Mul[-1, asin[1/2]]", "asin(-1/2)"},
        {fn(SymFunc::Acos, N(-1)), "pi", "acos(-1)"},
        {fn(SymFunc::Acos, N(0)), "Mul[1/2, pi]", "acos(0)"},
        {fn(SymFunc::Acos, neg(X())), "acos[Mul[-1, x]]", "acos(-x)"},
        {fn(SymFunc::Sinh, N(0)), "0", "sinh(0)"},
        {fn(SymFunc::Cosh, N(0)), "1", "cosh(0)"},
        {fn(SymFunc::Cosh, neg(X())), "cosh[x]", "cosh(-x)"},
        {fn(SymFunc::Tanh, N(-2)), "Mul[-1, tanh[2]]", "tanh(-2)"},
        {fn(SymFunc::Exp, N(0)), "1", "exp(0)"},
        {fn(SymFunc::Exp, N(1)), "E", "exp(1)"},
        {fn(SymFunc::Exp, fn(SymFunc::Log, X())), "x", "exp(log(x))"},
        {fn(SymFunc::Log, fn(SymFunc::Exp, X())), "x", "log(exp(x))"},
        {fn(SymFunc::Log, EE()), "1", "log(E)"},
        {fn(SymFunc::Log, N(1)), "0", "log(1)"},
        {fn(SymFunc::Log, N(0)), "zoo", "log(0)"},
        {fn(SymFunc::Log, N(-1)), "log[-1]", "log(-1)"},
        {fn(SymFunc::Exp, ZOO()), "nan", "exp(zoo)"},
        {fn(SymFunc::Log, ZOO()), "zoo", "log(zoo)"},
        {fn(SymFunc::Abs, ZOO()), "zoo", "Abs(zoo)"},
        {sin(NAN_()), "nan", "sin(nan)"},
        {fn(SymFunc::Abs, N(-3, 4)), "3/4", "Abs(-3/4)"},
        {fn(SymFunc::Abs, neg(X())), "Abs[x]", "Abs(-x)"},
        {fn(SymFunc::Abs, fn(SymFunc::Abs, X())), "Abs[x]", "Abs(Abs(x))"},
        {fn(SymFunc::Abs, pw(X(), 2)), "Pow[x, 2]", "Abs(x**2)"},
        {fn(SymFunc::Abs, pw(X(), -2)), "Pow[x, -2]", "Abs(x**-2)"},
        {fn(SymFunc::Abs, pw(X(), 3)), "Abs[Pow[x, 3]]", "Abs(x**3)"},
        {fn(SymFunc::Abs, PI()), "Abs[pi]", "Abs(pi)"},
    });
}

TEST(SymCanonFunctions, SignRuleNeverFlipsBack) {
    // a = -2x + 3y and -a = 2x - 3y both look negative: exactly one of
    // sin(a), sin(-a) is rewritten into the other.
    SymExprPtr a = add({mul({N(-2), X()}), mul({N(3), Y()})});
    SymExprPtr b = neg(a);
    // Both assertions are preconditions. Unless both arguments look negative, the case does not
    // test the conflict between them.
    ASSERT_TRUE(looks_negative(a));
    ASSERT_TRUE(looks_negative(b));
    SymExprPtr sa = fn(SymFunc::Sin, a);
    SymExprPtr sb = fn(SymFunc::Sin, b);
    // A rewritten call is a product, -1 times the sine of the negated argument; an untouched one
    // is still a function node. If both were rewritten, the rule would turn one form into the
    // other without end.
    int rewritten = (sa->is(SymKind::Mul) ? 1 : 0) + (sb->is(SymKind::Mul) ? 1 : 0);
    EXPECT_EQ(rewritten, 1);
    // Whichever side is rewritten, sin(-a) == -sin(a) has to hold in structure.
    EXPECT_TRUE(expr_equal(neg(sa), sb));
}
