// Network optimisation: routes, trees, matchings, tours. The capability
// bodies and checks of the group, and the shared single-source relaxation.
// Every weight is exact (read_edges, graph_edges.h); a value becomes a Float
// only when it enters an answer.
#pragma once

#include <cstddef>
#include <map>
#include <utility>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/guard.h"
#include "procedure.h"
#include "runtime/rational.h"
#include "topics/graph_edges.h"

namespace qz::opt {

// Shortest distances from one node, keys in the order the search first
// reached them (the source first).
struct DistanceTable {
    std::vector<std::string> keys;
    std::vector<rt::Rational> values;
    // The distance of a node, or null when the node was not reached.
    const rt::Rational* find(std::string_view name) const;
};

// Exact single-source shortest distances by Bellman-Ford relaxation: arcs
// u->v per edge in order, then (undirected) v->u per edge in order; at most
// as many passes as the edge list has nodes, stopping at the first pass that
// changes nothing. A source that names no node gets {source: 0}. Throws the
// Value error "the graph has a negative cycle reachable from the source:
// shortest paths are undefined" when the last pass still changes a distance.
DistanceTable bellman_ford_relax(const std::vector<Edge>& edges, std::string_view source, bool directed);

// The best matching of nodes 0..n-1 under weights keyed by index pairs
// (a, b), a < b, by the subset recursion that always decides the lowest free
// node: left single first, then paired with each higher partner of positive
// weight in turn, a choice replacing the best only when strictly heavier.
// Pairs come in increasing order of their first index; memo_size is the
// number of masks the recursion solved.
struct WeightedMatching {
    rt::Rational total;
    std::vector<std::pair<size_t, size_t>> pairs;
    size_t memo_size = 0;
};
WeightedMatching best_matching(size_t n, const std::map<std::pair<size_t, size_t>, rt::Rational>& weight);

// The number of optima the tour check keeps for the calling thread (at most
// 65: an insertion into a table of more than 64 entries empties it first).
size_t tour_length_memo_size();

// Capabilities (bodies take the inputs in their dispatch rows' order).
rt::PyResult shortest_path(std::span<const rt::Value> args);               // edges, source, target, directed
rt::PyResult bellman_ford_shortest_path(std::span<const rt::Value> args);  // edges, source, target
rt::PyResult all_pairs_shortest_paths(std::span<const rt::Value> args);    // edges, directed
rt::PyResult minimum_spanning_tree(std::span<const rt::Value> args);       // edges
rt::PyResult bipartite_matching(std::span<const rt::Value> args);          // edges
rt::PyResult max_weight_matching(std::span<const rt::Value> args);         // edges
rt::PyResult traveling_salesman(std::span<const rt::Value> args);          // D

rt::PyResult check_shortest_path(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_bellman_ford_shortest_path(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_all_pairs_shortest_paths(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_minimum_spanning_tree(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_bipartite_matching(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_max_weight_matching(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_traveling_salesman(const rt::Value& inputs, const rt::Value& result);

// Exact arithmetic of the group's procedures, one work-budget step per
// addition and per order comparison.
namespace routes {
inline rt::Rational add(const rt::Rational& a, const rt::Rational& b) {
    kit::charge();
    return a + b;
}
inline bool lt(const rt::Rational& a, const rt::Rational& b) {
    kit::charge();
    return a < b;
}
// The text of a node-name input with white space removed at both ends.
std::string stripped_text(const rt::Value& v);
}  // namespace routes

}  // namespace qz::opt
