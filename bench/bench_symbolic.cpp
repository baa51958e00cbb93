// Symbolic expression core: canonical construction and printing of a sum of
// 50 products, and nested numeric powers at the fold bound.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "symbolic/sym.h"

using namespace qz::sym;

namespace {

// 50 products c_i * x**a * y**b * sin(z_k), given in a scrambled order, with
// repeats so that like terms combine.
std::vector<SymExprPtr> fifty_products() {
    SymExprPtr x = make_symbol("x");
    SymExprPtr y = make_symbol("y");
    std::vector<SymExprPtr> terms;
    for (int i = 0; i < 50; ++i) {
        int j = (i * 37) % 50;
        std::vector<SymExprPtr> f;
        f.push_back(make_ratio(j % 7 - 3 == 0 ? 1 : j % 7 - 3, 1 + j % 4));
        f.push_back(make_pow(x, make_integer(j % 6)));
        f.push_back(make_pow(y, make_ratio(j % 5 - 2, 1 + j % 2)));
        f.push_back(make_func(SymFunc::Sin, make_symbol("z" + std::to_string(j % 9))));
        terms.push_back(make_mul(std::move(f)));
    }
    return terms;
}

}  // namespace

static void BM_SymSumOfFiftyProducts(benchmark::State& state) {
    std::vector<SymExprPtr> terms = fifty_products();
    size_t len = 0;
    for (auto _ : state) {
        SymExprPtr s = make_add(terms);
        std::string text = print_expression(*s);
        len = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["chars"] = static_cast<double>(len);
}
BENCHMARK(BM_SymSumOfFiftyProducts)->Unit(benchmark::kMicrosecond);

static void BM_SymBuildFiftyProducts(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<SymExprPtr> terms = fifty_products();
        benchmark::DoNotOptimize(terms);
    }
}
BENCHMARK(BM_SymBuildFiftyProducts)->Unit(benchmark::kMicrosecond);

// ((((9**64)**64)**64)**64)**64: three folds (the last one some 830,000
// bits, just under the bound), then powers kept as nodes.
static void BM_SymNestedPowerAtBound(benchmark::State& state) {
    for (auto _ : state) {
        SymExprPtr e = make_integer(9);
        for (int i = 0; i < 5; ++i) e = make_pow(e, make_integer(64));
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_SymNestedPowerAtBound)->Unit(benchmark::kMillisecond);

// The same, printed (the decimal text of an 830,000-bit number).
static void BM_SymNestedPowerPrinted(benchmark::State& state) {
    SymExprPtr e = make_integer(9);
    for (int i = 0; i < 5; ++i) e = make_pow(e, make_integer(64));
    for (auto _ : state) {
        std::string text = print_expression(*e);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SymNestedPowerPrinted)->Unit(benchmark::kMillisecond);
