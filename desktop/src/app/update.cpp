// The frame: drain, keys, and the regions with their frames and fills.
#include "app/update.h"

#include <imgui.h>

#include <algorithm>

#include "app/program.h"
#include "shell/theme.h"
#include "views/keyboard.h"
#include "views/views.h"

namespace qz::desktop {

namespace {

ImVec4 col(Rgb c) { return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f); }

constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_NoBringToFrontOnFocus;

// A panel frame: fill, outline width and colour, inner margin.
void push_frame(Rgb fill, float outline, Rgb border, ImVec2 margin) {
    ImGui::PushStyleColor(ImGuiCol_WindowBg, col(fill));
    ImGui::PushStyleColor(ImGuiCol_Border, col(border));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, outline);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, margin);
}
void pop_frame() {
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(2);
}

}  // namespace

void update(AppState& s, const FrameKeys& keys, const FigureUploader& upload) {
    // 1. Results of the workers.
    drain_results(s, upload);
    // 2. Palette and window keys (focus as it stood before this frame's widgets).
    const Palette& p = palette(s.dark);
    // A button or choice list that holds the keyboard takes Enter itself.
    bool any_focus = ImGui::IsAnyItemActive() || ImGui::GetIO().WantTextInput || keyboard_on_control();
    handle_window_keys(s, keys, any_focus);
    begin_keyboard_frame(keys.tab);

    const ImVec2 size = ImGui::GetIO().DisplaySize;
    // 3. Top bar across the top, as high as its content.
    push_frame(p.panel, 1.0f, p.border, ImVec2(14.0f, 9.0f));
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(size.x, 0.0f));
    ImGui::Begin("##top-bar", nullptr, kPanelFlags | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar);
    top_bar_panel(p.accent, s);
    float top_h = std::max(ImGui::GetWindowHeight(), 20.0f);
    ImGui::End();
    pop_frame();

    // 4. Side panel on the left, 330 wide at first, resizable from 250 to 560.
    const float rest_h = std::max(size.y - top_h, 1.0f);
    push_frame(p.panel, 1.0f, p.border, ImVec2(12.0f, 12.0f));
    ImGui::SetNextWindowPos(ImVec2(0, top_h));
    ImGui::SetNextWindowSize(ImVec2(330.0f, rest_h), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSizeConstraints(ImVec2(250.0f, rest_h), ImVec2(560.0f, rest_h));
    ImGui::Begin("##side-panel", nullptr, kPanelFlags);
    search_panel(s, p);
    float side_w = ImGui::GetWindowWidth();
    ImGui::End();
    pop_frame();

    // 5. Central area: all the rest.
    push_frame(p.background, 0.0f, p.border, ImVec2(20.0f, 14.0f));
    ImGui::SetNextWindowPos(ImVec2(side_w, top_h));
    ImGui::SetNextWindowSize(ImVec2(std::max(size.x - side_w, 1.0f), rest_h));
    ImGui::Begin("##central", nullptr, kPanelFlags | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar);
    central_scroll(s, p);
    ImGui::End();
    pop_frame();

    // 6. About window, centred on the window in every frame.
    bool open = s.about_open;
    if (open) {
        const std::string title = "About " + window_title();
        ImGui::SetNextWindowPos(ImVec2(size.x * 0.5f, size.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
        ImGui::SetNextWindowSize(ImVec2(420.0f, 0.0f), ImGuiCond_Always);
        ImGui::PushStyleColor(ImGuiCol_WindowBg, col(palette(s.dark).card));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(16.0f, 14.0f));
        if (ImGui::Begin(title.c_str(), &open,
                         ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoSavedSettings)) {
            about_window(p.muted, p.accent);
        }
        ImGui::End();
        ImGui::PopStyleVar();
        ImGui::PopStyleColor();
    }
    s.about_open = open;
}

}  // namespace qz::desktop
