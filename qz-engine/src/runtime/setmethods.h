// The methods of Set values: membership changes, copies and the set algebra
// (union, intersection, difference, symmetric difference, their in-place
// forms, and the subset, superset and disjointness tests).
#pragma once

#include <span>
#include <string_view>

#include "runtime/value.h"

namespace qz::rt {

// set.<name>(args...) for a Set receiver. Unknown names give Unsupported
// "method set.{name}" (after the arguments were iterated, as for every
// method but add, remove and discard).
PyResult call_set_method(const Value& recv, std::string_view name, std::span<const Value> args);

}  // namespace qz::rt
