// The standard normal distribution NormalDist() (mean 0, standard deviation
// 1): its methods cdf, pdf, inv_cdf and zscore, called by name.
#pragma once

#include <string_view>

#include "runtime/value.h"

namespace qz::rt {

// NormalDist().<name>(x) as a Float. Unknown names: Unsupported
// "NormalDist.{name}" (x is not looked at); inv_cdf outside 0 < p < 1:
// Value "p must be in the range 0.0 < p < 1.0".
PyResult normal_dist_method(std::string_view name, const Value& x);

// The x with P(X <= x) = p for a normal distribution (mu, sigma), by
// Wichura's algorithm AS 241 (PPND16). The caller checks 0 < p < 1.
double inverse_normal_cdf(double p, double mu, double sigma);

// The standard normal cdf and pdf on doubles.
double normal_cdf(double x);
double normal_pdf(double x);

}  // namespace qz::rt
