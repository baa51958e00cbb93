// Runtime micro-benchmarks; CPython's figures for the same operations are in README.md.
#include <benchmark/benchmark.h>

#include "runtime/value.h"

using namespace qz::rt;

static void BM_ValueCopy(benchmark::State& state) {
    Value l = new_list({});
    for (auto _ : state) {
        Value c = l;
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_ValueCopy);
