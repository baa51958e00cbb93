// The exact searches and programmes of the scheduling topics at their input
// limits: a 12-job makespan that needs the branch and bound, a 10-state
// 5-action Markov decision process with 17-digit probabilities, and lot
// sizing over 52 periods. Each runs the body and then its check, as one
// request does.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "runtime/value.h"
#include "topics/dynamic_programming.h"
#include "topics/scheduling_jobs.h"

namespace {

using qz::rt::Value;

Value floats(const std::vector<double>& xs) {
    std::vector<Value> v;
    for (double x : xs) v.push_back(Value::flt(x));
    return qz::rt::new_list(std::move(v));
}

// The checks read their inputs by name from one dict while the bodies take them by position, so
// each benchmark passes the same values in both forms. Pairs go in as listed.
Value dict(std::vector<std::pair<const char*, Value>> kv) {
    std::vector<std::pair<Value, Value>> items;
    for (auto& [k, v] : kv) items.emplace_back(qz::rt::new_str(k), v);
    return qz::rt::new_dict(std::move(items));
}

void BM_ParallelMachines12Jobs5Machines(benchmark::State& state) {
    // The durations add up to 354, so on 5 machines no schedule of these whole numbers can end
    // before 71 (354 / 5 = 70.8). The last job takes no time, which keeps a zero duration in the
    // measured case.
    const Value p = floats({29, 42, 22, 44, 27, 43, 22, 37, 40, 25, 23, 0});
    const Value m = Value::integer(5);
    const Value in = dict({{"p", p}, {"m", m}});
    for (auto _ : state) {
        const Value args[] = {p, m};
        qz::rt::PyResult r = qz::opt::parallel_machine_makespan(args);
        benchmark::DoNotOptimize(qz::opt::check_parallel_machine_makespan(in, r.value()));
    }
}
BENCHMARK(BM_ParallelMachines12Jobs5Machines)->Unit(benchmark::kMillisecond);

void BM_Mdp10States5Actions(benchmark::State& state) {
    // A fixed seed makes repeated runs time the same model. R and T draw from one generator in
    // turn, so changing the number of draws for R also changes every row of T.
    std::mt19937 gen(10);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<Value> R, T;
    for (int s = 0; s < 10; ++s) {
        std::vector<double> row;
        // The inner cast cuts the draw to a whole number from 0 to 99, which gives rewards from
        // 0.0 to 9.9 with one decimal: 0.4567 becomes 45, then 4.5.
        for (int a = 0; a < 5; ++a) row.push_back(static_cast<double>(static_cast<int>(u(gen) * 100)) / 10);
        R.push_back(floats(row));
    }
    // 50 rows are 10 states times 5 actions, each row a distribution over the 10 next states.
    for (int k = 0; k < 50; ++k) {
        std::vector<double> w;
        double total = 0;
        for (int t = 0; t < 10; ++t) total += w.emplace_back(u(gen));
        for (double& x : w) x /= total;  // 17-digit probabilities summing to 1 within 1e-15
        T.push_back(floats(w));
    }
    const Value Rv = qz::rt::new_list(R), Tv = qz::rt::new_list(T), g = Value::flt(0.95);
    const Value in = dict({{"R", Rv}, {"T", Tv}, {"gamma", g}});
    for (auto _ : state) {
        const Value args[] = {Rv, Tv, g};
        qz::rt::PyResult r = qz::opt::mdp_discounted(args);
        benchmark::DoNotOptimize(qz::opt::check_mdp_discounted(in, r.value()));
    }
}
BENCHMARK(BM_Mdp10States5Actions)->Unit(benchmark::kMillisecond);

void BM_LotSizing52Periods(benchmark::State& state) {
    std::vector<double> d;
    // 37 and 53 share no factor, so the 52 demands are all different whole numbers from 10 to 62;
    // they start 10, 47, 31.
    for (int t = 0; t < 52; ++t) d.push_back(10 + (t * 37) % 53);
    const Value demand = floats(d), K = Value::flt(250), h = Value::flt(0.7);
    const Value in = dict({{"demand", demand}, {"K", K}, {"h", h}});
    for (auto _ : state) {
        const Value args[] = {demand, K, h};
        qz::rt::PyResult r = qz::opt::wagner_whitin_lot_sizing(args);
        benchmark::DoNotOptimize(qz::opt::check_wagner_whitin_lot_sizing(in, r.value()));
    }
}
BENCHMARK(BM_LotSizing52Periods)->Unit(benchmark::kMillisecond);

}  // namespace
