// The pieces of the out-of-scope decision that stand alone: goal words in
// one spelling, "min" as a unit of time, and the shapes of formulas written
// in a question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/scope.h"
#include "ask/tokens.h"

namespace {

using namespace qz::ask;

TEST(AskScope, GoalWordsTakeOneSpelling) {
    struct Case {
        const char* in;
        const char* out;  // "" for a word that is no goal word
    } cases[] = {
        {"minimise", "minimize"},        {"minimizes", "minimize"},       {"minimised", "minimize"},
        {"minimising", "minimize"},      {"min", "minimize"},             {"maximising", "maximize"},
        {"max", "maximize"},             {"optimise", "optimize"},        {"optimizing", "optimize"},
        {"minimisation", "minimization"}, {"optimisations", "optimization"}, {"minimiser", "minimizer"},
        // Neighbours that are other words.
        {"minimum", ""}, {"maximal", ""}, {"optimal", ""}, {"minimise-", ""}, {"mins", ""}, {"minimisee", ""},
    };
    for (const auto& c : cases) {
        const auto got = goal_spelling(c.in);
        EXPECT_EQ(got.value_or(""), c.out) << c.in;
        if (*c.out) {
            EXPECT_EQ(normalise_word(c.in), c.out) << c.in;
        }
    }
}

TEST(AskScope, MinAfterANumberIsAUnitOfTime) {
    const Tokens t = tokenize_question("min cost with 4 min service, 3 per min and 2/min");
    std::vector<size_t> units;
    for (size_t i = 0; i < t.size(); ++i)
        if (is_time_min(t, i)) units.push_back(i);
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(t[units[0] - 1].text, "4");
    EXPECT_EQ(t[units[1] - 1].text, "per");
    EXPECT_EQ(t[units[2] - 1].text, "/");
}

TEST(AskScope, FormulaShapes) {
    const FormulaShape constraints{true, 0, 0};
    struct Case {
        const char* text;
        std::vector<FormulaShape> shapes;
    } cases[] = {
        {"Maximize 3x + 5y subject to x <= 4, 2y <= 12, x, y >= 0.", {{false, 2, 1}, constraints}},
        {"min 2x + 3y s.t. x + y >= 4", {{false, 2, 1}, constraints}},
        {"Minimise x + y subject to x + y \u2265 4.", {constraints}},
        {"Find the max of g(x) = -x^2 + 4x + 1.", {{false, 1, 2}}},
        {"What is the maximum value of y = -x^2 + 6x + 1?", {{false, 1, 2}}},
        {"classify the critical point of f(x, y) = 3x^2 + 2xy + y^2 - 4x", {{false, 2, 2}}},
        {"The demand is p = 100 - 2q and the cost is C = 300 + 20q.", {{false, 1, 1}}},
        {"f(t)=t^3 - t", {{false, 1, 3}}},
        // A polynomial alone: two variables, or a power.
        {"What value of x minimises x^2 - 4x + 7?", {{false, 1, 2}}},
        {"Maximise 3x + 5y.", {{false, 2, 1}}},
        // Not formulas: values given to symbols, words after "=", arithmetic,
        // a relation with no variable, "subject to" in prose, a bracket
        // that is no function's.
        {"Compute the EOQ when D = 2400, S = 75 and H = 4.", {}},
        {"Hessian Q = [[2, 0], [0, 2]] and c = [0, 0]", {}},
        {"x = cost of the item", {}},
        {"Solve 2x + 3 = 7.", {}},
        {"if 3 >= 2 then", {}},
        {"prices are subject to change", {}},
        {"the rate (x) = 4", {}},
        {"an M/M/1 queue", {}},
        {"the graph with edges A-B 3, B-C 4, A-C 9", {}},
        {"maximise 2x + 3", {}},
        {"an x-ray costs 2 + 3", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(formula_shapes(c.text), c.shapes) << c.text;
    // A question's tokens give the shapes of its text as written.
    EXPECT_EQ(question_formula_shapes(tokenize_question("Find the max of g(x) = -x^2 + 4x + 1.")),
              (std::vector<FormulaShape>{{false, 1, 2}}));
    EXPECT_EQ(question_formula_shapes(tokenize_question("min 2x + 3y s.t. x + y >= 4")),
              (std::vector<FormulaShape>{{false, 2, 1}, constraints}));
}

TEST(AskScope, GeneralWordsNameNothing) {
    for (const char* w : {"cost", "mean", "interest", "schedule", "optimal", "minimize", "least", "simple", "matrix"})
        EXPECT_TRUE(is_general_word(w)) << w;
    for (const char* w : {"knapsack", "queue", "bin", "eoq", "makespan", "server"})
        EXPECT_FALSE(is_general_word(w)) << w;
    EXPECT_EQ(goal_family("maximum").size(), goal_family("maximize").size());
    // A superlative belongs to its goal's family; other words to none.
    EXPECT_EQ(goal_family("most").size(), goal_family("maximize").size());
    EXPECT_EQ(goal_family("fewest").size(), goal_family("minimum").size());
    EXPECT_TRUE(goal_family("mostly").empty());
    EXPECT_TRUE(goal_family("cost").empty());
}

}  // namespace
