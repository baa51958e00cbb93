// Every text of every figure of the worked examples stays inside the figure's
// 520 x 340 frame, and its labels stay legible: no two texts overlap, no text
// covers a node disc, a dot or a marker, and a text in a plot either lies
// inside the plot's frame or wholly outside it. Each <text> element is
// measured from its position, anchor, turn and font with the figures'
// advance-width bounds (exact for ASCII, the widest glyph otherwise), so a
// text measured inside is drawn inside.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <algorithm>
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

namespace qz::opt {
namespace {

// What the style sheet gives a text class: its face and, when the class sets
// it, its font size (a class rule outranks a font-size attribute).
struct ClassFont {
    figures::TextFace face;
    std::optional<double> size;
};

std::optional<ClassFont> class_font(const std::string& cls) {
    using figures::TextFace;
    if (cls == "qzp-t") return ClassFont{TextFace::Mono, 14};
    if (cls == "qzp-l") return ClassFont{TextFace::Bold, 15};
    if (cls == "qzp-mt") return ClassFont{TextFace::Mono, 15};
    if (cls == "qzp-bt") return ClassFont{TextFace::Bold, 13};
    if (cls == "qzp-lt") return ClassFont{TextFace::Sans, 13};
    if (cls == "qzp-vt") return ClassFont{TextFace::Mono, 13};
    if (cls == "qzp-ht") return ClassFont{TextFace::Mono, std::nullopt};
    return std::nullopt;
}

std::string unescape(std::string s) {
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}}) {
        for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, from.size(), to);
    }
    for (size_t at; (at = s.find("&amp;")) != std::string::npos;) s.replace(at, 5, "&");
    return s;
}

std::optional<std::string> attribute(const std::string& tag, const std::string& name) {
    const std::string key = " " + name + "=\"";
    const size_t at = tag.find(key);
    if (at == std::string::npos) return std::nullopt;
    const size_t start = at + key.size();
    return tag.substr(start, tag.find('"', start) - start);
}

struct Box {
    double left, right, top, bottom;
};

bool boxes_overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A disc drawn as a mark: a network node, a dot of a curve or a point set, a
// marker.
struct Disc {
    double cx, cy, r;
};

bool box_meets_disc(const Box& b, const Disc& d) {
    const double nx = std::clamp(d.cx, b.left, b.right), ny = std::clamp(d.cy, b.top, b.bottom);
    return std::hypot(nx - d.cx, ny - d.cy) < d.r;
}

std::string where(const Box& b) {
    char text[96];
    std::snprintf(text, sizeof text, " spans x %.1f..%.1f, y %.1f..%.1f", b.left, b.right, b.top, b.bottom);
    return text;
}

double number_attribute(const std::string& tag, const std::string& name) {
    return std::stod(attribute(tag, name).value_or("0"));
}

// The problems of one document: every text whose box leaves the frame, two
// texts whose boxes overlap, a text on a mark that is not its own, a text
// that straddles the plot's frame, a mark that the plot's frame cuts.
std::vector<std::string> texts_past_the_frame(const std::string& svg, size_t& texts) {
    // DejaVu's ascent and descent bound the drawn height of a line; the
    // glyphs of a label (digits, letters, brackets) stay within the tighter
    // bounds, which is what may not overlap.
    constexpr double kAscent = 0.93, kDescent = 0.24, kInkAscent = 0.78, kInkDescent = 0.2;
    std::vector<std::string> problems;
    struct Text {
        std::string text;
        Box ink;
        std::optional<Disc> own;  // the disc the text is written on
    };
    std::vector<Text> drawn;
    std::vector<Disc> discs;
    std::optional<Box> plot;
    std::optional<Disc> last_disc;
    static const std::regex element_re("<(text|circle|rect)([^>]*)>(?:([^<]*)</text>)?");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element_re); it != std::sregex_iterator(); ++it) {
        const std::string kind = (*it)[1];
        const std::string tag = (*it)[2];
        const std::string cls = attribute(tag, "class").value_or("");
        if (kind == "rect") {
            if (cls == "qzp-f")
                plot = Box{number_attribute(tag, "x"), number_attribute(tag, "x") + number_attribute(tag, "width"),
                           number_attribute(tag, "y"), number_attribute(tag, "y") + number_attribute(tag, "height")};
            last_disc.reset();
            continue;
        }
        if (kind == "circle") {
            last_disc.reset();
            if (!cls.starts_with("qzp-d") && cls != "qzp-m") continue;
            const Disc d{number_attribute(tag, "cx"), number_attribute(tag, "cy"), number_attribute(tag, "r")};
            discs.push_back(d);
            last_disc = d;
            if (plot && (d.cx - d.r < plot->left - 0.05 || d.cx + d.r > plot->right + 0.05 ||
                         d.cy - d.r < plot->top - 0.05 || d.cy + d.r > plot->bottom + 0.05)) {
                char text[96];
                std::snprintf(text, sizeof text, "a mark at (%.1f, %.1f) cut by the plot's frame", d.cx, d.cy);
                problems.push_back(text);
            }
            continue;
        }
        ++texts;
        const std::string text = unescape((*it)[3]);
        const std::optional<ClassFont> font = class_font(cls);
        if (!font) {
            problems.push_back("a text of unknown class: " + tag);
            continue;
        }
        double size = 12;  // the document's own font size
        if (font->size)
            size = *font->size;
        else if (auto fs = attribute(tag, "font-size"))
            size = std::stod(*fs);
        const double w = figures::text_width(text, font->face, size);
        const std::string anchor = attribute(tag, "text-anchor").value_or("start");
        const double shift = anchor == "middle" ? -w / 2 : anchor == "end" ? -w : 0;
        Box box, ink;  // the text's line box and ink box in the frame
        if (auto transform = attribute(tag, "transform")) {
            // translate(X,Y) rotate(-90): the line runs upwards from (X, Y).
            double tx = 0, ty = 0;
            if (std::sscanf(transform->c_str(), "translate(%lf,%lf) rotate(-90)", &tx, &ty) != 2) {
                problems.push_back("an unexpected transform: " + tag);
                continue;
            }
            box = Box{tx - kAscent * size, tx + kDescent * size, ty - (shift + w), ty - shift};
            ink = Box{tx - kInkAscent * size, tx + kInkDescent * size, box.top, box.bottom};
        } else {
            const double x = number_attribute(tag, "x");
            const double y = number_attribute(tag, "y");
            box = Box{x + shift, x + shift + w, y - kAscent * size, y + kDescent * size};
            ink = Box{box.left, box.right, y - kInkAscent * size, y + kInkDescent * size};
        }
        if (text.empty()) continue;
        if (box.left < 0 || box.right > figures::kFrameWidth || box.top < 0 || box.bottom > figures::kFrameHeight)
            problems.push_back("\"" + text + "\"" + where(box));
        // A letter written at the centre of the disc drawn just before it.
        std::optional<Disc> own;
        if (cls == "qzp-bt" && last_disc && std::fabs(number_attribute(tag, "x") - last_disc->cx) < 0.05) own = last_disc;
        last_disc.reset();
        if (plot && !own) {
            const bool inside = ink.left >= plot->left && ink.right <= plot->right && ink.top >= plot->top &&
                                ink.bottom <= plot->bottom;
            if (!inside && boxes_overlap(ink, *plot))
                problems.push_back("\"" + text + "\" crosses the plot's frame:" + where(ink));
        }
        for (const Text& other : drawn)
            if (boxes_overlap(ink, other.ink))
                problems.push_back("\"" + text + "\" overlaps \"" + other.text + "\":" + where(ink) + where(other.ink));
        drawn.push_back(Text{text, ink, own});
    }
    for (const Text& t : drawn)
        for (const Disc& d : discs) {
            if (t.own && t.own->cx == d.cx && t.own->cy == d.cy) continue;
            if (box_meets_disc(t.ink, d)) {
                char text[96];
                std::snprintf(text, sizeof text, " covers the mark at (%.1f, %.1f)", d.cx, d.cy);
                problems.push_back("\"" + t.text + "\"" + text + where(t.ink));
            }
        }
    return problems;
}

TEST(FigureTextExtents, EveryWorkedFigureKeepsItsTextsInsideTheFrameAndApart) {
    std::ifstream in(QZ_SOURCE_DIR "/tests/data/probe/figures/examples.in");
    ASSERT_TRUE(in) << QZ_SOURCE_DIR "/tests/data/probe/figures/examples.in";
    const core::Pack& pack = model_pack();
    size_t requests = 0, figure_count = 0, texts = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        auto request = core::parse_solve_request(line, core::RequestStep::Figure);
        ASSERT_TRUE(request) << line;
        ++requests;
        // As the window does: the answer solved first, then its figures, on a
        // clock that stands still so that the run does not depend on the machine.
        figures::WorkCounter& work = figures::runtime_work_counter();
        const uint64_t before = work.steps();
        core::SolveResult answer = core::solve(pack, request->key, request->inputs, request->target);
        const figures::CachedAnswer cached{std::move(answer), work.steps() - before};
        figures::BudgetSeams seams;
        seams.clock = [] { return uint64_t{0}; };
        const std::vector<figures::Figure> figs = figures::build_figures(
            pack, request->key, request->inputs, request->ms, request->target, request->budget, cached, seams);
        for (const figures::Figure& f : figs) {
            ++figure_count;
            for (const std::string& p : texts_past_the_frame(f.svg, texts)) ADD_FAILURE() << f.slug << ": " << p;
        }
    }
    EXPECT_EQ(requests, 72u);
    EXPECT_EQ(figure_count, 175u);
    EXPECT_GT(texts, 2000u);
}

}  // namespace
}  // namespace qz::opt
