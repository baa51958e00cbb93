// Validation of the math markup: accepted trees and the first problem of
// rejected ones, with the exact texts.
#include <gtest/gtest.h>

#include "markup/markup.h"

namespace qz::markup {
namespace {

// Uses EXPECT rather than ASSERT because ASSERT returns without a value, which a function with a
// result cannot do. Text that fails to parse is recorded as a failure and goes on as null.
json::Value markup(const std::string& text) {
    auto v = json::parse_json_text(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : json::Value();
}

struct MarkupCase {
    const char* markup;
    const char* problem;  // empty: accepted
};

// Only the first problem is reported, so the order of checks is part of the result. Row children
// go left to right: with 7 before ["x",1] the 7 is named, and with the two swapped the unknown
// node is. In a matrix the cells come before the delimiters.
TEST(MathMarkup, AcceptedAndRejectedTrees) {
    // The raw strings need the delimiter m because markup such as "(",")" contains a parenthesis
    // followed by a quote, which would end a plain raw string. Surplus arguments pass for some
    // nodes, as in ["i","x",2], but "^" with three is refused. A matrix row is a list of cells, so
    // the row ["n","1"] fails at its first cell, "n".
    const MarkupCase cases[] = {
        // nodes
        {"3", "not a node: 3"},
        {"null", "not a node: null"},
        {"[]", "not a node: []"},
        {R"m({"a":1})m", R"m(not a node: {"a":1})m"},
        {R"m("x")m", R"m(not a node: "x")m"},
        {R"m([1,"x"])m", R"m(not a node: [1,"x"])m"},
        // rows
        {R"m(["g",[]])m", ""},
        {R"m(["g"])m", "g: row"},
        {R"m(["g",1])m", "g: row"},
        {R"m(["g",[["i","x"],7,["x",1]]])m", "not a node: 7"},
        {R"m(["g",[["i","x"],["x",1],7]])m", "unknown node x with 1 arguments"},
        // texts
        {R"m(["i","x",2])m", ""},
        {R"m(["i"])m", "i: text"},
        {R"m(["i",2])m", "i: text"},
        {R"m(["t",null])m", "t: text"},
        // spaces
        {R"m(["s",-0.2])m", ""},
        {R"m(["s",1])m", ""},
        {R"m(["s"])m", "s: em"},
        {R"m(["s","1"])m", "s: em"},
        {R"m(["s",null])m", "s: em"},
        {R"m(["s",1e999])m", "s: em"},
        // fractions and scripts
        {R"m(["f",["n","1"],["n","2"],0])m", ""},
        {R"m(["f",["n","1"]])m", "unknown node f with 1 arguments"},
        {R"m(["f",["n","1"],3])m", "not a node: 3"},
        {R"m(["^_",["i","a"],["i","b"]])m", "unknown node ^_ with 2 arguments"},
        {R"m(["^",["i","a"],["i","b"],["i","c"]])m", "unknown node ^ with 3 arguments"},
        {R"m(["_",5,["i","b"]])m", "not a node: 5"},
        {R"m(["x",1])m", "unknown node x with 1 arguments"},
        {R"m(["",1])m", "unknown node  with 1 arguments"},
        {R"m(["gg",[]])m", "unknown node gg with 1 arguments"},
        // big operators, accents, delimiters, radicals
        {R"m(["L","∑",null,null])m", ""},
        {R"m(["L",5,null,null])m", "L: text"},
        {R"m(["L","∑",null])m", "unknown node L with 2 arguments"},
        {R"m(["L","∑",["i","i"],4])m", "not a node: 4"},
        {R"m(["a","tilde",["i","x"]])m", ""},
        {R"m(["a",1,["i","x"]])m", "a: text"},
        {R"m(["d","(",")",["i","x"]])m", ""},
        {R"m(["d","(",null,["i","x"]])m", "d: text"},
        {R"m(["d","(",")"])m", "unknown node d with 2 arguments"},
        {R"m(["q",["i","x"],["n","3"],9])m", ""},
        {R"m(["q"])m", "unknown node q with 0 arguments"},
        {R"m(["q",["i","x"],2])m", "not a node: 2"},
        // matrices
        {R"m(["m",[[["n","1"]]],"[","]"])m", ""},
        {R"m(["m",[[["n","1"]]],"[","]",7])m", ""},
        {R"m(["m",[["n","1"]],"[","]"])m", R"m(not a node: "n")m"},
        {R"m(["m",3,"(",")"])m", "m: rows"},
        {R"m(["m",[3],"(",")"])m", "m: row"},
        {R"m(["m",[],"(",3])m", "m: text"},
        {R"m(["m",[[5]],"(",3])m", "not a node: 5"},
        {R"m(["m",[]])m", "unknown node m with 1 arguments"},
    };
    for (const MarkupCase& c : cases) {
        std::optional<std::string> got = validate_math(markup(c.markup));
        // An empty expected text means that no problem may come back. Otherwise "(accepted)"
        // stands in for a missing one, so a wrongly accepted tree fails with a readable message.
        if (*c.problem == '\0')
            EXPECT_FALSE(got) << c.markup << " -> " << got.value_or("");
        else
            EXPECT_EQ(got.value_or("(accepted)"), c.problem) << c.markup;
    }
}

TEST(MathMarkup, WrapInGroupKeepsOrder) {
    json::Value g = wrap_in_group({markup(R"m(["i","a"])m"), markup(R"m(["n","1"])m")});
    EXPECT_EQ(json::write_json(g), R"m(["g",[["i","a"],["n","1"]]])m");
    // Valid nodes wrapped in a group form a valid node again, so the result can be used wherever a
    // single node is expected.
    EXPECT_FALSE(validate_math(g));
    // No nodes still give a group with an empty row, a form the table above accepts.
    EXPECT_EQ(json::write_json(wrap_in_group({})), R"m(["g",[]])m");
}

}  // namespace
}  // namespace qz::markup
