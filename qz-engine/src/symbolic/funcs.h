// The symbolic namespace (sqrt, the fifteen functions, diff, Poly, sign,
// prod, N, S) and the methods of Expr values (has, subs, diff, evalf, expand,
// as_expr, integrate).
#pragma once

#include <span>
#include <string_view>

#include "symbolic/expr.h"

namespace qz::sym {

// Differentiation counts above this are refused with Unsupported
// "differentiation count too large" unless the derivative settles first
// (becomes free of the variable, or equal to its predecessor).
inline constexpr uint64_t kMaxDiffCount = 1024;

// A namespace function by name with positional arguments. An unknown name is
// Unsupported "sympy.<name>". Work-limit errors are returned, not thrown.
PyResult call_sym_function(std::string_view name, std::span<const Value> args);

// The first argument, or Type "sympy.<name>() missing an argument".
rt::Result<Value> first_argument(std::span<const Value> args, std::string_view name);

// recv.name(*args) for an Expr receiver; an unknown name is Unsupported
// "expression method .<name>".
PyResult call_expr_method(const Value& recv, std::string_view name, std::span<const Value> args);

}  // namespace qz::sym
