// The built-in documents, assembled at build time from assets/ and embedded
// in the program as text.
#pragma once

#include <string_view>

namespace qz::assets {

// The distribution document (JSON): every capability's procedure record, the
// kinds, relations, worked forms and reading terms.
std::string_view builtin_distribution_text();

// The model descriptor (JSON): what the window shows of each capability.
std::string_view builtin_descriptor_text();

}  // namespace qz::assets
