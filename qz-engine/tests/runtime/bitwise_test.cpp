/*
 * Checks the bitwise and shift operators on integers, and the same operator symbols as set algebra
 * on Lists and Sets and as a merge on Dicts. Rows go through apply and are compared as text from
 * show, so the kind and the order of items are tested along with the value. Left shift has only
 * the form with 1 on the left, so it has a small table of its own. One set test is built by hand
 * with more items, to reach a different lookup path.
 */
#include <gtest/gtest.h>

#include "arith_test_util.h"
#include "runtime/arith.h"
#include "runtime/bitwise.h"

using namespace arith_test;

namespace {

PyResult apply(const std::string& op, const Value& a, const Value& b) {
    if (op == "|") return py_or(a, b);
    if (op == "&") return py_and(a, b);
    if (op == "^") return py_xor(a, b);
    if (op == ">>") return py_rshift(a, b);
    // Subtraction is an arithmetic operator, but on Lists and Sets it is the set difference, so it
    // is covered here with the other set operators.
    if (op == "-") return py_sub(a, b);
    ADD_FAILURE() << "unknown operator " << op;
    return PyError::other("?");
}

struct Case {
    const char* op;
    Value a, b;
    std::string want;
};

void run_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(show(apply(c.op, c.a, c.b)), c.want) << show(c.a) << " " << c.op << " " << show(c.b);
}

const char* kLimit = "!Unsupported(\"an integer beyond 64 bits\")";

}  // namespace

TEST(Bitwise, IntegersOfAnySize) {
    // Two Bools give a Bool, but a Bool with an Int gives an Int. Negative numbers act as two's
    // complement with endless sign bits: -1 & 2^70 is 2^70, and 2^64 ^ -1 is -2^64 - 1. A result
    // that fits narrows to Int, as in 2^64 & (2^64 - 1) = 0.
    run_cases({
        {"|", B(true), B(false), "True"},
        {"&", B(true), I(3), "1"},
        {"^", B(true), B(true), "False"},
        {"^", I(6), I(3), "5"},
        {"&", I(-1), I(255), "255"},
        {"|", Pow2(70), I(1), "big:1180591620717411303425"},
        {"&", I(-1), Pow2(70), "big:1180591620717411303424"},
        {"^", Pow2(64), I(-1), "big:-18446744073709551617"},
        {"&", Pow2(64), Big("18446744073709551615"), "0"},
        {"|", Big("-18446744073709551616"), I(5), "big:-18446744073709551611"},
        {"&", F(1.5), I(1), "!Type(\"unsupported operand for &\")"},
        {"|", St({I(1)}), I(1), "!Type(\"unsupported operand for |\")"},
    });
}

TEST(Bitwise, Shifts) {
    // Right shift rounds toward minus infinity: -5 >> 1 is floor(-2.5) = -3. Counts beyond the
    // word size, which a C++ shift does not define, settle at 0 or -1 by the sign of the left
    // side. Operand types are checked before the sign of the count, so 5.0 >> -1 is a type error.
    // Two Bools give an Int here.
    run_cases({
        {">>", I(5), I(1), "2"},
        {">>", I(-5), I(1), "-3"},
        {">>", I(-5), I(3), "-1"},
        {">>", I(-1), I(100), "-1"},
        {">>", I(7), Pow2(70), "0"},
        {">>", I(-7), Pow2(70), "-1"},
        {">>", Pow2(70), I(70), "1"},
        {">>", Big("-1180591620717411303425"), I(1), "big:-590295810358705651713"},
        {">>", I(5), I(-1), "!Value(\"negative shift count\")"},
        {">>", I(5), Big("-1180591620717411303424"), "!Value(\"negative shift count\")"},
        {">>", F(5.0), I(1), "!Type(\"unsupported operand for >>\")"},
        {">>", F(5.0), I(-1), "!Type(\"unsupported operand for >>\")"},
        {">>", I(5), F(1.0), "!Type(\"unsupported operand for >>\")"},
        {">>", B(true), B(false), "1"},
    });
    struct L1 {
        Value k;
        std::string want;
    };
    // 2^62 is the last power that fits an Int, so a count of 63 is the first to give a BigInt.
    std::vector<L1> left = {
        {I(0), "1"},
        {I(62), "4611686018427387904"},
        {I(63), "big:9223372036854775808"},
        {I(4194304), kLimit},
        {Pow2(70), kLimit},
        {I(-1), "!Value(\"negative shift count\")"},
        {B(true), "2"},
        {F(1.0), "!Type(\"unsupported operand for <<\")"},
    };
    for (const L1& c : left) EXPECT_EQ(show(py_lshift_one(c.k)), c.want) << show(c.k);
    // 2^4194303 has 4194304 bits, the largest result allowed; the table above shows that one more
    // is refused.
    auto top = py_lshift_one(I(4194303));
    ASSERT_TRUE(top.ok());
    EXPECT_EQ(mpz_sizeinbase(top.value().as_bigint().get_mpz_t(), 2), 4194304u);
}

TEST(Bitwise, SetOperatorsOnListsAndSets) {
    // Results keep the items of the left operand in order, then new ones from the right: {3, 1} |
    // [1, 2] gives 3, 1, 2. Repeats in a List collapse, so [4, 4] ^ [1, 1] is {4, 1}. When 1 meets
    // 1.0 the left item is kept.
    run_cases({
        {"&", St({I(1), I(2), I(3)}), St({I(2), I(3), I(4)}), "set{2, 3}"},
        {"|", St({I(3), I(1)}), L({I(1), I(2)}), "set{3, 1, 2}"},
        {"-", L({I(1), I(2), I(2), I(3)}), L({I(2)}), "set{1, 3}"},
        {"^", St({I(1), I(2), I(3)}), St({I(2), I(4)}), "set{1, 3, 4}"},
        {"^", L({I(4), I(4)}), L({I(1), I(1)}), "set{4, 1}"},
        {"|", L({I(1), I(1)}), L({}), "set{1}"},
        {"&", St({I(1)}), St({F(1.0)}), "set{1}"},
        {"-", St({S("a"), S("b")}), L({S("b")}), "set{'a'}"},
        {"&", new_dict({{I(1), I(2)}}), new_dict({{I(1), I(2)}}), "!Type(\"unsupported operand for &\")"},
    });
    // Larger operands go through the indexed lookup and keep the same order.
    std::vector<Value> a, b;
    for (int i = 0; i < 100; ++i) a.push_back(I(i));
    // Floats in falling order make the origin of each result visible: an answer built from b would
    // start with 99.0 rather than 50.
    for (int i = 99; i >= 50; --i) b.push_back(F(i));
    auto r = py_and(L(a), L(b));
    ASSERT_TRUE(r.ok());
    // Must stop here on a mismatch, because front() on an empty vector is undefined.
    ASSERT_EQ(r.value().as_set().items.size(), 50u);
    EXPECT_EQ(show(r.value().as_set().items.front()), "50");
}

TEST(Bitwise, DictMergeKeepsFirstPlaces) {
    // Key 2 is in both Dicts: it keeps its place from the left and takes its value 'c' from the
    // right.
    Value a = new_dict({{I(1), S("a")}, {I(2), S("b")}});
    Value b = new_dict({{I(2), S("c")}, {I(3), S("d")}});
    EXPECT_EQ(show(py_or(a, b)), "{1: 'a', 2: 'c', 3: 'd'}");
    EXPECT_EQ(show(a), "{1: 'a', 2: 'b'}");  // operands unchanged
}
