#include "shared.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "module_dict.h"
#include "runtime/text.h"

namespace qz::opt {
namespace {

using rt::Value;

Value I(int64_t i) { return Value::integer(i); }
Value F(double d) { return Value::flt(d); }
Value Q(long n, long d) {
    rt::Rational q(n, d);
    q.canonicalize();
    return Value::fraction(q);
}
Value L(std::vector<Value> items) { return rt::new_list(std::move(items)); }

// repr of the result, or the error's debug text.
std::string shown(const rt::PyResult& r) {
    return r.ok() ? rt::display_value(r.value()) : "error " + r.error().debug_text();
}

TEST(SharedRoutines, RelativeDifferences) {
    struct Case {
        rt::PyResult got;
        const char* expected;
    } cases[] = {
        {rel_diff(I(0), I(0)), "0.0"},
        {rel_diff(F(1.0), F(1.0 + 5e-16)), "0.0"},
        {rel_diff(I(2), I(3)), "0.3333333333333333"},
        {rel_diff(Q(1, 2), Q(1, 3)), "Fraction(1, 3)"},
        {rel_gap(F(0.5), F(0.25)), "0.25"},
        {rel_gap(I(100), I(99)), "0.01"},
        {rel_gap(I(-3), I(3)), "2.0"},
        {rel_gap(Q(3, 1), Q(1, 1)), "Fraction(2, 3)"},
        {rel_gap(Q(1, 2), Q(1, 4)), "0.25"},  // 1.0 is the divisor: a Float
        {rel_diff(rt::new_str("a"), I(1)), "error Type(\"unsupported operand for -\")"},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(c.got), c.expected);
}

TEST(SharedRoutines, ToExact) {
    struct Case {
        Value in;
        const char* expected;
    } cases[] = {
        {F(0.1), "Fraction(1, 10)"},
        {I(7), "Fraction(7, 1)"},
        {rt::new_str(" 2.5 "), "Fraction(5, 2)"},
        {F(1e-05), "Fraction(1, 100000)"},
        {Value::boolean(true), "error Value(\"expected a number\")"},
        {F(INFINITY), "error Value(\"every number must be finite\")"},
        {rt::new_str("nan"), "error Value(\"every number must be finite\")"},
        {rt::new_str("abc"), "error Value(\"could not convert string to float: 'abc'\")"},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(to_exact(c.in)), c.expected) << rt::display_value(c.in);
    Value half = Q(1, 2);
    rt::PyResult same = to_exact(half);
    ASSERT_TRUE(same.ok());
    EXPECT_EQ(same.value().object(), half.object());  // the same shared value
}

TEST(SharedRoutines, ListRange) {
    auto ints = [](std::vector<Value> v) {
        std::vector<int64_t> out;
        for (const Value& x : v) out.push_back(x.as_int());
        return out;
    };
    EXPECT_EQ(ints(list_range(1, 0, 3)), (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(ints(list_range(-1, 3, 0)), (std::vector<int64_t>{3, 2, 1}));
    EXPECT_EQ(ints(list_range(2, 0, 5)), (std::vector<int64_t>{0, 2, 4}));
    EXPECT_TRUE(list_range(0, 0, 3).empty());
    EXPECT_TRUE(list_range(1, 3, 3).empty());
    EXPECT_EQ(list_range(INT64_MAX, INT64_MAX - 1, INT64_MAX).size(), 1u);  // no overflow past the end
}

TEST(SharedRoutines, RequireFiniteAndFloatLists) {
    EXPECT_EQ(shown(require_finite(L({I(1), F(2.5)}))), "None");
    EXPECT_EQ(shown(require_finite(L({}))), "None");
    const char* refused = "error Value(\"every input must be a finite number\")";
    for (Value bad : {L({I(1), Value::boolean(true)}), L({Q(1, 2)}), L({F(std::nan(""))}), L({rt::new_str("1")}),
                      L({L({I(1)})}), L({Value::none()})})
        EXPECT_EQ(shown(require_finite(bad)), refused);
    EXPECT_EQ(shown(require_finite(rt::new_tuple({I(1), F(-INFINITY)}))), refused);
    EXPECT_EQ(shown(require_finite(I(3))), "error Type(\"object is not iterable\")");

    EXPECT_EQ(shown(to_float_list(L({I(1), Value::boolean(true), rt::new_str("2")}))), "[1.0, 1.0, 2.0]");
    EXPECT_EQ(shown(to_float_list(L({I(1), rt::new_str("x")}))),
              "error Value(\"could not convert string to float: 'x'\")");
}

thread_local ModuleSlot slot;

TEST(ModuleDict, OnePerThreadKeptBetweenAccesses) {
    const Value& first = init_module_dict(slot);
    ASSERT_TRUE(first.is(rt::Kind::Dict));
    first.as_dict().set(rt::new_str("k"), I(1));
    EXPECT_EQ(init_module_dict(slot).as_dict().items.size(), 1u);
    size_t other_size = 99;
    std::thread([&] { other_size = init_module_dict(slot).as_dict().items.size(); }).join();
    EXPECT_EQ(other_size, 0u);
}

}  // namespace
}  // namespace qz::opt
