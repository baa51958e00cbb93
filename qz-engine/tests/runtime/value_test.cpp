/*
 * Tests the core of the runtime: the work budget, keyword and positional argument binding,
 * recursive function slots, iteration, truthiness, borrow checks and conversion of exact numbers
 * to doubles. Failures visible to a running program come back as error results, whereas a borrow
 * conflict is thrown as a C++ exception. The work counter, its limit and its exhausted flag
 * outlive a single test, so the budget test measures from the current count and puts the limit and
 * flag back when it ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/mpf.h"
#include "runtime/value.h"

using namespace qz::rt;

TEST(WorkBudget, LimitPassesAtEqualCountAndFailsPast) {
    uint64_t start = work_steps();
    // The limit is an absolute count, not an allowance, so it has to be set relative to the steps
    // already charged.
    set_work_limit(start + 3);
    reset_work_exhausted();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(charge_work_step().ok());
    auto s4 = charge_work_step();
    ASSERT_FALSE(s4.ok());
    EXPECT_EQ(s4.error(), PyError::unsupported("work limit"));
    EXPECT_TRUE(work_exhausted());
    EXPECT_FALSE(charge_work_step().ok());
    clear_work_limit();
    EXPECT_TRUE(charge_work_step().ok());
    // Three charges passed, two were refused and one passed after the limit was cleared. Refused
    // charges advance the counter too.
    EXPECT_EQ(work_steps() - start, 6u);
    reset_work_exhausted();
}

// The value is returned and its pair leaves the list, with the others kept in order. The later
// duplicate "c" stays behind with its 3, and a name that isn't there leaves the list untouched.
TEST(Kwargs, TakeKwargRemovesFirstMatch) {
    KwPairs kw{{new_str("A"), Value::integer(1)}, {new_str("c"), Value::integer(2)},
               {new_str("c"), Value::integer(3)}};
    auto v = take_kwarg(kw, "c");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->as_int(), 2);
    ASSERT_EQ(kw.size(), 2u);
    EXPECT_EQ(kw[0].first.as_str(), "A");
    EXPECT_EQ(kw[1].first.as_str(), "c");
    EXPECT_EQ(kw[1].second.as_int(), 3);
    EXPECT_FALSE(take_kwarg(kw, "zz"));
    EXPECT_EQ(kw.size(), 2u);
}

TEST(Kwargs, BindArgumentsErrors) {
    std::string_view params[] = {"c", "A", "certify"};
    // An empty entry marks a required parameter. Here `c` and `A` must be supplied and `certify`
    // falls back to true.
    Absent defaults[] = {std::nullopt, std::nullopt, Value::boolean(true)};
    Value one = Value::integer(1);
    // The one positional value fills `c`, so `A` is the first parameter with neither an argument
    // nor a default.
    auto missing = bind_arguments("_lp", params, defaults, std::span<const Value>(&one, 1), {});
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message, "_lp() missing argument A");
    // A parameter passed both positionally and by keyword leaves its pair over.
    KwPairs kw{{new_str("c"), Value::integer(5)}, {new_str("A"), Value::integer(2)}};
    auto dup = bind_arguments("_lp", params, defaults, std::span<const Value>(&one, 1), kw);
    ASSERT_FALSE(dup.ok());
    EXPECT_EQ(dup.error().message, "_lp() got an unexpected keyword argument");
    std::vector<Value> four(4, Value::integer(0));
    auto many = bind_arguments("_lp", params, defaults, four, {});
    EXPECT_EQ(many.error().message, "_lp() takes fewer positional arguments");
    KwPairs ok{{new_str("A"), Value::integer(2)}};
    auto good = bind_arguments("_lp", params, defaults, std::span<const Value>(&one, 1), ok);
    ASSERT_TRUE(good.ok());
    EXPECT_TRUE(good.value()[2].as_bool());
}

TEST(RecursiveSlot, CallAfterReleaseFails) {
    // The slot doesn't keep its function alive. `f` is the sole owner, so the function is gone
    // once the inner block ends, and a later call has to return an error instead of reaching a
    // destroyed function.
    RecursiveSlot slot;
    {
        Value f = make_function([](std::span<const Value>) -> PyResult { return Value::integer(7); });
        slot.bind(f);
        auto r = slot.call({});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value().as_int(), 7);
    }
    auto r = slot.call({});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, "a recursive inner function called after its scope ended");
}

TEST(Iteration, LiveListSeesAppendedItems) {
    Value l = new_list({Value::integer(1), Value::integer(2)});
    auto it = py_iter(l);
    ASSERT_TRUE(it.ok());
    int n = 0;
    while (auto x = list_iter_next(it.value())) {
        // Appending on the first pass alone gives three passes in all. Appending on every pass
        // would keep this live iterator going for ever.
        if (n == 0) l.as_list().items.push_back(Value::integer(3));
        ++n;
    }
    EXPECT_EQ(n, 3);
    auto s = iterate_value(new_str("a\xc3\xa9\xe2\x82\xac"));
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(s.value().size(), 3u);
    EXPECT_EQ(s.value()[2].as_str().size(), 3u);
    EXPECT_EQ(iterate_value(Value::integer(3)).error().message, "object is not iterable");
    EXPECT_EQ(call_value(new_str("x"), {}).error().message, "object is not callable");
}

// Numbers are false when equal to zero, so -0.0 is false and NaN is true, and a complex number is
// true if either part is. Strings and containers go by emptiness and not by content: "0" and
// (None,) are both true. A function is true.
TEST(Truthiness, ByKind) {
    const double nan = std::nan("");
    struct Case {
        Value v;
        bool truthy;
        const char* what;
    } cases[] = {
        {Value::none(), false, "None"},
        {Value::flt(nan), true, "float nan"},
        {Value::flt(-0.0), false, "-0.0"},
        {Value::complex(0.0, nan), true, "complex (0, nan)"},
        {Value::complex(nan, 0.0), true, "complex (nan, 0)"},
        {Value::complex(0.0, -0.0), false, "complex (0, -0.0)"},
        {Value::fraction(Rational(0)), false, "Fraction 0/1"},
        {Value::fraction(Rational(1, 3)), true, "Fraction 1/3"},
        {Value::from_mpz(mpz_class(1) << 70), true, "BigInt"},
        {new_mpf_from_double(0.0), false, "mpf 0"},
        {new_str(""), false, "empty Str"},
        {new_str("0"), true, "Str 0"},
        {new_list({}), false, "empty List"},
        {new_tuple({}), false, "empty Tuple"},
        {new_dict({}), false, "empty Dict"},
        {new_set({}), false, "empty Set"},
        {new_tuple({Value::none()}), true, "Tuple (None,)"},
        {make_function([](std::span<const Value>) -> PyResult { return Value::none(); }), true, "Function"},
    };
    for (const auto& c : cases) EXPECT_EQ(is_truthy(c.v), c.truthy) << c.what;
}

TEST(Iteration, ItemsByKind) {
    // Characters of 1, 2 and 3 UTF-8 bytes.
    auto s = iterate_value(new_str("a\xc3\xa9\xe2\x82\xac"));
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(s.value().size(), 3u);
    // The item at position i takes i + 1 bytes, which shows that the text is cut at character
    // boundaries.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(s.value()[i].as_str().size(), i + 1);
    auto keys = iterate_value(new_dict({{new_str("b"), Value::integer(1)}, {new_str("a"), Value::integer(2)}}));
    ASSERT_TRUE(keys.ok());
    ASSERT_EQ(keys.value().size(), 2u);
    // A dict yields its keys in insertion order, not sorted.
    EXPECT_EQ(keys.value()[0].as_str(), "b");
    EXPECT_EQ(keys.value()[1].as_str(), "a");
    const Value not_iterable[] = {Value::integer(3), Value::none(), Value::flt(1.0)};
    for (const Value& v : not_iterable)
        EXPECT_EQ(iterate_value(v).error(), PyError::type("object is not iterable")) << kind_name(v.kind());
}

// Every step adds a new entry, so an iterator that saw additions would not finish. The counts stay
// at the sizes when iteration began, 2 for the set and 1 for the dict.
TEST(Iteration, SetAndDictIterateASnapshot) {
    Value set = new_set({Value::integer(1), Value::integer(2)});
    Value dict = new_dict({{Value::integer(1), Value::none()}});
    for (const Value& c : {set, dict}) {
        auto it = py_iter(c);
        ASSERT_TRUE(it.ok());
        int n = 0;
        while (auto x = list_iter_next(it.value())) {
            if (c.is(Kind::Set))
                c.as_set().add(Value::integer(10 + n));
            else
                c.as_dict().set(Value::integer(10 + n), Value::none());
            ++n;
        }
        EXPECT_EQ(n, c.is(Kind::Set) ? 2 : 1) << kind_name(c.kind());
    }
}

TEST(Borrow, ConflictIsADefect) {
    Value l = new_list({});
    // The read borrow lasts until the end of the scope, so the write borrow below is requested
    // while it is still held.
    ReadBorrow r(l.as_list().borrow);
    EXPECT_THROW(WriteBorrow w(l.as_list().borrow), Defect);
}

TEST(Rational, NearestDouble) {
    EXPECT_EQ(rational_to_double(make_rational(1, 10)), 0.1);
    mpz_class big = (mpz_class(1) << 53) + 3;
    // Doubles are 2 apart here, and 2**53 + 3 lies halfway between ...994 and ...996. The tie goes
    // to the even significand, ...996, where truncation would give ...994.
    EXPECT_EQ(mpz_to_double(big), 9007199254740996.0);
    // 2**-1074 is the smallest positive double, a subnormal, and must not be flushed to zero.
    EXPECT_EQ(rational_to_double(make_rational(1, mpz_class(1) << 1074)), 4.9406564584124654e-324);
    // 2**1024 is beyond the largest finite double and becomes infinity, not an error.
    EXPECT_TRUE(std::isinf(mpz_to_double(mpz_class(1) << 1024)));
}

// Vectors store their values inline, so a wider Value would enlarge every list and argument array.
TEST(Value, IsSmall) { EXPECT_LE(sizeof(Value), 24u); }
