// Runtime values as expressions and variables, and the runtime's binary
// operators + - * / ** when an operand is an Expr or a Poly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "symbolic/expr.h"

namespace qz::sym {

// The exact expression of a value: Bool, Int, BigInt and Fraction as their
// Number, a finite Float as the Number of its exact binary value (0.1 is not
// 1/10), an Expr as itself; none for every other kind and for NaN and
// infinite Floats. (A Poly is not converted here.)
std::optional<SymExprPtr> to_expr(const Value& v);

// to_expr, plus a Poly as its expression; otherwise Type "cannot use {} as
// an expression" with the value's type name (NoneType, float, complex, str,
// list, tuple, dict, set, function, re.Pattern, re.Match, mpf).
rt::Result<SymExprPtr> value_to_expr(const Value& v);

// A variable name: a Str's text, or the name of an Expr that is a Symbol;
// otherwise Type "a variable is expected".
rt::Result<std::string> value_to_variable(const Value& v);

// a op b for op in "+", "-", "*", "/", "**" when a or b is an Expr or a Poly:
// a Poly when both are rational polynomials in one generator and op keeps
// them so (+, -, * and ** by an integer 0..512), an Expr otherwise, or a Type
// error. None ("not handled") when neither operand is an Expr or a Poly.
// Polys over different generators take the expression path. Work-limit
// errors are returned, not thrown.
std::optional<PyResult> sym_binary_op(const Value& a, const Value& b, std::string_view op);

}  // namespace qz::sym
