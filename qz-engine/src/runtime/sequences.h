// Built-ins that consume a whole iterable: sum(), math.fsum(), math.prod(),
// math.dist(), zip(), enumerate(), reversed(), dict(),
// itertools.combinations() and range(), plus the accurate Euclidean norm
// shared by math.dist() and abs() of a complex number.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "runtime/value.h"

namespace qz::rt {

// sum(iterable[, start]): exact while the values are integers, then a
// compensated float sum while they are real numbers, else the + operator.
PyResult py_sum(const Value& iterable, const Absent& start = std::nullopt);
// math.fsum(iterable): the correctly rounded float sum. Finite items whose
// running sum leaves the double range fail with Overflow (Python's
// "intermediate overflow in fsum"), even when later items would bring it
// back; an infinity or NaN among the items gives their plain sum.
PyResult math_fsum(const Value& iterable);
// math.prod(iterable): 1 * item * item ... by the * operator.
PyResult math_prod(const Value& iterable);
// math.dist(p, q).
PyResult math_dist(const Value& p, const Value& q);
// The Euclidean norm of non-negative values whose largest is `max`
// (`found_nan` when any value is NaN), without undue overflow or underflow.
double vector_norm(std::span<const double> values, double max, bool found_nan);

// zip(*iterables) as a List of Tuples.
PyResult py_zip(std::span<const Value> iterables);
// enumerate(iterable) as a List of (index, item) Tuples.
PyResult py_enumerate(const Value& iterable);
// reversed(iterable) as a List.
PyResult py_reversed(const Value& iterable);
// dict(x, **kwargs); dict(**kwargs) is py_dict_kwargs.
PyResult py_dict(const Value& x, const KwPairs& kwargs = {});
PyResult py_dict_kwargs(const KwPairs& kwargs);
// itertools.combinations(iterable, r) as a List of Tuples.
PyResult py_combinations(const Value& iterable, const Value& r);
// The most combinations (and range items) built at once.
inline constexpr uint64_t kMaxCombinations = 10'000'000;

// list(range(start, stop, step)) for Bool/Int bounds.
PyResult py_range(const Value& start, const Value& stop, const Value& step);
PyResult py_range(const Value& stop);

}  // namespace qz::rt
