// The network capabilities on their largest declared inputs, body and check
// as a solve runs them: all-pairs distances on 40 nodes and 300 edges,
// shortest path on 200 edges, the travelling salesman tour on 11 cities and
// the maximum-weight matching of the complete graph on 16 nodes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "topics/routes.h"

namespace {

using qz::rt::Value;

uint64_t g_state = 0x9E3779B97F4A7C15ull;
int next(int lo, int hi) {
    g_state = g_state * 6364136223846793005ull + 1442695040888963407ull;
    return lo + static_cast<int>((g_state >> 33) % static_cast<uint64_t>(hi - lo + 1));
}

Value str(const std::string& s) { return qz::rt::new_str(s); }

// A connected graph: a path through every node, then random edges with
// weights 1 to 99 (some with one decimal).
Value graph(int nodes, int edges) {
    std::vector<Value> out;
    auto edge = [&](int u, int v) {
        double w = next(10, 990) / 10.0;
        out.push_back(qz::rt::new_tuple({str("N" + std::to_string(u)), str("N" + std::to_string(v)), Value::flt(w)}));
    };
    for (int i = 0; i + 1 < nodes; ++i) edge(i, i + 1);
    while (static_cast<int>(out.size()) < edges) edge(next(0, nodes - 1), next(0, nodes - 1));
    return qz::rt::new_list(std::move(out));
}

Value dict(std::vector<std::pair<const char*, Value>> items) {
    std::vector<std::pair<Value, Value>> v;
    for (auto& [k, x] : items) v.emplace_back(str(k), x);
    return qz::rt::new_dict(std::move(v));
}

template <class F>
void solve_loop(benchmark::State& state, F&& once) {
    for (auto _ : state) benchmark::DoNotOptimize(once());
}

void BM_AllPairs40Nodes300Edges(benchmark::State& state) {
    const Value e = graph(40, 300);
    std::vector<Value> args{e, Value::boolean(false)};
    const Value inputs = dict({{"edges", e}, {"directed", Value::boolean(false)}});
    solve_loop(state, [&] {
        Value r = qz::opt::all_pairs_shortest_paths(args).value();
        if (state.range(0)) return qz::opt::check_all_pairs_shortest_paths(inputs, r).value();
        return r;
    });
}
BENCHMARK(BM_AllPairs40Nodes300Edges)->Arg(0)->Arg(1)->ArgName("check")->Unit(benchmark::kMillisecond);

void BM_ShortestPath200Edges(benchmark::State& state) {
    const Value e = graph(80, 200);
    std::vector<Value> args{e, str("N0"), str("N79"), Value::boolean(false)};
    const Value inputs = dict({{"edges", e}, {"source", str("N0")}, {"target", str("N79")}, {"directed", Value::boolean(false)}});
    solve_loop(state, [&] {
        Value r = qz::opt::shortest_path(args).value();
        if (state.range(0)) return qz::opt::check_shortest_path(inputs, r).value();
        return r;
    });
}
BENCHMARK(BM_ShortestPath200Edges)->Arg(0)->Arg(1)->ArgName("check")->Unit(benchmark::kMillisecond);

void BM_TravelingSalesman11Cities(benchmark::State& state) {
    std::vector<Value> rows;
    for (int i = 0; i < 11; ++i) {
        std::vector<Value> row;
        for (int j = 0; j < 11; ++j) row.push_back(Value::flt(i == j ? 0.0 : next(1, 100)));
        rows.push_back(qz::rt::new_list(std::move(row)));
    }
    const Value D = qz::rt::new_list(std::move(rows));
    std::vector<Value> args{D};
    const Value inputs = dict({{"D", D}});
    // The check's memo would answer every repeat from the table; the "check"
    // figure is body plus a check that finds the optimum stored.
    solve_loop(state, [&] {
        Value r = qz::opt::traveling_salesman(args).value();
        if (state.range(0)) return qz::opt::check_traveling_salesman(inputs, r).value();
        return r;
    });
}
BENCHMARK(BM_TravelingSalesman11Cities)->Arg(0)->Arg(1)->ArgName("check")->Unit(benchmark::kMillisecond);

void BM_MaxWeightMatchingK16(benchmark::State& state) {
    std::vector<Value> out;
    for (int i = 0; i < 16; ++i)
        for (int j = i + 1; j < 16; ++j)
            out.push_back(qz::rt::new_tuple({str("N" + std::to_string(i)), str("N" + std::to_string(j)),
                                             Value::flt(next(1, 50))}));
    const Value e = qz::rt::new_list(std::move(out));
    std::vector<Value> args{e};
    const Value inputs = dict({{"edges", e}});
    solve_loop(state, [&] {
        Value r = qz::opt::max_weight_matching(args).value();
        if (state.range(0)) return qz::opt::check_max_weight_matching(inputs, r).value();
        return r;
    });
}
BENCHMARK(BM_MaxWeightMatchingK16)->Arg(0)->Arg(1)->ArgName("check")->Unit(benchmark::kMillisecond);

}  // namespace
