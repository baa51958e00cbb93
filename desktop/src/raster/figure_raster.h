// Rasterising the figures' SVG documents into straight-alpha RGBA pixels for
// the window (and for qz-probe render). The documents come from the figure
// builder in one frame of 520 x 340 user units with one style sheet; before
// rendering, every number of the geometric attributes is bounded, long
// straight-line paths are clipped to a box around the frame, in the dark
// theme the style sheet's colours take their pairs of the figures' dark
// palette (figures/palette.h: the greys and green texts lighter, the labels'
// halo in the dark card's colour), and in both themes a text written on a
// coloured mark (a network node's letter, a heat-map cell's number) takes
// the ink that stands out from the mark.
//
// Text is drawn with the built-in DejaVu Sans, Sans Bold and Sans Mono faces
// only, through a private font setup: the system's fonts and its font
// configuration never take part. render_figure may be called from several
// threads at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _FcConfig FcConfig;

namespace qz::raster {

// An image of width x height pixels, rows top to bottom, each pixel red,
// green, blue, alpha with colours not premultiplied; pixels.size() is always
// width * height * 4.
struct RasterImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
};

inline constexpr double kNumberBound = 100000.0;
inline constexpr double kClipThreshold = 3000.0;
inline constexpr double kClipLeft = -4000.0, kClipRight = 4520.0, kClipTop = -4000.0, kClipBottom = 4340.0;
inline constexpr uint32_t kMaxImageSide = 4096;

// The document rasterised at `scale` (a 520 x 340 document at 2.0 gives
// 1040 x 680 pixels; each side is clamped to 1..4096). None for an empty
// text, for XML that does not parse and for a document the renderer rejects.
std::optional<RasterImage> render_figure(std::string_view svg, bool dark, float scale);

// The document text as render_figure hands it to the renderer: numeric
// attributes ("d", "x", "y", "r", "cx", "cy", "x1", "y1", "x2", "y2", "rx",
// "ry", "width", "height", "points") preceded by a space are rewritten: "d"
// by the path rule (clipping of M/L paths beyond +-3000), the others by
// sanitise_svg_numbers; in the dark theme every light colour of
// figures::kDarkPalette (lower case, anywhere, also before an alpha suffix)
// becomes its dark pair. In both themes a node's letter (a "qzp-bt" text
// right after a "qzp-d".."qzp-d4" disc, at the disc's cx) and a heat-map
// number (a "qzp-ht" text right after a "qzp-hp" or "qzp-hn" cell, the class
// colour at the cell's fill-opacity over the card) get an inline fill: of
// the theme's card colour (#ffffff light, #1d1c25 dark) and text colour
// (#1d1b26 light, #e8e6ef dark) the one with the higher contrast ratio
// against the mark's colour as drawn, or, when that stays below 4.5 : 1,
// black or white, whichever stands out more; the letter has no halo
// ("stroke:none").
std::string prepare_svg(std::string_view svg, bool dark);

// The value with every number token bounded by clamp_svg_number.
std::string sanitise_svg_numbers(std::string_view value);
// Appends the token unchanged when it does not read as a number or lies
// within +-100000; "0" for an infinite value; else +-100000.
void clamp_svg_number(std::string_view token, std::string& out);
// Fixed notation with two decimals, trailing zeros and point removed: 2.5,
// 3, 0 for 0.004, "-0" for -0.004; "0" when nothing (or a lone "-") is left.
std::string trim_number(double v);
// A path's "d" value: kept byte for byte when it is a clippable M/L path
// within +-3000 (or has no number), clipped to the box when it is a clippable
// path beyond it ("M0,0" when nothing is visible), else bounded by
// sanitise_svg_numbers.
std::string rewrite_path(std::string_view d);

// The renderer's shared font setup, built on first use (concurrent first
// callers wait): DejaVu Sans, Sans Bold and Sans Mono from the built-in
// files and nothing else; serif and sans-serif resolve to DejaVu Sans,
// monospace to DejaVu Sans Mono, any other family falls back to DejaVu Sans.
FcConfig* figure_render_options();

}  // namespace qz::raster
