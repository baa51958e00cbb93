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

TEST(AskQuestionRules, DurationsAndRates) {
    const Tokens t = tokenize_question("one every 5 minutes, 4 min, 3 hrs, 2 per hour, 7 units, 9");
    std::vector<std::string> durations;
    for (size_t i = 0; i < t.size(); ++i)
        if (is_duration(t, i)) durations.push_back(t[i].text);
    EXPECT_EQ(durations, (std::vector<std::string>{"5", "4", "3"}));

    qz::core::InputSpec in;
    in.meaning = "arrival rate (customers per unit time)";
    EXPECT_TRUE(is_rate_input(in));
    EXPECT_TRUE(refuses_duration(in));
    in.meaning = "number of machines";
    EXPECT_FALSE(is_rate_input(in));
    EXPECT_TRUE(refuses_duration(in));
    in.meaning = "mean service time (time unit of 1/lambda)";
    EXPECT_FALSE(refuses_duration(in));
    in.meaning = "lead time in periods";
    EXPECT_FALSE(refuses_duration(in));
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
        {"A queue with 1234567 servers.", std::nullopt, false, false},
        {"A queue with deterministic service times. Find Wq.", std::nullopt, true, false},
        {"Service times are constant. Find Wq.", std::nullopt, true, false},
        // "constant" of another sentence, or not of service.
        {"Demand is constant. The service rate is 5. Find Wq.", std::nullopt, false, false},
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
        EXPECT_EQ(f.servers, c.servers) << c.question;
        EXPECT_EQ(f.constant_service, c.constant) << c.question;
        EXPECT_EQ(f.column_player, c.column) << c.question;
    }
    // Payoffs said to be the column player's, outside the asked part.
    const std::pair<const char*, bool> payoffs[] = {
        {"The payoffs to the column player are [[4, 1], [2, 3]]. Find the value of the game.", true},
        {"The payoff matrix for player B is [[4, 1], [2, 3]]. Find the value of the game.", true},
        {"The column player picks a column. Find the value of the game.", false},
        {"The payoffs to the row player are [[4, 1], [2, 3]]. Find the value of the game.", false},
    };
    for (const auto& [question, column] : payoffs)
        EXPECT_EQ(read_question_facts(tokenize_question(question)).column_payoffs, column) << question;
    // How often an item may be taken.
    const std::tuple<const char*, bool, bool> repeats[] = {
        {"Items can be repeated.", true, false},
        {"Each item may be taken any number of times.", true, false},
        {"There are unlimited copies of each item.", true, false},
        {"Items cannot be repeated.", false, true},
        {"Each item can be used at most once.", false, true},
        {"Items are not repeated. Find the value.", false, true},
        {"Find the best value.", false, false},
    };
    for (const auto& [question, many, once] : repeats) {
        const QuestionFacts f = read_question_facts(tokenize_question(question));
        EXPECT_EQ(f.items_repeat, many) << question;
        EXPECT_EQ(f.items_once, once) << question;
    }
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

TEST(AskQuestionRules, DoubtsOfModelWords) {
    auto mm1 = queue("M/M/1 queue", {"m/m/1"});
    mm1.assumptions = {"Poisson arrivals, exponential service, one server"};
    auto mmc = queue("M/M/c queue", {"m/m/c"});
    qz::core::InputSpec c;
    c.symbol = "c";
    c.meaning = "number of servers";
    mmc.inputs.push_back(c);
    auto mg1 = queue("M/G/1 queue", {"m/g/1", "m/d/1"});

    auto doubts = [](const qz::core::Procedure& p, const char* question) {
        Reading r;
        add_model_word_doubts(p, read_question_facts(tokenize_question(question)), r);
        return r.doubts;
    };
    const char* two = "A two-server queue. Find Lq.";
    EXPECT_EQ(doubts(mm1, two),
              std::vector<std::string>{"the question speaks of 2 servers, and this capability has one server"});
    EXPECT_TRUE(doubts(mmc, two).empty());
    EXPECT_TRUE(doubts(mm1, "A single-server queue. Find Lq.").empty());
    const char* constant = "Service times are constant. Find Lq.";
    EXPECT_EQ(doubts(mm1, constant).size(), 1u);
    EXPECT_EQ(doubts(mmc, constant).size(), 1u);  // the M of its notation
    EXPECT_TRUE(doubts(mg1, constant).empty());
}

}  // namespace
