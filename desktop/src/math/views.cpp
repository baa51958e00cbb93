// The formula views and the formula measure.
#include "math/views.h"

#include <imgui.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "math/fit.h"
#include "math/layout.h"
#include "markup/markup.h"
#include "math/paint.h"

namespace qz::desktop {

namespace {

uint32_t packed(Rgb c) { return IM_COL32(c.r, c.g, c.b, 255); }

ImVec4 vec4(Rgb c) { return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f); }

// The shortest plain decimal that reads back as the same 32-bit float.
std::string shortest(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    // Fixed notation of a 32-bit float needs fewer than 60 characters even for the smallest
    // values, so the buffer cannot overflow and the error code needs no check.
    char buf[128];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

const MathFonts& current_fonts() {
    // Built on the first call and kept for the whole run, because layout contexts hold its
    // address.
    static const MathFonts fonts;
    return fonts;
}

// Reserves exactly w x h at the cursor, without interaction, and paints the
// box there when the rectangle is visible: clipped to the area and to the
// rectangle grown by 2, with its baseline `top_pad` + box height below the
// rectangle's top.
void allocate_and_paint(const MathBox& box, float avail, float extra, float top_pad, uint32_t colour) {
    // The width is capped at the column, and the clip rectangle below cuts what sticks out. With
    // extra 4 and top_pad 2, a box of height 15 and depth 5 reserves 24, its baseline 17 below the
    // top.
    const ImVec2 size(std::min(box.width, avail), box.height + box.depth + extra);
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    // Dummy advances the cursor, so the position is read before it. The space is reserved even
    // when nothing gets painted, which keeps the scroll height the same whether or not the formula
    // is in view.
    ImGui::Dummy(size);
    const ImVec2 max(pos.x + size.x, pos.y + size.y);
    if (!ImGui::IsRectVisible(pos, max)) return;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->PushClipRect(ImVec2(pos.x - 2, pos.y - 2), ImVec2(max.x + 2, max.y + 2), true);
    paint_formula(*dl, box.items, colour, pos.x, pos.y + top_pad + box.height);
    dl->PopClipRect();
}

// The plain equation runs as one wrapped label: plain runs at 20,
// superscripts (top-aligned) and subscripts (bottom-aligned) at 13.2.
void equation_runs(const std::vector<EqRun>& runs, Rgb colour) {
    // The text is a view into the caller's run, so the runs must outlive the pieces.
    struct Piece {
        std::string_view text;
        float size;
        uint8_t style;
        float width;
    };
    ImFont* plain_font = font_for(Family::Prose, 20.0f);
    ImFont* small_font = font_for(Family::Prose, 13.2f);
    if (!plain_font || !small_font) return;
    const float avail = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    // Split the runs into words (each keeps the blanks after it), so that
    // lines break between words.
    std::vector<Piece> pieces;
    for (const EqRun& r : runs) {
        const bool script = r.style == 1 || r.style == 2;
        const float size = script ? 13.2f : 20.0f;
        ImFont* f = script ? small_font : plain_font;
        std::string_view t = r.text;
        size_t i = 0;
        while (i < t.size()) {
            // Either the first or the second scan moves j, so the loop always ends. Blanks at the
            // start of a run become a piece of their own: " = b" splits into " ", "= " and "b".
            size_t j = i;
            while (j < t.size() && t[j] != ' ') ++j;
            while (j < t.size() && t[j] == ' ') ++j;
            std::string_view w = t.substr(i, j - i);
            pieces.push_back({w, size, r.style, f->CalcTextSizeA(size, FLT_MAX, 0, w.data(), w.data() + w.size()).x});
            i = j;
        }
    }
    // Lines: greedy, a word that does not fit starts a new line.
    std::vector<std::vector<Piece>> lines(1);
    float x = 0;
    for (const Piece& p : pieces) {
        // A piece wider than the whole column stays alone on its line instead of leaving an empty
        // one before it. With 100 available and widths 60, 30 and 20, the first two share a line
        // (90) and the third, which would reach 110, opens the next with x back at 0 before its
        // width is added.
        if (x > 0 && x + p.width > avail && !lines.back().empty()) {
            lines.emplace_back();
            x = 0;
        }
        lines.back().push_back(p);
        x += p.width;
    }
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImU32 col = packed(colour);
    for (const auto& line : lines) {
        float lh = 0, lw = 0;
        for (const Piece& p : line) {
            lh = std::max(lh, p.size);
            lw += p.width;
        }
        const ImVec2 pos = ImGui::GetCursorScreenPos();
        ImGui::Dummy(ImVec2(std::min(lw, avail), lh));
        // Tested after Dummy, which is the item the test refers to; a hidden line has still taken
        // its height.
        if (!ImGui::IsItemVisible()) continue;
        float px = pos.x;
        for (const Piece& p : line) {
            // In a line holding both sizes lh is 20, so a superscript starts at the top, a
            // subscript 20 - 13.2 = 6.8 lower, and plain text at 0. In a line of scripts alone lh
            // is 13.2 and every offset is 0.
            const float y = p.style == 1 ? pos.y : p.style == 2 ? pos.y + lh - p.size : pos.y + (lh - p.size) / 2;
            ImFont* f = p.size < 20.0f ? small_font : plain_font;
            dl->AddText(f, p.size, ImVec2(px, y), col, p.text.data(), p.text.data() + p.text.size());
            px += p.width;
        }
    }
}

}  // namespace

void equation_view(const CapData& cap, const Palette& palette) {
    // validate_math returns the problem, so an empty result means accepted. The layouts rely on
    // that check, and rejected markup falls through to the plain runs.
    if (cap.math && !markup::validate_math(*cap.math)) {
        // The floor of 80 keeps the line breaking and shrinking from working with a tiny or
        // negative width in a collapsed column.
        const float avail = std::max(ImGui::GetContentRegionAvail().x, 80.0f);
        const uint32_t colour = packed(palette.text);
        const LayoutContext ctx{&current_fonts(), colour, colour};
        // Each box reserves its own rectangle, so the lines of a broken equation stack downwards
        // in vector order.
        for (const MathBox& box : equation_boxes(ctx, *cap.math, avail))
            allocate_and_paint(box, avail, 4.0f, 2.0f, colour);
        return;
    }
    equation_runs(cap.eq, palette.text);
}

void formula_view(Rgb formula, Rgb bullet, const json::Value* markup, std::string_view plain_text) {
    ImGui::TextColored(vec4(bullet), "\xE2\x80\xA2");
    ImGui::SameLine();
    if (!markup) {
        // Passed as a begin and end pair because a string_view need not be null-terminated; the
        // text is not read as a format string either.
        ImGui::TextUnformatted(plain_text.data(), plain_text.data() + plain_text.size());
        return;
    }
    const float avail = std::max(ImGui::GetContentRegionAvail().x, 80.0f);
    const uint32_t colour = packed(formula);
    const LayoutContext ctx{&current_fonts(), colour, colour};
    allocate_and_paint(condition_box(ctx, *markup, avail), avail, 2.0f, 1.0f, colour);
}

json::Expected<FormulaMeasure> measure_formula(const MathFonts& fonts, const json::Value& node, float size) {
    if (std::optional<std::string> problem = markup::validate_math(node))
        return json::Expected<FormulaMeasure>::failure(*problem);
    // Nothing is painted here, so the colours are mere placeholders and do not affect the
    // measures.
    const LayoutContext ctx{&fonts, 0xffffffffu, 0xffffffffu};
    const MathBox box = layout_node(ctx, node, MathStyle{size, size, true});
    // The finite tests come first because a NaN width would slip past the comparison with 0.
    // Height and depth may be zero, but the width must be positive.
    if (!std::isfinite(box.width) || !std::isfinite(box.height) || !std::isfinite(box.depth) || box.width <= 0)
        return json::Expected<FormulaMeasure>::failure("empty or not finite: " + shortest(box.width) + " x " +
                                                       shortest(box.height) + "+" + shortest(box.depth));
    return FormulaMeasure{box.width, box.height, box.depth};
}

void bold_label(Rgb colour, std::string_view text) {
    // Font and colour are pushed around the text and popped in reverse order; both pushes need
    // their pop, or the style leaks into whatever is drawn next.
    push_font(Family::Bold, 11.5f);
    ImGui::PushStyleColor(ImGuiCol_Text, vec4(colour));
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopStyleColor();
    pop_font();
}

}  // namespace qz::desktop
