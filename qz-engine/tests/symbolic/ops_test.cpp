// The runtime's binary operators with Expr and Poly operands.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "runtime/arith.h"
#include "runtime/text.h"
#include "sym_builders.h"

using namespace qz::rt;   // NOLINT
using namespace qz::sym;  // NOLINT

namespace {

Value ex(SymExprPtr e) { return expr_to_value(std::move(e)); }
// Coefficients run from the constant term upwards, so {1, 0, 1} is x**2 + 1 and {0, 1} is the bare
// generator.
Value poly(std::vector<Rational> c, const char* gen = "x") { return poly_to_value(poly_from_coeffs(gen, std::move(c))); }
Value I(int64_t i) { return Value::integer(i); }

// The kind and text of a result, or the error.
std::string R(const PyResult& r) {
    if (!r.ok()) return "ERR " + r.error().debug_text();
    // A Poly gets no prefix because its text already starts with "Poly(". The "? " marks any other
    // kind, so a plain integer 0 would read "? 0" and fail a row that wants "Expr 0".
    const char* kind = r.value().is(Kind::Expr) ? "Expr " : (r.value().is(Kind::Poly) ? "" : "? ");
    return kind + display_value(r.value());
}

// Text that matches none of the four comparisons is run as a power, so a new operator in the table
// needs its own branch here.
PyResult op(const Value& a, const Value& b, const char* o) {
    std::string s = o;
    if (s == "+") return py_add(a, b);
    if (s == "-") return py_sub(a, b);
    if (s == "*") return py_mul(a, b);
    if (s == "/") return py_truediv(a, b);
    return py_pow(a, b);
}

}  // namespace

TEST(SymOperators, Table) {
    Value x = ex(X());
    Value px2 = poly({Rational(1), Rational(0), Rational(1)});  // x**2 + 1
    Value px = poly({Rational(0), Rational(1)});
    Value py = poly({Rational(0), Rational(1)}, "y");
    // Seen as a polynomial in x, x*y + x has the coefficient y + 1. The poly helper takes only
    // rationals, so this value is built through the Poly function instead.
    Value irr = call_sym_function("Poly", std::vector<Value>{ex(add({mul({X(), Y()}), X()})), new_str("x")}).value();
    // The left operand comes first, and the expected text fixes the result's kind as well as its
    // value. A product with 2 stays a Poly while a quotient by 2 becomes an Expr. The float
    // exponent 2.0 counts as the integer 2, and 1.5 turns into the exact 3/2, but NaN has no exact
    // form and gives a type error.
    struct Case {
        Value a, b;
        const char* op;
        const char* result;
    } cases[] = {
        {px2, I(1), "+", "Poly(x**2 + 2, x, domain='QQ')"},
        {px2, x, "-", "Poly(x**2 - x + 1, x, domain='QQ')"},
        {px, ex(Y()), "+", "Expr x + y"},
        {px, I(2), "/", "Expr x/2"},
        {px2, I(2), "*", "Poly(2*x**2 + 2, x, domain='QQ')"},
        {px, I(2), "**", "Poly(x**2, x, domain='QQ')"},
        {px, Value::flt(2.0), "**", "Poly(x**2, x, domain='QQ')"},
        {px, I(513), "**", "Expr x**513"},
        {px, I(-1), "**", "Expr 1/x"},
        {px, Value::fraction(Rational(1, 2)), "**", "Expr sqrt(x)"},
        {I(2), px, "**", "Expr 2**x"},
        {x, Value::flt(1.5), "+", "Expr x + 3/2"},
        {x, Value::flt(NAN), "+", "ERR Type(\"unsupported operand for +\")"},
        {x, I(0), "/", "Expr zoo"},
        {x, ex(N(0)), "/", "Expr zoo"},
        {ex(N(0)), I(0), "/", "Expr zoo"},
        {I(0), x, "/", "Expr 0"},
        {x, new_str("s"), "+", "ERR Type(\"unsupported operand for +\")"},
        {px, new_str("s"), "+", "ERR Type(\"cannot use str as an expression\")"},
        {new_str("s"), px, "*", "ERR Type(\"cannot use str as an expression\")"},
        {x, Value::complex(1, 2), "+", "ERR Type(\"unsupported operand for +\")"},
        {x, Value::none(), "*", "ERR Type(\"unsupported operand for *\")"},
        {x, x, "*", "Expr x**2"},
        {x, x, "-", "Expr 0"},
        {I(1), x, "-", "Expr -x + 1"},
        // Polynomials over different generators meet as expressions.
        {px, py, "+", "Expr x + y"},
        {px, py, "*", "Expr x*y"},
        {py, px, "-", "Expr y - x"},
        // A polynomial with irrational coefficients is no rational operand.
        {irr, I(1), "+", "Expr x*(y + 1) + 1"},
        {irr, I(2), "**", "Expr x**2*(y + 1)**2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(R(op(c.a, c.b, c.op)), c.result) << display_value(c.a) << " " << c.op << " " << display_value(c.b);
}

TEST(SymOperators, OtherOperatorsAndNegation) {
    Value x = ex(X());
    EXPECT_EQ(R(py_floordiv(x, I(2))), "ERR Type(\"unsupported operand for //\")");
    // The minus sign is spread over the sum: -(1 - x) prints as x - 1, not as a negated bracket.
    EXPECT_EQ(R(py_neg(ex(add({N(1), neg(X())})))), "Expr x - 1");
    Value irr = call_sym_function("Poly", std::vector<Value>{ex(add({mul({X(), Y()}), N(1)})), new_str("x")}).value();
    // Negation keeps the Poly kind even with the coefficient y, whereas adding 1 to such a
    // polynomial gives an Expr in the table above.
    EXPECT_EQ(R(py_neg(irr)), "Poly(-x*y - 1, x, domain='QQ')");
}

TEST(SymOperators, PowersReturnPromptly) {
    auto start = std::chrono::steady_clock::now();
    // Five rounds of **64 add up to the exponent 64**5 = 2**30. Written out, 9 to that power would
    // take over three billion bits, so v has to end as an unevaluated power.
    Value v = ex(N(9));
    for (int i = 0; i < 5; ++i) {
        PyResult r = py_pow(v, I(64));
        ASSERT_TRUE(r.ok());
        v = r.value();
    }
    EXPECT_TRUE(expr_of(v).is(SymKind::Pow));
    // Huge integer exponents of symbols and of numbers stay powers.
    EXPECT_EQ(R(py_pow(ex(X()), Value::from_mpz(mpz_class(1) << 100))), "Expr x**1267650600228229401496703205376");
    EXPECT_TRUE(expr_of(py_pow(ex(N(3)), I(1000000000000)).value()).is(SymKind::Pow));
    // A polynomial power whose coefficients would be enormous is left as an
    // expression power.
    Value big = poly({Rational(mpz_class(1) << 4000), Rational(1)});
    // The constant term alone would be 2**(4000*512) = 2**2048000, about two million bits.
    EXPECT_EQ(py_pow(big, I(512)).value().kind(), Kind::Expr);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(secs, 1.0);
}

TEST(SymOperators, WorkLimitIsAnError) {
    std::vector<SymExprPtr> terms;
    // The symbols a0 to a199 are all different, so no terms merge and the sum is long enough to
    // use up the small allowance below.
    for (int i = 0; i < 200; ++i) terms.push_back(pw(sy(("a" + std::to_string(i)).c_str()), 2));
    Value s = ex(add(std::move(terms)));
    // The budget outlives the call. It is put back before the assertions because a failing ASSERT
    // leaves the function at once and would pass the tight limit on to later tests.
    WorkBudget saved = tl_work_budget;
    // The limit is a total, not an allowance, hence the steps already counted are added to the 100
    // granted here.
    set_work_limit(work_steps() + 100);
    PyResult r = py_add(s, s);
    tl_work_budget = saved;
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), PyError::unsupported("work limit"));
}
