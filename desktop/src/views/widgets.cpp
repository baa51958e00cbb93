// Boxes, texts, links and the spinner.
#include "views/widgets.h"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>

#include <cmath>
#include <memory>
#include <vector>

#include "text/dropped.h"
#include "views/wrap.h"

namespace qz::desktop {

namespace {

// Draws boxes, wrapped text, links, text fields and the spinner on top of the toolkit's own items
// and draw lists. begin_box and end_box are a pair joined by the g_boxes stack: the first records
// the geometry and diverts the content to an upper channel, the second measures that content and
// paints the fill behind it, so boxes can nest but must close innermost first. Text to be
// displayed passes through drawn and, where it wraps, through wrapped_in_current_font, which
// measures with the font in force at that moment; the font must therefore be pushed before
// wrapping.
struct OpenBox {
    ImVec2 start;  // screen position of the box's top left corner
    float width, mx, my;
    // Held by pointer so that the splitter keeps its address while OpenBox values move in and out
    // of the vector.
    std::unique_ptr<ImDrawListSplitter> splitter;
};
// The innermost open box is last.
std::vector<OpenBox> g_boxes;

}  // namespace

ImVec4 to_vec4(Rgb c) { return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f); }
ImU32 to_u32(Rgb c) { return IM_COL32(c.r, c.g, c.b, 255); }

void begin_box(float width, float mx, float my) {
    OpenBox b{ImGui::GetCursorScreenPos(), width, mx, my, std::make_unique<ImDrawListSplitter>()};
    ImDrawList* dl = ImGui::GetWindowDrawList();
    b.splitter->Split(dl, 2);
    // Content goes to the upper channel first, because the fill below it needs a height that only
    // end_box knows.
    b.splitter->SetCurrentChannel(dl, 1);
    ImGui::SetCursorScreenPos(ImVec2(b.start.x + mx, b.start.y + my));
    ImGui::BeginGroup();
    // Wrap positions are relative to the window, so this counts from the cursor already moved in
    // by the margin. A width of 300 with margins of 16 wraps after 268; the floor of 1 covers
    // boxes narrower than their margins.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::max(width - 2 * mx, 1.0f));
    g_boxes.push_back(std::move(b));
}

float box_inner_width() {
    // Outside any box the rest of the window's content width stands in.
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
    // EndGroup has turned the content into a single item, so its rectangle gives the bottom of
    // everything drawn in the box.
    const float bottom = ImGui::GetItemRectMax().y + b.my;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    b.splitter->SetCurrentChannel(dl, 0);
    const ImVec2 a = b.start, z(b.start.x + b.width, bottom);
    dl->AddRectFilled(a, z, to_u32(fill), radius);
    // The half-pixel inset keeps the outline within the fill.
    if (outline) dl->AddRect(ImVec2(a.x + 0.5f, a.y + 0.5f), ImVec2(z.x - 0.5f, z.y - 0.5f), to_u32(border), radius, 0, 1.0f);
    b.splitter->Merge(dl);
    // The box as one item: the cursor continues below it.
    ImGui::SetCursorScreenPos(b.start);
    // Reports the box's full size to the layout, so an enclosing box or group grows to include the
    // margins as well.
    ImGui::Dummy(ImVec2(b.width, bottom - b.start.y));
}

void end_card(const Palette& p) { end_box(p.card, true, p.border, 10.0f); }

namespace {

// The text broken into lines of `width` in the current font.
std::string wrapped_in_current_font(std::string_view text, float width) {
    ImFont* font = ImGui::GetFont();
    const float size = ImGui::GetFontSize();
    return wrap_text(text, width, [font, size](std::string_view piece) {
        // An unlimited width and a wrap width of 0 make the toolkit measure the piece as one line,
        // leaving all breaking to wrap_text.
        return font->CalcTextSizeA(size, FLT_MAX, 0.0f, piece.data(), piece.data() + piece.size()).x;
    });
}

// The text as the views draw it: without the characters text::is_dropped
// names (the fonts have no glyph for some of them). Most texts hold none and
// are drawn as they are; `kept` holds the text without them otherwise.
std::string_view drawn(std::string_view text, std::string& kept) {
    // The result points either into `text` or into `kept`, so both must outlive it; that is why
    // callers own `kept`.
    if (!text::holds_dropped(text)) return text;
    kept = text::without_dropped(text);
    return kept;
}

// The toolkit calls a text field's callback for every event the field asks
// for: the character filter is text_field's own, the other events go on to
// the caller's callback with the caller's data.
struct FieldCallback {
    ImGuiInputTextCallback callback;
    void* user_data;
};

int field_event(ImGuiInputTextCallbackData* data) {
    const auto* f = static_cast<const FieldCallback*>(data->UserData);
    // Returning 1 makes the toolkit discard the character, 0 lets it in.
    if (data->EventFlag == ImGuiInputTextFlags_CallbackCharFilter) return text::is_dropped(data->EventChar) ? 1 : 0;
    if (!f->callback) return 0;
    // Swapped so that the caller's callback finds its own pointer; select_all_once, for one, casts
    // it to AppState.
    data->UserData = f->user_data;
    return f->callback(data);
}

}  // namespace

bool text_field(const char* id, const char* hint, std::string& text, ImGuiInputTextFlags flags,
                ImGuiInputTextCallback callback, void* user_data) {
    // A local is enough, since the toolkit runs the callback only inside the call below.
    FieldCallback f{callback, user_data};
    return ImGui::InputTextWithHint(id, hint, &text, flags | ImGuiInputTextFlags_CallbackCharFilter, field_event, &f);
}

void running_text(std::string_view whole, bool edge) {
    std::string kept;
    const std::string_view text = drawn(whole, kept);
    float wrap_pos = ImGui::GetCurrentWindow()->DC.TextWrapPos;
    // A negative position means no wrapping, 0 means the window's content edge.
    if (wrap_pos < 0.0f && edge) wrap_pos = 0.0f;
    if (wrap_pos < 0.0f) {
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
        return;
    }
    const float width = ImGui::CalcWrapWidthForPos(ImGui::GetCursorScreenPos(), wrap_pos);
    const std::string lines = wrapped_in_current_font(text, width);
    // The lines are already broken; -1 switches off the toolkit's own wrapping, which could
    // otherwise break them again elsewhere.
    ImGui::PushTextWrapPos(-1.0f);
    ImGui::TextUnformatted(lines.data(), lines.data() + lines.size());
    ImGui::PopTextWrapPos();
}

void text_in(Family family, float size, Rgb colour, std::string_view text, bool wrap) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_vec4(colour));
    text_in_default(family, size, text, wrap);
    ImGui::PopStyleColor();
}

void text_in_default(Family family, float size, std::string_view whole, bool wrap) {
    push_font(family, size);
    if (wrap) {
        running_text(whole, false);
    } else {
        std::string kept;
        const std::string_view text = drawn(whole, kept);
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
    }
    pop_font();
}

bool wrapped_selectable(std::string_view whole, std::string_view id, bool selected) {
    const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    std::string kept;
    std::string label = wrapped_in_current_font(drawn(whole, kept), width);
    // The toolkit shows nothing from "##" on but includes it in the ID.
    label += "##";
    label += id;
    return ImGui::Selectable(label.c_str(), selected);
}

// The toolkit adds its item spacing after the dummy, so that part is taken off first: 6 pixels
// with a spacing of 4 need a dummy of 2. A smaller `h` than the spacing still yields the spacing.
void space(float h) { ImGui::Dummy(ImVec2(0.0f, std::max(h - ImGui::GetStyle().ItemSpacing.y, 0.0f))); }

bool link(std::string_view whole, const char* id, float size, float wrap_width) {
    std::string kept;
    const std::string_view text = drawn(whole, kept);
    push_font(Family::Prose, size);
    ImGui::PushID(id);
    const ImVec4 c = ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(c.x, c.y, c.z, 1.0f));
    const std::string label = wrap_width > 0.0f ? wrapped_in_current_font(text, wrap_width) : std::string(text);
    const ImVec2 sz = ImGui::CalcTextSize(label.c_str(), label.c_str() + label.size());
    // The button only reserves the area and catches clicks; the text is painted over it. The floor
    // of 1 matters for an empty label, because the toolkit asserts on a button of zero size.
    const bool clicked = ImGui::InvisibleButton("##link", ImVec2(std::max(sz.x, 1.0f), std::max(sz.y, 1.0f)));
    const bool hovered = ImGui::IsItemHovered();
    const ImVec2 mn = ImGui::GetItemRectMin();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
    dl->AddText(mn, colour, label.c_str(), label.c_str() + label.size());
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        // Underline every line of the link.
        const float line_h = ImGui::GetFontSize();
        float y = mn.y;
        size_t start = 0;
        // For "ab\ncd" the lines start at 0 and 3, then start becomes 6, past the size of 5, and
        // the loop ends. Moving to end + 1 is what guarantees that end.
        while (start <= label.size()) {
            size_t end = label.find('\n', start);
            if (end == std::string::npos) end = label.size();
            const float w = ImGui::CalcTextSize(label.c_str() + start, label.c_str() + end).x;
            dl->AddLine(ImVec2(mn.x, y + line_h), ImVec2(mn.x + w, y + line_h), colour);
            y += line_h;
            start = end + 1;
        }
    }
    ImGui::PopStyleColor();
    ImGui::PopID();
    pop_font();
    return clicked;
}

void spinner(Rgb colour) {
    const float h = ImGui::GetFrameHeight();
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    // Reserves the square in the layout, since the drawing below does not move the cursor.
    ImGui::Dummy(ImVec2(h, h));
    const float r = h * 0.35f;
    const ImVec2 c(pos.x + h * 0.5f, pos.y + h * 0.5f);
    const float t = static_cast<float>(ImGui::GetTime()) * 6.0f;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->PathClear();
    for (int i = 0; i <= 24; ++i) {
        // The 25 points span 4.7 radians, about three quarters of a circle, and the gap makes the
        // rotation visible. At 6 radians a second a turn takes a little over one second.
        const float a = t + i * (4.7f / 24.0f);
        dl->PathLineTo(ImVec2(c.x + std::cos(a) * r, c.y + std::sin(a) * r));
    }
    // Flags of 0 leave the path open, so the gap is not closed by a line.
    dl->PathStroke(to_u32(colour), 0, 2.5f);
}

}  // namespace qz::desktop
