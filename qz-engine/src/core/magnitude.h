// Analyses of a formula at given bindings that tell an overflowing,
// underflowing or cancelling value apart without extra precision: its
// decimal order of magnitude (even when the plain value is infinite), whether
// that order can be trusted, its sign, and whether the value itself is known
// to within half its size.
#pragma once

#include <string_view>
#include <vector>

#include "core/expr_eval.h"

namespace qz::core {

struct Magnitude {
    bool known = false;
    double m = 0;  // log10 of the absolute value
};

struct Sign {
    bool known = false;
    int s = 1;  // +1 or -1
};

struct ResidualSum {
    bool ok = false;
    double sum = 0;
    double err = 0;
};

// log10 |value|: sums by their dominant term (more than 17 decades above every
// other), products by adding, powers by scaling, exp(x) as x / ln 10;
// anything else from its finite, non-zero plain value.
Magnitude log10_magnitude(const ExprNode& node, const Bindings& b);
// Whether log10_magnitude can be trusted (to half a decade, or 1e-9 relative).
bool magnitude_reliable(const ExprNode& node, const Bindings& b);
// The sign of the value, also where it overflows.
Sign sign_of(const ExprNode& node, const Bindings& b);
// The bounded value is finite and its error is at most half its modulus
// (or both are zero).
bool value_reliable(const ExprNode& node, const Bindings& b);
// log10 |value| of a finite, non-zero plain value.
Magnitude finite_magnitude(const ExprNode& node, const Bindings& b);
// Whether any call in the tree is log1p.
bool contains_log1p(const ExprNode& node);
// The sum of the terms' real values, and of their error bounds, with
// `symbol` bound to x; fails on an evaluation error, a non-zero imaginary
// part or a non-finite real part.
ResidualSum residual_sum(const std::vector<ExprNode>& terms, const Bindings& b, std::string_view symbol, double x);

}  // namespace qz::core
