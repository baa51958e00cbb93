/*
 * Checks the SVG text that curve plots are turned into, from single ticks and path commands up to
 * whole plots. Small helpers build axes and series with fixed pixel ends, and others search the
 * finished markup for tick labels or count its elements. The drawing calls append to a string
 * owned by the test, while axes_and_ticks takes a CurvePlot and returns the whole body. Most
 * expected coordinates follow from one frame, 96 to 504 across and 44 to 278 down, so a change to
 * the frame or to the padding shifts many of them together.
 */
#include "figures/placement.h"
#include "figures/plot.h"
#include "figures/text_width.h"
#include "figures/text_width.h"

#include <gtest/gtest.h>

#include <regex>

#include <cmath>

#include "runtime/num.h"

namespace qz::figures::testing {
namespace {

// Four significant digits hide the rounding left by repeated additions, so ticks such as 0.15 can
// be compared as text.
std::vector<std::string> labels(const std::vector<double>& ticks) {
    std::vector<std::string> out;
    for (double t : ticks) out.push_back(rt::format_sig_digits(t, 4));
    return out;
}

AxisScale x_axis(double lo, double hi, bool log = false) { return {lo, hi, 96, 504, log}; }
// The pixel ends are reversed against the x axis: SVG counts y downwards, so the low value belongs
// at 278, the bottom of the frame.
AxisScale y_axis(double lo, double hi, bool log = false) { return {lo, hi, 278, 44, log}; }

// The y tick labels of a plot body (the texts anchored at the end).
std::vector<std::string> y_tick_labels(const std::string& body) {
    std::vector<std::string> out;
    // A marker label anchored at its end would match as well, so the plots whose ticks are read
    // this way set no marker label.
    const std::string open = "text-anchor=\"end\">";
    for (size_t at = body.find(open); at != std::string::npos; at = body.find(open, at + 1)) {
        const size_t start = at + open.size();
        out.push_back(body.substr(start, body.find('<', start) - start));
    }
    return out;
}

// The search moves on by one character and compares bare text, so a pattern that stops inside a
// class name also counts the longer names that begin with it.
size_t count(const std::string& body, std::string_view what) {
    size_t n = 0;
    for (size_t at = body.find(what); at != std::string::npos; at = body.find(what, at + 1)) ++n;
    return n;
}

// The flag true marks each point as having a value. Without a label the series stays out of the
// legend.
PlotSeries line(std::vector<std::pair<double, double>> xy, std::string label = "") {
    PlotSeries s{std::move(label), {}};
    for (auto [x, y] : xy) s.points.push_back({true, x, y});
    return s;
}

TEST(FigurePlotTicks, LinearAndLogarithmicTicks) {
    EXPECT_EQ(axis_ticks(x_axis(0, 10)), (std::vector<double>{0, 2, 4, 6, 8, 10}));
    EXPECT_EQ(labels(axis_ticks(x_axis(0.1, 0.35))),
              (std::vector<std::string>{"0.1", "0.15", "0.2", "0.25", "0.3", "0.35"}));
    // The middle tick is a remainder of repeated additions; it is written as 0.
    const std::vector<double> around_zero = axis_ticks(x_axis(-0.7, 0.3));
    EXPECT_EQ(labels(around_zero), (std::vector<std::string>{"-0.6", "-0.4", "-0.2", "0", "0.2"}));
    EXPECT_EQ(around_zero[3], 0.0);
    // A range that is empty or runs backwards gives its lower end as the only tick.
    EXPECT_EQ(axis_ticks(x_axis(5, 5)), std::vector<double>{5});
    EXPECT_EQ(axis_ticks(x_axis(5, 1)), std::vector<double>{5});

    // No power of ten lies between 2 and 5, so the single tick is the geometric middle, the square
    // root of 10.
    EXPECT_EQ(labels(axis_ticks(x_axis(2, 5, true))), std::vector<std::string>{"3.162"});
    EXPECT_EQ(axis_ticks(x_axis(0.5, 2, true)), std::vector<double>{1});
    // Nine decades are too many for a tick at each power of ten, so every second one is taken; the
    // five decades below keep them all.
    EXPECT_EQ(axis_ticks(x_axis(1, 1e9, true)), (std::vector<double>{1, 100, 1e4, 1e6, 1e8}));
    EXPECT_EQ(axis_ticks(x_axis(0.01, 1000, true)), (std::vector<double>{0.01, 0.1, 1, 10, 100, 1000}));
}

TEST(FigurePlotCurves, PathCommands) {
    const AxisScale xs = x_axis(0, 10);
    const AxisScale ys = y_axis(0, 10);
    // A point without a value lifts the pen, and the next one starts a new piece with M. The point
    // (5, 5) lies halfway: 96 + 204 = 300 and 278 - 117 = 161.
    EXPECT_EQ(curve_path({{true, 0, 0}, {true, 5, 5}, {false, 6, 6}, {true, 10, 10}}, xs, ys),
              "M96.0,278.0 L300.0,161.0 M504.0,44.0 ");
    EXPECT_EQ(curve_path({}, xs, ys), "");
    EXPECT_EQ(curve_path({{false, 1, 1}}, xs, ys), "");
    // A NaN coordinate breaks the curve just as a missing value does, even when its flag is true.
    EXPECT_EQ(curve_path({{true, std::nan(""), 1}, {true, 1, 1}}, xs, ys), "M136.8,254.6 ");

    // Through a pole: a jump across zero of more than 140.4 pixels starts a new piece.
    const AxisScale pole = y_axis(-100, 100);
    // From 90 to -90 the curve falls 210.6 pixels, over the limit, so the line is not drawn across
    // the pole. From -90 to -80 there is no change of sign, and the piece goes on.
    EXPECT_EQ(curve_path({{true, 4, 90}, {true, 5, -90}, {true, 6, -80}}, xs, pole),
              "M259.2,55.7 M300.0,266.3 L340.8,254.6 ");
    EXPECT_EQ(curve_path({{true, 4, 10}, {true, 5, -10}}, xs, pole), "M259.2,149.3 L300.0,172.7 ");
    // The same fall by way of 0 takes two steps of 105.3 pixels, each under the limit, and stays
    // in one piece.
    EXPECT_EQ(curve_path({{true, 4, 90}, {true, 5, 0}, {true, 6, -90}}, xs, pole),
              "M259.2,55.7 L300.0,161.0 L340.8,266.3 ");

    // Logarithmic axes pass over values that are not positive.
    EXPECT_EQ(curve_path({{true, 0, 1}, {true, 1, 1}, {true, 10, -1}, {true, 10, 10}}, x_axis(1, 10, true),
                         y_axis(1, 10, true)),
              "M96.0,278.0 M504.0,44.0 ");
}

TEST(FigurePlotCurves, LegendShowsTheLastFourNamedSeries) {
    std::string body;
    draw_legend(body, {{"one", "qzp-b"}, {"two", "qzp-b2"}, {"", "qzp-b3"}, {"three", "qzp-b4"}, {"four", "qzp-b"},
                       {"five & six", "qzp-b2"}});
    // Five of the six entries have names; the first of them is dropped to keep four, and the
    // unnamed one takes no place.
    EXPECT_EQ(body.find(">one<"), std::string::npos);
    // Each entry takes its text's drawn width (60.36 for "five & six" at
    // 13 px) and 22 for the swatch and the gaps, from the right edge at 504.
    EXPECT_EQ(body.rfind("<rect class=\"qzp-b2\" x=\"421.6\" y=\"28\" width=\"12\" height=\"10\"/>"
                         "<text class=\"qzp-lt\" x=\"437.6\" y=\"37\">five &amp; six</text>",
                         0),
              0u);
    EXPECT_EQ(count(body, "<rect"), 4u);
    EXPECT_NE(body.find("qzp-lt\" x=\"287.2\" y=\"37\">two</text>"), std::string::npos);

    std::string cut;
    draw_legend(cut, {{std::string(30, 'x'), "qzp-b"}});
    // A text over the limit is cut to 19 characters and three dots, 22 in all.
    EXPECT_NE(cut.find(">" + std::string(19, 'x') + "...</text>"), std::string::npos);
    EXPECT_NE(cut.find("x=\"323.4\""), std::string::npos);

    // Four long texts of wide letters share the frame: each is cut to its
    // share, and the leftmost swatch stays inside the frame's margin.
    std::string wide;
    draw_legend(wide, {{std::string(22, 'W'), "qzp-b"}, {std::string(22, 'W'), "qzp-b2"},
                       {std::string(22, 'W'), "qzp-b3"}, {std::string(22, 'W'), "qzp-b4"}});
    const size_t first = wide.rfind("<rect class=\"qzp-b\" x=\"");
    ASSERT_NE(first, std::string::npos);
    // The 23 is the length of the searched text, so the number is read from just behind the
    // opening quote of x. It must change together with that text.
    EXPECT_GE(std::stod(wide.substr(first + 23)), kFrameMargin);
    EXPECT_EQ(count(wide, "WWWWW...</text>"), 4u);
}

TEST(FigurePlotAxes, AxesFrameLabelsAndSubtitle) {
    std::string body;
    draw_axes(body, x_axis(0, 10), std::nullopt, "Demand <units>", "", "Q = 5");
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // body begins with the text. The grid lines must come before the frame.
    EXPECT_EQ(body.rfind("<line class=\"qzp-g\" x1=\"96.0\" y1=\"44\" x2=\"96.0\" y2=\"278\"/>"
                         "<text class=\"qzp-t\" x=\"96.0\" y=\"298\" text-anchor=\"middle\">0</text>",
                         0),
              0u);
    EXPECT_NE(body.find("<rect class=\"qzp-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>"
                        "<text class=\"qzp-l\" x=\"300.0\" y=\"326\" text-anchor=\"middle\">Demand &lt;units&gt;</text>"
                        "<text class=\"qzp-mt\" x=\"96\" y=\"20\">Q = 5</text>"),
              std::string::npos);
    // An empty y label leaves out the turned text altogether.
    EXPECT_EQ(body.find("rotate"), std::string::npos);

    std::string yb;
    draw_axes(yb, std::nullopt, y_axis(0, 10), "", std::string(40, 'c'), "");
    EXPECT_EQ(yb.rfind("<line class=\"qzp-g\" x1=\"96\" y1=\"278.0\" x2=\"504\" y2=\"278.0\"/>"
                       "<text class=\"qzp-t\" x=\"90\" y=\"283.0\" text-anchor=\"end\">0</text>",
                       0),
              0u);
    EXPECT_NE(yb.find("<text class=\"qzp-l\" transform=\"translate(16,161.0) rotate(-90)\" text-anchor=\"middle\">" +
                      std::string(31, 'c') + "...</text>"),
              std::string::npos);
}

TEST(FigurePlotAxes, VerticalRangeFromThePoints) {
    CurvePlot flat;
    flat.x_min = 0;
    flat.x_max = 4;
    flat.series = {line({{0, 5}, {1, 5}, {2, 5}})};
    // A flat curve has no height of its own, so the range is opened around its value; otherwise
    // the scale would divide by zero.
    EXPECT_EQ(y_tick_labels(axes_and_ticks(flat)), (std::vector<std::string>{"4.6", "4.8", "5", "5.2", "5.4"}));
    flat.series = {line({{0, 0}, {1, 0}})};
    // Around 0 a share of the value would be nothing, so the range reaches at least 1 each way.
    EXPECT_EQ(y_tick_labels(axes_and_ticks(flat)), (std::vector<std::string>{"-1", "-0.5", "0", "0.5", "1"}));

    // An outlier among ten or more values is cut off, but the marker stays inside.
    CurvePlot outlier;
    outlier.x_min = 0;
    outlier.x_max = 20;
    std::vector<std::pair<double, double>> xy;
    for (int i = 0; i < 20; ++i) xy.emplace_back(i, i);
    xy.emplace_back(20, 1e6);
    outlier.series = {line(xy)};
    // Twenty values from 0 to 19 set the range, and the single 1e6 does not stretch it; with it
    // included the other points would lie flat on the bottom line.
    EXPECT_EQ(y_tick_labels(axes_and_ticks(outlier)), (std::vector<std::string>{"0", "10", "20", "30"}));
    // The marker at 50 lies above the cut range, which must grow to hold it because it shows the
    // user's own result.
    outlier.marker = {true, 3, 50};
    EXPECT_EQ(y_tick_labels(axes_and_ticks(outlier)),
              (std::vector<std::string>{"0", "10", "20", "30", "40", "50"}));

    // Values over more than three decades give a logarithmic axis.
    CurvePlot wide;
    wide.x_min = 0;
    wide.x_max = 2;
    wide.series = {line({{0, 1}, {1, 100}, {2, 1e4}})};
    EXPECT_EQ(y_tick_labels(axes_and_ticks(wide)), (std::vector<std::string>{"1", "10", "100", "1000", "1e+04"}));
}

TEST(FigurePlotAxes, EmptyPlotHasNoClipGroup) {
    CurvePlot empty;
    empty.x_min = 0;
    empty.x_max = 10;
    empty.x_label = "x";
    empty.subtitle = "none";
    empty.bands = {{0, "A"}, {10, "A"}};
    const std::string body = axes_and_ticks(empty);
    EXPECT_EQ(body.find("clipPath"), std::string::npos);
    // Without points there is no vertical range, and so no y ticks.
    EXPECT_TRUE(y_tick_labels(body).empty());
    EXPECT_EQ(count(body, "text-anchor=\"middle\">"), 7u);  // six x ticks and the x label
    // Two neighbouring bands with the same text are joined into one rectangle over the full width
    // of the frame.
    EXPECT_NE(body.find("<rect class=\"qzp-s\" x=\"96.0\" y=\"44\" width=\"408.0\" height=\"234\"/>"), std::string::npos);
    EXPECT_NE(body.find("qzp-mt\" x=\"96\" y=\"20\">none<"), std::string::npos);
}

TEST(FigurePlotAxes, SeriesDotsLegendAndClip) {
    CurvePlot two;
    two.x_min = 0;
    two.x_max = 10;
    two.series = {line({{0, 0}, {10, 10}}, "Cost"), line({{0, 10}, {10, 0}}, "Profit")};
    const std::string body = axes_and_ticks(two);
    // Both ranges are padded by 6 percent, to -0.6..10.6. The value 0 thus lies 0.6 / 11.2 of the
    // way in: 96 + 21.9 = 117.9 across and 278 - 12.5 = 265.5 down.
    EXPECT_NE(body.find("<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
                        "<g clip-path=\"url(#CLIPID)\"><path class=\"qzp-c\" d=\"M117.9,265.5 L482.1,56.5 \"/>"
                        "<circle class=\"qzp-d\" cx=\"117.9\" cy=\"265.5\" r=\"3\"/>"),
              std::string::npos);
    EXPECT_NE(body.find("<path class=\"qzp-c2\""), std::string::npos);
    EXPECT_NE(body.find("</g><rect class=\"qzp-b2\""), std::string::npos);  // legend after the group, last first
    EXPECT_EQ(count(body, "<circle"), 4u);

    // Dense series have no dots unless discrete; dots stop after 64 points.
    CurvePlot dense;
    dense.x_min = 0;
    dense.x_max = 100;
    std::vector<std::pair<double, double>> xy;
    for (int i = 0; i < 100; ++i) xy.emplace_back(i, i % 7);
    dense.series = {line(xy)};
    EXPECT_EQ(count(axes_and_ticks(dense), "<circle"), 0u);
    dense.discrete = true;
    EXPECT_EQ(count(axes_and_ticks(dense), "<circle"), 64u);
    EXPECT_EQ(count(axes_and_ticks(dense), "<rect class=\"qzp-b"), 0u);  // one series: no legend
}

TEST(FigurePlotAxes, MarkerLabelStaysInsideThePlotClearOfTheMarkerAndTheCurve) {
    CurvePlot plot;
    plot.x_min = 0;
    plot.x_max = 10;
    plot.series = {line({{0, 0}, {10, 10}})};
    // The groups are the marker's centre (1, 2), the label's position (3, 4), its anchor (5) and
    // its text (6). The label has to follow the circle directly in the markup.
    const std::regex marker_re(
        "<circle class=\"qzp-m\" cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\" r=\"6\"/><text class=\"qzp-mt\" x=\"([-0-9.]+)\" "
        "y=\"([-0-9.]+)\" text-anchor=\"(\\w+)\">([^<]*)</text>");
    // The text in shown is what the markup holds, escaped and shortened. The positions put the
    // marker at the left, right and top of the data and in the middle, where the label has to move
    // in different directions.
    struct Case {
        double x, y;
        std::string label, shown;
    } cases[] = {
        {0, 5, "you & me", "you &amp; me"},
        {10, 5, std::string(45, 'm'), std::string(37, 'm') + "..."},
        {5, 5, std::string(45, 'm'), std::string(37, 'm') + "..."},
        {0, 10, "high", "high"},
        // A long name gives way to the values.
        {5, 5, "weighted_completion_time = 25 at p[3] = 4", "weighted_completion_... = 25 at p[3] = 4"},
    };
    for (const Case& c : cases) {
        plot.marker = {true, c.x, c.y};
        plot.marker_label = c.label;
        const std::string body = axes_and_ticks(plot);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(body, m, marker_re)) << c.label;
        EXPECT_EQ(m[6], c.shown);
        const double px = std::stod(m[1]), py = std::stod(m[2]);
        // The width is measured on the unescaped text, since an escaped ampersand takes five
        // characters in the markup but is drawn as one. Position, anchor and width together give
        // the box that the ink covers.
        const LabelBox box = text_ink_box(std::stod(m[3]), std::stod(m[4]), text_width(c.shown == "you &amp; me" ? "you & me" : c.shown, TextFace::Mono, 15), 15, std::string(m[5]));
        EXPECT_GE(box.left, 96) << c.label;
        EXPECT_LE(box.right, 504) << c.label;
        EXPECT_GE(box.top, 44) << c.label;
        EXPECT_LE(box.bottom, 278) << c.label;
        LabelLayout clear(LabelBox{96, 44, 504, 278});
        // The marker's disc, with the radius 6 it is drawn with, is entered as taken, so is_free
        // fails if the label's box touches it.
        clear.take_disc(px, py, 6);
        EXPECT_TRUE(clear.is_free(box)) << c.label;
        // The marker sits inside the frame: the range is padded when it would
        // be cut.
        EXPECT_GE(px - 6, 96) << c.label;
        EXPECT_LE(px + 6, 504) << c.label;
    }
}

TEST(FigurePlotAxes, BandsAndTheirLegend) {
    CurvePlot plot;
    plot.x_min = 0;
    plot.x_max = 3;
    plot.series = {line({{0, 1}, {1, 2}, {2, 3}, {3, 4}})};
    // A covers two positions but is listed once in the legend, and the last position has no text
    // and so no band of its own.
    plot.bands = {{0, "A"}, {1, "A"}, {2, "B"}, {3, std::nullopt}};
    const std::string body = axes_and_ticks(plot);
    // The bands open the body, which puts them beneath the grid and the curve: SVG paints later
    // elements over earlier ones.
    EXPECT_EQ(body.rfind("<rect class=\"qzp-s\" x=\"", 0), 0u);
    EXPECT_NE(body.find("\"/><rect class=\"qzp-s2\" x=\""), std::string::npos);
    // The legend is drawn over the grid and the curve, with swatches in the
    // bands' colours, in the corner the rising curve leaves free (upper left).
    EXPECT_NE(body.find("</g><rect class=\"qzp-b\" x=\"104.0\" y=\"54.0\" width=\"12\" height=\"10\"/>"
                        "<text class=\"qzp-lt\" x=\"120.0\" y=\"63.0\">A</text>"
                        "<rect class=\"qzp-b2\" x=\"104.0\" y=\"70.0\" width=\"12\" height=\"10\"/>"
                        "<text class=\"qzp-lt\" x=\"120.0\" y=\"79.0\">B</text>"),
              std::string::npos);
}

TEST(FigurePlotAxes, HorizontalRangePadding) {
    // Reads x1 of the first line in the body. These plots have no series and so no horizontal grid
    // lines, which makes that line the one at the lowest x tick; the 4 skips the searched text
    // itself.
    const auto first_x_tick = [](const CurvePlot& s) {
        const std::string body = axes_and_ticks(s);
        const size_t at = body.find("x1=\"") + 4;
        return body.substr(at, body.find('"', at) - at);
    };
    CurvePlot s;
    s.x_min = 1;
    s.x_max = 3;
    // Without padding the tick at 1 lies right on the left edge.
    EXPECT_EQ(first_x_tick(s), "96.0");
    s.discrete = true;  // 0.88 .. 3.12
    // The tick at 1 is 0.12 of 2.24 into the range, and 408 pixels times that share is 21.9, added
    // to 96. The case below has the same share, 0.12 of 2.24, and so the same pixel.
    EXPECT_EQ(first_x_tick(s), "117.9");
    s.x_min = s.x_max = 0;  // widened to -1 .. 1, then padded
    s.discrete = false;
    EXPECT_EQ(first_x_tick(s), "117.9");
    CurvePlot log;
    log.logarithmic = true;
    log.x_min = 1;
    log.x_max = 100;
    // The logarithmic range starts exactly at its lowest power of ten, with no padding.
    EXPECT_EQ(first_x_tick(log), "96.0");
}

}  // namespace
}  // namespace qz::figures::testing
