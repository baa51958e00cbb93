// The dispatch rows of the topic group "Calculus and nonlinear optimisation": one per capability key,
// with its inputs in the order the capability record declares them (the
// defaults of optional inputs), its body and its check. A row without a
// body gives no answer.
#pragma once

#include "dispatch.h"

namespace qz::opt {

inline constexpr DispatchRow kCalculusRows[] = {
    make_row("quadratic_optimum", {{"a"}, {"b"}, {"c"}, {"goal", ArgDefault::Text, "optimum"}}, nullptr, nullptr),
    make_row("unconstrained_quadratic_min", {{"Q"}, {"c"}}, nullptr, nullptr),
    make_row("equality_constrained_qp", {{"Q"}, {"c"}, {"A"}, {"b"}}, nullptr, nullptr),
    make_row("steepest_descent_step", {{"Q"}, {"c"}, {"x0"}}, nullptr, nullptr),
    make_row("critical_point_two_variables", {{"a"}, {"b"}, {"c"}, {"d", ArgDefault::ZeroFloat}, {"e", ArgDefault::ZeroFloat}, {"f0", ArgDefault::ZeroFloat}}, nullptr, nullptr),
    make_row("polynomial_extrema_interval", {{"coefficients"}, {"lo"}, {"hi"}}, nullptr, nullptr),
    make_row("can_min_surface", {{"V"}}, nullptr, nullptr),
    make_row("fence_max_area", {{"L"}, {"wall", ArgDefault::False}}, nullptr, nullptr),
    make_row("open_box_max_volume", {{"L"}, {"W"}}, nullptr, nullptr),
};

}  // namespace qz::opt
