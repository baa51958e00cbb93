// Answers over a grid of two inputs: the short text output of the answer
// recomputed for combinations of two swept inputs around the user's values,
// one coloured cell per answered combination, the user's combination ringed.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/explain.h"
#include "figures/answer.h"
#include "figures/curves.h"
#include "figures/kinds.h"
#include "figures/plot.h"
#include "figures/svg.h"
#include "text/count.h"

namespace qz::figures {

namespace {

// The largest number of values per input; its square is the cap of 121 cells used when the side is
// chosen in grid_figure.
constexpr size_t kMaxGridSide = 11;
constexpr size_t kMinGridSide = 5;
constexpr size_t kMaxTexts = 4;
constexpr size_t kMinCells = 8;

// The value range one axis covers, padding included.
struct Axis {
    double lo, hi;
};

// Expects a non-empty list in ascending order. Values from 0 to 10 give -0.6 to 10.6. A single
// value has no width, and the mappings in grid_figure divide by the width, so it is widened first:
// 5 becomes 4.5 to 5.5 and, with padding, 4.44 to 5.56; 0 is widened to -1 to 1.
Axis axis_range(const std::vector<double>& values) {
    const double s = values.front();
    const double u = values.back();
    double lo = s, hi = u;
    if (s >= u || !std::isfinite(u - s)) {
        const double w = s == 0 ? 1 : 0.1 * std::fabs(s);
        lo = s - w;
        hi = u + w;
    }
    const double pad = 0.06 * (hi - lo);
    return {lo - pad, hi + pad};
}

// The value edges of cell i: halfway to the neighbours, half a gap beyond the ends.
std::pair<double, double> cell_edges(const std::vector<double>& v, size_t i) {
    // The list must not be empty, or this subtraction wraps around. For the values 0, 1, 3 the
    // cells run from -0.5 to 0.5, from 0.5 to 2 and from 2 to 4, so neighbours share an edge even
    // when the spacing is uneven.
    const size_t last = v.size() - 1;
    const double first_gap = v.size() > 1 ? v[1] - v[0] : 0;
    const double last_gap = v.size() > 1 ? v[last] - v[last - 1] : 0;
    const double lo = i == 0 ? v[0] - first_gap / 2 : (v[i - 1] + v[i]) / 2;
    const double hi = i == last ? v[last] + last_gap / 2 : (v[i] + v[i + 1]) / 2;
    return {lo, hi};
}

}  // namespace

std::optional<FigureContent> grid_figure(SweepBudget& budget, const FigureContext& context, const SweepInput& a,
                                         const SweepInput& b) {
    const uint64_t r = points_left(budget);
    // Takes 60 % of the points left, but at least 25 while that many remain, and the side is the
    // whole root of that. 100 points give 60 and a side of 7; 30 points give 25 and a side of 5;
    // 20 points give a side of 4, which is too small, so there is no figure.
    const uint64_t c = std::max<uint64_t>(static_cast<uint64_t>(std::floor(0.6 * static_cast<double>(r))),
                                          std::min<uint64_t>(r, 25));
    const size_t J = static_cast<size_t>(std::floor(std::sqrt(static_cast<double>(std::min<uint64_t>(c, 121)))));
    if (J < kMinGridSide) return std::nullopt;
    const size_t m = std::min(J, kMaxGridSide);
    const std::vector<double> xs = pick_evenly(sweep_values(a, m - 1), m);
    const std::vector<double> ys = pick_evenly(sweep_values(b, m - 1), m);
    // axis_range and cell_edges read the first and last values, so neither list may be empty from
    // here on.
    if (xs.empty() || ys.empty()) return std::nullopt;

    // Positions in xs, ys and texts. The text index also picks the swatch, for the cell and for
    // its legend entry alike.
    struct Cell {
        size_t column, row, text;
    };
    std::vector<Cell> cells;
    std::vector<std::string> texts;
    for (size_t row = 0; row < ys.size(); ++row) {
        for (size_t column = 0; column < xs.size(); ++column) {
            const core::NamedInputs inputs =
                with_swept_value(with_swept_value(context.request, a, xs[column]), b, ys[row]);
            const std::optional<core::SolveResult> answer = budgeted_solve(budget, inputs);
            // A combination without an answer or without a short text adds no cell and stays blank
            // in the drawing.
            if (!answer) continue;
            const std::optional<std::string> t =
                named_short_text(answer_values(*budget.pack, budget.key, *answer), a.text_output);
            if (!t) continue;
            auto it = std::find(texts.begin(), texts.end(), *t);
            if (it == texts.end()) {
                // A fifth distinct text abandons the whole figure instead of merging or dropping
                // texts. The list is therefore never longer than four, and the linear search above
                // stays cheap.
                if (texts.size() >= kMaxTexts) return std::nullopt;
                texts.push_back(*t);
                it = texts.end() - 1;
            }
            cells.push_back({column, row, static_cast<size_t>(it - texts.begin())});
        }
    }
    // With a single text every cell would have the same colour and the map would show nothing.
    if (texts.size() < 2 || cells.size() < kMinCells) return std::nullopt;

    const Axis ax = axis_range(xs);
    const Axis ay = axis_range(ys);
    // X spans 96 to 504 and Y runs from 278 up to 44, because SVG coordinates grow downwards. The
    // same four numbers appear in the clamping of the cells and in the AxisScale values below;
    // they must change together.
    const auto X = [&](double x) { return 96 + (x - ax.lo) / (ax.hi - ax.lo) * 408; };
    const auto Y = [&](double y) { return 278 - (y - ay.lo) / (ay.hi - ay.lo) * 234; };

    std::string body;
    for (const Cell& cell : cells) {
        const auto [x_lo, x_hi] = cell_edges(xs, cell.column);
        const auto [y_lo, y_hi] = cell_edges(ys, cell.row);
        // Half a gap can reach past the 6 % padding: for values 0 to 4 in steps of 1 the first
        // cell starts at -0.5 but the axis at -0.24. Clamping keeps the outer cells inside the
        // plot area.
        const double left = std::max(X(x_lo), 96.0);
        const double right = std::min(X(x_hi), 504.0);
        const double top = std::max(Y(y_hi), 44.0);
        const double bottom = std::min(Y(y_lo), 278.0);
        // Written as a negation so that a NaN size is skipped as well as an empty or negative one.
        if (!(right - left > 0) || !(bottom - top > 0)) continue;
        body += "<rect class=\"" + std::string(swatch_class(cell.text)) + "\" x=\"" + fixed1(left) + "\" y=\"" +
                fixed1(top) + "\" width=\"" + fixed1(right - left) + "\" height=\"" + fixed1(bottom - top) + "\"/>";
    }
    draw_axes(body, AxisScale{ax.lo, ax.hi, 96, 504, false}, AxisScale{ay.lo, ay.hi, 278, 44, false},
              sweep_axis_label(a), sweep_axis_label(b), context.answer_line);
    // The marker uses the exact input values, not the centre of the nearest cell, and is added
    // after the cells so that it lies on top of them.
    const std::string rx = fixed1(X(a.value));
    const std::string ry = fixed1(Y(b.value));
    body += "<circle class=\"qzp-k\" cx=\"" + rx + "\" cy=\"" + ry + "\" r=\"8\"/><circle class=\"qzp-m\" cx=\"" + rx +
            "\" cy=\"" + ry + "\" r=\"4\"/>";
    std::vector<std::pair<std::string, std::string>> legend;
    for (size_t k = 0; k < texts.size(); ++k) legend.emplace_back(texts[k], std::string(swatch_class(k)));
    draw_legend(body, legend);

    const std::string output_label = value_label(context.values, a.text_output.value_or(""));
    FigureContent out;
    out.title = cut_text(capitalize_first(output_label), 50) + " over " + sweep_symbol(a) + " and " + sweep_symbol(b);
    const bool one_cell = text::takes_singular(static_cast<double>(cells.size()));
    // The first number counts the cells that got a text, the product counts all combinations
    // tried, so the two differ when some cells are blank.
    out.caption = capitalize_first(output_label) + " for " + std::to_string(cells.size()) + " (" +
                  std::to_string(xs.size()) + " x " + std::to_string(ys.size()) + ") " +
                  (one_cell ? "combination" : "combinations") + " of " +
                  sweep_symbol(a) + " and " + sweep_symbol(b) +
                  " around your inputs (the other inputs as entered); the ring marks your inputs, which give " +
                  named_short_text(context.values, a.text_output).value_or("") + ". Blank cells admit no answer.";
    out.body = std::move(body);
    return out;
}

}  // namespace qz::figures
