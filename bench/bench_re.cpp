// The re module: a compiled pattern matched over many lines, and sub over a
// 100 KB text. CPython 3.11's figures for the same work are in the
// comments beside each benchmark (same machine, timeit, best of 5; both
// measured on a loaded machine, so compare them only with each other).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runtime/re.h"

using namespace qz::rt;

namespace {

const char* kEdgePattern = "^\\s*([A-Za-z0-9_]+)\\s*[-–]\\s*([A-Za-z0-9_]+)\\s+(\\S+)\\s*$";

std::vector<Value> edge_lines() {
    std::vector<Value> lines;
    for (int i = 0; i < 1000; ++i) {
        std::string s = "  N" + std::to_string(i) + (i % 2 ? " – " : "-") + "node_" + std::to_string(i * 7) +
                        "  " + std::to_string(i % 97) + ".5 ";
        lines.push_back(new_str(s));
    }
    return lines;
}

std::string text_100k() {
    std::string s;
    int i = 0;
    while (s.size() < 100 * 1024) {
        s += "edge A" + std::to_string(i) + " to B" + std::to_string(i * 3) + " weight " + std::to_string(i % 13) +
             ".25;  ";
        ++i;
    }
    return s;
}

}  // namespace

// 1,000 matches of one compiled pattern (the pattern comes from the cache).
// CPython 3.11: p = re.compile(pat); [p.match(l) for l in lines]  ~250 us per 1,000
static void BM_CompileOnceMatchMany(benchmark::State& state) {
    std::vector<Value> lines = edge_lines();
    for (auto _ : state) {
        Value p = re_compile(kEdgePattern).value();
        int found = 0;
        for (const Value& line : lines) {
            PyResult m = call_re_method(p, "match", std::span<const Value>(&line, 1));
            found += m.ok() && m.value().is(Kind::Match);
        }
        if (found != 1000) state.SkipWithError("a line did not match");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CompileOnceMatchMany);

// Each match's groups read back, as the edge-list reader does.
// CPython 3.11: [p.match(l).groups() for l in lines]  ~300 us per 1,000
static void BM_MatchManyGroups(benchmark::State& state) {
    std::vector<Value> lines = edge_lines();
    for (auto _ : state) {
        Value p = re_compile(kEdgePattern).value();
        for (const Value& line : lines) {
            PyResult m = call_re_method(p, "match", std::span<const Value>(&line, 1));
            PyResult g = call_match_method(m.value(), "groups", {});
            benchmark::DoNotOptimize(g);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MatchManyGroups);

// sub with a template over 100 KB (about 4,000 matches).
// CPython 3.11: re.sub(r"weight (\d+)\.(\d+)", r"w=\2/\1", text)  ~1.9 ms
static void BM_Sub100KB(benchmark::State& state) {
    Value text = new_str(text_100k());
    Value p = re_compile("weight (\\d+)\\.(\\d+)").value();
    std::vector<Value> args{new_str("w=\\2/\\1"), text};
    for (auto _ : state) {
        PyResult r = call_re_method(p, "sub", args);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.as_str().size()));
}
BENCHMARK(BM_Sub100KB);

// sub of white-space runs over 100 KB (about 12,000 matches).
// CPython 3.11: re.sub(r"\s+", " ", text)  ~2.0 ms
static void BM_SubWhitespace100KB(benchmark::State& state) {
    Value text = new_str(text_100k());
    Value p = re_compile("\\s+").value();
    std::vector<Value> args{new_str(" "), text};
    for (auto _ : state) {
        PyResult r = call_re_method(p, "sub", args);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.as_str().size()));
}
BENCHMARK(BM_SubWhitespace100KB);
