// Asking questions: submit_question's two outcomes and the four ways
// open_routed_capability ends (routed and answered, routed and waiting,
// another reading computed, another reading waiting).
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "route/question.h"
#include "pages/pages.h"

namespace qz::desktop {
namespace {

bool no_worker(std::function<void()>) { return true; }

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
    Fixture() { s.spawn = no_worker; }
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

TEST(SubmitQuestion, NoReadingKeepsThePageAndDropsTheRoutedQuestion) {
    Fixture fx;
    open_capability_page(fx.s, "optimization", "eoq", false);
    fx.s.routed = routed_to("mm1_queue", {}, true);
    fx.s.question_text = "  What is its kinetic energy?  ";
    std::string asked;
    submit_question(fx.s, [&](std::string_view q) -> RouteResult {
        asked = std::string(q);
        return NoReading{"No model reads this question.", {hit_of("eoq")}};
    });
    EXPECT_EQ(asked, "What is its kinetic energy?") << "routed trimmed";
    EXPECT_FALSE(fx.s.routed);
    ASSERT_TRUE(fx.s.no_reading);
    EXPECT_EQ(fx.s.no_reading->closest.size(), 1u);
    EXPECT_EQ(capability_page(fx.s)->key, "eoq");
    EXPECT_FALSE(capability_page(fx.s)->busy);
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
