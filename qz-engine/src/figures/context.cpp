#include "figures/context.h"

namespace qz::figures {

std::vector<FigureInput> figure_inputs(const core::Pack&, std::string_view) { return {}; }
const FigureInput* find_figure_input(const std::vector<FigureInput>& inputs, std::string_view name) {
    for (const FigureInput& f : inputs)
        if (f.name == name) return &f;
    return nullptr;
}
std::vector<SweepInput> sweep_candidates(const core::NamedInputs&, const std::vector<FigureInput>&, const SweepBudget&) {
    return {};
}
bool names_a_node(const std::vector<std::string>&, const std::vector<FigureInput>&, const SweepInput&) { return false; }
std::optional<std::string> value_line(const AnswerValue&) { return std::nullopt; }
std::string series_name(const SeriesRef& s) { return s.name; }
std::optional<std::pair<double, double>> complex_value(const json::Value&) { return std::nullopt; }
std::string complex_text(double, double) { return {}; }
std::vector<SeriesRef> context_series(const std::vector<AnswerValue>&, std::string_view) { return {}; }
std::optional<std::string> context_text_output(const std::vector<AnswerValue>&) { return std::nullopt; }
std::string context_answer_line(const std::vector<AnswerValue>&, std::string_view, const std::vector<SeriesRef>&) {
    return {};
}
ProbeTargets probe_targets(const FigureContext&) { return {}; }
std::vector<SweepPlan> sweep_plans(SweepBudget&, const FigureContext&, const std::vector<SweepInput>&,
                                   const ProbeTargets&) {
    return {};
}

}  // namespace qz::figures
