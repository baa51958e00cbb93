// Figures of the answer's own values: lists of numbers, objects of named
// numbers, and plain values of one unit side by side.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "figures/context.h"
#include "figures/svg.h"

namespace qz::figures {

// "The optimal cost" -> "The optimal cost, as computed";
// "Order quantities" -> "The computed order quantities".
std::string computed_phrase(std::string_view text);

std::optional<FigureContent> computed_value_figure(const FigureContext& context);
std::optional<FigureContent> named_values_figure(const FigureContext& context, size_t min_values);
std::optional<FigureContent> values_side_by_side(const FigureContext& context, size_t min_values);

}  // namespace qz::figures
