// The side panel: the search field, its result list with keyboard
// selection, and the browse tree of the model's topics while the field is
// blank.
#include "views/search.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "data/catalogue.h"
#include "pages/pages.h"
#include "route/route.h"
#include "text/trim.h"
#include "views/keyboard.h"
#include "views/views.h"
#include "views/widgets.h"

namespace qz::desktop {

// Turns one frame of keyboard and text input into a selection, a scroll decision and possibly a
// page to open, then draws the matching rows or the topic tree. search_panel drives it: it draws
// the field, fills a SearchFieldFrame, runs the search and hands the hit count to
// apply_search_field, whose outcome steers the scrolling in result_rows. The search has to come
// first because its count bounds the selection. Selection, text and the one-shot flags live in
// AppState and so carry over from frame to frame.
SearchFieldOutcome apply_search_field(AppState& s, size_t hits, const SearchFieldFrame& f) {
    SearchFieldOutcome o;
    if (f.edited) {
        s.search_selection = 0;
        o.text_changed = true;
    }
    if (f.had_focus) {
        // Adding 1 on the left avoids hits - 1, which would wrap to a huge number for an empty
        // list. With 3 hits, Down stops at row 2.
        if (f.down && s.search_selection + 1 < hits) {
            ++s.search_selection;
            o.selection_moved = true;
        }
        if (f.up && s.search_selection > 0) {
            --s.search_selection;
            o.selection_moved = true;
        }
        if (f.escape && !s.search_text.empty()) {
            s.search_text.clear();
            o.text_changed = true;
        }
    }
    // Enter deactivates a single-line field, so requiring the lost focus ignores an Enter pressed
    // while something else has the keyboard. The bound turns away an empty list, where even row 0
    // does not exist.
    if (f.lost_focus && f.enter && s.search_selection < hits) o.open = static_cast<size_t>(s.search_selection);
    return o;
}

bool scroll_selected_into_view(size_t hits, const SearchFieldOutcome& o) {
    return hits > 1 && (o.selection_moved || o.text_changed);
}

std::array<uint8_t, 4> result_tint(Rgb accent, bool dark) {
    const double f = dark ? 0.22 : 0.10;
    const uint8_t ch[4] = {accent.r, accent.g, accent.b, 255};
    std::array<uint8_t, 4> out{};
    // Alpha is scaled like the colours, which is what makes the result premultiplied. In the dark
    // theme an accent channel of 200 becomes 44 and alpha becomes 56 (56.1 rounded).
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(std::lround(ch[i] * f));
    return out;
}

std::string overview_link_text(size_t capabilities) {
    return "Overview \xC2\xB7 " + std::to_string(capabilities) + " capabilities";
}

namespace {

bool key_pressed(ImGuiKey key, bool repeat) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), repeat); }

// A premultiplied colour as the toolkit's straight-alpha colour.
ImU32 straight(const std::array<uint8_t, 4>& c) {
    // Leaves early because the conversion below divides by alpha.
    if (c[3] == 0) return IM_COL32(0, 0, 0, 0);
    // Undoes the premultiplication: 44 at alpha 56 gives 200.4, rounded to 200. The cap holds a
    // channel larger than its alpha at 255.
    auto un = [&c](uint8_t v) { return static_cast<int>(std::min(255L, std::lround(v * 255.0 / c[3]))); };
    return IM_COL32(un(c[0]), un(c[1]), un(c[2]), c[3]);
}

// Scrolls the current window by the least amount that shows the last item.
void bring_last_item_into_view() {
    const float top = ImGui::GetItemRectMin().y, bottom = ImGui::GetItemRectMax().y;
    const float view_top = ImGui::GetWindowPos().y, view_bottom = view_top + ImGui::GetWindowHeight();
    // A row above the view is aligned with the view's top. A row below moves up by its overhang,
    // but never past the point where its own top meets the view's top, so a row taller than the
    // view shows its beginning. For a view from 100 to 400 and a row from 390 to 430 the scroll
    // grows by 30.
    if (top < view_top)
        ImGui::SetScrollY(ImGui::GetScrollY() - (view_top - top));
    else if (bottom > view_bottom)
        ImGui::SetScrollY(ImGui::GetScrollY() + std::min(bottom - view_bottom, top - view_top));
}

void search_result_row(const ModelSearchHit& h, const Palette& p) {
    text_in(Family::Prose, 14.5f, p.text, h.name);
    text_in(Family::Prose, 12.0f, p.muted, h.model_display + " \xC2\xB7 " + h.topic);
}

// One row per hit; returns the clicked one.
std::optional<size_t> result_rows(const AppState& s, const Palette& p, const std::vector<ModelSearchHit>& hits,
                                  bool scroll_selected) {
    std::optional<size_t> chosen;
    const ImU32 tint = straight(result_tint(p.accent, s.dark));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8.0f, 2.0f));
    for (size_t i = 0; i < hits.size(); ++i) {
        // Every row's button has the same label, so the index is what keeps their IDs apart.
        ImGui::PushID(static_cast<int>(i));
        const ImVec2 start = ImGui::GetCursorScreenPos();
        const float w = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
        ImDrawList* dl = ImGui::GetWindowDrawList();
        ImDrawListSplitter split;
        // The tint needs the row's height, which is known only once the text is laid out. The text
        // therefore goes to channel 1 first and the tint to channel 0 afterwards; the merge puts
        // channel 0 underneath.
        split.Split(dl, 2);
        split.SetCurrentChannel(dl, 1);
        ImGui::SetCursorScreenPos(ImVec2(start.x + 8.0f, start.y + 5.0f));
        ImGui::BeginGroup();
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::max(w - 16.0f, 1.0f));
        search_result_row(hits[i], p);
        ImGui::PopTextWrapPos();
        ImGui::EndGroup();
        const float bottom = ImGui::GetItemRectMax().y + 5.0f;
        split.SetCurrentChannel(dl, 0);
        const bool selected = i == s.search_selection;
        if (selected) dl->AddRectFilled(start, ImVec2(start.x + w, bottom), tint, 6.0f);
        split.Merge(dl);
        // The whole frame of the row answers clicks.
        ImGui::SetCursorScreenPos(start);
        if (ImGui::InvisibleButton("##row", ImVec2(w, std::max(bottom - start.y, 1.0f)))) chosen = i;
        if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        // The row's button is the last item here, so its rectangle, the full row with padding, is
        // what gets scrolled into view.
        if (selected && scroll_selected) bring_last_item_into_view();
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
    return chosen;
}

void browse_tree(AppState& s, const Palette& p) {
    // The page opened last is revealed once: its topic opens and its row
    // scrolls to the middle.
    const std::optional<std::pair<std::string, std::string>> reveal = std::move(s.last_opened);
    // Moving out of an optional leaves it engaged, so this reset is what makes the reveal happen
    // once. It runs before the model lookup, so the request is used up even when no model is
    // found.
    s.last_opened.reset();
    std::optional<std::pair<std::string, std::string>> current;
    if (const CapabilityPage* page = capability_page(s)) current = std::make_pair(page->model_id, page->key);
    const IndexModel* m = find_model(load_index(), kModelId);
    if (!m) return;

    size_t count = 0;
    for (const IndexTopic& t : m->topics) count += t.caps.size();
    const bool overview = link(overview_link_text(count), "##overview", 12.0f);
    std::optional<std::string> chosen;
    push_font(Family::Prose, 13.5f);
    for (const IndexTopic& t : m->topics) {
        const bool reveal_here =
            reveal && reveal->first == m->id &&
            std::any_of(t.caps.begin(), t.caps.end(), [&](const auto& c) { return c[0] == reveal->second; });
        // Applies to the next tree node only, so it has to precede TreeNodeEx. Later frames do not
        // force the topic open, and the user can fold it again.
        if (reveal_here) ImGui::SetNextItemOpen(true);
        ImGui::PushStyleColor(ImGuiCol_Text, to_vec4(p.muted));
        // The toolkit hides the label from "##" on but still hashes it into the node's ID.
        const bool open = ImGui::TreeNodeEx((t.name + "##" + m->id + "/" + t.name).c_str(),
                                            ImGuiTreeNodeFlags_SpanAvailWidth);
        ImGui::PopStyleColor();
        // A closed node has pushed nothing, so it must not reach TreePop.
        if (!open) continue;
        for (const auto& c : t.caps) {
            const bool selected = current && current->first == m->id && current->second == c[0];
            // A name longer than the panel is wide wraps: cut, the two
            // assignment problems' names would end alike.
            if (wrapped_selectable(c[1], c[0], selected)) chosen = c[0];
            // Runs only in the reveal frame and only if the topic is open, since the row must have
            // been drawn to be scrolled to.
            if (selected && reveal) ImGui::SetScrollHereY(0.5f);
        }
        ImGui::TreePop();
    }
    pop_font();
    if (chosen) {
        open_capability_page(s, m->id, *chosen, true);
        // A page opened from the tree does not move the tree.
        s.last_opened.reset();
    }
    if (overview) {
        show_page(s, ModelPage{m->id});
        // central_scroll reads this flag and clears it once it has scrolled.
        s.scroll_to_top = true;
    }
}

// The toolkit calls this in each frame in which the field is active. Clearing the flag on the
// first call keeps later frames from selecting everything again over the user's own cursor moves.
int select_all_once(ImGuiInputTextCallbackData* data) {
    auto* s = static_cast<AppState*>(data->UserData);
    if (s->select_search) {
        data->SelectAll();
        s->select_search = false;
    }
    return 0;
}

}  // namespace

void search_panel(AppState& s, const Palette& p) {
    if (s.focus_search) {
        // Aims at the next widget submitted, so it has to come before the field.
        ImGui::SetKeyboardFocusHere();
        s.focus_search = false;
    }
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8.0f, 5.0f));
    // The field edits the string in place; this copy is what an edit is detected against.
    const std::string before = s.search_text;
    text_stop_before("search");
    // After Ctrl+K the field's text is selected once the field has the
    // focus (it may have had it already), so that typing replaces it.
    text_field("##search", "Search this model  (Ctrl+K)", s.search_text,
               s.select_search ? ImGuiInputTextFlags_CallbackAlways : 0, select_all_once, &s);
    text_stop_after("search");
    ImGui::PopStyleVar();
    SearchFieldFrame f;
    f.lost_focus = ImGui::IsItemDeactivated();
    // In the frame that gives up the focus the field is no longer active. Counting that frame too
    // is what lets the Esc that ends the editing still empty the text.
    f.had_focus = ImGui::IsItemActive() || f.lost_focus;
    f.escape = key_pressed(ImGuiKey_Escape, false);
    // Esc makes the field restore the text it had when it took the focus; the
    // panel empties it instead, and that is not an edit.
    f.edited = s.search_text != before && !(f.had_focus && f.escape);
    f.down = key_pressed(ImGuiKey_DownArrow, true);
    f.up = key_pressed(ImGuiKey_UpArrow, true);
    f.enter = key_pressed(ImGuiKey_Enter, false) || key_pressed(ImGuiKey_KeyPadEnter, false);

    const std::vector<ModelSearchHit> hits = search_model(s.search_text, 60);
    const SearchFieldOutcome o = apply_search_field(s, hits.size(), f);
    // apply_search_field sets `open` only below the hit count it was given, so indexing `hits`
    // stays in range.
    if (o.open) open_capability_page(s, hits[*o.open].model_id, hits[*o.open].key, true);

    space(6.0f);
    ImGui::BeginChild("##search-scroll", ImVec2(0.0f, 0.0f), false);
    // Tested after apply_search_field, which may just have emptied the text: the tree then appears
    // in the same frame, although `hits` still holds the results for the old text. Text of nothing
    // but white space counts as blank too.
    if (!text::trim_white(s.search_text).empty()) {
        if (hits.empty()) {
            text_in(Family::Prose, 14.5f, p.muted, "Nothing matches. Try fewer or shorter words.");
        } else {
            const std::optional<size_t> chosen = result_rows(s, p, hits, scroll_selected_into_view(hits.size(), o));
            if (chosen) open_capability_page(s, hits[*chosen].model_id, hits[*chosen].key, true);
        }
    } else {
        browse_tree(s, p);
    }
    ImGui::EndChild();
}

}  // namespace qz::desktop
