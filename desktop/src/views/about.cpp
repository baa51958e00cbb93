// The About window's content: title, version, catalogue counts, the offline
// note, the keyboard help and the fonts line.
#include <imgui.h>

#include "shell/fonts.h"
#include "shell/identity.h"
#include "data/catalogue.h"
#include "views/views.h"
#include "views/widgets.h"

namespace qz::desktop {

// The About text is laid out from top to bottom, including a line of catalogue counts. Those
// counts are read from the loaded index, worded in singular or plural by catalogue_line and given
// their commas by group_thousands.
std::string group_thousands(uint64_t n) {
    std::string digits = std::to_string(n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets
        // one with six left and one with three left, giving 1,234,567. The test on i keeps 123
        // from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Only exactly 1 takes the singular, so zero reads "0 models".
std::string catalogue_line(uint64_t models, uint64_t capabilities) {
    return group_thousands(models) + (models == 1 ? " model, " : " models, ") + group_thousands(capabilities) +
           (capabilities == 1 ? " capability." : " capabilities.");
}

std::string catalogue_line() {
    const auto& index = load_index();
    return catalogue_line(index.size(), count_capabilities(index));
}

void about_window(Rgb muted, Rgb accent) {
    auto colour = [](Rgb c) { return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f); };
    push_font(Family::Bold, 24.0f);
    ImGui::TextColored(colour(accent), "%s", window_title().c_str());
    pop_font();
    ImGui::PushTextWrapPos(0.0f);
    ImGui::Text("Version %s", kAppVersion);
    running_text(catalogue_line());
    ImGui::Dummy(ImVec2(0, 6));
    running_text("Everything is computed on this computer. The app makes no network connection.");
    ImGui::Dummy(ImVec2(0, 6));
    // This smaller font stays pushed for both the keyboard help and the fonts line.
    push_font(Family::Prose, 12.0f);
    running_text(
        "Keyboard: Ctrl+K search \xC2\xB7 Enter compute \xC2\xB7 \xE2\x86\x91 \xE2\x86\x93 choose a search "
        "result \xC2\xB7 Esc clear the search");
    ImGui::Dummy(ImVec2(0, 6));
    ImGui::TextColored(colour(muted), "Fonts: DejaVu (Bitstream Vera licence).");
    pop_font();
    ImGui::PopTextWrapPos();
}

}  // namespace qz::desktop
