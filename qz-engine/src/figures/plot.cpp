// Plot axes, curves and legends; see plot.h.
#include "figures/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "figures/answer.h"
#include "figures/placement.h"
#include "figures/svg.h"
#include "figures/text_width.h"
#include "runtime/num.h"
#include "text/notation.h"

namespace qz::figures {

namespace {

// The font sizes of the style sheet's tick labels (qzp-t) and axis labels (qzp-l).
constexpr double kTickSize = 14;
constexpr double kAxisLabelSize = 15;
constexpr double kLegendSize = 13;  // qzp-lt
constexpr double kMarkerSize = 15;  // qzp-mt

constexpr std::string_view kCurve[] = {"qzp-c", "qzp-c2", "qzp-c3", "qzp-c4"};
constexpr std::string_view kDot[] = {"qzp-d", "qzp-d2", "qzp-d3", "qzp-d4"};
constexpr std::string_view kSwatch[] = {"qzp-b", "qzp-b2", "qzp-b3", "qzp-b4"};
constexpr std::string_view kBand[] = {"qzp-s", "qzp-s2", "qzp-s3", "qzp-s4"};

// Casting a double outside the int32_t range is undefined behaviour, so NaN becomes 0 and large
// values stop at the limits. axis_ticks relies on this for logarithms that may be infinite.
int32_t to_i32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

std::string tick_label(double t) { return xml_escape(rt::format_sig_digits(t, 4)); }

// Widens an empty, inverted or unbounded range around its lower end.
void widen_degenerate(double& lo, double& hi) {
    // Written as a negated comparison so that a NaN end is caught too. A range of 50 to 50 becomes
    // 45 to 55, and 0 to 0 becomes -1 to 1.
    if (!(lo < hi) || !std::isfinite(hi - lo)) {
        const double w = lo == 0 ? 1 : 0.1 * std::fabs(lo);
        lo -= w;
        hi += w;
    }
}

// The marker's label, at most 40 characters: a label "name = value at x =
// value" too long for that keeps both values and shortens the name.
std::string marker_text(const std::string& label) {
    if (char_count(label) <= 40) return label;
    const size_t eq = label.find(" = ");
    if (eq != std::string::npos) {
        const std::string rest = label.substr(eq);
        const size_t rest_chars = char_count(rest);
        // Leaves at least four characters for the name: a rest of 25 characters gives the name 15,
        // while a rest of 37 falls through to the plain cut of the whole label.
        if (rest_chars + 4 <= 40) return cut_text(label.substr(0, eq), 40 - rest_chars) + rest;
    }
    return cut_text(label, 40);
}

// The pixel points of one curve as drawn, in runs without gaps.
std::vector<std::vector<std::pair<double, double>>> curve_runs(const PlotSeries& s, const AxisScale& xs,
                                                               const AxisScale& ys) {
    // Starts with one empty run so that back() is valid from the first point on. Callers must
    // expect an empty run at the end, or as the sole run when no point is usable.
    std::vector<std::vector<std::pair<double, double>>> runs(1);
    for (const PlotPoint& p : s.points) {
        // The sign tests come before the mapping because a logarithmic scale has no place for zero
        // or negative values.
        const bool usable = p.present && !(xs.logarithmic && p.x <= 0) && !(ys.logarithmic && p.y <= 0) &&
                            std::isfinite(xs.map(p.x)) && std::isfinite(ys.map(p.y));
        if (!usable) {
            // A new run is opened after points alone, so several unusable points in a row make one
            // gap and not a chain of empty runs.
            if (!runs.back().empty()) runs.emplace_back();
            continue;
        }
        runs.back().emplace_back(xs.map(p.x), ys.map(p.y));
    }
    return runs;
}

// How many stretches of the curves pass through the box (each segment is
// followed in steps of about 2 units).
size_t curve_hits(const std::vector<std::vector<std::pair<double, double>>>& runs, const LabelBox& b) {
    size_t hits = 0;
    const auto inside = [&](double x, double y) { return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom; };
    for (const auto& run : runs)
        for (size_t i = 0; i < run.size(); ++i) {
            const auto [x1, y1] = run[i];
            // A run's last point starts no segment and is tested by itself, which also lets a run
            // of one point count.
            if (i + 1 == run.size()) {
                if (inside(x1, y1)) ++hits;
                continue;
            }
            const auto [x2, y2] = run[i + 1];
            const double len = std::hypot(x2 - x1, y2 - y1);
            // A segment 9 units long is followed in 5 steps. The cap of 600 bounds the work for
            // points mapped far outside the plot, where the steps grow longer than 2 units.
            const int steps = static_cast<int>(std::min(std::ceil(len / 2), 600.0));
            for (int k = 0; k <= steps; ++k) {
                // Two points at the same place give zero steps, and the test avoids dividing by
                // that zero.
                const double t = steps > 0 ? static_cast<double>(k) / steps : 0;
                if (inside(x1 + t * (x2 - x1), y1 + t * (y2 - y1))) {
                    // One hit per segment, however many of its steps lie inside the box.
                    ++hits;
                    break;
                }
            }
        }
    return hits;
}

}  // namespace

// Interpolates from start to end without clamping, so values beyond min and max land outside the
// plot. Vertical scales pass the bottom as start, which makes larger values go up. Equal min and
// max divide by zero; axes_and_ticks widens its linear ranges beforehand.
double AxisScale::map(double v) const {
    double f;
    if (logarithmic)
        f = (std::log10(v) - std::log10(min)) / (std::log10(max) - std::log10(min));
    else
        f = (v - min) / (max - min);
    return start + f * (end - start);
}

// The index wraps after four, so a fifth curve looks like the first. The four functions share this
// rule, which keeps a curve, its dots and its legend swatch in matching classes.
std::string_view curve_class(size_t i) { return kCurve[i % 4]; }
std::string_view dot_class(size_t i) { return kDot[i % 4]; }
std::string_view swatch_class(size_t i) { return kSwatch[i % 4]; }
std::string_view band_class(size_t k) { return kBand[k % 4]; }

// Gives tick values in the scale's own units, not pixels. Logarithmic scales get powers of ten and
// linear ones multiples of a round step; a degenerate linear range gets its minimum alone.
std::vector<double> axis_ticks(const AxisScale& s) {
    std::vector<double> out;
    if (s.logarithmic) {
        const int64_t lo = to_i32(std::ceil(std::log10(s.min)));
        const int64_t hi = to_i32(std::floor(std::log10(s.max)));
        const int64_t k = std::max<int64_t>(hi - lo + 1, 1);
        // Rounds k/6 up, which leaves at most six ticks: 13 powers of ten give a step of 3 and
        // five ticks.
        const int64_t step = std::max<int64_t>((k + 5) / 6, 1);
        // No power of ten lies in the range, as for 2 to 8. One tick then stands at the geometric
        // mean, here 4, which is the middle of a logarithmic axis. Dividing first avoids the
        // overflow that the product of both ends could cause.
        if (hi < lo) {
            out.push_back(std::sqrt(s.max / s.min) * s.min);
            return out;
        }
        for (int64_t e = lo; e <= hi; e += step) out.push_back(std::pow(10.0, static_cast<double>(e)));
        return out;
    }
    const double d = s.max - s.min;
    if (!(d > 0) || !std::isfinite(d)) {
        out.push_back(s.min);
        return out;
    }
    const double raw = d / 5;
    const double e = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / e;
    // Rounds a fifth of the range to 1, 2, 5 or 10 times a power of ten. A range of 0 to 23 gives
    // 4.6, hence a step of 5 and ticks at 0, 5, 10, 15 and 20.
    const double nice = f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10;
    const double step = nice * e;
    double t = std::ceil(s.min / step) * step;
    // The tolerance keeps a last tick that rounding has pushed just past the maximum. The limit of
    // 12 also ends the loop when the step is too small to change t at all.
    while (t <= s.max + 1e-9 * step && out.size() < 12) {
        // Adding steps across zero can leave a tiny remainder, which would be labelled as such
        // instead of as 0.
        out.push_back(std::fabs(t) < 1e-9 * step ? 0.0 : t);
        t += step;
    }
    return out;
}

// Builds the path data of one curve. An unusable point lifts the pen, so the next usable one
// begins with a move and the gap stays open. The result is empty when no point is usable.
std::string curve_path(const std::vector<PlotPoint>& points, const AxisScale& xs, const AxisScale& ys) {
    std::string d;
    bool pen_down = false;
    bool drawn = false;
    double prev_y = 0;
    double prev_py = 0;
    for (const PlotPoint& p : points) {
        const bool usable_values = p.present && (!xs.logarithmic || p.x > 0) && (!ys.logarithmic || p.y > 0);
        const double px = usable_values ? xs.map(p.x) : 0;
        const double py = usable_values ? ys.map(p.y) : 0;
        if (!usable_values || !std::isfinite(px) || !std::isfinite(py)) {
            pen_down = false;
            continue;
        }
        // A change of sign with a leap of more than 140.4 units, 60 percent of the plot's height
        // of 234, is taken as a pole like that of 1/x at zero. The pen moves there instead of
        // drawing a near-vertical line through the plot.
        const bool jump = drawn && prev_y * p.y < 0 && std::fabs(py - prev_py) > 140.4;
        d += !pen_down || jump ? 'M' : 'L';
        d += fixed1(px);
        d += ',';
        d += fixed1(py);
        d += ' ';
        pen_down = true;
        drawn = true;
        prev_y = p.y;
        prev_py = py;
    }
    return d;
}

// Appends grid lines and tick labels, then the frame over the ends of the grid, then the labels. A
// missing scale drops just its own ticks; the frame is drawn either way.
void draw_axes(std::string& body, const std::optional<AxisScale>& x, const std::optional<AxisScale>& y,
               std::string_view x_label, std::string_view y_label, std::string_view subtitle) {
    // A tick whose value or place is not finite (a scale beyond the double
    // range) is left out.
    if (x) {
        for (double t : axis_ticks(*x)) {
            if (!std::isfinite(t) || !std::isfinite(x->map(t))) continue;
            const std::string px = fixed1(x->map(t));
            body += "<line class=\"qzp-g\" x1=\"" + px + "\" y1=\"44\" x2=\"" + px + "\" y2=\"278\"/>";
            const std::string label = tick_label(t);
            const double lx = centred_within_frame(x->map(t), text_width(label, TextFace::Mono, kTickSize));
            body += "<text class=\"qzp-t\" x=\"" + fixed1(lx) + "\" y=\"298\" text-anchor=\"middle\">" + label +
                    "</text>";
        }
    }
    if (y) {
        for (double t : axis_ticks(*y)) {
            const double py = y->map(t);
            if (!std::isfinite(t) || !std::isfinite(py)) continue;
            const std::string pys = fixed1(py);
            body += "<line class=\"qzp-g\" x1=\"96\" y1=\"" + pys + "\" x2=\"504\" y2=\"" + pys + "\"/>";
            // Right-aligned at 90; a label too long for the margin moves right.
            const std::string label = tick_label(t);
            // The text is anchored at its end, so this right edge puts its beginning exactly on
            // the frame margin.
            const double right = kFrameMargin + text_width(label, TextFace::Mono, kTickSize);
            // The baseline sits 5 units below the grid line, which brings the digits roughly level
            // with it.
            body += "<text class=\"qzp-t\" x=\"" + (right > 90 ? fixed1(right) : std::string("90")) + "\" y=\"" +
                    fixed1(py + 5) + "\" text-anchor=\"end\">" + label + "</text>";
        }
    }
    body += "<rect class=\"qzp-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>";
    // The axis labels, in the notation the page shows its labels in, are
    // centred at x 300 and (turned) at y 161, and cut to what fits between
    // there and the nearer edge of the frame.
    if (!x_label.empty())
        body += "<text class=\"qzp-l\" x=\"300.0\" y=\"326\" text-anchor=\"middle\">" +
                xml_escape(fit_text(cut_text(text::shown_notation(x_label), 62), TextFace::Bold, kAxisLabelSize,
                                    2 * (kFrameWidth - kFrameMargin - 300))) +
                "</text>";
    // The text is turned, so its length is limited by the distance from 161 to the top margin, not
    // by the frame's width. Escaping comes last, as in the label above, so that a cut cannot split
    // an escaped character.
    if (!y_label.empty())
        body += "<text class=\"qzp-l\" transform=\"translate(16,161.0) rotate(-90)\" text-anchor=\"middle\">" +
                xml_escape(fit_text(cut_text(text::shown_notation(y_label), 34), TextFace::Bold, kAxisLabelSize,
                                    2 * (161 - kFrameMargin))) +
                "</text>";
    append_subtitle(body, subtitle);
}

void draw_legend(std::string& body, const std::vector<std::pair<std::string, std::string>>& entries) {
    // The last four entries with a text, laid out leftwards from the plot's
    // right edge: a swatch, its text, and 22 units for the swatch and gaps.
    // Each text takes its drawn width, cut so that all of them fit into the
    // frame.
    std::vector<size_t> shown;
    // Collects indices from the last entry down. Since they are also placed from right to left,
    // the legend still reads in the entries' own order.
    for (size_t k = entries.size(); k-- > 0 && shown.size() < 4;)
        if (!entries[k].first.empty()) shown.push_back(k);
    if (shown.empty()) return;
    // Each entry gets an equal part of the width, less its 22 units: 12 for the swatch, 4 up to
    // the text and 6 before the next entry.
    const double share = (504 - kFrameMargin) / static_cast<double>(shown.size()) - 22;
    double x = 504;
    for (size_t k : shown) {
        const auto& [text, cls] = entries[k];
        const std::string cut = fit_text(cut_text(text, 22), TextFace::Sans, kLegendSize, share);
        // Moves left before drawing, so x is the swatch's left edge and the text ends 6 units
        // short of the entry placed before it.
        x -= text_width(cut, TextFace::Sans, kLegendSize) + 22;
        body += "<rect class=\"" + cls + "\" x=\"" + fixed1(x) + "\" y=\"28\" width=\"12\" height=\"10\"/>";
        body += "<text class=\"qzp-lt\" x=\"" + fixed1(x + 16) + "\" y=\"37\">" + xml_escape(cut) + "</text>";
    }
}

// Paints in layers, since later SVG elements cover earlier ones: bands, grid and frame, clipped
// curves and dots, legends, then the marker. Both scales are settled before anything is drawn,
// because all the layers map through them.
std::string axes_and_ticks(const CurvePlot& plot) {
    std::string body;

    // Horizontal scale.
    double x_min = plot.x_min;
    double x_max = plot.x_max;
    // A logarithmic axis needs a positive, non-empty range; a plot that asks for one without it
    // falls back to a linear axis.
    const bool log_x = plot.logarithmic && x_min > 0 && x_max > x_min;
    bool pad_x = plot.discrete || x_min == x_max;
    if (!pad_x && !log_x && x_min < x_max && std::isfinite(x_max - x_min)) {
        // A dot or the marker on the range's end would be cut in half by the
        // frame: the range is padded as for discrete values.
        const auto at_end = [&](double x) {
            const double f = (x - x_min) / (x_max - x_min);
            // Seven units leave room for a dot of radius 3 or the marker of radius 6. A position
            // beyond either end also passes the test, as one of the two distances is then
            // negative.
            return f * (kPlotRight - kPlotLeft) < 7 || (1 - f) * (kPlotRight - kPlotLeft) < 7;
        };
        for (const PlotSeries& s : plot.series) {
            const size_t present = static_cast<size_t>(
                std::count_if(s.points.begin(), s.points.end(), [](const PlotPoint& p) { return p.present; }));
            // Series with more than 12 present points are drawn without dots when the plot is not
            // discrete, so they give no cause for padding.
            if (present > 12) continue;
            for (const PlotPoint& p : s.points)
                if (p.present && at_end(p.x)) pad_x = true;
        }
        if (plot.marker.present && at_end(plot.marker.x)) pad_x = true;
    }
    if (log_x) {
        // Padding by a factor gives equal distances at both ends of a logarithmic axis and keeps
        // the minimum above zero, which subtracting might not.
        if (pad_x) {
            x_min /= 1.3;
            x_max *= 1.3;
        }
    } else {
        // Must come before the padding, which is a share of the width and would be zero for a
        // single value: 50 to 50 becomes 45 to 55 and then 44.4 to 55.6.
        widen_degenerate(x_min, x_max);
        if (pad_x) {
            const double p = 0.06 * (x_max - x_min);
            x_min -= p;
            x_max += p;
        }
    }
    const AxisScale xs{x_min, x_max, kPlotLeft, kPlotRight, log_x};

    // Vertical values and scale.
    std::vector<double> ys_values;
    for (const PlotSeries& s : plot.series)
        for (const PlotPoint& p : s.points)
            if (p.present) ys_values.push_back(p.y);
    if (plot.marker.present) ys_values.push_back(plot.marker.y);
    // Stays empty when there is neither a present point nor a marker. The function then returns
    // after the axes, with any bands and their legend but no curves.
    std::optional<AxisScale> ys;
    if (!ys_values.empty()) {
        std::vector<double> finite_order;  // the values without NaN
        for (double v : ys_values)
            if (!std::isnan(v)) finite_order.push_back(v);
        // Zero for both ends is what remains when each value is NaN; widen_degenerate then makes
        // it -1 to 1.
        double y_min = 0;
        double y_max = 0;
        if (!finite_order.empty()) {
            y_min = *std::min_element(finite_order.begin(), finite_order.end());
            y_max = *std::max_element(finite_order.begin(), finite_order.end());
        }
        // The vertical axis turns logarithmic by itself: values from 0.01 to 20 have a ratio of
        // 2000 and get an axis from about 0.0077 to 26. A single value at or below zero rules this
        // out.
        if (y_min > 0 && y_max / y_min > 1000) {
            ys = AxisScale{y_min / 1.3, 1.3 * (y_max > y_min ? y_max : 10 * y_min), kPlotBottom, kPlotTop, true};
        } else {
            const size_t n = finite_order.size();
            // Keeps a few extreme values from flattening the rest of the curve. With tenth and
            // ninetieth percentiles of 1 and 3, a range of 0 to 100 exceeds 8 times their distance
            // and shrinks to 0 to 5. What lies beyond is cut off by the clip path.
            if (n >= 10) {
                std::sort(finite_order.begin(), finite_order.end());
                const double q1 = finite_order[n / 10];
                const double q9 = finite_order[9 * n / 10];
                if (q1 < q9 && y_max - y_min > 8 * (q9 - q1)) {
                    y_min = std::max(y_min, q1 - (q9 - q1));
                    y_max = std::min(y_max, q9 + (q9 - q1));
                    // The marker may itself be one of the extreme values, so the shrunk range is
                    // stretched again to hold it.
                    if (plot.marker.present && !std::isnan(plot.marker.y)) {
                        y_min = std::min(y_min, plot.marker.y);
                        y_max = std::max(y_max, plot.marker.y);
                    }
                }
            }
            widen_degenerate(y_min, y_max);
            const double p = 0.06 * (y_max - y_min);
            ys = AxisScale{y_min - p, y_max + p, kPlotBottom, kPlotTop, false};
        }
    }

    // Shaded bands where a text answer stays the same.
    std::vector<std::string> distinct;
    // Numbers the texts by first appearance. A text that returns later gets its earlier number,
    // and so the same band class and a single legend entry.
    const auto text_position = [&](const std::string& t) {
        auto it = std::find(distinct.begin(), distinct.end(), t);
        if (it != distinct.end()) return static_cast<size_t>(it - distinct.begin());
        distinct.push_back(t);
        return distinct.size() - 1;
    };
    const std::vector<BandEntry>& bands = plot.bands;
    for (size_t i = 0; i < bands.size();) {
        if (!bands[i].text) {
            ++i;
            continue;
        }
        const std::string& text = *bands[i].text;
        size_t last = i;
        while (last + 1 < bands.size() && bands[last + 1].text && *bands[last + 1].text == text) ++last;
        // Neighbouring bands meet halfway between their entries: different texts at 2 and 4 change
        // over at 3. The first and last bands end at their own entry. This relies on the entries
        // being ordered by x.
        const double left_x = i == 0 ? bands[i].x : (bands[i - 1].x + bands[i].x) / 2;
        const double right_x = last + 1 < bands.size() ? (bands[last].x + bands[last + 1].x) / 2 : bands[last].x;
        const double left = std::max(xs.map(left_x), kPlotLeft);
        const double right = std::min(xs.map(right_x), kPlotRight);
        // Called before the width test, so a text whose band is too narrow to draw still takes its
        // number and its place in the legend.
        const size_t k = text_position(text);
        if (right > left)
            body += "<rect class=\"" + std::string(band_class(k)) + "\" x=\"" + fixed1(left) + "\" y=\"44\" width=\"" +
                    fixed1(right - left) + "\" height=\"234\"/>";
        i = last + 1;
    }
    // The curves as drawn and the marker, which the band legend and the
    // marker's label keep clear of.
    std::vector<std::vector<std::pair<double, double>>> runs;
    // Pixel centres of the dots, gathered before any is drawn because the legend's corner is
    // chosen around them. The conditions follow those of the drawing loop further down and should
    // change with them.
    std::vector<std::pair<double, double>> dots;
    if (ys)
        for (size_t i = 0; i < plot.series.size(); ++i) {
            for (auto& run : curve_runs(plot.series[i], xs, *ys)) runs.push_back(std::move(run));
            const size_t present = static_cast<size_t>(std::count_if(
                plot.series[i].points.begin(), plot.series[i].points.end(), [](const PlotPoint& p) { return p.present; }));
            if (!plot.discrete && present > 12) continue;
            for (const PlotPoint& p : plot.series[i].points)
                if (p.present && !(ys->logarithmic && p.y <= 0) && std::isfinite(xs.map(p.x)) &&
                    std::isfinite(ys->map(p.y)))
                    dots.emplace_back(xs.map(p.x), ys->map(p.y));
        }
    std::optional<std::pair<double, double>> marker_at;
    if (ys && plot.marker.present && !(ys->logarithmic && plot.marker.y <= 0) && std::isfinite(xs.map(plot.marker.x)) &&
        std::isfinite(ys->map(plot.marker.y)))
        marker_at = std::make_pair(xs.map(plot.marker.x), ys->map(plot.marker.y));
    // Collects what the marker's label must avoid, within the plot less 2 units on each side.
    // Dots, marker, band legend and curve segments are entered before place is called at the end.
    LabelLayout layout(LabelBox{kPlotLeft + 2, kPlotTop + 2, kPlotRight - 2, kPlotBottom - 2});
    for (const auto& [dx, dy] : dots) layout.take_disc(dx, dy, 3);
    if (marker_at) layout.take_disc(marker_at->first, marker_at->second, 6);

    // The band legend is drawn over the grid and the curves.
    std::string band_legend;
    if (!distinct.empty()) {
        // The legend of the bands stands in the corner of the plot that the
        // curves and the marker cross least: the lower left first.
        const size_t m = std::min<size_t>(distinct.size(), 4);
        std::vector<std::string> texts;
        double widest = 0;
        // Just the first four texts are listed, as there are four band classes and a fifth text
        // would share the first one's.
        for (size_t k = 0; k < m; ++k) {
            texts.push_back(fit_text(cut_text(distinct[k], 40), TextFace::Sans, kLegendSize,
                                     kFrameWidth - kFrameMargin - 120));
            widest = std::max(widest, text_width(texts.back(), TextFace::Sans, kLegendSize));
        }
        // Rows are 16 units apart and the last needs 13, so three texts take 45.
        const double height = 16.0 * static_cast<double>(m - 1) + 13;
        // A legend too wide for the right side is held at 104, the x of the left corners, so it
        // does not run out over the left edge.
        const double right_x = std::max(kPlotRight - 8 - 16 - widest, 104.0);
        const double top_y = kPlotTop + 8 + 11;
        const std::pair<double, double> corners[] = {
            {104, 270.0 - 16.0 * static_cast<double>(m - 1)},
            {104, top_y},
            {right_x, top_y},
            {right_x, 270.0 - 16.0 * static_cast<double>(m - 1)},
        };
        size_t best = 0, best_hits = SIZE_MAX;
        for (size_t c = 0; c < 4; ++c) {
            const auto [lx, ly] = corners[c];
            const LabelBox box{lx - 2, ly - 11, lx + 16 + widest + 2, ly - 11 + height + 2};
            size_t hits = curve_hits(runs, box);
            for (const auto& [dx, dy] : dots)
                if (dx + 3 > box.left && dx - 3 < box.right && dy + 3 > box.top && dy - 3 < box.bottom) ++hits;
            // The marker counts as two hits, so a corner that covers it loses to one crossed by a
            // single stretch of curve.
            if (marker_at && marker_at->first + 8 > box.left && marker_at->first - 8 < box.right &&
                marker_at->second + 8 > box.top && marker_at->second - 8 < box.bottom)
                hits += 2;
            // The strict comparison leaves a tie with the earlier corner, so the order of the list
            // is the order of preference.
            if (hits < best_hits) {
                best = c;
                best_hits = hits;
            }
        }
        const auto [lx, first_y] = corners[best];
        // Uses the same box as the corner test, so the marker's label is kept off the area that
        // was judged.
        layout.take(LabelBox{lx - 2, first_y - 11, lx + 16 + widest + 2, first_y - 11 + height + 2});
        for (size_t k = 0; k < m; ++k) {
            const double y = first_y + 16.0 * static_cast<double>(k);
            // The swatch in the band's own colour, stronger than the band so
            // that it shows on the card in both themes.
            band_legend += "<rect class=\"" + std::string(swatch_class(k)) + "\" x=\"" + fixed1(lx) + "\" y=\"" +
                    fixed1(y - 9) + "\" width=\"12\" height=\"10\"/><text class=\"qzp-lt\" x=\"" + fixed1(lx + 16) +
                    "\" y=\"" + fixed1(y) + "\">" + xml_escape(texts[k]) + "</text>";
        }
    }

    // Comes after the bands, so the grid and the frame stay visible on top of the shading.
    draw_axes(body, xs, ys, plot.x_label, plot.y_label, plot.subtitle);
    if (!ys) return body + band_legend;

    // The id and the reference to it must carry the same text, or the group is not clipped. Points
    // outside a shrunk vertical range are still mapped and would otherwise be drawn across the
    // labels.
    body += "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
            "<g clip-path=\"url(#CLIPID)\">";
    for (size_t i = 0; i < plot.series.size(); ++i) {
        const PlotSeries& s = plot.series[i];
        const std::string d = curve_path(s.points, xs, *ys);
        if (!d.empty()) body += "<path class=\"" + std::string(curve_class(i)) + "\" d=\"" + d + "\"/>";
        const size_t present = static_cast<size_t>(
            std::count_if(s.points.begin(), s.points.end(), [](const PlotPoint& p) { return p.present; }));
        // A path with a single point shows no line, so sparse series need their dots to be seen at
        // all.
        if (!plot.discrete && present > 12) continue;
        size_t counted = 0;
        for (const PlotPoint& p : s.points) {
            if (!p.present) continue;
            // At most the first 64 present points are considered for circles; those skipped below
            // for lack of a position count towards the limit too.
            if (counted++ == 64) break;
            if (ys->logarithmic && p.y <= 0) continue;
            const double px = xs.map(p.x);
            const double py = ys->map(p.y);
            if (!std::isfinite(px) || !std::isfinite(py)) continue;  // no usable position
            body += "<circle class=\"" + std::string(dot_class(i)) + "\" cx=\"" + fixed1(px) + "\" cy=\"" + fixed1(py) +
                    "\" r=\"3\"/>";
        }
    }
    // The group ends here so that the legends and the marker are not clipped; the series legend
    // lies above the plot's top edge.
    body += "</g>";
    body += band_legend;

    if (plot.series.size() >= 2) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (size_t i = 0; i < plot.series.size(); ++i)
            entries.emplace_back(plot.series[i].label, std::string(swatch_class(i)));
        draw_legend(body, entries);
    }

    // The marker's label keeps off the curves too where it can.
    for (const auto& run : runs)
        for (size_t i = 0; i + 1 < run.size(); ++i)
            layout.take_segment(run[i].first, run[i].second, run[i + 1].first, run[i + 1].second);
    const PlotPoint& m = plot.marker;
    if (m.present && !(ys->logarithmic && m.y <= 0)) {
        const double px = xs.map(m.x);
        const double py = ys->map(m.y);
        // Everything but the marker is complete by now, so the body is returned without it.
        if (!std::isfinite(px) || !std::isfinite(py)) return body;  // no usable position
        const std::string label = marker_text(plot.marker_label);
        const double w = text_width(label, TextFace::Mono, kMarkerSize);
        // Beside the marker, above it (below near the top): right of it when
        // the text fits there, else left of it, else centred; then the other
        // places around the marker, the first that covers no dot, legend or
        // frame.
        const double above = py < 74 ? py + 22 : py - 10;
        // The side not chosen as above: a marker at height 100 gets baselines 90 and 122, and one
        // at 60, too near the top, gets 82 first and then 50.
        const double other = py < 74 ? py - 10 : py + 22;
        // std::clamp requires its lower bound not to exceed the upper one, so the label may be at
        // most 4 units narrower than the plot. Check this when raising marker_text's 40 characters
        // or kMarkerSize.
        const double centred = std::clamp(px, kPlotLeft + 2 + w / 2, kPlotRight - 2 - w / 2);
        std::vector<LabelSpot> spots;
        if (px + 10 + w <= kPlotRight)
            spots.push_back({px + 10, above, "start"});
        else if (px - 10 - w >= kPlotLeft)
            spots.push_back({px - 10, above, "end"});
        else
            spots.push_back({std::clamp(300.0, kPlotLeft + w / 2, kPlotRight - w / 2), above, "middle"});
        // Adds twelve spots after the preferred one: three anchors on each of four rows, the last
        // two being the first two shifted by 16 units.
        for (const double y : {above, other, above - 16, other + 16}) {
            spots.push_back({px + 10, y, "start"});
            spots.push_back({px - 10, y, "end"});
            spots.push_back({centred, y, "middle"});
        }
        const LabelSpot at = layout.place(spots, w, kMarkerSize);
        const double lx = at.x;
        const std::string anchor(at.anchor);
        const double baseline = at.y;
        body += "<circle class=\"qzp-m\" cx=\"" + fixed1(px) + "\" cy=\"" + fixed1(py) + "\" r=\"6\"/><text class=\"qzp-mt\" x=\"" +
                fixed1(lx) + "\" y=\"" + fixed1(baseline) + "\" text-anchor=\"" + anchor + "\">" + xml_escape(label) +
                "</text>";
    }
    return body;
}

}  // namespace qz::figures
