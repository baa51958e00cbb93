/*
 * Checks the Python-style arithmetic operators on runtime values by comparing a text form of each
 * outcome with an expected string. Tables of rows go to run_cases, which sends each row through
 * apply and renders the result, success or error, with show, so a wrong kind fails as surely as a
 * wrong number. Negation, in-place add, the work limit and float divmod are called directly, since
 * apply does not know them. The work-limit test changes state that the operators share, so it has
 * to put that state back before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "arith_test_util.h"
#include "runtime/arith.h"

using namespace arith_test;

namespace {

// The two edges of the Int kind: a result one step past either must come out as a BigInt.
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

PyResult apply(const std::string& op, const Value& a, const Value& b) {
    if (op == "+") return py_add(a, b);
    if (op == "-") return py_sub(a, b);
    if (op == "*") return py_mul(a, b);
    if (op == "/") return py_truediv(a, b);
    if (op == "//") return py_floordiv(a, b);
    if (op == "%") return py_mod(a, b);
    // ADD_FAILURE records the failure without leaving the function, so an error value is still
    // returned and the remaining rows run.
    ADD_FAILURE() << "unknown operator " << op;
    return PyError::other("?");
}

// want is a borrowed pointer, so rows must use string literals or other text that outlives the
// run.
struct Case {
    const char* op;
    Value a, b;
    const char* want;
};

void run_cases(const std::vector<Case>& cases) {
    // EXPECT rather than ASSERT lets the rows after a failing one run, and the streamed text names
    // the operands of the failing row.
    for (const Case& c : cases)
        EXPECT_EQ(show(apply(c.op, c.a, c.b)), c.want) << show(c.a) << " " << c.op << " " << show(c.b);
}

}  // namespace

TEST(Arith, IntegerPromotionAndNormalisation) {
    // Results are normalised both ways. kMax + 1 is 2^63 and needs a BigInt, while 2^63 - 1 and -1
    // * 2^63 fit again and must come back as Int, shown by the absent "big:" prefix. Bools count
    // as 0 and 1. In the rounding row, 2^53 + 1 lies halfway between two doubles and goes to the
    // even one, 2^53.
    run_cases({
        {"+", I(kMax), I(1), "big:9223372036854775808"},
        {"-", Big("9223372036854775808"), I(1), "9223372036854775807"},
        {"-", I(kMin), I(1), "big:-9223372036854775809"},
        {"+", I(kMin), I(-1), "big:-9223372036854775809"},
        {"*", Pow2(62), I(2), "big:9223372036854775808"},
        {"*", I(kMin), I(-1), "big:9223372036854775808"},
        {"*", I(-1), Big("9223372036854775808"), "-9223372036854775808"},
        {"-", Big("-9223372036854775809"), I(-1), "-9223372036854775808"},
        {"+", B(true), B(true), "2"},
        {"/", B(true), I(2), "0.5"},
        {"/", I(1), I(3), "0.3333333333333333"},
        // An integer of more than 53 bits is rounded before a small-int division.
        {"/", I(9007199254740993), I(1), "9007199254740992.0"},
        {"+", Big("100000000000000000000"), B(true), "big:100000000000000000001"},
    });
}

TEST(Arith, IntegerSizeCap) {
    // 2^4194302 * 2 is 2^4194303, which has 4194304 bits, the largest product accepted here.
    auto ok = py_mul(Pow2(4194302), I(2));
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(mpz_sizeinbase(ok.value().as_bigint().get_mpz_t(), 2), 4194304u);
    // One more doubling gives 4194305 bits, which is over the cap.
    EXPECT_EQ(show(py_mul(Pow2(4194303), I(2))), "!Unsupported(\"an integer beyond 64 bits\")");
    // Each factor is well below the cap, but the product would need 6000001 bits.
    EXPECT_EQ(show(py_mul(Pow2(3000000), Pow2(3000000))), "!Unsupported(\"an integer beyond 64 bits\")");
    // Sums are not capped.
    EXPECT_TRUE(py_add(Pow2(4194304), Pow2(4194304)).ok());
}

TEST(Arith, FloorDivisionAndModulo) {
    // Quotients round toward minus infinity and the remainder takes the sign of the divisor: 7 //
    // -2 is floor(-3.5) = -4, leaving 7 - 8 = -1. A zero remainder follows the divisor as well,
    // hence -0.0 % 5.0 gives 0.0 and 0.0 % -5.0 gives -0.0. kMin // -1 is 2^63, which would
    // overflow a 64-bit division and so must be promoted. 10^400 % 1.0 fails because the integer
    // has no double.
    run_cases({
        {"//", I(7), I(-2), "-4"},
        {"%", I(7), I(-2), "-1"},
        {"//", I(-7), I(2), "-4"},
        {"%", I(-7), I(2), "1"},
        {"//", I(7), I(0), "!ZeroDivision"},
        {"%", I(7), I(0), "!ZeroDivision"},
        {"//", I(kMin), I(-1), "big:9223372036854775808"},
        {"%", I(kMin), I(-1), "0"},
        {"//", Big("-100000000000000000000"), I(7), "big:-14285714285714285715"},
        {"%", Big("-100000000000000000000"), I(7), "5"},
        {"%", Big("100000000000000000000"), I(-7), "-5"},
        {"//", Big("100000000000000000000"), I(0), "!ZeroDivision"},
        {"//", F(7.5), I(2), "3.0"},
        {"%", F(7.5), I(-2), "-0.5"},
        {"%", F(-0.0), F(5.0), "0.0"},
        {"%", F(0.0), F(-5.0), "-0.0"},
        {"//", F(-0.0), F(5.0), "-0.0"},
        {"//", F(1.0), F(0.0), "!ZeroDivision"},
        {"//", Q(7, 2), I(1), "3"},
        {"%", Q(7, 2), I(2), "Fraction(3, 2)"},
        {"//", Q(-7, 2), Q(1, 3), "-11"},
        {"%", Q(1, 2), I(0), "!ZeroDivision"},
        {"%", Q(1, 2), F(0.25), "0.0"},
        {"//", C(1, 2), I(2), "!Type(\"unsupported operand for //\")"},
        {"%", S("ab"), I(3), "!Type(\"unsupported operand for %\")"},
        {"%", Pow10(400), F(1.0), "!Overflow"},
    });
}

TEST(Arith, FloatsComplexAndFractions) {
    // A Float product that grows too large becomes inf, but an exact number that cannot become a
    // double is an Overflow error, even when multiplied by zero. 10^400 / 10^399 still gives 10.0,
    // so integer division cannot simply convert both sides first, and a zero divisor is reported
    // ahead of the overflow. Fractions stay Fractions when the sum is whole: 1/2 + 1/2 is
    // Fraction(1, 1).
    run_cases({
        {"/", F(1.0), F(0.0), "!ZeroDivision"},
        {"/", F(1.0), F(-0.0), "!ZeroDivision"},
        {"/", I(1), I(0), "!ZeroDivision"},
        {"*", F(1e308), I(10), "inf"},
        {"-", F(INFINITY), F(INFINITY), "nan"},
        {"/", Pow10(400), Pow10(399), "10.0"},
        {"/", Pow10(400), I(3), "!Overflow"},
        {"/", Pow10(400), I(0), "!ZeroDivision"},
        {"+", Pow10(400), F(0.5), "!Overflow"},
        {"*", C(1, 2), C(3, -4), "(11.0, 2.0)j"},
        {"/", C(1, 2), I(0), "!ZeroDivision"},
        {"/", C(1, 0), C(0, 2), "(0.0, -0.5)j"},
        {"/", C(1, 1), C(NAN, 0), "(nan, nan)j"},
        {"+", C(1, 2), Q(1, 2), "(1.5, 2.0)j"},
        {"+", Q(1, 2), Q(1, 2), "Fraction(1, 1)"},
        {"+", Q(1, 2), F(0.25), "0.75"},
        {"*", Q(1, 3), I(3), "Fraction(1, 1)"},
        {"-", I(1), Q(1, 3), "Fraction(2, 3)"},
        {"/", Q(1, 3), Q(0, 1), "!ZeroDivision"},
        {"/", I(2), Q(4, 3), "Fraction(3, 2)"},
        {"+", Pow2(70), Q(1, 2), "Fraction(2361183241434822606849, 2)"},
        {"+", Q(1, 2), S("x"), "!Type(\"unsupported operand for +\")"},
        // A Fraction beyond the double range with a Float: float() of the
        // Fraction overflows, as in Python, whichever side it stands on.
        {"+", Value::fraction(Rational(mpz_class(1) << 1024)), F(1.5), "!Overflow"},
        {"-", F(1.5), Value::fraction(Rational(mpz_class(1) << 1024)), "!Overflow"},
        {"*", Value::fraction(Rational(-(mpz_class(1) << 1100))), F(0.0), "!Overflow"},
        {"/", Value::fraction(Rational(mpz_class(1) << 1024)), F(2.0), "!Overflow"},
        {"//", Value::fraction(Rational(mpz_class(1) << 1024)), F(2.0), "!Overflow"},
        {"%", F(2.0), Value::fraction(Rational(mpz_class(1) << 1024)), "!Overflow"},
        // With a complex as well, on either side and under each operator.
        {"+", BigThird(), C(1, 2), "!Overflow"},
        {"-", C(1, 2), BigThird(), "!Overflow"},
        {"*", BigThird(), C(0, 0), "!Overflow"},
        {"/", C(1, 2), BigThird(), "!Overflow"},
        {"/", BigThird(), C(1, 2), "!Overflow"},
        // Just inside the range the Fraction converts.
        {"*", Value::fraction(Rational(mpz_class(1) << 1023)), F(0.5), "4.49423283715579e+307"},
        {"-", Value::none(), I(1), "!Type(\"unsupported operand for -\")"},
    });
}

TEST(Arith, Sequences) {
    // Repetition takes an Int on either side, and zero or a negative count gives an empty
    // sequence. A Bool or BigInt count is a type error, whereas kMax is an Int whose result would
    // be too long, so it overflows. List minus List gives a Set in first-seen order: [3, 1, 2, 1]
    // without 2 leaves 3, 1.
    run_cases({
        {"*", S("ab"), I(3), "'ababab'"},
        {"*", I(3), S("ab"), "'ababab'"},
        {"*", S("ab"), I(-1), "''"},
        {"*", S("ab"), B(true), "!Type(\"unsupported operand for *\")"},
        {"*", S("ab"), Pow2(70), "!Type(\"unsupported operand for *\")"},
        {"*", S("ab"), I(kMax), "!Overflow"},
        {"*", L({I(1), I(2)}), I(2), "[1, 2, 1, 2]"},
        {"*", I(0), L({I(1)}), "[]"},
        {"*", T({I(1), I(2)}), I(2), "!Type(\"unsupported operand for *\")"},
        {"+", L({I(1), I(2)}), L({I(3)}), "[1, 2, 3]"},
        {"+", T({I(1)}), T({S("a")}), "(1, 'a')"},
        {"+", S("ab"), S("cd"), "'abcd'"},
        {"+", L({I(1)}), T({I(2)}), "!Type(\"unsupported operand for +\")"},
        {"+", S("a"), L({}), "!Type(\"unsupported operand for +\")"},
        {"-", L({I(3), I(1), I(2), I(1)}), L({I(2)}), "set{3, 1}"},
        {"-", new_dict({{I(1), I(2)}}), new_dict({{I(1), I(2)}}), "!Type(\"unsupported operand for -\")"},
    });
}

TEST(Arith, NegationTable) {
    struct N {
        Value a;
        const char* want;
    };
    // Negation crosses the Int edge in both directions: -kMin is 2^63 and becomes a BigInt, and
    // negating 2^63 narrows back to kMin. A Bool gives an Int, and both parts of a complex change
    // sign, so a real part of 0.0 turns into -0.0.
    std::vector<N> cases = {
        {B(true), "-1"},
        {B(false), "0"},
        {I(kMin), "big:9223372036854775808"},
        {Big("9223372036854775808"), "-9223372036854775808"},
        {F(0.0), "-0.0"},
        {C(0.0, -1.0), "(-0.0, 1.0)j"},
        {Q(3, 4), "Fraction(-3, 4)"},
        {S("x"), "!Type(\"unsupported operand for unary -\")"},
    };
    for (const N& c : cases) EXPECT_EQ(show(py_neg(c.a)), c.want) << show(c.a);
    // NaN is tested with isnan because it does not compare equal to itself; the sign of the result
    // is left open.
    auto nan = py_neg(F(NAN));
    ASSERT_TRUE(nan.ok());
    EXPECT_TRUE(std::isnan(nan.value().as_float()));
}

TEST(Arith, InPlaceAddExtendsTheSharedList) {
    Value x = L({I(1)});
    Value y = x;  // a second name for the same List
    auto r = py_iadd(x, L({I(4)}));
    ASSERT_TRUE(r.ok());
    // The same object pointer shows that the List was extended in place and not rebuilt.
    EXPECT_EQ(r.value().object(), x.object());
    // In-place add takes the items of a Tuple, although plain + of a List and a Tuple is a type
    // error.
    r = py_iadd(x, T({I(5), I(6)}));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(show(y), "[1, 4, 5, 6]");
    // Source and target are one vector here, so the length has to be fixed before appending; a
    // loop that reads the live size would never end. Four items become eight.
    r = py_iadd(x, x);  // extended by itself: its items twice
    EXPECT_EQ(show(y), "[1, 4, 5, 6, 1, 4, 5, 6]");
    EXPECT_EQ(show(py_iadd(x, S("ab"))), "!Type(\"unsupported operand for +\")");
    // The refused Str must leave the List as it was, with its eight items.
    EXPECT_EQ(y.as_list().items.size(), 8u);
    // Other pairs bind a new value.
    Value n = I(2);
    EXPECT_EQ(show(py_iadd(n, I(3))), "5");
}

TEST(Arith, WorkLimitChargesOnlyTheFourOperators) {
    // The limit is set to the steps already counted, so the very next charged step is refused
    // whatever earlier tests have used.
    set_work_limit(work_steps());
    reset_work_exhausted();
    const char* limit = "!Unsupported(\"work limit\")";
    EXPECT_EQ(show(py_add(I(1), I(1))), limit);
    EXPECT_EQ(show(py_sub(I(1), I(1))), limit);
    EXPECT_EQ(show(py_mul(S("a"), I(1))), limit);
    // The step is taken before the operands are looked at.
    EXPECT_EQ(show(py_truediv(I(1), I(0))), limit);
    // Floor division, modulo and negation take no step, so they still work with the budget spent.
    EXPECT_EQ(show(py_floordiv(I(1), I(1))), "1");
    EXPECT_EQ(show(py_mod(I(1), I(1))), "0");
    EXPECT_EQ(show(py_neg(I(1))), "-1");
    // The flag stays set although uncharged operators have succeeded since the refusal.
    EXPECT_TRUE(work_exhausted());
    // Limit and flag outlive the test; left in place they would make later arithmetic in the same
    // process fail.
    clear_work_limit();
    reset_work_exhausted();
    EXPECT_EQ(show(py_add(I(1), I(1))), "2");
}

TEST(Arith, FloatDivmodMatchesPython) {
    struct D {
        double x, y, q, m;
    };
    // Quotient and remainder must agree. The double 0.1 is slightly more than ten times the double
    // 0.01, so the quotient is 10.0 with about 3.5e-18 left over. For 1e300 and 1e-300 the
    // quotient overflows to infinity while the remainder stays finite.
    std::vector<D> cases = {
        {7.0, 2.0, 3.0, 1.0},    {-7.0, 2.0, -4.0, 1.0},   {7.0, -2.0, -4.0, -1.0},
        {0.1, 0.01, 10.0, 3.469446951953614e-18}, {1e300, 1e-300, INFINITY, 4.891554850853602e-301},
    };
    for (const D& c : cases) {
        auto r = float_divmod(c.x, c.y);
        ASSERT_TRUE(r.ok());
        // The comparison is exact, with no tolerance, so the last bit of the remainder counts;
        // infinity compares equal to itself.
        EXPECT_EQ(r.value().first, c.q) << c.x << " divmod " << c.y;
        EXPECT_EQ(r.value().second, c.m) << c.x << " divmod " << c.y;
    }
}
