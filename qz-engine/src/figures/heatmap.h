// A matrix of numbers drawn as a grid of cells: colour by sign, opacity by
// size relative to the largest entry, values written in small matrices.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qz::figures {

// The body of a heat-map figure: the rows (at least one; the column count is
// the length of the first row), a label per row and per column (missing
// labels leave their row or column unlabelled) and the subtitle line.
// Entries that are not finite are drawn as empty frames.
std::string heat_map(const std::vector<std::vector<double>>& rows, const std::vector<std::string>& row_labels,
                     const std::vector<std::string>& column_labels, std::string_view subtitle);

}  // namespace qz::figures
