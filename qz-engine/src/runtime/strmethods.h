// The methods of Str values (all but translate, which call_method handles):
// searching, counting, prefix and suffix tests, splitting, stripping,
// padding, case changes, joining, replacing and the character-class tests.
// Positions, lengths and widths count characters (Unicode scalar values).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "runtime/value.h"

namespace qz::rt {

// text.<name>(args...). Unknown names give Unsupported "str.{name}".
PyResult call_str_method(std::string_view text, std::string_view name, std::span<const Value> args);

// The text of argument i (counted from 0): Type "missing argument" when it is
// absent, Type "a str is required" when it is not a Str. The view points into
// the argument's own Str.
Result<std::string_view> text_arg(std::span<const Value> args, size_t i);

// Full Unicode case mappings with the root locale ("straße" -> "STRASSE";
// a capital sigma at the end of a word lowers to the final form).
std::string str_upper(std::string_view text);
std::string str_lower(std::string_view text);

// Number of Unicode scalar values in valid UTF-8 text.
size_t utf8_length(std::string_view text);

}  // namespace qz::rt
