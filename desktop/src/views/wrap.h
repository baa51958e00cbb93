// Line breaking of running text. The toolkit's own word wrap also breaks
// after a point or a comma, so a number such as 0.142857 could end one line
// with "0." and start the next with "142857"; the views wrap their texts
// here instead.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qz::desktop {

// The width of a piece of text. Widths add up: the toolkit lays text out
// glyph by glyph, without kerning.
using TextMeasure = std::function<float(std::string_view)>;

// `text` with a '\n' at every line break, so that no line is wider than
// `width` where that can be helped. Lines break at blanks (the blanks at a
// break are dropped; the text's own line breaks stay). Only a word wider than
// a whole line is broken inside: after a hyphen, slash, comma, semicolon,
// colon or closing bracket where no digit follows; failing that, at the last place that fits outside a number;
// failing that, at the last character that fits (one at least). A letter
// and its combining marks are never parted. A width that is not positive
// puts every word on a line of its own.
std::string wrap_text(std::string_view text, float width, const TextMeasure& measure);

}  // namespace qz::desktop
