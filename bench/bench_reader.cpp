// The question reader's index and search over the built-in model's Pack:
// building the reading index (done once per process; the cache is bypassed
// here) and one capability search as the search panel runs it (limit 60).
// While most capabilities are still to land, a Pack of 72 procedures made by
// repeating the built-in ones under new keys stands in for the full model.
#include <benchmark/benchmark.h>

#include "ask/index.h"
#include "ask/search.h"
#include "ask/tokens.h"
#include "model.h"

namespace {

void BM_BuildReadingIndex(benchmark::State& state) {
    const auto& pack = qz::opt::model_pack();
    for (auto _ : state) {
        auto idx = qz::ask::build_reading_index(pack);
        benchmark::DoNotOptimize(idx.vocabulary.data());
    }
    state.counters["entries"] = static_cast<double>(qz::ask::build_reading_index(pack).entries.size());
}
BENCHMARK(BM_BuildReadingIndex)->Unit(benchmark::kMillisecond);

// The built-in procedures repeated (keys and names numbered) up to 72.
const qz::core::Pack& pack72() {
    static const qz::core::Pack pack = [] {
        const auto& base = qz::opt::model_pack();
        qz::core::Pack p;
        p.model = base.model;
        p.version = base.version;
        p.forms = base.forms;
        for (size_t i = 0; p.procedures.size() < 72; ++i) {
            auto proc = base.procedures[i % base.procedures.size()];
            if (i >= base.procedures.size()) {
                proc.key += "_" + std::to_string(i);
                proc.name += " " + std::to_string(i);
            }
            p.procedures.push_back(std::move(proc));
        }
        return p;
    }();
    return pack;
}

void BM_BuildReadingIndex72(benchmark::State& state) {
    for (auto _ : state) {
        auto idx = qz::ask::build_reading_index(pack72());
        benchmark::DoNotOptimize(idx.vocabulary.data());
    }
}
BENCHMARK(BM_BuildReadingIndex72)->Unit(benchmark::kMillisecond);

void BM_Search(benchmark::State& state, const char* query) {
    auto idx = qz::ask::reading_index(pack72());
    for (auto _ : state) {
        auto hits = qz::ask::search_capabilities(*idx, query, 60);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK_CAPTURE(BM_Search, two_words, "shortest path")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, typing, "economic ord")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, twelve_words,
                  "linear program maximise profit subject to capacity constraints with shadow prices and slack values")
    ->Unit(benchmark::kMicrosecond);

void BM_Tokenize(benchmark::State& state) {
    std::string q = "Find the EOQ for annual demand 1200 units, ordering cost 50 and holding cost 2.5 per "
                    "unit per year, with costs [3, 5, 2] and (1, 2, 3).";
    for (auto _ : state) {
        auto toks = qz::ask::tokenize_question(q);
        benchmark::DoNotOptimize(toks.data());
    }
}
BENCHMARK(BM_Tokenize)->Unit(benchmark::kMicrosecond);

}  // namespace
