// The card of a question that opened no page, as its texts read: a question
// two capabilities read alike offers them as readings to choose; one that
// nothing reads is "Not read" with its closest capabilities.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <optional>
#include <string>

#include "../math/math_fonts.h"
#include "route/route.h"
#include "views/page_views.h"

namespace qz::desktop {
namespace {

// The texts the card draws as text or button labels, one frame of a toolkit
// context without a window captured through the toolkit's log.
std::string card_texts(const NoReading& nr, const std::string& question) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* ctx = ImGui::CreateContext(&testing::math_test_atlas());
    ImGui::SetCurrentContext(ctx);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1000, 800);
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(1000, 800));
    ImGui::Begin("card", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    ImGui::LogToBuffer();
    std::optional<ModelSearchHit> chosen;
    no_reading_view(nr, question, palette(false), chosen);
    const std::string texts = ImGui::GetCurrentContext()->LogBuffer.c_str();
    ImGui::LogFinish();
    ImGui::End();
    ImGui::Render();
    ImGui::DestroyContext(ctx);
    ImGui::SetCurrentContext(previous);
    return texts;
}

bool holds(const std::string& texts, const std::string& part) { return texts.find(part) != std::string::npos; }

TEST(NoReadingCard, TwoCapabilitiesReadingAlikeOfferAChoice) {
    const std::string q = "Solve the zero-sum game with payoff matrix [[3, -1], [-2, 4]].";
    const RouteResult r = route_question(q);
    ASSERT_TRUE(std::holds_alternative<NoReading>(r));
    const NoReading& nr = std::get<NoReading>(r);
    EXPECT_TRUE(nr.choose);
    ASSERT_EQ(nr.closest.size(), 2u);
    const std::string texts = card_texts(nr, q);
    EXPECT_TRUE(holds(texts, "More than one reading")) << texts;
    EXPECT_TRUE(holds(texts, "Your question: " + q)) << texts;
    EXPECT_TRUE(holds(texts, "Choose the reading to open:")) << texts;
    for (const ModelSearchHit& h : nr.closest) EXPECT_TRUE(holds(texts, h.name)) << h.key << "\n" << texts;
    EXPECT_FALSE(holds(texts, "Not read")) << texts;
    EXPECT_FALSE(holds(texts, "Closest capabilities")) << texts;
}

TEST(NoReadingCard, AQuestionNothingReadsIsNotRead) {
    for (const char* q : {"What is the mean of 4, 8 and 15?", "What is the capital of France?"}) {
        const RouteResult r = route_question(q);
        ASSERT_TRUE(std::holds_alternative<NoReading>(r)) << q;
        const NoReading& nr = std::get<NoReading>(r);
        EXPECT_FALSE(nr.choose) << q;
        const std::string texts = card_texts(nr, q);
        EXPECT_TRUE(holds(texts, "Not read")) << texts;
        EXPECT_TRUE(holds(texts, kNoReadingMessage)) << texts;
        EXPECT_EQ(holds(texts, "Closest capabilities:"), !nr.closest.empty()) << texts;
        EXPECT_FALSE(holds(texts, "More than one reading")) << texts;
        EXPECT_FALSE(holds(texts, "Choose the reading")) << texts;
    }
}

}  // namespace
}  // namespace qz::desktop
