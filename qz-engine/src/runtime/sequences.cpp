// Sums, products and sequence builders; see sequences.h.
#include "runtime/sequences.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/arith.h"
#include "runtime/convert.h"
#include "runtime/subscript.h"

namespace qz::rt {

namespace {

bool is_real_scalar(Kind k) {
    return k == Kind::Bool || k == Kind::Int || k == Kind::BigInt || k == Kind::Float || k == Kind::Mpf;
}
bool is_integer_kind(Kind k) { return k == Kind::Bool || k == Kind::Int || k == Kind::BigInt; }

// Converts in order and stops at the first item to_float rejects, passing that error on.
Result<std::vector<double>> floats_of(const std::vector<Value>& items) {
    std::vector<double> out;
    out.reserve(items.size());
    for (const Value& v : items) {
        QZ_TRY(double d, to_float(v));
        out.push_back(d);
    }
    return out;
}

}  // namespace

// The phases share acc and the index i, so each one resumes where the last stopped. For [1, 2,
// 0.5] the integer phase ends with acc 3 and i 2, and the float phase then adds 0.5 to give 3.5.
PyResult py_sum(const Value& iterable, const Absent& start) {
    Value acc = start ? *start : Value::integer(0);
    QZ_TRY(auto items, iterate_value(iterable));
    size_t i = 0;
    // Exact integer phase.
    while (i < items.size() && (acc.is(Kind::Int) || acc.is(Kind::BigInt)) && is_integer_kind(items[i].kind())) {
        QZ_TRY(acc, py_add(acc, items[i]));
        ++i;
    }
    // An all-integer sum leaves here without passing through a double. An empty iterable also ends
    // here and gives back the start value.
    if (i == items.size()) return acc;
    // Compensated float phase when everything left is a real scalar.
    bool all_real = is_real_scalar(acc.kind());
    // Looks ahead over all remaining items, since the float phase cannot hand back to the +
    // operator halfway through.
    for (size_t k = i; all_real && k < items.size(); ++k) all_real = is_real_scalar(items[k].kind());
    if (all_real) {
        QZ_TRY(double total, to_float(acc));
        // c gathers the low-order bits that each rounded addition drops. For 1e16, 1.0, -1e16 the
        // running total ends at 0.0, but c has kept the lost 1.0, so the result is 1.0.
        double c = 0.0;
        for (; i < items.size(); ++i) {
            QZ_TRY(double x, to_float(items[i]));
            const double t = total + x;
            // The rounding error is recovered by subtracting from the operand of larger magnitude;
            // the other way round, the smaller one's bits would already be lost.
            if (std::fabs(total) >= std::fabs(x))
                c += (total - t) + x;
            else
                c += (x - t) + total;
            total = t;
        }
        // Once the total is infinite, c turns infinite or NaN, and adding it would spoil the
        // result, so it is dropped. Skipping a zero c also keeps a total of -0.0 from becoming
        // 0.0.
        return Value::flt(std::isfinite(c) && c != 0.0 ? total + c : total);
    }
    for (; i < items.size(); ++i) {
        QZ_TRY(acc, py_add(acc, items[i]));
    }
    return acc;
}

PyResult math_fsum(const Value& iterable) {
    QZ_TRY(auto items, iterate_value(iterable));
    QZ_TRY(auto xs, floats_of(items));
    // Infinities and NaN would turn the partials into NaN (inf - inf), so a
    // sum with any non-finite item is their plain sum: inf stays inf, and
    // NaN or opposite infinities give NaN.
    double special = 0.0;
    bool any_special = false;
    for (double x : xs) {
        if (!std::isfinite(x)) {
            special += x;
            any_special = true;
        }
    }
    if (any_special) return Value::flt(special);
    // The partials run from smallest to largest magnitude, do not overlap in their bits, and
    // together equal the exact sum of the items so far. Rounding is thus put off until the end.
    std::vector<double> p;
    for (double x : xs) {
        // Counts the partials written back. It never passes j, so the list can be compacted in
        // place while it is being read.
        size_t kept = 0;
        for (size_t j = 0; j < p.size(); ++j) {
            double y = p[j];
            double a = x, b = y;
            // The error formula below gives the exact remainder only when a is the larger in
            // magnitude.
            if (std::fabs(a) < std::fabs(b)) std::swap(a, b);
            const double hi = a + b;
            const double lo = b - (hi - a);
            if (lo != 0.0 || std::isnan(lo)) p[kept++] = lo;
            x = hi;
        }
        // Every item is finite here, so a partial that is not is a sum past
        // the double range: raised, as Python does, rather than summed on
        // into inf - inf.
        if (!std::isfinite(x)) return PyError::overflow();
        p.resize(kept);
        p.push_back(x);
    }
    double hi = 0.0;
    size_t n = p.size();
    if (n > 0) {
        // Adds from the largest partial down and stops at the first inexact addition, because the
        // partials below that can matter only in a tie. With no items, hi stays 0.0.
        hi = p[--n];
        double lo = 0.0;
        while (n > 0) {
            const double x = hi;
            const double y = p[--n];
            hi = x + y;
            const double yr = hi - x;
            lo = y - yr;
            if (lo != 0.0) break;
        }
        // Corrects a tie that was rounded to even although a smaller partial of the same sign lies
        // beyond it. With partials 1e-16, 1, 1e16 the loop gives hi 1e16 and lo 1; the true sum is
        // just above the midpoint, so hi becomes 1e16 + 2.
        if (n > 0 && ((lo < 0.0 && p[n - 1] < 0.0) || (lo > 0.0 && p[n - 1] > 0.0))) {
            const double y = lo * 2.0;
            const double x = hi + y;
            const double yr = x - hi;
            // Equality means that adding twice lo was exact, so lo was half the gap between
            // neighbouring doubles: a true tie.
            if (y == yr) hi = x;
        }
    }
    if (!std::isfinite(hi)) return PyError::overflow();
    return Value::flt(hi);
}

PyResult math_prod(const Value& iterable) {
    QZ_TRY(auto items, iterate_value(iterable));
    Value acc = Value::integer(1);
    for (const Value& v : items) {
        QZ_TRY(acc, py_mul(acc, v));
    }
    return acc;
}

// The order of the early returns matters: an infinity wins over a NaN. The caller must pass the
// real maximum, since the scaling below relies on no value being larger.
double vector_norm(std::span<const double> vec, double max, bool found_nan) {
    if (std::isinf(max)) return max;
    if (found_nan) return std::numeric_limits<double>::quiet_NaN();
    if (max == 0.0 || vec.size() <= 1) return max;
    int max_e = 0;
    std::frexp(max, &max_e);
    // Here 2 to the power -max_e would overflow to infinity, so the values are first raised by
    // 2^1022 and the result lowered again. The raised maximum is above this bound, so the
    // recursion goes one level deep.
    if (max_e < -1023) {
        std::vector<double> scaled(vec.begin(), vec.end());
        for (double& v : scaled) v = std::ldexp(v, 1022);
        return std::ldexp(vector_norm(scaled, std::ldexp(max, 1022), false), -1022);
    }
    // A power of two scales the values below 1 so that their squares cannot overflow. For 3 and 4,
    // max_e is 3 and the scale 1/8: 0.375 and 0.5 have squares summing to 0.390625, whose root
    // 0.625 divided by 1/8 is 5.
    const double scale = std::ldexp(1.0, -max_e);
    // Starting at 1.0 keeps csum at least as large as each square added, so the error of an
    // addition needs no magnitude test. The 1.0 is taken off again before the root.
    double csum = 1.0, frac1 = 0.0, frac2 = 0.0;
    for (double v : vec) {
        const double x = v * scale;
        const double hi = x * x;
        // The fused multiply-add yields the part of the square that rounding dropped.
        const double lo = std::fma(x, x, -hi);
        const double s = csum + hi;
        const double err = (csum - s) + hi;
        csum = s;
        frac1 += lo;
        frac2 += err;
    }
    double h = std::sqrt(csum - 1.0 + (frac1 + frac2));
    {
        // Subtracts h squared from the sum with the same error tracking; what remains shows how
        // far the rounded root is off.
        const double hi = -h * h;
        const double lo = std::fma(-h, h, -hi);
        const double s = csum + hi;
        const double err = (csum - s) + hi;
        csum = s;
        frac1 += lo;
        frac2 += err;
    }
    const double x = csum - 1.0 + (frac1 + frac2);
    // One Newton step: the remainder divided by 2h is the correction to h.
    h = h + x / (2.0 * h);
    return h / scale;
}

PyResult math_dist(const Value& p, const Value& q) {
    QZ_TRY(auto ps, iterate_value(p));
    QZ_TRY(auto qs, iterate_value(q));
    if (ps.size() != qs.size()) return PyError::value("both points must have the same number of dimensions");
    std::vector<double> diffs;
    diffs.reserve(ps.size());
    double max = 0.0;
    bool found_nan = false;
    for (size_t i = 0; i < ps.size(); ++i) {
        QZ_TRY(double x, to_float(ps[i]));
        QZ_TRY(double y, to_float(qs[i]));
        const double d = std::fabs(x - y);
        diffs.push_back(d);
        // A NaN difference, such as infinity minus infinity, is only flagged and kept out of max,
        // as vector_norm expects.
        if (std::isnan(d))
            found_nan = true;
        else if (d > max)
            max = d;
    }
    return Value::flt(vector_norm(diffs, max, found_nan));
}

PyResult py_zip(std::span<const Value> iterables) {
    std::vector<std::vector<Value>> cols;
    cols.reserve(iterables.size());
    // The largest size_t is a neutral start for the minimum below. With no iterables nothing would
    // lower it, hence the 0.
    size_t n = iterables.empty() ? 0 : std::numeric_limits<size_t>::max();
    for (const Value& it : iterables) {
        QZ_TRY(auto items, iterate_value(it));
        n = std::min(n, items.size());
        cols.push_back(std::move(items));
    }
    std::vector<Value> out;
    out.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        std::vector<Value> row;
        row.reserve(cols.size());
        // Each item is used in one row only, so it can be moved out of its column.
        for (auto& col : cols) row.push_back(std::move(col[k]));
        out.push_back(new_tuple(std::move(row)));
    }
    return new_list(std::move(out));
}

PyResult py_enumerate(const Value& iterable) {
    QZ_TRY(auto items, iterate_value(iterable));
    std::vector<Value> out;
    out.reserve(items.size());
    for (size_t k = 0; k < items.size(); ++k)
        out.push_back(new_tuple({Value::integer(static_cast<int64_t>(k)), std::move(items[k])}));
    return new_list(std::move(out));
}

PyResult py_reversed(const Value& iterable) {
    QZ_TRY(auto items, iterate_value(iterable));
    std::reverse(items.begin(), items.end());
    return new_list(std::move(items));
}

PyResult py_dict_kwargs(const KwPairs& kwargs) {
    Value d = new_dict({});
    for (const auto& kv : kwargs) QZ_TRY_STATUS(py_setitem(d, kv.first, kv.second));
    return d;
}

PyResult py_dict(const Value& x, const KwPairs& kwargs) {
    Value d = new_dict({});
    if (x.is(Kind::Dict)) {
        std::vector<std::pair<Value, Value>> pairs;
        {
            // The borrow ends with this block, so the insertions below work from a copy and hold
            // no borrow on x.
            ReadBorrow rb(x.as_dict().borrow);
            pairs = x.as_dict().items;
        }
        for (auto& kv : pairs) QZ_TRY_STATUS(py_setitem(d, kv.first, std::move(kv.second)));
    } else {
        QZ_TRY(auto items, iterate_value(x));
        for (const Value& item : items) {
            QZ_TRY(auto kv, iterate_value(item));
            if (kv.size() != 2) return PyError::value("dictionary update sequence element has the wrong length");
            QZ_TRY_STATUS(py_setitem(d, kv[0], std::move(kv[1])));
        }
    }
    for (const auto& kv : kwargs) QZ_TRY_STATUS(py_setitem(d, kv.first, kv.second));
    return d;
}

PyResult py_combinations(const Value& iterable, const Value& rv) {
    QZ_TRY(auto items, iterate_value(iterable));
    int64_t r;
    switch (rv.kind()) {
        case Kind::Bool: r = rv.as_bool() ? 1 : 0; break;
        case Kind::Int: r = rv.as_int(); break;
        case Kind::BigInt: return PyError::unsupported("an integer beyond 64 bits");
        case Kind::None: return PyError::type("unsupported operand for combinations");
        default: return PyError::type("an integer is required");
    }
    if (r < 0) return PyError::value("r must be non-negative");
    const uint64_t n = items.size();
    const uint64_t ru = static_cast<uint64_t>(r);
    // This test also keeps n - ru from wrapping below zero in the lines that follow.
    if (ru > n) return new_list({});
    // The count C(n, r), stopped as soon as it passes the limit: C(n, k)
    // grows with k up to n / 2, so a partial product above the limit proves
    // the whole count is.
    const uint64_t kmin = std::min(ru, n - ru);
    unsigned __int128 count = 1;
    for (uint64_t k = 0; k < kmin; ++k) {
        // The division is exact, because after step k the count is C(n, k + 1): for C(5, 2) it
        // goes 1, 5, 10. The check after each step keeps the next 128-bit product from
        // overflowing.
        count = count * (n - k) / (k + 1);
        if (count > kMaxCombinations) return PyError::unsupported("an integer beyond 64 bits");
    }
    std::vector<Value> out;
    out.reserve(static_cast<size_t>(count));
    std::vector<size_t> idx(ru);
    for (size_t k = 0; k < ru; ++k) idx[k] = k;
    while (true) {
        std::vector<Value> t;
        t.reserve(ru);
        for (size_t k : idx) t.push_back(items[k]);
        out.push_back(new_tuple(std::move(t)));
        // Finds the rightmost slot not yet at its highest index. With n 4 and r 2, after [0, 3]
        // slot 1 is at its limit 3, so slot 0 moves to 1 and slot 1 restarts at 2. For r 0 the
        // single empty tuple is the whole result.
        size_t i = ru;
        while (i > 0 && idx[i - 1] == i - 1 + n - ru) --i;
        if (i == 0) break;
        ++idx[i - 1];
        for (size_t k = i; k < ru; ++k) idx[k] = idx[k - 1] + 1;
    }
    return new_list(std::move(out));
}

PyResult py_range(const Value& startv, const Value& stopv, const Value& stepv) {
    QZ_TRY(int64_t start, to_i64(startv));
    QZ_TRY(int64_t stop, to_i64(stopv));
    QZ_TRY(int64_t step, to_i64(stepv));
    if (step == 0) return PyError::value("range() arg 3 must not be zero");
    // Item count without overflow: (distance - 1) / |step| + 1 in unsigned terms.
    uint64_t count = 0;
    // Subtracting as unsigned is exact even when the signed distance would overflow, as is
    // negating the smallest step. range(0, 10, 3) gives 9 / 3 + 1 = 4 items, and range(5, 0, -2)
    // gives 4 / 2 + 1 = 3.
    if (step > 0 && start < stop)
        count = (static_cast<uint64_t>(stop) - static_cast<uint64_t>(start) - 1) / static_cast<uint64_t>(step) + 1;
    else if (step < 0 && start > stop)
        count = (static_cast<uint64_t>(start) - static_cast<uint64_t>(stop) - 1) / (uint64_t{0} - static_cast<uint64_t>(step)) + 1;
    if (count > kMaxCombinations) return PyError::unsupported("an integer beyond 64 bits");
    std::vector<Value> out;
    out.reserve(count);
    uint64_t cur = static_cast<uint64_t>(start);
    for (uint64_t k = 0; k < count; ++k) {
        out.push_back(Value::integer(static_cast<int64_t>(cur)));
        cur += static_cast<uint64_t>(step);  // wraps like two's complement; only used while in range
    }
    return new_list(std::move(out));
}

PyResult py_range(const Value& stop) { return py_range(Value::integer(0), stop, Value::integer(1)); }

}  // namespace qz::rt
