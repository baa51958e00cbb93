// Formula and conditions of the header, drawn from the descriptor's
// equation runs (plain, superscript and subscript runs) and condition texts.
#include "views/formula.h"

#include <imgui.h>

#include "views/widgets.h"

namespace qz::desktop {

void header_equation(const CapData& cap, const Palette& p) {
    bool first = true;
    for (const EqRun& run : cap.eq) {
        if (!first) ImGui::SameLine(0.0f, 0.0f);
        first = false;
        if (run.style == 0) {
            text_in(Family::Math, 21.0f, p.text, run.text, false);
        } else {
            const float base = ImGui::GetCursorPosY();
            ImGui::SetCursorPosY(base + (run.style == 1 ? -2.0f : 9.0f));
            text_in(Family::Math, 14.0f, p.text, run.text, false);
            ImGui::SetCursorPosY(base);
        }
    }
}

void header_condition(const CapData& cap, size_t i, const Palette& p) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    dl->AddCircleFilled(ImVec2(at.x + 5.0f, at.y + 9.0f), 2.5f, to_u32(p.accent));
    ImGui::SetCursorScreenPos(ImVec2(at.x + 16.0f, at.y));
    text_in(Family::Math, 15.5f, p.text, cap.conditions[i]);
}

}  // namespace qz::desktop
