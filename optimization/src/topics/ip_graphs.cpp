// Unweighted graphs: the reader shared by graph colouring and vertex cover,
// the two exact searches and their checks. Nodes are numbered by their
// position in the node list; the cover search keeps sets of nodes as bit
// masks (at most 30 nodes), which visits nodes in node-list order exactly as
// the ordered sets of the method do.
#include "topics/ip_graphs.h"

#include <algorithm>
#include <array>
#include <bit>

#include "runtime/compare.h"
#include "topics/graph_edges.h"
#include "topics/ip_exact.h"

namespace qz::opt {

using rt::Kind;
using rt::PyResult;
using rt::Value;

using namespace ip;

// The position of a name in g.nodes becomes its node number for the searches and checks. Edges are
// entered from both ends, so adj is symmetric, which both searches rely on.
SimpleGraph build_graph(const Value& edges, int64_t limit) {
    const std::vector<Edge> pairs = read_edges(edges, false);
    bool loop = false;
    for (const Edge& e : pairs) loop = loop || e.u == e.v;
    if (loop) fail_value("a node cannot be joined to itself");
    SimpleGraph g;
    g.nodes = collect_nodes(pairs);
    // Callers depend on this limit for more than running time: CoverSearch has room for 30 nodes
    // in its array.
    if (limit < static_cast<int64_t>(g.nodes.size())) fail_value("at most " + std::to_string(limit) + " nodes");
    g.adj.resize(g.nodes.size());
    // Skipping a neighbour already present makes adj[a].size() the true degree. The edges a-b,
    // b-a, a-c give a the list [1, 2], and b and c the list [0].
    auto join = [&](size_t a, size_t b) {
        if (std::find(g.adj[a].begin(), g.adj[a].end(), b) == g.adj[a].end()) g.adj[a].push_back(b);
    };
    for (const Edge& e : pairs) {
        const size_t u = static_cast<size_t>(node_position(g.nodes, e.u));
        const size_t v = static_cast<size_t>(node_position(g.nodes, e.v));
        join(u, v);
        join(v, u);
    }
    return g;
}

// Errors thrown by build_graph come back as the result, through kit::guarded, instead of leaving
// as exceptions.
PyResult build_graph_value(const Value& edges, int64_t limit) {
    return kit::guarded([&]() -> Value {
        const SimpleGraph g = build_graph(edges, limit);
        std::vector<Value> nodes;
        std::vector<std::pair<Value, Value>> adj;
        for (size_t i = 0; i < g.nodes.size(); ++i) {
            nodes.push_back(rt::new_str(g.nodes[i]));
            std::vector<Value> nb;
            for (size_t j : g.adj[i]) nb.push_back(rt::new_str(g.nodes[j]));
            adj.emplace_back(rt::new_str(g.nodes[i]), rt::new_set(std::move(nb)));
        }
        return rt::new_tuple({rt::new_list(std::move(nodes)), rt::new_dict(std::move(adj))});
    });
}

namespace {

// Shared by the colouring answer and its check, so that the two lists compare equal element by
// element.
Value node_list(const SimpleGraph& g) {
    std::vector<Value> out;
    for (const std::string& s : g.nodes) out.push_back(rt::new_str(s));
    return rt::new_list(std::move(out));
}

// ---------------------------------------------------------------------------
// Graph colouring
// ---------------------------------------------------------------------------

class Coloring {
public:
    // Keeps a reference to g, so the graph must outlive the object. One object serves one value of
    // k and starts with no node coloured.
    Coloring(const SimpleGraph& g, std::vector<size_t> order, int k)
        : g_(g), order_(std::move(order)), k_(k), colour_(g.nodes.size(), 0) {}

    // Colours the nodes from position i of the search order on, consistently
    // with the colours already given; on failure the colours are as before.
    bool assign_colors(size_t i) {
        // Success returns through all the callers without resetting anything, which leaves the
        // complete colouring in colour_.
        if (i == order_.size()) return true;
        const size_t v = order_[i];
        std::vector<int> used;
        for (size_t w : g_.adj[v])
            if (colour_[w] != 0) used.push_back(colour_[w]);
        int top = 0;
        for (size_t p = 0; p < i; ++p) {
            charge();
            if (top < colour_[order_[p]]) top = colour_[order_[p]];
        }
        // Colours not used so far are interchangeable, so trying one of them is enough. The first
        // node has top = 0 and gets colour 1 only; with k = 3 and top = 1 the next node tries 1
        // and 2, not 3.
        const int last = std::min(k_, top + 1);
        for (int c = 1; c <= last; ++c) {
            charge();
            if (std::find(used.begin(), used.end(), c) != used.end()) continue;
            colour_[v] = c;
            if (assign_colors(i + 1)) return true;
            // Back to uncoloured, or nodes tried later would still see this colour among their
            // neighbours' colours.
            colour_[v] = 0;
        }
        return false;
    }

    // Indexed by node position, not by search order, so the colours line up with the node list in
    // the answer.
    const std::vector<int>& colours() const { return colour_; }

private:
    const SimpleGraph& g_;
    std::vector<size_t> order_;
    int k_;
    std::vector<int> colour_;  // 0: not coloured yet
};

Value graph_coloring_body(const Value& edges) {
    const SimpleGraph g = build_graph(edges, 14);
    const size_t n = g.nodes.size();
    // Ascending by (-degree, position): more neighbours first, ties in node order.
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        charge();
        return g.adj[a].size() > g.adj[b].size() || (g.adj[a].size() == g.adj[b].size() && a < b);
    });
    // The first k that succeeds is the chromatic number, since the search has exhausted every
    // smaller one. The loop ends by k = n at the latest, when each node can have its own colour; a
    // triangle fails at 1 and 2 and succeeds at 3.
    for (int k = 1;; ++k) {
        Coloring attempt(g, order, k);
        if (!attempt.assign_colors(0)) continue;
        std::vector<double> colours;
        for (int c : attempt.colours()) colours.push_back(c);
        kit::Outputs out;
        out.add("chromatic_number", static_cast<double>(k));
        out.add("coloring_example", float_list(colours));
        out.add("nodes", node_list(g));
        return out.dict();
    }
}

// ---------------------------------------------------------------------------
// Minimum vertex cover
// ---------------------------------------------------------------------------

using NodeSet = uint64_t;  // bit i: node i of the node list
using Remaining = std::array<NodeSet, 30>;

// Finds a smallest cover by depth-first search. Chosen nodes have no edges left in `remaining`,
// which stays symmetric, and best_ is a valid cover at all times: it starts as the set of all
// nodes and is replaced only by smaller covers.
class CoverSearch {
public:
    explicit CoverSearch(size_t n) : n_(n), best_((NodeSet{1} << n) - 1) {}

    // One call: bound, leaf, or the branches on a node of largest remaining
    // degree. `remaining` holds each node's uncovered neighbours.
    void search_cover(NodeSet chosen, const Remaining& remaining) {
        charge();
        // Branches only add nodes, so a set already as large as the best cannot lead to a smaller
        // one. This also means that a leaf reached below is strictly smaller than best_.
        if (std::popcount(best_) <= std::popcount(chosen)) return;
        // The value n_ means that no node with an uncovered edge has been found yet.
        size_t v = n_;
        int degree = 0;
        for (size_t x = 0; x < n_; ++x) {
            if (remaining[x] == 0) continue;
            const int d = std::popcount(remaining[x]);
            if (v != n_) charge();
            if (v == n_ || degree < d) {
                v = x;
                degree = d;
            }
        }
        if (v == n_) {
            best_ = chosen;
            return;
        }
        std::vector<NodeSet> branches;
        // If the largest degree is 1, the remaining edges share no ends, so either end covers its
        // edge equally well and one branch suffices.
        if (degree == 1) {
            branches.push_back(remaining[v]);
        } else {
            // A cover contains v or else all of its remaining neighbours, so two branches lose
            // nothing. On the path a-b-c, v is b: the branch {b} gives a cover of size 1, and {a,
            // c} is then cut off by the bound.
            branches.push_back(NodeSet{1} << v);
            branches.push_back(remaining[v]);  // the neighbours, in node-list order
        }
        for (NodeSet branch : branches) {
            Remaining g = remaining;
            for (size_t x = 0; x < n_; ++x) {
                if (!(branch >> x & 1u)) continue;
                // The neighbours are saved before the entry is cleared, because x must still be
                // erased from each of their masks.
                const NodeSet nb = g[x];
                g[x] = 0;
                for (size_t y = 0; y < n_; ++y)
                    if (nb >> y & 1u) g[y] &= ~(NodeSet{1} << x);
            }
            search_cover(chosen | branch, g);
        }
    }

    NodeSet best() const { return best_; }

private:
    size_t n_;
    NodeSet best_;
};

Value minimum_vertex_cover_body(const Value& edges) {
    const SimpleGraph g = build_graph(edges, 30);
    const size_t n = g.nodes.size();
    Remaining remaining{};
    for (size_t i = 0; i < n; ++i)
        for (size_t j : g.adj[i]) remaining[i] |= NodeSet{1} << j;
    CoverSearch search(n);
    search.search_cover(0, remaining);
    std::vector<Value> cover;
    for (size_t i = 0; i < n; ++i)
        if (search.best() >> i & 1u) cover.push_back(rt::new_str(g.nodes[i]));
    // Read the size before the list is moved into the answer.
    const double size = static_cast<double>(cover.size());
    kit::Outputs out;
    out.add("min_cover_size", size);
    out.add("cover_example", rt::new_list(std::move(cover)));
    // The nodes outside a vertex cover have no edge between them, so the complement of a smallest
    // cover is a largest independent set.
    out.add("max_independent_set_size", static_cast<double>(n) - size);
    return out.dict();
}

}  // namespace

PyResult graph_coloring(std::span<const Value> args) {
    return kit::bind<1>("graph_coloring", args, graph_coloring_body);
}

PyResult minimum_vertex_cover(std::span<const Value> args) {
    return kit::bind<1>("minimum_vertex_cover", args, minimum_vertex_cover_body);
}

// Gives 1.0 for a wrong node list, a clash or a miscounted number of colours, otherwise the gap to
// a fresh chromatic number.
PyResult check_graph_coloring(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), res(result);
    const SimpleGraph g = build_graph(in["edges"], 14);
    const std::vector<Value> colours = kit::items_of(res["coloring_example"]);
    if (!rt::values_equal(res.get("nodes"), node_list(g)) || colours.size() != g.nodes.size())
        return Value::flt(1.0);
    bool clash = false;
    for (size_t u = 0; u < g.nodes.size(); ++u)
        for (size_t w : g.adj[u]) clash = clash || rt::values_equal(colours[u], colours[w]);
    // Colours count by distinct values and need not run from 1 to k: 5 and 7 on a single edge
    // count as two.
    std::vector<Value> distinct;
    for (const Value& c : colours) {
        bool seen = false;
        for (const Value& d : distinct) seen = seen || rt::values_equal(c, d);
        if (!seen) distinct.push_back(c);
    }
    const Value reported = res["chromatic_number"];
    if (clash || !rt::values_equal(Value::integer(static_cast<int64_t>(distinct.size())), reported))
        return Value::flt(1.0);
    // A proper colouring with more colours than needed gets this far; only the rerun shows the
    // excess.
    const Value again = run_body(graph_coloring, {in["edges"]});
    return rel_gap(Num::of(reported), Num::of(kit::DictView(again)["chromatic_number"])).to_value();
}

// A repeated node counts once towards the size. Unknown nodes, an uncovered edge or a wrong size
// give 1.0.
PyResult check_minimum_vertex_cover(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), res(result);
    const SimpleGraph g = build_graph(in["edges"], 30);
    const size_t n = g.nodes.size();
    std::vector<bool> in_cover(n, false);
    bool stranger = false;
    std::vector<Value> distinct;
    for (const Value& x : kit::items_of(res["cover_example"])) {
        bool seen = false;
        for (const Value& d : distinct) seen = seen || rt::values_equal(x, d);
        if (seen) continue;
        distinct.push_back(x);
        // The kind is tested first, so an entry that is not a string becomes a stranger without
        // being read as one.
        const ptrdiff_t p = x.is(Kind::Str) ? node_position(g.nodes, x.as_str()) : -1;
        if (p < 0) stranger = true;
        else in_cover[static_cast<size_t>(p)] = true;
    }
    bool uncovered = false;
    for (size_t u = 0; u < n; ++u)
        for (size_t v : g.adj[u]) uncovered = uncovered || (!in_cover[u] && !in_cover[v]);
    const Value reported = res["min_cover_size"];
    const int64_t size = static_cast<int64_t>(distinct.size());
    if (stranger || uncovered || !rt::values_equal(Value::integer(size), reported)) return Value::flt(1.0);
    const Value again = run_body(minimum_vertex_cover, {in["edges"]});
    const Num r1 = rel_gap(Num::of(reported), Num::of(kit::DictView(again)["min_cover_size"]));
    // Compared with n minus the size of the reported cover itself, not with the rerun's answer.
    const Num r2 = rel_gap(Num::of(res["max_independent_set_size"]), Num::integer(static_cast<long>(n) - size));
    return max2(r1, r2).to_value();
}

}  // namespace qz::opt
