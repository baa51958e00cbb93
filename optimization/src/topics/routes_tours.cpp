// Travelling salesman tour: the Held-Karp dynamic programme over subsets of
// cities in exact arithmetic, and the check that walks the reported tour and
// compares its length with the optimum, kept per thread by matrix text.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "module_dict.h"
#include "runtime/compare.h"
#include "runtime/methods.h"
#include "runtime/subscript.h"
#include "runtime/text.h"
#include "topics/routes.h"

namespace qz::opt {

using rt::Kind;
using rt::PyResult;
using rt::Rational;
using rt::Value;
using routes::add;
using routes::lt;

namespace {

constexpr const char* kBadMatrix = "give a square distance matrix with 2 to 11 cities";

// The thread's optima by matrix text.
thread_local ModuleSlot tl_tour_length_memo;

const Value& tour_length_memo() { return init_module_dict(tl_tour_length_memo); }

// int(round(v)) of a tour entry, halves to even; a value too large for any
// city number reads as one that is no city.
int64_t city_number(const Value& v) {
    if (v.is(Kind::Int)) return v.as_int();
    if (v.is(Kind::Bool)) return v.as_bool() ? 1 : 0;
    const double d = kit::Num::of(v).as_double();
    if (std::isnan(d)) kit::fail_value("cannot convert float NaN to integer");
    if (std::isinf(d)) kit::fail(rt::PyError::overflow());
    const double r = std::nearbyint(d);
    if (std::fabs(r) > 1e15) return std::numeric_limits<int64_t>::min() / 2;
    return static_cast<int64_t>(r);
}

}  // namespace

size_t tour_length_memo_size() { return tour_length_memo().as_dict().items.size(); }

PyResult traveling_salesman(std::span<const Value> args) {
    return kit::bind<1>("traveling_salesman", args, [](const Value& D) {
        const int64_t n64 = kit::len_of(D);
        if (n64 < 2 || 11 < n64) kit::fail_value(kBadMatrix);
        const size_t n = static_cast<size_t>(n64);
        const std::vector<Value> rows = kit::items_of(D);
        for (const Value& row : rows)
            if (kit::len_of(row) != n64) kit::fail_value(kBadMatrix);
        std::vector<std::vector<Rational>> d;
        for (const Value& row : rows) {
            std::vector<Rational> r;
            for (const Value& x : kit::items_of(row)) r.push_back(kit::exact_of(x));
            d.push_back(std::move(r));
        }

        // State (S, j): the cheapest path from city 1 through the cities of S
        // (bit j: matrix index j + 1), ending at j; with the city before j.
        struct State {
            Rational cost;
            size_t pred = 0;
        };
        const size_t m = n - 1;
        const uint32_t full = 1u << m;
        std::vector<std::vector<std::optional<State>>> table(full, std::vector<std::optional<State>>(m));
        for (size_t j = 0; j < m; ++j) table[1u << j][j] = State{d[0][j + 1], 0};
        for (uint32_t S = 1; S < full; ++S)
            for (size_t j = 0; j < m; ++j) {
                if (!(S >> j & 1u) || !table[S][j]) continue;
                const Rational cost = table[S][j]->cost;
                for (size_t k = 0; k < m; ++k) {
                    if (S >> k & 1u) continue;
                    const uint32_t NS = S | (1u << k);
                    Rational c = add(cost, d[j + 1][k + 1]);
                    std::optional<State>& slot = table[NS][k];
                    if (!slot || lt(c, slot->cost)) slot = State{std::move(c), j};
                }
            }
        // The best return to city 1: the shortest, then the lowest last city.
        std::optional<std::pair<Rational, size_t>> best;
        for (size_t j = 0; j < m; ++j) {
            Rational length = add(table[full - 1][j]->cost, d[j + 1][0]);
            if (!best || lt(length, best->first)) best = std::make_pair(std::move(length), j);
        }
        std::vector<size_t> walked;
        uint32_t S = full - 1;
        size_t j = best->second;
        while (true) {
            walked.push_back(j + 1);
            const size_t p = table[S][j]->pred;
            if (S == (1u << j)) break;
            S ^= 1u << j;
            j = p;
        }
        std::vector<Value> tour{Value::integer(1)};
        for (auto it = walked.rbegin(); it != walked.rend(); ++it) tour.push_back(Value::integer(static_cast<int64_t>(*it) + 1));
        tour.push_back(Value::integer(1));
        kit::Outputs out;
        out.add("min_tour_length", Value::flt(kit::float_of(best->first)));
        out.add("tour_example", rt::new_list(std::move(tour)));
        return out.dict();
    });
}

PyResult check_traveling_salesman(const Value& inputs_v, const Value& result_v) {
    const kit::DictView inputs(inputs_v), result(result_v);
    const Value D = inputs.at("D");
    std::vector<int64_t> t;
    for (const Value& v : kit::items_of(result.at("tour_example"))) t.push_back(city_number(v) - 1);
    const int64_t n = kit::len_of(D);
    if (t.empty()) kit::fail(rt::PyError::index());
    if (t.front() != 0 || t.back() != 0) return Value::flt(1.0);
    std::vector<int64_t> visits(t.begin(), t.end() - 1);
    std::sort(visits.begin(), visits.end());
    if (static_cast<int64_t>(visits.size()) != n) return Value::flt(1.0);
    for (int64_t i = 0; i < n; ++i)
        if (visits[static_cast<size_t>(i)] != i) return Value::flt(1.0);

    const kit::Num L = kit::Num::of(result.at("min_tour_length"));
    const std::vector<Value> rows = kit::items_of(D);
    std::vector<kit::Num> steps;
    for (size_t k = 0; k + 1 < t.size(); ++k) {
        const std::vector<Value> row = kit::items_of(rows[static_cast<size_t>(t[k])]);
        const size_t b = static_cast<size_t>(t[k + 1]);
        if (b >= row.size()) kit::fail(rt::PyError::index());
        steps.push_back(kit::Num::of(row[b]));
    }
    // The tour's length may be near 0 while its steps are large (distances
    // of both signs): the gap is measured against the largest step.
    kit::Num longest = kit::Num::flt(0.0);
    for (const kit::Num& s : steps) longest = kit::max2(longest, abs(s));
    const kit::Num length = kit::py_sum(steps);
    const kit::Num gap1 = kit::term_gap(L, length, {longest});

    const Value memo = tour_length_memo();
    const Value key = rt::new_str(rt::display_value(D));
    if (!rt::is_truthy(rt::unwrap(rt::py_contains(memo, key)))) {
        if (memo.as_dict().items.size() > 64) rt::unwrap(rt::call_method(memo, "clear", {}));
        Value again_args[] = {D};
        const Value again = rt::unwrap(traveling_salesman(again_args));
        rt::unwrap(rt::py_setitem(memo, key, kit::DictView(again).at("min_tour_length")));
    }
    const kit::Num optimum = kit::Num::of(rt::unwrap(rt::py_getitem(memo, key)));
    const kit::Num gap2 = kit::rel_gap(L, optimum);
    return kit::max2(gap1, gap2).to_value();
}

}  // namespace qz::opt
