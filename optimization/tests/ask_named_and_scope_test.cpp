// Questions over the built-in model that ask for a result by its symbol or
// its meaning, and questions at the edge of the model: one table per rule,
// each row a question and the record it must give (answered with this
// value, a capability's page with these fills and this note, or outside the
// model with the capabilities offered).
#include <gtest/gtest.h>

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

// A result asked by its symbol (any case, Greek letters by name) or by its
// meaning is named, without a note; a symbol this capability has no output
// for keeps its note.
const AskCase kNamedResults[] = {
    {.question = "An M/M/1 queue has an arrival rate of 6 per hour and a service rate of 8 per hour. Find Wq.",
     .outcome = "SOLVED", .capability = "mm1_queue", .target = "Wq", .inputs = R"({"lam": 6, "mu": 8})",
     .value = 0.375},
    {.question = "An M/M/1 queue has an arrival rate of 6 per hour and a service rate of 8 per hour. What is rho?",
     .outcome = "SOLVED", .capability = "mm1_queue", .target = "rho", .inputs = R"({"lam": 6, "mu": 8})",
     .value = 0.75},
    {.question = "An M/M/1 queue has an arrival rate of 6 per hour and a service rate of 8 per hour. find WQ",
     .outcome = "SOLVED", .capability = "mm1_queue", .target = "Wq", .value = 0.375},
    {.question = "In an M/M/1 queue, lam = 4 and mu = 5. What is \u03c1?", .outcome = "SOLVED",
     .capability = "mm1_queue", .target = "rho", .inputs = R"({"lam": 4, "mu": 5})", .value = 0.8},
    {.question = "For a single-server queue with arrival rate 3 per minute and service rate 5 per minute, what is Lq?",
     .outcome = "SOLVED", .capability = "mm1_queue", .target = "Lq", .value = 0.9},
    // W, not Wq, though both meanings end with "time".
    {.question = "An M/M/1 queue has an arrival rate of 6 per hour and a service rate of 8 per hour. What is the mean "
                 "time in the system?",
     .outcome = "SOLVED", .capability = "mm1_queue", .target = "W", .value = 0.5},
    {.question = "A single-server queue has an arrival rate of 2 per minute and a service rate of 5 per minute. What "
                 "is the probability that the system is empty?",
     .outcome = "SOLVED", .capability = "mm1_queue", .target = "P0", .value = 0.6},
    {.question = "An M/M/2 queue has arrival rate 4 per hour and service rate 3 per hour. Find P0.",
     .outcome = "SOLVED", .capability = "mmc_queue", .target = "P0", .inputs = R"({"lam": 4, "mu": 3, "c": 2})",
     .value = 0.2},
    {.question = "An M/M/1/3 queue has arrival rate 2 per hour and service rate 3 per hour. Find P_block.",
     .outcome = "SOLVED", .capability = "mmck_finite_queue", .target = "P_block", .value = 8.0 / 65},
    {.question = "Fixed costs are 1000, the price is 25 per unit and the variable cost is 15 per unit. Find the "
                 "break-even point.",
     .outcome = "SOLVED", .capability = "break_even_point", .target = "quantity",
     .inputs = R"({"F_": 1000, "p": 25, "v": 15})", .value = 100.0},
    {.question = "A product sells for 25 per unit with a variable cost of 15 per unit and fixed costs of 1000. Find "
                 "the break-even point.",
     .outcome = "SOLVED", .capability = "break_even_point", .target = "quantity",
     .inputs = R"({"F_": 1000, "p": 25, "v": 15})", .absent = {"does not name a result"}, .value = 100.0},
    // The EOQ has no Lq: the symbol is not one of its results.
    {.question = "Annual demand is 1200 units, the ordering cost is 50 per order and the holding cost is 3 per unit "
                 "per year. Find Lq.",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .notes = {"the asked quantity is written as the symbol 'lq'"}},
    // The queue has no P_block either.
    {.question = "An M/M/1 queue has an arrival rate of 6 per hour and a service rate of 8 per hour. Find P_block.",
     .outcome = "NEEDS_INPUT", .capability = "mm1_queue",
     .notes = {"the question does not name a result this capability gives"}},
    // Notes quote the question as written ("2y <= 12") and name every
    // look-alike a missing word tells apart, once.
    {.question = "Maximize 3x + 6y subject to x <= 4, 2y <= 12, 3x + 2y <= 18, x, y >= 0.",
     .outcome = "NEEDS_INPUT", .capability = "lp_two_variable_graphical",
     .notes = {"'2y <= 12' is a bound", "which tells this capability from Integer linear program (branch and bound), "
                                        "Linear program (simplex method) and Shadow prices of a linear program"},
     .absent = {"'y <= 12'", "the the"}},
    // The question's formula must be the capability's: the factor 1/2 of
    // the quadratic form, the power each coefficient letter stands on.
    {.question = "Minimise 2 x\u1D40Qx + c\u1D40x with Q = [[3, 1], [1, 2]] and c = [-1, -5].", .outcome = "NEEDS_INPUT",
     .capability = "unconstrained_quadratic_min", .notes = {"with another factor than the 1/2"}},
    {.question = "Minimise x\u1D40Qx + c\u1D40x with Q = [[3, 1], [1, 2]] and c = [-1, -5].", .outcome = "NEEDS_INPUT",
     .capability = "unconstrained_quadratic_min", .notes = {"without the factor 1/2"}},
    {.question = "Minimise (1/2) x^T Q x + c^T x with Q = [[3, 1], [1, 2]] and c = [-1, -5].", .outcome = "SOLVED",
     .capability = "unconstrained_quadratic_min"},
    // Every capability whose matrix is the Hessian takes the factor 1/2.
    {.question = "Minimise (3/2) x^T Q x + c^T x with Q = [[4, 0], [0, 2]], c = [0, 0], A = [[1, 1]] and b = [6].",
     .outcome = "NEEDS_INPUT", .capability = "equality_constrained_qp", .notes = {"with another factor than the 1/2"}},
    {.question = "One steepest descent step with exact line search for f(x) = x\u1D40Qx + c\u1D40x, Q = [[4, 0], [0, "
                 "2]], c = [-1, 2], x0 = (1, 1).",
     .outcome = "NEEDS_INPUT", .capability = "steepest_descent_step", .notes = {"without the factor 1/2"}},
    {.question = "For g(u) = au^3 + bu + c with a = 1, b = -6, c = 4, find the minimum value of g.",
     .outcome = "NEEDS_INPUT", .capability = "quadratic_optimum", .notes = {"gives a another power"}},
    // A capability named by the initials of its name ("MST") is not given
    // up for a look-alike whose word ("weight") the question says.
    {.question = "MST weight? edges: P-Q 3, P-R 1, Q-R 7, Q-S 5, R-S 2, S-T 7, R-T 6", .outcome = "SOLVED",
     .capability = "minimum_spanning_tree"},
    // A probability asked in any wording: how likely, the odds, the chance.
    {.question = "Calls arrive at 5 an hour and each of 3 agents handles 2 an hour. How likely is it that a caller "
                 "waits?",
     .outcome = "SOLVED", .capability = "mmc_queue", .target = "P_wait"},
    {.question = "Calls arrive at 5 an hour and each of 3 agents handles 2 an hour. What are the odds that a caller "
                 "waits?",
     .outcome = "SOLVED", .capability = "mmc_queue", .target = "P_wait"},
    // "What's" asks as "what" does, and a pronoun in a contraction ends the
    // result asked ("the highest stock level we'd ever have on hand").
    {.question = "We sell 900 filters a year, a purchase order costs us $25, holding runs $3 per filter per year, and "
                 "each filter on backorder costs $12 a year. Under the best policy, what's the highest stock level "
                 "we'd ever have on hand?\n\nThanks,\nPriya",
     .outcome = "SOLVED", .capability = "eoq_planned_shortages", .target = "max_inventory"},
    // A rate of things per unit of time fills the one input that is such a
    // rate, whatever verb says it.
    {.question = "Hi all, we go through about 4,800 toner cartridges a year. Raising a purchase order costs us $75 and "
                 "keeping one cartridge on the shelf costs $1.50 a year. How many should we order each time?",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 4800, "S": 75, "H": 1.5})"},
    // A word of possibility after a goal says the optimum again.
    {.question = "Requirements by month are 60, 100, 30, 90 and 40 units. Setup cost $150, holding cost $1 per unit "
                 "per month. What is the lowest achievable total of setup and holding costs?",
     .outcome = "SOLVED", .capability = "wagner_whitin_lot_sizing", .target = "min_cost"},
};

TEST(AskNamedResults, Table) {
    for (const AskCase& c : kNamedResults) check_record(ask::ask_question(model_pack(), c.question), c);
}

// The verb that opens a capability's own worked questions is one of its
// words.
const AskCase kOpeningVerbs[] = {
    {.question = "Solve the knapsack problem with capacity 15, weights [3, 4, 5, 9] and values [4, 5, 6, 10].",
     .outcome = "SOLVED", .capability = "knapsack_01", .target = "max_value",
     .inputs = R"({"capacity": 15, "weights": [3, 4, 5, 9], "values": [4, 5, 6, 10]})",
     .absent = {"is not a word of this capability"}, .value = 16.0},
    {.question = "Solve the transportation problem with supply [20, 30], demand [25, 25] and costs [[4, 6], [5, 3]].",
     .outcome = "SOLVED", .capability = "transportation_problem", .target = "min_cost",
     .inputs = R"({"supply": [20, 30], "demand": [25, 25], "cost": [[4, 6], [5, 3]]})",
     .absent = {"is not a word of this capability"}, .value = 180.0},
    // Naming the capability asks for its primary result.
    {.question = "Rank the alternatives by TOPSIS with decision matrix [[7, 9], [8, 7]], weights [0.5, 0.5] and "
                 "criteria types [1, 1].",
     .outcome = "SOLVED", .capability = "topsis", .target = "best", .absent = {"is not a word of this capability"},
     .value = 1.0},
    // A verb of asking is no word of a quantity.
    {.question = "Apply Smith's rule to [3, 1, 4].", .outcome = "NEEDS_INPUT", .capability = "wspt_weighted_completion",
     .inputs = "{}", .absent = {"the asked 'apply' is not a word of this capability"}},
    // With no question verb and no '?', the sentence that opens with a goal verb asks, not the first sentence
    // (whose "jobs" had named the number of late jobs).
    {.question = "Four jobs have processing times 4, 2, 5 and 3 hours and due dates 6, 4, 12 and 8. Minimise the "
                 "maximum lateness.",
     .outcome = "SOLVED", .capability = "edd_max_lateness", .target = "max_lateness",
     .inputs = R"({"p": [4, 2, 5, 3], "d": [6, 4, 12, 8]})", .value = 2.0},
    {.question = "Jobs have processing times [4, 2, 5, 3] and due dates [6, 4, 12, 8]. Minimise the number of late "
                 "jobs.",
     .outcome = "SOLVED", .capability = "moore_hodgson_tardy_jobs", .target = "min_tardy_jobs", .value = 1.0},
    {.question = "Knapsack with capacity 50, weights [10, 20, 30] and values [60, 100, 120]. Maximise the total value.",
     .outcome = "SOLVED", .capability = "knapsack_01", .target = "max_value", .value = 220.0},
    // A goal verb inside the last sentence: held back, never answered with the number of late jobs.
    {.question = "Jobs have processing times [4, 2, 5, 3] and due dates [6, 4, 12, 8]. Sequence them to minimise total "
                 "completion time.",
     .outcome = "NEEDS_INPUT"},
    // In the first sentence the whole sentence asks.
    {.question = "Solve the assignment problem to maximize total profit with matrix [[9, 2, 7], [6, 4, 3], [5, 8, 1]].",
     .outcome = "SOLVED", .capability = "assignment_max_profit", .target = "max_value"},
};

TEST(AskOpeningVerbs, Table) {
    for (const AskCase& c : kOpeningVerbs) check_record(ask::ask_question(model_pack(), c.question), c);
}

// "Which list is which" only where two or more lists stay unplaced; one
// list alone is named with the inputs it could be.
const AskCase kUnplacedLists[] = {
    {.question = "Apply Smith's rule to [3, 1, 4].", .outcome = "NEEDS_INPUT", .capability = "wspt_weighted_completion",
     .inputs = "{}", .notes = {"the list [3, 1, 4] could be p or w, and the words before it do not say which"},
     .absent = {"which list is which"}},
    {.question = "Use Smith's rule on the jobs [3, 1, 4] and [2, 1, 3].", .outcome = "NEEDS_INPUT",
     .capability = "wspt_weighted_completion", .inputs = "{}", .notes = {"which list is which is not clear"}},
    {.question = "A knapsack holds 50 kg; the items have [10, 20, 30] and [60, 100, 120]. Find the maximum value.",
     .outcome = "NEEDS_INPUT", .capability = "knapsack_01", .inputs = R"({"capacity": 50})",
     .notes = {"which list is which is not clear"}},
};

TEST(AskUnplacedLists, Table) {
    for (const AskCase& c : kUnplacedLists) check_record(ask::ask_question(model_pack(), c.question), c);
}

// A question opens a page when a capability's own words appear, words of an
// input place its values, or it holds a formula a capability reads with a
// goal word or "subject to".
const AskCase kInScope[] = {
    // Values placed by their words but withheld for their units of time
    // still say what the question is about.
    {.question = "Trucks arrive at a loading dock at 3 per hour; unloading takes exactly 15 minutes per truck. Find "
                 "the average number of trucks waiting.",
     .outcome = "NEEDS_INPUT", .capability = "mg1_pollaczek_khinchine", .inputs = R"({"sd": 0})",
     .notes = {"the question gives the arrival rate as 3 per hour and the mean service time as 15 minutes"}},
    // A story that names no capability, whose lists its verbs place (items
    // "weigh" a weight, are "worth" a value): the knapsack opens with them;
    // "15 kg" is a weight, which the capacity does not take.
    {.question = "A hiker can carry 15 kg. Items weigh 3, 4, 5 and 9 kg and are worth 4, 5, 6 and 10. Which items "
                 "should she take to get the most value?",
     .outcome = "SOLVED", .capability = "knapsack_01",
     .inputs = R"({"values": [4, 5, 6, 10], "weights": [3, 4, 5, 9], "capacity": 15})"},
    // A capacity in a unit the weights are not written in is not read.
    {.question = "A hiker can carry 1.5 kg. Items weigh 300, 400, 500 and 900 grams and are worth 4, 5, 6 and 10. Which "
                 "items should she take to get the most value?",
     .outcome = "NEEDS_INPUT", .capability = "knapsack_01", .unfilled = {"capacity"}},
    {.question = "A hiker can carry 15 kg. Items weigh 3, 4, 5 and 9 pounds and are worth 4, 5, 6 and 10. Which "
                 "items should she take to get the most value?",
     .outcome = "NEEDS_INPUT", .capability = "knapsack_01", .unfilled = {"capacity"}},
    {.question = "Minimise 3x + 2y subject to x + y >= 4, x >= 1, y >= 0.", .outcome = "NEEDS_INPUT",
     .capability = "lp_two_variable_graphical", .inputs = R"({"sense": "minimize"})"},
    {.question = "Maximise 4x + 3y subject to 2x + y <= 10, x + 3y <= 15, x, y >= 0.", .outcome = "NEEDS_INPUT",
     .capability = "lp_two_variable_graphical", .inputs = R"({"sense": "maximize"})"},
    // A written polynomial is read term by term, its goal from any word of it.
    {.question = "Find the max of g(x) = -x^2 + 4x + 1.", .outcome = "SOLVED", .capability = "quadratic_optimum",
     .target = "f_opt", .inputs = R"({"a": -1, "b": 4, "c": 1, "goal": "maximum"})", .value = 5.0},
    {.question = "What is the lowest value of h(t) = t^2 - 6t + 11?", .outcome = "SOLVED",
     .capability = "quadratic_optimum", .target = "f_opt", .value = 2.0},
    {.question = "Find the greatest value of y = -2x^2 + 8x - 3.", .outcome = "SOLVED",
     .capability = "quadratic_optimum", .target = "f_opt", .value = 5.0},
    {.question = "Find the minimum of f(x, y) = x^2 + xy + y^2 - 3x.", .outcome = "SOLVED",
     .capability = "critical_point_two_variables", .target = "f_value",
     .inputs = R"({"a": 1, "b": 1, "c": 1, "d": -3, "e": 0, "f0": 0})", .value = -3.0},
    // The goal said against the kind of the critical point.
    {.question = "Find the minimum of f(x, y) = x^2 - y^2.", .outcome = "INVALID_INPUT",
     .capability = "critical_point_two_variables", .notes = {"saddle point, so the function has no minimum"}},
    {.question = "Find the minimum of f(x, y) = 3 - x^2 - y^2 + 2x.", .outcome = "INVALID_INPUT",
     .capability = "critical_point_two_variables", .notes = {"local maximum, so the function has no minimum"}},
    // A polynomial asked for no optimum is no question of this model.
    {.question = "Differentiate g(x) = 4x^2 - 3x + 2.", .outcome = "OUT_OF_SCOPE"},
    {.question = "Find the roots of f(x) = x^2 - 5x + 6.", .outcome = "OUT_OF_SCOPE"},
    {.question = "If demand is q = 500 - 5p, what price maximises revenue?", .outcome = "SOLVED",
     .capability = "revenue_max_linear_demand", .inputs = R"({"alpha": 500, "beta": 5})"},
    {.question = "Boxes of sizes 4, 8, 1, 4, 2 and 1 must be packed into bins of capacity 10. How many bins are "
                 "needed?",
     .outcome = "SOLVED", .capability = "bin_packing", .target = "min_bins",
     .inputs = R"({"sizes": [4, 8, 1, 4, 2, 1], "capacity": 10})", .value = 2.0},
    {.question = "A knapsack can hold 10 kg. Items weigh [5, 4, 6, 3] kg and are worth [10, 40, 30, 50]. Find the "
                 "maximum value.",
     .outcome = "SOLVED", .capability = "knapsack_01", .inputs = R"({"capacity": 10, "weights": [5, 4, 6, 3], "values": [10, 40, 30, 50]})"},
    {.question = "Jobs take 4, 8 and 15 minutes. In which order should they run to minimise the mean flow time?",
     .outcome = "SOLVED", .capability = "spt_mean_flow_time", .target = "sequence", .inputs = R"({"p": [4, 8, 15]})"},
    {.question = "What is the economic order quantity with annual demand 3 units?", .outcome = "NEEDS_INPUT",
     .capability = "eoq", .inputs = R"({"D": 3})"},
    {.question = "What value of x minimises x^2 - 4x + 7?", .outcome = "SOLVED", .capability = "quadratic_optimum",
     .target = "x_opt", .inputs = R"({"a": 1, "b": -4, "c": 7, "goal": "minimum"})", .value = 2.0},
    // Lists placed by the words of business that name their inputs.
    {.question = "What is the lowest cost to ship goods from 2 factories with supply [20, 30] to 2 shops with demand "
                 "[25, 25] and costs [[4, 6], [5, 3]]?",
     .outcome = "NEEDS_INPUT", .capability = "transportation_problem",
     .inputs = R"({"supply": [20, 30], "demand": [25, 25], "cost": [[4, 6], [5, 3]]})"},
};

TEST(AskInScope, Table) {
    for (const AskCase& c : kInScope) check_record(ask::ask_question(model_pack(), c.question), c);
}

// General words of goals and business alone never open a page; nor does a
// list no words place, nor a formula without a goal.
const AskCase kOutOfScope[] = {
    {.question = "Minimise the cost of my wedding.", .outcome = "OUT_OF_SCOPE", .inputs = "{}"},
    {.question = "What is the mean of 4, 8 and 15?", .outcome = "OUT_OF_SCOPE", .inputs = "{}"},
    {.question = "Work out the simple interest on $2,000 at 5% for 3 years.", .outcome = "OUT_OF_SCOPE",
     .inputs = "{}"},
    {.question = "Maximise my happiness.", .outcome = "OUT_OF_SCOPE", .inputs = "{}"},
    {.question = "What is the average of 3, 5 and 10?", .outcome = "OUT_OF_SCOPE", .inputs = "{}"},
    {.question = "What is the optimal temperature for tea?", .outcome = "OUT_OF_SCOPE", .inputs = "{}"},
    {.question = "Find the least common multiple of 4 and 6.", .outcome = "UNRECOGNIZED_FORMAT", .inputs = "{}"},
    {.question = "What is the total cost of 3 apples at $2 each?", .outcome = "OUT_OF_SCOPE", .inputs = "{}"},
    {.question = "Compute the compound interest on $500 at 4% for 2 years.", .outcome = "OUT_OF_SCOPE", .inputs = "{}"},
    {.question = "Which is the most popular colour?", .outcome = "OUT_OF_SCOPE", .inputs = "{}"},
    {.question = "What is the shortest day of the year?", .outcome = "OUT_OF_SCOPE", .inputs = "{}"},
    {.question = "Schedule my meetings for next week.", .outcome = "OUT_OF_SCOPE", .inputs = "{}"},
    {.question = "Differentiate f(x) = x^2 + 3x.", .outcome = "OUT_OF_SCOPE", .inputs = "{}"},
    {.question = "Find the minimum-cost way to plan my wedding.", .outcome = "OUT_OF_SCOPE", .inputs = "{}"},
    // No word of any capability: not even a search hit.
    {.question = "Optimise my morning routine.", .outcome = "UNRECOGNIZED_FORMAT", .inputs = "{}"},
};

TEST(AskOutOfScope, Table) {
    for (const AskCase& c : kOutOfScope) check_record(ask::ask_question(model_pack(), c.question), c);
}

// The capabilities offered outside the model share words of their names,
// keys or keywords with the question, never only words of an input's or a
// result's description.
const AskCase kOffers[] = {
    {.question = "What is the meaning of life?", .outcome = "OUT_OF_SCOPE", .offered = {{}}},
    {.question = "What is the mean of 4, 8 and 15?", .outcome = "OUT_OF_SCOPE",
     .offered = {{"ahp_geometric_mean", "spt_mean_flow_time"}}},
    {.question = "Minimise the cost of my wedding.", .outcome = "OUT_OF_SCOPE",
     .offered = {{"assignment_min_cost", "min_cost_flow", "set_cover", "transportation_problem"}}},
    {.question = "What is the shortest day of the year?", .outcome = "OUT_OF_SCOPE",
     .offered = {{"all_pairs_shortest_paths", "bellman_ford_shortest_path", "shortest_path", "spt_mean_flow_time"}}},
    {.question = "Differentiate f(x) = x^2 + 3x.", .outcome = "OUT_OF_SCOPE", .offered = {{}}},
    // Nothing placed, but the reading that ranked first is offered.
    {.question = "Trucks turn up at our loading dock at an average rate of 3 per hour, and a single crew unloads 5 "
                 "trucks per hour on average (Poisson arrivals, exponential unloading). How long does a truck "
                 "spend at the dock in total?",
     .outcome = "OUT_OF_SCOPE",
     .offered = {{"spt_mean_flow_time", "critical_path_method", "pert_project", "mm1_queue"}}},
};

TEST(AskOutOfScope, OffersCapabilitiesByTheirNames) {
    for (const AskCase& c : kOffers) check_record(ask::ask_question(model_pack(), c.question), c);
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
    const AskCase c = {
        .question = "A single-server queue has an arrival rate of 2 per min and a service rate of 3 per min. Find Lq.",
        .outcome = "SOLVED", .capability = "mm1_queue"};
    check_record(ask::ask_question(model_pack(), c.question), c);
}

}  // namespace
}  // namespace qz::opt
