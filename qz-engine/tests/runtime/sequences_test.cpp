/*
 * Checks the runtime's counterparts of Python's sum, fsum, prod, dist, zip, enumerate, reversed,
 * dict, combinations and range. Cases build their input from small value helpers, make the call
 * and compare the rendered result or the returned error. Because results are compared as text, an
 * expectation fixes the type of a number as well as its size: "1" and "1.0" are different answers.
 * The tests share no mutable state, so they can run in any order.
 */
#include "runtime/sequences.h"

#include <cmath>
#include <limits>

#include "containers_test_util.h"

using namespace qz::rt;
using namespace qz::rt::testutil;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// Every literal becomes a float item, so the 0 in floats({0, 0}) is 0.0 and not an integer.
Value floats(std::initializer_list<double> xs) {
    std::vector<Value> v;
    for (double x : xs) v.push_back(F(x));
    return new_list(std::move(v));
}
}  // namespace

TEST(Sequences, Sum) {
    EXPECT_EQ(R_(py_sum(L({}))), "0");
    EXPECT_EQ(R_(py_sum(L({I(1), I(2), I(3)}))), "6");
    // The total is 2^63, one more than a signed 64-bit integer holds, so the sum has to go on as a
    // big integer instead of wrapping round.
    EXPECT_EQ(R_(py_sum(L({I(INT64_MAX), I(1)}))), "9223372036854775808");
    EXPECT_EQ(R_(py_sum(L({I(1), I(2), F(0.5)}))), "3.5");
    // Plain left-to-right addition of ten 0.1 doubles ends at 0.9999999999999999. Reaching 1.0
    // means the rounding error of each step is carried along.
    Value tenth = floats({0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1});
    EXPECT_EQ(R_(py_sum(tenth)), "1.0");
    // 1.0 is far below the precision of 1e100, so plain addition would lose it and return 0.0 once
    // the large terms cancel.
    EXPECT_EQ(R_(py_sum(floats({1e100, 1.0, -1e100}))), "1.0");
    EXPECT_EQ(R_(py_sum(floats({kInf, 1.0}))), "inf");
    // The second argument is the start value, and + then works on its type: lists are concatenated
    // from [], strings from "".
    EXPECT_EQ(R_(py_sum(L({L({I(1)}), L({I(2)})}), L({}))), "[1, 2]");
    EXPECT_EQ(R_(py_sum(L({S("a"), S("b")}), S(""))), "'ab'");
    EXPECT_EQ(R_(py_sum(L({Frac(1, 2), Frac(1, 2)}))), R_(Frac(1, 1)));
    EXPECT_EQ(R_(py_sum(L({I(1), F(1.5)}), F(0.5))), "3.0");
    EXPECT_TRUE(Fails(py_sum(L({I(1), S("a")})), PyError::type("unsupported operand for +")));
    EXPECT_TRUE(Fails(py_sum(I(3)), PyError::type("object is not iterable")));
    // A Fraction beyond the double range met by a Float overflows.
    const Value huge = Value::fraction(Rational(mpz_class(1) << 1024));
    EXPECT_TRUE(Fails(py_sum(L({huge, F(1.5)})), PyError::overflow()));
    // Both orders are tried because the fraction can be either the running total or the next item
    // when the float turns up.
    EXPECT_TRUE(Fails(py_sum(L({F(1.5), huge})), PyError::overflow()));
    EXPECT_TRUE(Fails(math_prod(L({huge, F(1.5)})), PyError::overflow()));
}

TEST(Sequences, FsumProdDist) {
    EXPECT_EQ(R_(math_fsum(floats({0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}))), "1.0");
    // The large terms cancel in pairs and only 1e-100 remains, which shows that no low-order part
    // is dropped on the way.
    EXPECT_EQ(R_(math_fsum(floats({1e100, 1.0, -1e100, 1e-100, 1e50, -1.0, -1e50}))), "1e-100");
    EXPECT_EQ(R_(math_fsum(floats({1.0, 1e-16, 1e-16}))), "1.0000000000000002");  // half-even across partials
    EXPECT_EQ(R_(math_fsum(L({}))), "0.0");
    EXPECT_EQ(R_(math_fsum(L({I(1), Frac(1, 2)}))), "1.5");
    // Non-finite items: their plain sum, not the NaN the partials would make.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(R_(math_fsum(floats({inf, 1.0}))), "inf");
    EXPECT_EQ(R_(math_fsum(floats({-inf, 1.0, 2.0}))), "-inf");
    EXPECT_EQ(R_(math_fsum(floats({inf, -inf}))), "nan");
    // Finite items whose sum passes the double range on the way fail, as in
    // Python, even when the items that follow would bring it back.
    EXPECT_TRUE(Fails(math_fsum(floats({1e308, 1e308, -1e308})), PyError::overflow()));
    EXPECT_TRUE(Fails(math_fsum(floats({1e308, 1e308})), PyError::overflow()));
    // Neighbouring doubles near the maximum lie about 2e292 apart. Adding 1e292 passes the halfway
    // point and rounds out of range, while the 1e291 in the next case rounds back to the maximum
    // and later cancels.
    EXPECT_TRUE(Fails(math_fsum(floats({-1.7976931348623157e308, -1e292})), PyError::overflow()));
    EXPECT_EQ(R_(math_fsum(floats({1.7976931348623157e308, 1e291, -1e291}))), "1.7976931348623157e+308");
    EXPECT_EQ(R_(math_fsum(floats({1e308, -1e308, 1e308}))), "1e+308");
    EXPECT_TRUE(Fails(math_fsum(L({S("x")})), PyError::type("a number is required")));

    EXPECT_EQ(R_(math_prod(L({}))), "1");
    EXPECT_EQ(R_(math_prod(L({I(2), I(3), I(4)}))), "24");
    EXPECT_EQ(R_(math_prod(L({I(2), F(0.5)}))), "1.0");

    EXPECT_EQ(R_(math_dist(L({I(0), I(0)}), L({I(3), I(4)}))), "5.0");
    EXPECT_EQ(R_(math_dist(L({}), L({}))), "0.0");
    EXPECT_EQ(R_(math_dist(L({I(1)}), L({I(4)}))), "3.0");
    // Each difference is 2e308, which is already infinite as a double, and the distance reports
    // that as inf and not as an error.
    EXPECT_EQ(R_(math_dist(floats({1e308, 1e308}), floats({-1e308, -1e308}))), "inf");
    // An infinite coordinate outweighs a NaN one, whatever the NaN might have been; without an
    // infinity, NaN wins.
    EXPECT_EQ(R_(math_dist(floats({kNaN, kInf}), floats({0, 0}))), "inf");
    EXPECT_EQ(R_(math_dist(floats({kNaN, 1}), floats({0, 0}))), "nan");
    // Squaring values near 1e-310 underflows to zero, so the norm must scale its inputs first to
    // get the 3-4-5 answer.
    EXPECT_EQ(R_(math_dist(floats({3e-310, 4e-310}), floats({0, 0}))), "5e-310");
    EXPECT_TRUE(Fails(math_dist(L({I(1), I(2)}), L({I(1)})),
                      PyError::value("both points must have the same number of dimensions")));
    // A correctly rounded norm where a naive sqrt of squares is one ulp off.
    const double v[] = {1.0, 1.0, 1.0};
    EXPECT_EQ(vector_norm(v, 1.0, false), std::sqrt(3.0));
}

TEST(Sequences, Builders) {
    Value args[] = {L({I(1), I(2), I(3)}), S("ab")};
    // The shorter input ends the zip, so the 3 has no partner and is left out.
    EXPECT_EQ(R_(py_zip(args)), "[(1, 'a'), (2, 'b')]");
    EXPECT_EQ(R_(py_zip({})), "[]");
    // The empty first list alone would give an empty result, yet the second argument must still be
    // reported as not iterable.
    Value bad[] = {L({}), I(1)};
    EXPECT_TRUE(Fails(py_zip(bad), PyError::type("object is not iterable")));
    EXPECT_EQ(R_(py_enumerate(S("ab"))), "[(0, 'a'), (1, 'b')]");
    EXPECT_EQ(R_(py_reversed(T({I(1), I(2), I(3)}))), "[3, 2, 1]");
    EXPECT_EQ(R_(py_reversed(D({{S("a"), I(1)}, {S("b"), I(2)}}))), "['b', 'a']");

    EXPECT_EQ(R_(py_dict(L({T({S("a"), I(1)}), T({S("b"), I(2)})}))), "{'a': 1, 'b': 2}");
    // A keyword pair replaces the value of an equal key from the first argument.
    EXPECT_EQ(R_(py_dict(L({T({S("a"), I(1)})}), KwPairs{{S("a"), I(5)}})), "{'a': 5}");
    // An element can be anything iterable with two items, so "ab" counts as the pair 'a', 'b'.
    EXPECT_EQ(R_(py_dict(L({S("ab"), S("cd")}))), "{'a': 'b', 'c': 'd'}");
    EXPECT_EQ(R_(py_dict(D({{I(1), I(2)}}), KwPairs{{S("k"), I(3)}})), "{1: 2, 'k': 3}");
    EXPECT_TRUE(Fails(py_dict(L({T({I(1), I(2), I(3)})})),
                      PyError::value("dictionary update sequence element has the wrong length")));
    EXPECT_TRUE(Fails(py_dict(I(1)), PyError::type("object is not iterable")));
    EXPECT_EQ(R_(py_dict_kwargs(KwPairs{{S("x"), I(1)}})), "{'x': 1}");
}

TEST(Sequences, Combinations) {
    EXPECT_EQ(R_(py_combinations(L({I(1), I(2), I(3)}), I(2))), "[(1, 2), (1, 3), (2, 3)]");
    EXPECT_EQ(R_(py_combinations(S("abc"), I(0))), "[()]");
    EXPECT_EQ(R_(py_combinations(S("abcd"), I(3))), "[('a', 'b', 'c'), ('a', 'b', 'd'), ('a', 'c', 'd'), ('b', 'c', 'd')]");
    EXPECT_EQ(R_(py_combinations(L({I(1)}), I(2))), "[]");
    // True is accepted as r and counts as 1, whereas the float 1.0 below is refused although it is
    // a whole number.
    EXPECT_EQ(R_(py_combinations(L({I(1)}), B(true))), "[(1,)]");
    EXPECT_TRUE(Fails(py_combinations(L({I(1)}), I(-1)), PyError::value("r must be non-negative")));
    EXPECT_TRUE(Fails(py_combinations(L({I(1)}), Value::none()), PyError::type("unsupported operand for combinations")));
    EXPECT_TRUE(Fails(py_combinations(L({I(1)}), F(1.0)), PyError::type("an integer is required")));
    EXPECT_TRUE(Fails(py_combinations(L({I(1)}), Pow10(20)), PyError::unsupported("an integer beyond 64 bits")));
    EXPECT_TRUE(Fails(py_combinations(I(1), I(1)), PyError::type("object is not iterable")));
    // The count limit is checked before anything is built: C(10000, 5000)
    // could never be listed; C(10000, 2) = 49,995,000 and C(4473, 2) =
    // 10,001,628 are just over it.
    std::vector<Value> many;
    for (int i = 0; i < 10000; ++i) many.push_back(I(i));
    const PyError too_many = PyError::unsupported("an integer beyond 64 bits");
    EXPECT_TRUE(Fails(py_combinations(new_list(many), I(5000)), too_many));
    EXPECT_TRUE(Fails(py_combinations(new_list(many), I(2)), too_many));
    many.resize(4473);
    EXPECT_TRUE(Fails(py_combinations(new_list(many), I(2)), too_many));
    // C(4473, 4471) equals C(4473, 2), so a large r is refused for the same number of results.
    EXPECT_TRUE(Fails(py_combinations(new_list(many), I(4471)), too_many));
    EXPECT_EQ(py_combinations(new_list(many), I(4473)).value().as_list().items.size(), 1u);
    many.resize(300);
    // Only 300 results, but the values C(300, k) on the way up to k = 299 pass through C(300,
    // 150), far beyond 64 bits. The limit must judge the final count and not such an intermediate.
    EXPECT_EQ(py_combinations(new_list(many), I(299)).value().as_list().items.size(), 300u);
}

TEST(Sequences, Range) {
    EXPECT_EQ(R_(py_range(I(4))), "[0, 1, 2, 3]");
    EXPECT_EQ(R_(py_range(I(5), I(-1), I(-2))), "[5, 3, 1]");
    // Adding the step to the first item would overflow int64, so the range has to stop without
    // computing that next value.
    EXPECT_EQ(R_(py_range(I(INT64_MAX - 2), I(INT64_MAX), I(INT64_MAX))), "[9223372036854775805]");
    // The distance from start to stop is 2^64 - 1, too large for a signed 64-bit integer. The
    // items are INT64_MIN, then -1, then INT64_MAX - 1, and one more step would overflow.
    EXPECT_EQ(R_(py_range(I(INT64_MIN), I(INT64_MAX), I(INT64_MAX))),
              "[-9223372036854775808, -1, 9223372036854775806]");
    EXPECT_EQ(R_(py_range(I(3), I(3), I(1))), "[]");
    EXPECT_TRUE(Fails(py_range(I(0), I(1), I(0)), PyError::value("range() arg 3 must not be zero")));
    // The argument itself fits in 64 bits; what is refused is a list of that many items.
    EXPECT_TRUE(Fails(py_range(I(INT64_MAX)), PyError::unsupported("an integer beyond 64 bits")));
}
