// Polynomials as coefficient lists, highest power first (c0 x^n + ... + cn),
// in double arithmetic: the derivative, Horner evaluation, a tolerance-free
// real-root finder on a closed interval, and the absolute extrema of a
// polynomial of degree 1 to 5 on [lo, hi].
#pragma once

#include <span>
#include <vector>

#include "kit/flt.h"
#include "procedure.h"

namespace qz::opt {

using Poly = std::vector<kit::Flt>;

// p[i] * (n - i) for i = 0 .. len(p) - 2; empty for 0 or 1 coefficients.
Poly poly_derivative(const Poly& p);

// Horner's rule from 0.0: acc = acc * x + c for each coefficient in order.
kit::Flt poly_value(const Poly& p, kit::Flt x);

// Every real root of p in [lo, hi] (lo < hi), distinct and ascending.
// Leading zeros are dropped; a constant has no roots; a linear p gives its
// root when it lies in [lo, hi]. Otherwise the interval is split at the roots
// of the derivative (found the same way) into monotone pieces; a piece ending
// on an exact zero reports that end, and a piece whose end values have a
// negative product is bisected (at most 2000 midpoints) until the midpoint
// equals an end or is an exact zero, and reports the midpoint of what is
// left. hi is reported when p(hi) is exactly zero. Equal roots (0.0 and
// -0.0 included) are kept once, the first found.
Poly real_roots_in_interval(const Poly& p, kit::Flt lo, kit::Flt hi);

// 1e-12 * the largest |value| among the candidates: how close a candidate
// value must be to an extreme for its point to count as attaining it. The
// scale is the function's own, so values that are all tiny (or all huge)
// are told apart as well as moderate ones.
kit::Flt extrema_tolerance(std::span<const kit::Flt> values);

// Body (coefficients, lo, hi) and check.
rt::PyResult polynomial_extrema_interval(std::span<const rt::Value> args);
rt::PyResult check_polynomial_extrema_interval(const rt::Value& inputs, const rt::Value& result);

}  // namespace qz::opt
