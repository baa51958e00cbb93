// The formula views of the capability page and the formula measure of the
// self-test: typeset markup painted into the current toolkit window.
//
//   equation_view    the capability's formula at 21 (display style), broken
//                    into lines at its wide spaces and shrunk (to 70 % at
//                    most) when the column is too narrow; the plain equation
//                    runs when there is no accepted markup.
//   formula_view     one condition after a bullet at 15.5, shrunk (to 75 % at
//                    most) to fit; the plain text when there is no markup.
//   measure_formula  the size of a formula at a given size, or the problem
//                    that keeps it from being typeset.
#pragma once

#include <string_view>

#include "shell/theme.h"
#include "data/descriptor.h"
#include "json/json.h"
#include "math/box.h"

namespace qz::desktop {

// Measures of a laid-out formula, in the toolkit's logical pixels.
struct FormulaMeasure {
    float width = 0;
    float height = 0;
    float depth = 0;
};

// The formula of the capability in the palette's text colour. Call it inside
// the formula card when the capability has equation runs or math markup.
void equation_view(const CapData& cap, const Palette& palette);

// One condition: a bullet in `bullet`, then the condition typeset in
// `formula`. Pass `markup` only when validate_math accepted it; without it the
// condition shows `plain_text`. Call it inside one horizontal row per
// condition.
void formula_view(Rgb formula, Rgb bullet, const json::Value* markup, std::string_view plain_text);

// Lays the node out at `size` (display style) and returns its measures, or
// the validation problem, or "empty or not finite: {w} x {h}+{d}" when the
// result has no positive finite width or a measure that is not finite.
// Needs the fonts installed (install_fonts), no toolkit frame.
json::Expected<FormulaMeasure> measure_formula(const MathFonts& fonts, const json::Value& node,
                                               float size);

// A small section label ("Holds when", "Figures for these inputs"): the text
// at 11.5 in the bold family, in `colour`.
void bold_label(Rgb colour, std::string_view text);

}  // namespace qz::desktop
