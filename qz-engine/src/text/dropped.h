// The characters a text may hold that say nothing: pasted text brings them
// (a byte-order mark copied with a text, a zero-width space or a soft hyphen
// from a web page, the object replacement a rich-text editor leaves). One
// rule for every place that meets them: the question reader reads a
// question without them, and the window never shows them (its text fields
// do not take them, and its views draw text without them).
#pragma once

#include <unicode/uchar.h>

#include <string>
#include <string_view>

#include "text/utf8.h"

namespace qz::text {

// A format character (general category Cf: the soft hyphen, the zero-width
// space, joiners and direction marks, the word joiner and invisible
// operators, the byte-order mark U+FEFF, the interlinear annotation marks
// U+FFF9 to U+FFFB, the prepended concatenation marks U+0600 to U+0605,
// U+06DD, U+070F, U+0890, U+0891 and U+08E2, the tag characters) or the
// object replacement character U+FFFC, which stands for an object that plain
// text does not hold. Nothing below the soft hyphen U+00AD is one, so ASCII
// is decided without ICU.
inline bool is_dropped(char32_t c) {
    if (c < 0x00AD) return false;
    if (c == 0xFFFC) return true;
    return u_charType(static_cast<UChar32>(c)) == U_FORMAT_CHAR;
}

// Whether the text holds a character is_dropped names. Bytes that are not
// well-formed UTF-8 are none.
inline bool holds_dropped(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        // Every character from U+00AD on starts with a byte of 0xC2 or more.
        if (static_cast<unsigned char>(s[i]) < 0xC2) {
            ++i;
            continue;
        }
        // A byte that does not begin well-formed UTF-8 decodes as U+FFFD,
        // which is not dropped.
        size_t len = 0;
        if (is_dropped(utf8::decode_at(s, i, len))) return true;
        i += len;
    }
    return false;
}

// The text without the characters is_dropped names; everything else, bytes
// that are not well-formed UTF-8 included, stays as it was.
inline std::string without_dropped(std::string_view s) {
    if (!holds_dropped(s)) return std::string(s);
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t len = 0;
        if (!is_dropped(utf8::decode_at(s, i, len))) out.append(s.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace qz::text
