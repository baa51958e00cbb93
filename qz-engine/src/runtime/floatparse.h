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

// True for the code points that Python's str.isspace() accepts: the Unicode
// White_Space characters and also the separators U+001C to U+001F.
bool is_unicode_space(uint32_t cp);

// The text without the characters of is_unicode_space at both ends, as
// Python's str.strip() and float() trim: the runtime's rule. (Texts a user
// types into the window or the question reader are trimmed by
// text::trim_white, which keeps U+001C to U+001F.)
std::string_view trim_unicode_space(std::string_view text);

}  // namespace qz::rt
