// Fitting formulas to a column: the capability formula broken into lines at
// its wide spaces and shrunk, a condition shrunk. The views paint what these
// return.
#pragma once

#include <vector>

#include "json/json.h"
#include "math/box.h"

namespace qz::desktop {

// The capability formula's lines for a column `avail` wide: the whole
// formula when it fits at 21; otherwise its top row split where it holds a
// space of at least 0.99 em (the space dropped), the pieces packed greedily
// into lines joined by a space of 1 em. A root that is not a row is one line.
std::vector<json::Value> equation_lines(const LayoutContext& ctx, const json::Value& math, float avail);

// Each line laid out at 21 in display style, a line wider than `avail`
// again at the size that fits, but not below 70 % (14.7).
std::vector<MathBox> equation_boxes(const LayoutContext& ctx, const json::Value& math, float avail);

// A condition at 15.5 (not display), laid out again at the size that fits
// when it is wider than `avail`, but not below 75 % (11.625).
MathBox condition_box(const LayoutContext& ctx, const json::Value& markup, float avail);

}  // namespace qz::desktop
