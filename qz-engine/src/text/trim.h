// White space at the ends of a text: one rule for every place that trims a
// text a user typed or a document holds (the question reader, the figures'
// readers, the reader of written expressions, the window's question field).
#pragma once

#include <unicode/uchar.h>

#include <string_view>

#include "text/utf8.h"

namespace qz::text {

// A character with the Unicode White_Space property: U+0009 to U+000D, the
// space, U+0085, the no-break space U+00A0, U+1680, the spaces U+2000 to
// U+200A, the line and paragraph separators U+2028 and U+2029, U+202F,
// U+205F and U+3000. Not the zero-width space U+200B, the byte-order mark
// U+FEFF, U+180E or the separators U+001C to U+001F. ASCII is decided
// without ICU: the tokenizer asks this of every character of a question.
inline bool is_white_space(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

// The text without white space at either end, as a view into it. A byte
// that does not begin well-formed UTF-8 is not white space: it ends the
// trimming and stays as it is.
inline std::string_view trim_white(std::string_view s) {
    size_t len = 0;
    size_t begin = 0;
    while (begin < s.size() && is_white_space(utf8::decode_at(s, begin, len))) begin += len;
    size_t end = begin;
    for (size_t i = begin; i < s.size(); i += len)
        if (!is_white_space(utf8::decode_at(s, i, len))) end = i + len;
    return s.substr(begin, end - begin);
}

}  // namespace qz::text
