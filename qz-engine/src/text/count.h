// The one count rule of every text the program writes: a count with its noun
// in the right number ("1 entry", "0 entries", "3 entries"), used by the
// messages of the procedures, the figures' titles and captions, the reader's
// notes and the explanation templates' {one:x|...|...} choices.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qz::text {

// Whether a count takes the singular noun: exactly for 1 ("1 edge"), the
// plural for every other number ("0 edges", "2 edges", "1.5 units").
inline bool takes_singular(double count) { return count == 1.0; }

// The count in decimal, a space and the noun it takes: counted(1, "edge",
// "edges") is "1 edge", counted(3, ...) "3 edges".
inline std::string counted(uint64_t n, std::string_view one, std::string_view many) {
    std::string out = std::to_string(n);
    out.push_back(' ');
    out.append(n == 1 ? one : many);
    return out;
}

// n with "entry" or "entries".
inline std::string entries(uint64_t n) { return counted(n, "entry", "entries"); }

}  // namespace qz::text
