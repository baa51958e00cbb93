// Computed lists, named values and values side by side; see lists.h.
#include "figures/lists.h"

#include <algorithm>
#include <cmath>

#include "core/explain.h"
#include "figures/bars.h"
#include "figures/plot.h"
#include "runtime/strmethods.h"
#include "text/count.h"
#include "text/join.h"

namespace qz::figures {

namespace {

// Turns the values of an answer into chart figures, choosing the drawing by the shape of the data.
// computed_value_figure gathers the numeric lists and tries to plot one against others through
// pair_figure, falling back to entry_figure, which charts entries by position. named_values_figure
// draws the numeric members of an object as bars, and values_side_by_side does so for the largest
// group of plain numbers sharing a unit. The three return nullopt when nothing fits. The gathered
// lists point into context.values, which must stay alive and unchanged while a figure is built.
constexpr size_t kSideBySide = 12;

// NaN and infinity are turned away along with non-numbers, so a caller may put the result straight
// into a scale or a bar.
std::optional<double> finite_number(const json::Value& v) {
    if (!v.is_number()) return std::nullopt;
    const std::optional<double> d = v.as_double();
    if (!d || !std::isfinite(*d)) return std::nullopt;
    return d;
}

// A unit of "1" counts as no unit, which keeps axis labels from reading "Value (1)".
bool shows_unit(std::string_view unit) { return !unit.empty() && unit != "1"; }

std::string label_of(const FigureContext& context, const std::string& name) {
    return series_label(context.values, SeriesRef{name, std::nullopt});
}

// The answer's lists of 2 to 400 finite numbers, in answer order.
std::vector<NumberListValue> numeric_lists(const std::vector<AnswerValue>& values) {
    // The stored pointers refer to elements of `values`, so the result must not outlive that
    // vector.
    std::vector<NumberListValue> out;
    for (const AnswerValue& v : values) {
        const json::Array* items = v.value.if_array();
        if (!items || items->size() < 2 || items->size() > 400) continue;
        if (std::optional<std::vector<double>> xs = json_number_list(*items)) out.emplace_back(&v, std::move(*xs));
    }
    return out;
}

// One fractional entry is enough: {1, 2.5} gives true, {1, 2} gives false. computed_value_figure
// uses this to keep lists of whole numbers from being plotted as a curve.
bool has_fraction(const std::vector<double>& xs) {
    return std::any_of(xs.begin(), xs.end(), [](double x) { return x - std::trunc(x) != 0; });
}

// The rise must be strict, so equal neighbours fail: {1, 2, 2} is rejected. That gives a curve one
// distinct x per point, from left to right.
bool rises(const std::vector<double>& xs) {
    for (size_t i = 1; i < xs.size(); ++i)
        if (!(xs[i] > xs[i - 1])) return false;
    return true;
}

using text::join;

// A linear scale over [lo, hi] padded by 6 %; `with_zero` keeps 0 inside.
AxisScale padded_scale(double lo, double hi, bool with_zero, double start, double end) {
    if (with_zero) {
        hi = std::max(hi, 0.0);
        lo = std::min(lo, 0.0);
    }
    // Equal bounds would make the callers divide by a zero range, so they are spread first. With
    // lo = hi = 50 the pad is 5, giving 45 to 55, and the 6 % margin then gives 44.4 to 55.6. At
    // lo = 0 a tenth would still be 0, hence the fixed pad of 1.
    if (!(hi > lo && std::isfinite(hi - lo))) {
        const double pad = lo == 0 ? 1 : std::fabs(lo) * 0.1;
        lo -= pad;
        hi += pad;
    }
    const double margin = (hi - lo) * 0.06;
    AxisScale s;
    s.min = lo - margin;
    s.max = hi + margin;
    s.start = start;
    s.end = end;
    return s;
}

// Needs one to three lists in `ys`, each as long as `x`: ys[0] is read unconditionally, the class
// arrays below have three entries, and both lists are indexed by the same j. computed_value_figure
// checks this before calling.
FigureContent pair_figure(const FigureContext& context, const NumberListValue& x, const std::vector<const NumberListValue*>& ys) {
    static constexpr std::string_view kCurves[] = {"qzp-c", "qzp-c2", "qzp-c3"};
    static constexpr std::string_view kDots[] = {"qzp-d", "qzp-d2", "qzp-d3"};
    static constexpr std::string_view kSwatches[] = {"qzp-b", "qzp-b2", "qzp-b3"};
    const std::vector<double>& xs = x.second;
    const AxisScale xscale = padded_scale(*std::min_element(xs.begin(), xs.end()), *std::max_element(xs.begin(), xs.end()),
                                          false, kPlotLeft, kPlotRight);
    double ylo = ys[0]->second[0], yhi = ylo;
    for (const NumberListValue* y : ys)
        for (double v : y->second) {
            ylo = std::min(ylo, v);
            yhi = std::max(yhi, v);
        }
    // Zero is kept inside the y range because the stems start at the zero row, which must fall
    // within the plot.
    const AxisScale yscale = padded_scale(ylo, yhi, true, kPlotBottom, kPlotTop);
    // The same mapping as `py` below, applied to y = 0. SVG y grows downwards, so the share of the
    // height is subtracted from the bottom edge. For data from 0 to 10 the scale runs from -0.6 to
    // 10.6, and zero sits 0.6 / 11.2, about 5 %, above the bottom.
    const double zero_row = kPlotBottom - (kPlotBottom - kPlotTop) * (0 - yscale.min) / (yscale.max - yscale.min);

    const std::string x_label = label_of(context, x.first->name);
    // With several curves no single name fits the axis, so it reads "Value" and the legend carries
    // the names.
    const std::string y_label = ys.size() == 1 ? label_of(context, ys[0]->first->name) : std::string("Value");
    std::string body;
    draw_axes(body, xscale, yscale, x_label, y_label, context.answer_line);
    std::vector<std::pair<std::string, std::string>> legend;
    for (size_t k = 0; k < ys.size(); ++k) {
        std::vector<PlotPoint> points;
        for (size_t j = 0; j < xs.size(); ++j) points.push_back(PlotPoint{true, xs[j], ys[k]->second[j]});
        body += "<path class=\"" + std::string(kCurves[k]) + "\" d=\"" + curve_path(points, xscale, yscale) + "\"/>";
        // The path above runs through the whole list, while dots stop after 200 points and stems
        // are drawn only for lists of up to 40, which limits the size of the SVG.
        for (size_t j = 0; j < std::min<size_t>(points.size(), 200); ++j) {
            const double px = kPlotLeft + (kPlotRight - kPlotLeft) * (points[j].x - xscale.min) / (xscale.max - xscale.min);
            const double py = kPlotBottom - (kPlotBottom - kPlotTop) * (points[j].y - yscale.min) / (yscale.max - yscale.min);
            if (points.size() <= 40)
                body += "<line class=\"qzp-g\" x1=\"" + fixed1(px) + "\" y1=\"" + fixed1(zero_row) + "\" x2=\"" +
                        fixed1(px) + "\" y2=\"" + fixed1(py) + "\"/>";
            body += "<circle class=\"" + std::string(kDots[k]) + "\" cx=\"" + fixed1(px) + "\" cy=\"" + fixed1(py) +
                    "\" r=\"3.5\"/>";
        }
        legend.emplace_back(ys[k]->first->name, std::string(kSwatches[k]));
    }
    if (ys.size() >= 2) draw_legend(body, legend);

    FigureContent content;
    content.body = std::move(body);
    content.title = cut_text(strip_unit_suffix(y_label), 50) + " against " + lower_first(cut_text(strip_unit_suffix(x_label), 50));
    std::vector<std::string> names;
    for (const NumberListValue* y : ys) names.push_back(y->first->name);
    content.caption = "The computed " + join(names, " and ") + " plotted against " + x.first->name + " (" +
                      text::counted(xs.size(), "point", "points") + ", from your inputs).";
    return content;
}

// `lists` must not be empty: the first list sets the entry count, the unit and the numbers quoted
// in the caption.
FigureContent entry_figure(const FigureContext& context, const std::vector<NumberListValue>& lists) {
    const NumberListValue& r = lists[0];
    const size_t n = r.second.size();
    std::vector<const NumberListValue*> group;
    for (size_t k : similar_lists(lists, r, 3)) group.push_back(&lists[k]);
    // Falling back to the first list alone guarantees a non-empty group for the code below.
    if (group.empty()) group.push_back(&r);

    std::vector<std::string> labels;
    // The first answer value that is a list of exactly n strings names the entries, so ["a", "b",
    // "c"] labels a list of three numbers. Without one, the entries are numbered from 1.
    for (const AnswerValue& v : context.values) {
        const json::Array* items = v.value.if_array();
        if (!items || items->size() != n) continue;
        if (!std::all_of(items->begin(), items->end(), [](const json::Value& i) { return i.is_string(); })) continue;
        for (const json::Value& i : *items) labels.push_back(cut_text(*i.if_string(), 10));
        break;
    }
    if (labels.empty())
        for (size_t i = 1; i <= n; ++i) labels.push_back(std::to_string(i));

    const std::string y_label = group.size() == 1 ? label_of(context, r.first->name)
                                                  : "Value" + (shows_unit(r.first->unit) ? " (" + r.first->unit + ")" : std::string());
    FigureContent content;
    // Up to 40 entries become labelled bars. Longer lists become a plot over the positions 1 to n,
    // where the text labels are not used.
    if (n <= 40) {
        std::vector<BarSeries> series;
        for (const NumberListValue* g : group) {
            BarSeries s;
            s.name = g->first->name;
            for (double v : g->second) s.values.push_back(v);
            series.push_back(std::move(s));
        }
        content.body = bar_chart(labels, series, {}, "Entry", y_label, context.answer_line);
    } else {
        CurvePlot plot;
        for (const NumberListValue* g : group) {
            PlotSeries s;
            s.label = g->first->name;
            for (size_t i = 0; i < n; ++i) s.points.push_back(PlotPoint{true, static_cast<double>(i + 1), g->second[i]});
            plot.series.push_back(std::move(s));
        }
        plot.x_label = "Entry";
        plot.x_min = 1;
        plot.x_max = static_cast<double>(n);
        plot.y_label = y_label;
        plot.subtitle = context.answer_line;
        plot.discrete = true;
        content.body = axes_and_ticks(plot);
    }
    std::vector<std::string> names;
    for (const NumberListValue* g : group) names.push_back(g->first->name);
    content.title = group.size() == 1 ? computed_phrase(strip_unit_suffix(y_label)) : "The computed " + join(names, ", ");
    std::vector<std::string> firsts;
    // At most eight numbers are quoted, and the ellipsis in the caption starts at n = 9, exactly
    // when some are left out.
    for (size_t i = 0; i < std::min<size_t>(n, 8); ++i) firsts.push_back(sig4(r.second[i]));
    content.caption = "Every entry of " + join(names, ", ") + " as computed for your inputs (" +
                      text::counted(n, "entry", "entries") +
                      (group.size() >= 2 ? ", " + r.first->name + " first" : std::string()) + ": " +
                      join(firsts, ", ") + (n >= 9 ? ", ..." : "") + ").";
    return content;
}

}  // namespace

std::string computed_phrase(std::string_view text) {
    const std::string c = cut_text(text, 70);
    const std::string lower = rt::str_lower(c);
    // The test runs on a lower-case copy, so "THE cost" matches too. The space in "the " matters:
    // "Theta" does not match and becomes "The computed theta".
    if (lower.size() >= 4 && lower.compare(0, 4, "the ") == 0) return capitalize_first(c) + ", as computed";
    return "The computed " + lower_first(c);
}

std::optional<FigureContent> computed_value_figure(const FigureContext& context) {
    if (context.values.empty()) return std::nullopt;
    const std::vector<NumberListValue> lists = numeric_lists(context.values);
    if (lists.empty()) return std::nullopt;
    // Lists are tried as x in answer order, and the first rising one of at least four entries that
    // finds a partner wins.
    for (const NumberListValue& x : lists) {
        if (x.second.size() < 4 || !rises(x.second)) continue;
        std::vector<const NumberListValue*> ys;
        for (const NumberListValue& y : lists) {
            // Three is the number of curve, dot and swatch classes pair_figure has.
            if (ys.size() >= 3) break;
            // A partner needs another name, the same length and at least one fractional entry. If
            // the other lists hold just whole numbers, no pair is formed and entry_figure takes
            // over.
            if (y.first->name != x.first->name && y.second.size() == x.second.size() && has_fraction(y.second))
                ys.push_back(&y);
        }
        if (!ys.empty()) return pair_figure(context, x, ys);
    }
    return entry_figure(context, lists);
}

std::optional<FigureContent> named_values_figure(const FigureContext& context, size_t min_values) {
    for (const AnswerValue& v : context.values) {
        const json::Object* members = v.value.if_object();
        // An object with both "re" and "im" is treated as one complex number, not as a set of
        // named values.
        if (!members || (v.value.find("re") && v.value.find("im"))) continue;
        if (members->empty() || members->size() > 30 || members->size() < min_values) continue;
        std::vector<std::string> keys;
        std::vector<std::string> full_keys;
        BarSeries series;
        series.name = v.name;
        for (const auto& [key, item] : *members) {
            const std::optional<double> x = finite_number(item);
            // Skipping before the three pushes keeps keys, caption texts and bar values aligned.
            // Bar labels are cut to 10, so the caption carries the full key.
            if (!x) continue;
            keys.push_back(cut_text(key, 10));
            full_keys.push_back(key + " " + sig4(*x));
            series.values.push_back(*x);
        }
        // Checked again because the earlier test counted the members of the object, including
        // those that are not finite numbers.
        if (series.values.size() < min_values || series.values.empty()) continue;
        const std::string y_label = label_of(context, v.name);
        FigureContent content;
        content.body = bar_chart(keys, {series}, {}, "", y_label, context.answer_line);
        content.title = computed_phrase(strip_unit_suffix(y_label));
        content.caption = capitalize_first(strip_unit_suffix(y_label)) + " for your inputs: " + join(full_keys, ", ") + ".";
        return content;
    }
    return std::nullopt;
}

std::optional<FigureContent> values_side_by_side(const FigureContext& context, size_t min_values) {
    std::vector<const AnswerValue*> plain;
    for (const AnswerValue& v : context.values)
        if (finite_number(v.value)) plain.push_back(&v);
    if (plain.empty()) return std::nullopt;
    std::vector<const AnswerValue*> group;
    for (const AnswerValue* p : plain) {
        std::vector<const AnswerValue*> g;
        for (const AnswerValue* q : plain)
            if (q->unit == p->unit) g.push_back(q);
        // The strict comparison lets the earliest group win a tie: for units m, s, s, m both
        // groups have two values and the m group is kept.
        if (g.size() > group.size()) group = std::move(g);
    }
    const size_t o = group.size();
    // The minimum is tested against the full group, before the number of bars is capped: 15 values
    // of one unit pass a minimum of 13 although 12 are drawn.
    if (o < min_values) return std::nullopt;
    const size_t m = std::min(o, kSideBySide);
    std::vector<std::string> categories;
    BarSeries series;
    std::vector<std::string> items;
    for (size_t i = 0; i < m; ++i) {
        const AnswerValue& v = *group[i];
        // The dereference is valid because `plain`, from which the group was taken, admits just
        // values that finite_number accepted.
        const double x = *finite_number(v.value);
        categories.push_back(cut_text(v.name, 12));
        series.values.push_back(x);
        // The caption gives the uncut name with its meaning, repeating the name when the meaning
        // is empty.
        items.push_back(v.name + " (" + (v.meaning.empty() ? v.name : v.meaning) + ") = " + sig4(x));
    }
    const std::string& unit = group[0]->unit;
    const std::string y_label = shows_unit(unit) ? "Value (" + unit + ")" : "Value";
    FigureContent content;
    content.body = bar_chart(categories, {series}, {}, "", y_label, context.answer_line);
    content.title = o == 1 ? computed_phrase(strip_unit_suffix(label_of(context, group[0]->name)))
                           : std::string("The computed values side by side");
    content.caption = std::string(o == 1 ? "The answer" : "Every answer of one unit") + " for your inputs: " +
                      join(items, "; ") + ".";
    return content;
}

}  // namespace qz::figures
