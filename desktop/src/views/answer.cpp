// The answer card (heading by outcome, rows with copy buttons, name line,
// assumptions, timing) and the explanation card.
#include <imgui.h>

#include <algorithm>
#include <string>

#include "text/notation.h"
#include "views/layout.h"
#include "views/page_views.h"
#include "views/widgets.h"

namespace qz::desktop {

namespace {

void copy_value_button(const AnswerRow& row) {
    if (ImGui::SmallButton("Copy")) ImGui::SetClipboardText(clipboard_text(row).c_str());
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Copy every digit");
}

// The value line: symbol, " = ", value and unit as runs of one line that
// wraps at the available width less 60 pixels; the copy button at the right.
void answer_row(const AnswerRow& row, const Palette& p, float width) {
    const std::string shown = cut_shown_value(row.shown);
    const float copy_w = ImGui::CalcTextSize("Copy").x + ImGui::GetStyle().FramePadding.x * 2;
    const float x0 = ImGui::GetCursorPosX();
    const float wrap = std::max(width - 60.0f, 40.0f);
    ImGui::BeginGroup();
    ImGui::PushTextWrapPos(x0 + wrap);
    text_in(Family::Mono, 17.0f, p.accent, row.symbol, false);
    ImGui::SameLine(0.0f, 0.0f);
    text_in(Family::Mono, 17.0f, p.muted, " = ", false);
    ImGui::SameLine(0.0f, 0.0f);
    // The value (and unit) wrap inside what is left of the line.
    const float left = x0 + wrap - ImGui::GetCursorPosX();
    ImGui::BeginGroup();
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::max(left, 40.0f));
    std::string value_line = shown;
    text_in(Family::Bold, 19.0f, p.text, value_line);
    if (!row.unit.empty()) {
        ImGui::SameLine(0.0f, 0.0f);
        text_in(Family::Prose, 16.0f, p.text, " " + row.unit, false);
    }
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    if (ImGui::IsItemHovered()) {
        ImGui::BeginTooltip();
        ImGui::PushTextWrapPos(ImGui::GetFontSize() * 40.0f);
        const std::string& full = row.full;
        running_text(std::string_view(full).substr(0, 20000));
        ImGui::PopTextWrapPos();
        ImGui::EndTooltip();
    }
    const float top = ImGui::GetItemRectMin().y;
    const ImVec2 after = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetItemRectMin().x + width - copy_w, top));
    ImGui::PushID(&row);
    copy_value_button(row);
    ImGui::PopID();
    ImGui::SetCursorScreenPos(after);
    ImGui::Dummy(ImVec2(0, 0));
}

void answer_table(const AnswerRow& row, const Palette& p) {
    const float width = box_inner_width();
    answer_row(row, p, width);
    if (!row.meaning.empty()) text_in(Family::Prose, 12.0f, p.muted, text::shown_notation(row.meaning));
}

}  // namespace

void outcome_heading(const AnswerView& answer, const Palette& p) {
    text_in(Family::Bold, 17.0f, answer.solved ? p.good : p.bad, outcome_heading_text(answer.outcome));
    if (!answer.solved) {
        running_text(answer.message);
        return;
    }
    const float width = box_inner_width();
    for (const AnswerRow& row : answer.rows) {
        begin_box(width, 12.0f, 8.0f);
        answer_table(row, p);
        end_box(p.shade, false, p.border, 8.0f);
        space(2.0f);
    }
    // The method and the assumptions in the notation of the header's
    // typeset conditions.
    if (!answer.name_line.empty()) text_in(Family::Prose, 12.0f, p.muted, text::shown_notation(answer.name_line));
    if (!answer.assumptions.empty()) {
        std::string line = "Assumes: ";
        for (size_t i = 0; i < answer.assumptions.size(); ++i) line += (i ? "; " : "") + answer.assumptions[i];
        text_in(Family::Prose, 12.0f, p.muted, text::shown_notation(line));
    }
    text_in(Family::Prose, 12.0f, p.muted, elapsed_text(answer.elapsed_ms));
}

void explanation_view(const std::string& explanation) {
    text_in_default(Family::Bold, 17.0f, "What this means");
    running_text(explanation);
}

}  // namespace qz::desktop
