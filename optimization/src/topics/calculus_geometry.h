// Three classic geometric optima: the closed can of least surface for a
// volume (floating point, one Newton step on the closed form), the largest
// rectangle for a length of fence on four sides or three beside a wall
// (exact fractions of the decimal input), and the open box of largest volume
// cut from a sheet (closed form in floating point). Each check tests the
// optimality condition and the identities that define the outputs.
#pragma once

#include <span>

#include "procedure.h"

namespace qz::opt {

rt::PyResult can_min_surface(std::span<const rt::Value> args);      // V
rt::PyResult fence_max_area(std::span<const rt::Value> args);       // L, wall
rt::PyResult open_box_max_volume(std::span<const rt::Value> args);  // L, W

rt::PyResult check_can_min_surface(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_fence_max_area(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_open_box_max_volume(const rt::Value& inputs, const rt::Value& result);

}  // namespace qz::opt
