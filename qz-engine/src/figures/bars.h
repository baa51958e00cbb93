// Bar charts: the body of every bar figure, and the per-choice figure that
// draws the answer for every choice of a choice or yes/no input.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "figures/budget.h"
#include "figures/context.h"
#include "figures/svg.h"

namespace qz::figures {

struct BarSeries {
    std::string name;
    std::vector<std::optional<double>> values;  // one per category; may be shorter
};

// The chart's SVG elements; empty with no categories or no present value.
std::string bar_chart(const std::vector<std::string>& categories, const std::vector<BarSeries>& series,
                      const std::vector<size_t>& highlights, std::string_view x_label, std::string_view y_label,
                      std::string_view subtitle);

std::string choice_bars(const std::vector<std::string>& categories, const std::vector<std::optional<double>>& values,
                        std::optional<size_t> highlighted, std::string_view x_label, std::string_view y_label,
                        std::string_view subtitle);
std::vector<std::string> choice_value_lines(const std::vector<std::string>& choices,
                                            const std::vector<std::optional<double>>& values);

std::optional<FigureContent> per_choice_figure(SweepBudget& budget, const FigureContext& context);

}  // namespace qz::figures
