// The question field's hint: its example is a question of this model that
// the reader answers at once, asked the way the window asks it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "pages/pages.h"
#include "route/question.h"
#include "views/views.h"

namespace qz::desktop {
namespace {

TEST(QuestionHint, ItsExampleIsAnsweredAtOnce) {
    constexpr std::string_view kLeadIn = "Ask in words, e.g. ";
    const std::string_view hint = kQuestionHint;
    ASSERT_TRUE(hint.starts_with(kLeadIn)) << hint;
    const std::string example(hint.substr(kLeadIn.size()));

    AppState s;
    bool computing = false;
    s.spawn = [&computing](std::function<void()>) { return computing = true; };
    s.question_text = example;
    submit_question(s);
    EXPECT_FALSE(s.no_reading) << example << ": " << (s.no_reading ? s.no_reading->message : "");
    ASSERT_TRUE(s.routed) << example;
    EXPECT_EQ(s.routed->outcome, "SOLVED") << example << ": " << s.routed->message;
    EXPECT_TRUE(s.routed->answered) << example;
    CapabilityPage* page = capability_page(s);
    ASSERT_NE(page, nullptr) << example;
    EXPECT_EQ(page->key, s.routed->hit.key);
    EXPECT_TRUE(computing && page->busy) << example << ": the page waits instead of computing";
}

}  // namespace
}  // namespace qz::desktop
