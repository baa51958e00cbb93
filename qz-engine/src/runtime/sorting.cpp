// Sorting, minimum and maximum; see sorting.h.
//
// Sorting orders by compare_values with a stable sort; a failing comparison
// counts as "not less" and the sort runs to its end, reporting the last
// failure. Arrays whose items are all of one cheaply ordered kind (floats
// without NaN, machine integers, texts, exact numbers) are sorted on typed
// keys with the index as tie-break, which gives exactly the stable order.
#include "runtime/sorting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "runtime/compare.h"
#include "runtime/rational.h"

namespace qz::rt {

namespace {

// A bottom-up merge sort of a permutation: insertion-sorted runs, then
// merges that take the right element only when it is strictly less. Every
// access stays in bounds whatever the comparison answers.
template <class Less>
void merge_sort_perm(std::vector<uint32_t>& a, Less less) {
    const size_t n = a.size();
    constexpr size_t kRun = 20;
    for (size_t lo = 0; lo < n; lo += kRun) {
        const size_t hi = std::min(lo + kRun, n);
        for (size_t i = lo + 1; i < hi; ++i) {
            const uint32_t x = a[i];
            size_t j = i;
            // The strict test stops x behind an equal element, which keeps the run stable. The
            // test of j comes first, so nothing before the run is read.
            while (j > lo && less(x, a[j - 1])) {
                a[j] = a[j - 1];
                --j;
            }
            a[j] = x;
        }
    }
    if (n <= kRun) return;
    std::vector<uint32_t> buf(n);
    std::vector<uint32_t>* src = &a;
    std::vector<uint32_t>* dst = &buf;
    // Each pass merges neighbouring runs from src into dst: 50 items start as runs of 20, 20 and
    // 10, become 40 and 10, then 50.
    for (size_t width = kRun; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            // Both ends are clamped to n. A last run without a partner gets mid == hi, and the
            // loops below simply copy it across.
            const size_t mid = std::min(lo + width, n);
            const size_t hi = std::min(lo + 2 * width, n);
            const uint32_t* s = src->data();
            uint32_t* d = dst->data();
            size_t i = lo, j = mid, k = lo;
            // When the right run's first element is not less than the left run's last, the pair is
            // already in order and one comparison settles it. It must still be copied, because the
            // next pass reads from dst.
            if (mid < hi && !less(s[mid], s[mid - 1])) {
                std::memcpy(d + lo, s + lo, (hi - lo) * sizeof(uint32_t));
                continue;
            }
            while (i < mid && j < hi) d[k++] = less(s[j], s[i]) ? s[j++] : s[i++];
            while (i < mid) d[k++] = s[i++];
            while (j < hi) d[k++] = s[j++];
        }
        std::swap(src, dst);
    }
    // After an odd number of passes the result lies in buf, so the two vectors trade contents.
    if (src != &a) a.swap(buf);
}

// A stable least-significant-digit radix sort on 64-bit keys; each pass
// whose byte is the same in every key is skipped.
struct KeyPayload {
    uint64_t key;
    // Travels with the key and takes no part in the order: the item's index in sort_permutation,
    // the bits of the value itself in sorted_scalars.
    uint64_t payload;
};
void radix_sort(std::vector<KeyPayload>& a) {
    const size_t n = a.size();
    // Short arrays are not worth eight tables of 256 counters. The replacement has to be stable as
    // well, since sort_permutation relies on ties keeping their input order.
    if (n < 64) {
        std::stable_sort(a.begin(), a.end(), [](const KeyPayload& x, const KeyPayload& y) { return x.key < y.key; });
        return;
    }
    // One read of the data fills the counters for all eight passes. They stay valid because a pass
    // reorders the keys without changing them.
    std::vector<std::array<uint32_t, 256>> count(8);
    for (auto& c : count) c.fill(0);
    for (const KeyPayload& x : a)
        for (int b = 0; b < 8; ++b) ++count[b][(x.key >> (8 * b)) & 0xFF];
    std::vector<KeyPayload> tmp(n);
    KeyPayload* src = a.data();
    KeyPayload* dst = tmp.data();
    for (int b = 0; b < 8; ++b) {
        auto& c = count[b];
        // If the first key's byte value was counted n times, every key has it. src and dst are not
        // swapped then, as nothing was written.
        if (c[(src[0].key >> (8 * b)) & 0xFF] == n) continue;
        uint32_t offset[256];
        uint32_t sum = 0;
        for (int d = 0; d < 256; ++d) {
            // Turns counts into the start of each bucket: counts 3, 0, 2 give starts 0, 3, 3.
            offset[d] = sum;
            sum += c[d];
        }
        // Reading src from front to back and filling each bucket upwards preserves the order set
        // by the lower bytes, without which the passes would not add up to a sort.
        for (size_t i = 0; i < n; ++i) dst[offset[(src[i].key >> (8 * b)) & 0xFF]++] = src[i];
        std::swap(src, dst);
    }
    if (src != a.data()) std::copy(src, src + n, a.data());
}

// An order-preserving map of non-NaN doubles to unsigned integers, with
// -0.0 and 0.0 mapped alike (they compare equal).
uint64_t float_key(double d) {
    // Not a no-op: -0.0 also passes the test and is replaced by 0.0. The two have different bits,
    // so otherwise they would not tie.
    if (d == 0.0) d = 0.0;
    const uint64_t bits = std::bit_cast<uint64_t>(d);
    // Positive numbers get the top bit and so land above the negative ones, which are inverted
    // because their bits grow with magnitude. -2.0 becomes 0x3FFF..., -1.0 becomes 0x400F... and
    // 1.0 becomes 0xBFF0..., in the right order.
    return (bits >> 63) ? ~bits : bits | (uint64_t{1} << 63);
}
// Flipping the sign bit makes unsigned order match signed order: the smallest integer maps to 0,
// and 0 maps to 2^63.
uint64_t int_key(int64_t i) { return static_cast<uint64_t>(i) ^ (uint64_t{1} << 63); }

int64_t small_int(const Value& v) { return v.is(Kind::Bool) ? (v.as_bool() ? 1 : 0) : v.as_int(); }

// Machine integers, big integers and fractions: ordered first by their
// correctly rounded doubles (a < b whenever round(a) < round(b)), exactly
// only when those are equal.
struct ExactKey {
    double approx;
    // Points into the caller's keys, which must stay in place while the sort runs.
    const Value* v;
};
double approx_of(const Value& v) {
    switch (v.kind()) {
        case Kind::Bool:
        case Kind::Int: return static_cast<double>(small_int(v));
        case Kind::BigInt: return mpz_to_double(v.as_bigint());
        default: return rational_to_double(v.as_fraction());
    }
}
Rational exact_of(const Value& v) {
    switch (v.kind()) {
        case Kind::Bool:
        case Kind::Int: return Rational(mpz_from_i64(small_int(v)));
        case Kind::BigInt: return Rational(v.as_bigint());
        default: return v.as_fraction();
    }
}
// Compares without rounding and returns -1, 0 or 1. Two machine integers, or one and a fraction,
// are compared directly; other pairs build Rationals through exact_of.
int exact_cmp(const Value& a, const Value& b) {
    const bool ai = a.is(Kind::Int) || a.is(Kind::Bool);
    const bool bi = b.is(Kind::Int) || b.is(Kind::Bool);
    if (ai && bi) {
        const int64_t x = small_int(a), y = small_int(b);
        return (x > y) - (x < y);
    }
    if (ai && b.is(Kind::Fraction)) {
        const int c = mpq_cmp_si(b.as_fraction().get_mpq_t(), static_cast<long>(small_int(a)), 1);
        // c is the sign of b against a, so it is turned round: for a = 2 and b = 5/2, c is
        // positive and the result is -1.
        return (c < 0) - (c > 0);
    }
    if (bi && a.is(Kind::Fraction)) {
        const int c = mpq_cmp_si(a.as_fraction().get_mpq_t(), static_cast<long>(small_int(b)), 1);
        return (c > 0) - (c < 0);
    }
    const int c = cmp(exact_of(a), exact_of(b));
    return (c > 0) - (c < 0);
}
int exact_key_cmp(const ExactKey& x, const ExactKey& y) {
    if (x.approx < y.approx) return -1;
    if (y.approx < x.approx) return 1;
    // Reached, for example, by 2^53 and 2^53 + 1, which round to the same double.
    return exact_cmp(*x.v, *y.v);
}

std::vector<uint32_t> payload_perm(const std::vector<KeyPayload>& keyed) {
    std::vector<uint32_t> perm(keyed.size());
    for (size_t i = 0; i < keyed.size(); ++i) perm[i] = static_cast<uint32_t>(keyed[i].payload);
    return perm;
}

enum class Uniform { None, Float, Int, Str, Exact };

// The one cheaply ordered kind every value has, if any.
Uniform uniform_kind(std::span<const Value> keys) {
    bool all_float = true, all_int = true, all_str = true, all_exact = true;
    for (const Value& k : keys) {
        const Kind kind = k.kind();
        // A single NaN rules out the float path for the whole array, since float_key has no place
        // for it in the order.
        if (kind != Kind::Float || std::isnan(k.as_float())) all_float = false;
        if (kind != Kind::Int && kind != Kind::Bool) all_int = false;
        if (kind != Kind::Str) all_str = false;
        if (kind != Kind::Int && kind != Kind::Bool && kind != Kind::BigInt && kind != Kind::Fraction)
            all_exact = false;
        if (!all_float && !all_int && !all_str && !all_exact) return Uniform::None;
    }
    // Integers alone also satisfy all_exact, so Int has to be tested before falling through to
    // Exact. Empty input would come out as Float; the callers pass at least two values.
    if (all_float) return Uniform::Float;
    if (all_int) return Uniform::Int;
    if (all_str) return Uniform::Str;
    return Uniform::Exact;
}

// The order of the keys, ascending (or, with `descending`, by "greater"),
// stable. Fails with the last failing comparison.
Result<std::vector<uint32_t>> sort_permutation(std::span<const Value> keys, bool descending) {
    const size_t n = keys.size();
    if (n < 2) {
        std::vector<uint32_t> perm(n);
        for (size_t i = 0; i < n; ++i) perm[i] = static_cast<uint32_t>(i);
        return perm;
    }
    const Uniform uniform = uniform_kind(keys);
    if (uniform == Uniform::Float || uniform == Uniform::Int) {
        std::vector<KeyPayload> keyed(n);
        for (size_t i = 0; i < n; ++i) {
            const uint64_t k = uniform == Uniform::Float ? float_key(keys[i].as_float()) : int_key(small_int(keys[i]));
            // Inverting the keys reverses their order while the stable sort still leaves ties in
            // input order. Reversing the finished permutation would flip the ties.
            keyed[i] = {descending ? ~k : k, static_cast<uint64_t>(i)};
        }
        radix_sort(keyed);
        return payload_perm(keyed);
    }
    std::vector<uint32_t> perm(n);
    for (size_t i = 0; i < n; ++i) perm[i] = static_cast<uint32_t>(i);
    if (uniform == Uniform::Str) {
        std::vector<std::string_view> sv(n);
        for (size_t i = 0; i < n; ++i) sv[i] = keys[i].as_str();
        auto before = [&](uint32_t i, uint32_t j) {
            // Compares bytes as unsigned values, which for valid UTF-8 is the same as code point
            // order.
            const int c = sv[i].compare(sv[j]);
            return descending ? c > 0 : c < 0;
        };
        std::sort(perm.begin(), perm.end(), [&](uint32_t i, uint32_t j) {
            if (before(i, j)) return true;
            if (before(j, i)) return false;
            return i < j;
        });
        return perm;
    }
    if (uniform == Uniform::Exact) {
        std::vector<ExactKey> ek(n);
        for (size_t i = 0; i < n; ++i) ek[i] = {approx_of(keys[i]), &keys[i]};
        std::sort(perm.begin(), perm.end(), [&](uint32_t i, uint32_t j) {
            const int c = exact_key_cmp(ek[i], ek[j]);
            if (c != 0) return descending ? c > 0 : c < 0;
            return i < j;
        });
        return perm;
    }
    std::optional<PyError> failure;
    // Asking for Greater, rather than for "not Less", keeps equal items from passing each other in
    // a descending sort.
    const Ordering wanted = descending ? Ordering::Greater : Ordering::Less;
    merge_sort_perm(perm, [&](uint32_t i, uint32_t j) {
        auto r = compare_values(keys[i], keys[j]);
        if (!r.ok()) {
            failure = std::move(r).error();
            return false;
        }
        return r.value() == wanted;
    });
    if (failure) return std::move(*failure);
    return perm;
}

// Moves the items out, so perm must name each index exactly once; a repeated index would read a
// Value that was already moved from. The source array is spent afterwards and the callers
// overwrite it.
std::vector<Value> apply_perm(std::vector<Value>& items, const std::vector<uint32_t>& perm) {
    std::vector<Value> out;
    out.reserve(items.size());
    for (uint32_t p : perm) out.push_back(std::move(items[p]));
    return out;
}

Result<std::vector<Value>> compute_keys(const std::vector<Value>& items, const Value& key) {
    std::vector<Value> keys;
    keys.reserve(items.size());
    for (const Value& item : items) {
        // Tested inside the loop, so an empty array accepts a key that is not a function.
        if (!key.is(Kind::Function)) return PyError::type("object is not callable");
        QZ_TRY(Value k, key.as_function().call(std::span<const Value>(&item, 1)));
        keys.push_back(std::move(k));
    }
    return keys;
}

// sorted() of machine floats (no NaN) or machine integers straight from the
// source items: the sorted values are rebuilt from their bits, so no copy of
// the source and no permutation are needed. Nothing when another kind is
// present.
std::optional<Value> sorted_scalars(std::span<const Value> src, bool reverse) {
    const size_t n = src.size();
    if (n < 2) return std::nullopt;
    const Uniform u = uniform_kind(src);
    if (u != Uniform::Float && u != Uniform::Int) return std::nullopt;
    std::vector<KeyPayload> keyed(n);
    for (size_t i = 0; i < n; ++i) {
        const Value& v = src[i];
        if (u == Uniform::Float) {
            // The payload keeps the original bits because the key cannot tell -0.0 from 0.0.
            keyed[i] = {float_key(v.as_float()), std::bit_cast<uint64_t>(v.as_float())};
        } else {
            if (!v.is(Kind::Int)) return std::nullopt;  // a Bool must stay a Bool
            keyed[i] = {int_key(v.as_int()), static_cast<uint64_t>(v.as_int())};
        }
    }
    radix_sort(keyed);
    std::vector<Value> out;
    out.reserve(n);
    auto make = [u](uint64_t bits) {
        return u == Uniform::Float ? Value::flt(std::bit_cast<double>(bits)) : Value::integer(static_cast<int64_t>(bits));
    };
    // Walking backwards also reverses ties, which matches what sort_values does with reverse.
    if (reverse)
        for (size_t i = n; i-- > 0;) out.push_back(make(keyed[i].payload));
    else
        for (size_t i = 0; i < n; ++i) out.push_back(make(keyed[i].payload));
    return new_list(std::move(out));
}

}  // namespace

Status sort_values(std::vector<Value>& items, bool reverse) {
    QZ_TRY(auto perm, sort_permutation(items, false));
    items = apply_perm(items, perm);
    // Reversing afterwards swaps ties: [1, True] comes out as [True, 1]. sort_values_by_key passes
    // the direction to sort_permutation instead and would leave two items with equal keys in
    // place.
    if (reverse) std::reverse(items.begin(), items.end());
    return ok_status();
}

Status sort_values_by_key(std::vector<Value>& items, const Value& key, bool reverse) {
    // Keys are computed once per item, before anything moves, so a failing key function leaves the
    // items untouched.
    QZ_TRY(auto keys, compute_keys(items, key));
    QZ_TRY(auto perm, sort_permutation(keys, reverse));
    items = apply_perm(items, perm);
    return ok_status();
}

PyResult py_sorted(const Value& iterable, bool reverse) {
    std::optional<Value> fast;
    if (iterable.is(Kind::List)) {
        // Held while the items are read in place. sorted_scalars calls no key function or general
        // comparison, and the borrow ends before the fallback below iterates the list.
        ReadBorrow rb(iterable.as_list().borrow);
        fast = sorted_scalars(iterable.as_list().items, reverse);
    } else if (iterable.is(Kind::Tuple)) {
        fast = sorted_scalars(iterable.as_tuple().items, reverse);
    }
    if (fast) return std::move(*fast);
    QZ_TRY(auto items, iterate_value(iterable));
    QZ_TRY_STATUS(sort_values(items, reverse));
    return new_list(std::move(items));
}

PyResult py_sorted_key(const Value& iterable, const Value& key, bool reverse) {
    QZ_TRY(auto items, iterate_value(iterable));
    QZ_TRY_STATUS(sort_values_by_key(items, key, reverse));
    return new_list(std::move(items));
}

PyResult py_min_max(std::span<const Value> args, bool is_max) {
    // Declared outside the branch because cands may point into it until the return.
    std::vector<Value> owned;
    std::span<const Value> cands = args;
    if (args.size() == 1) {
        QZ_TRY(owned, iterate_value(args[0]));
        cands = owned;
    }
    if (cands.empty()) return PyError::value("min() arg is an empty sequence");
    size_t best = 0;
    for (size_t i = 1; i < cands.size(); ++i) {
        // Maximum uses the same less-than with its operands swapped. The test is strict in both
        // directions, so a tie leaves the earlier candidate in place.
        QZ_TRY(Value lt, is_max ? py_lt(cands[best], cands[i]) : py_lt(cands[i], cands[best]));
        if (is_truthy(lt)) best = i;
    }
    return cands[best];
}

PyResult py_min_key(const Value& iterable, const Value& key, bool is_max) {
    QZ_TRY(auto items, iterate_value(iterable));
    if (items.empty()) return PyError::value("min() arg is an empty sequence");
    if (!key.is(Kind::Function)) return PyError::type("object is not callable");
    Callable& f = key.as_function();
    size_t best = 0;
    // The best key is kept beside its index, so the key function runs once per item.
    QZ_TRY(Value best_key, f.call(std::span<const Value>(&items[0], 1)));
    for (size_t i = 1; i < items.size(); ++i) {
        QZ_TRY(Value k, f.call(std::span<const Value>(&items[i], 1)));
        QZ_TRY(Value lt, is_max ? py_lt(best_key, k) : py_lt(k, best_key));
        if (is_truthy(lt)) {
            best = i;
            best_key = std::move(k);
        }
    }
    return std::move(items[best]);
}

}  // namespace qz::rt
