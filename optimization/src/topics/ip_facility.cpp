// Uncapacitated facility location by enumeration of every non-empty set of
// open facilities, each customer served by its cheapest open facility, and
// its check. Costs are exact; they are rescaled to integers by the least
// common multiple of their denominators, so the enumeration runs on machine
// integers whenever the costs are small enough.
#include "topics/ip_branch_bound.h"
#include "topics/ip_exact.h"

namespace qz::opt {

using rt::Kind;
using rt::PyResult;
using rt::Value;

namespace {

using namespace ip;

// Needs m between 1 and 63 for the mask and at least n entries in each row of C;
// facility_location_body checks both beforehand.
template <class T>
Value facility_answer(const std::vector<T>& f, const std::vector<std::vector<T>>& C, size_t n, const mpz_class& scale) {
    const size_t m = f.size();
    bool found = false;
    T best = T(0);
    std::vector<size_t> best_set, S;
    // Starting at 1 leaves out the empty set, so S[0] exists below. For m = 2 the masks 1, 2, 3
    // give {0}, {1}, {0, 1}.
    for (uint64_t mask = 1; mask < (uint64_t{1} << m); ++mask) {
        S.clear();
        for (size_t i = 0; i < m; ++i)
            if (mask >> i & 1u) S.push_back(i);
        T fixed = T(0);
        for (size_t i : S) {
            charge();
            fixed += f[i];
        }
        T service = T(0);
        for (size_t j = 0; j < n; ++j) {
            const T* low = &C[S[0]][j];
            for (size_t k = 1; k < S.size(); ++k) {
                charge();
                if (C[S[k]][j] < *low) low = &C[S[k]][j];
            }
            charge();
            service += *low;
        }
        charge();
        T total = fixed + service;
        if (found) charge();
        // The strict comparison keeps the lower mask on a tie. With f = [3, 4] and C = [[2, 5],
        // [6, 1]] the totals are 3 + 7, 4 + 7 and 7 + 3, so {0} stays and open_example is [1].
        if (!found || total < best) {
            found = true;
            best = std::move(total);
            best_set = S;
        }
    }
    std::vector<int64_t> open;
    for (size_t i : best_set) open.push_back(static_cast<int64_t>(i) + 1);
    kit::Outputs out;
    out.add("min_cost", float_of_scaled(best, scale));
    out.add("open_example", int_list(open));
    return out.dict();
}

// Unpacks the flat list in the order facility_location_body filled it, fixed costs first and then
// row after row; the two orders must change together.
template <class T>
Value facility_run(const ScaledInts& s, size_t m, const std::vector<size_t>& row_len, size_t n) {
    std::vector<T> f;
    std::vector<std::vector<T>> C(m);
    size_t at = 0;
    for (size_t i = 0; i < m; ++i) f.push_back(from_mpz<T>(s.v[at++]));
    // Rows longer than n are read to their end, or `at` would start the next row in the wrong
    // place; facility_answer ignores the surplus.
    for (size_t i = 0; i < m; ++i)
        for (size_t j = 0; j < row_len[i]; ++j) C[i].push_back(from_mpz<T>(s.v[at++]));
    return facility_answer<T>(f, C, n, s.scale);
}

Value facility_location_body(const Value& fixed, const Value& cost) {
    const int64_t m = kit::len_of(fixed);
    if (m == 0 || m > 15 || kit::len_of(cost) != m)
        fail_value("give between 1 and 15 facilities: one fixed cost and one row of service costs each");
    const std::vector<Value> rows = kit::items_of(cost);
    const size_t n = static_cast<size_t>(kit::len_of(rows[0]));
    // All costs share one list, hence one scale, so they can be added: 1/2 and 1/3 become 3 and 2
    // with scale 6, and 5 stands for 5/6.
    std::vector<Rational> exact;
    for (const Value& x : kit::items_of(fixed)) exact.push_back(kit::exact_of(x));
    std::vector<size_t> row_len;
    for (const Value& row : rows) {
        const std::vector<Value> entries = kit::items_of(row);
        row_len.push_back(entries.size());
        for (const Value& x : entries) exact.push_back(kit::exact_of(x));
    }
    // A row shorter than the first cannot be read for every customer.
    for (size_t len : row_len)
        if (len < n) kit::fail(rt::PyError::index());
    const ScaledInts s = scale_to_ints(exact);
    mpz_class magnitude = 0;
    // A total takes each listed number at most once, so the sum of magnitudes bounds every partial
    // sum, negative costs included.
    for (const mpz_class& z : s.v) magnitude += abs(z);
    if (magnitude < small_int_bound()) return facility_run<int64_t>(s, static_cast<size_t>(m), row_len, n);
    return facility_run<mpz_class>(s, static_cast<size_t>(m), row_len, n);
}

}  // namespace

PyResult facility_location(std::span<const Value> args) {
    return kit::bind<2>("facility_location", args, facility_location_body);
}

// S holds 0-based positions. An empty S or a position outside the fixed costs gives 1.0; otherwise
// the answer is the larger of two gaps, against the recomputed cost of S and against a fresh
// optimum.
PyResult check_open_set(const Value& inputs, const Value& result, const std::vector<int64_t>& S) {
    const kit::DictView in(inputs), res(result);
    const std::vector<Value> fixed = kit::items_of(in["fixed"]);
    if (S.empty()) return Value::flt(1.0);
    for (int64_t i : S)
        if (i < 0 || i >= static_cast<int64_t>(fixed.size())) return Value::flt(1.0);
    const std::vector<Value> rows = kit::items_of(in["cost"]);
    std::vector<std::vector<Value>> cost;
    for (const Value& row : rows) cost.push_back(kit::items_of(row));
    auto row_of = [&](int64_t i) -> const std::vector<Value>& {
        if (i >= static_cast<int64_t>(cost.size())) kit::fail(rt::PyError::index());
        return cost[static_cast<size_t>(i)];
    };
    std::vector<Num> fs, lows;
    for (int64_t i : S) fs.push_back(Num::of(item_at(fixed, i)));
    const int64_t n = kit::len_of(item_at(rows, 0));
    for (int64_t j = 0; j < n; ++j) {
        Num low = Num::of(item_at(row_of(S[0]), j));
        for (size_t k = 1; k < S.size(); ++k) low = kit::min2(low, Num::of(item_at(row_of(S[k]), j)));
        lows.push_back(low);
    }
    const Num c = sum_of(fs) + sum_of(lows);
    const Num reported = Num::of(res["min_cost"]);
    // Costs of both signs can sum to near 0: measured against the terms.
    const Num g1 = term_gap(reported, c, {largest_term(fs), largest_term(lows)});
    // A correctly priced but needlessly expensive set passes the first gap; this rerun is what
    // exposes it.
    const Value again = run_body(facility_location, {in["fixed"], in["cost"]});
    const Num g2 = rel_gap(reported, Num::of(kit::DictView(again)["min_cost"]));
    return max2(g1, g2).to_value();
}

// Turns the 1-based answer into positions. A reported 0 becomes -1, which check_open_set rejects
// before item_at could count it from the end.
PyResult check_facility_location(const Value& inputs, const Value& result) {
    std::vector<int64_t> S;
    for (const Value& k : kit::items_of(kit::DictView(result)["open_example"])) S.push_back(round_index(k) - 1);
    return check_open_set(inputs, result, S);
}

}  // namespace qz::opt
