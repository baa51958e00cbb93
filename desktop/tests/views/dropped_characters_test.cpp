// The characters the reader drops never reach the fonts: the text fields
// do not take them, typed or pasted, and the views draw their texts without
// them (the fonts have no glyph for those above U+3000, which would draw as
// "?").
#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <string>

#include "../math/math_fonts.h"
#include "views/widgets.h"

namespace qz::desktop {
namespace {

constexpr int kKeyV = 'V';

// A toolkit context without a window on the program's fonts, current while
// it lives; frame() draws one frame with `draw` inside a window.
class Headless {
public:
    Headless() {
        previous_ = ImGui::GetCurrentContext();
        ctx_ = ImGui::CreateContext(&testing::math_test_atlas());
        ImGui::SetCurrentContext(ctx_);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1000, 600);
        io.KeyMap[ImGuiKey_V] = kKeyV;
    }
    ~Headless() {
        ImGui::DestroyContext(ctx_);
        ImGui::SetCurrentContext(previous_);
    }
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    void frame(const std::function<void()>& draw) {
        ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1000, 600));
        ImGui::Begin("test", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        draw();
        ImGui::End();
        ImGui::Render();
    }
    // Ctrl+V pressed in one frame and released in the next.
    void paste(const char* clipboard, const std::function<void()>& draw) {
        ImGui::SetClipboardText(clipboard);
        ImGuiIO& io = ImGui::GetIO();
        io.KeyCtrl = true;
        io.KeysDown[kKeyV] = true;
        frame(draw);
        io.KeyCtrl = false;
        io.KeysDown[kKeyV] = false;
        frame(draw);
    }

private:
    ImGuiContext* ctx_ = nullptr;
    ImGuiContext* previous_ = nullptr;
};

// Typed and pasted, the byte-order mark, the zero-width space, U+0600, the
// object replacement, the soft hyphen and the interlinear annotation marks
// are left out; letters, marks and white space of every kind are taken. A
// caller's callback still gets the events it asks for, with its own data.
TEST(TextField, TakesNoDroppedCharacterTypedOrPasted) {
    Headless h;
    std::string text;
    int calls = 0;
    const auto count = [](ImGuiInputTextCallbackData* d) {
        ++*static_cast<int*>(d->UserData);
        return 0;
    };
    const auto field = [&] { text_field("##f", "hint", text, ImGuiInputTextFlags_CallbackAlways, count, &calls); };
    h.frame([&] {
        ImGui::SetKeyboardFocusHere();
        field();
    });
    h.frame(field);
    ImGuiIO& io = ImGui::GetIO();
    io.AddInputCharactersUTF8("a\xEF\xBB\xBF" "b\xE2\x80\x8B" "c\xD8\x80" "d\xEF\xBF\xBC" "e\xC2\xAD" "f");
    h.frame(field);
    EXPECT_EQ(text, "abcdef");
    io.AddInputCharactersUTF8(" \xC3\xA9\xCE\xBB\xE3\x80\x80" "e\xCC\x81");  // é, λ, U+3000, e + combining acute
    h.frame(field);
    EXPECT_EQ(text, "abcdef \xC3\xA9\xCE\xBB\xE3\x80\x80" "e\xCC\x81");
    h.paste("1\xEF\xBF\xB9" "2\xEF\xBF\xBA" "3\xEF\xBF\xBB\xE2\x81\xA0" "4\xEF\xBB\xBF", field);
    EXPECT_EQ(text, "abcdef \xC3\xA9\xCE\xBB\xE3\x80\x80" "e\xCC\x81" "1234");
    EXPECT_GT(calls, 0) << "the caller's callback";

    // A field without a callback of its own filters alike.
    std::string plain;
    const auto plain_field = [&] { text_field("##g", nullptr, plain); };
    h.frame([&] {
        ImGui::SetKeyboardFocusHere();
        plain_field();
    });
    h.frame(plain_field);
    io.AddInputCharactersUTF8("\xEF\xBB\xBF" "12\xE2\x80\x8C" "00");
    h.frame(plain_field);
    h.paste("\xEF\xBF\xBC" "5", plain_field);
    EXPECT_EQ(plain, "12005");
}

// What the views draw holds none of them: a text with them takes the room
// of the text without them, on one line, wrapped or as a link.
TEST(TextField, ViewsDrawTextWithoutDroppedCharacters) {
    Headless h;
    const std::string with = "\xEF\xBB\xBF" "Economic\xEF\xBF\xBC order\xEF\xBF\xB9 quantity\xE2\x80\x8B" "1\xD8\x80" "200";
    const std::string without = "Economic order quantity1200";
    struct Drawn {
        const char* how;
        std::function<void(const std::string&)> draw;
    } ways[] = {
        {"one line", [](const std::string& t) { text_in_default(Family::Prose, 14.5f, t, false); }},
        {"wrapped", [](const std::string& t) { text_in(Family::Bold, 19.0f, Rgb{1, 2, 3}, t); }},
        {"link", [](const std::string& t) { link(t, "link", 12.0f); }},
        {"wrapped link", [](const std::string& t) { link(t, "link", 12.0f, 120.0f); }},
    };
    for (const Drawn& w : ways) {
        ImVec2 a, b;
        h.frame([&] {
            ImGui::PushTextWrapPos(300.0f);
            w.draw(with);
            a = ImGui::GetItemRectSize();
            w.draw(without);
            b = ImGui::GetItemRectSize();
            ImGui::PopTextWrapPos();
        });
        EXPECT_EQ(a.x, b.x) << w.how;
        EXPECT_EQ(a.y, b.y) << w.how;
    }
}

}  // namespace
}  // namespace qz::desktop
