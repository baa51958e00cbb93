// Method calls on values by name: `call_method` selects the behaviour from
// the receiver's kind and the method's name. Positional arguments only;
// arguments a method does not use are ignored; a missing required one gives
// Type "{name}() missing an argument".
#pragma once

#include <span>
#include <string_view>

#include "runtime/value.h"

namespace qz::rt {

// recv.<name>(args...).
PyResult call_method(const Value& recv, std::string_view name, std::span<const Value> args);

// A copy of argument i (counted from 0), or Type "{name}() missing an argument".
PyResult method_arg(std::span<const Value> args, size_t i, std::string_view name);

// str.translate: each character looked up (as its code point's Int) in the
// Dict table: None drops it, an Int writes that character, a Str its text.
PyResult translate_text(std::string_view text, const Value& table);

}  // namespace qz::rt
