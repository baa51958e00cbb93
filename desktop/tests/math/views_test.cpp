// The formula measure, fitting formulas to a column, the views in a frame
// without a window, and every formula and condition of the built-in
// descriptor.
#include <gtest/gtest.h>

#include <imgui.h>

#include <cmath>
#include <set>

#include "math/fit.h"
#include "math/layout.h"
#include "markup/markup.h"
#include "math/paint.h"
#include "math/text.h"
#include "math/views.h"
#include "math_fonts.h"

namespace qz::desktop {
namespace {

json::Value mk(const std::string& text) {
    auto v = json::parse_json_text(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : json::Value();
}

LayoutContext view_ctx() { return {&testing::math_test_fonts(), 0xffffffffu, 0xffffffffu}; }

TEST(MathMeasure, ProblemsAndMeasures) {
    const MathFonts& fonts = testing::math_test_fonts();
    struct Case {
        const char* markup;
        const char* problem;
    } problems[] = {
        {R"m(["g",[]])m", "empty or not finite: 0 x 0+0"},
        {R"m(["s",-1])m", "empty or not finite: -21 x 0+0"},
        {R"m(["s",1e38])m", "empty or not finite: inf x 0+0"},
        {R"m(["s","1"])m", "s: em"},
        {R"m(["g",[["i","x"],7]])m", "not a node: 7"},
        {R"m(["i",""])m", "empty or not finite: 0 x 11.34+0.42"},
    };
    for (const Case& c : problems) {
        auto m = measure_formula(fonts, mk(c.markup), 21);
        ASSERT_FALSE(m) << c.markup;
        EXPECT_EQ(m.error(), c.problem) << c.markup;
    }
    // Without fonts (none installed) text has no width: reported, not a crash.
    const MathFonts no_fonts{[](Family, float) -> ImFont* { return nullptr; }};
    auto bare = measure_formula(no_fonts, mk(R"m(["n","7"])m"), 21);
    ASSERT_FALSE(bare);
    EXPECT_EQ(bare.error(), "empty or not finite: 0 x 15.54+0.42");
    // Sizes that are not positive or not finite are reported, whatever the tree.
    for (float size : {0.0f, -5.0f, std::nanf(""), INFINITY}) {
        auto m = measure_formula(fonts, mk(R"m(["g",[["a","hat",["i","x"]],["q",["n","2"]],
                                             ["m",[[["n","1"]]],"(",")"],["L","∑",["i","i"],null]]])m"), size);
        EXPECT_FALSE(m) << size;
    }
    // A space alone has a width: it measures.
    EXPECT_TRUE(measure_formula(fonts, mk(R"m(["s",1])m"), 21));
    auto n = measure_formula(fonts, mk(R"m(["n","7"])m"), 21);
    ASSERT_TRUE(n) << n.error();
    EXPECT_GT(n->width, 0.0f);
    EXPECT_NEAR(n->height, 0.74f * 21, 1e-3);
    EXPECT_NEAR(n->depth, 0.02f * 21, 1e-3);
    // Display style: a fraction keeps its parts at the size asked.
    auto f = measure_formula(fonts, mk(R"m(["f",["n","1"],["n","2"]])m"), 15.5f);
    ASSERT_TRUE(f);
    EXPECT_NEAR(f->height, 0.3f * 15.5f + 0.5f * std::max(0.055f * 15.5f, 1.0f) + 0.16f * 15.5f +
                               0.02f * 15.5f + 0.74f * 15.5f,
                1e-3);
}

TEST(MathFit, FormulaBreaksOnlyAtWideSpaces) {
    const LayoutContext ctx = view_ctx();
    const MathStyle top{21, 21, true};
    // Pieces: [a], [b, 0.25 em, c], [d]; the 0.25 em space never breaks.
    const json::Value f = mk(R"m(["g",[["s",1.0],["i","aaaa"],["s",1.0],["i","bbbb"],["s",0.25],["i","cccc"],
                                    ["s",2.0],["i","dddd"]]])m");
    const float whole = layout_node(ctx, f, top).width;
    auto one = equation_lines(ctx, f, whole);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], f);
    auto w = [&](const char* m) { return layout_node(ctx, mk(m), top).width; };
    // A leading wide space joins the first piece.
    const float wa = w(R"m(["g",[["s",1.0],["i","aaaa"]]])m");
    const float wbc = w(R"m(["g",[["i","bbbb"],["s",0.25],["i","cccc"]]])m");
    const float wd = w(R"m(["i","dddd"])m");
    // Room for the first two pieces joined by one em, not for the third.
    auto two = equation_lines(ctx, f, wa + 21 + wbc + 1);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(json::write_json(two[0]),
              R"m(["g",[["g",[["s",1.0],["i","aaaa"]]],["s",1.0],["g",[["i","bbbb"],["s",0.25],["i","cccc"]]]]])m");
    EXPECT_EQ(json::write_json(two[1]), R"m(["g",[["g",[["i","dddd"]]]]])m");
    // Too narrow for any two: one piece a line.
    auto three = equation_lines(ctx, f, std::max({wa, wbc, wd}) + 1);
    EXPECT_EQ(three.size(), 3u);
    // A root that is not a row is never split.
    const json::Value frac = mk(R"m(["f",["i","aaaaaaaa"],["i","b"]])m");
    EXPECT_EQ(equation_lines(ctx, frac, 10).size(), 1u);

    // Boxes: a piece wider than the column shrinks, never below 70 %.
    auto boxes = equation_boxes(ctx, f, wa + 21 + wbc + 1);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_LE(boxes[0].width, wa + 21 + wbc + 1);
    auto narrow = equation_boxes(ctx, f, 0.8f * wbc);
    ASSERT_EQ(narrow.size(), 3u);
    EXPECT_NEAR(narrow[1].width, 0.8f * wbc, 0.02f * wbc);  // sizes scale the widths (about)
    auto tiny = equation_boxes(ctx, f, 20);
    for (const MathBox& b : tiny) {
        for (const MathItem& it : b.items)
            if (auto* g = std::get_if<GlyphRun>(&it)) {
                EXPECT_NEAR(g->text->size, 14.7f, 1e-3);
            }
    }
}

TEST(MathFit, ConditionShrinksToThreeQuarters) {
    const LayoutContext ctx = view_ctx();
    const json::Value c = mk(R"m(["g",[["i","x"],["o","≤"],["n","12345"]]])m");
    MathBox full = condition_box(ctx, c, 1000);
    auto size_of = [](const MathBox& b) { return std::get<GlyphRun>(b.items[0]).text->size; };
    EXPECT_EQ(size_of(full), 15.5f);
    MathBox fit = condition_box(ctx, c, 0.9f * full.width);
    EXPECT_NEAR(size_of(fit), 15.5f * 0.9f, 1e-3);
    EXPECT_NEAR(size_of(condition_box(ctx, c, 10)), 11.625f, 1e-3);
}

// One frame of a toolkit context without a window, on the test fonts, with a
// window of the given width whose items sit flush (no spacing or padding).
class HeadlessFrame {
public:
    explicit HeadlessFrame(float width) {
        ctx_ = ImGui::CreateContext(&testing::math_test_atlas());
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(2000, 2000);
        io.DeltaTime = 1.0f / 60.0f;
        ImGuiStyle& st = ImGui::GetStyle();
        st.ItemSpacing = ImVec2(0, 0);
        st.WindowPadding = ImVec2(0, 0);
        st.WindowBorderSize = 0;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(width, 1900));
        ImGui::Begin("formulas", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    }
    ~HeadlessFrame() {
        ImGui::End();
        ImGui::Render();
        ImGui::DestroyContext(ctx_);
    }
    float cursor_y() const { return ImGui::GetCursorPosY(); }
    int vertices() const { return ImGui::GetWindowDrawList()->VtxBuffer.Size; }

private:
    ImGuiContext* ctx_;
};

TEST(MathViews, EquationViewAllocatesEachLine) {
    CapData cap;
    cap.math = mk(R"m(["g",[["i","x"],["o","="],["f",["n","1"],["n","2"]]]])m");
    cap.eq = {{"x = 1/2", 0}};
    HeadlessFrame frame(600);
    const float y0 = frame.cursor_y();
    const int v0 = frame.vertices();
    equation_view(cap, palette(true));
    // One line at 21 with 2 units of room above and below (the toolkit
    // moves the cursor to a whole pixel).
    MathBox box = layout_node(view_ctx(), *cap.math, {21, 21, true});
    EXPECT_NEAR(frame.cursor_y() - y0, box.height + box.depth + 4, 1.0);
    EXPECT_GT(frame.vertices(), v0);

    // Without markup, or with markup that is rejected, the equation runs.
    for (std::optional<json::Value> math : {std::optional<json::Value>(), std::optional(mk(R"m(["s"])m"))}) {
        CapData plain;
        plain.math = math;
        plain.eq = {{"z", 0}, {"2", 1}, {"i", 2}, {" = x", 3}};
        const float y1 = frame.cursor_y();
        const int v1 = frame.vertices();
        equation_view(plain, palette(false));
        EXPECT_NEAR(frame.cursor_y() - y1, 20.0f, 1e-3);
        EXPECT_GT(frame.vertices(), v1);
    }
}

TEST(MathViews, FormulaViewBulletAndCondition) {
    HeadlessFrame frame(400);
    const json::Value c = mk(R"m(["g",[["i","x"],["o","≥"],["n","0"]]])m");
    const int v0 = frame.vertices();
    const float y0 = frame.cursor_y();
    formula_view(Rgb{1, 2, 3}, Rgb{200, 0, 0}, &c, "x >= 0");
    MathBox box = condition_box(view_ctx(), c, 1000);
    EXPECT_GE(frame.cursor_y() - y0, box.height + box.depth + 2 - 1e-3);
    EXPECT_GT(frame.vertices(), v0);
    // Plain text after the bullet.
    const int v1 = frame.vertices();
    formula_view(Rgb{1, 2, 3}, Rgb{200, 0, 0}, nullptr, "x >= 0");
    EXPECT_GT(frame.vertices(), v1);
    bold_label(Rgb{9, 9, 9}, "Holds when");
}

TEST(MathPaint, OneShapePerItemWithTheOrigin) {
    HeadlessFrame frame(400);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    MathBox b;
    b.items.emplace_back(Rule{{0, -2}, {10, 0}});
    b.items.emplace_back(Path{{{0, 0}, {5, 5}, {10, 0}}, 1.5f});
    b.items.emplace_back(Path{{{0, 0}, {5, 5}}, 0.0f});  // no width: nothing
    b.items.emplace_back(Dot{{3, 3}, 2});
    b.items.emplace_back(Ring{{3, 3}, 2, 1});
    b.items.emplace_back(GlyphRun{std::make_shared<LaidText>(LaidText{"", nullptr, 21, 0}), {}});
    const int v0 = dl->VtxBuffer.Size;
    paint_formula(*dl, b.items, IM_COL32(255, 0, 0, 255), 100, 200);
    EXPECT_GT(dl->VtxBuffer.Size, v0);
    // The rule is a rectangle at the origin plus its corners.
    bool found = false;
    for (int i = v0; i < dl->VtxBuffer.Size; ++i)
        if (dl->VtxBuffer[i].pos.x == 110 && dl->VtxBuffer[i].pos.y == 198) found = true;
    EXPECT_TRUE(found);
}

// The built-in descriptor's formulas ("math", size 21) and conditions
// ("cond_math", size 15.5): every one must be accepted and typeset.
TEST(MathDescriptor, EveryFormulaAndConditionTypesets) {
    const ModelDescriptor* d = load_model("optimization");
    ASSERT_NE(d, nullptr);
    ASSERT_FALSE(d->caps.empty());
    const MathFonts& fonts = testing::math_test_fonts();
    size_t formulas = 0, conditions = 0;
    for (const auto& [key, cap] : d->caps) {
        if (cap.math) {
            ++formulas;
            auto m = measure_formula(fonts, *cap.math, 21);
            EXPECT_TRUE(m) << key << ": " << (m ? "" : m.error());
        }
        for (const std::optional<json::Value>& c : cap.cond_math) {
            if (!c) continue;
            ++conditions;
            auto m = measure_formula(fonts, *c, 15.5f);
            EXPECT_TRUE(m) << key << " (condition): " << (m ? "" : m.error());
        }
    }
    EXPECT_GE(formulas, 72u);  // the 72 capabilities of the model carry their formulas as markup
    EXPECT_GT(conditions, 0u);
    std::cout << formulas << " formulas, " << conditions << " conditions\n";
}

// Every character that the descriptor's markup draws as text has a glyph in
// the family that draws it (a missing one would show as the fallback mark).
void collect_texts(const json::Value& node, std::set<std::pair<Family, char32_t>>& out) {
    const std::string* kind = markup::node_kind(node);
    if (!kind) return;
    const json::Array& a = node.items();
    auto add = [&](Family f, const json::Value& v) {
        if (const std::string* t = v.if_string())
            for (char32_t c : code_points(*t)) out.insert({f, c});
    };
    const std::string& k = *kind;
    if (k == "i") add(Family::MathIt, a[1]);
    if (k == "k") add(Family::MathBf, a[1]);
    if (k == "n" || k == "o" || k == "p" || k == "r" || k == "L") add(Family::Math, a[1]);
    if (k == "t") add(Family::Prose, a[1]);
    if (k == "d" || k == "m") {
        for (size_t i : {size_t(1), size_t(2), size_t(3)})
            if (i < a.size() && !(k == "m" && i == 1)) add(Family::Math, a[i]);
    }
    for (size_t i = 1; i < a.size(); ++i) {
        if (a[i].is_array() && !markup::node_kind(a[i])) {
            for (const json::Value& c : a[i].items()) {
                if (c.is_array() && !markup::node_kind(c))
                    for (const json::Value& cell : c.items()) collect_texts(cell, out);
                else
                    collect_texts(c, out);
            }
        } else {
            collect_texts(a[i], out);
        }
    }
}

TEST(MathDescriptor, EveryDrawnCharacterHasAGlyph) {
    const ModelDescriptor* d = load_model("optimization");
    ASSERT_NE(d, nullptr);
    testing::math_test_fonts();
    std::set<std::pair<Family, char32_t>> chars;
    for (const auto& [key, cap] : d->caps) {
        if (cap.math) collect_texts(*cap.math, chars);
        for (const auto& c : cap.cond_math)
            if (c) collect_texts(*c, chars);
    }
    ASSERT_GT(chars.size(), 20u);
    std::string missing;
    for (const auto& [family, c] : chars) {
        const ImFont* f = font_for(family, 21);
        ASSERT_NE(f, nullptr);
        if (!f->FindGlyphNoFallback(static_cast<ImWchar>(c))) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "U+%04X ", static_cast<unsigned>(c));
            missing += buf;
        }
    }
    EXPECT_EQ(missing, "");
}

}  // namespace
}  // namespace qz::desktop
