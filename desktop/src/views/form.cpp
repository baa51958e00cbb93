// The form card: heading, intro, the "Find" row of relation forms, the grid
// of inputs and the compute bar.
#include <imgui.h>

#include <algorithm>
#include <string>

#include "text/notation.h"
#include "views/keyboard.h"
#include "views/layout.h"
#include "views/page_views.h"
#include "views/widgets.h"

namespace qz::desktop {

namespace {

// The form is redrawn from the CapabilityForm each frame, and its widgets write straight back into
// the input values and the target. Computing and resetting are only flagged in FormRequests for
// the caller to act on. form_view skips the input being solved for, arranges the others in columns
// through input_label and input_editor, and finishes with compute_bar. Keyboard stops are recorded
// as widgets are drawn, so the drawing order is also the Tab order.
constexpr const char* kChoose = "\xE2\x80\x94 choose \xE2\x80\x94";
constexpr const char* kDefault = "\xE2\x80\x94 default \xE2\x80\x94";

std::string pair_text(const InputField& f) { return f.symbol + " \xE2\x80\x94 " + f.meaning; }

void target_chooser(CapabilityForm& form) {
    text_in_default(Family::Bold, 14.5f, "Find", false);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(std::min(ImGui::GetContentRegionAvail().x - 8.0f, 460.0f));
    // The closed box shows symbol and meaning when the target matches an input, and otherwise the
    // bare target.
    std::string shown;
    if (form.target && !form.target->empty()) {
        shown = *form.target;
        for (const InputField& f : form.inputs)
            if (f.symbol == *form.target) shown = pair_text(f);
    }
    if (ImGui::BeginCombo(("##find-" + form.key).c_str(), shown.c_str())) {
        for (const InputField& f : form.inputs) {
            const bool selected = form.target && *form.target == f.symbol;
            // form_view picks its visible inputs after this runs, so a new choice hides its own
            // input and brings back the previous one in the same frame.
            if (ImGui::Selectable(pair_text(f).c_str(), selected)) form.target = f.symbol;
        }
        ImGui::EndCombo();
    }
}

void input_label(const InputField& f, const Palette& p) {
    text_in(Family::Mono, 14.0f, p.accent, f.symbol, false);
    ImGui::SameLine();
    // A text input's meaning spells what to type ("<=, >= or =") and keeps
    // its ASCII; the others are shown in the window's notation.
    const std::string meaning = f.type == "text" ? f.meaning : text::shown_notation(f.meaning);
    text_in(Family::Prose, 12.0f, p.muted, input_meaning_text(meaning, f.required));
}

// An empty value stands for the default. Required inputs are offered no such row, so a value once
// chosen cannot be emptied here.
void choice_combo(InputField& f, const std::vector<std::string>& choices) {
    if (!f.required) {
        if (ImGui::Selectable(kDefault, f.value.empty())) f.value.clear();
    }
    for (const std::string& c : choices)
        if (ImGui::Selectable(c.c_str(), f.value == c)) f.value = c;
}

// Key repeat is on, so holding an arrow keeps stepping through the choices.
bool key_pressed(ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), true); }

// Up and Down on a choice list that holds the keyboard: the choice before or
// after the current one (the default first when the input is optional).
void step_choice(InputField& f, const std::vector<std::string>& choices) {
    const int step = (key_pressed(ImGuiKey_DownArrow) ? 1 : 0) - (key_pressed(ImGuiKey_UpArrow) ? 1 : 0);
    if (step == 0) return;
    std::vector<std::string> all;
    if (!f.required) all.emplace_back();
    all.insert(all.end(), choices.begin(), choices.end());
    if (all.empty()) return;
    const auto at = std::find(all.begin(), all.end(), f.value);
    // A value that is not in the list starts just outside it, so Down lands on the first entry and
    // Up on the last: with three entries, -1 + 1 gives 0 and 3 - 1 gives 2.
    long i = at == all.end() ? (step > 0 ? -1 : static_cast<long>(all.size())) : at - all.begin();
    // Stepping stops at either end and does not wrap round.
    i = std::clamp(i + step, 0L, static_cast<long>(all.size()) - 1);
    f.value = all[static_cast<size_t>(i)];
}

void input_editor(InputField& f, size_t index, float width, const std::optional<std::string>& focus_request,
                  FormRequests& requests, const Palette& p) {
    // A unit of "1" is treated like no unit, so no unit box is drawn.
    const bool has_unit = !f.unit.empty() && f.unit != "1";
    const float unit_w = has_unit ? 96.0f : 0.0f;
    // At a width of 400 with a unit, the value box gets 400 - 96 - 8 = 296; the gap of 8 and the
    // unit box of 84 then end at 388, inside the column.
    const float value_w = std::max(width - unit_w - 8.0f, 60.0f);
    // The index and symbol keep the repeated "##value" and "##unit" labels apart. The index is the
    // position in form.inputs, not in the grid, so it holds when a change of target moves the
    // field.
    ImGui::PushID(static_cast<int>(index));
    ImGui::PushID(f.symbol.c_str());
    if (f.type == "boolean" || f.type == "choice") {
        static const std::vector<std::string> kBool = {"true", "false"};
        const std::vector<std::string>& choices = f.type == "boolean" ? kBool : f.choices;
        const char* shown = !f.value.empty() ? f.value.c_str() : f.required ? kChoose : kDefault;
        ImGui::SetNextItemWidth(value_w);
        // The id and corner are taken before the combo is drawn, since an open list submits items
        // of its own and the last item may no longer be the combo. The id matches the combo's
        // because both use the same label in the same ID scope.
        const ImGuiID id = ImGui::GetID("##value");
        const ImVec2 at = ImGui::GetCursorScreenPos();
        if (ImGui::BeginCombo("##value", shown)) {
            choice_combo(f, choices);
            ImGui::EndCombo();
        }
        if (control_stop("value:" + f.symbol, id, at.x, at.y, at.x + value_w, at.y + ImGui::GetFrameHeight(),
                         p.accent)) {
            step_choice(f, choices);
            if (enter_pressed()) requests.compute = true;
        }
    } else {
        const char* hint = f.type == "vector"   ? "e.g. 1, 2, 3"
                           : f.type == "matrix" ? "e.g. [[1, 2], [3, 4]]"
                           : !f.required        ? "leave empty for the default"
                                                : "";
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(6.0f, 4.0f));
        // Keyboard focus goes to the next widget submitted, so this has to come before the field.
        if (focus_request && *focus_request == f.symbol) ImGui::SetKeyboardFocusHere();
        text_stop_before("value:" + f.symbol);
        ImGui::SetNextItemWidth(value_w);
        text_field("##value", hint, f.value);
        // This records the last item's id, so no other widget may come between it and the field.
        text_stop_after("value:" + f.symbol);
        // Enter ends the editing of a field, but so do Tab and a click elsewhere; checking the key
        // as well keeps those from starting a computation.
        if (ImGui::IsItemDeactivated() && enter_pressed()) requests.compute = true;
        if (has_unit) {
            ImGui::SameLine(0.0f, 8.0f);
            text_stop_before("unit:" + f.symbol);
            ImGui::SetNextItemWidth(84.0f);
            text_field("##unit", nullptr, f.value_unit);
            text_stop_after("unit:" + f.symbol);
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("Unit (any unit of the same kind, e.g. %s)", f.unit.c_str());
            if (ImGui::IsItemDeactivated() && enter_pressed()) requests.compute = true;
        }
        ImGui::PopStyleVar();
    }
    ImGui::PopID();
    ImGui::PopID();
}

// The disabled scope covers only the Compute button, so Reset still works while a computation
// runs.
void compute_bar(const CapabilityPage& page, const Palette& p, FormRequests& requests) {
    ImGui::BeginDisabled(page.busy);
    ImGui::PushStyleColor(ImGuiCol_Button, to_vec4({0xe0, 0x30, 0x6f}));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, to_vec4({0xe8, 0x45, 0x80}));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, to_vec4({0xc8, 0x28, 0x62}));
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
    push_font(Family::Bold, 14.5f);
    const ImVec2 label = ImGui::CalcTextSize("Compute");
    const ImGuiStyle& st = ImGui::GetStyle();
    if (ImGui::Button("Compute", ImVec2(std::max(110.0f, label.x + 2 * st.FramePadding.x),
                                         std::max(30.0f, label.y + 2 * st.FramePadding.y))))
        requests.compute = true;
    // control_stop comes first in the condition so that the stop is recorded even while busy and
    // the Tab order stays the same. Disabling the button does not stop these key checks, hence the
    // separate busy test.
    if (control_stop("compute", p.accent) && !page.busy && (enter_pressed() || space_pressed()))
        requests.compute = true;
    pop_font();
    ImGui::PopStyleColor(4);
    // The stop drawn above adds no item, so this still refers to the Compute button; the flag
    // keeps the tooltip available while it is disabled.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("Enter");
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ImGui::Button("Reset", ImVec2(80.0f, 30.0f))) requests.reset = true;
    if (control_stop("reset", p.accent) && (enter_pressed() || space_pressed())) requests.reset = true;
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Back to the worked example");
    if (page.busy) {
        ImGui::SameLine();
        spinner(p.accent);
    }
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    text_in(Family::Prose, 12.0f, p.muted, "Runs on this computer, offline.", false);
}

}  // namespace

void form_view(CapabilityPage& page, const Palette& p, const std::optional<std::string>& focus_request,
               FormRequests& requests) {
    CapabilityForm& form = page.form;
    text_in_default(Family::Bold, 17.0f, "Compute");
    text_in(Family::Prose, 12.0f, p.muted,
            form.any_target
                ? "Choose the quantity to find, fill in the others (any unit of the right kind), then press Compute."
                : form.from_question ? "Fill in the inputs (those your question gave are filled in), then press Compute."
                                     : "Fill in the inputs (prefilled with a worked example), then press Compute.");
    space(6.0f);
    if (form.any_target) {
        target_chooser(form);
        space(4.0f);
    }
    // Positions are kept instead of copies, so the editors change form.inputs itself. Without a
    // target every input is listed.
    std::vector<size_t> visible;
    for (size_t i = 0; i < form.inputs.size(); ++i)
        if (!(form.target && form.inputs[i].symbol == *form.target)) visible.push_back(i);
    const float avail = box_inner_width();
    const int n = form_columns(avail);
    const float gap = 12.0f;
    // Two columns in a width of 612 get (612 - 12) / 2 = 300 each.
    const float col_w = (avail - gap * static_cast<float>(n - 1)) / static_cast<float>(n);
    const float x0 = ImGui::GetCursorPosX();
    for (size_t g = 0; g < visible.size(); g += static_cast<size_t>(n)) {
        const float y0 = ImGui::GetCursorPosY();
        float y_end = y0;
        for (int c = 0; c < n && g + c < visible.size(); ++c) {
            InputField& f = form.inputs[visible[g + c]];
            ImGui::SetCursorPos(ImVec2(x0 + c * (col_w + gap), y0));
            ImGui::BeginGroup();
            ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + col_w);
            input_label(f, p);
            input_editor(f, visible[g + c], col_w, focus_request, requests, p);
            ImGui::PopTextWrapPos();
            ImGui::EndGroup();
            // Item rectangles are in screen coordinates but SetCursorPos works in window
            // coordinates that include scrolling. A bottom edge at 500 in a window at 100 scrolled
            // by 40 becomes 440. The tallest cell sets where the next row starts.
            y_end = std::max(y_end, ImGui::GetItemRectMax().y - ImGui::GetWindowPos().y + ImGui::GetScrollY());
        }
        ImGui::SetCursorPos(ImVec2(x0, y_end));
        // The empty item makes the window count the space reached by moving the cursor.
        ImGui::Dummy(ImVec2(0, 0));
        space(4.0f);
    }
    space(6.0f);
    compute_bar(page, p, requests);
}

}  // namespace qz::desktop
