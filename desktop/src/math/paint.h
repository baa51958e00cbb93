// Painting of laid-out boxes with the toolkit's painter.
#pragma once

#include <cstdint>
#include <vector>

#include "math/box.h"

struct ImDrawList;

namespace qz::desktop {

// One shape per item, in order, every position moved by the origin (the
// screen position of the box's baseline start). Glyph runs keep the colour
// they were laid out with; rules, paths, dots and rings take `colour`
// (packed as the toolkit's ImU32).
void paint_formula(ImDrawList& painter, const std::vector<MathItem>& items, uint32_t colour, float origin_x,
                   float origin_y);

}  // namespace qz::desktop
