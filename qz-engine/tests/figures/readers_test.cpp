/*
 * Checks the parsers that turn text into figure input: a number with its unit, a JSON array of
 * arrays as a matrix, and a logic formula as variables with their places in the text. Each reader
 * returns an empty result for input it refuses, so the tests pair accepted texts with refused
 * ones, and they pin the size limits from both sides where a limit matters.
 */
#include "figures/readers.h"

#include <gtest/gtest.h>

namespace qz::figures::testing {
namespace {

TEST(FigureNumberReader, NumbersWithUnits) {
    struct Case {
        std::string text;
        double value;
        std::string unit;
    };
    // An exponent counts only when digits follow it: "2e3m" is 2000 with unit "m", while "2em" is
    // 2 with unit "em". Literals are split after a hex escape because a following digit such as 3
    // would be read as part of the escape.
    const Case cases[] = {
        {"  12.5 kg\t", 12.5, "kg"},
        {"\xE2\x88\x92" "3", -3, ""},  // MINUS SIGN
        {"+4", 4, ""},
        {"2e3m", 2000, "m"},
        {"2em", 2, "em"},
        {"2e+m", 2, "e+m"},
        {"1.5e-3 s", 0.0015, "s"},
        {"1E2", 100, ""},
        {".5", 0.5, ""},
        {"5.", 5, ""},
        {"3 kg/s", 3, "kg/s"},
        {"\xC2\xA0" "7\xE2\x80\x83m\xE3\x80\x80", 7, "m"},  // Unicode white space around
    };
    for (const Case& c : cases) {
        const auto r = parse_number_unit(c.text);
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(r->first, c.value) << c.text;
        EXPECT_EQ(r->second, c.unit) << c.text;
    }
    for (std::string_view bad : {".", "kg", "", "  ", "-", "1.2.3", "1e400", "3 /s", "3 (a)", "3 -m", "3*x", "3^2",
                                 "3 +1", "e5", "inf", "nan"})
        EXPECT_FALSE(parse_number_unit(bad)) << bad;
}

TEST(FigureNumberReader, Matrices) {
    // value() needs text that is valid JSON, so an empty result below comes from json_matrix and
    // not from the parser.
    const auto read = [](std::string_view text) { return json_matrix(json::parse_json_text(text).value()); };
    EXPECT_EQ(read("[[1, 2], [3, 4]]"), (std::vector<std::vector<double>>{{1, 2}, {3, 4}}));
    EXPECT_EQ(read("[[-1.5]]"), (std::vector<std::vector<double>>{{-1.5}}));
    for (std::string_view bad : {"[[1, 2], [3]]", "[]", "[[]]", "[[1], \"x\"]", "[[1, \"2\"]]", "[[1, null]]",
                                 "[[1e400]]", "[1, 2]", "{}", "3"})
        EXPECT_FALSE(read(bad)) << bad;

    std::string rows41 = "[";
    for (int i = 0; i < 41; ++i) rows41 += i ? ",[1]" : "[1]";
    EXPECT_FALSE(read(rows41 + "]"));
    // Cutting four characters removes the last ",[1]", which leaves 40 rows, the largest count
    // accepted here.
    EXPECT_TRUE(read(rows41.substr(0, rows41.size() - 4) + "]"));  // 40 rows
    std::string row41 = "[[";
    for (int i = 0; i < 41; ++i) row41 += i ? ",1" : "1";
    EXPECT_FALSE(read(row41 + "]]"));
}

TEST(FigureLogicFormula, VariablesAndOccurrences) {
    const auto f = scan_logic_formula("a and not b");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->variables, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(f->occurrences.size(), 2u);
    EXPECT_EQ(f->occurrences[0].start, 0u);
    EXPECT_EQ(f->occurrences[0].end, 1u);
    EXPECT_EQ(f->occurrences[0].name, "a");
    EXPECT_EQ(f->occurrences[1].start, 10u);
    EXPECT_EQ(f->occurrences[1].end, 11u);

    // The names come back sorted, not in order of appearance, and a repeated name is listed once
    // although each use keeps its own occurrence.
    EXPECT_EQ(scan_logic_formula("b AND A")->variables, (std::vector<std::string>{"A", "b"}));
    EXPECT_EQ(scan_logic_formula("x1 or x_2")->variables, (std::vector<std::string>{"x1", "x_2"}));
    const auto twice = scan_logic_formula("a or a");
    EXPECT_EQ(twice->variables, std::vector<std::string>{"a"});
    EXPECT_EQ(twice->occurrences.size(), 2u);
    // Byte offsets after a multi-byte operator.
    const auto arrow = scan_logic_formula("p \xE2\x86\x92 q");
    ASSERT_TRUE(arrow);
    // "p" and a space take bytes 0 and 1, the arrow bytes 2 to 4 and the next space byte 5, so "q"
    // starts at 6.
    EXPECT_EQ(arrow->occurrences[1].start, 6u);
}

TEST(FigureLogicFormula, WhatCountsAsAFormula) {
    // Only the tokens are judged, not the grammar: "a and and b" and "a ->" pass.
    for (std::string_view ok :
         {"p -> q", "p => q", "p <-> q", "p <=> q", "p \xE2\x86\x92 q", "p \xE2\x8A\x95 q", "!a", "(a|b)&~c ^ d",
          "\xC2\xAC" "a", "a \xE2\x87\x94 b", "a \xE2\x88\xA7 b \xE2\x88\xA8 c", "a and and b", "a xnor 1",
          "not a or false", "a implies (b nand 0)", "a & b & c & d & e & f", "a\xE3\x80\x80or b", "a ->"})
        EXPECT_TRUE(scan_logic_formula(ok)) << ok;
    // A formula needs a variable and an operator, and at most six distinct variables; the seven
    // from a to g are refused.
    for (std::string_view no : {"x", "true or false", "a & b & c & d & e & f & g", "a - b", "a = b", "a < b",
                                "a + b", "2 and a", "a and 10", "a and 1.5", "a or 0x", "a or b -",
                                "a <- b", "\xC3\xA9 or a", "a or b.", ""})
        EXPECT_FALSE(scan_logic_formula(no)) << no;
    const std::string long_text = "a or b" + std::string(395, ' ');
    EXPECT_EQ(long_text.size(), 401u);
    EXPECT_FALSE(scan_logic_formula(long_text));
    EXPECT_TRUE(scan_logic_formula(long_text.substr(0, 400)));
}

}  // namespace
}  // namespace qz::figures::testing
