// Theme colours, radii, spacings and the system preference.
#include "shell/theme.h"

#include <gio/gio.h>
#include <imgui.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>

namespace qz::desktop {

namespace {

// The views take their colours from two constant palettes through palette(), while theme_colours()
// holds the matching values for the toolkit. apply_theme() assembles a complete style in a local
// variable, first the built-in sizes and scheme, then these colours, the radii and the spacings,
// and only then assigns it to the live style, so nothing from an earlier theme lingers.
// system_prefers_dark() shares no state with the rest: it asks the desktop portal over the session
// bus and answers dark whenever that fails.
constexpr Palette kDark = {
    {0x12, 0x11, 0x17}, {0x17, 0x16, 0x1d}, {0x1d, 0x1c, 0x25}, {0x30, 0x2e, 0x3b}, {0xe8, 0xe6, 0xef},
    {0xa0, 0x9d, 0xac}, {0xff, 0x5c, 0x93}, {0x3d, 0xd6, 0x9b}, {0xff, 0x8a, 0x7a}, {0x14, 0x13, 0x1a},
};
// Entries are matched to the Palette fields by position, so reordering the struct means reordering
// both tables.
constexpr Palette kLight = {
    {0xf5, 0xf4, 0xf8}, {0xee, 0xec, 0xf3}, {0xff, 0xff, 0xff}, {0xe0, 0xde, 0xe8}, {0x1d, 0x1b, 0x26},
    {0x6b, 0x68, 0x78}, {0xe0, 0x30, 0x6f}, {0x12, 0x8a, 0x5e}, {0xb4, 0x3a, 0x2a}, {0xfa, 0xf9, 0xfc},
};

ImVec4 col(Rgb c, float alpha = 1.0f) {
    return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha);
}

}  // namespace

const Palette& palette(bool dark) { return dark ? kDark : kLight; }

ThemeColours theme_colours(bool dark) {
    // These values repeat palette entries: panel_fill equals background, faint equals panel,
    // window_fill equals card, lines equals border and extreme equals shade. A colour changed in
    // one place needs the same change in the other, or views and toolkit widgets drift apart.
    ThemeColours t{};
    if (dark) {
        t.accent = {0xff, 0x5c, 0x93};
        t.text = {0xe8, 0xe6, 0xef};
        t.lines = {0x30, 0x2e, 0x3b};
        t.panel_fill = {0x12, 0x11, 0x17};
        t.window_fill = {0x1d, 0x1c, 0x25};
        t.faint = {0x17, 0x16, 0x1d};
        t.extreme = {0x14, 0x13, 0x1a};
    } else {
        t.accent = {0xe0, 0x30, 0x6f};
        t.text = {0x1d, 0x1b, 0x26};
        t.lines = {0xe0, 0xde, 0xe8};
        t.panel_fill = {0xf5, 0xf4, 0xf8};
        t.window_fill = {0xff, 0xff, 0xff};
        t.faint = {0xee, 0xec, 0xf3};
        t.extreme = {0xfa, 0xf9, 0xfc};
    }
    // The selection fill is the opaque accent with every channel scaled.
    const float f = dark ? 0.45f : 0.25f;
    // Alpha is scaled along with the colour, which makes the result premultiplied. Adding 0.5
    // before floor rounds to nearest: in dark, 255 becomes 114.75 and is stored as 115; in light,
    // 63.75 is stored as 64.
    const uint8_t ch[4] = {t.accent.r, t.accent.g, t.accent.b, 255};
    for (int i = 0; i < 4; ++i) t.selection[i] = static_cast<uint8_t>(std::floor(ch[i] * f + 0.5f));
    return t;
}

// The vertical padding comes out as 5.75, because (26 - 14.5) / 2 is above the floor of 5, and
// 14.5 + 2 x 5.75 gives exactly 26.
void set_text_styles(ImGuiStyle& style) {
    style.ItemSpacing = ImVec2(8.0f, 7.0f);
    // Buttons: 10 x 5 inside; the body text (14.5) then needs a little more
    // height to reach the minimum height of 26.
    style.FramePadding = ImVec2(10.0f, std::max(5.0f, (26.0f - 14.5f) * 0.5f));
}

void apply_theme(bool dark) {
    ImGuiStyle style;  // the toolkit's built-in sizes
    if (dark)
        ImGui::StyleColorsDark(&style);
    else
        ImGui::StyleColorsLight(&style);
    const ThemeColours t = theme_colours(dark);
    ImVec4* c = style.Colors;
    c[ImGuiCol_Text] = col(t.text);
    c[ImGuiCol_Border] = col(t.lines);
    c[ImGuiCol_Separator] = col(t.lines);
    c[ImGuiCol_WindowBg] = col(t.panel_fill);
    c[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
    c[ImGuiCol_PopupBg] = col(t.window_fill);
    c[ImGuiCol_TableRowBgAlt] = col(t.faint);
    c[ImGuiCol_FrameBg] = col(t.extreme);
    // Premultiplied selection fill given to the toolkit as straight colour.
    const float a = t.selection[3] / 255.0f;
    // Dividing by alpha undoes the premultiplication: the dark accent's red, stored as 115 with
    // alpha 115, returns to 1.0. The alpha is 115 or 64, so the divisor is not zero.
    c[ImGuiCol_TextSelectedBg] =
        ImVec4(t.selection[0] / 255.0f / a, t.selection[1] / 255.0f / a, t.selection[2] / 255.0f / a, a);
    // Buttons and headers take the window fill, tinted by the accent when
    // hovered or pressed, so no colour of the built-in scheme stands out.
    const Rgb a8 = t.accent;
    c[ImGuiCol_Button] = col(t.window_fill);
    c[ImGuiCol_ButtonHovered] = ImVec4(a8.r / 255.0f, a8.g / 255.0f, a8.b / 255.0f, 0.25f);
    c[ImGuiCol_ButtonActive] = ImVec4(a8.r / 255.0f, a8.g / 255.0f, a8.b / 255.0f, 0.40f);
    c[ImGuiCol_Header] = ImVec4(a8.r / 255.0f, a8.g / 255.0f, a8.b / 255.0f, 0.20f);
    c[ImGuiCol_HeaderHovered] = ImVec4(a8.r / 255.0f, a8.g / 255.0f, a8.b / 255.0f, 0.25f);
    c[ImGuiCol_HeaderActive] = ImVec4(a8.r / 255.0f, a8.g / 255.0f, a8.b / 255.0f, 0.40f);
    c[ImGuiCol_FrameBgHovered] = col(t.extreme);
    c[ImGuiCol_FrameBgActive] = col(t.extreme);
    c[ImGuiCol_ResizeGrip] = ImVec4(0, 0, 0, 0);
    c[ImGuiCol_ResizeGripHovered] = ImVec4(a8.r / 255.0f, a8.g / 255.0f, a8.b / 255.0f, 0.5f);
    c[ImGuiCol_ResizeGripActive] = col(t.accent);
    c[ImGuiCol_TitleBg] = col(t.window_fill);
    c[ImGuiCol_TitleBgActive] = col(t.window_fill);
    c[ImGuiCol_NavHighlight] = col(t.accent);
    c[ImGuiCol_CheckMark] = col(t.accent);
    c[ImGuiCol_SliderGrabActive] = col(t.accent);
    style.FrameBorderSize = 1.0f;
    style.FrameRounding = 6.0f;
    style.GrabRounding = 6.0f;
    style.WindowRounding = 10.0f;
    set_text_styles(style);
    ImGui::GetStyle() = style;
}

bool system_prefers_dark() {
    // Without a session bus there is no answer; never start one.
    const char* addr = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!addr || !*addr) return true;
    GError* err = nullptr;
    // The bus is a shared connection on which this function holds one reference, released at the
    // end.
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &err);
    if (!bus) {
        if (err) g_error_free(err);
        return true;
    }
    bool dark = true;
    // The call blocks the caller for at most 300 ms. No reply type is demanded, so the value's
    // type is checked below.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
        "org.freedesktop.portal.Settings", "Read",
        g_variant_new("(ss)", "org.freedesktop.appearance", "color-scheme"), nullptr,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, 300, nullptr, &err);
    if (reply) {
        // The answer is a variant, possibly wrapped once more.
        GVariant* v = nullptr;
        g_variant_get(reply, "(v)", &v);
        // Each unwrapping yields a new reference to the inner value, so the outer one can be
        // released before moving on.
        while (v && g_variant_is_of_type(v, G_VARIANT_TYPE_VARIANT)) {
            GVariant* inner = g_variant_get_variant(v);
            g_variant_unref(v);
            v = inner;
        }
        // In the portal's scheme 2 means light is preferred; 0 (no preference) and 1 (dark) both
        // give dark, as does a value of another type.
        if (v && g_variant_is_of_type(v, G_VARIANT_TYPE_UINT32)) dark = g_variant_get_uint32(v) != 2;
        if (v) g_variant_unref(v);
        g_variant_unref(reply);
    } else if (err) {
        g_error_free(err);
    }
    g_object_unref(bus);
    return dark;
}

}  // namespace qz::desktop
