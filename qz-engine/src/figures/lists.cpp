#include "figures/lists.h"

namespace qz::figures {

std::string computed_phrase(std::string_view text) { return std::string(text); }
std::optional<FigureContent> computed_value_figure(const FigureContext&) { return std::nullopt; }
std::optional<FigureContent> named_values_figure(const FigureContext&, size_t) { return std::nullopt; }
std::optional<FigureContent> values_side_by_side(const FigureContext&, size_t) { return std::nullopt; }

}  // namespace qz::figures
