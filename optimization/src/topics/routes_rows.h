// The dispatch rows of the topic group "Network optimisation: routes, trees, matchings, tours": one per capability key,
// with its inputs in the order the capability record declares them (the
// defaults of optional inputs), its body and its check. A row without a
// body gives no answer.
#pragma once

#include "dispatch.h"

namespace qz::opt {

inline constexpr DispatchRow kRoutesRows[] = {
    make_row("shortest_path", {{"edges"}, {"source"}, {"target"}, {"directed"}}, nullptr, nullptr),
    make_row("bellman_ford_shortest_path", {{"edges"}, {"source"}, {"target"}}, nullptr, nullptr),
    make_row("all_pairs_shortest_paths", {{"edges"}, {"directed"}}, nullptr, nullptr),
    make_row("minimum_spanning_tree", {{"edges"}}, nullptr, nullptr),
    make_row("bipartite_matching", {{"edges"}}, nullptr, nullptr),
    make_row("max_weight_matching", {{"edges"}}, nullptr, nullptr),
    make_row("traveling_salesman", {{"D"}}, nullptr, nullptr),
};

}  // namespace qz::opt
