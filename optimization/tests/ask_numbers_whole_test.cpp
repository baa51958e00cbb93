// Questions over the built-in model whose numbers are read whole or not at
// all: a number glued to letters or followed by a word of magnitude, after
// stacked signs, with digits grouped by spaces, with a doubled dot, beyond
// the double range or with more digits than a double keeps fills no input,
// in running text and in lists alike, and the note names it; the formula
// terms, words of time and ordinals around numbers read as before. One table, grouped by rule; each row says what the
// record must be: answered with these inputs and one of the answer's values,
// or a capability's page with these fills, an input left empty and a note.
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
    const char* outcome;     // SOLVED or NEEDS_INPUT
    const char* capability;
    const char* inputs;      // JSON object of every input read; "" to skip
    const char* unfilled;    // an input that must stay empty; "" for none
    const char* note;        // a text the message holds; "" for none
    const char* absent;      // a text the message must not hold; "" for none
    const char* value_name;  // an answer value to check; "" for none
    double value = 0;
};

const Case kCases[] = {
    // Letters glued to a number: magnitudes, units and runaway exponents.
    {"Jobs with processing times [7, 5, 4, 3, 3, 2] are scheduled on 2k identical machines. Find the minimum "
     "makespan.",
     "NEEDS_INPUT", "parallel_machine_makespan", R"({"p": [7, 5, 4, 3, 3, 2]})", "m", "the number '2k' is not read",
     "", ""},
    {"Our print shop runs 10K identical presses; jobs take [7, 5, 4, 3, 3, 2] hours. Find the minimum makespan.",
     "NEEDS_INPUT", "parallel_machine_makespan", R"({"p": [7, 5, 4, 3, 3, 2]})", "m",
     "the number '10K' is not read", "", ""},
    {"Jobs with processing times [7, 5, 4, 3, 3, 2] are scheduled on 30e-1x identical machines. Find the minimum "
     "makespan.",
     "NEEDS_INPUT", "parallel_machine_makespan", R"({"p": [7, 5, 4, 3, 3, 2]})", "m",
     "the number '30e-1x' is not read", "", ""},
    {"Fixed costs are 5000, the price per unit is 25 and there is a variable cost of 15k per unit. What is the "
     "break-even quantity?",
     "NEEDS_INPUT", "break_even_point", R"({"F_": 5000, "p": 25})", "v", "the number '15k' is not read", "", ""},
    {"Fixed costs are 1.5k, the price per unit is 25 and the variable cost per unit is 10. Find the break-even "
     "quantity.",
     "NEEDS_INPUT", "break_even_point", R"({"p": 25, "v": 10})", "F_", "the number '1.5k' is not read", "", ""},
    {"Fixed costs are 3M, the price per unit is 25 and the variable cost per unit is 10. Find the break-even "
     "quantity.",
     "NEEDS_INPUT", "break_even_point", R"({"p": 25, "v": 10})", "F_", "the number '3M' is not read", "", ""},
    {"Solve the knapsack problem with values [60, 100, 120], weights [10, 20, 30] and capacity 50kg.", "NEEDS_INPUT",
     "knapsack_01", R"({"values": [60, 100, 120], "weights": [10, 20, 30]})", "capacity",
     "the number '50kg' is not read", "", ""},
    {"A firm has fixed costs of 3 million, a price per unit of 25 and a variable cost per unit of 10. Find the "
     "break-even quantity.",
     "NEEDS_INPUT", "break_even_point", R"({"p": 25, "v": 10})", "F_", "the number '3 million' is not read", "", ""},
    {"If demand is q = 1000 - 20k, what price maximizes revenue?", "NEEDS_INPUT", "revenue_max_linear_demand", "{}",
     "beta", "the number '20k' is not read", "", ""},
    {"Find the minimum of f(x) = 2k^2 - 8k + 3.", "NEEDS_INPUT", "quadratic_optimum", "", "a",
     "the number '2k' is not read", "", ""},
    {"A single-server queue has an arrival rate of 4 per minute and a mean service time of 10s. Find Lq.",
     "NEEDS_INPUT", "mm1_queue", R"({"lam": 4})", "mu", "the number '10s' is not read", "", ""},
    // ... while formula terms in x, y, z, p and q, words of time and
    // ordinals read as before.
    {"If demand is q = 1000 - 20p, what price maximizes revenue?", "SOLVED", "revenue_max_linear_demand",
     R"({"alpha": 1000, "beta": 20})", "", "", "", "price", 25.0},
    {"Find the minimum of f(x) = 2x^2 - 8x + 3.", "SOLVED", "quadratic_optimum", "", "", "", "", "f_opt", -5.0},
    {"Arrivals occur every 6min and service takes 4min on average at a single server. Find Lq.", "NEEDS_INPUT",
     "mm1_queue", "{}", "lam", "6 min is a time, not a rate", "the number", ""},
    {"Jobs with processing times [7, 5, 4, 3, 3, 2] are scheduled in the 2nd shift on 3 identical machines. Find "
     "the minimum makespan.",
     "SOLVED", "parallel_machine_makespan", R"({"p": [7, 5, 4, 3, 3, 2], "m": 3})", "", "", "", "makespan", 9.0},
    {"Jobs with processing times [7, 5, 4, 3, 3, 2] are scheduled on 2 identical machines for the 1st time. Find "
     "the minimum makespan.",
     "SOLVED", "parallel_machine_makespan", R"({"p": [7, 5, 4, 3, 3, 2], "m": 2})", "", "", "", "makespan", 12.0},

    // Stacked signs.
    {"Fixed costs of +-1000, a price per unit of 25 and a variable cost per unit of 10. What is the break-even "
     "quantity?",
     "NEEDS_INPUT", "break_even_point", R"({"p": 25, "v": 10})", "F_", "the number '+-1000' is not read", "", ""},
    {"An M/M/1 queue has an arrival rate of -+3 per hour and a service rate of 8 per hour. Find Lq.", "NEEDS_INPUT",
     "mm1_queue", R"({"mu": 8})", "lam", "the number '-+3' is not read", "", ""},
    {"Find the EOQ for an annual demand of ---1200 units, an ordering cost of 50 per order and a holding cost of 3 "
     "per unit per year.",
     "NEEDS_INPUT", "eoq", "", "D", "the number '---1200' is not read", "", ""},

    // Digits grouped by spaces.
    {"Jobs with processing times [7, 5, 4, 3, 3, 2] are scheduled on 1 000 identical machines. Find the minimum "
     "makespan.",
     "NEEDS_INPUT", "parallel_machine_makespan", R"({"p": [7, 5, 4, 3, 3, 2]})", "m",
     "the number '1 000' is not read", "", ""},
    {"Fixed costs are 12 345 678, the price per unit is 25 and the variable cost per unit is 10. Find the "
     "break-even quantity.",
     "NEEDS_INPUT", "break_even_point", R"({"p": 25, "v": 10})", "F_", "the number '12 345 678' is not read", "",
     ""},
    {"Find the EOQ for an annual demand of 12 000 units, an ordering cost of 50 per order and a holding cost of 3 "
     "per unit per year.",
     "NEEDS_INPUT", "eoq", "", "D", "the number '12 000' is not read", "", ""},

    // A doubled dot.
    {"Jobs with processing times [7, 5, 4, 3, 3, 2] are scheduled on 3..5 identical machines. Find the minimum "
     "makespan.",
     "NEEDS_INPUT", "parallel_machine_makespan", R"({"p": [7, 5, 4, 3, 3, 2]})", "m",
     "the number '3..5' is not read", "", ""},
    {"Fixed costs are 1001..5, the price per unit is 25 and the variable cost per unit is 10. Find the break-even "
     "quantity.",
     "NEEDS_INPUT", "break_even_point", R"({"p": 25, "v": 10})", "F_", "the number '1001..5' is not read", "", ""},

    // Inside lists the whole list is not read, and the note names the
    // element; a run of numbers holding one is no list either.
    {"Solve the knapsack problem with values [60, 100, 120], weights [10, 20, 30.000000000000000000001] and "
     "capacity 50.",
     "NEEDS_INPUT", "knapsack_01", R"({"values": [60, 100, 120], "capacity": 50})", "weights",
     "the number '30.000000000000000000001' has more digits than this program computes with (about 16 significant "
     "digits)",
     "not a list of numbers", ""},
    {"Solve the knapsack problem with values [60, 100, 376267253807700001], weights [10, 20, 30] and capacity 50.",
     "NEEDS_INPUT", "knapsack_01", R"({"weights": [10, 20, 30], "capacity": 50})", "values",
     "the number '376267253807700001' has more digits", "not a list of numbers", ""},
    {"Solve the knapsack problem with values [60, 100, 120], weights [10, 20, 7..8] and capacity 50.", "NEEDS_INPUT",
     "knapsack_01", R"({"values": [60, 100, 120], "capacity": 50})", "weights", "the number '7..8' is not read",
     "not a list of numbers", ""},
    {"Solve the knapsack problem with values (60, 100, 120), weights (10, 2 500, 30) and capacity 50.",
     "NEEDS_INPUT", "knapsack_01", R"({"values": [60, 100, 120], "capacity": 50})", "weights",
     "the number '2 500' is not read", "", ""},
    {"Jobs with processing times 7, 5, 1e5x, 3, 3, 2 are scheduled on 2 identical machines. Find the minimum "
     "makespan.",
     "NEEDS_INPUT", "parallel_machine_makespan", R"({"m": 2})", "p", "the number '1e5x' is not read", "", ""},
    {"Solve the knapsack problem with values [60, 100, 120], weights [10, 20, 30] and capacity 50.", "SOLVED",
     "knapsack_01", R"({"values": [60, 100, 120], "weights": [10, 20, 30], "capacity": 50})", "", "", "",
     "max_value", 220.0},

    // The ends of the double range, and 12 to 18 digits near 1e17.
    {"Find the EOQ for an annual demand of 1e400 units, an ordering cost of 50 per order and a holding cost of 3 "
     "per unit per year.",
     "NEEDS_INPUT", "eoq", "", "D", "the number '1e400' is too large to read", "", ""},
    {"Find the EOQ for an annual demand of 1e300 units, an ordering cost of 50 per order and a holding cost of 3 "
     "per unit per year.",
     "SOLVED", "eoq", R"({"D": 1e300, "S": 50, "H": 3})", "", "", "", "Q", 5.773502691896258e150},
    {"Find the EOQ for an annual demand of 1200 units, an ordering cost of 50 per order and a holding cost of "
     "1e-300 per unit per year.",
     "SOLVED", "eoq", R"({"D": 1200, "S": 50, "H": 1e-300})", "", "", "", "Q", 3.4641016151377546e152},
    {"Find the EOQ for an annual demand of 100000000000000001 units, an ordering cost of 50 per order and a "
     "holding cost of 3 per unit per year.",
     "NEEDS_INPUT", "eoq", "", "D", "the number '100000000000000001' has more digits", "", ""},
    {"Find the EOQ for an annual demand of 100000000000000000 units, an ordering cost of 50 per order and a "
     "holding cost of 3 per unit per year.",
     "SOLVED", "eoq", R"({"D": 1e17, "S": 50, "H": 3})", "", "", "", "Q", 1825741858.3505538},
    {"Find the EOQ for an annual demand of 123456789012 units, an ordering cost of 50 per order and a holding cost "
     "of 3 per unit per year.",
     "SOLVED", "eoq", R"({"D": 123456789012, "S": 50, "H": 3})", "", "", "", "Q", 2028602.0557023992},
};


TEST(AskNumbersWhole, Table) {
    const core::Pack& pack = model_pack();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.question);
        const Value rec = ask::ask_question(pack, c.question);
        const std::string message = member(rec, "message");
        EXPECT_EQ(member(rec, "outcome"), c.outcome) << message;
        EXPECT_EQ(member(rec, "capability"), c.capability);
        const Value* got = rec.find("inputs");
        ASSERT_TRUE(got && got->is_object());
        if (*c.inputs) {
            auto parsed = json::parse_json_text(c.inputs);
            ASSERT_TRUE(parsed.ok()) << parsed.error();
            const Value expected = std::move(parsed).value();
            EXPECT_EQ(got->members().size(), expected.members().size()) << json::write_json(*got);
            for (const auto& [key, value] : expected.members()) {
                const Value* g = got->find(key);
                EXPECT_TRUE(g && same_value(*g, value)) << key << " in " << json::write_json(*got);
            }
        }
        if (*c.unfilled) {
            EXPECT_EQ(got->find(c.unfilled), nullptr) << c.unfilled << " in " << json::write_json(*got);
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
