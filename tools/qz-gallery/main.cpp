// qz-gallery: every formula and condition of the built-in descriptor,
// typeset as the capability page shows them, in one PNG.
//
// usage: qz-gallery OUT.png [--width W] [--dark] [KEY...]
//   --width W  the formula column's width in logical pixels (default 760;
//              narrower columns show the line breaking and shrinking)
//   --dark     the dark palette (default light)
//   KEY...     only these capabilities (default: all, in key order)
//
// The page is drawn in a window of the display in slices, read back from the
// frame buffer and stitched into one image.
#include <SDL.h>
#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/fonts.h"
#include "app/theme.h"
#include "data/descriptor.h"
#include "math/markup.h"
#include "math/views.h"

namespace {

using namespace qz::desktop;

constexpr int kSliceHeight = 800;

struct Options {
    std::string out;
    float width = 760;
    bool dark = false;
    std::vector<std::string> keys;
};

int usage() {
    std::fprintf(stderr, "usage: qz-gallery OUT.png [--width W] [--dark] [KEY...]\n");
    return 2;
}

ImVec4 col(Rgb c) { return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f); }

// Draws the gallery in one window whose top lies `offset` above the top of
// the display; returns the height of its content.
float draw_gallery(const Options& o, const ModelDescriptor& d, float offset, float page_width) {
    const Palette& p = palette(o.dark);
    ImGui::SetNextWindowPos(ImVec2(0, -offset));
    ImGui::SetNextWindowSize(ImVec2(page_width, 1.0e6f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, col(p.card));
    ImGui::PushStyleColor(ImGuiCol_Text, col(p.text));
    ImGui::PushStyleColor(ImGuiCol_Separator, col(p.border));
    ImGui::Begin("gallery", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoInputs);
    for (const std::string& key : o.keys) {
        auto it = d.caps.find(key);
        if (it == d.caps.end()) continue;
        const CapData& cap = it->second;
        ImGui::PushStyleColor(ImGuiCol_Text, col(p.muted));
        ImGui::TextUnformatted(key.c_str());
        ImGui::PopStyleColor();
        if (!cap.eq.empty() || cap.math) equation_view(cap, p);
        if (!cap.conditions.empty()) bold_label(p.muted, "Holds when");
        for (size_t i = 0; i < cap.conditions.size(); ++i) {
            const qz::json::Value* markup = nullptr;
            if (i < cap.cond_math.size() && cap.cond_math[i] && !validate_math(*cap.cond_math[i]))
                markup = &*cap.cond_math[i];
            formula_view(p.text, p.accent, markup, cap.conditions[i]);
        }
        ImGui::Separator();
    }
    const float h = ImGui::GetCursorPosY();
    ImGui::End();
    ImGui::PopStyleColor(3);
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--dark") {
            o.dark = true;
        } else if (a == "--width" && i + 1 < argc) {
            o.width = static_cast<float>(std::atof(argv[++i]));
            if (!(o.width >= 40 && o.width <= 4000)) return usage();
        } else if (!a.empty() && a[0] == '-') {
            return usage();
        } else if (o.out.empty()) {
            o.out = a;
        } else {
            o.keys.push_back(a);
        }
    }
    if (o.out.empty()) return usage();
    const ModelDescriptor* d = load_model("optimization");
    if (!d || d->caps.empty()) {
        std::fprintf(stderr, "qz-gallery: the built-in descriptor has no capabilities\n");
        return 1;
    }
    if (o.keys.empty()) {
        for (const auto& [key, cap] : d->caps) o.keys.push_back(key);
        std::sort(o.keys.begin(), o.keys.end());
    }
    for (const std::string& k : o.keys)
        if (!d->caps.count(k)) {
            std::fprintf(stderr, "qz-gallery: no capability %s\n", k.c_str());
            return 2;
        }

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "qz-gallery: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const float padding = 16;
    const int page_w = static_cast<int>(o.width + 2 * padding);
    SDL_Window* window = SDL_CreateWindow("qz-gallery", 0, 0, page_w, kSliceHeight, SDL_WINDOW_OPENGL);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!gl) {
        std::fprintf(stderr, "qz-gallery: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GL_MakeCurrent(window, gl);
    auto atlas = std::make_unique<ImFontAtlas>();
    install_fonts(*atlas);
    ImGui::CreateContext(atlas.get());
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window, gl);
    ImGui_ImplOpenGL3_Init("#version 150");
    apply_theme(o.dark);
    ImGui::GetStyle().WindowPadding = ImVec2(padding, padding);

    // One frame: the gallery at `offset`, read back into `out` when given.
    int fb_w = 0, fb_h = 0;
    auto frame = [&](float offset, std::vector<unsigned char>* pixels) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        const float h = draw_gallery(o, *d, offset, static_cast<float>(page_w));
        ImGui::Render();
        SDL_GL_GetDrawableSize(window, &fb_w, &fb_h);
        glViewport(0, 0, fb_w, fb_h);
        const Rgb bg = palette(o.dark).card;
        glClearColor(bg.r / 255.0f, bg.g / 255.0f, bg.b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        if (pixels) {
            pixels->assign(static_cast<size_t>(fb_w) * fb_h * 4, 0);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, fb_w, fb_h, GL_RGBA, GL_UNSIGNED_BYTE, pixels->data());
        }
        SDL_GL_SwapWindow(window);
        return h;
    };

    // The first frames settle the layout and give the content's height.
    float total = 0;
    for (int i = 0; i < 3; ++i) total = frame(0, nullptr);
    const int height = static_cast<int>(std::ceil(total + padding));
    std::vector<unsigned char> image(static_cast<size_t>(page_w) * height * 4, 0);
    std::vector<unsigned char> slice;
    for (int top = 0; top < height; top += kSliceHeight) {
        frame(static_cast<float>(top), nullptr);
        frame(static_cast<float>(top), &slice);
        const int w = std::min(fb_w, page_w);
        for (int y = 0; y < fb_h && top + y < height; ++y) {
            // Frame-buffer rows run bottom to top.
            const unsigned char* src = slice.data() + static_cast<size_t>(fb_h - 1 - y) * fb_w * 4;
            std::memcpy(image.data() + static_cast<size_t>(top + y) * page_w * 4, src, static_cast<size_t>(w) * 4);
        }
    }
    for (size_t i = 3; i < image.size(); i += 4) image[i] = 255;
    const int ok = stbi_write_png(o.out.c_str(), page_w, height, 4, image.data(), page_w * 4);

    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    if (!ok) {
        std::fprintf(stderr, "qz-gallery: cannot write %s\n", o.out.c_str());
        return 1;
    }
    std::printf("%s: %zu capabilities, %d x %d\n", o.out.c_str(), o.keys.size(), page_w, height);
    return 0;
}
