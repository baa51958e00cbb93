// The runtime's operations on Expr and Poly values, which reach the symbolic
// layer through the operator slots it fills.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "runtime/arith.h"
#include "runtime/builtins.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/methods.h"
#include "runtime/text.h"
#include "symbolic/sym.h"

using namespace qz::rt;
using namespace qz::sym;  // NOLINT

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

Value I(int64_t i) { return Value::integer(i); }
Value F(double d) { return Value::flt(d); }
Value S(const char* s) { return new_str(s); }
// The shift is done on a big integer, so exponents past 63 stay exact.
Value pow2(unsigned e) { return Value::from_mpz(mpz_class(1) << e); }
// The symbol is requested anew on each call, so comparing two results does not merely compare a
// Value with itself.
Value sym_x() { return expr_to_value(make_symbol("x")); }
Value num_expr(Rational q) { return expr_to_value(make_number(std::move(q))); }
Value pi() { return expr_to_value(make_constant(SymKind::Pi)); }

// Calls a method and returns its displayed result, or "!" and the error's debug text. One string
// comparison then covers both outcomes, and the mark keeps an error from passing for a result.
std::string call(const Value& recv, const char* name, std::vector<Value> args = {}) {
    PyResult r = call_method(recv, name, args);
    if (!r.ok()) return "!" + r.error().debug_text();
    return display_value(r.value());
}

// A template, so that it accepts whatever result type an operation returns, as long as it has
// ok(), error() and value().
template <class R>
std::string R_(const R& r) {
    if (!r.ok()) return "ERR " + r.error().debug_text();
    return display_value(r.value());
}

// Coefficients run from the constant term upwards: {1, -2, 3} is 3*x**2 - 2*x + 1, and an empty
// list is the zero polynomial. The fields are set directly, without trimming, so the callers here
// pass lists whose last coefficient is nonzero.
Poly poly_of_coeffs(std::vector<Rational> coeffs) {
    Poly p;
    p.gen = "x";
    p.coeffs = std::move(coeffs);
    return p;
}

}  // namespace

// A symbol counts as true although it has no value, while a zero number and a polynomial without
// coefficients count as false, as a plain 0 does.
TEST(SymbolicValues, Truthiness) {
    struct Case {
        Value v;
        bool truthy;
        const char* what;
    } cases[] = {
        {sym_x(), true, "symbol x"},
        {num_expr(Rational(0)), false, "Expr number 0"},
        {poly_to_value(poly_of_coeffs({})), false, "zero Poly"},
        {poly_to_value(poly_of_coeffs({Rational(1)})), true, "Poly 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(is_truthy(c.v), c.truthy) << c.what;
}

TEST(SymbolicValues, NotIterable) {
    EXPECT_EQ(iterate_value(sym_x()).error(), PyError::type("object is not iterable"));
}

TEST(SymbolicValues, Display) {
    EXPECT_EQ(display_value(sym_x()), "x");
    EXPECT_EQ(display_value(poly_to_value(poly_of_coeffs({Rational(1), Rational(-2), Rational(3)}))),
              "Poly(3*x**2 - 2*x + 1, x, domain='QQ')");
    // Inside a container the slot's text is written in place.
    EXPECT_EQ(display_value(new_list({sym_x(), num_expr(Rational(1, 2))})), "[x, 1/2]");
}

TEST(SymbolicValues, IntTruncatesPlainNumbersExactly) {
    // A plain-number expression truncates exactly, like a fraction; 10**30 + 1
    // would lose its last digit through a float.
    EXPECT_EQ(R_(py_int(num_expr(Rational(-7, 2)))), "-3");
    EXPECT_EQ(R_(py_int(num_expr(Rational(mpz_class("1000000000000000000000000000001"))))),
              "1000000000000000000000000000001");
    // Pi is not a plain number but still has a float value, which truncates to 3. A symbol has
    // none, and the error says so.
    EXPECT_EQ(R_(py_int(pi())), "3");
    EXPECT_EQ(R_(py_int(sym_x())), "ERR Type(\"Cannot convert expression to float\")");
    EXPECT_EQ(R_(py_int(poly_to_value(poly_of_coeffs({Rational(1)})))), "ERR Type(\"unsupported operand for int\")");
}

TEST(SymbolicValues, Equality) {
    struct Case {
        Value a, b;
        bool eq;
        const char* what;
    } cases[] = {
        {sym_x(), S("x"), false, "symbol vs str"},
        {sym_x(), sym_x(), true, "symbol vs symbol"},
        {num_expr(Rational(1, 2)), F(0.5), true, "expr number vs float"},
        {num_expr(Rational(3)), I(3), true, "expr number vs int"},
        {num_expr(Rational(1, 3)), F(kNaN), false, "expr number vs nan"},
        {poly_to_value(poly_of_coeffs({Rational(1)})), poly_to_value(poly_of_coeffs({Rational(1)})), true, "Poly"},
        {poly_to_value(poly_of_coeffs({Rational(1)})), poly_to_value(poly_of_coeffs({Rational(2)})), false,
         "Poly coefficients"},
        {poly_to_value(poly_of_coeffs({Rational(1)})), num_expr(Rational(1)), false, "Poly vs Expr"},
        {poly_to_value(poly_of_coeffs({Rational(1)})), I(1), false, "Poly vs Int"},
    };
    // Each pair is compared both ways round, because the two operands may be of different kinds
    // and either one may come first.
    for (const auto& c : cases) {
        EXPECT_EQ(values_equal(c.a, c.b), c.eq) << c.what;
        EXPECT_EQ(values_equal(c.b, c.a), c.eq) << c.what << " (swapped)";
        if (c.eq) {
            // Equal values must hash alike, or a set could miss an element it holds. Hashes of
            // unequal values are not compared, since they may collide.
            EXPECT_EQ(value_hash(c.a), value_hash(c.b)) << c.what;
        }
    }
    // A set finds a plain-number expression by the number it equals.
    Value set = new_set({I(3), sym_x()});
    // The set holds the integer 3 and is asked for the expression 3, so this lookup needs both the
    // equal hash and the equality across kinds.
    EXPECT_TRUE(py_contains(set, num_expr(Rational(3))).value().as_bool());
    EXPECT_TRUE(py_contains(set, sym_x()).value().as_bool());
}

// Pi has a float value, about 3.14, and so orders before 4. A symbol has none, so the comparison
// returns an error rather than some arbitrary order.
TEST(SymbolicValues, OrderGoesThroughFloats) {
    auto r = compare_values(sym_x(), I(1));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), PyError::type("Cannot convert expression to float"));
    EXPECT_EQ(compare_values(pi(), I(4)).value(), Ordering::Less);
}

TEST(SymbolicValues, Conversions) {
    EXPECT_EQ(to_float(pi()).value(), M_PI);
    EXPECT_EQ(to_float(sym_x()).error(), PyError::type("Cannot convert expression to float"));
    EXPECT_EQ(to_float(poly_to_value(poly_of_coeffs({Rational(1)}))).error(), PyError::type("a number is required"));
    // Unlike to_float, this conversion reports failure by an empty result, without an error to
    // compare.
    EXPECT_FALSE(to_complex(sym_x()));
    EXPECT_EQ(to_complex(pi()), std::make_pair(M_PI, 0.0));
}

// A finite float becomes the exact fraction it stores, so 0.5 gives 1/2. NaN and infinity are no
// fractions and are refused, and a string is not taken as a symbol's name.
TEST(SymbolicValues, ToExprByKind) {
    auto n = to_expr(Value::flt(0.5));
    ASSERT_TRUE(n);
    EXPECT_EQ((*n)->kind, SymKind::Number);
    EXPECT_EQ((*n)->number, Rational(1, 2));
    EXPECT_FALSE(to_expr(Value::flt(std::nan(""))));
    EXPECT_FALSE(to_expr(Value::flt(std::numeric_limits<double>::infinity())));
    EXPECT_FALSE(to_expr(new_str("x")));
    auto x = to_expr(sym_x());
    ASSERT_TRUE(x);
    EXPECT_EQ((*x)->kind, SymKind::Symbol);
    EXPECT_EQ((*x)->name, "x");
    // 2**70 does not fit in 64 bits, so this checks that big integers arrive whole.
    EXPECT_EQ((*to_expr(pow2(70)))->number, Rational(pow2(70).as_bigint()));
}

TEST(SymbolicValues, Arithmetic) {
    // The constant term comes first, so p is 2*x + 1.
    Value p = poly_to_value(poly_of_coeffs({Rational(1), Rational(2)}));
    EXPECT_EQ(R_(py_add(sym_x(), I(1))), "x + 1");
    EXPECT_EQ(R_(py_mul(I(2), sym_x())), "2*x");
    // Mixing a polynomial with an expression in its generator gives a polynomial: (2*x + 1) - x is
    // x + 1.
    EXPECT_EQ(R_(py_sub(p, sym_x())), "Poly(x + 1, x, domain='QQ')");
    EXPECT_EQ(R_(py_pow(sym_x(), I(2))), "x**2");
    EXPECT_EQ(R_(py_neg(sym_x())), "-x");
    EXPECT_EQ(R_(py_neg(p)), "Poly(-2*x - 1, x, domain='QQ')");
}

TEST(SymbolicValues, ExpressionMethods) {
    Value x = sym_x();
    EXPECT_EQ(call(x, "has", {x}), "True");
    // The string "x" is not taken for the symbol x; the answer is False, not an error.
    EXPECT_EQ(call(x, "has", {S("x")}), "False");
    // No argument at all and a single non-pair argument are told apart by their messages. The
    // valid call passes the symbol and its replacement as two arguments.
    EXPECT_EQ(call(x, "subs"), "!Type(\".subs() missing an argument\")");
    EXPECT_EQ(call(x, "subs", {I(2)}), "!Type(\"subs() arguments\")");
    EXPECT_EQ(call(x, "subs", {x, I(2)}), "2");
    EXPECT_EQ(call(x, "frob"), "!Unsupported(\"expression method .frob\")");
}

TEST(SymbolicValues, PolynomialMethods) {
    // The zero polynomial has no leading term, so its degree is minus infinity rather than 0.
    EXPECT_EQ(call(poly_to_value(poly_of_coeffs({})), "degree"), "-inf");
    Value p = poly_to_value(poly_of_coeffs({Rational(0), Rational(0), Rational(1)}));
    EXPECT_EQ(call(p, "degree"), "2");
    // The kind of the point decides the kind of the result: x**2 at the float 2.0 gives the float
    // 4.0, while the integer 2 below gives an exact expression.
    EXPECT_EQ(call(p, "eval", {Value::flt(2.0)}), "4.0");
    PyResult exact = call_method(p, "eval", std::vector<Value>{I(2)});
    ASSERT_TRUE(exact.ok());
    // The kind is checked separately because a plain integer 4 would display the same way.
    EXPECT_TRUE(exact.value().is(Kind::Expr));
    EXPECT_EQ(display_value(exact.value()), "4");
    EXPECT_EQ(call(p, "eval"), "!Type(\"eval() needs a point\")");
    EXPECT_EQ(call(p, "frob"), "!Unsupported(\"polynomial method .frob\")");
}
