// Expansion, substitution and containment.
#include <gtest/gtest.h>

#include <string>

#include "runtime/methods.h"
#include "runtime/value.h"
#include "symbolic/canon.h"
#include "symbolic/expand.h"
#include "symbolic/print.h"
#include "symbolic/reader.h"
#include "symbolic/subs.h"
#include "symbolic/sym.h"

using namespace qz::sym;

namespace {

// A failed parse is recorded with its text and error, and nan is returned so that the caller still
// holds a usable node. The streamed r.error() is evaluated just when the check fails.
SymExprPtr parse(std::string_view text) {
    auto r = parse_expression(text);
    EXPECT_TRUE(r) << text << ": " << r.error().debug_text();
    return r ? *r : sym_nan();
}

std::string expanded(std::string_view text) { return print_expression(expand_expr(parse(text))); }

TEST(CalculusExpand, Table) {
    // Printed text is compared, so a row pins term order as well as value. In (x+y)*(x-y) the
    // cross terms -x*y and x*y cancel, which leaves two terms. The sin row shows expansion
    // reaching into a function's argument.
    const char* cases[][2] = {
        {"(x+1)^2", "x**2 + 2*x + 1"},
        {"x*(y+1)^2", "x*y**2 + 2*x*y + x"},
        {"sin((x+1)^2)", "sin(x**2 + 2*x + 1)"},
        {"(x+1)^(-1)", "1/(x + 1)"},
        {"(x+1)^(1/2)", "sqrt(x + 1)"},
        {"(x+y)*(x-y)", "-y**2 + x**2"},
        {"7", "7"},
        {"x", "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(expanded(c[0]), c[1]) << c[0];
    EXPECT_TRUE(expand_expr(sym_zoo())->is(SymKind::ComplexInfinity));
    EXPECT_TRUE(expand_expr(sym_nan())->is(SymKind::NaN));
}

TEST(CalculusExpand, PowersUpTo64AreMultipliedOut) {
    SymExprPtr e64 = expand_expr(parse("(x+1)^64"));
    ASSERT_TRUE(e64->is(SymKind::Add));
    // One term for each power of x from 0 to 64, hence 65.
    EXPECT_EQ(e64->items.size(), 65u);
    // (x+1)**65 stays a power (of its expanded base).
    SymExprPtr e65 = expand_expr(make_pow(parse("x+1"), make_integer(65)));
    EXPECT_EQ(print_expression(e65), "(x + 1)**65");
    // The exponent is never expanded.
    EXPECT_EQ(expanded("2^(x*(y+1))"), "2**(x*(y + 1))");
}

TEST(CalculusExpand, MultiplyOut) {
    // x*x - x + x - 1: the middle terms have to cancel.
    EXPECT_EQ(print_expression(multiply_out(parse("x+1"), parse("x-1"))), "x**2 - 1");
    EXPECT_EQ(print_expression(multiply_out(parse("2"), parse("y"))), "2*y");
}

TEST(CalculusExpand, LargeExpansionsAreBounded) {
    // Four symbols and a constant to the 64th power: far too many terms
    // (stopped at a small cap here; the default one is met below).
    SymExprPtr big = parse("(x+y+z+t+1)^64");
    // Read after parsing, so the difference taken below counts the expansion alone.
    const uint64_t before = qz::rt::work_steps();
    // The full result would have C(68, 4) = 814385 terms, far above the 20000 steps allowed.
    auto r = expand_bounded(big, 20000);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().debug_text(), "Unsupported(\"expansion too large\")");
    EXPECT_LE(qz::rt::work_steps() - before, 20001u);
    // Running into the cap passed as an argument must not look like a spent caller limit, which
    // this flag reports.
    EXPECT_FALSE(qz::rt::work_exhausted());
    // A caller's smaller limit wins and is reported as spent.
    qz::rt::set_work_limit(qz::rt::work_steps() + 500);
    auto limited = expand_bounded(parse("(x+y+1)^30"));
    // Lifted before the assertions, because ASSERT_FALSE returns from the test on failure and
    // would leave the limit in force.
    qz::rt::clear_work_limit();
    ASSERT_FALSE(limited);
    EXPECT_EQ(limited.error().debug_text(), "Unsupported(\"work limit\")");
    EXPECT_TRUE(qz::rt::work_exhausted());
    // The flag outlives clear_work_limit, as the check above shows, so it needs its own reset.
    qz::rt::reset_work_exhausted();
    // Modest expansions are unaffected.
    auto fine = expand_bounded(parse("(x+y+1)^10"));
    ASSERT_TRUE(fine);
    // Terms x**a*y**b with a + b <= 10: C(12, 2) = 66.
    EXPECT_EQ((*fine)->items.size(), 66u);
}

TEST(CalculusExpand, TheRuntimeMethodIsBoundedToo) {
    // The Expr method expand reaches the same cap through the runtime.
    qz::rt::Value big = expr_to_value(parse("(x+y+z+t+1)^64"));
    qz::rt::PyResult r = qz::rt::call_method(big, "expand", {});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().debug_text(), "Unsupported(\"expansion too large\")");
    qz::rt::Value small = expr_to_value(parse("(x+1)^2"));
    qz::rt::PyResult ok = qz::rt::call_method(small, "expand", {});
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(print_expression(expr_ptr(ok.value())), "x**2 + 2*x + 1");
}

std::string subs(std::string_view text, const SubsPairs& pairs) {
    return print_expression(subs_expr(parse(text), pairs));
}

TEST(CalculusSubs, Table) {
    EXPECT_EQ(subs("x*y", {{"x", make_integer(0)}}), "0");
    EXPECT_EQ(subs("sin(x)", {{"x", make_integer(0)}}), "0");
    EXPECT_EQ(subs("x + x^2", {{"x", make_integer(2)}}), "6");
    // Both pairs act on the original expression at once. One after the other would turn x + 2*y
    // into 3*y and then into 3*x.
    EXPECT_EQ(subs("x + 2y", {{"x", parse("y")}, {"y", parse("x")}}), "y + 2*x");
    // With a duplicate name the first pair wins.
    EXPECT_EQ(subs("x", {{"x", make_integer(1)}, {"x", make_integer(2)}}), "1");
    // The result comes back in canonical form: exp(log(t)) folds to t.
    EXPECT_EQ(subs("x^y + exp(z)", {{"y", make_integer(2)}, {"z", parse("log(t)")}}), "x**2 + t");
    EXPECT_EQ(subs("x", {}), "x");
    EXPECT_EQ(subs("1/x", {{"x", make_integer(0)}}), "zoo");
}

TEST(CalculusHas, Table) {
    SymExprPtr sum = parse("x + y + z");
    for (const char* part : {"x + y + z", "x", "y", "z"}) EXPECT_TRUE(expr_has(*sum, *parse(part))) << part;
    // x + y is no node of the flat three-term sum, so a partial sum is not found, unlike a single
    // term or the whole.
    EXPECT_FALSE(expr_has(*sum, *parse("x + y")));
    EXPECT_TRUE(expr_has(*parse("x^2"), *parse("2")));
    EXPECT_TRUE(expr_has(*parse("2x"), *parse("2")));
    EXPECT_TRUE(expr_has(*parse("sin(x)"), *parse("x")));
    EXPECT_FALSE(expr_has(*parse("x"), *parse("y")));
}

}  // namespace
