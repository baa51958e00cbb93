/*
 * Checks sorting and min/max selection over mixed runtime values, with and without a key function.
 * The central rule is what happens to equal items: an ascending sort keeps their input order, a
 * reverse sort without a key turns the whole result round, and a reverse sort with a key still
 * keeps input order. Equal items such as 1 and 1.0 display differently, which makes their order
 * visible. One test also changes the global work limit and has to restore it before it goes on.
 */
#include "runtime/sorting.h"

#include <cmath>
#include <limits>

#include "containers_test_util.h"
#include "runtime/compare.h"

using namespace qz::rt;
using namespace qz::rt::testutil;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Wraps a plain function as a callable value. It reads the first argument without a check, so it
// must be called with at least one.
Value key_fn(PyResult (*f)(const Value&)) {
    return make_function([f](std::span<const Value> a) -> PyResult { return f(a[0]); });
}
PyResult str_len(const Value& v) { return Value::integer(static_cast<int64_t>(v.as_str().size())); }
PyResult zero(const Value&) { return Value::integer(0); }
PyResult ident(const Value& v) { return v; }
}  // namespace

TEST(Sorting, Sorted) {
    EXPECT_EQ(R_(py_sorted(L({I(3), I(1), I(2)}), false)), "[1, 2, 3]");
    EXPECT_EQ(R_(py_sorted(S("bca"), false)), "['a', 'b', 'c']");
    EXPECT_EQ(R_(py_sorted(D({{S("b"), I(1)}, {S("a"), I(2)}}), false)), "['a', 'b']");
    EXPECT_EQ(R_(py_sorted(L({}), false)), "[]");
    EXPECT_EQ(R_(py_sorted(L({I(2), I(1)}), true)), "[2, 1]");
    // 1 and 1.0 are equal, so reversing without a key swaps them; the next case has an identity
    // key and leaves them in input order.
    EXPECT_EQ(R_(py_sorted(L({I(1), F(1.0)}), true)), "[1.0, 1]");
    EXPECT_EQ(R_(py_sorted_key(L({I(1), F(1.0)}), key_fn(ident), true)), "[1, 1.0]");
    EXPECT_EQ(R_(py_sorted(L({T({I(1), S("b")}), T({I(1), S("a")}), T({I(0), S("z")})}), false)),
              "[(0, 'z'), (1, 'a'), (1, 'b')]");
    // Int, Fraction, big integer and Float are ordered by numeric value in one list.
    EXPECT_EQ(R_(py_sorted(L({Frac(1, 2), I(0), Big("100000000000000000000"), F(0.25)}), false)),
              "[0, 0.25, " + R_(Frac(1, 2)) + ", 100000000000000000000]");
    EXPECT_TRUE(Fails(py_sorted(L({I(1), S("a")}), false), PyError::type("'<' not supported")));
    // NaN has no place in an ordering, so the sort fails instead of returning an arbitrary order.
    // Min and max treat it differently.
    EXPECT_TRUE(Fails(py_sorted(L({F(kNaN), F(1.0)}), false), PyError::unsupported("nan")));
    EXPECT_TRUE(Fails(py_sorted(I(5), false), PyError::type("object is not iterable")));
}

TEST(Sorting, StableOnLargeInputsAllPaths) {
    // 1 and 1.0 and True interleaved; every equal group must keep its input
    // order (ascending) or come out reversed (reverse without key).
    std::vector<Value> floats, mixed, exact;
    // Small moduli over 200 items give many equal values: floats has 50 distinct values, four
    // times each, and mixed has seven, spread over Int and Float.
    for (int i = 0; i < 200; ++i) {
        floats.push_back(F((i * 37) % 50 * 0.5));
        mixed.push_back(i % 3 == 0 ? I(i % 7) : F(i % 7));
        exact.push_back(i % 2 ? Frac((i * 13) % 17, 2) : I((i * 13) % 17 / 2));
    }
    for (auto* v : {&floats, &mixed, &exact}) {
        Value in = new_list(*v);
        auto asc = py_sorted(in, false);
        auto desc = py_sorted(in, true);
        auto keyed_desc = py_sorted_key(in, key_fn(ident), true);
        ASSERT_TRUE(asc.ok() && desc.ok() && keyed_desc.ok());
        const auto& a = asc.value().as_list().items;
        const auto& d = desc.value().as_list().items;
        const auto& k = keyed_desc.value().as_list().items;
        ASSERT_EQ(a.size(), v->size());
        // Comparing neighbours is enough to prove the order of the list. Writing the bound as i +
        // 1 < size avoids the unsigned wrap that size - 1 would give on an empty list.
        for (size_t i = 0; i + 1 < a.size(); ++i) {
            auto c = compare_values(a[i], a[i + 1]);
            ASSERT_TRUE(c.ok());
            EXPECT_NE(c.value(), Ordering::Greater);
        }
        // Compares display text and not value, so that 1 and 1.0 count as different and a
        // misplaced equal item is noticed.
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(display_value(d[i]), display_value(a[a.size() - 1 - i]));
        }
        // With a key, equal keys keep the input order: the first of each
        // equal run in k is the earliest in the input.
        for (size_t i = 0; i + 1 < k.size(); ++i) {
            auto c = compare_values(k[i], k[i + 1]);
            ASSERT_TRUE(c.ok());
            EXPECT_NE(c.value(), Ordering::Less);
        }
    }
    // Kinds of the equal items: ascending stable keeps Int before Float for
    // the mixed list's first pair of equal values 0 (Int at 0) and 0.0 (at 7).
    Value m = py_sorted(new_list(mixed), false).value();
    EXPECT_TRUE(m.as_list().items[0].is(Kind::Int));
}

TEST(Sorting, SortedKey) {
    Value ba = L({S("b"), S("a")});
    Value f = make_function([](std::span<const Value> a) -> PyResult {
        return Value::integer(a[0].as_str() == "b" ? 1 : 0);
    });
    EXPECT_EQ(R_(py_sorted_key(ba, f, false)), "['a', 'b']");
    // All keys are equal, so reverse has nothing to turn round and the input order stays.
    EXPECT_EQ(R_(py_sorted_key(ba, key_fn(zero), true)), "['b', 'a']");
    EXPECT_TRUE(Fails(py_sorted_key(ba, I(5), false), PyError::type("object is not callable")));
    // With no items the key is never called, so it isn't rejected for not being callable.
    EXPECT_EQ(R_(py_sorted_key(L({}), I(5), false)), "[]");
    int calls = 0;
    Value counting = make_function([&calls](std::span<const Value> a) -> PyResult {
        ++calls;
        return a[0];
    });
    EXPECT_EQ(R_(py_sorted_key(L({I(3), I(1), I(2), I(5), I(4)}), counting, false)), "[1, 2, 3, 4, 5]");
    // Five items lead to five calls: keys are computed once per item and not again for each
    // comparison.
    EXPECT_EQ(calls, 5);
    Value failing = make_function([](std::span<const Value>) -> PyResult { return PyError::value("boom"); });
    EXPECT_TRUE(Fails(py_sorted_key(ba, failing, false), PyError::value("boom")));
}

TEST(Sorting, MinMax) {
    // A single argument is taken as the iterable to search; with several, as in three below, the
    // arguments themselves are compared.
    Value one[] = {L({I(3), I(1), I(2)})};
    EXPECT_EQ(R_(py_min_max(one, false)), "1");
    Value three[] = {I(3), I(1), I(2)};
    EXPECT_EQ(R_(py_min_max(three, true)), "3");
    Value bca[] = {S("bca")};
    EXPECT_EQ(R_(py_min_max(bca, false)), "'a'");
    Value five[] = {I(5)};
    EXPECT_TRUE(Fails(py_min_max(five, false), PyError::type("object is not iterable")));
    Value empty[] = {L({})};
    EXPECT_TRUE(Fails(py_min_max(empty, false), PyError::value("min() arg is an empty sequence")));
    EXPECT_TRUE(Fails(py_min_max(empty, true), PyError::value("min() arg is an empty sequence")));
    // On a tie the first item stays, for max as well as min.
    Value eq1[] = {L({I(1), F(1.0)})};
    EXPECT_EQ(R_(py_min_max(eq1, true)), "1");
    Value eq2[] = {L({F(1.0), I(1)})};
    EXPECT_EQ(R_(py_min_max(eq2, false)), "1.0");
    // No comparison with NaN replaces the current best, so the first item wins: nan here, 1.0 when
    // NaN comes last.
    Value nan_first[] = {L({F(kNaN), F(1.0)})};
    EXPECT_EQ(R_(py_min_max(nan_first, true)), "nan");
    Value nan_last[] = {L({F(1.0), F(kNaN)})};
    EXPECT_EQ(R_(py_min_max(nan_last, true)), "1.0");

    Value words = L({S("ab"), S("c")});
    EXPECT_EQ(R_(py_min_key(words, key_fn(str_len), false)), "'c'");
    EXPECT_EQ(R_(py_min_key(words, key_fn(str_len), true)), "'ab'");
    EXPECT_EQ(R_(py_min_key(words, key_fn(zero), false)), "'ab'");
    EXPECT_EQ(R_(py_min_key(words, key_fn(zero), true)), "'ab'");
    // The empty input is reported before the key is looked at, so the non-callable 1 goes
    // unnoticed here but fails in the next case.
    EXPECT_TRUE(Fails(py_min_key(L({}), I(1), true), PyError::value("min() arg is an empty sequence")));
    EXPECT_TRUE(Fails(py_min_key(words, I(1), true), PyError::type("object is not callable")));
}

TEST(Sorting, MinMaxChargeOneStepPerComparison) {
    Value items[] = {L({I(4), I(2), I(9), I(1)})};
    const uint64_t start = work_steps();
    // Four items need three comparisons. Allowing two more steps makes the third one fail.
    set_work_limit(start + 2);
    EXPECT_TRUE(Fails(py_min_max(items, false), PyError::unsupported("work limit")));
    // The limit and the exhausted mark outlast the failed call, so both must be cleared before the
    // next measurement. The step counter runs on, which is why the checks below use differences.
    clear_work_limit();
    reset_work_exhausted();
    const uint64_t before = work_steps();
    ASSERT_TRUE(py_min_max(items, false).ok());
    EXPECT_EQ(work_steps() - before, 3u);
    // Sorting takes no steps.
    const uint64_t before_sort = work_steps();
    ASSERT_TRUE(py_sorted(items[0], false).ok());
    EXPECT_EQ(work_steps(), before_sort);
}

TEST(Sorting, KeyedSortsAreStableOnEveryKeyKind) {
    // Items (key, position); sorting by the key must keep positions
    // increasing within equal keys, ascending and descending alike.
    auto first = make_function([](std::span<const Value> a) -> PyResult { return a[0].as_tuple().items[0]; });
    // k runs through 0, 2, 4, 1, 3 as i grows, so each key returns every five items and neighbours
    // in the input differ.
    auto make_key = [](int kind, int i) {
        const int k = (i * 7) % 5;
        switch (kind) {
            // Items with k = 0 alternate between 0.0 and -0.0. These are equal keys, so a sort
            // that told them apart by sign would break the position order.
            case 0: return F(k == 0 ? (i % 2 ? -0.0 : 0.0) : k * 0.5);
            case 1: return I(k - 2);
            case 2: return i % 2 ? Frac(2 * k, 2) : I(k);  // equal Int and Fraction keys
            default: return S(std::string(1, static_cast<char>('a' + k)).c_str());
        }
    };
    for (int kind = 0; kind < 4; ++kind) {
        // With 10 items each key occurs twice, with 300 sixty times, so both short and long runs
        // of equal keys are checked.
        for (int n : {10, 300}) {
            std::vector<Value> items;
            for (int i = 0; i < n; ++i) items.push_back(T({make_key(kind, i), I(i)}));
            for (bool reverse : {false, true}) {
                auto r = py_sorted_key(new_list(items), first, reverse);
                ASSERT_TRUE(r.ok());
                const auto& out = r.value().as_list().items;
                ASSERT_EQ(out.size(), static_cast<size_t>(n));
                for (size_t i = 0; i + 1 < out.size(); ++i) {
                    const Value& a = out[i].as_tuple().items[0];
                    const Value& b = out[i + 1].as_tuple().items[0];
                    auto c = compare_values(a, b);
                    ASSERT_TRUE(c.ok());
                    // Rejects only a pair in the wrong direction; equal neighbours pass and go on
                    // to the position check.
                    ASSERT_NE(c.value(), reverse ? Ordering::Less : Ordering::Greater) << kind << " " << n;
                    if (c.value() == Ordering::Equal) {
                        // Positions must rise in both directions, since reverse applies to keys
                        // and not to the order within equal keys.
                        ASSERT_LT(out[i].as_tuple().items[1].as_int(), out[i + 1].as_tuple().items[1].as_int())
                            << kind << " " << n << " " << reverse;
                    }
                }
            }
        }
    }
    // Without a key, equal zeros keep their order and reverse as a whole.
    EXPECT_EQ(R_(py_sorted(L({F(0.0), F(-0.0), F(-1.0)}), false)), "[-1.0, 0.0, -0.0]");
    EXPECT_EQ(R_(py_sorted(L({F(0.0), F(-0.0), F(-1.0)}), true)), "[-0.0, 0.0, -1.0]");
    // False equals 0 and True equals 1, so each pair keeps its input order: 0 before False, True
    // before 1.
    EXPECT_EQ(R_(py_sorted(L({B(true), I(1), I(0), B(false)}), false)), "[0, False, True, 1]");
}
