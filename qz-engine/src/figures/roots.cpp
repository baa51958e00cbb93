// Answer values that are not plain numbers: complex roots marked in the
// complex plane (with their paths while the first plan's input runs over its
// range), and the first matrix value drawn as a heat map.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "figures/answer.h"
#include "figures/curves.h"
#include "figures/heatmap.h"
#include "figures/kind_helpers.h"
#include "figures/kinds.h"
#include "figures/lists.h"
#include "figures/plot.h"
#include "figures/readers.h"
#include "figures/svg.h"
#include "figures/text_width.h"
#include "runtime/num.h"
#include "text/join.h"

namespace qz::figures {

namespace {

// Draws answers that hold complex numbers or a matrix. roots_figure collects up to four values
// with re and im, solves again at values of the first plan's input while the budget lasts, fits
// one window around all points found, then writes the axes, the clipped traces and the marks of
// the entered inputs in that order. matrix_figure needs no solving and hands the first suitable
// matrix to heat_map. Both return content that still has to be wrapped into a document.
constexpr size_t kMaxRoots = 4;

// Opens a range of no width so that later divisions by hi - lo do not divide by zero: 5 to 5
// becomes 4.5 to 5.5, and 0 to 0 becomes -1 to 1.
void widen(double& lo, double& hi) {
    if (hi <= lo || !std::isfinite(hi - lo)) {
        const double d = lo == 0 ? 1 : 0.1 * std::fabs(lo);
        lo -= d;
        hi += d;
    }
}

// A list without numbers leaves lo at plus and hi at minus infinity; roots_figure avoids that by
// adding 0 to both of its lists, which also keeps the origin in view.
void span_of(const std::vector<double>& v, double& lo, double& hi) {
    lo = INFINITY;
    hi = -INFINITY;
    for (double d : v) {
        if (std::isnan(d)) continue;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
}

bool unit_circle_drawn(const std::vector<AnswerValue>& values) {
    return std::any_of(values.begin(), values.end(), [](const AnswerValue& v) {
        return v.meaning.find("radius") != std::string::npos || v.name == "radius";
    });
}

std::optional<std::pair<double, double>> named_complex(const std::vector<AnswerValue>& values, std::string_view name) {
    for (const AnswerValue& v : values)
        if (v.name == name) return complex_value(v.value);
    return std::nullopt;
}

}  // namespace

std::optional<FigureContent> roots_figure(SweepBudget& budget, const FigureContext& context,
                                          const std::vector<SweepPlan>& plans) {
    const SweepInput* plan = plans.empty() ? nullptr : &plans.front();
    std::vector<std::string> names;
    for (const AnswerValue& v : context.values) {
        if (names.size() >= kMaxRoots) break;
        if (v.value.is_object() && v.value.find("re") && v.value.find("im")) names.push_back(v.name);
    }
    if (names.empty()) return std::nullopt;
    struct Root {
        std::string name;
        double re, im;
    };
    std::vector<Root> roots;
    for (const std::string& name : names) {
        for (const AnswerValue& v : context.values) {
            if (v.name != name) continue;
            if (const auto c = complex_value(v.value)) roots.push_back({name, c->first, c->second});
            break;
        }
    }

    // Traces along the first plan.
    struct Record {
        double x;
        // One slot for each entry of names, in the same order, empty where this solve gave no such
        // root, so that index k means the same root in each record.
        std::vector<std::optional<std::pair<double, double>>> at;
    };
    std::vector<Record> records;
    if (plan) {
        const uint64_t n = points_left(budget);
        // Takes about 30 percent of the points left, but at least 9 if there are that many, and 31
        // at most: 20 left give 9, 40 give 12, 200 give 31. A result below 3 becomes 2.
        uint64_t m = std::max<uint64_t>(static_cast<uint64_t>(std::floor(0.3 * static_cast<double>(n))),
                                        std::min<uint64_t>(n, 9));
        if (m < 3) m = 2;
        m = std::min<uint64_t>(m, 31);
        const std::vector<double> xs = sweep_values(*plan, static_cast<size_t>(m));
        for (size_t i : bisection_order(xs.size())) {
            if (!budget.has_room()) break;
            const double x = xs[i];
            const std::optional<core::SolveResult> r =
                budgeted_solve(budget, with_swept_value(context.request, *plan, x));
            if (!r) continue;
            const std::vector<AnswerValue> vals = answer_values(*budget.pack, budget.key, *r);
            Record rec{x, {}};
            for (const std::string& name : names) rec.at.push_back(named_complex(vals, name));
            records.push_back(std::move(rec));
        }
        // The sweep values were visited in bisection_order, not from low to high, so the records
        // have to be put in order of x before their points are joined into a path.
        std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.x < b.x; });
    }

    const bool circle = unit_circle_drawn(context.values);
    std::vector<double> res, ims;
    for (const Record& rec : records)
        for (const auto& p : rec.at)
            if (p) res.push_back(p->first), ims.push_back(p->second);
    for (const Root& r : roots) res.push_back(r.re), ims.push_back(r.im);
    res.push_back(0);
    ims.push_back(0);
    if (circle) {
        res.push_back(-1), res.push_back(1);
        ims.push_back(-1), ims.push_back(1);
    }
    double rlo, rhi, ilo, ihi;
    span_of(res, rlo, rhi);
    span_of(ims, ilo, ihi);
    const double span = std::max(rhi - rlo, ihi - ilo);
    const double cre = (rlo + rhi) / 2;
    const double cim = (ilo + ihi) / 2;
    // Half the window height: 0.58 of the larger span leaves a margin of 8 percent of it on either
    // side. The floor keeps the height above zero when every point lies at the origin.
    const double h = std::max(span, 1e-300) * 0.58;
    double ylo = cim - h, yhi = cim + h;
    // The factor 408/234 is the plot area's width over its height, which gives both axes the same
    // units per pixel and so keeps the circle round. For the unit circle alone h is 1.16, x runs
    // over about ±2.02, and the radius is about 101 pixels along both axes.
    double xlo = cre - h * 408 / 234, xhi = cre + h * 408 / 234;
    widen(xlo, xhi);
    widen(ylo, yhi);
    const AxisScale xs{xlo, xhi, 96, 504, false};
    const AxisScale ys{ylo, yhi, 278, 44, false};
    const auto X = [&](double re) { return (re - xlo) / (xhi - xlo) * 408 + 96; };
    const auto Y = [&](double im) { return (im - ylo) / (yhi - ylo) * (-234) + 278; };

    std::string body;
    draw_axes(body, xs, ys, "Real part", "Imaginary part", context.answer_line);
    // svg_document replaces CLIPID by an id of the figure's own. The circle and the traces stay
    // inside the clipped group, while the marks and labels come after it and are not cut at the
    // frame.
    body += "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
            "<g clip-path=\"url(#CLIPID)\">";
    if (circle) {
        body += "<circle class=\"qzp-c4\" stroke-dasharray=\"5 4\" cx=\"" + fixed1(X(0)) + "\" cy=\"" + fixed1(Y(0)) +
                "\" r=\"" + fixed1(std::fabs(X(1) - X(0))) + "\"/>";
    }
    for (size_t k = 0; k < names.size(); ++k) {
        std::vector<PlotPoint> pts;
        for (const Record& rec : records)
            if (rec.at[k]) pts.push_back({true, rec.at[k]->first, rec.at[k]->second});
        const std::string d = curve_path(pts, xs, ys);
        if (!d.empty()) body += "<path class=\"" + std::string(curve_class(k % 4)) + "\" d=\"" + d + "\"/>";
    }
    body += "</g>";
    std::vector<std::string> listed;
    for (size_t i = 0; i < roots.size(); ++i) {
        const double px = X(roots[i].re);
        const double py = Y(roots[i].im);
        const std::string text = roots[i].name + " = " + complex_text(roots[i].re, roots[i].im);
        // Labels step down 16 pixels per root, the first placed 8 above its mark's centre and the
        // second 8 below, which helps to keep the texts of close roots apart.
        body += "<circle class=\"qzp-m\" cx=\"" + fixed1(px) + "\" cy=\"" + fixed1(py) + "\" r=\"6\"/>" +
                label_beside(px, py - 8 + 16 * static_cast<double>(i), 9, text, "qzp-mt", TextFace::Mono, 15);
        listed.push_back(text);
    }

    FigureContent out;
    out.title = plan ? "The roots in the complex plane as " + sweep_symbol(*plan) + " varies"
                     : "The roots in the complex plane";
    out.caption = "Your inputs give " + text::join(listed, ", ") + ".";
    if (plan) {
        const auto [lo, hi] = sweep_range(*plan);
        out.caption += " The lines trace each root as " + sweep_symbol(*plan) + " runs from " +
                       rt::format_sig_digits(lo, 4) + " to " + rt::format_sig_digits(hi, 4) +
                       " (the other inputs as entered).";
    }
    if (circle) out.caption += " Dashed: the unit circle.";
    out.body = std::move(body);
    return out;
}

std::optional<FigureContent> matrix_figure(const FigureContext& context) {
    for (const AnswerValue& v : context.values) {
        if (v.name.find("edge") != std::string::npos) continue;
        const auto m = json_matrix(v.value);
        // Passes over values that are not matrices and those of a single cell. front() is valid
        // here because json_matrix returns at least one row.
        if (!m || m->size() * m->front().size() < 2) continue;
        const size_t r = m->size();
        const size_t c = m->front().size();
        std::vector<std::string> row_labels, column_labels;
        for (size_t i = 1; i <= r; ++i) row_labels.push_back(std::to_string(i));
        for (size_t i = 1; i <= c; ++i) column_labels.push_back(std::to_string(i));
        FigureContent out;
        out.body = heat_map(*m, row_labels, column_labels, context.answer_line);
        const std::string label = v.meaning.empty() ? v.name : v.meaning;
        out.title = computed_phrase(cut_text(label, 60)) + " (" + std::to_string(r) + " x " + std::to_string(c) + ")";
        out.caption = "Each cell is one entry of " + v.name + " for your inputs (row by row; shade by size and sign).";
        return out;
    }
    return std::nullopt;
}

}  // namespace qz::figures
