// Questions over the built-in model whose words rule a reading out or in:
// units of time, counts of servers, constant service, queue notation, the
// column player, notes that must be true, and questions that name nothing
// this model does. One table, grouped by rule; each row says what the
// record must be: answered with these inputs (and one of the answer's
// values), a capability's page with these fills and a note, or the closest
// capabilities.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "ask/ask.h"
#include "ask_record_util.h"
#include "json/json.h"
#include "model.h"

namespace qz::opt {
namespace {

using json::Value;

struct Case {
    const char* question;
    const char* outcome;     // SOLVED, NEEDS_INPUT, OUT_OF_SCOPE, ...; "" to skip
    const char* capability;  // "" when the record has none
    const char* inputs;      // JSON object of every input read; "" to skip
    const char* note;        // a text the message holds; "" for none
    const char* absent;      // a text the message must not hold; "" for none
    const char* value_name;  // an answer value to check; "" for none
    double value = 0;
};

const Case kCases[] = {
    // Several units of time: never answered; the values stated with a unit
    // fill nothing, and the note names each one.
    {"Daily demand averages 40 units with a standard deviation of 8 units, the lead time is 2 weeks and the "
     "service level is 95%. Find the reorder point.",
     "NEEDS_INPUT", "reorder_point", R"({"sigma": 8, "SL": 0.95})",
     "the question gives the average demand as 40 per day and the lead time as 2 weeks; state them in one unit", "",
     ""},
    {"A single-server queue has an arrival rate of 4 per minute and a service rate of 300 per hour. What is the "
     "mean number of customers waiting in the queue?",
     "NEEDS_INPUT", "mm1_queue", "{}",
     "the question gives the arrival rate as 4 per minute and the service rate as 300 per hour; state them in one "
     "unit",
     "", ""},
    {"A single-server queue has an arrival rate of 30 per hour and a service rate of 1 per minute. What is the "
     "mean number of customers waiting in the queue?",
     "NEEDS_INPUT", "mm1_queue", "{}", "30 per hour and the service rate as 1 per minute", "unstable", ""},
    {"A single-server queue has an arrival rate of 4 per hr and a service rate of 5 per min. Find Lq.", "NEEDS_INPUT",
     "mm1_queue", "{}", "the arrival rate as 4 per hr and the service rate as 5 per min", "", ""},
    {"A machine works 8 hours a day. Find the EOQ for an annual demand of 1200 units, an ordering cost of 50 per "
     "order and a holding cost of 3 per unit per year.",
     "NEEDS_INPUT", "eoq", R"({"S": 50})",
     "the question gives 8 hours, the demand as 1200 per year, the holding cost as 3 per unit per year and values "
     "per day; state them in one unit",
     "", ""},
    // A duration never fills a rate or a count.
    {"A single-server queue has an arrival rate of 4 per minute and a mean service time of 10 seconds. What is the "
     "mean number of customers waiting in the queue?",
     "NEEDS_INPUT", "mm1_queue", "{}", "10 seconds is a time, not a rate: mu is not read from it", "", ""},
    {"Arrivals occur every 6 minutes and service takes 4 minutes on average at a single server. Find Lq.",
     "NEEDS_INPUT", "mm1_queue", "{}", "6 minutes is a time, not a rate", "", ""},
    {"A machine breaks down every 5 hours on average and repair takes 30 minutes. Find the mean number of "
     "machines down.",
     "NEEDS_INPUT", "machine_repair_queue", "{}", "the question gives 5 hours and 30 minutes", "", ""},
    {"Jobs with processing times [3, 1, 4] minutes and due dates [4, 2, 9] hours. Find the minimum maximum "
     "lateness.",
     "NEEDS_INPUT", "edd_max_lateness", "{}",
     "the question gives the processing time as [3, 1, 4] minutes and the due date as [4, 2, 9] hours", "", ""},
    {"Jobs with processing times [7, 5, 4, 3, 3, 2] minutes are scheduled on 2 identical machines. Find the minimum "
     "makespan in hours.",
     "NEEDS_INPUT", "parallel_machine_makespan", R"({"m": 2})",
     "the processing time as [7, 5, 4, 3, 3, 2] minutes and values in hours", "", ""},
    // A question about a notion outside the model opens no page.
    {"A machine costs $10,000 and earns $3,000 a year for 5 years. Find the NPV at 8%.", "OUT_OF_SCOPE", "", "",
     "", "", ""},
    {"Jobs with processing times [7, 5, 4, 3, 3, 2] are scheduled on $2 identical machines. Find the minimum "
     "makespan.",
     "NEEDS_INPUT", "parallel_machine_makespan", R"({"p": [7, 5, 4, 3, 3, 2]})", "it needs: m", "", ""},
    // One unit of time reads as before.
    {"Weekly demand averages 40 units with a standard deviation of 8 units, the lead time is 3 weeks and the "
     "service level is 95%. Find the reorder point.",
     "SOLVED", "reorder_point", R"({"d": 40, "L": 3, "sigma": 8, "SL": 0.95})", "", "", "reorder_point",
     142.79176042315115},
    // Servers a single-server model does not take: the model of several
    // servers opens, with the count as its number of servers.
    {"A two-server queue has an arrival rate of 4 per minute and a service rate of 5 per minute. What is the mean "
     "number of customers waiting in the queue?",
     "SOLVED", "mmc_queue", R"({"lam": 4, "mu": 5, "c": 2})", "", "one server", "Lq", 16.0 / 105},
    {"A multi-server queue has an arrival rate of 4 per minute and a service rate of 5 per minute. Find the mean "
     "number waiting in the queue.",
     "NEEDS_INPUT", "mmc_queue", R"({"lam": 4, "mu": 5})", "it needs: c", "one server", ""},
    {"A queue with one clerk has an arrival rate of 2 per minute and a service rate of 3 per minute. What is the "
     "mean number in the system?",
     "SOLVED", "mm1_queue", R"({"lam": 2, "mu": 3})", "", "", "L", 2.0},
    {"A second server is added to a queue with arrival rate 4 per hour and service rate 5 per hour. Find Lq.",
     "SOLVED", "mmc_queue", R"({"lam": 4, "mu": 5, "c": 2})", "", "", "Lq", 16.0 / 105},
    // Constant service is not exponential service: the M/G/1 model opens,
    // its service time without spread; a service rate is no service time.
    {"A single-server queue has an arrival rate of 4 per minute and a service rate of 5 per minute with "
     "deterministic service times. What is the mean number of customers waiting in the queue?",
     "NEEDS_INPUT", "mg1_pollaczek_khinchine", R"({"lam": 4, "sd": 0})", "5 per minute is a rate: ES is not read",
     "", ""},
    {"A single-server queue has an arrival rate of 4 per minute and a service rate of 5 per minute. Service times "
     "are constant. What is the mean number of customers waiting in the queue?",
     "NEEDS_INPUT", "mg1_pollaczek_khinchine", R"({"lam": 4, "sd": 0})", "", "exponential", ""},
    // Queue notation names the model and gives its counts.
    {"An M/M/3 queue has arrival rate 2 per hour and service rate 3 per hour. Find Lq.", "SOLVED", "mmc_queue",
     R"({"lam": 2, "mu": 3, "c": 3})", "", "M/M/1", "Lq", 0.009291521486643436},
    {"An M/M/2/3 queue has arrival rate 3 per hour and service rate 1 per hour. Find the probability an arrival is "
     "lost.",
     "SOLVED", "mmck_finite_queue", R"({"lam": 3, "mu": 1, "c": 2, "K": 3})", "", "", "P_block", 27.0 / 4 / 15.25},
    {"An M/D/1 queue has an arrival rate of 0.5 per minute and a service rate of 1 per minute. Find Wq.",
     "NEEDS_INPUT", "mg1_pollaczek_khinchine", R"({"lam": 0.5, "sd": 0})", "it needs: ES", "", ""},
    {"Service is constant at 2 minutes per part and parts arrive at 0.4 per minute at a single machine. Find the "
     "mean number of parts waiting.",
     "SOLVED", "mg1_pollaczek_khinchine", R"({"lam": 0.4, "ES": 2, "sd": 0})", "", "", "Lq", 1.6},
    // How often an item may be taken: the unbounded knapsack opens.
    {"Solve the knapsack problem with values [60, 100, 120], weights [10, 20, 30] and capacity 50; items can be "
     "repeated.",
     "SOLVED", "knapsack_unbounded", R"({"values": [60, 100, 120], "weights": [10, 20, 30], "capacity": 50})",
     "", "at most once", "max_value", 300},
    {"Solve the knapsack problem with values [60, 100, 120], weights [10, 20, 30] and capacity 50; items cannot be "
     "repeated.",
     "SOLVED", "knapsack_01", "", "", "", "max_value", 220},
    // The column player's side of a game: the zero-sum capabilities, which
    // give the row player's value from the row player's payoffs, never open.
    {"Find the optimal value of the game to the column player with payoff matrix [[1, -1], [-1, 1]].", "NEEDS_INPUT",
     "mixed_nash_2x2", "", "", "", ""},
    {"Find the value of the game to the column player for the zero-sum game with payoff matrix [[3, -1], [-2, 4]].",
     "NEEDS_INPUT", "mixed_nash_2x2", "", "", "", ""},
    {"For the zero-sum game with payoff matrix [[4, 1], [2, 3]], find the optimal value of the game to player B.",
     "NEEDS_INPUT", "mixed_nash_2x2", "", "", "", ""},
    {"For the zero-sum game with payoffs to player B given by [[4, 1], [2, 3]], find the optimal value of the game.",
     "NEEDS_INPUT", "mixed_nash_2x2", R"({"B": [[4, 1], [2, 3]]})", "it needs: A", "", ""},
    {"For the zero-sum game with payoff matrix [[4, 1], [2, 3]], find the optimal value of the game.", "SOLVED",
     "zero_sum_game", R"({"A": [[4, 1], [2, 3]]})", "", "", "value", 2.5},
    // Notes are true.
    {"Find the shortest path from A to D in the undirected graph with edges [[\"A\", \"B\", 1], [\"B\", \"D\", 2]].",
     "NEEDS_INPUT", "shortest_path", "", "", "does not name a result", ""},
    {"Find the maximum flow from s to t in the network with edges [[\"s\", \"a\", 3], [\"a\", \"t\", 2]].",
     "NEEDS_INPUT", "max_flow", "", "", "does not name a result", ""},
    {"Find the minimum spanning tree of the graph with edges [[\"A\", \"B\", 1], [\"B\", \"C\", 2]].", "NEEDS_INPUT",
     "minimum_spanning_tree", "", "", "does not name a result", ""},
    {"Compute the EOQ when D = 2400 units per year, S = 75 per order and H = 4 per unit per year.", "SOLVED", "eoq",
     R"({"D": 2400, "S": 75, "H": 4})", "", "", "Q", 300.0},
    {"Compute the EPQ when D = 1000, P = 2000, S = 100 and H = 4.", "SOLVED", "epq_production_lot",
     R"({"D": 1000, "P": 2000, "S": 100, "H": 4})", "", "", "Q", 316.22776601683796},
    {"Find the EOQ for an annual demand of 3 units.", "NEEDS_INPUT", "eoq", R"({"D": 3})", "it needs: S, H",
     "the asked quantity", ""},
    // Questions that name nothing this model does.
    {"What is the meaning of life?", "OUT_OF_SCOPE", "", "{}", "", "", ""},
    {"Find the inverse of the matrix [[1, 2], [3, 4]].", "OUT_OF_SCOPE", "", "{}", "", "", ""},
    {"What is x?", "OUT_OF_SCOPE", "", "{}", "", "", ""},
};


// One row checked against the record of its question.
void check(const core::Pack& pack, const Case& c) {
    SCOPED_TRACE(c.question);
    const Value rec = ask::ask_question(pack, c.question);
    const std::string message = member(rec, "message");
    if (*c.outcome) {
        EXPECT_EQ(member(rec, "outcome"), c.outcome) << message;
    }
    if (*c.capability) {
        EXPECT_EQ(member(rec, "capability"), c.capability);
    }
    if (std::string(c.outcome) == "OUT_OF_SCOPE") {
        // The capabilities offered are those whose names or keywords the
        // question shares, none when it shares none.
        EXPECT_EQ(member(rec, "capability"), "");
        const Value* alternatives = rec.find("alternatives");
        ASSERT_TRUE(alternatives && alternatives->is_array());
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
    if (*c.value_name) {
        auto v = answer_value(rec, c.value_name);
        ASSERT_TRUE(v.has_value()) << c.value_name;
        EXPECT_NEAR(*v, c.value, 1e-12 * std::fabs(c.value)) << c.value_name;
    }
}

TEST(AskQuestionRules, Table) {
    for (const Case& c : kCases) check(model_pack(), c);
}

// A value fills only an input of its kind: money, a percentage (said of the
// input before it, or of the noun right after it), a time, a rate, or a
// plain number, which fits any input.
const Case kKindCases[] = {
    {"A caf\u00e9 uses 3,000 cups a year; an order costs $25 and keeping one cup for a year costs $0.10. Find the "
     "EOQ.",
     "SOLVED", "eoq", R"({"D": 3000, "S": 25, "H": 0.1})", "", "", "Q", 1224.744871391589},
    {"A bakery sells 5,200 loaves a year. Placing an order costs $30 and holding a loaf for a year costs $2. What is "
     "the economic order quantity?",
     "SOLVED", "eoq", R"({"D": 5200, "S": 30, "H": 2})", "", "", "Q", 394.96835316262997},
    {"Annual demand is 800 units, each order costs 40 and the yearly holding cost is 25% of the unit cost of 12. "
     "Find the EOQ.",
     "NEEDS_INPUT", "eoq", R"({"D": 800, "S": 40})",
     "H is given as 25% of the unit cost, which this reader does not work out", "", ""},
    {"A switchboard with 4 lines is offered 2 calls per minute, each lasting 3 minutes on average. Find the blocking "
     "probability.",
     "NEEDS_INPUT", "erlang_b", R"({"c": 4})", "2 calls per minute is a rate: A is not read from it", "", ""},
    {"The probability of running out during the lead time should be 2%. Average demand is 40 units per day with a "
     "standard deviation of 5 units and the lead time is 4 days. Find the reorder point.",
     "NEEDS_INPUT", "reorder_point", R"({"d": 40, "L": 4, "sigma": 5})", "it needs: SL", "", ""},
    {"The weekly demand has a mean of 50 units and a standard deviation of 10 units; the lead time is 2 weeks and a "
     "95% service level is required. Find the reorder point.",
     "SOLVED", "reorder_point", R"({"d": 50, "L": 2, "sigma": 10, "SL": 0.95})", "", "", "reorder_point",
     100 + 1.6448536269514715 * 10 * 1.4142135623730951},
    {"A product has fixed costs of $50,000, a variable cost of $15 per unit and sells for $25 per unit. Find the "
     "break-even quantity.",
     "SOLVED", "break_even_point", R"({"F_": 50000, "v": 15, "p": 25})", "", "", "quantity", 5000},
    {"Quantity discounts: annual demand 6000, ordering cost 49, holding cost 20% of the unit price, price breaks at "
     "[0, 1000, 2000] with prices [5, 4.8, 4.75]. Find the best order quantity.",
     "SOLVED", "eoq_quantity_discount",
     R"({"D": 6000, "S": 49, "i_rate": 0.2, "breaks": [0, 1000, 2000], "prices": [5, 4.8, 4.75]})", "", "", ""},
};

TEST(AskQuestionRules, ValuesFillOnlyInputsOfTheirKind) {
    for (const Case& c : kKindCases) check(model_pack(), c);
}

// An assignment fills an input only when its symbol stands alone ("c = 12",
// "lambda = 3" for lam); a matrix fills a matrix input only in the shape it
// takes.
const Case kAssignmentCases[] = {
    {"A queue with c = 2 servers has lam = 4 and mu = 3. Find Lq.", "NEEDS_INPUT", "mmc_queue",
     R"({"lam": 4, "mu": 3, "c": 2})", "", "", ""},
    {"An M/M/1 queue has lambda = 3 per hour and mu = 5 per hour. Find W.", "SOLVED", "mm1_queue",
     R"({"lam": 3, "mu": 5})", "", "", "W", 0.5},
    // "/hr" after a value is its unit of time, not a division.
    {"A 2-server queue: lambda=5/hr, mu=3/hr. Find Wq.", "SOLVED", "mmc_queue", R"({"lam": 5, "mu": 3, "c": 2})", "",
     "", "Wq", 25.0 / 33},
    // A plain word before ":" is a label, not another capability's symbol.
    {"Annual demand: 12000. Ordering cost: 40. Holding cost: 1.5. What is the EOQ?", "SOLVED", "eoq",
     R"({"D": 12000, "S": 40, "H": 1.5})", "", "", "Q", 800},
    {"The profit is p + c = 12 where c = 5. Find the EOQ for D = 100, S = 10, H = 2.", "NEEDS_INPUT", "eoq",
     R"({"D": 100, "S": 10, "H": 2})", "", "", ""},
    {"Maximize 3x + 2y subject to p + c = 12, x + y <= 4, x, y >= 0.", "NEEDS_INPUT", "", R"({"sense": "maximize"})",
     "", "", ""},
    {"Solve the zero-sum 2 x 2 game with payoff matrix [[3, -1, 2], [-2, 4, 1], [0, 1, -1]].", "NEEDS_INPUT",
     "zero_sum_game", R"({"A": [[3, -1, 2], [-2, 4, 1], [0, 1, -1]]})", "", "", ""},
};

TEST(AskQuestionRules, AssignmentsAreBareSymbolsAndMatricesKeepTheirShape) {
    for (const Case& c : kAssignmentCases) check(model_pack(), c);
}

// The words name the model, and its page opens with what was read: counts
// of servers in words or figures fill the number of servers, machines the
// number of machines, mechanics the number of repairers.
const Case kModelCases[] = {
    {"A ticket office has three clerks. Customers arrive at 50 per hour and each clerk serves 20 per hour. Find the "
     "probability that a customer has to wait.",
     "", "mmc_queue", R"({"lam": 50, "mu": 20, "c": 3})", "", "one server", ""},
    {"A clinic has four doctors; patients arrive at 12 per hour and each doctor sees 4 per hour. Find Lq.",
     "NEEDS_INPUT", "mmc_queue", R"({"lam": 12, "c": 4})", "", "", ""},
    {"Service is constant at 2 minutes per part and parts arrive at 0.4 per minute at a single machine. Find the "
     "mean number of parts waiting.",
     "", "mg1_pollaczek_khinchine", R"({"lam": 0.4, "ES": 2, "sd": 0})", "", "exponential", ""},
    {"There are 5 machines and 2 mechanics; each machine breaks down at a rate of 0.2 per hour and a mechanic "
     "repairs at a rate of 1 per hour. Find the mean number of machines down.",
     "SOLVED", "machine_repair_queue", R"({"N": 5, "lam": 0.2, "mu": 1, "c": 2})", "", "", "L", 0.8906691800188501},
    {"Eight machines are tended by two repairmen. Each machine fails at a rate of 0.1 per hour and each repairman "
     "repairs at 0.5 per hour. Find the mean number of machines down.",
     "SOLVED", "machine_repair_queue", R"({"N": 8, "lam": 0.1, "mu": 0.5, "c": 2})", "", "", "L", 1.6648007130236264},
    {"Three identical machines process jobs with times 4, 7, 2, 8, 5 and 3 hours. Find the minimum makespan.", "SOLVED",
     "parallel_machine_makespan", R"({"p": [4, 7, 2, 8, 5, 3], "m": 3})", "", "", "makespan", 10},
    {"Solve the 0/1 knapsack problem with values [60, 100, 120], weights [10, 20, 30] and capacity 50; two clerks "
     "pack it.",
     "", "knapsack_01", R"({"values": [60, 100, 120], "weights": [10, 20, 30], "capacity": 50})", "", "server", ""},
};

TEST(AskQuestionRules, TheModelTheWordsNameOpens) {
    for (const Case& c : kModelCases) check(model_pack(), c);
}

}  // namespace
}  // namespace qz::opt
