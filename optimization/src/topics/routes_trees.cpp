// Minimum spanning tree: Kruskal's scan over exact weights with a union-find
// forest, uniqueness by the cycle property, and the check that re-totals the
// reported tree (each listed edge found by its endpoints) and compares it
// with Prim's tree.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "topics/graph_edges.h"
#include "topics/routes.h"

namespace qz::opt {

using rt::Kind;
using rt::PyResult;
using rt::Rational;
using rt::Value;
using routes::add;
using routes::lt;

namespace {

// The root of x, halving the path on the way (each visited node is hung
// under its grandparent).
size_t find_root(std::vector<size_t>& parent, size_t x) {
    while (parent[x] != x) {
        parent[x] = parent[parent[x]];
        x = parent[x];
    }
    return x;
}

using TreeAdjacency = std::vector<std::vector<std::pair<size_t, const Rational*>>>;

// The largest weight on the tree path from a to b (a != b), or none when b
// cannot be reached. The running maximum starts at the path's first edge, so
// any weight, however negative, counts.
std::optional<Rational> tree_path_max(const TreeAdjacency& adj, size_t a, size_t b) {
    std::vector<std::pair<size_t, const Rational*>> stack{{a, nullptr}};
    std::vector<bool> seen(adj.size(), false);
    seen[a] = true;
    while (!stack.empty()) {
        auto [x, m] = stack.back();
        stack.pop_back();
        if (x == b) return m ? std::optional<Rational>(*m) : std::nullopt;
        for (const auto& [y, w] : adj[x]) {
            if (seen[y]) continue;
            seen[y] = true;
            // max(m, w): w only when m < w, so of equal values m stays.
            stack.emplace_back(y, !m || lt(*m, *w) ? w : m);
        }
    }
    return std::nullopt;
}

struct NodeIndex {
    std::vector<std::string> nodes;
    std::vector<std::pair<size_t, size_t>> ends;
};

NodeIndex index_edges(const std::vector<Edge>& edges) {
    NodeIndex g;
    g.nodes = collect_nodes(edges);
    for (const Edge& e : edges)
        g.ends.emplace_back(static_cast<size_t>(node_position(g.nodes, e.u)),
                            static_cast<size_t>(node_position(g.nodes, e.v)));
    return g;
}

}  // namespace

PyResult minimum_spanning_tree(std::span<const Value> args) {
    return kit::bind<1>("minimum_spanning_tree", args, [](const Value& edges_v) {
        const std::vector<Edge> edges = read_edges(edges_v, true);
        const NodeIndex g = index_edges(edges);
        const size_t n = g.nodes.size();
        std::vector<size_t> parent(n);
        for (size_t i = 0; i < n; ++i) parent[i] = i;

        // Scan order: by weight, equal weights in input order.
        std::vector<size_t> order(edges.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            kit::charge();
            int c = cmp(edges[a].w, edges[b].w);
            return c != 0 ? c < 0 : a < b;
        });
        std::vector<size_t> tree;
        for (size_t i : order) {
            const size_t ru = find_root(parent, g.ends[i].first);
            const size_t rv = find_root(parent, g.ends[i].second);
            if (ru != rv) {
                parent[ru] = rv;
                tree.push_back(i);
            }
        }
        if (tree.size() != n - 1) kit::fail_value("the graph is not connected: no spanning tree exists");

        std::vector<bool> in_tree(edges.size(), false);
        TreeAdjacency adj(n);
        for (size_t i : tree) {
            in_tree[i] = true;
            adj[g.ends[i].first].emplace_back(g.ends[i].second, &edges[i].w);
            adj[g.ends[i].second].emplace_back(g.ends[i].first, &edges[i].w);
        }
        // Cycle property: unique exactly when every edge outside the tree is
        // strictly heavier than the heaviest tree edge on its path.
        bool unique = true;
        for (size_t i = 0; i < edges.size(); ++i) {
            if (in_tree[i] || g.ends[i].first == g.ends[i].second) continue;
            const std::optional<Rational> m = tree_path_max(adj, g.ends[i].first, g.ends[i].second);
            if (!m || !lt(*m, edges[i].w)) unique = false;
        }

        Rational total(0);
        std::vector<Value> texts;
        for (size_t i : tree) {
            total = add(total, edges[i].w);
            texts.push_back(rt::new_str(edge_text(edges[i].u, edges[i].v)));
        }
        kit::Outputs out;
        out.add("total_weight", Value::flt(kit::float_of(total)));
        out.add("tree_unique", rt::new_str(unique ? "yes" : "no"));
        out.add(unique ? "tree_edges" : "tree_edges_example", rt::new_list(std::move(texts)));
        return out.dict();
    });
}

PyResult check_minimum_spanning_tree(const Value& inputs_v, const Value& result_v) {
    const kit::DictView inputs(inputs_v), result(result_v);
    const std::vector<Edge> edges = read_edges(inputs.at("edges"), true);
    const NodeIndex g = index_edges(edges);
    const size_t n = g.nodes.size();
    const Value tree_v = result.has("tree_edges")           ? result.at("tree_edges")
                         : result.has("tree_edges_example") ? result.at("tree_edges_example")
                                                             : rt::new_list({});
    const std::vector<Value> tree = kit::items_of(tree_v);
    if (static_cast<int64_t>(tree.size()) != static_cast<int64_t>(n) - 1) return Value::flt(1.0);

    // The lightest weight joining two nodes, keyed by the pair of endpoints
    // in both orders (texts alone collide when names hold "-": A to B-C and
    // A-B to C are both written A-B-C).
    std::map<std::pair<size_t, size_t>, Rational> weight;
    for (size_t i = 0; i < edges.size(); ++i)
        for (const auto& k : {g.ends[i], std::make_pair(g.ends[i].second, g.ends[i].first)}) {
            auto it = weight.find(k);
            if (it == weight.end())
                weight.emplace(k, edges[i].w);
            else if (lt(edges[i].w, it->second))
                it->second = edges[i].w;
        }
    // The listed edges must join every node without a cycle. A text names an
    // edge written that way (u-v, as answers write it, in input order first,
    // then v-u); of the edges one text may name, the first that joins two
    // parts not yet joined is taken.
    std::vector<size_t> parent(n);
    for (size_t i = 0; i < n; ++i) parent[i] = i;
    auto joins = [&](size_t i) { return find_root(parent, g.ends[i].first) != find_root(parent, g.ends[i].second); };
    auto named = [&](std::string_view text) -> std::optional<size_t> {
        for (size_t i = 0; i < edges.size(); ++i)
            if (edge_text(edges[i].u, edges[i].v) == text && joins(i)) return i;
        for (size_t i = 0; i < edges.size(); ++i)
            if (edge_text(edges[i].v, edges[i].u) == text && joins(i)) return i;
        return std::nullopt;
    };
    Rational tree_total(0);
    std::vector<const Rational*> listed;
    for (const Value& t : tree) {
        if (!t.is(Kind::Str)) return Value::flt(1.0);
        const std::optional<size_t> i = named(t.as_str());
        if (!i) return Value::flt(1.0);
        parent[find_root(parent, g.ends[*i].first)] = find_root(parent, g.ends[*i].second);
        listed.push_back(&weight.at(g.ends[*i]));
    }
    for (const Rational* w : listed) tree_total = add(tree_total, *w);

    // Prim's tree from the first node: at each step the lightest edge
    // leaving the reached nodes, ties to the name first by its bytes.
    std::vector<bool> reached(n, false);
    size_t count = 1;
    reached[0] = true;
    Rational prim(0);
    while (count < n) {
        const Rational* best_w = nullptr;
        size_t best_x = 0;
        auto consider = [&](const Rational& w, size_t x) {
            if (best_w) {
                kit::charge();
                int c = cmp(w, *best_w);
                if (c > 0 || (c == 0 && !(g.nodes[x] < g.nodes[best_x]))) return;
            }
            best_w = &w;
            best_x = x;
        };
        for (size_t i = 0; i < edges.size(); ++i)
            if (reached[g.ends[i].first] && !reached[g.ends[i].second]) consider(edges[i].w, g.ends[i].second);
        for (size_t i = 0; i < edges.size(); ++i)
            if (reached[g.ends[i].second] && !reached[g.ends[i].first]) consider(edges[i].w, g.ends[i].first);
        if (!best_w) return Value::flt(1.0);
        prim = add(prim, *best_w);
        reached[best_x] = true;
        ++count;
    }
    const kit::Num reported = kit::Num::of(result.at("total_weight"));
    const kit::Num g1 = kit::rel_gap(reported, kit::Num::flt(kit::float_of(tree_total)));
    const kit::Num g2 = kit::rel_gap(reported, kit::Num::flt(kit::float_of(prim)));
    return kit::max2(g1, g2).to_value();
}

}  // namespace qz::opt
