// The figures section: one or two columns of figure cards, each with its
// title, its image scaled to the column and its caption.
#include <imgui.h>

#include "math/views.h"
#include "views/layout.h"
#include "views/page_views.h"
#include "views/widgets.h"

namespace qz::desktop {

namespace {

// Figure cards are placed row by row in equal columns, and each card shows a title, a centred
// image or an error line, and a caption. figures_section positions the cards by screen coordinates
// and starts each row below the tallest card of the one before.
void figure_view(const FigureView& f, const Palette& p) {
    text_in_default(Family::Bold, 15.0f, f.figure.title);
    if (!f.texture || !f.figure.image) {
        text_in(Family::Prose, 14.5f, p.bad, "This figure could not be drawn.");
    } else {
        const float avail = box_inner_width();
        const DisplaySize d = figure_display_size(avail, f.figure.image->width, f.figure.image->height);
        const float x = ImGui::GetCursorPosX();
        // Half of the spare width goes to the left: an image 400 wide in 600 starts 100 in. The
        // clamp keeps a wider one from starting left of the card.
        ImGui::SetCursorPosX(x + std::max((avail - d.width) * 0.5f, 0.0f));
        ImGui::Image(reinterpret_cast<ImTextureID>(f.texture), ImVec2(d.width, d.height));
    }
    if (!f.figure.caption.empty()) text_in(Family::Prose, 12.0f, p.muted, f.figure.caption);
}

}  // namespace

void figures_section(const CapabilityPage& page, const Palette& p, float width) {
    if (!page.figures.empty()) {
        bold_label(p.muted, "Figures for these inputs");
        const int n = figure_columns(width);
        const float gap = 10.0f;
        // The column count must be at least 1, as it is both the divisor and the loop step. Two
        // columns in a width of 810 get 400 each.
        const float col_w = (width - gap * static_cast<float>(n - 1)) / static_cast<float>(n);
        for (size_t g = 0; g < page.figures.size(); g += static_cast<size_t>(n)) {
            const ImVec2 row = ImGui::GetCursorScreenPos();
            float bottom = row.y;
            for (int c = 0; c < n && g + c < page.figures.size(); ++c) {
                ImGui::SetCursorScreenPos(ImVec2(row.x + c * (col_w + gap), row.y));
                ImGui::PushID(static_cast<int>(g + c));
                begin_card(col_w);
                figure_view(page.figures[g + c], p);
                end_card(p);
                ImGui::PopID();
                // This reads the last item's rectangle, so it relies on end_card leaving the card
                // as that item.
                bottom = std::max(bottom, ImGui::GetItemRectMax().y);
            }
            ImGui::SetCursorScreenPos(ImVec2(row.x, bottom));
            ImGui::Dummy(ImVec2(0, 0));
            space(8.0f);
        }
    } else if (page.answer && page.answer->solved && !page.busy) {
        text_in(Family::Prose, 12.0f, p.muted, "No figure is drawn for these inputs.");
    }
}

}  // namespace qz::desktop
