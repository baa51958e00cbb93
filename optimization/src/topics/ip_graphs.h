// Unweighted undirected graphs: the shared reader, the chromatic number by
// backtracking, and the minimum vertex cover by branch and bound, with their
// checks.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "procedure.h"
#include "runtime/value.h"

namespace qz::opt {

// A graph read from an "edges" input: the nodes in order of first
// appearance (each entry's first end before its second), and for each node
// the positions of its neighbours in the order the edges first joined them.
struct SimpleGraph {
    std::vector<std::string> nodes;
    std::vector<std::vector<size_t>> adj;
};

// Reads the edges without weights (a weight is ignored) and refuses, in this
// order: no edge ("give at least one edge"), an edge joining a node to itself
// ("a node cannot be joined to itself"), more than `limit` nodes ("at most
// <limit> nodes"). A repeated edge, in either orientation, counts once.
// Throws rt::PyException.
SimpleGraph build_graph(const rt::Value& edges, int64_t limit);

// build_graph as runtime values: the Tuple (List of node Strs, Dict from
// each node to the Set of its neighbours), or the error.
rt::PyResult build_graph_value(const rt::Value& edges, int64_t limit);

// graph_coloring(edges): for k = 1, 2, ... a depth-first search over the
// nodes by decreasing degree (ties in node order) that gives each node a
// colour already in use or the next new one, never a higher one. Answer:
// chromatic_number (Float), coloring_example (Floats, in node order), nodes.
// At most 14 nodes.
rt::PyResult graph_coloring(std::span<const rt::Value> args);
rt::PyResult check_graph_coloring(const rt::Value& inputs, const rt::Value& result);

// minimum_vertex_cover(edges): branch and bound on a node of largest
// remaining degree (earliest on ties): the node into the cover first, then
// all its remaining neighbours; a node with one remaining neighbour settles
// on that neighbour. Answer: min_cover_size (Float), cover_example (node
// Strs in node order), max_independent_set_size (Float). At most 30 nodes.
rt::PyResult minimum_vertex_cover(std::span<const rt::Value> args);
rt::PyResult check_minimum_vertex_cover(const rt::Value& inputs, const rt::Value& result);

}  // namespace qz::opt
