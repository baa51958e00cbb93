// Curves over one input: the range and the values of a sweep, the order in
// which they are computed, and the figure of an answer while one input runs
// over its range.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "figures/budget.h"
#include "figures/context.h"
#include "figures/svg.h"

namespace qz::figures {

std::pair<double, double> sweep_range(const SweepInput& input);
std::vector<double> sweep_values(const SweepInput& input, size_t count);
// Ends first, then midpoints breadth first.
std::vector<size_t> bisection_order(size_t count);

std::optional<FigureContent> plot_over_range(SweepBudget& budget, const FigureContext& context,
                                             const SweepInput& input, size_t n);

}  // namespace qz::figures
