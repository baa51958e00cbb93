// The expression printer: the text of an expression in the syntax of the
// expression language ("**" for powers, "*" for products, "sqrt" for square
// roots), so that the reader can read it back.
#pragma once

#include <string>

#include "symbolic/expr.h"

namespace qz::sym {

// The printed text. Never fails and charges no work.
//   Number: "3", "-3/4"; Pi "pi"; E "E"; zoo "zoo"; NaN "nan"; Func "sin(x)".
//   Add: terms by falling term_degree, numbers after non-numbers of equal
//   degree, otherwise stored order; "a + b", "a - b".
//   Mul: coefficient and numerator factors over the denominator (factors
//   with negative numeric exponents): "3*x/(2*y**2)", "-1/x", "1/(x*y)".
//   Pow: "sqrt(x)", "1/x", "1/sqrt(x)", "x**2", "x**(-3)", "x**(2/3)",
//   "x**y", "x**(y + 1)", "(x + 1)**3".
std::string print_expression(const SymExpr& e);
inline std::string print_expression(const SymExprPtr& e) { return print_expression(*e); }

// The degree by which the printer orders the terms of a sum: a Symbol 1, a
// symbol to a numeric power that exponent, a product the sum over its
// factors, anything else 0.
Rational term_degree(const SymExpr& t);

}  // namespace qz::sym
