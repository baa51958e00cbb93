// Font installation: the seven embedded DejaVu faces merged into families and
// baked at the sizes of the text styles and the views.
#include "shell/fonts.h"

#include <imgui.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "embedded.h"
#include "text/dropped.h"
#include "text/marks.h"
#include "text/trim.h"

namespace qz::desktop {

namespace {

// Glyph ranges. Text faces (the bold family): Latin with Latin-1 and
// Extended-A, Greek, general punctuation, the raised T of a transpose,
// super- and subscripts and the minus sign (a figure's title writes x², gᵀ
// and −Q⁻¹), arrows and the sun and moon of the theme button. Full faces
// (the body, small, monospace and math families) have those and also
// letter-like symbols, every mathematical operator, floor and ceiling,
// geometric shapes and angle brackets: the small face shows methods and
// assumptions with "≤" and raised exponents.
const ImWchar kTextRanges[] = {
    0x0020, 0x017F, 0x0300, 0x036F, 0x0370, 0x03FF, 0x1D40, 0x1D40, 0x2000, 0x206F, 0x2070, 0x209F,
    0x2190, 0x21FF, 0x2212, 0x2212, 0x2600, 0x2600, 0x263E, 0x263E, 0,
};
const ImWchar kFullRanges[] = {
    0x0020, 0x017F, 0x0300, 0x036F, 0x0370, 0x03FF, 0x1D40, 0x1D40, 0x2000, 0x206F, 0x2070, 0x209F, 0x2100, 0x214F,
    0x2190, 0x21FF, 0x2200, 0x22FF, 0x2308, 0x230B, 0x25A0, 0x25FF, 0x2600, 0x2600, 0x263E, 0x263E, 0x27E8, 0x27EF, 0,
};

// The last code point with the White_Space property (the ideographic space).
constexpr char32_t kLastWhiteSpace = 0x3000;

struct Baked {
    float size;
    ImFont* font;
};
std::array<std::vector<Baked>, 7> g_fonts;
std::vector<float> g_scale_stack;

const ImWchar* g_ranges = kFullRanges;
ImFontAtlas* g_atlas = nullptr;

ImFont* add_face(std::string_view data, float size, bool merge) {
    ImFontConfig cfg;
    cfg.FontDataOwnedByAtlas = false;  // the data is the program's own, never freed
    cfg.MergeMode = merge;
    cfg.OversampleH = size < 18.0f ? 2 : 1;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = false;
    return g_atlas->AddFontFromMemoryTTF(const_cast<char*>(data.data()),
                                                      static_cast<int>(data.size()), size, &cfg,
                                                      g_ranges);
}

ImFont* add_family(Family f, float size, const ImWchar* ranges = kFullRanges) {
    g_ranges = ranges;
    using namespace assets;
    ImFont* font = nullptr;
    switch (f) {
        case Family::Prose:
            font = add_face(font_sans(), size, false);
            break;
        case Family::Mono:
            font = add_face(font_mono(), size, false);
            add_face(font_sans(), size, true);
            break;
        case Family::Bold:
            font = add_face(font_sans_bold(), size, false);
            add_face(font_sans(), size, true);
            break;
        case Family::Italic:
            font = add_face(font_sans_oblique(), size, false);
            add_face(font_sans(), size, true);
            break;
        case Family::Math:
            font = add_face(font_serif(), size, false);
            add_face(font_sans(), size, true);
            break;
        case Family::MathIt:
            font = add_face(font_serif_italic(), size, false);
            add_face(font_serif(), size, true);
            add_face(font_sans(), size, true);
            break;
        case Family::MathBf:
            font = add_face(font_serif_bold(), size, false);
            add_face(font_serif(), size, true);
            add_face(font_sans(), size, true);
            break;
    }
    g_fonts[static_cast<int>(f)].push_back({size, font});
    return font;
}

// The toolkit has no mark positioning: it draws a combining mark where the
// font puts it after the letter before it. Sans Mono gives its marks a cell
// of their own; without one they go back over the letter. And the fonts set
// a mark above for a lowercase letter without ascender: over a capital or an
// ascender (S̄, d̄) it would sit inside the letter, so every mark above is
// raised by the distance from the x-height to the ascender and clears
// whatever letter it stands over. (The typesetter draws the common accents
// itself, fitted to each letter.)
void fit_marks(ImFont& font) {
    const ImFontGlyph* x = font.FindGlyphNoFallback('x');
    const ImFontGlyph* d = font.FindGlyphNoFallback('d');
    const float lift = x && d ? std::max(x->Y0 - d->Y0, 0.0f) : 0.0f;
    for (ImFontGlyph& g : font.Glyphs) {
        const auto c = static_cast<UChar32>(g.Codepoint);
        if (!text::is_combining_mark(static_cast<char32_t>(c))) continue;
        g.X0 -= g.AdvanceX;
        g.X1 -= g.AdvanceX;
        g.AdvanceX = 0;
        if (u_getCombiningClass(c) == 230) {
            g.Y0 -= lift;
            g.Y1 -= lift;
        }
    }
}

// Pasted or typed text may hold characters that say nothing
// (text::is_dropped: the format characters and the object replacement
// character): the fonts draw a few of them blank with no width, have visible
// glyphs for others (the soft hyphen), and the ranges leave most out (the
// prepended concatenation marks such as U+0600 among them), which the
// toolkit would draw as "?". Each of them up to the ideographic space gets a
// glyph that draws nothing and takes no width, in every face.
//
// None above it does: a face's lookup tables (a glyph index and an advance
// per code point) reach its highest glyph, and the white space drawn as a
// space already makes that U+3000 in every face. A glyph for the byte-order
// mark U+FEFF or U+FFF9 to U+FFFC would stretch the tables of all 13 faces
// from 12,289 to 65,533 entries for five characters. The text fields never
// take those (text_field drops them as they are typed or pasted), the views
// draw every text without them (text::without_dropped), and the built-in
// documents hold none, so they never reach the fonts.
void draw_dropped_characters_as_nothing(ImFont& font) {
    // The toolkit keeps its tab glyph last and makes it again when the
    // lookup table is built; the glyphs added here go before it.
    if (!font.Glyphs.empty() && font.Glyphs.back().Codepoint == '\t') font.Glyphs.pop_back();
    static const std::vector<ImWchar> kNothing = [] {
        std::vector<ImWchar> v;
        for (char32_t c = 0x80; c <= kLastWhiteSpace; ++c)
            if (text::is_dropped(c)) v.push_back(static_cast<ImWchar>(c));
        return v;
    }();
    for (ImWchar c : kNothing) {
        // The lookup table still indexes the glyphs the atlas built (the
        // glyphs added here come after them).
        if (const ImFontGlyph* own = font.FindGlyphNoFallback(c)) {
            auto* g = const_cast<ImFontGlyph*>(own);
            g->Visible = 0;
            g->AdvanceX = 0.0f;
        } else {
            font.AddGlyph(nullptr, c, 0, 0, 0, 0, 0, 0, 0, 0, 0.0f);
        }
    }
}

// Every white-space character a text field takes is drawn as a space, as
// the question reader reads it: the fonts have no glyph for some (U+0085,
// the ideographic space U+3000), the ranges leave out others (U+1680), and
// the toolkit would draw those as "?"; the line and paragraph separators
// have glyphs of no width. The spaces a face draws blank and with a width
// keep their own widths (the typesetter sets thin spaces). Only the drawing
// changes, never the text. (The toolkit's fields take no control character
// below U+0020.)
void draw_white_space_as_space(ImFont& font) {
    for (char32_t c = 0x80; c <= kLastWhiteSpace; ++c) {
        if (!text::is_white_space(c)) continue;
        const ImFontGlyph* own = font.FindGlyphNoFallback(static_cast<ImWchar>(c));
        if (!own || own->Visible || own->AdvanceX <= 0.0f)
            font.AddRemapChar(static_cast<ImWchar>(c), static_cast<ImWchar>(' '));
    }
}

}  // namespace

void install_fonts() { install_fonts(*ImGui::GetIO().Fonts); }

void install_fonts(ImFontAtlas& atlas) {
    for (auto& v : g_fonts) v.clear();
    g_atlas = &atlas;
    atlas.Clear();
    // The body font first: it is the toolkit's default.
    add_family(Family::Prose, 14.5f);
    add_family(Family::Prose, 13.5f);
    add_family(Family::Prose, 12.0f);
    add_family(Family::Italic, 14.5f);
    add_family(Family::Mono, 14.0f);
    for (float s : {11.5f, 15.0f, 19.0f, 22.0f, 26.0f}) add_family(Family::Bold, s, kTextRanges);
    add_family(Family::Math, 21.0f);
    add_family(Family::MathIt, 21.0f);
    add_family(Family::MathBf, 21.0f);
    for (auto& v : g_fonts)
        std::sort(v.begin(), v.end(), [](const Baked& a, const Baked& b) { return a.size < b.size; });
    atlas.Build();
    for (ImFont* f : atlas.Fonts) {
        fit_marks(*f);
        draw_dropped_characters_as_nothing(*f);
        f->BuildLookupTable();
        // After the lookup table is built again: building it drops the
        // remapping.
        draw_white_space_as_space(*f);
    }
}

ImFont* font_for(Family family, float size) {
    const auto& v = g_fonts[static_cast<int>(family)];
    if (v.empty()) return nullptr;
    for (const Baked& b : v)
        if (b.size >= size - 0.01f) return b.font;
    return v.back().font;
}

void push_font(Family family, float size) {
    ImFont* f = font_for(family, size);
    if (!f) f = ImGui::GetFont();
    ImGui::PushFont(f);
    // Draw at the asked size by scaling the baked one.
    float scale = size / f->FontSize;
    g_scale_stack.push_back(scale);
    ImGui::SetWindowFontScale(scale);
}

void pop_font() {
    ImGui::PopFont();
    if (!g_scale_stack.empty()) g_scale_stack.pop_back();
    ImGui::SetWindowFontScale(g_scale_stack.empty() ? 1.0f : g_scale_stack.back());
}

}  // namespace qz::desktop
