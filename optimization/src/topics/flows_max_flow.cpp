// Maximum flow by breadth-first augmenting paths (Edmonds-Karp) over exact
// capacities, the source side of a minimum cut, the flow on every input arc,
// and the check that certifies them by the max-flow min-cut theorem.
#include <map>
#include <set>
#include <string>
#include <utility>

#include "kit/kit.h"
#include "runtime/floatparse.h"
#include "topics/flows.h"
#include "topics/graph_edges.h"

namespace qz::opt {

using kit::charge;
using kit::items_of;
using rt::PyResult;
using rt::Rational;
using rt::Value;

namespace {

std::string stripped(const Value& v) {
    if (!v.is(rt::Kind::Str)) kit::fail(rt::PyError::type("a text is required"));
    return std::string(rt::trim_unicode_space(v.as_str()));
}

// The residual network of the input arcs: one entry per ordered pair of
// nodes that an arc joins (either way), in the order of creation.
struct Network {
    std::vector<std::string> nodes;  // in order of first appearance
    std::map<std::string, size_t> index;
    std::vector<std::pair<size_t, size_t>> pairs;  // (x, y) node indices
    std::map<std::pair<size_t, size_t>, size_t> pair_at;
    std::vector<Rational> cap, flow;  // per pair; flow is skew-symmetric
    std::vector<std::vector<size_t>> next;  // per node: pair indices leaving it

    size_t pair_of(size_t x, size_t y) {
        auto [it, fresh] = pair_at.try_emplace({x, y}, pairs.size());
        if (fresh) {
            pairs.emplace_back(x, y);
            cap.emplace_back(0);
            flow.emplace_back(0);
        }
        return it->second;
    }
};

Network build_network(const std::vector<Edge>& arcs, const std::vector<std::string>& nodes) {
    Network net;
    net.nodes = nodes;
    for (size_t k = 0; k < nodes.size(); ++k) net.index.emplace(nodes[k], k);
    for (const Edge& a : arcs) {
        const size_t u = net.index.at(a.u), v = net.index.at(a.v);
        const size_t k = net.pair_of(u, v);
        charge();
        net.cap[k] += a.w;
        net.pair_of(v, u);
    }
    net.next.assign(nodes.size(), {});
    for (size_t k = 0; k < net.pairs.size(); ++k) net.next[net.pairs[k].first].push_back(k);
    return net;
}

// Residual capacity of a pair above 0 (two work steps).
bool has_room(const Network& net, size_t k) {
    charge(2);
    return net.cap[k] - net.flow[k] > 0;
}

// The share of its measure by which a reported flow may miss a capacity or
// a balance: far above the rounding of a flow to a double and its reading
// back from the shortest decimal (together at most 2^-52 of the flow, summed
// over the flows at a node), far below any real fault.
const Rational kRounding(1, 1000000000000);

// |a - b| / max(|a|, |b|, scale), exactly; 0 when a equals b. There is no
// floor of 1, so a gap is judged alike at every scale.
Rational exact_term_gap(const Rational& a, const Rational& b, const Rational& scale) {
    charge(3);
    const Rational d = abs(a - b);
    if (sgn(d) == 0) return d;
    Rational size = abs(a) < abs(b) ? abs(b) : abs(a);
    if (size < scale) size = scale;
    return d / size;
}

constexpr size_t kUnlabelled = static_cast<size_t>(-1);

// Breadth-first labels from s: the pair by which each node was reached
// (kUnlabelled when unreached; s holds its own marker). The search runs
// until the queue is empty, so the labels mark every reachable node.
std::vector<size_t> search(const Network& net, size_t s) {
    constexpr size_t kSource = static_cast<size_t>(-2);
    std::vector<size_t> label(net.nodes.size(), kUnlabelled);
    label[s] = kSource;
    std::vector<size_t> queue = {s};
    for (size_t q = 0; q < queue.size(); ++q) {
        for (size_t k : net.next[queue[q]]) {
            const size_t y = net.pairs[k].second;
            if (label[y] == kUnlabelled && has_room(net, k)) {
                label[y] = k;
                queue.push_back(y);
            }
        }
    }
    return label;
}

}  // namespace

PyResult max_flow(std::span<const Value> args) {
    return kit::bind<3>("max_flow", args, [](const Value& edges, const Value& source, const Value& target) {
        const std::vector<Edge> arcs = read_edges(edges, true);
        const Rational zero = 0;
        for (const Edge& a : arcs) {
            charge();
            if (a.w < zero) kit::fail_value("capacities must be >= 0");
        }
        const std::string s = stripped(source), t = stripped(target);
        const std::vector<std::string> nodes = collect_nodes(arcs);
        Network net = build_network(arcs, nodes);
        auto s_at = net.index.find(s), t_at = net.index.find(t);
        if (s_at == net.index.end() || t_at == net.index.end() || s == t)
            kit::fail_value("the source and the sink must be two different nodes of the network");
        const size_t si = s_at->second, ti = t_at->second;

        Rational total = 0;
        std::vector<size_t> label;
        while (true) {
            label = search(net, si);
            if (label[ti] == kUnlabelled) break;
            std::vector<size_t> path;  // pairs from the sink back to the source
            for (size_t v = ti; v != si; v = net.pairs[label[v]].first) path.push_back(label[v]);
            Rational b;
            for (size_t n = 0; n < path.size(); ++n) {
                charge();
                Rational room = net.cap[path[n]] - net.flow[path[n]];
                if (n == 0) {
                    b = room;
                } else {
                    charge();
                    if (room < b) b = room;
                }
            }
            for (size_t k : path) {
                const auto [x, y] = net.pairs[k];
                charge(2);
                net.flow[k] += b;
                net.flow[net.pair_at.at({y, x})] -= b;
            }
            charge();
            total += b;
        }

        std::vector<Value> side;
        for (size_t k = 0; k < nodes.size(); ++k)
            if (label[k] != kUnlabelled) side.push_back(rt::new_str(nodes[k]));

        // The net flow of each direction, handed back to its arcs in input
        // order, each taking what its own capacity allows.
        std::vector<Rational> left(net.pairs.size());
        for (size_t k = 0; k < net.pairs.size(); ++k) {
            charge();
            left[k] = net.flow[k] < 0 ? Rational(0) : net.flow[k];
        }
        std::vector<Value> per_arc;
        for (const Edge& a : arcs) {
            const size_t k = net.pair_at.at({net.index.at(a.u), net.index.at(a.v)});
            charge(2);
            const Rational f = left[k] < a.w ? left[k] : a.w;
            left[k] -= f;
            per_arc.push_back(Value::flt(kit::float_of(f)));
        }
        kit::Outputs out;
        out.add("max_flow", kit::float_of(total));
        out.add("min_cut_source_side", rt::new_list(std::move(side)));
        out.add("edge_flows", rt::new_list(std::move(per_arc)));
        return out.dict();
    });
}

PyResult check_max_flow(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), res(result);
    const std::vector<Edge> arcs = read_edges(in.at("edges"), true);
    const std::string s = stripped(in.at("source")), t = stripped(in.at("target"));
    std::vector<Rational> flows;
    for (const Value& f : items_of(res.at("edge_flows"))) flows.push_back(kit::exact_of(f));
    if (flows.size() != arcs.size()) return Value::flt(1.0);
    // Each flow was rounded to a double, so it may sit a rounding step off
    // the exact flow: a bound or a balance is kept when it misses by no more
    // than kRounding of the size it is measured against.
    for (size_t k = 0; k < arcs.size(); ++k) {
        charge(2);
        const Rational slack = kRounding * arcs[k].w;
        if (flows[k] < -slack || arcs[k].w + slack < flows[k]) return Value::flt(1.0);
    }
    // Per node: the net inflow and the total of the flows through it (the
    // terms the net inflow is summed from).
    std::map<std::string, std::pair<Rational, Rational>> balance;
    for (size_t k = 0; k < arcs.size(); ++k) {
        charge(4);
        auto& [out_net, out_terms] = balance[arcs[k].u];
        out_net -= flows[k];
        out_terms += abs(flows[k]);
        auto& [in_net, in_terms] = balance[arcs[k].v];
        in_net += flows[k];
        in_terms += abs(flows[k]);
    }
    for (const auto& [node, b] : balance) {
        charge();
        if (node != s && node != t && kRounding * b.second < abs(b.first)) return Value::flt(1.0);
    }

    std::set<std::string> side;
    for (const Value& x : items_of(res.at("min_cut_source_side")))
        if (x.is(rt::Kind::Str)) side.emplace(x.as_str());
    if (!side.count(s) || side.count(t)) return Value::flt(1.0);
    Rational cut = 0;
    for (const Edge& a : arcs)
        if (side.count(a.u) && !side.count(a.v)) {
            charge();
            cut += a.w;
        }
    // The value against the source's net outflow and against the cut, each
    // gap measured in exact arithmetic against the size of its terms, so it
    // means the same at every scale of the capacities.
    const Rational reported = kit::exact_of(res.at("max_flow"));
    const auto& [source_net, source_terms] = balance[s];
    const Rational by_flow = exact_term_gap(reported, -source_net, source_terms);
    const Rational by_cut = exact_term_gap(reported, cut, cut);
    return Value::flt(kit::float_of(by_flow < by_cut ? by_cut : by_flow));
}

}  // namespace qz::opt
