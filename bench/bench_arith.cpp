// Arithmetic operator micro-benchmarks (py_mul on 1000-digit integers,
// Fraction + and * with 20-digit parts, float **, small-int and float +).
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/arith.h"
#include "runtime/value.h"

using namespace qz::rt;

namespace {

// The number is lead followed by n - 1 sevens, so digits('3', 4) is 3777. n must be at least 1,
// since s[0] is written unconditionally, and lead must be 1 to 9, because GMP takes a leading 0 as
// an octal prefix.
Value digits(char lead, size_t n) {
    std::string s(n, '7');
    s[0] = lead;
    return Value::from_mpz(mpz_class(s));
}

Value fraction20(const char* num, const char* den) {
    return Value::fraction(make_rational(mpz_class(num), mpz_class(den)));
}

// The caller builds both operands before the loop starts, so the time covers op and the
// destruction of its result. DoNotOptimize keeps the unused result from being optimized away.
template <class Op>
void run(benchmark::State& state, const Value& a, const Value& b, Op op) {
    for (auto _ : state) {
        PyResult r = op(a, b);
        benchmark::DoNotOptimize(r);
    }
}

}  // namespace

static void BM_BigIntMul1000Digits(benchmark::State& state) {
    run(state, digits('3', 1000), digits('9', 1000), py_mul);
}
BENCHMARK(BM_BigIntMul1000Digits);

// The denominators differ, so the sum cannot simply add numerators; every part as written exceeds
// a signed 64-bit integer.
static void BM_FractionAdd20Digits(benchmark::State& state) {
    run(state, fraction20("12345678901234567891", "98765432109876543211"),
        fraction20("31415926535897932387", "27182818284590452357"), py_add);
}
BENCHMARK(BM_FractionAdd20Digits);

static void BM_FractionMul20Digits(benchmark::State& state) {
    run(state, fraction20("12345678901234567891", "98765432109876543211"),
        fraction20("31415926535897932387", "27182818284590452357"), py_mul);
}
BENCHMARK(BM_FractionMul20Digits);

static void BM_FloatPow(benchmark::State& state) { run(state, Value::flt(1.0001), Value::flt(2.5), py_pow); }
BENCHMARK(BM_FloatPow);

static void BM_SmallIntAdd(benchmark::State& state) { run(state, Value::integer(12345), Value::integer(67890), py_add); }
BENCHMARK(BM_SmallIntAdd);

static void BM_FloatAdd(benchmark::State& state) { run(state, Value::flt(1.25), Value::flt(2.5), py_add); }
BENCHMARK(BM_FloatAdd);
