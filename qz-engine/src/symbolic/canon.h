// The canonical constructors: every inner node of an expression is built by
// make_add, make_mul, make_pow or make_func, so equal expressions of the
// supported kinds share one structure.
//
// Canonical form:
// - No Add holds an Add, no Mul a Mul.
// - An Add has two or more terms sorted by cmp_expr; at most one is a Number,
//   nonzero and first; like terms are combined; no term is NaN or zoo.
// - A Mul has two or more factors; at most one Number (the coefficient, not 0
//   or 1) and it is first; the rest sorted by cmp_expr, equal bases combined
//   into one power; no factor NaN or zoo; a coefficient with exactly one other
//   factor never has a sum as that factor (it is distributed).
// - A Pow never has exponent 0 or 1, base 1 or base E, nor a NaN part.
// - Exception: a product returned by the numeric power folding lists its root
//   factors in the order built, the numerator's first (sqrt(3)/sqrt(2)).
//
// The constructors never fail: undefined results are NaN and zoo (complex
// infinity). They charge the thread's work budget (charge_work in expr.h) and
// so may throw its work-limit exception; entry points catch it.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "symbolic/expr.h"

namespace qz::sym {

// Numeric powers whose exact result would need more bits than this are kept
// as a Pow node of two Numbers instead of being computed.
inline constexpr uint64_t kMaxFoldBits = uint64_t{1} << 20;

SymExprPtr make_add(std::vector<SymExprPtr> terms);
SymExprPtr make_mul(std::vector<SymExprPtr> factors);
SymExprPtr make_pow(SymExprPtr base, SymExprPtr exponent);
SymExprPtr make_func(SymFunc kind, SymExprPtr arg);

// (coefficient, rest) with term = coefficient * rest: a Number q gives
// (q, 1); a Mul with a Number first gives it and the remaining factor (or a
// raw Mul of the remaining factors); anything else (1, term).
std::pair<Rational, SymExprPtr> split_coefficient(const SymExprPtr& term);
// c * rest without a full make_mul (rest as split_coefficient returns it).
SymExprPtr scale_term(const Rational& c, const SymExprPtr& rest);

SymExprPtr mul2_expr(SymExprPtr a, SymExprPtr b);  // make_mul([a, b])
SymExprPtr add2_expr(SymExprPtr a, SymExprPtr b);  // make_add([a, b])
SymExprPtr sub2_expr(SymExprPtr a, SymExprPtr b);  // make_add([a, -b])
SymExprPtr neg_expr(SymExprPtr x);                 // make_mul([-1, x])
SymExprPtr div_expr(SymExprPtr a, SymExprPtr b);   // make_mul([a, make_pow(b, -1)])
SymExprPtr sqrt_expr(SymExprPtr x);                // make_pow(x, 1/2)

// The exact value of b**e as an expression, or none when the power stays a
// Pow node of two Numbers (an exponent beyond 64 bits, a root of a negative
// number, a root index of 2**32 or more, or a result beyond kMaxFoldBits).
std::optional<SymExprPtr> fold_numeric_power(const Rational& b, const Rational& e);
// (outside, inside) with n = outside**q * inside; n > 0, 2 <= q < 2**32.
std::pair<mpz_class, mpz_class> extract_perfect_power(const mpz_class& n, unsigned long q);
// sin(k*pi) exactly when k reduces to a multiple of pi/6 or pi/4; else none.
std::optional<SymExprPtr> sin_pi_multiple(const Rational& k);
// k when x reads as k*pi (pi, c*pi or 0); else none.
std::optional<Rational> pi_coefficient(const SymExpr& x);
// Whether x's coefficient is negative, or (for a sum with a non-negative
// coefficient) the first non-number term's coefficient is.
bool looks_negative(const SymExprPtr& x);
// -x when x looks negative and -x is the preferred form of the pair; else none.
std::optional<SymExprPtr> extract_minus_sign(const SymExprPtr& x);

}  // namespace qz::sym
