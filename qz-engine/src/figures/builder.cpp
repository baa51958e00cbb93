// Figure builder; see builder.h.
#include "figures/builder.h"

#include <algorithm>
#include <cmath>

#include "figures/answer.h"
#include "figures/bars.h"
#include "figures/context.h"
#include "figures/curves.h"
#include "figures/kinds.h"
#include "figures/lists.h"

namespace qz::figures {

namespace {

constexpr size_t kCaptionInputs = 8;
constexpr size_t kCaptionValueChars = 28;

// " Your inputs: a = 1, b = (list)." for the first 8 request inputs; empty
// without inputs.
std::string caption_suffix(const core::NamedInputs& request) {
    if (request.empty()) return {};
    std::string out = " Your inputs: ";
    const size_t n = std::min(request.size(), kCaptionInputs);
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) out += ", ";
        const std::optional<std::string> text = input_text(request[i].second);
        out += request[i].first;
        out += " = ";
        out += text ? cut_text(*text, kCaptionValueChars) : std::string("(list)");
    }
    out += ".";
    return out;
}

// A procedure's primary output wins, even if its name is empty; the solved-for name is used only
// when the key has no procedure. An empty result means neither exists.
std::string primary_name(const core::Pack& pack, std::string_view key, const core::SolveResult& answer) {
    if (const core::Procedure* proc = core::find_procedure(pack.procedures, key)) return proc->primary;
    if (answer.solved_for) return *answer.solved_for;
    return {};
}

}  // namespace

std::string figure_caption_suffix(const core::NamedInputs& request) { return caption_suffix(request); }

// Settles the base answer, collects the context, plans the sweeps and then emits figures in order
// of priority. The order matters: all stages draw on one budget, so an earlier figure can leave
// too few solves for a later one, and the last stages depend on how many figures exist. Without a
// solved base answer or any values the result is empty.
std::vector<Figure> build_figures(const core::Pack& pack, std::string_view key, const core::NamedInputs& request,
                                  std::optional<double> ms, const std::optional<std::string>& target,
                                  std::optional<uint64_t> budget_cap, const std::optional<CachedAnswer>& cached,
                                  BudgetSeams seams) {
    SweepBudget budget = SweepBudget::create(ms, budget_cap, &pack, std::string(key), target, std::move(seams));

    // The base answer: the compute step's own when it was solved, else one
    // solve here.
    core::SolveResult base;
    if (cached && cached->first.outcome == core::Outcome::Solved) {
        // Seeding makes the step budget known from the start, so even the first sweep solve runs
        // under a limit.
        budget.seed(cached->second);
        base = core::clone_solve_result(cached->first);
    } else {
        std::optional<core::SolveResult> solved = budgeted_solve(budget, request);
        if (!solved) return {};
        base = std::move(*solved);
    }

    FigureContext context;
    context.values = answer_values(pack, key, base);
    if (context.values.empty()) return {};
    context.primary = primary_name(pack, key, base);
    // These assignments build on each other: the series need the values and the primary name, and
    // the answer line needs all three.
    context.series = context_series(context.values, context.primary);
    context.text_output = context_text_output(context.values);
    context.answer_line = context_answer_line(context.values, context.primary, context.series);
    context.inputs = figure_inputs(pack, key);
    context.request = request;
    const std::string slug = slug_base(key);
    const std::string suffix = caption_suffix(request);

    const std::vector<SweepInput> candidates = sweep_candidates(request, context.inputs, budget);
    std::vector<SweepPlan> plans = sweep_plans(budget, context, candidates, probe_targets(context));
    // Planning works with the same budget and may use it up; plans that can no longer be solved
    // are dropped so that the later stages don't try them.
    if (!budget.has_room()) plans.clear();

    std::vector<Figure> figures;
    const auto emit = [&](const std::optional<FigureContent>& content) {
        svg_document(suffix, slug, figures, content);
    };

    // Curves of the best plan.
    size_t curves = 0;
    bool first_curve = false;
    if (!plans.empty()) {
        const uint64_t n = points_left(budget);
        // The first curve takes two fifths of the affordable solves, at least 9 if there are that
        // many, and at most 41: 100 left give 40 points, 15 give 9, 5 give 5 and 200 give 41.
        const uint64_t points = std::min<uint64_t>(std::max<uint64_t>(n * 2 / 5, std::min<uint64_t>(n, 9)), 41);
        const std::optional<FigureContent> c = plot_over_range(budget, context, plans[0], points);
        // Remembered because the later curve stage starts at the second plan after a success, but
        // tries the best plan again after a failure.
        first_curve = c.has_value();
        if (first_curve) ++curves;
        emit(c);
    }

    if (!context.series.empty()) emit(per_choice_figure(budget, context));
    emit(table_figure(budget, context));
    for (const FigureContent& c : bar_figure(budget, context)) emit(c);

    // Of these seven, the first two that draw something.
    {
        // The list order is the order of preference. All seven are built before two are taken, so
        // whatever roots_figure spends is gone even when its figure is not used.
        std::vector<std::optional<FigureContent>> found;
        found.push_back(network_figure(context));
        found.push_back(plane_figure(context));
        found.push_back(roots_figure(budget, context, plans));
        found.push_back(computed_value_figure(context));
        found.push_back(matrix_figure(context));
        found.push_back(named_values_figure(context, 2));
        found.push_back(letter_shift_figure(context));
        size_t taken = 0;
        for (const std::optional<FigureContent>& c : found) {
            if (!c || taken == 2) continue;
            emit(c);
            ++taken;
        }
    }

    // The grid needs two scalar inputs that are not held as text, and a first plan that names a
    // text output.
    if (plans.size() >= 2 && plans[0].kind == SweepInput::Kind::Scalar && plans[1].kind == SweepInput::Kind::Scalar &&
        !plans[0].text && !plans[1].text && plans[0].text_output)
        emit(grid_figure(budget, context, plans[0], plans[1]));

    // Further curves while fewer were drawn than there are plans.
    if (curves < plans.size()) {
        // Three figures are enough to skip further curves. The fallbacks below need fewer than
        // two, so returning here loses none of them.
        if (figures.size() >= 3) return figures;
        const size_t p = first_curve ? 1 : 0;
        if (p < plans.size()) {
            const auto further_points = [&]() -> uint64_t {
                const uint64_t n = points_left(budget);
                // Takes three fifths of what is left now, with the same floor of 9: 40 give 24, 10
                // give 9. With only 4 left the result is 4, below the 5 points required for a
                // curve.
                return std::max<uint64_t>(n * 3 / 5, std::min<uint64_t>(n, 9));
            };
            uint64_t m = further_points();
            std::optional<FigureContent> c;
            if (m >= 5) {
                c = plot_over_range(budget, context, plans[p], std::min<uint64_t>(m, 29));
                emit(c);
            }
            // One more plan gets a chance when the first attempt drew nothing. The points are
            // worked out again because that attempt may have spent solves.
            if (!c && p + 1 < plans.size() && figures.size() < 3) {
                m = further_points();
                if (m >= 5) emit(plot_over_range(budget, context, plans[p + 1], std::min<uint64_t>(m, 29)));
            }
        }
    }

    // From here on each step checks the count afresh, since the one before may have added a
    // figure. The prefix figure comes first as it still needs the budget; the others work from the
    // context alone.
    if (figures.size() < 2 && !context.series.empty()) emit(prefix_figure(budget, context));

    if (figures.size() < 2) emit(values_side_by_side(context, 2));
    // Last resort for an answer that has produced nothing so far: the same two kinds are tried
    // again with 1 in place of 2.
    if (figures.empty()) emit(named_values_figure(context, 1));
    if (figures.empty()) emit(values_side_by_side(context, 1));
    return figures;
}

}  // namespace qz::figures
