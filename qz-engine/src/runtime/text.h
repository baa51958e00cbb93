// Text forms of values: Python's repr (display_value) and str (to_str).
#pragma once

#include <string>

#include "runtime/value.h"

namespace qz::rt {

// Python repr; recurses through containers ("[...]" for a container met
// again inside itself). Never fails.
std::string display_value(const Value& v);
// Python str: a Str unquoted, a Fraction as "n/d" (or "n"), else repr.
std::string to_str(const Value& v);

// Appends the repr of v to out.
void append_display(std::string& out, const Value& v);

}  // namespace qz::rt
