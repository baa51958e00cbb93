// The equality-constrained quadratic program at its largest size: 10
// variables and 10 constraint rows with 17-digit decimal entries, so the
// exact KKT solve is a 20 x 20 system of fractions with large numerators and
// denominators. Also the floating-point check on the same answers.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "topics/calculus_quadratic.h"

namespace {

using qz::rt::Value;

struct Problem {
    std::vector<Value> args;  // Q, c, A, b
    Value inputs;             // the same as a named Dict
};

std::vector<Problem> problems(int count, int n = 10) {
    uint64_t state = 0x9E3779B97F4A7C15ull;
    auto unit = [&] {  // a double in [-1, 1) with 53 random bits: 16-17 significant digits
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 9007199254740992.0 * 2.0 - 1.0;
    };
    auto list = [](std::vector<Value> v) { return qz::rt::new_list(std::move(v)); };
    std::vector<Problem> out;
    for (int k = 0; k < count; ++k) {
        std::vector<std::vector<double>> Q(n, std::vector<double>(n));
        for (int i = 0; i < n; ++i) {
            Q[i][i] = 10.0 + unit();  // diagonally dominant: positive definite
            for (int j = 0; j < i; ++j) Q[i][j] = Q[j][i] = unit();
        }
        std::vector<Value> Qv, Av, cv, bv;
        for (int i = 0; i < n; ++i) {
            std::vector<Value> qr, ar;
            for (int j = 0; j < n; ++j) {
                qr.push_back(Value::flt(Q[i][j]));
                ar.push_back(Value::flt(unit()));
            }
            Qv.push_back(list(std::move(qr)));
            Av.push_back(list(std::move(ar)));
            cv.push_back(Value::flt(unit()));
            bv.push_back(Value::flt(unit()));
        }
        Problem p;
        p.args = {list(Qv), list(cv), list(Av), list(bv)};
        p.inputs = qz::rt::new_dict({{qz::rt::new_str("Q"), p.args[0]},
                                     {qz::rt::new_str("c"), p.args[1]},
                                     {qz::rt::new_str("A"), p.args[2]},
                                     {qz::rt::new_str("b"), p.args[3]}});
        out.push_back(std::move(p));
    }
    return out;
}

void BM_EqualityQp10x10(benchmark::State& state) {
    const std::vector<Problem> probs = problems(10);
    size_t k = 0;
    for (auto _ : state) {
        qz::rt::PyResult r = qz::opt::equality_constrained_qp(probs[k].args);
        if (!r.ok()) state.SkipWithError("the problem was refused");
        benchmark::DoNotOptimize(r);
        k = (k + 1) % probs.size();
    }
    state.SetLabel("per problem, exact 20 x 20 KKT solve");
}
BENCHMARK(BM_EqualityQp10x10)->Unit(benchmark::kMillisecond);

void BM_EqualityQp10x10Check(benchmark::State& state) {
    const std::vector<Problem> probs = problems(10);
    std::vector<Value> results;
    for (const Problem& p : probs) results.push_back(qz::opt::equality_constrained_qp(p.args).value());
    size_t k = 0;
    for (auto _ : state) {
        qz::rt::PyResult r = qz::opt::check_equality_constrained_qp(probs[k].inputs, results[k]);
        if (!r.ok() || !(r.value().as_float() <= 1e-9)) state.SkipWithError("the check failed");
        benchmark::DoNotOptimize(r);
        k = (k + 1) % probs.size();
    }
    state.SetLabel("per answer");
}
BENCHMARK(BM_EqualityQp10x10Check)->Unit(benchmark::kMicrosecond);

}  // namespace
