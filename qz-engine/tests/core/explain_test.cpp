/*
 * Checks the text side of explanations: filling templates from a JSON context, listing the names a
 * template uses, and formatting answer values. A placeholder is looked up in the context's inputs
 * or outputs, its value is formatted, and a unit is added where there is one. Two kinds of failure
 * are kept apart throughout. A well-formed placeholder whose value cannot be found makes the whole
 * result absent, while malformed braces stay in the text as written.
 */
#include "core/explain.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using qz::core::fill_template;
using qz::core::format_answer_value;
using qz::json::parse_json_text;

// Turns an absent result into "<absent>", so that the tables can tell it from a template that
// fills to an empty string.
std::string fill(const std::string& tmpl, const std::string& context) {
    auto r = fill_template(tmpl, parse_json_text(context).value());
    return r ? *r : "<absent>";
}

TEST(Explain, FillsPlaceholders) {
    // CR is both an input, 9, and an output, 0.052304, which shows where each prefix looks: in
    // reads inputs, out reads outputs, and val tries outputs first and then inputs.
    const std::string ctx = R"({
        "inputs": {"mu": {"value": 4, "unit": "1/h"}, "CR": {"value": 9}, "n": {"value": 3, "unit": ""},
                   "t": {"value": "fast"}},
        "outputs": {"CR": {"value": 0.052304, "unit": "h"}, "R": {"value": 0.052304, "unit": "1"},
                    "U": {"value": 1.5, "unit": null}, "X": {"value": 2, "unit": 7}, "N": {"unit": "h"},
                    "bad": 5, "Z": {"value": null}}})";
    struct Case {
        const char* tmpl;
        const char* out;
    } cases[] = {
        {"CR is {out:CR}.", "CR is 0.052304 h."},
        {"CR is {out:R}.", "CR is 0.052304."},
        {"{unit:CR}", "h"},
        {"{unit:R}", "<absent>"},
        {"{unit:U}", "<absent>"},
        {"{val:mu} and {in:CR}", "4 1/h and 9"},
        {"{out:mu}", "<absent>"},
        {"{val:CR}", "0.052304 h"},
        {"{in:n} items, {in:t}", "3 items, fast"},
        {"{out:X}", "2 7"},
        {"{out:N}", "<absent>"},
        {"{out:bad}", "<absent>"},
        {"{out:Z}", "<absent>"},
        {"{CR} {:CR} {out:} {out:1x} {foo:CR} {", "{CR} {:CR} {out:} {out:1x} {foo:CR} {"},
        {"{{out:CR}}", "{0.052304 h}"},
        {"{a} {x {out:CR}", "{a} {x 0.052304 h"},
        {"{out CR} {out:CR}", "{out CR} 0.052304 h"},
        {"no placeholders", "no placeholders"},
        {"", ""},
    };
    // The unit "1" marks a pure number and is not printed, and {unit:R} is then absent. In
    // "{{out:CR}}" the outer braces are plain text, so one pair remains around the filled value.
    for (const auto& c : cases) EXPECT_EQ(fill(c.tmpl, ctx), c.out) << c.tmpl;
    // Inputs and outputs of the wrong JSON type behave as if they held no names. The next case
    // shows that even a null context is fine when the template has no placeholder.
    EXPECT_EQ(fill("{val:x}", R"({"inputs": [], "outputs": 3})"), "<absent>");
    EXPECT_EQ(fill("plain", "null"), "plain");
}

// Choices state the branch that holds: {if:x|yes|no} by a yes/no value and
// {one:x|singular|plural} by whether a number is exactly 1; branches hold
// placeholders and choices of their own.
TEST(Explain, FillsChoices) {
    // The context mixes real booleans with the texts "yes", "no" and "Yes". Only the lower-case
    // words count as a yes/no value, so {if:maybe|a|b} is absent.
    const std::string ctx = R"({
        "inputs": {"k": {"value": 1, "unit": ""}, "c": {"value": 1}, "N": {"value": 2.0}, "x": {"value": 1.0},
                   "t": {"value": "1"}},
        "outputs": {"unique": {"value": true}, "tied": {"value": false}, "yes": {"value": "yes"}, "no": {"value": "no"},
                    "maybe": {"value": "Yes"}, "path": {"value": ["A", "B"]},
                    "c": {"value": 3}, "half": {"value": 1.5}, "nan": {"value": "nan"}}})";
    struct Case {
        const char* tmpl;
        const char* out;
    } cases[] = {
        {"{if:unique|The route {out:path} is the only one.|One route is {out:path}.}",
         "The route [A, B] is the only one."},
        {"{if:tied|Tied at {out:path}.|Not tied.}", "Not tied."},
        {"{if:yes|a|b} {if:no|a|b} {if:no|a}.", "a b ."},
        {"{if:maybe|a|b}", "<absent>"},
        {"Done.{if:tied| Tied.}", "Done."},
        {"{if:unique|{if:tied|both|unique only}|neither}", "unique only"},
        {"{in:k} {one:k|server|servers}", "1 server"},
        // Outputs are looked up first, as for {val:x}.
        {"{one:c|one|several}", "several"},
        {"{out:c} {one:c|server is|servers are} busy", "3 servers are busy"},
        {"{in:N} {one:in_N_absent|a|b}", "<absent>"},
        {"{in:N} {one:N|machine|machines}, {in:x} {one:x|unit|units}", "2 machines, 1 unit"},
        {"{out:half} {one:half|hour|hours}", "1.5 hours"},
        {"{one:c|{in:c} server|{out:c} servers}", "3 servers"},
        {"{if:c|a|b}", "<absent>"},
        {"{one:unique|a|b}", "<absent>"},
        {"{one:t|a|b}", "<absent>"},
        {"{if:missing|a|b}", "<absent>"},
        {"{if:unique|{out:nope}|b}", "<absent>"},
        {"{if:tied|{out:nope}|b}", "b"},
        // Malformed choices stay text, like malformed placeholders.
        {"{one:c|only one}", "{one:c|only one}"},
        {"{if:unique|a|b|c}", "{if:unique|a|b|c}"},
        {"{if:unique|open", "{if:unique|open"},
        {"{if:1x|a}", "{if:1x|a}"},
        {"{if:unique}", "{if:unique}"},
    };
    // Only the chosen branch has to be fillable: with tied false, {if:tied|{out:nope}|b} gives b,
    // although nope does not exist. A missing second branch of an if counts as empty text, but a
    // one needs both branches.
    for (const auto& c : cases) EXPECT_EQ(fill(c.tmpl, ctx), c.out) << c.tmpl;

    using Names = std::vector<std::pair<std::string, std::string>>;
    // Names come in reading order and from both branches, since it is not known here which one
    // will be chosen. {bad} has no prefix and is not listed.
    EXPECT_EQ(qz::core::template_names("{if:u|{out:p} {one:n|x|{in:m}s}|{val:q}} {unit:r} {bad}"),
              (Names{{"if", "u"}, {"out", "p"}, {"one", "n"}, {"in", "m"}, {"val", "q"}, {"unit", "r"}}));
}

TEST(Explain, FormatsAnswerValues) {
    struct Case {
        const char* json;
        const char* text;
    } cases[] = {
        {"12", "12"},
        {"-0", "0"},
        {"2.50", "2.5"},
        {"1234567.0", "1.23457e+06"},
        {"0.30000000000000004", "0.3"},
        {"1e400", "inf"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {"true", "yes"},
        {"false", "no"},
        {"\"a b\"", "a b"},
        {"[1, 2.5, \"a\"]", "[1, 2.5, a]"},
        {"[]", "[]"},
        {R"({"re": 1.5, "im": -2.0})", "1.5 - 2i"},
        {R"({"re": 1, "im": -0.0})", "1 - 0i"},
        {R"({"im": 0.5, "re": 0})", "0 + 0.5i"},
        {R"({"a": 1})", "{a: 1}"},
        {R"({"re": 1, "x": 2})", "{re: 1, x: 2}"},
        {"{}", "{}"},
    };
    for (const auto& c : cases) {
        // Numbers are shortened to six significant digits, so 1234567.0 gives 1.23457e+06, but a
        // long integer literal keeps all its digits. An object with just re and im, in either
        // order, is written as a complex number, and one with other members is not.
        auto s = format_answer_value(parse_json_text(c.json).value());
        ASSERT_TRUE(s) << c.json;
        EXPECT_EQ(*s, c.text) << c.json;
    }
    // One null anywhere inside makes the whole value absent, so that no half-filled list or
    // complex number is shown.
    for (const char* absent : {"null", R"({"re": 1, "im": null})", "[1, null]", R"({"a": null})"})
        EXPECT_FALSE(format_answer_value(parse_json_text(absent).value())) << absent;
    EXPECT_EQ(qz::core::json_number_value(parse_json_text("2.5").value()), 2.5);
    // Text that looks like a number is not converted.
    EXPECT_FALSE(qz::core::json_number_value(parse_json_text("\"2.5\"").value()));
}

TEST(Explain, ParsePlaceholder) {
    auto p = qz::core::parse_placeholder("out:CR} rest");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->prefix, "out");
    EXPECT_EQ(p->name, "CR");
    // The input starts after the opening brace and the length includes the closing one: three for
    // the prefix, one for the colon, two for the name and one for the brace make 7. A caller can
    // skip that many characters to reach " rest".
    EXPECT_EQ(p->length, 7u);
    EXPECT_FALSE(qz::core::parse_placeholder("out:C R}"));
    // Without a closing brace there is no placeholder, even when the prefix and the name are
    // complete.
    EXPECT_FALSE(qz::core::parse_placeholder("out:CR"));
}

}  // namespace
