// How wide a figure's text is drawn, and fitting texts into the frame.
//
// The desktop draws every figure text with DejaVu Sans, Sans Bold or Sans
// Mono (the style sheet's families all resolve to them). The widths here are
// upper bounds of the drawn advance: exact advance widths for printable
// ASCII, the widest advance of the three faces for any other character (a
// combining mark counts 0; it takes no advance of its own), so that a text
// measured to fit is never drawn wider than measured.
#pragma once

#include <string>
#include <string_view>

namespace qz::figures {

// The faces of the style sheet's text classes: qzp-l and qzp-bt are Bold;
// qzp-lt is Sans; qzp-t, qzp-mt, qzp-vt and qzp-ht are Mono (qzp-mt's weight
// is drawn from the Mono face's own widths).
enum class TextFace { Sans, Bold, Mono };

// The frame's width and height in user units, and the margin that texts keep
// from its edges.
inline constexpr double kFrameWidth = 520;
inline constexpr double kFrameHeight = 340;
inline constexpr double kFrameMargin = 4;

// An upper bound of the advance width of the text at the font size (user
// units). Tab, line feed and carriage return count as a space (SVG draws
// them so); other control characters count 0 (the documents drop them).
double text_width(std::string_view text, TextFace face, double size);

// The text unchanged when it is at most `width` wide; otherwise cut the way
// cut_text cuts, its first characters followed by "...", keeping as many
// characters as fit with the "..." into the width ("..." alone when none
// does, even if that is wider).
std::string fit_text(std::string_view text, TextFace face, double size, double width);

// The x of a text anchored "middle" at x and `width` wide, moved the least
// so that the text lies within the frame's margins (centred on the frame
// when it is wider than that).
double centred_within_frame(double x, double width);

// A text element of class `cls` beside a point at x, its baseline at y: it
// starts `gap` right of the point, or, when that runs past the frame's right
// margin, ends `gap` left of it (text-anchor "end"); when neither fits it
// starts at the frame's left margin. The text is escaped here.
std::string label_beside(double x, double y, double gap, std::string_view text, std::string_view cls, TextFace face,
                         double size);

}  // namespace qz::figures
