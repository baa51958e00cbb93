// Shortest routes: the exact Bellman-Ford relaxation shared by the route
// checks, shortest_path (Dijkstra with a count of the shortest routes on the
// tight arcs), bellman_ford_shortest_path (negative weights, distances
// certified as feasible and tight potentials) and all_pairs_shortest_paths
// (Floyd-Warshall, checked by a relaxation from every node).
#include <algorithm>
#include <optional>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "runtime/methods.h"
#include "runtime/text.h"
#include "topics/graph_edges.h"
#include "topics/routes.h"

namespace qz::opt {

using rt::Kind;
using rt::PyResult;
using rt::Rational;
using rt::Value;
using routes::add;
using routes::lt;

std::string routes::stripped_text(const Value& v) {
    Value s = v.is(Kind::Str) ? v : rt::new_str(rt::to_str(v));
    Value out = rt::unwrap(rt::call_method(s, "strip", {}));
    return std::string(out.as_str());
}

const Rational* DistanceTable::find(std::string_view name) const {
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == name) return &values[i];
    return nullptr;
}

namespace {

constexpr const char* kNegativeCycleFromSource =
    "the graph has a negative cycle reachable from the source: shortest paths are undefined";

// Node indices of an edge list: ranks in order of first appearance.
struct IndexedGraph {
    std::vector<std::string> nodes;
    std::vector<std::pair<size_t, size_t>> ends;  // per edge: (rank of u, rank of v)
};

IndexedGraph index_graph(const std::vector<Edge>& edges) {
    IndexedGraph g;
    g.nodes = collect_nodes(edges);
    for (const Edge& e : edges)
        g.ends.emplace_back(static_cast<size_t>(node_position(g.nodes, e.u)),
                            static_cast<size_t>(node_position(g.nodes, e.v)));
    return g;
}

// float() of an exact distance (an Overflow error beyond the double range).
Value float_value(const Rational& q) { return Value::flt(kit::float_of(q)); }

kit::Num num_of(const Rational& q) { return kit::Num::flt(kit::float_of(q)); }

// The larger of two residuals, the first of equal ones.
kit::Num larger(const kit::Num& a, const kit::Num& b) { return kit::max2(a, b); }

// The route of a result: "path", else "path_example", else none.
std::optional<Value> reported_route(const kit::DictView& result) {
    if (result.has("path")) return result.at("path");
    if (result.has("path_example")) return result.at("path_example");
    return std::nullopt;
}

// ---------------------------------------------------------------- Dijkstra

// Adjacency lists by node rank: entries (neighbour rank, weight) in edge
// order; an undirected edge also gives the reverse entry.
using Adjacency = std::vector<std::vector<std::pair<size_t, Rational>>>;

Adjacency weighted_adjacency(const std::vector<Edge>& edges, const IndexedGraph& g, bool directed) {
    Adjacency adj(g.nodes.size());
    for (size_t i = 0; i < edges.size(); ++i) {
        auto [u, v] = g.ends[i];
        adj[u].emplace_back(v, edges[i].w);
        if (!directed) adj[v].emplace_back(u, edges[i].w);
    }
    return adj;
}

struct HeapEntry {
    Rational d;
    long seq;
    size_t node;
};

// Distances from the source by rank (empty when not reached), in exact
// arithmetic. Entries leave the heap by distance, then push number, so equal
// distances leave in push order.
std::vector<std::optional<Rational>> dijkstra_core(const Adjacency& adj, size_t source) {
    std::vector<std::optional<Rational>> dist(adj.size());
    std::vector<bool> settled(adj.size(), false);
    auto later = [](const HeapEntry& a, const HeapEntry& b) {
        kit::charge();
        int c = cmp(a.d, b.d);
        return c != 0 ? c > 0 : a.seq > b.seq;
    };
    std::priority_queue<HeapEntry, std::vector<HeapEntry>, decltype(later)> heap(later);
    dist[source] = Rational(0);
    heap.push({Rational(0), 0, source});
    long next = 1;
    while (!heap.empty()) {
        HeapEntry top = heap.top();
        heap.pop();
        if (settled[top.node]) continue;
        settled[top.node] = true;
        for (const auto& [v, w] : adj[top.node]) {
            Rational nd = add(top.d, w);
            if (!dist[v] || lt(nd, *dist[v])) {
                dist[v] = nd;
                heap.push({std::move(nd), next++, v});
            }
        }
    }
    return dist;
}

// The answer of shortest_path from the distances: the route walked back from
// the target along tight arcs, the count of shortest routes and the flag of
// tight arcs of weight 0.
Value shortest_path_outputs(const IndexedGraph& g, const Adjacency& adj, size_t s, size_t t,
                            const std::vector<std::optional<Rational>>& dist) {
    if (!dist[t]) kit::fail_value("there is no path from " + g.nodes[s] + " to " + g.nodes[t]);

    // Reached nodes by (distance, rank).
    std::vector<size_t> order;
    for (size_t x = 0; x < dist.size(); ++x)
        if (dist[x]) order.push_back(x);
    auto key_less = [&](size_t a, size_t b) {
        kit::charge();
        int c = cmp(*dist[a], *dist[b]);
        return c != 0 ? c < 0 : a < b;
    };
    std::stable_sort(order.begin(), order.end(), key_less);
    std::vector<size_t> position(dist.size(), 0);
    for (size_t i = 0; i < order.size(); ++i) position[order[i]] = i;

    // Tight predecessors (u, w) of each node, u in node order, then the
    // adjacency order of u.
    std::vector<std::vector<std::pair<size_t, Rational>>> tight(dist.size());
    bool zero_tight = false;
    for (size_t u : order)
        for (const auto& [x, w] : adj[u]) {
            if (!dist[x]) continue;
            if (add(*dist[u], w) == *dist[x]) {
                tight[x].emplace_back(u, w);
                if (sgn(w) == 0) zero_tight = true;
            }
        }

    // Shortest-route counts in node order (a predecessor not yet counted
    // adds nothing).
    std::vector<std::optional<mpz_class>> count(dist.size());
    count[s] = mpz_class(1);
    for (size_t v : order) {
        if (v == s) continue;
        mpz_class c = 0;
        for (const auto& pred : tight[v])
            if (count[pred.first]) {
                kit::charge();
                c += *count[pred.first];
            }
        count[v] = c;
    }

    // The walk back from the target: at each node the tight predecessor of
    // smallest (distance, rank) that is neither on the route nor dropped. A
    // node left without such a predecessor is dropped for good and the walk
    // resumes from the node before it; every node can reach the source along
    // tight arcs, so the walk always ends there. Without zero-weight tight
    // arcs no predecessor is ever on the route, and this is the plain walk.
    std::vector<size_t> route{t};
    std::vector<bool> on_route(dist.size(), false), dropped(dist.size(), false);
    on_route[t] = true;
    while (route.back() != s) {
        const size_t cur = route.back();
        std::optional<size_t> best;
        for (const auto& pred : tight[cur]) {
            const size_t u = pred.first;
            if (on_route[u] || dropped[u]) continue;
            if (!best || key_less(u, *best)) best = u;
        }
        if (best) {
            route.push_back(*best);
            on_route[*best] = true;
        } else {
            route.pop_back();
            on_route[cur] = false;
            dropped[cur] = true;
            if (route.empty()) kit::fail(rt::PyError::other("no tight route back to the source"));
        }
    }
    std::reverse(route.begin(), route.end());

    const bool unique = count[t] && *count[t] == 1 && !zero_tight;
    std::vector<Value> names;
    for (size_t x : route) names.push_back(rt::new_str(g.nodes[x]));
    kit::Outputs out;
    out.add("distance", float_value(*dist[t]));
    out.add(unique ? "path" : "path_example", rt::new_list(std::move(names)));
    out.add("path_unique", rt::new_str(unique ? "yes" : "no"));
    return out.dict();
}

// The source and the target, trimmed, as ranks; a name that is no node is
// the Value error of both route capabilities.
std::pair<size_t, size_t> ends_of(const IndexedGraph& g, const Value& source, const Value& target) {
    const std::string s = routes::stripped_text(source);
    const std::string t = routes::stripped_text(target);
    const ptrdiff_t si = node_position(g.nodes, s);
    const ptrdiff_t ti = si < 0 ? -1 : node_position(g.nodes, t);
    if (si < 0 || ti < 0) kit::fail_value("the source and the target must be nodes of the graph");
    return {static_cast<size_t>(si), static_cast<size_t>(ti)};
}

}  // namespace

// ------------------------------------------------------------ Bellman-Ford

DistanceTable bellman_ford_relax(const std::vector<Edge>& edges, std::string_view source, bool directed) {
    IndexedGraph g = index_graph(edges);
    const size_t n = g.nodes.size();
    // A source that names no node gets the extra rank n.
    const ptrdiff_t sp = node_position(g.nodes, source);
    const size_t s = sp < 0 ? n : static_cast<size_t>(sp);

    struct Arc {
        size_t u, v;
        const Rational* w;
    };
    std::vector<Arc> arcs;
    for (size_t i = 0; i < edges.size(); ++i) arcs.push_back({g.ends[i].first, g.ends[i].second, &edges[i].w});
    if (!directed)
        for (size_t i = 0; i < edges.size(); ++i) arcs.push_back({g.ends[i].second, g.ends[i].first, &edges[i].w});

    std::vector<std::optional<Rational>> dist(n + 1);
    std::vector<size_t> reached{s};
    dist[s] = Rational(0);
    for (size_t pass = 1; pass <= n; ++pass) {
        bool changed = false;
        for (const Arc& a : arcs) {
            if (!dist[a.u]) continue;
            Rational nd = add(*dist[a.u], *a.w);
            if (!dist[a.v]) {
                reached.push_back(a.v);
            } else if (!lt(nd, *dist[a.v])) {
                continue;
            }
            dist[a.v] = std::move(nd);
            changed = true;
        }
        if (!changed) break;
        if (pass == n) kit::fail_value(kNegativeCycleFromSource);
    }
    DistanceTable table;
    for (size_t x : reached) {
        table.keys.push_back(x == n ? std::string(source) : g.nodes[x]);
        table.values.push_back(*dist[x]);
    }
    return table;
}

// ------------------------------------------------------------ shortest_path

PyResult shortest_path(std::span<const Value> args) {
    return kit::bind<4>("shortest_path", args,
                        [](const Value& edges_v, const Value& source, const Value& target, const Value& directed) {
        const std::vector<Edge> edges = read_edges(edges_v, true);
        bool negative = false;
        for (const Edge& e : edges)
            if (lt(e.w, Rational(0))) negative = true;
        if (negative) kit::fail_value("negative weights: use the Bellman-Ford capability");
        const IndexedGraph g = index_graph(edges);
        const auto [s, t] = ends_of(g, source, target);
        const Adjacency adj = weighted_adjacency(edges, g, rt::is_truthy(directed));
        return shortest_path_outputs(g, adj, s, t, dijkstra_core(adj, s));
    });
}

PyResult check_shortest_path(const Value& inputs_v, const Value& result_v) {
    const kit::DictView inputs(inputs_v), result(result_v);
    std::vector<Edge> edges;
    std::string source;
    DistanceTable bf;
    bool directed = false;
    if (kit::refused([&] {
            edges = read_edges(inputs.at("edges"), true);
            source = routes::stripped_text(inputs.at("source"));
            directed = rt::is_truthy(inputs.at("directed"));
            bf = bellman_ford_relax(edges, source, directed);
        }))
        return Value::flt(1.0);
    const std::string target = routes::stripped_text(inputs.at("target"));
    const std::optional<Value> route_v = reported_route(result);
    const Rational* target_dist = bf.find(target);
    if (!target_dist) return Value::flt(1.0);
    if (!route_v) return Value::flt(1.0);
    const std::vector<Value> route = kit::items_of(*route_v);
    if (route.empty()) return Value::flt(1.0);
    auto is_name = [](const Value& v, const std::string& name) { return v.is(Kind::Str) && v.as_str() == name; };
    if (!is_name(route.front(), source)) return Value::flt(1.0);
    if (!is_name(route.back(), target)) return Value::flt(1.0);

    const IndexedGraph g = index_graph(edges);
    const Adjacency adj = weighted_adjacency(edges, g, directed);
    Rational length(0);
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        if (!route[i].is(Kind::Str) || !route[i + 1].is(Kind::Str)) return Value::flt(1.0);
        const ptrdiff_t a = node_position(g.nodes, route[i].as_str());
        const ptrdiff_t b = node_position(g.nodes, route[i + 1].as_str());
        if (a < 0 || b < 0) return Value::flt(1.0);
        const Rational* lightest = nullptr;
        for (const auto& [x, w] : adj[static_cast<size_t>(a)])
            if (x == static_cast<size_t>(b) && (!lightest || lt(w, *lightest))) lightest = &w;
        if (!lightest) return Value::flt(1.0);
        length = add(length, *lightest);
    }
    const kit::Num reported = kit::Num::of(result.at("distance"));
    const kit::Num g1 = kit::rel_gap(reported, num_of(*target_dist));
    const kit::Num g2 = kit::rel_gap(reported, num_of(length));
    return larger(g1, g2).to_value();
}

// ---------------------------------------------- bellman_ford_shortest_path

PyResult bellman_ford_shortest_path(std::span<const Value> args) {
    return kit::bind<3>("bellman_ford_shortest_path", args,
                        [](const Value& edges_v, const Value& source, const Value& target) {
        const std::vector<Edge> edges = read_edges(edges_v, true);
        const IndexedGraph g = index_graph(edges);
        const auto [s, t] = ends_of(g, source, target);
        const DistanceTable table = bellman_ford_relax(edges, g.nodes[s], true);
        const Rational* dt = table.find(g.nodes[t]);
        if (!dt) kit::fail_value("there is no path from " + g.nodes[s] + " to " + g.nodes[t]);

        // The table's entries by the node's first appearance in the input.
        std::vector<size_t> entries(table.keys.size());
        std::vector<size_t> rank(table.keys.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            entries[i] = i;
            rank[i] = static_cast<size_t>(node_position(g.nodes, table.keys[i]));
        }
        std::stable_sort(entries.begin(), entries.end(), [&](size_t a, size_t b) {
            kit::charge();
            return rank[a] < rank[b];
        });
        std::vector<std::pair<Value, Value>> dists;
        for (size_t i : entries) dists.emplace_back(rt::new_str(table.keys[i]), float_value(table.values[i]));
        kit::Outputs out;
        out.add("distance", float_value(*dt));
        out.add("distances_from_source", rt::new_dict(std::move(dists)));
        return out.dict();
    });
}

namespace {

// a and b agree up to 1e-12 relative (absolute below 1): the reported
// distances are floats read back exactly, so an exact sum may differ from a
// reported one in digits no float holds.
bool within_tolerance(const Rational& a, const Rational& b) {
    static const Rational tol(mpz_class(1), mpz_class("1000000000000"));
    kit::charge(2);
    Rational scale = std::max({Rational(1), Rational(abs(a)), Rational(abs(b))});
    return Rational(abs(a - b)) <= tol * scale;
}

}  // namespace

PyResult check_bellman_ford_shortest_path(const Value& inputs_v, const Value& result_v) {
    const kit::DictView inputs(inputs_v), result(result_v);
    const std::vector<Edge> edges = read_edges(inputs.at("edges"), true);
    const Value reported_v = result.at("distances_from_source");
    if (!reported_v.is(Kind::Dict)) kit::fail(rt::PyError::type("a dict is required"));
    // The reported potentials; a key that is not a text names no node.
    std::vector<std::optional<std::string>> names;
    std::vector<Rational> d;
    for (const auto& [k, v] : reported_v.as_dict().items) {
        names.push_back(k.is(Kind::Str) ? std::optional<std::string>(std::string(k.as_str())) : std::nullopt);
        d.push_back(kit::exact_of(v));
    }
    auto find = [&](std::string_view name) -> const Rational* {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] && *names[i] == name) return &d[i];
        return nullptr;
    };
    const std::string s = routes::stripped_text(inputs.at("source"));
    const std::string t = routes::stripped_text(inputs.at("target"));
    const Rational* ds = find(s);
    if (!ds || sgn(*ds) != 0) return Value::flt(1.0);
    const Rational* dt = find(t);
    if (!dt) return Value::flt(1.0);
    const kit::Num gap = kit::rel_gap(kit::Num::of(result.at("distance")), num_of(*dt));

    // Feasibility: no arc leaves the reported nodes or shortens a
    // reported distance.
    for (const Edge& e : edges) {
        const Rational* du = find(e.u);
        if (!du) continue;
        const Rational* dv = find(e.v);
        if (!dv) return Value::flt(1.0);
        const Rational via = add(*du, e.w);
        if (lt(via, *dv) && !within_tolerance(via, *dv)) return Value::flt(1.0);
    }
    // Tightness: every reported node but the source is reached by an arc
    // on which its distance is attained.
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] && *names[i] == s) continue;
        bool attained = false;
        if (names[i])
            for (const Edge& e : edges) {
                if (e.v != *names[i]) continue;
                const Rational* du = find(e.u);
                if (du && within_tolerance(add(*du, e.w), d[i])) attained = true;
            }
        if (!attained) return Value::flt(1.0);
    }
    return gap.to_value();
}

// ------------------------------------------------- all_pairs_shortest_paths

PyResult all_pairs_shortest_paths(std::span<const Value> args) {
    return kit::bind<2>("all_pairs_shortest_paths", args, [](const Value& edges_v, const Value& directed_v) {
        const std::vector<Edge> edges = read_edges(edges_v, true);
        const IndexedGraph g = index_graph(edges);
        const size_t n = g.nodes.size();
        if (40 < n) kit::fail_value("at most 40 nodes");
        const bool directed = rt::is_truthy(directed_v);

        std::vector<std::vector<std::optional<Rational>>> D(n, std::vector<std::optional<Rational>>(n));
        for (size_t i = 0; i < n; ++i) D[i][i] = Rational(0);
        auto set_arc = [&](size_t a, size_t b, const Rational& w) {
            std::optional<Rational>& c = D[a][b];
            if (!c || lt(w, *c)) c = w;
        };
        for (size_t i = 0; i < edges.size(); ++i) {
            set_arc(g.ends[i].first, g.ends[i].second, edges[i].w);
            if (!directed) set_arc(g.ends[i].second, g.ends[i].first, edges[i].w);
        }
        for (size_t k = 0; k < n; ++k)
            for (size_t i = 0; i < n; ++i) {
                if (!D[i][k]) continue;
                for (size_t j = 0; j < n; ++j) {
                    if (!D[k][j]) continue;
                    Rational via = add(*D[i][k], *D[k][j]);
                    if (!D[i][j] || lt(via, *D[i][j])) D[i][j] = std::move(via);
                }
            }
        for (size_t i = 0; i < n; ++i)
            if (lt(*D[i][i], Rational(0))) kit::fail_value("the graph has a negative cycle");
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j)
                if (!D[i][j])
                    kit::fail_value(
                        "some node cannot reach another (the distance would be infinite); give a connected graph");

        std::vector<Value> names, rows;
        const Rational* diameter = nullptr;
        for (size_t i = 0; i < n; ++i) {
            names.push_back(rt::new_str(g.nodes[i]));
            std::vector<Value> row;
            const Rational* row_max = nullptr;
            for (size_t j = 0; j < n; ++j) {
                row.push_back(float_value(*D[i][j]));
                if (!row_max || lt(*row_max, *D[i][j])) row_max = &*D[i][j];
            }
            if (!diameter || lt(*diameter, *row_max)) diameter = row_max;
            rows.push_back(rt::new_list(std::move(row)));
        }
        kit::Outputs out;
        out.add("nodes", rt::new_list(std::move(names)));
        out.add("distances", rt::new_list(std::move(rows)));
        out.add("diameter", float_value(*diameter));
        return out.dict();
    });
}

PyResult check_all_pairs_shortest_paths(const Value& inputs_v, const Value& result_v) {
    const kit::DictView inputs(inputs_v), result(result_v);
    const std::vector<Edge> edges = read_edges(inputs.at("edges"), true);
    try {
        std::vector<std::string> reported;
        for (const Value& v : kit::items_of(result.at("nodes"))) {
            if (!v.is(Kind::Str)) return Value::flt(1.0);
            reported.emplace_back(v.as_str());
        }
        std::vector<std::string> a = reported, b = collect_nodes(edges);
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a != b) return Value::flt(1.0);

        const bool directed = rt::is_truthy(inputs.at("directed"));
        std::vector<DistanceTable> dist;
        for (const std::string& s : reported) dist.push_back(bellman_ford_relax(edges, s, directed));
        std::vector<std::vector<const Rational*>> cell(reported.size());
        for (size_t i = 0; i < reported.size(); ++i)
            for (const std::string& t : reported) {
                const Rational* d = dist[i].find(t);
                if (!d) return Value::flt(1.0);
                cell[i].push_back(d);
            }

        // Rows and cells paired with the nodes, as far as both go.
        std::optional<kit::Num> err;
        const std::vector<Value> rows = kit::items_of(result.at("distances"));
        for (size_t i = 0; i < rows.size() && i < reported.size(); ++i) {
            const std::vector<Value> cells = kit::items_of(rows[i]);
            for (size_t j = 0; j < cells.size() && j < reported.size(); ++j) {
                kit::Num gap = kit::rel_gap(kit::Num::of(cells[j]), num_of(*cell[i][j]));
                err = err ? kit::max2(*err, gap) : gap;
            }
        }
        if (!err) kit::fail_value(kit::msg::kEmptyMax);
        std::optional<kit::Num> longest;
        for (const auto& row : cell)
            for (const Rational* d : row) {
                kit::Num x = num_of(*d);
                longest = longest ? kit::max2(*longest, x) : x;
            }
        if (!longest) kit::fail_value(kit::msg::kEmptyMax);
        const kit::Num gap = kit::rel_gap(kit::Num::of(result.at("diameter")), *longest);
        return larger(*err, gap).to_value();
    } catch (rt::PyException& e) {
        if (e.error.kind == rt::ErrKind::Value) return Value::flt(1.0);
        throw;
    }
}

}  // namespace qz::opt
