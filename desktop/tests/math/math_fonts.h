// The built-in fonts for the typesetter's tests: one atlas per test process,
// built on first use and kept to the end.
#pragma once

#include <imgui.h>

#include "shell/fonts.h"
#include "math/box.h"

namespace qz::desktop::testing {

inline ImFontAtlas& math_test_atlas() {
    static ImFontAtlas* atlas = [] {
        auto* a = new ImFontAtlas();
        install_fonts(*a);
        return a;
    }();
    return *atlas;
}

inline const MathFonts& math_test_fonts() {
    math_test_atlas();
    static const MathFonts fonts;
    return fonts;
}

}  // namespace qz::desktop::testing
