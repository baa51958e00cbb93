// Line breaking of running text: at blanks, never inside a number, letters
// kept with their marks, over-long words broken where it reads best; every
// capability name of the browse tree whole at the tree's widths.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <limits>

#include "../math/math_fonts.h"
#include "data/catalogue.h"
#include "math/text.h"
#include "shell/fonts.h"
#include "views/wrap.h"

namespace qz::desktop {
namespace {

// One unit per character; a combining mark has no width.
float units(std::string_view piece) {
    float w = 0;
    for (char32_t c : code_points(piece))
        if (!(c >= 0x0300 && c <= 0x036F)) w += 1;
    return w;
}

std::string wrap(std::string_view text, float width) { return wrap_text(text, width, units); }

std::vector<std::string> lines_of(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t nl = s.find('\n', start);
        out.push_back(s.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) return out;
        start = nl + 1;
    }
}

TEST(WrapText, BreaksAtBlanksOnly) {
    struct Case {
        const char* text;
        float width;
        const char* wrapped;
    } cases[] = {
        // The line would end with "0." under the toolkit's own wrapping.
        {"the mixed strategy plays 0.142857 of the time", 27, "the mixed strategy plays\n0.142857 of the time"},
        {"weights = [0.6483, 0.2297, 0.122]", 20, "weights = [0.6483,\n0.2297, 0.122]"},
        {"probability 1,000.25 and -3.5e-7 here", 14, "probability\n1,000.25 and\n-3.5e-7 here"},
        {"fits on one line", 16, "fits on one line"},
        {"two  blanks kept", 16, "two  blanks kept"},
        {"dropped  at the break", 8, "dropped\nat the\nbreak"},
        {"  indented text", 40, "  indented text"},
        {"first line\nsecond line", 40, "first line\nsecond line"},
        {"para one here\n\npara two", 8, "para one\nhere\n\npara two"},
        {"", 10, ""},
        {"   ", 10, "   "},
        {"trailing blanks   ", 40, "trailing blanks"},
        // Letters keep their marks.
        {"S\u0304 d\u0304 x", 3, "S\u0304 d\u0304\nx"},
        // No room: every word on its own line, none broken.
        {"a b 0.5", 0, "a\nb\n0.5"},
        {"a b 0.5", -4, "a\nb\n0.5"},
        {"a b 0.5", std::nanf(""), "a\nb\n0.5"},
        {"a b 0.5", std::numeric_limits<float>::infinity(), "a b 0.5"},
        {"a b 0.5", 1e30f, "a b 0.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap(c.text, c.width), c.wrapped) << c.text << " @ " << c.width;
}

TEST(WrapText, OverlongWordsBreakOutsideNumbers) {
    struct Case {
        const char* text;
        float width;
        const char* wrapped;
    } cases[] = {
        // After a hyphen, slash, comma or closing bracket with no digit next.
        {"cost-volume-profit", 12, "cost-volume-\nprofit"},
        {"inputs/outputs/ratios", 16, "inputs/outputs/\nratios"},
        {"f(x)g(y)", 6, "f(x)\ng(y)"},  // not before "(": a name keeps its bracket
        // A hyphen or comma before a digit stays: the break goes elsewhere.
        {"x-1,y-2", 5, "x-1,\ny-2"},
        // No such place: the last place that fits outside a number.
        {"abc0.142857", 6, "abc\n0.1428\n57"},
        {"ab12.5cd", 6, "ab12.5\ncd"},
        // A number wider than a line is broken only because it must be.
        {"3.14159265", 4, "3.14\n1592\n65"},
        // A letter with its mark stays whole, even at a forced break.
        {"S\u0304S\u0304S\u0304", 2, "S\u0304S\u0304\nS\u0304"},
        // Not even one character fits: one per line, never an empty line.
        {"abc", 0.5f, "a\nb\nc"},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap(c.text, c.width), c.wrapped) << c.text << " @ " << c.width;
}

TEST(WrapText, NoLineWiderThanItMayBeAndNoTextLost) {
    const std::string text =
        "For the inputs a = 0.333333, b = 12.5 and c = -7.25e-3 the mixed equilibrium plays row 1 with "
        "probability 0.142857 and column 2 with probability 0.857143; the value of the game is 2.428571.";
    for (float width : {6.0f, 9.0f, 13.0f, 20.0f, 33.0f, 80.0f}) {
        const std::string w = wrap(text, width);
        std::string joined;
        for (const std::string& line : lines_of(w)) {
            // Only a word longer than the line may overrun it; none here is
            // longer than 10.
            if (width >= 10) {
                EXPECT_LE(units(line), width) << line;
            }
            for (char c : line) {
                if (c != ' ') joined += c;
            }
        }
        std::string bare;
        for (char c : text)
            if (c != ' ') bare += c;
        EXPECT_EQ(joined, bare) << width;
        if (width >= 10) {
            for (const char* number : {"0.333333", "-7.25e-3", "0.142857", "0.857143", "2.428571"})
                EXPECT_NE(w.find(number), std::string::npos) << number << " broken at width " << width;
        }
    }
}

// The browse tree wraps a name wider than the side panel: every name of the
// model, in the tree's face, at the text width of the default panel (about
// 280) and well under that of the narrowest panel with its scroll bar
// (about 190), breaks only at blanks (no word is cut) and no line is wider
// than the width.
TEST(WrapText, EveryCapabilityNameBreaksAtBlanksInTheTree) {
    testing::math_test_atlas();
    const ImFont* face = font_for(Family::Prose, 13.5f);
    ASSERT_NE(face, nullptr);
    const TextMeasure measure = [face](std::string_view piece) {
        return face->CalcTextSizeA(13.5f, FLT_MAX, 0.0f, piece.data(), piece.data() + piece.size()).x;
    };
    const IndexModel* m = find_model(load_index(), "optimization");
    ASSERT_NE(m, nullptr);
    size_t names = 0, wrapped = 0;
    for (const IndexTopic& t : m->topics)
        for (const auto& cap : t.caps)
            for (float width : {280.0f, 170.0f}) {
                const std::string name = cap[1];
                const std::string shown = wrap_text(name, width, measure);
                std::string joined = shown;
                for (char& c : joined)
                    if (c == '\n') c = ' ';
                EXPECT_EQ(joined, name) << "a word of the name is cut at " << width;
                for (const std::string& line : lines_of(shown)) EXPECT_LE(measure(line), width) << line;
                ++names;
                wrapped += shown != name;
            }
    EXPECT_EQ(names, 2u * 72u);
    EXPECT_GE(wrapped, 10u) << "many names are wider than the panel";
}

}  // namespace
}  // namespace qz::desktop
