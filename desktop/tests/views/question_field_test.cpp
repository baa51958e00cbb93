// The question field's one trim (the Ask button, the question asked and its
// echo agree on every kind of white space), every white-space character
// drawn as a space, format characters drawn as nothing, and Reset on a page
// opened for a question: the reading card goes with the question's values.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cfloat>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "../math/math_fonts.h"
#include "data/descriptor.h"
#include "pages/pages.h"
#include "route/question.h"
#include "shell/fonts.h"
#include "text/trim.h"
#include "views/layout.h"
#include "views/page_views.h"

namespace qz::desktop {
namespace {

bool no_worker(std::function<void()>) { return true; }

TEST(QuestionField, AskEchoAndSubmissionTrimAlike) {
    struct Case {
        const char* text;
        const char* asked;  // empty: Ask disabled and nothing submitted
    } cases[] = {
        {"", ""},
        {" \t\n", ""},
        {"\xC2\xA0\xC2\xA0", ""},                       // no-break spaces only
        {"\xE2\x80\x83\xE3\x80\x80\xE2\x80\xAF", ""},   // em, ideographic, narrow no-break space
        {"\xE2\x80\xA8\xC2\x85", ""},                   // line separator, next line
        {"\xC2\xA0What is the EOQ?\xE2\x80\x83", "What is the EOQ?"},
        {" a\xC2\xA0" "b ", "a\xC2\xA0" "b"},
        {"\xE2\x80\x8B", "\xE2\x80\x8B"},               // a zero-width space is not white space
    };
    for (const Case& c : cases) {
        const std::string asked = c.asked;
        EXPECT_EQ(ask_enabled(c.text), !asked.empty()) << c.text;
        EXPECT_EQ(question_echo(c.text), "Your question: " + asked) << c.text;
        AppState s;
        s.spawn = no_worker;
        s.question_text = c.text;
        std::optional<std::string> submitted;
        submit_question(s, [&](std::string_view q) -> RouteResult {
            submitted = std::string(q);
            return NoReading{"not read", {}};
        });
        EXPECT_EQ(submitted.has_value(), !asked.empty()) << c.text;
        if (submitted) {
            EXPECT_EQ(*submitted, asked);
        }
        EXPECT_EQ(s.no_reading.has_value(), !asked.empty()) << c.text;
        EXPECT_EQ(s.question_text, c.text) << "the field keeps its text";
    }
}

struct PageFixture {
    AppState s;
    PageFixture() { s.spawn = no_worker; }
    CapabilityPage& page() { return *capability_page(s); }
    bool card() { return shows_reading_card(s, page()); }
    // The form holds the worked example again, with the example's intro.
    void expect_worked_example() {
        const std::optional<CapabilityForm> example = form_data(page().key);
        ASSERT_TRUE(example);
        ASSERT_EQ(page().form.inputs.size(), example->inputs.size());
        for (size_t i = 0; i < example->inputs.size(); ++i) {
            EXPECT_EQ(page().form.inputs[i].value, example->inputs[i].value) << page().form.inputs[i].symbol;
            EXPECT_EQ(page().form.inputs[i].value_unit, example->inputs[i].value_unit);
        }
        EXPECT_FALSE(page().form.from_question);
    }
};

// The 2 x 2 game question leaves a choice; the chosen reading opens with the
// question's matrix under its card. Reset puts the worked example back and
// the card, with its "Read from the question" line, goes.
// Every white-space character above ASCII that a field takes is drawn as a
// blank in every face: a glyph that draws nothing, as wide as the face's own
// space when the face has none of its own (never the fallback "?").
TEST(QuestionField, EveryWhiteSpaceIsDrawnAsABlank) {
    ImFontAtlas& atlas = testing::math_test_atlas();
    ASSERT_FALSE(atlas.Fonts.empty());
    std::string wrong;
    size_t spaces = 0;
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        if (!text::is_white_space(c)) continue;
        ++spaces;
        for (const ImFont* font : atlas.Fonts) {
            const ImFontGlyph* g = font->FindGlyphNoFallback(static_cast<ImWchar>(c));
            if (!g || g->Visible || g == font->FallbackGlyph || font->GetCharAdvance(static_cast<ImWchar>(c)) <= 0.0f) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "U+%04X@%.1f ", static_cast<unsigned>(c), font->FontSize);
                wrong += buf;
            }
        }
    }
    EXPECT_EQ(spaces, 19u);  // U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000
    EXPECT_EQ(wrong, "");
    const ImFont* body = font_for(Family::Prose, 14.5f);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetCharAdvance(0x3000), body->GetCharAdvance(' '));
    EXPECT_EQ(body->GetCharAdvance(0x0085), body->GetCharAdvance(' '));
}

// The format characters and the object replacement character draw nothing
// in every face: no glyph shown and no width, so a field with "a<U+FEFF>b"
// looks as it does with "ab" (never with a "?"). The prepended
// concatenation marks are signs drawn over digits, not among them: the faces
// have none, and they draw as any character a face lacks.
TEST(QuestionField, FormatCharactersDrawNothing) {
    ImFontAtlas& atlas = testing::math_test_atlas();
    ASSERT_FALSE(atlas.Fonts.empty());
    const std::pair<char32_t, char32_t> invisible[] = {
        {0x00AD, 0x00AD},  // soft hyphen (the faces have a visible glyph)
        {0x061C, 0x061C},  // Arabic letter mark
        {0x180E, 0x180E},  // Mongolian vowel separator
        {0x200B, 0x200F},  // zero-width space, joiners, direction marks
        {0x202A, 0x202E},  // direction embeddings and overrides
        {0x2060, 0x2064},  // word joiner, invisible operators
        {0x2066, 0x206F},  // direction isolates, deprecated format characters
        {0xFEFF, 0xFEFF},  // byte-order mark
        {0xFFF9, 0xFFFC},  // interlinear annotation, object replacement
    };
    std::string wrong;
    auto note = [&wrong](char32_t c, float size) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "U+%04X@%.1f ", static_cast<unsigned>(c), size);
        wrong += buf;
    };
    for (const auto& [first, last] : invisible)
        for (char32_t c = first; c <= last; ++c)
            for (const ImFont* font : atlas.Fonts) {
                const ImFontGlyph* g = font->FindGlyphNoFallback(static_cast<ImWchar>(c));
                if (!g || g->Visible || g->AdvanceX != 0.0f || font->GetCharAdvance(static_cast<ImWchar>(c)) != 0.0f)
                    note(c, font->FontSize);
            }
    EXPECT_EQ(wrong, "");

    // Measured text: the characters add no width; the letters, the white
    // space and a sign the faces lack keep theirs.
    const ImFont* body = font_for(Family::Prose, 14.5f);
    ASSERT_NE(body, nullptr);
    auto width = [body](const std::string& t) {
        return body->CalcTextSizeA(body->FontSize, FLT_MAX, 0.0f, t.data(), t.data() + t.size()).x;
    };
    EXPECT_EQ(width("a\xEF\xBB\xBF\xEF\xBF\xBC\xE2\x80\x8B" "b\xC2\xAD"), width("ab"));
    EXPECT_GT(width("a b"), width("ab"));
    EXPECT_EQ(width("\xD8\x80"), width("?")) << "U+0600 draws as a character the faces lack";
    const ImFontGlyph* a = body->FindGlyphNoFallback('a');
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->Visible);
    EXPECT_GT(body->GetCharAdvance('\t'), body->GetCharAdvance(' ')) << "the tab glyph is kept";
}

TEST(ResetPage, ChosenReadingLosesItsCard) {
    PageFixture fx;
    fx.s.question_text = "Solve the zero-sum game with payoff matrix [[5, 3], [4, 1]].";
    submit_question(fx.s);
    ASSERT_TRUE(fx.s.no_reading);
    std::optional<ModelSearchHit> offered;
    for (const ModelSearchHit& h : fx.s.no_reading->closest)
        if (h.key == "zero_sum_2x2") offered = h;
    ASSERT_TRUE(offered);
    choose_offered_reading(fx.s, *offered);
    ASSERT_EQ(fx.page().key, "zero_sum_2x2");
    ASSERT_TRUE(fx.card());
    ASSERT_EQ(fx.page().form.inputs[0].value, "5 3; 4 1");

    reset_page(fx.s);
    EXPECT_FALSE(fx.card());
    EXPECT_FALSE(fx.s.routed);
    EXPECT_NE(fx.page().form.inputs[0].value, "5 3; 4 1");
    fx.expect_worked_example();
    EXPECT_EQ(fx.s.question_text, "Solve the zero-sum game with payoff matrix [[5, 3], [4, 1]].");
}

// A page opened by a plain question: answered (the worked question of the
// capability) or waiting for values with the reader's note. Reset drops the
// card either way.
TEST(ResetPage, RoutedQuestionLosesItsCardAnsweredOrNot) {
    const ModelDescriptor* d = load_model("optimization");
    ASSERT_NE(d, nullptr);
    PageFixture answered;
    answered.s.question_text = d->caps.at("eoq").question;
    submit_question(answered.s);
    ASSERT_TRUE(answered.s.routed);
    ASSERT_EQ(answered.page().key, "eoq");
    ASSERT_TRUE(answered.card());
    reset_page(answered.s);
    EXPECT_FALSE(answered.card());
    answered.expect_worked_example();

    PageFixture waiting;
    waiting.s.question_text = "economic order quantity with demand 3";
    RoutedQuestion rq;
    rq.hit.model_id = "optimization";
    rq.hit.key = "eoq";
    rq.values = {{"D", "3", ""}};
    rq.needs = {"S", "H"};
    rq.outcome = "NEEDS_INPUT";
    rq.message = "The question does not say S or H.";
    submit_question(waiting.s, [&rq](std::string_view) -> RouteResult { return clone_routed_question(rq); });
    ASSERT_TRUE(waiting.card());
    ASSERT_TRUE(waiting.page().form.from_question);
    reset_page(waiting.s);
    EXPECT_FALSE(waiting.card());
    waiting.expect_worked_example();

    // Without a capability page Reset changes nothing.
    AppState home;
    home.routed = clone_routed_question(rq);
    reset_page(home);
    EXPECT_TRUE(home.routed);
}

}  // namespace
}  // namespace qz::desktop
