/*
 * Renders a PyError as diagnostic text: the kind's name, then for kinds with a message the message
 * escaped byte by byte.
 */
#include "runtime/result.h"

#include <cstdio>

namespace qz::rt {

std::string PyError::debug_text() const {
    // Indexed by the numeric value of ErrKind, so this order must match the enum's.
    static const char* names[] = {"Value", "ZeroDivision", "Overflow", "Type",
                                  "Key",   "Index",        "Unsupported", "Other"};
    std::string out = names[static_cast<int>(kind)];
    if (!has_message()) return out;
    out += "(\"";
    // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and pass through unescaped.
    for (unsigned char c : message) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u{%x}", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += "\")";
    return out;
}

}  // namespace qz::rt
