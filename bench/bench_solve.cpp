// Solving the 72 worked examples: for each capability, the request its page
// writes from the worked example (read, validated, run and checked), the
// path the window's Compute takes. Each key is its own benchmark; the
// summary after the run gives the median and the slowest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/records.h"
#include "json/json.h"
#include "compute/answer.h"
#include "model.h"
#include "pages/pages.h"

namespace {

using qz::json::Value;

void solve_line(benchmark::State& state, const std::string& line) {
    const auto& pack = qz::opt::model_pack();
    for (auto _ : state) {
        auto request = qz::core::parse_solve_request(line, qz::core::RequestStep::Compute, &pack);
        if (!request) {
            state.SkipWithError("request does not read");
            return;
        }
        auto r = qz::core::solve(pack, request->key, request->inputs, request->target);
        benchmark::DoNotOptimize(r);
    }
}

// Records each key's CPU time per solve and prints the median and the
// slowest after the console report.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred) times_.emplace_back(r.GetAdjustedCPUTime(), r.benchmark_name());
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (times_.empty()) return;
        std::sort(times_.begin(), times_.end());
        const auto& mid = times_[times_.size() / 2];
        std::printf("keys=%zu median=%.1f us (%s) slowest=%.1f us (%s)\n", times_.size(), mid.first,
                    mid.second.c_str(), times_.back().first, times_.back().second.c_str());
    }

private:
    std::vector<std::pair<double, std::string>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    const auto& pack = qz::opt::model_pack();
    for (const auto& procedure : pack.procedures) {
        auto form = qz::desktop::form_data(procedure.key);
        if (!form) continue;
        const std::string line = qz::desktop::write_request(*form).text;
        benchmark::RegisterBenchmark(("BM_Solve/" + procedure.key).c_str(),
                                     [line](benchmark::State& s) { solve_line(s, line); })
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
