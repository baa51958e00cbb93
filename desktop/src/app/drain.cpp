// Drain of the results channel, the window keys and the compute request.
#include "app/drain.h"

namespace qz::desktop {

size_t drain_results(AppState& s, const FigureUploader& upload) {
    const uint64_t generation = s.generation;
    CapabilityPage* page = capability_page(s);
    size_t applied = 0;
    while (auto msg = s.results.try_recv()) {
        // Without a page the loop still receives, so the queue is emptied and old results cannot
        // pile up.
        if (!page) continue;
        if (auto* a = std::get_if<AnswerMessage>(&*msg)) {
            // A stale answer must leave `busy` set, because the answer to the current request is
            // still to come.
            if (a->generation != generation) continue;
            page->busy = false;
            page->answer = std::move(a->answer);
            page->answer_text = std::move(a->request_text);
            page->figures = upload(std::move(a->figures));
            page->figures_dark = a->dark;
        } else {
            auto& f = std::get<FiguresMessage>(*msg);
            if (f.generation != generation) continue;
            page->figures = upload(std::move(f.figures));
            page->figures_dark = f.dark;
        }
        ++applied;
    }
    return applied;
}

void handle_window_keys(AppState& s, const FrameKeys& keys, bool any_focus) {
    // The counts are only tested against zero, so several presses within one frame act once.
    if (keys.escape > 0) s.about_open = false;
    if (keys.ctrl_k > 0) s.focus_search = s.select_search = true;
    if (keys.ctrl_enter > 0) {
        start_compute(s);
    } else if (keys.enter_first > 0 && !any_focus && capability_page(s)) {
        start_compute(s);
    }
}

}  // namespace qz::desktop
