// The typesetter: layout and paint of every formula and condition of the
// built-in descriptor, once per iteration, as a frame of the capability page
// does it for one capability. The figure per iteration divided by the number
// of formulas is what one formula costs a frame.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <vector>

#include "shell/fonts.h"
#include "data/descriptor.h"
#include "math/layout.h"
#include "markup/markup.h"
#include "math/paint.h"

namespace {

using namespace qz::desktop;

// The node is borrowed from the loaded descriptor, which must outlive the list.
struct Formula {
    const qz::json::Value* node;
    float size;
};

// Built on the first call and kept for the life of the process, so the font work is not repeated
// when the library calls a benchmark function again to settle its iteration count.
ImFontAtlas& fonts_atlas() {
    static ImFontAtlas* atlas = [] {
        auto* a = new ImFontAtlas();
        install_fonts(*a);
        return a;
    }();
    return *atlas;
}

// Gives an empty list when the model does not load; the "formulas" counter then shows 0. Entries
// for which validate_math returns something are left out.
std::vector<Formula> descriptor_formulas() {
    std::vector<Formula> out;
    const ModelDescriptor* d = load_model("optimization");
    if (!d) return out;
    for (const auto& [key, cap] : d->caps) {
        if (cap.math && !qz::markup::validate_math(*cap.math)) out.push_back({&*cap.math, 21.0f});
        for (const auto& c : cap.cond_math)
            if (c && !qz::markup::validate_math(*c)) out.push_back({&*c, 15.5f});
    }
    return out;
}

void BM_TypesetDescriptorLayout(benchmark::State& state) {
    // Called only for its effect: the fonts have to be installed before the layout, and outside
    // the timed loop.
    fonts_atlas();
    const std::vector<Formula> formulas = descriptor_formulas();
    const MathFonts fonts;
    const LayoutContext ctx{&fonts, 0xffffffffu, 0xffffffffu};
    for (auto _ : state) {
        for (const Formula& f : formulas) {
            // The 21 unit formulas pass true as the third style value and the 15.5 unit conditions
            // false, so a size moved across 20 changes more than the scale.
            MathBox b = layout_node(ctx, *f.node, MathStyle{f.size, f.size, f.size > 20});
            benchmark::DoNotOptimize(b.width);
        }
    }
    state.counters["formulas"] = static_cast<double>(formulas.size());
}
BENCHMARK(BM_TypesetDescriptorLayout)->Unit(benchmark::kMicrosecond);

void BM_TypesetDescriptorLayoutAndPaint(benchmark::State& state) {
    ImGuiContext* ctx_ui = ImGui::CreateContext(&fonts_atlas());
    ImGuiIO& io = ImGui::GetIO();
    // No settings file is read or written. With no platform backend here, the display size and
    // frame time must be set by hand before NewFrame.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1600, 1000);
    io.DeltaTime = 1.0f / 60.0f;
    const std::vector<Formula> formulas = descriptor_formulas();
    const MathFonts fonts;
    const LayoutContext ctx{&fonts, 0xffffffffu, 0xffffffffu};
    for (auto _ : state) {
        ImGui::NewFrame();
        ImGui::Begin("formulas");
        ImDrawList* dl = ImGui::GetWindowDrawList();
        for (const Formula& f : formulas) {
            MathBox b = layout_node(ctx, *f.node, MathStyle{f.size, f.size, f.size > 20});
            // All formulas land on the same spot, each lowered by its own height. Render only
            // builds the draw lists, so no graphics work is timed.
            paint_formula(*dl, b.items, 0xffffffffu, 10, 10 + b.height);
        }
        ImGui::End();
        ImGui::Render();
    }
    state.counters["formulas"] = static_cast<double>(formulas.size());
    // The context was given a shared atlas and does not own it, so the fonts survive for the next
    // call.
    ImGui::DestroyContext(ctx_ui);
}
BENCHMARK(BM_TypesetDescriptorLayoutAndPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
