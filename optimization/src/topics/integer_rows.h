// The dispatch rows of the topic group "Integer programming": one per capability key,
// with its inputs in the order the capability record declares them (the
// defaults of optional inputs), its body and its check. A row without a
// body gives no answer.
#pragma once

#include "dispatch.h"
#include "topics/ip_branch_bound.h"
#include "topics/ip_graphs.h"
#include "topics/ip_knapsack.h"

namespace qz::opt {

inline constexpr DispatchRow kIntegerRows[] = {
    make_row("knapsack_01", knapsack_01, check_knapsack_01),
    make_row("knapsack_unbounded", knapsack_unbounded, check_knapsack_unbounded),
    make_row("set_cover", set_cover, check_set_cover),
    make_row("integer_program", integer_program, check_integer_program, {{"relations", ArgDefault::None}}, FixedArg::False),
    make_row("bin_packing", bin_packing, check_bin_packing),
    make_row("facility_location", facility_location, check_facility_location),
    make_row("graph_coloring", graph_coloring, check_graph_coloring),
    make_row("minimum_vertex_cover", minimum_vertex_cover, check_minimum_vertex_cover),
};

}  // namespace qz::opt
