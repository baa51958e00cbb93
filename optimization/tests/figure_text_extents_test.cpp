// Every text of every figure of the worked examples stays inside the figure's
// 520 x 340 frame. Each <text> element is measured from its position, anchor,
// turn and font with the figures' advance-width bounds (exact for ASCII,
// the widest glyph otherwise), so a text measured inside is drawn inside.
#include <gtest/gtest.h>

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

// The problems of one document: every text whose box leaves the frame.
std::vector<std::string> texts_past_the_frame(const std::string& svg, size_t& texts) {
    // DejaVu's ascent and descent bound the drawn height of a line.
    constexpr double kAscent = 0.93, kDescent = 0.24;
    std::vector<std::string> problems;
    static const std::regex text_re("<text([^>]*)>([^<]*)</text>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text_re); it != std::sregex_iterator(); ++it) {
        ++texts;
        const std::string tag = (*it)[1];
        const std::string text = unescape((*it)[2]);
        const std::optional<ClassFont> font = class_font(attribute(tag, "class").value_or(""));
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
        double left, right, top, bottom;  // the text's box in the frame
        if (auto transform = attribute(tag, "transform")) {
            // translate(X,Y) rotate(-90): the line runs upwards from (X, Y).
            double tx = 0, ty = 0;
            if (std::sscanf(transform->c_str(), "translate(%lf,%lf) rotate(-90)", &tx, &ty) != 2) {
                problems.push_back("an unexpected transform: " + tag);
                continue;
            }
            top = ty - (shift + w);
            bottom = ty - shift;
            left = tx - kAscent * size;
            right = tx + kDescent * size;
        } else {
            const double x = std::stod(attribute(tag, "x").value_or("0"));
            const double y = std::stod(attribute(tag, "y").value_or("0"));
            left = x + shift;
            right = left + w;
            top = y - kAscent * size;
            bottom = y + kDescent * size;
        }
        if (left < 0 || right > figures::kFrameWidth || top < 0 || bottom > figures::kFrameHeight) {
            char where[96];
            std::snprintf(where, sizeof where, " spans x %.1f..%.1f, y %.1f..%.1f", left, right, top, bottom);
            problems.push_back("\"" + text + "\"" + where);
        }
    }
    return problems;
}

TEST(FigureTextExtents, EveryWorkedFigureKeepsItsTextsInsideTheFrame) {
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
