// Sweep plans by probing: each candidate is solved at a few trial values and
// kept when the answer moves; the first set of trial values that shows a
// change decides how the candidate is swept.
#include <algorithm>
#include <cmath>

#include "figures/context.h"
#include "figures/curves.h"

namespace qz::figures {

namespace {

// Tells sweep_plans how a set's trial values are spread. Wide, Logarithmic and Walk become the
// plan's flags of those names, and Plain leaves all three false.
enum class Style : uint8_t { Plain, Wide, Logarithmic, Walk };

// One group of trial values judged together: a change at any one of them accepts the group. The
// step reaches the plan only when step_mode is set.
struct ProbeSet {
    bool step_mode = false;
    double step = 0;
    std::vector<double> values;
    Style style = Style::Plain;
};

// Compared with a relative change between 0 and 1, not with a difference in the answer's own unit.
constexpr double kMoved = 1e-9;
// Tested before a set starts and not inside it: a candidate with twelve probes behind it still
// begins the four logarithmic values and can end at sixteen.
constexpr uint64_t kProbesPerCandidate = 14;
constexpr size_t kWalkAnswers = 8;

double round_half_away(double x) { return std::round(x); }

// The order of the sets is a ranking, because sweep_plans stops at the first one that moves the
// answer. Sets placed earlier therefore win over later ones that would also show a change.
std::vector<ProbeSet> probe_sets(const SweepInput& c) {
    std::vector<ProbeSet> sets;
    const double v = c.value;
    const bool scalar = c.kind == SweepInput::Kind::Scalar;
    const bool in_text = c.text.has_value();
    if (!c.integer) {
        if (v != 0) {
            // Scaling keeps the sign of the value and closes in on it: 10 is tried at 6 and 14,
            // then 9 and 11, then 9.9 and 10.1.
            sets.push_back({false, 0, {0.6 * v, 1.4 * v}, Style::Plain});
            sets.push_back({false, 0, {0.9 * v, 1.1 * v}, Style::Plain});
            sets.push_back({false, 0, {0.99 * v, 1.01 * v}, Style::Plain});
        } else {
            // Scaling zero would give zero again, so fixed offsets on both sides are used.
            sets.push_back({false, 0, {-0.5, 0.5}, Style::Plain});
            sets.push_back({false, 0, {-0.05, 0.05}, Style::Plain});
        }
        // Holds for whole and half numbers up to 50 in size: 2.5 doubles to 5, which truncation
        // leaves alone, while 2.3 doubles to 4.6 and fails.
        if (std::fabs(v) <= 50 && 2 * v == std::trunc(2 * v) && scalar && !in_text) {
            sets.push_back({true, 0.5, {v - 0.5, v + 0.5}, Style::Plain});
            sets.push_back({true, 1, {v - 1, v + 1}, Style::Plain});
        }
        const double w = v == 0 ? 3 : 2 * std::fabs(v);
        // Reaches across zero to the other sign: 3 is tried at -3 and 9, and zero itself at -3 and
        // 3.
        sets.push_back({false, 0, {v - w, v + w}, Style::Wide});
        if (v > 0 && !in_text && !c.row_length)
            sets.push_back({false, 0, {v / 10, 10 * v, v / 3, 3 * v}, Style::Logarithmic});
        return sets;
    }
    // The lower bound of 1 keeps the two trial values apart from the input for small integers: 10
    // gives 6 and 14, while 0 gives -1 and 1 instead of 0 twice.
    const double w = std::max(round_half_away(0.4 * std::fabs(v)), 1.0);
    sets.push_back({false, 0, {v - w, v + w}, Style::Plain});
    for (double d : {1.0, 2.0, 3.0, 4.0, 6.0}) sets.push_back({false, 0, {v - d, v + d}, Style::Plain});
    if (std::fabs(v) >= 10 && scalar && !in_text) {
        ProbeSet walk;
        walk.style = Style::Walk;
        // Goes outwards in turn, nearest first, so 12 is followed by 11, 13, 10, 14 and so on.
        // Since sweep_plans cuts the walk short, this order decides which neighbours get solved.
        for (int k = 1; k <= 40; ++k) {
            walk.values.push_back(v - k);
            walk.values.push_back(v + k);
        }
        sets.push_back(std::move(walk));
    }
    return sets;
}

// The explicit values of an integer input swept with very few solves left:
// fractions of its value, largest share of the range first.
std::vector<double> fraction_values(const SweepInput& c) {
    const double v = c.value;
    const double lower = c.has_min ? c.min : 0;
    std::vector<double> out;
    for (double f : {1.0 / 2, 1.0 / 4, 3.0 / 4, 1.0 / 8, 3.0 / 8, 1.0 / 16, 7.0 / 8, 1.0 / 32}) {
        const double r = round_half_away(v * f);
        // Small values round onto each other, and duplicates would waste solves. For 16 with no
        // minimum the result is 8, 4, 12, 2, 6, 1, 14; the last fraction gives 0.5, which rounds
        // to 1 and is dropped.
        if (r >= lower && r < v && std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    }
    return out;
}

// Entries stand in the order of the targets' series and text outputs, so index i here matches
// base_values[i] and base_texts[i]. An entry is empty when that answer lacks the value.
struct Probe {
    std::vector<std::optional<double>> values;
    std::vector<std::optional<std::string>> texts;
};

}  // namespace

std::vector<SweepPlan> sweep_plans(SweepBudget& budget, const FigureContext& context,
                                   const std::vector<SweepInput>& candidates, const ProbeTargets& targets) {
    std::vector<SweepPlan> plans;
    // With nine points or fewer nothing is spent on probing: the first candidate is taken untested
    // and keeps the context's series and text output.
    if (points_left(budget) <= 9) {
        if (candidates.empty()) return plans;
        SweepPlan p = candidates.front();
        p.series = context.series;
        p.text_output = context.text_output;
        const uint64_t left = points_left(budget);
        if (p.kind == SweepInput::Kind::Scalar && p.integer && p.value >= 16 && !p.text && left <= 2) {
            p.explicit_values = fraction_values(p);
            p.logarithmic = true;
        } else if (!p.integer && p.value != 0 && left <= 5) {
            p.explicit_values = std::vector<double>{0.7 * p.value, 1.3 * p.value};
        }
        plans.push_back(std::move(p));
        return plans;
    }

    std::vector<std::pair<double, SweepPlan>> accepted;
    for (const SweepInput& candidate : candidates) {
        if (points_left(budget) < 3) break;
        const auto [lo, hi] = sweep_range(candidate);
        uint64_t probes = 0;
        for (const ProbeSet& set : probe_sets(candidate)) {
            const bool walk = set.style == Style::Walk;
            // Skips to the next set instead of leaving the loop, so a walk, which the probe limit
            // does not bind, can still be reached.
            if (points_left(budget) < 3 || (probes >= kProbesPerCandidate && !walk)) continue;
            std::vector<Probe> answered;
            for (double x : set.values) {
                if (walk) {
                    if (answered.size() >= kWalkAnswers || budget.elapsed_micros() >= kBuildMicros ||
                        points_left(budget) < 3)
                        break;
                    if ((candidate.has_min && x < candidate.min) || (candidate.has_max && x > candidate.max)) continue;
                } else if (candidate.integer && (x < lo || x > hi || x == candidate.value)) {
                    continue;
                }
                const std::optional<core::SolveResult> r =
                    budgeted_solve(budget, with_swept_value(context.request, candidate, x));
                ++probes;
                // A failed solve has used up a probe but leaves no answer, so failure by itself
                // never counts as a change.
                if (!r) continue;
                const std::vector<AnswerValue> values = answer_values(*budget.pack, budget.key, *r);
                Probe p;
                for (const SeriesRef& s : targets.series) p.values.push_back(has_finite_value(values, s));
                for (const std::string& t : targets.text_outputs) p.texts.push_back(named_short_text(values, t));
                answered.push_back(std::move(p));
            }

            // How far each probe series moved, and which text outputs changed.
            std::vector<double> terms(targets.series.size(), 0.0);
            for (size_t i = 0; i < targets.series.size(); ++i) {
                const std::optional<double>& b = targets.base_values[i];
                if (!b) continue;
                for (const Probe& p : answered) {
                    if (!p.values[i]) continue;
                    // A symmetric relative change: from 2 to 3 it is 1/5, and across a change of
                    // sign it reaches 1. The tiny addend avoids 0/0 when both values are zero.
                    const double d = std::fabs(*p.values[i] - *b) / (std::fabs(*p.values[i]) + std::fabs(*b) + 1e-300);
                    if (d > terms[i]) terms[i] = d;
                }
            }
            std::optional<size_t> changed_text;
            for (size_t k = 0; k < targets.text_outputs.size() && !changed_text; ++k)
                for (const Probe& p : answered)
                    if (p.texts[k] != targets.base_texts[k]) {
                        changed_text = k;
                        break;
                    }
            double score = terms.empty() ? 0.0 : *std::max_element(terms.begin(), terms.end());
            // Series alone score at most 1, so a changed text ranks a candidate level with or
            // above those where just numbers moved.
            if (changed_text) score += 1;
            if (!(score > kMoved)) continue;

            SweepPlan plan = candidate;
            if (set.step_mode) plan.step = set.step;
            plan.wide = set.style == Style::Wide;
            plan.logarithmic = set.style == Style::Logarithmic;
            plan.walk = walk;
            std::optional<size_t> lead;
            if (!context.series.empty())
                for (size_t i = 0; i < targets.series.size(); ++i)
                    if (targets.series[i].name == context.series[0].name &&
                        targets.series[i].index == context.series[0].index) {
                        lead = i;
                        break;
                    }
            // If the context's first series moved, all of its series are kept. Otherwise the plan
            // gets the single target that moved most, the later one on a tie, or no series when
            // just a text changed.
            if (lead && terms[*lead] > kMoved) {
                plan.series = context.series;
            } else {
                std::optional<size_t> best;
                for (size_t i = 0; i < terms.size(); ++i)
                    if (terms[i] > kMoved && (!best || terms[i] >= terms[*best])) best = i;
                plan.series.clear();
                if (best) plan.series.push_back(targets.series[*best]);
            }
            plan.text_output = changed_text ? std::optional<std::string>(targets.text_outputs[*changed_text])
                                            : context.text_output;
            accepted.emplace_back(score, std::move(plan));
            break;
        }
    }
    // Stable, so candidates with equal scores stay in the order in which they were passed in.
    std::stable_sort(accepted.begin(), accepted.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [score, plan] : accepted) plans.push_back(std::move(plan));
    return plans;
}

}  // namespace qz::figures
