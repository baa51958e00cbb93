// Matchings: maximum bipartite matching by augmenting paths (Kuhn) with a
// minimum vertex cover from alternating reachability (Konig) as its
// certificate, and maximum-weight matching of a general graph by exact
// dynamic programming over node subsets. The checks read reported pairs as
// the input edges whose joined texts they are, so names may contain "-".
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "runtime/compare.h"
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

// The distinct names in order of first appearance.
void add_name(std::vector<std::string>& names, const std::string& x) {
    if (node_position(names, x) < 0) names.push_back(x);
}

// -------------------------------------------------------- bipartite matching

struct Bipartite {
    std::vector<std::string> left, right;
    std::vector<std::vector<size_t>> adj;  // left rank -> right ranks, first appearance
    std::vector<std::optional<size_t>> match_of_right;
    std::vector<size_t> match_order;       // right ranks in order of first matching

    // Kuhn's augmenting path from left node u, depth first; seen holds the
    // right nodes tried in this attempt.
    bool augment_from(size_t u, std::vector<bool>& seen) {
        for (size_t v : adj[u]) {
            if (seen[v]) continue;
            seen[v] = true;
            if (!match_of_right[v] || augment_from(*match_of_right[v], seen)) {
                if (!match_of_right[v]) match_order.push_back(v);
                match_of_right[v] = u;
                return true;
            }
        }
        return false;
    }
};

// The input edge whose text u-v (or, when either way, also v-u) equals text:
// the first in input order; none when no edge reads so.
std::optional<size_t> edge_named(const std::vector<Edge>& edges, std::string_view text, bool either_way) {
    for (size_t i = 0; i < edges.size(); ++i) {
        const Edge& e = edges[i];
        if (edge_text(e.u, e.v) == text) return i;
        if (either_way && edge_text(e.v, e.u) == text) return i;
    }
    return std::nullopt;
}

// The texts of a result's list output; a non-text entry is none.
std::vector<std::optional<std::string>> texts_of(const Value& list) {
    std::vector<std::optional<std::string>> out;
    for (const Value& v : kit::items_of(list))
        out.push_back(v.is(Kind::Str) ? std::optional<std::string>(std::string(v.as_str())) : std::nullopt);
    return out;
}

}  // namespace

PyResult bipartite_matching(std::span<const Value> args) {
    return kit::bind<1>("bipartite_matching", args, [](const Value& edges_v) {
        const std::vector<Edge> edges = read_edges(edges_v, false);
        Bipartite b;
        for (const Edge& e : edges) add_name(b.left, e.u);
        for (const Edge& e : edges) add_name(b.right, e.v);
        for (const std::string& x : b.left)
            if (node_position(b.right, x) >= 0)
                kit::fail_value("a node appears on both sides: give edges as left-right pairs of a bipartite graph");
        b.adj.resize(b.left.size());
        for (const Edge& e : edges) {
            auto& list = b.adj[static_cast<size_t>(node_position(b.left, e.u))];
            const size_t v = static_cast<size_t>(node_position(b.right, e.v));
            if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
        }
        b.match_of_right.resize(b.right.size());
        for (size_t u = 0; u < b.left.size(); ++u) {
            std::vector<bool> seen(b.right.size(), false);
            b.augment_from(u, seen);
        }
        std::vector<std::optional<size_t>> mate(b.left.size());
        for (size_t v : b.match_order) mate[*b.match_of_right[v]] = v;

        // Alternating search from the unmatched left nodes.
        std::vector<bool> left_seen(b.left.size(), false), right_seen(b.right.size(), false);
        std::vector<size_t> stack;
        for (size_t u = 0; u < b.left.size(); ++u)
            if (!mate[u]) {
                stack.push_back(u);
                left_seen[u] = true;
            }
        while (!stack.empty()) {
            const size_t u = stack.back();
            stack.pop_back();
            for (size_t v : b.adj[u]) {
                if (right_seen[v]) continue;
                right_seen[v] = true;
                if (b.match_of_right[v] && !left_seen[*b.match_of_right[v]]) {
                    left_seen[*b.match_of_right[v]] = true;
                    stack.push_back(*b.match_of_right[v]);
                }
            }
        }

        std::vector<Value> pairs, cover;
        size_t size = 0;
        for (size_t u = 0; u < b.left.size(); ++u)
            if (mate[u]) {
                ++size;
                pairs.push_back(rt::new_str(edge_text(b.left[u], b.right[*mate[u]])));
            }
        for (size_t u = 0; u < b.left.size(); ++u)
            if (!left_seen[u]) cover.push_back(rt::new_str(b.left[u]));
        for (size_t v = 0; v < b.right.size(); ++v)
            if (right_seen[v]) cover.push_back(rt::new_str(b.right[v]));
        kit::Outputs out;
        out.add("max_matching", static_cast<double>(size));
        out.add("matching_example", rt::new_list(std::move(pairs)));
        out.add("vertex_cover", rt::new_list(std::move(cover)));
        return out.dict();
    });
}

PyResult check_bipartite_matching(const Value& inputs_v, const Value& result_v) {
    const kit::DictView inputs(inputs_v), result(result_v);
    const std::vector<Edge> edges = read_edges(inputs.at("edges"), false);
    // Each reported pair is the input edge (left-right) it names.
    std::set<std::string> firsts, seconds;
    size_t claimed = 0;
    for (const auto& text : texts_of(result.at("matching_example"))) {
        const std::optional<size_t> i = text ? edge_named(edges, *text, false) : std::nullopt;
        if (!i) return Value::flt(1.0);
        ++claimed;
        if (!firsts.insert(edges[*i].u).second) return Value::flt(1.0);
        if (!seconds.insert(edges[*i].v).second) return Value::flt(1.0);
    }
    // The cover meets every input edge.
    std::vector<Value> cover_items = kit::items_of(result.at("vertex_cover"));
    std::vector<Value> distinct;
    for (const Value& x : cover_items) {
        bool seen = false;
        for (const Value& y : distinct)
            if (rt::values_equal(x, y)) seen = true;
        if (!seen) distinct.push_back(x);
    }
    auto covered = [&](const std::string& name) {
        for (const Value& x : distinct)
            if (x.is(Kind::Str) && x.as_str() == name) return true;
        return false;
    };
    for (const Edge& e : edges)
        if (!covered(e.u) && !covered(e.v)) return Value::flt(1.0);
    const kit::Num size = kit::Num::of(result.at("max_matching"));
    const kit::Num g1 = kit::rel_gap(size, kit::Num::integer(static_cast<long>(claimed)));
    const kit::Num g2 = kit::rel_gap(size, kit::Num::integer(static_cast<long>(distinct.size())));
    return Value::flt(kit::max2(g1, g2).as_double());
}

// ------------------------------------------------------ maximum-weight matching

WeightedMatching best_matching(size_t n, const std::map<std::pair<size_t, size_t>, Rational>& weight) {
    struct Entry {
        Rational total;
        std::optional<size_t> partner;  // of the lowest free node; none: left single
        uint32_t next;                  // the mask the rest is taken from
    };
    const uint32_t full = (n >= 32) ? ~0u : ((1u << n) - 1u);
    std::unordered_map<uint32_t, Entry> memo;
    static const Rational zero(0);

    // Returns the total of the best matching of the nodes clear in mask; the
    // choice made is in memo[mask] (the full mask is never stored).
    auto solve = [&](auto& self, uint32_t mask) -> Rational {
        if (mask == full) return zero;
        if (auto it = memo.find(mask); it != memo.end()) return it->second.total;
        size_t i = 0;
        while (mask >> i & 1u) ++i;
        const uint32_t single = mask | (1u << i);
        Entry best{self(self, single), std::nullopt, single};
        for (size_t j = i + 1; j < n; ++j) {
            if (mask >> j & 1u) continue;
            auto w = weight.find({i, j});
            if (w == weight.end() || !lt(zero, w->second)) continue;
            const uint32_t rest = mask | (1u << i) | (1u << j);
            Rational candidate = add(self(self, rest), w->second);
            if (lt(best.total, candidate)) best = Entry{std::move(candidate), j, rest};
        }
        Rational total = best.total;
        memo.emplace(mask, std::move(best));
        return total;
    };
    WeightedMatching out;
    out.total = solve(solve, 0);
    for (uint32_t mask = 0; mask != full;) {
        const Entry& e = memo.at(mask);
        if (e.partner) {
            size_t i = 0;
            while (mask >> i & 1u) ++i;
            out.pairs.emplace_back(i, *e.partner);
        }
        mask = e.next;
    }
    out.memo_size = memo.size();
    return out;
}

PyResult max_weight_matching(std::span<const Value> args) {
    return kit::bind<1>("max_weight_matching", args, [](const Value& edges_v) {
        const std::vector<Edge> edges = read_edges(edges_v, true);
        const std::vector<std::string> nodes = collect_nodes(edges);
        if (nodes.size() > 16) kit::fail_value("at most 16 nodes");
        std::map<std::pair<size_t, size_t>, Rational> weight;
        for (const Edge& e : edges) {
            if (e.u == e.v) continue;
            size_t a = static_cast<size_t>(node_position(nodes, e.u));
            size_t b = static_cast<size_t>(node_position(nodes, e.v));
            if (b < a) std::swap(a, b);
            auto it = weight.find({a, b});
            if (it == weight.end())
                weight.emplace(std::make_pair(a, b), e.w);
            else if (lt(it->second, e.w))
                it->second = e.w;
        }
        const WeightedMatching m = best_matching(nodes.size(), weight);
        std::vector<Value> pairs;
        for (const auto& [a, b] : m.pairs) pairs.push_back(rt::new_str(edge_text(nodes[a], nodes[b])));
        kit::Outputs out;
        out.add("max_weight", Value::flt(kit::float_of(m.total)));
        out.add("matching_example", rt::new_list(std::move(pairs)));
        return out.dict();
    });
}

PyResult check_max_weight_matching(const Value& inputs_v, const Value& result_v) {
    const kit::DictView inputs(inputs_v), result(result_v);
    const std::vector<Edge> edges = read_edges(inputs.at("edges"), true);
    // The heaviest weight joining two names, in either orientation.
    std::map<std::pair<std::string, std::string>, Rational> weight;
    for (const Edge& e : edges) {
        auto it = weight.find({e.u, e.v});
        Rational m = e.w;
        if (it != weight.end() && lt(m, it->second)) m = it->second;
        weight[{e.u, e.v}] = m;
        weight[{e.v, e.u}] = m;
    }
    // Each reported text is the input edge it names, either way round; a
    // text that names none is split at its first "-" so that its ends
    // still count, and fails below as a pair that is no edge.
    std::vector<std::vector<std::string>> pairs;
    std::vector<bool> is_edge;
    for (const auto& text : texts_of(result.at("matching_example"))) {
        if (!text) kit::fail(rt::PyError::type("a text is required"));
        const std::optional<size_t> i = edge_named(edges, *text, true);
        if (i) {
            const Edge& e = edges[*i];
            if (edge_text(e.u, e.v) == *text)
                pairs.push_back({e.u, e.v});
            else
                pairs.push_back({e.v, e.u});
        } else {
            const size_t dash = text->find('-');
            if (dash == std::string::npos)
                pairs.push_back({*text});
            else
                pairs.push_back({text->substr(0, dash), text->substr(dash + 1)});
        }
        is_edge.push_back(i.has_value());
    }
    std::set<std::string> ends;
    size_t count = 0;
    for (const auto& p : pairs)
        for (const std::string& x : p) {
            ends.insert(x);
            ++count;
        }
    if (ends.size() != count) return Value::flt(1.0);
    Rational sum(0);
    for (size_t k = 0; k < pairs.size(); ++k) {
        if (!is_edge[k] || pairs[k].size() != 2) return Value::flt(1.0);
        sum = add(sum, weight.at({pairs[k][0], pairs[k][1]}));
    }
    const kit::Num reported = kit::Num::of(result.at("max_weight"));
    const kit::Num g1 = kit::rel_gap(reported, kit::Num::flt(kit::float_of(sum)));
    Value again_args[] = {inputs.at("edges")};
    const Value again = rt::unwrap(max_weight_matching(again_args));
    const kit::Num g2 = kit::rel_gap(reported, kit::Num::of(kit::DictView(again).at("max_weight")));
    return kit::max2(g1, g2).to_value();
}

}  // namespace qz::opt
