// The drawers shared by several figure kinds: the heat map, the truth table
// and the Karnaugh map, and the rewriting of logic inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

#include "figures/heatmap.h"
#include "figures/logic_table.h"

namespace qz::figures::testing {
namespace {

// Every value of attribute `attr` in elements that start with `open`.
std::vector<std::string> attrs(const std::string& body, std::string_view open, std::string_view attr) {
    // Elements that lack the attribute add nothing, so the result can be shorter than the number
    // of elements. The heat map test with NaN entries relies on this: four rects give only two
    // opacities.
    std::vector<std::string> out;
    const std::string key = std::string(attr) + "=\"";
    // The search resumes one character after the last hit, so the same start tag is not found
    // twice and the loop ends when no later match exists.
    for (size_t at = body.find(open); at != std::string::npos; at = body.find(open, at + 1)) {
        const size_t end = body.find('>', at);
        const size_t a = body.find(key, at);
        // The search for the key is not bounded by the tag, so it can run on into a later element.
        // A hit beyond this tag's '>' belongs to that later element and must be dropped, or its
        // value would be reported twice.
        if (a == std::string::npos || a > end) continue;
        const size_t s = a + key.size();
        out.push_back(body.substr(s, body.find('"', s) - s));
    }
    return out;
}

// The texts of the elements that start with `open` (up to the next '<').
std::vector<std::string> texts(const std::string& body, std::string_view open) {
    std::vector<std::string> out;
    for (size_t at = body.find(open); at != std::string::npos; at = body.find(open, at + 1)) {
        // The text starts just after the '>' that closes the start tag and runs to the next '<'.
        // An entity such as &amp; is returned as written, not decoded.
        const size_t s = body.find('>', at) + 1;
        out.push_back(body.substr(s, body.find('<', s) - s));
    }
    return out;
}

size_t count(const std::string& body, std::string_view what) {
    size_t n = 0;
    // Moving on by one character also counts overlapping matches. A short needle such as a class
    // name is counted wherever it occurs, so the caller has to choose one that stands only in the
    // elements meant.
    for (size_t at = body.find(what); at != std::string::npos; at = body.find(what, at + 1)) ++n;
    return n;
}

using Strings = std::vector<std::string>;

TEST(FigureHeatMap, TwoByTwoMatrixCellsOpacitiesAndTexts) {
    // The largest magnitude here is 4 and the expected opacities fit 0.12 + 0.78 * |v| / 4: 1
    // gives 0.315, written 0.32, then -2 gives 0.51, 0 gives 0.12 and 4 gives 0.90. The sign shows
    // only in the class, and zero counts with the positive values.
    const std::string body = heat_map({{1, -2}, {0, 4}}, {"r1", "r2"}, {"c1", "c2"}, "");
    EXPECT_EQ(attrs(body, "<rect", "class"), (Strings{"qzp-hp", "qzp-hn", "qzp-hp", "qzp-hp"}));
    // Cells stand 70 apart and are drawn 69 wide, which leaves a gap of 1. The rects come row by
    // row, so x alternates while y changes after two cells.
    EXPECT_EQ(attrs(body, "<rect", "x"), (Strings{"237.0", "307.0", "237.0", "307.0"}));
    EXPECT_EQ(attrs(body, "<rect", "y"), (Strings{"52.0", "52.0", "122.0", "122.0"}));
    EXPECT_EQ(attrs(body, "<rect", "width"), (Strings{"69.0", "69.0", "69.0", "69.0"}));
    EXPECT_EQ(attrs(body, "<rect", "height"), (Strings{"69.0", "69.0", "69.0", "69.0"}));
    EXPECT_EQ(attrs(body, "<rect", "fill-opacity"), (Strings{"0.32", "0.51", "0.12", "0.90"}));
    EXPECT_EQ(texts(body, "<text class=\"qzp-ht\""), (Strings{"1", "-2", "0", "4"}));
    EXPECT_EQ(attrs(body, "<text class=\"qzp-ht\"", "font-size"), (Strings{"14", "14", "14", "14"}));
    EXPECT_EQ(attrs(body, "<text class=\"qzp-lt\"", "font-size"), (Strings{"12", "12", "12", "12"}));
    // Row labels end at x0 - 5 in the middle of their row; column labels sit under the grid.
    EXPECT_NE(body.find("<text class=\"qzp-lt\" x=\"232.0\" y=\"91.0\" text-anchor=\"end\" font-size=\"12\">r1</text>"),
              std::string::npos);
    EXPECT_NE(body.find("<text class=\"qzp-lt\" x=\"272.0\" y=\"207.0\" text-anchor=\"middle\" font-size=\"12\">c1</text>"),
              std::string::npos);
    // The first cell's value text in the middle of the cell.
    EXPECT_NE(body.find("<text class=\"qzp-ht\" x=\"272.0\" y=\"91.9\" text-anchor=\"middle\" font-size=\"14\">1</text>"),
              std::string::npos);
    // With a start position of 0, rfind can match only at the very beginning, so this checks that
    // the body starts with the rect. The same form is used as a prefix test further down.
    EXPECT_EQ(body.rfind("<rect", 0), 0u) << "no subtitle element when the subtitle is empty";
}

TEST(FigureHeatMap, LargeMatricesLabelsAndOddEntries) {
    // The two sizes lie on either side of the limit for writing values into the cells: 13 x 12 =
    // 156 cells get none, while 12 x 12 = 144 get one text each.
    std::vector<std::vector<double>> m13(13, std::vector<double>(12, 1.5));
    EXPECT_EQ(count(heat_map(m13, {}, {}, ""), "qzp-ht"), 0u) << "156 cells carry no values";
    std::vector<std::vector<double>> m12(12, std::vector<double>(12, 1.5));
    EXPECT_EQ(count(heat_map(m12, {}, {}, ""), "qzp-ht"), 144u);

    Strings labels;
    for (int i = 1; i <= 20; ++i) labels.push_back(std::to_string(i));
    std::vector<std::vector<double>> m20(20, std::vector<double>(20, 1));
    const std::string b20 = heat_map(m20, labels, labels, "");
    // With 20 rows and 20 columns every second label is written: 10 row labels, which are the ones
    // anchored at the end, and 10 column labels, 20 in all. The second label is therefore "3", not
    // "2".
    EXPECT_EQ(count(b20, "text-anchor=\"end\""), 10u);
    EXPECT_EQ(count(b20, "class=\"qzp-lt\""), 20u);
    EXPECT_EQ(texts(b20, "<text class=\"qzp-lt\"")[1], "3");

    // Column labels are cut at the start; the width comes from the cell size.
    const std::string cut = heat_map({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {"a"}, Strings(10, "abcdefghijkl"), "Sub & <t>");
    // The subtitle is the first element and its special characters are escaped, so a user's text
    // cannot break the markup.
    EXPECT_EQ(cut.rfind("<text class=\"qzp-mt\" x=\"96\" y=\"20\">Sub &amp; &lt;t&gt;</text>", 0), 0u);
    // Index 0 is the row label "a", so index 1 is the first column label. Of the 5 characters
    // allowed, two go to the dots and three to the end of the name.
    EXPECT_EQ(texts(cut, "<text class=\"qzp-lt\" x")[1], "..jkl") << "cells 39.4 wide allow 5 characters";

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN and infinity get the class qzp-f and no opacity. They also stay out of the scale: -3 is
    // the largest finite magnitude and gets the full 0.90, which an infinite maximum would not
    // allow.
    const std::string odd = heat_map({{nan, 0}, {std::numeric_limits<double>::infinity(), -3}}, {}, {}, "");
    EXPECT_EQ(attrs(odd, "<rect", "class"), (Strings{"qzp-f", "qzp-hp", "qzp-f", "qzp-hn"}));
    EXPECT_EQ(attrs(odd, "<rect", "fill-opacity"), (Strings{"0.12", "0.90"}));
    EXPECT_EQ(attrs(odd, "<rect class=\"qzp-f\"", "width")[0], "70.0");
    const std::string empty = heat_map({{nan}}, {}, {}, "");
    EXPECT_EQ(count(empty, "qzp-f"), 1u);
    // With only zeros the largest magnitude is 0, so the shade cannot come from a plain division
    // by it. Both cells are expected at the faintest shade, 0.12.
    const std::string zeros = heat_map({{0, 0}}, {}, {}, "");
    EXPECT_EQ(attrs(zeros, "<rect", "fill-opacity"), (Strings{"0.12", "0.12"}));
}

TEST(FigureTruthTable, TwoVariablesOneColumnLayout) {
    // Each row is a pair: whether it was answered, and its value. Row 2 is unanswered, so its 0
    // must not show up as a value.
    TableColumn col{"out", {{true, 0}, {true, 2.5}, {false, 0}, {true, 1}}};
    const std::string body = truth_table_body({"p", "q"}, {col}, 2, "");
    // h 24, w 72, top 124, left 152, font 14; the line between variables and values.
    EXPECT_NE(body.find("<line class=\"qzp-g\" x1=\"296.0\" y1=\"124.0\" x2=\"296.0\" y2=\"244.0\"/>"
                        "<line class=\"qzp-g\" x1=\"152.0\" y1=\"148.0\" x2=\"368.0\" y2=\"148.0\"/>"),
              std::string::npos);
    // The bold texts are the three headers followed by the answered values. The unanswered row
    // adds none here, because its dash is written in the class qzp-t.
    EXPECT_EQ(texts(body, "<text class=\"qzp-bt\""), (Strings{"p", "q", "out", "0", "2.5", "1"}));
    EXPECT_EQ(attrs(body, "<text class=\"qzp-bt\"", "x")[0], "188.0");
    EXPECT_EQ(attrs(body, "<text class=\"qzp-bt\"", "y")[0], "141.3");
    // Fifteen texts in all: 3 headers, 8 bits, 3 values and 1 dash, all in one font size.
    EXPECT_EQ(attrs(body, "<text", "font-size"), Strings(15, "14"));
    // Zero is drawn as qzp-b4 and a nonzero value as qzp-b. Row 2 has no value rect, so the third
    // entry is its ring, written between the rects of rows 1 and 3.
    EXPECT_EQ(attrs(body, "<rect", "class"), (Strings{"qzp-b4", "qzp-b", "qzp-k", "qzp-b"}));
    EXPECT_NE(body.find("<rect class=\"qzp-b4\" x=\"299.0\" y=\"149.0\" width=\"66.0\" height=\"22.0\"/>"),
              std::string::npos);
    // Row 2 is unanswered ("-") and ringed over its whole width.
    EXPECT_EQ(texts(body, "<text class=\"qzp-t\"")[6], "-");
    // The ring starts at 148 + 2 * 24 = 196 and reaches 2 beyond the table on both sides: 150 to
    // 370 around 152 to 368.
    EXPECT_NE(body.find("<rect class=\"qzp-k\" x=\"150.0\" y=\"196.0\" width=\"220.0\" height=\"24.0\"/>"),
              std::string::npos);
    // Bits: the first variable is the most significant.
    EXPECT_EQ(texts(body, "<text class=\"qzp-t\""),
              (Strings{"0", "0", "0", "1", "1", "0", "-", "1", "1"}));
}

TEST(FigureTruthTable, FourVariablesCutLabelsAndMissingRows) {
    // Four variables need 16 rows but the column holds one, so the drawer has to fill the other 15
    // with dashes instead of reading past the end.
    TableColumn col{"a_very_long_output", {{true, 1}}};
    const std::string body = truth_table_body({"alpha", "beta", "gamma", "delta"}, {col}, std::nullopt, "line");
    EXPECT_EQ(body.rfind("<text class=\"qzp-mt\"", 0), 0u);
    EXPECT_EQ(attrs(body, "<line", "y1")[0], "34.0");
    EXPECT_EQ(attrs(body, "<line", "x1")[1], "80.0");
    EXPECT_EQ(attrs(body, "<text class=\"qzp-bt\"", "font-size")[0], "13");
    // Index 4 is the output's header, after the four variables. It is cut to ten characters, seven
    // of the name and three dots.
    EXPECT_EQ(texts(body, "<text class=\"qzp-bt\"")[4], "a_very_...");
    EXPECT_EQ(count(body, ">-</text>"), 15u) << "rows past the column's end are unanswered";
    // Without a ringed row given, no ring is drawn at all.
    EXPECT_EQ(count(body, "qzp-k"), 0u);
}

TEST(FigureKarnaughMap, FiveAndSixVariables) {
    // Rows made by default count as unanswered. Only row 26 gets a value, which is why 31 cells of
    // the class qzp-f are expected below.
    std::vector<TableRow> rows(32);
    rows[26] = {true, 7};
    const std::string five = karnaugh_body({"a", "b", "c", "d", "e"}, rows, 26, "");
    EXPECT_EQ(texts(five, "<text class=\"qzp-lt\" x=\"").size(), 12u);
    // Eight column labels and then four row labels, both in Gray code order, so that neighbouring
    // cells differ in one variable.
    EXPECT_EQ(texts(five, "<text class=\"qzp-lt\""),
              (Strings{"000", "001", "011", "010", "110", "111", "101", "100", "00", "01", "11", "10"}));
    EXPECT_EQ(texts(five, "<text class=\"qzp-l\""), (Strings{"c d e", "a b"}));
    // Assignment 26 is 11010 in binary. The bits a b = 11 are the third row label (index 2) and c
    // d e = 010 the fourth column label (index 3), so the cell starts at x = 120 + 3 * 47.5 =
    // 262.5.
    EXPECT_NE(five.find("<text class=\"qzp-l\" x=\"310.0\" y=\"48\" text-anchor=\"middle\">c d e</text>"
                        "<text class=\"qzp-l\" x=\"80.0\" y=\"68.0\" text-anchor=\"end\">a b</text>"),
              std::string::npos);
    // Cell 47.5 wide from X0 = 120; map row 2, column 3 holds assignment 26.
    EXPECT_NE(five.find("<rect class=\"qzp-b\" x=\"262.5\" y=\"169.0\" width=\"45.5\" height=\"45.5\"/>"
                        "<text class=\"qzp-bt\" x=\"285.2\" y=\"197.7\" text-anchor=\"middle\" font-size=\"14\">7</text>"
                        "<rect class=\"qzp-k\" x=\"260.5\" y=\"167.0\" width=\"49.5\" height=\"49.5\"/>"),
              std::string::npos);
    EXPECT_EQ(count(five, "class=\"qzp-f\""), 31u);
    EXPECT_EQ(attrs(five, "<rect class=\"qzp-f\"", "x")[0], "120.0");

    // Six variables give an 8 x 8 map, whose cells shrink to 28 and whose font drops to 12. All 64
    // rows are answered with 0, so all of them take the class for zero.
    const std::string six = karnaugh_body({"a", "b", "c", "d", "e", "f"}, std::vector<TableRow>(64, {true, 0}), std::nullopt, "");
    EXPECT_EQ(attrs(six, "<rect", "x")[0], "190.0");
    EXPECT_EQ(attrs(six, "<rect", "width")[0], "28.0");
    EXPECT_EQ(attrs(six, "<text class=\"qzp-bt\"", "font-size")[0], "12");
    EXPECT_EQ(count(six, "class=\"qzp-b4\""), 64u);
    // gray_label writes the number it is given as plain bits and does no Gray conversion itself: 5
    // in four bits is 0101, whereas the Gray code of index 5 would be 0111. A width of 0 gives an
    // empty label.
    EXPECT_EQ(gray_label(5, 4), "0101");
    EXPECT_EQ(gray_label(3, 0), "");
}

TEST(FigureLogicRewrite, AssignmentsKeepTheirWrittenForm) {
    // `r` is the number of the wanted assignment, with the first variable as its most significant
    // bit. For two variables, r = 1 sets the first to false and the second to true.
    struct Case {
        std::string text;
        uint64_t r;
        std::string want;
    };
    // The new value copies the style of the old one: TRUE becomes FALSE, True becomes False, f
    // becomes t and 0 becomes 1. Separators and spaces stay as they are. A value that already fits
    // keeps its text, as T does for r = 7, while the mixed-case fAlse turns into the lower-case
    // true.
    for (const Case& c : std::vector<Case>{{"A=TRUE, b: f", 1, "A=FALSE, b: t"},
                                           {"x = True", 0, "x = False"},
                                           {"x=1", 0, "x=0"},
                                           {"p = true, q = false", 1, "p = false, q = true"},
                                           {"a:T;b=0;c=fAlse", 7, "a:T;b=1;c=true"},
                                           {"a: t", 0, "a: f"}}) {
        const auto as = parse_assignments(c.text);
        // The assertion ends the test before the next line would read through an empty result.
        ASSERT_TRUE(as) << c.text;
        EXPECT_EQ(rewrite_assignments(c.text, *as, c.r), c.want) << c.text;
    }
}

TEST(FigureLogicRewrite, SubstituteVariablesInPlace) {
    // The formula names b before a, so the test shows that a value is found by the variable's name
    // and not by the order of appearance. The listed variable c does not occur in the text and
    // changes nothing.
    const std::string text = "(b | a) & !b";
    const auto f = scan_logic_formula(text);
    ASSERT_TRUE(f);
    EXPECT_EQ(substitute_variables(text, *f, {"a", "b", "c"}, {true, false, true}, "1", "0"), "(0 | 1) & !0");
    EXPECT_EQ(substitute_variables(text, *f, {"a", "b"}, {false, true}, "true", "false"),
              "(true | false) & !true");
}

}  // namespace
}  // namespace qz::figures::testing
