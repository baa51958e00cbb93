// The search panel's key handling, the scroll rule of the selected row, the
// row tint and the reading card's other readings.
#include <gtest/gtest.h>

#include "views/page_views.h"
#include "views/search.h"

namespace qz::desktop {
namespace {

// One frame of the field: which keys, with or without the focus.
struct Step {
    const char* name;
    uint64_t selection;  // before
    // The length of the result list. Selection is an index into it but may lie past its end, as in
    // the step with selection 5 and 3 hits.
    size_t hits;
    SearchFieldFrame frame;
    uint64_t selection_after;
    const char* text_after;
    // Not a plain comparison of before and after: down and up in one frame end on the same row 1
    // yet count as moved, while an edit that takes the selection from 2 to 0 does not.
    bool moved;
    // The row index that Enter opens, or empty when nothing opens.
    std::optional<size_t> open;
};

// Sets only the focus and the three keys; edited, enter and lost_focus keep the frame's defaults,
// so callers add those themselves.
SearchFieldFrame keys(bool focus, bool down, bool up, bool escape = false) {
    SearchFieldFrame f;
    f.had_focus = focus;
    f.down = down;
    f.up = up;
    f.escape = escape;
    return f;
}

TEST(SearchField, KeysMoveTheSelectionWithinTheList) {
    SearchFieldFrame edit;
    edit.edited = true;
    edit.had_focus = true;
    // Opening a row takes both flags in one frame: Enter pressed and the field losing the focus by
    // it.
    SearchFieldFrame enter = keys(true, false, false);
    enter.lost_focus = true;
    enter.enter = true;
    // The same frame with the focus kept, which must open nothing even though row 1 of 3 is
    // selected.
    SearchFieldFrame enter_kept = enter;
    enter_kept.lost_focus = false;
    const Step steps[] = {
        {"down", 0, 3, keys(true, true, false), 1, "program", true, {}},
        {"down on the last row", 2, 3, keys(true, true, false), 2, "program", false, {}},
        {"up on the first row", 0, 3, keys(true, false, true), 0, "program", false, {}},
        {"up", 2, 3, keys(true, false, true), 1, "program", true, {}},
        {"down and up in one frame", 1, 3, keys(true, true, true), 1, "program", true, {}},
        {"no focus: keys ignored", 0, 3, keys(false, true, false, true), 0, "program", false, {}},
        {"no hits", 0, 0, keys(true, true, false), 0, "program", false, {}},
        {"an edit selects the first row", 2, 3, edit, 0, "program", false, {}},
        {"Esc empties the text, keeps the selection", 2, 3, keys(true, false, false, true), 2, "", false, {}},
        {"Enter opens the selected row", 1, 3, enter, 1, "program", false, 1},
        {"Enter while the field keeps the focus", 1, 3, enter_kept, 1, "program", false, {}},
        {"Enter with no hits", 0, 0, enter, 0, "program", false, {}},
        {"Enter with a selection past the list", 5, 3, enter, 5, "program", false, {}},
    };
    for (const Step& st : steps) {
        // A fresh state for each step, so no selection or text carries over from the step before.
        AppState s;
        s.search_text = "program";
        s.search_selection = st.selection;
        const SearchFieldOutcome o = apply_search_field(s, st.hits, st.frame);
        EXPECT_EQ(s.search_selection, st.selection_after) << st.name;
        EXPECT_EQ(s.search_text, st.text_after) << st.name;
        EXPECT_EQ(o.selection_moved, st.moved) << st.name;
        EXPECT_EQ(o.open, st.open) << st.name;
    }
}

// The selected row scrolls into view only in the frame of a change, so the
// mouse wheel can move the list in every other frame.
TEST(SearchField, SelectedRowScrollsOnlyWhenSomethingChanged) {
    // One state runs through the whole test: the idle frame leaves row 0, down moves to row 1, and
    // the edit goes back to row 0.
    AppState s;
    s.search_text = "flow";
    const SearchFieldOutcome idle = apply_search_field(s, 10, keys(true, false, false));
    EXPECT_FALSE(scroll_selected_into_view(10, idle)) << "a frame without a change";
    const SearchFieldOutcome down = apply_search_field(s, 10, keys(true, true, false));
    EXPECT_TRUE(scroll_selected_into_view(10, down));
    SearchFieldFrame edit;
    edit.edited = true;
    const SearchFieldOutcome typed = apply_search_field(s, 10, edit);
    EXPECT_TRUE(scroll_selected_into_view(10, typed));
    // The outcome that scrolled a list of 10 is reused here, so the hit count alone makes the
    // difference.
    EXPECT_FALSE(scroll_selected_into_view(1, typed)) << "one row never scrolls";
    // With one hit, row 0 is also the last row, so down has nowhere to go and reports no move.
    const SearchFieldOutcome blocked = apply_search_field(s, 1, keys(true, true, false));
    EXPECT_FALSE(scroll_selected_into_view(1, blocked));
}

TEST(SearchField, TintAndOverviewText) {
    // The dark accent ff5c93 and the light accent e0306f, alpha included.
    EXPECT_EQ(result_tint(Rgb{0xff, 0x5c, 0x93}, true), (std::array<uint8_t, 4>{56, 20, 32, 56}));
    // The colour channels are scaled along with the alpha. At a tenth, 224, 48 and 111 become
    // 22.4, 4.8 and 11.1, rounded to 22, 5 and 11, and the alpha 25.5 becomes 26.
    EXPECT_EQ(result_tint(Rgb{0xe0, 0x30, 0x6f}, false), (std::array<uint8_t, 4>{22, 5, 11, 26}));
    EXPECT_EQ(overview_link_text(72), "Overview \xC2\xB7 72 capabilities");
}

ModelSearchHit hit(const char* key) {
    ModelSearchHit h;
    h.model_id = "optimization";
    h.key = key;
    return h;
}

TEST(ReadingCard, OtherReadingsAndWhenTheCardShows) {
    RoutedQuestion rq;
    rq.hit = hit("mm1_queue");
    rq.others = {hit("mmc_queue"), hit("erlang_b")};
    auto keys_of = [](const std::vector<ModelSearchHit>& hs) {
        std::vector<std::string> out;
        for (const auto& h : hs) out.push_back(h.key);
        return out;
    };
    EXPECT_EQ(keys_of(other_readings(rq, "optimization", "mm1_queue")),
              (std::vector<std::string>{"mmc_queue", "erlang_b"}));
    // The page shows one of the others, so the routed mm1_queue takes its place in the list, ahead
    // of mmc_queue.
    EXPECT_EQ(keys_of(other_readings(rq, "optimization", "erlang_b")),
              (std::vector<std::string>{"mm1_queue", "mmc_queue"}))
        << "the routed capability first, the page's own left out";

    // The card needs a routed question, a routed page equal to the open page, and a page that is
    // one of the question's readings. The steps below meet or break these in turn.
    AppState s;
    CapabilityPage page;
    page.model_id = "optimization";
    page.key = "mmc_queue";
    EXPECT_FALSE(shows_reading_card(s, page));
    s.routed = rq;
    EXPECT_FALSE(shows_reading_card(s, page)) << "not opened for the question";
    s.routed_page = std::make_pair(std::string("optimization"), std::string("mmc_queue"));
    EXPECT_TRUE(shows_reading_card(s, page));
    page.key = "eoq";
    // Page and routed page change together, so they still agree and only the missing eoq reading
    // can hide the card.
    s.routed_page->second = "eoq";
    EXPECT_FALSE(shows_reading_card(s, page)) << "not a reading of the question";
    s.routed.reset();
    // Back to a capability that was a reading, with the routed page matching, so the cleared
    // question is the only reason left.
    page.key = "mm1_queue";
    s.routed_page->second = "mm1_queue";
    EXPECT_FALSE(shows_reading_card(s, page)) << "no routed question";
}

}  // namespace
}  // namespace qz::desktop
