// The side panel's search field and browse tree, and the central scroll area
// with the centred content column and the home view.
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>

#include "app/fonts.h"
#include "data/catalogue.h"
#include "views/views.h"

namespace qz::desktop {

namespace {

ImVec4 col(Rgb c) { return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f); }

void home_view(const std::string& model_id, const Palette& p, float width) {
    const IndexModel* m = find_model(load_index(), model_id);
    if (!m) {
        ImGui::TextUnformatted("This model is not in the catalogue.");
        return;
    }
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
    push_font(Family::Bold, 26.0f);
    ImGui::TextColored(col(p.accent), "%s", m->display.c_str());
    pop_font();
    push_font(Family::Bold, 11.5f);
    ImGui::TextColored(col(p.muted), "%s", m->field.c_str());
    pop_font();
    ImGui::TextUnformatted(m->summary.c_str());
    size_t caps = 0;
    for (const IndexTopic& t : m->topics) caps += t.caps.size();
    ImGui::TextColored(col(p.muted), "%zu capabilities in %zu topics", caps, m->topics.size());
    ImGui::PopTextWrapPos();
}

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
    for (const IndexTopic& t : m->topics) {
        ImGui::PushStyleColor(ImGuiCol_Text, col(p.muted));
        bool open = ImGui::TreeNodeEx(t.name.c_str(), ImGuiTreeNodeFlags_SpanAvailWidth);
        ImGui::PopStyleColor();
        if (!open) continue;
        for (const auto& c : t.caps) ImGui::BulletText("%s", c[1].c_str());
        ImGui::TreePop();
    }
    pop_font();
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
    if (s.no_reading) {
        ImGui::TextUnformatted(s.no_reading->message.c_str());
    }
    if (std::holds_alternative<HomePage>(s.page)) {
        home_view("optimization", p, w);
    } else if (auto* mp = std::get_if<ModelPage>(&s.page)) {
        home_view(mp->model_id, p, w);
    } else if (CapabilityPage* page = capability_page(s)) {
        push_font(Family::Bold, 22.0f);
        ImGui::TextUnformatted(page->title.c_str());
        pop_font();
        if (page->busy) ImGui::TextColored(col(p.muted), "Computing\xE2\x80\xA6");
    }
    ImGui::EndGroup();
    ImGui::EndChild();
}

}  // namespace qz::desktop
