// The typesetter's box model: the style handed to every layout routine, the
// laid-out box with its draw items, the fonts and colours of one layout, and
// the one operation that combines boxes.
//
// Box coordinates: the origin is the left end of the baseline, x grows to
// the right and y downward, so a point h above the baseline has y = -h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "shell/fonts.h"

struct ImFont;

namespace qz::desktop {

struct MathStyle {
    float size = 21.0f;    // current font size, logical pixels
    float base = 21.0f;    // size of the formula's top level
    bool display = false;  // display style
};

// The size of scripts: 0.71 of the size, but never below half the base.
float script_size(const MathStyle& st);
// {script_size, same base, not display}.
MathStyle script_style(const MathStyle& st);

struct MathPoint {
    float x = 0;
    float y = 0;
};

// A run of text laid out in one font at one size and colour.
struct LaidText {
    std::string text;
    ImFont* font = nullptr;
    float size = 0;
    uint32_t colour = 0;  // packed as the toolkit's ImU32 (ABGR)
};

struct GlyphRun {
    std::shared_ptr<const LaidText> text;
    MathPoint pos;  // top-left of the laid-out text
};
struct Rule {
    MathPoint min, max;
};
struct Path {
    std::vector<MathPoint> points;
    float width = 1;
};
struct Dot {
    MathPoint centre;
    float radius = 0;
};
struct Ring {
    MathPoint centre;
    float radius = 0;
    float width = 1;
};
using MathItem = std::variant<GlyphRun, Rule, Path, Dot, Ring>;

struct MathBox {
    std::vector<MathItem> items;
    float width = 0;
    float height = 0;
    float depth = 0;
    bool single_italic = false;  // one italic letter (italic correction)
};

// The font set of a layout: the baked font of a family to draw at a size.
struct MathFonts {
    ImFont* (*font)(Family family, float size) = &font_for;
};

struct LayoutContext {
    const MathFonts* fonts = nullptr;
    uint32_t math_colour = 0xffffffffu;
    uint32_t prose_colour = 0xffffffffu;  // "t" nodes only
};

// Moves every item of `source` by (dx, dy) onto `target`, in order; the
// target's height and depth grow to cover the source. Width and
// single_italic of the target are the caller's.
void place_box(MathBox& target, MathBox&& source, float dx, float dy);

}  // namespace qz::desktop
