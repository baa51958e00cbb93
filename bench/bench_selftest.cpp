// Wall time of the whole self-test ("--selftest"): every worked example with
// its figures, every example question routed, every formula typeset, with
// the worker count the process's CPU affinity allows. The report goes to a
// discarded stream.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

#include "selftest/selftest.h"

namespace {

struct NullBuffer : std::streambuf {
    int overflow(int c) override { return c; }
};

void BM_Selftest(benchmark::State& state) {
    NullBuffer buffer;
    std::ostream null(&buffer);
    qz::desktop::SelftestSetup setup;
    setup.verbose = false;
    int status = 0;
    for (auto _ : state) status = qz::desktop::run_selftest(setup, null, null);
    state.counters["threads"] = qz::desktop::selftest_thread_count();
    state.counters["pass"] = status == 0 ? 1 : 0;
}
BENCHMARK(BM_Selftest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

}  // namespace
