// The two numeric evaluators.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sym_builders.h"

using namespace qz::sym;  // NOLINT

namespace {

const double kInf = std::numeric_limits<double>::infinity();

// "fail", "domain" (lenient only) or the value's text.
std::string strict(const SymExprPtr& e) {
    std::optional<double> v = expr_to_f64(*e);
    if (!v) return "fail";
    char buf[64];
    // 17 significant digits tell any two different doubles apart, so the tables compare results
    // down to the last bit.
    std::snprintf(buf, sizeof buf, "%.17g", *v);
    return buf;
}

std::string lenient(const SymExprPtr& e) {
    NumericValue v = eval_expr_numeric(*e);
    // A domain error is a kind of failure here: the flag is consulted only when ok is false.
    if (!v.ok) return v.domain_error ? "domain" : "fail";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v.value);
    return buf;
}

// A power node of numbers that the constructors would fold.
SymExprPtr raw_num_pow(int64_t b, int64_t p, int64_t q = 1) { return raw_pow(N(b), N(p, q)); }

}  // namespace

// Nodes such as log(0) and (-8)**3 are built raw, because the canonical constructors would fold
// them before an evaluator saw them. pi**600 and E**700 are each finite, near 1e298 and 1e304, but
// their product overflows: strict fails, lenient gives inf. Strict lets the inf of a bare pi**1000
// through, yet fails once 1 is added to it.
TEST(SymEval, BothEvaluators) {
    struct Case {
        SymExprPtr e;
        const char* strict;
        const char* lenient;
        const char* what;
    } cases[] = {
        {pw(N(2), 1, 2), "1.4142135623730951", "1.4142135623730951", "sqrt(2)"},
        {add({X(), N(1)}), "fail", "fail", "a free symbol"},
        {raw_func(SymFunc::Log, N(0)), "fail", "-inf", "log(0)"},
        {raw_num_pow(-8, 1, 3), "fail", "domain", "(-8)**(1/3)"},
        {raw_num_pow(-8, 3), "-512", "-512", "(-8)**3"},
        {pw(PI(), 1000), "inf", "inf", "pi**1000 through the integer path"},
        {fn(SymFunc::Exp, N(1000)), "fail", "inf", "exp(1000) fails the final test"},
        {raw_num_pow(0, -1), "fail", "fail", "0**-1 is a division by zero"},
        {raw_func(SymFunc::Csc, N(0)), "fail", "fail", "csc(0)"},
        {raw_func(SymFunc::Sec, N(0)), "1", "1", "sec(0)"},
        {pw(PI(), make_number(Rational(mpz_class(1) << 40))), "fail", "inf", "exponent beyond 32 bits"},
        {pw(PI(), make_number(-Rational(mpz_class(1) << 40))), "fail", "0", "clamped negative exponent"},
        {add({pw(PI(), 1000), N(1)}), "fail", "inf", "overflowing sum"},
        {mul({pw(PI(), 600), pw(EE(), 700)}), "fail", "inf", "overflowing product"},
        {raw_func(SymFunc::Asin, N(2)), "fail", "domain", "asin(2)"},
        {raw_func(SymFunc::Log, N(-1)), "fail", "domain", "log(-1)"},
        {pw(N(-1), 1, 2), "fail", "domain", "sqrt(-1)"},
        {pw(PI(), -1, 2), "0.56418958354775628", "0.56418958354775628", "pi**(-1/2)"},
        {pw(N(2), PI()), "8.8249778270762871", "8.8249778270762871", "2**pi"},
        {pw(N(-2), PI()), "fail", "domain", "(-2)**pi"},
        {ZOO(), "fail", "fail", "zoo"},
        {NAN_(), "fail", "fail", "nan"},
        {fn(SymFunc::Abs, add({N(-3), PI()})), "0.14159265358979312", "0.14159265358979312", "Abs(pi - 3)"},
        {fn(SymFunc::Cot, N(1)), "0.64209261593433076", "0.64209261593433076", "cot(1)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strict(c.e), c.strict) << c.what;
        EXPECT_EQ(lenient(c.e), c.lenient) << c.what;
    }
}

TEST(SymEval, SymbolValuesAndPowi) {
    // Knows x alone. An empty answer makes the whole evaluation fail, as the sum with y shows.
    SymbolLookup xs = [](std::string_view n) -> std::optional<double> {
        if (n == "x") return 3.0;
        return std::nullopt;
    };
    // 3**2 + 1 = 10. Comparing the optional directly means an empty result fails the check without
    // being dereferenced.
    EXPECT_EQ(expr_to_f64(*add({pw(X(), 2), N(1)}), xs), 10.0);
    EXPECT_FALSE(expr_to_f64(*add({X(), Y()}), xs));
    EXPECT_EQ(powi(2.0, 10), 1024.0);
    EXPECT_EQ(powi(2.0, -2), 0.25);
    // 1e400 lies beyond the largest double, about 1.8e308.
    EXPECT_EQ(powi(10.0, 400), kInf);
    EXPECT_EQ(powi(-1.5, 0), 1.0);
}
