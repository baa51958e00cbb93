// Shared by the asset build tools: writing bytes as a C++ string literal.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace qz::assets_tools {

// Appends `bytes` to `out` as a C++ string literal, indented by four blanks and
// split into lines of about `width` source characters. Quotes and backslashes
// are escaped, a newline is written as \n, and every other control byte, every
// byte from 0x7f up and '?' as a three-digit octal escape: three digits never
// swallow a following digit, and no '?' can start a trigraph.
inline void emit_literal(std::string& out, std::string_view bytes, size_t width) {
    out += "    \"";
    size_t col = 0;
    for (unsigned char c : bytes) {
        if (col >= width) {
            out += "\"\n    \"";
            col = 0;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            col += 2;
        } else if (c == '\n') {
            out += "\\n";
            col += 2;
        } else if (c < 0x20 || c >= 0x7f || c == '?') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
            col += 4;
        } else {
            out += static_cast<char>(c);
            ++col;
        }
    }
    out += "\"";
}

}  // namespace qz::assets_tools
