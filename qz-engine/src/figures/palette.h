// The figures' dark palette: each colour of the style sheet (kStyleSheet,
// svg.cpp) that the dark theme draws otherwise, with the colour it takes
// there. The style sheet writes every light colour below exactly so, in lower
// case, also where an alpha suffix follows (#8a879455); the series colours
// #e0306f, #18a874 and #7a5cf0 stand out from both cards and stay as they
// are. The desktop's rasteriser recolours a document with this table before
// drawing it in the dark theme; the table is header only, so the rasteriser
// reads it without linking the engine.
#pragma once

#include <array>
#include <string_view>

namespace qz::figures {

struct ColourSwap {
    std::string_view light;  // as the style sheet writes it: "#" and six lower-case hex digits
    std::string_view dark;   // what the dark theme draws instead
};

inline constexpr std::array<ColourSwap, 5> kDarkPalette{{
    {"#8a8794", "#a19eac"},  // grid, frames, rings, grey marks, series 4
    {"#6b6877", "#b4b1bf"},  // tick labels
    {"#66636f", "#b9b6c4"},  // axis labels, legend texts, texts on bars and in cells
    {"#0f7a54", "#2fc48c"},  // the headline, the marker's text and value texts
    {"#fffffe", "#1d1c25"},  // the labels' halo, in the card's colour
}};

// The colour the theme draws for a colour of the style sheet: its dark pair
// in the dark theme, else the colour itself.
constexpr std::string_view themed_colour(std::string_view light, bool dark) {
    if (dark)
        for (const ColourSwap& s : kDarkPalette)
            if (s.light == light) return s.dark;
    return light;
}

}  // namespace qz::figures
