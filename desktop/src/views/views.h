// The views drawn inside the regions of the window: the top bar, the search
// panel, the central scroll area and the About window's content.
#pragma once

#include <cstdint>
#include <string>

#include "shell/state.h"
#include "shell/theme.h"

namespace qz::desktop {

// The question field's hint: the lead-in "Ask in words, e.g. " and one of
// the model's worked questions, which the reader answers at once.
inline constexpr const char* kQuestionHint =
    "Ask in words, e.g. If demand is q = 600 - 3p, what price maximizes revenue?";

// Brand (home action), question field, Ask, theme and About buttons.
void top_bar_panel(Rgb accent, AppState& s);
// Search field and the browse tree of the model's topics.
void search_panel(AppState& s, const Palette& p);
// The scroll area of the central panel with the centred content column.
void central_scroll(AppState& s, const Palette& p);
// The About texts.
void about_window(Rgb muted, Rgb accent);

// The decimal digits with a comma before every group of three from the right:
// 72, 999, 1,000, 1,000,000.
std::string group_thousands(uint64_t n);
// "{models} models, {capabilities} capabilities." with the counts of the
// built-in catalogue; a count of one takes the singular ("1 model").
std::string catalogue_line();
std::string catalogue_line(uint64_t models, uint64_t capabilities);

}  // namespace qz::desktop
