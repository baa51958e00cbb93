// Solving the 72 worked examples: for each capability, the request its page
// writes from the worked example (read, validated, run and checked), the
// path the window's Compute takes. Each key is its own benchmark; the
// summary after the run gives the median and the slowest of them. Apart from
// the summary, BM_SolveLarge times requests at the size limits of a key.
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
            if (!r.error_occurred && r.benchmark_name().rfind("BM_Solve/", 0) == 0)
                times_.emplace_back(r.GetAdjustedCPUTime(), r.benchmark_name());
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

// A set cover request of 4 sets over n elements (element j in set j mod 4),
// about 8 n bytes of JSON: the solve and its check scan every element.
std::string set_cover_line(int n) {
    std::string sets = "[";
    for (int i = 0; i < 4; ++i) {
        sets += i ? ",[" : "[";
        for (int j = 0; j < n; ++j) {
            if (j) sets += ',';
            sets += j % 4 == i ? '1' : '0';
        }
        sets += ']';
    }
    sets += ']';
    return R"({"key":"set_cover","inputs":{"sets":)" + sets + R"(,"costs":[1,2,3,4]}})";
}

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
    for (int n : {10000, 100000}) {
        const std::string line = set_cover_line(n);
        benchmark::RegisterBenchmark(("BM_SolveLarge/set_cover_4x" + std::to_string(n)).c_str(),
                                     [line](benchmark::State& s) { solve_line(s, line); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
