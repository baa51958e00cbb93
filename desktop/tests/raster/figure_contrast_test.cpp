// Every text of every figure of the worked examples stands out from what is
// drawn under it by at least 4.5 : 1, in both themes, measured on the
// rasterised figures: each figure is drawn on its card twice, as it is and
// with the glyphs' fill made transparent (their halo stays), and in each
// text's box the ink of the glyphs is compared with what lies right beside
// their fully covered pixels, outside the glyphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/records.h"
#include "figures/builder.h"
#include "figures/svg.h"
#include "figures/text_width.h"
#include "model.h"
#include "raster/figure_raster.h"

namespace qz::raster {
namespace {

// Four pixels to the unit: the stems of the smallest glyphs cover whole pixels.
constexpr float kScale = 4.0f;

struct Rgb {
    double r, g, b;
};

// The linear light of each channel value, computed once: the measure below
// takes it for every pixel around every glyph, millions of times.
const std::array<double, 256>& linear_light() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (size_t i = 0; i < t.size(); ++i) {
            const double v = double(i) / 255.0;
            t[i] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

// Channels are whole values from 0 to 255.
double luminance(Rgb c) {
    const std::array<double, 256>& lin = linear_light();
    return 0.2126 * lin[size_t(c.r)] + 0.7152 * lin[size_t(c.g)] + 0.0722 * lin[size_t(c.b)];
}

// The contrast of two colours given the luminance of the first.
double contrast(double la, Rgb b) {
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::optional<std::string> attribute(const std::string& tag, const std::string& name) {
    const std::string key = " " + name + "=\"";
    const size_t at = tag.find(key);
    if (at == std::string::npos) return std::nullopt;
    const size_t start = at + key.size();
    return tag.substr(start, tag.find('"', start) - start);
}

std::string unescape(std::string s) {
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}})
        for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, from.size(), to);
    for (size_t at; (at = s.find("&amp;")) != std::string::npos;) s.replace(at, 5, "&");
    return s;
}

// The face and size of a text class, as the style sheet gives them.
std::optional<std::pair<figures::TextFace, double>> class_font(const std::string& cls, const std::string& tag) {
    using figures::TextFace;
    if (cls == "qzp-t") return std::make_pair(TextFace::Mono, 14.0);
    if (cls == "qzp-l") return std::make_pair(TextFace::Bold, 15.0);
    if (cls == "qzp-mt") return std::make_pair(TextFace::Mono, 15.0);
    if (cls == "qzp-bt") return std::make_pair(TextFace::Bold, 13.0);
    if (cls == "qzp-lt") return std::make_pair(TextFace::Sans, 13.0);
    if (cls == "qzp-vt") return std::make_pair(TextFace::Mono, 13.0);
    if (cls == "qzp-ht") return std::make_pair(TextFace::Mono, std::stod(attribute(tag, "font-size").value_or("12")));
    return std::nullopt;
}

struct TextBox {
    std::string text;
    double left, top, right, bottom;
};

// The line boxes of the document's unturned texts (a turned axis label lies
// on the bare card, beside the plot).
std::vector<TextBox> text_boxes(const std::string& svg) {
    std::vector<TextBox> out;
    static const std::regex text_re("<text([^>]*)>([^<]*)</text>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text_re); it != std::sregex_iterator(); ++it) {
        const std::string tag = (*it)[1];
        const std::string text = unescape((*it)[2]);
        if (text.empty() || attribute(tag, "transform")) continue;
        const auto font = class_font(attribute(tag, "class").value_or(""), tag);
        if (!font) continue;
        const double w = figures::text_width(text, font->first, font->second);
        const std::string anchor = attribute(tag, "text-anchor").value_or("start");
        const double x = std::stod(attribute(tag, "x").value_or("0"));
        const double y = std::stod(attribute(tag, "y").value_or("0"));
        const double left = anchor == "middle" ? x - w / 2 : anchor == "end" ? x - w : x;
        out.push_back(TextBox{text, left - 1, y - 0.93 * font->second, left + w + 1, y + 0.24 * font->second});
    }
    return out;
}

// The document drawn on the theme's card, optionally without the glyphs'
// fill.
RasterImage draw(const std::string& svg, bool dark, bool glyphs) {
    std::string doc = svg;
    const std::string card = dark ? "#1d1c25" : "#ffffff";
    const size_t desc = doc.find("</desc>");
    doc.insert(desc == std::string::npos ? doc.find("</style>") + 8 : desc + 7,
               "<rect x=\"0\" y=\"0\" width=\"520\" height=\"340\" fill=\"" + card + "\"/>");
    if (!glyphs) doc.insert(doc.find("</style>"), "text{fill-opacity:0}");
    std::optional<RasterImage> image = render_figure(doc, dark, kScale);
    return image ? std::move(*image) : RasterImage{};
}

// The least contrast between a text's fully covered pixels and what is
// under them, or none when the box holds no glyph.
std::optional<double> text_contrast(const RasterImage& with, const RasterImage& without, const TextBox& b) {
    const auto px = [](const RasterImage& im, size_t x, size_t y) {
        const uint8_t* p = &im.pixels[(y * im.width + x) * 4];
        return Rgb{double(p[0]), double(p[1]), double(p[2])};
    };
    const auto diff = [](Rgb a, Rgb c) { return std::fabs(a.r - c.r) + std::fabs(a.g - c.g) + std::fabs(a.b - c.b); };
    const size_t x0 = static_cast<size_t>(std::clamp(b.left * kScale, 0.0, double(with.width)));
    const size_t x1 = static_cast<size_t>(std::clamp(b.right * kScale, 0.0, double(with.width)));
    const size_t y0 = static_cast<size_t>(std::clamp(b.top * kScale, 0.0, double(with.height)));
    const size_t y1 = static_cast<size_t>(std::clamp(b.bottom * kScale, 0.0, double(with.height)));
    // The text's ink is the colour of its most covered pixel.
    double most = 0;
    Rgb ink{0, 0, 0};
    for (size_t y = y0; y < y1; ++y)
        for (size_t x = x0; x < x1; ++x)
            if (const double d = diff(px(with, x, y), px(without, x, y)); d > most) {
                most = d;
                ink = px(with, x, y);
            }
    if (most < 24) return std::nullopt;
    // What a glyph stands on is what lies right beside its fully covered
    // pixels outside the glyphs (a halo, where the text has one).
    const auto glyph = [&](size_t x, size_t y) { return diff(px(with, x, y), px(without, x, y)) >= 0.1 * most; };
    const double ink_luminance = luminance(ink);
    constexpr int kReach = 3;
    std::optional<double> least;
    for (size_t y = y0; y < y1; ++y)
        for (size_t x = x0; x < x1; ++x) {
            if (diff(px(with, x, y), px(without, x, y)) < 0.9 * most) continue;
            for (int dy = -kReach; dy <= kReach; ++dy)
                for (int dx = -kReach; dx <= kReach; ++dx) {
                    const long nx = long(x) + dx, ny = long(y) + dy;
                    if (nx < 0 || ny < 0 || nx >= long(with.width) || ny >= long(with.height)) continue;
                    if (glyph(size_t(nx), size_t(ny))) continue;
                    const double c = contrast(ink_luminance, px(without, size_t(nx), size_t(ny)));
                    least = least ? std::min(*least, c) : c;
                }
        }
    return least;
}

TEST(FigureContrast, EveryWorkedFigureTextStandsOutInBothThemes) {
    std::ifstream in(QZ_SOURCE_DIR "/tests/data/probe/figures/examples.in");
    ASSERT_TRUE(in);
    const core::Pack& pack = opt::model_pack();
    size_t measured = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        auto request = core::parse_solve_request(line, core::RequestStep::Figure);
        ASSERT_TRUE(request) << line;
        figures::WorkCounter& work = figures::runtime_work_counter();
        const uint64_t before = work.steps();
        core::SolveResult answer = core::solve(pack, request->key, request->inputs, request->target);
        const figures::CachedAnswer cached{std::move(answer), work.steps() - before};
        figures::BudgetSeams seams;
        seams.clock = [] { return uint64_t{0}; };
        for (const figures::Figure& f : figures::build_figures(pack, request->key, request->inputs, request->ms,
                                                               request->target, request->budget, cached, seams)) {
            const std::vector<TextBox> boxes = text_boxes(f.svg);
            for (const bool dark : {false, true}) {
                const RasterImage with = draw(f.svg, dark, true), without = draw(f.svg, dark, false);
                ASSERT_EQ(with.pixels.size(), without.pixels.size());
                ASSERT_FALSE(with.pixels.empty()) << f.slug;
                for (const TextBox& b : boxes) {
                    const std::optional<double> c = text_contrast(with, without, b);
                    if (!c) continue;
                    ++measured;
                    EXPECT_GE(*c, 4.5) << f.slug << (dark ? " dark" : " light") << ": \"" << b.text << "\"";
                }
            }
        }
    }
    EXPECT_GT(measured, 3000u);
}

}  // namespace
}  // namespace qz::raster
