// Runtime micro-benchmarks; CPython's figures for the same operations are in README.md.
#include <benchmark/benchmark.h>

#include "runtime/arith.h"
#include "runtime/compare.h"
#include "runtime/num.h"
#include "runtime/text.h"
#include "runtime/value.h"

using namespace qz::rt;

static void BM_ValueCopy(benchmark::State& state) {
    Value l = new_list({});
    for (auto _ : state) {
        // The copy is also destroyed at the end of each pass, so the time covers both. The list is
        // empty, so no elements add to it.
        Value c = l;
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_ValueCopy);

// x + y with small Ints (CPython: x + y).
static void BM_SmallIntAdd(benchmark::State& state) {
    Value a = Value::integer(12345), b = Value::integer(678);
    for (auto _ : state) {
        // The result lives inside the loop, so making and destroying the PyResult is timed along
        // with the addition.
        PyResult r = py_add(a, b);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_SmallIntAdd);

static void BM_FloatAdd(benchmark::State& state) {
    // Both operands and their sum, 4.75, are exact in binary, so no rounding takes place.
    Value a = Value::flt(1.25), b = Value::flt(3.5);
    for (auto _ : state) {
        PyResult r = py_add(a, b);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_FloatAdd);

// Fraction(1, 3) + Fraction(2, 7).
static void BM_FractionAdd(benchmark::State& state) {
    // The denominators share no factor, so the sum needs the full product: 7/21 + 6/21 = 13/21,
    // already in lowest terms.
    Value a = Value::fraction(make_rational(mpz_class(1), mpz_class(3)));
    Value b = Value::fraction(make_rational(mpz_class(2), mpz_class(7)));
    for (auto _ : state) {
        PyResult r = py_add(a, b);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_FractionAdd);

// 3 < 2.5 (Int against Float).
static void BM_LtMixedIntFloat(benchmark::State& state) {
    Value a = Value::integer(3), b = Value::flt(2.5);
    for (auto _ : state) {
        PyResult r = py_lt(a, b);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_LtMixedIntFloat);

// repr(0.1 + 0.2)
static void BM_FloatRepr(benchmark::State& state) {
    // The double sum is not the double nearest 0.3; its shortest form that reads back exactly is
    // 0.30000000000000004, with 17 significant digits, so this is a long case for the formatter.
    double x = 0.1 + 0.2;
    for (auto _ : state) {
        std::string s = float_repr(x);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_FloatRepr);

// repr([1, 2.5, 'a', (None,)])
static void BM_DisplayList(benchmark::State& state) {
    // The tuple inside the list makes the display descend a level, and its single element is the
    // case that Python writes with a trailing comma.
    Value l = new_list({Value::integer(1), Value::flt(2.5), new_str("a"), new_tuple({Value::none()})});
    for (auto _ : state) {
        std::string s = display_value(l);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_DisplayList);

// 1 == 1.0
static void BM_EqualIntFloat(benchmark::State& state) {
    Value a = Value::integer(1), b = Value::flt(1.0);
    for (auto _ : state) {
        // The comparison gives a plain bool, so unlike the operator benchmarks there is no
        // PyResult in the measured time.
        bool r = values_equal(a, b);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_EqualIntFloat);

// The other charged small-operand operators.
static void BM_SmallIntMul(benchmark::State& state) {
    // The product is 8,369,910, far inside 64 bits, so this stays a small-operand case.
    Value a = Value::integer(12345), b = Value::integer(678);
    for (auto _ : state) {
        PyResult r = py_mul(a, b);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_SmallIntMul);

static void BM_FloatDiv(benchmark::State& state) {
    // The quotient, 5/14, has no exact binary form, so the result is rounded; the divisor is not
    // zero, so the error path is not taken.
    Value a = Value::flt(1.25), b = Value::flt(3.5);
    for (auto _ : state) {
        PyResult r = py_truediv(a, b);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_FloatDiv);

// 3 < 7 (two Ints).
static void BM_LtInt(benchmark::State& state) {
    Value a = Value::integer(3), b = Value::integer(7);
    for (auto _ : state) {
        PyResult r = py_lt(a, b);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_LtInt);

// s = s + i for i in range(1000): each sum feeds the next, as in a
// procedure's loop (CPython: the same loop, per 1000 additions).
static void BM_IntSumLoop1000(benchmark::State& state) {
    for (auto _ : state) {
        // Starting again from 0 makes every pass do the same additions, ending at 499,500.
        Value s = Value::integer(0);
        for (int64_t i = 0; i < 1000; ++i) {
            // The right operand is built here on each step, so its construction is part of the
            // loop's cost.
            PyResult r = py_add(s, Value::integer(i));
            if (!r.ok()) state.SkipWithError("add failed");
            // Moving the value out of r avoids a copy, and r is not used again before the next
            // step makes a new one.
            s = std::move(r).value();
        }
        // Guarding the final sum is enough, since it depends on all the additions before it.
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_IntSumLoop1000);
