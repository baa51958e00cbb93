// Substitution of symbols and the structural containment test behind the
// Expr methods subs and has.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "symbolic/expr.h"

namespace qz::sym {

// An ordered list of (variable name, replacement).
using SubsPairs = std::vector<std::pair<std::string, SymExprPtr>>;

// Every symbol replaced by the replacement of the first pair that names it,
// all at once (a replacement is not searched again, so (x->y, y->x) swaps x
// and y); changed nodes rebuilt by the canonical constructors, which charge
// the work budget and may throw its exception.
SymExprPtr subs_expr(const SymExprPtr& e, const SubsPairs& pairs);

// True when x equals e or a whole node inside it (structural equality): a
// power's base or exponent, a function's argument, an item of a sum or
// product. A part of a sum's items is no node: x + y + z does not contain
// x + y.
bool expr_has(const SymExpr& e, const SymExpr& x);

}  // namespace qz::sym
