// Minimum-cost set cover by enumeration of every combination of sets, and
// its check. Costs are exact; they are rescaled to integers (the least
// common multiple of their denominators) so that the enumeration runs on
// machine integers whenever the total of all costs is small enough.
#include <vector>

#include "runtime/compare.h"
#include "topics/ip_exact.h"
#include "topics/ip_knapsack.h"

namespace qz::opt {

using rt::Kind;
using rt::PyResult;
using rt::Value;

namespace {

using namespace ip;

// An element mask of any width, one bit per element.
using Mask = std::vector<uint64_t>;

// Numeric equality with 0 or 1 (False, True, 0.0 and 1.0 included).
bool zero_or_one(const Value& e) {
    return rt::values_equal(e, Value::integer(0)) || rt::values_equal(e, Value::integer(1));
}

// Each number from 0 to 2^m - 1 is one selection, with bit i standing for set i. The caller's
// limit of 18 sets keeps this to at most 262144 rounds. The result is a found flag, then the best
// total in scaled cost units and its bitmask; total and mask mean nothing when the flag is false.
template <class T>
std::pair<bool, std::pair<T, uint64_t>> cheapest_cover(const std::vector<Mask>& masks, const Mask& full,
                                                       const std::vector<T>& cost) {
    const size_t m = masks.size();
    const size_t words = full.size();
    bool found = false;
    T best_total = T(0);
    uint64_t best_combo = 0;
    Mask covered(words);
    for (uint64_t combo = 0; combo < (uint64_t{1} << m); ++combo) {
        std::fill(covered.begin(), covered.end(), 0);
        T total = T(0);
        for (size_t i = 0; i < m; ++i) {
            if (!(combo >> i & 1u)) continue;
            for (size_t k = 0; k < words; ++k) covered[k] |= masks[i][k];
            charge();
            total += cost[i];
        }
        // Whole words can be compared because neither side ever sets a bit beyond the last
        // element. With no elements both masks are empty, so the empty selection already counts as
        // a cover with total 0.
        if (covered != full) continue;
        if (found) charge();
        // The strict comparison keeps the earlier selection on a tie: if sets 1 and 2 together
        // (mask 3) cost the same as set 3 alone (mask 4), mask 3 stays.
        if (!found || total < best_total) {
            found = true;
            best_total = total;
            best_combo = combo;
        }
    }
    return {found, {best_total, best_combo}};
}

// T is the integer type the totals are summed in, chosen by the caller. The winning total is still
// in scaled units and is turned back into a cost through cost.scale.
template <class T>
Value cover_answer(const std::vector<Mask>& masks, const Mask& full, const ScaledInts& cost) {
    std::vector<T> c;
    for (const mpz_class& z : cost.v) c.push_back(from_mpz<T>(z));
    auto [found, best] = cheapest_cover<T>(masks, full, c);
    // The selection of all sets is among those tried, so nothing is found only when even their
    // union misses an element.
    if (!found) fail_value("some element is in no set: no cover exists");
    std::vector<int64_t> chosen;
    // Turns the bitmask into ascending 1-based numbers: mask 5 has bits 0 and 2 set and gives 1,
    // 3.
    for (size_t i = 0; i < masks.size(); ++i)
        if (best.second >> i & 1u) chosen.push_back(static_cast<int64_t>(i) + 1);
    kit::Outputs out;
    out.add("min_cost", float_of_scaled(best.first, cost.scale));
    out.add("sets_example", int_list(chosen));
    return out.dict();
}

Value set_cover_body(const Value& sets, const Value& costs) {
    const int64_t m = kit::len_of(sets);
    if (m == 0 || m > 18 || kit::len_of(costs) != m) fail_value("give between 1 and 18 sets, one cost each");
    const std::vector<Value> rows = kit::items_of(sets);
    // The flag is reported only after the whole matrix has been read, so an error raised while
    // reading a later row comes before this message.
    bool bad = false;
    for (const Value& row : rows)
        for (const Value& e : kit::items_of(row))
            if (!zero_or_one(e)) bad = true;
    if (bad) fail_value("the incidence matrix must contain only 0 and 1");
    for (const Value& c : kit::items_of(costs))
        if (Num::of(c) < Num::integer(0)) fail_value("costs must be >= 0");

    // The first row fixes the number of elements; entries beyond it in a longer row are validated
    // above but enter no mask.
    const int64_t n = kit::len_of(rows[0]);
    // Rounds up to whole 64-bit words: 64 elements need one word, 65 need two.
    const size_t words = static_cast<size_t>(n + 63) / 64;
    std::vector<Mask> masks;
    for (const Value& row : rows) {
        Mask mask(words);
        const std::vector<Value> entries = kit::items_of(row);
        // Element j goes to word j / 64, bit j % 64, so element 70 is bit 6 of word 1.
        for (int64_t j = 0; j < n; ++j)
            if (rt::is_truthy(item_at(entries, j))) mask[static_cast<size_t>(j) / 64] |= uint64_t{1} << (j % 64);
        masks.push_back(std::move(mask));
    }
    Mask full(words, ~uint64_t{0});
    // Clears the unused high bits of the last word: for 70 elements it becomes 2^6 - 1 = 63. The
    // test leaves a completely filled last word alone and avoids calling back() when there are no
    // words.
    if (n % 64 != 0) full.back() = (uint64_t{1} << (n % 64)) - 1;

    std::vector<Rational> exact;
    for (const Value& c : kit::items_of(costs)) exact.push_back(kit::exact_of(c));
    // Costs 1/2 and 1/3 become 3 and 2 with scale 6, which keeps their order and sums exact.
    const ScaledInts sc = scale_to_ints(exact);
    // Costs are not negative, so no selection can total more than the sum of all of them; testing
    // that one sum covers every partial total. It is added up in big integers so that the test
    // itself cannot overflow.
    mpz_class total = 0;
    for (const mpz_class& z : sc.v) total += z;
    if (total < small_int_bound()) return cover_answer<int64_t>(masks, full, sc);
    return cover_answer<mpz_class>(masks, full, sc);
}

}  // namespace

PyResult set_cover(std::span<const Value> args) { return kit::bind<2>("set_cover", args, set_cover_body); }

PyResult check_chosen_sets(const Value& inputs, const Value& result, const std::vector<int64_t>& chosen) {
    const kit::DictView in(inputs), res(result);
    const std::vector<Value> rows = kit::items_of(in["sets"]);
    const int64_t n = kit::len_of(item_at(rows, 0));
    // The entries of each chosen set, read once: the scan over the elements
    // then costs one look-up per element and set.
    std::vector<std::vector<Value>> chosen_rows;
    chosen_rows.reserve(chosen.size());
    for (int64_t i : chosen) chosen_rows.push_back(kit::items_of(item_at(rows, i)));
    // Coverage is settled before any cost is read, so an incomplete cover gives 1.0 whatever its
    // price.
    for (int64_t e = 0; e < n; ++e) {
        bool covered = false;
        for (const std::vector<Value>& entries : chosen_rows)
            if (rt::is_truthy(item_at(entries, e))) covered = true;
        if (!covered) return Value::flt(1.0);
    }
    const std::vector<Value> costs = kit::items_of(in["costs"]);
    std::vector<Num> paid;
    // An index listed twice is paid for twice, although it covers nothing more.
    for (int64_t i : chosen) paid.push_back(Num::of(item_at(costs, i)));
    const Num reported = Num::of(res["min_cost"]);
    const Num g1 = rel_gap(reported, sum_of(paid));
    // The first gap only shows that the reported cost matches the chosen sets; solving again shows
    // whether a cheaper cover exists.
    const Value again = run_body(set_cover, {in["sets"], in["costs"]});
    const Num g2 = rel_gap(reported, Num::of(kit::DictView(again)["min_cost"]));
    return max2(g1, g2).to_value();
}

PyResult check_set_cover(const Value& inputs, const Value& result) {
    std::vector<int64_t> chosen;
    // The answer numbers sets from 1, while the inner test expects indices from 0.
    for (const Value& v : kit::items_of(kit::DictView(result)["sets_example"])) chosen.push_back(round_index(v) - 1);
    return check_chosen_sets(inputs, result, chosen);
}

}  // namespace qz::opt
