// Math functions, the normal distribution and string methods through the
// runtime's by-name entry points.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runtime/methods.h"
#include "runtime/normal.h"
#include "runtime/pymath.h"

using namespace qz::rt;

namespace {

void BM_MathLog(benchmark::State& state) {
    // The operand is built before the loop, but the function is named on every pass, so finding it
    // by name is part of the measured time.
    Value x = Value::flt(12345.678);
    for (auto _ : state) benchmark::DoNotOptimize(call_math("log", x));
}
BENCHMARK(BM_MathLog);

void BM_MathGamma(benchmark::State& state) {
    Value x = Value::flt(7.3);
    for (auto _ : state) benchmark::DoNotOptimize(call_math("gamma", x));
}
BENCHMARK(BM_MathGamma);

void BM_NormalInvCdf(benchmark::State& state) {
    Value p = Value::flt(0.975);
    for (auto _ : state) benchmark::DoNotOptimize(normal_dist_method("inv_cdf", p));
}
BENCHMARK(BM_NormalInvCdf);

// 10,000 characters of words separated by single spaces.
std::string split_text() {
    std::string s;
    while (s.size() < 10000) s += "lorem ipsum dolor sit amet ";
    // The phrase has 27 characters, so 371 copies make 10,017 and the cut leaves 370 copies plus
    // "lorem ipsu". That is 370 * 5 + 2 = 1852 words with no space at the end, so both split
    // benchmarks have the same pieces to produce.
    s.resize(10000);
    return s;
}

void BM_StrSplitWhitespace(benchmark::State& state) {
    Value text = new_str(split_text());
    for (auto _ : state) benchmark::DoNotOptimize(call_method(text, "split", {}));
}
BENCHMARK(BM_StrSplitWhitespace);

void BM_StrSplitSep(benchmark::State& state) {
    Value text = new_str(split_text());
    std::vector<Value> args{new_str(" ")};
    for (auto _ : state) benchmark::DoNotOptimize(call_method(text, "split", args));
}
BENCHMARK(BM_StrSplitSep);

void BM_StrUpperNonAscii(benchmark::State& state) {
    std::string s;
    while (s.size() < 1000) s += "straße größe ελληνικά ";
    // The bound above counts UTF-8 bytes, so the text has fewer than 1000 characters. It is not
    // trimmed to size, as a cut by bytes could split a character.
    Value text = new_str(s);
    for (auto _ : state) benchmark::DoNotOptimize(call_method(text, "upper", {}));
}
BENCHMARK(BM_StrUpperNonAscii);

}  // namespace
