// Numeric routines of the procedure kit shared by the procedure bodies and
// their checks across all topics. They compute with runtime values and operators, so they follow
// the runtime's number semantics (exact Int and Fraction arithmetic, Float
// once a Float takes part) and pass every operator error on unchanged.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "runtime/value.h"

namespace qz::opt {

// |a - b| / max(|a|, |b|), or the Float 0.0 when |a - b| <= 1e-15.
rt::PyResult rel_diff(const rt::Value& a, const rt::Value& b);

// |a - b| / max(1.0, |a|, |b|): absolute for magnitudes up to 1.
rt::PyResult rel_gap(const rt::Value& a, const rt::Value& b);

// An input number as an exact Fraction: a Fraction as it is, an integer
// exactly, anything else through float() and then the Fraction of its
// shortest decimal text (0.1 becomes 1/10). A Bool is Value "expected a
// number"; NaN or an infinity is Value "every number must be finite".
rt::PyResult to_exact(const rt::Value& x);

// start, start + step, ... while below stop (step > 0) or above it (step < 0);
// nothing for a zero step.
std::vector<rt::Value> list_range(int64_t step, int64_t start, int64_t stop);

// None when every item of xs is a finite Int, BigInt or Float (not a Bool);
// otherwise Value "every input must be a finite number" for the first one
// that is not.
rt::PyResult require_finite(const rt::Value& xs);

// require_finite for procedure code that throws: the same Value error, for
// the first of the values, in order, that is not a finite number.
void require_finite_inputs(std::span<const rt::Value> xs);
inline void require_finite_inputs(std::initializer_list<rt::Value> xs) {
    require_finite_inputs(std::span<const rt::Value>(xs.begin(), xs.size()));
}

// A new List of float(v) for every item v of xs.
rt::PyResult to_float_list(const rt::Value& xs);

}  // namespace qz::opt
