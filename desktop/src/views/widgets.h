// Small drawing helpers shared by the page views: cards and inset frames
// (a filled, outlined, rounded box around content of a given width), text in
// a family, size and colour, wrapping text, links, text fields and the busy
// spinner.
#pragma once

#include <imgui.h>

#include <string>
#include <string_view>

#include "shell/fonts.h"
#include "shell/theme.h"

namespace qz::desktop {

ImVec4 to_vec4(Rgb c);
ImU32 to_u32(Rgb c);

// Starts a box `width` wide at the cursor; its content is laid out inside
// the margins (left/right `mx`, top/bottom `my`) and wraps at the inner
// width. end_box draws the fill and outline behind the content and moves the
// cursor below the box.
void begin_box(float width, float mx, float my);
void end_box(Rgb fill, bool outline, Rgb border, float radius);
// The inner width of the innermost open box.
float box_inner_width();

// A card: fill `card`, 1-pixel outline `border`, radius 10, margin 16.
inline void begin_card(float width) { begin_box(width, 16.0f, 16.0f); }
void end_card(const Palette& p);

// Every text these helpers draw is drawn without the characters
// text::is_dropped names (format characters such as the byte-order mark or
// the zero-width space, and the object replacement character): they say
// nothing, and the fonts have no glyph for some of them.

// Text in the current font and colour, broken into lines (wrap_text) at the
// current wrap position: the right edge of the innermost box, or of the
// given width from the cursor. Where no wrap position is set, `edge` wraps
// at the window's content edge (as the toolkit's wrapped text does) and
// otherwise leaves the text on one line.
void running_text(std::string_view text, bool edge = true);
// One text in a family, size and colour; `wrap` wraps it as running_text
// does (false: one line).
void text_in(Family family, float size, Rgb colour, std::string_view text, bool wrap = true);
void text_in_default(Family family, float size, std::string_view text, bool wrap = true);
// Vertical space of `h` pixels.
void space(float h);
// A text link in the toolkit's link colour; true when clicked. With a
// `wrap_width` above 0 a longer text wraps onto further lines of that width.
bool link(std::string_view text, const char* id, float size, float wrap_width = 0.0f);
// A selectable row whose text wraps onto further lines at the available
// width (as wrap_text breaks it), so that a long name is shown whole and
// never cut inside a word; `id` tells rows of equal text apart. True when
// clicked.
bool wrapped_selectable(std::string_view text, std::string_view id, bool selected);
// The toolkit's text field (ImGui::InputTextWithHint on a std::string;
// `hint` may be null) that never takes a character text::is_dropped names:
// they are dropped as they are typed or pasted, as the question reader
// drops them. `callback` gets the field's other events (those `flags` ask
// for) with `user_data`. Returns what the toolkit's field returns.
bool text_field(const char* id, const char* hint, std::string& text, ImGuiInputTextFlags flags = 0,
                ImGuiInputTextCallback callback = nullptr, void* user_data = nullptr);
// A spinner as tall as a framed widget.
void spinner(Rgb colour);

}  // namespace qz::desktop
