// The exact searches of the integer-programming group on their largest or
// hardest accepted inputs, each procedure followed by its check (the check
// runs the search a second time).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "topics/ip_branch_bound.h"
#include "topics/ip_graphs.h"
#include "topics/ip_knapsack.h"

using namespace qz;
using rt::Value;

namespace {

Value floats(const std::vector<double>& xs) {
    std::vector<Value> v;
    for (double x : xs) v.push_back(Value::flt(x));
    return rt::new_list(std::move(v));
}
Value matrix(const std::vector<std::vector<double>>& rows) {
    std::vector<Value> v;
    for (const auto& r : rows) v.push_back(floats(r));
    return rt::new_list(std::move(v));
}
Value edges(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<Value> out;
    for (const auto& [u, v] : pairs) out.push_back(rt::new_list({rt::new_str(u), rt::new_str(v)}));
    return rt::new_list(std::move(out));
}
void cliques(std::vector<std::pair<std::string, std::string>>& out, const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j) out.emplace_back(names[i], names[j]);
}

// Runs body then check on the named inputs; fails the benchmark on a refusal
// or a failed check.
void solve_and_check(benchmark::State& state, opt::Body body, opt::Check check,
                     const std::vector<std::pair<const char*, Value>>& named, std::vector<Value> extra = {}) {
    std::vector<Value> args;
    std::vector<std::pair<Value, Value>> given;
    for (const auto& [k, v] : named) {
        args.push_back(v);
        given.emplace_back(rt::new_str(k), v);
    }
    for (const Value& v : extra) args.push_back(v);
    const Value inputs = rt::new_dict(std::move(given));
    for (auto _ : state) {
        rt::PyResult r = body(args);
        if (!r.ok()) {
            state.SkipWithError(r.error().debug_text().c_str());
            return;
        }
        if (check) {
            rt::PyResult res = check(inputs, r.value());
            if (!res.ok() || !res.value().is(rt::Kind::Float) || res.value().as_float() > 1e-9) {
                state.SkipWithError("check failed");
                return;
            }
        }
        benchmark::DoNotOptimize(r);
    }
}

}  // namespace

// maximize x + y, 2x - 2y = 1, x <= 10000: the round-down path goes 4000
// nodes deep and is refused there.
static void BM_IntegerProgram4000Nodes(benchmark::State& state) {
    const std::vector<Value> args = {rt::new_str("maximize"), floats({1, 1}), matrix({{2, -2}, {1, 0}}),
                                     floats({1, 10000}), rt::new_str("=, <="), Value::boolean(false)};
    for (auto _ : state) {
        rt::PyResult r = opt::integer_program(args);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_IntegerProgram4000Nodes)->Unit(benchmark::kMillisecond);

// minimize 3x + 2y, x + y >= 3.5: 17 nodes, and 5 in the reversed run. The
// memo keeps the reversed optimum after the first iteration, so this is the
// procedure plus the check's own arithmetic.
static void BM_IntegerProgramSecondFormWithCheck(benchmark::State& state) {
    solve_and_check(state, opt::integer_program, opt::check_integer_program,
                    {{"sense", rt::new_str("minimize")}, {"c", floats({3, 2})}, {"A", matrix({{1, 1}})},
                     {"b", floats({3.5})}, {"relations", rt::new_str(">=")}},
                    {Value::boolean(false)});
}
BENCHMARK(BM_IntegerProgramSecondFormWithCheck)->Unit(benchmark::kMicrosecond);

// Sizes 34 .. 47 with capacity 100: 7 bins against the volume bound 6, so
// the search runs until every branch is pruned.
static void BM_BinPacking14ItemsWithCheck(benchmark::State& state) {
    std::vector<double> sizes;
    for (int s = 34; s < 48; ++s) sizes.push_back(s);
    solve_and_check(state, opt::bin_packing, opt::check_bin_packing,
                    {{"sizes", floats(sizes)}, {"capacity", Value::flt(100)}});
}
BENCHMARK(BM_BinPacking14ItemsWithCheck)->Unit(benchmark::kMillisecond);

static void BM_FacilityLocation15x100WithCheck(benchmark::State& state) {
    std::vector<double> fixed;
    std::vector<std::vector<double>> cost;
    for (int i = 0; i < 15; ++i) {
        fixed.push_back((i * 13) % 17 + 20);
        cost.emplace_back();
        for (int j = 0; j < 100; ++j) cost.back().push_back((i * 31 + j * 17) % 23 + 1);
    }
    solve_and_check(state, opt::facility_location, opt::check_facility_location,
                    {{"fixed", floats(fixed)}, {"cost", matrix(cost)}});
}
BENCHMARK(BM_FacilityLocation15x100WithCheck)->Unit(benchmark::kMillisecond);

// values = weights = 1, 2, ..., 2^18 with capacity 2^40: 524,288 states.
static void BM_Knapsack01NineteenItemsWithCheck(benchmark::State& state) {
    std::vector<double> p;
    for (int k = 0; k < 19; ++k) p.push_back(double(1 << k));
    solve_and_check(state, opt::knapsack_01, opt::check_knapsack_01,
                    {{"values", floats(p)}, {"weights", floats(p)}, {"capacity", Value::flt(1099511627776.0)}});
}
BENCHMARK(BM_Knapsack01NineteenItemsWithCheck)->Unit(benchmark::kMillisecond);

static void BM_KnapsackUnbounded40TypesWithCheck(benchmark::State& state) {
    std::vector<double> v, w;
    for (int i = 0; i < 40; ++i) {
        v.push_back((i * 37) % 101 + 1);
        w.push_back((i * 53) % 97 + 3);
    }
    solve_and_check(state, opt::knapsack_unbounded, opt::check_knapsack_unbounded,
                    {{"values", floats(v)}, {"weights", floats(w)}, {"capacity", Value::flt(100000)}});
}
BENCHMARK(BM_KnapsackUnbounded40TypesWithCheck)->Unit(benchmark::kMillisecond);

static void BM_SetCover18SetsWithCheck(benchmark::State& state) {
    std::vector<std::vector<double>> sets(18, std::vector<double>(24, 0.0));
    std::vector<double> costs;
    for (int i = 0; i < 18; ++i) {
        for (int j = 0; j < 24; ++j) sets[size_t(i)][size_t(j)] = (j % 18 == i || (j * 7) % 18 == i) ? 1 : 0;
        costs.push_back(i % 5 + 1);
    }
    solve_and_check(state, opt::set_cover, opt::check_set_cover, {{"sets", matrix(sets)}, {"costs", floats(costs)}});
}
BENCHMARK(BM_SetCover18SetsWithCheck)->Unit(benchmark::kMillisecond);

// The complete graph on A-E plus every edge between F-I and J-N: 14 nodes,
// 30 edges, 5 colours.
static void BM_GraphColoring14NodesWithCheck(benchmark::State& state) {
    std::vector<std::pair<std::string, std::string>> p;
    cliques(p, {"A", "B", "C", "D", "E"});
    for (const char* a : {"F", "G", "H", "I"})
        for (const char* b : {"J", "K", "L", "M", "N"}) p.emplace_back(a, b);
    solve_and_check(state, opt::graph_coloring, opt::check_graph_coloring, {{"edges", edges(p)}});
}
BENCHMARK(BM_GraphColoring14NodesWithCheck)->Unit(benchmark::kMillisecond);

// Six disjoint K5: 30 nodes, 60 edges, cover 24, independent set 6.
static void BM_VertexCover30NodesWithCheck(benchmark::State& state) {
    std::vector<std::pair<std::string, std::string>> p;
    for (int g = 0; g < 6; ++g) {
        std::vector<std::string> names;
        for (int i = 0; i < 5; ++i) names.push_back(std::string(1, char('a' + g)) + std::to_string(i));
        cliques(p, names);
    }
    solve_and_check(state, opt::minimum_vertex_cover, opt::check_minimum_vertex_cover, {{"edges", edges(p)}});
}
BENCHMARK(BM_VertexCover30NodesWithCheck)->Unit(benchmark::kMillisecond);
