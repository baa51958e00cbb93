// Bin packing by depth-first search over the items, largest first, with the
// volume bound, and its check. Sizes and the capacity are exact; they are
// rescaled to integers by the least common multiple of their denominators,
// so the search runs on machine integers whenever the total is small enough.
#include <algorithm>

#include "topics/ip_branch_bound.h"
#include "topics/ip_exact.h"

namespace qz::opt {

using rt::Kind;
using rt::PyResult;
using rt::Value;

namespace {

using namespace ip;

template <class T>
class Packing {
public:
    Packing(std::vector<T> size, T cap, std::vector<size_t> order, int64_t lower)
        : size_(std::move(size)), cap_(std::move(cap)), order_(std::move(order)), lower_(lower),
          best_count_(static_cast<int64_t>(size_.size()) + 1), assign_(size_.size(), 0) {}

    // Places the item at position k of the size order into every open bin it
    // fits (bins of equal load once) and then into a new bin, depth first.
    void place_next_item(size_t k) {
        if (best_count_ == lower_) return;
        charge();
        if (best_count_ <= static_cast<int64_t>(loads_.size())) return;
        if (k == order_.size()) {
            best_count_ = static_cast<int64_t>(loads_.size());
            best_assign_ = assign_;
            return;
        }
        const size_t i = order_[k];
        std::vector<T> tried;
        const size_t open = loads_.size();
        for (size_t b = 0; b < open; ++b) {
            charge(2);
            if (!(loads_[b] + size_[i] <= cap_)) continue;
            if (std::find(tried.begin(), tried.end(), loads_[b]) != tried.end()) continue;
            tried.push_back(loads_[b]);
            loads_[b] += size_[i];
            assign_[i] = static_cast<int64_t>(b);
            place_next_item(k + 1);
            loads_[b] -= size_[i];
        }
        loads_.push_back(size_[i]);
        assign_[i] = static_cast<int64_t>(loads_.size()) - 1;
        place_next_item(k + 1);
        loads_.pop_back();
    }

    int64_t count() const { return best_count_; }
    const std::vector<int64_t>& assignment() const { return best_assign_; }

private:
    std::vector<T> size_;
    T cap_;
    std::vector<size_t> order_;
    int64_t lower_;
    int64_t best_count_;
    std::vector<int64_t> best_assign_;
    std::vector<T> loads_;
    std::vector<int64_t> assign_;
};

template <class T>
Value packing_answer(const ScaledInts& s, std::vector<size_t> order, const mpz_class& lower) {
    std::vector<T> size;
    for (size_t i = 0; i + 1 < s.v.size(); ++i) size.push_back(from_mpz<T>(s.v[i]));
    Packing<T> search(std::move(size), from_mpz<T>(s.v.back()), std::move(order), rt::mpz_to_i64(lower));
    search.place_next_item(0);
    std::vector<int64_t> bins;
    for (int64_t b : search.assignment()) bins.push_back(b + 1);
    kit::Outputs out;
    out.add("min_bins", static_cast<double>(search.count()));
    out.add("bin_of_item", int_list(bins));
    out.add("lower_bound", kit::float_of(Rational(lower)));
    return out.dict();
}

Value bin_packing_body(const Value& sizes, const Value& capacity) {
    require_finite_inputs({capacity});
    const int64_t n = kit::len_of(sizes);
    if (n == 0 || n > 14) fail_value("give between 1 and 14 items");
    const Num cap = Num::of(capacity);
    bool bad = cap <= Num::integer(0);
    if (!bad) {
        std::vector<bool> flags;
        for (const Value& s : kit::items_of(sizes)) {
            const Num x = Num::of(s);
            flags.push_back(x <= Num::integer(0) || cap < x);
        }
        bad = std::find(flags.begin(), flags.end(), true) != flags.end();
    }
    if (bad) fail_value("every item size must be > 0 and fit in a bin");

    std::vector<Rational> exact;
    for (const Value& s : kit::items_of(sizes)) exact.push_back(kit::exact_of(s));
    const std::vector<size_t> order = largest_first_order(exact);
    Rational total = 0;
    for (const Rational& q : exact) {
        charge();
        total += q;
    }
    exact.push_back(kit::exact_of(capacity));
    charge();
    const Rational ratio = total / exact.back();
    mpz_class lower;
    mpz_cdiv_q(lower.get_mpz_t(), ratio.get_num_mpz_t(), ratio.get_den_mpz_t());

    const ScaledInts s = scale_to_ints(exact);
    mpz_class sum = 0;
    for (const mpz_class& z : s.v) sum += z;
    if (sum < small_int_bound()) return packing_answer<int64_t>(s, order, lower);
    return packing_answer<mpz_class>(s, order, lower);
}

}  // namespace

std::vector<size_t> largest_first_order(const std::vector<Rational>& L) {
    std::vector<size_t> order(L.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        charge();
        return L[b] < L[a] || (L[a] == L[b] && a < b);
    });
    return order;
}

PyResult largest_first_key(const Value& L, const Value& i) {
    return kit::guarded([&]() -> Value {
        return rt::new_tuple({(-Num::of(item_at(L, round_index(i)))).to_value(), i});
    });
}

PyResult bin_packing(std::span<const Value> args) { return kit::bind<2>("bin_packing", args, bin_packing_body); }

PyResult check_bin_packing(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), res(result);
    const std::vector<Value> sizes = kit::items_of(in["sizes"]);
    // Loads are summed and compared exactly, as the search judges a fit: a
    // float allowance would let a bin over its capacity by less than the
    // allowance pass (at 1e-9 of the capacity, two integer sizes of 5e8 and
    // 5e8 + 1 in a bin of 1e9).
    std::vector<std::pair<int64_t, Rational>> totals;  // bin index -> load, in first use order
    int64_t i = 0;
    for (const Value& x : kit::items_of(res["bin_of_item"])) {
        const int64_t c = round_index(x) - 1;
        auto it = std::find_if(totals.begin(), totals.end(), [&](const auto& t) { return t.first == c; });
        const Rational add = kit::exact_of(item_at(sizes, i++));
        charge();
        if (it == totals.end()) totals.emplace_back(c, add);
        else it->second += add;
    }
    const Rational capacity = kit::exact_of(in["capacity"]);
    for (const auto& t : totals)
        if (capacity < t.second) return Value::flt(1.0);
    const Num reported = Num::of(res["min_bins"]);
    const Num g1 = rel_gap(reported, Num::integer(static_cast<long>(totals.size())));
    const Value again = run_body(bin_packing, {in["sizes"], in["capacity"]});
    const Num g2 = rel_gap(reported, Num::of(kit::DictView(again)["min_bins"]));
    return max2(g1, g2).to_value();
}

}  // namespace qz::opt
