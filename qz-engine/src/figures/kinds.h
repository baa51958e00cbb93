// The kinds of figure that read special shapes of inputs and answers: grids
// of two inputs, truth tables, genotypes, networks, points in the plane,
// complex roots, matrix heat maps and text inputs.
#pragma once

#include <optional>
#include <vector>

#include "figures/budget.h"
#include "figures/context.h"
#include "figures/svg.h"

namespace qz::figures {

// A text output mapped over a grid of two swept inputs.
std::optional<FigureContent> grid_figure(SweepBudget& budget, const FigureContext& context, const SweepInput& a,
                                         const SweepInput& b);
// Truth tables or Karnaugh maps of logic-formula and assignment inputs.
std::optional<FigureContent> table_figure(SweepBudget& budget, const FigureContext& context);
// Genotype bars and the map of the first gene: 0 to 2 contents.
std::vector<FigureContent> bar_figure(SweepBudget& budget, const FigureContext& context);
// Edge lists of the inputs or a network in the answer.
std::optional<FigureContent> network_figure(const FigureContext& context);
// Point sets and vectors in the plane.
std::optional<FigureContent> plane_figure(const FigureContext& context);
// Complex answer values, traced over the first plan when there is one.
std::optional<FigureContent> roots_figure(SweepBudget& budget, const FigureContext& context,
                                          const std::vector<SweepPlan>& plans);
// A matrix answer value as a heat map.
std::optional<FigureContent> matrix_figure(const FigureContext& context);
// How far each letter of a text input moves in a text answer.
std::optional<FigureContent> letter_shift_figure(const FigureContext& context);
// The answer for growing prefixes of text inputs.
std::optional<FigureContent> prefix_figure(SweepBudget& budget, const FigureContext& context);

}  // namespace qz::figures
