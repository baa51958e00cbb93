// Container benchmarks: sorting floats, sorting mixed Int/Fraction values,
// and dict insertion plus lookup with Int keys (100,000 items each).
#include <benchmark/benchmark.h>

#include <random>

#include "runtime/sorting.h"
#include "runtime/subscript.h"
#include "runtime/value.h"

using namespace qz::rt;

namespace {

constexpr int kN = 100000;

Value random_floats() {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(-1e6, 1e6);
    std::vector<Value> v;
    v.reserve(kN);
    for (int i = 0; i < kN; ++i) v.push_back(Value::flt(u(rng)));
    return new_list(std::move(v));
}

// Ints and Fractions alternate, so the sort has to compare across the two kinds. The Ints are
// truncated to -1000 to 1000, which makes many of the 50,000 equal.
Value random_int_fractions() {
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<long> num(-1000000, 1000000);
    std::uniform_int_distribution<long> den(1, 1000);
    std::vector<Value> v;
    v.reserve(kN);
    for (int i = 0; i < kN; ++i) {
        if (i % 2 == 0) {
            v.push_back(Value::integer(num(rng) / 1000));
        } else {
            // The two-argument constructor does not reduce, and GMP expects canonical rationals:
            // 6/4 must become 3/2 before it is wrapped.
            Rational q(num(rng), den(rng));
            q.canonicalize();
            v.push_back(Value::fraction(std::move(q)));
        }
    }
    return new_list(std::move(v));
}

void BM_SortFloats(benchmark::State& state) {
    Value l = random_floats();
    for (auto _ : state) {
        // The same l is sorted on every pass, so py_sorted must leave it in its random order for
        // the passes to be comparable.
        auto r = py_sorted(l, false);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * kN);
}
BENCHMARK(BM_SortFloats)->Unit(benchmark::kMillisecond);

void BM_SortIntFraction(benchmark::State& state) {
    Value l = random_int_fractions();
    for (auto _ : state) {
        auto r = py_sorted(l, false);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * kN);
}
BENCHMARK(BM_SortIntFraction)->Unit(benchmark::kMillisecond);

void BM_DictInsertLookup(benchmark::State& state) {
    std::vector<Value> keys;
    keys.reserve(kN);
    // 1000003 is prime and kN is below it, so the keys are distinct but scattered: i = 127 gives
    // 1005713, which wraps to 5710.
    for (int i = 0; i < kN; ++i) keys.push_back(Value::integer(static_cast<int64_t>(i) * 7919 % 1000003));
    for (auto _ : state) {
        // A fresh dict on each pass makes every py_setitem an insertion, not an overwrite.
        Value d = new_dict({});
        for (int i = 0; i < kN; ++i) {
            auto s = py_setitem(d, keys[i], Value::integer(i));
            benchmark::DoNotOptimize(s);
        }
        int64_t total = 0;
        // The values 0 to 99,999 sum to 4,999,950,000, too large for 32 bits.
        for (int i = 0; i < kN; ++i) total += py_getitem(d, keys[i]).value().as_int();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kN);
}
BENCHMARK(BM_DictInsertLookup)->Unit(benchmark::kMillisecond);

}  // namespace
