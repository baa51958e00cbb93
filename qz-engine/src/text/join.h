// Texts joined with a separator between them, as Python's sep.join(parts).
// Header-only, like the rest of the text layer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qz::text {

inline std::string join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out.append(sep);
        out.append(parts[i]);
    }
    return out;
}

// Texts listed as a sentence lists them: "a", "a and b", "a, b and c", with
// `last` (" and ", " or ") before the last one.
inline std::string join_listing(const std::vector<std::string>& parts, std::string_view last) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out.append(i + 1 == parts.size() ? last : std::string_view(", "));
        out.append(parts[i]);
    }
    return out;
}

}  // namespace qz::text
