// Advance-width bounds of figure texts and fitting them into the frame.
#include "figures/text_width.h"

#include <algorithm>
#include <cstdint>

#include "figures/answer.h"
#include "figures/chars.h"
#include "figures/svg.h"
#include "text/marks.h"

namespace qz::figures {

namespace {

// Advance widths in font units (2048 to the em) of the characters U+0020 to
// U+007E, from the DejaVu Sans and Sans Bold faces the desktop draws with.
constexpr uint16_t kSans[95] = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716,
};
constexpr uint16_t kBold[95] = {
    713,  934,  1067, 1716, 1425, 2052, 1786, 627,  936,  936,  1071, 1716, 778,  850,  778,  748,
    1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 819,  819,  1716, 1716, 1716, 1188,
    2048, 1585, 1561, 1503, 1700, 1399, 1399, 1681, 1714, 762,  762,  1587, 1305, 2038, 1714, 1741,
    1501, 1741, 1577, 1475, 1397, 1663, 1585, 2259, 1579, 1483, 1485, 936,  748,  936,  1716, 1024,
    1024, 1382, 1466, 1214, 1466, 1389, 891,  1466, 1458, 702,  702,  1362, 702,  2134, 1458, 1407,
    1466, 1466, 1010, 1219, 979,  1458, 1335, 1892, 1321, 1335, 1192, 1458, 748,  1458, 1716,
};
// Every glyph of DejaVu Sans Mono advances by this much.
constexpr uint16_t kMono = 1233;
// The widest advance of any glyph of the three faces (a character the Mono
// face lacks is drawn from the proportional faces).
constexpr uint16_t kWidest = 4129;
constexpr double kUnitsPerEm = 2048;

uint16_t advance(uint32_t c, TextFace face) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    if (c < 0x20 || c == 0x7f) return 0;  // dropped from the document
    if (text::is_combining_mark(c)) return 0;  // sits on the character before
    if (c > 0x7e) return kWidest;
    switch (face) {
        case TextFace::Mono: return kMono;
        case TextFace::Bold: return kBold[c - 0x20];
        case TextFace::Sans: break;
    }
    return kSans[c - 0x20];
}

}  // namespace

double text_width(std::string_view text, TextFace face, double size) {
    uint64_t units = 0;
    size_t len = 0;
    for (size_t i = 0; i < text.size(); i += len) units += advance(chars::decode(text, i, len), face);
    return static_cast<double>(units) / kUnitsPerEm * size;
}

std::string fit_text(std::string_view text, TextFace face, double size, double width) {
    if (text_width(text, face, size) <= width) return std::string(text);
    const double budget = width - text_width("...", face, size);
    uint64_t units = 0;
    size_t len = 0, kept = 0;
    for (size_t i = 0; i < text.size(); i += len) {
        units += advance(chars::decode(text, i, len), face);
        if (static_cast<double>(units) / kUnitsPerEm * size > budget) break;
        kept = i + len;
    }
    return std::string(text.substr(0, kept)) + "...";
}

double centred_within_frame(double x, double width) {
    const double lo = kFrameMargin + width / 2;
    const double hi = kFrameWidth - kFrameMargin - width / 2;
    if (lo > hi) return kFrameWidth / 2;
    return std::clamp(x, lo, hi);
}

std::string label_beside(double x, double y, double gap, std::string_view text, std::string_view cls, TextFace face,
                         double size) {
    const double w = text_width(text, face, size);
    double at = x + gap;
    std::string_view anchor;
    if (!(at + w <= kFrameWidth - kFrameMargin)) {
        if (x - gap - w >= kFrameMargin) {
            at = x - gap;
            anchor = " text-anchor=\"end\"";
        } else {
            at = kFrameMargin;
        }
    }
    return "<text class=\"" + std::string(cls) + "\" x=\"" + fixed1(at) + "\" y=\"" + fixed1(y) + "\"" +
           std::string(anchor) + ">" + xml_escape(text) + "</text>";
}

}  // namespace qz::figures
