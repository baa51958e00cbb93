// The dispatch rows of the topic group "Network optimisation: routes, trees, matchings, tours": one per capability key,
// with its inputs in the order the capability record declares them (the
// defaults of optional inputs), its body and its check. A row without a
// body gives no answer.
#pragma once

#include "dispatch.h"
#include "topics/routes.h"

namespace qz::opt {

inline constexpr DispatchRow kRoutesRows[] = {
    make_row("shortest_path", shortest_path, check_shortest_path),
    make_row("bellman_ford_shortest_path", bellman_ford_shortest_path, check_bellman_ford_shortest_path),
    make_row("all_pairs_shortest_paths", all_pairs_shortest_paths, check_all_pairs_shortest_paths),
    make_row("minimum_spanning_tree", minimum_spanning_tree, check_minimum_spanning_tree),
    make_row("bipartite_matching", bipartite_matching, check_bipartite_matching),
    make_row("max_weight_matching", max_weight_matching, check_max_weight_matching),
    make_row("traveling_salesman", traveling_salesman, check_traveling_salesman),
};

}  // namespace qz::opt
