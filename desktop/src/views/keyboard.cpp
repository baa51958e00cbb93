// The Tab order: stops recorded as they are drawn, and the keyboard moved
// among them at the start of the next frame.
#include "views/keyboard.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

namespace qz::desktop {

namespace {

struct TabStop {
    std::string key;
    ImGuiID id = 0;
    bool text = false;
};

struct TabOrder {
    std::vector<TabStop> order;    // as the last frame drew them
    std::vector<TabStop> drawing;  // as this frame draws them
    std::optional<std::string> at;       // the stop holding the keyboard
    std::optional<std::string> request;  // a text field to take the keyboard in this frame
    int settling = 0;                    // frames left in which Tab's choice stands
    bool reveal = false;                 // bring the held control into view
};

TabOrder g_tabs;

const TabStop* stop_named(const std::optional<std::string>& key) {
    if (!key) return nullptr;
    for (const TabStop& s : g_tabs.order)
        if (s.key == *key) return &s;
    return nullptr;
}

}  // namespace

std::optional<size_t> next_tab_stop(size_t count, std::optional<size_t> current, int steps) {
    if (count == 0) return std::nullopt;
    if (current && *current >= count) current.reset();
    const long long n = static_cast<long long>(count);
    long long at = current ? static_cast<long long>(*current) : -1;
    if (steps == 0) return current;
    if (!current) {
        at = steps > 0 ? 0 : n - 1;
        steps += steps > 0 ? -1 : 1;
    }
    at = ((at + steps) % n + n) % n;
    return static_cast<size_t>(at);
}

void begin_keyboard_frame(int tab_steps) {
    TabOrder& t = g_tabs;
    t.order = std::move(t.drawing);
    t.drawing.clear();
    t.request.reset();
    const ImGuiID active = ImGui::GetActiveID();
    const TabStop* active_stop = nullptr;
    for (const TabStop& s : t.order)
        if (active != 0 && s.text && s.id == active) active_stop = &s;
    const TabStop* at = stop_named(t.at);
    if (t.settling > 0) {
        // For some frames after Tab the stop it chose holds the keyboard: a
        // field asked for by an earlier Tab that takes it late gives it back,
        // and the chosen field is asked again until it has it.
        --t.settling;
        if (at && !at->text && active_stop) ImGui::ClearActiveID();
        if (at && at->text && active != at->id) t.request = at->key;
    } else if (active_stop) {
        t.at = active_stop->key;  // a field taken by a click or a shortcut
    } else if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        t.at.reset();
    }
    if (tab_steps == 0) return;
    std::optional<size_t> current;
    for (size_t i = 0; i < t.order.size() && !current; ++i)
        if (t.at && t.order[i].key == *t.at) current = i;
    const std::optional<size_t> next = next_tab_stop(t.order.size(), current, tab_steps);
    if (!next) return;
    const TabStop& to = t.order[*next];
    t.at = to.key;
    t.settling = 6;
    if (to.text) {
        t.request = to.key;
    } else {
        t.request.reset();
        t.reveal = true;
        if (ImGui::GetActiveID() != 0) ImGui::ClearActiveID();
    }
}

bool keyboard_on_control() {
    const TabStop* s = stop_named(g_tabs.at);
    return s && !s->text && ImGui::GetActiveID() == 0;
}

void text_stop_before(std::string_view key) {
    if (g_tabs.request && *g_tabs.request == key) {
        ImGui::SetKeyboardFocusHere();
        g_tabs.request.reset();
    }
}

void text_stop_after(std::string_view key) { g_tabs.drawing.push_back({std::string(key), ImGui::GetItemID(), true}); }

bool control_stop(std::string_view key, unsigned id, float x0, float y0, float x1, float y1, Rgb ring) {
    g_tabs.drawing.push_back({std::string(key), id, false});
    if (!g_tabs.at || *g_tabs.at != key || ImGui::GetActiveID() != 0) return false;
    const ImVec2 a(x0, y0), z(x1, y1);
    ImGui::GetWindowDrawList()->AddRect(ImVec2(a.x - 3, a.y - 3), ImVec2(z.x + 3, z.y + 3),
                                        IM_COL32(ring.r, ring.g, ring.b, 255), ImGui::GetStyle().FrameRounding + 3,
                                        0, 2.0f);
    if (g_tabs.reveal) {
        ImGui::ScrollToBringRectIntoView(ImGui::GetCurrentWindow(), ImRect(a, z));
        g_tabs.reveal = false;
    }
    return true;
}

bool enter_pressed() {
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
           ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false);
}

bool space_pressed() { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Space), false); }

bool control_stop(std::string_view key, Rgb ring) {
    const ImVec2 a = ImGui::GetItemRectMin(), z = ImGui::GetItemRectMax();
    return control_stop(key, ImGui::GetItemID(), a.x, a.y, z.x, z.y, ring);
}

}  // namespace qz::desktop
