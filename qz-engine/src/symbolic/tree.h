// The syntax tree of a written expression (grammar.h) as a canonical
// expression: exact numbers, the variables x, y, z and t, the constants pi
// and e, + - * /, powers, unary signs and one-argument calls of the
// elementary functions. Everything else is refused with a message for the
// user.
#pragma once

#include <optional>
#include <string_view>

#include "symbolic/expr.h"
#include "symbolic/grammar.h"

namespace qz::sym {

// The expression of a tree, or a Value error with its message; `input` is
// the reader's input as its caller gave it, quoted whole in the first one:
//   "unsupported syntax in {}"            constant literals, unsupported
//                                         constructs, a float literal that
//                                         overflows, a call of another name,
//                                         with other than one positional
//                                         argument or with keywords
//   "unknown name {} (this capability uses x, y, z, t)"
//   "division by zero in the expression"  "/" by the number 0
//   "exponents are limited to 64 in size" a power whose exponent has no
//                                         free symbol and a magnitude > 64
// A float literal stands for the decimal number written in it (0.1 is
// 1/10). The first failure, left operand first, is the result.
rt::Result<SymExprPtr> ast_to_sym_expr(const SyntaxNode& node, std::string_view input);

// |value| of an expression without free symbols whose value can be
// computed; none otherwise.
std::optional<double> constant_magnitude(const SymExpr& e);

}  // namespace qz::sym
