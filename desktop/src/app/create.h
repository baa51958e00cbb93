// Application creation: fonts, theme, results channel, warm-up thread and the
// first page asked for on the command line.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/program.h"
#include "shell/state.h"

namespace qz::desktop {

// The theme of a start: "dark" or "light" exactly, else the system's.
bool choose_theme(const std::optional<std::string>& theme, bool (*system_dark)());

// Sets the first page from "--ask" (asked at once; "--open" is then ignored)
// or "--open" ("optimization" or "optimization/" shows the model page). An
// "--open" that names no model or capability of this program stays on Home
// with the reason as the state's notice, and returns the reason.
std::optional<std::string> open_first_page(AppState& s, const StartOptions& o);

// Runs once the window and its drawing context exist.
std::unique_ptr<AppState> create_app(const StartOptions& o);

// Body of the warm-up thread: builds the model's data ahead of its first use.
void warm_up();

}  // namespace qz::desktop
