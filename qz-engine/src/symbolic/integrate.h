// Integration behind the Expr method integrate: indefinite integrals by one
// or more variables in turn and definite ones over (variable, lower, upper).
// Covered: polynomials in the variable (coefficients may be any expressions
// free of it) and terms K*sin(a*x + b), K*cos(a*x + b), K*exp(a*x + b) with
// K, a, b free of x and a not 0. No constant of integration is added.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "symbolic/expr.h"

namespace qz::sym {

// The method integrate on f with its arguments, each a variable (a Str or a
// symbol) or a Tuple (variable, lower, upper); the result expanded, as an
// Expr value. Errors, the first one ending the call:
//   Unsupported "integrate without a variable"  no arguments
//   Type "a variable is expected"               a variable that is neither
//                                               a Str nor a symbol
//   Unsupported "integrate of a non-polynomial" outside the covered forms
//   a bound's conversion error; "expansion too large" (expand.h) and the
//   budget's "work limit"
PyResult integrate_expr(const SymExprPtr& f, std::span<const Value> args);

// One indefinite integral of f by x, without constant.
rt::Result<SymExprPtr> antiderivative(const SymExprPtr& f, std::string_view x);

// The antiderivative of c0 + c1*x + ... + cn*x**n: the sum of
// (ci * 1/(i+1)) * x**(i+1); no coefficients give 0.
SymExprPtr poly_antiderivative(const std::vector<SymExprPtr>& coeffs, std::string_view x);

}  // namespace qz::sym
