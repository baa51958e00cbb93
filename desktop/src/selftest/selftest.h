// The self-test ("--selftest"): computes the worked example of every
// capability with its explanation and figures on worker threads, then routes
// every example question and typesets every formula and condition markup on
// the calling thread, prints a report and returns the process status (0 PASS,
// 1 FAIL). Needs no window and no display.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/state.h"
#include "json/json.h"
#include "math/views.h"

namespace qz::desktop {

// What one worker found for one model.
struct SelftestReport {
    unsigned model_index = 0;
    std::vector<std::string> not_answered;
    std::vector<std::string> crashed;
    std::vector<std::string> figures_not_drawn;
    double slowest_ms = 0;
    std::string slowest_label;
    unsigned capabilities = 0;
    unsigned solved = 0;
    unsigned figures = 0;
    unsigned capabilities_with_figures = 0;
    unsigned explained = 0;
    double total_ms = 0;
};

// One figure of a capability run: its slug and whether it has an image.
struct FigureCheck {
    std::string slug;
    bool drawn = false;
};

// The outcome of computing one worked example: no form (the capability is
// not in the model's data), or the answer's outcome, message and explanation
// and, for a solved answer, its figures.
struct CapabilityRun {
    bool has_form = false;
    std::string outcome;
    std::string message;
    bool explained = false;
    std::vector<FigureCheck> figures;
};

using CapabilityRunFn = std::function<CapabilityRun(std::string_view model_id, std::string_view key)>;
using QuestionRouteFn = std::function<std::variant<RoutedQuestion, NoReading>(std::string_view question)>;
using FormulaMeasureFn = std::function<json::Expected<FormulaMeasure>(const json::Value& markup, float size)>;
// Runs `measure_all` with a measure function that works for its duration.
using MeasureScopeFn = std::function<void(const std::function<void(const FormulaMeasureFn&)>& measure_all)>;

// What a self-test runs on. Every empty member takes the program's own step;
// tests replace single steps (a capability run that throws, a router).
struct SelftestSetup {
    std::vector<std::string> models = {"optimization"};
    std::string title;                 // empty: window_title()
    CapabilityRunFn run_capability;    // empty: run_worked_example
    QuestionRouteFn route;             // empty: route_question
    MeasureScopeFn measure_scope;      // empty: a window-less toolkit frame with the fonts
    std::optional<unsigned> threads;   // empty: selftest_thread_count()
    std::optional<bool> verbose;       // empty: QUELMO_SELFTEST_VERBOSE exists
};

// The reports of the workers, behind one lock.
struct SharedReports {
    std::mutex lock;
    std::vector<SelftestReport> reports;
};

// The self-test of the built-in model on standard output and error.
int run_selftest();
// The self-test of `setup`, writing the report to `out` and the verbose
// lines (and reported defects) to `err`. From then on the process's
// allocator keeps the memory freed for reuse instead of handing it back to
// the system (keep_freed_memory in selftest.cpp); a self-test process ends
// after the self-test.
int run_selftest(const SelftestSetup& setup, std::ostream& out, std::ostream& err);

// The body of one worker: takes model indexes from `next` until it passes
// the end of the model list and pushes one report per model.
void selftest_worker(std::atomic<unsigned>& next, bool verbose, SharedReports& shared,
                     const SelftestSetup& setup, std::ostream& err);

// The processors this process may run on (its CPU affinity), at most 8; 2
// when the number cannot be determined.
unsigned selftest_thread_count();
// The worker count for a processor count (0 or less: unknown).
unsigned worker_count_for(long processors);

// The worked example of a capability of the built-in model computed as the
// window computes it, figures rasterised in the light theme at scale 1.0.
CapabilityRun run_worked_example(std::string_view model_id, std::string_view key);

}  // namespace qz::desktop
