// Kinds not drawn yet: each has nothing to draw.
#include "figures/kinds.h"

namespace qz::figures {

// Provides figure functions that ignore their arguments and report that there is nothing to draw,
// which a caller receives as an ordinary empty result. Those returning an optional give nullopt,
// bar_figure gives an empty vector because its result type is a list, and a passed SweepBudget is
// left untouched.
std::optional<FigureContent> grid_figure(SweepBudget&, const FigureContext&, const SweepInput&, const SweepInput&) {
    return std::nullopt;
}
std::optional<FigureContent> table_figure(SweepBudget&, const FigureContext&) { return std::nullopt; }
std::vector<FigureContent> bar_figure(SweepBudget&, const FigureContext&) { return {}; }
std::optional<FigureContent> network_figure(const FigureContext&) { return std::nullopt; }
std::optional<FigureContent> plane_figure(const FigureContext&) { return std::nullopt; }
std::optional<FigureContent> roots_figure(SweepBudget&, const FigureContext&, const std::vector<SweepPlan>&) {
    return std::nullopt;
}
std::optional<FigureContent> matrix_figure(const FigureContext&) { return std::nullopt; }
std::optional<FigureContent> letter_shift_figure(const FigureContext&) { return std::nullopt; }
std::optional<FigureContent> prefix_figure(SweepBudget&, const FigureContext&) { return std::nullopt; }

}  // namespace qz::figures
