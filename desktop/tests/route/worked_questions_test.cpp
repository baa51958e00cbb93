// Every solved worked question of the built-in model, asked the way the
// window asks it (the question field's submit_question, which routes it and
// opens the routed capability with the read values in its form) and computed
// by the page's own compute step, gives the answer the reader's own solve
// gives (what `qz-probe ask` prints). The zero-sum worked questions, which
// two capabilities read alike, are left to the user's choice.
#include <gtest/gtest.h>

#include <string>

#include "app/question.h"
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
    EXPECT_EQ(answered, 96u);
    EXPECT_EQ(left_to_choose, 3u);
}

}  // namespace
}  // namespace qz::desktop
