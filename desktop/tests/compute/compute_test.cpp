// The compute step and the figure step's request rules.
#include <gtest/gtest.h>

#include "compute/answer.h"
#include "compute/figures.h"
#include "compute/fixture_model.h"
#include "core/records.h"

namespace qz::desktop {
namespace {
using namespace fixture;

// The results are compared as written JSON, so the kind of number shows too: "+007" becomes the
// integer 7, while "1e3" has an exponent and becomes 1000.0. Integers keep all their digits, even
// 30 of them. What does not read as a finite number stays a string for the engine to judge, and
// that includes "1e999", which is too large for a double. The field's type decides as well: "TRUE"
// is a boolean in one field and plain text in another.
TEST(ComputeRequest, TypedValues) {
    struct Case {
        const char* text;
        const char* type;
        const char* json;
    } cases[] = {
        {"+007", "number", "7"},
        {"-0", "number", "-0"},
        {"000", "integer", "0"},
        {"123456789012345678901234567890", "number", "123456789012345678901234567890"},
        {"1e3", "number", "1000.0"},
        {"0.1", "number", "0.1"},
        {".5", "number", "0.5"},
        {"-2.50", "number", "-2.5"},
        {"TRUE", "boolean", "true"},
        {"False", "boolean", "false"},
        {"TRUE", "text", "\"TRUE\""},
        {"abc", "number", "\"abc\""},
        {"1e", "number", "\"1e\""},
        {"--1", "number", "\"--1\""},
        {"inf", "number", "\"inf\""},
        {"1e999", "number", "\"1e999\""},
        {"+", "number", "\"+\""},
        {"1, 2", "vector", "\"1, 2\""},
    };
    for (const Case& c : cases) EXPECT_EQ(json::write_json(typed_value(c.text, c.type)), c.json) << c.text;
}

// Three fields take three paths. x holds only blanks and is skipped; m gives "3 g", trimmed and
// with the chosen unit g instead of the field's kg; t is the target, so its 9 is not sent.
TEST(ComputeRequest, SkippedFieldsUnitsAndTarget) {
    CapabilityForm f = fixture_form("echo", "  ");
    InputField m = f.inputs[0];
    m.symbol = "m";
    m.unit = "kg";
    m.value = " 3 ";
    m.value_unit = " g ";
    f.inputs.push_back(m);
    InputField t = m;
    t.symbol = "t";
    t.value = "9";
    f.inputs.push_back(t);
    f.target = "t";
    FormRequest r = write_request(f);
    EXPECT_EQ(r.text, R"({"key":"echo","inputs":{"m":"3 g"},"target":"t"})");
    // The same input in a second shape: here the value is a typed number with the unit beside it,
    // where the request text joins both into one string.
    EXPECT_EQ(json::write_json(r.explain_inputs), R"({"m":{"value":3,"unit":"g"}})");
    CapabilityForm empty = fixture_form("echo", "");
    // A form without a target writes null; the member is never left out, so equal forms give equal
    // texts.
    EXPECT_EQ(write_request(empty).text, R"({"key":"echo","inputs":{},"target":null})");
}

// Every field trims white space by the one rule of the question field: a
// field holding only no-break or other Unicode spaces is blank, as an empty
// one is (the engine then asks for it), and a value or unit keeps none at
// its ends.
TEST(ComputeRequest, FieldsTrimUnicodeWhiteSpace) {
    struct Case {
        const char* value;
        const char* unit;
        const char* inputs;
    } cases[] = {
        {"\u00A0", " g ", R"({})"},
        {"\u3000\u2003\u202F", "", R"({})"},
        {"\u00A03\u3000", "\u00A0g\u2009", R"({"m":"3 g"})"},
        {"3", "\u00A0", R"({"m":"3"})"},
        {"\u200B", "", "{\"m\":\"\u200B\"}"},  // a zero-width space is not white space
    };
    for (const Case& c : cases) {
        CapabilityForm f = fixture_form("echo", "");
        InputField m = f.inputs[0];
        m.symbol = "m";
        m.unit = "kg";
        m.value = c.value;
        m.value_unit = c.unit;
        // Replaces the fixture's own x, so only m can appear in the request. When the unit is
        // blank the value stands alone as "3", with no trailing blank and without the field's kg.
        f.inputs = {m};
        EXPECT_EQ(write_request(f).text, std::string(R"({"key":"echo","inputs":)") + c.inputs + R"(,"target":null})")
            << c.value;
    }
}

TEST(ComputeAnswer, SolvedRowsKeepEveryDigitToCopy) {
    // This number needs 17 significant digits; any shorter form would read 0.3. The checks compare
    // strings, so a lost digit cannot hide in a floating-point comparison.
    auto [a, text] = compute_answer(kFixtureModel, fixture_form("echo", "0.30000000000000004"));
    EXPECT_EQ(text, R"({"key":"echo","inputs":{"x":"0.30000000000000004"},"target":null})");
    ASSERT_TRUE(a.solved) << a.message;
    ASSERT_EQ(a.rows.size(), 1u);
    EXPECT_EQ(a.rows[0].symbol, "y");
    EXPECT_EQ(a.rows[0].full, "0.30000000000000004");
    EXPECT_EQ(a.rows[0].unit, "");
    EXPECT_EQ(a.name_line, "Echo");
    EXPECT_GE(a.elapsed_ms, 0.0);
}

TEST(ComputeAnswer, UnsolvedAndUnreadable) {
    auto [a, text] = compute_answer(kFixtureModel, fixture_form("nothing_here", "1"));
    EXPECT_FALSE(a.solved);
    EXPECT_NE(a.outcome, "SOLVED");
    EXPECT_TRUE(a.rows.empty());
    EXPECT_TRUE(a.name_line.empty());
    // An unsolved answer empties the slot: a figure step finds nothing.
    auto fr = read_figure_request(text);
    // The request itself reads well even though its key could not be solved; only the cached
    // answer is missing.
    ASSERT_TRUE(fr);
    EXPECT_FALSE(fr->cached);
    // `rfind` from position 0 tests the beginning only, because the parser's own reason follows.
    // The parenthesis before the quote closes the raw string and is not part of the message.
    EXPECT_EQ(solve_json(fixture_pack(), "{oops").rfind(R"({"outcome":"UNRECOGNIZED_FORMAT","message":"not a JSON request: )", 0),
              0u);
}

// With n = 2 this gives {"key":"echo","inputs":{"i0":0,"i1":1}}. Each name carries its position,
// so a test can tell which inputs were kept.
std::string request_with_inputs(size_t n) {
    std::string s = R"({"key":"echo","inputs":{)";
    for (size_t i = 0; i < n; ++i) s += (i ? "," : "") + ("\"i" + std::to_string(i) + "\":" + std::to_string(i));
    return s + "}}";
}

TEST(FigureRequest, InputLimitBudgetAndTime) {
    // Of 70 inputs the first 64 stay, i0 to i63, and the last six are dropped without refusing the
    // request.
    auto fr = read_figure_request(request_with_inputs(70));
    ASSERT_TRUE(fr);
    EXPECT_EQ(fr->request.inputs.size(), 64u);
    EXPECT_EQ(fr->request.inputs.back().first, "i63");

    // No budget wanted means that the request still reads but carries none. Only a plain
    // non-negative integer counts: 20000.0 and 2e4 have the same value and are still passed over.
    // The last text is 2^64, one more than uint64_t holds, and must not wrap round to 0.
    struct Budget {
        const char* text;
        std::optional<uint64_t> want;
    } budgets[] = {{"20000", 20000}, {"20000.0", std::nullopt}, {"2e4", std::nullopt}, {"-5", std::nullopt},
                   {"\"20000\"", std::nullopt}, {"18446744073709551616", std::nullopt}};
    for (const Budget& b : budgets) {
        auto r = read_figure_request(std::string(R"({"key":"echo","budget":)") + b.text + "}");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->request.budget, b.want) << b.text;
    }
    // The time may have a fraction, unlike the budget, but it must be a number above zero.
    struct Ms {
        const char* text;
        std::optional<double> want;
    } times[] = {{"0", std::nullopt}, {"-1", std::nullopt}, {"12.5", 12.5}, {"\"12.5\"", std::nullopt}};
    for (const Ms& m : times) {
        auto r = read_figure_request(std::string(R"({"key":"echo","ms":)") + m.text + "}");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->request.ms, m.want) << m.text;
    }
    EXPECT_FALSE(read_figure_request("not json"));
    EXPECT_EQ(figures_json(fixture_pack(), "not json"), "[]");
}

TEST(FigureRequest, CachedAnswerOnlyForTheSameRequest) {
    const std::string solved = R"({"key":"echo","inputs":{"x":"2","z":"1"},"target":null})";
    // The last answer is kept per thread. A new thread starts with an empty slot and takes it away
    // when it ends, so other tests neither disturb this one nor see its answer. Joining at once
    // keeps the captured references valid.
    std::thread([&] {
        // Called for its effect on the slot; the returned text is not needed.
        solve_json(fixture_pack(), solved);
        EXPECT_TRUE(read_figure_request(solved)->cached);
        // The slot is read, not taken.
        EXPECT_TRUE(read_figure_request(solved)->cached);
        // Each request differs from the solved one in a single point: a value, the order of the
        // inputs, the target, or the spelling of a number. "2.0" misses "2" because values are
        // compared as text.
        for (const char* other : {R"({"key":"echo","inputs":{"x":"3","z":"1"},"target":null})",
                                  R"({"key":"echo","inputs":{"z":"1","x":"2"},"target":null})",
                                  R"({"key":"echo","inputs":{"x":"2","z":"1"},"target":"y"})",
                                  R"({"key":"echo","inputs":{"x":"2.0","z":"1"},"target":null})"})
            EXPECT_FALSE(read_figure_request(other)->cached) << other;
        // The key is written compactly from the values, so spacing between
        // tokens does not matter.
        EXPECT_TRUE(read_figure_request(R"({"key": "echo", "inputs": {"x": "2", "z": "1"}, "target": null})")->cached);
    }).join();
    // Another thread never sees this thread's answer.
    std::thread([&] { EXPECT_FALSE(read_figure_request(solved)->cached); }).join();
}

TEST(FigureStep, FiguresWithoutDocumentsKeepTheirTexts) {
    // compute_figures reads what the figure entry writes; an empty or
    // missing document gives no image.
    auto img = rasterise("", false, 2.0f);
    // No image means a null pointer, not an image of size 0, so users must test the pointer before
    // reading the width or height.
    EXPECT_EQ(img, nullptr);
}
}  // namespace
}  // namespace qz::desktop
