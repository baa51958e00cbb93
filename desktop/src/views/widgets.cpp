// Boxes, texts, links and the spinner.
#include "views/widgets.h"

#include <algorithm>

#include <cmath>
#include <memory>
#include <vector>

namespace qz::desktop {

namespace {

struct OpenBox {
    ImVec2 start;  // screen position of the box's top left corner
    float width, mx, my;
    std::unique_ptr<ImDrawListSplitter> splitter;
};
std::vector<OpenBox> g_boxes;

}  // namespace

ImVec4 to_vec4(Rgb c) { return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f); }
ImU32 to_u32(Rgb c) { return IM_COL32(c.r, c.g, c.b, 255); }

void begin_box(float width, float mx, float my) {
    OpenBox b{ImGui::GetCursorScreenPos(), width, mx, my, std::make_unique<ImDrawListSplitter>()};
    ImDrawList* dl = ImGui::GetWindowDrawList();
    b.splitter->Split(dl, 2);
    b.splitter->SetCurrentChannel(dl, 1);
    ImGui::SetCursorScreenPos(ImVec2(b.start.x + mx, b.start.y + my));
    ImGui::BeginGroup();
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::max(width - 2 * mx, 1.0f));
    g_boxes.push_back(std::move(b));
}

float box_inner_width() {
    if (g_boxes.empty()) return ImGui::GetContentRegionAvail().x;
    const OpenBox& b = g_boxes.back();
    return std::max(b.width - 2 * b.mx, 1.0f);
}

void end_box(Rgb fill, bool outline, Rgb border, float radius) {
    if (g_boxes.empty()) return;
    OpenBox b = std::move(g_boxes.back());
    g_boxes.pop_back();
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    const float bottom = ImGui::GetItemRectMax().y + b.my;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    b.splitter->SetCurrentChannel(dl, 0);
    const ImVec2 a = b.start, z(b.start.x + b.width, bottom);
    dl->AddRectFilled(a, z, to_u32(fill), radius);
    if (outline) dl->AddRect(ImVec2(a.x + 0.5f, a.y + 0.5f), ImVec2(z.x - 0.5f, z.y - 0.5f), to_u32(border), radius, 0, 1.0f);
    b.splitter->Merge(dl);
    // The box as one item: the cursor continues below it.
    ImGui::SetCursorScreenPos(b.start);
    ImGui::Dummy(ImVec2(b.width, bottom - b.start.y));
}

void end_card(const Palette& p) { end_box(p.card, true, p.border, 10.0f); }

void text_in(Family family, float size, Rgb colour, std::string_view text, bool wrap) {
    push_font(family, size);
    ImGui::PushStyleColor(ImGuiCol_Text, to_vec4(colour));
    if (!wrap) ImGui::PushTextWrapPos(-1.0f);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    if (!wrap) ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    pop_font();
}

void text_in_default(Family family, float size, std::string_view text, bool wrap) {
    push_font(family, size);
    if (!wrap) ImGui::PushTextWrapPos(-1.0f);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    if (!wrap) ImGui::PopTextWrapPos();
    pop_font();
}

void space(float h) { ImGui::Dummy(ImVec2(0.0f, std::max(h - ImGui::GetStyle().ItemSpacing.y, 0.0f))); }

bool link(std::string_view text, const char* id, float size) {
    push_font(Family::Prose, size);
    ImGui::PushID(id);
    const ImVec4 c = ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(c.x, c.y, c.z, 1.0f));
    const std::string label(text);
    ImVec2 sz = ImGui::CalcTextSize(label.c_str());
    bool clicked = ImGui::InvisibleButton("##link", ImVec2(std::max(sz.x, 1.0f), std::max(sz.y, 1.0f)));
    const bool hovered = ImGui::IsItemHovered();
    ImVec2 mn = ImGui::GetItemRectMin();
    ImGui::GetWindowDrawList()->AddText(mn, ImGui::GetColorU32(ImGuiCol_Text), label.c_str());
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        ImVec2 mx = ImGui::GetItemRectMax();
        ImGui::GetWindowDrawList()->AddLine(ImVec2(mn.x, mx.y), mx, ImGui::GetColorU32(ImGuiCol_Text));
    }
    ImGui::PopStyleColor();
    ImGui::PopID();
    pop_font();
    return clicked;
}

void spinner(Rgb colour) {
    const float h = ImGui::GetFrameHeight();
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(h, h));
    const float r = h * 0.35f;
    const ImVec2 c(pos.x + h * 0.5f, pos.y + h * 0.5f);
    const float t = static_cast<float>(ImGui::GetTime()) * 6.0f;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->PathClear();
    for (int i = 0; i <= 24; ++i) {
        const float a = t + i * (4.7f / 24.0f);
        dl->PathLineTo(ImVec2(c.x + std::cos(a) * r, c.y + std::sin(a) * r));
    }
    dl->PathStroke(to_u32(colour), 0, 2.5f);
}

}  // namespace qz::desktop
