// Reading an "edges" input: the shared front end of every capability that
// takes a graph as a list of edges (routes, trees, matchings, flows, covers).
//
// What a body receives for an "edges" input is a List with one Tuple per
// entry, in the order written: (Str u, Str v) or (Str u, Str v, Float w).
// The engine has already made sure that names are non-empty and trimmed,
// that weights are finite and given for every entry or for none, and that the
// entry count respects the input's declared limits. Duplicate entries,
// reversed duplicates and self-loops stay in the list in order; what they
// mean is each capability's business.
//
// Typed interface (throws rt::PyException; call it inside kit::guarded or
// kit::bind):
//   read_edges(edges, weighted)  -> std::vector<Edge>, entries in input order
//   collect_nodes(edges)         -> node names in order of first appearance
//   node_position(nodes, name)   -> index in the list, or -1
//   edge_text(u, v)              -> "u-v", the text answers use for an edge
// Runtime-value interface (returns the error instead of throwing):
//   read_edges_value(edges, weighted) -> List of Tuples (Str, Str, Fraction)
//                                        or (Str, Str)
//   collect_nodes_value(edges)        -> List of Str
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/rational.h"
#include "runtime/value.h"

namespace qz::opt {

// One edge: its first end (the tail of an arc in a directed reading), its
// second end (the head) and its exact weight. Read without weights, w is 0.
struct Edge {
    std::string u;
    std::string v;
    rt::Rational w;
};

// The edge list of an "edges" value (any iterable of indexable entries),
// weights required when `weighted` is true. In order:
//   - an empty (false) value: Value "give at least one edge";
//   - weighted: the length of every entry is taken first (an entry without a
//     length passes its Type error on), and any length other than 3 gives
//     Value "every edge needs a weight: 'A-B 4'";
//   - per entry in order: str() of items 0 and 1 (not trimmed), then, when
//     weighted, the exact value of item 2 as to_exact gives it (a Float
//     through its shortest decimal text, so 0.1 is exactly 1/10; a Bool gives
//     Value "expected a number", NaN or an infinity Value "every number must
//     be finite"). Unweighted, a third item is dropped unread; an entry with
//     fewer than two items passes the runtime's Index error on.
// The argument is never changed.
std::vector<Edge> read_edges(const rt::Value& edges, bool weighted);

// The distinct node names of an edge list in order of first appearance: for
// each edge in order its first end, then its second end. Names are the same
// node exactly when their texts are equal. The list is found by scanning, so
// the cost is quadratic in the number of nodes (bounded by the entry limits).
std::vector<std::string> collect_nodes(const std::vector<Edge>& edges);

// The position of `name` in `nodes` (first equal text), or -1.
ptrdiff_t node_position(const std::vector<std::string>& nodes, std::string_view name);

// The text of an edge in answers: the two names joined by "-".
std::string edge_text(std::string_view u, std::string_view v);

// read_edges as a runtime value: a new List of new Tuples (Str, Str,
// Fraction) when weighted is true by its truth value, (Str, Str) otherwise;
// or the error.
rt::PyResult read_edges_value(const rt::Value& edges, const rt::Value& weighted);

// collect_nodes of a runtime edge list (the raw input or read_edges_value's
// List): the first two items of each entry, appended when no equal item is in
// the list yet (runtime equality); a new List.
rt::PyResult collect_nodes_value(const rt::Value& edges);

}  // namespace qz::opt
