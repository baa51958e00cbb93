// The keyboard's Tab order across the window: the question field, the
// search field, the buttons of the readings a question leaves to choose
// from and, on a capability page, its inputs (each value field, then its
// unit field) and its Compute and Reset buttons, in the order the frame
// draws them. Tab gives the keyboard to the next stop, Shift+Tab to the one
// before, round the ends. A text field takes the keyboard as the toolkit's
// active item; a button or a choice list holds it here and shows a focus
// ring: Enter or Space presses the button, Up and Down step through the
// list's choices. A mouse click, or a text field taking the keyboard,
// releases it.
//
// The order is rebuilt every frame by the stops as they are drawn; the views
// call the stop hooks right around their widgets. UI thread only.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "shell/theme.h"

namespace qz::desktop {

// The stop that takes the keyboard after `steps` presses of Tab (negative:
// Shift+Tab) among `count` stops, from the one holding it (none: the first
// Tab goes to the first stop, the first Shift+Tab to the last). None when
// there is no stop.
std::optional<size_t> next_tab_stop(size_t count, std::optional<size_t> current, int steps);

// Before the views draw a frame: takes the stops the last frame drew as the
// order and moves the keyboard by `tab_steps`.
void begin_keyboard_frame(int tab_steps);
// A button or choice list holds the keyboard: Enter is theirs, not the
// window's.
bool keyboard_on_control();

// Around a text field: before it (it takes the keyboard when Tab gave it)
// and after it (it joins the order).
void text_stop_before(std::string_view key);
void text_stop_after(std::string_view key);
// After a button or choice list: it joins the order; true when it holds the
// keyboard, and then a ring in `ring` marks it. The second form names the
// control's identity and rectangle (a choice list whose list is open is no
// longer the last item).
bool control_stop(std::string_view key, Rgb ring);
// Enter (either Enter key) or Space pressed in this frame, not repeated:
// what presses the control holding the keyboard.
bool enter_pressed();
bool space_pressed();
bool control_stop(std::string_view key, unsigned id, float x0, float y0, float x1, float y1, Rgb ring);

}  // namespace qz::desktop
