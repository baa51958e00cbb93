// Small helpers shared by the integer-programming procedures and checks:
// reading reported numbers back as indices, Python-style list access, and
// exact numbers rescaled to integers so that the exact searches can run on
// machine integers when the numbers are small enough.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "kit/kit.h"
#include "runtime/builtins.h"
#include "runtime/rational.h"
#include "runtime/value.h"

namespace qz::opt::ip {

using kit::charge;
using kit::fail;
using kit::fail_value;
using kit::Num;
using rt::Rational;
using rt::Value;

// int(round(x)) as a 64-bit integer (halves to even). The runtime's errors
// pass through (a NaN is a Value error, an infinity an Overflow). An integer
// beyond 64 bits becomes a value far outside every list, so it never names
// an entry.
inline int64_t round_index(const Value& x) {
    Value r = rt::unwrap(rt::py_round(x));
    if (r.is(rt::Kind::Int)) return r.as_int();
    if (r.is(rt::Kind::Bool)) return r.as_bool() ? 1 : 0;
    if (r.is(rt::Kind::BigInt)) return sgn(r.as_bigint()) < 0 ? std::numeric_limits<int64_t>::min() / 2
                                                              : std::numeric_limits<int64_t>::max() / 2;
    fail(rt::PyError::type("an integer is required"));
}

// xs[i] with Python's indexing: a negative index counts from the end; out of
// range is an Index error.
inline Value item_at(const std::vector<Value>& xs, int64_t i) {
    const int64_t n = static_cast<int64_t>(xs.size());
    if (i < 0) i += n;
    if (i < 0 || i >= n) fail(rt::PyError::index());
    return xs[static_cast<size_t>(i)];
}
inline Value item_at(const Value& seq, int64_t i) { return item_at(kit::items_of(seq), i); }

// The numbers of a sequence value, each as a Num.
inline std::vector<Num> nums_of(const Value& xs) {
    std::vector<Num> out;
    for (const Value& v : kit::items_of(xs)) out.push_back(Num::of(v));
    return out;
}

// Integers proportional to exact numbers: v[i] = xs[i] * scale, where scale
// is the least common multiple of their denominators (1 for integers).
struct ScaledInts {
    std::vector<mpz_class> v;
    mpz_class scale = 1;
};

inline ScaledInts scale_to_ints(const std::vector<Rational>& xs) {
    ScaledInts s;
    for (const Rational& q : xs) mpz_lcm(s.scale.get_mpz_t(), s.scale.get_mpz_t(), q.get_den_mpz_t());
    for (const Rational& q : xs) s.v.push_back(q.get_num() * (s.scale / q.get_den()));
    return s;
}

// Below this bound sums of scaled integers are safe in int64_t arithmetic.
inline const mpz_class& small_int_bound() {
    static const mpz_class bound = mpz_class(1) << 61;
    return bound;
}

// An mpz as the number type T of a search (int64_t or mpz_class).
template <class T>
T from_mpz(const mpz_class& z);
template <>
inline int64_t from_mpz<int64_t>(const mpz_class& z) {
    return rt::mpz_to_i64(z);
}
template <>
inline mpz_class from_mpz<mpz_class>(const mpz_class& z) {
    return z;
}
inline mpz_class to_mpz(int64_t v) { return rt::mpz_from_i64(v); }
inline const mpz_class& to_mpz(const mpz_class& v) { return v; }

// The float nearest to num / scale.
template <class T>
double float_of_scaled(const T& num, const mpz_class& scale) {
    return kit::float_of(rt::make_rational(to_mpz(num), scale));
}

// A List of Ints.
inline Value int_list(const std::vector<int64_t>& xs) {
    std::vector<Value> out;
    for (int64_t x : xs) out.push_back(Value::integer(x));
    return rt::new_list(std::move(out));
}

// A List of Floats.
inline Value float_list(const std::vector<double>& xs) {
    std::vector<Value> out;
    for (double x : xs) out.push_back(Value::flt(x));
    return rt::new_list(std::move(out));
}

// The runtime's sum() of Nums.
inline Num sum_of(const std::vector<Num>& xs) { return kit::py_sum(xs); }

// max(a, b) of the runtime: b only when a < b.
using kit::max2;
using kit::rel_gap;
using kit::term_gap;

// The largest magnitude among xs (0 for none): the size of the terms of a
// float sum, against which kit::term_gap measures the sum's gap.
inline Num largest_term(const std::vector<Num>& xs) {
    Num m = Num::flt(0.0);
    for (const Num& x : xs) m = max2(m, abs(x));
    return m;
}

// The result of running a body, or its error thrown.
inline Value run_body(rt::PyResult (*body)(std::span<const Value>), std::vector<Value> args) {
    return rt::unwrap(body(args));
}

}  // namespace qz::opt::ip
