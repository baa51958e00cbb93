// Asking questions: submit_question's two outcomes and the four ways
// open_routed_capability ends (routed and answered, routed and waiting,
// another reading computed, another reading waiting).
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "route/question.h"
#include "pages/pages.h"

namespace qz::desktop {
namespace {

bool no_question_worker(std::function<void()>) { return true; }

ModelSearchHit hit_of(const std::string& key) {
    ModelSearchHit h;
    h.model_id = "optimization";
    h.key = key;
    h.name = key;
    return h;
}

RoutedQuestion routed_to(const std::string& key, std::vector<std::tuple<std::string, std::string, std::string>> values,
                         bool answered, std::vector<std::string> needs = {}) {
    RoutedQuestion r;
    r.hit = hit_of(key);
    r.values = std::move(values);
    r.answered = answered;
    r.outcome = answered ? "SOLVED" : "NEEDS_INPUT";
    r.needs = std::move(needs);
    return r;
}

struct Fixture {
    AppState s;
    int routed_calls = 0;
    Fixture() { s.spawn = no_question_worker; }
    RouteFn answer_with(RouteResult result) {
        return [this, result](std::string_view) {
            ++routed_calls;
            return result;
        };
    }
    const InputField& input(const std::string& symbol) {
        for (const InputField& f : capability_page(s)->form.inputs)
            if (f.symbol == symbol) return f;
        throw std::runtime_error("no input " + symbol);
    }
};

TEST(SubmitQuestion, BlankQuestionChangesNothing) {
    Fixture fx;
    fx.s.question_text = " \t\xC2\xA0 ";
    open_capability_page(fx.s, "optimization", "eoq", false);
    const uint64_t g = fx.s.generation;
    submit_question(fx.s, fx.answer_with(NoReading{"x", {}}));
    EXPECT_EQ(fx.routed_calls, 0);
    EXPECT_EQ(fx.s.question_text, " \t\xC2\xA0 ") << "the field keeps its text";
    EXPECT_FALSE(fx.s.routed);
    EXPECT_FALSE(fx.s.no_reading);
    EXPECT_EQ(fx.s.generation, g);
    ASSERT_NE(capability_page(fx.s), nullptr);
    EXPECT_EQ(capability_page(fx.s)->key, "eoq");
}

// A question nothing reads, asked from a page that an earlier question
// filled in and is computing: the no-reading card goes on Home, with no page
// under it and nothing of the earlier question kept; the earlier answer, when
// it comes, is stale.
TEST(SubmitQuestion, NoReadingShowsHomeAndDropsTheEarlierQuestion) {
    Fixture fx;
    fx.s.question_text = "EOQ with demand 3, ordering cost 2 and holding cost 1";
    submit_question(fx.s, fx.answer_with(routed_to("eoq", {{"D", "3", ""}, {"S", "2", ""}, {"H", "1", ""}}, true)));
    ASSERT_NE(capability_page(fx.s), nullptr);
    ASSERT_TRUE(capability_page(fx.s)->form.from_question);
    ASSERT_TRUE(capability_page(fx.s)->busy);
    ASSERT_TRUE(fx.s.routed_page);
    const uint64_t g = fx.s.generation;
    fx.s.scroll_to_top = false;

    fx.s.question_text = "  What is the meaning of life?  ";
    std::string asked;
    submit_question(fx.s, [&](std::string_view q) -> RouteResult {
        asked = std::string(q);
        return NoReading{"No model reads this question.", {hit_of("eoq")}};
    });
    EXPECT_EQ(asked, "What is the meaning of life?") << "routed trimmed";
    EXPECT_FALSE(fx.s.routed);
    EXPECT_FALSE(fx.s.routed_page);
    ASSERT_TRUE(fx.s.no_reading);
    EXPECT_EQ(fx.s.no_reading->closest.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<HomePage>(fx.s.page));
    EXPECT_GT(fx.s.generation, g);
    EXPECT_TRUE(fx.s.scroll_to_top);

    // The card stays on Home (the home action shows Home again) and goes
    // with the first other page opened.
    show_page(fx.s, HomePage{});
    EXPECT_TRUE(fx.s.no_reading);
    open_capability_page(fx.s, "optimization", "mm1_queue", true);
    EXPECT_FALSE(fx.s.no_reading);
}

TEST(SubmitQuestion, AnsweredQuestionComputesWithTheReadValues) {
    Fixture fx;
    fx.s.no_reading = NoReading{"old", {}};
    fx.s.question_text = "Arrivals 2 per hour, service 5 per hour: M/M/1?";
    RoutedQuestion rq = routed_to("mm1_queue", {{"lam", "2", "kg"}, {"mu", "5", ""}}, true);
    submit_question(fx.s, fx.answer_with(rq));
    EXPECT_FALSE(fx.s.no_reading);
    ASSERT_TRUE(fx.s.routed);
    CapabilityPage* page = capability_page(fx.s);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->key, "mm1_queue");
    EXPECT_TRUE(page->busy) << "computed at once";
    EXPECT_TRUE(page->form.from_question) << "the form says its values came from the question";
    EXPECT_EQ(fx.input("lam").value, "2");
    EXPECT_EQ(fx.input("mu").value, "5");
    EXPECT_EQ(fx.input("lam").value_unit, "1") << "a base unit of 1 keeps the example's unit text";
    EXPECT_EQ(fx.s.routed_page, std::make_pair(std::string("optimization"), std::string("mm1_queue")));
    EXPECT_FALSE(fx.s.focus_input);
}

// The routed capability's page when the reader did not answer: the stated
// values in place, every other input empty, no computation, and the focus on
// the first value the reader needs (else the first required empty input).
TEST(OpenRoutedCapability, UnansweredQuestionWaitsForTheNeededValue) {
    struct Case {
        const char* name;
        std::vector<std::tuple<std::string, std::string, std::string>> values;
        std::vector<std::string> needs;
        std::optional<std::string> focus;
    } cases[] = {
        {"needs c then mu", {{"lam", "3", ""}}, {"c", "mu"}, "c"},
        {"no needs: the first required empty input", {{"lam", "3", ""}}, {}, "mu"},
        {"nothing read: every input emptied", {}, {}, "lam"},
    };
    for (const Case& c : cases) {
        Fixture fx;
        fx.s.question_text = "a queue";
        fx.s.focus_input = "stale";
        const uint64_t g = fx.s.generation;
        submit_question(fx.s, fx.answer_with(routed_to("mmc_queue", c.values, false, c.needs)));
        CapabilityPage* page = capability_page(fx.s);
        ASSERT_NE(page, nullptr) << c.name;
        EXPECT_EQ(page->key, "mmc_queue") << c.name;
        EXPECT_FALSE(page->busy) << c.name;
        EXPECT_EQ(fx.s.generation, g + 1) << c.name << ": only the page change";
        EXPECT_EQ(fx.s.focus_input, c.focus) << c.name;
        EXPECT_EQ(fx.input("lam").value, c.values.empty() ? "" : "3") << c.name;
        EXPECT_EQ(fx.input("mu").value, "") << c.name;
        EXPECT_EQ(fx.input("c").value, "") << c.name;
    }
}

// A question read in part: the value the reader placed is in the form, and
// the message says nothing against it, since the input's own words come
// right before it. The page waits for the values still needed.
TEST(OpenRoutedCapability, PartlyReadQuestionSaysWhereItPlacedAValue) {
    Fixture fx;
    fx.s.question_text = "What is the economic order quantity with annual demand 3 units?";
    submit_question(fx.s);
    ASSERT_TRUE(fx.s.routed);
    const RoutedQuestion& rq = *fx.s.routed;
    EXPECT_EQ(rq.hit.key, "eoq");
    EXPECT_EQ(rq.outcome, "NEEDS_INPUT");
    EXPECT_EQ(rq.needs, (std::vector<std::string>{"S", "H"}));
    ASSERT_EQ(rq.values.size(), 1u);
    EXPECT_EQ(rq.values[0], std::make_tuple(std::string("D"), std::string("3"), std::string("")));
    // "annual demand" right before 3 makes it the demand, with no doubt.
    EXPECT_EQ(rq.message.find("may describe a result"), std::string::npos) << rq.message;
    EXPECT_EQ(rq.message.find("not D"), std::string::npos) << rq.message;

    EXPECT_FALSE(capability_page(fx.s)->busy);
    EXPECT_EQ(fx.input("D").value, "3");
    EXPECT_EQ(fx.input("S").value, "");
    EXPECT_EQ(fx.input("H").value, "");
    EXPECT_EQ(fx.s.focus_input, std::optional<std::string>("S"));
}

// Another reading of the routed question, picked on the page.
TEST(OpenRoutedCapability, AnotherReading) {
    struct Case {
        const char* name;
        const char* key;
        std::vector<std::tuple<std::string, std::string, std::string>> values;
        bool computes;
        std::optional<std::string> focus;
    } cases[] = {
        {"no read value fits: the worked example unchanged", "eoq", {{"lam", "2", ""}, {"mu", "5", ""}}, true, {}},
        {"a required input left empty", "mmc_queue", {{"lam", "2", ""}, {"mu", "5", ""}}, false, "c"},
        {"every required input read", "mmc_queue", {{"lam", "2", ""}, {"mu", "5", ""}, {"c", "3", ""}}, true, {}},
    };
    for (const Case& c : cases) {
        Fixture fx;
        fx.s.routed = routed_to("mm1_queue", c.values, true);
        const std::vector<InputField> example = form_data(c.key)->inputs;
        open_routed_capability(fx.s, "optimization", c.key);
        CapabilityPage* page = capability_page(fx.s);
        ASSERT_NE(page, nullptr) << c.name;
        EXPECT_EQ(page->key, c.key) << c.name;
        EXPECT_EQ(page->busy, c.computes) << c.name;
        EXPECT_EQ(fx.s.focus_input, c.focus) << c.name;
        EXPECT_EQ(fx.s.routed_page, std::make_pair(std::string("optimization"), std::string(c.key))) << c.name;
        ASSERT_TRUE(fx.s.routed) << c.name << ": the routed question stays";
        EXPECT_EQ(fx.s.routed->hit.key, "mm1_queue") << c.name;
        if (std::string(c.key) == "eoq") {
            for (size_t i = 0; i < example.size(); ++i) EXPECT_EQ(page->form.inputs[i].value, example[i].value);
        }
        if (std::string(c.key) == "mmc_queue") {
            EXPECT_EQ(fx.input("lam").value, "2") << c.name;
            EXPECT_EQ(fx.input("mu").value, "5") << c.name;
        }
    }
}

TEST(OpenRoutedCapability, WithoutARoutedQuestionOrAForm) {
    Fixture fx;
    open_routed_capability(fx.s, "optimization", "eoq");
    ASSERT_NE(capability_page(fx.s), nullptr);
    EXPECT_TRUE(capability_page(fx.s)->busy) << "opened with its worked example computed";
    EXPECT_FALSE(capability_page(fx.s)->form.from_question);
    EXPECT_FALSE(fx.s.routed_page);

    fx.s.routed = routed_to("mm1_queue", {}, true);
    const uint64_t g = fx.s.generation;
    open_routed_capability(fx.s, "optimization", "no_such_capability");
    open_routed_capability(fx.s, "physics", "mm1_queue");
    EXPECT_EQ(capability_page(fx.s)->key, "eoq") << "no page opened";
    EXPECT_EQ(fx.s.generation, g);
    EXPECT_FALSE(fx.s.routed_page);

    // Opening from elsewhere (search, tree, Home) forgets the routed page
    // but keeps the routed question.
    open_routed_capability(fx.s, "optimization", "mm1_queue");
    EXPECT_TRUE(fx.s.routed_page);
    open_capability_page(fx.s, "optimization", "eoq", true);
    EXPECT_FALSE(fx.s.routed_page);
    EXPECT_TRUE(fx.s.routed);
}

}  // namespace
}  // namespace qz::desktop

namespace qz::desktop {
namespace {

// The worked zero-sum questions: the 2 x 2 matrix is read by both game
// capabilities, and choosing either opens it with the asked matrix and
// computes it; the 3 x 3 matrix is one the 2 x 2 capability refuses, so the
// general game answers it with no choice.
TEST(ChooseOfferedReading, OpensWithTheValuesReadForIt) {
    const std::string two = "Solve the zero-sum game with payoff matrix [[5, 3], [4, 1]].";
    for (const char* key : {"zero_sum_2x2", "zero_sum_game"}) {
        Fixture fx;
        fx.s.question_text = two;
        submit_question(fx.s);
        ASSERT_TRUE(fx.s.no_reading) << key;
        ASSERT_FALSE(fx.s.routed) << key;
        std::optional<ModelSearchHit> offered;
        for (const ModelSearchHit& h : fx.s.no_reading->closest)
            if (h.key == key) offered = h;
        ASSERT_TRUE(offered) << key;
        choose_offered_reading(fx.s, *offered);
        EXPECT_FALSE(fx.s.no_reading) << key;
        CapabilityPage* page = capability_page(fx.s);
        ASSERT_NE(page, nullptr) << key;
        EXPECT_EQ(page->key, key);
        EXPECT_EQ(fx.input("A").value, "5 3; 4 1") << key;
        EXPECT_TRUE(page->busy) << key << ": a complete reading computes";
        ASSERT_TRUE(fx.s.routed) << key;
        EXPECT_TRUE(fx.s.routed->chosen) << key;
        EXPECT_EQ(fx.s.routed->hit.key, key);
        // The other capability offered, with its own reading.
        ASSERT_EQ(fx.s.routed->others.size(), 1u) << key;
        const std::string other = fx.s.routed->others[0].key;
        EXPECT_NE(other, key);
        open_routed_capability(fx.s, "optimization", other);
        EXPECT_EQ(capability_page(fx.s)->key, other);
        EXPECT_EQ(fx.input("A").value, "5 3; 4 1") << other;
        EXPECT_TRUE(capability_page(fx.s)->busy) << other;
    }

    Fixture fx;
    fx.s.question_text = "Solve the zero-sum game with payoff matrix [[3, -1, 2], [-2, 4, 1], [0, 1, -1]].";
    submit_question(fx.s);
    ASSERT_TRUE(fx.s.routed);
    EXPECT_FALSE(fx.s.no_reading);
    EXPECT_EQ(fx.s.routed->hit.key, "zero_sum_game");
    EXPECT_TRUE(fx.s.routed->answered);
    EXPECT_TRUE(fx.s.routed->others.empty());
    EXPECT_EQ(fx.input("A").value, "3 -1 2; -2 4 1; 0 1 -1");
    EXPECT_TRUE(capability_page(fx.s)->busy);
}

// A capability offered without values of its own (a no-reading view from
// search, or a reader that gave it none) opens with its worked example.
TEST(ChooseOfferedReading, WithoutValuesOpensTheWorkedExample) {
    Fixture fx;
    fx.s.no_reading = NoReading{"No model reads this question.", {hit_of("eoq"), hit_of("mm1_queue")}};
    fx.s.no_reading->readings.emplace_back("mm1_queue", ReadValues{{{"lam", "2", ""}}, {json::Value::number(2.0)}});
    choose_offered_reading(fx.s, hit_of("eoq"));
    EXPECT_FALSE(fx.s.no_reading);
    EXPECT_FALSE(fx.s.routed);
    const std::vector<InputField> example = form_data("eoq")->inputs;
    for (size_t i = 0; i < example.size(); ++i) EXPECT_EQ(capability_page(fx.s)->form.inputs[i].value, example[i].value);
    EXPECT_TRUE(capability_page(fx.s)->busy);

    // With values that leave a required input empty: it waits there.
    Fixture part;
    part.s.no_reading = NoReading{"choose one", {hit_of("eoq"), hit_of("mm1_queue")}};
    part.s.no_reading->readings.emplace_back("mm1_queue", ReadValues{{{"lam", "2.0", ""}}, {json::Value::number(2.0)}});
    choose_offered_reading(part.s, hit_of("mm1_queue"));
    ASSERT_TRUE(part.s.routed);
    EXPECT_EQ(part.input("lam").value, "2");
    EXPECT_EQ(part.input("mu").value, "");
    EXPECT_FALSE(capability_page(part.s)->busy);
    EXPECT_EQ(part.s.focus_input, std::optional<std::string>("mu"));
}

}  // namespace
}  // namespace qz::desktop
