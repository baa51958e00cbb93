// Polynomials: construction from expressions, arithmetic, division, gcd,
// square-free decomposition and the methods of Poly values.
#include <gtest/gtest.h>

#include "runtime/methods.h"
#include "runtime/text.h"
#include "sym_builders.h"

using namespace qz::rt;   // NOLINT
using namespace qz::sym;  // NOLINT

namespace {

std::vector<Rational> Q(std::initializer_list<int64_t> v) {
    std::vector<Rational> out;
    for (int64_t x : v) out.emplace_back(mpz_from_i64(x));
    return out;
}

// The position in the list is the exponent: PX({-1, 1}) is x - 1, and PX({}) with no coefficients
// is the zero polynomial.
Poly PX(std::initializer_list<int64_t> c) { return poly_from_coeffs("x", Q(c)); }

// Errors come back with a leading "!", so one string comparison covers both a method's result and
// its failure.
std::string call(const Poly& p, const char* name, std::vector<Value> args = {}) {
    PyResult r = call_method(poly_to_value(p), name, args);
    if (!r.ok()) return "!" + r.error().debug_text();
    return display_value(r.value());
}

// Entries keep their stored order, lowest power first: "[0, y + 1]" stands for (y + 1)*x.
std::string coeff_texts(const std::vector<SymExprPtr>& cs) {
    std::string s;
    for (const SymExprPtr& c : cs) s += (s.empty() ? "" : ", ") + P(c);
    return "[" + s + "]";
}

}  // namespace

TEST(SymPolynomials, FromExpression) {
    // The rows fix where the three outcomes part. Degree 512 is accepted and 513 refused. A y, or
    // even sin(y), is a valid coefficient because it is free of x, but it is not rational. With x
    // inside a function, in an exponent, or under a negative or fractional power, there is no
    // polynomial at all.
    struct Case {
        SymExprPtr e;
        const char* result;
    } cases[] = {
        {pw(add({X(), N(1)}), 2), "[1, 2, 1]"},
        {pw(X(), 513), "NotPolynomial"},
        {pw(X(), 512), "degree 512"},
        {add({mul({X(), Y()}), X()}), "Irrational [0, y + 1]"},
        {Y(), "Irrational [y]"},
        {pw(X(), -1), "NotPolynomial"},
        {pw(X(), 1, 2), "NotPolynomial"},
        {pw(N(2), X()), "NotPolynomial"},
        {fn(SymFunc::Sin, X()), "NotPolynomial"},
        {fn(SymFunc::Sin, Y()), "Irrational [sin(y)]"},
        {mul({add({X(), N(-1)}), add({X(), N(1)})}), "[-1, 0, 1]"},
        {add({X(), neg(X())}), "[]"},
    };
    for (const auto& c : cases) {
        std::variant<Poly, PolyFailure> r = poly_from_expr(c.e, "x");
        std::string got;
        if (const Poly* p = std::get_if<Poly>(&r)) {
            // Long lists are shortened to their degree, one less than the number of coefficients;
            // x**512 would otherwise print 513 entries.
            if (p->coeffs.size() > 10) {
                got = "degree " + std::to_string(p->coeffs.size() - 1);
            } else {
                for (const Rational& q : p->coeffs) got += (got.empty() ? "" : ", ") + q.get_str();
                got = "[" + got + "]";
            }
        } else if (std::get<PolyFailure>(r) == PolyFailure::NotPolynomial) {
            got = "NotPolynomial";
        } else {
            // The failure value carries a reason but no coefficients, so they are computed again
            // from the expression. This needs expr_coeffs to succeed wherever the failure is
            // something other than NotPolynomial.
            got = "Irrational " + coeff_texts(*expr_coeffs(c.e, "x"));
        }
        EXPECT_EQ(got, c.result) << P(c.e);
    }
}

TEST(SymPolynomials, Arithmetic) {
    Poly a = PX({1, 1});   // x + 1
    Poly b = PX({-1, 1});  // x - 1
    // The second operand is a bare coefficient list without a generator, so the caller must make
    // sure that both are in the same variable.
    EXPECT_EQ(poly_repr(poly_mul(a, b.coeffs)), "Poly(x**2 - 1, x, domain='QQ')");
    EXPECT_EQ(poly_repr(poly_add(a, poly_neg(a).coeffs)), "Poly(0, x, domain='QQ')");
    EXPECT_EQ(poly_repr(poly_pow(a, 3)), "Poly(x**3 + 3*x**2 + 3*x + 1, x, domain='QQ')");
    EXPECT_EQ(poly_repr(poly_pow(a, 0)), "Poly(1, x, domain='QQ')");
    auto [q, r] = poly_divmod(PX({1, 0, 0, 1}), b.coeffs);  // x**3 + 1 = (x - 1)(x**2 + x + 1) + 2
    EXPECT_EQ(poly_repr(q), "Poly(x**2 + x + 1, x, domain='QQ')");
    EXPECT_EQ(poly_repr(r), "Poly(2, x, domain='QQ')");
    // With a divisor of higher degree, x**2 here, the quotient is zero and the dividend comes back
    // whole as the remainder.
    auto [q0, r0] = poly_divmod(a, PX({0, 0, 1}).coeffs);
    EXPECT_TRUE(q0.is_zero());
    EXPECT_EQ(poly_repr(r0), "Poly(x + 1, x, domain='QQ')");
    // gcd of (x-1)(x+1) and (x-1)(x+2)*2 is x - 1, monic.
    Poly g = poly_gcd(poly_mul(a, b.coeffs), poly_mul(b, PX({4, 2}).coeffs));
    EXPECT_EQ(poly_repr(g), "Poly(x - 1, x, domain='QQ')");
    // Two zeros have no leading coefficient to make monic, so their gcd is simply zero.
    EXPECT_TRUE(poly_gcd(PX({}), PX({})).is_zero());
    // The input is 3*x*(x - 1)**3. Each repeated factor is kept once and the constant 3 is
    // dropped, which leaves x*(x - 1) = x**2 - x.
    EXPECT_EQ(poly_repr(poly_sqf_part(poly_mul(poly_pow(b, 3), PX({0, 3}).coeffs))),
              "Poly(x**2 - x, x, domain='QQ')");
    // 1 + 2*(1/2) + 3*(1/4) = 11/4, with no rounding.
    EXPECT_EQ(poly_eval_exact(PX({1, 2, 3}).coeffs, Rational(1, 2)), Rational(11, 4));
}

TEST(SymPolynomials, Methods) {
    Poly zero = PX({});
    EXPECT_EQ(call(zero, "degree"), "-inf");
    // The zero polynomial is built from no coefficients, yet the method reports one zero, not an
    // empty list.
    EXPECT_EQ(call(zero, "all_coeffs"), "[0]");
    EXPECT_EQ(call(zero, "monic"), "Poly(0, x, domain='QQ')");
    EXPECT_EQ(call(zero, "integrate"), "Poly(0, x, domain='QQ')");
    EXPECT_EQ(call(zero, "eval", {Value::integer(5)}), "0");
    // The kind of the point decides the kind of the result: a float gives "0.0" where the integer
    // above gives "0".
    EXPECT_EQ(call(zero, "eval", {Value::flt(5)}), "0.0");
    Poly sq = PX({0, 0, 1});
    EXPECT_EQ(call(sq, "eval", {Value::integer(2)}), "4");
    EXPECT_EQ(call(sq, "eval", {Value::flt(2.0)}), "4.0");
    EXPECT_EQ(call(sq, "eval", {Value::fraction(Rational(1, 3))}), "1/9");
    EXPECT_EQ(call(sq, "eval", {new_str("a")}), "!Type(\"a number is required\")");
    EXPECT_EQ(call(sq, "eval", {expr_to_value(X())}), "!Type(\"Cannot convert expression to float\")");
    EXPECT_EQ(call(sq, "eval"), "!Type(\"eval() needs a point\")");
    EXPECT_EQ(call(PX({3}), "diff"), "Poly(0, x, domain='QQ')");
    EXPECT_EQ(call(PX({3}), "integrate"), "Poly(3*x, x, domain='QQ')");
    // Every coefficient is divided by the leading 4: 4/4, 2/4 and 1/4.
    EXPECT_EQ(call(PX({1, 2, 4}), "monic"), "Poly(x**2 + x/2 + 1/4, x, domain='QQ')");
    // The list handed to users runs from the highest power down, the reverse of the order given to
    // PX.
    EXPECT_EQ(call(PX({1, 2, 3}), "all_coeffs"), "[3, 2, 1]");
    EXPECT_EQ(call(PX({1, 2, 3}), "as_expr"), "3*x**2 + 2*x + 1");
    EXPECT_EQ(call(PX({1, 2, 3}), "degree"), "2");
    // (x - 1)**2 (x + 2) = x**3 - 3x + 2
    EXPECT_EQ(call(PX({2, -3, 0, 1}), "sqf_list"),
              "(1, [(Poly(x + 2, x, domain='QQ'), 1), (Poly(x - 1, x, domain='QQ'), 2)])");
    // The pair holds the leading coefficient first, then monic factors with their multiplicities:
    // 2*x**2 is 2 and x taken twice. A constant such as 5 below has no factors to list.
    EXPECT_EQ(call(PX({0, 0, 2}), "sqf_list"), "(2, [(Poly(x, x, domain='QQ'), 2)])");
    EXPECT_EQ(call(PX({5}), "sqf_list"), "(5, [])");
    // The same polynomial as in the first sqf_list case; (x - 1)*(x + 2) without the repetition is
    // x**2 + x - 2.
    EXPECT_EQ(call(PX({2, -3, 0, 1}), "sqf_part"), "Poly(x**2 + x - 2, x, domain='QQ')");
    EXPECT_EQ(call(sq, "frob"), "!Unsupported(\"polynomial method .frob\")");

    Poly irr = poly_from_symbolic("x", {Y(), N(2), N(0)});  // y + 2x
    // Three coefficients went in, but the zero for x**2 is dropped, which is why the degree below
    // is 1.
    EXPECT_EQ(irr.symbolic_coeffs->size(), 2u);
    EXPECT_EQ(call(irr, "degree"), "1");
    EXPECT_EQ(call(irr, "all_coeffs"), "[2, y]");
    EXPECT_EQ(call(irr, "as_expr"), "y + 2*x");  // equal degrees: stored order
    EXPECT_EQ(call(irr, "diff"), "!Unsupported(\"method .diff of a polynomial with irrational coefficients\")");
    EXPECT_EQ(call(irr, "eval", {Value::integer(1)}),
              "!Unsupported(\"method .eval of a polynomial with irrational coefficients\")");
    // The coefficients are judged before the name: even an unknown method gets the message about
    // irrational coefficients here, not the one seen for sq.
    EXPECT_EQ(call(irr, "frob"), "!Unsupported(\"method .frob of a polynomial with irrational coefficients\")");
    EXPECT_EQ(display_value(poly_to_value(irr)), "Poly(y + 2*x, x, domain='QQ')");
}
