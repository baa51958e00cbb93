// Every capability page of the built-in model, opened the way "--open
// optimization/<key>" opens it (create_app with that start option) and drawn
// frame after frame by the window's own update on a toolkit context without a
// window, until its worker's answer arrives. Each page must show a solved
// answer with rows, its formula typeset from valid markup, and every figure
// with an image whose texture the frame draws. The pages alternate between
// the light and the dark theme.
//
// QZ_PAGE_WALK_BREAK=<key> empties that page's inputs and computes again
// before the walk waits, so that the page shows no answer: the walk must then
// fail on that key.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../math/math_fonts.h"
#include "app/create.h"
#include "app/update.h"
#include "compute/worker.h"
#include "data/catalogue.h"
#include "markup/markup.h"
#include "math/views.h"

namespace qz::desktop {
namespace {

using Clock = std::chrono::steady_clock;

// A toolkit context without a window on the program's fonts, as tall as the
// longest page so that nothing is clipped away, current while it lives.
class WalkContext {
public:
    WalkContext() {
        previous_ = ImGui::GetCurrentContext();
        ctx_ = ImGui::CreateContext(&testing::math_test_atlas());
        ImGui::SetCurrentContext(ctx_);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        io.DisplaySize = ImVec2(1320, 9000);
    }
    ~WalkContext() {
        ImGui::DestroyContext(ctx_);
        ImGui::SetCurrentContext(previous_);
    }
    WalkContext(const WalkContext&) = delete;
    WalkContext& operator=(const WalkContext&) = delete;

private:
    ImGuiContext* ctx_ = nullptr;
    ImGuiContext* previous_ = nullptr;
};

// Stands in for the window's texture upload: the same test for a usable
// image, a fresh handle for each.
struct FakeTextures {
    uintptr_t next = 1;
    std::vector<FigureView> operator()(std::vector<RenderedFigure> figures) {
        std::vector<FigureView> out;
        for (RenderedFigure& f : figures) {
            uintptr_t tex = 0;
            if (f.image && f.image->width > 0 && f.image->height > 0 &&
                f.image->rgba.size() == static_cast<size_t>(f.image->width) * f.image->height * 4)
                tex = next++;
            out.emplace_back(std::move(f), tex);
        }
        return out;
    }
};

// One frame of the window: update, then the draw data; returns the textures
// that the frame's draw commands use.
std::set<uintptr_t> draw_frame(AppState& s, FakeTextures& textures) {
    ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    update(s, FrameKeys{}, std::ref(textures));
    ImGui::Render();
    std::set<uintptr_t> used;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int i = 0; data && i < data->CmdListsCount; ++i)
        for (const ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer)
            used.insert(reinterpret_cast<uintptr_t>(cmd.TextureId));
    return used;
}

// Draws frames until the shown page leaves the busy state (or `wait` has
// passed), three more as the window does after a change, and returns what
// the page lacks; empty when it shows everything.
std::vector<std::string> walk_page(AppState& s, const std::string& key, std::chrono::milliseconds wait) {
    FakeTextures textures;
    const Clock::time_point until = Clock::now() + wait;
    std::set<uintptr_t> used = draw_frame(s, textures);
    for (CapabilityPage* page = capability_page(s); page && page->busy && Clock::now() < until;
         page = capability_page(s)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        used = draw_frame(s, textures);
    }
    for (int i = 0; i < 3; ++i) used = draw_frame(s, textures);

    std::vector<std::string> problems;
    const CapabilityPage* page = capability_page(s);
    if (!page || page->key != key) return {"the page did not open"};
    if (page->busy) problems.push_back("no answer within " + std::to_string(wait.count()) + " ms");
    if (!page->answer) {
        problems.push_back("no answer");
    } else if (!page->answer->solved || page->answer->outcome != "SOLVED") {
        problems.push_back("no answer: " + page->answer->outcome + " " + page->answer->message);
    } else if (page->answer->rows.empty()) {
        problems.push_back("an answer without values");
    }
    if (!page->descriptor || !page->descriptor->math) {
        problems.push_back("no formula markup");
    } else if (std::optional<std::string> bad = markup::validate_math(*page->descriptor->math)) {
        problems.push_back("formula shown as text: " + *bad);
    } else if (auto m = measure_formula(testing::math_test_fonts(), *page->descriptor->math, 21.0f); !m) {
        problems.push_back("formula not typeset: " + m.error());
    }
    if (page->figures.empty()) problems.push_back("no figure");
    for (const FigureView& f : page->figures) {
        if (!f.texture)
            problems.push_back("figure not drawn: " + f.figure.slug);
        else if (!used.count(f.texture))
            problems.push_back("figure not on the page: " + f.figure.slug);
    }
    return problems;
}

std::vector<std::string> model_keys() {
    std::vector<std::string> keys;
    if (const IndexModel* m = find_model(load_index(), "optimization"))
        for (const IndexTopic& t : m->topics)
            for (const auto& cap : t.caps) keys.push_back(cap[0]);
    return keys;
}

std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& s : v) out += (out.empty() ? "" : "; ") + s;
    return out;
}

TEST(PageWalk, EveryCapabilityPageShowsItsAnswerFormulaAndFigures) {
    const std::vector<std::string> keys = model_keys();
    ASSERT_EQ(keys.size(), 72u);
    const char* broken = std::getenv("QZ_PAGE_WALK_BREAK");
    const Clock::time_point start = Clock::now();
    double slowest_ms = 0;
    std::string slowest;
    size_t figures = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string& key = keys[i];
        WalkContext ctx;
        StartOptions options;
        options.open = "optimization/" + key;
        options.theme = i % 2 ? "dark" : "light";
        const Clock::time_point t0 = Clock::now();
        std::unique_ptr<AppState> s = create_app(options);
        ASSERT_TRUE(s);
        if (broken && key == broken) {
            if (CapabilityPage* page = capability_page(*s)) {
                for (InputField& f : page->form.inputs) f.value.clear();
                start_compute(*s);
            }
        }
        const std::vector<std::string> problems = walk_page(*s, key, std::chrono::seconds(60));
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (ms > slowest_ms) {
            slowest_ms = ms;
            slowest = key;
        }
        if (const CapabilityPage* page = capability_page(*s)) figures += page->figures.size();
        EXPECT_TRUE(problems.empty()) << "optimization/" << key << " (" << *options.theme
                                      << "): " << joined(problems);
    }
    const double total_s = std::chrono::duration<double>(Clock::now() - start).count();
    std::cout << "walked " << keys.size() << " pages with " << figures << " figures in " << total_s
              << " s; slowest " << slowest << " " << slowest_ms << " ms\n";
}

// The walk's own checks: a page whose answer never comes and a page whose
// answer is not solved are both reported.
TEST(PageWalk, ReportsPagesWithoutAnAnswer) {
    {
        WalkContext ctx;
        AppState s;
        s.spawn = [](std::function<void()>) { return true; };  // the worker never runs
        open_first_page(s, StartOptions{"optimization/eoq", "light", std::nullopt});
        const std::vector<std::string> problems = walk_page(s, "eoq", std::chrono::milliseconds(50));
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems[0], "no answer within 50 ms");
        EXPECT_NE(std::find(problems.begin(), problems.end(), "no answer"), problems.end()) << joined(problems);
        EXPECT_NE(std::find(problems.begin(), problems.end(), "no figure"), problems.end()) << joined(problems);
    }
    {
        WalkContext ctx;
        AppState s;
        open_first_page(s, StartOptions{"optimization/eoq", "dark", std::nullopt});
        ASSERT_TRUE(capability_page(s));
        // The first compute runs to its end (figures included), so no worker
        // is left running when the test ends.
        ASSERT_EQ(joined(walk_page(s, "eoq", std::chrono::seconds(60))), "");
        for (InputField& f : capability_page(s)->form.inputs) f.value.clear();
        start_compute(s);
        const std::vector<std::string> problems = walk_page(s, "eoq", std::chrono::seconds(60));
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems[0].rfind("no answer: ", 0), 0u) << joined(problems);
    }
    {
        WalkContext ctx;
        AppState s;
        s.spawn = [](std::function<void()>) { return true; };
        open_first_page(s, StartOptions{"optimization/no_such_capability", "light", std::nullopt});
        EXPECT_EQ(joined(walk_page(s, "no_such_capability", std::chrono::milliseconds(10))),
                  "the page did not open");
    }
}

}  // namespace
}  // namespace qz::desktop
