// The central scroll area with the centred content column.
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "views/page_views.h"
#include "views/views.h"

namespace qz::desktop {

// Draws the capability page in a column centred in a child window that fills the space left, after
// honouring a pending one-shot request to scroll to the top.
void central_scroll(AppState& s, const Palette& p) {
    ImGui::BeginChild("central-scroll", ImVec2(0, 0), false);
    if (s.scroll_to_top) {
        ImGui::SetScrollY(0.0f);
        s.scroll_to_top = false;
    }
    float avail = ImGui::GetContentRegionAvail().x;
    // With 1400 available the column is 1180 wide and the margin 110; with 800 it is 786 and the
    // margin 7.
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
