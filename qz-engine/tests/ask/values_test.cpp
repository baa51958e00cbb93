// Units after numbers, number lists and value comparisons of the reader.
#include <gtest/gtest.h>

#include <cmath>

#include "ask/values.h"
#include "json/json.h"

namespace {

using namespace qz::ask;
using qz::json::parse_json_text;
using qz::json::write_json;

// The unit read after the first Number of a text, or "-".
std::string unit_after_first_number(const std::string& text) {
    // The index handed to read_unit_after is that of the number itself, not of the token after it.
    Tokens t = tokenize_question(text);
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].kind == TokenKind::Number) {
            // The result joins the unit's text and its token count: "12 m/s" gives "m/s/3", since
            // "m", "/" and "s" are three tokens. Passing t.size() as the bound leaves the whole
            // text in view.
            auto u = read_unit_after(t, t.size(), i);
            return u ? u->text + "/" + std::to_string(u->count) : "-";
        }
    // Kept distinct from "-", so a case whose number was not tokenized as one fails instead of
    // passing as "no unit".
    return "no number";
}

// A unit must be written without inner spaces: "12 m/s" reads whole, while "12 m / s" stops at
// "m". An operator with nothing joined after it is dropped, so "3 kg* next" yields "kg" with a
// count of 1. A bracketed unit, a plain noun or a second number gives no unit.
TEST(AskUnits, ReadUnitAfter) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"12 m / s", "m/1"},
        {"12 m/s", "m/s/3"},
        {"3 kg* next", "kg/1"},
        {"3 kg*m^2 next", "kg*m^2/5"},
        {"12 m/s^2 at", "m/s^2/5"},
        {"12 kg of", "kg/1"},
        {"12 apples", "-"},
        {"5 (kg)", "-"},
        {"5 \u00b0C", "\u00b0C/2"},
        {"5 [1, 2]", "-"},
        {"5 3 kg", "-"},
    };
    for (const auto& c : cases) EXPECT_EQ(unit_after_first_number(c.text), c.expected) << c.text;
}

TEST(AskUnits, LongestAcceptedPrefixWithinSevenTokens) {
    // m/s/s/s/s: "m/s/s/s" takes 7 tokens; the eighth is not looked at.
    Tokens t = tokenize_question("1 m/s/s/s/s");
    auto u = read_unit_after(t, t.size(), 0);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->text, "m/s/s/s");
    EXPECT_EQ(u->count, 7u);
    // The count bounds the tokens looked at.
    u = read_unit_after(t, 2, 0);
    // With a bound of 2 only "1" and "m" are in view, so the unit ends before the first slash.
    ASSERT_TRUE(u);
    EXPECT_EQ(u->text, "m");
}

std::string list_or_none(const std::string& text) {
    // Comparing the written JSON shows the form of the numbers as well as their values: "[1, 2,
    // 3]" comes back with its integers, while the trailing comma in "[1,2,3,]" brings back "1.0",
    // "2.0" and "3.0".
    auto v = parse_number_list(text);
    return v ? write_json(*v) : "none";
}

// Three levels of nesting are accepted and a fourth is refused. "[]" is a list with no elements,
// not a failure. The list reader refuses U+2212, although tokenize_question reads it as a minus
// sign.
TEST(AskLists, ParseNumberList) {
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {"[1, 2, 3]", "[1,2,3]"},
        {"[1,2,3,]", "[1.0,2.0,3.0]"},
        {"[+3, .5, 2.]", "[3.0,0.5,2.0]"},
        {"(2, 4)", "[2,4]"},
        {" [[1, 2], [3, 4]] ", "[[1,2],[3,4]]"},
        {"[[[1]]]", "[[[1]]]"},
        {"[]", "[]"},
        {"[1 2]", "none"},
        {"[a, b]", "none"},
        {"[[[[1]]]]", "none"},
        {"[\"1\"]", "none"},
        {"5", "none"},
        {"[\u22123]", "none"},
        // Beyond the double range: never read as an infinity.
        {"[1e999]", "none"},
        {"[1e999,]", "none"},
        {"[1, [2,]]", "[1.0,[2.0]]"},
        // A non-zero number below the double range is never read as 0.
        {"[5e-400, 1]", "none"},
        {"[1, [2, 5e-400,]]", "none"},
        {"[0e-400, 0.0, 1e-320]", "[0e-400,0.0,1e-320]"},
        // More digits than a double keeps: never read as a neighbouring number.
        {"[10, 20, 30.000000000000000000001]", "none"},
        {"[376267253807700001, 1]", "none"},
        {"[[1, 2], [3, 12345678901234567,]]", "none"},
        {"[376267253807700000, 1200.0000000000000]", "[376267253807700000,1200.0000000000000]"},
        // A number not read whole is never read in part.
        {"[60, 100, 2k]", "none"},
        {"[+-3, 1]", "none"},
        {"[1 000, 2]", "none"},
        {"[7..8, 1]", "none"},
        {"[30e-1x]", "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(list_or_none(c.text), c.expected) << c.text;
}

// The note that names the element that keeps a list from being read.
TEST(AskLists, ListNumberNote) {
    struct Case {
        const char* text;
        const char* note;  // "" for none
    } cases[] = {
        {"[60, 100, 1.5k]", "the number '1.5k' is not read"},
        {"[10, 2 500, 30]", "the number '2 500' is not read"},
        {"[+-3, 1]", "the number '+-3' is not read"},
        {"[7..8]", "the number '7..8' is not read"},
        {"[[1, 2], [3, 30e-1x]]", "the number '30e-1x' is not read"},
        {"(1, 30.000000000000000000001)",
         "the number '30.000000000000000000001' has more digits than this program computes with (about 16 "
         "significant digits)"},
        {"[5e-400, 1]", "the number '5e-400' is too small to read"},
        {"[1, 1e400]", "the number '1e400' is too large to read"},
        {"[2k, x, 3M]", "the number '2k' is not read"},  // the first is named
        // Elements that are not one number are named by no note.
        {"[x, 2]", ""},
        {"[1 2, 3]", ""},
        {"[\"A1\", \"2k\", 2]", ""},
        {"[[\"s\", \"a\", 3]]", ""},
        {"[1, 2, 3]", ""},
        {"[]", ""},
    };
    // value_or("") lets the table write "no note" as an empty string.
    for (const auto& c : cases) EXPECT_EQ(list_number_note(c.text).value_or(""), c.note) << c.text;
}

TEST(AskLists, AtMost2000ElementsPerLevel) {
    std::string ok = "[", over = "[";
    for (int i = 0; i < 2000; ++i) ok += (i ? ",1" : "1");
    // Built before ok gets its closing bracket: ok holds 2000 ones here, so over has 2001.
    over = ok + ",1]";
    ok += "]";
    EXPECT_TRUE(parse_number_list(ok));
    EXPECT_FALSE(parse_number_list(over));
    // Swapping the last bracket for ",]" keeps the 2001 elements but adds a trailing comma, so the
    // limit is also checked for a list that is not strict JSON.
    std::string lenient = over.substr(0, over.size() - 1) + ",]";  // JSON refuses it
    EXPECT_FALSE(parse_number_list(lenient));
}

TEST(AskValues, JsonValuesEqual) {
    auto j = [](const char* t) { return parse_json_text(t).value(); };
    // Numbers match within a small tolerance: a difference of 1e-10 on 2 passes, one of 0.001 does
    // not.
    EXPECT_TRUE(json_values_equal(j("[1, 2]"), j("[1, 2.0000000001]")));
    EXPECT_FALSE(json_values_equal(j("[1, 2]"), j("[1, 2.001]")));
    EXPECT_FALSE(json_values_equal(j("[1, 2]"), j("[1, 2, 3]")));
    // Only numbers can match: even identical strings compare as different.
    EXPECT_FALSE(json_values_equal(j("\"a\""), j("\"a\"")));
    // Identical texts beyond the double range are not equal either.
    EXPECT_FALSE(json_values_equal(j("1e999"), j("1e999")));
    EXPECT_TRUE(json_values_equal(j("0"), j("0.0")));
}

// A capital after the first letter marks a symbol, as in "iPhone", but a leading capital alone
// does not, as in "Find". Lower-case "kg" and "m" pass, while "demand" and "the" do not.
TEST(AskValues, SymbolWords) {
    struct Case {
        const char* text;
        bool symbol;
    } cases[] = {{"kg", true},  {"m", true},       {"Lq", true},   {"EOQ", true},
                 {"iPhone", true}, {"Find", false}, {"demand", false}, {"the", false},
                 {"3", false},  {"%", false},      {"\u00e9T\u00c9", true}};
    for (const auto& c : cases) {
        // Each text must give exactly one token, or t[0] would not stand for the whole case.
        Tokens t = tokenize_question(c.text);
        ASSERT_EQ(t.size(), 1u) << c.text;
        EXPECT_EQ(is_symbol_word(t[0]), c.symbol) << c.text;
    }
}

TEST(AskValues, Dimensions) {
    auto m = qz::core::parse_unit("m").value();
    auto pct = qz::core::parse_unit("%");
    EXPECT_FALSE(is_dimensionless(m));
    if (pct) {
        EXPECT_TRUE(is_dimensionless(*pct));
    }
    // Covers leading, inner and trailing whitespace, including the ideographic space U+3000 and a
    // line break.
    EXPECT_EQ(remove_whitespace(" [1,\u3000 2]\n"), "[1,2]");
}

}  // namespace

namespace {

// Random texts over the characters the reader treats specially never break
// the tokenizer, the list reader or the unit reader.
TEST(AskValues, RandomTextsAreReadSafely) {
    // "\xff" never occurs in valid UTF-8, so many of the texts are malformed.
    const std::vector<std::string> pieces = {"(", ")", "[", "]", ",", " ", "-", "+", ".", "e", "E", "1",
                                             "9", "x", "kg", "m", "/", "^", "%", "\u00b0", "\u2212",
                                             "\u2264", "'", "_", "\u03bc", "\xff", "\u00a0"};
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    uint64_t state = 12345;
    auto next = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The multiplication wraps modulo 2^64, and the low bits of such a generator repeat
        // quickly, so only the top 31 bits are used.
        return static_cast<size_t>(state >> 33);
    };
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // From 0 to 39 pieces, so the empty text is drawn too.
        size_t len = next() % 40;
        for (size_t i = 0; i < len; ++i) text += pieces[next() % pieces.size()];
        Tokens toks = tokenize_question(text);
        for (size_t i = 0; i < toks.size(); ++i) {
            EXPECT_FALSE(toks[i].text.empty());
            if (toks[i].kind == TokenKind::Number) {
                // NaN is what a word token carries as its value, so a Number must never hold it.
                EXPECT_FALSE(std::isnan(toks[i].value)) << text;
                (void)read_unit_after(toks, toks.size(), i);
            }
            // The results are dropped here and below: these calls only have to return on whatever
            // text they get.
            if (toks[i].kind == TokenKind::Group) (void)parse_number_list(toks[i].text);
        }
        (void)parse_number_list(text);
        (void)list_number_note(text);
        (void)content_words(text);
    }
}

}  // namespace
