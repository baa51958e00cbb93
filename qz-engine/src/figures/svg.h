// The frame every figure document shares: the figure record, the escaping of
// texts put into a document, and the writer that wraps a figure's body into a
// complete 520 x 340 SVG document with the one style sheet.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qz::figures {

// One finished figure of an answer.
struct Figure {
    std::string slug;     // "{slug base}-live-{n}"
    std::string title;    // the content's title in the shown notation, not escaped
    std::string svg;      // the whole document
    std::string caption;  // content caption + caption suffix, not escaped
};

// What a kind of figure draws: absent when it has nothing to draw.
struct FigureContent {
    std::string title;
    std::string body;  // SVG elements; may hold the placeholder "CLIPID"
    std::string caption;
};

inline constexpr size_t kMaxFigures = 4;

// The style sheet embedded in every document. Its greys, its green texts and
// the labels' halo take other colours in the dark theme, by the table of
// figures/palette.h, so they must stay written as the table gives them.
// Every text colour stands out from the card by at least 4.5 : 1 in both
// themes.
extern const std::string_view kStyleSheet;

// The text with & < > " replaced by entities. Characters that XML 1.0 does
// not allow in a document (U+0000 to U+001F other than tab, line feed and
// carriage return) are dropped, and bytes that are not well-formed UTF-8
// become U+FFFD, so that any user text leaves the document well-formed.
std::string xml_escape(std::string_view text);

// The capability key with every "_" replaced by "-".
std::string slug_base(std::string_view key);

// True when a numeric attribute of the SVG elements (coordinates, sizes,
// path data, transforms, opacities) holds nan or inf, as printf writes
// values that are not finite.
bool writes_non_finite(std::string_view body);

// Wraps the content into a document and appends it as the next figure while
// the list holds fewer than 4, its title written by text::shown_notation; absent content, or content whose elements
// write a number that is not finite (writes_non_finite), adds nothing.
void svg_document(std::string_view caption_suffix, std::string_view slug_base, std::vector<Figure>& figures,
                  const std::optional<FigureContent>& content);

// The list as a JSON array of {"slug","title","svg","caption"} objects.
std::string figures_json(const std::vector<Figure>& figures);

}  // namespace qz::figures
