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
#include "json/json.h"
#include "model.h"

namespace qz::opt {
namespace {

using json::Value;

struct Case {
    const char* question;
    const char* outcome;     // SOLVED, NEEDS_INPUT, OUT_OF_SCOPE, ...
    const char* capability;  // "" when the record has none
    const char* inputs;      // JSON object of every input read; "" to skip
    const char* note;        // a text the message holds; "" for none
    const char* absent;      // a text the message must not hold; "" for none
    const char* value_name;  // an answer value to check; "" for none
    double value = 0;
};

const Case kCases[] = {
    // Several units of time: never answered, the values kept as written.
    {"Daily demand averages 40 units with a standard deviation of 8 units, the lead time is 2 weeks and the "
     "service level is 95%. Find the reorder point.",
     "NEEDS_INPUT", "reorder_point", R"({"d": 40, "L": 2, "sigma": 8, "SL": 0.95})",
     "the question gives values per day and in weeks; state them in one unit", "", ""},
    {"A single-server queue has an arrival rate of 4 per minute and a service rate of 300 per hour. What is the "
     "mean number of customers waiting in the queue?",
     "NEEDS_INPUT", "mm1_queue", R"({"lam": 4, "mu": 300})",
     "the question gives rates per minute and per hour; state them in one unit", "", ""},
    {"A single-server queue has an arrival rate of 30 per hour and a service rate of 1 per minute. What is the "
     "mean number of customers waiting in the queue?",
     "NEEDS_INPUT", "mm1_queue", R"({"lam": 30, "mu": 1})", "per hour and per minute", "unstable", ""},
    {"A single-server queue has an arrival rate of 4 per hr and a service rate of 5 per min. Find Lq.", "NEEDS_INPUT",
     "mm1_queue", R"({"lam": 4, "mu": 5})", "rates per hour and per minute", "", ""},
    {"A machine works 8 hours a day. Find the EOQ for an annual demand of 1200 units, an ordering cost of 50 per "
     "order and a holding cost of 3 per unit per year.",
     "NEEDS_INPUT", "eoq", "", "values in hours, per day and per year", "", ""},
    // A duration never fills a rate or a count.
    {"A single-server queue has an arrival rate of 4 per minute and a mean service time of 10 seconds. What is the "
     "mean number of customers waiting in the queue?",
     "NEEDS_INPUT", "mm1_queue", R"({"lam": 4})", "10 seconds is a time, not a rate: mu is not read from it", "", ""},
    {"Arrivals occur every 6 minutes and service takes 4 minutes on average at a single server. Find Lq.",
     "NEEDS_INPUT", "mm1_queue", "{}", "6 minutes is a time, not a rate", "", ""},
    {"A machine breaks down every 5 hours on average and repair takes 30 minutes. Find the mean number of "
     "machines down.",
     "NEEDS_INPUT", "machine_repair_queue", "{}", "in hours and in minutes", "", ""},
    {"Jobs with processing times [3, 1, 4] minutes and due dates [4, 2, 9] hours. Find the minimum maximum "
     "lateness.",
     "NEEDS_INPUT", "edd_max_lateness", R"({"p": [3, 1, 4], "d": [4, 2, 9]})", "values in minutes and in hours", "",
     ""},
    {"Jobs with processing times [7, 5, 4, 3, 3, 2] minutes are scheduled on 2 identical machines. Find the minimum "
     "makespan in hours.",
     "NEEDS_INPUT", "parallel_machine_makespan", "", "values in minutes and in hours", "", ""},
    // An amount of money never fills a count.
    {"A machine costs $10,000 and earns $3,000 a year for 5 years. Find the NPV at 8%.", "NEEDS_INPUT",
     "parallel_machine_makespan", "{}", "it needs: p, m", "", ""},
    {"Jobs with processing times [7, 5, 4, 3, 3, 2] are scheduled on $2 identical machines. Find the minimum "
     "makespan.",
     "NEEDS_INPUT", "parallel_machine_makespan", R"({"p": [7, 5, 4, 3, 3, 2]})", "it needs: m", "", ""},
    // One unit of time reads as before.
    {"Weekly demand averages 40 units with a standard deviation of 8 units, the lead time is 3 weeks and the "
     "service level is 95%. Find the reorder point.",
     "SOLVED", "reorder_point", R"({"d": 40, "L": 3, "sigma": 8, "SL": 0.95})", "", "", "reorder_point",
     142.79176042315115},
    // Servers the capability does not take.
    {"A two-server queue has an arrival rate of 4 per minute and a service rate of 5 per minute. What is the mean "
     "number of customers waiting in the queue?",
     "NEEDS_INPUT", "", "", "the question speaks of 2 servers, and this capability has one server", "", ""},
    {"A multi-server queue has an arrival rate of 4 per minute and a service rate of 5 per minute. Find the mean "
     "number waiting in the queue.",
     "NEEDS_INPUT", "", "", "the question speaks of several servers", "", ""},
    {"A queue with one clerk has an arrival rate of 2 per minute and a service rate of 3 per minute. What is the "
     "mean number in the system?",
     "SOLVED", "mm1_queue", R"({"lam": 2, "mu": 3})", "", "", "L", 2.0},
    {"A second server is added to a queue with arrival rate 4 per hour and service rate 5 per hour. Find Lq.",
     "NEEDS_INPUT", "mmc_queue", R"({"lam": 4, "mu": 5})", "it needs: c", "", ""},
    // Constant service is not exponential service.
    {"A single-server queue has an arrival rate of 4 per minute and a service rate of 5 per minute with "
     "deterministic service times. What is the mean number of customers waiting in the queue?",
     "NEEDS_INPUT", "mm1_queue", "", "the service time is constant", "", ""},
    {"A single-server queue has an arrival rate of 4 per minute and a service rate of 5 per minute. Service times "
     "are constant. What is the mean number of customers waiting in the queue?",
     "NEEDS_INPUT", "mm1_queue", "", "the service time is constant", "", ""},
    // Queue notation names the model and gives its counts.
    {"An M/M/3 queue has arrival rate 2 per hour and service rate 3 per hour. Find Lq.", "SOLVED", "mmc_queue",
     R"({"lam": 2, "mu": 3, "c": 3})", "", "M/M/1", "Lq", 0.009291521486643436},
    {"An M/M/2/3 queue has arrival rate 3 per hour and service rate 1 per hour. Find the probability an arrival is "
     "lost.",
     "SOLVED", "mmck_finite_queue", R"({"lam": 3, "mu": 1, "c": 2, "K": 3})", "", "", "P_block", 27.0 / 4 / 15.25},
    {"An M/D/1 queue has an arrival rate of 0.5 per minute and a service rate of 1 per minute. Find Wq.",
     "NEEDS_INPUT", "mg1_pollaczek_khinchine", R"({"lam": 0.5, "sd": 0})", "it needs: ES", "", ""},
    // How often an item may be taken.
    {"Solve the knapsack problem with values [60, 100, 120], weights [10, 20, 30] and capacity 50; items can be "
     "repeated.",
     "NEEDS_INPUT", "knapsack_01", "", "the question lets an item be taken more than once", "", ""},
    {"Solve the knapsack problem with values [60, 100, 120], weights [10, 20, 30] and capacity 50; items cannot be "
     "repeated.",
     "SOLVED", "knapsack_01", "", "", "", "max_value", 220},
    // The column player's side of a game.
    {"Find the optimal value of the game to the column player with payoff matrix [[1, -1], [-1, 1]].", "NEEDS_INPUT",
     "zero_sum_game", R"({"A": [[1, -1], [-1, 1]]})", "the column player's result", "", ""},
    {"Find the value of the game to the column player for the zero-sum game with payoff matrix [[3, -1], [-2, 4]].",
     "NEEDS_INPUT", "zero_sum_game", "", "the column player's result", "", ""},
    {"For the zero-sum game with payoff matrix [[4, 1], [2, 3]], find the optimal value of the game to player B.",
     "NEEDS_INPUT", "zero_sum_game", R"({"A": [[4, 1], [2, 3]]})", "the column player's result", "", ""},
    {"For the zero-sum game with payoffs to player B given by [[4, 1], [2, 3]], find the optimal value of the game.",
     "NEEDS_INPUT", "zero_sum_game", R"({"A": [[4, 1], [2, 3]]})",
     "the question gives payoffs to the column player, and this capability takes payoffs to the row player", "", ""},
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

std::string member(const Value& v, const char* key) {
    const Value* m = v.find(key);
    return m && m->is_string() ? m->str() : "";
}

bool same_value(const Value& a, const Value& b) {
    if (a.is_number() && b.is_number()) return a.as_double() && b.as_double() && *a.as_double() == *b.as_double();
    if (a.is_array() && b.is_array()) {
        if (a.items().size() != b.items().size()) return false;
        for (size_t i = 0; i < a.items().size(); ++i)
            if (!same_value(a.items()[i], b.items()[i])) return false;
        return true;
    }
    return a == b;
}

std::optional<double> answer_value(const Value& rec, const std::string& name) {
    const Value* answer = rec.find("answer");
    const Value* values = answer ? answer->find("values") : nullptr;
    if (!values || !values->is_array()) return std::nullopt;
    for (const Value& row : values->items())
        if (row.is_array() && row.items().size() >= 2 && row.items()[0].is_string() && row.items()[0].str() == name)
            return row.items()[1].as_double();
    return std::nullopt;
}

TEST(AskQuestionRules, Table) {
    const core::Pack& pack = model_pack();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.question);
        const Value rec = ask::ask_question(pack, c.question);
        const std::string message = member(rec, "message");
        EXPECT_EQ(member(rec, "outcome"), c.outcome) << message;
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
}

}  // namespace
}  // namespace qz::opt
