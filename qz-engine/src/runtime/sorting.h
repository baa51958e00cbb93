// sorted(), min() and max(), with and without a key function.
#pragma once

#include <span>
#include <vector>

#include "runtime/value.h"

namespace qz::rt {

// sorted(iterable, reverse=reverse): a stable ascending sort; with reverse the
// sorted result is reversed as a whole (equal items end up reversed too).
PyResult py_sorted(const Value& iterable, bool reverse);
// sorted(iterable, key=key, reverse=reverse): equal keys keep the input order
// in both directions.
PyResult py_sorted_key(const Value& iterable, const Value& key, bool reverse);
// min(*args) / max(*args): one argument is an iterable of candidates, two or
// more are the candidates. The first of equal candidates wins.
PyResult py_min_max(std::span<const Value> args, bool is_max);
// min(iterable, key=key) / max(iterable, key=key).
PyResult py_min_key(const Value& iterable, const Value& key, bool is_max);

// The sorts of py_sorted and py_sorted_key on an array in place (for
// list.sort()). On failure the array is left as it was.
Status sort_values(std::vector<Value>& items, bool reverse);
Status sort_values_by_key(std::vector<Value>& items, const Value& key, bool reverse);

}  // namespace qz::rt
