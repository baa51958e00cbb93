// Formula and conditions of the header, typeset from the descriptor's math
// markup by the formula views.
#include "views/formula.h"

#include "markup/markup.h"
#include "math/views.h"
#include "text/notation.h"

namespace qz::desktop {

void header_equation(const CapData& cap, const Palette& p) { equation_view(cap, p); }

void header_condition(const CapData& cap, size_t i, const Palette& p) {
    const json::Value* markup = nullptr;
    if (i < cap.cond_math.size() && cap.cond_math[i] && !markup::validate_math(*cap.cond_math[i]))
        markup = &*cap.cond_math[i];
    // A condition without markup is shown as its text, in the same notation.
    formula_view(p.text, p.accent, markup, markup ? cap.conditions[i] : text::shown_notation(cap.conditions[i]));
}

}  // namespace qz::desktop
