// The first two steps of every frame, kept free of drawing so they can be
// tested on their own: applying the workers' results and the window keys.
#pragma once

#include <functional>
#include <vector>

#include "shell/state.h"
#include "compute/worker.h"

namespace qz::desktop {

// Makes the shown figure views of rendered figures (one texture per figure
// with an image); the window uploads textures, tests count the calls.
using FigureUploader = std::function<std::vector<FigureView>(std::vector<RenderedFigure>)>;

// Applies every waiting message in arrival order: a message is dropped when
// no capability page is shown or when its generation is not the state's
// generation; otherwise an Answer clears `busy`, replaces the answer, its
// request text and the figures, and records their theme; a Figures message
// replaces only the figures and their theme. Returns the number applied.
size_t drain_results(AppState& s, const FigureUploader& upload);

// The window keys of one frame, read from the window system's key events
// before the toolkit sees them.
struct FrameKeys {
    int ctrl_k = 0;       // presses of K with Ctrl held (consumed)
    int ctrl_enter = 0;   // presses of Enter with Ctrl held (consumed)
    int enter_first = 0;  // first presses of Enter without Ctrl (auto-repeats not counted)
    int tab = 0;          // presses of Tab less presses of Shift+Tab (consumed)
    int escape = 0;       // presses of Esc while About is open (consumed)
};

// Ctrl+K sets `focus_search`; Ctrl+Enter computes; otherwise Enter computes
// when no widget has the keyboard focus and a capability page is shown. Esc
// closes About. (Tab is the views' keyboard order's.)
void handle_window_keys(AppState& s, const FrameKeys& keys, bool any_focus);

}  // namespace qz::desktop
