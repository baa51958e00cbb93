// Advance-width bounds of figure texts, fitting them into the frame, and the
// figure texts that use them: headline, axis labels, ticks and point labels.
#include "figures/text_width.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "figures/answer.h"
#include "figures/context.h"
#include "figures/plot.h"

namespace qz::figures {
namespace {

constexpr double kTol = 1e-9;

TEST(FigureTextWidth, AdvanceBoundsByFace) {
    // DejaVu Sans Mono advances 1233 units of 2048 for every glyph; the
    // proportional faces by their own tables.
    EXPECT_NEAR(text_width("M", TextFace::Mono, 15), 1233.0 / 2048 * 15, kTol);
    EXPECT_NEAR(text_width("il", TextFace::Mono, 15), 2 * 1233.0 / 2048 * 15, kTol);
    EXPECT_NEAR(text_width("W", TextFace::Bold, 15), 2259.0 / 2048 * 15, kTol);
    EXPECT_NEAR(text_width("W", TextFace::Sans, 13), 2025.0 / 2048 * 13, kTol);
    EXPECT_NEAR(text_width("a b", TextFace::Sans, 2048), 1255 + 651 + 1300, kTol);
    EXPECT_EQ(text_width("", TextFace::Bold, 15), 0);
    // Any other character counts as the widest glyph of the faces; a
    // combining mark takes no advance; tab, line feed and carriage return
    // are drawn as spaces, other control characters not at all.
    EXPECT_NEAR(text_width("σ", TextFace::Mono, 2048), 4129, kTol);
    EXPECT_NEAR(text_width("S\xcc\x84", TextFace::Sans, 2048), 1300, kTol);
    EXPECT_NEAR(text_width("\t\n\r", TextFace::Sans, 2048), 3 * 651, kTol);
    EXPECT_NEAR(text_width(std::string("\x01\x7f", 2), TextFace::Sans, 2048), 0, kTol);
    // A byte that is not UTF-8 is drawn as U+FFFD, a wide glyph.
    EXPECT_NEAR(text_width("\xff", TextFace::Sans, 2048), 4129, kTol);
}

TEST(FigureTextWidth, FitCutsAsCutTextCutsAtTheWidth) {
    const double em = 1233.0 / 2048 * 10;  // one Mono character at 10
    struct Case {
        const char* text;
        double width;  // in Mono characters at 10
        const char* fitted;
    } cases[] = {
        {"abcdef", 6, "abcdef"},    // exactly as wide: unchanged
        {"abcdefg", 6, "abc..."},   // as many characters as fit with "..."
        {"abcdefg", 6.99, "abc..."},
        {"abcdefg", 2, "..."},      // nothing fits: "..." alone
        {"", 0, ""},
        {"ab\xcf\x83\xcf\x83", 6, "ab..."},  // a wide character is not split
    };
    for (const Case& c : cases)
        EXPECT_EQ(fit_text(c.text, TextFace::Mono, 10, c.width * em), c.fitted) << c.text << " in " << c.width;
    // The fitted text is never wider than asked, once anything but "..." fits.
    const std::string long_text(200, 'W');
    for (double w : {40.0, 100.5, 333.3})
        EXPECT_LE(text_width(fit_text(long_text, TextFace::Bold, 15, w), TextFace::Bold, 15), w);
}

TEST(FigureTextWidth, PlacesInsideTheFrame) {
    // Centred texts move the least to stay within the margins.
    EXPECT_EQ(centred_within_frame(300, 100), 300);
    EXPECT_EQ(centred_within_frame(504, 40), 520 - kFrameMargin - 20);
    EXPECT_EQ(centred_within_frame(-50, 40), kFrameMargin + 20);
    EXPECT_EQ(centred_within_frame(100, 600), 260);
    EXPECT_EQ(centred_within_frame(1e300, 10), 520 - kFrameMargin - 5);

    // A label beside a point: right of it, else left of it, else at the margin.
    EXPECT_EQ(label_beside(100, 50, 7, "p", "qzp-bt", TextFace::Bold, 13),
              "<text class=\"qzp-bt\" x=\"107.0\" y=\"50.0\">p</text>");
    EXPECT_EQ(label_beside(500, 50, 7, "x <1>", "qzp-bt", TextFace::Bold, 13),
              "<text class=\"qzp-bt\" x=\"493.0\" y=\"50.0\" text-anchor=\"end\">x &lt;1&gt;</text>");
    EXPECT_EQ(label_beside(260, 50, 9, std::string(60, 'm'), "qzp-mt", TextFace::Mono, 15),
              "<text class=\"qzp-mt\" x=\"4.0\" y=\"50.0\">" + std::string(60, 'm') + "</text>");
}

TEST(FigureTextWidth, HeadlineFitsTheFigure) {
    // 46 Mono characters at 15 fit between x 96 and the margin; 47 do not.
    const std::string fits(46, '8');
    EXPECT_TRUE(subtitle_fits(fits));
    EXPECT_FALSE(subtitle_fits(fits + "8"));
    std::string body;
    append_subtitle(body, fits);
    EXPECT_EQ(body, "<text class=\"qzp-mt\" x=\"96\" y=\"20\">" + fits + "</text>");
    body.clear();
    append_subtitle(body, "weights = [0.5714, 0.2857, 0.1429] & more values here");
    EXPECT_EQ(body, "<text class=\"qzp-mt\" x=\"96\" y=\"20\">weights = [0.5714, 0.2857, 0.1429] &amp; more v...</text>");

    // A joined second value that would be cut is left out when the first
    // fits alone; a line that fits keeps both.
    std::vector<AnswerValue> values{{"max_weight", "", "", json::Value::number(0.5714)},
                                    {"weights", "", "",
                                     json::Value::array({json::Value::number(0.5714), json::Value::number(0.2857),
                                                         json::Value::number(0.1429)})}};
    EXPECT_EQ(context_answer_line(values, "max_weight", {}), "max_weight = 0.5714");
    values[1].value = json::Value::array({json::Value::number(1), json::Value::number(2)});
    EXPECT_EQ(context_answer_line(values, "max_weight", {}), "max_weight = 0.5714;  weights = [1, 2]");
    // A text answer put after a number that leads the line.
    std::vector<AnswerValue> status{{"status", "", "", json::Value::string("a rather long status text")},
                                    {"blocking_probability", "", "", json::Value::number(0.1101)}};
    EXPECT_EQ(context_answer_line(status, "status", {}), "blocking_probability = 0.1101");
}

TEST(FigureTextWidth, AxesKeepTheirTextsInsideTheFrame) {
    // A tick label at the right end of the axis moves left until it fits.
    std::string x;
    draw_axes(x, AxisScale{0, 3.5, 96, 504, false}, std::nullopt, std::string(80, 'W'), "", "");
    EXPECT_NE(x.find("<text class=\"qzp-t\" x=\"503.4\" y=\"298\" text-anchor=\"middle\">3.5</text>"), std::string::npos);
    // The axis label is cut to twice the room right of its centre at 300.
    const size_t at = x.find("<text class=\"qzp-l\" x=\"300.0\" y=\"326\" text-anchor=\"middle\">");
    ASSERT_NE(at, std::string::npos);
    const size_t start = x.find('>', at) + 1;
    const std::string label = x.substr(start, x.find('<', start) - start);
    EXPECT_EQ(label, "WWWWWWWWWWWWWWWWWWWWWWWWW...");  // 25 letters
    EXPECT_LE(text_width(label, TextFace::Bold, 15), 2 * (520 - kFrameMargin - 300));

    // A y tick label too long for the margin is moved right, its end kept
    // at 90 otherwise.
    std::string y;
    draw_axes(y, std::nullopt, AxisScale{-1.006e300, -1e300, 278, 44, false}, "", "", "");
    EXPECT_NE(y.find("x=\"96.7\" y=\"283.0\" text-anchor=\"end\">-1.006e+300</text>"), std::string::npos) << y;
    EXPECT_NE(y.find("x=\"90\" y=\"49.0\" text-anchor=\"end\">-1e+300</text>"), std::string::npos) << y;
}

}  // namespace
}  // namespace qz::figures
