// The desktop's built-in files, embedded byte for byte at build time:
// the catalogue document, the seven DejaVu faces and the window icon.
#pragma once

#include <string_view>

namespace qz::assets {

// The catalogue (JSON): the models of the family with their topics and
// capability triples.
std::string_view builtin_catalogue_text();

// DejaVu Sans, Sans Bold, Sans Oblique, Sans Mono, Serif, Serif Italic and
// Serif Bold (TrueType).
std::string_view font_sans();
std::string_view font_sans_bold();
std::string_view font_sans_oblique();
std::string_view font_mono();
std::string_view font_serif();
std::string_view font_serif_italic();
std::string_view font_serif_bold();

// The window icon: a 256 x 256 RGBA PNG.
std::string_view window_icon_png();

}  // namespace qz::assets
