// qz-gallery: every formula and condition of the built-in descriptor,
// typeset as the capability page shows them, in one PNG.
//
// usage: qz-gallery OUT.png [--width W] [--dark] [KEY...]
//   --width W  the formula column's width in logical pixels (default 760;
//              narrower columns show the line breaking and shrinking)
//   --dark     the dark palette (default light)
//   KEY...     only these capabilities (default: all, in key order)
//
// The capabilities are drawn a screenful at a time (whole capabilities only,
// every screenful laid out from the top of the window), read back from the
// frame buffer and stacked into one image.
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

#include "shell/fonts.h"
#include "shell/theme.h"
#include "data/descriptor.h"
#include "markup/markup.h"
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

// Draws capabilities from `first` on in a window filling the display and
// returns the bottom of each one drawn whole (at least the first is drawn).
std::vector<int> draw_gallery(const Options& o, const ModelDescriptor& d, size_t first, float page_w, float page_h) {
    const Palette& p = palette(o.dark);
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(page_w, page_h));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, col(p.card));
    ImGui::PushStyleColor(ImGuiCol_Text, col(p.text));
    ImGui::PushStyleColor(ImGuiCol_Separator, col(p.border));
    ImGui::Begin("gallery", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoInputs);
    std::vector<int> bottoms;
    for (size_t i = first; i < o.keys.size(); ++i) {
        const CapData& cap = d.caps.at(o.keys[i]);
        ImGui::PushStyleColor(ImGuiCol_Text, col(p.muted));
        ImGui::TextUnformatted(o.keys[i].c_str());
        ImGui::PopStyleColor();
        if (!cap.eq.empty() || cap.math) equation_view(cap, p);
        if (!cap.conditions.empty()) bold_label(p.muted, "Holds when");
        for (size_t c = 0; c < cap.conditions.size(); ++c) {
            const qz::json::Value* markup = nullptr;
            if (c < cap.cond_math.size() && cap.cond_math[c] && !qz::markup::validate_math(*cap.cond_math[c]))
                markup = &*cap.cond_math[c];
            formula_view(p.text, p.accent, markup, cap.conditions[c]);
        }
        ImGui::Separator();
        const float bottom = ImGui::GetCursorScreenPos().y;
        if (bottom > page_h && !bottoms.empty()) break;
        bottoms.push_back(static_cast<int>(std::min(bottom, page_h)));
    }
    ImGui::End();
    ImGui::PopStyleColor(3);
    return bottoms;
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

    // One frame of capabilities from `first` on; the pixels read back when
    // asked for.
    int fb_w = 0, fb_h = 0;
    auto frame = [&](size_t first, std::vector<unsigned char>* pixels) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        SDL_GL_GetDrawableSize(window, &fb_w, &fb_h);
        std::vector<int> bottoms =
            draw_gallery(o, *d, first, static_cast<float>(page_w), static_cast<float>(kSliceHeight));
        ImGui::Render();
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
        return bottoms;
    };

    // Screenfuls: each starts at the top of the window with the next
    // capability; the first frames settle the toolkit's layout.
    frame(0, nullptr);
    std::vector<unsigned char> image, slice;
    const int row_bytes = page_w * 4;
    const int pad = static_cast<int>(padding);
    for (size_t first = 0; first < o.keys.size();) {
        frame(first, nullptr);
        std::vector<int> bottoms = frame(first, &slice);
        if (fb_w < page_w || fb_h < kSliceHeight) {
            std::fprintf(stderr, "qz-gallery: the window is only %d x %d\n", fb_w, fb_h);
            return 1;
        }
        // Rows from the top (the first screenful) or from below the top
        // padding, to the bottom of the last whole capability.
        const int from = first == 0 ? 0 : pad;
        for (int y = from; y < bottoms.back(); ++y) {
            const unsigned char* src = slice.data() + static_cast<size_t>(fb_h - 1 - y) * fb_w * 4;
            image.insert(image.end(), src, src + row_bytes);
        }
        first += bottoms.size();
    }
    image.insert(image.end(), static_cast<size_t>(row_bytes) * pad, 0);
    for (size_t i = 0; i < image.size(); i += 4) {
        if (image[i + 3] == 0) {  // the bottom padding
            const Rgb bg = palette(o.dark).card;
            image[i] = bg.r, image[i + 1] = bg.g, image[i + 2] = bg.b;
        }
        image[i + 3] = 255;
    }
    const int height = static_cast<int>(image.size() / row_bytes);
    const int ok = stbi_write_png(o.out.c_str(), page_w, height, 4, image.data(), row_bytes);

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
