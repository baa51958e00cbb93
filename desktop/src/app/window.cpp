// SDL2 + OpenGL3 + Dear ImGui shell. Frames are drawn on input, on window
// events and when a worker posts a result; an idle window sleeps in the
// event wait.
#include "app/window.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <stb/stb_image.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/create.h"
#include "shell/fonts.h"
#include "app/update.h"
#include "embedded.h"

namespace qz::desktop {

namespace {

void set_icon(SDL_Window* window) {
    std::string_view png = assets::window_icon_png();
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                              static_cast<int>(png.size()), &w, &h, &n, 4);
    if (!px) return;  // no icon, no message
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(px, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
    stbi_image_free(px);
}

void release_texture(uintptr_t id) {
    GLuint tex = static_cast<GLuint>(id);
    glDeleteTextures(1, &tex);
}

std::vector<FigureView> upload_figure_textures(std::vector<RenderedFigure> figures) {
    std::vector<FigureView> out;
    for (RenderedFigure& f : figures) {
        uintptr_t tex = 0;
        if (f.image && f.image->width > 0 && f.image->height > 0 &&
            f.image->rgba.size() == static_cast<size_t>(f.image->width) * f.image->height * 4) {
            GLuint id = 0;
            glGenTextures(1, &id);
            glBindTexture(GL_TEXTURE_2D, id);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, f.image->width, f.image->height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, f.image->rgba.data());
            tex = id;
            // The texture now holds the pixels; the view needs only the size
            // (a theme switch draws the figure again from its document).
            auto size_only = std::make_shared<FigureImage>();
            size_only->width = f.image->width;
            size_only->height = f.image->height;
            f.image = std::move(size_only);
        }
        out.emplace_back(std::move(f), tex);
    }
    // The workers' pixel buffers were freed into their allocator arenas;
    // give the free pages back to the system.
    if (!out.empty()) malloc_trim(0);
    return out;
}

}  // namespace

int run_window(const StartOptions& options, std::string& error) {
    const auto started = std::chrono::steady_clock::now();
    // The fonts take a while to bake; that work needs no window, so it runs
    // while the window system and the drawing context start.
    auto atlas = std::make_unique<ImFontAtlas>();
    std::thread fonts([&atlas] { install_fonts(*atlas); });
    struct Join {
        std::thread& t;
        ~Join() {
            if (t.joinable()) t.join();
        }
    } join_fonts{fonts};
    const std::string title = window_title();
    const std::string app_id = program_name();
    // The class by which the desktop groups the window (X11 WM_CLASS,
    // Wayland application id).
    setenv("SDL_VIDEO_X11_WMCLASS", app_id.c_str(), 1);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", app_id.c_str(), 1);
    SDL_SetHint(SDL_HINT_APP_NAME, title.c_str());
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    auto has_env = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    const bool x11 = has_env("DISPLAY"), wayland = has_env("WAYLAND_DISPLAY");
    if (!x11 && !wayland) {
        error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return 1;
    }
    // Only the window system that is there is tried.
    if (!wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (!x11) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return 1;
    }
    // Only a desktop window system will do; the library's off-screen and
    // console drivers have no window to show.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::string_view(driver) != "x11" && std::string_view(driver) != "wayland")) {
        error = "no display (neither X11 nor Wayland is available)";
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1320,
                                          860, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = SDL_GetError();
        SDL_Quit();
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 760, 520);
    set_icon(window);
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_GL_MakeCurrent(window, gl);
    SDL_GL_SetSwapInterval(1);

    IMGUI_CHECKVERSION();
    fonts.join();
    ImGui::CreateContext(atlas.get());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing is saved
    io.LogFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window, gl);
    ImGui_ImplOpenGL3_Init("#version 150");
    FigureView::release_texture = release_texture;

    std::unique_ptr<AppState> state = create_app(options);

    // A worker's post wakes the event wait with a user event.
    const Uint32 wake_event = SDL_RegisterEvents(1);
    if (wake_event != static_cast<Uint32>(-1)) {
        state->results.set_wake([wake_event] {
            SDL_Event e{};
            e.type = wake_event;
            SDL_PushEvent(&e);
        });
        // A result posted before the wake was set is drained by this one.
        SDL_Event e{};
        e.type = wake_event;
        SDL_PushEvent(&e);
    }
    // QZ_FRAME_LOG names a file that receives one line per presented frame:
    // milliseconds since the window's start, 1 while a computation runs (else
    // 0), 1 once the page shows an answer (else 0), and the window position
    // of the last pointer motion handled (-1 -1 before any). The window tests
    // measure the frame gaps and the time to the first answer with it, and
    // know that every input sent before a pointer move has been handled once
    // a frame logs that move (events are handled in the order they came).
    std::FILE* frame_log = nullptr;
    int handled_motion_x = -1, handled_motion_y = -1;
    if (const char* path = std::getenv("QZ_FRAME_LOG"); path && *path) frame_log = std::fopen(path, "w");

    bool quit = false;
    int frames_due = 3;  // the first frames lay the window out
    while (!quit) {
        FrameKeys keys;
        auto handle = [&](SDL_Event& ev) {
            switch (ev.type) {
                case SDL_QUIT: quit = true; return;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
                    break;
                case SDL_MOUSEMOTION:
                    handled_motion_x = ev.motion.x;
                    handled_motion_y = ev.motion.y;
                    break;
                case SDL_KEYDOWN: {
                    const SDL_Keycode k = ev.key.keysym.sym;
                    const bool ctrl = (ev.key.keysym.mod & KMOD_CTRL) != 0;
                    const bool enter = k == SDLK_RETURN || k == SDLK_KP_ENTER;
                    // Window keys made with Ctrl never reach the widgets.
                    if (ctrl && k == SDLK_k) {
                        ++keys.ctrl_k;
                        return;
                    }
                    if (ctrl && enter) {
                        ++keys.ctrl_enter;
                        return;
                    }
                    // Tab and Shift+Tab move along the window's keyboard
                    // order, never the toolkit's own; Esc closes About.
                    if (k == SDLK_TAB && !ctrl && (ev.key.keysym.mod & KMOD_ALT) == 0) {
                        keys.tab += (ev.key.keysym.mod & KMOD_SHIFT) != 0 ? -1 : 1;
                        return;
                    }
                    if (k == SDLK_ESCAPE && state->about_open) {
                        ++keys.escape;
                        return;
                    }
                    if (enter && !ev.key.repeat) ++keys.enter_first;
                    break;
                }
                default: break;
            }
            ImGui_ImplSDL2_ProcessEvent(&ev);
            // The modifiers as they were when this key event happened (the
            // library's current state may already include later releases).
            if (ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP) {
                const Uint16 mod = ev.key.keysym.mod;
                io.KeyCtrl = (mod & KMOD_CTRL) != 0;
                io.KeyShift = (mod & KMOD_SHIFT) != 0;
                io.KeyAlt = (mod & KMOD_ALT) != 0;
                io.KeySuper = (mod & KMOD_GUI) != 0;
            }
        };
        SDL_Event ev;
        bool had_event = false;
        bool key_pressed = false;
        const CapabilityPage* shown = capability_page(*state);
        const bool busy = shown && shown->busy;
        if (frames_due == 0) {
            // Idle: sleep until something happens (a blinking text cursor
            // wakes twice a second; the busy spinner about 60 times).
            const int timeout = busy ? 16 : io.WantTextInput ? 530 : -1;
            int got = timeout < 0 ? SDL_WaitEvent(&ev) : SDL_WaitEventTimeout(&ev, timeout);
            if (got) {
                if (ev.type == SDL_KEYDOWN) key_pressed = true;
                handle(ev);
                had_event = true;
            } else {
                frames_due = 1;
            }
        }
        // The toolkit reads keys (and modifiers) as held or not once per
        // frame, so a press whose key or modifier is released in the same
        // batch would be lost: after a press, every release waits for the
        // next frame.
        SDL_PumpEvents();
        while (SDL_PeepEvents(&ev, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            if (ev.type == SDL_KEYUP && key_pressed) break;
            if (!SDL_PollEvent(&ev)) break;
            if (ev.type == SDL_KEYDOWN) key_pressed = true;
            handle(ev);
            had_event = true;
        }
        if (quit) break;
        // A few frames after every event: the toolkit settles hover, clicks
        // (press and release) and newly shown windows over two or three.
        if (had_event) frames_due = std::max(frames_due, 3);
        if (frames_due == 0) continue;
        --frames_due;

        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        const auto before = std::make_tuple(state->about_open, state->dark, state->page.index(),
                                            state->generation, state->focus_search, state->scroll_to_top);
        update(*state, keys, upload_figure_textures);
        // A change of what is shown gets frames of its own to lay it out.
        if (before != std::make_tuple(state->about_open, state->dark, state->page.index(), state->generation,
                                      state->focus_search, state->scroll_to_top))
            frames_due = std::max(frames_due, 3);
        ImGui::Render();
        glViewport(0, 0, static_cast<int>(io.DisplaySize.x * io.DisplayFramebufferScale.x),
                   static_cast<int>(io.DisplaySize.y * io.DisplayFramebufferScale.y));
        glClearColor(12 / 255.0f, 12 / 255.0f, 12 / 255.0f, 180 / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        SDL_GL_SwapWindow(window);
        if (frame_log) {
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            const CapabilityPage* page = capability_page(*state);
            std::fprintf(frame_log, "%.1f %d %d %d %d\n", ms, page && page->busy ? 1 : 0, page && page->answer ? 1 : 0,
                         handled_motion_x, handled_motion_y);
            std::fflush(frame_log);
        }
        // The font texture now lives on the graphics side.
        if (io.Fonts->TexPixelsAlpha8 || io.Fonts->TexPixelsRGBA32) io.Fonts->ClearTexData();
    }

    // Detached workers may still run: close the window, then end without
    // destroying anything they might use.
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

}  // namespace qz::desktop
