// The top bar: brand (home action), question field with its hint, Ask, and
// on the right the theme and About buttons.
#include <imgui.h>

#include <algorithm>

#include "shell/fonts.h"
#include "route/question.h"
#include "compute/worker.h"
#include "views/layout.h"
#include "views/keyboard.h"
#include "views/views.h"
#include "views/widgets.h"

namespace qz::desktop {

namespace {

// Draws the bar from left to right and turns clicks and Enter into changes of AppState or calls
// that start work. The brand button shows the home page and resets `routed`, while Enter in the
// question field and the Ask button share submit_question. The theme button flips the flag,
// applies the theme and only then starts the redraw of figures.
void theme_and_about_buttons(AppState& s) {
    const char* theme_label = s.dark ? "\xE2\x98\x80 Light" : "\xE2\x98\xBE Dark";
    const ImGuiStyle& st = ImGui::GetStyle();
    float about_w = ImGui::CalcTextSize("About").x + st.FramePadding.x * 2;
    float theme_w = ImGui::CalcTextSize(theme_label).x + st.FramePadding.x * 2;
    float right = ImGui::GetWindowContentRegionMax().x;
    // Both widths are measured beforehand to align the pair right: with the edge at 1000, widths
    // of 60 and 80 and a spacing of 8, it starts at 852.
    ImGui::SameLine(std::max(ImGui::GetCursorPosX(), right - about_w - st.ItemSpacing.x - theme_w));
    if (ImGui::Button(theme_label)) {
        s.dark = !s.dark;
        apply_theme(s.dark);
        // Figures drawn for the other theme are drawn again on a worker.
        start_rerender(s);
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Switch theme");
    ImGui::SameLine();
    if (ImGui::Button("About")) s.about_open = true;
}

}  // namespace

void top_bar_panel(Rgb accent, AppState& s) {
    // Brand: a frameless button in the bold family.
    push_font(Family::Bold, 19.0f);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(accent.r / 255.0f, accent.g / 255.0f, accent.b / 255.0f, 1));
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    ImGui::AlignTextToFramePadding();
    bool home = ImGui::Button("QUELMO");
    // Read while the button is still the last item, but the tooltip waits for the pops below;
    // otherwise it would take on the bold font and the accent colour.
    bool hovered = ImGui::IsItemHovered();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(2);
    pop_font();
    if (hovered) ImGui::SetTooltip("Home");
    if (home) {
        show_page(s, HomePage{});
        s.routed.reset();
    }

    ImGui::SameLine(0.0f, 10.0f);
    float avail = ImGui::GetContentRegionAvail().x;
    // With 800 available, w is 610 and the field 540 wide; the floor of 160 keeps the field at 90
    // or more.
    float w = std::max(avail - 190.0f, 160.0f);
    ImGui::SetNextItemWidth(w - 70.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8.0f, 5.0f));
    text_stop_before("question");
    bool entered = text_field("##question", kQuestionHint, s.question_text, ImGuiInputTextFlags_EnterReturnsTrue);
    text_stop_after("question");
    ImGui::PopStyleVar();
    if (entered) submit_question(s);

    ImGui::SameLine();
    // Evaluated after the field and a possible submit, so the button reflects the text as it
    // stands now.
    bool can_ask = ask_enabled(s.question_text);
    ImGui::BeginDisabled(!can_ask);
    if (ImGui::Button("Ask")) submit_question(s);
    ImGui::EndDisabled();

    theme_and_about_buttons(s);
}

}  // namespace qz::desktop
