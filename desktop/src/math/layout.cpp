// Layout of markup trees: text runs, rows, fractions, scripts, big operators,
// accents, radicals, delimiters and matrices.
#include "math/layout.h"

#include <imgui.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "markup/markup.h"
#include "math/text.h"
#include "text/marks.h"

namespace qz::desktop {

namespace {

using text::is_combining_mark;

bool contains(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }

constexpr std::u32string_view kTall = U"bdfhklt()[]{}|/∑∏∫√‖⌊⌋⌈⌉ℓ∂";
// A character in this set makes plain_run give the run the depth 0.22 em instead of 0.02 em.
// Brackets are in both sets because they reach above and below.
constexpr std::u32string_view kDeep = U"gjpqyβγζημξρφχψ()[]{}|/,;∫⌊⌋";
// Operators of one code point from this set get 0.22 em on each side in layout_group, and none in
// prefix position. Other operators, relations among them, get 0.28 em wherever they stand.
constexpr std::u32string_view kBinary = U"+−·×÷±∓∩∪∖∧∨⊕⊗⊙∘∗∙⊔";
constexpr std::u32string_view kIntegrals = U"∫∬∭∮∯";

// An unknown name falls back to the prose family, the same result as for "prose" itself, so a
// misspelt name gives no error.
Family family_of(std::string_view name) {
    if (name == "math") return Family::Math;
    if (name == "math-it") return Family::MathIt;
    if (name == "math-bf") return Family::MathBf;
    if (name == "bold") return Family::Bold;
    if (name == "mono") return Family::Mono;
    return Family::Prose;
}

MathBox empty_box(float width = 0) {
    MathBox b;
    b.width = width;
    return b;
}

// Argument i of a node (0 is the kind), or null when absent.
const json::Value* arg(const json::Value& node, size_t i) {
    const json::Array& a = node.items();
    return i < a.size() ? &a[i] : nullptr;
}

// A text argument; the empty text when absent or not a text.
std::string_view text_arg(const json::Value& node, size_t i) {
    const json::Value* v = arg(node, i);
    const std::string* s = v ? v->if_string() : nullptr;
    return s ? std::string_view(*s) : std::string_view();
}

// A shared null with static lifetime, so that node_arg can return a reference even for an absent
// argument.
const json::Value& null_value() {
    static const json::Value v;
    return v;
}

const json::Value& node_arg(const json::Value& node, size_t i) {
    const json::Value* v = arg(node, i);
    return v ? *v : null_value();
}

// The double and triple primes are single characters here. A text of two separate ′ characters
// does not match.
bool is_prime(std::string_view t) { return t == "′" || t == "″" || t == "‴"; }

// An "r" node whose text is a prime.
const std::string* prime_of(const json::Value& v) {
    const std::string* k = markup::node_kind(v);
    if (!k || *k != "r") return nullptr;
    const std::string* t = v.items().size() > 1 ? v.items()[1].if_string() : nullptr;
    return t && is_prime(*t) ? t : nullptr;
}

bool is_integral(std::string_view t) {
    std::u32string cps = code_points(t);
    return cps.size() == 1 && contains(kIntegrals, cps[0]);
}

constexpr float kThinSpace = 0.17f;  // em

// Previous-atom classes after which a big operator keeps a thin space: an
// ordinary atom, a closing bracket or a delimited group, not a big operator
// (the space after that one already separates them).
bool ordinary_before_operator(std::string_view cls) {
    // "r" can stand in this list because layout_group has already turned the bracket runs into
    // "open" and "close" before it stores the class. "L" is left out so that two operators in a
    // row do not get the space twice.
    static constexpr std::string_view kinds[] = {"i", "k", "n", "f", "q", "a", "^", "_", "^_", "g", "m", "r", "d", "close"};
    return std::find(std::begin(kinds), std::end(kinds), cls) != std::end(kinds);
}

// Kinds after (or before) which a word gets its 0.2 em space.
bool word_neighbour(std::string_view cls) {
    // layout_group tests this list against the previous class and also against the raw kind of the
    // next child. A bracket that follows has the raw kind "r", which is not listed, so "sin("
    // stays tight.
    static constexpr std::string_view kinds[] = {"close", "^_", "^", "_", "a", "d",
                                                 "f",     "g",  "i", "k", "n", "q"};
    return std::find(std::begin(kinds), std::end(kinds), cls) != std::end(kinds);
}

// A big operator ("L"), alone or as the base of scripts that are its limits.
bool is_big_operator(const json::Value& node) {
    const std::string* k = markup::node_kind(node);
    if (!k) return false;
    if (*k == "L") return true;
    if (*k != "^" && *k != "_" && *k != "^_") return false;
    const std::string* base = node.items().size() > 1 ? markup::node_kind(node.items()[1]) : nullptr;
    return base && *base == "L";
}

// Whether a row child is an ordinary atom, which a big operator keeps a thin
// space from ("min f", "γ ∑"): not an operator, punctuation, space, prose,
// delimited group or bracket.
bool ordinary_atom(const json::Value& node) {
    const std::string* k = markup::node_kind(node);
    if (!k) return false;
    // Unlike the list in ordinary_before_operator, this one holds "L". Of two adjacent big
    // operators the first therefore adds one thin space after itself and the second adds none
    // before.
    static constexpr std::string_view kinds[] = {"i", "k", "n", "f", "q", "a", "^", "_", "^_", "g", "m", "L"};
    if (std::find(std::begin(kinds), std::end(kinds), *k) != std::end(kinds)) return true;
    if (*k != "r") return false;
    const std::string_view t = node.items().size() > 1 && node.items()[1].is_string()
                                   ? std::string_view(node.items()[1].str())
                                   : std::string_view();
    // Words and symbols in an "r" node count as ordinary atoms; the round, square and curly
    // brackets and an empty text do not.
    return !t.empty() && t != "(" && t != "[" && t != "{" && t != ")" && t != "]" && t != "}";
}

// How far the ink of the box's last glyph reaches right of its advance, at
// the run's size (an italic letter such as f leans past it); 0 when it does
// not.
float ink_overhang(const MathBox& b) {
    // Searches from the end because rules, paths or dots may follow the last glyph run, as they do
    // after an accent has been drawn.
    for (auto it = b.items.rbegin(); it != b.items.rend(); ++it) {
        const GlyphRun* g = std::get_if<GlyphRun>(&*it);
        if (!g) continue;
        const LaidText& t = *g->text;
        const std::u32string cps = code_points(t.text);
        // The glyph lookup takes an ImWchar, so a code point above U+FFFF is given up rather than
        // cut to another character. The size test keeps the division below from dividing by zero.
        if (!t.font || cps.empty() || cps.back() > 0xffff || t.font->FontSize <= 0) return 0;
        const ImFontGlyph* glyph = t.font->FindGlyphNoFallback(static_cast<ImWchar>(cps.back()));
        if (!glyph) return 0;
        // X1 and AdvanceX are in units of the baked font size. With a font baked at 32 and drawn
        // at 16, X1 = 15 and an advance of 13 give (15 - 13) * 16 / 32 = 1.
        return std::max(0.0f, (glyph->X1 - glyph->AdvanceX) * t.size / t.font->FontSize);
    }
    return 0;
}

MathBox run(const LayoutContext& ctx, std::string_view text, std::string_view family, float size) {
    return layout_text_run(*ctx.fonts, text, family, size, ctx.math_colour);
}

void push_path(MathBox& box, std::vector<MathPoint> pts, float width) {
    box.items.emplace_back(Path{std::move(pts), width});
}

// The accent that a combining mark above stands for, or the empty text for a
// mark that the font's own mark glyph draws.
std::string_view mark_accent(char32_t c) {
    switch (c) {
        case 0x0304:  // macron
        case 0x0305:  // overline
            return "bar";
        case 0x0302:
            return "hat";
        case 0x0303:
            return "tilde";
        case 0x0307:
            return "dot";
        case 0x0308:
            return "ddot";
        case 0x030A:
            return "ring";
        case 0x20D1:  // harpoon above
        case 0x20D7:  // arrow above
            return "vec";
        default:
            return {};
    }
}

// The precomposed character of a cluster (a letter and its marks, e + U+0301
// gives U+00E9), or 0 when Unicode has none.
char32_t precomposed(std::string_view cluster) {
    // Composes the cluster with NFC and accepts the result when a single code point remains. An x
    // with a macron has no composed form, stays two code points and gives 0, as does an ICU error.
    UErrorCode err = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(err);
    if (U_FAILURE(err) || !nfc) return 0;
    const icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(cluster.data(), static_cast<int32_t>(cluster.size())));
    const icu::UnicodeString out = nfc->normalize(u, err);
    if (U_FAILURE(err) || out.countChar32() != 1) return 0;
    return static_cast<char32_t>(out.char32At(0));
}

// The accent items of `name` over the box's body, as the accent node draws
// them: centred on the body (shifted for an italic letter), 0.1 s above its
// nominal height. The box's width and depth stay; its height grows.
void add_accent(MathBox& b, std::string_view name, float s) {
    // Half the accent's width, between 0.18 s and 2 s (written so that a
    // size that is not positive cannot leave the bounds out of order).
    const float hw = std::min(std::max(0.45f * b.width, 0.18f * s), 2.0f * s);
    // The accent's lower edge. It is taken from the current height, so when marked_run calls this
    // once per mark, each later accent lands above the one before.
    const float f = b.height + 0.1f * s;
    // Strokes are never thinner than 1 unit, so that accents stay visible at small sizes.
    const float w = std::max(0.05f * s, 1.0f);
    const float cx = 0.5f * b.width + (b.single_italic ? 0.08f * s : 0.0f);
    if (name == "hat") {
        // The box's origin is on the baseline and y grows downward, so everything above the
        // baseline has a negative y.
        push_path(b, {{cx - hw, -f}, {cx, -(f + 0.16f * s)}, {cx + hw, -f}}, w);
    } else if (name == "bar") {
        b.items.emplace_back(Rule{{cx - hw, -f - w}, {cx + hw, -f}});
    } else if (name == "vec") {
        const float y0 = -(f + 0.08f * s);
        push_path(b, {{cx - hw, y0}, {cx + hw, y0}}, w);
        push_path(b, {{cx + hw - 0.12f * s, y0 - 0.08f * s}, {cx + hw, y0}, {cx + hw - 0.12f * s, y0 + 0.08f * s}}, w);
    } else if (name == "dot") {
        b.items.emplace_back(Dot{{cx, -(f + 0.06f * s)}, 0.055f * s});
    } else if (name == "ddot") {
        b.items.emplace_back(Dot{{cx - 0.12f * s, -(f + 0.06f * s)}, 0.055f * s});
        b.items.emplace_back(Dot{{cx + 0.12f * s, -(f + 0.06f * s)}, 0.055f * s});
    } else if (name == "ring") {
        b.items.emplace_back(Ring{{cx, -(f + 0.09f * s)}, 0.08f * s, 0.8f * w});
    } else {
        // The branch for "tilde" and also for any name not matched above: one period of a sine
        // wave through 13 points, rising first and then dipping.
        std::vector<MathPoint> pts;
        for (int i = 0; i <= 12; ++i) {
            const float t = static_cast<float>(i) / 12.0f;
            pts.push_back({cx - hw + 2 * hw * t,
                           -(f + 0.08f * s) - 0.06f * s * std::sin(2.0f * std::numbers::pi_v<float> * t)});
        }
        push_path(b, std::move(pts), w);
    }
    // The height grows by 0.32 s in all: a body 0.54 s high becomes 0.86 s, and a second accent
    // then starts at 0.96 s.
    b.height = std::max(b.height, f + 0.22f * s);
    // The accented box no longer counts as a bare italic letter. layout_node sets the flag again
    // when an "i" node holds one letter with its marks.
    b.single_italic = false;
}

// A run without combining marks that stand for accents: one glyph run.
MathBox plain_run(const MathFonts& fonts, std::string_view text, const std::u32string& cps, Family family,
                  float size, uint32_t colour) {
    // cps must be the code points of text. The text itself is drawn and measured, while cps
    // decides the nominal height and depth.
    MathBox box;
    auto laid = std::make_shared<LaidText>();
    laid->text = std::string(text);
    laid->size = size;
    laid->colour = colour;
    laid->font = fonts.font ? fonts.font(family, size) : nullptr;
    // The fallback when there is no font or the text is empty or starts with a newline. Otherwise
    // the font's own ascent is used: 29.6 in a font baked at 32 and drawn at 16 gives 30 * 16 / 32
    // = 15.
    float ascent = 0.93f * size;
    if (laid->font && !text.empty() && text[0] != '\n') {
        const ImFont* f = laid->font;
        // The toolkit places glyphs with the baseline at the rounded ascent
        // of the baked font, scaled to the drawn size.
        ascent = std::round(f->Ascent) * size / f->FontSize;
    }
    if (laid->font && !text.empty())
        box.width = laid->font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
    // Height and depth are nominal values chosen by character, not measured ink. One tall or deep
    // character decides for the whole run: "x" is 0.54 em high, "xb" 0.74 em, and "xy" is 0.22 em
    // deep.
    bool tall = false, deep = false;
    for (char32_t c : cps) {
        if (contains(kTall, c) || (c >= U'0' && c <= U'9') || u_isUUppercase(static_cast<UChar32>(c)))
            tall = true;
        if (contains(kDeep, c)) deep = true;
    }
    box.height = (tall ? 0.74f : 0.54f) * size;
    box.depth = (deep ? 0.22f : 0.02f) * size;
    // A glyph run is positioned by its top left corner, so moving it up by the ascent puts the
    // text's baseline at y = 0 of the box.
    box.items.emplace_back(GlyphRun{std::move(laid), {0.0f, -ascent}});
    return box;
}

// A run whose text holds combining marks. A letter with marks that has a
// precomposed character in the font is drawn as that character. Otherwise,
// when a mark stands for an accent, the letter is a run of its own with its
// accents drawn over it, stacked in the marks' order; marks without an
// accent stay with their letter for the font to draw. The text between such
// letters goes as plain runs.
MathBox marked_run(const MathFonts& fonts, std::string_view text, Family family, float size, uint32_t colour) {
    const std::u32string cps = code_points(text);
    // Byte offset of every code point, and of the end.
    std::vector<size_t> at;
    // The offsets must match cps index for index, since clusters are found in cps but cut out of
    // the UTF-8 text. One extra entry holds the end.
    at.reserve(cps.size() + 1);
    {
        const auto* s = reinterpret_cast<const uint8_t*>(text.data());
        const int32_t n = static_cast<int32_t>(text.size());
        for (int32_t i = 0; i < n;) {
            at.push_back(static_cast<size_t>(i));
            UChar32 c;
            // U8_NEXT advances i even over a malformed sequence, so the loop ends on any input;
            // the decoded character itself is not used.
            U8_NEXT(s, i, n, c);
        }
        // The end offset lets at[end] and at[k + 1] be read for the last character without a
        // special case.
        at.push_back(text.size());
    }
    const ImFont* font = fonts.font ? fonts.font(family, size) : nullptr;
    MathBox out;
    float x = 0;
    std::string pending;  // plain text not yet laid out
    std::u32string pending_cps;
    // The width is read before the box is moved from. Each part lands on the shared baseline at
    // the pen position x, which then advances.
    auto put = [&](MathBox b) {
        const float w = b.width;
        place_box(out, std::move(b), x, 0);
        x += w;
    };
    // Lays out the collected plain text as one run. With nothing pending it does nothing, so two
    // accented letters in a row leave no empty run between them.
    auto flush = [&] {
        if (pending.empty()) return;
        put(plain_run(fonts, pending, pending_cps, family, size, colour));
        pending.clear();
        pending_cps.clear();
    };
    for (size_t i = 0; i < cps.size();) {
        // A cluster: the character at i and the marks after it (only a mark
        // at the very start of the text has no base).
        size_t end = i + 1;
        while (end < cps.size() && is_combining_mark(cps[end])) ++end;
        const std::string_view cluster = text.substr(at[i], at[end] - at[i]);
        bool accented = false;
        // One mark with an accent of its own is enough to send the whole cluster down the drawn
        // path, unless the font has the composed character.
        for (size_t k = i; k < end; ++k) accented = accented || (is_combining_mark(cps[k]) && !mark_accent(cps[k]).empty());
        if (end > i + 1) {
            // The composed character is preferred because the font's own design is better placed
            // than a drawn accent. For e + U+0301 without a glyph for U+00E9, the cluster stays
            // plain text, since mark_accent has no entry for U+0301.
            const char32_t one = precomposed(cluster);
            if (one && font && one <= 0xFFFF && font->FindGlyphNoFallback(static_cast<ImWchar>(one))) {
                icu::UnicodeString u(static_cast<UChar32>(one));
                // toUTF8String appends to the string, so the composed character joins the plain
                // text already waiting, and pending_cps must grow along with it.
                u.toUTF8String(pending);
                pending_cps.push_back(one);
                i = end;
                continue;
            }
        }
        if (!accented) {
            pending.append(cluster);
            pending_cps.append(cps, i, end - i);
            i = end;
            continue;
        }
        // The plain text before this letter must be placed first, or the letter would take its
        // position.
        flush();
        std::string base_text;
        std::u32string base_cps;
        std::vector<std::string_view> accents;
        for (size_t k = i; k < end; ++k) {
            std::string_view name = is_combining_mark(cps[k]) ? mark_accent(cps[k]) : std::string_view();
            if (!name.empty()) {
                accents.push_back(name);
            } else {
                // Marks without an accent stay in the base text, so the font draws them together
                // with the letter.
                base_text.append(text.substr(at[k], at[k + 1] - at[k]));
                base_cps.push_back(cps[k]);
            }
        }
        // When the text starts with an accent mark there is no base character. The run is then
        // empty, and the minimum half width in add_accent still gives the accent a visible size.
        MathBox b = plain_run(fonts, base_text, base_cps, family, size, colour);
        // plain_run does not set this flag. It is needed before the first add_accent, which shifts
        // the accent by 0.08 s to follow the slant and then clears it.
        b.single_italic = family == Family::MathIt;
        for (std::string_view name : accents) add_accent(b, name, size);
        put(std::move(b));
        i = end;
    }
    flush();
    out.width = x;
    out.single_italic = false;
    return out;
}

}  // namespace

MathBox layout_text_run(const MathFonts& fonts, std::string_view text, std::string_view family,
                        float size, uint32_t colour) {
    const Family fam = family_of(family);
    const std::u32string cps = code_points(text);
    // Text without combining marks skips the composition and the byte offset table. An empty text
    // also takes this path.
    if (std::none_of(cps.begin(), cps.end(), is_combining_mark)) return plain_run(fonts, text, cps, fam, size, colour);
    return marked_run(fonts, text, fam, size, colour);
}

// Chooses the layout by the node's kind and recurses through the layout functions below, so the
// recursion is as deep as the tree. A value without a kind and an unknown kind both give an empty
// box, which keeps a malformed part from stopping the rest.
MathBox layout_node(const LayoutContext& ctx, const json::Value& node, MathStyle st) {
    const std::string* kind_p = markup::node_kind(node);
    if (!kind_p) return empty_box();
    const std::string& kind = *kind_p;
    const float s = st.size;
    if (kind == "g") {
        const json::Value* c = arg(node, 1);
        // An empty array with static lifetime, so that a "g" node whose list is absent or not an
        // array is laid out as an empty row.
        static const json::Array none;
        return layout_group(ctx, c && c->is_array() ? c->items() : none, st);
    }
    if (kind == "i") {
        std::string_view t = text_arg(node, 1);
        MathBox b = run(ctx, t, "math-it", s);
        // One letter, with or without combining marks over it.
        const std::u32string cps = code_points(t);
        // Counts the letters without their marks: x + U+0302 gives 1 and sets the flag, "ab" gives
        // 2 and clears it. layout_scripts and add_accent read it to allow for the slant.
        b.single_italic = std::count_if(cps.begin(), cps.end(), [](char32_t c) { return !is_combining_mark(c); }) == 1;
        return b;
    }
    if (kind == "k") return run(ctx, text_arg(node, 1), "math-bf", s);
    if (kind == "n" || kind == "o" || kind == "p" || kind == "r") return run(ctx, text_arg(node, 1), "math", s);
    // Prose is set slightly smaller than the maths around it and in its own colour, which is why
    // it does not go through run().
    if (kind == "t") return layout_text_run(*ctx.fonts, text_arg(node, 1), "prose", 0.94f * s, ctx.prose_colour);
    if (kind == "s") {
        const json::Value* em = arg(node, 1);
        std::optional<double> e = em ? em->as_double() : std::nullopt;
        // A space is a width and no items: 0.5 at size 20 gives 10. A missing argument gives 0,
        // and a negative one moves what follows to the left.
        return empty_box(static_cast<float>(e.value_or(0.0)) * s);
    }
    if (kind == "f") {
        // The rule is drawn unless the third argument is a number whose integer text is zero. An
        // absent argument or one of another type keeps it.
        bool rule = true;
        if (const json::Value* r = arg(node, 3); r && r->is_number()) {
            std::optional<std::string> it = r->integer_text();
            if (it && (*it == "0" || *it == "-0")) rule = false;
        }
        return layout_fraction(ctx, node_arg(node, 1), node_arg(node, 2), rule, st);
    }
    if (kind == "^") return layout_scripts(ctx, node_arg(node, 1), nullptr, arg(node, 2), st);
    if (kind == "_") return layout_scripts(ctx, node_arg(node, 1), arg(node, 2), nullptr, st);
    // In this kind the subscript comes before the superscript, in spite of the order of the signs
    // in its name.
    if (kind == "^_") return layout_scripts(ctx, node_arg(node, 1), arg(node, 2), arg(node, 3), st);
    // An "L" node may carry its limits itself, as arguments 2 and 3. Limits written as scripts
    // around an "L" node arrive through layout_scripts instead.
    if (kind == "L") return layout_big_operator(ctx, text_arg(node, 1), arg(node, 2), arg(node, 3), st);
    if (kind == "a") return layout_accent(ctx, text_arg(node, 1), node_arg(node, 2), st);
    if (kind == "q") return layout_radical(ctx, node_arg(node, 1), arg(node, 2), st);
    if (kind == "d") {
        MathBox body = layout_node(ctx, node_arg(node, 3), st);
        return layout_delimited(ctx, text_arg(node, 1), text_arg(node, 2), s, std::move(body));
    }
    if (kind == "m") {
        const json::Value* al = arg(node, 4);
        std::string_view align = al && al->is_string() ? std::string_view(al->str()) : std::string_view("c");
        return layout_matrix(ctx, node_arg(node, 1), text_arg(node, 2), text_arg(node, 3), align, st);
    }
    return empty_box();
}

MathBox layout_group(const LayoutContext& ctx, const json::Array& children, MathStyle st) {
    const float s = st.size;
    // Operator spacing is full at the base size and shrinks to 0.6 in scripts. At base 20 a binary
    // operator gets 4.4 on each side, and in a script of size 14 it gets 0.22 * 14 * 0.6 = 1.85.
    // The factor 0.99 allows for rounding in the size.
    const bool full = s >= 0.99f * st.base || st.display;
    MathBox row;
    float x = 0;
    std::string prev;  // previous-atom class; empty at the start of the row
    for (size_t i = 0; i < children.size(); ++i) {
        const json::Value& child = children[i];
        const std::string* kind_p = markup::node_kind(child);
        // A child without a kind is passed over and leaves prev as it was, so it does not affect
        // the spacing of its neighbours.
        if (!kind_p) continue;
        const std::string& kind = *kind_p;
        if (kind == "o") {
            std::string_view t = text_arg(child, 1);
            // Where no operand stands to the left, a binary operator is a sign and gets no space.
            // In "a = −b" the equals sign keeps its 0.28 em and the minus sits tight against b.
            const bool prefix = prev.empty() || prev == "open" || prev == "o" || prev == "p" || prev == "s";
            std::u32string cps = code_points(t);
            const bool binary = cps.size() == 1 && contains(kBinary, cps[0]);
            float factor = binary ? (prefix ? 0.0f : 0.22f) : 0.28f;
            float g = factor * s * (full ? 1.0f : 0.6f);
            MathBox r = run(ctx, t, "math", s);
            float w = r.width;
            place_box(row, std::move(r), x + g, 0);
            x += g + w + g;
            prev = "o";
            continue;
        }
        bool word = false;
        std::string_view text;
        if (kind == "r") {
            text = text_arg(child, 1);
            std::u32string cps = code_points(text);
            // A word is two or more alphabetic code points in an "r" node, such as "sin". A single
            // upright letter gets no word space.
            word = cps.size() >= 2 && std::all_of(cps.begin(), cps.end(), [](char32_t c) {
                       return u_isUAlphabetic(static_cast<UChar32>(c));
                   });
        }
        if (word && word_neighbour(prev)) x += 0.2f * s;
        // A big operator keeps a thin space from an ordinary atom before it
        // and after it (after it also from another big operator).
        const bool big = is_big_operator(child);
        if (big && ordinary_before_operator(prev)) x += kThinSpace * s;
        MathBox b = layout_node(ctx, child, st);
        float w = b.width;
        place_box(row, std::move(b), x, 0);
        x += w;
        // Punctuation gets its space on the right side alone, and gets it even at the end of the
        // row.
        if (kind == "p") x += 0.17f * s;
        // The test on i keeps an operator at the end of a row from adding space there.
        if (big && i + 1 < children.size() && ordinary_atom(children[i + 1])) x += kThinSpace * s;
        if (word && i + 1 < children.size()) {
            const std::string* next = markup::node_kind(children[i + 1]);
            if (next && word_neighbour(*next)) x += 0.2f * s;
        }
        // This test comes first so that an operator with limits is stored as "L" and not as "^_".
        // Otherwise the next operator would add a second thin space to the one added after this
        // one.
        if (big)
            prev = "L";
        else if (kind == "r" && (text == "(" || text == "[" || text == "{"))
            prev = "open";
        else if (kind == "r" && (text == ")" || text == "]" || text == "}"))
            prev = "close";
        else
            prev = kind;
    }
    row.width = x;
    // A row does not count as a single italic letter, even if that is all it holds, so scripts and
    // accents on a group get no slant correction.
    row.single_italic = false;
    return row;
}

MathBox layout_fraction(const LayoutContext& ctx, const json::Value& numerator, const json::Value& denominator,
                        bool rule, MathStyle st) {
    const float s = st.size;
    // In display style the parts keep the full size but lose the display flag, so a fraction
    // nested inside takes the script size for its own parts.
    MathStyle part = st.display ? MathStyle{s, st.base, false} : script_style(st);
    MathBox n = layout_node(ctx, numerator, part);
    MathBox d = layout_node(ctx, denominator, part);
    const float pad = 0.12f * s, axis = 0.3f * s;
    const float half = 0.5f * std::max(0.055f * s, 1.0f);
    const float gap = (st.display ? 0.16f : 0.1f) * s;
    const float w = 2 * pad + std::max(n.width, d.width);
    MathBox out;
    // Each part clears the rule by gap. In display style at size 20, axis 6, half 0.55, gap 3.2
    // and a numerator depth of 0.4 give a baseline at -10.15. The offsets are worked out before
    // the boxes are moved from.
    const float nx = (w - n.width) / 2, ny = -(axis + half + gap + n.depth);
    const float dx = (w - d.width) / 2, dy = gap + half - axis + d.height;
    place_box(out, std::move(n), nx, ny);
    place_box(out, std::move(d), dx, dy);
    // The rule is centred on the axis, 0.3 em above the baseline, and extends half the padding
    // past the wider part on both sides.
    if (rule) out.items.emplace_back(Rule{{0.5f * pad, -axis - half}, {w - 0.5f * pad, half - axis}});
    out.width = w;
    return out;
}

MathBox layout_scripts(const LayoutContext& ctx, const json::Value& base, const json::Value* sub,
                       const json::Value* sup, MathStyle st) {
    const float s = st.size;
    // Scripts on a big operator are its limits, so the operator's own layout decides whether they
    // go above and below or to the side.
    if (const std::string* k = markup::node_kind(base); k && *k == "L")
        return layout_big_operator(ctx, text_arg(base, 1), sub, sup, st);
    MathBox b = layout_node(ctx, base, st);
    bool italic = b.single_italic;

    // A prime as (the first element of) the superscript sits next to the base.
    std::string prime;
    // sup may point to this value, so it has to stay alive until the superscript is laid out
    // further down.
    json::Value rest;  // the superscript that remains after a leading prime
    if (sup) {
        if (const std::string* p = prime_of(*sup)) {
            prime = *p;
            sup = nullptr;
        } else if (const std::string* k = markup::node_kind(*sup); k && *k == "g") {
            const json::Value* c = arg(*sup, 1);
            if (c && c->is_array() && !c->items().empty()) {
                if (const std::string* p = prime_of(c->items()[0])) {
                    prime = *p;
                    // For a superscript group of ′ and 2, the prime is taken out and the 2 is
                    // wrapped in a new group that remains the superscript. The elements are
                    // copied, as the tree is const.
                    json::Array others(c->items().begin() + 1, c->items().end());
                    if (others.empty()) {
                        sup = nullptr;
                    } else {
                        rest = markup::wrap_in_group(std::move(others));
                        sup = &rest;
                    }
                }
            }
        }
    }
    if (!prime.empty()) {
        // The prime sits close after its letter, like a superscript: after
        // an italic letter just clear of its ink where it leans past its
        // advance, else 0.04 em after the base.
        MathBox p = run(ctx, prime, "math", 0.92f * s);
        const float px = b.width + (italic ? ink_overhang(b) : 0.04f * s);
        const float pw = p.width;
        place_box(b, std::move(p), px, -0.06f * s);
        // The prime becomes part of the base, so the remaining scripts start to the right of it
        // and need no slant correction.
        b.width = px + pw;
        italic = false;
        if (!sup && !sub) {
            b.single_italic = false;
            return b;
        }
    }
    const MathStyle ss = script_style(st);
    std::optional<MathBox> up, down;
    if (sup) up = layout_node(ctx, *sup, ss);
    if (sub) down = layout_node(ctx, *sub, ss);
    float u = 0, v = 0;
    // The superscript's baseline rises at least 0.42 s, to within 0.3 s of the base's top, and far
    // enough that its bottom stays 0.25 s above the baseline. At size 20 a base 10.8 high and a
    // script 0.28 deep give max(8.4, 4.8, 5.28) = 8.4.
    if (up) u = std::max({0.42f * s, b.height - 0.3f * s, up->depth + 0.25f * s});
    if (down) {
        // The last term keeps the top of a tall subscript from rising more than 0.55 s above the
        // baseline.
        v = std::max({0.18f * s, b.depth + 0.06f * s, down->height - 0.55f * s});
        if (up) {
            v = std::max(v, 0.25f * s);
            // The clear distance between the two scripts; if it is under 0.12 s, the subscript
            // moves down and the superscript stays. At size 20 with v = 5, u = 8.4, a subscript 12
            // high and a superscript 0.28 deep, c is 1.12, so v grows by 1.28 to 6.28.
            const float c = (v - down->height) + (u - up->depth);
            if (c < 0.12f * s) v += 0.12f * s - c;
        }
    }
    // The superscript stands further off an italic letter, whose top leans right. The subscript
    // uses 0.02 s in either case.
    const float j = italic ? 0.06f : 0.02f;
    float extent = 0;
    const float bw = b.width;
    if (up) {
        extent = std::max(extent, j * s + up->width);
        place_box(b, std::move(*up), bw + j * s, -u);
    }
    if (down) {
        extent = std::max(extent, 0.02f * s + down->width);
        place_box(b, std::move(*down), bw + 0.02f * s, v);
    }
    // The scripts stand one above the other, so the wider of them sets the width, not their sum.
    b.width = bw + extent + 0.04f * s;
    b.single_italic = false;
    return b;
}

MathBox layout_big_operator(const LayoutContext& ctx, std::string_view op, const json::Value* under,
                            const json::Value* over, MathStyle st) {
    const float s = st.size;
    const MathStyle ss = script_style(st);
    std::optional<MathBox> lo, hi;
    // A JSON null counts as no limit, the same as an absent argument.
    if (under && !under->is_null()) lo = layout_node(ctx, *under, ss);
    if (over && !over->is_null()) hi = layout_node(ctx, *over, ss);

    // An operator name of two or more characters, such as "lim", is drawn at text size. A single
    // symbol is enlarged and centred on the axis.
    const bool word = code_points(op).size() >= 2;
    const bool integral = !word && is_integral(op);
    MathBox opb;
    if (word) {
        opb = run(ctx, op, "math", s);
    } else {
        const float f = integral ? (st.display ? 1.75f : 1.25f) : (st.display ? 1.45f : 1.1f);
        MathBox r = run(ctx, op, "math", s * f);
        const float hn = (integral ? 0.93f : 0.77f) * s * f;
        const float dn = (integral ? 0.26f : 0.25f) * s * f;
        // Moves the symbol so that its nominal extent is centred 0.3 s above the baseline. For a
        // display sum at size 20, hn = 22.33 and dn = 7.25 give y = 1.54, height 20.79 and depth
        // 8.79, with the middle at -6.
        const float y = -0.3f * s + (hn - dn) / 2;
        const float w = r.width;
        place_box(opb, std::move(r), 0, y);
        opb.width = w;
        opb.height = hn - y;
        opb.depth = dn + y;
    }
    const float ow = opb.width, oh = opb.height, od = opb.depth;
    MathBox out;
    // Words stack their limits in any style, other symbols in display style. Integrals, and
    // symbols in running text, carry them at the right.
    if (word || (!integral && st.display)) {
        float w = ow;
        if (lo) w = std::max(w, lo->width);
        if (hi) w = std::max(w, hi->width);
        place_box(out, std::move(opb), (w - ow) / 2, 0);
        if (hi) {
            // The upper limit's depth is added so that its bottom edge, not its baseline, clears
            // the operator by 0.12 s. The lower limit uses its height in the same way.
            const float x = (w - hi->width) / 2, y = -(oh + 0.12f * s + hi->depth);
            place_box(out, std::move(*hi), x, y);
        }
        if (lo) {
            const float x = (w - lo->width) / 2, y = 0.12f * s + od + lo->height;
            place_box(out, std::move(*lo), x, y);
        }
        out.width = w + 0.1f * s;
    } else {
        place_box(out, std::move(opb), 0, 0);
        float extent = 0;
        if (hi) {
            extent = std::max(extent, hi->width);
            const float a = integral ? 0.0f : 0.04f * s;
            const float y = -(oh - 0.35f * s + std::min(hi->depth, 0.1f * s));
            place_box(out, std::move(*hi), ow + a, y);
        }
        if (lo) {
            extent = std::max(extent, lo->width);
            // The lower limit of an integral moves left, under the slanted stem, while the upper
            // limit starts at the operator's full advance.
            const float b = integral ? 0.18f * s : 0.0f;
            const float y = od - 0.1f * s + 0.5f * lo->height;
            place_box(out, std::move(*lo), ow - b, y);
        }
        out.width = ow + extent + 0.12f * s;
    }
    out.single_italic = false;
    return out;
}

// The body is laid out first because the accent depends on its width, height and italic flag. A
// name that add_accent does not know is drawn as a tilde.
MathBox layout_accent(const LayoutContext& ctx, std::string_view name, const json::Value& body, MathStyle st) {
    MathBox b = layout_node(ctx, body, st);
    add_accent(b, name, st.size);
    return b;
}

MathBox layout_radical(const LayoutContext& ctx, const json::Value& body, const json::Value* index, MathStyle st) {
    const float s = st.size;
    MathBox b = layout_node(ctx, body, st);
    const float sw = 0.62f * s;
    const float h = b.height + 0.16f * s;
    const float d = b.depth + 0.04f * s;
    MathBox out;
    float k = 0;
    if (index) {
        // The index is two script steps down, each floored at half the base size. At base 20 a
        // radical of size 20 gets 0.71 * 14.2 = 10.08, and one of size 14.2 gets the floor of 10.
        const float isz = std::max(0.71f * std::max(0.71f * s, 0.5f * st.base), 0.5f * st.base);
        MathBox ix = layout_node(ctx, *index, MathStyle{isz, st.base, false});
        // The index may overlap the first 35% of the sign, and only the excess pushes the sign
        // right. At size 20 an index 6 wide gives 6 - 4.34 = 1.66, and one narrower than 4.34
        // gives 0.
        k = std::max(ix.width - 0.35f * sw, 0.0f);
        const float y = -(0.1f * s + 0.15f * h + ix.depth);
        place_box(out, std::move(ix), 0, y);
    }
    const float t = std::max(0.06f * s, 1.0f);
    const float bw = b.width;
    // One stroke draws the small tick, the descent to the body's depth, the rise to the top and
    // the bar over the body. The bar ends 0.05 s past the body, which starts 0.05 s after the
    // sign.
    push_path(out,
              {{k, -0.3f * h}, {k + 0.18f * sw, -0.4f * h}, {k + 0.48f * sw, d}, {k + sw, -h},
               {k + sw + bw + 0.1f * s, -h}},
              t);
    place_box(out, std::move(b), k + sw + 0.05f * s, 0);
    // The stroke is centred on the bar's line, so its thickness is added to keep it inside the
    // reported height.
    out.height = std::max(out.height, h + t);
    out.depth = std::max(out.depth, d);
    out.width = k + sw + bw + 0.16f * s;
    out.single_italic = false;
    return out;
}

// Samples half a sine wave at 17 points from top to bottom. An opening bracket goes from 0.7 w at
// its ends to 0.25 w in the middle, a closing one from 0.3 w to 0.75 w.
std::vector<MathPoint> paren_curve_points(float top, float bottom, float w, bool closing) {
    std::vector<MathPoint> pts;
    pts.reserve(17);
    for (int i = 0; i <= 16; ++i) {
        const float u = static_cast<float>(i) / 16.0f;
        const float bulge = 0.45f * w * std::sin(std::numbers::pi_v<float> * u);
        pts.push_back({closing ? 0.3f * w + bulge : 0.7f * w - bulge, top + u * (bottom - top)});
    }
    return pts;
}

// Draws a bracket from hh above the baseline to dd below it, with a width fixed by s and not by
// the height. All drawn shapes report exactly hh and dd.
MathBox stretchy_delimiter(const LayoutContext& ctx, std::string_view text, float hh, float dd, float s) {
    const float w = 0.45f * s;
    const float t = std::max(0.075f * s, 1.3f);
    const float top = -hh, bot = dd, ym = (dd - hh) / 2;
    MathBox b;
    auto line = [&](std::initializer_list<MathPoint> pts) { push_path(b, std::vector<MathPoint>(pts), t); };
    if (text == "(" || text == ")") {
        push_path(b, paren_curve_points(top, bot, w, text == ")"), t);
    } else if (text == "[") {
        line({{0.8f * w, top}, {0.35f * w, top}, {0.35f * w, bot}, {0.8f * w, bot}});
    } else if (text == "]") {
        line({{0.2f * w, top}, {0.65f * w, top}, {0.65f * w, bot}, {0.2f * w, bot}});
    } else if (text == "⌈") {
        line({{0.8f * w, top}, {0.35f * w, top}, {0.35f * w, bot}});
    } else if (text == "⌉") {
        line({{0.2f * w, top}, {0.65f * w, top}, {0.65f * w, bot}});
    } else if (text == "⌊") {
        line({{0.35f * w, top}, {0.35f * w, bot}, {0.8f * w, bot}});
    } else if (text == "⌋") {
        line({{0.65f * w, top}, {0.65f * w, bot}, {0.2f * w, bot}});
    } else if (text == "|") {
        line({{0.5f * w, top}, {0.5f * w, bot}});
    } else if (text == "‖") {
        line({{0.35f * w, top}, {0.35f * w, bot}});
        line({{0.65f * w, top}, {0.65f * w, bot}});
    } else if (text == "⟨") {
        line({{0.8f * w, top}, {0.25f * w, ym}, {0.8f * w, bot}});
    } else if (text == "⟩") {
        line({{0.2f * w, top}, {0.75f * w, ym}, {0.2f * w, bot}});
    } else if (text == "{" || text == "}") {
        const float total = hh + dd;
        std::vector<MathPoint> pts;
        pts.reserve(49);
        for (int i = 0; i <= 48; ++i) {
            const float y = -hh + (static_cast<float>(i) / 48.0f) * total;
            // The distance from the middle as a fraction of half the height: 0 at the middle, 1 at
            // both ends. The test on total avoids dividing by zero for a brace without height.
            const float r = total > 0 ? std::min(1.0f, std::fabs(y - ym) / (total / 2)) : 1.0f;
            float c = 0.45f;
            // The brace is straight at 0.45 w except in the outer and middle parts, where q * q *
            // (3 - 2 * q) bends it without a kink. For "{" the ends reach 0.82 w and the tip 0.08
            // w; "}" is the mirror image. Point 24 of 0 to 48 falls on the middle, so the tip is
            // drawn in full.
            if (r > 0.82f) {
                const float q = (r - 0.82f) / 0.18f;
                c = 0.45f + 0.37f * q * q * (3 - 2 * q);
            } else if (r < 0.18f) {
                const float q = (0.18f - r) / 0.18f;
                c = 0.45f - 0.37f * q * q * (3 - 2 * q);
            }
            pts.push_back({w * (text == "{" ? c : 1 - c), y});
        }
        push_path(b, std::move(pts), t);
    } else {
        // Text without a drawn shape, such as "/", comes back as an ordinary run at size s and
        // ignores hh and dd.
        return run(ctx, text, "math", s);
    }
    b.width = w;
    b.height = hh;
    b.depth = dd;
    return b;
}

MathBox layout_delimited(const LayoutContext& ctx, std::string_view open, std::string_view close, float s,
                         MathBox body) {
    const float h = std::max(0.74f * s, body.height);
    const float d = std::max(0.22f * s, body.depth);
    // A line of plain text is at most 0.74 + 0.22 = 0.96 em tall and keeps the font's own
    // brackets. Beyond 1.15 em the brackets are drawn to fit.
    const bool tall = body.height + body.depth > 1.15f * s;
    auto delim = [&](std::string_view t) {
        // An empty delimiter leaves a small space instead of a glyph, so a group may have a
        // bracket on one side alone.
        if (t.empty()) return empty_box(0.05f * s);
        // Drawn delimiters extend 0.08 s past the body at both ends. At size 20 a body 20 high and
        // 9 deep gets a bracket of 21.6 and 10.6.
        if (tall) return stretchy_delimiter(ctx, t, h + 0.08f * s, d + 0.08f * s, s);
        return run(ctx, t, "math", s);
    };
    const float gap = (tall ? 0.1f : 0.04f) * s;
    MathBox out;
    float x = 0;
    MathBox o = delim(open);
    MathBox c = delim(close);
    const float ow = o.width, bw = body.width, cw = c.width;
    place_box(out, std::move(o), x, 0);
    x += ow + gap;
    place_box(out, std::move(body), x, 0);
    x += bw + gap;
    place_box(out, std::move(c), x, 0);
    x += cw;
    out.width = x;
    out.single_italic = false;
    return out;
}

MathBox layout_matrix(const LayoutContext& ctx, const json::Value& rows, std::string_view open,
                      std::string_view close, std::string_view alignment, MathStyle st) {
    const float s = st.size;
    // Cells have the size of the surrounding text but never display style, so fractions and big
    // operators inside take their compact form.
    const MathStyle cell_style{s, st.base, false};
    std::vector<std::vector<MathBox>> cells;
    if (rows.is_array()) {
        for (const json::Value& r : rows.items()) {
            std::vector<MathBox> row;
            if (r.is_array())
                for (const json::Value& c : r.items()) row.push_back(layout_node(ctx, c, cell_style));
            // A row that is not an array is kept as an empty row, so it still takes up its minimum
            // height.
            cells.push_back(std::move(row));
        }
    }
    size_t n = 0;
    // The longest row sets the number of columns; shorter rows leave their last cells blank.
    for (const auto& r : cells) n = std::max(n, r.size());
    std::vector<float> cw(n, 0.0f), rh, rd;
    for (const auto& r : cells) {
        // The minimum height and depth keep rows of low letters, or empty rows, evenly spaced.
        float h = 0.7f * s, d = 0.2f * s;
        for (size_t k = 0; k < r.size(); ++k) {
            cw[k] = std::max(cw[k], r[k].width);
            h = std::max(h, r[k].height);
            d = std::max(d, r[k].depth);
        }
        rh.push_back(h);
        rd.push_back(d);
    }
    const float row_gap = 0.28f * s;
    float total = 0;
    for (size_t r = 0; r < cells.size(); ++r) total += rh[r] + rd[r] + (r > 0 ? row_gap : 0.0f);
    // The top edge, chosen so that the grid's middle lies on the axis. Two minimum rows at size 20
    // give total = 18 + 5.6 + 18 = 41.6 and a = 6 + 20.8 = 26.8, which leaves 14.8 below the
    // baseline.
    const float a = 0.3f * s + 0.5f * total;

    const bool left = alignment == "l", right_left = alignment == "rl";
    std::vector<float> gap(n, 0.0f), col_x(n, 0.0f);
    float x = 0;
    for (size_t k = 0; k < n; ++k) {
        col_x[k] = x;
        if (k + 1 < n) gap[k] = left ? 1.0f * s : right_left ? (k % 2 == 0 ? 1.0f * s : 0.0f) : 0.8f * s;
        x += cw[k] + gap[k];
    }
    MathBox body;
    float y_top = -a;
    for (size_t r = 0; r < cells.size(); ++r) {
        // The cells of a row share this baseline, placed below the row's top edge by its tallest
        // cell.
        const float y = y_top + rh[r];
        for (size_t k = 0; k < cells[r].size(); ++k) {
            MathBox& c = cells[r][k];
            // With "rl" the even columns, counted from 0, are set right and the odd ones left. Any
            // alignment other than "l" and "rl" centres the cells.
            float cx = left ? 0.0f : right_left ? (k % 2 == 0 ? cw[k] - c.width : 0.0f) : (cw[k] - c.width) / 2;
            place_box(body, std::move(c), col_x[k] + cx, y);
        }
        y_top += rh[r] + rd[r] + row_gap;
    }
    body.width = x;
    // The row minimums can exceed what the cells fill, so the box is widened to the whole grid and
    // the delimiters cover it.
    body.height = std::max(body.height, a);
    body.depth = std::max(body.depth, total - a);
    // Without delimiters the grid is returned as it is, with no side padding.
    if (open.empty() && close.empty()) return body;

    MathBox out;
    float ox = 0;
    const float bh = body.height + 0.06f * s, bd = body.depth + 0.06f * s;
    if (!open.empty()) {
        // Matrix delimiters are drawn to size even for one low row, unlike those of
        // layout_delimited, which first checks how tall the body is.
        MathBox o = stretchy_delimiter(ctx, open, bh, bd, s);
        ox = o.width;
        place_box(out, std::move(o), 0, 0);
    }
    // The padding is added whether or not there is a delimiter on that side, so a brace on the
    // left alone still leaves 0.18 s at the right.
    ox += 0.18f * s;
    const float bw = body.width;
    place_box(out, std::move(body), ox, 0);
    ox += bw + 0.18f * s;
    if (!close.empty()) {
        MathBox c = stretchy_delimiter(ctx, close, bh, bd, s);
        const float cw2 = c.width;
        place_box(out, std::move(c), ox, 0);
        ox += cw2;
    }
    out.width = ox;
    out.single_italic = false;
    return out;
}

}  // namespace qz::desktop
