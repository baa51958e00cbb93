// The network capabilities at their size limits: a 12 x 12 assignment with
// a unique optimum in both senses (one Hungarian solve plus the twelve
// uniqueness probes), and the maximum flow on 300 arcs, each with its check.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "topics/flows.h"

namespace {

using qz::rt::Value;

// The seed is fixed and each data function starts its own generator, so every run sees the same
// numbers and a solve and its check work on identical data.
struct Lcg {
    uint64_t state = 0x9E3779B97F4A7C15ull;
    int next(int lo, int hi) {
        // Unsigned overflow wraps modulo 2^64, which is the modulus this recurrence relies on.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The top 31 bits are used because the low bits of a generator with a power-of-two modulus
        // repeat after short periods. Both ends are included: next(100, 999) takes a remainder
        // modulo 900, 0 to 899, and adds 100. hi must not be below lo, since hi = lo - 1 would
        // divide by zero.
        return lo + static_cast<int>((state >> 33) % static_cast<uint64_t>(hi - lo + 1));
    }
};

// 12 x 12, 3-digit integers as Floats (as the engine hands a matrix over).
Value assignment_matrix() {
    Lcg g;
    std::vector<Value> rows;
    for (int i = 0; i < 12; ++i) {
        std::vector<Value> row;
        for (int j = 0; j < 12; ++j) row.push_back(Value::flt(g.next(100, 999)));
        rows.push_back(qz::rt::new_list(std::move(row)));
    }
    return qz::rt::new_list(std::move(rows));
}

// 300 arcs over 40 nodes N0..N39 (source N0, sink N39), capacities 1..99.
Value flow_edges() {
    Lcg g;
    std::vector<Value> arcs;
    // Counts the arcs kept, not the draws, so a skipped self-loop is replaced and the list ends at
    // exactly 300. Repeated node pairs are not filtered out and can occur as parallel arcs.
    while (arcs.size() < 300) {
        const int u = g.next(0, 39), v = g.next(0, 39);
        if (u == v) continue;
        arcs.push_back(qz::rt::new_tuple({qz::rt::new_str("N" + std::to_string(u)),
                                          qz::rt::new_str("N" + std::to_string(v)), Value::flt(g.next(1, 99))}));
    }
    return qz::rt::new_list(std::move(arcs));
}

void assignment(benchmark::State& state, bool maximise) {
    const Value C = assignment_matrix();
    const Value args[] = {C, Value::boolean(maximise)};
    for (auto _ : state) {
        qz::rt::PyResult r = qz::opt::solve_assignment(args);
        // ok() comes first, so value() is read only on success. The entry is found by position, so
        // this test depends on the order of the keys in the solver's dict.
        if (!r.ok() || r.value().as_dict().items[1].first.as_str() != "assignment")
            state.SkipWithError("expected a unique optimum");
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel("13 Hungarian solves");
}
void BM_AssignmentMinCost12(benchmark::State& state) { assignment(state, false); }
void BM_AssignmentMaxProfit12(benchmark::State& state) { assignment(state, true); }

void BM_AssignmentCheck12(benchmark::State& state) {
    const Value C = assignment_matrix();
    const Value args[] = {C, Value::boolean(false)};
    // Solved once before the loop, so the timing covers the check alone.
    const Value result = qz::opt::solve_assignment(args).value();
    const Value inputs = qz::rt::new_dict({{qz::rt::new_str("C"), C}});
    for (auto _ : state) benchmark::DoNotOptimize(qz::opt::check_assignment_min_cost(inputs, result));
}

void BM_MaxFlow300(benchmark::State& state) {
    const Value edges = flow_edges();
    const Value args[] = {edges, qz::rt::new_str("N0"), qz::rt::new_str("N39")};
    for (auto _ : state) {
        qz::rt::PyResult r = qz::opt::max_flow(args);
        if (!r.ok()) state.SkipWithError("refused");
        benchmark::DoNotOptimize(r);
    }
}

void BM_MaxFlowCheck300(benchmark::State& state) {
    const Value edges = flow_edges();
    const Value args[] = {edges, qz::rt::new_str("N0"), qz::rt::new_str("N39")};
    const Value result = qz::opt::max_flow(args).value();
    // The check takes its inputs by name, the solver by position; reusing args gives both the same
    // source and target.
    const Value inputs = qz::rt::new_dict({{qz::rt::new_str("edges"), edges},
                                           {qz::rt::new_str("source"), args[1]},
                                           {qz::rt::new_str("target"), args[2]}});
    for (auto _ : state) benchmark::DoNotOptimize(qz::opt::check_max_flow(inputs, result));
}

}  // namespace

BENCHMARK(BM_AssignmentMinCost12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AssignmentMaxProfit12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AssignmentCheck12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaxFlow300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaxFlowCheck300)->Unit(benchmark::kMicrosecond);
