#include "selftest/steps.h"

#include <imgui.h>

#include "shell/fonts.h"
#include "math/box.h"
#include "route/route.h"

namespace qz::desktop::selftest_steps {

std::variant<RoutedQuestion, NoReading> route(std::string_view question) { return route_question(question); }

std::string_view stopped_message() { return kStoppedMessage; }

void with_headless_frame(const std::function<void(const FormulaMeasureFn&)>& measure_all) {
    // The fonts stay for the rest of the process: the font lookup keeps
    // pointing at the last atlas they were installed into.
    static ImFontAtlas* atlas = [] {
        auto* a = new ImFontAtlas();
        install_fonts(*a);
        return a;
    }();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* ctx = ImGui::CreateContext(atlas);
    ImGui::SetCurrentContext(ctx);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(1320, 860);
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    const MathFonts fonts;
    measure_all([&](const json::Value& markup, float size) { return measure_formula(fonts, markup, size); });
    ImGui::EndFrame();
    ImGui::DestroyContext(ctx);
    ImGui::SetCurrentContext(previous);
}

}  // namespace qz::desktop::selftest_steps
