// Games: the payoff readers, the answers and refusals of the four game
// capabilities, their checks against doctored answers and an exact oracle on
// random matrix games.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>

#include "capability_test_util.h"
#include "checked.h"
#include "kit/kit.h"
#include "topics/games.h"

namespace qz::opt {

namespace {

using rt::Kind;
using rt::Rational;
using rt::Value;
using captest::dict;
using captest::refusal;
using captest::residual;
using captest::with;

// Expected texts build their non-terminating fractions through this same function, so 14.0 / 11 is
// compared digit for digit without typing the digits out.
std::string show(const Value& v) { return captest::show(v, captest::FloatText::Shortest); }
std::string outcome(const rt::PyResult& r) { return captest::result_text(r, captest::FloatText::Shortest); }

Value fl(double d) { return Value::flt(d); }
Value row(std::initializer_list<double> xs) {
    std::vector<Value> v;
    for (double x : xs) v.push_back(fl(x));
    return rt::new_list(std::move(v));
}
Value mat(std::initializer_list<std::initializer_list<double>> rows) {
    std::vector<Value> v;
    for (auto r : rows) v.push_back(row(r));
    return rt::new_list(std::move(v));
}
// Every cell holds the same payoff, which serves the shape and size refusals and also the games
// where every cell ties.
Value filled(size_t m, size_t n, double x = 1) {
    return rt::new_list(std::vector<Value>(m, rt::new_list(std::vector<Value>(n, fl(x)))));
}

// Taking the vector by value keeps the arguments alive while the body reads them through its span.
rt::PyResult call(rt::PyResult (*body)(std::span<const Value>), std::vector<Value> args) { return body(args); }

// The reader puts the name it is given into the message, so the single-matrix and two-matrix
// readers refuse the same fault in different words.
const std::string kRect = "the payoff matrix must be a rectangular matrix";
const std::string kRowRect = "the row payoff matrix must be a rectangular matrix";

// ---------------------------------------------------------------------------
// Readers
// ---------------------------------------------------------------------------

TEST(GamesReaders, RefusalsInOrder) {
    // Packs the shape that was read into one integer, rows times 100 plus columns, so 8 x 8 shows
    // as 808 and 12 x 12 as 1212. The guard turns a refusal into a result that can be compared as
    // text.
    auto one = [](Value M, int limit) {
        return outcome(kit::guarded([&] {
            const Payoffs P = read_payoff_matrix(M, "payoff matrix", limit);
            return Value::integer(static_cast<int64_t>(P.size() * 100 + P[0].size()));
        }));
    };
    EXPECT_EQ(one(rt::new_list({}), 8), refusal(kRect));
    EXPECT_EQ(one(rt::new_list({rt::new_list({})}), 8), refusal(kRect));
    EXPECT_EQ(one(rt::new_list({row({1, 2}), row({3})}), 8), refusal(kRect));
    // Nine empty rows break both rules under a limit of 8. The expected text shows that the shape
    // is judged before the size.
    EXPECT_EQ(one(rt::new_list(std::vector<Value>(9, rt::new_list({}))), 8), refusal(kRect));
    EXPECT_EQ(one(filled(9, 1), 8), refusal("at most 8 strategies per player"));
    EXPECT_EQ(one(filled(1, 9), 8), refusal("at most 8 strategies per player"));
    EXPECT_EQ(one(filled(8, 8), 8), "808");
    EXPECT_EQ(one(filled(12, 12), 12), "1212");
    EXPECT_EQ(one(mat({{1, NAN}}), 8), refusal("every number must be finite"));
    // A boolean is refused instead of being read as 1.
    EXPECT_EQ(one(rt::new_list({rt::new_list({Value::boolean(true)})}), 8), refusal("expected a number"));

    const Payoffs P = read_payoff_matrix(mat({{0.1, 2, 3.0}}), "payoff matrix", 8);
    // The double 0.1 is read as exactly 1/10, not as the binary fraction nearest to it. Later
    // exact arithmetic depends on this, for example when a game's payoffs must cancel to zero.
    EXPECT_EQ(P[0][0], Rational(1, 10));
    EXPECT_EQ(P[0][1], Rational(2));
    EXPECT_EQ(P[0][2], Rational(3));

    auto two = [](Value A, Value B) {
        return outcome(kit::guarded([&] {
            read_bimatrix(A, B, 8);
            return Value::none();
        }));
    };
    // Both matrices are at fault here, one empty and one too large. The row matrix is reported, so
    // it is read first.
    EXPECT_EQ(two(rt::new_list({}), filled(9, 9)), refusal(kRowRect));
    // The size limit comes before the comparison of shapes, which would also fail for 9 x 2
    // against 2 x 2.
    EXPECT_EQ(two(filled(9, 2), filled(2, 2)), refusal("at most 8 strategies per player"));
    EXPECT_EQ(two(filled(2, 2), rt::new_list({row({1}), row({1, 2})})),
              refusal("the column payoff matrix must be a rectangular matrix"));
    for (const Value& B : {filled(2, 3), filled(3, 2)})
        EXPECT_EQ(two(filled(2, 2), B), refusal("the row and column payoff matrices must have the same shape"));
}

// ---------------------------------------------------------------------------
// Answers
// ---------------------------------------------------------------------------

TEST(GamesAnswers, ZeroSum2x2) {
    const std::string two = "give a 2 x 2 payoff matrix (use the general zero-sum game capability otherwise)";
    struct Case {
        Value A;
        std::string expected;
    };
    // With payoffs a, b over c, d and D = a + d - b - c, the mixed answer is value (ad - bc) / D,
    // p = (d - c) / D and q = (d - b) / D. The first case has D = 10, giving 10/10 = 1, 6/10 and
    // 5/10. When the largest row minimum equals the smallest column maximum, as with 3 in {5, 3},
    // {4, 1}, there is a saddle point and no probabilities are reported. The 13 x 13 case shows
    // that the size limit is tested before the 2 x 2 requirement.
    const Case cases[] = {
        {mat({{3, -1}, {-2, 4}}), "value=1 p_row1=0.6 q_col1=0.5 saddle_point='no'"},
        {mat({{4, -1}, {-2, 4}}), "value=" + show(fl(14.0 / 11)) + " p_row1=" + show(fl(6.0 / 11)) + " q_col1=" +
                                      show(fl(5.0 / 11)) + " saddle_point='no'"},
        {mat({{3, -1}, {-2, 5}}), "value=" + show(fl(13.0 / 11)) + " p_row1=" + show(fl(7.0 / 11)) + " q_col1=" +
                                      show(fl(6.0 / 11)) + " saddle_point='no'"},
        {mat({{5, 3}, {4, 1}}), "value=3 saddle_point='yes'"},
        {mat({{5, 4}, {4, 1}}), "value=4 saddle_point='yes'"},
        {mat({{2, 2}, {2, 2}}), "value=2 saddle_point='yes'"},
        {mat({{0.1, 0.3}, {0.3, 0.1}}), "value=0.2 p_row1=0.5 q_col1=0.5 saddle_point='no'"},
        // A fair game as written (a d = b c exactly), at 1e16 to 1e17.
        {mat({{682633406176e5, -3413167030880e5}, {-637944231923e5, 3189721159615e5}}),
         "value=0 p_row1=" + show(fl(0.483079686887122)) + " q_col1=" + show(fl(5.0 / 6)) + " saddle_point='no'"},
        {filled(2, 3), refusal(two)},
        {filled(3, 3), refusal(two)},
        {filled(1, 2), refusal(two)},
        {filled(13, 13), refusal("at most 12 strategies per player")},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(call(zero_sum_2x2, {c.A})), c.expected) << show(c.A);
}

TEST(GamesAnswers, ZeroSumGame) {
    struct Case {
        Value A;
        std::string expected;
    };
    // In the first game the third row and column get weight 0. The mix 0.6, 0.4 earns 1, 1 and 1.6
    // against the three columns, and the column mix 0.5, 0.5 concedes 1, 1 and 0.5 to the three
    // rows, so both sides meet at 1. The fourth game has only negative payoffs, so its value must
    // be free to go below zero.
    const Case cases[] = {
        {mat({{3, -1, 2}, {-2, 4, 1}, {0, 1, -1}}),
         "value=1 row_strategy_example=[0.6, 0.4, 0] col_strategy_example=[0.5, 0.5, 0]"},
        {mat({{5}}), "value=5 row_strategy_example=[1] col_strategy_example=[1]"},
        {mat({{5, 3}, {4, 1}}), "value=3 row_strategy_example=[1, 0] col_strategy_example=[0, 1]"},
        {mat({{-3, -1}, {-2, -4}}), "value=-2.5 row_strategy_example=[0.5, 0.5] col_strategy_example=[0.75, 0.25]"},
        {filled(13, 2), refusal("at most 12 strategies per player")},
        {filled(2, 13), refusal("at most 12 strategies per player")},
        {rt::new_list({row({3, -1, 2}), row({-2, 4})}), refusal(kRect)},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(call(zero_sum_game, {c.A})), c.expected) << show(c.A);

    // A constant game: any pair of probability vectors is optimal.
    const Value A = mat({{2, 2}, {2, 2}});
    const Value r = call(zero_sum_game, {A}).value();
    // Reads the first item by position, so the value has to stay first in the answer's dict.
    EXPECT_EQ(show(r.as_dict().items[0].second), "2");
    EXPECT_LE(residual(checked(check_zero_sum_game, dict({{"A", A}}), r)), 1e-9);
    // These strategies differ from the reported example yet are just as optimal. The check has to
    // judge what a strategy guarantees, not whether it matches one solution.
    EXPECT_LE(residual(checked(check_zero_sum_game, 
                  dict({{"A", A}}), with(with(r, "row_strategy_example", row({0.3, 0.7})), "col_strategy_example",
                                         row({1, 0})))),
              1e-9);
}

TEST(GamesAnswers, Equilibria) {
    struct Case {
        Value A, B;
        std::string expected;
    };
    const Value pA = mat({{3, 0}, {5, 1}}), pB = mat({{3, 5}, {0, 1}});
    const Value penniesA = mat({{1, -1}, {-1, 1}}), penniesB = mat({{-1, 1}, {1, -1}});
    // Cells are numbered from 1 and listed row by row. A cell counts when the row payoff is the
    // largest in its column and the column payoff the largest in its row, ties included. In the
    // second case both rows pay 1 in column 2, so [1, 2] and [2, 2] both count.
    const Case pure[] = {
        {pA, pB, "count=1 equilibria=[[2, 2]]"},
        {mat({{3, 1}, {5, 1}}), pB, "count=2 equilibria=[[1, 2], [2, 2]]"},
        {mat({{2, 0}, {0, 1}}), mat({{1, 0}, {0, 2}}), "count=2 equilibria=[[1, 1], [2, 2]]"},
        {penniesA, penniesB, "count=0 equilibria=[]"},
        {filled(2, 2, 2), filled(2, 2, 2), "count=4 equilibria=[[1, 1], [1, 2], [2, 1], [2, 2]]"},
        {mat({{7}}), mat({{-1}}), "count=1 equilibria=[[1, 1]]"},
        {mat({{1, 2, 3}}), mat({{3, 1, 3}}), "count=2 equilibria=[[1, 1], [1, 3]]"},
        {filled(2, 2), filled(2, 3), refusal("the row and column payoff matrices must have the same shape")},
        {filled(9, 9), filled(9, 9), refusal("at most 8 strategies per player")},
    };
    for (const Case& c : pure) EXPECT_EQ(outcome(call(pure_nash_equilibria, {c.A, c.B})), c.expected) << show(c.A);

    const std::string has_pure =
        refusal("the game has a pure-strategy equilibrium: its mixed equilibrium is not the only one (ask for the pure "
                "equilibria)");
    // Each player's mix makes the other indifferent. In the first case p solves 1 - 2p = 3p - 1,
    // so p = 0.4 and the column player gets 0.2; q solves 4q - 1 = 1 - 3q, so q = 2/7 and the row
    // player gets 1/7. The second case is a tenth of the first: same probabilities, a tenth of the
    // payoffs. The fifth is refused because of a tie, which makes row 2, column 1 a pure
    // equilibrium.
    const Case mixed[] = {
        {mat({{3, -1}, {-2, 1}}), mat({{-1, 2}, {1, -1}}),
         "p_row1=0.4 q_col1=0.2857142857142857 row_payoff=0.14285714285714285 col_payoff=0.2"},
        {mat({{0.3, -0.1}, {-0.2, 0.1}}), mat({{-0.1, 0.2}, {0.1, -0.1}}),
         "p_row1=0.4 q_col1=0.2857142857142857 row_payoff=0.014285714285714285 col_payoff=0.02"},
        {penniesA, penniesB, "p_row1=0.5 q_col1=0.5 row_payoff=0 col_payoff=0"},
        {pA, pB, has_pure},
        {mat({{1, 0}, {1, 2}}), mat({{0, 1}, {1, 0}}), has_pure},
        {filled(2, 2), filled(2, 2), has_pure},
        {filled(3, 3), filled(3, 3), refusal("give 2 x 2 payoff matrices")},
        {filled(1, 1), filled(1, 1), refusal("give 2 x 2 payoff matrices")},
        {filled(9, 9), filled(9, 9), refusal("at most 8 strategies per player")},
    };
    for (const Case& c : mixed) EXPECT_EQ(outcome(call(mixed_nash_2x2, {c.A, c.B})), c.expected) << show(c.A);
}

// Uses the largest sizes each capability accepts, 12 and 8. The standard does not fix what a
// distribution draws from a given engine, so the answers are judged by their checks instead of by
// expected text.
TEST(GamesAnswers, LargestGamesAnswer) {
    std::mt19937 gen(11);
    std::uniform_int_distribution<int> pay(-9, 9);
    auto random = [&](size_t m, size_t n) {
        std::vector<Value> rows;
        for (size_t i = 0; i < m; ++i) {
            std::vector<Value> r;
            for (size_t j = 0; j < n; ++j) r.push_back(fl(pay(gen)));
            rows.push_back(rt::new_list(r));
        }
        return rt::new_list(rows);
    };
    const Value A12 = random(12, 12);
    rt::PyResult r = call(zero_sum_game, {A12});
    ASSERT_TRUE(r.ok()) << r.error().debug_text();
    EXPECT_LE(residual(checked(check_zero_sum_game, dict({{"A", A12}}), r.value())), 1e-9);
    const Value A8 = random(8, 8), B8 = random(8, 8);
    r = call(pure_nash_equilibria, {A8, B8});
    ASSERT_TRUE(r.ok()) << r.error().debug_text();
    EXPECT_EQ(residual(checked(check_pure_nash_equilibria, dict({{"A", A8}, {"B", B8}}), r.value())), 0.0);
}

// On random integer games the two strategies guarantee the value exactly, and
// 2 x 2 games agree with the closed form.
TEST(GamesAnswers, OracleOnRandomGames) {
    std::mt19937 gen(2024);
    std::uniform_int_distribution<int> pay(-6, 6), size(1, 6);
    for (int round = 0; round < 60; ++round) {
        // The first 20 rounds are forced to 2 x 2 so that the closed form is compared often; later
        // rounds draw each side from 1 to 6.
        const size_t m = round < 20 ? 2 : size(gen), n = round < 20 ? 2 : size(gen);
        Payoffs P(m, std::vector<Rational>(n));
        std::vector<Value> rows;
        for (size_t i = 0; i < m; ++i) {
            std::vector<Value> r;
            for (size_t j = 0; j < n; ++j) {
                P[i][j] = pay(gen);
                // Payoffs are whole numbers from -6 to 6, exact as doubles, so the rational matrix
                // and the value list describe the same game.
                r.push_back(fl(P[i][j].get_d()));
            }
            rows.push_back(rt::new_list(r));
        }
        const GameSolution g = zero_sum_lp(P);
        Rational sx(0), sy(0);
        for (const Rational& x : g.row) {
            EXPECT_GE(x, 0);
            sx += x;
        }
        for (const Rational& y : g.col) {
            EXPECT_GE(y, 0);
            sy += y;
        }
        EXPECT_EQ(sx, 1);
        EXPECT_EQ(sy, 1);
        for (size_t j = 0; j < n; ++j) {
            Rational lo(0);
            for (size_t i = 0; i < m; ++i) lo += g.row[i] * P[i][j];
            // The row mix earns at least the value against every column, and the loop below shows
            // that the column mix never concedes more. Together the two bounds pin the value from
            // both sides. All of it is rational arithmetic, so no tolerance is needed.
            EXPECT_GE(lo, g.value) << round;
        }
        for (size_t i = 0; i < m; ++i) {
            Rational hi(0);
            for (size_t j = 0; j < n; ++j) hi += P[i][j] * g.col[j];
            EXPECT_LE(hi, g.value) << round;
        }
        if (m == 2 && n == 2) {
            const Value two = call(zero_sum_2x2, {rt::new_list(rows)}).value();
            // Equality is exact: the closed form has to report the same double as the rounded
            // rational value.
            EXPECT_EQ(two.as_dict().items[0].second.as_float(), kit::float_of(g.value)) << round;
        }
    }
}

// ---------------------------------------------------------------------------
// Checks
// ---------------------------------------------------------------------------

TEST(GamesChecks, WithholdDoctoredAnswers) {
    const Value A = mat({{3, -1}, {-2, 4}});
    const Value in = dict({{"A", A}});
    const Value r = call(zero_sum_2x2, {A}).value();
    EXPECT_LE(residual(checked(check_zero_sum_2x2, in, r)), 1e-15);
    // This game has no saddle point, so claiming one is wrong in kind and gets the flat residual
    // 1, whatever the value says.
    EXPECT_EQ(residual(checked(check_zero_sum_2x2, in, dict({{"value", fl(1)}, {"saddle_point", rt::new_str("yes")}}))), 1.0);
    // A strategy at an end of [0, 1] is judged by the indifference conditions.
    EXPECT_GT(residual(checked(check_zero_sum_2x2, in, with(r, "p_row1", fl(0)))), 1e-9);
    EXPECT_GT(residual(checked(check_zero_sum_2x2, in, with(r, "p_row1", fl(1)))), 1e-9);
    // A probability outside [0, 1] also gets the flat 1, instead of a residual measured from the
    // payoffs.
    EXPECT_EQ(residual(checked(check_zero_sum_2x2, in, with(r, "p_row1", fl(1.5)))), 1.0);
    EXPECT_EQ(residual(checked(check_zero_sum_2x2, in, with(r, "q_col1", fl(-0.25)))), 1.0);
    EXPECT_GT(residual(checked(check_zero_sum_2x2, in, with(r, "value", fl(1.1)))), 1e-9);
    const Value saddle = mat({{5, 3}, {4, 1}});
    // The value 3 is right for this game, but the game has a saddle point, so an answer that
    // claims a mix must still fail.
    const Value mixed_claim = dict({{"value", fl(3)}, {"p_row1", fl(0.5)}, {"q_col1", fl(0.5)}, {"saddle_point", rt::new_str("no")}});
    EXPECT_EQ(residual(checked(check_zero_sum_2x2, dict({{"A", saddle}}), mixed_claim)), 1.0);

    const Value G = mat({{3, -1, 2}, {-2, 4, 1}, {0, 1, -1}});
    const Value gin = dict({{"A", G}});
    const Value gr = call(zero_sum_game, {G}).value();
    EXPECT_LE(residual(checked(check_zero_sum_game, gin, gr)), 1e-9);
    // Row 1 alone guarantees only -1, short of the value 1. In the next line column 3 alone
    // concedes 2. Both strategies are valid probability vectors, so only the guarantees can expose
    // them.
    EXPECT_GT(residual(checked(check_zero_sum_game, gin, with(gr, "row_strategy_example", row({1, 0, 0})))), 1e-9);
    EXPECT_GT(residual(checked(check_zero_sum_game, gin, with(gr, "col_strategy_example", row({0, 0, 1})))), 1e-9);
    // Two weights for three columns: a wrong length is a flat failure even though the weights sum
    // to 1.
    EXPECT_EQ(residual(checked(check_zero_sum_game, gin, with(gr, "col_strategy_example", row({0.5, 0.5})))), 1.0);

    const Value pA = mat({{2, 0}, {0, 1}}), pB = mat({{1, 0}, {0, 2}});
    const Value pin = dict({{"A", pA}, {"B", pB}});
    const Value pr = call(pure_nash_equilibria, {pA, pB}).value();
    EXPECT_EQ(residual(checked(check_pure_nash_equilibria, pin, pr)), 0.0);
    // The cells are the right ones in the wrong order, so the order of the list is part of the
    // answer.
    EXPECT_GE(residual(checked(check_pure_nash_equilibria, pin, with(pr, "equilibria", mat({{2, 2}, {1, 1}})))), 1.0);
    // The residual is the error in the count: 5 claimed against 2 found gives 3.
    EXPECT_EQ(residual(checked(check_pure_nash_equilibria, pin, with(pr, "count", fl(5)))), 3.0);

    const Value mA = mat({{3, -1}, {-2, 1}}), mB = mat({{-1, 2}, {1, -1}});
    const Value min = dict({{"A", mA}, {"B", mB}});
    const Value mr = call(mixed_nash_2x2, {mA, mB}).value();
    EXPECT_LE(residual(checked(check_mixed_nash_2x2, min, mr)), 1e-15);
    EXPECT_GT(residual(checked(check_mixed_nash_2x2, min, with(mr, "p_row1", fl(1)))), 1e-9);
    // This is the next double above 1, so the range test has no slack at its end.
    EXPECT_EQ(residual(checked(check_mixed_nash_2x2, min, with(mr, "q_col1", fl(1.0000000000000002)))), 1.0);
    EXPECT_NEAR(residual(checked(check_mixed_nash_2x2, min, with(mr, "row_payoff", fl(1.0 / 7 + 0.01)))), 0.01, 1e-9);
}

// Games without a saddle point whose exact strategy lies within 1e-17 of 1:
// as a double it is 1, and the answer is shown, judged by the
// indifference conditions; a value or the other strategy moved is withheld.
TEST(GamesChecks, NearPureStrategiesAnswerAndDoctoredFail) {
    struct Case {
        const char* name;
        Value A, B;  // B none: zero-sum
        const char* end;  // the strategy that rounds to 1
        double end_value;
        const char* other;
        const char* value;
    };
    // In the first case p = 1e6 / (1e6 + 1e-11), about 1 - 1e-17. Doubles just below 1 are about
    // 1.1e-16 apart, so p rounds to exactly 1 although the game has no saddle point. The second
    // case is the transpose and does the same to q. In the third, (1 - q) / q = 1e-11 / 1000001.
    const Case cases[] = {
        {"zero-sum, p = 1 - 1e-17", mat({{1.00000000001, 1}, {0, 1000000}}), Value::none(), "p_row1", 1.0, "q_col1",
         "value"},
        {"zero-sum, q = 1 - 1e-17", mat({{1.00000000001, 0}, {1, 1000000}}), Value::none(), "q_col1", 1.0, "p_row1",
         "value"},
        {"bimatrix, q = 1 - 1e-17", mat({{0.99999999999, 1000000}, {1, -1}}), mat({{4, -2}, {-1, 3}}), "q_col1", 1.0,
         "p_row1", "row_payoff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool zero_sum = c.B.is_none();
        const Value in = zero_sum ? dict({{"A", c.A}}) : dict({{"A", c.A}, {"B", c.B}});
        const rt::PyResult r = zero_sum ? call(zero_sum_2x2, {c.A}) : call(mixed_nash_2x2, {c.A, c.B});
        ASSERT_TRUE(r.ok()) << r.error().debug_text();
        const Check check = zero_sum ? check_zero_sum_2x2 : check_mixed_nash_2x2;
        EXPECT_EQ(captest::output(r.value(), c.end), c.end_value);
        EXPECT_LE(residual(checked(check, in, r.value())), 1e-9);
        // Scaling by 1.001 moves the payoff only because it is not zero in these games; a fair
        // game needs an added offset instead.
        EXPECT_GT(residual(checked(check, in, with(r.value(), c.value, fl(captest::output(r.value(), c.value) * 1.001)))), 1e-9);
        EXPECT_GT(residual(checked(check, in, with(r.value(), c.other, fl(0.5)))), 1e-9);
        // Replaces the rounded 1 by 0, the opposite pure strategy.
        EXPECT_GT(residual(checked(check, in, with(r.value(), c.end, fl(1.0 - c.end_value)))), 1e-9);
    }
}

// Fair games (value 0) whose payoffs cancel: the answers at every scale from
// 1e-6 to 1e12 are shown with their value and strategies, and a value or a
// strategy off by 1e-6 relative to the payoffs is withheld at every scale.
struct FairGame {
    const char* name;
    std::vector<std::vector<double>> A, B;  // B empty: zero-sum
    double p, q;                            // row 1 and column 1 probabilities
};
// In each matrix the products of the diagonals are equal, so the value is 0. For 5/-5/-7/7, D =
// 24, p = 14/24 = 7/12 and q = 12/24 = 0.5. The bimatrix games use B = -A, so both reported
// payoffs are 0.
const FairGame kFairGames[] = {
    {"zero-sum 5/-5/-7/7", {{5, -5}, {-7, 7}}, {}, 7.0 / 12, 0.5},
    {"zero-sum 1/-4/-2/8", {{1, -4}, {-2, 8}}, {}, 2.0 / 3, 0.8},
    {"bimatrix 1/-8/-5/40", {{1, -8}, {-5, 40}}, {{-1, 8}, {5, -40}}, 5.0 / 6, 8.0 / 9},
    {"bimatrix 3/-3/-9/9", {{3, -3}, {-9, 9}}, {{-3, 3}, {9, -9}}, 0.75, 0.5},
};
const double kScales[] = {1e-6, 1e-3, 1.0, 1e3, 5e7, 1e9, 1e12};

// Reads exactly two entries from each row, so it serves only matrices two columns wide.
Value scaled(const std::vector<std::vector<double>>& M, double s) {
    std::vector<Value> rows;
    for (const auto& r : M) rows.push_back(rt::new_list({fl(r[0] * s), fl(r[1] * s)}));
    return rt::new_list(std::move(rows));
}

struct FairAnswer {
    Value in, result;
    rt::PyResult (*check)(const Value&, const Value&);
    std::vector<const char*> values;  // the reported payoffs
};
// An empty B selects the zero-sum capability and its check; otherwise both matrices are scaled
// alike, which leaves the probabilities unchanged.
FairAnswer answer(const FairGame& g, double s) {
    const Value A = scaled(g.A, s);
    if (g.B.empty()) return {dict({{"A", A}}), call(zero_sum_2x2, {A}).value(), check_zero_sum_2x2, {"value"}};
    const Value B = scaled(g.B, s);
    return {dict({{"A", A}, {"B", B}}), call(mixed_nash_2x2, {A, B}).value(), check_mixed_nash_2x2,
            {"row_payoff", "col_payoff"}};
}

TEST(GamesChecks, FairGamesAnswerAtEveryScale) {
    for (const FairGame& g : kFairGames)
        for (double s : kScales) {
            SCOPED_TRACE(std::string(g.name) + " at " + show(fl(s)));
            const FairAnswer a = answer(g, s);
            const kit::DictView r(a.result);
            // The bound is the same from 1e-6 to 1e12, so the residual has to be relative to the
            // payoffs. The payoffs themselves are zero only up to rounding, which is why their
            // bound further down grows with the scale.
            EXPECT_LE(residual(checked(a.check, a.in, a.result)), 1e-12);
            EXPECT_NEAR(kit::Flt::of(r.at("p_row1")).v, g.p, 1e-15);
            EXPECT_NEAR(kit::Flt::of(r.at("q_col1")).v, g.q, 1e-15);
            for (const char* v : a.values) EXPECT_LE(std::fabs(kit::Flt::of(r.at(v)).v), 1e-15 * s) << v;
        }
}

TEST(GamesChecks, FairGamesWithholdDoctoredValuesAtEveryScale) {
    for (const FairGame& g : kFairGames)
        for (double s : kScales) {
            SCOPED_TRACE(std::string(g.name) + " at " + show(fl(s)));
            const FairAnswer a = answer(g, s);
            // The largest payoff of A after scaling, which is also that of B because B is its
            // negative. For 5/-5/-7/7 at 1e3 it is 7000, and the doctored values are plus and
            // minus 0.007.
            double size = 0;
            for (const auto& row : g.A)
                for (double x : row) size = std::max(size, std::fabs(x) * s);
            for (const char* v : a.values)
                for (double sign : {1.0, -1.0})
                    EXPECT_GT(residual(checked(a.check, a.in, with(a.result, v, fl(sign * 1e-6 * size)))), 1e-9) << v;
            for (const char* prob : {"p_row1", "q_col1"}) {
                const double x = kit::Flt::of(kit::DictView(a.result).at(prob)).v;
                // The largest probability in the table is 8/9, so the moved one stays below 1 and
                // has to be caught by the payoffs, not by the range test.
                EXPECT_GT(residual(checked(a.check, a.in, with(a.result, prob, fl(x * (1 + 1e-6))))), 1e-9) << prob;
            }
        }
}

// The general zero-sum check judges a fair game alike at every scale: the
// answer passes, and a value off by 1e-6 of the largest payoff fails, small
// payoffs included.
TEST(GamesChecks, GeneralZeroSumWithholdsDoctoredValuesAtEveryScale) {
    for (const FairGame& g : kFairGames) {
        // The general capability takes a single matrix, so the bimatrix games are left out.
        if (!g.B.empty()) continue;
        for (double s : kScales) {
            SCOPED_TRACE(std::string(g.name) + " at " + show(fl(s)));
            const Value A = scaled(g.A, s);
            const Value in = dict({{"A", A}});
            const Value r = call(zero_sum_game, {A}).value();
            EXPECT_LE(residual(checked(check_zero_sum_game, in, r)), 1e-12);
            double size = 0;
            for (const auto& row : g.A)
                for (double x : row) size = std::max(size, std::fabs(x) * s);
            for (double sign : {1.0, -1.0})
                EXPECT_GT(residual(checked(check_zero_sum_game, in, with(r, "value", fl(sign * 1e-6 * size)))), 1e-9);
        }
    }
}

// Games whose probabilities lie within rounding of 0 or 1 while one payoff
// is huge: the mix carries the rounding of p times that payoff.
TEST(GamesChecks, NearCertainStrategiesWithHugePayoffs) {
    struct Case {
        const char* name;
        Value A, B;
        double value_or_row_payoff, p, q;
    };
    // The expected numbers follow the closed forms. For {5, 3}, {4, 1e15}, D = 1e15 - 2, so the
    // value is (5e15 - 12) / D, close to 5, despite the huge entry. In the bimatrix games the huge
    // payoff belongs to the column player, so it moves p towards 1, while q and the row payoff
    // stay at 0.25.
    const Case cases[] = {
        {"zero-sum with 1e15", mat({{5, 3}, {4, 1e15}}), Value(), (5e15 - 12) / (1e15 - 2), (1e15 - 4) / (1e15 - 2),
         (1e15 - 3) / (1e15 - 2)},
        {"zero-sum with -1e15", mat({{3, -1e15}, {-2, 5}}), Value(), (15 - 2e15) / (1e15 + 10), 7 / (1e15 + 10),
         (1e15 + 5) / (1e15 + 10)},
        {"bimatrix with 1e9", mat({{4, -1}, {-2, 1}}), mat({{-1, 2}, {1e9, -1}}), 0.25, (1e9 + 1) / (1e9 + 4), 0.25},
        {"bimatrix with 2^31 - 1", mat({{4, -1}, {-2, 1}}), mat({{-1, 2}, {2147483647, -1}}), 0.25,
         2147483648.0 / 2147483651.0, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool zero_sum = c.B.is(rt::Kind::None);
        const Value in = zero_sum ? dict({{"A", c.A}}) : dict({{"A", c.A}, {"B", c.B}});
        const Value r = zero_sum ? call(zero_sum_2x2, {c.A}).value() : call(mixed_nash_2x2, {c.A, c.B}).value();
        const auto check = zero_sum ? check_zero_sum_2x2 : check_mixed_nash_2x2;
        // Only the row payoff is compared in the bimatrix games; the column payoff is covered by
        // the check alone.
        const char* paid = zero_sum ? "value" : "row_payoff";
        EXPECT_LE(residual(checked(check, in, r)), 1e-12);
        EXPECT_NEAR(kit::Flt::of(kit::DictView(r).at(paid)).v, c.value_or_row_payoff, 1e-14);
        EXPECT_NEAR(kit::Flt::of(kit::DictView(r).at("p_row1")).v, c.p, 1e-16);
        EXPECT_NEAR(kit::Flt::of(kit::DictView(r).at("q_col1")).v, c.q, 1e-16);
        // An error of 1e-6 must still fail beside a payoff of 1e15. Measured against the largest
        // entry it would be only 1e-21 and pass, so the tolerance cannot simply grow with that
        // entry.
        EXPECT_GT(residual(checked(check, in, with(r, paid, fl(c.value_or_row_payoff + 1e-6)))), 1e-9);
    }
}

}  // namespace
}  // namespace qz::opt
