// Exact quadratic optimisation: the optimum of a one-variable quadratic, the
// quadratic-model toolkit (f(x) = 1/2 x^T Q x + c^T x with a symmetric
// positive definite Q of order 1 to 10), the unconstrained and the
// equality-constrained quadratic programs, one steepest-descent step, and the
// critical point of a two-variable quadratic. The procedures compute in exact
// fractions and round only their outputs; the checks recompute in floating
// point from the inputs as the request gave them.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "kit/flt.h"
#include "kit/num.h"
#include "procedure.h"

namespace qz::opt {

using NumMatrix = std::vector<std::vector<kit::Num>>;
using NumVector = std::vector<kit::Num>;

// The Hessian from the input: square, 1 to 10 rows, every entry made exact,
// symmetric, positive definite (all pivots of symmetric elimination > 0).
// Throws the Value errors "<label> must be a square matrix (at most 10 x 10)",
// an entry's exact-conversion message, "<label> must be symmetric" and
// "<label> must be positive definite (otherwise there is no unique minimum)",
// tested in that order.
NumMatrix read_spd_matrix(const rt::Value& Q, std::string_view label);

// 1/2 x^T Q x + c^T x over the leading len(x) x len(x) block of Q; exact for
// exact arguments.
kit::Num quadratic_value(const NumMatrix& Q, const NumVector& c, const NumVector& x);

// The largest |(Q x + c + e)_i| in floating point divided by
// max(1, |Q_ij|, |c_i|) * max(1, |x_j|); Q and c as the input gave them, e
// empty for no extra term.
kit::Flt stationarity_residual(const rt::Value& Q, const rt::Value& c, std::span<const kit::Flt> x,
                               std::span<const kit::Flt> e);

// Solves K s = (-c, b) exactly: x first, then the multipliers. A singular K
// throws the solver's Value error "the system is singular".
NumVector solve_kkt_system(const NumMatrix& K, const NumVector& c, const NumVector& b);

// Bodies.
rt::PyResult quadratic_optimum(std::span<const rt::Value> args);             // a, b, c, goal
rt::PyResult unconstrained_quadratic_min(std::span<const rt::Value> args);   // Q, c
rt::PyResult equality_constrained_qp(std::span<const rt::Value> args);       // Q, c, A, b
rt::PyResult steepest_descent_step(std::span<const rt::Value> args);         // Q, c, x0
rt::PyResult critical_point_two_variables(std::span<const rt::Value> args);  // a, b, c, d, e, f0

// Checks.
rt::PyResult check_quadratic_optimum(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_unconstrained_quadratic_min(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_equality_constrained_qp(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_steepest_descent_step(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_critical_point_two_variables(const rt::Value& inputs, const rt::Value& result);

}  // namespace qz::opt
