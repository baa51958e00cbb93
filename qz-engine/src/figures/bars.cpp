#include "figures/bars.h"

namespace qz::figures {

std::string bar_chart(const std::vector<std::string>&, const std::vector<BarSeries>&, const std::vector<size_t>&,
                      std::string_view, std::string_view, std::string_view) {
    return {};
}
std::string choice_bars(const std::vector<std::string>&, const std::vector<std::optional<double>>&,
                        std::optional<size_t>, std::string_view, std::string_view, std::string_view) {
    return {};
}
std::vector<std::string> choice_value_lines(const std::vector<std::string>&, const std::vector<std::optional<double>>&) {
    return {};
}
std::optional<FigureContent> per_choice_figure(SweepBudget&, const FigureContext&) { return std::nullopt; }

}  // namespace qz::figures
