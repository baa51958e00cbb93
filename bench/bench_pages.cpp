// Time from Compute to the answer shown on a capability page, for the three
// linear-programming worked examples: start_compute starts the worker (a new
// detached thread with a 64 MiB stack), the worker runs the compute step and
// the figure step (rasterising at scale 2.0), and the benchmark drains the
// results channel the way the per-frame update does until the page leaves
// the busy state. Textures are not made (no window).
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "app/drain.h"
#include "pages/pages.h"

namespace {

using namespace qz::desktop;

std::vector<FigureView> no_textures(std::vector<RenderedFigure> figs) {
    std::vector<FigureView> out;
    for (auto& f : figs) out.emplace_back(std::move(f), 0);
    return out;
}

void compute_to_answer(benchmark::State& state, const char* key) {
    AppState s;
    open_capability_page(s, "optimization", key, false);
    CapabilityPage* page = capability_page(s);
    if (!page) {
        state.SkipWithError("no such page");
        return;
    }
    size_t figures = 0;
    for (auto _ : state) {
        start_compute(s);
        while (page->busy) {
            drain_results(s, no_textures);
            if (page->busy) std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        figures = page->figures.size();
    }
    state.counters["figures"] = static_cast<double>(figures);
    if (!page->answer || !page->answer->solved) state.SkipWithError("the worked example was not solved");
}

void BM_ComputeToAnswer_linear_program(benchmark::State& s) { compute_to_answer(s, "linear_program"); }
void BM_ComputeToAnswer_lp_shadow_prices(benchmark::State& s) { compute_to_answer(s, "lp_shadow_prices"); }
void BM_ComputeToAnswer_lp_two_variable_graphical(benchmark::State& s) {
    compute_to_answer(s, "lp_two_variable_graphical");
}
BENCHMARK(BM_ComputeToAnswer_linear_program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeToAnswer_lp_shadow_prices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeToAnswer_lp_two_variable_graphical)->Unit(benchmark::kMillisecond);

}  // namespace
