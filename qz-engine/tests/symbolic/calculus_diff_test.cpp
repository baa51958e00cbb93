// Differentiation, one step and repeated.
#include <gtest/gtest.h>

#include <string>

#include "runtime/value.h"
#include "symbolic/canon.h"
#include "symbolic/diff.h"
#include "symbolic/print.h"
#include "symbolic/reader.h"

using namespace qz::sym;

namespace {

// A parse error marks the test as failed and yields NaN, so the caller still gets a usable
// expression and the remaining rows run.
SymExprPtr parse(std::string_view text) {
    auto r = parse_expression(text);
    EXPECT_TRUE(r) << text << ": " << r.error().debug_text();
    return r ? *r : sym_nan();
}

// The result passes through the printer, so the expected strings depend on its term order and
// simplified forms as well as on the derivative. Input may use ^ and 3x, while output is written
// with ** and *.
std::string d(std::string_view text, std::string_view var = "x") { return print_expression(diff_expr(parse(text), var)); }

// Symbols other than the variable are constants, so 3*y*x^2 gives 6*x*y. The names pi and e are
// read as constants too. x^x depends on the variable in both base and exponent, so neither the
// power rule nor the exponential rule is enough by itself.
TEST(CalculusDiff, Rules) {
    const char* cases[][3] = {
        {"x^2", "x", "2*x"},
        {"x^3", "x", "3*x**2"},
        {"1/x", "x", "-1/x**2"},
        {"2^x", "x", "2**x*log(2)"},
        {"x^x", "x", "(log(x) + 1)*x**x"},
        {"sin(3x)", "x", "3*cos(3*x)"},
        {"cos(x)", "x", "-sin(x)"},
        {"exp(2x)", "x", "2*exp(2*x)"},
        {"log(x)", "x", "1/x"},
        {"tan(x)", "x", "tan(x)**2 + 1"},
        {"x^2 + sin(x)", "y", "0"},
        {"7", "x", "0"},
        {"pi", "x", "0"},
        {"e", "x", "0"},
        {"sin(y)", "x", "0"},
        {"3*y*x^2", "x", "6*x*y"},
        {"x", "x", "1"},
        {"y", "x", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(d(c[0], c[1]), c[2]) << "d/d" << c[1] << " " << c[0];
}

TEST(CalculusDiff, FunctionTable) {
    // Each kind's derivative at the argument 2x, built as the table says.
    const char* cases[][2] = {
        {"sin(2x)", "2*cos(2*x)"},
        {"sec(x)", "tan(x)*sec(x)"},
        {"csc(x)", "-csc(x)*cot(x)"},
        {"cot(x)", "-cot(x)**2 - 1"},
        {"asin(x)", "1/sqrt(-x**2 + 1)"},
        {"acos(x)", "-1/sqrt(-x**2 + 1)"},
        {"atan(x)", "1/(x**2 + 1)"},
        {"sinh(x)", "cosh(x)"},
        {"cosh(x)", "sinh(x)"},
        {"tanh(x)", "-tanh(x)**2 + 1"},
        {"exp(x)", "exp(x)"},
    };
    for (const auto& c : cases) EXPECT_EQ(d(c[0]), c[1]) << c[0];
    SymExprPtr abs_x = make_func(SymFunc::Abs, make_symbol("x"));
    // x/Abs(x) is 1 for positive x and -1 for negative x, and has no value at 0.
    EXPECT_EQ(print_expression(diff_expr(abs_x, "x")), "x/Abs(x)");
}

// Unlike ordinary constants, these don't differentiate to 0: an undefined input stays undefined.
TEST(CalculusDiff, UndefinedGivesNan) {
    EXPECT_TRUE(diff_expr(sym_zoo(), "x")->is(SymKind::NaN));
    EXPECT_TRUE(diff_expr(sym_nan(), "x")->is(SymKind::NaN));
}

TEST(CalculusDiff, RepeatedCounts) {
    const auto times = [](std::string_view text, uint64_t n) {
        auto r = diff_expr_times(parse(text), "x", n);
        // The first * unwraps the result and the second follows the expression pointer.
        return r ? print_expression(**r) : r.error().debug_text();
    };
    EXPECT_EQ(times("x^3", 0), "x**3");
    EXPECT_EQ(times("x^3", 2), "6*x");
    EXPECT_EQ(times("x^3", 3), "6");
    EXPECT_EQ(times("x^3", 4), "0");
    EXPECT_EQ(times("sin(x)", 3), "-cos(x)");
    // Counts up to 2**64 - 1 finish at once where the derivatives come round.
    const uint64_t most = UINT64_MAX;  // 3 modulo 4
    // The third derivative is the constant 6 and the fourth is 0, which stays 0 however many steps
    // are left.
    EXPECT_EQ(times("x^3", most), "0");
    // The derivatives of sin repeat every 4 steps, so this count gives the same answer as 3.
    EXPECT_EQ(times("sin(x)", most), "-cos(x)");
    EXPECT_EQ(times("exp(x)", most), "exp(x)");
    // sinh returns to itself every 2 steps, and this count is even.
    EXPECT_EQ(times("sinh(x)", most - 1), "sinh(x)");
    EXPECT_EQ(times("y", most), "0");
}

TEST(CalculusDiff, EndlessCountsAreRefused) {
    // exp(2x) never repeats (its coefficient doubles) and stops at the step
    // count; x**x and tan(x) grow and stop at the work cap (a small one here).
    auto r = diff_expr_times(parse("exp(2x)"), "x", UINT64_MAX);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().debug_text(), "Unsupported(\"differentiation count too large\")");
    for (const char* text : {"x^x", "tan(x)"}) {
        SymExprPtr e = parse(text);
        const uint64_t before = qz::rt::work_steps();
        // The last argument caps the work of this one call, apart from any limit the caller has
        // set.
        auto grown = diff_expr_times(e, "x", 1000, 20000);
        ASSERT_FALSE(grown) << text;
        EXPECT_EQ(grown.error().debug_text(), "Unsupported(\"derivative too large\")") << text;
        // The charge that goes over the cap is counted as well, hence one more than 20000.
        EXPECT_LE(qz::rt::work_steps() - before, 20001u) << text;
        EXPECT_FALSE(qz::rt::work_exhausted()) << "the caller's budget was not spent";
    }
}

TEST(CalculusDiff, ChargesTheCallersBudget) {
    // The limit is set 1000 steps above the current count, far too few for a million derivatives
    // that don't repeat.
    qz::rt::set_work_limit(qz::rt::work_steps() + 1000);
    auto r = diff_expr_times(parse("exp(2x)"), "x", 1000000);
    // Cleared before the assertions, because an ASSERT that fails returns at once and would leave
    // the limit in force for later tests.
    qz::rt::clear_work_limit();
    ASSERT_FALSE(r);
    // Running out of the caller's budget is reported as such, distinct from the errors for a large
    // count or a large derivative, and sets the shared exhausted flag.
    EXPECT_EQ(r.error().debug_text(), "Unsupported(\"work limit\")");
    EXPECT_TRUE(qz::rt::work_exhausted());
    qz::rt::reset_work_exhausted();
}

}  // namespace
