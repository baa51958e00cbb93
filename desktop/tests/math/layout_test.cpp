// Layout of markup with the built-in fonts: text-run measures, box
// combination, row spacing, fractions, scripts, big operators, accents,
// radicals, delimiters and matrices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "math/layout.h"
#include "markup/markup.h"
#include "math/text.h"
#include "math_fonts.h"

namespace qz::desktop {
namespace {

constexpr float kTol = 1e-3f;

json::Value markup_tree(const std::string& text) {
    auto v = json::parse_json_text(text);
    EXPECT_TRUE(v) << text;
    EXPECT_FALSE(v && markup::validate_math(*v)) << text;
    return v ? *v : json::Value();
}

LayoutContext ctx() { return {&testing::math_test_fonts(), 0xff0000ffu, 0xff00ff00u}; }

MathBox lay(const std::string& markup, MathStyle st) { return layout_node(ctx(), markup_tree(markup), st); }

float width_of(const std::string& markup, MathStyle st) { return lay(markup, st).width; }

// The text runs of a box, in drawing order.
std::vector<const GlyphRun*> runs(const MathBox& b) {
    std::vector<const GlyphRun*> out;
    for (const MathItem& it : b.items)
        if (auto* g = std::get_if<GlyphRun>(&it)) out.push_back(g);
    return out;
}

const GlyphRun* run_of(const MathBox& b, std::string_view text) {
    for (const GlyphRun* g : runs(b))
        if (g->text->text == text) return g;
    ADD_FAILURE() << "no run " << text;
    static const GlyphRun none{std::make_shared<LaidText>(), {}};
    return &none;
}

// Where the baseline of a run lies in its box.
float baseline_of(const GlyphRun* g) {
    const ImFont* f = g->text->font;
    return g->pos.y + std::round(f->Ascent) * g->text->size / f->FontSize;
}

template <class T>
std::vector<const T*> items_of(const MathBox& b) {
    std::vector<const T*> out;
    for (const MathItem& it : b.items)
        if (auto* x = std::get_if<T>(&it)) out.push_back(x);
    return out;
}

const MathStyle kDisplay{21, 21, true};
const MathStyle kInline{21, 21, false};
const MathStyle kCondition{15.5f, 15.5f, false};

TEST(MathTextRun, NominalMeasuresByCharacterClass) {
    const MathFonts& fonts = testing::math_test_fonts();
    const float s = 21;
    MathBox e = layout_text_run(fonts, "", "math", s, 0xffffffffu);
    EXPECT_EQ(e.width, 0.0f);
    EXPECT_NEAR(e.height, 0.54f * s, kTol);
    EXPECT_NEAR(e.depth, 0.02f * s, kTol);
    ASSERT_EQ(e.items.size(), 1u);
    EXPECT_NEAR(std::get<GlyphRun>(e.items[0]).pos.y, -0.93f * s, kTol);
    EXPECT_EQ(std::get<GlyphRun>(e.items[0]).pos.x, 0.0f);

    struct Case {
        const char* text;
        float height, depth;
    } cases[] = {
        {"x", 0.54f, 0.02f}, {"y", 0.54f, 0.22f}, {"b", 0.74f, 0.02f}, {"A", 0.74f, 0.02f},
        {"Q", 0.74f, 0.02f}, {"2", 0.74f, 0.02f}, {"Γ", 0.74f, 0.02f}, {"(", 0.74f, 0.22f},
        {"α", 0.54f, 0.02f}, {"β", 0.54f, 0.22f}, {"∑", 0.74f, 0.02f}, {"xy,", 0.54f, 0.22f},
    };
    for (const Case& c : cases) {
        MathBox b = layout_text_run(fonts, c.text, "math-it", s, 0xffffffffu);
        EXPECT_NEAR(b.height, c.height * s, kTol) << c.text;
        EXPECT_NEAR(b.depth, c.depth * s, kTol) << c.text;
        EXPECT_GT(b.width, 0.0f) << c.text;
        EXPECT_FALSE(b.single_italic);
        // The baseline of the glyphs lies on the box's baseline.
        const auto& g = std::get<GlyphRun>(b.items[0]);
        EXPECT_LT(g.pos.y, -0.5f * s) << c.text;
        EXPECT_GT(g.pos.y, -1.2f * s) << c.text;
    }
    // Width scales with the size; a wider text is wider.
    EXPECT_NEAR(layout_text_run(fonts, "x", "math", 42, 0).width, 2 * layout_text_run(fonts, "x", "math", 21, 0).width,
                0.01f);
    EXPECT_GT(layout_text_run(fonts, "xx", "math", 21, 0).width, layout_text_run(fonts, "x", "math", 21, 0).width);
}

TEST(MathTextRun, NodesPickFamilySizeAndColour) {
    struct Case {
        const char* markup;
        float size;
        uint32_t colour;
        bool single_italic;
    } cases[] = {
        {R"m(["i","x"])m", 21, 0xff0000ffu, true},       {R"m(["i","xy"])m", 21, 0xff0000ffu, false},
        {R"m(["i","α"])m", 21, 0xff0000ffu, true},       {R"m(["n","12"])m", 21, 0xff0000ffu, false},
        {R"m(["t","prose"])m", 0.94f * 21, 0xff00ff00u, false}, {R"m(["k","x"])m", 21, 0xff0000ffu, false},
    };
    for (const Case& c : cases) {
        MathBox b = lay(c.markup, kDisplay);
        ASSERT_EQ(b.items.size(), 1u) << c.markup;
        const auto& g = std::get<GlyphRun>(b.items[0]);
        EXPECT_NEAR(g.text->size, c.size, kTol) << c.markup;
        EXPECT_EQ(g.text->colour, c.colour) << c.markup;
        EXPECT_EQ(b.single_italic, c.single_italic) << c.markup;
    }
    EXPECT_EQ(std::get<GlyphRun>(lay(R"m(["i","x"])m", kDisplay).items[0]).text->font,
              font_for(Family::MathIt, 21));
    EXPECT_EQ(std::get<GlyphRun>(lay(R"m(["k","x"])m", kDisplay).items[0]).text->font,
              font_for(Family::MathBf, 21));
    EXPECT_EQ(std::get<GlyphRun>(lay(R"m(["o","="])m", kDisplay).items[0]).text->font, font_for(Family::Math, 21));
    // A space is an empty box of em x size.
    MathBox sp = lay(R"m(["s",-0.2])m", kDisplay);
    EXPECT_TRUE(sp.items.empty());
    EXPECT_NEAR(sp.width, -0.2f * 21, kTol);
    EXPECT_EQ(sp.height, 0.0f);
}

// A combining mark above a letter is drawn as that letter's accent; no glyph
// run keeps a mark that stands for an accent, and the mark adds no advance.
bool has_accent_mark(std::string_view text) {
    for (char32_t c : code_points(text))
        if (c == 0x0302 || c == 0x0303 || c == 0x0304 || c == 0x0305 || c == 0x0307 || c == 0x0308 ||
            c == 0x030A || c == 0x20D1 || c == 0x20D7)
            return true;
    return false;
}

TEST(MathTextRun, CombiningMarksAreAccentsOverTheirLetter) {
    const MathFonts& fonts = testing::math_test_fonts();
    const float s = 21;
    // The letter with a combining macron is the letter under the markup's
    // own bar accent, item for item.
    for (const char* letter : {"S", "d", "x"}) {
        const std::string marked = std::string(R"m(["i",")m") + letter + "\u0304\"]";
        const std::string accent = std::string(R"m(["a","bar",["i",")m") + letter + "\"]]";
        MathBox m = lay(marked, kDisplay), a = lay(accent, kDisplay);
        EXPECT_NEAR(m.width, a.width, kTol) << letter;
        EXPECT_NEAR(m.height, a.height, kTol) << letter;
        auto mr = items_of<Rule>(m), ar = items_of<Rule>(a);
        ASSERT_EQ(mr.size(), 1u) << letter;
        ASSERT_EQ(ar.size(), 1u);
        EXPECT_NEAR(mr[0]->min.x, ar[0]->min.x, kTol) << letter;
        EXPECT_NEAR(mr[0]->max.x, ar[0]->max.x, kTol) << letter;
        EXPECT_NEAR(mr[0]->min.y, ar[0]->min.y, kTol) << letter;
        EXPECT_NEAR(mr[0]->max.y, ar[0]->max.y, kTol) << letter;
        EXPECT_EQ(run_of(m, letter)->text->font, font_for(Family::MathIt, 21));
        // Still one italic letter for the scripts that follow it.
        EXPECT_TRUE(m.single_italic) << letter;
    }

    struct Case {
        const char* text;
        const char* bare;  // the same text without its accent marks
        size_t rules, paths, dots, rings;
    } cases[] = {
        {"c(S, S\u0304)", "c(S, S)", 1, 0, 0, 0},
        {"S = d\u0304 (R + L) + z", "S = d (R + L) + z", 1, 0, 0, 0},
        {"x\u0302", "x", 0, 1, 0, 0},
        {"x\u0303", "x", 0, 1, 0, 0},
        {"x\u0308y\u0307", "xy", 0, 0, 3, 0},  // no x or y with these marks in the fonts
        {"q\u030A", "q", 0, 0, 0, 1},
        {"A\u030A", "\u00C5", 0, 0, 0, 0},  // the font's own letter with its ring
        {"v\u20D7", "v", 0, 2, 0, 0},
        {"x\u0304\u0307", "x", 1, 0, 1, 0},   // stacked: the dot over the bar
        {"\u0304x", "x", 1, 0, 0, 0},         // a mark without base: over nothing
        {"e\u0301", "\u00E9", 0, 0, 0, 0},    // composed to its precomposed letter
        {"q\u0301", "q\u0301", 0, 0, 0, 0},   // no accent for it: the font's mark, no advance
    };
    for (const Case& c : cases) {
        for (const char* family : {"math-it", "math", "prose"}) {
            MathBox b = layout_text_run(fonts, c.text, family, s, 0xffffffffu);
            MathBox bare = layout_text_run(fonts, c.bare, family, s, 0xffffffffu);
            EXPECT_NEAR(b.width, bare.width, 0.01f) << c.text << " " << family;
            EXPECT_EQ(items_of<Rule>(b).size(), c.rules) << c.text;
            EXPECT_EQ(items_of<Path>(b).size(), c.paths) << c.text;
            EXPECT_EQ(items_of<Dot>(b).size(), c.dots) << c.text;
            EXPECT_EQ(items_of<Ring>(b).size(), c.rings) << c.text;
            for (const GlyphRun* g : runs(b)) EXPECT_FALSE(has_accent_mark(g->text->text)) << c.text;
            EXPECT_GE(b.height, bare.height) << c.text;
            EXPECT_NEAR(b.depth, bare.depth, kTol) << c.text;
        }
    }
    // Stacked marks: the second accent sits above the first.
    MathBox st = layout_text_run(fonts, "x\u0304\u0307", "math", s, 0xffffffffu);
    EXPECT_LT(items_of<Dot>(st)[0]->centre.y, items_of<Rule>(st)[0]->min.y);
    // All runs of a marked text share the baseline.
    MathBox eq = layout_text_run(fonts, "ROP = d\u0304 L + z", "prose", s, 0xffffffffu);
    ASSERT_EQ(runs(eq).size(), 3u);
    for (const GlyphRun* g : runs(eq)) EXPECT_NEAR(baseline_of(g), 0.0f, kTol);
    // Extreme sizes lay out without failing.
    for (float size : {1e-30f, 1e30f, 0.0f})
        EXPECT_EQ(items_of<Rule>(layout_text_run(fonts, "S\u0304", "math-it", size, 0)).size(), 1u) << size;
}

// The toolkit's own text (labels, fields, the equation runs) draws a mark
// with no advance of its own and above the ink of a capital or an ascender.
TEST(MathTextRun, ToolkitTextDrawsMarksAboveTheLetter) {
    testing::math_test_fonts();
    for (Family family : {Family::Prose, Family::Bold, Family::Mono, Family::Italic, Family::Math, Family::MathIt}) {
        for (float size : {12.0f, 14.5f, 20.0f, 21.0f}) {
            ImFont* f = font_for(family, size);
            ASSERT_NE(f, nullptr);
            const ImFontGlyph* mark = f->FindGlyphNoFallback(0x0304);
            ASSERT_NE(mark, nullptr);
            EXPECT_EQ(mark->AdvanceX, 0.0f);
            for (ImWchar base : {ImWchar('S'), ImWchar('d'), ImWchar('x')}) {
                const ImFontGlyph* g = f->FindGlyphNoFallback(base);
                ASSERT_NE(g, nullptr);
                const std::string bare(1, static_cast<char>(base));
                const std::string marked = bare + "\u0304";
                EXPECT_EQ(f->CalcTextSizeA(size, FLT_MAX, 0, marked.c_str()).x,
                          f->CalcTextSizeA(size, FLT_MAX, 0, bare.c_str()).x);
                // Above the ink (a gap of at least a pixel's fraction), and
                // over the letter rather than beside it.
                EXPECT_LT(mark->Y1, g->Y0 + 0.01f) << static_cast<char>(base) << " " << size;
                const float left = g->AdvanceX + mark->X0, right = g->AdvanceX + mark->X1;
                EXPECT_GT(right, g->X0) << static_cast<char>(base);
                EXPECT_LT(left, g->X1) << static_cast<char>(base);
            }
        }
    }
}

TEST(MathBoxes, PlaceBoxAndScriptSizes) {
    MathBox target;
    MathBox src;
    src.height = 3;
    src.depth = 2;
    src.width = 9;
    src.items.emplace_back(Rule{{1, 1}, {2, 2}});
    src.items.emplace_back(Dot{{0, 0}, 1});
    place_box(target, std::move(src), 4, -5);
    EXPECT_EQ(target.height, 8.0f);
    EXPECT_EQ(target.depth, 0.0f);
    EXPECT_EQ(target.width, 0.0f);
    ASSERT_EQ(target.items.size(), 2u);
    EXPECT_EQ(std::get<Rule>(target.items[0]).min.x, 5.0f);
    EXPECT_EQ(std::get<Rule>(target.items[0]).max.y, -3.0f);
    EXPECT_EQ(std::get<Dot>(target.items[1]).centre.y, -5.0f);
    // A measure that is not a number leaves the target's.
    MathBox nan_src;
    nan_src.height = std::nanf("");
    place_box(target, std::move(nan_src), 0, 0);
    EXPECT_EQ(target.height, 8.0f);

    const MathStyle top{21, 21, true};
    EXPECT_NEAR(script_size(top), 14.91f, kTol);
    EXPECT_FALSE(script_style(top).display);
    EXPECT_NEAR(script_size(script_style(top)), 10.59f, 0.005f);
    EXPECT_NEAR(script_size(script_style(script_style(top))), 10.5f, kTol);
    EXPECT_NEAR(script_size({10, std::nanf(""), false}), 7.1f, kTol);
}

TEST(MathRow, OperatorPunctuationAndWordSpacing) {
    struct Case {
        const char* children;  // the row's children
        float extra;           // space beyond the children's own widths, in em
        MathStyle style;
    } cases[] = {
        {R"m([["i","a"],["o","−"],["i","b"]])m", 0.44f, kDisplay},
        {R"m([["o","−"],["i","b"]])m", 0, kDisplay},
        {R"m([["r","("],["o","−"],["i","b"]])m", 0, kDisplay},
        {R"m([["i","a"],["p",","],["o","−"],["i","b"]])m", 0.17f, kDisplay},
        {R"m([["i","a"],["o","="],["o","−"],["i","b"]])m", 0.56f, kDisplay},
        {R"m([["s",0.5],["o","+"],["i","b"]])m", 0, kDisplay},
        {R"m([["o","="],["i","b"]])m", 0.56f, kDisplay},
        {R"m([["i","a"],["o","≤="],["i","b"]])m", 0.56f, kDisplay},
        {R"m([["i","a"],["o","-"],["i","b"]])m", 0.56f, kDisplay},  // hyphen-minus is no binary operator
        // at script size (not display, below the base) operator gaps are 0.6 of that
        {R"m([["i","a"],["o","−"],["i","b"]])m", 0.44f * 0.6f, {14.91f, 21, false}},
        {R"m([["i","a"],["o","="],["i","b"]])m", 0.56f * 0.6f, {14.91f, 21, false}},
        {R"m([["i","a"],["o","="],["i","b"]])m", 0.56f, {14.91f, 21, true}},
        {R"m([["i","a"],["p",","],["i","b"]])m", 0.17f, {14.91f, 21, false}},
        // words: upright texts of two or more letters
        {R"m([["_",["i","x"],["n","1"]],["r","bins"]])m", 0.2f, kDisplay},
        {R"m([["_",["i","x"],["n","1"]],["r","bins"]])m", 0.2f, {14.91f, 21, false}},
        {R"m([["r","bins"],["i","x"]])m", 0.2f, kDisplay},
        {R"m([["r",")"],["r","max"],["f",["n","1"],["n","2"]]])m", 0.4f, kDisplay},
        {R"m([["_",["i","x"],["n","1"]],["r","s.t."]])m", 0, kDisplay},
        {R"m([["i","a"],["r","x"]])m", 0, kDisplay},
        {R"m([["r","("],["r","bins"],["r",")"]])m", 0, kDisplay},
        {R"m([["r","für"],["i","x"]])m", 0.2f, kDisplay},
        // children that are not nodes are passed over
        {R"m([["i","a"],null,["o","−"],["i","b"]])m", 0.44f, kDisplay},
        // a big operator keeps a thin space from an ordinary atom on either
        // side, and one from a big operator after it; none from an operator,
        // punctuation, a bracket or a delimited group
        {R"m([["L","min",null,null],["i","f"]])m", 0.17f, kDisplay},
        {R"m([["L","min",["i","x"],null],["_",["i","C"],["r","max"]]])m", 0.17f, kCondition},
        {R"m([["L","min",null,null],["r","#"],["r","bins"]])m", 0.17f, kDisplay},
        {R"m([["i","γ"],["L","∑",["i","s"],null],["i","P"]])m", 0.34f, kDisplay},
        {R"m([["n","2"],["^_",["L","∑",null,null],["i","i"],["i","n"]],["i","x"]])m", 0.34f, kInline},
        {R"m([["L","min",null,null],["L","max",["i","j"],null],["r","("]])m", 0.17f, kDisplay},
        {R"m([["i","a"],["o","="],["L","max",null,null],["d","(",")",["i","x"]]])m", 0.56f, kDisplay},
        {R"m([["p",","],["L","min",null,null],["r","{"],["i","f"],["r","}"]])m", 0.17f, kDisplay},
        {R"m([["r","("],["L","∑",null,null],["s",0.25],["i","x"]])m", 0, kDisplay},
    };
    for (const Case& c : cases) {
        json::Value kids = *json::parse_json_text(c.children);
        float own = 0;
        for (const json::Value& k : kids.items()) own += layout_node(ctx(), k, c.style).width;
        MathBox row = layout_group(ctx(), kids.items(), c.style);
        EXPECT_NEAR(row.width, own + c.extra * c.style.size, kTol) << c.children;
        EXPECT_FALSE(row.single_italic);
    }
    // Height and depth are the largest of the children's; an empty row is empty.
    MathBox r = lay(R"m(["g",[["i","x"],["i","y"],["n","2"]]])m", kDisplay);
    EXPECT_NEAR(r.height, 0.74f * 21, kTol);
    EXPECT_NEAR(r.depth, 0.22f * 21, kTol);
    MathBox e = lay(R"m(["g",[]])m", kDisplay);
    EXPECT_EQ(e.width, 0.0f);
    EXPECT_EQ(e.height, 0.0f);
    EXPECT_EQ(e.depth, 0.0f);
    EXPECT_TRUE(e.items.empty());
}

TEST(MathFraction, DisplayInlineAndRule) {
    const float s = 21;
    MathBox f = lay(R"m(["f",["n","1"],["n","22"]])m", kDisplay);
    const GlyphRun* num = run_of(f, "1");
    const GlyphRun* den = run_of(f, "22");
    EXPECT_EQ(num->text->size, s);
    EXPECT_EQ(den->text->size, s);
    const float half = 0.5f * 0.055f * s, gap = 0.16f * s, axis = 0.3f * s, pad = 0.12f * s;
    EXPECT_NEAR(baseline_of(num), -(axis + half + gap + 0.02f * s), kTol);
    EXPECT_NEAR(baseline_of(den), gap + half - axis + 0.74f * s, kTol);
    const float w2 = width_of(R"m(["n","22"])m", kDisplay);
    EXPECT_NEAR(f.width, 2 * pad + w2, kTol);
    EXPECT_NEAR(num->pos.x, (f.width - width_of(R"m(["n","1"])m", kDisplay)) / 2, kTol);
    auto rules = items_of<Rule>(f);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_NEAR(rules[0]->min.x, 0.06f * s, kTol);
    EXPECT_NEAR(rules[0]->max.x, f.width - 0.06f * s, kTol);
    EXPECT_NEAR(rules[0]->min.y, -axis - half, kTol);
    EXPECT_NEAR(rules[0]->max.y, half - axis, kTol);
    EXPECT_NEAR(f.height, axis + half + gap + 0.02f * s + 0.74f * s, kTol);
    EXPECT_NEAR(f.depth, gap + half - axis + 0.74f * s + 0.02f * s, kTol);

    // Inline: the parts shrink to the script size with 0.1 s gaps.
    MathBox g = lay(R"m(["f",["n","1"],["n","2"]])m", kInline);
    EXPECT_NEAR(run_of(g, "1")->text->size, 14.91f, kTol);
    EXPECT_NEAR(baseline_of(run_of(g, "1")), -(axis + half + 0.1f * s + 0.02f * 14.91f), kTol);
    // A rule thinner than 1 is drawn 1 thick; the integer 0 removes it, 0.0 does not.
    MathBox small = lay(R"m(["f",["n","1"],["n","2"]])m", {10, 10, true});
    auto sr = items_of<Rule>(small);
    ASSERT_EQ(sr.size(), 1u);
    EXPECT_NEAR(sr[0]->max.y - sr[0]->min.y, 1.0f, kTol);
    EXPECT_TRUE(items_of<Rule>(lay(R"m(["f",["n","1"],["n","2"],0])m", kDisplay)).empty());
    EXPECT_EQ(items_of<Rule>(lay(R"m(["f",["n","1"],["n","2"],0.0])m", kDisplay)).size(), 1u);
    EXPECT_EQ(items_of<Rule>(lay(R"m(["f",["n","1"],["n","2"],1])m", kDisplay)).size(), 1u);
}

TEST(MathScripts, PrimesAndScriptPositions) {
    const float s = 21;
    const float wf = width_of(R"m(["i","f"])m", kInline);
    const float wp = layout_text_run(testing::math_test_fonts(), "′", "math", 0.92f * s, 0).width;
    // A prime sits close after an italic letter, like a superscript: right
    // at the advance of s (whose ink stays within it), just clear of the
    // ink of f (which leans 0.147 em past its advance in DejaVu Serif Italic).
    const float ws = width_of(R"m(["i","s"])m", kInline);
    EXPECT_NEAR(run_of(lay(R"m(["^",["i","s"],["r","′"]])m", kInline), "′")->pos.x, ws, kTol);
    MathBox fp = lay(R"m(["^",["i","f"],["r","′"]])m", kInline);
    const float kf = run_of(fp, "′")->pos.x - wf;  // the kern after f
    EXPECT_GT(kf, 0.12f * s);
    EXPECT_LT(kf, 0.22f * s);
    EXPECT_NEAR(run_of(fp, "′")->text->size, 0.92f * s, kTol);
    EXPECT_NEAR(fp.width, wf + kf + wp, kTol);
    EXPECT_FALSE(fp.single_italic);
    // The same as the only child of a superscript row; upright offset for two letters.
    EXPECT_NEAR(width_of(R"m(["^",["i","f"],["g",[["r","′"]]]])m", kInline), fp.width, kTol);
    const float wx1 = width_of(R"m(["i","x1"])m", kInline);
    EXPECT_NEAR(run_of(lay(R"m(["^",["i","x1"],["r","″"]])m", kInline), "″")->pos.x, wx1 + 0.04f * s, kTol);
    // A prime followed by more: the rest is a superscript after the prime (upright offset).
    MathBox fp2 = lay(R"m(["^",["i","f"],["g",[["r","′"],["n","2"]]]])m", kInline);
    const float w2 = width_of(R"m(["n","2"])m", {14.91f, 21, false});
    EXPECT_NEAR(run_of(fp2, "2")->pos.x, wf + kf + wp + 0.02f * s, kTol);
    EXPECT_NEAR(fp2.width, wf + kf + wp + 0.02f * s + w2 + 0.04f * s, kTol);

    // Both scripts on one italic letter.
    const float wx = width_of(R"m(["i","x"])m", kInline);
    MathBox both = lay(R"m(["^_",["i","x"],["i","i"],["n","2"]])m", kInline);
    const GlyphRun* sup = run_of(both, "2");
    const GlyphRun* sub = run_of(both, "i");
    EXPECT_NEAR(sup->pos.x, wx + 0.06f * s, kTol);
    EXPECT_NEAR(sub->pos.x, wx + 0.02f * s, kTol);
    EXPECT_NEAR(sup->text->size, 14.91f, kTol);
    EXPECT_NEAR(baseline_of(sup), -0.42f * s, kTol);
    EXPECT_NEAR(baseline_of(sub), 0.25f * s, kTol);
    const float wsup = width_of(R"m(["n","2"])m", {14.91f, 21, false});
    const float wsub = width_of(R"m(["i","i"])m", {14.91f, 21, false});
    EXPECT_NEAR(both.width, wx + std::max(0.06f * s + wsup, 0.02f * s + wsub) + 0.04f * s, kTol);
    // Superscript first, then subscript.
    auto rs = runs(both);
    ASSERT_EQ(rs.size(), 3u);
    EXPECT_EQ(rs[1]->text->text, "2");

    // A row around the base takes the upright offsets.
    MathBox wrapped = lay(R"m(["^",["g",[["i","x"]]],["n","2"]])m", kInline);
    EXPECT_NEAR(run_of(wrapped, "2")->pos.x, wx + 0.02f * s, kTol);
    // Subscript alone: 0.18 s down; a tall subscript under a deep superscript
    // is pushed down until the scripts are 0.12 s apart.
    EXPECT_NEAR(baseline_of(run_of(lay(R"m(["_",["i","x"],["i","i"]])m", kInline), "i")), 0.18f * s, kTol);
    MathBox tight = lay(R"m(["^_",["i","x"],["i","A"],["i","y"]])m", kInline);
    const float v = baseline_of(run_of(tight, "A")), u = -baseline_of(run_of(tight, "y"));
    const float ss = 14.91f;
    EXPECT_NEAR((v - 0.74f * ss) + (u - 0.22f * ss), 0.12f * s, kTol);
    // Second-level scripts at base 21.
    MathBox deep = lay(R"m(["^",["i","e"],["^",["i","x"],["n","2"]]])m", kDisplay);
    EXPECT_NEAR(run_of(deep, "2")->text->size, 10.5861f, kTol);
}

TEST(MathBigOperator, LimitsBelowOrBeside) {
    const float s = 21;
    const MathFonts& fonts = testing::math_test_fonts();
    // A word operator takes its limit below, centred, even in a condition.
    const float c = 15.5f;
    MathBox mn = lay(R"m(["L","min",["i","x"],null])m", kCondition);
    const float wmin = layout_text_run(fonts, "min", "math", c, 0).width;
    const float wlim = width_of(R"m(["i","x"])m", script_style(kCondition));
    const float big = std::max(wmin, wlim);
    EXPECT_NEAR(run_of(mn, "x")->pos.x, (big - wlim) / 2, kTol);
    EXPECT_NEAR(baseline_of(run_of(mn, "x")), 0.12f * c + 0.02f * c + 0.54f * script_size(kCondition), kTol);
    EXPECT_NEAR(mn.width, big + 0.1f * c, kTol);

    // A sum outside display: limits at the side, the upper one 0.04 s right.
    MathBox side = lay(R"m(["L","∑",["i","i"],["i","n"]])m", kCondition);
    const float wsum = layout_text_run(fonts, "∑", "math", 1.1f * c, 0).width;
    EXPECT_NEAR(run_of(side, "∑")->text->size, 1.1f * c, kTol);
    EXPECT_NEAR(run_of(side, "n")->pos.x, wsum + 0.04f * c, kTol);
    EXPECT_NEAR(run_of(side, "i")->pos.x, wsum, kTol);
    // In display style it takes them below and above.
    MathBox disp = lay(R"m(["L","∑",["i","i"],["i","n"]])m", kDisplay);
    const GlyphRun* sum = run_of(disp, "∑");
    EXPECT_NEAR(sum->text->size, 1.45f * s, kTol);
    EXPECT_LT(baseline_of(run_of(disp, "n")), -0.6f * s);
    EXPECT_GT(baseline_of(run_of(disp, "i")), 0.6f * s);
    // Scripts on a big operator are its limits.
    MathBox scripted = lay(R"m(["^_",["L","∑",null,null],["i","i"],["i","n"]])m", kDisplay);
    EXPECT_NEAR(scripted.width, disp.width, kTol);
    EXPECT_NEAR(scripted.depth, disp.depth, kTol);

    // Without limits: own width + 0.1 s (sum), + 0.12 s (integral); the sum
    // sits centred on the math axis.
    MathBox bare = lay(R"m(["L","∑",null,null])m", kDisplay);
    const float wsum_d = layout_text_run(fonts, "∑", "math", 1.45f * s, 0).width;
    EXPECT_NEAR(bare.width, wsum_d + 0.1f * s, kTol);
    EXPECT_NEAR((bare.height - bare.depth) / 2, 0.3f * s, kTol);
    MathBox integral = lay(R"m(["L","∫",null,null])m", kDisplay);
    const float wint = layout_text_run(fonts, "∫", "math", 1.75f * s, 0).width;
    EXPECT_NEAR(integral.width, wint + 0.12f * s, kTol);
    EXPECT_NEAR(integral.height, 0.3f * s + (0.93f + 0.26f) * 1.75f * s / 2, kTol);
    // An integral's limits are beside it, the lower one 0.18 s further left.
    MathBox lim = lay(R"m(["L","∫",["n","0"],["n","1"]])m", kDisplay);
    EXPECT_NEAR(run_of(lim, "1")->pos.x - run_of(lim, "0")->pos.x, 0.18f * s, kTol);
    EXPECT_NEAR(lay(R"m(["L","∫",null,null])m", kInline).width,
                layout_text_run(fonts, "∫", "math", 1.25f * s, 0).width + 0.12f * s, kTol);
}

TEST(MathAccent, ShapesAndExtent) {
    const float s = 21;
    const float w = std::max(0.05f * s, 1.0f);
    // A bar over one italic letter is shifted right by 0.08 s.
    MathBox x = lay(R"m(["a","bar",["i","x"]])m", kDisplay);
    const float wx = width_of(R"m(["i","x"])m", kDisplay);
    auto bars = items_of<Rule>(x);
    ASSERT_EQ(bars.size(), 1u);
    const float hw = std::clamp(0.45f * wx, 0.18f * s, 2 * s);
    EXPECT_NEAR((bars[0]->min.x + bars[0]->max.x) / 2, 0.5f * wx + 0.08f * s, kTol);
    EXPECT_NEAR(bars[0]->max.x - bars[0]->min.x, 2 * hw, kTol);
    EXPECT_NEAR(bars[0]->max.y, -(0.54f * s + 0.1f * s), kTol);
    EXPECT_NEAR(bars[0]->max.y - bars[0]->min.y, w, kTol);
    EXPECT_NEAR(x.height, 0.54f * s + 0.1f * s + 0.22f * s, kTol);
    EXPECT_NEAR(x.width, wx, kTol);
    // Over two letters it is centred and at least 0.36 s wide.
    MathBox sl = lay(R"m(["a","bar",["i","SL"]])m", kDisplay);
    const float wsl = width_of(R"m(["i","SL"])m", kDisplay);
    auto b2 = items_of<Rule>(sl);
    ASSERT_EQ(b2.size(), 1u);
    EXPECT_NEAR((b2[0]->min.x + b2[0]->max.x) / 2, 0.5f * wsl, kTol);
    EXPECT_GE(b2[0]->max.x - b2[0]->min.x, 0.36f * s - kTol);
    // A very wide body: at most 4 s.
    MathBox wide = lay(R"m(["a","hat",["t","a very wide body of running prose text"]])m", kDisplay);
    auto hat = items_of<Path>(wide);
    ASSERT_EQ(hat.size(), 1u);
    ASSERT_EQ(hat[0]->points.size(), 3u);
    EXPECT_NEAR(hat[0]->points[2].x - hat[0]->points[0].x, 4 * s, kTol);
    // Unknown names draw a wave: 13 points, one period, rising first.
    MathBox wave = lay(R"m(["a","tilde",["i","x"]])m", kDisplay);
    auto wp = items_of<Path>(wave);
    ASSERT_EQ(wp.size(), 1u);
    ASSERT_EQ(wp[0]->points.size(), 13u);
    EXPECT_NEAR(wp[0]->points[0].y, wp[0]->points[12].y, kTol);
    EXPECT_LT(wp[0]->points[3].y, wp[0]->points[0].y);
    EXPECT_GT(wp[0]->points[9].y, wp[0]->points[0].y);
    // The other named accents.
    EXPECT_EQ(items_of<Dot>(lay(R"m(["a","dot",["i","x"]])m", kDisplay)).size(), 1u);
    EXPECT_EQ(items_of<Dot>(lay(R"m(["a","ddot",["i","x"]])m", kDisplay)).size(), 2u);
    EXPECT_EQ(items_of<Ring>(lay(R"m(["a","ring",["i","x"]])m", kDisplay)).size(), 1u);
    EXPECT_EQ(items_of<Path>(lay(R"m(["a","vec",["i","x"]])m", kDisplay)).size(), 2u);
}

TEST(MathRadical, SignAndIndex) {
    const float s = 21;
    MathBox r = lay(R"m(["q",["i","x"]])m", kDisplay);
    const float wx = width_of(R"m(["i","x"])m", kDisplay);
    auto sign = items_of<Path>(r);
    ASSERT_EQ(sign.size(), 1u);
    ASSERT_EQ(sign[0]->points.size(), 5u);
    EXPECT_EQ(sign[0]->points[0].x, 0.0f);
    EXPECT_NEAR(sign[0]->width, std::max(0.06f * s, 1.0f), kTol);
    EXPECT_NEAR(r.width, 0.62f * s + wx + 0.16f * s, kTol);
    EXPECT_NEAR(run_of(r, "x")->pos.x, 0.62f * s + 0.05f * s, kTol);
    const float h = 0.54f * s + 0.16f * s;
    EXPECT_NEAR(r.height, h + std::max(0.06f * s, 1.0f), kTol);
    EXPECT_NEAR(r.depth, 0.02f * s + 0.04f * s, kTol);
    // A wide index moves the whole sign right by its excess.
    MathBox ix = lay(R"m(["q",["i","x"],["t","index"]])m", kDisplay);
    const GlyphRun* index = run_of(ix, "index");
    const float isz = 0.94f * std::max(0.71f * 14.91f, 10.5f);
    EXPECT_NEAR(index->text->size, isz, kTol);
    const float wi = layout_text_run(testing::math_test_fonts(), "index", "prose", isz, 0).width;
    auto sign2 = items_of<Path>(ix);
    ASSERT_EQ(sign2.size(), 1u);
    EXPECT_NEAR(sign2[0]->points[0].x, wi - 0.35f * 0.62f * s, kTol);
    // Items: index, sign, body.
    EXPECT_TRUE(std::holds_alternative<GlyphRun>(ix.items[0]));
    EXPECT_TRUE(std::holds_alternative<Path>(ix.items[1]));
}

TEST(MathDelimiters, GlyphsOrStretchedStrokes) {
    const float s = 21;
    // A plain body keeps glyph parentheses with 0.04 s gaps.
    MathBox px = lay(R"m(["d","(",")",["i","x"]])m", kDisplay);
    EXPECT_TRUE(items_of<Path>(px).empty());
    const float wp = width_of(R"m(["r","("])m", kDisplay);
    EXPECT_NEAR(run_of(px, "x")->pos.x, wp + 0.04f * s, kTol);
    // A display fraction makes them 17-point curves with 0.1 s gaps.
    MathBox pf = lay(R"m(["d","(",")",["f",["n","1"],["n","2"]]])m", kDisplay);
    auto curves = items_of<Path>(pf);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0]->points.size(), 17u);
    EXPECT_NEAR(run_of(pf, "1")->pos.x, 0.45f * s + 0.1f * s + 0.12f * s, kTol);
    // An empty open delimiter leaves 0.05 s.
    MathBox e = lay(R"m(["d","","|",["i","x"]])m", kDisplay);
    EXPECT_NEAR(run_of(e, "x")->pos.x, 0.05f * s + 0.04f * s, kTol);

    // Strokes: never thinner than 1.3; parentheses bulge to 0.25 W / 0.75 W.
    LayoutContext c = ctx();
    MathBox thin = stretchy_delimiter(c, "[", 5, 5, 4);
    EXPECT_NEAR(std::get<Path>(thin.items[0]).width, 1.3f, kTol);
    EXPECT_NEAR(thin.width, 0.45f * 4, kTol);
    EXPECT_EQ(thin.height, 5.0f);
    EXPECT_EQ(thin.depth, 5.0f);
    auto open = paren_curve_points(-10, 10, 8, false);
    ASSERT_EQ(open.size(), 17u);
    EXPECT_NEAR(open[0].x, 0.7f * 8, kTol);
    EXPECT_NEAR(open[8].x, 0.25f * 8, kTol);
    EXPECT_NEAR(open[16].y, 10, kTol);
    EXPECT_NEAR(paren_curve_points(-10, 10, 8, true)[8].x, 0.75f * 8, kTol);
    // Braces: arms at 0.45 W, ends at 0.82 W, the point at 0.08 W.
    MathBox brace = stretchy_delimiter(c, "{", 20, 20, 20);
    const auto& bp = std::get<Path>(brace.items[0]).points;
    ASSERT_EQ(bp.size(), 49u);
    const float w = 9;
    EXPECT_NEAR(bp[0].x, 0.82f * w, kTol);
    EXPECT_NEAR(bp[24].x, 0.08f * w, kTol);
    EXPECT_NEAR(bp[12].x, 0.45f * w, kTol);
    EXPECT_NEAR(std::get<Path>(stretchy_delimiter(c, "}", 20, 20, 20).items[0]).points[24].x, 0.92f * w, kTol);
    // Each stretchable text draws strokes; two paths for the double bar.
    for (const char* t : {"(", ")", "[", "]", "{", "}", "|", "⌈", "⌉", "⌊", "⌋", "⟨", "⟩"})
        EXPECT_EQ(items_of<Path>(stretchy_delimiter(c, t, 20, 10, 20)).size(), 1u) << t;
    EXPECT_EQ(items_of<Path>(stretchy_delimiter(c, "‖", 20, 10, 20)).size(), 2u);
    // Anything else is its glyph.
    MathBox slash = stretchy_delimiter(c, "/", 40, 40, 20);
    EXPECT_TRUE(items_of<Path>(slash).empty());
    EXPECT_EQ(runs(slash).size(), 1u);
}

TEST(MathMatrix, RowsColumnsAndBrackets) {
    const float s = 21;
    // A 2 x 1 matrix of short cells: rows 14.7 high and 4.2 deep, 5.88 apart,
    // centred on the math axis; brackets 1.26 beyond the body.
    MathBox m = lay(R"m(["m",[[["i","x"]],[["i","a"]]],"[","]"])m", kDisplay);
    const float total = 2 * (0.7f * s + 0.2f * s) + 0.28f * s;
    const float a = 0.3f * s + 0.5f * total;
    EXPECT_NEAR(baseline_of(run_of(m, "x")), -a + 0.7f * s, kTol);
    EXPECT_NEAR(baseline_of(run_of(m, "a")) - baseline_of(run_of(m, "x")), 0.2f * s + 0.28f * s + 0.7f * s, kTol);
    auto br = items_of<Path>(m);
    ASSERT_EQ(br.size(), 2u);
    EXPECT_NEAR(br[0]->points[0].y, -(a + 0.06f * s), kTol);
    EXPECT_NEAR(br[0]->points[2].y, total - a + 0.06f * s, kTol);
    EXPECT_NEAR(m.height, a + 0.06f * s, kTol);
    EXPECT_NEAR(m.depth, total - a + 0.06f * s, kTol);
    const float cw = std::max(width_of(R"m(["i","x"])m", kInline), width_of(R"m(["i","a"])m", kInline));
    EXPECT_NEAR(m.width, 0.45f * s + 0.18f * s + cw + 0.18f * s + 0.45f * s, kTol);
    // Cells are set at the size, never in display style.
    MathBox frac = lay(R"m(["m",[[["f",["n","1"],["n","2"]]]],"(",")"])m", kDisplay);
    EXPECT_NEAR(run_of(frac, "1")->text->size, 14.91f, kTol);

    // "rl": flush right, 1 s, flush left, no gap, flush right; no delimiters:
    // the body alone.
    MathBox rl = lay(R"m(["m",[[["i","a"],["o","="],["i","b"]],[["i","aaa"],["o","="],["i","bbb"]]],"","","rl"])m",
                     kInline);
    const float wa = width_of(R"m(["i","a"])m", kInline), waaa = width_of(R"m(["i","aaa"])m", kInline);
    const float weq = width_of(R"m(["o","="])m", kInline), wbbb = width_of(R"m(["i","bbb"])m", kInline);
    EXPECT_NEAR(run_of(rl, "a")->pos.x, waaa - wa, kTol);
    EXPECT_NEAR(runs(rl)[1]->pos.x, waaa + s, kTol);
    const float wb = width_of(R"m(["i","b"])m", kInline);
    EXPECT_NEAR(run_of(rl, "b")->pos.x, waaa + s + weq + wbbb - wb, kTol);
    EXPECT_NEAR(rl.width, waaa + s + weq + wbbb, kTol);
    EXPECT_TRUE(items_of<Path>(rl).empty());
    // "l" and centred columns; ragged rows leave missing cells empty.
    MathBox l = lay(R"m(["m",[[["i","a"],["i","b"]],[["i","aaa"]]],"","","l"])m", kInline);
    EXPECT_NEAR(run_of(l, "b")->pos.x, waaa + s, kTol);
    EXPECT_NEAR(run_of(l, "a")->pos.x, 0, kTol);
    MathBox c = lay(R"m(["m",[[["i","a"],["i","b"]],[["i","aaa"]]],"",""])m", kInline);
    EXPECT_NEAR(run_of(c, "a")->pos.x, (waaa - wa) / 2, kTol);
    EXPECT_NEAR(run_of(c, "b")->pos.x, waaa + 0.8f * s, kTol);
    // A delimiter that does not stretch stays a glyph; an empty one takes no room.
    MathBox slash = lay(R"m(["m",[[["i","x"]]],"","/"])m", kInline);
    EXPECT_TRUE(items_of<Path>(slash).empty());
    EXPECT_NEAR(run_of(slash, "x")->pos.x, 0.18f * s, kTol);
    // No rows: the axis height and nothing else.
    MathBox none = lay(R"m(["m",[],"",""])m", kInline);
    EXPECT_EQ(none.width, 0.0f);
    EXPECT_NEAR(none.height, 0.3f * s, kTol);
}

}  // namespace
}  // namespace qz::desktop
