// The figure build of the three linear-programming worked examples, as the
// window makes it: the compute step's answer is handed over, the builder
// probes and sweeps under its own budget with the real clock. Reported: wall
// time per build, the solves it made and the figures it drew.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/engine.h"
#include "core/records.h"
#include "figures/builder.h"
#include "model.h"

namespace {

using namespace qz;

core::InputValue text(std::string s) {
    core::InputValue v;
    v.data = std::move(s);
    return v;
}

const core::NamedInputs& lp_example() {
    static const core::NamedInputs inputs{{"sense", text("maximize")},
                                          {"c", text("3, 5")},
                                          {"A", text("1 0; 0 2; 3 2")},
                                          {"b", text("4, 12, 18")}};
    return inputs;
}

void BM_BuildFigures(benchmark::State& state, const char* key) {
    const core::Pack& pack = opt::model_pack();
    figures::WorkCounter& work = figures::runtime_work_counter();
    const uint64_t before = work.steps();
    core::SolveResult answer = core::solve(pack, key, lp_example(), std::nullopt);
    const figures::CachedAnswer cached{answer, work.steps() - before};
    uint64_t solves = 0;
    uint64_t figures_made = 0;
    uint64_t builds = 0;
    for (auto _ : state) {
        figures::BudgetSeams seams;
        seams.solve = [&solves](const core::Pack* p, std::string_view k, const core::NamedInputs& in,
                                const std::optional<std::string>& t) {
            ++solves;
            return core::solve(*p, k, in, t);
        };
        const std::vector<figures::Figure> figs =
            figures::build_figures(pack, key, lp_example(), std::nullopt, std::nullopt, std::nullopt, cached, seams);
        figures_made += figs.size();
        ++builds;
        benchmark::DoNotOptimize(figs);
    }
    state.counters["solves"] = benchmark::Counter(static_cast<double>(solves) / static_cast<double>(builds));
    state.counters["figures"] = benchmark::Counter(static_cast<double>(figures_made) / static_cast<double>(builds));
}

BENCHMARK_CAPTURE(BM_BuildFigures, linear_program, "linear_program")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BuildFigures, lp_shadow_prices, "lp_shadow_prices")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BuildFigures, lp_two_variable_graphical, "lp_two_variable_graphical")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
