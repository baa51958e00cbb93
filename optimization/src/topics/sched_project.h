// Project scheduling on an activity-on-node network: the network reader,
// the critical path method and three-point PERT, with their checks.
//
// Activities are 0-based indices inside; each has two names, the letter
// chr(65 + i) and the number i + 1, and results name them by letter.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "procedure.h"
#include "runtime/value.h"

namespace qz::opt {

// The name table of n activities: "A" -> 0, "1" -> 0, "B" -> 1, "2" -> 1,
// ... in that order; empty for n < 1. n must be an integer: a Bool counts
// as 0 or 1, an integer beyond 64 bits is Unsupported "an integer beyond 64
// bits", anything else the Type error "an integer is required".
rt::PyResult activity_name_index(const rt::Value& n);

// The network of a project: for every activity the indices of its
// predecessors (in the order their pairs first named them, each once) and
// the smallest topological order (lowest ready index first).
struct ActivityNetwork {
    std::vector<std::vector<int64_t>> preds;
    std::vector<int64_t> order;
};

// Reads the network from the durations (only their count and signs are
// used) and the precedence pairs (None or a falsy value: none). Value
// errors, in this order: "give between 1 and 26 activities", "durations
// must be >= 0", per pair in list order "a precedence is a pair 'A-B' (A
// before B) without a number" and "precedence X-Y names an activity that
// does not exist (activities are A..{last} or 1..{n})", then "the
// precedences contain a cycle". Throws rt::PyException.
ActivityNetwork read_activity_network(const std::vector<rt::Value>& durations, const rt::Value& precedences);

// Bodies: (durations, precedences) and (times, precedences, deadline).
rt::PyResult critical_path_method(std::span<const rt::Value> args);
rt::PyResult pert_project(std::span<const rt::Value> args);

// Checks: both run the body again on the same inputs (a Value error of the
// second run gives 1.0). CPM compares every reported number with the second
// run and the critical activities exactly; PERT recomputes duration and
// variance in floating point along the reported path, and compares the
// duration and the probability with the second run.
rt::PyResult check_critical_path_method(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_pert_project(const rt::Value& inputs, const rt::Value& result);

}  // namespace qz::opt
