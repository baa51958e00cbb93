// The reader of written expressions: rewriting, conversion and messages.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "symbolic/print.h"
#include "symbolic/reader.h"

using namespace qz::sym;

namespace {

// The printed expression, or "ValueError: message" (other kinds by name).
std::string read(std::string_view text) {
    // Two layers are unwrapped on success, the result and then the pointer to the expression.
    // Errors of another kind use their debug text, so they cannot match a row that expects
    // "ValueError: ".
    auto r = parse_expression(text);
    if (r) return print_expression(**r);
    if (r.error().kind == qz::rt::ErrKind::Value) return "ValueError: " + r.error().message;
    return r.error().debug_text();
}

// The separator goes between items only: "1" three times with "+" is "1+1+1".
std::string repeat_joined(std::string_view item, int n, std::string_view sep) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i) s.append(sep);
        s.append(item);
    }
    return s;
}

// The fields own their text because some rows are put together at run time by the helpers here.
struct ReadCase {
    std::string text;
    std::string expected;
};

// The argument includes its quotes, since their style depends on the text: a text that itself
// contains single quotes is shown in double ones.
std::string unknown(std::string_view quoted) {
    return "ValueError: unknown name " + std::string(quoted) + " (this capability uses x, y, z, t)";
}
std::string unsupported(std::string_view quoted) { return "ValueError: unsupported syntax in " + std::string(quoted); }
std::string unreadable(std::string_view quoted) { return "ValueError: cannot read the expression " + std::string(quoted); }
const std::string kTooComplex = "ValueError: the expression is too complex";
const std::string kMissing = "ValueError: the expression is missing or too long";
const std::string kUndefined = "ValueError: the expression is undefined";
const std::string kDivision = "ValueError: division by zero in the expression";
const std::string kExponent = "ValueError: exponents are limited to 64 in size";

// An implied product has the rank of a written one, so x/2y is (x/2)*y. Decimals are read exactly,
// 0.1 as 1/10. The exponent limit looks at the computed value: 70/2 = 35 passes, and y+70 is no
// number and is left alone. Forty x joined by + have the size 40*2 + 39*2 = 158 and still pass.
TEST(ExprReader, WrittenForms) {
    const ReadCase cases[] = {
        {"3x^2 + sin(2x)", "3*x**2 + sin(2*x)"},
        {"x/2y", "x*y/2"},
        {"sin^2(x)", "sin(x)**2"},
        {"sin\u00B2(x)", "sin(x)**2"},
        {"3*sin^2(x)", "3*sin(x)**2"},
        {"cos ** 3 (2x)", "cos(2*x)**3"},
        {"sinh^2(x)", "sinh(x)**2"},
        {"2e5", "200000"},
        {"1.5E-3", "3/2000"},
        {"0.1", "1/10"},
        {"2.50", "5/2"},
        {"1e-5", "1/100000"},
        {"1e-400", "0"},
        {"e^x", "exp(x)"},
        {"3e", "3*E"},
        {"2e", "2*E"},
        {"x^2", "x**2"},
        {"2x", "2*x"},
        {"2 x", "2*x"},
        {"xy", "x*y"},
        {"2xyz", "2*x*y*z"},
        {"-x^2", "-x**2"},
        {"2x^2", "2*x**2"},
        {"2\u03C0", "2*pi"},
        {"pi(2)", "2*pi"},
        {"x\u00B7y", "x*y"},
        {"x\u00D7y", "x*y"},
        {"x\u22121", "x - 1"},
        {"x\u00B2+y\u00B3", "y**3 + x**2"},
        {"x**64", "x**64"},
        {"x**y", "x**y"},
        {"x**(y+70)", "x**(y + 70)"},
        {"2**(70/2)", "34359738368"},
        {"ln(x)", "log(x)"},
        {"log(x)", "log(x)"},
        {"sqrt(x)", "sqrt(x)"},
        {"arcsin(x) + atan(y)", "asin(x) + atan(y)"},
        {"-x", "-x"},
        {"+x", "x"},
        {"x - x", "0"},
        {"  x + 1  ", "x + 1"},
        {"(x + 1\n)", "x + 1"},
        {"x # a note", "x"},
        {repeat_joined("1", 53, "+"), "53"},
        {repeat_joined("x", 40, "+"), "40*x"},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(read(c.text), c.expected) << "text: " << c.text;
}

// Square and curly brackets act as round ones, and a run of one-letter names before a bracket is
// split into factors.
TEST(ExprReader, ImplicitProductsOfSums) {
    // Both sides read as the same product, whatever the printer makes of it.
    const char* same[][2] = {
        {"2(x+1)", "2*(x+1)"},
        {"(x+1)(x-1)", "(x+1)*(x-1)"},
        {"{x+1}[x-1]", "(x+1)*(x-1)"},
        {"x(x+1)", "x*(x+1)"},
        {"(x+1) x", "(x+1)*x"},
        {"(x+1)2", "(x+1)*2"},
        {"3 (x+1)", "3*(x+1)"},
        {"txe(x)", "t*x*e*(x)"},
    };
    for (const auto& pair : same) EXPECT_EQ(read(pair[0]), read(pair[1])) << pair[0];
    // The pairs compare two readings with each other; this line ties one of them to a definite
    // text.
    EXPECT_EQ(read("2(x+1)"), "2*x + 2");
}

// Messages quote the text as it was given, with outer spaces kept and a newline shown as \n.
// Operands are converted from left to right, and the first problem wins: "w/0" reports the name w,
// but "1/0 + w" reports the division. 41 x joined by + have the size 41*2 + 40*2 = 162, and 54
// ones have 160; both are too complex.
TEST(ExprReader, Messages) {
    // Dividing by zero and raising zero to a negative power have separate messages. Four powers of
    // the form sin^2(x) in one text are rewritten, but with five of them the reading stops at the
    // name sin, as it does when a digit stands directly before it.
    const ReadCase cases[] = {
        {"sinx", unknown("'sinx'")},
        {"sin x", unreadable("'sin x'")},
        {"  sin x  ", unreadable("'  sin x  '")},
        {"x y", unreadable("'x y'")},
        {"x = 1", unreadable("'x = 1'")},
        {"x\n+1", unreadable("'x\\n+1'")},
        {"# only a comment", unreadable("'# only a comment'")},
        {"1/0", kDivision},
        {"1/0.0", kDivision},
        {"1/(x-x)", kDivision},
        {"0^-1", kUndefined},
        {"0**-1", kUndefined},
        {"x**65", kExponent},
        {"x**-65", kExponent},
        {"x**64.5", kExponent},
        {"x**(8*9)", kExponent},
        {"x < 1", unsupported("'x < 1'")},
        {"x, y", unsupported("'x, y'")},
        {"x and y", unsupported("'x and y'")},
        {"'s'", unsupported("\"'s'\"")},
        {"lambda: x", unsupported("'lambda: x'")},
        {"1e400", unsupported("'1e400'")},
        {"f(x)", unsupported("'f(x)'")},
        {"sin(x, y)", unsupported("'sin(x, y)'")},
        {"sin(x, k=2)", unsupported("'sin(x, k=2)'")},
        {"abs(x)", unsupported("'abs(x)'")},
        {"xsin(x)", unsupported("'xsin(x)'")},
        {"x // 2", unsupported("'x // 2'")},
        {"2j", unknown("'j'")},  // "2j" becomes 2*j before it is read
        {"(2)j", unknown("'j'")},
        {"1j + x", unknown("'j'")},
        {"1.j", unsupported("'1.j'")},
        {"sin(w)", unknown("'w'")},
        {"w + 1", unknown("'w'")},
        {"w/0", unknown("'w'")},
        {"1/0 + w", kDivision},
        {"theta", unknown("'theta'")},
        {"\u03B8", unknown("'theta'")},
        {"E", unknown("'E'")},
        {"X", unknown("'X'")},
        {"x2", unknown("'x2'")},
        {"x\u2074", unknown("'x\u2074'")},
        {"2sin^2(x)", unknown("'sin'")},
        {repeat_joined("sin^2(x)", 5, "+"), unknown("'sin'")},
        {repeat_joined("sin^2(x)", 4, "+"), "4*sin(x)**2"},
        {repeat_joined("1", 54, "+"), kTooComplex},
        {repeat_joined("x", 41, "+"), kTooComplex},
        {"", kMissing},
        {"   ", kMissing},
        {"\t\n", kMissing},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(read(c.text), c.expected) << "text: " << c.text;
}

TEST(ExprReader, LengthIsCountedInCharactersBeforeTrimming) {
    std::string ones = "1" + repeat_joined("+1", 1, "");  // "1+1"
    // One x and 299 spaces are exactly 300 characters. Trimmed, the text would be a single
    // character, so the refusal of one more space shows that the count comes first.
    std::string at_limit = "x" + std::string(299, ' ');
    EXPECT_EQ(read(at_limit), "x");
    EXPECT_EQ(read(at_limit + " "), kMissing);
    // 300 two-byte characters are 300 characters.
    std::string pis;
    // Each round adds two characters in three bytes, which makes 300 characters in 450 bytes.
    // Counting bytes would refuse this text.
    for (int i = 0; i < 150; ++i) pis += "\u03C0 ";
    EXPECT_NE(read(pis), kMissing);
    EXPECT_EQ(read(pis + "x"), kMissing);
    EXPECT_EQ(read(std::string(301, '1')), kMissing);
    EXPECT_EQ(read(ones), "2");
}

TEST(ExprReader, NestedNumericPowersReturnPromptly) {
    auto start = std::chrono::steady_clock::now();
    // Every single exponent is within the limit of 64, yet together they make 64**5 = 2**30.
    // Either an expression or an error will do, as long as it comes quickly.
    std::string r = read("((((9^64)^64)^64)^64)^64");
    EXPECT_FALSE(r.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << r.substr(0, 80);
}

// This step works on text alone and builds no tree, so unbalanced brackets are allowed in the
// rows. "2e5" stays one number while "2e" becomes 2*e. "txe(" is split into its letters, but "pix"
// and "ab" are left whole for the later steps to judge.
TEST(ExprReader, RewritingSteps) {
    const ReadCase cases[] = {
        {"sin**2(x)+1", "(sin(x))**2+1"},
        {"cos ** 3 (2x)", "(cos(2*x))**3"},
        {"sin^2(x", "sin**2*(x"},  // argument never closed: no function power
        {"xy", "x*y"},
        {"txe(", "t*x*e*("},
        {"x(", "x*("},
        {"pix", "pix"},
        {"x_1 + ab + abs(X)", "x_1 + ab + abs(X)"},
        {"2e5 + 1.5E-3", "2e5 + 1.5E-3"},
        {"2e + 3 (x)", "2*e + 3*(x)"},
        {")( ) x )2", ")*( )*x )*2"},
        {"{x}[y]", "(x)*(y)"},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(rewrite_written_expression(c.text), c.expected) << c.text;
}

TEST(ExprReader, SubstituteFixedKeepsTextWhenMatchingFails) {
    // The \1 puts the captured digit back, and both matches are replaced, not just the first.
    EXPECT_EQ(substitute_fixed("(\\d)x", "\\1*x", "2x 3x"), "2*x 3*x");
    // Not UTF-8: the re module refuses the subject, the text stays.
    EXPECT_EQ(substitute_fixed("(\\d)x", "\\1*x", "2x\xff"), "2x\xff");
}

TEST(ExprReader, ContainsUndefined) {
    auto e = parse_expression("sin(x) + 1");
    ASSERT_TRUE(e);
    EXPECT_FALSE(contains_undefined(**e));
    // Both undefined values count, the infinite one and the one that is not a number, even when
    // they are the whole expression.
    EXPECT_TRUE(contains_undefined(*sym_zoo()));
    EXPECT_TRUE(contains_undefined(*sym_nan()));
}

}  // namespace
