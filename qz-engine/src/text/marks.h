// Combining marks: the code points that take no advance of their own and sit
// over (or under) the character before them. One rule for every place that
// measures, wraps, typesets or draws text.
#pragma once

#include <unicode/uchar.h>

namespace qz::text {

// A non-spacing or enclosing mark (general category Mn or Me). Nothing below
// U+0300, the first combining diacritical mark, is one, so most text is
// decided by the first comparison.
inline bool is_combining_mark(char32_t c) {
    if (c < 0x0300) return false;
    const int8_t t = u_charType(static_cast<UChar32>(c));
    return t == U_NON_SPACING_MARK || t == U_ENCLOSING_MARK;
}

}  // namespace qz::text
