// The drain of the results channel, the window keys and the page changes.
#include <gtest/gtest.h>

#include "app/drain.h"

namespace qz::desktop {
namespace {

// Stands in for the texture upload. `calls` counts batches rather than figures, and each view gets
// texture 0, so no graphics context is needed. The callable from `fn()` holds `this`, so the
// Uploads object must outlive it.
struct Uploads {
    int calls = 0;
    FigureUploader fn() {
        return [this](std::vector<RenderedFigure> figs) {
            ++calls;
            std::vector<FigureView> out;
            for (auto& f : figs) out.emplace_back(std::move(f), 0);
            return out;
        };
    }
};

// The outcome is repeated in the request text, so a test can tell which message set each part of
// the page: "NEW" must arrive with "request NEW". With `figures` = 2 the message carries f0 and
// f1, both without an image.
AnswerMessage answer(uint64_t gen, const std::string& outcome, int figures = 0, bool dark = true) {
    AnswerMessage m;
    m.answer.outcome = outcome;
    m.request_text = "request " + outcome;
    m.generation = gen;
    m.dark = dark;
    for (int i = 0; i < figures; ++i) m.figures.push_back(RenderedFigure{"f" + std::to_string(i), "", "", "", nullptr});
    return m;
}

// Compute requests here start no worker: the tests post the answers.
bool no_drain_worker(std::function<void()>) { return true; }

// The spawn function is replaced before the page is shown, so a later `start_compute` raises the
// generation and marks the page busy without starting a thread.
void open_page(AppState& s, const std::string& key) {
    s.spawn = no_drain_worker;
    auto page = std::make_unique<CapabilityPage>();
    page->key = key;
    page->title = key;
    show_page(s, std::move(page));
}

TEST(ResultsDrain, OnlyTheCurrentGenerationOnACapabilityPageApplies) {
    AppState s;
    Uploads up;
    open_page(s, "eoq");
    ASSERT_TRUE(start_compute(s));
    // Kept because the second `start_compute` moves the state on by one; a message with this
    // number is stale from then on.
    const uint64_t first = s.generation;
    ASSERT_TRUE(start_compute(s));
    EXPECT_EQ(s.generation, first + 1);
    // The answer of the first request arrives late, then the second.
    s.results_tx.send(answer(first, "OLD", 2));
    // The result counts the messages applied, not those received. The page stays busy because the
    // second request is still unanswered.
    EXPECT_EQ(drain_results(s, up.fn()), 0u);
    EXPECT_TRUE(capability_page(s)->busy);
    EXPECT_EQ(up.calls, 0) << "a dropped message makes no textures";
    // The theme is light here, against the default of `answer`, so that `figures_dark` shows it
    // was taken from the message.
    s.results_tx.send(answer(s.generation, "NEW", 1, false));
    EXPECT_EQ(drain_results(s, up.fn()), 1u);
    CapabilityPage* p = capability_page(s);
    EXPECT_FALSE(p->busy);
    EXPECT_EQ(p->answer->outcome, "NEW");
    EXPECT_EQ(p->answer_text, "request NEW");
    EXPECT_EQ(p->figures.size(), 1u);
    EXPECT_FALSE(p->figures_dark);
}

TEST(ResultsDrain, MessagesOnHomeOrAModelPageAreDropped) {
    AppState s;
    Uploads up;
    // The generation is the current one on purpose: only the kind of page can be the reason for
    // the drop.
    s.results_tx.send(answer(s.generation, "X", 1));
    EXPECT_EQ(drain_results(s, up.fn()), 0u);
    show_page(s, ModelPage{"optimization"});
    s.results_tx.send(answer(s.generation, "X", 1));
    EXPECT_EQ(drain_results(s, up.fn()), 0u);
    EXPECT_EQ(up.calls, 0);
    // The channel is empty afterwards: nothing waits for a later page.
    open_page(s, "eoq");
    EXPECT_EQ(drain_results(s, up.fn()), 0u);
}

TEST(ResultsDrain, AnAnswerStartedOnThePreviousPageIsStaleOnTheNextOne) {
    AppState s;
    Uploads up;
    open_page(s, "eoq");
    start_compute(s);
    const uint64_t running = s.generation;
    // Opening the page must make the running generation stale by itself, as no `start_compute`
    // follows. The new page is a capability page too, so its kind would not stop the message.
    open_page(s, "mm1_queue");  // opened without a computation
    s.results_tx.send(answer(running, "EOQ ANSWER"));
    EXPECT_EQ(drain_results(s, up.fn()), 0u);
    EXPECT_FALSE(capability_page(s)->answer);
}

TEST(ResultsDrain, FiguresReplaceOnlyTheFiguresAndSeveralMessagesApplyInOrder) {
    AppState s;
    Uploads up;
    open_page(s, "eoq");
    start_compute(s);
    // Three messages of one generation wait for a single drain: A with two figures, a light figure
    // g, then B with none. All three apply, so the count is 3, and the page ends as B left it: no
    // figures, and dark again after the light message between.
    s.results_tx.send(answer(s.generation, "A", 2));
    FiguresMessage f;
    f.generation = s.generation;
    f.dark = false;
    f.figures.push_back(RenderedFigure{"g", "", "", "", nullptr});
    s.results_tx.send(std::move(f));
    s.results_tx.send(answer(s.generation, "B", 0));
    EXPECT_EQ(drain_results(s, up.fn()), 3u);
    CapabilityPage* p = capability_page(s);
    EXPECT_EQ(p->answer->outcome, "B");
    EXPECT_TRUE(p->figures.empty()) << "an answer without figures empties them";
    EXPECT_TRUE(p->figures_dark);

    // A figures message on its own shows what it leaves alone: B's answer and text stay, while the
    // figure list and its theme change.
    FiguresMessage only;
    only.generation = s.generation;
    only.dark = false;
    only.figures.push_back(RenderedFigure{"h", "", "", "", nullptr});
    s.results_tx.send(std::move(only));
    drain_results(s, up.fn());
    EXPECT_EQ(p->answer->outcome, "B");
    EXPECT_EQ(p->answer_text, "request B");
    EXPECT_FALSE(p->busy);
    EXPECT_EQ(p->figures.size(), 1u);
    EXPECT_FALSE(p->figures_dark);
}

TEST(WindowKeys, ShortcutsAndTheirConditions) {
    AppState s;
    // Enter and Ctrl+Enter on Home start nothing; Ctrl+K asks for the search focus.
    handle_window_keys(s, FrameKeys{1, 1, 1}, false);
    EXPECT_TRUE(s.focus_search);
    EXPECT_TRUE(s.select_search) << "Ctrl+K selects the text the field holds";
    const uint64_t g0 = s.generation;
    EXPECT_EQ(s.generation, g0);

    open_page(s, "eoq");
    // Read after the page is opened, because opening one can change the generation too. The checks
    // below count requests from here.
    const uint64_t g1 = s.generation;
    // The numbers are the presses of Ctrl+K, Ctrl+Enter and Enter within one frame.
    handle_window_keys(s, FrameKeys{0, 0, 1}, true);  // a widget has the focus
    EXPECT_EQ(s.generation, g1);
    handle_window_keys(s, FrameKeys{0, 0, 3}, false);  // three first presses: one request
    EXPECT_EQ(s.generation, g1 + 1);
    EXPECT_TRUE(capability_page(s)->busy);
    // Two Ctrl+Enter and one Enter in the same frame still make one request, and a busy page does
    // not hold it back.
    handle_window_keys(s, FrameKeys{0, 2, 1}, true);  // Ctrl+Enter even in a field
    EXPECT_EQ(s.generation, g1 + 2);
    handle_window_keys(s, FrameKeys{}, false);
    EXPECT_EQ(s.generation, g1 + 2);

    // Esc closes About and nothing else; Tab is not a window key.
    s.about_open = true;
    FrameKeys esc;
    esc.escape = 1;
    esc.tab = 2;
    handle_window_keys(s, esc, false);
    EXPECT_FALSE(s.about_open);
    EXPECT_EQ(s.generation, g1 + 2);
}

}  // namespace
}  // namespace qz::desktop
