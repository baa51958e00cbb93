// A count with its noun in the right number: "1 entry", "0 entries",
// "3 entries".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qz::text {

inline std::string counted(uint64_t n, std::string_view one, std::string_view many) {
    std::string out = std::to_string(n);
    out.push_back(' ');
    out.append(n == 1 ? one : many);
    return out;
}

// n with "entry" or "entries".
inline std::string entries(uint64_t n) { return counted(n, "entry", "entries"); }

}  // namespace qz::text
