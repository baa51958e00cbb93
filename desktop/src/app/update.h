// The per-frame update: results, window keys, then the four regions of the
// window (top bar, side panel, central area, About window).
#pragma once

#include "app/drain.h"
#include "shell/state.h"

namespace qz::desktop {

// Runs inside a toolkit frame. `keys` are the window keys of this frame,
// already taken away from the toolkit; `upload` makes figure textures.
void update(AppState& s, const FrameKeys& keys, const FigureUploader& upload);

}  // namespace qz::desktop
