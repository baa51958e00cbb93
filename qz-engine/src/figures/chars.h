// Walking UTF-8 text by characters (Unicode scalar values), for the figures'
// text operations.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "text/utf8.h"

namespace qz::figures::chars {

// The character at s[i] (i < s.size()) and its byte length; a byte that does
// not begin well-formed UTF-8 counts as one character U+FFFD.
inline uint32_t decode(std::string_view s, size_t i, size_t& len) {
    return utf8::decode_at(s, i, len);
}

// Byte offsets of the start of every character, then s.size().
inline std::vector<size_t> boundaries(std::string_view s) {
    std::vector<size_t> out;
    size_t len = 0;
    for (size_t i = 0; i < s.size(); i += len) {
        out.push_back(i);
        decode(s, i, len);
    }
    out.push_back(s.size());
    return out;
}

}  // namespace qz::figures::chars
