/*
 * Exercises the helpers that turn a solver answer and a request into the names, numbers and texts
 * that figures show. The first tests build a pack and a solve result, flatten them into a list of
 * answer values and read single numbers, labels and short texts back. The middle group goes the
 * other way and rewrites request inputs around a swept number. The rest covers text cutting,
 * letter case, axis names and number formats. The tests share no state, so each expected string
 * follows from the literals beside it.
 */
#include "figures/answer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qz::figures::testing {
namespace {

// Calls value() without looking at the parse result, so the fixtures have to be valid JSON.
json::Value parse(std::string_view text) { return json::parse_json_text(text).value(); }

core::InputValue text_input(std::string s) {
    core::InputValue v;
    v.data = std::move(s);
    return v;
}

// The argument order differs from the field order of AnswerValue: the JSON text comes second here,
// because the unit and the meaning are often left out.
AnswerValue value(std::string name, std::string json_text, std::string unit = "", std::string meaning = "") {
    return AnswerValue{std::move(name), std::move(unit), std::move(meaning), parse(json_text)};
}

TEST(FigureAnswerValues, ProcedureOutputsKeepTheResultOrderAndMeanings) {
    core::Pack pack;
    core::Procedure p;
    p.key = "lp";
    // Declares z before x while the result below starts with x, so the test can tell result order
    // from declaration order.
    p.outputs = {core::OutputSpec{"z", "money", "Total cost", std::nullopt},
                 core::OutputSpec{"x", "number", "shipped amount", std::nullopt}};
    pack.procedures.push_back(p);
    core::SolveResult r;
    // x occurs twice and w has no declared output: both x entries are kept, and w gets an empty
    // meaning instead of being dropped.
    r.values = {{"x", parse("[1,2]"), "t"}, {"z", parse("4.50"), "EUR"}, {"x", parse("3"), ""}, {"w", parse("null"), ""}};
    const std::vector<AnswerValue> vs = answer_values(pack, "lp", r);
    ASSERT_EQ(vs.size(), 4u);
    EXPECT_EQ(vs[0].meaning, "shipped amount");
    EXPECT_EQ(vs[1].name, "z");
    EXPECT_EQ(vs[1].unit, "EUR");
    // The trailing zero shows that the number's written text is carried along; a round trip
    // through a double would give 4.5.
    EXPECT_EQ(vs[1].value.number_text(), "4.50");
    EXPECT_EQ(vs[2].name, "x");
    EXPECT_EQ(vs[3].meaning, "");

    // Without a procedure, the numeric value stands alone with its relation's meaning.
    core::Relation rel;
    rel.key = "ohm";
    rel.symbols = {core::RelationSymbol{"V", "voltage", "plain", "any", "the voltage", std::nullopt}};
    pack.relations.push_back(rel);
    core::SolveResult s;
    s.value = 2.5;
    s.unit = "V";
    // Names the relation symbol whose meaning is looked up. The meaning that comes back is "the
    // voltage", not the shorter "voltage".
    s.solved_for = "V";
    const std::vector<AnswerValue> one = answer_values(pack, "ohm", s);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].meaning, "the voltage");
    EXPECT_EQ(one[0].value.number_text(), "2.5");
    // Infinity has no JSON number, so the entry stays in the list with a null value, whereas a
    // missing value gives an empty list.
    s.value = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(answer_values(pack, "ohm", s)[0].value.is_null());
    s.value.reset();
    EXPECT_TRUE(answer_values(pack, "ohm", s).empty());
}

TEST(FigureAnswerValues, ReadingSingleValues) {
    // The name a is listed twice. Lookups stop at the first match, whose 1e400 overflows a double,
    // so the later 3 does not rescue it.
    const std::vector<AnswerValue> vs = {value("a", "1e400"), value("b", "[1, 2.5]", "t", "shipped amount"),
                                         value("a", "3"), value("c", "\"x\"", "1", "")};
    EXPECT_FALSE(has_finite_value(vs, {"a", std::nullopt}));  // the first "a" reads as infinite
    // Indexes count from zero: entry 1 of [1, 2.5] is 2.5. An index past the end, a list without
    // an index, a text and an unknown name all give no value.
    EXPECT_EQ(has_finite_value(vs, {"b", 1}), 2.5);
    EXPECT_FALSE(has_finite_value(vs, {"b", 2}));
    EXPECT_FALSE(has_finite_value(vs, {"b", std::nullopt}));
    EXPECT_FALSE(has_finite_value(vs, {"c", std::nullopt}));
    EXPECT_FALSE(has_finite_value(vs, {"zz", std::nullopt}));

    // Labels count from one, so index 2 reads as entry 3. The list has two entries, so the label
    // does not depend on the entry being there.
    EXPECT_EQ(series_label(vs, {"b", 2}), "Shipped amount, entry 3 (t)");
    // Without a meaning the name is used, and the unit "1" is not written.
    EXPECT_EQ(series_label(vs, {"c", std::nullopt}), "C");
    EXPECT_EQ(series_label(vs, {"nope", std::nullopt}), "Nope");
    EXPECT_EQ(value_label(vs, "b"), "shipped amount");
    EXPECT_EQ(value_label(vs, "c"), "c");

    EXPECT_EQ(json_number_list(parse("[1, -2e3]").items()), (std::vector<double>{1, -2000}));
    // An empty list is a valid result with no numbers, unlike the two cases below, where one
    // unusable entry rejects the whole list.
    EXPECT_EQ(json_number_list(parse("[]").items()), std::vector<double>{});
    EXPECT_FALSE(json_number_list(parse("[1, \"2\"]").items()));
    EXPECT_FALSE(json_number_list(parse("[1e999]").items()));

    // 48 characters is the longest text accepted; one more gives no text at all rather than a cut
    // one.
    const std::string t48(48, 'x');
    EXPECT_EQ(short_text(json::Value::string(t48)), t48);
    EXPECT_FALSE(short_text(json::Value::string(t48 + "x")));
    // The accented letter takes two bytes, so this text has 49 bytes but 48 characters and still
    // passes.
    EXPECT_EQ(short_text(json::Value::string("\xC3\xA9" + std::string(47, 'x'))), "\xC3\xA9" + std::string(47, 'x'));
    EXPECT_FALSE(short_text(json::Value::string("")));
    EXPECT_FALSE(short_text(parse("1")));
    EXPECT_EQ(short_text(parse("true")), "yes");
    EXPECT_EQ(short_text(parse("false")), "no");
    EXPECT_EQ(named_short_text(vs, std::string("c")), "x");
    EXPECT_FALSE(named_short_text(vs, std::nullopt));
}

TEST(FigureChangedInputs, SweptValueTexts) {
    core::NamedInputs inputs;
    inputs.emplace_back("route", text_input("route 12 via 7"));
    inputs.emplace_back("other", core::InputValue{int64_t{5}});
    inputs.emplace_back("route", text_input("again"));

    SweepInput in_text;
    in_text.name = "route";
    in_text.text = "route 12 via 7";
    // The span is half open: "route " fills offsets 0 to 5 and "12" offsets 6 and 7, so the text
    // before and after it is kept.
    in_text.span = {6, 8};
    // Numbers inside a text are written as integers, with halves rounded away from zero: 14.5
    // gives 15 and -0.5 gives -1.
    const auto swept = with_swept_value(inputs, in_text, 14.5);
    ASSERT_EQ(swept.size(), 3u);
    EXPECT_EQ(*swept[0].second.str(), "route 15 via 7");
    EXPECT_EQ(*swept[1].second.int_value(), 5);
    EXPECT_EQ(*swept[2].second.str(), "route 15 via 7");  // every entry of that name
    EXPECT_EQ(*with_swept_value(inputs, in_text, -0.5)[0].second.str(), "route -1 via 7");
    // Values with no int64 counterpart still give a text: NaN becomes 0, and 1e300 is held at the
    // largest int64.
    EXPECT_EQ(*with_swept_value(inputs, in_text, std::nan(""))[0].second.str(), "route 0 via 7");
    EXPECT_EQ(*with_swept_value(inputs, in_text, 1e300)[0].second.str(), "route 9223372036854775807 via 7");

    SweepInput scalar;
    scalar.name = "route";
    // For a scalar the whole input text is replaced by the number and the unit the user wrote, so
    // nothing of "route 12 via 7" remains.
    scalar.written_unit = "kg";
    EXPECT_EQ(*with_swept_value(inputs, scalar, 15)[0].second.str(), "15.0 kg");
    scalar.written_unit.clear();
    EXPECT_EQ(*with_swept_value(inputs, scalar, 1e16)[0].second.str(), "1e+16");
    scalar.integer = true;
    EXPECT_EQ(*with_swept_value(inputs, scalar, 2.5)[0].second.str(), "3");

    SweepInput matrix;
    matrix.name = "route";
    matrix.kind = SweepInput::Kind::Element;
    // The index counts through the rows: with three entries a row, 4 is row 4 / 3 = 1 and column 4
    // % 3 = 1 from zero, so 2.5 takes the place of the 5.
    matrix.index = 4;
    matrix.row_length = 3;
    matrix.elements = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(*with_swept_value(inputs, matrix, 2.5)[0].second.str(), "1.0 2.0 3.0; 4.0 2.5 6.0");
    matrix.row_length = 0;  // counts as one column
    EXPECT_EQ(*with_swept_value(inputs, matrix, 2.5)[0].second.str(), "1.0; 2.0; 3.0; 4.0; 2.5; 6.0");
    // With no row length the elements form a plain list, joined by commas instead of being split
    // into rows by semicolons.
    matrix.row_length.reset();
    EXPECT_EQ(*with_swept_value(inputs, matrix, 2.5)[0].second.str(), "1.0, 2.0, 3.0, 4.0, 2.5, 6.0");

    const auto replaced = with_input_text(inputs, "other", "x");
    EXPECT_EQ(*replaced[1].second.str(), "x");
    EXPECT_EQ(*replaced[0].second.str(), "route 12 via 7");
}

TEST(FigureChangedInputs, InputTexts) {
    EXPECT_EQ(input_text(text_input("a b")), "a b");
    EXPECT_EQ(input_text(core::InputValue{int64_t{-42}}), "-42");
    EXPECT_EQ(input_text(core::InputValue{15.0}), "15.0");
    EXPECT_EQ(input_text(core::InputValue{json::Value::boolean(true)}), "true");
    EXPECT_EQ(input_text(core::InputValue{json::Value::string("s")}), "s");
    // A JSON number gives no text although the native 15.0 and -42 above do; null and lists give
    // none either.
    EXPECT_FALSE(input_text(core::InputValue{parse("3")}));
    EXPECT_FALSE(input_text(core::InputValue{parse("null")}));
    EXPECT_FALSE(input_text(core::InputValue{parse("[1]")}));
}

TEST(FigureChangedInputs, Assignments) {
    const auto two = parse_assignments("a=1 b=0");
    ASSERT_TRUE(two);
    ASSERT_EQ(two->size(), 2u);
    EXPECT_EQ((*two)[1].name, "b");
    // In "a=1 b=0" the second value is the character at offset 6. The end offset is one past it,
    // so the pair can be used to replace the value in place.
    EXPECT_EQ((*two)[1].value_start, 6u);
    EXPECT_EQ((*two)[1].value_end, 7u);
    // Commas, semicolons, blanks and tabs separate assignments, and both = and : assign. The
    // offsets skip the blanks around =, so TRUE spans 5 to 9.
    const auto mixed = parse_assignments(" a = TRUE,b:f;\tc_1 :T ");
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->size(), 3u);
    EXPECT_EQ((*mixed)[0].value_start, 5u);
    EXPECT_EQ((*mixed)[0].value_end, 9u);
    // Refused here are a repeated name, a value that is not a truth value, a missing value, a name
    // starting with a digit, a seventh assignment and separators alone.
    for (std::string_view bad : {"", "a=1 a=0", "a=2", "a = yes", "a", "a=", "1=1", "a=1 b=1 c=1 d=1 e=1 f=1 g=1",
                                 " ,; "})
        EXPECT_FALSE(parse_assignments(bad)) << bad;
    EXPECT_TRUE(parse_assignments("a=1 b=1 c=1 d=1 e=1 f=1"));
    // The content is a valid single assignment; the 404 characters alone make it fail.
    EXPECT_FALSE(parse_assignments("a=1 " + std::string(400, ' ')));
}

TEST(FigureChangedInputs, PickEvenlyAndSimilarLists) {
    const std::vector<double> xs = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Both ends are kept and the gap is 9 / 3 = 3 positions, giving 0, 3, 6 and 9.
    EXPECT_EQ(pick_evenly(xs, 4), (std::vector<double>{0, 3, 6, 9}));
    EXPECT_EQ(pick_evenly(xs, 10), xs);
    EXPECT_EQ(pick_evenly(xs, 2), (std::vector<double>{0, 9}));

    const AnswerValue ref{"flow_in", "t", "", {}};
    const AnswerValue same_head{"flow_out", "t", "", {}};
    const AnswerValue same_tail{"outflow_in", "t", "", {}};
    const AnswerValue other_unit{"flow_x", "kg", "", {}};
    const AnswerValue unrelated{"price", "t", "", {}};
    const std::vector<NumberListValue> candidates = {
        {&same_head, {1, 2}}, {&other_unit, {1, 2}}, {&unrelated, {1, 2}}, {&same_tail, {3, 4}},
        {&same_head, {1.5, 2}}, {&same_head, {1, 2, 3}}, {&ref, {7, 8}}};
    const NumberListValue reference{&ref, {5, 6}};
    // The results are positions in candidates. Entry 1 differs in unit, 2 in name, 4 by holding
    // 1.5 beside an integral reference, and 5 in length. Entry 3 qualifies by its shared name
    // ending.
    EXPECT_EQ(similar_lists(candidates, reference, 10), (std::vector<size_t>{0, 3, 6}));
    EXPECT_EQ(similar_lists(candidates, reference, 2), (std::vector<size_t>{0, 3}));
    const AnswerValue a{"x", "", "", {}};
    const AnswerValue b{"yz", "", "", {}};
    EXPECT_EQ(similar_lists({{&b, {1}}}, {&a, {2}}, 5), std::vector<size_t>{0});  // both names short
}

TEST(FigureLabelTexts, CuttingAndCase) {
    const std::string t30 = "abcdefghijklmnopqrstuvwxyz0123";
    // The dots count towards the limit: 25 characters and three dots make 28. Cutting from the
    // left uses two dots, so a limit of 6 keeps four characters.
    EXPECT_EQ(cut_text(t30, 28), t30.substr(0, 25) + "...");
    EXPECT_EQ(cut_text(t30, 30), t30);
    EXPECT_EQ(cut_text_left(t30, 6), "..0123");
    EXPECT_EQ(cut_text("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 4), "\xC3\xA9...");  // by characters
    EXPECT_EQ(cut_text_left("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 4), "..\xC3\xA9\xC3\xA9");

    EXPECT_EQ(capitalize_first("total"), "Total");
    EXPECT_EQ(capitalize_first("\xC3\xA9t\xC3\xA9"), "\xC3\x89t\xC3\xA9");
    // The literal is split because a hex escape takes every hex digit that follows, and "a" would
    // be read as part of it.
    EXPECT_EQ(capitalize_first("\xC3\x9F" "a"), "SSa");  // full mapping
    EXPECT_EQ(capitalize_first(""), "");

    EXPECT_EQ(lower_first("Total cost"), "total cost");
    EXPECT_EQ(lower_first("\xC3\x89t\xC3\xA9 x"), "\xC3\xA9t\xC3\xA9 x");
    // Abbreviations, mixed-case names and texts that do not start with a capital come back
    // unchanged, so EOQ does not turn into eOQ.
    for (std::string_view kept : {"EOQ", "X", "McKay index", " Total", "", "total", "A1 b"})
        EXPECT_EQ(lower_first(kept), kept);

    // Just the last bracket goes, and it must be closed and have a blank before it.
    EXPECT_EQ(strip_unit_suffix("Cost (EUR)"), "Cost");
    EXPECT_EQ(strip_unit_suffix("Cost (a) (EUR)"), "Cost (a)");
    EXPECT_EQ(strip_unit_suffix("Cost(EUR)"), "Cost(EUR)");
    EXPECT_EQ(strip_unit_suffix("Cost (EUR"), "Cost (EUR");
}

TEST(FigureLabelTexts, SweepNamesAndSubtitle) {
    SweepInput s;
    s.name = "D";
    s.label = "annual demand";
    s.unit = "1";
    EXPECT_EQ(sweep_axis_label(s), "Annual demand");
    s.unit = "kg";
    EXPECT_EQ(sweep_axis_label(s), "Annual demand (kg)");
    // The label is cut to 52 characters (1 + 48 + 3 dots) before the unit is added, so a long
    // label cannot push the unit out.
    s.label = std::string(60, 'a');
    EXPECT_EQ(sweep_axis_label(s), "A" + std::string(48, 'a') + "... (kg)");

    EXPECT_EQ(sweep_symbol(s), "D");
    s.kind = SweepInput::Kind::Element;
    s.index = 4;
    EXPECT_EQ(sweep_symbol(s), "D[5]");
    // Index 4 with rows of three is written from one as row 2, column 2. A row length of 0 counts
    // as one column, giving row 5, column 1.
    s.row_length = 3;
    EXPECT_EQ(sweep_symbol(s), "D[2,2]");
    s.row_length = 0;
    EXPECT_EQ(sweep_symbol(s), "D[5,1]");
    // A text input takes precedence over the element kind and index still set from above.
    s.text = "x";
    EXPECT_EQ(sweep_symbol(s), "the number in D");

    std::string body = "<g/>";
    append_subtitle(body, "");
    EXPECT_EQ(body, "<g/>");
    // The text is escaped on its way into the SVG body, so labels may hold & and angle brackets.
    append_subtitle(body, "Q = 3 & <more>");
    EXPECT_EQ(body, "<g/><text class=\"qzp-mt\" x=\"96\" y=\"20\">Q = 3 &amp; &lt;more&gt;</text>");

    EXPECT_EQ(plain_number(300), "300");
    EXPECT_EQ(plain_number(0.5), "0.5");
    EXPECT_EQ(plain_number(-2.25), "-2.25");
    // No exponent is written for large or small numbers, and the digits are those needed to read
    // the same double back, as 0.1 + 0.2 shows.
    EXPECT_EQ(plain_number(1e16), "10000000000000000");
    EXPECT_EQ(plain_number(1.5e-7), "0.00000015");
    EXPECT_EQ(plain_number(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(plain_number(std::nan("")), "nan");
    EXPECT_EQ(fixed1(300), "300.0");
    EXPECT_EQ(fixed1(-2.45), "-2.5");  // stored as -2.45000000000000018
    EXPECT_EQ(fixed1(0.25), "0.2");   // a tie goes to the even digit
}

}  // namespace
}  // namespace qz::figures::testing
