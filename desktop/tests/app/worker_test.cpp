// The compute workers end to end: a request started on a page, run on its
// worker and applied to the page by the frame's drain.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app/drain.h"
#include "compute/fixture_model.h"
#include "compute/worker.h"
#include "pages/pages.h"

namespace qz::desktop {
namespace {
using namespace fixture;

// Runs every worker at once, on a thread of its own that is joined before
// returning: a worker's thread-local engine state (left as it was when a
// defect ended a computation) dies with its thread, as in the program, and
// never reaches the tests that run after this one in the same process.
bool run_inline(std::function<void()> body) {
    std::thread(std::move(body)).join();
    return true;
}

CapabilityPage* open_fixture_page(AppState& s, const std::string& key, const std::string& x) {
    auto page = std::make_unique<CapabilityPage>();
    page->key = key;
    page->form = fixture_form(key, x);
    page->model = &kFixtureModel;
    show_page(s, std::move(page));
    return capability_page(s);
}

std::vector<FigureView> no_textures(std::vector<RenderedFigure> figs) {
    std::vector<FigureView> out;
    for (auto& f : figs) out.emplace_back(std::move(f), 0);
    return out;
}

TEST(ComputeWorker, ADefectGivesTheStoppedAnswer) {
    AppState s;
    s.spawn = run_inline;
    CapabilityPage* page = open_fixture_page(s, "boom", "1");
    ASSERT_TRUE(start_compute(s));
    EXPECT_EQ(drain_results(s, no_textures), 1u);
    EXPECT_FALSE(page->busy);
    ASSERT_TRUE(page->answer);
    EXPECT_EQ(page->answer->outcome, "INTERNAL_ERROR");
    EXPECT_EQ(page->answer->message, "This computation stopped unexpectedly. Try other inputs.");
    EXPECT_FALSE(page->answer->solved);
    EXPECT_TRUE(page->answer->rows.empty());
    EXPECT_EQ(page->answer_text, "");
    EXPECT_TRUE(page->figures.empty());
}

TEST(ComputeWorker, ADefectInTheFigureStepKeepsTheCheckedAnswer) {
    AppState s;
    s.spawn = run_inline;
    CapabilityPage* page = open_fixture_page(s, "flaky", "2");
    g_flaky_calls = 0;
    ASSERT_TRUE(start_compute(s));
    EXPECT_EQ(drain_results(s, no_textures), 1u);
    ASSERT_GT(g_flaky_calls.load(), 1) << "the figure step solved again and met the defect";
    ASSERT_TRUE(page->answer);
    EXPECT_EQ(page->answer->outcome, "SOLVED");
    ASSERT_EQ(page->answer->rows.size(), 1u);
    EXPECT_EQ(page->answer->rows[0].symbol, "y");
    EXPECT_EQ(page->answer_text, R"({"key":"flaky","inputs":{"x":"2"},"target":null})");
    EXPECT_TRUE(page->figures.empty());
    EXPECT_FALSE(page->busy);
}

TEST(ComputeWorker, OfTwoQuickRequestsOnlyTheSecondIsApplied) {
    AppState s;  // real detached threads
    CapabilityPage* page = open_fixture_page(s, "echo", "1");
    ASSERT_TRUE(start_compute(s));
    page->form.inputs[0].value = "2";
    ASSERT_TRUE(start_compute(s));
    EXPECT_TRUE(page->busy);
    size_t applied = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (page->busy && std::chrono::steady_clock::now() < until) {
        applied += drain_results(s, no_textures);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Let the other worker post too; it must be dropped.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    applied += drain_results(s, no_textures);
    EXPECT_EQ(applied, 1u);
    ASSERT_TRUE(page->answer);
    ASSERT_EQ(page->answer->rows.size(), 1u);
    EXPECT_TRUE(page->answer->rows[0].full == "2" || page->answer->rows[0].full == "2.0") << page->answer->rows[0].full;
    EXPECT_EQ(page->answer_text, R"({"key":"echo","inputs":{"x":"2"},"target":null})");
}

TEST(ComputeWorker, AThreadThatCannotStartEndsTheBusyState) {
    AppState s;
    s.spawn = [](std::function<void()>) { return false; };
    CapabilityPage* page = open_fixture_page(s, "echo", "1");
    const uint64_t g = s.generation;
    ASSERT_TRUE(start_compute(s));
    EXPECT_EQ(s.generation, g + 1);
    EXPECT_FALSE(page->busy);
    ASSERT_TRUE(page->answer);
    EXPECT_EQ(page->answer->outcome, "INTERNAL_ERROR");
    EXPECT_EQ(page->answer->message, "This computation stopped unexpectedly. Try other inputs.");
}

TEST(ComputeWorker, NothingOnHomeAndRerenderOnlyForTheOtherTheme) {
    AppState s;
    s.spawn = run_inline;
    const uint64_t g = s.generation;
    EXPECT_FALSE(start_compute(s));
    EXPECT_EQ(s.generation, g);
    CapabilityPage* page = open_fixture_page(s, "echo", "1");
    EXPECT_FALSE(start_rerender(s)) << "no figures";
    page->figures.emplace_back(RenderedFigure{"f", "T", "C", "", nullptr}, 0);
    page->figures_dark = s.dark;
    EXPECT_FALSE(start_rerender(s)) << "same theme";
    s.dark = !s.dark;
    EXPECT_TRUE(start_rerender(s));
    EXPECT_EQ(drain_results(s, no_textures), 1u);
    ASSERT_EQ(page->figures.size(), 1u);
    EXPECT_EQ(page->figures[0].figure.title, "T");
    EXPECT_EQ(page->figures_dark, s.dark);
}
}  // namespace
}  // namespace qz::desktop
