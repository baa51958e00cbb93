// Questions whose numbers and lists the reader must read as written or not
// at all: numbers written as names, in digit groups or in forms the reader
// cannot read whole; lists placed by the input named before them; learned
// value positions of documented forms; pasted zero-width characters. One
// table, grouped by rule; each row gives the outcome, the values read and a
// note the message must hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/ask.h"
#include "core/pack.h"
#include "json/json.h"

namespace {

using qz::json::Value;

// Capabilities shaped like the ones these questions are written for; a hook
// that answers every complete request.
const char* kDocument = R"doc({
 "model": "numbers-fixture", "version": "1",
 "kinds": {"number": {"dim": ["0"], "unit": "1"}},
 "relations": [],
 "procedures": [
  {"key": "knapsack", "name": "0/1 knapsack problem", "topic": "integer programming", "native": true,
   "primary": "profit", "keywords": ["knapsack", "0/1 knapsack"], "method": "dynamic programming",
   "inputs": [{"symbol": "values", "kind": "number", "type": "vector", "meaning": "value of each item"},
              {"symbol": "weights", "kind": "number", "type": "vector", "meaning": "weight of each item"},
              {"symbol": "capacity", "kind": "number", "meaning": "knapsack capacity"}],
   "outputs": [{"symbol": "profit", "kind": "number", "meaning": "knapsack profit"}]},
  {"key": "johnson", "name": "Johnson's rule (two-machine flow shop)", "topic": "scheduling", "native": true,
   "primary": "makespan", "keywords": ["johnson's rule", "flow shop"], "method": "Johnson",
   "inputs": [{"symbol": "a", "kind": "number", "type": "vector", "meaning": "processing time of each job on machine 1"},
              {"symbol": "b", "kind": "number", "type": "vector", "meaning": "processing time of each job on machine 2"}],
   "outputs": [{"symbol": "makespan", "kind": "number", "meaning": "makespan of the sequence"}]},
  {"key": "extrema", "name": "Absolute extrema of a polynomial on a closed interval", "topic": "calculus",
   "native": true, "primary": "max", "keywords": ["absolute extrema", "polynomial"], "method": "closed interval",
   "inputs": [{"symbol": "coefficients", "kind": "number", "type": "vector", "meaning": "polynomial coefficients, highest power first"},
              {"symbol": "lo", "kind": "number", "meaning": "left end of the interval"},
              {"symbol": "hi", "kind": "number", "meaning": "right end of the interval"}],
   "outputs": [{"symbol": "max", "kind": "number", "meaning": "absolute extrema"}]},
  {"key": "newsvendor", "name": "Newsvendor order quantity (discrete demand)", "topic": "inventory", "native": true,
   "primary": "q", "keywords": ["newsvendor"], "method": "critical ratio",
   "inputs": [{"symbol": "p", "kind": "number", "meaning": "selling price per unit"},
              {"symbol": "c", "kind": "number", "meaning": "cost per unit"},
              {"symbol": "demands", "kind": "number", "type": "vector", "meaning": "possible demand values"},
              {"symbol": "probs", "kind": "number", "type": "vector", "meaning": "probability of each demand value"}],
   "outputs": [{"symbol": "q", "kind": "number", "meaning": "newsvendor order quantity"}]},
  {"key": "eoq", "name": "Economic order quantity", "topic": "inventory", "native": true, "primary": "Q",
   "keywords": ["EOQ"], "method": "Q = sqrt(2 D S / H)",
   "inputs": [{"symbol": "D", "kind": "number", "meaning": "annual demand"},
              {"symbol": "S", "kind": "number", "meaning": "ordering cost per order"},
              {"symbol": "H", "kind": "number", "meaning": "holding cost per unit per year"}],
   "outputs": [{"symbol": "Q", "kind": "number", "meaning": "economic order quantity (EOQ)"}]},
  {"key": "breakeven", "name": "Break-even quantity", "topic": "costing", "native": true, "primary": "q",
   "keywords": ["break-even"], "method": "q = F / (p - v)",
   "inputs": [{"symbol": "F", "kind": "number", "meaning": "fixed costs"},
              {"symbol": "p", "kind": "number", "meaning": "price per unit"},
              {"symbol": "v", "kind": "number", "meaning": "variable cost per unit"}],
   "outputs": [{"symbol": "q", "kind": "number", "meaning": "break-even quantity"}]},
  {"key": "makespan", "name": "Makespan on identical parallel machines", "topic": "scheduling", "native": true,
   "primary": "Cmax", "keywords": ["parallel machines", "makespan"], "method": "LPT",
   "inputs": [{"symbol": "p", "kind": "number", "type": "vector", "meaning": "processing time of each job"},
              {"symbol": "m", "kind": "number", "type": "integer", "meaning": "number of identical machines"}],
   "outputs": [{"symbol": "Cmax", "kind": "number", "meaning": "makespan"}]},
  {"key": "service", "name": "Safety stock for a service level", "topic": "inventory", "native": true,
   "primary": "ss", "keywords": ["safety stock"], "method": "z sigma",
   "inputs": [{"symbol": "level", "kind": "number", "meaning": "cycle service level"},
              {"symbol": "sigma", "kind": "number", "meaning": "standard deviation of demand"}],
   "outputs": [{"symbol": "ss", "kind": "number", "meaning": "safety stock"}]}
 ],
 "forms": [
  {"q": "Find the EOQ for an annual demand of 1200 units, an ordering cost of 50 per order and a holding cost of 3 per unit per year.",
   "outcome": "SOLVED", "key": "eoq", "inputs": {"D": 1200, "S": 50, "H": 3},
   "checks": [{"q": "Find the EOQ for an annual demand of 1201 units, an ordering cost of 50 per order and a holding cost of 3 per unit per year.", "inputs": {"D": 1201, "S": 50, "H": 3}},
              {"q": "Find the EOQ for an annual demand of 1200 units, an ordering cost of 51 per order and a holding cost of 3 per unit per year.", "inputs": {"D": 1200, "S": 51, "H": 3}},
              {"q": "Find the EOQ for an annual demand of 1200 units, an ordering cost of 50 per order and a holding cost of 4 per unit per year.", "inputs": {"D": 1200, "S": 50, "H": 4}}]},
  {"q": "Find the makespan of jobs [4, 5, 6] on 2 identical parallel machines.",
   "outcome": "SOLVED", "key": "makespan", "inputs": {"p": [4, 5, 6], "m": 2},
   "checks": [{"q": "Find the makespan of jobs [4, 5, 6] on 3 identical parallel machines.", "inputs": {"p": [4, 5, 6], "m": 3}}]}
 ]
})doc";

const qz::core::Pack& pack() {
    static const qz::core::Pack p = [] {
        auto loaded = qz::core::load_distribution_text(kDocument);
        EXPECT_TRUE(loaded) << (loaded ? "" : loaded.error());
        qz::core::Pack out = std::move(*loaded);
        out.native_hook = [](std::string_view, const qz::core::InputMap&) {
            return qz::core::NativeOutcome::answered({{"Q", Value::number(int64_t{1})}}, 0.0);
        };
        return out;
    }();
    return p;
}

std::string member(const Value& v, const char* key) {
    const Value* m = v.find(key);
    return m && m->is_string() ? m->str() : "";
}

struct Row {
    const char* question;
    const char* outcome;   // "SOLVED" answered at once, "NEEDS_INPUT" a page
    const char* key;
    const char* inputs;    // the values read, as compact JSON
    const char* note;      // a text the message holds; "" for none
    const char* not_note;  // a text the message must not hold; "" for none
};

const Row kRows[] = {
    // Numbers joined by "/" with no space are a name, not values.
    {"Solve the 0/1 knapsack problem with values [60, 100, 120] and weights [10, 20, 30].", "NEEDS_INPUT",
     "knapsack", R"({"values":[60,100,120],"weights":[10,20,30]})", "it needs: capacity", ""},
    {"What is the knapsack profit of the 0/1 knapsack with values [60, 100, 120], weights [10, 20, 30] and capacity 50?",
     "SOLVED", "knapsack", R"({"values":[60,100,120],"weights":[10,20,30],"capacity":50.0})", "", "'/'"},

    // Digit groups read whole, never their first group alone.
    {"Fixed costs are $12,000, the price per unit is 25 and the variable cost per unit is 10. What is the break-even quantity?",
     "SOLVED", "breakeven", R"({"F":12000.0,"p":25.0,"v":10.0})", "", ""},
    {"Fixed costs are 1,200,000.50, the price per unit is 25 and the variable cost per unit is 10. What is the break-even quantity?",
     "SOLVED", "breakeven", R"({"F":1200000.5,"p":25.0,"v":10.0})", "", ""},
    {"Find the EOQ for an annual demand of 1,200 units, an ordering cost of 50 per order and a holding cost of 3 per unit per year.",
     "SOLVED", "eoq", R"({"D":1200,"S":50,"H":3})", "", ""},
    // Not digit groups: not read in part.
    {"Break-even quantity with fixed costs of 1,00, a price per unit of 25 and a variable cost per unit of 10?",
     "NEEDS_INPUT", "breakeven", R"({"p":25.0,"v":10.0})", "the number '1,00' is not read", ""},
    {"Break-even quantity with fixed costs of 2,5, a price per unit of 25 and a variable cost per unit of 10?",
     "NEEDS_INPUT", "breakeven", R"({"p":25.0,"v":10.0})", "the number '2,5' is not read", ""},

    // Numbers the reader cannot read whole are never read in part.
    {"Break-even quantity with fixed costs of 1_000, a price per unit of 20 and a variable cost per unit of 10?",
     "NEEDS_INPUT", "breakeven", R"({"p":20.0,"v":10.0})", "the number '1_000' is not read", ""},
    {"What is the makespan of jobs [4, 5, 6, 7] on 1_000 identical parallel machines?", "NEEDS_INPUT", "makespan",
     R"({"p":[4,5,6,7]})", "the number '1_000' is not read", ""},
    {"What is the makespan of jobs [4, 5, 6, 7] on 0x10 identical parallel machines?", "NEEDS_INPUT", "makespan",
     R"({"p":[4,5,6,7]})", "the number '0x10' is not read", ""},
    {"What is the makespan of jobs [4, 5, 6, 7] on 2x10 identical parallel machines?", "NEEDS_INPUT", "makespan",
     R"({"p":[4,5,6,7]})", "the number '2x10' is not read", ""},
    {"Break-even quantity with fixed costs of 1.000.000, a price per unit of 20 and a variable cost per unit of 10?",
     "NEEDS_INPUT", "breakeven", R"({"p":20.0,"v":10.0})", "the number '1.000.000' is not read", ""},
    // Below the double range: refused as too small, never read as 0.
    {"Find the EOQ for an annual demand of 1200 units, an ordering cost of 50 per order and a holding cost of 5e-400 per unit per year.",
     "NEEDS_INPUT", "eoq", R"({"D":1200.0,"S":50.0})", "the number '5e-400' is too small to read", ""},
    // More digits than a double keeps: not read as a neighbouring number.
    {"Find the EOQ for an annual demand of 1200 units, an ordering cost of 50 per order and a holding cost of 3.0000000000000000001 per unit per year.",
     "NEEDS_INPUT", "eoq", R"({"D":1200.0,"S":50.0})", "the number '3.0000000000000000001' has more digits", ""},
    // A subnormal number is in range and read as written.
    {"Find the EOQ for an annual demand of 1200 units, an ordering cost of 50 per order and a holding cost of 1e-310 per unit per year.",
     "SOLVED", "eoq", R"({"D":1200,"S":50,"H":1e-310})", "", ""},

    // Letters glued to a number, stacked signs, digits grouped by spaces and
    // a doubled dot: the number is not read at all, and the note names it.
    {"What is the makespan of jobs [4, 5, 6, 7] on 2k identical parallel machines?", "NEEDS_INPUT", "makespan",
     R"({"p":[4,5,6,7]})", "the number '2k' is not read", ""},
    {"Break-even quantity with fixed costs of 5000, a price per unit of 25 and a variable cost per unit of 15k?",
     "NEEDS_INPUT", "breakeven", R"({"F":5000.0,"p":25.0})", "the number '15k' is not read", ""},
    {"Break-even quantity with fixed costs of +-1000, a price per unit of 20 and a variable cost per unit of 10?",
     "NEEDS_INPUT", "breakeven", R"({"p":20.0,"v":10.0})", "the number '+-1000' is not read", ""},
    {"Break-even quantity with fixed costs of 1 000, a price per unit of 20 and a variable cost per unit of 10?",
     "NEEDS_INPUT", "breakeven", R"({"p":20.0,"v":10.0})", "the number '1 000' is not read", ""},
    {"Break-even quantity with fixed costs of 1000, a price per unit of 3..5 and a variable cost per unit of 1?",
     "NEEDS_INPUT", "breakeven", R"({"F":1000.0,"v":1.0})", "the number '3..5' is not read", ""},
    // Beyond the double range: refused as too large, never read as infinite.
    {"Find the EOQ for an annual demand of 1e400 units, an ordering cost of 50 per order and a holding cost of 3 per unit per year.",
     "NEEDS_INPUT", "eoq", R"({"S":50.0,"H":3.0})", "the number '1e400' is too large to read", ""},
    // Inside a list, such a number keeps the whole list from being read, and
    // the note names it; so does a number with more digits than a double keeps.
    {"What is the knapsack profit with values [60, 100, 120], weights [10, 20, 30.000000000000000000001] and capacity 50?",
     "NEEDS_INPUT", "knapsack", R"({"values":[60,100,120],"capacity":50.0})",
     "the number '30.000000000000000000001' has more digits than this program computes with", "not a list of numbers"},
    {"What is the knapsack profit with values [60, 100, 1.5k], weights [10, 20, 30] and capacity 50?", "NEEDS_INPUT",
     "knapsack", R"({"weights":[10,20,30],"capacity":50.0})", "the number '1.5k' is not read", "not a list of numbers"},
    {"What is the knapsack profit with values (60, 100, 1.5k), weights (10, 20, 30) and capacity 50?", "NEEDS_INPUT",
     "knapsack", R"({"weights":[10,20,30],"capacity":50.0})", "the number '1.5k' is not read", ""},
    // A run of numbers holding one is no list, neither whole nor in part.
    {"What is the makespan of jobs 4, 5, 2k, 7, 3, 3 on 2 identical parallel machines?", "NEEDS_INPUT", "makespan",
     R"({"m":2})", "the number '2k' is not read", ""},
    // An ordinal is a word, not a stated value.
    {"What is the makespan of jobs [4, 5, 6] in the 2nd shift on 3 identical parallel machines?", "SOLVED",
     "makespan", R"({"p":[4,5,6],"m":3})", "", ""},

    // "95 percent" reads like "95%".
    {"With a cycle service level of 95 percent and a standard deviation of demand of 20, what is the safety stock?",
     "SOLVED", "service", R"({"level":0.95,"sigma":20.0})", "", ""},

    // Lists go where the input named before them says.
    {"What is the knapsack profit with weights [10, 20, 30], values [60, 100, 120] and capacity 50?", "SOLVED",
     "knapsack", R"({"values":[60,100,120],"weights":[10,20,30],"capacity":50.0})", "",
     "which list is which"},
    {"Apply Johnson's rule with machine 2 times [3, 4, 2] and machine 1 times [5, 1, 6]; what is the makespan?",
     "SOLVED", "johnson", R"({"a":[5,1,6],"b":[3,4,2]})", "", "which list is which"},
    {"Knapsack profit for the weights of the items [1, 2, 3], their values [6, 10, 12] and capacity 5?", "SOLVED",
     "knapsack", R"({"values":[6,10,12],"weights":[1,2,3],"capacity":5.0})", "", "which list is which"},
    // A stop word that is an input's name still names it; a word further
    // back ("knapsack", also in "knapsack capacity") does not name the list.
    {"Knapsack profit with values [60, 100, 120], weights [10, 20, 30] and capacity 50?", "SOLVED", "knapsack",
     R"({"values":[60,100,120],"weights":[10,20,30],"capacity":50.0})", "", "which list is which"},
    // A list named for what no list input takes fills none.
    // An interval after "on" or "interval" gives the ends of a range.
    {"Find the absolute extrema of the polynomial with coefficients [1, 0, -3, 0] on the interval [0, 5].",
     "SOLVED", "extrema", R"({"coefficients":[1,0,-3,0],"lo":0.0,"hi":5.0})", "", ""},
    {"Find the absolute extrema of the polynomial x^3 - 3x on [-2, 2].", "SOLVED", "extrema",
     R"({"coefficients":[1.0,0.0,-3.0,0.0],"lo":-2.0,"hi":2.0})", "", ""},
    // A single list after "probabilities" never fills the demands.
    {"The selling price is 10, the cost is 4 and the probabilities are [0.2, 0.5, 0.3]. What is the newsvendor order quantity?",
     "NEEDS_INPUT", "newsvendor", R"({"p":10.0,"c":4.0,"probs":[0.2,0.5,0.3]})", "it needs: demands", ""},
    // Words that do not decide: the lists stay unplaced with a note.
    {"Apply Johnson's rule to the jobs [3, 4, 2] and [5, 1, 6]; what is the makespan?", "NEEDS_INPUT", "johnson",
     R"({})", "which list is which is not clear", ""},

    // A learned position takes every number its input takes.
    {"Find the EOQ for an annual demand of 1200 units, an ordering cost of 50 per order and a holding cost of 3.5 per unit per year.",
     "SOLVED", "eoq", R"({"D":1200,"S":50,"H":3.5})", "", ""},
    {"Find the EOQ for an annual demand of 1200.75 units, an ordering cost of 50 per order and a holding cost of 3 per unit per year.",
     "SOLVED", "eoq", R"({"D":1200.75,"S":50,"H":3})", "", ""},
    {"Find the makespan of jobs [4, 5, 6] on 12,000 identical parallel machines.", "SOLVED", "makespan",
     R"({"p":[4,5,6],"m":12000})", "", ""},
    // An integer input still takes whole numbers only.
    {"Find the makespan of jobs [4, 5, 6] on 2.5 identical parallel machines.", "NEEDS_INPUT", "makespan",
     R"({"p":[4,5,6]})", "it needs: m", ""},

    // Pasted invisible characters do not change the reading.
    {"\ufeffFind the EOQ for an annual demand of 1200 units, an ordering cost of 50 per order and a holding cost of 3 per unit per year.",
     "SOLVED", "eoq", R"({"D":1200,"S":50,"H":3})", "", ""},
    {"Find the EOQ for an annual demand of 12\u200b00 units, an ordering cost of 50 per order and a holding cost of 3 per unit\u200d per year.",
     "SOLVED", "eoq", R"({"D":1200,"S":50,"H":3})", "", ""},
    // So do the other format characters and the object replacement.
    {"Find the EOQ for an annual demand of 1200 units, an or\u00adder\u00ading cost of 50\ufffc per order and a holding cost of 3 per unit per \u200eyear.",
     "SOLVED", "eoq", R"({"D":1200,"S":50,"H":3})", "", ""},
};

TEST(AskQuestionNumbers, EachQuestionReadsAsWrittenOrNotAtAll) {
    for (const Row& row : kRows) {
        const Value rec = qz::ask::ask_question(pack(), row.question);
        const std::string message = member(rec, "message");
        EXPECT_EQ(member(rec, "outcome"), row.outcome) << row.question << "\n" << message;
        EXPECT_EQ(member(rec, "capability"), row.key) << row.question;
        const Value* inputs = rec.find("inputs");
        EXPECT_EQ(inputs ? qz::json::write_json(*inputs) : "", row.inputs) << row.question << "\n" << message;
        if (*row.note) {
            EXPECT_NE(message.find(row.note), std::string::npos) << row.question << "\n" << message;
        }
        if (*row.not_note) {
            EXPECT_EQ(message.find(row.not_note), std::string::npos) << row.question << "\n" << message;
        }
    }
}

}  // namespace
