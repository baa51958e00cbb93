#pragma once

namespace qz::opt {
// The id of the built-in model.
inline constexpr const char* kModelId = "optimization";
}  // namespace qz::opt
