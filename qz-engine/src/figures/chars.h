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
    len = utf8::sequence_length(s, i);
    if (len == 0) {
        len = 1;
        return 0xFFFD;
    }
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    switch (len) {
        case 1: return b(0);
        case 2: return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
        case 3: return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
        default: return ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
    }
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
