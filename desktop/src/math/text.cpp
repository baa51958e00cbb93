/*
 * Decodes UTF-8 through ICU's U8_NEXT, which advances the index itself and yields a negative value
 * for an ill-formed sequence, stored as U+FFFD.
 */
#include "math/text.h"

#include <unicode/utf8.h>

namespace qz::desktop {

std::u32string code_points(std::string_view text) {
    std::u32string out;
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t n = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < n;) {
        UChar32 c;
        U8_NEXT(s, i, n, c);
        out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    }
    return out;
}

}  // namespace qz::desktop
