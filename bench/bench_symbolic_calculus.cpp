// Reading written expressions and the calculus on them: a short and a
// nearly 300-character text, differentiation, integration, expansion of
// (x+1)**64 and the cost of refusing an expansion that is too large.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/value.h"
#include "symbolic/diff.h"
#include "symbolic/expand.h"
#include "symbolic/integrate.h"
#include "symbolic/reader.h"
#include "symbolic/sym.h"

using namespace qz::sym;

namespace {

SymExprPtr read(const std::string& text) {
    auto r = parse_expression(text);
    return *r;
}

// A readable text of nearly 300 characters (286): sums of short products.
std::string long_text() {
    std::string s = "3x^2 + sin(2x)";
    while (s.size() + 16 <= 300) s += " + 2xy^3 - cos(t)";
    s.resize(std::min<size_t>(s.size(), 300));
    while (!s.empty() && (s.back() == ' ' || s.back() == '+' || s.back() == '-')) s.pop_back();
    return s;
}

}  // namespace

static void BM_SymReadShort(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(parse_expression("3x^2 + sin(2x)"));
}
BENCHMARK(BM_SymReadShort);

static void BM_SymReadLong(benchmark::State& state) {
    const std::string text = long_text();
    for (auto _ : state) benchmark::DoNotOptimize(parse_expression(text));
    state.counters["chars"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SymReadLong);

static void BM_SymDiffTenTimes(benchmark::State& state) {
    SymExprPtr e = read("x^x + sin(3x)*exp(x)");
    for (auto _ : state) benchmark::DoNotOptimize(diff_expr_times(e, "x", 10));
}
BENCHMARK(BM_SymDiffTenTimes);

static void BM_SymIntegrate(benchmark::State& state) {
    SymExprPtr e = read("(x+1)^8 + y*sin(3x) + exp(2x+1)");
    qz::rt::Value x = qz::rt::new_str("x");
    for (auto _ : state) benchmark::DoNotOptimize(integrate_expr(e, std::span<const qz::rt::Value>(&x, 1)));
}
BENCHMARK(BM_SymIntegrate);

static void BM_SymExpandPower64(benchmark::State& state) {
    SymExprPtr e = read("(x+1)^64");
    for (auto _ : state) benchmark::DoNotOptimize(expand_bounded(e));
}
BENCHMARK(BM_SymExpandPower64)->Unit(benchmark::kMillisecond);

// Up to the cap of one expansion, then refused.
static void BM_SymExpandRefused(benchmark::State& state) {
    SymExprPtr e = read("(x+y+z+t+1)^64");
    for (auto _ : state) benchmark::DoNotOptimize(expand_bounded(e));
}
BENCHMARK(BM_SymExpandRefused)->Unit(benchmark::kMillisecond)->Iterations(3);
