// The exact LP driver _lp on dense programs of 12 variables and 12
// constraints with 3-digit integer data (alternately maximise over "<=" rows
// and minimise over ">=" rows), certifying uniqueness as the capabilities do.
//
// bench/lp_reference.py is the same method written plainly in CPython with
// fractions.Fraction over the same programs (the same generator); run
//   python3 bench/lp_reference.py 20
// for its mean time per program. Both print the sum of the optimal values.
//
// BM_LpExtreme12x12 solves 12x12 programs whose coefficients are floats of
// the form d * 1e300, d * 1e-300 and d * 5e-324 (subnormal) beside small
// integers, which turn into fractions of some thousand bits; run
//   python3 bench/lp_reference.py 2 extreme
// for the reference on the first two of them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "topics/lp.h"

namespace {

using qz::rt::Value;

struct Program {
    std::vector<Value> args;
};

std::vector<Program> programs(int count, int n = 12, int m = 12) {
    uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&](int lo, int hi) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return lo + static_cast<int>((state >> 33) % static_cast<uint64_t>(hi - lo + 1));
    };
    std::vector<Program> out;
    for (int k = 0; k < count; ++k) {
        const bool maximize = k % 2 == 0;
        std::vector<Value> c, A, b, rel;
        for (int j = 0; j < n; ++j) c.push_back(Value::integer(next(100, 999)));
        for (int i = 0; i < m; ++i) {
            std::vector<Value> row;
            for (int j = 0; j < n; ++j) row.push_back(Value::integer(next(100, 999)));
            A.push_back(qz::rt::new_list(std::move(row)));
        }
        for (int i = 0; i < m; ++i) b.push_back(Value::integer(next(100, 999)));
        for (int i = 0; i < m; ++i) rel.push_back(qz::rt::new_str(maximize ? "<=" : ">="));
        out.push_back({{qz::rt::new_str(maximize ? "maximize" : "minimize"), qz::rt::new_list(std::move(c)),
                        qz::rt::new_list(std::move(A)), qz::rt::new_list(std::move(b)),
                        qz::rt::new_list(std::move(rel))}});
    }
    return out;
}

// Positive data throughout, so every program is feasible and bounded.
std::vector<Program> extreme_programs(int count, int n = 12, int m = 12) {
    uint64_t state = 0x2545F4914F6CDD1Dull;
    auto next = [&](int lo, int hi) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return lo + static_cast<int>((state >> 33) % static_cast<uint64_t>(hi - lo + 1));
    };
    auto coef = [&] {
        const double d = next(1, 9);
        switch (next(0, 3)) {
            case 0: return Value::integer(static_cast<int64_t>(d));
            case 1: return Value::flt(d * 1e300);
            case 2: return Value::flt(d * 1e-300);
            default: return Value::flt(d * 5e-324);
        }
    };
    std::vector<Program> out;
    for (int k = 0; k < count; ++k) {
        const bool maximize = k % 2 == 0;
        std::vector<Value> c, A, b, rel;
        for (int j = 0; j < n; ++j) c.push_back(coef());
        for (int i = 0; i < m; ++i) {
            std::vector<Value> row;
            for (int j = 0; j < n; ++j) row.push_back(coef());
            A.push_back(qz::rt::new_list(std::move(row)));
        }
        for (int i = 0; i < m; ++i) b.push_back(coef());
        for (int i = 0; i < m; ++i) rel.push_back(qz::rt::new_str(maximize ? "<=" : ">="));
        out.push_back({{qz::rt::new_str(maximize ? "maximize" : "minimize"), qz::rt::new_list(std::move(c)),
                        qz::rt::new_list(std::move(A)), qz::rt::new_list(std::move(b)),
                        qz::rt::new_list(std::move(rel))}});
    }
    return out;
}

void BM_LpDense12x12(benchmark::State& state) {
    const std::vector<Program> progs = programs(20);
    size_t k = 0;
    for (auto _ : state) {
        qz::rt::PyResult r = qz::opt::_lp(progs[k].args);
        if (!r.ok()) state.SkipWithError("the program was refused");
        benchmark::DoNotOptimize(r);
        k = (k + 1) % progs.size();
    }
    state.SetLabel("per program, certified");
}
BENCHMARK(BM_LpDense12x12)->Unit(benchmark::kMillisecond);

void BM_LpDense12x12NoCertificate(benchmark::State& state) {
    const std::vector<Program> progs = programs(20);
    size_t k = 0;
    for (auto _ : state) {
        std::vector<Value> args = progs[k].args;
        args.push_back(Value::boolean(false));
        qz::rt::PyResult r = qz::opt::_lp(args);
        benchmark::DoNotOptimize(r);
        k = (k + 1) % progs.size();
    }
}
BENCHMARK(BM_LpDense12x12NoCertificate)->Unit(benchmark::kMillisecond);

void BM_LpExtreme12x12(benchmark::State& state) {
    const std::vector<Program> progs = extreme_programs(4);
    size_t k = 0;
    for (auto _ : state) {
        qz::rt::PyResult r = qz::opt::_lp(progs[k].args);
        if (!r.ok()) state.SkipWithError("the program was refused");
        benchmark::DoNotOptimize(r);
        k = (k + 1) % progs.size();
    }
    state.SetLabel("per program, certified");
}
BENCHMARK(BM_LpExtreme12x12)->Unit(benchmark::kMillisecond)->Iterations(8);

// The sum of the optimal values, to compare with the reference's output.
const int kDigest = [] {
    qz::rt::Rational sum = 0;
    for (const Program& p : programs(20)) {
        qz::rt::PyResult r = qz::opt::_lp(p.args);
        if (r.ok()) sum += r.value().as_dict().items[0].second.as_fraction();
    }
    std::printf("programs: 20  sum of values: %s\n", sum.get_str().c_str());
    sum = 0;
    for (const Program& p : extreme_programs(2)) {
        qz::rt::PyResult r = qz::opt::_lp(p.args);
        if (r.ok()) sum += r.value().as_dict().items[0].second.as_fraction();
    }
    std::printf("extreme programs: 2  sum of values (float): %.17g\n", sum.get_d());
    return 0;
}();

}  // namespace
