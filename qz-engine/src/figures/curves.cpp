#include "figures/curves.h"

namespace qz::figures {

std::pair<double, double> sweep_range(const SweepInput& input) { return {input.value, input.value + 1}; }
std::vector<double> sweep_values(const SweepInput&, size_t) { return {}; }
std::vector<size_t> bisection_order(size_t) { return {}; }
std::optional<FigureContent> plot_over_range(SweepBudget&, const FigureContext&, const SweepInput&, size_t) {
    return std::nullopt;
}

}  // namespace qz::figures
