// The process entry: command line, console options, window start.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "shell/identity.h"

namespace qz::desktop {

struct StartOptions {
    std::optional<std::string> open;
    std::optional<std::string> theme;
    std::optional<std::string> ask;
};

// Reads the start options by the first-occurrence rule.
StartOptions read_start_options(const std::vector<std::string>& args);
int program_main(int argc, char** argv);

}  // namespace qz::desktop
