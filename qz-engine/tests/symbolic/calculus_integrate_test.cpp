// Integration: polynomials, linear sin/cos/exp terms, bounds and errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/value.h"
#include "symbolic/canon.h"
#include "symbolic/integrate.h"
#include "symbolic/print.h"
#include "symbolic/reader.h"
#include "symbolic/sym.h"

using namespace qz::sym;
using qz::rt::Value;

namespace {

SymExprPtr parse(std::string_view text) {
    auto r = parse_expression(text);
    EXPECT_TRUE(r) << text << ": " << r.error().debug_text();
    return r ? *r : sym_nan();
}

Value var(const char* name) { return qz::rt::new_str(name); }
// The order (variable, lower, upper) is what a definite integral expects.
Value bounds(Value v, Value lo, Value hi) { return qz::rt::new_tuple({std::move(v), std::move(lo), std::move(hi)}); }

// Errors come back as text too, so success and failure are both checked by comparing strings.
std::string integrate(std::string_view text, std::vector<Value> args) {
    PyResult r = integrate_expr(parse(text), args);
    if (!r.ok()) return r.error().debug_text();
    return print_expression(expr_ptr(r.value()));
}

TEST(CalculusIntegrate, Indefinite) {
    // Integration runs term by term over the expanded form and adds no constant: (x+1)^2 gives
    // x**3/3 + x**2 + x, not (x+1)**3/3. A linear argument divides by its slope, which may be a
    // symbol, as in sin(y*x).
    const char* cases[][2] = {
        {"(x+1)^2", "x**3/3 + x**2 + x"},
        {"3*y*x^2", "y*x**3"},
        {"sin(y)", "x*sin(y)"},
        {"sin(3x)", "-cos(3*x)/3"},
        {"cos(x)", "sin(x)"},
        {"exp(2x+1)", "exp(2*x + 1)/2"},
        {"y*sin(x)", "-y*cos(x)"},
        {"sin(y*x)", "-cos(x*y)/y"},
        {"exp(x) + x", "x**2/2 + exp(x)"},
        {"0", "0"},
        {"5", "5*x"},
    };
    for (const auto& c : cases) EXPECT_EQ(integrate(c[0], {var("x")}), c[1]) << c[0];
}

TEST(CalculusIntegrate, NonPolynomialsAreRefused) {
    for (const char* text : {"x*exp(x)", "sin(x)*cos(x)", "sin(x)^2", "sin(x^2)", "1/x", "log(x)", "exp(x*x)"})
        EXPECT_EQ(integrate(text, {var("x")}), "Unsupported(\"integrate of a non-polynomial\")") << text;
}

TEST(CalculusIntegrate, Definite) {
    EXPECT_EQ(integrate("x^2", {bounds(var("x"), Value::integer(0), Value::integer(1))}), "1/3");
    // The float bound is taken exactly as 1/2: (1/2)**3/3 = 1/24.
    EXPECT_EQ(integrate("x^2", {bounds(var("x"), Value::integer(0), Value::flt(0.5))}), "1/24");
    // Arguments are applied in turn: x**2*y/2 after x, then x**2*y**2/4 after y.
    EXPECT_EQ(integrate("x*y", {var("x"), var("y")}), "x**2*y**2/4");
    // The variable may be a symbol expression as well as a str. The value is sin(pi) - sin(0).
    EXPECT_EQ(integrate("cos(x)", {bounds(expr_to_value(make_symbol("x")), Value::integer(0), expr_to_value(sym_pi()))}),
              "0");
}

TEST(CalculusIntegrate, Errors) {
    EXPECT_EQ(integrate("x", {}), "Unsupported(\"integrate without a variable\")");
    // The contents would do for bounds, but a list is refused where a tuple is accepted.
    EXPECT_EQ(integrate("x", {qz::rt::new_list({var("x"), Value::integer(0), Value::integer(1)})}),
              "Type(\"a variable is expected\")");
    EXPECT_EQ(integrate("x", {qz::rt::new_tuple({var("x"), Value::integer(0)})}), "Type(\"a variable is expected\")");
    EXPECT_EQ(integrate("x", {Value::integer(2)}), "Type(\"a variable is expected\")");
    // The first failure ends the call: no partial integral.
    EXPECT_EQ(integrate("x*exp(x)", {var("y"), var("x")}), "Unsupported(\"integrate of a non-polynomial\")");
    // A str names a variable but is not converted when it stands as a bound.
    EXPECT_EQ(integrate("x", {bounds(var("x"), qz::rt::new_str("a"), Value::integer(1))}),
              "Type(\"cannot use str as an expression\")");
}

TEST(CalculusIntegrate, PolyAntiderivative) {
    // No coefficients means the zero polynomial.
    EXPECT_EQ(print_expression(poly_antiderivative({}, "x")), "0");
    // Coefficients run from the lowest degree up: 1 + 0*x + y*x**2 integrates to x + y*x**3/3.
    EXPECT_EQ(print_expression(poly_antiderivative({make_integer(1), make_integer(0), parse("y")}, "x")),
              "y*x**3/3 + x");
}

}  // namespace
