// The process entry: command line, console options, window start.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "route/route.h"  // kModelId

namespace qz::desktop {

inline constexpr const char* kAppVersion = "1.2.0";

struct StartOptions {
    std::optional<std::string> open;
    std::optional<std::string> theme;
    std::optional<std::string> ask;
};

// "QUELMO {display name}" of the built-in model, or "QUELMO" alone.
std::string window_title();
// "quelmo-{model id}".
std::string program_name();
// Reads the start options by the first-occurrence rule.
StartOptions read_start_options(const std::vector<std::string>& args);
int program_main(int argc, char** argv);

}  // namespace qz::desktop
