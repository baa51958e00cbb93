// The search panel's decisions that need no toolkit: the key handling of the
// search field, when the selected result scrolls into view, the tint of the
// selected result row and the overview link's text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "shell/state.h"
#include "shell/theme.h"

namespace qz::desktop {

// What the search field did in one frame.
struct SearchFieldFrame {
    bool edited = false;      // the user changed the text
    bool had_focus = false;   // the field had the keyboard focus in this frame
    bool lost_focus = false;  // ... and gave it up in this frame
    bool down = false, up = false, escape = false, enter = false;  // presses in this frame
};

// What a frame of the search field asks for.
struct SearchFieldOutcome {
    bool selection_moved = false;
    bool text_changed = false;
    std::optional<size_t> open;  // the result to open
};

// Applies one frame of the search field to `search_text` and
// `search_selection`, with `hits` results listed for the text: an edit
// selects the first row; while the field has the focus, Down and Up move the
// selection by one row within the list and Esc empties the text (keeping the
// selection); Enter that took the focus away opens the selected row when
// there is one.
SearchFieldOutcome apply_search_field(AppState& s, size_t hits, const SearchFieldFrame& f);

// The selected row is brought into view only in a frame in which the
// selection or the text changed, and only when the list has more than one
// row; every other frame leaves the scroll position to the user.
bool scroll_selected_into_view(size_t hits, const SearchFieldOutcome& o);

// The faint fill of the selected row: every 8-bit channel of the opaque
// accent (red, green, blue, alpha) times 0.22 in the dark theme or 0.10 in the
// light theme, rounded; premultiplied.
std::array<uint8_t, 4> result_tint(Rgb accent, bool dark);

// "Overview · {n} capabilities".
std::string overview_link_text(size_t capabilities);

}  // namespace qz::desktop
