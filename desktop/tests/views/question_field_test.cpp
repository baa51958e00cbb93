// The question field's one trim (the Ask button, the question asked and its
// echo agree on every kind of white space), every white-space character
// drawn as a space, the characters the reader drops drawn as nothing, and
// Reset on a page opened for a question: the reading card goes with the
// question's values.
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
#include "text/dropped.h"
#include "text/trim.h"
#include "views/layout.h"
#include "views/page_views.h"

namespace qz::desktop {
namespace {

bool no_field_worker(std::function<void()>) { return true; }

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
        s.spawn = no_field_worker;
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
    PageFixture() { s.spawn = no_field_worker; }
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

// The characters the reader drops (text::is_dropped: the format characters
// and the object replacement character) draw nothing in every face up to
// the ideographic space, where the faces' lookup tables end: no glyph shown
// and no width, so "a<U+200B>b" looks as "ab" does (never with a "?"). The
// prepended concatenation marks are dropped too: "1<U+0600>200" is read as
// 1200 and looks like it. Above U+3000 (the byte-order mark, U+FFF9 to
// U+FFFC) no face has a glyph, so that no face's tables grow to reach them:
// the fields never take them and the views draw text without them.
TEST(QuestionField, DroppedCharactersDrawNothing) {
    ImFontAtlas& atlas = testing::math_test_atlas();
    ASSERT_FALSE(atlas.Fonts.empty());
    std::string wrong;
    auto note = [&wrong](char32_t c, float size) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "U+%04X@%.1f ", static_cast<unsigned>(c), size);
        wrong += buf;
    };
    size_t drawn_as_nothing = 0;
    for (char32_t c = 0x80; c <= 0x3000; ++c) {
        if (!text::is_dropped(c)) continue;
        ++drawn_as_nothing;
        for (const ImFont* font : atlas.Fonts) {
            const ImFontGlyph* g = font->FindGlyphNoFallback(static_cast<ImWchar>(c));
            if (!g || g->Visible || g->AdvanceX != 0.0f || font->GetCharAdvance(static_cast<ImWchar>(c)) != 0.0f)
                note(c, font->FontSize);
        }
    }
    EXPECT_EQ(wrong, "");
    // U+00AD, U+0600..U+0605, U+061C, U+06DD, U+070F, U+0890, U+0891,
    // U+08E2, U+180E, U+200B..U+200F, U+202A..U+202E, U+2060..U+2064,
    // U+2066..U+206F.
    EXPECT_EQ(drawn_as_nothing, 39u);

    // The tables of every face end at U+3000: 12,289 entries, as with no
    // character drawn as nothing.
    for (const ImFont* font : atlas.Fonts) {
        EXPECT_EQ(font->IndexLookup.Size, 0x3001) << font->FontSize;
        EXPECT_EQ(font->IndexAdvanceX.Size, 0x3001) << font->FontSize;
        for (char32_t c : {0xFEFF, 0xFFF9, 0xFFFA, 0xFFFB, 0xFFFC})
            if (font->FindGlyphNoFallback(static_cast<ImWchar>(c))) note(c, font->FontSize);
    }
    EXPECT_EQ(wrong, "");

    // Measured text: the characters add no width; the letters, the white
    // space and a sign the faces lack keep theirs.
    const ImFont* body = font_for(Family::Prose, 14.5f);
    ASSERT_NE(body, nullptr);
    auto width = [body](const std::string& t) {
        return body->CalcTextSizeA(body->FontSize, FLT_MAX, 0.0f, t.data(), t.data() + t.size()).x;
    };
    EXPECT_EQ(width("a\xE2\x80\x8B\xE2\x80\x8D" "b\xC2\xAD"), width("ab"));
    EXPECT_EQ(width("1\xD8\x80" "200"), width("1200")) << "U+0600 draws nothing";
    EXPECT_GT(width("a b"), width("ab"));
    EXPECT_EQ(width("\xE4\xB8\x80"), width("?")) << "U+4E00 draws as a character the faces lack";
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
