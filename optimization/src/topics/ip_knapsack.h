// Knapsacks and set cover: the exact 0/1 knapsack, the unbounded knapsack,
// the minimum-cost set cover, and their checks (each re-runs its procedure).
#pragma once

#include <span>

#include "procedure.h"
#include "runtime/value.h"

namespace qz::opt {

// knapsack_01(values, weights, capacity): the dynamic programme over
// (weight, value) states with Pareto pruning, in exact arithmetic.
// Value errors, in order: "every input must be a finite number" (capacity),
// "give between 1 and 40 items, one weight per value", "values, weights and
// capacity must be >= 0", the exact conversion's messages, and "too many
// partial selections to compare exactly (more than 1000000); give fewer
// items" when a pass keeps more than 1000000 states.
// Answer: max_value (Float), items_example (1-based Ints), total_weight.
rt::PyResult knapsack_01(std::span<const rt::Value> args);
rt::PyResult check_knapsack_01(const rt::Value& inputs, const rt::Value& result);

// The key by which knapsack_01 picks its final state: the Tuple
// (value, -weight) of a (weight, (value, items)) pair.
rt::PyResult best_state_key(const rt::Value& state);

// knapsack_unbounded(values, weights, capacity): dynamic programme over the
// capacities 0..C, then a walk back through the recorded choices.
// Value errors, in order: "give between 1 and 40 item types, one weight per
// value", "weights must be positive whole numbers and the capacity a whole
// number up to 100000", "values must be >= 0", the exact conversion's.
// Answer: max_value (Float), copies_example (Floats, one per type).
rt::PyResult knapsack_unbounded(std::span<const rt::Value> args);
rt::PyResult check_knapsack_unbounded(const rt::Value& inputs, const rt::Value& result);

// set_cover(sets, costs): every combination of at most 18 sets, costed
// exactly; the cheapest covering one, the first in combination order on ties.
// Value errors, in order: "give between 1 and 18 sets, one cost each", "the
// incidence matrix must contain only 0 and 1", "costs must be >= 0", the
// exact conversion's, "some element is in no set: no cover exists".
// Answer: min_cost (Float), sets_example (1-based Ints, ascending).
rt::PyResult set_cover(std::span<const rt::Value> args);
rt::PyResult check_set_cover(const rt::Value& inputs, const rt::Value& result);

// The inner test of check_set_cover for 0-based set indices `chosen`: 1.0
// when an element stays uncovered, else the larger of the cost gap and the
// gap to a second run's optimum. Indices outside the matrix raise.
rt::PyResult check_chosen_sets(const rt::Value& inputs, const rt::Value& result, const std::vector<int64_t>& chosen);

}  // namespace qz::opt
