// The expression model: the total order, structural equality, sharing and
// the free symbols.
#include <gtest/gtest.h>

#include "sym_builders.h"

using namespace qz::sym;  // NOLINT

// Kind is compared before content, so 7 sorts before pi although it is larger. Products look at
// the coefficient first: -5*y precedes 2*x because -5 < 2, whatever the symbols are.
TEST(SymExprModel, OrderOfVariantsAndContents) {
    struct Case {
        SymExprPtr a, b;
        int sign;
        const char* what;
    } cases[] = {
        {sy("x"), sy("xy"), -1, "prefix name first"},
        {sy("y"), sy("x"), 1, "byte order"},
        {sy("X"), sy("x"), -1, "capitals first"},
        {N(7), PI(), -1, "variant order, not value"},
        {PI(), EE(), -1, "pi before E"},
        {N(-5), N(1, 2), -1, "numbers by value"},
        {add({X(), Y()}), add({X(), Y(), Z()}), -1, "shorter sum is a prefix"},
        {mul({N(2), X()}), mul({N(3), X()}), -1, "products by coefficient first"},
        {mul({N(-5), Y()}), mul({N(2), X()}), -1, "coefficient decides before the symbol"},
        {X(), pw(X(), 2), -1, "every Pow after every Symbol"},
        {fn(SymFunc::Sin, Y()), fn(SymFunc::Cos, X()), -1, "functions by kind"},
        {ZOO(), NAN_(), -1, "zoo before nan"},
        {NAN_(), NAN_(), 0, "nan equals nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cmp_expr(c.a, c.b), c.sign) << c.what;
        // Swapping the arguments must flip the sign exactly, and equality must agree with a result
        // of 0. Sorting terms relies on both.
        EXPECT_EQ(cmp_expr(c.b, c.a), -c.sign) << c.what << " (swapped)";
        EXPECT_EQ(expr_equal(c.a, c.b), c.sign == 0) << c.what;
    }
}

TEST(SymExprModel, EqualityAgreesWithOrderAndHash) {
    EXPECT_TRUE(expr_equal(N(2), make_ratio(4, 2)));
    EXPECT_TRUE(expr_equal(NAN_(), NAN_()));
    // Built twice, independently: same structure, same hash, order equal.
    SymExprPtr a = add({mul({N(3), X(), Y()}), fn(SymFunc::Sin, X()), N(1)});
    SymExprPtr b = add({N(1), fn(SymFunc::Sin, X()), mul({Y(), X(), N(3)})});
    // Makes sure that the checks below compare structure and do not succeed merely because both
    // names share one node.
    EXPECT_FALSE(same_node(a, b));
    EXPECT_TRUE(expr_equal(a, b));
    EXPECT_EQ(a->hash, b->hash);
    EXPECT_EQ(cmp_expr(a, b), 0);
    EXPECT_FALSE(expr_equal(a, add({N(2), fn(SymFunc::Sin, X()), mul({Y(), X(), N(3)})})));
}

TEST(SymExprModel, FreeSymbols) {
    SymExprPtr e = add({mul({X(), Y()}), pw(Y(), X())});
    std::vector<std::string> names;
    collect_free_symbols(*e, names);
    EXPECT_EQ(names, (std::vector<std::string>{"x", "y"}));
    // Names are appended to what the caller already holds: y keeps its place and is not repeated,
    // and x follows.
    std::vector<std::string> held{"y"};
    collect_free_symbols(*e, held);
    EXPECT_EQ(held, (std::vector<std::string>{"y", "x"}));
    EXPECT_TRUE(is_constant_expr(*mul({PI(), pw(N(2), 1, 2)})));
    // A symbol in the exponent counts as well.
    EXPECT_FALSE(is_constant_expr(*pw(N(2), X())));
    EXPECT_TRUE(contains_symbol(*e, "y"));
    EXPECT_FALSE(contains_symbol(*e, "z"));
}

TEST(SymExprModel, CopiesShareAndDropCleanly) {
    std::vector<SymExprPtr> terms;
    // The powers x**2 to x**1001 are all different, so no two terms merge and the sum keeps 1000
    // items.
    for (int i = 0; i < 1000; ++i) terms.push_back(mul({N(i + 1), pw(X(), i + 2)}));
    SymExprPtr sum = add(std::move(terms));
    ASSERT_EQ(sum->items.size(), 1000u);
    const std::string before = P(sum);
    // Later counts are compared with this one, so the test does not depend on how many references
    // already exist.
    const uint32_t refs = sum->refs;
    {
        // Cloning shares the node and adds one reference, which the end of this scope gives back.
        SymExprPtr copy = clone_expr(sum);
        EXPECT_TRUE(same_node(copy, sum));
        EXPECT_EQ(sum->refs, refs + 1);
    }
    EXPECT_EQ(sum->refs, refs);
    EXPECT_EQ(P(sum), before);
}

TEST(SymExprModel, WorkLimitStopsConstruction) {
    // The budget is saved whole and put back at the end, so the tiny limit does not reach other
    // tests.
    qz::rt::WorkBudget saved = qz::rt::tl_work_budget;
    SymExprPtr square = pw(X(), 2);
    // The limit is an absolute step count, so 50 more steps are allowed from here.
    qz::rt::set_work_limit(qz::rt::work_steps() + 50);
    // Without this flag the test would also pass if nothing were thrown.
    bool stopped = false;
    try {
        std::vector<SymExprPtr> terms;
        for (int i = 0; i < 200; ++i) terms.push_back(pw(X(), i + 2));
        (void)add(std::move(terms));
    } catch (qz::rt::PyException& e) {
        stopped = true;
        EXPECT_EQ(e.error, PyError::unsupported("work limit"));
    }
    EXPECT_TRUE(stopped);
    // The printer charges nothing, so it works past the limit.
    EXPECT_EQ(P(square), "x**2");
    qz::rt::tl_work_budget = saved;
}
