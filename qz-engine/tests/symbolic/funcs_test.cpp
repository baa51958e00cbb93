// The symbolic namespace and the methods of Expr values.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "runtime/methods.h"
#include "runtime/text.h"
#include "sym_builders.h"

using namespace qz::rt;   // NOLINT
using namespace qz::sym;  // NOLINT

namespace {

Value ex(SymExprPtr e) { return expr_to_value(std::move(e)); }
Value I(int64_t i) { return Value::integer(i); }
Value S(const char* s) { return new_str(s); }

// The kind is put before the text, so an exact 2 and a float are told apart: S gives "Expr 2", N
// gives "float 2.0".
std::string R(const PyResult& r) {
    if (!r.ok()) return "ERR " + r.error().debug_text();
    return std::string(kind_name(r.value().kind())) + " " + display_value(r.value());
}

std::string fn_(const char* name, std::vector<Value> args) { return R(call_sym_function(name, args)); }

// Takes the runtime's method dispatch, so argument checks and their error texts are covered too.
std::string method(const Value& recv, const char* name, std::vector<Value> args = {}) {
    return R(call_method(recv, name, args));
}

}  // namespace

// Floats convert to their exact binary value: 0.25 gives sqrt(1/4) = 1/2, while 0.1 becomes a
// fraction over 2**55. A diff count of 0 or below returns the expression unchanged, and a bool is
// not taken as a count. sign() settles pi - 4 but refuses a free symbol. N reports a free symbol
// as a float nan and sqrt(-1) as a complex one.
TEST(SymNamespace, Table) {
    const double nan = std::nan("");
    struct Case {
        std::string got;
        const char* want;
    } cases[] = {
        {fn_("sqrt", {I(8)}), "Expr 2*sqrt(2)"},
        {fn_("sqrt", {Value::flt(0.25)}), "Expr 1/2"},
        {fn_("sin", {ex(PI())}), "Expr 0"},
        {fn_("Abs", {I(-3)}), "Expr 3"},
        {fn_("exp", {ex(fn(SymFunc::Log, X()))}), "Expr x"},
        {fn_("log", {S("x")}), "ERR Type(\"cannot use str as an expression\")"},
        {fn_("frob", {I(1)}), "ERR Unsupported(\"sympy.frob\")"},
        {fn_("SIN", {I(1)}), "ERR Unsupported(\"sympy.SIN\")"},
        {fn_("sqrt", {}), "ERR Type(\"sympy.sqrt() missing an argument\")"},
        {fn_("sign", {I(-3)}), "Expr -1"},
        {fn_("sign", {Value::flt(0.0)}), "Expr 0"},
        {fn_("sign", {ex(add({PI(), N(-4)}))}), "Expr -1"},
        {fn_("sign", {Value::flt(nan)}), "ERR Type(\"sign() of this value\")"},
        {fn_("sign", {S("a")}), "ERR Type(\"sign() of this value\")"},
        {fn_("sign", {ex(X())}), "ERR Unsupported(\"sign\")"},
        {fn_("N", {I(2)}), "float 2.0"},
        {fn_("N", {ex(pw(N(2), 1, 2))}), "float 1.4142135623730951"},
        {fn_("N", {ex(pw(N(-1), 1, 2))}), "complex (nan+nanj)"},
        {fn_("N", {ex(X())}), "float nan"},
        {fn_("N", {ex(ZOO())}), "float nan"},
        {fn_("S", {I(2)}), "Expr 2"},
        {fn_("S", {Value::flt(0.5)}), "Expr 1/2"},
        {fn_("S", {Value::flt(0.1)}), "Expr 3602879701896397/36028797018963968"},
        {fn_("prod", {new_list({})}), "Expr 1"},
        {fn_("prod", {new_list({I(2), I(3)})}), "Expr 6"},
        {fn_("prod", {new_list({ex(X()), ex(X()), I(2)})}), "Expr 2*x**2"},
        {fn_("prod", {S("ab")}), "ERR Type(\"unsupported operand for *\")"},
        {fn_("prod", {}), "ERR Type(\"sympy.prod() missing an argument\")"},
        {fn_("Poly", {ex(add({pw(X(), 2), mul({N(2), X()})})), S("x")}), "Poly Poly(x**2 + 2*x, x, domain='QQ')"},
        {fn_("Poly", {ex(X())}), "ERR Unsupported(\"Poly without a generator\")"},
        {fn_("Poly", {ex(fn(SymFunc::Sin, X())), S("x")}), "ERR Other(\"PolynomialError\")"},
        {fn_("Poly", {ex(X()), I(2)}), "ERR Type(\"a variable is expected\")"},
        {fn_("Poly", {S("x"), S("x")}), "ERR Type(\"cannot use str as an expression\")"},
        {fn_("diff", {}), "ERR Type(\"sympy.diff() missing an argument\")"},
        {fn_("diff", {ex(X())}), "ERR Type(\"diff() needs a variable\")"},
        {fn_("diff", {ex(X()), I(2)}), "ERR Type(\"a variable is expected\")"},
        {fn_("diff", {ex(X()), S("x"), I(0)}), "Expr x"},
        {fn_("diff", {ex(X()), S("x"), I(-1)}), "Expr x"},
        {fn_("diff", {ex(X()), S("x"), Value::boolean(true)}), "ERR Type(\"a variable is expected\")"},
        {fn_("diff", {ex(mul({X(), Y()})), S("z")}), "Expr 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(SymNamespace, PolyOverAnotherGenerator) {
    Value p = call_sym_function("Poly", std::vector<Value>{ex(add({pw(X(), 2), N(1)})), S("x")}).value();
    // The coefficients 1, 0, 1 are kept and just the generator changes, so x**2 + 1 becomes y**2 +
    // 1.
    EXPECT_EQ(fn_("Poly", {p, S("y")}), "Poly Poly(y**2 + 1, y, domain='QQ')");
    // Symbolic coefficients y and 1 in x: carried over to the new generator
    // instead of being lost.
    Value irr = call_sym_function("Poly", std::vector<Value>{ex(add({mul({Y(), X()}), N(1)})), S("x")}).value();
    // Coefficients are listed from the highest degree down: y*x + 1 gives y, then 1.
    EXPECT_EQ(method(irr, "all_coeffs"), "list [y, 1]");
    Value moved = call_sym_function("Poly", std::vector<Value>{irr, S("z")}).value();
    EXPECT_EQ(method(moved, "all_coeffs"), "list [y, 1]");
    EXPECT_EQ(display_value(moved), "Poly(y*z + 1, z, domain='QQ')");
    // S gives a Poly back unchanged, the same object.
    PyResult same = call_sym_function("S", std::vector<Value>{p});
    // Compares object addresses, so an equal copy would not pass.
    EXPECT_EQ(same.value().object(), p.object());
}

TEST(SymNamespace, HugeDifferentiationCountsEndPromptly) {
    auto start = std::chrono::steady_clock::now();
    // Free of the variable: 0 at once, whatever the count.
    EXPECT_EQ(fn_("diff", {ex(Y()), S("x"), Value::flt(1e30)}), "Expr 0");
    // One differentiation per count could not finish with INT64_MAX rounds, so reaching 0 has to
    // end the work early.
    EXPECT_EQ(fn_("diff", {ex(Y()), S("x"), I(INT64_MAX)}), "Expr 0");
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(secs, 1.0);
}

TEST(SymExprMethods, Table) {
    Value x = ex(X());
    // Keys may be symbol expressions or plain names. Applied to x + 2*y this gives 2 + 2*3 = 8.
    Value d = new_dict({{x, I(2)}, {S("y"), I(3)}});
    // A key that is a number names no variable, so subs has to reject the whole dict.
    Value bad = new_dict({{I(1), I(3)}});
    Value xy = ex(add({X(), mul({N(2), Y()})}));
    // has() answers False for the plain integer 2 in x + 2, although expr_has does find a number
    // node when given one as an expression. subs takes a dict or a variable and a value; a third
    // argument is ignored, so x + 2*y with x, 1, 2 gives 2*y + 1. A lone non-dict argument and an
    // empty call have separate errors.
    struct Case {
        std::string got;
        const char* want;
    } cases[] = {
        {method(x, "has", {x}), "bool True"},
        {method(ex(add({X(), N(2)})), "has", {I(2)}), "bool False"},
        {method(x, "has"), "bool False"},
        {method(xy, "subs", {d}), "Expr 8"},
        {method(xy, "subs", {x, I(1), I(2)}), "Expr 2*y + 1"},
        {method(xy, "subs", {x}), "ERR Type(\"subs() arguments\")"},
        {method(xy, "subs"), "ERR Type(\".subs() missing an argument\")"},
        {method(xy, "subs", {bad}), "ERR Type(\"a variable is expected\")"},
        {method(xy, "subs", {I(1), I(2)}), "ERR Type(\"a variable is expected\")"},
        {method(xy, "subs", {x, S("a")}), "ERR Type(\"cannot use str as an expression\")"},
        {method(x, "as_expr"), "Expr x"},
        {method(ex(pw(N(2), 1, 2)), "evalf"), "float 1.4142135623730951"},
        {method(x, "diff"), "ERR Type(\"diff() needs a variable\")"},
        {method(x, "integrate"), "ERR Unsupported(\"integrate without a variable\")"},
        {method(x, "frob"), "ERR Unsupported(\"expression method .frob\")"},
    };
    // The results were computed while the table was built, so this loop only compares text.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}
