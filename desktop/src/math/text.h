// Code points of UTF-8 text, as the typesetter counts and classifies them.
#pragma once

#include <string>
#include <string_view>

namespace qz::desktop {

// The Unicode scalar values of the text; a byte that is not part of
// well-formed UTF-8 counts as U+FFFD.
std::u32string code_points(std::string_view text);

}  // namespace qz::desktop
