// The application's look: the ten-colour Palette of the views, the theme
// colours, radii, text styles and spacings given to the toolkit, and the
// system's light or dark preference.
#pragma once

#include <cstdint>

struct ImGuiStyle;
struct ImFont;

namespace qz::desktop {

struct Rgb {
    uint8_t r, g, b;
};

// Chosen afresh every frame from the theme flag and lent to the views.
struct Palette {
    Rgb background;  // central area
    Rgb panel;       // top bar and side panel
    Rgb card;
    Rgb border;
    Rgb text;
    Rgb muted;
    Rgb accent;
    Rgb good;
    Rgb bad;
    Rgb shade;
};
const Palette& palette(bool dark);

// The toolkit colours of apply_theme (tested without a toolkit context).
struct ThemeColours {
    Rgb accent, text, lines, panel_fill, window_fill, faint, extreme;
    uint8_t selection[4];  // premultiplied RGBA of the selection fill
};
ThemeColours theme_colours(bool dark);

enum class TextStyle { Heading, Body, Button, Small, Monospace };

// Gives the toolkit the dark or light look of the application: the built-in
// visuals of that theme with the application's colours and radii, then the
// text styles and spacings.
void apply_theme(bool dark);
// Spacings of one toolkit style: items 8 x 7, buttons 10 x 5 inside, at
// least 26 high.
void set_text_styles(ImGuiStyle& style);

// The system's colour-scheme preference through the desktop portal: true for
// dark, and dark when there is no answer.
bool system_prefers_dark();

}  // namespace qz::desktop
