// Asking a question over the built-in model: ask_question on every worked
// question of the distribution (one benchmark per documented form, read
// through the form route and answered by solve), and on a few questions the
// reader route reads. The call runs on the window's thread, so each must stay
// far below a frame. The reading index is built before timing starts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ask/ask.h"
#include "ask/index.h"
#include "ask/search.h"
#include "core/pack.h"
#include "model.h"

namespace {

void run_question(benchmark::State& state, std::string question) {
    const auto& pack = qz::opt::model_pack();
    (void)qz::ask::reading_index(pack);
    for (auto _ : state) {
        auto rec = qz::ask::ask_question(pack, question);
        benchmark::DoNotOptimize(rec);
    }
}

// Form n of the built-in document (its question, labelled with its key).
void BM_AskWorked(benchmark::State& state) {
    const auto& forms = qz::opt::model_pack().forms;
    const size_t n = static_cast<size_t>(state.range(0));
    if (n >= forms.size()) {
        state.SkipWithError("no such form");
        return;
    }
    const auto* q = forms[n].find("q");
    const auto* key = forms[n].find("key");
    state.SetLabel(key && key->is_string() ? key->str() : "-");
    run_question(state, q && q->is_string() ? q->str() : std::string());
}
BENCHMARK(BM_AskWorked)->DenseRange(0, 143)->Unit(benchmark::kMicrosecond);

const char* const kReaderQuestions[] = {
    "An item has annual demand 1200, ordering cost 50 and holding cost 3 per unit per year. What is the EOQ?",
    "Customers arrive at 4 per hour and are served at 6 per hour by one server. How long is the queue?",
    "What is the shortest path?",
    "Zzyzx quorble?",
};

void BM_AskReader(benchmark::State& state) { run_question(state, kReaderQuestions[state.range(0)]); }
BENCHMARK(BM_AskReader)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The first question asked after the program starts, as the window routes
// it (ask_question, then the search of the same words for the routed
// capability's score) on a Pack the process has not read a question over
// yet: /0 without the warm-up's reading index (the index is built inside the
// timed call), /1 after the warm-up built it (one search, untimed). Every
// iteration takes a fresh copy of the built-in Pack, kept alive to the end so
// that no copy meets another's cached index at the same address.
void BM_FirstQuestion(benchmark::State& state) {
    const bool warmed = state.range(0) != 0;
    const std::string q = "Find the shortest path from A to D in the undirected graph with edges A-B 4, A-C 2, B-C 1, "
                          "B-D 5, C-D 8.";
    std::vector<std::unique_ptr<qz::core::Pack>> packs;
    for (auto _ : state) {
        state.PauseTiming();
        packs.push_back(std::make_unique<qz::core::Pack>(qz::opt::model_pack()));
        const qz::core::Pack& pack = *packs.back();
        if (warmed) (void)qz::ask::search_capabilities(pack, "energy", 1);
        state.ResumeTiming();
        auto rec = qz::ask::ask_question(pack, q);
        auto hits = qz::ask::search_capabilities(pack, q, 20);
        benchmark::DoNotOptimize(rec);
        benchmark::DoNotOptimize(hits);
    }
    state.SetLabel(warmed ? "after the warm-up" : "no warm-up");
}
BENCHMARK(BM_FirstQuestion)->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
