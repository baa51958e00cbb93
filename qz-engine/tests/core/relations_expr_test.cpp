// The formula language: compiling JSON nodes, evaluating them in complex
// double precision with and without error bounds, the Lambert W function,
// and the magnitude, sign and reliability analyses built on them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/expr.h"
#include "core/expr_eval.h"
#include "core/magnitude.h"

namespace qz::core {
namespace {

// Parses and compiles one node. A failure at either stage is recorded with the text, and a failed
// compile returns a default node so the calling test can go on.
ExprNode node(std::string_view text) {
    auto v = json::parse_json_text(text);
    EXPECT_TRUE(v.ok()) << text;
    auto n = compile_expr(*v);
    EXPECT_TRUE(n.ok()) << text << ": " << (n.ok() ? "" : n.error());
    return n.ok() ? std::move(n).value() : ExprNode{};
}

// Gives "(compiled)" when there is no error, so a text that unexpectedly compiles shows up as a
// mismatch.
std::string compile_error(std::string_view text) {
    auto v = json::parse_json_text(text);
    EXPECT_TRUE(v.ok()) << text;
    auto n = compile_expr(*v);
    return n.ok() ? std::string("(compiled)") : n.error();
}

// On an evaluation error both parts are NaN, which equals nothing, so later comparisons with a
// number fail as well.
Complex value(std::string_view text, const Bindings& b = {}) {
    auto v = eval_expr(node(text), b);
    EXPECT_TRUE(v.ok()) << text << ": " << (v.ok() ? "" : v.error());
    return v.ok() ? *v : Complex{std::nan(""), std::nan("")};
}

std::string eval_error(std::string_view text, const Bindings& b = {}) {
    auto v = eval_expr(node(text), b);
    return v.ok() ? std::string("(value)") : v.error();
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// Function names are matched with case, so lambertw is refused where LambertW is known, and a name
// that is not a string leaves nothing after the message's last space. The branch of LambertW has
// to be a number fixed at compile time: the symbol b is refused as bad, while 2, 0.5 and -3 are
// read but unsupported.
TEST(RelationsExprCompile, FaultyNodesGiveTheLoadersMessages) {
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"n": 1e999})", "bad number"},
        {R"({"n": "2"})", "bad number"},
        {R"({"k": "tau"})", "unknown constant tau"},
        {R"({"c": [1]})", "bad complex"},
        {R"({"c": 3})", "bad complex"},
        {R"({"s": 3})", "bad symbol"},
        {R"({"+": 3})", "bad list"},
        {R"({"^": [{"n": 2}]})", "bad power"},
        {R"({"x": 1})", "unknown expression node"},
        {R"({"f": "lambertw", "a": [{"n": 1}]})", "unsupported function lambertw"},
        {R"({"f": 3, "a": [{"n": 1}]})", "unsupported function "},
        {R"({"f": "LambertW", "a": []})", "bad LambertW arguments"},
        {R"({"f": "LambertW", "a": [{"n": 1}, {"s": "b"}]})", "bad LambertW branch"},
        {R"({"f": "LambertW", "a": [{"n": 1}, {"n": 2}]})", "unsupported LambertW branch 2"},
        {R"({"f": "LambertW", "a": [{"n": 1}, {"n": 0.5}]})", "unsupported LambertW branch 0.5"},
        {R"({"f": "LambertW", "a": [{"n": 1}, {"n": -3}]})", "unsupported LambertW branch -3"},
        {"[1]", "an expression node must be an object"},
    };
    for (const Case& c : cases) EXPECT_EQ(compile_error(c.json), c.error) << c.json;
}

TEST(RelationsExprCompile, FirstKeyDecidesAndConstantsAreNumbers) {
    // "k" that is not a string is ignored, so "s" decides.
    ExprNode k = node(R"({"k": 5, "s": "x"})");
    EXPECT_EQ(k.kind, ExprNode::Kind::Symbol);
    EXPECT_EQ(k.symbol, "x");
    EXPECT_EQ(value(R"({"k": "pi"})").re, 3.141592653589793);
    EXPECT_EQ(value(R"({"k": "e"})").re, 2.718281828459045);
    // A power keeps only its last two nodes.
    EXPECT_EQ(value(R"({"^": [{"n": 9}, {"n": 2}, {"n": 3}]})").re, 8.0);
}

// Results are compared exactly. An empty sum is 0 and an empty product is 1. 10^400 overflows to
// infinity, yet its logarithm is 400 ln 10, about 921.03, so log works on the power itself and not
// on its overflowed value.
TEST(RelationsExprEval, ArithmeticAndPowers) {
    struct Case {
        const char* json;
        double re, im;
    } cases[] = {
        {R"({"q": [1, 0]})", kInf, 0},
        {R"({"q": ["x", 4]})", 0, 0},
        {R"({"+": []})", 0, 0},
        {R"({"*": []})", 1, 0},
        {R"({"^": [{"n": 8}, {"q": [1, 3]}]})", 2, 0},
        {R"({"^": [{"n": 8}, {"q": [-1, 3]}]})", 0.5, 0},
        {R"({"^": [{"n": -8}, {"n": 2}]})", 64, 0},
        {R"({"^": [{"n": 0}, {"n": -0.5}]})", kInf, 0},
        {R"({"^": [{"n": 0}, {"c": [1, 2]}]})", 0, 0},
        {R"({"^": [{"n": 10}, {"n": 400}]})", kInf, 0},
        {R"({"f": "log", "a": [{"^": [{"n": 10}, {"n": 400}]}]})", 921.0340371976183, 0},
        {R"({"f": "sinh", "a": [{"c": [1, 2]}]})", std::sinh(1.0), 0},
        {R"({"f": "Abs", "a": [{"c": [3, -4]}]})", 5, 0},
        {R"({"f": "LambertW", "a": [{"n": 1}]})", 0.5671432904097838, 0},
        {R"({"f": "LambertW", "a": [{"q": [-1, 2.718281828459045]}]})", -1, 0},
        {R"({"f": "LambertW", "a": [{"q": [-1, 2.718281828459045]}, {"n": -1}]})", -1, 0},
        {R"({"f": "LambertW", "a": [{"n": 0}]})", 0, 0},
    };
    for (const Case& c : cases) {
        Complex z = value(c.json);
        EXPECT_EQ(z.re, c.re) << c.json;
        EXPECT_EQ(z.im, c.im) << c.json;
    }
}

// Roots of negative numbers take the principal value, not the real root: -8 has the angle pi, so
// its cube root is 2 at the angle pi/3, which is 1 + 1.732i and not -2.
TEST(RelationsExprEval, PrincipalComplexRoots) {
    Complex cube = value(R"({"^": [{"n": -8}, {"q": [1, 3]}]})");
    EXPECT_NEAR(cube.re, 1.0, 1e-15);
    EXPECT_NEAR(cube.im, 1.7320508075688772, 1e-15);
    Complex half = value(R"({"^": [{"n": -8}, {"n": 0.5}]})");
    EXPECT_NEAR(half.re, 0.0, 1e-15);
    EXPECT_NEAR(half.im, 2.8284271247461903, 1e-15);
    Complex asin2 = value(R"({"f": "asin", "a": [{"n": 2}]})");
    EXPECT_NEAR(asin2.re, 1.5707963267948966, 1e-15);
    // The sign of the imaginary part is left open, since 2 lies on the branch cut of asin.
    EXPECT_NEAR(std::fabs(asin2.im), 1.3169578969248166, 1e-15);
    Complex lnm1 = value(R"({"f": "log", "a": [{"n": -1}]})");
    EXPECT_EQ(lnm1.re, 0.0);
    EXPECT_EQ(lnm1.im, 3.141592653589793);
}

TEST(RelationsExprEval, LowerBranchOfLambertW) {
    Complex w = value(R"({"f": "LambertW", "a": [{"n": -0.1}, {"n": -1}]})");
    EXPECT_NEAR(w.re, -3.577152063957297, 1e-14);
    // Each branch solves w e^w = x.
    for (double x : {-0.3, -0.05, -1e-10}) {
        // Between -1/e and 0 the equation has two real solutions, one on each side of -1. The
        // residual alone could not tell which branch was returned, so the side is checked as well.
        auto w0 = lambert_w(x, 0);
        auto w1 = lambert_w(x, -1);
        ASSERT_TRUE(w0.ok() && w1.ok()) << x;
        EXPECT_NEAR(*w0 * std::exp(*w0), x, 1e-15) << x;
        EXPECT_NEAR(*w1 * std::exp(*w1), x, 1e-15) << x;
        EXPECT_GT(*w0, -1);
        EXPECT_LT(*w1, -1);
    }
    auto big = lambert_w(1e300, 0);
    ASSERT_TRUE(big.ok());
    // w is about 684 here. Dividing by x inside the exponent makes the check a relative one, with
    // 1 as the expected ratio; an absolute tolerance would mean little at 1e300.
    EXPECT_NEAR(*big * std::exp(*big - std::log(1e300)), 1.0, 1e-13);
}

// An imaginary part of 1e-300 already makes the argument complex: it is not rounded away. The
// lower branch excludes 0 itself, 0 times 1/0 is NaN and is named as such, and an error inside a
// sum comes out as the error of the whole.
TEST(RelationsExprEval, EvaluationErrors) {
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"s": "x"})", "no value for x"},
        {R"({"f": "atan", "a": [{"c": [1, 1e-300]}]})", "complex atan"},
        {R"({"f": "LambertW", "a": [{"n": -0.5}]})", "LambertW below -1/e has no real value"},
        {R"({"f": "LambertW", "a": [{"n": 0}, {"n": -1}]})",
         "the lower branch of LambertW is real only for -1/e <= x < 0"},
        {R"({"f": "LambertW", "a": [{"c": [1, 1]}]})", "LambertW of a complex number"},
        {R"({"f": "LambertW", "a": [{"*": [{"n": 0}, {"q": [1, 0]}]}]})", "LambertW of NaN"},
        {R"({"+": [{"n": 1}, {"s": "y"}]})", "no value for y"},
    };
    for (const Case& c : cases) EXPECT_EQ(eval_error(c.json), c.error) << c.json;
}

TEST(RelationsExprEval, SymbolsTakeTheirBindings) {
    Bindings b{{"d", 3000.0}, {"t", 600.0}};
    Complex v = value(R"({"*": [{"s": "d"}, {"^": [{"s": "t"}, {"n": -1}]}]})", b);
    EXPECT_EQ(v.re, 5.0);
    EXPECT_EQ(v.im, 0.0);
}

TEST(RelationsExprBounded, ErrorBounds) {
    auto empty = eval_expr_bounded(node(R"({"*": []})"), {});
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty->z.re, 1.0);
    EXPECT_EQ(empty->err, kEps);
    auto one_minus_one = eval_expr_bounded(node(R"({"+": [{"n": 1}, {"n": -1}]})"), {});
    ASSERT_TRUE(one_minus_one.ok());
    EXPECT_EQ(one_minus_one->z.re, 0.0);
    // The terms cancel to zero but their rounding errors do not, so the bound stays above zero.
    EXPECT_EQ(one_minus_one->err, 4 * kEps);
    // A negative power of a base that may be zero has no bound.
    auto pole = eval_expr_bounded(node(R"({"^": [{"+": [{"n": 1e-300}, {"n": -1e-300}]}, {"n": -1}]})"), {});
    ASSERT_TRUE(pole.ok());
    EXPECT_EQ(pole->err, kInf);
    // Near the branch point the bound of LambertW is limited by sqrt(2e ea).
    auto near = eval_expr_bounded(node(R"({"f": "LambertW", "a": [{"n": -0.36787944117144}]})"), {});
    ASSERT_TRUE(near.ok());
    EXPECT_TRUE(std::isfinite(near->err));
    // W has infinite slope at -1/e, so a bound taken from the slope alone would grow without limit
    // there. ea is the argument's error, 0.3679 kEps, and 2e times 0.3679 is about 2, which limits
    // the bound to about sqrt(2 kEps).
    EXPECT_LE(near->err, std::sqrt(2 * 2.718281828459045 * 0.36787944117144 * kEps) + 1e-15);
}

TEST(RelationsMagnitude, OrdersOfMagnitudeBeyondRange) {
    Magnitude e1000 = log10_magnitude(node(R"({"f": "exp", "a": [{"n": 1000}]})"), {});
    EXPECT_TRUE(e1000.known);
    // log10(e^1000) = 1000 / ln 10 = 434.29, found without the value of e^1000, which is infinite
    // as a double.
    EXPECT_EQ(e1000.m, 434.2944819032518);
    Magnitude p400 = log10_magnitude(node(R"({"^": [{"n": 10}, {"n": 400}]})"), {});
    EXPECT_TRUE(p400.known);
    EXPECT_EQ(p400.m, 400);
    Magnitude product = log10_magnitude(
        node(R"({"*": [{"^": [{"n": 10}, {"n": 400}]}, {"^": [{"n": 10}, {"n": -300}]}]})"), {});
    EXPECT_TRUE(product.known);
    EXPECT_NEAR(product.m, 100, 1e-12);
    // Twenty orders apart, the smaller term cannot change the leading one, so the sum has the
    // magnitude 400. Ten orders apart, as in the next case, the smaller term is not ignored and
    // the magnitude stays unknown. Equal terms of opposite sign are unknown too, as they cancel.
    Magnitude far = log10_magnitude(
        node(R"({"+": [{"^": [{"n": 10}, {"n": 400}]}, {"^": [{"n": 10}, {"n": 380}]}]})"), {});
    EXPECT_TRUE(far.known);
    EXPECT_EQ(far.m, 400);
    EXPECT_FALSE(log10_magnitude(
                     node(R"({"+": [{"^": [{"n": 10}, {"n": 400}]}, {"^": [{"n": 10}, {"n": 390}]}]})"), {})
                     .known);
    EXPECT_FALSE(
        log10_magnitude(
            node(R"({"+": [{"^": [{"n": 10}, {"n": 400}]}, {"*": [{"n": -1}, {"^": [{"n": 10}, {"n": 400}]}]}]})"),
            {})
            .known);
    // 5e-320 is subnormal and has lost digits, but it is still finite and nonzero, with a
    // magnitude of about -319.3.
    Magnitude tiny = finite_magnitude(node(R"({"n": 5e-320})"), {});
    EXPECT_TRUE(tiny.known);
    EXPECT_NEAR(tiny.m, std::log10(5e-320), 1e-3);
}

TEST(RelationsMagnitude, SignsAndReliability) {
    EXPECT_EQ(sign_of(node(R"({"^": [{"n": -2}, {"n": 3}]})"), {}).s, -1);
    EXPECT_TRUE(sign_of(node(R"({"^": [{"n": -2}, {"n": 3}]})"), {}).known);
    Sign even = sign_of(node(R"({"^": [{"n": -2}, {"n": 4}]})"), {});
    EXPECT_TRUE(even.known);
    EXPECT_EQ(even.s, 1);
    EXPECT_FALSE(sign_of(node(R"({"^": [{"n": -2}, {"n": 0.5}]})"), {}).known);
    // The product is minus infinity as a double; its sign still follows from the factors, negative
    // times positive.
    Sign overflow = sign_of(node(R"({"*": [{"n": -1}, {"f": "exp", "a": [{"n": 1000}]}]})"), {});
    EXPECT_TRUE(overflow.known);
    EXPECT_EQ(overflow.s, -1);

    EXPECT_FALSE(value_reliable(node(R"({"+": [{"n": 1}, {"n": -1}]})"), {}));
    // In doubles this sum is about 5.6e-17 instead of 0, so what is left is rounding error and
    // none of its digits can be used.
    EXPECT_FALSE(value_reliable(node(R"({"+": [{"n": 0.1}, {"n": 0.2}, {"n": -0.3}]})"), {}));
    EXPECT_TRUE(value_reliable(node(R"({"+": [{"n": 0.1}, {"n": 0.2}]})"), {}));
    EXPECT_TRUE(magnitude_reliable(node(R"({"f": "exp", "a": [{"n": 1000}]})"), {}));
    EXPECT_TRUE(magnitude_reliable(node(R"({"^": [{"n": 10}, {"n": 400}]})"), {}));
    // A cancelled sum whose finite value has a magnitude counts as reliable
    // when its terms are: the magnitude analysis trusts a finite value.
    EXPECT_TRUE(magnitude_reliable(node(R"({"+": [{"n": 0.1}, {"n": 0.2}, {"n": -0.3}]})"), {}));
    // Here the sum is exactly zero, unlike the 5.6e-17 above, so there is no magnitude to rely on.
    EXPECT_FALSE(magnitude_reliable(node(R"({"+": [{"n": 1}, {"n": -1}]})"), {}));

    // The search goes down through the product and the power to the function's node; plain log
    // does not count.
    EXPECT_TRUE(contains_log1p(node(R"({"*": [{"n": 2}, {"^": [{"f": "log1p", "a": [{"s": "x"}]}, {"n": 2}]}]})")));
    EXPECT_FALSE(contains_log1p(node(R"({"f": "log", "a": [{"s": "x"}]})")));
}

TEST(RelationsMagnitude, ResidualSum) {
    ResidualSum empty = residual_sum({}, {}, "x", 1.0);
    EXPECT_TRUE(empty.ok);
    EXPECT_EQ(empty.sum, 0.0);
    EXPECT_EQ(empty.err, 0.0);
    std::vector<ExprNode> terms{node(R"({"s": "x"})"), node(R"({"*": [{"n": -2}, {"s": "k"}]})")};
    Bindings b{{"k", 3.0}, {"x", 100.0}};
    // The last two arguments replace the binding of x for this call: 6.5 - 2 * 3 = 0.5, where the
    // bound 100 would give 94.
    ResidualSum r = residual_sum(terms, b, "x", 6.5);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.sum, 0.5);
    EXPECT_GT(r.err, 0.0);
    EXPECT_EQ(b.at("x"), 100.0);  // the caller's bindings stay as they were
    std::vector<ExprNode> complex_term{node(R"({"^": [{"s": "x"}, {"n": 0.5}]})")};
    // The square root of -4 is 2i, and a term that is not real makes the whole sum fail.
    EXPECT_FALSE(residual_sum(complex_term, b, "x", -4.0).ok);
}

}  // namespace
}  // namespace qz::core
