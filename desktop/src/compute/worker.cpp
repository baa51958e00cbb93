// start_compute and the bodies of the compute and re-render workers.
#include "compute/worker.h"

#include "shell/threads.h"
#include "compute/answer.h"
#include "compute/figures.h"

namespace qz::desktop {

namespace {

// A spawn function set on the state takes the place of the detached thread; its return value is
// trusted in the same way to say whether the body was started.
bool spawn(AppState& s, std::function<void()> body) {
    if (s.spawn) return s.spawn(std::move(body));
    return spawn_detached(std::move(body));
}

}  // namespace

bool start_compute(AppState& s) {
    CapabilityPage* page = capability_page(s);
    if (!page) return false;
    // The number is raised before the job copies it, so this job's message carries the new
    // generation and those of earlier jobs carry a smaller one.
    ++s.generation;
    page->busy = true;
    auto job = std::make_shared<ComputeJob>();
    job->sender = s.results_tx;
    job->form = page->form;
    job->model = page->model ? page->model : &opt::kModelEntry;
    job->generation = s.generation;
    job->dark = s.dark;
    // std::function needs a copyable callable, so the job sits behind a shared_ptr. The body moves
    // the job out and may therefore run only once.
    if (!spawn(s, [job] { compute_worker(std::move(*job)); })) {
        // No thread: the request ends here, visibly, instead of leaving the
        // page busy for ever.
        page->busy = false;
        page->answer = internal_error_answer();
        // The previous request text and figures go too, so the page does not show old figures
        // under the error answer.
        page->answer_text.clear();
        page->figures.clear();
        page->figures_dark = s.dark;
    }
    return true;
}

void compute_worker(ComputeJob job) {
    AnswerMessage msg;
    msg.generation = job.generation;
    msg.dark = job.dark;
    bool answered = false;
    try {
        auto [answer, request_text] = compute_answer(*job.model, job.form);
        msg.answer = std::move(answer);
        msg.request_text = std::move(request_text);
        answered = true;
    } catch (...) {
        msg.answer = internal_error_answer();
        msg.request_text.clear();
    }
    // Figures need both a normal return and a solved outcome. The step runs here, on the same
    // thread, because the solve it reuses is kept per thread.
    if (answered && msg.answer.solved) {
        // A figure that cannot be made must not cost the checked answer.
        try {
            msg.figures = compute_figures(job.model->get_pack, msg.request_text, job.dark, kWindowRasterScale);
        } catch (...) {
            msg.figures.clear();
        }
    }
    // Placed after both handlers so a failed computation posts its message too.
    job.sender.send(std::move(msg));
}

void rerender_worker(RerenderJob job) {
    FiguresMessage msg;
    msg.generation = job.generation;
    msg.dark = job.dark;
    for (RenderedFigure& f : job.figures) {
        std::shared_ptr<const FigureImage> image;
        // The handler sits inside the loop, so one figure that throws loses its own image and the
        // rest are still drawn.
        try {
            image = rasterise(f.svg, job.dark, kWindowRasterScale);
        } catch (...) {
            image = nullptr;
        }
        f.image = std::move(image);
        msg.figures.push_back(std::move(f));
    }
    job.sender.send(std::move(msg));
}

// Unlike start_compute, this leaves the generation alone: the figures still belong to the current
// answer. A failed start changes nothing on the page and is reported by the return value.
bool start_rerender(AppState& s) {
    CapabilityPage* page = capability_page(s);
    if (!page || page->figures.empty() || page->figures_dark == s.dark) return false;
    auto job = std::make_shared<RerenderJob>();
    job->sender = s.results_tx;
    for (const FigureView& v : page->figures) job->figures.push_back(v.figure);
    job->generation = s.generation;
    job->dark = s.dark;
    return spawn(s, [job] { rerender_worker(std::move(*job)); });
}

}  // namespace qz::desktop
