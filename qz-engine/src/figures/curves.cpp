// Curves over one input; see curves.h.
#include "figures/curves.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "core/explain.h"
#include "figures/plot.h"
#include "text/count.h"

namespace qz::figures {

namespace {

// Draws how an answer changes while one input moves and the others stay as entered. The input's
// sweep settings give a list of values, or a walk outward from the user's own value; each is
// solved under the shared budget and stored as a point, a gap or a skipped value. If answers cover
// too little of a continuous range, a second pass looks closer there. The points are then sorted
// by x, trimmed to the answered part and turned into curves, shaded bands, labels and a caption.
// Too few answers, or nothing that varies, gives no figure.
constexpr size_t kMaxExplicit = 64;
// The farthest distance, in steps of 1 to either side, that a walk tries; it bounds the loop when
// hardly any neighbour has an answer.
constexpr size_t kWalkReach = 400;
constexpr size_t kWalkAnswers = 15;

// A relative tolerance: 50 gives 5e-11, enough to absorb rounding in computed sweep values. The
// floor keeps it above zero for v = 0, where in practice only 0 itself matches.
double tol(double v) { return std::max(std::fabs(v), 1e-300) * 1e-12; }

bool shows_unit(std::string_view unit) { return !unit.empty() && unit != "1"; }

// The reading of the answer at one x, with one slot in values per entry of the input's series, in
// the same order. Empty slots and no text mean that x has no answer.
struct SweepPoint {
    std::vector<std::optional<double>> values;
    double x = 0;
    std::optional<std::string> text;

    bool answered() const {
        return text || std::any_of(values.begin(), values.end(), [](const auto& v) { return v.has_value(); });
    }
};

// Collects the points of one sweep. It holds references to the budget, context and input, which
// must outlive it. Points are stored in the order visited, so sort() must run before anything
// relies on neighbours.
struct Sweep {
    SweepBudget& budget;
    const FigureContext& context;
    const SweepInput& input;
    std::vector<SweepPoint> points;
    std::vector<double> skipped;

    SweepPoint read(const std::vector<AnswerValue>& values, double x) const {
        SweepPoint p;
        p.x = x;
        for (const SeriesRef& s : input.series) p.values.push_back(has_finite_value(values, s));
        p.text = named_short_text(values, input.text_output);
        return p;
    }

    // One sweep value: the user's own answer at x0, else a budgeted solve.
    // Returns whether a solve was made.
    bool visit(double x) {
        const auto same = [x](const SweepPoint& p) { return p.x == x; };
        // An x already tried is ignored, which lets a second pass overlap the first without paying
        // twice. The comparison is exact; closeness matters only to the user's own value below.
        if (std::any_of(points.begin(), points.end(), same)) return false;
        if (std::find(skipped.begin(), skipped.end(), x) != skipped.end()) return false;
        // Near the user's value the answer already in the context is read, so this point costs no
        // budget and agrees with the answer shown.
        if (std::fabs(x - input.value) <= tol(input.value)) {
            points.push_back(read(context.values, x));
            return false;
        }
        // Without room the x is recorded nowhere, so it is neither drawn as a gap nor counted in
        // the caption.
        if (!budget.has_room()) return false;
        const std::optional<core::SolveResult> r = budgeted_solve(budget, with_swept_value(context.request, input, x));
        if (r) {
            // A failed solve has two meanings. If the budget is marked exhausted, x goes to
            // skipped, which the caption reports as too slow. Otherwise the inputs have no answer
            // there, and a point with empty values is kept so that the curve shows a gap.
            points.push_back(read(answer_values(*budget.pack, budget.key, *r), x));
        } else if (budget.exhausted) {
            skipped.push_back(x);
        } else {
            SweepPoint p;
            p.x = x;
            p.values.assign(input.series.size(), std::nullopt);
            points.push_back(std::move(p));
        }
        // A failed solve counts as well; the walk uses this result to limit its work.
        return true;
    }

    void run(const std::vector<double>& xs) {
        // Visiting ends first and then midpoints means that a budget running out halfway leaves
        // points spread over the whole range and not bunched at its start.
        for (size_t i : bisection_order(xs.size())) visit(xs[i]);
        sort();
    }

    void sort() {
        std::stable_sort(points.begin(), points.end(), [](const SweepPoint& a, const SweepPoint& b) { return a.x < b.x; });
    }

    size_t answered() const {
        return static_cast<size_t>(std::count_if(points.begin(), points.end(), [](const auto& p) { return p.answered(); }));
    }
};

std::string series_text(const SeriesRef& ref) {
    if (!ref.index) return ref.name;
    return ref.name + "[" + std::to_string(*ref.index + 1) + "]";
}

}  // namespace

// The first matching setting decides the width, in the order step, logarithmic, wide, integer,
// plain; declared bounds then cut it. A logarithmic input at 0 or below falls through to the later
// cases, as a ratio has no meaning there.
std::pair<double, double> sweep_range(const SweepInput& input) {
    const double v = input.value;
    double lo = 0, hi = 0;
    if (input.step) {
        lo = v - 8 * *input.step;
        hi = v + 8 * *input.step;
    } else if (input.logarithmic && v > 0) {
        // A factor of ten either way: 5 gives 0.5 to 50.
        lo = v / 10;
        hi = v * 10;
    } else if (input.wide) {
        // Twice the size of the value to each side, so the range crosses zero: 5 gives -5 to 15,
        // and 0 gives -3 to 3.
        const double w = v == 0 ? 3 : 2 * std::fabs(v);
        lo = v - w;
        hi = v + w;
    } else if (input.integer && v >= 10) {
        lo = v - 20;
        hi = v + 20;
    } else if (input.integer) {
        // At least 4 to each side, so small numbers still get several whole values. For 3,
        // ceil(2.25) = 3 is raised to 4 and the range is 0 to 7, since a non-negative value is not
        // taken below zero.
        const double w = std::max(std::ceil(0.75 * std::fabs(v)), 4.0);
        hi = v + w;
        lo = v < 0 ? v - w : std::max(v - w, 0.0);
    } else if (v != 0) {
        // Taking min and max keeps the ends in order for negative values: 4 gives 1 to 7, and -4
        // gives -7 to -1.
        lo = std::min(0.25 * v, 1.75 * v);
        hi = std::max(0.25 * v, 1.75 * v);
    } else {
        lo = -1;
        hi = 1;
    }
    if (input.has_min && !std::isnan(input.min)) lo = std::max(lo, input.min);
    if (input.has_max && !std::isnan(input.max)) hi = std::min(hi, input.max);
    // Cutting can leave a single point or nothing. With both bounds at 2 the range becomes 2 to 3,
    // or 2 to 6 for whole numbers, so callers can rely on a positive width.
    if (!(lo < hi)) hi = lo + (input.integer ? 4 : 1);
    return {lo, hi};
}

// Lists the values to solve, with the user's own among them, so the result can hold one more than
// `count`. Explicit values replace the computed range altogether.
std::vector<double> sweep_values(const SweepInput& input, size_t count) {
    std::vector<double> xs;
    if (input.explicit_values) {
        for (double x : *input.explicit_values) {
            if (xs.size() >= kMaxExplicit) break;
            if (std::isfinite(x)) xs.push_back(x);
        }
    } else {
        const auto [lo, hi] = sweep_range(input);
        if (input.step) {
            const double step = *input.step;
            // Steps are counted from the user's value outward: 9 gives 4 to each side, hence 9
            // values, and 16 or more gives 8, the reach that sweep_range allows. Steps beyond a
            // declared bound are left out.
            const long h = count <= 1 ? 1 : count < 16 ? static_cast<long>(count / 2) : 8;
            for (long k = -h; k <= h; ++k) {
                const double x = input.value + static_cast<double>(k) * step;
                if (lo <= x && x <= hi) xs.push_back(x);
            }
        } else if (input.integer) {
            const double m = std::trunc(hi - lo) + 1;
            // The stride is rounded up so that no more than `count` values result. For 0 to 40 and
            // 9 values, m = 41, s = ceil(41 / 9) = 5 and n = ceil(41 / 5) = 9, giving 0, 5, ...
            // 40.
            const double s = std::max(std::ceil(m / static_cast<double>(std::max<size_t>(count, 1))), 1.0);
            const double n = std::ceil(m / s);
            for (double i = 0; i < n && i < 1e6; ++i) xs.push_back(lo + i * s);
        } else if (input.logarithmic && lo > 0 && count >= 2) {
            // Equal ratios in place of equal distances: 0.5 to 50 with 3 values gives 0.5, 5 and
            // 50. Two values are the least for which count - 1 can be a divisor.
            for (size_t i = 0; i < count; ++i)
                xs.push_back(lo * std::pow(hi / lo, static_cast<double>(i) / static_cast<double>(count - 1)));
        } else if (count >= 2) {
            for (size_t i = 0; i < count; ++i)
                xs.push_back(lo + static_cast<double>(i) * (hi - lo) / static_cast<double>(count - 1));
        } else {
            xs.push_back(lo);
        }
    }
    const double v = input.value;
    // The marker needs a point at the user's value. A plain range of 1 to 7 with 4 values gives 1,
    // 3, 5, 7 and misses 4, so 4 is added and the list sorted again.
    if (std::none_of(xs.begin(), xs.end(), [&](double x) { return std::fabs(x - v) <= tol(v); })) {
        xs.push_back(v);
        std::sort(xs.begin(), xs.end());
    }
    return xs;
}

// Halves the index range breadth first: 5 gives 0, 4, 2, 1, 3. Each index appears once, so the
// result is a full permutation of the list.
std::vector<size_t> bisection_order(size_t count) {
    std::vector<size_t> order;
    if (count == 0) return order;
    order.push_back(0);
    if (count == 1) return order;
    order.push_back(count - 1);
    std::deque<std::pair<size_t, size_t>> queue{{0, count - 1}};
    while (!queue.empty()) {
        const auto [a, b] = queue.front();
        queue.pop_front();
        const size_t m = (a + b) / 2;
        // Neighbouring indices have no midpoint between them; dropping the pair here is what ends
        // the loop.
        if (m == a || m == b) continue;
        order.push_back(m);
        queue.emplace_back(a, m);
        queue.emplace_back(m, b);
    }
    return order;
}

// Needs at least one series or a text output to follow. `n` is the number of values asked for; a
// walk uses it only to set its limit on solves.
std::optional<FigureContent> plot_over_range(SweepBudget& budget, const FigureContext& context,
                                             const SweepInput& input, size_t n) {
    if (input.series.empty() && !input.text_output) return std::nullopt;
    const double x0 = input.value;
    Sweep sweep{budget, context, input, {}, {}};

    if (input.walk) {
        // The user's own point comes first: it costs no solve, and it keeps a point at x0 whatever
        // the walk finds.
        sweep.visit(x0);
        // The walk may try many values that have no answer, so its limit is well above n: for n up
        // to 24 it is 96 solves.
        const size_t cap = 4 * std::max<size_t>(n, 24);
        size_t solves = 0;
        bool stop = false;
        for (size_t k = 1; k <= kWalkReach && !stop; ++k) {
            for (const double x : {x0 - static_cast<double>(k), x0 + static_cast<double>(k)}) {
                // Checked before each value and not once per distance, so the walk can stop
                // between the lower and the upper neighbour. The user's point counts as an answer,
                // so the walk ends at 16 answered points.
                if (sweep.answered() > kWalkAnswers || solves >= cap || !budget.has_room()) {
                    stop = true;
                    break;
                }
                if ((input.has_min && x < input.min) || (input.has_max && x > input.max)) continue;
                if (sweep.visit(x)) ++solves;
            }
        }
        sweep.sort();
    } else {
        sweep.run(sweep_values(input, std::max<size_t>(n, 3)));
    }

    // One refinement where only part of the range has answers.
    const bool continuous = !input.step && !input.integer && !input.explicit_values;
    const size_t answered = sweep.answered();
    // Refines when fewer than half of the points have answers but at least one does. With under 8
    // points left, a second pass would add too little.
    if (continuous && answered >= 1 && answered * 2 < sweep.points.size() && points_left(budget) >= 8) {
        const auto& pts = sweep.points;
        size_t first = 0, last = 0;
        for (size_t i = 0; i < pts.size(); ++i)
            if (pts[i].answered()) {
                first = i;
                break;
            }
        for (size_t i = pts.size(); i-- > 0;)
            if (pts[i].answered()) {
                last = i;
                break;
            }
        // The interval is widened by one unanswered neighbour on each side, since the edge of the
        // answerable region lies somewhere between it and the first answer. Answers at indices 3
        // to 5 give a = 2 and b = 6.
        const size_t a = first == 0 ? 0 : first - 1;
        const size_t b = std::min(last + 1, pts.size() - 1);
        const uint64_t r = points_left(budget);
        // Half of what is left, but at least 8 and at most 25: 30 left give c = 15, and 100 give
        // 25. The loop below makes c - 1 values, strictly inside the interval.
        const uint64_t c = std::min<uint64_t>(std::max<uint64_t>(r / 2, std::min<uint64_t>(r, 8)), 25);
        // The two ends are copied as numbers, because the second run adds to and reorders the
        // points, after which a and b no longer name the same ones.
        const double xa = pts[a].x, xb = pts[b].x;
        std::vector<double> xs;
        for (uint64_t i = 1; i < c; ++i)
            xs.push_back(xa + static_cast<double>(i) * (xb - xa) / static_cast<double>(c));
        sweep.run(xs);
    }

    // Drawing.
    std::vector<const SweepPoint*> done;
    for (const SweepPoint& p : sweep.points)
        if (p.answered()) done.push_back(&p);
    const bool few_needed = input.integer || input.step;
    // Two points suffice where the values are separate steps; a continuous curve needs three. Past
    // this check `done` is not empty, which the caption's use of done.front() depends on.
    if (done.size() < (few_needed ? 2u : 3u)) return std::nullopt;

    bool any = false;
    double ymin = 0, ymax = 0;
    for (const SweepPoint* p : done)
        for (const auto& v : p->values) {
            if (!v) continue;
            if (!any) ymin = ymax = *v;
            ymin = std::min(ymin, *v);
            ymax = std::max(ymax, *v);
            any = true;
        }
    // A spread within rounding error counts as constant, measured against the largest size. No
    // numeric reading at all also counts as flat.
    const bool flat = !any || ymax - ymin <= std::max(std::fabs(ymin), std::fabs(ymax)) * 1e-12;

    std::vector<std::string> texts;
    for (const SweepPoint* p : done)
        if (p->text && std::find(texts.begin(), texts.end(), *p->text) == texts.end()) texts.push_back(*p->text);
    // Shading needs two to four different texts: one says nothing, and more than four are not
    // shaded. A flat sweep can still give a figure through these bands alone.
    const bool texts_vary = texts.size() >= 2 && texts.size() <= 4;
    if (flat && !texts_vary) return std::nullopt;

    // The axis runs over the answered points and the user's value. Unanswered points outside it
    // are dropped, while those inside stay in `kept` as gaps.
    double lo = x0, hi = x0;
    for (const SweepPoint* p : done) {
        lo = std::min(lo, p->x);
        hi = std::max(hi, p->x);
    }
    std::vector<const SweepPoint*> kept;
    for (const SweepPoint& p : sweep.points)
        if (p.x >= lo && p.x <= hi) kept.push_back(&p);

    CurvePlot plot;
    size_t drawn = 0;
    if (!flat) {
        for (size_t i = 0; i < input.series.size(); ++i) {
            PlotSeries s;
            s.label = series_text(input.series[i]);
            size_t present = 0;
            for (const SweepPoint* p : kept) {
                PlotPoint q;
                q.x = p->x;
                if (i < p->values.size() && p->values[i]) {
                    q.present = true;
                    q.y = *p->values[i];
                    ++present;
                }
                // Points without a value are added too, marked as not present, so that the plot
                // can tell a gap from two neighbouring points.
                s.points.push_back(q);
            }
            // A single reading makes no line, so such a series is left out of the plot.
            if (present >= 2) {
                plot.series.push_back(std::move(s));
                ++drawn;
            }
        }
    }
    if (texts_vary)
        for (const SweepPoint* p : kept) plot.bands.push_back(BandEntry{p->x, p->text});

    // The first reference's label of the legend, with its unit for captions.
    std::string first_label;
    std::string first_unit;
    if (!input.series.empty()) {
        first_label = series_text(input.series[0]);
        for (const AnswerValue& v : context.values)
            if (v.name == input.series[0].name) {
                first_unit = v.unit;
                break;
            }
    }
    std::string y_label;
    if (!input.series.empty() && drawn > 0) {
        if (input.series.size() == 1 || drawn == 1) {
            y_label = series_label(context.values, input.series[0]);
            // A label over 34 characters is replaced by the short name, with the unit when there
            // is one to show.
            if (char_count(y_label) > 34)
                y_label = first_label + (shows_unit(first_unit) ? " (" + first_unit + ")" : std::string());
        } else {
            y_label = !input.series[0].index && shows_unit(first_unit) ? "Value (" + first_unit + ")" : "Value";
        }
    }

    std::optional<double> y0;
    if (!input.series.empty()) y0 = has_finite_value(context.values, input.series[0]);
    // The marker needs a reading in the base answer and curves to sit on. For a flat sweep that
    // shows bands only, the label names just the user's input value.
    const bool marked = y0 && !flat;
    const std::string symbol = sweep_symbol(input);
    plot.x_label = sweep_axis_label(input);
    plot.x_min = lo;
    plot.x_max = hi;
    plot.y_label = y_label;
    if (marked) plot.marker = PlotPoint{true, x0, *y0};
    plot.marker_label = marked ? first_label + " = " + sig4(*y0) + " at " + symbol + " = " + sig4(x0)
                               : "your " + symbol + " = " + sig4(x0);
    plot.subtitle = context.answer_line;
    plot.discrete = input.integer || input.step.has_value();
    plot.logarithmic = input.logarithmic;

    std::string what;
    if (!input.series.empty() && !flat)
        what = series_label(context.values, input.series[0]);
    else if (input.text_output)
        what = value_label(context.values, *input.text_output);
    what = strip_unit_suffix(what);

    FigureContent content;
    content.body = axes_and_ticks(plot);
    content.title = capitalize_first(cut_text(what, 60)) + " as " + lower_first(cut_text(input.label, 50)) + " varies";

    // Measured again over answered points, because lo and hi also take in the user's value, which
    // may have no reading of its own.
    double amin = done.front()->x, amax = done.front()->x;
    for (const SweepPoint* p : done) {
        amin = std::min(amin, p->x);
        amax = std::max(amax, p->x);
    }
    const std::string unit_suffix = shows_unit(input.unit) ? " " + input.unit : std::string();
    std::string caption = capitalize_first(what) + " as " + symbol + " runs from " + sig4(amin) + " to " + sig4(amax) +
                          unit_suffix + ", every other input as you entered it (" +
                          text::counted(done.size(), "solution", "solutions") + ").";
    // These are the gaps inside the drawn range: with 12 kept points of which 9 are answered, the
    // caption says 3 of 12.
    const size_t unanswered = kept.size() - static_cast<size_t>(std::count_if(kept.begin(), kept.end(), [](auto* p) {
                                                 return p->answered();
                                             }));
    if (unanswered > 0)
        caption += " Values in this range where the inputs admit no answer (" + std::to_string(unanswered) + " of " +
                   std::to_string(kept.size()) + ") are left out.";
    // Skipped values are not among the points, so none is counted both here and as unanswered.
    // Those outside the drawn range go unmentioned.
    const size_t t = static_cast<size_t>(
        std::count_if(sweep.skipped.begin(), sweep.skipped.end(), [&](double x) { return x >= lo && x <= hi; }));
    if (t > 0)
        caption += " " + text::counted(t, "value", "values") + " that would take too long to compute here " +
                   (text::takes_singular(static_cast<double>(t)) ? "is" : "are") + " left out.";
    if (marked)
        caption += " Marked: your " + symbol + " = " + sig4(x0) + unit_suffix + " gives " + first_label + " = " +
                   sig4(*y0) + ".";
    if (texts_vary) {
        caption += " Shaded by " + lower_first(value_label(context.values, *input.text_output)) + ": ";
        // The texts appear in the order they are first met along the axis, since they were
        // gathered from sorted points.
        for (size_t i = 0; i < texts.size(); ++i) {
            if (i > 0) caption += ", ";
            caption += texts[i];
        }
        caption += ".";
    }
    content.caption = std::move(caption);
    return content;
}

}  // namespace qz::figures
