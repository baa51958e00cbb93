// Bar charts and the per-choice figure; see bars.h.
#include "figures/bars.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "figures/plot.h"
#include "figures/text_width.h"
#include "runtime/strmethods.h"

namespace qz::figures {

namespace {

constexpr double kPlotWidth = kPlotRight - kPlotLeft;
constexpr double kPlotHeight = kPlotBottom - kPlotTop;

// The class repeats after four series, so a fifth one (e = 4) is drawn as "qzp-b" again. Bars and
// legend entries both take their class from here by series index, which keeps the two in
// agreement.
std::string_view bar_class(size_t e) {
    static constexpr std::string_view kClasses[] = {"qzp-b", "qzp-b2", "qzp-b3", "qzp-b4"};
    return kClasses[e % 4];
}

// Trims ASCII whitespace at both ends before lower-casing. Text of nothing but spaces gives an
// empty string, because the first loop stops at b and the second then has nothing left to do.
std::string trim_lower(std::string_view s) {
    const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    size_t a = 0, b = s.size();
    while (a < b && is_space(s[a])) ++a;
    while (b > a && is_space(s[b - 1])) --b;
    return rt::str_lower(s.substr(a, b - a));
}

}  // namespace

std::string bar_chart(const std::vector<std::string>& categories, const std::vector<BarSeries>& series,
                      const std::vector<size_t>& highlights, std::string_view x_label, std::string_view y_label,
                      std::string_view subtitle) {
    // Until any is set, mn and mx hold no real value. The first finite value fills both, so the
    // initial zeros never stretch the range.
    bool any = false;
    double mn = 0, mx = 0;
    for (const BarSeries& s : series)
        for (const std::optional<double>& v : s.values) {
            // A value that is not finite has no bar (and no place on the scale).
            if (!v || !std::isfinite(*v)) continue;
            if (!any) mn = mx = *v;
            mn = std::min(mn, *v);
            mx = std::max(mx, *v);
            any = true;
        }
    if (categories.empty() || !any) return {};

    // A logarithmic scale needs every value above zero and a ratio beyond 1e4: 0.001 and 100
    // qualify, while 1 and 10000 sit exactly on the limit and stay linear. Testing mn first also
    // guards the division.
    const bool logarithmic = mn > 0 && mx / mn > 1e4;
    double top = 0, bottom = 0;
    if (logarithmic) {
        // The ends are moved by a factor, not by a difference, so bottom stays positive for its
        // logarithm and the smallest bar still rises above the plot's bottom edge.
        top = mx * 1.3;
        bottom = mn / 1.3;
    } else {
        // Zero is always part of a linear scale because the bars grow from it: values 3 and 5 give
        // the range 0 to 5, not 3 to 5.
        double hi = std::max(mx, 0.0), lo = std::min(mn, 0.0);
        // Two cases come here. When every value is zero, the pad of 1 gives the range -1 to 1 and
        // avoids dividing by an empty span. When the span overflows, lo is negative and a tenth of
        // its size is added at both ends; an end that becomes infinite is clamped below.
        if (!(hi > lo && std::isfinite(hi - lo))) {
            const double pad = lo == 0 ? 1 : std::fabs(lo) * 0.1;
            hi += pad;
            lo -= pad;
        }
        // Near the end of the double range the span overflows: it is taken
        // in halves there, and the ends are kept finite.
        const double span = hi - lo;
        // With the values written at the bars' ends the margin holds a
        // line of text (20 of the 234 units) beyond the longest bar.
        const bool texts = categories.size() * std::max<size_t>(series.size(), 1) <= 16;
        const double f = texts ? 20.0 / (kPlotHeight - 40.0) : 0.06;
        const double margin = std::isfinite(span) ? span * f : (hi / 2 - lo / 2) * 2 * f;
        top = std::min(hi + margin, std::numeric_limits<double>::max());
        bottom = std::max(lo - margin, std::numeric_limits<double>::lowest());
    }
    // Beyond 1e300 the span, or the height times a difference, may overflow.
    const bool halves = !(std::fabs(top) < 1e300 && std::fabs(bottom) < 1e300);

    std::string body;
    AxisScale y;
    y.min = bottom;
    y.max = top;
    // SVG's y grows downwards, so the scale starts at the plot's bottom and ends at its top. The
    // row function below uses the same ends and the same choice of scale; changing one without the
    // other would part the bars from the axis.
    y.start = kPlotBottom;
    y.end = kPlotTop;
    y.logarithmic = logarithmic;
    draw_axes(body, std::nullopt, y, x_label, y_label, subtitle);

    const size_t n = categories.size();
    const size_t s = std::max<size_t>(series.size(), 1);
    const double slot = kPlotWidth / static_cast<double>(n);
    // The bars of one category share 78% of its slot, and the rest separates it from its
    // neighbours. A slot of 50 with two series gives bars 19.5 wide; the cap of 60 keeps a chart
    // of few categories from turning into solid blocks.
    const double w = std::min(0.78 * slot / static_cast<double>(s), 60.0);
    // Maps a value to its y coordinate: bottom lands on kPlotBottom and top on kPlotTop.
    const auto row = [&](double v) {
        if (logarithmic)
            return kPlotBottom - kPlotHeight * (std::log10(v) - std::log10(bottom)) / (std::log10(top) - std::log10(bottom));
        // Halving every operand leaves the ratio unchanged but keeps the differences finite, even
        // with the ends at the largest and lowest doubles.
        if (halves) return kPlotBottom - kPlotHeight * ((v / 2 - bottom / 2) / (top / 2 - bottom / 2));
        return kPlotBottom - kPlotHeight * (v - bottom) / (top - bottom);
    };
    // Zero has no place on a logarithmic scale, so bars stand on the plot's bottom edge there. On
    // a linear scale they start at the row of zero and may go either way.
    const double base = logarithmic ? kPlotBottom : row(0);
    // Rounds n / 14 up, so at most 14 categories are labelled: 14 give a step of 1, 15 a step of
    // 2, and 30 a step of 3 with ten labels.
    const size_t step = std::max<size_t>((n + 13) / 14, 1);
    const size_t label_chars = n < 9 ? 12 : 6;
    // Highlights are category indexes and count only for a single series; with several, the
    // classes are needed to tell the series apart.
    const bool by_highlight = series.size() == 1 && !highlights.empty();
    // Must stay the same condition as the one that chose the margin above, or the texts would have
    // no room reserved beyond the longest bar.
    const bool value_texts = n * s <= 16;

    for (size_t k = 0; k < n; ++k) {
        const double cx = (static_cast<double>(k) + 0.5) * slot + kPlotLeft;
        for (size_t e = 0; e < series.size(); ++e) {
            // A missing value leaves its place in the group empty; the other bars keep their
            // positions, so a series stays at the same offset in every category.
            if (k >= series[e].values.size() || !series[e].values[k]) continue;
            const double v = *series[e].values[k];
            if (!std::isfinite(v)) continue;
            const std::string_view cls =
                by_highlight ? (std::find(highlights.begin(), highlights.end(), k) != highlights.end() ? "qzp-b" : "qzp-b4")
                             : bar_class(e);
            // Centres the whole group on cx: two series of width 20 start at cx - 20 and at cx.
            const double left = static_cast<double>(e) * w + cx - static_cast<double>(s) * w * 0.5;
            const double yv = row(v);
            // The smaller y is the bar's upper side: the value's row for a positive value, the
            // zero line for a negative one.
            const double edge = std::min(yv, base);
            const double height = std::fabs(yv - base);
            // Taking 1 off the width leaves a gap between adjacent bars. The lower limits keep a
            // very narrow bar, or one for the value zero, from vanishing.
            body += "<rect class=\"" + std::string(cls) + "\" x=\"" + fixed1(left) + "\" y=\"" + fixed1(edge) +
                    "\" width=\"" + fixed1(std::max(w - 1, 1.0)) + "\" height=\"" + fixed1(std::max(height, 0.5)) +
                    "\"/>";
            if (value_texts) {
                // The text stands above a bar for zero or more and below one for a negative value,
                // where 13 units make room for the glyphs above the text's baseline. The next line
                // stops it from rising past y 55.
                double ty = logarithmic || v >= 0 ? edge - 4 : edge + height + 13;
                ty = std::max(ty, 55.0);
                const std::string text = sig4(v);
                const double tx = centred_within_frame(left + w * 0.5, text_width(text, TextFace::Bold, 13));
                body += "<text class=\"qzp-bt\" x=\"" + fixed1(tx) + "\" y=\"" + fixed1(ty) +
                        "\" text-anchor=\"middle\">" + xml_escape(text) + "</text>";
            }
        }
        if (k % step == 0) {
            const std::string label = cut_text(categories[k], label_chars);
            body += "<text class=\"qzp-t\" x=\"" + fixed1(centred_within_frame(cx, text_width(label, TextFace::Mono, 14))) +
                    "\" y=\"298\" text-anchor=\"middle\">" + xml_escape(label) + "</text>";
        }
    }
    if (series.size() >= 2) {
        std::vector<std::pair<std::string, std::string>> legend;
        for (size_t e = 0; e < series.size(); ++e) legend.emplace_back(series[e].name, std::string(bar_class(e)));
        draw_legend(body, legend);
    }
    return body;
}

// With a highlight, the chosen bar is "qzp-b" and the others "qzp-b4". Without one the list stays
// empty, and every bar takes the first series' class, again "qzp-b".
std::string choice_bars(const std::vector<std::string>& categories, const std::vector<std::optional<double>>& values,
                        std::optional<size_t> highlighted, std::string_view x_label, std::string_view y_label,
                        std::string_view subtitle) {
    std::vector<size_t> highlights;
    if (highlighted) highlights.push_back(*highlighted);
    return bar_chart(categories, {BarSeries{"", values}}, highlights, x_label, y_label, subtitle);
}

// Gives one line per choice even when values is shorter: a choice "b" without a value becomes "b:
// no answer".
std::vector<std::string> choice_value_lines(const std::vector<std::string>& choices,
                                            const std::vector<std::optional<double>>& values) {
    std::vector<std::string> out;
    for (size_t i = 0; i < choices.size(); ++i) {
        const bool present = i < values.size() && values[i];
        out.push_back(choices[i] + ": " + (present ? sig4(*values[i]) : std::string("no answer")));
    }
    return out;
}

// Tries the request's inputs in order and draws the first whose choices change the first series'
// value. Solves spent on an input that is then passed over stay charged to the shared budget.
std::optional<FigureContent> per_choice_figure(SweepBudget& budget, const FigureContext& context) {
    if (context.series.empty()) return std::nullopt;
    const SeriesRef& s0 = context.series[0];
    for (const auto& [name, value] : context.request) {
        const FigureInput* input = find_figure_input(context.inputs, name);
        if (!input || (input->type != "boolean" && input->type != "choice")) continue;
        const std::vector<std::string>& choices = input->choices;
        if (choices.size() < 2 || choices.size() > 12) continue;
        // One solve fewer than the number of choices is enough, because the entered choice reuses
        // the answer already in the context. If the entered text matches no choice, all are solved
        // and budgeted_solve refuses whatever exceeds the limits.
        if (points_left(budget) < choices.size() - 1) continue;

        const std::string current = trim_lower(input_text(value).value_or(""));
        std::vector<std::optional<double>> values;
        std::optional<size_t> highlighted;
        for (size_t i = 0; i < choices.size(); ++i) {
            // Only the first match is highlighted; a later choice that differs only in case is
            // solved like the rest.
            if (!highlighted && rt::str_lower(choices[i]) == current) {
                values.push_back(has_finite_value(context.values, s0));
                highlighted = i;
                continue;
            }
            const std::optional<core::SolveResult> r =
                budgeted_solve(budget, with_input_text(context.request, name, choices[i]));
            // A refused or failed solve still adds an empty entry, since the chart and the caption
            // pair values with choices by position.
            values.push_back(r ? has_finite_value(answer_values(*budget.pack, budget.key, *r), s0) : std::nullopt);
        }
        bool any = false;
        double lo = 0, hi = 0;
        size_t present = 0;
        for (const auto& v : values) {
            if (!v) continue;
            if (!any) lo = hi = *v;
            lo = std::min(lo, *v);
            hi = std::max(hi, *v);
            any = true;
            ++present;
        }
        // Skips an input with fewer than two values or with no real difference: 2 and 2 + 1e-13
        // differ by less than the tolerance of about 2e-12. The comparison includes equality so
        // that all-zero values, where both sides are 0, are skipped too.
        if (present < 2 || hi - lo <= 1e-12 * std::max(std::fabs(lo), std::fabs(hi))) continue;

        const std::string y_label = series_label(context.values, s0);
        const std::string x_label = capitalize_first(cut_text(input->meaning, 50));
        FigureContent content;
        content.body = choice_bars(choices, values, highlighted, x_label, y_label, context.answer_line);
        content.title = cut_text(strip_unit_suffix(y_label), 60) + " for each choice of " +
                        lower_first(cut_text(input->meaning, 50));
        std::string lines;
        const std::vector<std::string> each = choice_value_lines(choices, values);
        for (size_t i = 0; i < each.size(); ++i) {
            if (i > 0) lines += "; ";
            lines += each[i];
        }
        content.caption = capitalize_first(strip_unit_suffix(y_label)) + " for every choice of " + name +
                          ", every other input as you entered it (highlighted: your choice). " + lines + ".";
        return content;
    }
    return std::nullopt;
}

}  // namespace qz::figures
