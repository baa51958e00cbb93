// Layout of accepted markup trees (validate_math) into boxes. Every measure
// is a multiple of the current size s of the style handed in; the layouts
// never fail on an accepted tree, and read nothing but the fonts they are
// given (they may run while the toolkit holds its font set).
#pragma once

#include <string_view>
#include <vector>

#include "json/json.h"
#include "math/box.h"

namespace qz::desktop {

// One run of text in a family ("prose", "math", "math-it", "math-bf",
// "bold", "mono") at size s: its baseline on the box's baseline, nominal
// height 0.74 s (capitals, digits, ascenders, brackets, tall symbols) or
// 0.54 s, nominal depth 0.22 s (descenders, brackets, comma) or 0.02 s.
MathBox layout_text_run(const MathFonts& fonts, std::string_view text, std::string_view family,
                        float size, uint32_t colour);

MathBox layout_node(const LayoutContext& ctx, const json::Value& node, MathStyle style);
MathBox layout_group(const LayoutContext& ctx, const json::Array& children, MathStyle style);
MathBox layout_fraction(const LayoutContext& ctx, const json::Value& numerator,
                        const json::Value& denominator, bool rule, MathStyle style);
// Scripts may be null pointers (absent).
MathBox layout_scripts(const LayoutContext& ctx, const json::Value& base, const json::Value* sub,
                       const json::Value* sup, MathStyle style);
// Limits may be null pointers or JSON null (absent).
MathBox layout_big_operator(const LayoutContext& ctx, std::string_view op, const json::Value* under,
                            const json::Value* over, MathStyle style);
MathBox layout_accent(const LayoutContext& ctx, std::string_view name, const json::Value& body,
                      MathStyle style);
MathBox layout_radical(const LayoutContext& ctx, const json::Value& body, const json::Value* index,
                       MathStyle style);

// A delimiter of height H and depth D drawn as strokes, 0.45 s wide; a text
// that does not stretch is its glyph.
MathBox stretchy_delimiter(const LayoutContext& ctx, std::string_view text, float height,
                           float depth, float size);
// The 17 points of a stretched parenthesis between top and bottom.
std::vector<MathPoint> paren_curve_points(float top, float bottom, float width, bool closing);
// The laid-out body between two delimiters, stretched only when it is tall.
MathBox layout_delimited(const LayoutContext& ctx, std::string_view open, std::string_view close,
                         float size, MathBox body);
MathBox layout_matrix(const LayoutContext& ctx, const json::Value& rows, std::string_view open,
                      std::string_view close, std::string_view alignment, MathStyle style);

}  // namespace qz::desktop
