// Tokens of the expression language and number literals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "symbolic/tokens.h"

using namespace qz::sym;

namespace {

// Tokens written compactly: "name:x op:+ num:1 str end", or "FAIL".
std::string show_tokens(std::string_view text) {
    // A failed tokenization is reduced to the single word FAIL, so a row can expect an error with
    // the same string comparison as a token list. The rows therefore check that a text is refused,
    // not why.
    auto toks = tokenize_expression(text);
    if (!toks) return "FAIL";
    std::string out;
    for (const ExprToken& t : *toks) {
        // Each kind below appends something, so the text is empty only before the first token, and
        // no blank ends up at either end.
        if (!out.empty()) out += ' ';
        switch (t.kind) {
            case TokKind::NumberTok: out += "num:" + t.text; break;
            case TokKind::NameTok: out += "name:" + t.text; break;
            // A string's text and prefix are left out, so the rows check where strings start and
            // stop, not what they hold. Adjacent strings stay separate tokens: 'a' 'b' gives "str
            // str end".
            case TokKind::StringTok: out += "str"; break;
            case TokKind::OpTok: out += "op:" + t.text; break;
            // Printing the end token keeps an empty text, which gives "end", apart from a refused
            // one.
            case TokKind::EndTok: out += "end"; break;
        }
    }
    return out;
}

// Both tables use this type. In the number table, the second field holds the text from
// show_literal instead of a token list.
struct TokCase {
    const char* text;
    const char* tokens;
};

// A newline inside brackets is skipped, but outside them it ends the expression, after which only
// blank lines and comments may follow. Malformed numbers such as 1e5e5 and 2x still form one
// number token here; read_number_literal refuses them in the table below.
TEST(ExprTokens, Table) {
    const TokCase cases[] = {
        {"x + 1 # note", "name:x op:+ num:1 end"},
        {"(x\n+ 1)", "op:( name:x op:+ num:1 op:) end"},
        {"(x\r\n+ 1)", "op:( name:x op:+ num:1 op:) end"},
        {"x\n+1", "FAIL"},
        {"x\n# a comment", "name:x end"},
        {"x\n\n   \n#c\n", "name:x end"},
        {"x\r\n", "name:x end"},
        {"x +\\\n1", "name:x op:+ num:1 end"},
        {"x +\\\r\n1", "FAIL"},  // the backslash takes the \r; the \n then ends the expression
        {"x \\ 1", "FAIL"},
        {"x\\", "FAIL"},
        {"2**3", "num:2 op:** num:3 end"},
        {"x**=2", "name:x op:**= num:2 end"},
        {"x<=1", "name:x op:<= num:1 end"},
        {"x<<=1", "name:x op:<<= num:1 end"},
        {"a->b", "name:a op:-> name:b end"},
        {"1.5e-3", "num:1.5e-3 end"},
        {".5", "num:.5 end"},
        {"1e5e5", "num:1e5e5 end"},
        {"2+3", "num:2 op:+ num:3 end"},
        {"2x", "num:2x end"},
        {"1_000.5j", "num:1_000.5j end"},
        {"...", "op:... end"},
        {"x.y", "name:x op:. name:y end"},
        {"rb'a'", "str end"},
        {"u'a'", "str end"},
        {"F\"a\"", "str end"},
        {"abc'x'", "name:abc str end"},
        {"'a' 'b'", "str str end"},
        {"'abc", "FAIL"},
        {"'a\nb'", "FAIL"},
        {"'a\\'b'", "str end"},
        {"'''it's'''", "str end"},
        {"\"\"\"a\nb\"\"\"", "str end"},
        {"'''abc''", "FAIL"},
        {")x", "FAIL"},
        {"((x)", "FAIL"},
        {"[x]{y}", "op:[ name:x op:] op:{ name:y op:} end"},
        {"x\xc2\xa0y", "FAIL"},    // no-break space
        {"x\x0by", "FAIL"},        // vertical tab
        {"x\ty\fz", "name:x name:y name:z end"},
        {"$", "FAIL"},
        {"x?", "FAIL"},
        {"!x", "FAIL"},
        {"x!=y", "name:x op:!= name:y end"},
        {"\xce\xb8 + x2", "name:\xce\xb8 op:+ name:x2 end"},            // theta, x2
        {"x\xe2\x81\xb4", "name:x\xe2\x81\xb4 end"},                      // x and superscript four
        {"_a1", "name:_a1 end"},
        {"\xc2\xaa", "name:\xc2\xaa end"},                                // feminine ordinal, from U+00AA on
        {"\xe2\x88\x92x", "FAIL"},                                        // minus sign: not an operator here
        {"\xff", "FAIL"},                                                 // invalid UTF-8
        {"", "end"},
        {"   ", "end"},
        {"x;y", "name:x op:; name:y end"},
    };
    for (const TokCase& c : cases) EXPECT_EQ(show_tokens(c.text), c.tokens) << "text: " << c.text;
}

std::string show_literal(std::string_view text) {
    auto lit = read_number_literal(text);
    if (!lit) return "invalid";
    switch (lit->kind) {
        // The digits come from the big integer itself, so the 30-digit row would show a loss of
        // precision.
        case NumberLiteral::Kind::Int: return "int " + lit->int_value.get_str();
        // Only the kind is shown, so the rows for 1.j and 1J do not check a value.
        case NumberLiteral::Kind::Const: return "const";
        case NumberLiteral::Kind::Float: {
            // The C library may spell infinity in more than one way, so it is named here before
            // snprintf sees it.
            if (std::isinf(lit->float_value)) return "float inf";
            char buf[64];
            // Seventeen significant digits tell any two doubles apart, which is why 0.1 is
            // expected as 0.10000000000000001.
            std::snprintf(buf, sizeof buf, "float %.17g", lit->float_value);
            return buf;
        }
    }
    return "?";
}

// Leading zeros are refused in a nonzero integer (007) but accepted in 000 and 00.5. Exponents out
// of range are not errors: 1e400 reads as infinity and 1e-400 as zero.
TEST(ExprTokens, NumberLiterals) {
    const TokCase cases[] = {
        {"007", "invalid"},
        {"000", "int 0"},
        {"0", "int 0"},
        {"1_000", "int 1000"},
        {"1__0", "invalid"},
        {"_1", "invalid"},
        {"1_", "invalid"},
        {"1_e5", "float 100000"},
        {"123456789012345678901234567890", "int 123456789012345678901234567890"},
        {"1.j", "const"},
        {"1J", "const"},
        {"2xj", "invalid"},
        {"1e400", "float inf"},
        {"1e-400", "float 0"},
        {"1.", "float 1"},
        {"1e5", "float 100000"},
        {"1E5", "float 100000"},
        {".5", "float 0.5"},
        {"0.1", "float 0.10000000000000001"},
        {"1.2.3", "invalid"},
        {"1e+", "invalid"},
        {"1e", "invalid"},
        {"1e5e5", "invalid"},
        {"1e5.0", "invalid"},
        {"2x", "invalid"},
        {"0x10", "invalid"},
        {"1.5e-3", "float 0.0015"},
        {"00.5", "float 0.5"},
        {"1e99999999999999999999", "float inf"},
    };
    for (const TokCase& c : cases) EXPECT_EQ(show_literal(c.text), c.tokens) << "literal: " << c.text;
}

}  // namespace
