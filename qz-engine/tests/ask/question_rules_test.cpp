// The words that rule readings out, read from questions: units of time and
// durations, counts of servers, constant service, queue notation and its
// fit to a capability, the column player and payoffs to them, how often an
// item may be taken, and the notes they give. The
// questions over the built-in model, answered or not, are in the model's
// reader tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ask/kinds.h"
#include "ask/rules.h"

namespace {

using namespace qz::ask;

struct TimeCase {
    const char* question;
    const char* note;  // the mixed-unit note, or "" for none
};

TEST(AskQuestionRules, UnitsOfTime) {
    const TimeCase cases[] = {
        // One unit, said in several ways.
        {"Weekly demand is 40 and the lead time is 3 weeks.", ""},
        {"An annual demand of 1200 units and a holding cost of 3 per unit per year.", ""},
        {"Jobs arrive 30 an hour and are served at 40 each hour.", ""},
        // Several units: rates, or values of any kind.
        {"Arrivals are 4 per minute and services 300 per hour.",
         "the question gives rates per minute and per hour; state them in one unit"},
        {"Daily demand is 40 and the lead time is 2 weeks.",
         "the question gives values per day and in weeks; state them in one unit"},
        {"Arrivals are 4 per hr, services take 10 sec and the review is monthly.",
         "the question gives values per hour, in seconds and per month; state them in one unit"},
        {"A machine works 8 hours a day.", "the question gives values in hours and per day; state them in one unit"},
        // A list before a word of time, and the unit a value is asked in.
        {"Times [3, 1, 4] minutes and due dates [4, 2, 9] hours.",
         "the question gives values in minutes and in hours; state them in one unit"},
        {"Times of 3 minutes; find the makespan in hours.",
         "the question gives values in minutes and in hours; state them in one unit"},
        {"Times [3, 1, 4] minutes; find the makespan in minutes.", ""},
        {"Finish in an hour.", ""},
        // Short forms are units only after a number or "per"; "second" and
        // "quarter" after an article may be no time at all.
        {"Set h = 4 per day and min the cost.", ""},
        {"A second server serves 5 per hour.", ""},
        {"A quarter of the jobs arrive 6 per hour.", ""},
        {"Arrivals are 6 a minute and one every 10 s.", ""},
        {"", ""},
        {"per", ""},
    };
    for (const auto& c : cases) {
        const auto note = mixed_time_note(read_question_facts(tokenize_question(c.question)));
        EXPECT_EQ(note.value_or(""), c.note) << c.question;
    }
}

TEST(AskQuestionRules, Durations) {
    const Tokens t = tokenize_question("one every 5 minutes, 4 min, 3 hrs, 2 per hour, 7 units, 9");
    const auto kinds = read_value_kinds(t);
    std::vector<std::string> durations;
    for (size_t i = 0; i < t.size(); ++i)
        if (kinds[i].kind == ValueKind::duration) durations.push_back(t[i].text);
    EXPECT_EQ(durations, (std::vector<std::string>{"5", "4", "3"}));
}

TEST(AskQuestionRules, KindsOfStatedValues) {
    struct Case {
        const char* question;
        const char* number;  // the text of the Number or list token
        ValueKind kind;
        const char* unit;    // the unit of time it is stated in, "" for none
    };
    const Case cases[] = {
        {"An order costs $25.", "25", ValueKind::money, ""},
        {"It sells for 25 dollars.", "25", ValueKind::money, ""},
        {"A fixed cost of 1000 and a salvage value of 5.", "1000", ValueKind::money, ""},
        {"A fixed cost of 1000 and a salvage value of 5.", "5", ValueKind::money, ""},
        {"The holding cost is 25% of the unit cost.", "25", ValueKind::percent, ""},
        {"The service level is 95 percent.", "95", ValueKind::percent, ""},
        {"Jobs take 4 days.", "4", ValueKind::duration, "day"},
        {"Each call lasts a 3-minute spell.", "3", ValueKind::duration, "minute"},
        {"Jobs taking 3, 8 and 5 days.", "3", ValueKind::duration, "day"},
        {"Times [3, 1, 4] minutes.", "[3, 1, 4]", ValueKind::duration, "minute"},
        {"Calls arrive 2 per minute.", "2", ValueKind::rate, "minute"},
        {"Customers arrive 50 an hour.", "50", ValueKind::rate, "hour"},
        {"A cafe uses 3,000 cups a year.", "3000", ValueKind::rate, "year"},
        {"A firm sells 12,000 units annually.", "12000", ValueKind::rate, "year"},
        {"A holding cost of 3 per unit per year.", "3", ValueKind::money, "year"},
        {"Demand is 100 per period.", "100", ValueKind::rate, ""},
        {"An annual demand of 1200 units.", "1200", ValueKind::plain, "year"},
        {"An ordering cost of 50 per order.", "50", ValueKind::money, ""},
        {"A switchboard with 4 lines is offered traffic.", "4", ValueKind::plain, ""},
        {"A capacity of 50.", "50", ValueKind::plain, ""},
    };
    for (const auto& c : cases) {
        const Tokens t = tokenize_question(c.question);
        const auto kinds = read_value_kinds(t);
        bool found = false;
        for (size_t i = 0; i < t.size() && !found; ++i) {
            if (t[i].text != c.number || (t[i].kind != TokenKind::Number && t[i].kind != TokenKind::Group)) continue;
            found = true;
            EXPECT_EQ(static_cast<int>(kinds[i].kind), static_cast<int>(c.kind)) << c.question;
            EXPECT_EQ(kinds[i].unit, c.unit) << c.question;
        }
        EXPECT_TRUE(found) << c.question;
    }
}

TEST(AskQuestionRules, KindsInputsTake) {
    struct Case {
        const char* meaning;
        bool money, fraction, duration, rate, count;
    };
    const Case cases[] = {
        {"arrival rate (customers per unit time)", false, false, false, true, false},
        {"offered traffic in erlangs (arrival rate x mean holding time)", false, false, false, false, false},
        {"number of servers (lines, trunks)", false, false, false, false, true},
        {"mean service time (time unit of 1/lambda)", false, false, true, false, false},
        {"standard deviation of the service time", false, false, true, false, false},
        {"lead time in periods", false, false, true, false, false},
        {"demand per period (units, e.g. per year)", false, false, false, true, false},
        {"holding cost per unit per period", true, false, false, true, false},
        {"fixed cost per order", true, false, false, false, false},
        {"setup (ordering) cost per order", true, false, false, false, false},
        {"cycle service level (probability of no stockout per cycle, e.g. 0.95)", false, true, false, false, false},
        {"holding cost as a fraction of the unit price per period (0.2 = 20%)", false, true, false, false, false},
        {"target value (a probability, or a mean wait in the time unit of the rates)", false, true, true, false, false},
        {"demand at a price of zero", false, false, false, true, false},
        {"demand intercept (price at zero quantity)", true, false, false, true, false},
        {"deadline for the completion probability (optional)", false, false, true, false, false},
        {"knapsack capacity", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        qz::core::InputSpec in;
        in.symbol = "x";
        in.meaning = c.meaning;
        const InputKinds k = input_kinds(in);
        EXPECT_EQ(k.money, c.money) << c.meaning;
        EXPECT_EQ(k.fraction, c.fraction) << c.meaning;
        EXPECT_EQ(k.duration, c.duration) << c.meaning;
        EXPECT_EQ(k.rate, c.rate) << c.meaning;
        EXPECT_EQ(k.count, c.count) << c.meaning;
    }
    // A plain value fits any input; a rate only a rate; a percentage a
    // fraction or a rate ("a growth rate of 5%").
    const InputKinds plain{};
    EXPECT_TRUE(takes_kind(plain, ValueKind::plain));
    EXPECT_FALSE(takes_kind(plain, ValueKind::money));
    EXPECT_FALSE(takes_kind(plain, ValueKind::rate));
    InputKinds rate;
    rate.rate = true;
    EXPECT_TRUE(takes_kind(rate, ValueKind::percent));
    EXPECT_FALSE(takes_kind(rate, ValueKind::duration));
}

TEST(AskQuestionRules, ServersConstantServiceColumnPlayer) {
    struct Case {
        const char* question;
        std::optional<int64_t> servers;
        bool constant;
        bool column;
    };
    const Case cases[] = {
        {"A two-server queue. Find Lq.", 2, false, false},
        {"A 3-server queue. Find Lq.", 3, false, false},
        {"A bank with 4 tellers. Find Lq.", 4, false, false},
        {"A single-server queue. Find Lq.", 1, false, false},
        {"A multi-server queue. Find Lq.", kSeveralServers, false, false},
        {"A ticket office has three clerks.", 3, false, false},
        {"A switchboard with 4 lines.", 4, false, false},
        // A noun that says what kind of server stands between ("3 ticket
        // agents"); a count of a word that serves nothing stays no count.
        {"Three ticket agents staff the counter.", 3, false, false},
        {"The office has 2 passport officers.", 2, false, false},
        {"We sold 3 ticket books.", std::nullopt, false, false},
        // Repairers are no servers of a queue; a noun the question says
        // serves is.
        {"5 machines and 2 mechanics.", std::nullopt, false, false},
        {"A car wash has two bays; each bay washes 6 cars per hour.", 2, false, false},
        {"A depot has 4 pickers, each handling 300 orders a day.", 4, false, false},
        {"An ambulance service has 6 vehicles; calls arriving while all vehicles are busy are lost.", 6, false,
         false},
        {"A farm has 4 fields, each growing wheat.", std::nullopt, false, false},
        // A noun said to do so many a unit of time serves; one said to fail
        // at a rate does not.
        {"A pharmacy has four pharmacists, and each pharmacist fills 4 per hour.", 4, false, false},
        {"A plant has 5 looms; each loom breaks down 0.1 per hour.", std::nullopt, false, false},
        {"Jobs on 2 identical machines.", std::nullopt, false, false},
        {"A second server is added.", 2, false, false},
        {"A queue with 1234567 servers.", std::nullopt, false, false},
        {"A queue with deterministic service times. Find Wq.", std::nullopt, true, false},
        {"Service times are constant. Find Wq.", std::nullopt, true, false},
        // "constant" of another sentence, or not of service.
        {"Demand is constant. The service rate is 5. Find Wq.", std::nullopt, false, false},
        // A law said deterministic is the service's unless its clause speaks
        // of arrivals.
        {"Trucks arrive at 4 per hour and weighing is deterministic. Find Lq.", std::nullopt, true, false},
        {"Arrivals are deterministic, and service is exponential with 1 server.", 1, false, false},
        {"Find the value of the game to the column player.", std::nullopt, false, true},
        {"What is the column player's expected payoff?", std::nullopt, false, true},
        {"Find the value of the game to player B.", std::nullopt, false, true},
        {"Find the value of the game for player 2.", std::nullopt, false, true},
        {"Find the value of the game for player A.", std::nullopt, false, false},
        // The column player outside the asked part describes the game.
        {"The column player picks a column. Find the value of the game.", std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        const QuestionFacts f = read_question_facts(tokenize_question(c.question));
        EXPECT_EQ(f.model.servers, c.servers) << c.question;
        EXPECT_EQ(f.model.says(Facet::service, "constant"), c.constant) << c.question;
        EXPECT_EQ(f.model.column_player, c.column) << c.question;
    }
    // Payoffs said to be the column player's, outside the asked part.
    const std::pair<const char*, bool> payoffs[] = {
        {"The payoffs to the column player are [[4, 1], [2, 3]]. Find the value of the game.", true},
        {"The payoff matrix for player B is [[4, 1], [2, 3]]. Find the value of the game.", true},
        {"The column player picks a column. Find the value of the game.", false},
        {"The payoffs to the row player are [[4, 1], [2, 3]]. Find the value of the game.", false},
    };
    for (const auto& [question, column] : payoffs)
        EXPECT_EQ(read_question_facts(tokenize_question(question)).model.says(Facet::payoffs, "column"), column) << question;
    // How often an item may be taken, and what a sequence optimises: the
    // vocabulary's values, with a negation before a phrase of repetition
    // turning it into "once", and both values kept when both are said.
    struct Said {
        const char* question;
        std::vector<std::pair<Facet, const char*>> values;
    };
    const Said said[] = {
        {"Items can be repeated.", {{Facet::items, "repeated"}}},
        {"Each item may be taken any number of times.", {{Facet::items, "repeated"}}},
        {"There are unlimited copies of each item.", {{Facet::items, "repeated"}}},
        {"An item may be packed many times.", {{Facet::items, "repeated"}}},
        {"Take as many of each as you wish.", {{Facet::items, "repeated"}}},
        {"Load as many crates of each type as needed.", {{Facet::items, "repeated"}}},
        {"Items cannot be repeated.", {{Facet::items, "once"}}},
        {"Each item can be used at most once.", {{Facet::items, "once"}}},
        {"Items are not repeated. Find the value.", {{Facet::items, "once"}}},
        {"No item may go in more than once.", {{Facet::items, "once"}}},
        {"There is only one of each.", {{Facet::items, "once"}}},
        {"Items may be reused. Or is each taken only once?", {{Facet::items, "repeated"}, {Facet::items, "once"}}},
        // "How many times" asks for a count; it says nothing of items.
        {"How many times a year should we order?", {}},
        {"Find the best value.", {}},
        {"How few jobs can be late?", {{Facet::objective, "late_jobs"}}},
        {"What is the minimum possible number of late orders?", {{Facet::objective, "late_jobs"}}},
        {"Keep the count of overdue orders as small as possible.", {{Facet::objective, "late_jobs"}}},
        {"What is the smallest possible maximum lateness?", {{Facet::objective, "max_lateness"}}},
        {"Order the jobs to minimise the total weighted completion time.", {{Facet::objective, "weighted_completion"}}},
        {"Sequence them for the least mean flow time.", {{Facet::objective, "total_completion"}}},
        // A project's mean completion time, with no goal, is no objective
        // of a sequence.
        {"What is the mean completion time of the project?", {}},
        {"Use the Hurwicz criterion.", {{Facet::table, "decision"}}},
        {"Columns are states of nature.", {{Facet::table, "decision"}}},
        {"h(t) = at^2 + bt + c.", {{Facet::variables, "one"}}},
        {"g(x, y) = ax^2 + by^2.", {{Facet::variables, "two"}}},
        {"The output is shared, so x + y = 8.", {{Facet::constraint, "equality"}}},
        {"Minimise x + 2y subject to x + y - z = 5.", {{Facet::constraint, "equality"}}},
        {"The split is free, but x1 + x2 must equal 5.", {{Facet::constraint, "equality"}}},
        {"Choose x and y so that x + y is equal to 12.", {{Facet::constraint, "equality"}}},
        // A definition of one variable by another is no constraint, but a
        // function of one variable.
        {"Demand is p = 100 - 2q.", {{Facet::variables, "one"}}},
        {"Let y = 3x + 2.", {{Facet::variables, "one"}}},
        {"Maximise 3x + 2y subject to x + y <= 4.", {}},
        // A bound on a lone variable, or an interval it ranges over.
        {"Minimise x^2 - 4x + 7 for x >= 3.", {{Facet::domain, "bounded"}, {Facet::form, "nonlinear"}}},
        {"Find the greatest value of g(t) = t^2 on [0, 5].",
         {{Facet::variables, "one"}, {Facet::domain, "bounded"}, {Facet::form, "nonlinear"}}},
        // A power, a root or a product of variables is no linear term; a
        // unit squared after a number is no power of a variable.
        {"Maximise Q = 10 x^0.4 y^0.6 subject to 4x + 6y <= 120.", {{Facet::form, "nonlinear"}}},
        {"Minimise f = sqrt(x) + y subject to x + y >= 4.", {{Facet::form, "nonlinear"}}},
        {"Maximise Z = x*y subject to x + y <= 10.", {{Facet::form, "nonlinear"}}},
        {"Minimise ½xᵀQx + cᵀx subject to Ax = b.", {{Facet::form, "nonlinear"}}},
        {"Minimise 1/2 x^T H x + g^T x, no constraints.", {{Facet::constraint, "none"}, {Facet::form, "nonlinear"}}},
        {"Maximise the product xy subject to 2x + 3y <= 24.", {{Facet::form, "nonlinear"}}},
        {"A table takes 2 m^2 of floor and 40 m^2 are free. Maximise 30x + 20y.", {}},
        {"A Norman window is a rectangle topped by a semicircle.", {{Facet::extra, "shape"}}},
        // A game with no pure equilibrium is asked of its mixed one.
        {"The game has no pure equilibrium.", {{Facet::strategies, "mixed"}}},
        {"Find every pure-strategy Nash equilibrium.", {{Facet::strategies, "pure"}}},
        // Waiting negated where nothing but a word with no content stands
        // between; customers who wait for the next delivery are backordered.
        {"Callers who find every line busy cannot wait.", {{Facet::waiting, "lost"}}},
        {"Customers who find no paper wait for the next delivery.",
         {{Facet::shortages, "backordered"}, {Facet::waiting, "wait"}}},
        {"Every tyre owed to a customer costs $12 a year.", {{Facet::shortages, "backordered"}}},
        {"Stockouts are not allowed.", {{Facet::shortages, "none"}}},
        {"No stock on hand now and no shortages.", {{Facet::shortages, "none"}}},
        {"Firm 1's payoffs: [[0, -1], [2, 0]]; firm 2's payoffs: [[1, 3], [0, 1]].", {{Facet::payoffs, "column"}}},
    };
    for (const auto& c : said) {
        const QuestionFacts f = read_question_facts(tokenize_question(c.question));
        std::vector<std::pair<Facet, std::string>> got, want;
        for (const auto& v : f.model.said) got.emplace_back(v.facet, v.value);
        for (const auto& [facet, value] : c.values) want.emplace_back(facet, value);
        EXPECT_EQ(got, want) << c.question;
    }
    // Things said to break down are counted machines, in either number.
    {
        const QuestionFacts d = read_question_facts(
            tokenize_question("A print shop runs 4 presses. Each press in use breaks down at a rate of 0.2 per day."));
        ASSERT_EQ(d.counts.size(), 1u);
        EXPECT_EQ(std::make_pair(d.counts[0].count, d.counts[0].what), std::make_pair(int64_t{4}, std::string("machine")));
    }
    // A line of a data block labels a count with what it counts.
    {
        const QuestionFacts d = read_question_facts(tokenize_question("Toll plaza\nbooths open: 4\narrivals: 10 per minute"));
        ASSERT_EQ(d.counts.size(), 1u);
        EXPECT_EQ(std::make_pair(d.counts[0].count, d.counts[0].what), std::make_pair(int64_t{4}, std::string("server")));
        EXPECT_EQ(d.model.servers, std::optional<int64_t>(4));
    }
    // Counts go with what they count.
    const QuestionFacts f = read_question_facts(tokenize_question("There are 5 machines, 2 mechanics and three clerks."));
    ASSERT_EQ(f.counts.size(), 3u);
    EXPECT_EQ(std::make_pair(f.counts[0].count, f.counts[0].what), std::make_pair(int64_t{5}, std::string("machine")));
    EXPECT_EQ(std::make_pair(f.counts[1].count, f.counts[1].what), std::make_pair(int64_t{2}, std::string("repairer")));
    EXPECT_EQ(std::make_pair(f.counts[2].count, f.counts[2].what), std::make_pair(int64_t{3}, std::string("server")));
    EXPECT_EQ(f.counts[0].number, std::optional<size_t>(2));
    EXPECT_FALSE(f.counts[2].number.has_value());
}

qz::core::Procedure queue(const char* name, std::vector<std::string> keywords) {
    qz::core::Procedure p;
    p.name = name;
    p.keywords = std::move(keywords);
    return p;
}

TEST(AskQuestionRules, QueueNotation) {
    const auto mm1 = queue("M/M/1 queue", {"m/m/1", "single server queue"});
    const auto mmc = queue("M/M/c queue (Erlang C)", {"m/m/c"});
    const auto mmck = queue("M/M/c/K queue (finite capacity)", {"m/m/1/k", "m/m/c/k"});
    const auto loss = queue("Erlang B blocking probability (M/M/c/c loss system)", {});
    const auto mg1 = queue("M/G/1 queue", {"m/g/1", "m/d/1"});
    const auto eoq = queue("Economic order quantity (EOQ)", {"eoq"});

    struct Case {
        const char* question;
        const char* text;  // the notation read, "" for none
        std::vector<const qz::core::Procedure*> exact, loose;
    };
    const Case cases[] = {
        {"An M/M/1 queue.", "M/M/1", {&mm1}, {&mm1, &mmc}},
        {"An M/M/3 queue.", "M/M/3", {}, {&mmc}},
        {"An m/m/c queue.", "m/m/c", {&mmc}, {&mmc}},
        {"An M/M/2/5 queue.", "M/M/2/5", {}, {&mmck}},
        {"An M/M/3/3 queue.", "M/M/3/3", {}, {&mmck, &loss}},
        {"An M/M/1/K queue.", "M/M/1/K", {&mmck}, {&mmck}},
        {"An M/D/1 queue.", "M/D/1", {&mg1}, {&mg1}},
        // Spaces between the places, a missing place, other letters: no notation.
        {"An M / M / 1 queue.", "", {}, {}},
        {"An M/M/ queue.", "", {}, {}},
        {"An M/X/1 queue.", "", {}, {}},
    };
    const std::vector<const qz::core::Procedure*> all = {&mm1, &mmc, &mmck, &loss, &mg1, &eoq};
    for (const auto& c : cases) {
        const auto n = find_queue_notation(tokenize_question(c.question));
        EXPECT_EQ(n ? n->text : "", c.text) << c.question;
        if (!n) continue;
        for (const auto* p : all) {
            const bool exact = std::find(c.exact.begin(), c.exact.end(), p) != c.exact.end();
            const bool loose = std::find(c.loose.begin(), c.loose.end(), p) != c.loose.end();
            EXPECT_EQ(notation_fits(*p, *n, true), exact) << c.question << " / " << p->name;
            EXPECT_EQ(notation_fits(*p, *n, false), loose) << c.question << " / " << p->name;
        }
    }
    EXPECT_TRUE(has_notation(loss));
    EXPECT_FALSE(has_notation(eoq));
}

// The capabilities' declared assumptions rule them out and name them:
// one function over one table, keyed by the capability's key.
TEST(AskQuestionRules, ModelWordsRuleOutAndName) {
    auto capability = [](const char* key, const char* name) {
        qz::core::Procedure p;
        p.key = key;
        p.name = name;
        return p;
    };
    const auto mm1 = capability("mm1_queue", "M/M/1 queue");
    const auto mmc = capability("mmc_queue", "M/M/c queue");
    const auto mg1 = capability("mg1_pollaczek_khinchine", "M/G/1 queue");
    const auto knapsack = capability("knapsack_01", "0/1 knapsack problem");
    const auto unbounded = capability("unbounded_knapsack_unknown", "Unbounded knapsack problem");
    const auto repeat = capability("knapsack_unbounded", "Unbounded knapsack problem");
    const auto edd = capability("edd_max_lateness", "EDD");
    const auto moore = capability("moore_hodgson_tardy_jobs", "Moore-Hodgson");
    const auto eoq = capability("eoq", "EOQ");
    const auto game = capability("zero_sum_game", "Zero-sum game");
    const auto rop = capability("reorder_point", "ROP");
    const auto upto = capability("order_up_to_level", "Order-up-to level");

    auto fit = [](const qz::core::Procedure& p, const char* question) {
        return model_fit(p, read_question_facts(tokenize_question(question)));
    };
    auto reason = [&](const qz::core::Procedure& p, const char* question) { return fit(p, question).ruled_out.value_or(""); };
    struct Case {
        const qz::core::Procedure* capability;
        const char* question;
        const char* reason;  // "" when not ruled out, "*" for any reason
        bool named;
        bool unsettled;
    };
    const Case cases[] = {
        {&mm1, "A two-server queue. Find Lq.", "the question speaks of 2 servers, and M/M/1 queue has one server", false, false},
        {&mmc, "A two-server queue. Find Lq.", "", true, false},
        {&mm1, "A single-server queue. Find Lq.", "", false, false},
        {&mmc, "A single-server queue. Find Lq.", "", false, false},
        // "0/1" is no notation of one server.
        {&knapsack, "Solve the 0/1 knapsack problem; two clerks pack it.", "", false, false},
        {&knapsack, "Items can be repeated.",
         "the question lets an item be taken more than once, and 0/1 knapsack problem takes each item at most once",
         false, false},
        {&repeat, "Items can be repeated.", "", true, false},
        {&repeat, "Each item at most once.", "*", false, false},
        // A capability the table does not know has no say.
        {&unbounded, "Items can be repeated.", "", false, false},
        {&knapsack, "Items may be reused. Or is each taken only once?", "", true, true},
        {&repeat, "Items may be reused. Or is each taken only once?", "", true, true},
        {&mm1, "Service times are constant. Find Lq.", "*", false, false},
        {&mmc, "Service times are constant. Find Lq.", "*", false, false},
        {&mg1, "Service times are constant. Find Lq.", "", true, false},
        {&mg1, "A three-server queue with constant service.",
         "the question speaks of 3 servers, and M/G/1 queue has one server", false, false},
        {&edd, "How few jobs can be late?", "the question asks for the fewest late jobs, and EDD minimises the maximum lateness",
         false, false},
        {&moore, "How few jobs can be late?", "", true, false},
        {&moore, "Minimise the maximum lateness.", "*", false, false},
        // A decision table rules out every capability, declared or not.
        {&game, "Which row has the smallest maximum regret?", "*", false, false},
        {&eoq, "Which row has the smallest maximum regret?",
         "the question speaks of a decision table over states of nature (a criterion such as regret or Hurwicz), and "
         "EOQ reads no decision table", false, false},
        {&eoq, "Items can be repeated.", "", false, false},
        // When the stock is looked at: once a period, or all the time.
        {&rop, "Stock is reviewed every 2 weeks.",
         "the question reviews the stock at fixed intervals, and ROP reviews the stock continuously", false, false},
        {&rop, "What order-up-to level should we use?", "*", false, false},
        {&upto, "Stock is reviewed every 2 weeks.", "", false, false},
        {&upto, "Stock is monitored continuously.", "*", false, false},
        {&rop, "Stock is monitored continuously.", "", false, false},
        {&rop, "Management will review the policy every year.", "", false, false},
        {&rop, "The pharmacy checks its shelf of bandages once every 3 weeks.", "*", false, false},
        {&eoq, "Stock is reviewed every 2 weeks.", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        const ModelFit f = fit(*c.capability, c.question);
        if (std::string(c.reason) == "*") EXPECT_TRUE(f.ruled_out.has_value()) << c.capability->key;
        else EXPECT_EQ(f.ruled_out.value_or(""), c.reason) << c.capability->key;
        EXPECT_EQ(f.named, c.named) << c.capability->key;
        EXPECT_EQ(f.unsettled, c.unsettled) << c.capability->key;
    }
    EXPECT_EQ(reason(mm1, "Find Lq."), "");
}

}  // namespace
