// The 0/1 and the unbounded knapsack with their checks.
//
// Both procedures read their numbers exactly and then run on integers: the
// weights (with the capacity) and the values are each multiplied by the least
// common multiple of their denominators, which keeps every sum and every
// comparison as it is. When the scaled numbers are small, the programmes run
// on int64_t; otherwise on GMP integers.
#include "topics/ip_knapsack.h"

#include <algorithm>
#include <set>

#include "topics/ip_exact.h"

namespace qz::opt {

using rt::Kind;
using rt::PyResult;
using rt::Value;

namespace {

using namespace ip;

constexpr size_t kMaxStates = 1000000;

// ---------------------------------------------------------------------------
// 0/1 knapsack
// ---------------------------------------------------------------------------

template <class T>
struct KnapState {
    T w;
    T v;
    uint64_t items;  // bit i: item i is in the set
};

// The state table after every item, kept sorted by weight: each pass adds
// item i to every state that still fits, keeps the better of two states of
// equal weight (the one already there unless the new one is strictly worth
// more), and then keeps a state only when it is worth strictly more than
// every lighter one.
template <class T>
KnapState<T> knapsack_states(const std::vector<T>& val, const std::vector<T>& wt, const T& cap) {
    std::vector<KnapState<T>> table{{T(0), T(0), 0}};
    std::vector<KnapState<T>> merged;
    for (size_t i = 0; i < val.size(); ++i) {
        // The states that still fit with item i form a prefix of the table,
        // since the table is sorted by weight.
        size_t fits = 0;
        for (const KnapState<T>& s : table) {
            charge(2);
            if (!(s.w + wt[i] <= cap)) break;
            ++fits;
        }
        KnapState<T> cand{};
        size_t cand_of = table.size();  // which state `cand` extends
        merged.clear();
        merged.reserve(table.size() + fits);
        size_t a = 0, c = 0;
        while (a < table.size() || c < fits) {
            if (c == fits) {
                merged.push_back(table[a++]);
                continue;
            }
            if (cand_of != c) {
                charge(2);
                cand = {table[c].w + wt[i], table[c].v + val[i], table[c].items | (uint64_t{1} << i)};
                cand_of = c;
            }
            if (a == table.size()) {
                merged.push_back(std::move(cand));
                ++c;
                continue;
            }
            charge();
            if (table[a].w < cand.w) {
                merged.push_back(table[a++]);
            } else if (cand.w < table[a].w) {
                merged.push_back(std::move(cand));
                ++c;
            } else {
                charge();
                if (table[a].v < cand.v) merged.push_back(std::move(cand));
                else merged.push_back(table[a]);
                ++a;
                ++c;
            }
        }
        // Keep a state only when it is worth strictly more than every
        // lighter one (the running best starts below every value, all >= 0).
        size_t kept = 0;
        for (size_t k = 0; k < merged.size(); ++k) {
            if (kept > 0) charge();
            if (kept == 0 || merged[kept - 1].v < merged[k].v) {
                if (kept != k) merged[kept] = std::move(merged[k]);
                ++kept;
            }
        }
        merged.resize(kept);
        std::swap(table, merged);
        if (table.size() > kMaxStates)
            fail_value("too many partial selections to compare exactly (more than 1000000); give fewer items");
    }
    // The greatest (value, -weight); the first of equal keys stays.
    size_t pick = 0;
    for (size_t s = 1; s < table.size(); ++s) {
        charge();
        if (table[pick].v < table[s].v) {
            pick = s;
        } else if (table[pick].v == table[s].v) {
            charge();
            if (table[s].w < table[pick].w) pick = s;
        }
    }
    return table[pick];
}

template <class T>
Value knapsack_answer(const ScaledInts& val, const ScaledInts& wt, const mpz_class& cap) {
    std::vector<T> v, w;
    for (const mpz_class& z : val.v) v.push_back(from_mpz<T>(z));
    for (const mpz_class& z : wt.v) w.push_back(from_mpz<T>(z));
    const KnapState<T> best = knapsack_states<T>(v, w, from_mpz<T>(cap));
    std::vector<int64_t> items;
    for (size_t i = 0; i < v.size(); ++i)
        if (best.items >> i & 1u) items.push_back(static_cast<int64_t>(i) + 1);
    kit::Outputs out;
    out.add("max_value", float_of_scaled(best.v, val.scale));
    out.add("items_example", int_list(items));
    out.add("total_weight", float_of_scaled(best.w, wt.scale));
    return out.dict();
}

Value knapsack_01_body(const Value& values, const Value& weights, const Value& capacity) {
    require_finite_inputs({capacity});
    const int64_t n = kit::len_of(values);
    if (n == 0 || n > 40 || kit::len_of(weights) != n) fail_value("give between 1 and 40 items, one weight per value");
    const Num zero = Num::integer(0);
    bool negative = false;
    for (const Value& w : kit::items_of(weights)) negative = negative || Num::of(w) < zero;
    if (!negative)
        for (const Value& v : kit::items_of(values)) negative = negative || Num::of(v) < zero;
    if (!negative) negative = Num::of(capacity) < zero;
    if (negative) fail_value("values, weights and capacity must be >= 0");

    std::vector<Rational> val, wt;
    for (const Value& v : kit::items_of(values)) val.push_back(kit::exact_of(v));
    for (const Value& w : kit::items_of(weights)) wt.push_back(kit::exact_of(w));
    wt.push_back(kit::exact_of(capacity));
    ScaledInts sv = scale_to_ints(val);
    ScaledInts sw = scale_to_ints(wt);  // the capacity is scaled with the weights
    mpz_class cap = sw.v.back();
    sw.v.pop_back();

    mpz_class sum_v = 0, sum_w = 0;
    for (const mpz_class& z : sv.v) sum_v += z;
    for (const mpz_class& z : sw.v) sum_w += z;
    if (sum_v < small_int_bound() && sum_w < small_int_bound()) {
        // Every reachable weight is at most the sum of all weights, so the
        // capacity can be clipped there without changing a comparison.
        return knapsack_answer<int64_t>(sv, sw, cap < sum_w ? cap : sum_w);
    }
    return knapsack_answer<mpz_class>(sv, sw, cap);
}

// ---------------------------------------------------------------------------
// Unbounded knapsack
// ---------------------------------------------------------------------------

template <class T>
Value unbounded_answer(const ScaledInts& val, const std::vector<int64_t>& wt, int64_t C) {
    const size_t n = wt.size();
    std::vector<T> v;
    for (const mpz_class& z : val.v) v.push_back(from_mpz<T>(z));
    std::vector<T> best(static_cast<size_t>(C) + 1, T(0));
    std::vector<int> choice(static_cast<size_t>(C) + 1, -1);
    for (int64_t c = 1; c <= C; ++c) {
        const size_t cu = static_cast<size_t>(c);
        best[cu] = best[cu - 1];
        choice[cu] = -1;
        for (size_t i = 0; i < n; ++i) {
            charge();
            if (!(wt[i] <= c)) continue;
            charge(2);
            T cand = best[cu - static_cast<size_t>(wt[i])] + v[i];
            if (best[cu] < cand) {
                best[cu] = std::move(cand);
                choice[cu] = static_cast<int>(i);
            }
        }
    }
    std::vector<double> copies(n, 0.0);
    std::vector<int64_t> count(n, 0);
    for (int64_t c = C; c > 0;) {
        charge();
        const int i = choice[static_cast<size_t>(c)];
        if (i < 0) {
            c -= 1;
        } else {
            count[static_cast<size_t>(i)] += 1;
            c -= wt[static_cast<size_t>(i)];
        }
    }
    for (size_t i = 0; i < n; ++i) copies[i] = static_cast<double>(count[i]);
    kit::Outputs out;
    out.add("max_value", float_of_scaled(best[static_cast<size_t>(C)], val.scale));
    out.add("copies_example", float_list(copies));
    return out.dict();
}

// int(x) == x, with int()'s errors (NaN: Value error; infinity: Overflow).
bool whole(const Value& x) { return Num::of(rt::unwrap(rt::py_int(x))) == Num::of(x); }

Value knapsack_unbounded_body(const Value& values, const Value& weights, const Value& capacity) {
    const int64_t n = kit::len_of(values);
    if (n == 0 || n > 40 || kit::len_of(weights) != n)
        fail_value("give between 1 and 40 item types, one weight per value");
    const Num zero = Num::integer(0);
    bool bad = false;
    for (const Value& w : kit::items_of(weights)) {
        if (Num::of(w) <= zero || !whole(w)) {
            bad = true;
            break;
        }
    }
    if (!bad) bad = !whole(capacity);
    if (!bad) {
        const Num cap = Num::of(capacity);
        bad = !(zero <= cap && cap <= Num::integer(100000));
    }
    if (bad) fail_value("weights must be positive whole numbers and the capacity a whole number up to 100000");
    for (const Value& v : kit::items_of(values))
        if (Num::of(v) < zero) fail_value("values must be >= 0");

    const int64_t C = rt::mpz_to_i64(Num::of(rt::unwrap(rt::py_int(capacity))).q().get_num());
    std::vector<int64_t> wt;
    for (const Value& w : kit::items_of(weights)) {
        const mpz_class z = Num::of(rt::unwrap(rt::py_int(w))).q().get_num();
        wt.push_back(z > C ? C + 1 : rt::mpz_to_i64(z));  // heavier than the capacity never fits
    }
    std::vector<Rational> val;
    for (const Value& v : kit::items_of(values)) val.push_back(kit::exact_of(v));
    const ScaledInts sv = scale_to_ints(val);
    mpz_class top = 0;
    for (const mpz_class& z : sv.v) top = std::max(top, z);
    if (top * (C + 1) < small_int_bound()) return unbounded_answer<int64_t>(sv, wt, C);
    return unbounded_answer<mpz_class>(sv, wt, C);
}

}  // namespace

// ---------------------------------------------------------------------------
// Bodies and checks
// ---------------------------------------------------------------------------

PyResult knapsack_01(std::span<const Value> args) {
    return kit::bind<3>("knapsack_01", args, knapsack_01_body);
}

PyResult knapsack_unbounded(std::span<const Value> args) {
    return kit::bind<3>("knapsack_unbounded", args, knapsack_unbounded_body);
}

PyResult best_state_key(const Value& state) {
    return kit::guarded([&]() -> Value {
        const Value w = item_at(state, 0);
        const Value v = item_at(item_at(state, 1), 0);
        return rt::new_tuple({v, (-Num::of(w)).to_value()});
    });
}

PyResult check_knapsack_01(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), res(result);
    std::vector<int64_t> chosen;
    for (const Value& x : kit::items_of(res["items_example"])) chosen.push_back(round_index(x) - 1);
    const std::vector<Value> values = kit::items_of(in["values"]);
    const std::vector<Value> weights = kit::items_of(in["weights"]);
    const std::set<int64_t> distinct(chosen.begin(), chosen.end());
    if (distinct.size() < chosen.size()) return Value::flt(1.0);
    for (int64_t j : chosen)
        if (j < 0 || j >= static_cast<int64_t>(values.size())) return Value::flt(1.0);
    std::vector<Num> ws, vs;
    for (int64_t j : chosen) ws.push_back(Num::of(item_at(weights, j)));
    // The float sum of the weights may pass a capacity that the exact
    // weights fill: it may exceed it by 1e-9 of the size of its terms.
    const Num w = sum_of(ws);
    const Num capacity = Num::of(in["capacity"]);
    if (capacity < w && Num::flt(1e-9) < term_gap(w, capacity, {largest_term(ws)})) return Value::flt(1.0);
    for (int64_t j : chosen) vs.push_back(Num::of(item_at(values, j)));
    const Num reported = Num::of(res["max_value"]);
    const Num g1 = rel_gap(reported, sum_of(vs));
    const Value again = run_body(knapsack_01, {in["values"], in["weights"], in["capacity"]});
    const Num g2 = rel_gap(reported, Num::of(kit::DictView(again)["max_value"]));
    return max2(g1, g2).to_value();
}

PyResult check_knapsack_unbounded(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), res(result);
    const std::vector<Value> values = kit::items_of(in["values"]);
    const std::vector<Value> weights = kit::items_of(in["weights"]);
    const std::vector<Value> copies = kit::items_of(res["copies_example"]);
    const int64_t n = static_cast<int64_t>(values.size());
    std::vector<Num> terms;
    for (int64_t i = 0; i < n; ++i) terms.push_back(Num::of(item_at(weights, i)) * Num::of(item_at(copies, i)));
    const Num W = sum_of(terms);
    bool bad = Num::of(in["capacity"]) < W;
    for (size_t i = 0; !bad && i < copies.size(); ++i)
        bad = Num::of(copies[i]) < Num::integer(0) || !whole(copies[i]);
    if (bad) return Value::flt(1.0);
    terms.clear();
    for (int64_t i = 0; i < n; ++i) terms.push_back(Num::of(item_at(values, i)) * Num::of(item_at(copies, i)));
    const Num reported = Num::of(res["max_value"]);
    const Num g1 = rel_gap(reported, sum_of(terms));
    const Value again = run_body(knapsack_unbounded, {in["values"], in["weights"], in["capacity"]});
    const Num g2 = rel_gap(reported, Num::of(kit::DictView(again)["max_value"]));
    return max2(g1, g2).to_value();
}

}  // namespace qz::opt
