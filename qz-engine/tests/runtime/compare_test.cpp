/*
 * Checks equality, hashing, ordering, identity and membership across the runtime's value kinds.
 * The tables of equal pairs also compare hashes, because indexed Dict lookup relies on equal keys
 * hashing alike. Ordering has two layers with different rules: compare_values yields an Ordering
 * or an error, while py_lt and py_le yield a Bool and may answer false for NaN where
 * compare_values fails. One test changes the shared work limit and has to clear it again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/compare.h"
#include "runtime/mpf.h"

using namespace qz::rt;

namespace {
const double kNaN = std::nan("");
const double kInf = std::numeric_limits<double>::infinity();
Value I(int64_t i) { return Value::integer(i); }
Value F(double d) { return Value::flt(d); }
Value S(const char* s) { return new_str(s); }
Value frac(long n, long d) { return Value::fraction(make_rational(mpz_class(n), mpz_class(d))); }
Value big(const char* dec) { return Value::from_mpz(mpz_class(dec)); }
Value fn() {
    return make_function([](std::span<const Value>) -> PyResult { return Value::none(); });
}
// Takes the value without checking for an error, so it suits only pairs that can be compared;
// tests of failing pairs read error() themselves.
bool lt(const Value& a, const Value& b) { return py_lt(a, b).value().as_bool(); }
bool le(const Value& a, const Value& b) { return py_le(a, b).value().as_bool(); }
}  // namespace

TEST(ValuesEqual, Table) {
    // Kept in a variable so that one row can compare the very same function with itself and still
    // expect false.
    Value f = fn();
    // Int and Float compare as doubles, so 2^53 + 1 equals 9007199254740992.0 after rounding. A
    // Fraction or BigInt against a Float compares exactly: 10^20 equals 1e20, but 10^20 + 1 does
    // not. Sequences need the same kind and length, while Dicts and Sets ignore order.
    struct Case {
        Value a, b;
        bool eq;
        const char* what;
    } cases[] = {
        {I(1), Value::boolean(true), true, "1 == True"},
        {I(1), F(1.0), true, "1 == 1.0"},
        {frac(1, 2), F(0.5), true, "Fraction(1,2) == 0.5"},
        {Value::complex(1, 0), I(1), true, "(1+0j) == 1"},
        {Value::complex(1, 2), I(1), false, "(1+2j) != 1"},
        {Value::complex(0.5, -0.0), frac(1, 2), true, "complex vs fraction as doubles"},
        {F(kNaN), F(kNaN), false, "nan != nan"},
        {F(0.0), F(-0.0), true, "0.0 == -0.0"},
        {new_list({I(1), I(2)}), new_tuple({I(1), I(2)}), false, "list != tuple"},
        {new_list({I(1), F(2.0)}), new_list({Value::boolean(true), I(2)}), true, "lists pairwise"},
        {new_tuple({I(1)}), new_tuple({I(1), I(2)}), false, "tuple lengths"},
        {new_dict({{I(1), I(2)}, {I(3), I(4)}}), new_dict({{I(3), I(4)}, {I(1), I(2)}}), true, "dict order"},
        {new_dict({{I(1), I(2)}}), new_dict({{I(1), I(3)}}), false, "dict values"},
        {new_set({I(1), I(2)}), new_set({I(2), I(1)}), true, "set order"},
        {new_set({I(1), I(2)}), new_set({I(1), I(3)}), false, "set items"},
        {f, f, false, "a function is not equal to itself"},
        {I(9007199254740993), F(9007199254740992.0), true, "int vs float as doubles"},
        {frac(9007199254740993, 1), F(9007199254740992.0), false, "fraction vs float exactly"},
        {big("100000000000000000000"), F(1e20), true, "bigint vs float exactly"},
        {big("100000000000000000001"), F(1e20), false, "bigint vs float exactly, unequal"},
        {frac(1, 3), F(kNaN), false, "fraction vs nan"},
        {big("100000000000000000000"), S("1"), false, "bigint vs str"},
        {Value::none(), Value::none(), true, "None"},
        {Value::none(), I(0), false, "None vs 0"},
        {S("a"), S("a"), true, "str"},
        {new_mpf_from_double(1.5), frac(3, 2), true, "mpf vs fraction"},
        {new_mpf_from_double(1.5), Value::complex(1.5, 0), false, "mpf vs complex"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(values_equal(c.a, c.b), c.eq) << c.what;
        // Equality must not depend on which side a value stands.
        EXPECT_EQ(values_equal(c.b, c.a), c.eq) << c.what << " (swapped)";
        // Only equal pairs have to share a hash; unequal ones may collide, so nothing is asked of
        // them.
        if (c.eq) {
            EXPECT_EQ(value_hash(c.a), value_hash(c.b)) << c.what;
        }
    }
}

TEST(ValuesEqual, SelfContainingListIsADefectNotACrash) {
    // Each List contains itself, so a pairwise comparison would descend forever. It has to end in
    // a thrown Defect instead of exhausting the stack.
    Value l = new_list({});
    l.as_list().items.push_back(l);
    Value m = new_list({});
    m.as_list().items.push_back(m);
    EXPECT_THROW(values_equal(l, m), Defect);
    l.as_list().items.clear();  // break the cycles
    m.as_list().items.clear();
}

TEST(ValueHash, LargeDictFindsNumericKeysAcrossKinds) {
    // Past the index threshold, lookups go through value_hash.
    std::vector<std::pair<Value, Value>> pairs;
    // Key i is stored at place i, so the index that find returns equals the key. The Tuple added
    // after these forty lands at place 40.
    for (int i = 0; i < 40; ++i) pairs.emplace_back(I(i), I(i * i));
    pairs.emplace_back(new_tuple({I(1), S("a")}), I(-1));
    Value d = new_dict(std::move(pairs));
    EXPECT_EQ(d.as_dict().find(F(7.0)), 7);
    EXPECT_EQ(d.as_dict().find(Value::boolean(true)), 1);
    EXPECT_EQ(d.as_dict().find(frac(10, 1)), 10);
    EXPECT_EQ(d.as_dict().find(Value::complex(3, 0)), 3);
    EXPECT_EQ(d.as_dict().find(new_tuple({F(1.0), S("a")})), 40);
    // -1 means that no key matches.
    EXPECT_EQ(d.as_dict().find(F(7.5)), -1);
}

TEST(CompareValues, Table) {
    // Sequences are decided by the first unequal pair, and a prefix is smaller: [1, 2] comes
    // before [1, 2, 0]. The Fraction 1/3 is greater than 0.3333333333333333 because that double
    // lies just below a third. INT64_MAX against 2^63 is Equal since the Int rounds to that same
    // double.
    struct Case {
        Value a, b;
        Ordering o;
    } cases[] = {
        {new_list({I(1), I(2)}), new_list({I(1), I(3)}), Ordering::Less},
        {new_list({I(1), I(2)}), new_list({I(1), I(2), I(0)}), Ordering::Less},
        {new_tuple({I(2)}), new_tuple({I(1), I(9)}), Ordering::Greater},
        {new_tuple({I(1), F(2.0)}), new_tuple({I(1), I(2)}), Ordering::Equal},
        {S("b"), S("ab"), Ordering::Greater},
        {S("a"), S("ab"), Ordering::Less},
        {S("\xc3\xa9"), S("z"), Ordering::Greater},
        {Value::boolean(true), I(0), Ordering::Greater},
        {big("-100000000000000000000"), F(-kInf), Ordering::Greater},
        {F(kInf), big("100000000000000000000"), Ordering::Greater},
        {frac(1, 3), F(0.3333333333333333), Ordering::Greater},
        {I(INT64_MAX), F(9223372036854775808.0), Ordering::Equal},
    };
    for (const auto& c : cases) {
        auto r = compare_values(c.a, c.b);
        // Stops before value() is read from a failed result, and prints the error that came back.
        ASSERT_TRUE(r.ok()) << r.error().debug_text();
        EXPECT_EQ(r.value(), c.o);
    }
}

TEST(CompareValues, Errors) {
    // Being equal does not make values orderable: None against None fails. In the last row the
    // first items tie, so the NaN in second place decides and its error comes out of the List
    // comparison. A Fraction against a Str has a message of its own.
    const PyError not_supported = PyError::type("'<' not supported");
    const PyError nan = PyError::unsupported("nan");
    struct Case {
        Value a, b;
        PyError e;
    } cases[] = {
        {I(1), S("a"), not_supported},
        {Value::none(), Value::none(), not_supported},
        {Value::complex(1, 0), Value::complex(2, 0), not_supported},
        {new_list({}), new_tuple({}), not_supported},
        {F(1.0), F(kNaN), nan},
        {F(kNaN), frac(1, 2), nan},
        {big("100000000000000000000"), F(kNaN), nan},
        {frac(1, 2), S("a"), PyError::type("unsupported operand for <")},
        {new_mpf_from_double(kNaN), I(1), PyError::unsupported("nan or not a number")},
        {new_list({I(1), F(kNaN)}), new_list({I(1), I(2)}), nan},
    };
    for (const auto& c : cases) {
        auto r = compare_values(c.a, c.b);
        ASSERT_FALSE(r.ok()) << c.e.debug_text();
        EXPECT_EQ(r.error(), c.e);
    }
}

TEST(PyLtLe, NumbersAndShortcuts) {
    // NaN beside a Float or Int simply gives false here, where compare_values reports an error for
    // two Floats.
    EXPECT_FALSE(lt(F(1.0), F(kNaN)));
    EXPECT_FALSE(lt(I(1), F(kNaN)));
    EXPECT_FALSE(le(F(kNaN), F(kNaN)));
    // Both directions are tested so that a comparison which first rounds 1/3 to a double, making
    // the two equal, would fail.
    EXPECT_FALSE(lt(frac(1, 3), F(0.3333333333333333)));
    EXPECT_TRUE(lt(F(0.3333333333333333), frac(1, 3)));
    EXPECT_TRUE(lt(I(2), I(3)));
    EXPECT_TRUE(le(I(3), I(3)));
    EXPECT_TRUE(lt(Value::boolean(false), F(0.5)));
    EXPECT_TRUE(lt(I(9007199254740992), big("9007199254740993000")));
    EXPECT_FALSE(lt(new_mpf_from_double(kNaN), I(1)));  // unordered: false, no error
    EXPECT_TRUE(le(new_mpf_from_double(1.0), F(1.0)));
    // NaN against a BigInt or a Fraction goes through the exact order and fails.
    EXPECT_EQ(py_lt(F(kNaN), big("100000000000000000000")).error(), PyError::unsupported("nan"));
    EXPECT_EQ(py_le(frac(1, 2), F(kNaN)).error(), PyError::unsupported("nan"));
    EXPECT_EQ(py_lt(I(1), S("a")).error(), PyError::type("'<' not supported"));
}

TEST(PyLtLe, Sets) {
    // For Sets, < means proper subset and <= means subset. {1} and {1.0} hold equal items, so < is
    // false between them and <= is true.
    Value s1 = new_set({I(1)}), s1b = new_set({F(1.0)}), s12 = new_set({I(1), I(2)});
    EXPECT_TRUE(lt(s1, s12));
    EXPECT_FALSE(lt(s1, s1b));
    EXPECT_TRUE(le(s1, s1b));
    EXPECT_FALSE(le(s12, s1));
    EXPECT_TRUE(le(new_set({}), s1));
    EXPECT_EQ(py_lt(s1, new_list({I(1)})).error(), PyError::type("unsupported operand for <"));
    // The message names the operator that was used, "<=" here and "<" above.
    EXPECT_EQ(py_le(I(1), s1).error(), PyError::type("unsupported operand for <="));
}

TEST(PyLtLe, ChargeTheWorkBudget) {
    uint64_t start = work_steps();
    // Leaves room for exactly two steps, counted from whatever earlier tests have used.
    set_work_limit(start + 2);
    reset_work_exhausted();
    EXPECT_TRUE(py_lt(I(1), I(2)).ok());
    EXPECT_TRUE(py_le(I(1), I(2)).ok());
    EXPECT_EQ(py_lt(I(1), I(2)).error(), PyError::unsupported("work limit"));
    EXPECT_TRUE(work_exhausted());
    // The limit is shared state and would make later comparisons fail if it stayed.
    clear_work_limit();
    reset_work_exhausted();
    EXPECT_TRUE(values_equal(I(1), I(1)));
    EXPECT_TRUE(compare_values(I(1), I(2)).ok());
    // The refused third call is counted too, which makes three steps with a limit of two.
    EXPECT_EQ(work_steps() - start, 3u);  // equality and compare_values are free
}

TEST(PyIs, Identity) {
    // Ints from -5 to 256 count as identical when equal; 257 and -6 lie just outside and do not.
    EXPECT_TRUE(py_is(I(256), I(256)));
    EXPECT_FALSE(py_is(I(257), I(257)));
    EXPECT_TRUE(py_is(I(-5), I(-5)));
    EXPECT_FALSE(py_is(I(-6), I(-6)));
    EXPECT_TRUE(py_is(Value::none(), Value::none()));
    EXPECT_TRUE(py_is(Value::boolean(false), Value::boolean(false)));
    EXPECT_FALSE(py_is(Value::boolean(false), I(0)));
    Value l = new_list({});
    // A copied Value refers to the same List, so the two names are identical, whereas two separate
    // empty Lists are not.
    Value l2 = l;
    EXPECT_TRUE(py_is(l, l2));
    EXPECT_FALSE(py_is(l, new_list({})));
    // Floats and Fractions are not identical even to themselves, so code must not use py_is as a
    // quick equality test for them.
    Value f = F(1.5);
    EXPECT_FALSE(py_is(f, f));
    Value fr = frac(1, 2);
    EXPECT_FALSE(py_is(fr, fr));
}

TEST(PyContains, Containers) {
    auto in = [](const Value& c, const Value& x) { return py_contains(c, x).value().as_bool(); };
    EXPECT_TRUE(in(S("abc"), S("")));
    EXPECT_TRUE(in(S("abc"), S("bc")));
    EXPECT_FALSE(in(S("abc"), S("ac")));
    EXPECT_EQ(py_contains(S("abc"), I(1)).error(), PyError::type("a str is required"));
    // Dict membership looks at keys only: 2 is a value here, not a key.
    EXPECT_FALSE(in(new_dict({{I(1), I(2)}}), I(2)));
    EXPECT_TRUE(in(new_dict({{I(1), I(2)}}), F(1.0)));
    EXPECT_TRUE(in(new_list({I(1), new_tuple({I(2)})}), new_tuple({F(2.0)})));
    // Membership follows equality, so a NaN is not found in a List that holds one.
    EXPECT_FALSE(in(new_list({F(kNaN)}), F(kNaN)));
    EXPECT_TRUE(in(new_set({I(3)}), Value::complex(3, 0)));
    EXPECT_EQ(py_contains(I(5), I(1)).error(), PyError::type("object is not iterable"));
}
