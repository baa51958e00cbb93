// Every occurrence of a text replaced by another, left to right and without
// overlaps, as Python's str.replace(what, with). Header-only, like the rest
// of the text layer.
#pragma once

#include <string>
#include <string_view>

namespace qz::text {

// An empty `what` leaves the text as it is.
inline std::string replace_all(std::string_view text, std::string_view what, std::string_view with) {
    if (what.empty()) return std::string(text);
    std::string out;
    size_t pos = 0;
    for (size_t hit; (hit = text.find(what, pos)) != std::string_view::npos; pos = hit + what.size()) {
        out.append(text.substr(pos, hit - pos));
        out.append(with);
    }
    out.append(text.substr(pos));
    return out;
}

}  // namespace qz::text
