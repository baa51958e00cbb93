// The dispatch rows of the topic group "Calculus and nonlinear optimisation": one per capability key,
// with its inputs in the order the capability record declares them (the
// defaults of optional inputs), its body and its check. A row without a
// body gives no answer.
#pragma once

#include "dispatch.h"
#include "topics/calculus_geometry.h"
#include "topics/calculus_polynomial.h"
#include "topics/calculus_quadratic.h"

namespace qz::opt {

inline constexpr DispatchRow kCalculusRows[] = {
    make_row("quadratic_optimum", quadratic_optimum, check_quadratic_optimum, {{"goal", ArgDefault::Text, "optimum"}}),
    make_row("unconstrained_quadratic_min", unconstrained_quadratic_min, check_unconstrained_quadratic_min),
    make_row("equality_constrained_qp", equality_constrained_qp, check_equality_constrained_qp),
    make_row("steepest_descent_step", steepest_descent_step, check_steepest_descent_step),
    make_row("critical_point_two_variables", critical_point_two_variables, check_critical_point_two_variables, {{"d", ArgDefault::ZeroFloat}, {"e", ArgDefault::ZeroFloat}, {"f0", ArgDefault::ZeroFloat}}),
    make_row("polynomial_extrema_interval", polynomial_extrema_interval, check_polynomial_extrema_interval),
    make_row("can_min_surface", can_min_surface, check_can_min_surface),
    make_row("fence_max_area", fence_max_area, check_fence_max_area, {{"wall", ArgDefault::False}}),
    make_row("open_box_max_volume", open_box_max_volume, check_open_box_max_volume),
};

}  // namespace qz::opt
