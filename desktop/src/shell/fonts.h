// The built-in font faces installed into the toolkit, and the families the
// views and the typesetter draw with.
//
// Families (ordered faces; a glyph missing from one face comes from the next):
//   prose      DejaVu Sans
//   monospace  DejaVu Sans Mono, then Sans
//   bold       DejaVu Sans Bold, then Sans
//   italic     DejaVu Sans Oblique, then Sans
//   math       DejaVu Serif, then Sans
//   math-it    DejaVu Serif Italic, then Serif, then Sans
//   math-bf    DejaVu Serif Bold, then Serif, then Sans
// Each family is baked at the sizes the views use; other sizes are drawn by
// scaling the nearest baked size at or above them.
#pragma once

struct ImFont;
struct ImFontAtlas;

namespace qz::desktop {

enum class Family { Prose, Mono, Bold, Math, MathIt, MathBf, Italic };

// Builds the font atlas of the current toolkit context (once per context);
// the body font (prose 14.5) becomes the default.
void install_fonts();
// Builds the fonts into an atlas of its own, which a toolkit context is then
// created with; needs no context, so it can run while the window opens.
void install_fonts(ImFontAtlas& atlas);

// The baked font of the family for drawing at `size` (the nearest baked size
// at or above it, else the largest); null before install_fonts.
ImFont* font_for(Family family, float size);

// Pushes the family's font at exactly `size` for the following widgets;
// pop_font() undoes it.
void push_font(Family family, float size);
void pop_font();

}  // namespace qz::desktop
