// Integer program by LP-based branch and bound, bin packing by depth-first
// search, and uncapacitated facility location by enumeration, with their
// checks. Every procedure computes exactly and converts its outputs to
// floats once, at the end.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "module_dict.h"
#include "procedure.h"
#include "runtime/rational.h"
#include "runtime/value.h"

namespace qz::opt {

// integer_program(sense, c, A, b, relations, reverse_branching): maximise or
// minimise c.x over the non-negative integer points with A x (<=, >=, =) b.
// The problem is validated once as a linear program (at most 12 variables
// and 12 constraints); every node relaxation is then solved exactly without
// a size limit: the input rows followed by the branching bounds of the node's
// path, of which only the latest per variable and direction is kept. The
// search is depth first: with reverse_branching false on the lowest-index
// fractional variable, round-down branch first; with it true on the
// highest-index one, round-up branch first. A node whose relaxation is not
// strictly better than the incumbent is pruned.
// Value errors: those of normalise_relations and read_lp_data; "branch and
// bound exceeded 4000 nodes; this problem is too large for this capability";
// "the LP relaxation is unbounded; this capability needs a bounded
// relaxation"; "there is no integer point satisfying all the constraints";
// and the simplex iteration-limit error of a node, which ends the search.
// Answer: optimal_value (Float), x_one_optimal (Floats), nodes (Int).
rt::PyResult integer_program(std::span<const rt::Value> args);

// Feasibility and integrality of the reported point, its objective value,
// and the optimum of a reversed run (kept per thread in the memo).
rt::PyResult check_integer_program(const rt::Value& inputs, const rt::Value& result);

// This thread's memo of reversed optima: a Dict from the repr text of
// (sense, c, A, b, relations) to the reversed run's optimal_value, or None
// when that run refused the input. At most 256 entries, the oldest evicted
// first.
const rt::Value& integer_program_memo();

// Runs integer_program with reverse_branching true on the inputs and stores
// its optimal_value in the memo under `key`; errors pass through and then
// nothing is stored.
void store_reversed_optimum(const std::string& key, const rt::Value& inputs, const rt::Value& c,
                            const rt::Value& A, const rt::Value& b);

// bin_packing(sizes, capacity): the fewest bins, one packing (1-based bin of
// each item) and the volume bound ceil(total / capacity). Value errors, in
// order: "every input must be a finite number" (capacity), "give between 1
// and 14 items", "every item size must be > 0 and fit in a bin", the exact
// conversion's.
rt::PyResult bin_packing(std::span<const rt::Value> args);
rt::PyResult check_bin_packing(const rt::Value& inputs, const rt::Value& result);

// The order of the indices of L by the key (-L[i], i): decreasing value,
// equal values by increasing index. Each comparison is charged.
std::vector<size_t> largest_first_order(const std::vector<rt::Rational>& L);
// The key itself as a runtime Tuple (-L[i], i), for one index i.
rt::PyResult largest_first_key(const rt::Value& L, const rt::Value& i);

// facility_location(fixed, cost): the non-empty set of facilities whose
// fixed costs plus every customer's cheapest service cost is least, the
// first in mask order on ties. Value errors: "give between 1 and 15
// facilities: one fixed cost and one row of service costs each" and the
// exact conversion's.
rt::PyResult facility_location(std::span<const rt::Value> args);
rt::PyResult check_facility_location(const rt::Value& inputs, const rt::Value& result);
// The residual of one 0-based facility set S against the inputs and result.
rt::PyResult check_open_set(const rt::Value& inputs, const rt::Value& result, const std::vector<int64_t>& S);

}  // namespace qz::opt
