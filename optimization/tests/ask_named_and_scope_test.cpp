// Questions over the built-in model that ask for a result by its symbol or
// its meaning, and questions at the edge of the model: one table per rule,
// each row a question and the record it must give (answered with this
// value, a capability's page with these fills and this note, or outside the
// model with the capabilities offered).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ask/ask.h"
#include "ask_record_util.h"
#include "ask/search.h"
#include "json/json.h"
#include "model.h"

namespace qz::opt {
namespace {

using json::Value;

struct Case {
    const char* question;
    const char* outcome;     // SOLVED, NEEDS_INPUT, OUT_OF_SCOPE, ...
    const char* capability;  // "" to skip (and none for OUT_OF_SCOPE)
    const char* target;      // the record's target; "" to skip
    const char* inputs;      // JSON object of every input read; "" to skip
    const char* note;        // a text the message holds; "" for none
    const char* absent;      // a text the message must not hold; "" for none
    double value = NAN;      // the target's answered value; NaN to skip
};


std::vector<std::string> alternative_keys(const Value& rec) {
    std::vector<std::string> keys;
    if (const Value* alternatives = rec.find("alternatives"); alternatives && alternatives->is_array())
        for (const Value& a : alternatives->items()) keys.push_back(member(a, "capability"));
    return keys;
}

void check(const Case& c) {
    SCOPED_TRACE(c.question);
    const Value rec = ask::ask_question(model_pack(), c.question);
    const std::string message = member(rec, "message");
    EXPECT_EQ(member(rec, "outcome"), c.outcome) << message;
    if (*c.capability) {
        EXPECT_EQ(member(rec, "capability"), c.capability) << message;
    }
    if (std::string(c.outcome) == "OUT_OF_SCOPE") {
        EXPECT_TRUE(rec.find("capability") && rec.find("capability")->is_null());
    }
    if (*c.target) {
        EXPECT_EQ(member(rec, "target"), c.target) << message;
    }
    if (*c.inputs) {
        auto parsed = json::parse_json_text(c.inputs);
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        const Value expected = std::move(parsed).value();
        const Value* got = rec.find("inputs");
        ASSERT_TRUE(got && got->is_object());
        EXPECT_EQ(got->members().size(), expected.members().size()) << json::write_json(*got);
        for (const auto& [key, value] : expected.members()) {
            const Value* g = got->find(key);
            EXPECT_TRUE(g && same_value(*g, value)) << key << " in " << json::write_json(*got);
        }
    }
    if (*c.note) {
        EXPECT_NE(message.find(c.note), std::string::npos) << message;
    }
    if (*c.absent) {
        EXPECT_EQ(message.find(c.absent), std::string::npos) << message;
    }
    if (!std::isnan(c.value)) {
        auto v = answer_value(rec, c.target);
        ASSERT_TRUE(v.has_value()) << c.target;
        EXPECT_NEAR(*v, c.value, 1e-12 * std::fabs(c.value)) << c.target;
    }
}


// A result asked by its symbol (any case, Greek letters by name) or by its
// meaning is named, without a note; a symbol this capability has no output
// for keeps its note.
const Case kNamedResults[] = {
    {"An M/M/1 queue has an arrival rate of 6 per hour and a service rate of 8 per hour. Find Wq.", "SOLVED",
     "mm1_queue", "Wq", R"({"lam": 6, "mu": 8})", "", "", 0.375},
    {"An M/M/1 queue has an arrival rate of 6 per hour and a service rate of 8 per hour. What is rho?", "SOLVED",
     "mm1_queue", "rho", R"({"lam": 6, "mu": 8})", "", "", 0.75},
    {"An M/M/1 queue has an arrival rate of 6 per hour and a service rate of 8 per hour. find WQ", "SOLVED",
     "mm1_queue", "Wq", "", "", "", 0.375},
    {"In an M/M/1 queue, lam = 4 and mu = 5. What is \u03c1?", "SOLVED", "mm1_queue", "rho", R"({"lam": 4, "mu": 5})",
     "", "", 0.8},
    {"For a single-server queue with arrival rate 3 per minute and service rate 5 per minute, what is Lq?", "SOLVED",
     "mm1_queue", "Lq", "", "", "", 0.9},
    // W, not Wq, though both meanings end with "time".
    {"An M/M/1 queue has an arrival rate of 6 per hour and a service rate of 8 per hour. What is the mean time in "
     "the system?",
     "SOLVED", "mm1_queue", "W", "", "", "", 0.5},
    {"A single-server queue has an arrival rate of 2 per minute and a service rate of 5 per minute. What is the "
     "probability that the system is empty?",
     "SOLVED", "mm1_queue", "P0", "", "", "", 0.6},
    {"An M/M/2 queue has arrival rate 4 per hour and service rate 3 per hour. Find P0.", "SOLVED", "mmc_queue", "P0",
     R"({"lam": 4, "mu": 3, "c": 2})", "", "", 0.2},
    {"An M/M/1/3 queue has arrival rate 2 per hour and service rate 3 per hour. Find P_block.", "SOLVED",
     "mmck_finite_queue", "P_block", "", "", "", 8.0 / 65},
    {"Fixed costs are 1000, the price is 25 per unit and the variable cost is 15 per unit. Find the break-even "
     "point.",
     "SOLVED", "break_even_point", "quantity", R"({"F_": 1000, "p": 25, "v": 15})", "", "", 100.0},
    {"A product sells for 25 per unit with a variable cost of 15 per unit and fixed costs of 1000. Find the "
     "break-even point.",
     "SOLVED", "break_even_point", "quantity", R"({"F_": 1000, "p": 25, "v": 15})", "", "does not name a result",
     100.0},
    // The EOQ has no Lq: the symbol is not one of its results.
    {"Annual demand is 1200 units, the ordering cost is 50 per order and the holding cost is 3 per unit per year. "
     "Find Lq.",
     "NEEDS_INPUT", "eoq", "", "", "the asked quantity is written as the symbol 'lq'", "", NAN},
    // The queue has no P_block either.
    {"An M/M/1 queue has an arrival rate of 6 per hour and a service rate of 8 per hour. Find P_block.",
     "NEEDS_INPUT", "mm1_queue", "", "", "the question does not name a result this capability gives", "", NAN},
};

TEST(AskNamedResults, Table) {
    for (const Case& c : kNamedResults) check(c);
}

// The verb that opens a capability's own worked questions is one of its
// words.
const Case kOpeningVerbs[] = {
    {"Solve the knapsack problem with capacity 15, weights [3, 4, 5, 9] and values [4, 5, 6, 10].", "SOLVED",
     "knapsack_01", "max_value", R"({"capacity": 15, "weights": [3, 4, 5, 9], "values": [4, 5, 6, 10]})", "",
     "is not a word of this capability", 16},
    {"Solve the transportation problem with supply [20, 30], demand [25, 25] and costs [[4, 6], [5, 3]].",
     "SOLVED", "transportation_problem", "min_cost",
     R"({"supply": [20, 30], "demand": [25, 25], "cost": [[4, 6], [5, 3]]})", "", "is not a word of this capability",
     180.0},
    // Naming the capability asks for its primary result.
    {"Rank the alternatives by TOPSIS with decision matrix [[7, 9], [8, 7]], weights [0.5, 0.5] and criteria types "
     "[1, 1].",
     "SOLVED", "topsis", "best", "", "", "is not a word of this capability", 1.0},
    // A verb of asking is no word of a quantity.
    {"Apply Smith's rule to [3, 1, 4].", "NEEDS_INPUT", "wspt_weighted_completion", "", "{}", "",
     "the asked 'apply' is not a word of this capability", NAN},
};

TEST(AskOpeningVerbs, Table) {
    for (const Case& c : kOpeningVerbs) check(c);
}

// "Which list is which" only where two or more lists stay unplaced; one
// list alone is named with the inputs it could be.
const Case kUnplacedLists[] = {
    {"Apply Smith's rule to [3, 1, 4].", "NEEDS_INPUT", "wspt_weighted_completion", "", "{}",
     "the list [3, 1, 4] could be p or w, and the words before it do not say which", "which list is which", NAN},
    {"Use Smith's rule on the jobs [3, 1, 4] and [2, 1, 3].", "NEEDS_INPUT", "wspt_weighted_completion", "", "{}",
     "which list is which is not clear", "", NAN},
    {"A knapsack holds 50 kg; the items have [10, 20, 30] and [60, 100, 120]. Find the maximum value.", "NEEDS_INPUT",
     "knapsack_01", "", "{}", "which list is which is not clear", "", NAN},
};

TEST(AskUnplacedLists, Table) {
    for (const Case& c : kUnplacedLists) check(c);
}

// A question opens a page when a capability's own words appear, words of an
// input place its values, or it holds a formula a capability reads with a
// goal word or "subject to".
const Case kInScope[] = {
    // Values placed by their words but withheld for their units of time
    // still say what the question is about.
    {"Trucks arrive at a loading dock at 3 per hour; unloading takes exactly 15 minutes per truck. Find the average "
     "number of trucks waiting.",
     "NEEDS_INPUT", "mg1_pollaczek_khinchine", "", R"({"sd": 0})", "the question gives the arrival rate as 3 per hour and 15 minutes", "", NAN},
    // A story that names no capability, whose lists its verbs place (items
    // "weigh" a weight, are "worth" a value): the knapsack opens with them;
    // "15 kg" is a weight, which the capacity does not take.
    {"A hiker can carry 15 kg. Items weigh 3, 4, 5 and 9 kg and are worth 4, 5, 6 and 10. Which items should she "
     "take to get the most value?",
     "NEEDS_INPUT", "knapsack_01", "", R"({"values": [4, 5, 6, 10], "weights": [3, 4, 5, 9]})", "it needs: capacity",
     "", NAN},
    {"Minimise 3x + 2y subject to x + y >= 4, x >= 1, y >= 0.", "NEEDS_INPUT", "lp_two_variable_graphical", "",
     R"({"sense": "minimize"})", "", "", NAN},
    {"Maximise 4x + 3y subject to 2x + y <= 10, x + 3y <= 15, x, y >= 0.", "NEEDS_INPUT",
     "lp_two_variable_graphical", "", R"({"sense": "maximize"})", "", "", NAN},
    // A written polynomial is read term by term, its goal from any word of it.
    {"Find the max of g(x) = -x^2 + 4x + 1.", "SOLVED", "quadratic_optimum", "f_opt",
     R"({"a": -1, "b": 4, "c": 1, "goal": "maximum"})", "", "", 5.0},
    {"What is the lowest value of h(t) = t^2 - 6t + 11?", "SOLVED", "quadratic_optimum", "f_opt", "", "", "", 2.0},
    {"Find the greatest value of y = -2x^2 + 8x - 3.", "SOLVED", "quadratic_optimum", "f_opt", "", "", "", 5.0},
    {"Find the minimum of f(x, y) = x^2 + xy + y^2 - 3x.", "SOLVED", "critical_point_two_variables", "f_value",
     R"({"a": 1, "b": 1, "c": 1, "d": -3, "e": 0, "f0": 0})", "", "", -3.0},
    // The goal said against the kind of the critical point.
    {"Find the minimum of f(x, y) = x^2 - y^2.", "INVALID_INPUT", "critical_point_two_variables", "", "",
     "saddle point, so the function has no minimum", "", NAN},
    {"Find the minimum of f(x, y) = 3 - x^2 - y^2 + 2x.", "INVALID_INPUT", "critical_point_two_variables", "", "",
     "local maximum, so the function has no minimum", "", NAN},
    // A polynomial asked for no optimum is no question of this model.
    {"Differentiate g(x) = 4x^2 - 3x + 2.", "OUT_OF_SCOPE", "", "", "", "", "", NAN},
    {"Find the roots of f(x) = x^2 - 5x + 6.", "OUT_OF_SCOPE", "", "", "", "", "", NAN},
    {"If demand is q = 500 - 5p, what price maximises revenue?", "NEEDS_INPUT", "revenue_max_linear_demand", "", "{}",
     "", "", NAN},
    {"Boxes of sizes 4, 8, 1, 4, 2 and 1 must be packed into bins of capacity 10. How many bins are needed?",
     "SOLVED", "bin_packing", "min_bins", R"({"sizes": [4, 8, 1, 4, 2, 1], "capacity": 10})", "", "", 2.0},
    {"A knapsack can hold 10 kg. Items weigh [5, 4, 6, 3] kg and are worth [10, 40, 30, 50]. Find the maximum value.",
     "NEEDS_INPUT", "knapsack_01", "", "", "", "", NAN},
    {"Jobs take 4, 8 and 15 minutes. In which order should they run to minimise the mean flow time?", "SOLVED",
     "spt_mean_flow_time", "sequence", R"({"p": [4, 8, 15]})", "", "", NAN},
    {"What is the economic order quantity with annual demand 3 units?", "NEEDS_INPUT", "eoq", "", R"({"D": 3})", "",
     "", NAN},
    {"What value of x minimises x^2 - 4x + 7?", "SOLVED", "quadratic_optimum", "x_opt",
     R"({"a": 1, "b": -4, "c": 7, "goal": "minimum"})", "", "", 2.0},
    // Lists placed by the words of business that name their inputs.
    {"What is the lowest cost to ship goods from 2 factories with supply [20, 30] to 2 shops with demand [25, 25] "
     "and costs [[4, 6], [5, 3]]?",
     "NEEDS_INPUT", "transportation_problem", "", R"({"supply": [20, 30], "demand": [25, 25], "cost": [[4, 6], [5, 3]]})",
     "", "", NAN},
};

TEST(AskInScope, Table) {
    for (const Case& c : kInScope) check(c);
}

// General words of goals and business alone never open a page; nor does a
// list no words place, nor a formula without a goal.
const Case kOutOfScope[] = {
    {"Minimise the cost of my wedding.", "OUT_OF_SCOPE", "", "", "{}", "", "", NAN},
    {"What is the mean of 4, 8 and 15?", "OUT_OF_SCOPE", "", "", "{}", "", "", NAN},
    {"Work out the simple interest on $2,000 at 5% for 3 years.", "OUT_OF_SCOPE", "", "", "{}", "", "", NAN},
    {"Maximise my happiness.", "OUT_OF_SCOPE", "", "", "{}", "", "", NAN},
    {"What is the average of 3, 5 and 10?", "OUT_OF_SCOPE", "", "", "{}", "", "", NAN},
    {"What is the optimal temperature for tea?", "OUT_OF_SCOPE", "", "", "{}", "", "", NAN},
    {"Find the least common multiple of 4 and 6.", "UNRECOGNIZED_FORMAT", "", "", "{}", "", "", NAN},
    {"What is the total cost of 3 apples at $2 each?", "OUT_OF_SCOPE", "", "", "{}", "", "", NAN},
    {"Compute the compound interest on $500 at 4% for 2 years.", "OUT_OF_SCOPE", "", "", "{}", "", "", NAN},
    {"Which is the most popular colour?", "OUT_OF_SCOPE", "", "", "{}", "", "", NAN},
    {"What is the shortest day of the year?", "OUT_OF_SCOPE", "", "", "{}", "", "", NAN},
    {"Schedule my meetings for next week.", "OUT_OF_SCOPE", "", "", "{}", "", "", NAN},
    {"Differentiate f(x) = x^2 + 3x.", "OUT_OF_SCOPE", "", "", "{}", "", "", NAN},
    {"Find the minimum-cost way to plan my wedding.", "OUT_OF_SCOPE", "", "", "{}", "", "", NAN},
    // No word of any capability: not even a search hit.
    {"Optimise my morning routine.", "UNRECOGNIZED_FORMAT", "", "", "{}", "", "", NAN},
};

TEST(AskOutOfScope, Table) {
    for (const Case& c : kOutOfScope) check(c);
}

// The capabilities offered outside the model share words of their names,
// keys or keywords with the question, never only words of an input's or a
// result's description.
TEST(AskOutOfScope, OffersCapabilitiesByTheirNames) {
    struct Offer {
        const char* question;
        std::vector<std::string> offered;
    };
    const Offer offers[] = {
        {"What is the meaning of life?", {}},
        {"What is the mean of 4, 8 and 15?", {"ahp_geometric_mean", "spt_mean_flow_time"}},
        {"Minimise the cost of my wedding.", {"assignment_min_cost", "min_cost_flow", "set_cover", "transportation_problem"}},
        {"What is the shortest day of the year?",
         {"all_pairs_shortest_paths", "bellman_ford_shortest_path", "shortest_path", "spt_mean_flow_time"}},
        {"Differentiate f(x) = x^2 + 3x.", {}},
    };
    for (const Offer& o : offers) {
        const Value rec = ask::ask_question(model_pack(), o.question);
        EXPECT_EQ(member(rec, "outcome"), "OUT_OF_SCOPE") << o.question;
        EXPECT_EQ(alternative_keys(rec), o.offered) << o.question;
    }
}

// Goal words in every spelling read alike: the same record from the reader
// and the same scores from the capability search.
TEST(AskGoalSpellings, ReadAndSearchAlike) {
    const char* lp[] = {
        "Minimise 3x + 2y subject to x + y >= 4, x >= 1, y >= 0.",
        "Minimize 3x + 2y subject to x + y >= 4, x >= 1, y >= 0.",
        "min 3x + 2y s.t. x + y >= 4, x >= 1, y >= 0.",
    };
    const Value first = ask::ask_question(model_pack(), lp[0]);
    for (const char* q : lp) {
        const Value rec = ask::ask_question(model_pack(), q);
        EXPECT_EQ(member(rec, "outcome"), member(first, "outcome")) << q;
        EXPECT_EQ(member(rec, "capability"), member(first, "capability")) << q;
        EXPECT_EQ(json::write_json(*rec.find("inputs")), json::write_json(*first.find("inputs"))) << q;
    }
    const std::vector<std::vector<std::string>> groups = {
        {"Minimise cost ", "minimize cost ", "minimizing cost ", "min cost "},
        {"maximise revenue ", "Maximize revenue ", "maximising revenue ", "max revenue "},
    };
    for (const auto& group : groups)
        for (const auto& q : group)
            EXPECT_EQ(ask::search_capabilities(model_pack(), q, 5), ask::search_capabilities(model_pack(), group[0], 5))
                << q;
}

// "min" after a number is a unit of time: it fills no goal.
TEST(AskGoalSpellings, MinutesAreNoGoal) {
    const Value rec = ask::ask_question(
        model_pack(), "A single-server queue has an arrival rate of 2 per min and a service rate of 3 per min. Find Lq.");
    EXPECT_EQ(member(rec, "outcome"), "SOLVED") << member(rec, "message");
    EXPECT_EQ(member(rec, "capability"), "mm1_queue");
}

}  // namespace
}  // namespace qz::opt
