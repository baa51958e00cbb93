// Reading a decimal number text as a double, with the rules of Python 3's
// float() applied to a string: surrounding white space, an optional sign,
// "inf", "infinity" and "nan" in any letter case, and "_" only between two
// digits. Locale-independent and correctly rounded.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qz::rt {

// The double the text denotes, or nothing when float() would refuse it.
std::optional<double> parse_float_text(std::string_view text);

// True for the code points that Python's str.isspace() accepts.
bool is_unicode_space(uint32_t cp);

// The text without the Unicode white space at both ends.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace qz::rt
