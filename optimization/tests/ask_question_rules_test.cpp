// Questions over the built-in model whose words rule a reading out or in:
// units of time, counts of servers, constant service, queue notation, the
// column player, notes that must be true, and questions that name nothing
// this model does. One table, grouped by rule; each row says what the
// record must be: answered with these inputs (and one of the answer's
// values), a capability's page with these fills and a note, or the closest
// capabilities.
#include <gtest/gtest.h>

#include "ask/ask.h"
#include "ask_record_util.h"
#include "model.h"

namespace qz::opt {
namespace {

const AskCase kCases[] = {
    // Several units of time: never answered; the values stated with a unit
    // fill nothing, and the note names each one.
    {.question = "Daily demand averages 40 units with a standard deviation of 8 units, the lead time is 2 weeks and "
                 "the service level is 95%. Find the reorder point.",
     .outcome = "NEEDS_INPUT", .capability = "reorder_point", .inputs = R"({"sigma": 8, "SL": 0.95})",
     .notes = {"the question gives the average demand as 40 per day and the lead time as 2 weeks; state them in one "
               "unit"}},
    {.question = "A single-server queue has an arrival rate of 4 per minute and a service rate of 300 per hour. What "
                 "is the mean number of customers waiting in the queue?",
     .outcome = "NEEDS_INPUT", .capability = "mm1_queue", .inputs = "{}",
     .notes = {"the question gives the arrival rate as 4 per minute and the service rate as 300 per hour; state "
               "them in one unit"}},
    {.question = "A single-server queue has an arrival rate of 30 per hour and a service rate of 1 per minute. What "
                 "is the mean number of customers waiting in the queue?",
     .outcome = "NEEDS_INPUT", .capability = "mm1_queue", .inputs = "{}",
     .notes = {"30 per hour and the service rate as 1 per minute"}, .absent = {"unstable"}},
    {.question = "A single-server queue has an arrival rate of 4 per hr and a service rate of 5 per min. Find Lq.",
     .outcome = "NEEDS_INPUT", .capability = "mm1_queue", .inputs = "{}",
     .notes = {"the arrival rate as 4 per hr and the service rate as 5 per min"}},
    {.question = "A machine works 8 hours a day. Find the EOQ for an annual demand of 1200 units, an ordering cost of "
                 "50 per order and a holding cost of 3 per unit per year.",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = R"({"S": 50})",
     .notes = {"the question gives 8 hours, the demand as 1200 per year, the holding cost as 3 per unit per year "
               "and values per day; state them in one unit"}},
    // A duration never fills a rate or a count.
    {.question = "A single-server queue has an arrival rate of 4 per minute and a mean service time of 10 seconds. "
                 "What is the mean number of customers waiting in the queue?",
     .outcome = "NEEDS_INPUT", .capability = "mm1_queue", .inputs = "{}",
     .notes = {"10 seconds is a time, not a rate: mu is not read from it"}},
    {.question = "Arrivals occur every 6 minutes and service takes 4 minutes on average at a single server. Find Lq.",
     .outcome = "NEEDS_INPUT", .capability = "mm1_queue", .inputs = "{}", .notes = {"6 minutes is a time, not a rate"}},
    {.question = "A machine breaks down every 5 hours on average and repair takes 30 minutes. Find the mean number of "
                 "machines down.",
     .outcome = "NEEDS_INPUT", .capability = "machine_repair_queue", .inputs = "{}",
     .notes = {"the question gives 5 hours and 30 minutes"}},
    {.question = "Jobs with processing times [3, 1, 4] minutes and due dates [4, 2, 9] hours. Find the minimum "
                 "maximum lateness.",
     .outcome = "NEEDS_INPUT", .capability = "edd_max_lateness", .inputs = "{}",
     .notes = {"the question gives the processing time as [3, 1, 4] minutes and the due date as [4, 2, 9] hours"}},
    {.question = "Jobs with processing times [7, 5, 4, 3, 3, 2] minutes are scheduled on 2 identical machines. Find "
                 "the minimum makespan in hours.",
     .outcome = "NEEDS_INPUT", .capability = "parallel_machine_makespan", .inputs = R"({"m": 2})",
     .notes = {"the processing time as [7, 5, 4, 3, 3, 2] minutes and values in hours"}},
    // A question about a notion outside the model opens no page.
    {.question = "A machine costs $10,000 and earns $3,000 a year for 5 years. Find the NPV at 8%.",
     .outcome = "OUT_OF_SCOPE"},
    {.question = "Jobs with processing times [7, 5, 4, 3, 3, 2] are scheduled on $2 identical machines. Find the "
                 "minimum makespan.",
     .outcome = "NEEDS_INPUT", .capability = "parallel_machine_makespan", .inputs = R"({"p": [7, 5, 4, 3, 3, 2]})",
     .notes = {"it needs: m"}},
    // One unit of time reads as before.
    {.question = "Weekly demand averages 40 units with a standard deviation of 8 units, the lead time is 3 weeks and "
                 "the service level is 95%. Find the reorder point.",
     .outcome = "SOLVED", .capability = "reorder_point", .inputs = R"({"d": 40, "L": 3, "sigma": 8, "SL": 0.95})",
     .value_of = "reorder_point", .value = 142.79176042315115},
    // Servers a single-server model does not take: the model of several
    // servers opens, with the count as its number of servers.
    {.question = "A two-server queue has an arrival rate of 4 per minute and a service rate of 5 per minute. What is "
                 "the mean number of customers waiting in the queue?",
     .outcome = "SOLVED", .capability = "mmc_queue", .inputs = R"({"lam": 4, "mu": 5, "c": 2})",
     .absent = {"one server"}, .value_of = "Lq", .value = 16.0 / 105},
    {.question = "A multi-server queue has an arrival rate of 4 per minute and a service rate of 5 per minute. Find "
                 "the mean number waiting in the queue.",
     .outcome = "NEEDS_INPUT", .capability = "mmc_queue", .inputs = R"({"lam": 4, "mu": 5})", .notes = {"it needs: c"},
     .absent = {"one server"}},
    {.question = "A queue with one clerk has an arrival rate of 2 per minute and a service rate of 3 per minute. What "
                 "is the mean number in the system?",
     .outcome = "SOLVED", .capability = "mm1_queue", .inputs = R"({"lam": 2, "mu": 3})", .value_of = "L", .value = 2.0},
    {.question = "A second server is added to a queue with arrival rate 4 per hour and service rate 5 per hour. Find "
                 "Lq.",
     .outcome = "SOLVED", .capability = "mmc_queue", .inputs = R"({"lam": 4, "mu": 5, "c": 2})", .value_of = "Lq",
     .value = 16.0 / 105},
    // Constant service is not exponential service: the M/G/1 model opens,
    // its service time without spread; a service rate is no service time.
    {.question = "A single-server queue has an arrival rate of 4 per minute and a service rate of 5 per minute with "
                 "deterministic service times. What is the mean number of customers waiting in the queue?",
     .outcome = "NEEDS_INPUT", .capability = "mg1_pollaczek_khinchine", .inputs = R"({"lam": 4, "sd": 0})",
     .notes = {"5 per minute is a rate: ES is not read"}},
    {.question = "A single-server queue has an arrival rate of 4 per minute and a service rate of 5 per minute. "
                 "Service times are constant. What is the mean number of customers waiting in the queue?",
     .outcome = "NEEDS_INPUT", .capability = "mg1_pollaczek_khinchine", .inputs = R"({"lam": 4, "sd": 0})",
     .absent = {"exponential"}},
    // Queue notation names the model and gives its counts.
    {.question = "An M/M/3 queue has arrival rate 2 per hour and service rate 3 per hour. Find Lq.",
     .outcome = "SOLVED", .capability = "mmc_queue", .inputs = R"({"lam": 2, "mu": 3, "c": 3})", .absent = {"M/M/1"},
     .value_of = "Lq", .value = 0.009291521486643436},
    {.question = "An M/M/2/3 queue has arrival rate 3 per hour and service rate 1 per hour. Find the probability an "
                 "arrival is lost.",
     .outcome = "SOLVED", .capability = "mmck_finite_queue", .inputs = R"({"lam": 3, "mu": 1, "c": 2, "K": 3})",
     .value_of = "P_block", .value = 27.0 / 4 / 15.25},
    {.question = "An M/D/1 queue has an arrival rate of 0.5 per minute and a service rate of 1 per minute. Find Wq.",
     .outcome = "NEEDS_INPUT", .capability = "mg1_pollaczek_khinchine", .inputs = R"({"lam": 0.5, "sd": 0})",
     .notes = {"it needs: ES"}},
    // A rate no words place fills the one rate input still empty ("resolves 8
    // per hour": the service rate); a line the servers share is their queue,
    // not a server; a small waiting area is no room without limit.
    {.question = "A help desk has 3 agents. Tickets arrive at 20 per hour and each agent resolves 8 per hour. What is "
                 "the average time a ticket waits?",
     .outcome = "SOLVED", .capability = "mmc_queue", .target = "Wq", .inputs = R"({"lam": 20, "mu": 8, "c": 3})"},
    {.question = "A pharmacy has two pharmacists. Customers arrive at 18 per hour and each pharmacist serves 12 per "
                 "hour. Find the average time a customer waits in line.",
     .outcome = "SOLVED", .capability = "mmc_queue", .target = "Wq", .inputs = R"({"lam": 18, "mu": 12, "c": 2})"},
    {.question = "Two mechanics share one line of cars at a garage. Cars arrive at 6 an hour, and each mechanic can "
                 "service 8 per hour. How long does a car wait on average?",
     .outcome = "SOLVED", .capability = "mmc_queue", .inputs = R"({"lam": 6, "mu": 8, "c": 2})"},
    {.question = "A barber shop with 2 barbers has a small waiting area; customers come at 5 per hour and each barber "
                 "serves 3 per hour. Mean number in the shop?",
     .outcome = "NEEDS_INPUT"},
    {.question = "jobs come in at 10 per hour and the clerk can handle 14 per hour. whats the average time in the "
                 "system",
     .outcome = "SOLVED", .capability = "mm1_queue", .target = "W", .inputs = R"({"lam": 10, "mu": 14})"},
    {.question = "Service is constant at 2 minutes per part and parts arrive at 0.4 per minute at a single machine. "
                 "Find the mean number of parts waiting.",
     .outcome = "SOLVED", .capability = "mg1_pollaczek_khinchine", .inputs = R"({"lam": 0.4, "ES": 2, "sd": 0})",
     .value_of = "Lq", .value = 1.6},
    // How often an item may be taken: the unbounded knapsack opens.
    {.question = "Solve the knapsack problem with values [60, 100, 120], weights [10, 20, 30] and capacity 50; items "
                 "can be repeated.",
     .outcome = "SOLVED", .capability = "knapsack_unbounded",
     .inputs = R"({"values": [60, 100, 120], "weights": [10, 20, 30], "capacity": 50})", .absent = {"at most once"},
     .value_of = "max_value", .value = 300},
    {.question = "Solve the knapsack problem with values [60, 100, 120], weights [10, 20, 30] and capacity 50; items "
                 "cannot be repeated.",
     .outcome = "SOLVED", .capability = "knapsack_01", .value_of = "max_value", .value = 220},
    // The column player's side of a game: the zero-sum capabilities, which
    // give the row player's value from the row player's payoffs, never open.
    {.question = "Find the optimal value of the game to the column player with payoff matrix [[1, -1], [-1, 1]].",
     .outcome = "NEEDS_INPUT", .capability = "mixed_nash_2x2"},
    {.question = "Find the value of the game to the column player for the zero-sum game with payoff matrix [[3, -1], "
                 "[-2, 4]].",
     .outcome = "NEEDS_INPUT", .capability = "mixed_nash_2x2"},
    {.question = "For the zero-sum game with payoff matrix [[4, 1], [2, 3]], find the optimal value of the game to "
                 "player B.",
     .outcome = "NEEDS_INPUT", .capability = "mixed_nash_2x2"},
    {.question = "For the zero-sum game with payoffs to player B given by [[4, 1], [2, 3]], find the optimal value of "
                 "the game.",
     .outcome = "NEEDS_INPUT", .capability = "mixed_nash_2x2", .inputs = R"({"B": [[4, 1], [2, 3]]})",
     .notes = {"it needs: A"}},
    {.question = "For the zero-sum game with payoff matrix [[4, 1], [2, 3]], find the optimal value of the game.",
     .outcome = "SOLVED", .capability = "zero_sum_game", .inputs = R"({"A": [[4, 1], [2, 3]]})", .value_of = "value",
     .value = 2.5},
    // Notes are true.
    {.question = "Find the shortest path from A to D in the undirected graph with edges [[\"A\", \"B\", 1], [\"B\", "
                 "\"D\", 2]].",
     .outcome = "NEEDS_INPUT", .capability = "shortest_path", .absent = {"does not name a result"}},
    {.question = "Find the maximum flow from s to t in the network with edges [[\"s\", \"a\", 3], [\"a\", \"t\", 2]].",
     .outcome = "NEEDS_INPUT", .capability = "max_flow", .absent = {"does not name a result"}},
    {.question = "Find the minimum spanning tree of the graph with edges [[\"A\", \"B\", 1], [\"B\", \"C\", 2]].",
     .outcome = "NEEDS_INPUT", .capability = "minimum_spanning_tree", .absent = {"does not name a result"}},
    {.question = "Compute the EOQ when D = 2400 units per year, S = 75 per order and H = 4 per unit per year.",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 2400, "S": 75, "H": 4})", .value_of = "Q",
     .value = 300.0},
    {.question = "Compute the EPQ when D = 1000, P = 2000, S = 100 and H = 4.", .outcome = "SOLVED",
     .capability = "epq_production_lot", .inputs = R"({"D": 1000, "P": 2000, "S": 100, "H": 4})", .value_of = "Q",
     .value = 316.22776601683796},
    {.question = "Find the EOQ for an annual demand of 3 units.", .outcome = "NEEDS_INPUT", .capability = "eoq",
     .inputs = R"({"D": 3})", .notes = {"it needs: S, H"}, .absent = {"the asked quantity"}},
    // The goods a count is of ("reams of paper") stand between the count and
    // its rate; "in line" is in the queue; "plus" names no result.
    {.question = "A print shop uses 7,200 reams of paper per year. Placing an order costs $55 and keeping one ream "
                 "for a year costs $1.10. What order size minimises total annual cost?",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 7200, "S": 55, "H": 1.1})"},
    // A value in the asked sentence with its input's label right after it
    // ("a 95% service level") is that input's, not a result's.
    {.question = "Our kiosk's daily demand has mean 80 and sd 20; replenishment lead time is 3 days. What reorder "
                 "point gives a 95% service level?",
     .outcome = "SOLVED", .capability = "reorder_point", .inputs = R"({"d": 80, "sigma": 20, "L": 3, "SL": 0.95})"},
    {.question = "Arrivals average 8 per hour and each of the two tellers serves 10 per hour. What is the average "
                 "waiting time in line?",
     .outcome = "SOLVED", .capability = "mmc_queue", .inputs = R"({"lam": 8, "mu": 10, "c": 2})"},
    {.question = "A hardware store sells 5,200 boxes of screws per year. Processing each replenishment order costs "
                 "$35, and holding one box for a year costs $1.25. Find the economic order quantity and the yearly "
                 "ordering-plus-holding cost.",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 5200, "S": 35, "H": 1.25})"},
    // Questions that name nothing this model does.
    {.question = "What is the meaning of life?", .outcome = "OUT_OF_SCOPE", .inputs = "{}"},
    {.question = "Find the inverse of the matrix [[1, 2], [3, 4]].", .outcome = "OUT_OF_SCOPE", .inputs = "{}"},
    {.question = "What is x?", .outcome = "OUT_OF_SCOPE", .inputs = "{}"},
    // A quadratic form is no linear formula, and a capability that carries
    // every symbol the question gives a value answers whatever its words.
    {.question = "Minimise f(x) = (1/2) xᵀ Q x + c·x, where the Hessian Q = [[4, 0, 0], [0, 2, 0], [0, 0, 1]] and c "
                 "is [0, 0, 0], subject to Ax = b with A = [[1, 1, 1]] and b = [6].",
     .outcome = "SOLVED", .capability = "equality_constrained_qp",
     .inputs = R"({"Q": [[4, 0, 0], [0, 2, 0], [0, 0, 1]], "c": [0, 0, 0], "A": [[1, 1, 1]], "b": [6]})"},
    {.question = "Let f(x) = (1/2) xᵀ Q x + c·x, where the Hessian Q is the matrix [[4, 0, 0], [0, 2, 0], [0, 0, 1]] "
                 "and c is the zero vector [0, 0, 0]. The only constraint is the equality Ax = b; here A is [[1, 1, 1]] "
                 "while b is [6]. Minimise f.",
     .outcome = "SOLVED", .capability = "equality_constrained_qp",
     .inputs = R"({"Q": [[4, 0, 0], [0, 2, 0], [0, 0, 1]], "c": [0, 0, 0], "A": [[1, 1, 1]], "b": [6]})"},
    // A value said as a change ("loses us 25") fills no price.
    {.question = "Student theatre society here. If tickets were free we reckon 600 people would come, and each extra $1 "
                 "on the price loses us 25 of them. At the price that brings in the most ticket money, how many "
                 "tickets would we sell?",
     .outcome = "NEEDS_INPUT", .unfilled = {"p"}},
    // A count of things with no unit of time is no rate of them.
    {.question = "Platform 2 ticket kiosk: yesterday 45 passengers came to buy tickets, arriving at random. The single "
                 "clerk serves 24 passengers per hour (exponential). On average, how many passengers are at the kiosk?",
     .outcome = "NEEDS_INPUT", .unfilled = {"lam"}},
    // A page that names no result and leaves a list of numbers unread shows
    // none of its guesses.
    {.question = "Pipe comes in 12 m lengths. For the job I need cut lengths of 6, 6, 6, 5, 5, 5 and 3 m, and I "
                 "can't weld offcuts together. How many lengths do I need to buy?",
     .outcome = "NEEDS_INPUT", .inputs = "{}"},
};


TEST(AskQuestionRules, Table) {
    for (const AskCase& c : kCases) check_record(ask::ask_question(model_pack(), c.question), c);
}

// A value fills only an input of its kind: money, a percentage (said of the
// input before it, or of the noun right after it), a time, a rate, or a
// plain number, which fits any input.
const AskCase kKindCases[] = {
    // Amounts in cents or pence beside amounts in dollars or pounds are in
    // two units: the smaller fills nothing ("40 cents" would read as 40).
    {.question = "A newspaper seller pays 40 cents per paper and sells at $1; leftover papers are recycled for "
                 "nothing. Daily demand is normal with mean 90 and standard deviation 15. How many to stock?",
     .outcome = "NEEDS_INPUT", .capability = "newsvendor_normal", .inputs = R"({"p": 1, "mu": 90, "sigma": 15})",
     .unfilled = {"c"}, .notes = {"'40 cents' and '$1' are amounts in two units of money"}},
    {.question = "The ice-cream van sells cones for \u00a32.50 that cost 60p to make. How many cones break even?",
     .outcome = "NEEDS_INPUT", .unfilled = {"v"}, .notes = {"'60p' and '\u00a32.50' are amounts in two units of money"}},
    {.question = "Papers cost 40 cents and sell for 95 cents; demand is normal with mean 90 and standard deviation 15. "
                 "How many to stock?",
     .outcome = "SOLVED", .capability = "newsvendor_normal", .inputs = R"({"p": 95, "c": 40, "mu": 90, "sigma": 15})"},
    // A share of a price names the input its whole clause speaks of, the
    // words after it too ("to hold one"): that input stays empty, and the
    // cost per order still fills its own.
    {.question = "Find the economic order quantity. Monthly demand is 40 units; it costs 2.5% of the $80 unit price "
                 "per month to hold one, and an order costs $30.",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = R"({"D": 40, "S": 30})", .unfilled = {"H"},
     .notes = {"H is given as 2.5% of the $80 unit price"}},
    {.question = "A caf\u00e9 uses 3,000 cups a year; an order costs $25 and keeping one cup for a year costs $0.10. "
                 "Find the EOQ.",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 3000, "S": 25, "H": 0.1})", .value_of = "Q",
     .value = 1224.744871391589},
    // A word of an input in another form of its verb ("ordering" of a cost
    // per order); "in stock" says nothing of ordering.
    {.question = "We sell 3,600 planters per year; ordering costs $120, a planter in stock costs $4 per year to keep. "
                 "Find the EOQ.",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 3600, "S": 120, "H": 4})", .value_of = "Q",
     .value = 464.75800154489},
    {.question = "A bakery sells 5,200 loaves a year. Placing an order costs $30 and holding a loaf for a year costs "
                 "$2. What is the economic order quantity?",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 5200, "S": 30, "H": 2})", .value_of = "Q",
     .value = 394.96835316262997},
    {.question = "Annual demand is 800 units, each order costs 40 and the yearly holding cost is 25% of the unit cost "
                 "of 12. Find the EOQ.",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = R"({"D": 800, "S": 40})",
     .notes = {"H is given as 25% of the unit cost, which this reader does not work out"}},
    {.question = "A switchboard with 4 lines is offered 2 calls per minute, each lasting 3 minutes on average. Find "
                 "the blocking probability.",
     .outcome = "NEEDS_INPUT", .capability = "erlang_b", .inputs = R"({"c": 4})",
     .notes = {"2 calls per minute is a rate: A is not read from it"}},
    {.question = "The probability of running out during the lead time should be 2%. Average demand is 40 units per "
                 "day with a standard deviation of 5 units and the lead time is 4 days. Find the reorder point.",
     .outcome = "NEEDS_INPUT", .capability = "reorder_point", .inputs = R"({"d": 40, "L": 4, "sigma": 5})",
     .notes = {"it needs: SL"}},
    {.question = "Periodic review: every 14 days, lead time 4 days, daily demand mean 25 and standard deviation 6. The "
                 "risk of running out in a cycle must be 2%. What is the order-up-to level?",
     .outcome = "NEEDS_INPUT", .capability = "order_up_to_level", .inputs = R"({"d": 25, "sigma": 6, "R": 14, "L": 4})",
     .notes = {"it needs: SL"}},
    // A value said as a change to come states its quantity by arithmetic;
    // a change "to" a value states the value.
    {.question = "Last year we sold 5000 units and we expect demand to grow by 12% this year. Ordering: 60 per order; "
                 "holding: 3/unit/yr. What EOQ should we plan for this year?",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = R"({"S": 60, "H": 3})",
     .notes = {"D is given as a change ('grow by 12%'), which this reader does not work out"}},
    {.question = "Next year demand will see a 10% increase over this year's 4,000 units. Order cost $50, holding $2 per "
                 "unit per year. EOQ for next year?",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = R"({"S": 50, "H": 2})"},
    {.question = "Demand is expected to rise to 6000 units next year; each order costs 50 and holding is 3 per unit per "
                 "year. EOQ?",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 6000, "S": 50, "H": 3})", .value_of = "Q",
     .value = 447.21359549995793},
    {.question = "The weekly demand has a mean of 50 units and a standard deviation of 10 units; the lead time is 2 "
                 "weeks and a 95% service level is required. Find the reorder point.",
     .outcome = "SOLVED", .capability = "reorder_point", .inputs = R"({"d": 50, "L": 2, "sigma": 10, "SL": 0.95})",
     .value_of = "reorder_point", .value = 100 + 1.6448536269514715 * 10 * 1.4142135623730951},
    {.question = "A product has fixed costs of $50,000, a variable cost of $15 per unit and sells for $25 per unit. "
                 "Find the break-even quantity.",
     .outcome = "SOLVED", .capability = "break_even_point", .inputs = R"({"F_": 50000, "v": 15, "p": 25})",
     .value_of = "quantity", .value = 5000},
    {.question = "Quantity discounts: annual demand 6000, ordering cost 49, holding cost 20% of the unit price, price "
                 "breaks at [0, 1000, 2000] with prices [5, 4.8, 4.75]. Find the best order quantity.",
     .outcome = "SOLVED", .capability = "eoq_quantity_discount",
     .inputs = R"({"D": 6000, "S": 49, "i_rate": 0.2, "breaks": [0, 1000, 2000], "prices": [5, 4.8, 4.75]})"},
    // A percentage is a share: never a cost per unit, an arrival rate or a
    // demand, in any of its spellings; the other values are still read.
    {.question = "Annual demand 5,000 units, ordering cost $40 per order, holding cost 20 per cent per year. Find the "
                 "EOQ.",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = R"({"D": 5000, "S": 40})", .unfilled = {"H"},
     .notes = {"20% per year is a percentage: H is not read from it"}},
    {.question = "Customers arrive at a rate of 20 pct per hour and one server serves 30 per hour. Find Lq.",
     .outcome = "NEEDS_INPUT", .unfilled = {"lam"}, .notes = {"20% per hour is a percentage: lam is not read from it"}},
    {.question = "Our bakery's sales grew 5% last year. Each order of flour costs 60 and holding a sack costs 2 a "
                 "year. Find the EOQ.",
     .unfilled = {"D"}},
    // A bound in any word is no one value.
    {.question = "Customers arrive at under 8 per hour and are served at 10 per hour by one server. Find Lq.",
     .outcome = "NEEDS_INPUT", .capability = "mm1_queue", .unfilled = {"lam"}, .notes = {"'under 8' is a bound"}},
    {.question = "Setup costs above 1000 per run; demand 20000 per year; production 50000 per year; holding 2. EPQ?",
     .outcome = "NEEDS_INPUT", .unfilled = {"S"}},
    {.question = "Demand is 600 units over 4 weeks. Each order costs 30 and holding costs 1 per unit per week. EOQ?",
     .absent = {"is a bound"}},
    // A rate counts nothing: the repairs a week are no number of machines.
    {.question = "Two service staff each repair 4 machines a week and a running machine fails once every 10 weeks. "
                 "How many machines wait on average?",
     .unfilled = {"N"}},
    // A value with a unit of measure is no count of customers.
    {.question = "A freezer has a capacity of 18 litres. Tubs of 4, 6 and 9 litres are worth 5, 7 and 11. Which tubs "
                 "should we pack?",
     .unfilled = {"K"}},
    // Labels of items are names wherever they stand, never an input's
    // symbol ("route P1" for Littlewood's p1, "recipe C" for Erlang's c).
    {.question = "Route P1 earns $300 per seat and route P2 earns $180 per seat. Mean demand for P1 is 60 with "
                 "standard deviation 15. How many seats should be protected?",
     .unfilled = {"p1", "p2"}},
    {.question = "Recipe C needs 4 eggs and earns $13. What is the blocking probability?", .unfilled = {"c"}},
    // A row of costs continues as costs ("and 6, 2 and 4 from South"); a
    // list led by its own noun keeps its own kind.
    {.question = "Quarry North has 80 tonnes and Quarry South has 70 tonnes. Sites A, B and C need 50, 60 and 40 "
                 "tonnes. It costs 3, 5 and 8 per tonne to haul from North to A, B and C, and 6, 2 and 4 from South. "
                 "Find the cheapest plan.",
     .unfilled = {"supply"}},
    {.question = "Jobs with processing times 4, 2 and 6 hours have weights 2, 1 and 5. In what sequence should they "
                 "run to minimise the total weighted completion time?",
     .outcome = "SOLVED", .capability = "wspt_weighted_completion", .inputs = R"({"p": [4, 2, 6], "w": [2, 1, 5]})"},
    // A value per several units is no value per unit.
    {.question = "Find the EOQ: annual demand 1200 units, ordering cost 50 per order, holding costs $120 per 100 "
                 "units per year.",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = R"({"D": 1200, "S": 50})", .unfilled = {"H"},
     .notes = {"'$120 per 100 units' is a value per several units"}},
    // The chance of the event a service level rules out is no service level.
    {.question = "Daily demand is normal with mean 50 and standard deviation 10, lead time 3 days, and the stockout "
                 "probability is 5%. Find the reorder point.",
     .outcome = "NEEDS_INPUT", .unfilled = {"SL"}},
    {.question = "Daily demand averages 45 units (standard deviation 9), lead time 6 days, and the risk of running "
                 "out in a cycle must be 2%. Reorder point?",
     .outcome = "NEEDS_INPUT", .unfilled = {"SL"}},
    {.question = "Daily demand averages 45 units (standard deviation 9), lead time 6 days, and management accepts a 5% "
                 "probability of stocking out. Reorder point?",
     .outcome = "NEEDS_INPUT", .unfilled = {"SL"}},
    {.question = "Daily demand averages 45 units (standard deviation 9), lead time 6 days, and a service level of 95% "
                 "so that stockouts are rare. Reorder point?",
     .outcome = "SOLVED", .capability = "reorder_point", .inputs = R"({"d": 45, "sigma": 9, "L": 6, "SL": 0.95})"},
    // A count after a bound counts nothing; spread over machines still does.
    {.question = "Patients arrive at 10 per hour and each doctor sees 4 per hour. More than two doctors are on duty. "
                 "What is the average wait?",
     .unfilled = {"c"}},
    {.question = "Distribute seven jobs with times 8, 7, 6, 5, 4, 3 and 3 over three identical machines so that the "
                 "makespan is as small as possible.",
     .outcome = "SOLVED", .capability = "parallel_machine_makespan", .inputs = R"({"p": [8, 7, 6, 5, 4, 3, 3], "m": 3})"},
    // A number after a noun that names an item is a label ("Option 2").
    {.question = "Option 2: a review period of 7 days, a lead time of 3 days, average daily demand 40 with a "
                 "standard deviation of 8, and a 95% service level. What is the order-up-to level?",
     .outcome = "SOLVED", .capability = "order_up_to_level",
     .inputs = R"({"d": 40, "sigma": 8, "R": 7, "L": 3, "SL": 0.95})"},
    // Distances in km are no costs.
    {.question = "Two depots hold 40 and 60 pallets; three stores need 30, 35 and 35. Trucking costs $1.50 per "
                 "pallet per km, and the distances are 10, 25 and 30 km from depot 1 and 20, 12 and 8 km from depot 2. "
                 "What's the minimum cost?",
     .unfilled = {"costs", "cost"}},
    // A statistic a model's words name is that model's result.
    {.question = "Five jobs are waiting at one machine, with processing times of 6, 2, 8, 3 and 9 hours. In what "
                 "order should they run to minimise the average flow time, and what is that average?",
     .outcome = "SOLVED", .capability = "spt_mean_flow_time", .inputs = R"({"p": [6, 2, 8, 3, 9]})"},
    // Lists introduced by a verb of time or a gerund, or labelled by months,
    // are the lists of the input they state.
    {.question = "Four jobs whose operations take 4, 2, 6 and 3 hours must be sequenced on one machine to minimise the "
                 "mean flow time.",
     .outcome = "SOLVED", .capability = "spt_mean_flow_time", .inputs = R"({"p": [4, 2, 6, 3]})"},
    {.question = "Five jobs taking 7, 3, 5, 2 and 6 minutes wait for one machine. In what order should they run to "
                 "minimise mean flow time?",
     .outcome = "SOLVED", .capability = "spt_mean_flow_time", .inputs = R"({"p": [7, 3, 5, 2, 6]})"},
    {.question = "Demand from January to April is 40, 60, 30 and 50 units; each setup costs 100 and holding costs 1 "
                 "per unit per month. Find the cheapest production plan.",
     .capability = "wagner_whitin_lot_sizing", .inputs = R"({"demand": [40, 60, 30, 50], "K": 100, "h": 1})"},
    // The symbol before a number is that number's, not the one before it.
    {.question = "Daily demand 100 (\u03c3 20), lead time 3 days, service level 95%. What is the reorder point?",
     .outcome = "SOLVED", .capability = "reorder_point", .inputs = R"({"d": 100, "sigma": 20, "L": 3, "SL": 0.95})"},
    // Shorthand initials name their input ("SD", "CSL"), and a word right
    // before a value that names one input ties the value to it: the
    // standard deviation never fills the mean.
    {.question = "ROP? d=40/day, SD 8/day, L=5 days, CSL 95%", .capability = "reorder_point",
     .inputs = R"({"d": 40, "sigma": 8, "L": 5, "SL": 0.95})"},
    {.question = "A hospital uses 50 boxes of gloves a day on average (SD 10 boxes a day). Replenishment takes 4 "
                 "days. For a 97.5% cycle service level, what is the reorder point?",
     .outcome = "SOLVED", .capability = "reorder_point", .inputs = R"({"d": 50, "sigma": 10, "L": 4, "SL": 0.975})"},
    // A value said as a probability fills no time, and a count of things
    // fills no input that is only a probability or a time.
    {.question = "Weather tomorrow depends only on today: sunny stays sunny with probability 0.8 and turns rainy with "
                 "0.2; rainy becomes sunny with 0.4. What fraction of days are sunny in the long run?",
     .inputs = "{}"},
    {.question = "We hold 3600 units and use 150 a day. How many days of cover do we have?", .inputs = "{}"},
    {.question = "A spare-parts depot sees 2000 units of demand annually. Each replenishment carries a fixed charge of "
                 "100, and keeping a unit in stock for twelve months is charged at 5. Which lot size minimises the "
                 "yearly cost?",
     .capability = "eoq", .inputs = R"({"D": 2000, "S": 100, "H": 5})"},
    // A money word inside a modifier makes no amount of money: "full-fare
    // demand" takes the mean demand.
    {.question = "An airline sells two fares on a 150-seat flight: a full fare of $320 and a discount fare of $120. "
                 "Full-fare demand follows a normal distribution, mean 45, standard deviation 15. By Littlewood's "
                 "rule, how many seats should be protected for full fare?",
     .capability = "littlewood_protection", .inputs = R"({"p1": 320, "p2": 120, "mu": 45, "sigma": 15})"},
    // A rate the words before it say is of another event fills no rate of
    // this one: a production rate is no demand.
    {.question = "Production runs at 500 units a day; ordering cost 50 per order; holding cost 2 per unit per day. "
                 "What is the EOQ?",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .unfilled = {"D"}},
    {.question = "A factory has 6 machines and one repair technician. Each running machine breaks down at a rate of "
                 "0.1 per hour, and the technician repairs machines at a rate of 0.5 per hour.",
     .capability = "machine_repair_queue", .inputs = R"({"N": 6, "lam": 0.1, "mu": 0.5, "c": 1})"},
    // A count after a label's colon is a count ("Erlang B: 4 circuits").
    {.question = "Erlang B: 4 circuits, 2.5 erlangs offered. Blocking probability?", .outcome = "SOLVED",
     .capability = "erlang_b", .inputs = R"({"A": 2.5, "c": 4})"},
    // A verb of repairing says the repair rate; a rate it counts is never
    // the machines' failure rate.
    {.question = "A plant runs 6 machines. Each running machine breaks down at a rate of 0.25 per day. Two mechanics "
                 "do the repairs, and each mechanic fixes 3 machines a day. How many machines are down on average?",
     .capability = "machine_repair_queue", .inputs = R"({"N": 6, "lam": 0.25, "mu": 3, "c": 2})"},
    {.question = "Servers: 3\nSystem capacity: 8\nArrival rate: 12 per hour\nService rate per server: 3 per "
                 "hour\nFind the blocking probability.",
     .outcome = "SOLVED", .capability = "mmck_finite_queue", .inputs = R"({"lam": 12, "mu": 3, "c": 3, "K": 8})"},
    // A name written with "/" after a symbol's ":" or "=" gives it no value.
    {.question = "Bin capacity: 100/3\nItem sizes: 42, 63, 27, 55\nMinimum number of bins?", .outcome = "NEEDS_INPUT",
     .capability = "bin_packing", .inputs = R"({"sizes": [42, 63, 27, 55]})",
     .notes = {"'100/3' is not read as a value of capacity"}},
    // Two numbers joined by "/" and measured by a unit are an unread number,
    // and stock reviewed at intervals is no continuous review.
    {.question = "A store uses a review period of 4/0 weeks. Weekly demand is normal with mean 200 and standard "
                 "deviation 30, lead time 1 week, service level 95%. What order-up-to level?",
     .outcome = "NEEDS_INPUT", .capability = "order_up_to_level",
     .inputs = R"({"d": 200, "sigma": 30, "L": 1, "SL": 0.95})", .notes = {"the number '4/0' is not read"}},
    // A zero after the "/" names nothing: an unread number, never the end
    // of a range.
    {.question = "Over 0 ≤ x ≤ 5/0, what is the greatest value of f(x) = x^3 - 6x^2 + 9x + 1?",
     .outcome = "NEEDS_INPUT", .capability = "polynomial_extrema_interval", .unfilled = {"lo", "hi"},
     .notes = {"the number '5/0' is not read"}},
    {.question = "M/M/1 queue: λ = 4/hr, μ = 6/0/hr. Find Wq.", .outcome = "NEEDS_INPUT", .capability = "mm1_queue",
     .inputs = R"({"lam": 4})", .notes = {"the number '6/0' is not read"}},
    {.question = "Weekly demand is normal with mean 200 and standard deviation 30, lead time 1 week, service level "
                 "95%. What order-up-to level?",
     .outcome = "NEEDS_INPUT", .capability = "order_up_to_level", .unfilled = {"R"}},
    {.question = "Weekly demand is normal with mean 200 and standard deviation 30, lead time 1 week, service level "
                 "95%. What is the reorder level?",
     .outcome = "SOLVED", .capability = "reorder_point", .inputs = R"({"d": 200, "sigma": 30, "L": 1, "SL": 0.95})"},
    // Repairers said to serve are servers, and the queue they share is no server.
    {.question = "Two mechanics share a single queue. Cars arrive at 5 per hour and each mechanic services 3 per "
                 "hour. What is the average wait in the queue?",
     .outcome = "SOLVED", .capability = "mmc_queue", .inputs = R"({"lam": 5, "mu": 3, "c": 2})"},
    // "A <= x <= B" is a closed interval of the variable; strict signs bound it only.
    {.question = "Find the absolute extrema of f(x) = x^3 - 6x^2 + 9x + 1 for 0 \u2264 x \u2264 5.", .outcome = "SOLVED",
     .capability = "polynomial_extrema_interval", .inputs = R"({"coefficients": [1, -6, 9, 1], "lo": 0, "hi": 5})"},
    {.question = "Find the absolute extrema of f(x) = x^3 - 6x^2 + 9x + 1 for 0 < x < 5.",
     .outcome = "NEEDS_INPUT", .unfilled = {"lo", "hi"}},
    // A list named by a word another capability's input has ("the cost
    // matrix") fills no matrix of this one (a game's payoffs).
    {.question = "With the cost matrix [[14, 5, 8], [2, 12, 6], [7, 8, 3]], rows being three technicians and columns "
                 "three repairs, give each technician one repair so that the sum spent is as small as it can be. "
                 "What is it?",
     .unfilled = {"A"}},
    // The words after "of" that name no input say what a list is of; the
    // words before it name the list.
    {.question = "Uncapacitated facility location: opening costs of the three candidate sites are 5, 7 and 6. Serving "
                 "costs (rows = sites, columns = customers) are [[2, 4], [3, 1], [5, 2]]. Which sites should open?",
     .outcome = "SOLVED", .capability = "facility_location",
     .inputs = R"({"fixed": [5, 7, 6], "cost": [[2, 4], [3, 1], [5, 2]]})"},
    // "at most" in the asked clause says the goal of the story's one word.
    {.question = "Water flows from reservoir S to town T via plants A, B and C. The mains carry S->A 12, S->B 9, "
                 "A->B 4, A->C 8, B->C 5, B->T 7 and C->T 14. How much water can the town receive at most?",
     .outcome = "SOLVED", .capability = "max_flow", .target = "max_flow"},
    // Leftovers said to be thrown away are worth the salvage value's default,
    // nothing; salvage said otherwise but not given is still a doubt.
    {.question = "A florist sells roses at $3.50 each and buys them at $1.25; unsold roses are thrown away. Daily demand "
                 "is normal with mean 120 and standard deviation 30. How many should she stock?",
     .outcome = "SOLVED", .capability = "newsvendor_normal",
     .inputs = R"({"p": 3.5, "c": 1.25, "mu": 120, "sigma": 30})"},
    {.question = "A baker sells a cake for $20 that costs $8 to make; unsold cakes are given away. Demand is normal "
                 "with mean 12 and standard deviation 2. How many cakes should she bake?",
     .outcome = "SOLVED", .capability = "newsvendor_normal", .inputs = R"({"p": 20, "c": 8, "mu": 12, "sigma": 2})"},
    {.question = "A kiosk buys papers at $0.50 and sells them at $1.20; the supplier takes unsold papers away and "
                 "refunds part of the price. Demand is normal with mean 100 and standard deviation 20. How many should "
                 "it stock?",
     .outcome = "NEEDS_INPUT", .capability = "newsvendor_normal"},
    {.question = "A florist sells roses at $3.50 each and buys them at $1.25; unsold roses go to a market stall. Daily "
                 "demand is normal with mean 120 and standard deviation 30. How many should she stock?",
     .outcome = "NEEDS_INPUT", .capability = "newsvendor_normal"},
    // One part of a sum the capability gives is not asked by naming the
    // capability: no answer from its primary result.
    {.question = "Annual demand is 2,400 units, ordering cost $30 per order and holding cost $4 per unit per year. At "
                 "the EOQ, what is the annual holding cost?",
     .outcome = "NEEDS_INPUT", .capability = "eoq"},
    // Naming the capability answers with its primary result only when that
    // is of the kind asked (a share, a time); a probability asked of an
    // event answers with the output that says it, a time a customer spends
    // with the time in the system.
    {.question = "M/M/3 system: customers arrive at 20 per hour and each server handles 8 per hour. What fraction of "
                 "time is a given server idle?",
     .outcome = "NEEDS_INPUT", .capability = "mmc_queue"},
    {.question = "M/M/3: λ = 24 per hour, μ = 10 per hour per server. What is the chance that an arriving customer "
                 "finds all servers busy?",
     .outcome = "SOLVED", .capability = "mmc_queue", .target = "P_wait"},
    {.question = "A plant has 10 machines; each fails at 0.05 per hour while running, and two technicians each repair "
                 "0.4 machines per hour. What is the probability that every machine is broken?",
     .outcome = "NEEDS_INPUT", .capability = "machine_repair_queue"},
    {.question = "A barber works alone; customers arrive at 3 per hour and he serves 4 per hour, both at random "
                 "(M/M/1). How long does a customer spend at the barber's on average?",
     .outcome = "SOLVED", .capability = "mm1_queue", .target = "W"},
    {.question = "Knapsack capacity 10; item weights 3, 4, 5 with values 5, 7, 9; items may be taken many times. What "
                 "is the second-best total value achievable?",
     .outcome = "NEEDS_INPUT", .capability = "knapsack_unbounded"},
    // The asked words name the headline result: the goal asked of a
    // polynomial, the decision before a goal verb (the objective after it),
    // the quantity when "how many" counts no noun, the words after "of",
    // a head word of time.
    {.question = "Over 0 ≤ x ≤ 5, what is the greatest value of f(x) = x^3 - 6x^2 + 9x + 1?", .outcome = "SOLVED",
     .capability = "polynomial_extrema_interval", .target = "max_value"},
    // Two extremes share the noun after them; the first is the headline.
    {.question = "Find the maximum and minimum values of f(x) = x^3 - 6x^2 + 9x + 1 on [0, 5].", .outcome = "SOLVED",
     .capability = "polynomial_extrema_interval", .target = "max_value"},
    {.question = "Find the smallest and the largest value of f(x) = x^3 - 6x^2 + 9x + 1 on the interval [0, 5].",
     .outcome = "SOLVED", .capability = "polynomial_extrema_interval", .target = "min_value", .value = 1},
    {.question = "A print shop uses 7,200 reams of paper per year. Placing an order costs $55 and keeping one ream for a "
                 "year costs $1.10. What order size minimises total annual cost?",
     .outcome = "SOLVED", .capability = "eoq", .target = "Q"},
    {.question = "We need 2,400 cartridges a year; an order costs $60 and keeping one a year costs $4. How many should "
                 "we order each time to keep costs down?",
     .outcome = "SOLVED", .capability = "eoq", .target = "Q"},
    {.question = "Trucks arrive at a single dock at 2 per hour; loading takes a mean of 0.4 hours with a standard "
                 "deviation of 0.1 hours. Find the average number of trucks waiting.",
     .outcome = "SOLVED", .capability = "mg1_pollaczek_khinchine", .target = "Lq"},
    {.question = "Trucks arrive at a single dock at 2 per hour; loading takes a mean of 0.4 hours with a standard "
                 "deviation of 0.1 hours. What is the average wait?",
     .outcome = "SOLVED", .capability = "mg1_pollaczek_khinchine", .target = "Wq"},
    // A size measured in a unit of length, or its cube, fills the input of
    // that size when every length is in one unit; two written "A by B" are
    // a length and a width. Another unit anywhere, litres (no cube of the
    // length the answer is in) or a size of a result fill nothing.
    {.question = "A farmer has 240 m of fencing to enclose a rectangular pen. What is the largest area it can enclose?",
     .outcome = "SOLVED", .capability = "fence_max_area", .inputs = R"({"L": 240})", .value_of = "max_area",
     .value = 3600},
    // A side said to need no fence, past the words that carry the negation.
    {.question = "We have 120 m of fencing for a paddock backing onto the river. The river side doesn't need any "
                 "fence. What is the largest area?",
     .outcome = "SOLVED", .capability = "fence_max_area", .inputs = R"({"L": 120, "wall": true})",
     .value_of = "max_area", .value = 1800},
    {.question = "A closed cylindrical can must hold 500 cm\u00b3. What radius, in cm, uses the least metal?",
     .outcome = "SOLVED", .capability = "can_min_surface", .target = "radius", .inputs = R"({"V": 500})"},
    {.question = "Equal squares are cut from the corners of a 24 cm by 15 cm sheet and the sides folded up to make "
                 "an open box. What size of square gives the largest volume?",
     .outcome = "SOLVED", .capability = "open_box_max_volume", .target = "cut", .inputs = R"({"L": 24, "W": 15})"},
    {.question = "A closed cylindrical can must hold 500 cm\u00b3. What radius, in metres, uses the least metal?",
     .capability = "can_min_surface", .unfilled = {"V"}},
    {.question = "A closed cylindrical can must hold 2 litres. What radius uses the least metal?",
     .capability = "can_min_surface", .unfilled = {"V"}},
    {.question = "Equal squares are cut from the corners of a 30 cm by 20 m sheet and the sides folded up to make an "
                 "open box. What is the largest volume?",
     .capability = "open_box_max_volume", .unfilled = {"L", "W"}},
    {.question = "A farmer has 240 metres of fencing to enclose a rectangular pen. What is the largest area in "
                 "square feet?",
     .capability = "fence_max_area", .unfilled = {"L"}},
    {.question = "The width of the pen is 20 m. What is the largest area of fencing?", .capability = "fence_max_area",
     .unfilled = {"L"}},
    // A side left unfenced, or every side fenced, sets the wall.
    {.question = "A gardener has 48 metres of wire netting to make a rectangular chicken run against the back wall of "
                 "a barn, which forms one side. Find the dimensions that maximise the area.",
     .outcome = "SOLVED", .capability = "fence_max_area", .inputs = R"({"L": 48, "wall": true})",
     .value_of = "max_area", .value = 288},
    {.question = "A rectangular pen is fenced on all four sides with 80 m of wire. Largest possible area?",
     .outcome = "SOLVED", .capability = "fence_max_area", .inputs = R"({"L": 80, "wall": false})",
     .value_of = "max_area", .value = 400},
    // What no capability assumes: a given item in the answer, priority
    // classes, machines of different speeds. A value of each of several
    // things is no total.
    {.question = "A knapsack of capacity 15 holds items of weights 5, 7, 8 and values 10, 13, 15; item 2 must be taken. "
                 "What is the maximum value?",
     .outcome = "OUT_OF_SCOPE", .notes = {"the question requires a given item, edge or stop in the answer"}},
    {.question = "Customers arrive at one teller at 10 per hour and are served at 12 per hour; priority customers are "
                 "served first. What is the mean wait of an ordinary customer?",
     .outcome = "OUT_OF_SCOPE"},
    {.question = "Two machines, one twice as fast as the other, process jobs of 4, 7, 2, 8 and 5 hours. What is the "
                 "minimum makespan?",
     .outcome = "OUT_OF_SCOPE"},
    {.question = "A farmer has two rolls of fencing, 120 m each, to enclose a rectangular pen. What is the largest "
                 "area?",
     .capability = "fence_max_area", .unfilled = {"L"}},
    {.question = "We bought two rolls of fencing, each 45 m long, to enclose a rectangular dog run on all four sides. "
                 "What's the largest area we can get?",
     .capability = "fence_max_area", .unfilled = {"L"}},
    // A list of the things the question counts holds as many values, or
    // fills nothing.
    {.question = "Five jobs are queued at the paint booth, needing 7, 3, 9 and 4 hours. In what order should they run "
                 "to minimise the mean flow time?",
     .outcome = "NEEDS_INPUT", .capability = "spt_mean_flow_time", .unfilled = {"p"},
     .notes = {"the question counts 'Five jobs' and gives 4 values of p"}},
    {.question = "Three print jobs. Times: 4, 6, 3, 5 hours. Weights: 2, 3, 1, 4. Minimise total weighted completion "
                 "time.",
     .outcome = "NEEDS_INPUT", .capability = "wspt_weighted_completion",
     .notes = {"the question counts 'Three print jobs' and gives 4 values of p"}},
    {.question = "Four jobs are queued at the paint booth, needing 7, 3, 9 and 4 hours. In what order should they run "
                 "to minimise the mean flow time?",
     .outcome = "SOLVED", .capability = "spt_mean_flow_time"},
    // A time after "every" is how often something recurs, never a lead time.
    {.question = "Replenishment orders are placed every 2 weeks; delivery takes 1 week. Demand per week: mean 300 "
                 "units, standard deviation 60. The target cycle service level is 90%. What base-stock level do we "
                 "need?",
     .outcome = "NEEDS_INPUT", .capability = "order_up_to_level", .inputs = R"({"d": 300, "sigma": 60, "L": 1, "SL": 0.9})"},
    // Two values the question adds fill nothing; a year before a singular
    // noun ("the 2019 job") is no value.
    {.question = "Our support desk has 5 agents. Requests arrive at random: about 26 per hour through the web form and "
                 "another 14 per hour by phone, and each agent clears 10 requests per hour on average (exponential). "
                 "What is the average wait before an agent picks a request up?",
     .outcome = "NEEDS_INPUT", .capability = "mmc_queue", .inputs = R"({"mu": 10, "c": 5})", .unfilled = {"lam"},
     .notes = {"'26 per hour' and '14 per hour' are parts of one value, to be added"}},
    {.question = "I've got 240 m of fencing from the 2019 job and want to make a rectangular paddock against the river "
                 "bank, so the river side needs no fence. What dimensions give the biggest area?",
     .outcome = "SOLVED", .capability = "fence_max_area", .inputs = R"({"L": 240, "wall": true})"},
    // Lists that could each be the one list input left fill none of it.
    {.question = "Contractor A covers skills 1, 2, 5 for a fee of 5; B covers 2, 3, 7 for 6; C covers 3, 4, 6 for 4. "
                 "Which contractors cover every skill at least cost?",
     .unfilled = {"costs"}},
    // A shape with a round part is no rectangle; a power of a variable is
    // no linear program's.
    {.question = "A Norman window is a rectangle topped by a semicircle. If its whole perimeter is 8 m, what width "
                 "lets in the most light?",
     .outcome = "OUT_OF_SCOPE"},
    {.question = "Maximise output Q = 10 x^0.4 y^0.6 subject to 4x + 6y <= 120, x >= 0, y >= 0.",
     .outcome = "OUT_OF_SCOPE"},
    // A notion outside the model said in the asked sentence is what is
    // asked, whatever capability the question also names.
    {.question = "Monthly sales of the blue mugs for the last four months were 410, 455, 430 and 470. Using a 3-month "
                 "moving average, what should we forecast for next month? Once we have it we'll size orders with the "
                 "EOQ (ordering costs $35 an order).",
     .outcome = "OUT_OF_SCOPE"},
    // A bound on a count of people is no target probability or wait.
    {.question = "Customers arrive at a single-server kiosk at 10 per hour and are served at 12 per hour. Anyone who "
                 "sees more than 3 people waiting leaves. What is the average number of customers in the system?",
     .outcome = "NEEDS_INPUT", .capability = "mm1_queue", .inputs = R"({"lam": 10, "mu": 12})"},
    // A function optimised over a range is no unconstrained optimum.
    {.question = "A workshop's daily profit, in hundreds of dollars, is P(x) = -x^2 + 10x - 9. The machines allow "
                 "0 <= x <= 3. What is the highest profit?",
     .capability = "polynomial_extrema_interval", .inputs = R"({"coefficients": [-1, 10, -9], "lo": 0, "hi": 3})"},
    {.question = "Find the absolute maximum and minimum values of f(x, y) = x^2 + xy + y^2 - 6x on the closed square "
                 "0 <= x <= 2, 0 <= y <= 2.",
     .outcome = "OUT_OF_SCOPE", .notes = {"the question bounds the variable to a range"}},
    // A past amount with a change to come fills nothing; an amount "for
    // every week" is per week; a day of a month is no value; "or" ends a
    // run; a flow shop of three stages fills no parallel machines.
    {.question = "Last year we sold 4,000 units of the K2 valve, and this year sales are forecast to be 30% higher. "
                 "Ordering costs $75 per order and holding one valve for a year costs $6. What is this year's EOQ?",
     .capability = "eoq", .inputs = R"({"S": 75, "H": 6})", .notes = {"D is given as a change ('30% higher')"}},
    {.question = "Annual demand is 9,600 units, an order costs $120 and holding costs $2.40 per unit per year. "
                 "Customers accept backorders; each backordered unit costs us $0.25 for every week it waits. What is "
                 "the optimal order size?",
     .capability = "eoq_planned_shortages", .unfilled = {"D", "H", "B"}},
    {.question = "Trees cost us $35 each and sell for $60; any tree still unsold on 24 December is thrown away. "
                 "Demand is 20, 30, 40 or 50 trees with probabilities 0.1, 0.3, 0.4 and 0.2. How many trees should "
                 "we stock?",
     .outcome = "SOLVED", .capability = "newsvendor_discrete",
     .inputs = R"({"p": 60, "c": 35, "demands": [20, 30, 40, 50], "probs": [0.1, 0.3, 0.4, 0.2]})"},
    {.question = "Four jobs go through cutting, welding and painting, in that order. Times in hours: job 1 takes 4, 3 "
                 "and 6; job 2 takes 2, 5 and 3; job 3 takes 6, 1 and 4; job 4 takes 3, 4 and 2. Find the job "
                 "sequence that minimises the makespan.",
     .outcome = "NEEDS_INPUT", .unfilled = {"a"}, .notes = {"the question counts 'Four jobs'"}},
    {.question = "At the bank's single teller, customers arrive at 10 per hour and are served at 14 per hour. "
                 "Business-account holders are always served ahead of personal customers. What is the average wait "
                 "of a personal customer?",
     .outcome = "OUT_OF_SCOPE"},
    // Numbers that are names: the labels of things counted from 1, a code
    // after its word, the year of a plan. "Std dev" is a standard deviation.
    {.question = "Five jobs wait at a single workstation; they take 4, 9, 2, 7 and 5 hours respectively (jobs 1 to 5). "
                 "In what order should they be processed to minimise the average flow time?",
     .outcome = "SOLVED", .capability = "spt_mean_flow_time", .inputs = R"({"p": [4, 9, 2, 7, 5]})"},
    {.question = "SKU 7781 sells 40 units a day on average, std dev 8 units per day. Lead time is 9 days and the "
                 "service level 97%. What is the reorder point?",
     .outcome = "SOLVED", .capability = "reorder_point", .inputs = R"({"d": 40, "sigma": 8, "L": 9, "SL": 0.97})"},
    {.question = "From: Dana (ext. 4471). Re PO #512: demand averages 35 units a day with a standard deviation of 6 "
                 "units a day. Lead time is 4 days and we want a 95% service level. What is the reorder point?",
     .outcome = "SOLVED", .capability = "reorder_point", .inputs = R"({"d": 35, "sigma": 6, "L": 4, "SL": 0.95})"},
    {.question = "Plant 3 buys gasket kits for its presses. For 2025 we expect to use 3,500 kits over the year; placing "
                 "an order costs $75 and keeping one kit in stock for a year costs $6. How many kits should each order "
                 "be?",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 3500, "S": 75, "H": 6})"},
    {.question = "For the 2025 plan: the kiosk's fixed costs are $8,400 per month, a coffee sells for $3.50 and the "
                 "ingredients cost $1.10 a cup. How many coffees must it sell each month to break even?",
     .outcome = "SOLVED", .capability = "break_even_point", .inputs = R"({"F_": 8400, "p": 3.5, "v": 1.1})"},
    // The number of a proper name inside a sentence, a number after a sign
    // of one ("no.") and a code of capitals and digits are names; two counts
    // of one thing that disagree are no count of it.
    {.question = "The nurse-call trunk in Ward 7 has 15 lines and is offered 12 erlangs in the peak hour. A call that "
                 "finds every line busy is simply lost. What is the blocking probability?",
     .outcome = "SOLVED", .capability = "erlang_b", .inputs = R"({"A": 12, "c": 15})"},
    // A label tied after a list names it; the number of an exercise, a
    // street's name made of sentence words and a statistic other than the
    // one an input is say no value of it.
    {.question = "Problem 6.9. Jobs with times 5, 2, 7, 4, 6 on machine 1 and 3, 6, 8, 1, 5 on machine 2 are processed "
                 "in Johnson's order. What is the makespan?",
     .outcome = "SOLVED", .capability = "johnson_two_machine", .inputs = R"({"a": [5, 2, 7, 4, 6], "b": [3, 6, 8, 1, 5]})"},
    {.question = "WE USE 9,600 UNITS A YEAR. EACH ORDER COSTS $45 TO PLACE AND IT COSTS $3.60 TO CARRY ONE UNIT FOR A "
                 "YEAR. WHAT IS THE EOQ?",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 9600, "S": 45, "H": 3.6})"},
    {.question = "Jobs arrive at a single machine as a Poisson process with rate 4 per hour. The service time has mean "
                 "0.2 hours and variance 0.01 hours squared. Find the mean number of jobs waiting.",
     .outcome = "NEEDS_INPUT", .capability = "mg1_pollaczek_khinchine", .inputs = R"({"lam": 4, "ES": 0.2})"},
    {.question = "Jobs arrive at a single machine as a Poisson process with rate 4 per hour. The service time has mean "
                 "0.2 hours and a median of 0.15 hours. Find the mean number of jobs waiting.",
     .outcome = "NEEDS_INPUT"},
    {.question = "Times are 4, 7, 3, 6 hours on machine 1 and 5, 2, 6, 4 hours on machine 2, each job on machine 1 "
                 "first. Minimum makespan?",
     .outcome = "SOLVED", .capability = "johnson_two_machine", .inputs = R"({"a": [4, 7, 3, 6], "b": [5, 2, 6, 4]})"},
    // Numbers joined by "plus" are parts of one value to be added; a list
    // whose label says a unit of measure is no criterion weights.
    {.question = "Food truck numbers: fixed costs are rent 2000 plus insurance 650 plus wages 6350 a month; we charge "
                 "12 a meal and ingredients cost 7 a meal. How many meals a month to break even?",
     .outcome = "NEEDS_INPUT", .capability = "break_even_point", .inputs = "{}"},
    {.question = "We are choosing between laptop models X230, T480 and E14 using a weighted score. Price (lower is "
                 "better): 900, 1200, 700. Battery life in hours (higher is better): 8, 12, 6. Weight in kg (lower is "
                 "better): 1.6, 1.3, 2.0. Criterion weights are 0.5 for price, 0.3 for battery and 0.2 for weight. "
                 "Using simple additive weighting, which model comes out on top?",
     .outcome = "NEEDS_INPUT", .capability = "weighted_sum_model", .inputs = "{}"},
    // A place's number after a preposition of place is its name; "A through
    // B" is a range; a value said of one of several labelled things fills
    // only an input of the thing asked about, named by the words of the
    // first of them.
    {.question = "The press in building 21 makes 40 parts an hour; demand is 15 an hour. A setup costs $80 and holding "
                 "a part costs $0.02 an hour. What run size is economic?",
     .outcome = "SOLVED", .capability = "epq_production_lot", .inputs = R"({"D": 15, "P": 40, "S": 80, "H": 0.02})"},
    {.question = "Our switchboard uses lines 201 through 212 and is offered 8 erlangs; blocked calls are dropped. What "
                 "is the blocking probability?",
     .outcome = "NEEDS_INPUT", .capability = "erlang_b", .inputs = R"({"A": 8})",
     .notes = {"'201 through 212' is a range"}},
    {.question = "Customers arrive 18 per hour at window 1 and 24 per hour at window 2. Each window has one clerk who "
                 "serves 30 an hour; arrivals are Poisson and service is exponential. What is the mean time a "
                 "customer spends in the system at window 2?",
     .outcome = "NEEDS_INPUT", .capability = "mm1_queue", .inputs = R"({"lam": 24, "mu": 30})",
     .notes = {"18 per hour is said of window 1, which the question does not ask about"}},
    {.question = "Demand is 300 a week at store A and 500 a week at store B. An order costs $40 and holding costs $1 "
                 "per unit per week. What is the EOQ for store B?",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = R"({"D": 500, "S": 40, "H": 1})"},
    {.question = "In the Leeds store customers arrive at 40 per hour; in the York store there are 70 arrivals per hour. "
                 "Every till serves 15 customers per hour and each store has 3 tills. For the Leeds store, what is the "
                 "average wait in the queue?",
     .outcome = "NEEDS_INPUT", .inputs = R"({"lam": 40, "mu": 15})",
     .notes = {"70 arrivals per hour is said of York store, which the question does not ask about"}},
    {.question = "Customers arrive 18 per hour at window 1 and 24 per hour at window 2. Each window has one clerk who "
                 "serves 30 an hour. What is the mean time a customer spends in the system?",
     .outcome = "NEEDS_INPUT", .unfilled = {"lam"}},
    // A rate said on average describes no result that is not a rate.
    {.question = "We run 8 looms. Each running loom breaks down on average 0.05 times per hour, and our one technician "
                 "repairs looms at a rate of 0.4 per hour. On average, how many looms are out of action?",
     .outcome = "SOLVED", .capability = "machine_repair_queue", .inputs = R"({"N": 8, "lam": 0.05, "mu": 0.4, "c": 1})"},
    // "Takes" says a time, never a service: a rate after it ("the centre
    // takes 30 calls an hour") is no service rate.
    {.question = "Our call centre takes 30 calls an hour and one agent answers 40 an hour. What fraction of the time "
                 "is the agent busy?",
     .absent = {"unstable"}},
    {.question = "Customers take 250 units a day; the line makes 600 a day when it runs. A setup costs $150 and holding "
                 "a unit costs $0.04 a day. What is the economic production quantity?",
     .outcome = "SOLVED", .capability = "epq_production_lot", .inputs = R"({"D": 250, "P": 600, "S": 150, "H": 0.04})"},
    // One server said: the one-server model goes before the one of c servers
    // reading c as 1, answered or not.
    {.question = "Customers arrive at 5 per hour at desk A and 7 at desk B; each desk has one clerk who serves 9 per "
                 "hour. How long does a customer at desk B wait in line on average, in hours?",
     .outcome = "NEEDS_INPUT", .capability = "mm1_queue", .inputs = R"({"lam": 7, "mu": 9})"},
    // How many go with each of other things counts none of them; the rate
    // of each server says there are several.
    {.question = "Four jobs take 5, 3, 8 and 6 hours. One operator per machine. What is the minimum makespan?",
     .outcome = "NEEDS_INPUT", .capability = "parallel_machine_makespan", .unfilled = {"m"}},
    {.question = "Four jobs take 5, 3, 8 and 6 hours. Each machine has two operators. What is the minimum makespan?",
     .outcome = "NEEDS_INPUT", .capability = "parallel_machine_makespan", .unfilled = {"m"}},
    {.question = "Each lathe has one operator. Jobs need 4, 9, 2 and 6 hours of lathe time. What is the minimum "
                 "makespan?",
     .outcome = "NEEDS_INPUT", .capability = "parallel_machine_makespan", .unfilled = {"m"}},
    {.question = "Orders arrive 10 per hour at depot North and 14 per hour at depot South; each depot has one picker "
                 "who clears 16 orders an hour. What is the mean number of orders in the system at depot South?",
     .outcome = "NEEDS_INPUT", .notes = {"10 per hour is said of depot North, which the question does not ask about"}},
    {.question = "The mill runs 12 looms, with one mechanic for every four looms. Each running loom breaks down at 0.1 "
                 "per hour and a mechanic repairs 0.6 per hour. How many looms are down on average?",
     .outcome = "NEEDS_INPUT", .capability = "machine_repair_queue", .unfilled = {"c"}},
    {.question = "Each of three wards has two nurses. Calls come in at 12 per hour and a nurse deals with 5 per hour. "
                 "What is the mean wait?",
     .unfilled = {"c"}},
    {.question = "The station cafe has 5 tills, but 2 are closed. Customers arrive at 50 per hour and each open till "
                 "serves 30 per hour. What is the mean wait?",
     .outcome = "NEEDS_INPUT", .unfilled = {"c"}, .notes = {"the question gives 5 tills and goes on to change the count"}},
    {.question = "Hall 4 has three identical lathes. Seven jobs take 8, 7, 6, 5, 4, 3 and 3 hours. What is the minimum "
                 "makespan?",
     .outcome = "NEEDS_INPUT", .capability = "parallel_machine_makespan", .unfilled = {"m"}},
    {.question = "Customers arrive at 4 per hour; each server handles 5 per hour. What is the average queue length?",
     .outcome = "NEEDS_INPUT", .capability = "mmc_queue", .inputs = R"({"lam": 4, "mu": 5})"},
    {.question = "Customers arrive at 4 per hour and are served at 5 per hour by each clerk; two clerks per shift. "
                 "What is the average queue length?",
     .outcome = "SOLVED", .capability = "mmc_queue", .inputs = R"({"lam": 4, "mu": 5, "c": 2})"},
    {.question = "A bank has 3 tellers. Customers arrive at 20 per hour and each teller serves 12 per hour, but one "
                 "teller is on lunch. What is the average queue length?",
     .outcome = "NEEDS_INPUT", .capability = "mmc_queue", .unfilled = {"c"},
     .notes = {"the question gives 3 tellers and one teller, which disagree"}},
    // A share or a multiple said in words is a value the reader does not
    // work out: no reading is answered.
    {.question = "Patients arrive at 5 an hour and two doctors each see 3 an hour. Half of the patients need a second "
                 "visit. What is the mean wait?",
     .outcome = "NEEDS_INPUT", .notes = {"the question says 'half of', a value in words this reader does not work out"}},
    {.question = "A shop sells 2,000 units a year but expects sales to double next year. An order costs $40 and holding "
                 "is $2 per unit per year. What is next year's EOQ?",
     .outcome = "NEEDS_INPUT", .notes = {"the question says 'to double'"}},
    {.question = "Tin sheet: width 30 cm, length double the width. Squares are cut from each corner to make an open "
                 "tray. What square size gives the greatest volume?",
     .outcome = "NEEDS_INPUT", .notes = {"the question says 'double the'"}},
    // A plain number tied to an amount of money only by the words of what it
    // is per is none: the sibling with one more input of money does not
    // answer by taking it.
    {.question = "Demand used to be 1,000 units a year but is now 1,200. An order costs $50 and holding costs $2 per "
                 "unit per year. What is the EOQ?",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .unfilled = {"B"}},
    // A value of the kind an input takes in a unit it does not is named by
    // its unit.
    {.question = "A bakery uses 5,200 kg a year. Each delivery costs $65 and holding a sack for a year costs $2. "
                 "What is the economic order quantity?",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .unfilled = {"D"},
     .notes = {"5,200 kg a year is in kg: D is not read from it"}},
    // A demand measures the stocked thing in the one unit the question
    // prices it by ("holding a kilogram"); a price of "1 box" is said of
    // one box, no value.
    {.question = "A bakery uses 5,200 kg a year. Each delivery costs $65 and holding a kilogram for a year costs $2. "
                 "What is the economic order quantity?",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 5200, "S": 65, "H": 2})"},
    {.question = "Our café gets through 180 kg of coffee beans a week. Each order costs $40, and storing 1 kg of beans "
                 "for a week costs $0.10. Find the EOQ.",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 180, "S": 40, "H": 0.1})"},
    {.question = "A bakery uses 5,200 kg of flour a year. Each delivery costs $65 and holding a litre for a year costs "
                 "$2. What is the economic order quantity?",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .unfilled = {"D"}},
    {.question = "We sell 5,000 boxes a year. Each order costs $40, and storing 1 box for a year costs $2. Find the EOQ.",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 5000, "S": 40, "H": 2})"},
    {.question = "A hardware store sells 7,300 hinges per annum. Placing an order costs $18 and the annual holding cost "
                 "is $0.45 per hinge. Determine the economic order quantity.",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 7300, "S": 18, "H": 0.45})"},
    // A rate of several servers together is no rate of each; a cost per a
    // thing the question does not count is no cost per unit of what it does.
    {.question = "Four tellers staff the branch. Together they serve 60 customers an hour, and customers arrive at 50 an "
                 "hour. What is the average time a customer spends queuing?",
     .outcome = "NEEDS_INPUT", .capability = "mmc_queue", .unfilled = {"mu"},
     .notes = {"60 customers an hour is a rate of several together: mu is not read from it"}},
    {.question = "Our distribution centre ships 36,000 cases of bottled water a year. Every order costs $80 to arrange. "
                 "Storage is billed at $24 per pallet per year, and a pallet holds 40 cases. What is the economic order "
                 "quantity?",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .unfilled = {"H"}},
    {.question = "A clinic uses 2,400 boxes of gloves a year. An order costs $30 and holding costs $2 per box per year. "
                 "What is the EOQ?",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 2400, "S": 30, "H": 2})"},
    // A price per a dozen is a value per several units.
    {.question = "Fixed costs run $27,000 a quarter. We sell our candles at $84 a dozen, and each candle costs $4.50 "
                 "to make. How many candles do we need to sell to break even?",
     .outcome = "NEEDS_INPUT", .capability = "break_even_point", .unfilled = {"p"},
     .notes = {"'$84 a dozen' is a value per several units"}},
    // A value of a state that has passed fills nothing where the question
    // asks about the state since.
    {.question = "Our old supplier delivered in 5 days, but we have switched suppliers. Demand averages 40 a day with "
                 "standard deviation 8, and we want a 95% service level. What is the reorder point now?",
     .outcome = "NEEDS_INPUT", .capability = "reorder_point", .unfilled = {"L"},
     .notes = {"5 days is said of a state that has passed ('old'), and the question asks about another"}},
    {.question = "Demand used to be 1,000 units a year but is now 1,200 units a year. Ordering costs $50 and holding "
                 "costs $2 per unit per year. What is the EOQ?",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = R"({"D": 1200, "S": 50, "H": 2})"},
    // A part of what is counted, said apart, changes the count; a part of
    // servers of another name too.
    {.question = "The post office runs four counters until noon; then two of the four clerks go on lunch break. "
                 "Afternoon arrivals average 14 an hour and each clerk serves 9 an hour. How long does an afternoon "
                 "customer wait in the queue?",
     .outcome = "NEEDS_INPUT", .capability = "mmc_queue", .unfilled = {"c"}},
    {.question = "A workshop has 10 looms and one mechanic. Each loom fails 0.05 times an hour and the mechanic "
                 "repairs 0.4 looms an hour. Three of the looms are being sold. How many looms are down on average "
                 "afterwards?",
     .outcome = "NEEDS_INPUT", .capability = "machine_repair_queue", .unfilled = {"N"}},
    // A capitalised word after a comma may label a value of a list.
    {.question = "EOQ data: Demand 1200, Setup 50, Holding 3. What is the EOQ?", .capability = "eoq",
     .inputs = R"({"D": 1200, "H": 3})"},
    {.question = "The post office opens a new counter, and from Monday 40 customers arrive per hour and each of the 3 "
                 "clerks serves 16 per hour. Find the mean number waiting.",
     .outcome = "SOLVED", .capability = "mmc_queue", .inputs = R"({"lam": 40, "mu": 16, "c": 3})"},
    {.question = "The new desk lamp (catalogue no. 4471) sells for $32 and costs $20 a unit in materials and labour. "
                 "Fixed costs for the year are $48,000. How many lamps must we sell to break even?",
     .outcome = "SOLVED", .capability = "break_even_point", .inputs = R"({"F_": 48000, "p": 32, "v": 20})"},
    {.question = "Subject: order plan for filter FX-12. Demand is 2,400 filters a year, each order costs $50, holding "
                 "costs $3 per filter per year and backorders cost $6 per unit per year. What is the optimal order "
                 "quantity?",
     .outcome = "SOLVED", .capability = "eoq_planned_shortages", .inputs = R"({"D": 2400, "S": 50, "H": 3, "B": 6})"},
    {.question = "Demand is 80, 0, 120 and 60 boxes in weeks 10, 11, 12 and 13. A setup costs $150 and holding a box "
                 "for a week costs $1. Find the minimum-cost production plan (Wagner-Whitin).",
     .outcome = "SOLVED", .capability = "wagner_whitin_lot_sizing",
     .inputs = R"({"demand": [80, 0, 120, 60], "K": 150, "h": 1})"},
    {.question = "The 7 trunk has 15 lines and an offered traffic of 12 erlangs. Blocked calls are lost. What is the "
                 "blocking probability?",
     .outcome = "NEEDS_INPUT", .unfilled = {"c"}, .notes = {"the question gives 7 trunk and 15 lines, which disagree"}},
    // A value with a tolerance is no one value; the input its words name
    // takes no other number, nor do the words of a bracket that holds one;
    // one thing every so long is no rate; a target is said as one.
    {.question = "Documents arrive at the scanning desk as a Poisson stream of 0.12 per minute. The single operator "
                 "takes 6 \u00b1 2 minutes to scan a document. What is the average wait before scanning starts?",
     .capability = "mm1_queue", .unfilled = {"mu"}, .notes = {"the number '6 \u00b1 2' is not read"}},
    // A pair that is no one value, where a value stands, states the input
    // its words name: that input takes no other number.
    {.question = "She buys each hot dog for $1.10 and sells it for $4; leftovers are thrown away. Sales follow a "
                 "normal distribution averaging 1800 with a standard deviation of 300\u201396. How many should she "
                 "have ready?",
     .capability = "newsvendor_normal", .unfilled = {"sigma"},
     .notes = {"'300\u201396' is not one value: sigma is not read from it"}},
    // A value whose words name an input of another kind fills no other
    // input: the holding cost is no cost per order where holding is a rate.
    {.question = "A distributor sells 6,000 cartridges a year. Every purchase order costs $90\u00b2 to place, and "
                 "keeping one cartridge in the warehouse for a year costs $3. What order size minimises the annual "
                 "ordering plus holding cost?",
     .unfilled = {"S"}},
    // A list ends with the number after its "and", whatever words follow a
    // comma after it; the list its words name goes to its input, and the
    // other to the one input left.
    {.question = "I have five jobs. They take 4, 3, 5, 2 and 6 days and are due on days 5, 6, 9, 10 and 14, in that "
                 "order. What is the minimum number of late jobs?",
     .outcome = "SOLVED", .capability = "moore_hodgson_tardy_jobs",
     .inputs = R"({"p": [4, 3, 5, 2, 6], "d": [5, 6, 9, 10, 14]})"},
    // A list holding such a number is no list, nor is what follows it.
    {.question = "Six print jobs wait at one printer. Their printing times are 5, 8, 12 \u00b1 3, 4, 10 and 6 "
                 "minutes. In what order should they run to minimise the mean completion time?",
     .unfilled = {"p"}, .notes = {"the number '12 \u00b1 3' is not read"}},
    {.question = "Weekly demand 500 units (std dev \u00b160), lead time 2 weeks, cycle service level 97.5%. What "
                 "reorder point gives that?",
     .capability = "reorder_point", .inputs = R"({"d": 500, "L": 2, "SL": 0.975})"},
    // A size said with its dimension fills that dimension, the other not
    // read whole ("1200²"); "wide" names the width only as it is asked.
    {.question = "A steel sheet is 800 mm wide and 1200\u00b2 mm long. Squares are cut from each corner and the edges "
                 "bent up to make an open tank. How big should the squares be?",
     .outcome = "NEEDS_INPUT", .capability = "open_box_max_volume", .inputs = R"({"W": 800})", .unfilled = {"L"}},
    // Initials name the input a number not read whole states ("SD 10k"):
    // the mean before them never fills it.
    {.question = "A hospital uses 50 boxes of gloves a day on average (SD 10k boxes a day). Replenishment takes 4 "
                 "days. For a 97.5% service level, what is the reorder point?",
     .capability = "reorder_point", .unfilled = {"sigma"}, .notes = {"the number '10k' is not read"}},
    {.question = "At the coffee kiosk (one barista) customers arrive at random, on average one every 2.5 minutes, "
                 "and service takes an exponentially distributed 2 minutes on average. How many customers are "
                 "waiting in line?",
     .inputs = "{}"},
    // A value's words reach past the words that say nothing; a target said
    // as a time chooses the mean wait; the clerks are servers.
    {.question = "Customers arrive at random at a rate of 40 an hour. There are three clerks. Each clerk serves 16 "
                 "customers per hour. Find Lq.",
     .outcome = "SOLVED", .capability = "mmc_queue", .inputs = R"({"lam": 40, "mu": 16, "c": 3})"},
    {.question = "Our customer helpline gets 90 calls an hour at peak, and one agent can handle 10 calls an hour. How "
                 "many agents do we need on the phones so that the average time a caller spends on hold is no more "
                 "than 0.02 hours?",
     .outcome = "SOLVED", .capability = "mmc_staffing",
     .inputs = R"({"lam": 90, "mu": 10, "target": 0.02, "criterion": "mean_wait"})", .value_of = "servers",
     .value = 12},
    // Forms not read whole: a word inside a formula, a fifth place of a
    // queue's notation, a sign left after a number; a bound in words on a
    // function's variable.
    {.question = "whats the turning point of f(x)=4x^2+12 millionx-5, is it a min or max", .inputs = "{}"},
    {.question = "M/M/1/5/0 queue with \u03bb = 3 per hour and \u03bc = 4 per hour: what is the blocking "
                 "probability?",
     .unfilled = {"K"}},
    {.question = "M/M/1/5\u201396 queue with \u03bb = 3 per hour and \u03bc = 4 per hour: what is the blocking "
                 "probability?",
     .unfilled = {"K"}},
    {.question = "Demand for Christmas trees is uniformly distributed between 200\u2212 and 500. A tree costs the lot "
                 "$15 and sells for $40; leftover trees are thrown away. How many trees should be ordered?",
     .capability = "newsvendor_uniform", .unfilled = {"lo", "hi"}},
    {.question = "Profit, in thousands of dollars, is P(x) = -2x^2 + 36x - 50, x the output in hundreds of units, but "
                 "the plant can't make more than 600 units a month. What is the largest monthly profit?",
     .capability = "polynomial_extrema_interval", .unfilled = {"lo", "hi"}},
    // Sizes said with their dimension; "how many times" counts the orders.
    {.question = "A steel sheet is 800 mm wide and 1200 mm long. We cut the same-sized square out of each corner and "
                 "bend up the edges to make an open-topped tank. What is the largest volume we can get?",
     .outcome = "SOLVED", .capability = "open_box_max_volume", .inputs = R"({"L": 1200, "W": 800})"},
    {.question = "We go through 8,000 units of this component every year. A purchase order costs 62.50 dollars each "
                 "time, and keeping one unit on the shelf costs $4 a year. How many times a year will we order?",
     .outcome = "SOLVED", .capability = "eoq", .value_of = "orders_per_period", .value = 16},
    {.question = "A steel sheet is 800 mm wide and 1200 mm long. We cut the same-sized square out of each corner and "
                 "bend up the edges to make an open-topped tank. How big should the corner squares be?",
     .outcome = "SOLVED", .capability = "open_box_max_volume", .target = "cut"},
    // The verb of a which-question names the result its noun does not.
    {.question = "Opening costs of four candidate depots are 7, 9, 6 and 8. Serving three customers costs [[2,5,7],"
                 "[6,1,3],[4,4,2],[3,6,1]] (one row per depot, one column per customer). Which depots should open to "
                 "make fixed plus service cost least?",
     .outcome = "SOLVED", .capability = "facility_location", .target = "open_example"},
    // A notion outside the model asked for itself, of a capability the
    // question names.
    {.question = "Two-person zero-sum game, payoff matrix to player A: [[4, -2], [-1, 3]]. What is the expected value "
                 "of perfect information?",
     .outcome = "OUT_OF_SCOPE"},
    // A shape or a fence of another model: no top where the can has one, a
    // lid on the box, a divided pen.
    {.question = "An open-top cylindrical tank must hold 500 cm\u00b3. What radius uses the least metal?",
     .outcome = "OUT_OF_SCOPE", .notes = {"the question speaks of a shape with no top"}},
    {.question = "A closed box with a lid is made from a 30 cm by 20 cm sheet. What is the largest volume?",
     .outcome = "NEEDS_INPUT"},
    {.question = "A farmer has 240 m of fencing to make two adjacent rectangular pens with a divider down the middle. "
                 "What is the largest total area?",
     .outcome = "NEEDS_INPUT"},
    {.question = "A fabricator cuts squares from the corners of a 1,200 mm by 800 mm steel sheet and folds up the "
                 "sides to form an open tank. What is the greatest volume possible?",
     .outcome = "SOLVED", .capability = "open_box_max_volume", .target = "max_volume",
     .inputs = R"({"L": 1200, "W": 800})"},
    // A count every several units of time is no rate per one.
    {.question = "Calls arrive at 1 every 3 minutes and one operator answers 25 calls per hour. What is the "
                 "utilization?",
     .unfilled = {"lam", "mu"}},
    // An amount per thing ordered is no cost per order, nor the reverse.
    {.question = "Annual demand 6,000 units. Ordering cost: $1.20 per unit ordered. Holding cost $3 per unit per "
                 "year. Find the EOQ.",
     .capability = "eoq", .inputs = R"({"D": 6000, "H": 3})"},
    {.question = "Yearly demand 3,000 filters. Each replenishment costs $80 to arrange; keeping a filter costs $5 per "
                 "filter per year. Customers who find none wait (backordered), costing $15 per filter per year short. "
                 "Find the optimal order quantity.",
     .outcome = "SOLVED", .capability = "eoq_planned_shortages", .inputs = R"({"D": 3000, "S": 80, "H": 5, "B": 15})"},
    // A plural word of the question stands for its model word as its
    // singular does ("sales": demand).
    {.question = "Annual sales of 900 filters. Each order costs $25, holding one costs $3 a year, and each filter "
                 "backordered costs $12 a year. What is the optimal order quantity?",
     .outcome = "SOLVED", .capability = "eoq_planned_shortages", .inputs = R"({"D": 900, "S": 25, "H": 3, "B": 12})"},
    // Verbs of coming say arrivals; "one agent handles 12 an hour" says what
    // each server does, not how many there are.
    {.question = "People walk in at a rate of 40 an hour. Three clerks each serve 16 customers an hour. What is the "
                 "probability that a customer has to wait?",
     .outcome = "SOLVED", .capability = "mmc_queue", .inputs = R"({"lam": 40, "mu": 16, "c": 3})",
     .value_of = "P_wait", .value = 0.702247191011236},
    {.question = "Calls come in at 40 an hour; one agent handles 12 an hour; there are four agents. What is the "
                 "probability a caller waits?",
     .outcome = "SOLVED", .capability = "mmc_queue", .inputs = R"({"lam": 40, "mu": 12, "c": 4})"},
    // A share of arrivals served "without waiting" is a target on waiting,
    // not a system that loses arrivals.
    {.question = "Calls come at 40 an hour; each agent deals with 12 an hour. How many agents are needed so that 80% "
                 "of calls are answered without waiting?",
     .outcome = "NEEDS_INPUT", .capability = "mmc_staffing", .unfilled = {"target"}},
    // A change counted by several units ("every 10-cent increase") makes the
    // number after it a value per those units; a value per unit of time is
    // no value per a unit of price.
    {.question = "If we gave them away we'd move 900 units a week. Every 10-cent increase in the price loses us 3 "
                 "units of weekly demand. What price maximises weekly revenue?",
     .capability = "revenue_max_linear_demand", .unfilled = {"alpha", "beta"},
     .notes = {"'Every 10-cent increase in the price loses us 3 units' is a value per several units"}},
    {.question = "Demand is 900 units a week at a price of zero, and for each $5 rise in price, 20 fewer units are "
                 "sold. What price maximises revenue?",
     .capability = "revenue_max_linear_demand", .inputs = R"({"alpha": 900})", .unfilled = {"beta"}},
    // A value whose words name one input takes it before a value whose
    // words name that input and another alike.
    {.question = "Annual demand is 6000 units, each order costs $90, holding is $3 per unit per year. The company "
                 "may run out and fill backorders when the next delivery lands; being short costs $12 per unit per "
                 "year. What is the optimal order quantity?",
     .outcome = "SOLVED", .capability = "eoq_planned_shortages", .inputs = R"({"D": 6000, "S": 90, "H": 3, "B": 12})"},
    // A negation that a phrase of an assumption reads is no turn of meaning.
    {.question = "A distributor sells 6,000 cartridges a year. Every purchase order costs $90 to place, and keeping "
                 "one cartridge for a year costs $3. Stockouts are not allowed. What order size minimises the cost?",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 6000, "S": 90, "H": 3})"},
    // What is left over is unsold; "the best number of jugs to order" asks
    // as "how many jugs" does.
    {.question = "We buy jugs of lemonade at $1.40 and sell them at $4 apiece; whatever is left goes to the cafe for "
                 "$0.50 per jug. Sales are equally likely to be any figure between 1,000 and 3,000 jugs. What is the "
                 "best number of jugs to order?",
     .outcome = "SOLVED", .capability = "newsvendor_uniform", .target = "Q",
     .inputs = R"({"p": 4, "c": 1.4, "s": 0.5, "lo": 1000, "hi": 3000})"},
    // A percentage said of a chance is said of what the chance is of ("a
    // 95% chance of not running out": the service level); a time to
    // deliver is the lead time, and no result that is not a time.
    {.question = "Our clinic uses 30 boxes of gloves a day on average, standard deviation 6 boxes a day. The supplier "
                 "takes 4 days to deliver, and we want a 95% chance of not running out before a delivery. What is the "
                 "reorder point?",
     .outcome = "SOLVED", .capability = "reorder_point", .inputs = R"({"d": 30, "sigma": 6, "L": 4, "SL": 0.95})"},
    // A bound said after its number ("1 minute or less") states a target;
    // a value said so fills no input that takes one value.
    {.question = "Customers come in at 0.8 a minute and a clerk serves 0.2 a minute. What's the smallest number of "
                 "clerks that keeps the average wait in line at 1 minute or less?",
     .outcome = "SOLVED", .capability = "mmc_staffing",
     .inputs = R"({"lam": 0.8, "mu": 0.2, "target": 1, "criterion": "mean_wait"})"},
    {.question = "Annual demand is 1,000 units or more, each order costs $40 and holding costs $2 per unit per year. "
                 "What is the EOQ?",
     .capability = "eoq", .unfilled = {"D"}, .notes = {"'1,000 units or more' is a bound, not one value"}},
    // A goal the question states says the optimum a result's name
    // qualifies ("economic" of the economic order quantity).
    {.question = "What's the least I can spend in a year on ordering and storing paper, and what order size gets me "
                 "there? The office uses 1,500 boxes a year, each purchase order costs $40 and keeping a box for a "
                 "year costs $3.",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 1500, "S": 40, "H": 3})"},
    // Arrivals turned away say a system that loses them; the most it admits
    // is its capacity.
    {.question = "A car park admits at most 5 cars including the one being served; cars come at 6 per hour and one "
                 "attendant serves 9 per hour. What fraction of cars are turned away?",
     .outcome = "SOLVED", .capability = "mmck_finite_queue", .inputs = R"({"lam": 6, "mu": 9, "c": 1, "K": 5})"},
    // The word before a kind of premises names the premises ("a repair
    // shop"), not the repair rate.
    {.question = "A repair shop gets 3 jobs a day and its single mechanic finishes 5 a day. How many jobs are waiting "
                 "for the mechanic, on average?",
     .outcome = "AMBIGUOUS", .capability = "machine_repair_queue", .inputs = R"({"c": 1})"},
    // The story's founding year, house number, staff and past growth are no
    // values of a capability that counts nothing; staff may be servers or
    // repairers where a capability counts them, and rooms a capacity.
    {.question = "Founded in 1987, our shop at 12 Quay Street employs 45 people, and its sales have grown by 8% a year "
                 "since 2015. It sells 18,250 boxes a year; an order costs $22.50 and keeping a box for a year costs "
                 "$0.90. How many boxes should each order be?",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 18250, "S": 22.5, "H": 0.9})"},
    {.question = "My bakery (est. 1998, 6 staff) has fixed costs of $2,400 a month. A cake sells for $30 and costs $14 "
                 "to make. How many cakes a month to break even?",
     .outcome = "SOLVED", .capability = "break_even_point", .inputs = R"({"F_": 2400, "p": 30, "v": 14})"},
    {.question = "Last year demand was 4,000 units and it has grown by 10% since then. An order costs $50 and holding a "
                 "unit costs $2 a year. What is the EOQ?",
     .outcome = "NEEDS_INPUT", .capability = "eoq"},
    {.question = "We have 2 trucks, each able to carry 10 tonnes. Crates weigh [4, 5, 6, 3] tonnes and are worth [10, "
                 "12, 15, 7]; each crate is loaded at most once. What is the most valuable load?",
     .outcome = "NEEDS_INPUT", .capability = "knapsack_01"},
    {.question = "Our weaving shed runs 10 looms. While it is running, each loom breaks down at a rate of 0.05 per "
                 "hour. We employ 2 mechanics, and each one fixes 0.4 looms per hour. On average, how many looms are "
                 "out of action?",
     .capability = "machine_repair_queue", .inputs = R"({"N": 10, "lam": 0.05, "mu": 0.4, "c": 2})"},
    {.question = "A kiosk (cart #2 of our fleet) sells umbrellas for $18 that cost us $7; unsold ones go back to the "
                 "supplier for $2. Demand is normal with mean 60 and standard deviation 12. How many should it stock?",
     .outcome = "SOLVED", .capability = "newsvendor_normal",
     .inputs = R"({"p": 18, "c": 7, "s": 2, "mu": 60, "sigma": 12})"},
    {.question = "Dear Sir, regarding invoice #40213: our kiosk sells umbrellas for $18 that cost us $7; unsold ones "
                 "go back to the supplier for $2. Demand is normal with mean 60 and standard deviation 12. How many "
                 "should we stock? Ms Lee, 07700 900123",
     .outcome = "SOLVED", .capability = "newsvendor_normal",
     .inputs = R"({"p": 18, "c": 7, "s": 2, "mu": 60, "sigma": 12})"},
    // A line of a data block ends its value's words: "$40" is per order, not
    // per what the next line's label says; "usage" is a demand.
    {.question = "Item: copier toner\nAnnual usage: 1,800 cartridges\nCost per order: $40\nCarrying cost per cartridge "
                 "per year: $6\nFind the optimal order quantity.",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 1800, "S": 40, "H": 6})"},
    // "Checked" or "counted" every few weeks is the review period;
    // "replenishment takes" the lead time.
    {.question = "Stock is checked every 2 weeks and replenishment takes 1 week. Weekly demand averages 500 units with "
                 "a standard deviation of 100 units. For a 95% service level, what order-up-to level should be used?",
     .outcome = "SOLVED", .capability = "order_up_to_level",
     .inputs = R"({"d": 500, "sigma": 100, "R": 2, "L": 1, "SL": 0.95})"},
    // A value stated over the lead time is no value per period, unless the
    // sentence gives its unit of time ("daily demand").
    {.question = "Demand during the lead time has a mean of 300 units and a standard deviation of 40 units. For a 90% "
                 "service level, what is the reorder point?",
     .outcome = "NEEDS_INPUT", .capability = "reorder_point", .inputs = R"({"SL": 0.9})", .unfilled = {"d", "sigma"},
     .notes = {"40 is stated over the lead time, not per period: sigma is not read from it"}},
    {.question = "Daily demand averages 40 units with a standard deviation of 8 during the 5-day lead time. What "
                 "reorder point gives a 95% service level?",
     .outcome = "SOLVED", .capability = "reorder_point", .inputs = R"({"d": 40, "sigma": 8, "L": 5, "SL": 0.95})"},
    // A coded input ("1 = benefit, -1 = cost") takes a list of its codes
    // only, never a row of ratings.
    {.question = "Suppliers are rated on quality (a benefit), price (a cost) and delivery days (a cost): S1 scores 7, "
                 "120, 5; S2 scores 9, 150, 4. The weights are 0.5, 0.3 and 0.2. Which supplier does TOPSIS rank first?",
     .outcome = "NEEDS_INPUT", .capability = "topsis", .inputs = R"({"w": [0.5, 0.3, 0.2]})", .unfilled = {"types"}},
    // A label's adjective of time makes its value a rate past the label's
    // ":" or spaced dash.
    {.question = "Weekly output capacity \u2014 900 units\nWeekly requirement: 300 units\nSet-up cost per batch "
                 "\u2014 $200\nHolding cost \u2014 $2 per unit per week\nWhat is the EBQ?",
     .outcome = "SOLVED", .capability = "epq_production_lot", .inputs = R"({"D": 300, "P": 900, "S": 200, "H": 2})",
     .value_of = "Q", .value = 300},
    // A number between a sentence's opening name and its verb is part of
    // the name ("Trunk group 12 is"), no count of the servers.
    {.question = "Trunk group 12 is offered 7 erlangs in the busy hour. What blocking probability do callers see?",
     .outcome = "NEEDS_INPUT", .capability = "erlang_b", .inputs = R"({"A": 7})", .unfilled = {"c"}},
    // So is a number between a noun and a verb of what the thing does.
    {.question = "Unit 3 sells 300 loaves a day; ordering flour costs $20 an order and holding a loaf costs $0.01 a "
                 "day. Find the EOQ.",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 300, "S": 20, "H": 0.01})"},
    // An input given twice, by values of one kind that disagree, is read
    // from neither.
    {.question = "Average demand is 30 units per day with a standard deviation of 8 units per day, and we want a 97% "
                 "cycle service level. The lead time is 5 days. Deliveries now take 7 days. What reorder point "
                 "should we use?",
     .outcome = "NEEDS_INPUT", .capability = "reorder_point", .inputs = R"({"d": 30, "sigma": 8, "SL": 0.97})",
     .notes = {"the question gives 5 days and 7 days for the lead time, which disagree"}},
    // What a part of an exercise is worth ("[4 marks]") is no value; a rate
    // said with a verb of selling is a demand, no production rate.
    {.question = "A wholesaler sells 4800 boxes a year. An order costs 75 and holding a box for a year costs 2. (a) "
                 "Find the EOQ. [4 marks]",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 4800, "S": 75, "H": 2})"},
    {.question = "Q1. A hardware wholesaler sells 4800 boxes of screws a year. Placing a replenishment order costs "
                 "\u00a375, and keeping one box in stock for a year costs \u00a32. (a) Calculate the economic order "
                 "quantity. (c) If annual demand rises to 6000 boxes, by what percentage does the EOQ change?",
     .outcome = "NEEDS_INPUT", .capability = "eoq"},
    // A value supposed in a later part of an exercise is of another case.
    {.question = "Q6. A scout group sells Christmas trees at 60 each and buys them from a grower at 25 each. Demand this "
                 "season is equally likely to take any value between 100 and 300 trees. (a) How many trees should the "
                 "group order? [5 marks] (c) If the grower agrees to buy back unsold trees at 10 each, recompute your "
                 "answer to (a). [4 marks]",
     .outcome = "NEEDS_INPUT", .capability = "newsvendor_uniform", .unfilled = {"s"},
     .notes = {"10 is said in a supposition ('If') of a later part"}},
    {.question = "Calls reach an IT support line as a Poisson stream at 30 per hour, and each agent handles calls at "
                 "an exponential rate of 12 per hour. (a) Find the average time a caller waits before being answered. "
                 "(c) If the line is staffed by 4 agents, what proportion of callers wait at all?",
     .outcome = "NEEDS_INPUT", .capability = "mmc_queue", .inputs = R"({"lam": 30, "mu": 12})",
     .notes = {"4 agents is said in a supposition ('If') of a later part"}},
    // "2 or 3" after a clause's "," is a range, no count.
    {.question = "lam 10/hr mu 6/hr per server, 2 or 3 servers - avg wait in queue?", .outcome = "NEEDS_INPUT",
     .capability = "mmc_queue", .inputs = R"({"lam": 10, "mu": 6})", .notes = {"'2 or 3' is a range, not one value"}},
    // An amount named money by a word of cost is no item's value.
    {.question = "Three candidate warehouses have fixed opening costs of 100, 80 and 120. The cost of serving each "
                 "of four stores from each warehouse is:\nW1: 20 40 50 30\nW2: 35 25 45 60\nW3: 40 30 15 25\nEvery "
                 "store is served by one open warehouse. Which warehouses should we open to minimise total cost?",
     .outcome = "NEEDS_INPUT", .capability = "facility_location", .inputs = R"({"fixed": [100, 80, 120]})"},
    // The words before a spaced dash name the value after it.
    {.question = "Monthly requirement \u2014 800 kg\nOrdering cost \u2014 $40\nHolding cost \u2014 $0.10 per kg per "
                 "month\nEOQ?",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 800, "S": 40, "H": 0.1})", .value_of = "Q",
     .value = 800},
    // An item's price, said with no period and no thing it is per, is no
    // cost of holding it; a cost said of a period is.
    {.question = "Yearly demand is 36,000 cases and each order costs $250. A case costs $40. What is the economic "
                 "order quantity?",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = R"({"D": 36000, "S": 250})"},
    {.question = "Our garden centre sells 6400 bags a year. An order costs $32; a bag held over a year costs $1.28. "
                 "What is the EOQ?",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 6400, "S": 32, "H": 1.28})"},
    // A count with a part of it said right after is to be worked out.
    {.question = "The switchboard has 10 lines, 3 of them kept for staff. Guests offer 5 erlangs of traffic. What "
                 "share of guest calls is blocked?",
     .outcome = "NEEDS_INPUT", .capability = "erlang_b", .inputs = R"({"A": 5})"},
    {.question = "Our help desk has 6 agents, two of whom only answer email. Calls arrive at 20 per hour and an agent "
                 "handles 5 per hour. What is the mean wait on the phone?",
     .outcome = "NEEDS_INPUT", .capability = "mmc_queue", .inputs = R"({"lam": 20, "mu": 5})"},
    // A count of those whose own rate is said later in the question, however
    // far its number stands from them ("each pharmacist fills prescriptions
    // at an exponential rate of 8 per hour"), counts servers.
    {.question = "The pharmacy has 3 pharmacists filling prescriptions. Prescriptions arrive at 20 per hour, and each "
                 "pharmacist fills prescriptions at an exponential rate of 8 per hour. What is the probability that a "
                 "prescription has to wait?",
     .outcome = "SOLVED", .capability = "mmc_queue", .target = "P_wait", .inputs = R"({"lam": 20, "mu": 8, "c": 3})"},
    // A cost per the thing a count of units is of ("per drill", "per loaf"
    // of "loaves") is a cost per unit.
    {.question = "A shop stocks a drill whose annual requirement is 4,800 units. An order costs $60 and the carrying "
                 "charge is $4 per drill per year. Find the EOQ.",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 4800, "S": 60, "H": 4})"},
    {.question = "A bakery bakes loaves at a cost of $2.00 per loaf and sells them at $5.00 each. Leftover loaves go to "
                 "a farmer for $0.50 each. Daily demand is normal with a mean of 300 loaves and a standard deviation of "
                 "60 loaves. How many loaves should it bake?",
     .outcome = "SOLVED", .capability = "newsvendor_normal", .inputs = R"({"p": 5, "c": 2, "s": 0.5, "mu": 300, "sigma": 60})"},
    // Those a clause right after says do not serve are no servers; the
    // clause is of the last count before it.
    {.question = "The front counter has three cashiers, who never help at the drive-through. Cars arrive at 24 an hour "
                 "and the drive-through pharmacist handles 30 an hour. What is the mean wait in line at the "
                 "drive-through?",
     .outcome = "NEEDS_INPUT", .unfilled = {"c"}},
    {.question = "A bank branch has 3 tellers and 2 guards who never serve customers. Customers arrive at 20 per hour "
                 "and each teller serves 8 per hour. What is the mean wait in line?",
     .outcome = "NEEDS_INPUT", .capability = "mmc_queue", .inputs = R"({"lam": 20, "mu": 8, "c": 3})"},
    {.question = "The ward has 12 nurses and some of them take admissions between other duties. Admissions arrive at 3 "
                 "an hour and an admitting nurse completes 2 an hour. How long does a new admission wait on average?",
     .outcome = "NEEDS_INPUT", .capability = "mmc_queue", .inputs = R"({"lam": 3, "mu": 2})",
     .notes = {"the question gives 12 nurses and goes on to change the count"}},
    // A number said as a total counts what a span held: no rate.
    {.question = "The council's front desk has a single clerk. Residents arrive at 12 an hour, and last year the clerk "
                 "dealt with 1,900 residents in total. How long does a resident spend at the desk on average?",
     .outcome = "NEEDS_INPUT", .capability = "mm1_queue", .inputs = R"({"lam": 12})"},
    // A count of what a result counts ("26 separate orders" of the number
    // of orders per period) is no input's value.
    {.question = "We go through 4,800 cartons a year, every purchase order costs us 75, and keeping one carton for a "
                 "year costs 2. Last year we placed 26 separate orders. How many cartons should go on each order?",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = R"({"D": 4800, "S": 75, "H": 2})"},
    {.question = "We use 400 boxes a month. Placing an order costs us 60 each time, and holding one box in stock costs 3 "
                 "a month. Last year we ordered 9 times. How many boxes should each order be?",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = R"({"D": 400, "S": 60, "H": 3})"},
    // The number of a part of a text heading a clause names the part.
    {.question = "Nursing management, unit 4. The triage area is staffed by 3 triage nurses. Patients arrive at 10 per "
                 "hour, and each nurse completes an assessment at an exponential rate of 4 patients per hour. What is "
                 "the mean wait before triage?",
     .outcome = "SOLVED", .capability = "mmc_queue", .inputs = R"({"lam": 10, "mu": 4, "c": 3})"},
    {.question = "Game theory HW 2, problem 4: two firms play a zero-sum game. The payoff matrix to firm Row is [[4, -2], "
                 "[-1, 3]]. Find the value of the game.",
     .outcome = "SOLVED", .inputs = R"({"A": [[4, -2], [-1, 3]]})"},
    // A line's value is not counted by the next line's label.
    {.question = "Offered traffic (erlangs): 8\nTrunk lines (count): 10\nWhat share of calls gets blocked?",
     .outcome = "SOLVED", .capability = "erlang_b", .inputs = R"({"A": 8, "c": 10})"},
    // Two lists named for one input that disagree: neither is read.
    {.question = "Four jobs go first through a cutter then a polisher. Cutter times: 5, 1, 9, 3. Polisher times: 2, "
                 "6, 7, 8. Three identical presses: find the sequence that minimises the makespan.",
     .outcome = "NEEDS_INPUT", .capability = "parallel_machine_makespan", .inputs = "{}",
     .notes = {"the question gives two lists for the processing time: p is not read"}},
    // A figure of a past period, of the things the question counts for now,
    // is of another case.
    {.question = "At the bakery we go through 5,200 sacks of flour a year. Last year it was 4,870 sacks. Every order "
                 "costs $45, and keeping one sack for a year costs $2.60. How many sacks should we order at a time?",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = R"({"D": 5200, "S": 45, "H": 2.6})",
     .notes = {"4,870 is said of a state that has passed"}},
    // A word after another word of its line before "=" is a label, not
    // another capability's symbol ("cost" of "print cost = 6").
    {.question = "How many wall calendars should we print?\nprice = 15\nprint cost = 6\nleftover buyback = 2\n"
                 "demand mean = 800\ndemand standard deviation = 150",
     .outcome = "SOLVED", .capability = "newsvendor_normal",
     .inputs = R"({"p": 15, "c": 6, "s": 2, "mu": 800, "sigma": 150})"},
    // The note names every value left unread as the question writes it.
    {.question = "A bank has 3 tellers; customers arrive at 24 an hour and each teller serves 10 an hour. Two of the "
                 "tellers leave at noon. How long does a customer wait in the afternoon?",
     .outcome = "NEEDS_INPUT", .capability = "mmc_queue", .notes = {"could not be placed ('3')"}},
    {.question = "Demand: P = 200 - 4Q. Total cost: TC = 500 + 40Q. Find the profit-maximising output.",
     .outcome = "NEEDS_INPUT", .notes = {"'500'"}},
    // A word of time nearer another value is that value's: a price said
    // with no period of its own is no cost per period.
    {.question = "Our shop sells 2,000 lamps a year. An order costs $50, a lamp costs $4 a year to hold, and a lamp "
                 "costs $30 to buy. What is the EOQ?",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = R"({"D": 2000, "S": 50, "H": 4})"},
    // A share's clause ends with its line: the next line's label names no
    // input of it.
    {.question = "Annual demand: 5,000\nOrder cost: 60\nUnit cost: 15\nHolding rate: 20% of unit cost per year\n"
                 "Backorder cost (per unit per year): 10\nWith backorders allowed, what is the optimal order quantity?",
     .outcome = "NEEDS_INPUT", .capability = "eoq_planned_shortages", .inputs = R"({"D": 5000, "S": 60, "B": 10})",
     .notes = {"H is given as 20% of unit cost"}},
    // The number of a thing heading the words after ":" names it; a noun
    // that names a quantity states its value.
    {.question = "We sell layer feed out of silo 2: average demand is 40 bags a day with a standard deviation of 9 "
                 "bags a day, and the mill delivers 4 days after we order. We aim for a 95% cycle service level. At "
                 "what stock level should we reorder?",
     .outcome = "SOLVED", .capability = "reorder_point", .inputs = R"({"d": 40, "sigma": 9, "L": 4, "SL": 0.95})"},
    {.question = "Knapsack with capacity 15: weights 5, 6, 8, 3 and values 10, 13, 15, 7, each item used at most once. "
                 "What is the best total value?",
     .outcome = "SOLVED", .capability = "knapsack_01",
     .inputs = R"({"capacity": 15, "weights": [5, 6, 8, 3], "values": [10, 13, 15, 7]})"},
};

TEST(AskQuestionRules, ValuesFillOnlyInputsOfTheirKind) {
    for (const AskCase& c : kKindCases) check_record(ask::ask_question(model_pack(), c.question), c);
}

// An assignment fills an input only when its symbol stands alone ("c = 12",
// "lambda = 3" for lam); a matrix fills a matrix input only in the shape it
// takes.
const AskCase kAssignmentCases[] = {
    {.question = "A queue with c = 2 servers has lam = 4 and mu = 3. Find Lq.", .outcome = "NEEDS_INPUT",
     .capability = "mmc_queue", .inputs = R"({"lam": 4, "mu": 3, "c": 2})"},
    {.question = "An M/M/1 queue has lambda = 3 per hour and mu = 5 per hour. Find W.", .outcome = "SOLVED",
     .capability = "mm1_queue", .inputs = R"({"lam": 3, "mu": 5})", .value_of = "W", .value = 0.5},
    // "/hr" after a value is its unit of time, not a division.
    {.question = "A 2-server queue: lambda=5/hr, mu=3/hr. Find Wq.", .outcome = "SOLVED", .capability = "mmc_queue",
     .inputs = R"({"lam": 5, "mu": 3, "c": 2})", .value_of = "Wq", .value = 25.0 / 33},
    // A plain word before ":" is a label, not another capability's symbol.
    {.question = "Annual demand: 12000. Ordering cost: 40. Holding cost: 1.5. What is the EOQ?", .outcome = "SOLVED",
     .capability = "eoq", .inputs = R"({"D": 12000, "S": 40, "H": 1.5})", .value_of = "Q", .value = 800},
    {.question = "The profit is p + c = 12 where c = 5. Find the EOQ for D = 100, S = 10, H = 2.",
     .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = R"({"D": 100, "S": 10, "H": 2})"},
    {.question = "Maximize 3x + 2y subject to p + c = 12, x + y <= 4, x, y >= 0.", .outcome = "NEEDS_INPUT",
     .inputs = R"({"sense": "maximize"})"},
    {.question = "Solve the zero-sum 2 x 2 game with payoff matrix [[3, -1, 2], [-2, 4, 1], [0, 1, -1]].",
     .outcome = "NEEDS_INPUT", .capability = "zero_sum_game",
     .inputs = R"({"A": [[3, -1, 2], [-2, 4, 1], [0, 1, -1]]})"},
};

TEST(AskQuestionRules, AssignmentsAreBareSymbolsAndMatricesKeepTheirShape) {
    for (const AskCase& c : kAssignmentCases) check_record(ask::ask_question(model_pack(), c.question), c);
}

// The words name the model, and its page opens with what was read: counts
// of servers in words or figures fill the number of servers, machines the
// number of machines, mechanics the number of repairers.
const AskCase kModelCases[] = {
    {.question = "A ticket office has three clerks. Customers arrive at 50 per hour and each clerk serves 20 per "
                 "hour. Find the probability that a customer has to wait.",
     .capability = "mmc_queue", .inputs = R"({"lam": 50, "mu": 20, "c": 3})", .absent = {"one server"}},
    {.question = "A clinic has four doctors; patients arrive at 12 per hour and each doctor sees 4 per hour. Find Lq.",
     .outcome = "SOLVED", .capability = "mmc_queue", .inputs = R"({"lam": 12, "mu": 4, "c": 4})"},
    // A count of servers of no known noun, past a word that says which.
    {.question = "A dog salon runs two grooming tables. Dogs arrive at 9 an hour and every table finishes 6 dogs an "
                 "hour. Find Lq.",
     .outcome = "SOLVED", .capability = "mmc_queue", .inputs = R"({"lam": 9, "mu": 6, "c": 2})"},
    // Repairers that do so many things an hour where nothing breaks down
    // serve; a count the sentence goes on to cut is not read.
    {.question = "Loading dock 4 has two crews. Trucks arrive at 3 an hour and each crew unloads 2 an hour. Find Lq.",
     .outcome = "SOLVED", .capability = "mmc_queue", .inputs = R"({"lam": 3, "mu": 2, "c": 2})"},
    {.question = "Customers arrive at 30 per hour and each clerk serves 12 per hour. The hall has 4 windows, but not "
                 "all of them are staffed every day. What is the average wait in the queue?",
     .outcome = "NEEDS_INPUT", .capability = "mmc_queue", .unfilled = {"c"}},
    // A server's rate may count what it does ("2 cars an hour").
    {.question = "We have five charging points. Cars arrive at 6 an hour and each point charges 2 cars an hour. Find "
                 "Lq.",
     .outcome = "SOLVED", .capability = "mmc_queue", .inputs = R"({"lam": 6, "mu": 2, "c": 5})"},
    {.question = "Service is constant at 2 minutes per part and parts arrive at 0.4 per minute at a single machine. "
                 "Find the mean number of parts waiting.",
     .capability = "mg1_pollaczek_khinchine", .inputs = R"({"lam": 0.4, "ES": 2, "sd": 0})", .absent = {"exponential"}},
    {.question = "There are 5 machines and 2 mechanics; each machine breaks down at a rate of 0.2 per hour and a "
                 "mechanic repairs at a rate of 1 per hour. Find the mean number of machines down.",
     .outcome = "SOLVED", .capability = "machine_repair_queue", .inputs = R"({"N": 5, "lam": 0.2, "mu": 1, "c": 2})",
     .value_of = "L", .value = 0.8906691800188501},
    {.question = "Eight machines are tended by two repairmen. Each machine fails at a rate of 0.1 per hour and each "
                 "repairman repairs at 0.5 per hour. Find the mean number of machines down.",
     .outcome = "SOLVED", .capability = "machine_repair_queue", .inputs = R"({"N": 8, "lam": 0.1, "mu": 0.5, "c": 2})",
     .value_of = "L", .value = 1.6648007130236264},
    {.question = "Three identical machines process jobs with times 4, 7, 2, 8, 5 and 3 hours. Find the minimum "
                 "makespan.",
     .outcome = "SOLVED", .capability = "parallel_machine_makespan", .inputs = R"({"p": [4, 7, 2, 8, 5, 3], "m": 3})",
     .value_of = "makespan", .value = 10},
    // Connecting every point at least cost is a spanning tree, never a flow.
    {.question = "Cables must link five buildings P, Q, R, S and T. The possible links cost (in $k): P-Q 3, P-R 1, "
                 "Q-R 3, Q-S 6, R-S 5, R-T 4, S-T 2. What is the cost of the cheapest network that connects every "
                 "building?",
     .outcome = "SOLVED", .capability = "minimum_spanning_tree", .value_of = "total_weight", .value = 10},
    {.question = "Pipe must be laid so that all five fields P, Q, R, S and T are linked. Runs and costs: P-Q 3, P-R 1, "
                 "Q-R 3, Q-S 6, R-S 5, R-T 4, S-T 2. What is the least total cost of a network that reaches every "
                 "field?",
     .outcome = "SOLVED", .capability = "minimum_spanning_tree", .value_of = "total_weight", .value = 10},
    {.question = "Solve the 0/1 knapsack problem with values [60, 100, 120], weights [10, 20, 30] and capacity 50; "
                 "two clerks pack it.",
     .capability = "knapsack_01", .inputs = R"({"values": [60, 100, 120], "weights": [10, 20, 30], "capacity": 50})",
     .absent = {"server"}},
};

TEST(AskQuestionRules, TheModelTheWordsNameOpens) {
    for (const AskCase& c : kModelCases) check_record(ask::ask_question(model_pack(), c.question), c);
}

// A reading that places every stated value, three or more, and needs no
// input opens before one the words alone rank higher that leaves values
// unread ("mean" and "standard deviation" of a demand also fill a reorder
// point's inputs; a range of demand fills a uniform newsvendor's ends).
const AskCase kWholeReadingCases[] = {
    {.question = "The florist buys roses at $1.20 a stem and sells them at $3.00. Unsold roses are thrown away at the "
                 "end of the day. Daily demand is normally distributed with mean 150 stems and standard deviation 30. "
                 "How many should she stock?",
     .capability = "newsvendor_normal", .inputs = R"({"p": 3, "c": 1.2, "mu": 150, "sigma": 30})"},
    {.question = "Demand for a weekend magazine is equally likely to be any number between 80 and 140 copies. Each "
                 "costs 1.50 and sells for 4; leftovers are returned for 0.50. How many copies to order?",
     .capability = "newsvendor_uniform", .inputs = R"({"p": 4, "c": 1.5, "lo": 80, "hi": 140, "s": 0.5})"},
    {.question = "What is the optimal order size?\nData:\nAnnual demand: 12,000 units\nOrder cost: $40 per order\n"
                 "Holding cost: $2.40 per unit per annum",
     .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 12000, "S": 40, "H": 2.4})"},
    // A reading that names no result of its capability and places no more
    // numbers than it leaves unplaced has not read the question: its page
    // shows nothing filled.
    {.question = "A ferry can carry 40 cars. Bookings arrive at 50 per day. What is the utilisation?", .inputs = "{}"},
    {.question = "A depot holds 600 pallets of stock and ships 40 a day. The supplier's lead time is 12 days. When "
                 "will it run out?",
     .inputs = "{}"},
    // Where the reading the words rank first places nothing, one that places
    // every value into inputs of their kinds (two rates) goes first.
    {.question = "Traffic hits one web server at 2.5 requests per second, and the box processes 4 requests per "
                 "second. What fraction of the time is it busy?",
     .capability = "mm1_queue", .inputs = R"({"lam": 2.5, "mu": 4})"},
    // An abbreviation among the capability's keywords names its result.
    {.question = "ROP please. Mean demand 25/wk, \u03c3 5/wk, lead time 3 wk, service level 90%.",
     .outcome = "SOLVED", .capability = "reorder_point", .inputs = R"({"d": 25, "sigma": 5, "L": 3, "SL": 0.9})"},
};

TEST(AskQuestionRules, TheReadingThatPlacesEveryValueOpens) {
    for (const AskCase& c : kWholeReadingCases) check_record(ask::ask_question(model_pack(), c.question), c);
}

}  // namespace
}  // namespace qz::opt
