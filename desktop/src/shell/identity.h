// The program's identity: its version, the built-in model's id, the window
// title and the program name, shared by the window, About and the self-test.
#pragma once
#include <string>

namespace qz::desktop {

inline constexpr const char* kAppVersion = "1.2.0";
// The id of the built-in model, as the catalogue and the page routes name it.
inline constexpr const char* kModelId = "optimization";

// "QUELMO {display name}" of the built-in model, or "QUELMO" alone.
std::string window_title();
// "quelmo-{model id}".
std::string program_name();

}  // namespace qz::desktop
