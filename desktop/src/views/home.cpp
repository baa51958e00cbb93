// Home and the model overview: the model card, then the topic cards in up to
// three columns, each listing its capabilities as links.
#include <imgui.h>

#include <algorithm>
#include <cctype>

#include "data/catalogue.h"
#include "pages/pages.h"
#include "views/layout.h"
#include "views/page_views.h"
#include "views/widgets.h"

namespace qz::desktop {

namespace {

// The model's card comes first, then its topics in equal columns of link cards. A clicked link
// only stores its capability id while drawing goes on, and home_view opens that page once every
// card is finished.
std::string upper(std::string s) {
    // The cast to unsigned char is required, as toupper is undefined for negative values other
    // than EOF.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void model_card(const IndexModel& m, const Palette& p) {
    text_in(Family::Bold, 11.5f, p.muted, upper(m.field));
    text_in_default(Family::Bold, 26.0f, m.display);
    text_in(Family::Prose, 14.5f, p.muted, m.summary);
    size_t caps = 0;
    for (const IndexTopic& t : m.topics) caps += t.caps.size();
    text_in(Family::Prose, 12.0f, p.accent, model_count_line(caps, m.topics.size(), m.version));
}

void home_topic_block(const IndexTopic& t, std::optional<std::string>& chosen) {
    text_in_default(Family::Bold, 15.0f, t.name);
    space(2.0f);
    // The first element of each entry is the id that gets opened, and the second is the text
    // shown.
    for (const auto& cap : t.caps)
        if (link(cap[1], cap[0].c_str(), 14.5f, box_inner_width())) chosen = cap[0];
}

}  // namespace

void home_view(AppState& s, const Palette& p, const std::string& model_id, float width) {
    const IndexModel* m = find_model(load_index(), model_id);
    // An unknown model id draws nothing at all.
    if (!m) return;
    begin_card(width);
    model_card(*m, p);
    end_card(p);
    space(10.0f);
    const int n = home_columns(width);
    const float gap = 10.0f;
    // Three columns in a width of 920 leave (920 - 20) / 3 = 300 each.
    const float col_w = (width - gap * static_cast<float>(n - 1)) / static_cast<float>(n);
    std::optional<std::string> chosen;
    for (size_t g = 0; g < m->topics.size(); g += static_cast<size_t>(n)) {
        const ImVec2 row = ImGui::GetCursorScreenPos();
        float bottom = row.y;
        for (int c = 0; c < n && g + c < m->topics.size(); ++c) {
            ImGui::SetCursorScreenPos(ImVec2(row.x + c * (col_w + gap), row.y));
            ImGui::PushID(static_cast<int>(g + c));
            begin_card(col_w);
            home_topic_block(m->topics[g + c], chosen);
            end_card(p);
            ImGui::PopID();
            // Keeping the lowest card edge lets topics of different lengths share a row without
            // the next row overlapping them.
            bottom = std::max(bottom, ImGui::GetItemRectMax().y);
        }
        ImGui::SetCursorScreenPos(ImVec2(row.x, bottom));
        ImGui::Dummy(ImVec2(0, 0));
        space(6.0f);
    }
    // Opening the page changes the application state, so it waits until the loops over the topics
    // are done.
    if (chosen) open_capability_page(s, model_id, *chosen, true);
}

}  // namespace qz::desktop
