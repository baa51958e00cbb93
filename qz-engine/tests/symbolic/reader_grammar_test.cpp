// The grammar of the expression language: tree shapes and sizes.
#include <gtest/gtest.h>

#include <string>

#include "symbolic/grammar.h"

using namespace qz::sym;

namespace {

// A tree as text: literals and names as themselves, "(l op r)", "(op x)",
// calls as name[args;kw], unsupported nodes as U<size>, a float literal as
// f<value>, a constant literal as C.
std::string show(const SyntaxNode& n) {
    switch (n.kind) {
        case SyntaxKind::IntLit: return n.int_value.get_str();
        case SyntaxKind::FloatLit: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "f%g", n.float_value);
            return buf;
        }
        case SyntaxKind::ConstLit: return "C";
        case SyntaxKind::NameRef: return n.name;
        case SyntaxKind::BinOp: return "(" + show(*n.kids[0]) + " " + n.op + " " + show(*n.kids[1]) + ")";
        // Starting from a std::string keeps the + a concatenation even where the operator is a
        // plain char.
        case SyntaxKind::UnaryOp: return std::string("(") + n.op + show(*n.kids[0]) + ")";
        case SyntaxKind::CallExpr: {
            std::string out = n.name + "[";
            for (size_t i = 0; i < n.kids.size(); ++i) out += (i ? "," : "") + show(*n.kids[i]);
            // The number is the size stored for what the kids leave out. In "sin(x, k=2)" the
            // keyword argument is not among the kids and shows up only as the 2 in "sin[x;2]".
            return out + ";" + std::to_string(n.size) + "]";
        }
        case SyntaxKind::UnsupportedNode: return "U" + std::to_string(n.size);
    }
    // Reached only for a kind outside the cases above.
    return "?";
}

// "tree | size", or "FAIL".
std::string parse(std::string_view text) {
    auto toks = tokenize_expression(text);
    // This text differs from "FAIL" on purpose of the comparison: a row expecting "FAIL" passes
    // only if the text gets through the tokenizer and is refused by the parser.
    if (!toks) return "TOKENS FAIL";
    auto tree = parse_syntax_tree(*toks);
    if (!tree) return "FAIL";
    return show(**tree) + " | " + std::to_string(syntax_tree_size(**tree));
}

struct GrammarCase {
    const char* text;
    const char* expected;
};

// A literal counts 1, a name 2, and an operation 2 plus its operands. So 2*x is 2 + 1 + 2 = 5, and
// 2*x+1 is 2 + 5 + 1 = 8. A call counts 1 plus 2 for its name plus its arguments, which makes
// sin(x) 5. Brackets add nothing: "(x)" is still 2.
TEST(ExprGrammar, ShapesAndSizes) {
    // The rows also fix the binding: ** groups from the right and before a leading minus, while -
    // and / group from the left. Syntax that is recognised but unsupported yields a U node with a
    // size; text outside the grammar yields no tree.
    const GrammarCase cases[] = {
        {"2*x+1", "((2 * x) + 1) | 8"},
        {"x**2**3", "(x ^ (2 ^ 3)) | 8"},
        {"-x**2", "(-(x ^ 2)) | 7"},
        {"2**-1", "(2 ^ (-1)) | 6"},
        {"x/2*y", "((x / 2) * y) | 9"},
        {"x-y-z", "((x - y) - z) | 10"},
        {"+x", "(+x) | 4"},
        {"sin(x)", "sin[x;0] | 5"},
        {"sin(x, k=2)", "sin[x;2] | 7"},
        {"sin(x,)", "sin[x;0] | 5"},
        {"f()", "f[;0] | 3"},
        {"sin(*x)", "U7"},
        {"sin(**x)", "U6"},
        {"sin(x for x in y)", "U11"},
        {"f(x)(y)", "U8"},
        {"(x)", "x | 2"},
        {"(x,)", "U4 | 4"},
        {"x, y", "U6 | 6"},
        {"x,", "U4 | 4"},
        {"()", "U2 | 2"},
        {"(x for x in y if z)", "U10 | 10"},
        {"x < 1", "U5 | 5"},
        {"1 < x < 2", "U7 | 7"},
        {"x not in y", "U6 | 6"},
        {"x is not y", "U6 | 6"},
        {"x if y else z", "U7 | 7"},
        {"x or y or z", "U8 | 8"},
        {"x and y", "U6 | 6"},
        {"not x", "U4 | 4"},
        {"x | y", "U6 | 6"},
        {"x & 1", "U5 | 5"},
        {"x << 1", "U5 | 5"},
        {"x // 2", "U5 | 5"},
        {"x % 2", "U5 | 5"},
        {"x @ y", "U6 | 6"},
        {"~x", "U4 | 4"},
        {"x.y", "U4 | 4"},
        {"*x", "U4 | 4"},
        {"x := 1", "U4 | 4"},
        {"lambda x: x", "U6 | 6"},
        {"lambda x, *y, **z: x", "U10 | 10"},
        {"lambda: 1", "U3 | 3"},
        {"'a' 'b'", "C | 1"},
        {"...", "C | 1"},
        {"True", "C | 1"},
        {"None + 1", "(C + 1) | 4"},
        {"1j", "C | 1"},
        {"0.5", "f0.5 | 1"},
        {"12345678901234567890123", "12345678901234567890123 | 1"},
        {"x y", "FAIL"},
        {"if", "FAIL"},
        {"lambda x=1: x", "FAIL"},
        {"await x", "FAIL"},
        {"x -> y", "FAIL"},
        {"x; y", "FAIL"},
        {"x += 1", "FAIL"},
        {"x **= 2", "FAIL"},
        {"x.if", "FAIL"},
        {"x.1", "FAIL"},
        {"2x", "FAIL"},
        {"", "FAIL"},
        {"x not y", "FAIL"},
        {"x if y", "FAIL"},
        {"f(k=1, x)", "FAIL"},
        {"f(**k, x)", "FAIL"},
        {"f(*k, x)", "U9"},
        {"f(if=1)", "FAIL"},
        {"x,,", "FAIL"},
        {"(x,,)", "FAIL"},
        {"(x for x)", "FAIL"},
        {"x = 1", "FAIL"},
        {"[x]", "FAIL"},
    };
    for (const GrammarCase& c : cases) {
        std::string got = parse(c.text);
        // Where the wanted text has no size, the result is cut at " |", so "U7 | 7" is compared as
        // "U7". Rows expecting "FAIL" are compared whole.
        std::string want = c.expected;
        // Cases written without " | size" give only the stored size of an unsupported root.
        if (want.find('|') == std::string::npos && want != "FAIL") got = got.substr(0, got.find(" |"));
        EXPECT_EQ(got, want) << "text: " << c.text;
    }
}

TEST(ExprGrammar, SumOfOnesSize) {
    // 53 ones make 157, 54 make 160: the reader's limit lies between them.
    for (int n : {53, 54}) {
        std::string text = "1";
        // Each further "+1" adds 3, an operation of 2 and a literal of 1, so n ones have the size
        // 3*n - 2.
        for (int i = 1; i < n; ++i) text += "+1";
        auto tree = parse_syntax_tree(*tokenize_expression(text));
        ASSERT_TRUE(tree);
        EXPECT_EQ(syntax_tree_size(**tree), n == 53 ? 157u : 160u);
    }
}

// n copies of `open`, then `middle`, then n copies of `close`.
std::string nested(size_t n, char open, std::string_view middle, std::string_view close) {
    // The closing part is a string and may be empty, which lets the same helper build a chain of
    // minus signs that needs no closing.
    std::string s(n, open);
    s.append(middle);
    for (size_t i = 0; i < n; ++i) s.append(close);
    return s;
}

TEST(ExprGrammar, DeepNestingFailsInsteadOfOverflowing) {
    auto toks = tokenize_expression(nested(100000, '(', "x", ")"));
    // The tokenizer has to accept the text, otherwise the refusal below would say nothing about
    // the parser's handling of depth.
    ASSERT_TRUE(toks);
    EXPECT_FALSE(parse_syntax_tree(*toks));
    // Prefix operators nest without brackets, so they need a depth check of their own kind in the
    // test.
    auto minus = tokenize_expression(nested(100000, '-', "x", ""));
    ASSERT_TRUE(minus);
    EXPECT_FALSE(parse_syntax_tree(*minus));
    // Nesting the reader's texts can reach still parses.
    auto ok = tokenize_expression(nested(150, '(', "x", ")"));
    ASSERT_TRUE(ok);
    // 150 pairs around x make 301 characters, one more than the 300 the reader takes, so a depth
    // limit in the parser must stay above this.
    EXPECT_TRUE(parse_syntax_tree(*ok));
}

// A list that does not finish with an end token gives no tree, be it empty or holding a valid
// name, instead of being read past its last element.
TEST(ExprGrammar, RefusesTokenListWithoutEnd) {
    EXPECT_FALSE(parse_syntax_tree({}));
    EXPECT_FALSE(parse_syntax_tree({{TokKind::NameTok, "x"}}));
}

}  // namespace
