// Documented forms: learning value positions, reading questions through a
// template, and the loose comparison of input values.
#include <gtest/gtest.h>

#include "ask/forms.h"
#include "ask/values.h"
#include "json/json.h"

namespace {

using namespace qz::ask;
using qz::core::InputValue;
using qz::json::Value;

Value j(const char* text) { return qz::json::parse_json_text(text).value(); }

FormTemplate compile(const char* form) {
    auto t = read_forms(j(form));
    EXPECT_TRUE(t) << form;
    return t ? *t : FormTemplate{};
}

const FormSlot& slot(const FormTemplate& t, const std::string& name) {
    for (const auto& s : t.slots)
        if (s.name == name) return s;
    throw std::runtime_error("no slot " + name);
}

std::optional<qz::core::NamedInputs> read(const FormTemplate& t, const char* question) {
    return read_through_form(t, trimmed_tokens(question));
}

std::string texts(const Tokens& toks) {
    std::string out;
    for (const auto& t : toks) out += (out.empty() ? "" : " ") + t.text;
    return out;
}

TEST(AskForms, TrimQuestionTokens) {
    EXPECT_EQ(texts(trimmed_tokens("please find the EOQ.")), "EOQ");
    EXPECT_EQ(texts(trimmed_tokens("Can you tell me the cost?!")), "cost");
    EXPECT_EQ(texts(trimmed_tokens("find")), "find");
    EXPECT_EQ(texts(trimmed_tokens("What is the the")), "the");
    EXPECT_EQ(texts(trimmed_tokens("...")), "");
}

TEST(AskForms, RejectedAndOtherOutcomeForms) {
    EXPECT_FALSE(read_forms(j(R"({"outcome": "SOLVED", "key": "k", "inputs": {}})")));
    EXPECT_FALSE(read_forms(j(R"({"q": 3})")));
    EXPECT_FALSE(read_forms(j(R"({"q": "x 1", "outcome": "SOLVED", "inputs": {"a": 1}})")));
    EXPECT_FALSE(read_forms(j(R"({"q": "x 1", "outcome": "SOLVED", "key": "k", "inputs": [1]})")));
    EXPECT_FALSE(read_forms(j("[1]")));
    FormTemplate t = compile(R"({"q": "Paint the fence.", "outcome": "OUT_OF_SCOPE", "key": "k", "inputs": {"a": 1}})");
    EXPECT_EQ(t.outcome, qz::core::Outcome::OutOfScope);
    EXPECT_EQ(t.key, "");
    EXPECT_TRUE(t.slots.empty());
    EXPECT_EQ(texts(t.tokens), "Paint the fence");
    // An outcome that is not a code reads as no outcome: the form is kept, unsolved.
    for (const char* form : {R"({"q": "Paint it.", "outcome": "solved", "key": "k", "inputs": {"a": 1}})",
                             R"({"q": "Paint it.", "outcome": 1})", R"({"q": "Paint it."})"}) {
        FormTemplate other = compile(form);
        EXPECT_FALSE(other.outcome) << form;
        EXPECT_EQ(other.key, "") << form;
        EXPECT_EQ(texts(other.tokens), "Paint it") << form;
    }
}

TEST(AskForms, LocatesOnlyUnambiguousValues) {
    // 3 is written twice and 5 sits in a list twice; the 2 after "^" is no value.
    FormTemplate t = compile(R"({"q": "Schedule 3 machines and 3 jobs, costs [5, 1, 5], area 2 m^2 and rate 7.",
        "outcome": "SOLVED", "key": "k",
        "inputs": {"m": 3, "c": 5, "r": 7, "w": 1, "e": 2}})");
    EXPECT_EQ(t.key, "k");
    ASSERT_EQ(t.slots.size(), 5u);
    EXPECT_FALSE(slot(t, "m").located);
    EXPECT_FALSE(slot(t, "c").located);
    EXPECT_TRUE(slot(t, "r").located);
    EXPECT_EQ(slot(t, "r").mode, SlotMode::plain_number);
    EXPECT_TRUE(slot(t, "r").integer);
    EXPECT_TRUE(slot(t, "w").located);
    EXPECT_EQ(slot(t, "w").mode, SlotMode::list_element);
    EXPECT_EQ(slot(t, "w").element, 1u);
    // 2 as a plain number; the 2 of "m^2" does not count against it.
    EXPECT_TRUE(slot(t, "e").located);
    EXPECT_EQ(slot(t, "m").fixed, Value::number(3));
}

TEST(AskForms, ChecksConfirmOrDropSlots) {
    // No checks at all: every unambiguous candidate stays.
    const char* base = R"({"q": "Orders of 40 units at 6 each.", "outcome": "SOLVED", "key": "k",
        "inputs": {"q": 40, "p": 6})";
    FormTemplate t = compile((std::string(base) + "}").c_str());
    EXPECT_TRUE(slot(t, "q").located);
    EXPECT_TRUE(slot(t, "p").located);

    // An empty check list confirms nothing.
    t = compile((std::string(base) + R"(, "checks": []})").c_str());
    EXPECT_FALSE(slot(t, "q").located);
    EXPECT_FALSE(slot(t, "p").located);

    // A check that changes two numbers is skipped; one that changes one
    // confirms that slot only.
    t = compile((std::string(base) + R"(, "checks": [
        {"q": "Orders of 41 units at 7 each.", "inputs": {"q": 41, "p": 7}},
        {"q": "Orders of 40 units at 9 each.", "inputs": {"q": 40, "p": 9}}]})").c_str());
    EXPECT_FALSE(slot(t, "q").located);
    EXPECT_TRUE(slot(t, "p").located);

    // A check whose value disagrees with the question refutes the slot.
    t = compile((std::string(base) + R"(, "checks": [
        {"q": "Orders of 40 units at 9 each.", "inputs": {"q": 40, "p": 9}},
        {"q": "Orders of 40 units at 8 each.", "inputs": {"q": 40, "p": 80}}]})").c_str());
    EXPECT_FALSE(slot(t, "p").located);
}

// Two values in one list (the ends of an interval), checked one at a time or
// together. Each case: the checks (the form's list written as given, the
// check's inputs), and which of lo and hi end up located.
TEST(AskForms, ChecksConfirmValuesSharingAList) {
    struct Case {
        const char* checks;
        bool lo, hi;
    };
    const Case cases[] = {
        // One end changed per check: each confirms its own end.
        {R"({"q": "Extrema of degree 4 on [-2, 3].", "inputs": {"d": 4, "lo": -2, "hi": 3}},
            {"q": "Extrema of degree 4 on [-1, 4].", "inputs": {"d": 4, "lo": -1, "hi": 4}})", true, true},
        {R"({"q": "Extrema of degree 4 on [-2, 3].", "inputs": {"d": 4, "lo": -2, "hi": 3}})", true, false},
        // Both ends changed together.
        {R"({"q": "Extrema of degree 4 on [0, 5].", "inputs": {"d": 4, "lo": 0, "hi": 5}})", true, true},
        // The unchanged end does not read the check's value: both refuted.
        {R"({"q": "Extrema of degree 4 on [-2, 3].", "inputs": {"d": 4, "lo": -2, "hi": 7}},
            {"q": "Extrema of degree 4 on [-1, 4].", "inputs": {"d": 4, "lo": -1, "hi": 4}})", false, false},
        // An input changed that has no slot in the list: both refuted.
        {R"({"q": "Extrema of degree 4 on [-2, 3].", "inputs": {"d": 5, "lo": -2, "hi": 3}},
            {"q": "Extrema of degree 4 on [-1, 4].", "inputs": {"d": 4, "lo": -1, "hi": 4}})", false, false},
        // The list is written differently but no input changes: both refuted.
        {R"({"q": "Extrema of degree 4 on [-1.0, 3].", "inputs": {"d": 4, "lo": -1, "hi": 3}},
            {"q": "Extrema of degree 4 on [-1, 4].", "inputs": {"d": 4, "lo": -1, "hi": 4}})", false, false},
        // Ends swapped: read as both changed, and each reads its new value.
        {R"({"q": "Extrema of degree 4 on [3, -1].", "inputs": {"d": 4, "lo": 3, "hi": -1}})", true, true},
        {R"({"q": "Extrema of degree 4 on [3, -1].", "inputs": {"d": 4, "lo": -1, "hi": 3}})", false, false},
    };
    for (const Case& c : cases) {
        std::string form = R"({"q": "Extrema of degree 4 on [-1, 3].", "outcome": "SOLVED", "key": "k",
            "inputs": {"d": 4, "lo": -1, "hi": 3}, "checks": [)" + std::string(c.checks) + "]}";
        FormTemplate t = compile(form.c_str());
        EXPECT_EQ(slot(t, "lo").located, c.lo) << c.checks;
        EXPECT_EQ(slot(t, "hi").located, c.hi) << c.checks;
        EXPECT_FALSE(slot(t, "d").located) << c.checks;
    }

    // Learned one end at a time, the template reads a reversed interval as
    // written: the procedure, not the reader, refuses it.
    FormTemplate t = compile(R"({"q": "Extrema of degree 4 on [-1, 3].", "outcome": "SOLVED", "key": "k",
        "inputs": {"d": 4, "lo": -1.0, "hi": 3.0}, "checks": [
        {"q": "Extrema of degree 4 on [-2, 3].", "inputs": {"d": 4, "lo": -2.0, "hi": 3.0}},
        {"q": "Extrema of degree 4 on [-1, 4].", "inputs": {"d": 4, "lo": -1.0, "hi": 4.0}}]})");
    auto r = read(t, "Extrema of degree 4 on [3, -1].");
    ASSERT_TRUE(r);
    EXPECT_EQ(*(*r)[1].second.float_value(), 3.0);
    EXPECT_EQ(*(*r)[2].second.float_value(), -1.0);
    EXPECT_FALSE(read(t, "Extrema of degree 4 on [3, -1, 5]."));
    EXPECT_FALSE(read(t, "Extrema of degree 5 on [3, -1]."));
}

TEST(AskForms, ReadThroughFormNumbers) {
    FormTemplate t = compile(R"({"q": "Find the EOQ for 7 machines with rate 2.5 and 15 % loss.",
        "outcome": "SOLVED", "key": "k", "inputs": {"n": 7, "r": 2.5, "l": 0.15, "fixed": "x"}})");
    EXPECT_EQ(slot(t, "l").mode, SlotMode::percent);
    EXPECT_FALSE(slot(t, "r").integer);

    auto r = read(t, "find the EOQ for 9 machines with rate 3 and 20 % loss");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->size(), 4u);
    EXPECT_EQ((*r)[0].first, "n");
    EXPECT_EQ(*(*r)[0].second.int_value(), 9);
    EXPECT_EQ(*(*r)[1].second.float_value(), 3.0);
    EXPECT_DOUBLE_EQ(*(*r)[2].second.float_value(), 0.2);
    EXPECT_EQ(*(*r)[3].second.str(), "x");

    EXPECT_FALSE(read(t, "the EOQ for 2.5 machines with rate 3 and 20 % loss"));
    EXPECT_FALSE(read(t, "the EOQ for 1e16 machines with rate 3 and 20 % loss"));
    EXPECT_TRUE(read(t, "the EOQ for 9e15 machines with rate 3 and 20 % loss"));
    // Symbol-like words compare as written, other words by their lower case.
    EXPECT_FALSE(read(t, "the eoq for 9 machines with rate 3 and 20 % loss"));
    EXPECT_TRUE(read(t, "The EOQ For 9 Machines With Rate 3 And 20 % Loss"));
    // A word in capitals looks like a symbol and is compared as written.
    EXPECT_FALSE(read(t, "the EOQ for 9 MACHINES with rate 3 and 20 % loss"));
    // An extra word changes the token count.
    EXPECT_FALSE(read(t, "the EOQ for 9 old machines with rate 3 and 20 % loss"));
    // A located position still needs a token of the same kind.
    EXPECT_FALSE(read(t, "the EOQ for many machines with rate 3 and 20 % loss"));
}

TEST(AskForms, ReadThroughFormUnitsAndLists) {
    FormTemplate t = compile(R"({"q": "A car at 36 km/h covers [1, 2] in (3, 4) with load 5 kg.",
        "outcome": "SOLVED", "key": "k",
        "inputs": {"v": 10, "d": [1, 2], "p": "[3, 4]", "w": "5 kg"}})");
    EXPECT_EQ(slot(t, "v").mode, SlotMode::number_with_unit);
    EXPECT_EQ(slot(t, "v").unit_text, "km/h");
    EXPECT_EQ(slot(t, "d").mode, SlotMode::whole_list);
    EXPECT_EQ(slot(t, "p").mode, SlotMode::list_text);
    EXPECT_TRUE(slot(t, "p").bracketed);
    EXPECT_EQ(slot(t, "w").mode, SlotMode::text_with_unit);
    // The unit's tokens are marked as used.
    int used = 0;
    for (auto u : t.used) used += u;
    EXPECT_EQ(used, 4);  // km / h and kg

    auto r = read(t, "A car at 72 km/h covers [7,8] in (5, 6) with load 9 kg.");
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(*(*r)[0].second.float_value(), 20.0);
    EXPECT_EQ(qz::json::write_json(*(*r)[1].second.json()), "[7,8]");
    EXPECT_EQ(*(*r)[2].second.str(), "[5, 6]");
    EXPECT_EQ(*(*r)[3].second.str(), "9 kg");
    // The unit is compared as written.
    EXPECT_FALSE(read(t, "A car at 72 m/s covers [7,8] in (5, 6) with load 9 kg."));
    // A whole-list slot learned from a flat list refuses a matrix.
    EXPECT_FALSE(read(t, "A car at 72 km/h covers [[7],[8]] in (5, 6) with load 9 kg."));

    FormTemplate m = compile(R"({"q": "Assign with costs [[1, 2], [3, 4]] now.", "outcome": "SOLVED",
        "key": "k", "inputs": {"C": [[1, 2], [3, 4]]}})");
    EXPECT_TRUE(read(m, "Assign with costs [[5, 6], [7, 8]] now."));
    EXPECT_FALSE(read(m, "Assign with costs [5, 6, 7, 8] now."));
}

TEST(AskForms, GroupsWithoutSlotsCompareWithoutSpaces) {
    FormTemplate t = compile(R"({"q": "Jobs [3,5,2] due at 4.", "outcome": "SOLVED", "key": "k",
        "inputs": {"d": 4}})");
    EXPECT_TRUE(read(t, "Jobs [3, 5, 2] due at 6."));
    EXPECT_FALSE(read(t, "Jobs [3, 5] due at 6."));
}

// A goal word fits the form in any of its spellings; another word does not.
TEST(AskForms, GoalWordsInAnySpelling) {
    FormTemplate t = compile(R"({"q": "Maximize 3x subject to x <= 4.", "outcome": "SOLVED", "key": "k",
        "inputs": {"b": 4}})");
    EXPECT_TRUE(read(t, "Maximise 3x subject to x <= 4."));
    EXPECT_TRUE(read(t, "max 3x subject to x <= 4."));
    EXPECT_FALSE(read(t, "Minimise 3x subject to x <= 4."));
    EXPECT_FALSE(read(t, "Compute 3x subject to x <= 4."));
}

// A whole number written with a zero fraction or an exponent is the same
// number: where a slot reads it, an integer slot takes it as that integer;
// where no slot reads it (a value no check varies), it still fits and the
// form's value stands. Another number never takes the form's value.
TEST(AskForms, SameNumberInOtherDigits) {
    FormTemplate t = compile(R"({"q": "Load [4, 6, 8] with limits [1, 5] on 2 trucks of capacity 50.",
        "outcome": "SOLVED", "key": "k", "inputs": {"w": [4, 6, 8], "lim": [1, 5], "n": 2, "cap": 50},
        "checks": [{"q": "Load [5, 6, 8] with limits [1, 5] on 2 trucks of capacity 50.",
                    "inputs": {"w": [5, 6, 8], "lim": [1, 5], "n": 2, "cap": 50}},
                   {"q": "Load [4, 6, 8] with limits [1, 5] on 3 trucks of capacity 50.",
                    "inputs": {"w": [4, 6, 8], "lim": [1, 5], "n": 3, "cap": 50}}]})");
    ASSERT_TRUE(slot(t, "w").located);
    ASSERT_TRUE(slot(t, "n").located && slot(t, "n").integer);
    ASSERT_FALSE(slot(t, "lim").located);
    ASSERT_FALSE(slot(t, "cap").located);

    struct Case {
        const char* w;
        const char* lim;
        const char* n;
        const char* cap;
        const char* read;  // the inputs read, or "" for no reading
    };
    const Case cases[] = {
        {"[4, 6, 8]", "[1, 5]", "2", "50", "w=[4,6,8] lim=[1,5] n=2 cap=50"},
        // The capacity no check varies, in other digits.
        {"[4, 6, 8]", "[1, 5]", "2", "50.0", "w=[4,6,8] lim=[1,5] n=2 cap=50"},
        {"[4, 6, 8]", "[1, 5]", "2", "50.00", "w=[4,6,8] lim=[1,5] n=2 cap=50"},
        {"[4, 6, 8]", "[1, 5]", "2", "5e1", "w=[4,6,8] lim=[1,5] n=2 cap=50"},
        // ... but never another number, however close.
        {"[4, 6, 8]", "[1, 5]", "2", "50.5", ""},
        {"[4, 6, 8]", "[1, 5]", "2", "50.000001", ""},
        {"[4, 6, 8]", "[1, 5]", "2", "51", ""},
        // The integer slot.
        {"[4, 6, 8]", "[1, 5]", "3.0", "50", "w=[4,6,8] lim=[1,5] n=3 cap=50"},
        {"[4, 6, 8]", "[1, 5]", "3e0", "50", "w=[4,6,8] lim=[1,5] n=3 cap=50"},
        {"[4, 6, 8]", "[1, 5]", "2.5", "50", ""},
        // A list no check varies, and a list a slot reads as written.
        {"[4, 6, 8]", "[1.0, 5]", "2", "50", "w=[4,6,8] lim=[1,5] n=2 cap=50"},
        {"[4, 6, 8]", "[1, 5.5]", "2", "50", ""},
        {"[4, 6, 8]", "[1, 5, 0]", "2", "50", ""},
        {"[4, 6, 8]", "(1, 5)", "2", "50", ""},
        {"[4.0, 6, 8]", "[1, 5]", "2", "50.0", "w=[4.0,6,8] lim=[1,5] n=2 cap=50"},
    };
    for (const Case& c : cases) {
        const std::string q = std::string("Load ") + c.w + " with limits " + c.lim + " on " + c.n +
                              " trucks of capacity " + c.cap + ".";
        auto r = read(t, q.c_str());
        std::string got;
        if (r)
            for (const auto& [name, value] : *r)
                got += (got.empty() ? "" : " ") + name + "=" + qz::json::write_json(input_value_to_json(value));
        EXPECT_EQ(got, c.read) << q;
    }
}

TEST(AskForms, ListElementKeepsOtherElements) {
    FormTemplate t = compile(R"({"q": "Costs (4, 9, 2) in total.", "outcome": "SOLVED", "key": "k",
        "inputs": {"c": 9}})");
    ASSERT_EQ(slot(t, "c").mode, SlotMode::list_element);
    auto r = read(t, "Costs (4, 11, 2) in total.");
    ASSERT_TRUE(r);
    EXPECT_EQ(*(*r)[0].second.int_value(), 11);
    EXPECT_FALSE(read(t, "Costs (5, 11, 2) in total."));
    EXPECT_FALSE(read(t, "Costs (4, 11) in total."));
}

TEST(AskForms, JsonValuesMatch) {
    EXPECT_TRUE(json_values_match(j("100"), j("100.00005"), false));
    EXPECT_FALSE(json_values_match(j("100"), j("100.001"), false));
    EXPECT_TRUE(json_values_match(j("\"[1, 2]\""), j("\"(1,2)\""), false));
    EXPECT_TRUE(json_values_match(j("\"1, 2\""), j("[1, 2]"), false));
    EXPECT_TRUE(json_values_match(j("[1, 2]"), j("\"[1,2]\""), false));
    EXPECT_FALSE(json_values_match(j("\"abc\""), j("[1]"), false));
    EXPECT_TRUE(json_values_match(j("\"5 kg\""), j("\"5.0  kg\""), false));
    EXPECT_FALSE(json_values_match(j("\"max\""), j("\"Max\""), false));
    EXPECT_TRUE(json_values_match(j("true"), j("true"), false));
    EXPECT_FALSE(json_values_match(j("1"), j("true"), false));
    EXPECT_TRUE(json_values_match(j(R"({"si": 1})"), j(R"({"si": 1.0000001})"), true));
    EXPECT_FALSE(json_values_match(j("1"), j("1"), true));
}

TEST(AskForms, InputValueToJsonAndSignatures) {
    EXPECT_EQ(input_value_to_json(InputValue{int64_t{7}}), Value::number(7));
    EXPECT_EQ(input_value_to_json(InputValue{std::string("a")}), Value::string("a"));
    EXPECT_TRUE(input_value_to_json(InputValue{std::nan("")}).is_null());

    std::vector<qz::core::InputSpec> inputs(3);
    inputs[0].symbol = "a", inputs[0].kind = "rate", inputs[0].type = "vector";
    inputs[1].symbol = "b", inputs[1].kind = "cost", inputs[1].required = false;
    inputs[2].symbol = "c", inputs[2].kind = "count";
    InputSignature req = input_signature(inputs, true);
    EXPECT_EQ(req, (InputSignature{{"number", "count"}, {"vector", "rate"}}));
    EXPECT_EQ(input_signature(inputs, false).size(), 3u);

    EXPECT_EQ(sorted_distinct({"b", "ab", "a", "b"}), (std::vector<std::string>{"a", "ab", "b"}));
}

}  // namespace
