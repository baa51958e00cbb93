// The exact linear-system solver: pivot choice, exact answers, singular
// systems, and that the arguments are left as they were.
#include <gtest/gtest.h>

#include "topics/linear_system.h"

namespace qz::opt {
namespace {

using rt::Rational;
using Mat = std::vector<std::vector<Rational>>;
using Vec = std::vector<Rational>;

Vec solve_exact(const Mat& A, const Vec& b) { return solve_linear_system(A, b); }

std::string singular_message(const Mat& A, const Vec& b) {
    try {
        solve_linear_system(A, b);
    } catch (rt::PyException& e) {
        return e.error.kind == rt::ErrKind::Value ? e.error.message : "other error";
    }
    return "no error";
}

TEST(LinearSystem, ExactAnswers) {
    struct Case {
        Mat A;
        Vec b;
        Vec x;
    };
    const Case cases[] = {
        {{{2, 1}, {1, 3}}, {3, 5}, {Rational(4, 5), Rational(7, 5)}},
        {{{0, 1}, {1, 0}}, {2, 3}, {3, 2}},          // zero on the diagonal: swap
        {{{1, 1}, {100, 1}}, {2, 101}, {1, 1}},      // first non-zero pivot, exact
        {{{5}}, {10}, {2}},
        {{}, {}, {}},
        {{{Rational(1, 10), Rational(1, 3), 0}, {2, 0, 1}, {0, 7, Rational(-1, 2)}},
         {1, 2, 3},
         {}},  // checked by substitution only
    };
    for (const Case& c : cases) {
        const Vec x = solve_exact(c.A, c.b);
        ASSERT_EQ(x.size(), c.A.size());
        if (!c.x.empty()) {
            EXPECT_EQ(x, c.x);
        }
        for (size_t i = 0; i < c.A.size(); ++i) {  // A x = b exactly
            Rational s = 0;
            for (size_t j = 0; j < x.size(); ++j) s += c.A[i][j] * x[j];
            EXPECT_EQ(s, c.b[i]);
        }
    }
}

TEST(LinearSystem, SingularSystemsAreRefused) {
    EXPECT_EQ(singular_message({{1, 2}, {2, 4}}, {3, 6}), "the system is singular");  // many solutions
    EXPECT_EQ(singular_message({{1, 2}, {2, 4}}, {3, 7}), "the system is singular");  // none
    // The second column vanishes only after the first is cleared.
    EXPECT_EQ(singular_message({{1, 1, 0}, {1, 1, 0}, {0, 0, 1}}, {1, 2, 3}), "the system is singular");
    EXPECT_EQ(singular_message({{0}}, {1}), "the system is singular");
}

TEST(LinearSystem, RuntimeValuesAndArgumentsUnchanged) {
    auto list = [](std::vector<rt::Value> v) { return rt::new_list(std::move(v)); };
    auto I = [](long v) { return rt::Value::integer(v); };
    const rt::Value A = list({list({I(1), I(1)}), list({I(100), I(1)})});
    const rt::Value b = list({I(2), I(101)});
    // Int / Int is true division: a Float answer.
    rt::PyResult r = solve_linear_system(A, b);
    ASSERT_TRUE(r.ok());
    const auto& x = r.value().as_list().items;
    ASSERT_EQ(x.size(), 2u);
    EXPECT_EQ(x[0].as_float(), 1.0);
    EXPECT_EQ(x[1].as_float(), 1.0);
    // A and b hold what they held.
    EXPECT_EQ(A.as_list().items[1].as_list().items[0].as_int(), 100);
    EXPECT_EQ(A.as_list().items[0].as_list().items.size(), 2u);
    EXPECT_EQ(b.as_list().items.size(), 2u);
    EXPECT_EQ(b.as_list().items[1].as_int(), 101);

    const rt::Value S = list({list({I(1), I(2)}), list({I(2), I(4)})});
    rt::PyResult s = solve_linear_system(S, list({I(3), I(6)}));
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().message, "the system is singular");
    // Outside the contract: b shorter than A is no Value error.
    rt::PyResult t = solve_linear_system(A, list({I(2)}));
    ASSERT_FALSE(t.ok());
    EXPECT_NE(t.error().kind, rt::ErrKind::Value);
}

}  // namespace
}  // namespace qz::opt
