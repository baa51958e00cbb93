// Evaluating compiled formula nodes over bound symbol values, in complex
// double precision: the plain value (eval_expr), or the value with a bound on
// its rounding and propagated error (eval_expr_bounded). Also the complex
// power and logarithm and the Lambert W function on both real branches that
// the two evaluators share.
#pragma once

#include <string>
#include <unordered_map>

#include "core/expr.h"
#include "json/json.h"

namespace qz::core {

// Symbol name -> its real value during one evaluation.
using Bindings = std::unordered_map<std::string, double>;

struct Complex {
    double re = 0;
    double im = 0;
};

struct BoundedValue {
    Complex z;
    double err = 0;  // bound on the absolute error of z; may be +infinity
};

// The value of a node, or one of the evaluation errors: "no value for {}",
// "complex atan", "LambertW of a complex number", "LambertW of NaN",
// "LambertW below -1/e has no real value", "the lower branch of LambertW is
// real only for -1/e <= x < 0", "LambertW did not converge". Infinities and
// NaN are values, not errors.
json::Expected<Complex> eval_expr(const ExprNode& node, const Bindings& bindings);

// The value with its error bound; the same errors as eval_expr.
json::Expected<BoundedValue> eval_expr_bounded(const ExprNode& node, const Bindings& bindings);

// z^w with the real shortcuts (positive base or integer exponent, zero
// base) and otherwise exp(w log z) on the principal branch.
Complex complex_pow(Complex z, Complex w);
// Principal logarithm: (ln x, 0) for a positive real x, else
// (ln |z|, atan2(y, x)).
Complex complex_log(Complex z);
// W(x) on branch 0 or -1 for a real x; errors as for eval_expr.
json::Expected<double> lambert_w(double x, int branch);

// |z| computed without overflow of the squares.
double modulus(Complex z);

inline constexpr double kEps = 2.220446049250313e-16;  // 2^-52

}  // namespace qz::core
