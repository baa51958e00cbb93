// The side panel's search field and browse tree, and the central scroll area
// with the centred content column and the home view.
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>

#include "app/fonts.h"
#include "data/catalogue.h"
#include "pages/pages.h"
#include "views/page_views.h"
#include "views/views.h"

namespace qz::desktop {

namespace {

ImVec4 col(Rgb c) { return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f); }

}  // namespace

void search_panel(AppState& s, const Palette& p) {
    if (s.focus_search) {
        ImGui::SetKeyboardFocusHere();
        s.focus_search = false;
    }
    ImGui::SetNextItemWidth(-FLT_MIN);
    std::string before = s.search_text;
    ImGui::InputTextWithHint("##search", "Search this model  (Ctrl+K)", &s.search_text);
    if (s.search_text != before) s.search_selection = 0;
    ImGui::Dummy(ImVec2(0, 4));
    const IndexModel* m = find_model(load_index(), "optimization");
    if (!m) return;
    push_font(Family::Prose, 13.5f);
    std::optional<std::string> chosen;
    for (const IndexTopic& t : m->topics) {
        ImGui::PushStyleColor(ImGuiCol_Text, col(p.muted));
        bool open = ImGui::TreeNodeEx(t.name.c_str(), ImGuiTreeNodeFlags_SpanAvailWidth);
        ImGui::PopStyleColor();
        if (!open) continue;
        for (const auto& c : t.caps) {
            ImGui::Bullet();
            ImGui::SameLine();
            if (ImGui::Selectable((c[1] + "##" + c[0]).c_str(), false)) chosen = c[0];
        }
        ImGui::TreePop();
    }
    pop_font();
    if (chosen) open_capability_page(s, "optimization", *chosen, true);
}

void central_scroll(AppState& s, const Palette& p) {
    ImGui::BeginChild("central-scroll", ImVec2(0, 0), false);
    if (s.scroll_to_top) {
        ImGui::SetScrollY(0.0f);
        s.scroll_to_top = false;
    }
    float avail = ImGui::GetContentRegionAvail().x;
    float w = std::min(avail - 14.0f, 1180.0f);
    float margin = std::max((avail - w) / 2.0f, 0.0f);
    margin = std::round(margin * 32.0f) / 32.0f;
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + margin);
    ImGui::BeginGroup();
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + w);
    capability_page_view(s, p, w);
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    ImGui::EndChild();
}

}  // namespace qz::desktop
