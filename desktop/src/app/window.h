// The window shell: one SDL2 window with an OpenGL 3 context and a Dear ImGui
// context, driven by an event loop that draws only when something happened.
#pragma once

#include <string>

#include "app/program.h"

namespace qz::desktop {

// Opens the window, runs the application until the window is closed (or the
// process is asked to end) and returns 0; on failure to open the window
// returns 1 with `error` set to the window system's message.
int run_window(const StartOptions& options, std::string& error);

}  // namespace qz::desktop
