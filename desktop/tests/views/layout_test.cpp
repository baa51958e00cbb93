// The toolkit-free numbers and texts of the page views.
#include <gtest/gtest.h>

#include "views/layout.h"

namespace qz::desktop {
namespace {

// Pins the page views' layout numbers and texts by calling their functions directly, with no
// toolkit context. The first two tests cover widths, as column counts and figure sizes; the third
// goes through headings, times, cut values, clipboard texts and labels; the last resets a form in
// place. The tables hold values on both sides of a limit, so moving a limit means changing its
// rows.
TEST(PageLayout, ColumnsByWidth) {
    // Form columns change at 660 and 990, home columns at 720 and 1080, figure columns at 900, and
    // the limit itself already has the higher count. Even a negative width gives one column.
    struct Case {
        float w;
        int form, home, figures;
    } cases[] = {{100, 1, 1, 1},   {329.9f, 1, 1, 1}, {659.9f, 1, 1, 1}, {660, 2, 1, 1},  {719.9f, 2, 1, 1},
                 {720, 2, 2, 1},   {899, 2, 2, 1},    {900, 2, 2, 2},    {989.9f, 2, 2, 2}, {990, 3, 2, 2},
                 {1079.9f, 3, 2, 2}, {1080, 3, 3, 2},  {1180, 3, 3, 2},   {-5, 1, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(form_columns(c.w), c.form) << c.w;
        EXPECT_EQ(home_columns(c.w), c.home) << c.w;
        EXPECT_EQ(figure_columns(c.w), c.figures) << c.w;
    }
}

TEST(PageLayout, FigureDisplaySize) {
    // There is room for the full 1040, but the figure is shown at 0.8 of its size: 832 by 544.
    DisplaySize wide = figure_display_size(1180, 1040, 680);
    EXPECT_FLOAT_EQ(wide.width, 832);
    EXPECT_FLOAT_EQ(wide.height, 544);
    // Here the width limits it: 416 / 1040 = 0.4, and 0.4 * 680 = 272 keeps the proportions.
    DisplaySize narrow = figure_display_size(416, 1040, 680);
    EXPECT_FLOAT_EQ(narrow.width, 416);
    EXPECT_FLOAT_EQ(narrow.height, 272);
}

TEST(PageLayout, HeadingsTimesAndTexts) {
    struct Heading {
        const char* code;
        const char* text;
    } headings[] = {{"SOLVED", "Answer"},
                    {"AMBIGUOUS", "More than one reading"},
                    {"NO_SOLUTION", "No admissible answer"},
                    {"OUT_OF_SCOPE", "Outside this model"},
                    {"MISSING_INPUT", "A value is missing"},
                    {"INVALID_INPUT", "An input cannot be used"},
                    {"UNRECOGNIZED_FORMAT", "Not understood"},
                    {"NEEDS_INPUT", "Not computed"},
                    {"INTERNAL_ERROR", "Not computed"},
                    {"solved", "Not computed"}};
    // Codes match by exact case, so "solved" gets the same heading as the codes without one of
    // their own.
    for (const Heading& h : headings) EXPECT_STREQ(outcome_heading_text(h.code), h.text) << h.code;

    // Two decimals below 1 ms, one from 1 ms, none from 100 ms: 12.34 reads 12.3 and 123.6 reads
    // 124.
    struct Time {
        double ms;
        const char* text;
    } times[] = {{0.4, "0.40 ms"}, {12.34, "12.3 ms"}, {123.6, "124 ms"}, {1, "1.0 ms"}, {100, "100 ms"}, {0, "0.00 ms"}};
    for (const Time& t : times)
        EXPECT_EQ(elapsed_text(t.ms), std::string("Computed in ") + t.text + " on this computer.") << t.ms;

    std::string long_value(2000, '7');
    std::string cut = cut_shown_value(long_value);
    // 1500 characters are kept, and the space and ellipsis come on top of them.
    std::string want(1500, '7');
    want += " \xE2\x80\xA6";
    EXPECT_EQ(cut, want);
    std::string greek;
    // Each alpha takes two bytes, so this text has 3000 bytes but only 1500 characters.
    for (int i = 0; i < 1500; ++i) greek += "\xCE\xB1";
    EXPECT_EQ(cut_shown_value(greek), greek) << "1500 characters, not bytes, stay whole";
    EXPECT_EQ(cut_shown_value(greek + "x"), greek + " \xE2\x80\xA6");

    AnswerRow row{"v", "speed", "2.5", "2.50000001", "m/s"};
    // The copy takes the longer value, not the shortened 2.5 of the row; without a unit no space
    // trails.
    EXPECT_EQ(clipboard_text(row), "2.50000001 m/s");
    row.unit.clear();
    EXPECT_EQ(clipboard_text(row), "2.50000001");
    // The suffix is added to an input that is not required unless "(optional)" is already there,
    // even before a trailing space; the bare word "optional" does not count.
    struct Meaning {
        const char* meaning;
        bool required;
        const char* label;
    } meanings[] = {
        {"total capacity", true, "total capacity"},
        {"total capacity", false, "total capacity (optional)"},
        {"total capacity (optional)", false, "total capacity (optional)"},
        {"deadline (optional) ", false, "deadline (optional) "},
        {"(optional)", false, "(optional)"},
        {"optional", false, "optional (optional)"},
        {"", false, " (optional)"},
    };
    for (const Meaning& m : meanings) EXPECT_EQ(input_meaning_text(m.meaning, m.required), m.label) << m.meaning;
    EXPECT_EQ(model_count_line(72, 16, "1.0.3"), "72 capabilities in 16 topics \xC2\xB7 version 1.0.3");
}

// Value, unit and target all differ from the example beforehand, so a reset that leaves one of
// them out fails.
TEST(PageLayout, ResetRestoresTheWorkedExample) {
    CapabilityForm f;
    InputField a;
    a.symbol = "a";
    a.example_value = "1";
    a.example_unit = "m";
    a.value = "9";
    a.value_unit = "km";
    f.inputs.push_back(a);
    f.example_target = "a";
    f.target = "b";
    reset_form(f);
    EXPECT_EQ(f.inputs[0].value, "1");
    EXPECT_EQ(f.inputs[0].value_unit, "m");
    EXPECT_EQ(f.target, "a");
}

}  // namespace
}  // namespace qz::desktop
