// What every kind of figure reads: the capability's declared inputs as the
// figures see them, the numbers of a request that a figure may move, and what
// the figures take from the base answer (what to plot, the short text output
// and the one-line statement of the answer).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/pack.h"
#include "core/records.h"
#include "figures/answer.h"
#include "figures/budget.h"
#include "json/json.h"

namespace qz::figures {

// One declared input of the capability.
struct FigureInput {
    bool has_min = false;
    double min = 0;
    bool has_max = false;
    double max = 0;
    std::optional<core::InputSpec> declaration;  // absent for quantities of relations
    std::string name;
    std::string meaning;
    std::string type;     // "number" when the declaration leaves it empty
    std::string unit;     // the base unit of its kind; empty for "number" or an unknown kind
    std::vector<std::string> choices;  // "true", "false" for a boolean

    // The meaning when there is one, else the name.
    const std::string& label() const { return meaning.empty() ? name : meaning; }
};

// What the figure builder hands to every kind; never changed by the kinds.
struct FigureContext {
    std::string primary;
    std::vector<AnswerValue> values;
    std::vector<SeriesRef> series;
    std::string answer_line;
    std::vector<FigureInput> inputs;
    std::optional<std::string> text_output;
    core::NamedInputs request;
};

// A sweep plan is a candidate input with its way of sweeping, its series and
// its text output set by probing.
using SweepPlan = SweepInput;

// ---- declared inputs and sweep candidates ----------------------------------

// One per declared input of the capability (or quantity of its relation).
std::vector<FigureInput> figure_inputs(const core::Pack& pack, std::string_view key);
// The first declared input of that name, or null.
const FigureInput* find_figure_input(const std::vector<FigureInput>& inputs, std::string_view name);

// The numbers of the request a figure may move, at most 10, best kinds first.
std::vector<SweepInput> sweep_candidates(const core::NamedInputs& request, const std::vector<FigureInput>& inputs,
                                         const SweepBudget& budget);
// True when the candidate's value names a node of the request's networks and
// its input is a number or a vector.
bool names_a_node(const std::vector<std::string>& nodes, const std::vector<FigureInput>& inputs,
                  const SweepInput& candidate);

// x with 4 significant digits, as every number of a figure's texts.
std::string sig4(double x);

// ---- reading the base answer -----------------------------------------------

std::optional<std::string> value_line(const AnswerValue& value);
std::string series_name(const SeriesRef& series);
std::optional<std::pair<double, double>> complex_value(const json::Value& value);
std::string complex_text(double re, double im);

// The context's series, text output and answer line from its values and primary.
std::vector<SeriesRef> context_series(const std::vector<AnswerValue>& values, std::string_view primary);
std::optional<std::string> context_text_output(const std::vector<AnswerValue>& values);
std::string context_answer_line(const std::vector<AnswerValue>& values, std::string_view primary,
                                const std::vector<SeriesRef>& series);

// What probing compares: the probe series and text outputs with their
// readings in the base answer.
struct ProbeTargets {
    std::vector<SeriesRef> series;
    std::vector<std::string> text_outputs;
    std::vector<std::optional<double>> base_values;
    std::vector<std::optional<std::string>> base_texts;
};
ProbeTargets probe_targets(const FigureContext& context);

// ---- plans -------------------------------------------------------------

// The candidates whose change moves the answer, best first, each with its
// way of sweeping, its series and its text output.
std::vector<SweepPlan> sweep_plans(SweepBudget& budget, const FigureContext& context,
                                   const std::vector<SweepInput>& candidates, const ProbeTargets& targets);

}  // namespace qz::figures
