// Symbolic expressions and polynomials behind the runtime's Expr and Poly
// values: the one header the runtime's neighbours include.
//
//   expr.h    the expression model, cmp_expr, equality, free symbols, work
//   canon.h   the canonical constructors make_add, make_mul, make_pow, make_func
//   print.h   print_expression
//   eval.h    expr_to_f64, eval_expr_numeric
//   poly.h    univariate polynomials
//   ops.h     runtime values as expressions and the binary operators
//   funcs.h   the symbolic namespace and the Expr methods
//
// This header adds the runtime values that carry expressions and polynomials
// and the services of reading, differentiation, expansion, substitution and
// integration that the namespace and the methods call.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/value.h"
#include "symbolic/canon.h"
#include "symbolic/eval.h"
#include "symbolic/expr.h"
#include "symbolic/funcs.h"
#include "symbolic/ops.h"
#include "symbolic/poly.h"
#include "symbolic/print.h"

namespace qz::sym {

// ---------------------------------------------------------------------------
// Runtime values
// ---------------------------------------------------------------------------

// The payload of an Expr value: one shared, never-changed expression.
struct ExprObj final : rt::Object {
    SymExprPtr expr;
};

// The payload of a Poly value: one never-changed polynomial record.
struct PolyObj final : rt::Object {
    Poly poly;
};

const SymExpr& expr_of(const Value& v);       // v is an Expr
const SymExprPtr& expr_ptr(const Value& v);  // v is an Expr
const Poly& poly_of(const Value& v);          // v is a Poly

// A new Expr value holding e (also for a plain number).
Value expr_to_value(SymExprPtr e);
// A new Poly value holding p.
Value poly_to_value(Poly p);

// Fills the runtime's operator slots of Expr and Poly (runtime/slots.h): the
// runtime reaches these values only through them. Idempotent and thread-safe;
// expr_to_value and poly_to_value call it, so the slots are filled before the
// first Expr or Poly value exists.
void register_symbolic_slots();

// ---------------------------------------------------------------------------
// Reading, calculus and rewriting (their own files in this folder)
// ---------------------------------------------------------------------------

// Reads a written expression ("3x^2 + sin(2x)"); a refusal is a Value error
// with the reader's message.
rt::Result<SymExprPtr> parse_expression(std::string_view text);
// The derivative of f by the variable `var`.
SymExprPtr diff_expr(const SymExprPtr& f, std::string_view var);
// Products multiplied out over sums, small integer powers of sums expanded.
SymExprPtr expand_expr(const SymExprPtr& e);
// Simultaneous substitution of symbols; the first pair of a name wins.
using SubsPairs = std::vector<std::pair<std::string, SymExprPtr>>;
SymExprPtr subs_expr(const SymExprPtr& e, const SubsPairs& pairs);
// Whether x is a node of e (structurally).
bool expr_has(const SymExpr& e, const SymExpr& x);
// The method integrate: variables or (variable, lower, upper) tuples.
PyResult integrate_expr(const SymExprPtr& f, std::span<const Value> args);

}  // namespace qz::sym
