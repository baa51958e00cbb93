// Questions over the built-in model whose numbers are read whole or not at
// all: a number glued to letters or followed by a word of magnitude, after
// stacked signs, with digits grouped by spaces, with a doubled dot, beyond
// the double range or with more digits than a double keeps fills no input,
// in running text and in lists alike, and the note names it; the formula
// terms, words of time and ordinals around numbers read as before. One table, grouped by rule; each row says what the
// record must be: answered with these inputs and one of the answer's values,
// or a capability's page with these fills, an input left empty and a note.
#include <gtest/gtest.h>

#include "ask/ask.h"
#include "ask/tokens.h"
#include "ask_record_util.h"
#include "model.h"

namespace qz::opt {
namespace {

const AskCase kCases[] = {
    // Letters glued to a number: magnitudes, units and runaway exponents.
    {.question = "Jobs with processing times [7, 5, 4, 3, 3, 2] are scheduled on 2k identical machines. Find the "
                 "minimum makespan.",
     .outcome = "NEEDS_INPUT", .capability = "parallel_machine_makespan", .inputs = R"({"p": [7, 5, 4, 3, 3, 2]})",
     .unfilled = {"m"}, .notes = {"the number '2k' is not read"}},
    {.question = "Our print shop runs 10K identical presses; jobs take [7, 5, 4, 3, 3, 2] hours. Find the minimum "
                 "makespan.",
     .outcome = "NEEDS_INPUT", .capability = "parallel_machine_makespan", .inputs = R"({"p": [7, 5, 4, 3, 3, 2]})",
     .unfilled = {"m"}, .notes = {"the number '10K' is not read"}},
    {.question = "Jobs with processing times [7, 5, 4, 3, 3, 2] are scheduled on 30e-1x identical machines. Find the "
                 "minimum makespan.",
     .outcome = "NEEDS_INPUT", .capability = "parallel_machine_makespan", .inputs = R"({"p": [7, 5, 4, 3, 3, 2]})",
     .unfilled = {"m"}, .notes = {"the number '30e-1x' is not read"}},
    {.question = "Fixed costs are 5000, the price per unit is 25 and there is a variable cost of 15k per unit. What "
                 "is the break-even quantity?",
     .outcome = "NEEDS_INPUT", .capability = "break_even_point", .inputs = R"({"F_": 5000, "p": 25})",
     .unfilled = {"v"}, .notes = {"the number '15k' is not read"}},
    {.question = "Fixed costs are 1.5k, the price per unit is 25 and the variable cost per unit is 10. Find the "
                 "break-even quantity.",
     .outcome = "NEEDS_INPUT", .capability = "break_even_point", .inputs = R"({"p": 25, "v": 10})", .unfilled = {"F_"},
     .notes = {"the number '1.5k' is not read"}},
    {.question = "Fixed costs are 3M, the price per unit is 25 and the variable cost per unit is 10. Find the "
                 "break-even quantity.",
     .outcome = "NEEDS_INPUT", .capability = "break_even_point", .inputs = R"({"p": 25, "v": 10})", .unfilled = {"F_"},
     .notes = {"the number '3M' is not read"}},
    {.question = "Solve the knapsack problem with values [60, 100, 120], weights [10, 20, 30] and capacity 50kg.",
     .outcome = "NEEDS_INPUT", .capability = "knapsack_01",
     .inputs = R"({"values": [60, 100, 120], "weights": [10, 20, 30]})", .unfilled = {"capacity"},
     .notes = {"the number '50kg' is not read"}},
    {.question = "A firm has fixed costs of 3 million, a price per unit of 25 and a variable cost per unit of 10. "
                 "Find the break-even quantity.",
     .outcome = "NEEDS_INPUT", .capability = "break_even_point", .inputs = R"({"p": 25, "v": 10})", .unfilled = {"F_"},
     .notes = {"the number '3 million' is not read"}},
    {.question = "If demand is q = 1000 - 20k, what price maximizes revenue?", .outcome = "NEEDS_INPUT",
     .capability = "revenue_max_linear_demand", .inputs = "{}", .unfilled = {"beta"},
     .notes = {"the number '20k' is not read"}},
    {.question = "Find the minimum of f(x) = 2k^2 - 8k + 3.", .outcome = "NEEDS_INPUT",
     .capability = "quadratic_optimum", .unfilled = {"a"}, .notes = {"the number '2k' is not read"}},
    {.question = "A single-server queue has an arrival rate of 4 per minute and a mean service time of 10s. Find Lq.",
     .outcome = "NEEDS_INPUT", .capability = "mm1_queue", .inputs = R"({"lam": 4})", .unfilled = {"mu"},
     .notes = {"the number '10s' is not read"}},
    // ... while formula terms in x, y, z, p and q, words of time and
    // ordinals read as before.
    {.question = "If demand is q = 1000 - 20p, what price maximizes revenue?", .outcome = "SOLVED",
     .capability = "revenue_max_linear_demand", .inputs = R"({"alpha": 1000, "beta": 20})", .value_of = "price",
     .value = 25.0},
    {.question = "Find the minimum of f(x) = 2x^2 - 8x + 3.", .outcome = "SOLVED", .capability = "quadratic_optimum",
     .value_of = "f_opt", .value = -5.0},
    {.question = "Arrivals occur every 6min and service takes 4min on average at a single server. Find Lq.",
     .outcome = "NEEDS_INPUT", .capability = "mm1_queue", .inputs = "{}", .unfilled = {"lam"},
     .notes = {"6 min is a time, not a rate"}, .absent = {"the number"}},
    {.question = "Jobs with processing times [7, 5, 4, 3, 3, 2] are scheduled in the 2nd shift on 3 identical "
                 "machines. Find the minimum makespan.",
     .outcome = "SOLVED", .capability = "parallel_machine_makespan", .inputs = R"({"p": [7, 5, 4, 3, 3, 2], "m": 3})",
     .value_of = "makespan", .value = 9.0},
    {.question = "Jobs with processing times [7, 5, 4, 3, 3, 2] are scheduled on 2 identical machines for the 1st "
                 "time. Find the minimum makespan.",
     .outcome = "SOLVED", .capability = "parallel_machine_makespan", .inputs = R"({"p": [7, 5, 4, 3, 3, 2], "m": 2})",
     .value_of = "makespan", .value = 12.0},
    // Stacked signs.
    {.question = "Fixed costs of +-1000, a price per unit of 25 and a variable cost per unit of 10. What is the "
                 "break-even quantity?",
     .outcome = "NEEDS_INPUT", .capability = "break_even_point", .inputs = R"({"p": 25, "v": 10})", .unfilled = {"F_"},
     .notes = {"the number '+-1000' is not read"}},
    {.question = "An M/M/1 queue has an arrival rate of -+3 per hour and a service rate of 8 per hour. Find Lq.",
     .outcome = "NEEDS_INPUT", .capability = "mm1_queue", .inputs = R"({"mu": 8})", .unfilled = {"lam"},
     .notes = {"the number '-+3' is not read"}},
    {.question = "Find the EOQ for an annual demand of ---1200 units, an ordering cost of 50 per order and a holding "
                 "cost of 3 per unit per year.",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .unfilled = {"D"}, .notes = {"the number '---1200' is not read"}},
    // A digit group opening with "0" after a line break goes on writing the
    // number.
    {.question = "Demand is 12\n000 units per year. An order costs $100 and holding a unit costs $4 per year. Find "
                 "the EOQ.",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = R"({"S": 100, "H": 4})",
     .notes = {"the number '12 000' is not read"}},
    // A share of another number is worked out from both: neither is read.
    {.question = "Items worth 40, 30 and 50 weigh 5, 4 and 6 kg, and the knapsack takes \u00bd of 30 kg. What is the "
                 "best total value?",
     .outcome = "NEEDS_INPUT", .capability = "knapsack_01", .inputs = R"({"values": [40, 30, 50], "weights": [5, 4, 6]})",
     .notes = {"'\u00bd of 30 kg' is a share of another value"}},
    {.question = "Demand is 0.75 of the 1,600 units a year, ordering costs $40 and holding costs $2 per unit per year. "
                 "Find the EOQ.",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = R"({"S": 40, "H": 2})"},
    // Digits grouped by spaces.
    {.question = "Jobs with processing times [7, 5, 4, 3, 3, 2] are scheduled on 1 000 identical machines. Find the "
                 "minimum makespan.",
     .outcome = "NEEDS_INPUT", .capability = "parallel_machine_makespan", .inputs = R"({"p": [7, 5, 4, 3, 3, 2]})",
     .unfilled = {"m"}, .notes = {"the number '1 000' is not read"}},
    {.question = "Fixed costs are 12 345 678, the price per unit is 25 and the variable cost per unit is 10. Find the "
                 "break-even quantity.",
     .outcome = "NEEDS_INPUT", .capability = "break_even_point", .inputs = R"({"p": 25, "v": 10})", .unfilled = {"F_"},
     .notes = {"the number '12 345 678' is not read"}},
    {.question = "Find the EOQ for an annual demand of 12 000 units, an ordering cost of 50 per order and a holding "
                 "cost of 3 per unit per year.",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .unfilled = {"D"}, .notes = {"the number '12 000' is not read"}},
    // A doubled dot.
    {.question = "Jobs with processing times [7, 5, 4, 3, 3, 2] are scheduled on 3..5 identical machines. Find the "
                 "minimum makespan.",
     .outcome = "NEEDS_INPUT", .capability = "parallel_machine_makespan", .inputs = R"({"p": [7, 5, 4, 3, 3, 2]})",
     .unfilled = {"m"}, .notes = {"the number '3..5' is not read"}},
    {.question = "Fixed costs are 1001..5, the price per unit is 25 and the variable cost per unit is 10. Find the "
                 "break-even quantity.",
     .outcome = "NEEDS_INPUT", .capability = "break_even_point", .inputs = R"({"p": 25, "v": 10})", .unfilled = {"F_"},
     .notes = {"the number '1001..5' is not read"}},
    // Inside lists the whole list is not read, and the note names the
    // element; a run of numbers holding one is no list either.
    {.question = "Solve the knapsack problem with values [60, 100, 120], weights [10, 20, 30.000000000000000000001] "
                 "and capacity 50.",
     .outcome = "NEEDS_INPUT", .capability = "knapsack_01", .inputs = R"({"values": [60, 100, 120], "capacity": 50})",
     .unfilled = {"weights"},
     .notes = {"the number '30.000000000000000000001' has more digits than this program computes with (about 16 "
               "significant digits)"},
     .absent = {"not a list of numbers"}},
    {.question = "Solve the knapsack problem with values [60, 100, 376267253807700001], weights [10, 20, 30] and "
                 "capacity 50.",
     .outcome = "NEEDS_INPUT", .capability = "knapsack_01", .inputs = R"({"weights": [10, 20, 30], "capacity": 50})",
     .unfilled = {"values"}, .notes = {"the number '376267253807700001' has more digits"},
     .absent = {"not a list of numbers"}},
    {.question = "Solve the knapsack problem with values [60, 100, 120], weights [10, 20, 7..8] and capacity 50.",
     .outcome = "NEEDS_INPUT", .capability = "knapsack_01", .inputs = R"({"values": [60, 100, 120], "capacity": 50})",
     .unfilled = {"weights"}, .notes = {"the number '7..8' is not read"}, .absent = {"not a list of numbers"}},
    {.question = "Solve the knapsack problem with values (60, 100, 120), weights (10, 2 500, 30) and capacity 50.",
     .outcome = "NEEDS_INPUT", .capability = "knapsack_01", .inputs = R"({"values": [60, 100, 120], "capacity": 50})",
     .unfilled = {"weights"}, .notes = {"the number '2 500' is not read"}},
    {.question = "Jobs with processing times 7, 5, 1e5x, 3, 3, 2 are scheduled on 2 identical machines. Find the "
                 "minimum makespan.",
     .outcome = "NEEDS_INPUT", .capability = "parallel_machine_makespan", .inputs = R"({"m": 2})", .unfilled = {"p"},
     .notes = {"the number '1e5x' is not read"}},
    {.question = "Solve the knapsack problem with values [60, 100, 120], weights [10, 20, 30] and capacity 50.",
     .outcome = "SOLVED", .capability = "knapsack_01",
     .inputs = R"({"values": [60, 100, 120], "weights": [10, 20, 30], "capacity": 50})", .value_of = "max_value",
     .value = 220.0},
    // The ends of the double range, and 12 to 18 digits near 1e17.
    {.question = "Find the EOQ for an annual demand of 1e400 units, an ordering cost of 50 per order and a holding "
                 "cost of 3 per unit per year.",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .unfilled = {"D"},
     .notes = {"the number '1e400' is too large to read"}},
    {.question = "Find the EOQ for an annual demand of 1e300 units, an ordering cost of 50 per order and a holding "
                 "cost of 3 per unit per year.",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 1e300, "S": 50, "H": 3})", .value_of = "Q",
     .value = 5.773502691896258e150},
    {.question = "Find the EOQ for an annual demand of 1200 units, an ordering cost of 50 per order and a holding "
                 "cost of 1e-300 per unit per year.",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 1200, "S": 50, "H": 1e-300})", .value_of = "Q",
     .value = 3.4641016151377546e152},
    {.question = "Find the EOQ for an annual demand of 100000000000000001 units, an ordering cost of 50 per order and "
                 "a holding cost of 3 per unit per year.",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .unfilled = {"D"},
     .notes = {"the number '100000000000000001' has more digits"}},
    {.question = "Find the EOQ for an annual demand of 100000000000000000 units, an ordering cost of 50 per order and "
                 "a holding cost of 3 per unit per year.",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 1e17, "S": 50, "H": 3})", .value_of = "Q",
     .value = 1825741858.3505538},
    {.question = "Find the EOQ for an annual demand of 123456789012 units, an ordering cost of 50 per order and a "
                 "holding cost of 3 per unit per year.",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 123456789012, "S": 50, "H": 3})", .value_of = "Q",
     .value = 2028602.0557023992},
    // A number joined to the noun it sizes ("a 200-room hotel", "a 5-year-old machine") states no value;
    // joined to a unit of time or a counted noun it still does.
    {.question = "A 5-year-old machine costs 300 per order to set up; annual demand 1000 and holding cost 4 per unit "
                 "per year. Find the EOQ.",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 1000, "S": 300, "H": 4})", .value_of = "Q",
     .value = 387.2983346207417},
    {.question = "Our 200-room hotel sells rooms at a rack rate of €220 and a discounted rate of €140. Demand at the "
                 "rack rate averages 55 rooms per night with a standard deviation of 15. How many rooms should we "
                 "hold back for rack-rate guests?",
     .unfilled = {"capacity"}},
    // "100-kg" is a weight, not the polynomial 100 - k·g, and a list of weights is no polynomial's coefficients.
    {.question = "A 100-kg capacity truck: items weigh 40, 30, 50, 20 kg and are worth 60, 50, 70, 30. Maximise the "
                 "value carried.",
     .unfilled = {"coefficients"}},
    // Written in lower case: a matrix given to a list's symbol is no value of it, and a letter naming a site
    // before the verb that states its list is a label.
    {.question = "row player a = [[5, 1], [2, 4]], column player b = [[1, 4], [3, 2]]. mixed ne probabilities?",
     .unfilled = {"a", "b"}},
    {.question = "site a covers districts 1, 2 and 4 for 5; site b covers 2, 3 and 5 for 4; site c covers 4, 5 and 6 "
                 "for 6. which sites give full coverage at the lowest total cost?",
     .unfilled = {"costs"}},
    // A run of numbers is a list: a capability that takes none reads none of its numbers.
    {.question = "Customers arrive at 4, 6 and 8 per hour on three days; one server serves 10 per hour. Find Lq.",
     .unfilled = {"lam"}},
    {.question = "A 3-server bank has customers arriving at 20 per hour, each served at 8 per hour. Find Lq.",
     .outcome = "SOLVED", .capability = "mmc_queue", .inputs = R"({"lam": 20, "mu": 8, "c": 3})"},
    {.question = "The shop has a 2-week lead time, daily demand 40 units, and a safety stock of 100. Find the reorder "
                 "point.",
     .capability = "reorder_point", .inputs = R"({"L": 2})"},
    // Other forms of digit, marks glued inside a number, powers of ten and
    // letters of magnitude apart: the whole run is one unread number, quoted
    // as written, and no input takes its first part.
    {.question = "Calls arrive at 25\u00b2\u2044\u2083 per hour and are served at 30 per hour by one agent. What is "
                 "the average time in the system?",
     .outcome = "NEEDS_INPUT", .capability = "mm1_queue", .inputs = R"({"mu": 30})", .unfilled = {"lam"},
     .notes = {"the number '25\u00b2\u2044\u2083' is not read"}},
    {.question = "The selling price is 12, the variable cost is 6.27.e1 and fixed costs are 5000. Find the break-even "
                 "quantity.",
     .outcome = "NEEDS_INPUT", .unfilled = {"v"}, .notes = {"the number '6.27.e1' is not read"}},
    {.question = "The shop sells 4\u00d710\u00b3 lamps a year. Each order costs 30 and holding a lamp costs 2 a year. "
                 "Find the EOQ.",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .unfilled = {"D"}, .notes = {"the number '4\u00d710\u00b3' is not read"}},
    {.question = "Daily demand has a mean of 100 and a standard deviation of 8 k units; lead time is 4 days and the "
                 "service level is 95%. Find the reorder point.",
     .outcome = "NEEDS_INPUT", .capability = "reorder_point", .unfilled = {"sigma"}, .notes = {"the number '8 k' is not read"}},
    {.question = "Annual demand is 1\u034f000 units, ordering cost is 50 per order and holding cost is 2 per unit per "
                 "year. Find the EOQ.",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .unfilled = {"D"}},
    {.question = "A paper sells for 3\u2032020 and costs 1; unsold copies are worth 0. Demand is normal with mean 500 "
                 "and standard deviation 80. How many to order?",
     .outcome = "NEEDS_INPUT", .unfilled = {"p"}, .notes = {"the number '3\u2032020' is not read"}},
    {.question = "Customers arrive at 1~6 per hour and are served at 10 per hour by a single server. Find Lq.",
     .outcome = "NEEDS_INPUT", .capability = "mm1_queue", .unfilled = {"lam"}, .notes = {"the number '1~6' is not read"}},
    {.question = "The lead time is 2-1/2 days, daily demand has mean 100 and standard deviation 20 and the service "
                 "level is 95%. Find the reorder point.",
     .outcome = "NEEDS_INPUT", .capability = "reorder_point", .unfilled = {"L"}},
    // A range whose high end does not read whole: its low end is no value either.
    {.question = "Annual demand is about 5-6 thousand units, each order costs 80 and holding is 4 per unit-year. "
                 "What is the EOQ?",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .unfilled = {"D"}, .notes = {"'5-6 thousand' is a range"}},
    // A share per mille, a time with a colon, a point that may group
    // thousands, an ellipsis, a range of percentages, an exponent apart.
    {.question = "Daily demand 60 (\u03c3 10), lead time 4 days, service level 950\u2030. Reorder point?",
     .outcome = "NEEDS_INPUT", .unfilled = {"SL"}, .notes = {"the number '950\u2030' is not read"}},
    {.question = "A single-server M/G/1 queue: arrivals 3 per hour, mean service time 0:15 hours, sd 0.1 hours. Wq?",
     .outcome = "NEEDS_INPUT", .unfilled = {"ES"}, .notes = {"the number '0:15' is not read"}},
    // A time of day with a two-digit hour is the name of a moment, no value.
    {.question = "Sent 11:52. Between 08:00 and 10:30 customers arrive at 12 per hour; one clerk serves 15 per hour. "
                 "What is Lq?",
     .outcome = "SOLVED", .inputs = R"({"lam": 12, "mu": 15})"},
    {.question = "Annual demand: 3.000 units. Ordering: 25 per order. Holding: 1.5 a unit a year. EOQ?",
     .outcome = "NEEDS_INPUT", .unfilled = {"D"}, .notes = {"the number '3.000' is not read"}},
    {.question = "Note from our Rotterdam warehouse: annual demand is 12.500 rolls, ordering costs 45 and holding 1.8 "
                 "per roll per year. EOQ?",
     .outcome = "NEEDS_INPUT", .unfilled = {"D"}, .notes = {"the number '12.500' is not read"}},
    {.question = "A trunk group of 3 lines is offered 0.000\u20260001 erlangs. Blocking?", .outcome = "NEEDS_INPUT",
     .unfilled = {"A"}},
    {.question = "Daily demand 100 (\u03c3 20), lead time 3 days, service level 95%\u201396%. What reorder point?",
     .outcome = "NEEDS_INPUT", .unfilled = {"SL"}, .notes = {"the number '95%\u201396%' is not read"}},
    {.question = "Demand 1 E 300 units a year, order cost 5, holding cost 2. EOQ?", .outcome = "NEEDS_INPUT",
     .unfilled = {"D"}, .notes = {"the number '1 E 300' is not read"}},
    // A minus sign of another width is a minus sign: the capability refuses
    // the negative cost instead of reading its digits alone.
    {.question = "Find the EOQ for an annual demand of 1200 units, an ordering cost of 50 per order and a holding cost "
                 "of \ufe634 per unit per year.",
     .outcome = "INVALID_INPUT", .capability = "eoq", .inputs = R"({"D": 1200, "S": 50, "H": -4})"},
    // An item's code is a name: the question is answered without it.
    {.question = "Item #7731-204: annual demand 1200 units, ordering cost 50 per order, holding cost 3 per unit per "
                 "year. Find the EOQ.",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 1200, "S": 50, "H": 3})"},
};


TEST(AskNumbersWhole, Table) {
    for (const AskCase& c : kCases) check_record(ask::ask_question(model_pack(), c.question), c);
}

// Generated number forms inside worked questions: each stated value is
// written in forms that read whole (other digits, groups, a trailing ".0")
// and in forms glued to marks or digits of another writing. A form that reads
// whole reads its value; any other fills nothing from its digits. Either
// way no input holds a value the question did not state, and only a question
// whose every number reads whole is answered.
TEST(AskNumbersWhole, GeneratedFormsAreReadWholeOrNotAtAll) {
    struct Question {
        const char* text;  // "{}" marks the number that takes each form
        const char* symbol;
        double value;
        const char* inputs;  // the other inputs, as read without the form
    };
    const Question questions[] = {
        {"Find the EOQ for an annual demand of {} units, an ordering cost of 50 per order and a holding cost of 3 "
         "per unit per year.", "D", 1200, R"({"S": 50, "H": 3})"},
        {"Customers arrive at {} per hour and are served at 30 per hour by a single server. Find Lq.", "lam", 24,
         R"({"mu": 30})"},
        {"Fixed costs are 5000, the price per unit is {} and the variable cost per unit is 10. Find the break-even "
         "quantity.", "p", 25, R"({"F_": 5000, "v": 10})"},
        {"Daily demand averages 40 units with a standard deviation of {}, the lead time is 4 days and the service "
         "level is 95%. Find the reorder point.", "sigma", 16, R"({"d": 40, "L": 4, "SL": 0.95})"},
    };
    const std::vector<std::string> broken = {
        "{}\u00b2", "{}\u2032500", "{}~30", "{}^2", "{}\u00b75", "{}\u00b15", "{}.5.e1", "{} k", "{}k", "{} 000",
        "{}'000", "{}-1/2", "{}\u2044\u2083", "0.4 \u00d7 10^{}", "{} \u00d7 10\u00b2", "{} million", "{}OO",
        "1,2,0{}", "{}.000,5", "{}e400", "{}0000000000000001", "+-{}", "{}..5", "{}_0", "{}\u0301", "{}\u2030",
        "{}:30", "{}\u20265", "{} E 3", "{}%-96%", "\u00b1{}", "{}\u2212", "{}-", "{}.50-1/2", "{}-1", "{}/3",
        "{} 1/2 thousand", "{}\u00bd thousand", "{} \u00bd M"};
    for (const Question& q : questions) {
        std::string digits = json::double_repr(q.value);
        if (digits.ends_with(".0")) digits.resize(digits.size() - 2);
        const json::Value others = json::parse_json_text(q.inputs).value();
        auto place = [&](const std::string& form) {
            std::string text = q.text;
            std::string f = form;
            if (const size_t at = f.find("{}"); at != std::string::npos) f.replace(at, 2, digits);
            text.replace(text.find("{}"), 2, f);
            return text;
        };
        // Every input the record holds is one the question states.
        auto only_stated = [&](const json::Value& rec, const std::string& question, bool own_value) {
            const json::Value* inputs = rec.find("inputs");
            if (!inputs || !inputs->is_object()) return;
            for (const auto& [symbol, value] : inputs->members()) {
                if (symbol == q.symbol) {
                    EXPECT_TRUE(own_value && value.as_double() && *value.as_double() == q.value)
                        << question << ": " << symbol << " = " << json::write_json(value);
                    continue;
                }
                const json::Value* other = others.find(symbol);
                EXPECT_TRUE(other && same_value(*other, value)) << question << ": " << symbol;
            }
        };
        // The same digits in full-width and Arabic-Indic forms read whole too.
        std::u32string wide, arabic;
        for (char c : digits) {
            wide.push_back(0xFF10 + static_cast<char32_t>(c - '0'));
            arabic.push_back(0x0660 + static_cast<char32_t>(c - '0'));
        }
        for (const std::string& written : {digits, digits + ".0", ask::encode_utf8(wide), ask::encode_utf8(arabic)}) {
            std::string question = q.text;
            question.replace(question.find("{}"), 2, written);
            const json::Value rec = ask::ask_question(model_pack(), question);
            EXPECT_EQ(member(rec, "outcome"), "SOLVED") << question << ": " << member(rec, "message");
            only_stated(rec, question, true);
        }
        for (const std::string& form : broken) {
            const std::string question = place(form);
            const json::Value rec = ask::ask_question(model_pack(), question);
            EXPECT_NE(member(rec, "outcome"), "SOLVED") << question;
            only_stated(rec, question, false);
        }
    }
}

}  // namespace
}  // namespace qz::opt
