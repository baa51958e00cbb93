// Every solved worked question of the built-in model, asked the way the
// window asks it (the question field's submit_question, which routes it and
// opens the routed capability with the read values in its form) and computed
// by the page's own compute step, gives the answer the reader's own solve
// gives (what `qz-probe ask` prints). The zero-sum worked questions, which
// two capabilities read alike, are left to the user's choice. The same holds
// for worked wordings with extreme numbers and ties; a question that states
// precedences in words opens its page without computing.
#include <gtest/gtest.h>

#include <string>

#include "route/question.h"
#include "ask/ask.h"
#include "compute/answer.h"
#include "json/json.h"
#include "model.h"

namespace qz::desktop {
namespace {

using json::Value;

std::string member(const Value& v, const char* key) {
    const Value* m = v.is_object() ? v.find(key) : nullptr;
    return m && m->is_string() ? m->str() : "";
}

TEST(WorkedQuestions, AnsweredInTheWindowAsTheReaderAnswersThem) {
    const core::Pack& pack = opt::model_pack();
    size_t answered = 0, left_to_choose = 0;
    for (const Value& form : pack.forms) {
        if (member(form, "outcome") != "SOLVED") continue;
        const std::string q = member(form, "q");
        const Value record = ask::ask_question(pack, q);
        if (member(record, "outcome") == "AMBIGUOUS") {
            ++left_to_choose;
            continue;
        }
        ASSERT_EQ(member(record, "outcome"), "SOLVED") << q;
        const Value* expected = record.find("answer");
        ASSERT_TRUE(expected) << q;

        AppState s;
        bool computing = false;
        s.spawn = [&computing](std::function<void()>) { return computing = true; };
        s.question_text = q;
        submit_question(s);
        CapabilityPage* page = capability_page(s);
        ASSERT_TRUE(page) << q;
        EXPECT_EQ(page->key, member(record, "capability")) << q;
        EXPECT_TRUE(computing && page->busy) << q << ": the page waits instead of computing";

        auto [answer, request] = compute_answer(*page->model, page->form);
        EXPECT_TRUE(answer.solved) << q << "\n" << request << "\n" << answer.outcome << ": " << answer.message;
        const auto got = json::parse_json_text(solve_json(pack, request));
        ASSERT_TRUE(got) << request;
        for (const char* key : {"outcome", "value", "values"}) {
            const Value* want = expected->find(key);
            const Value* have = got->find(key);
            EXPECT_EQ(have ? json::write_json(*have) : "<none>", want ? json::write_json(*want) : "<none>")
                << q << " " << key << "\n" << request;
        }
        answered += answer.solved;
    }
    // The two 2 x 2 zero-sum games are read by both game capabilities; the
    // 3 x 3 one only by the general game, which answers it.
    EXPECT_EQ(answered, 97u);
    EXPECT_EQ(left_to_choose, 2u);
}

// The worked wordings with extreme numbers and ties, through the same path.
TEST(WorkedQuestions, ExtremeValuesAndTiesRoundTripThroughTheForm) {
    const core::Pack& pack = opt::model_pack();
    const char* questions[] = {
        "Activities A, B, C, D have durations [1e300, 1e-300, 2, 5]; precedences: A-B, A-C, B-D, C-D. Find the "
        "critical path and the project duration.",
        "Solve the assignment problem with cost matrix [[1e300, 2, 7], [6, 1e-300, 3], [5, 8, 1]].",
        "Solve the assignment problem with cost matrix [[1, 1, 1], [1, 1, 1], [1, 1, 1]].",
    };
    for (const char* q : questions) {
        const Value record = ask::ask_question(pack, q);
        ASSERT_EQ(member(record, "outcome"), "SOLVED") << q;
        AppState s;
        s.spawn = [](std::function<void()>) { return true; };
        s.question_text = q;
        submit_question(s);
        CapabilityPage* page = capability_page(s);
        ASSERT_TRUE(page) << q;
        auto [answer, request] = compute_answer(*page->model, page->form);
        const auto got = json::parse_json_text(solve_json(pack, request));
        ASSERT_TRUE(got) << request;
        EXPECT_EQ(json::write_json(*got->find("values")), json::write_json(*record.find("answer")->find("values")))
            << q << "\n" << request;
    }
}

// Worked questions with a whole number written in other digits (50.0, 5e1)
// where the worked question writes an integer, at a position a documented
// variant changes and at one none changes, in lists too: each is answered as
// the worked question with that integer is, and the form shows the same
// field texts. A number with a fraction is no integer: an integer input does
// not take it, and an input that takes any number takes it as written.
TEST(WorkedQuestions, WholeNumbersInOtherDigitsReadAsTheInteger) {
    const core::Pack& pack = opt::model_pack();
    struct Case {
        const char* asked;
        const char* worked;  // the same question as worked; nullptr: not answered as one
        const char* read_as = nullptr;  // with no worked question: the value answered, as written
    };
    const Case cases[] = {
        // The knapsack capacity, which no variant changes.
        {"Solve the knapsack problem with values [60, 100, 120], weights [10, 20, 30] and capacity 50.0.",
         "Solve the knapsack problem with values [60, 100, 120], weights [10, 20, 30] and capacity 50."},
        {"Solve the knapsack problem with values [60, 100, 120], weights [10, 20, 30] and capacity 5e1.",
         "Solve the knapsack problem with values [60, 100, 120], weights [10, 20, 30] and capacity 50."},
        {"Solve the knapsack problem with values [60.0, 100, 120], weights [10, 20.00, 30] and capacity 50.0.",
         "Solve the knapsack problem with values [60, 100, 120], weights [10, 20, 30] and capacity 50."},
        {"Solve the knapsack problem with values [60, 100, 120], weights [10, 20, 30] and capacity 50.5.", nullptr,
         "50.5"},
        // The number of servers, an integer input the variants change.
        {"Customers arrive at 24 per hour at a bank with 4.0 tellers; each teller serves 10 per hour. Find the "
         "probability of waiting and Lq for this M/M/c queue.",
         "Customers arrive at 24 per hour at a bank with 4 tellers; each teller serves 10 per hour. Find the "
         "probability of waiting and Lq for this M/M/c queue."},
        {"Customers arrive at 24 per hour at a bank with 2.5 tellers; each teller serves 10 per hour. Find the "
         "probability of waiting and Lq for this M/M/c queue.",
         nullptr},
        // A matrix of integers, which two forms of TOPSIS read alike.
        {"Rank with TOPSIS the alternatives with decision matrix [[1, 1], [2, 2]], weights [1.0, 1] and criteria "
         "types [1, 1.0].",
         "Rank with TOPSIS the alternatives with decision matrix [[1, 1], [2, 2]], weights [1, 1] and criteria "
         "types [1, 1]."},
    };
    auto field_texts = [](const CapabilityPage& page) {
        std::string out;
        for (const InputField& f : page.form.inputs) out += f.symbol + "=" + f.value + " " + f.value_unit + "; ";
        return out;
    };
    for (const Case& c : cases) {
        const Value record = ask::ask_question(pack, c.asked);
        if (!c.worked) {
            if (c.read_as) {
                EXPECT_EQ(member(record, "outcome"), "SOLVED") << c.asked;
                const Value* inputs = record.find("inputs");
                ASSERT_TRUE(inputs) << c.asked;
                EXPECT_NE(json::write_json(*inputs).find(c.read_as), std::string::npos) << c.asked;
            } else {
                EXPECT_NE(member(record, "outcome"), "SOLVED") << c.asked;
            }
            continue;
        }
        const Value worked = ask::ask_question(pack, c.worked);
        ASSERT_EQ(member(worked, "outcome"), "SOLVED") << c.worked;
        ASSERT_EQ(member(record, "outcome"), "SOLVED") << c.asked << ": " << member(record, "message");
        EXPECT_EQ(json::write_json(*record.find("answer")), json::write_json(*worked.find("answer"))) << c.asked;

        std::string fields[2];
        for (int k = 0; k < 2; ++k) {
            AppState s;
            s.spawn = [](std::function<void()>) { return true; };
            s.question_text = k == 0 ? c.asked : c.worked;
            submit_question(s);
            CapabilityPage* page = capability_page(s);
            ASSERT_TRUE(page) << s.question_text;
            EXPECT_TRUE(page->busy) << s.question_text;
            fields[k] = field_texts(*page);
        }
        EXPECT_EQ(fields[0], fields[1]) << c.asked;
    }
}

// A question that states precedences in words: the page opens with the
// durations read and waits; nothing is computed without the precedences.
TEST(WorkedQuestions, PrecedencesInWordsOpenThePageWithoutComputing) {
    AppState s;
    bool computing = false;
    s.spawn = [&computing](std::function<void()>) { return computing = true; };
    s.question_text =
        "Activities A, B, C and D take 3, 2, 4 and 1 days; A precedes C, B precedes C and C precedes D. What is the "
        "minimum project duration?";
    submit_question(s);
    CapabilityPage* page = capability_page(s);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->key, "critical_path_method");
    EXPECT_FALSE(computing);
    EXPECT_FALSE(page->busy);
    ASSERT_EQ(page->form.inputs.size(), 2u);
    EXPECT_EQ(page->form.inputs[0].value, "3, 2, 4, 1");
    EXPECT_EQ(page->form.inputs[1].value, "");
    ASSERT_TRUE(s.routed);
    EXPECT_EQ(s.routed->outcome, "NEEDS_INPUT");
    EXPECT_NE(s.routed->message.find("optional input precedences"), std::string::npos);
}

}  // namespace
}  // namespace qz::desktop