// The self-test's workers, its question and formula measures, the report
// and the verdict.
#include "selftest/selftest.h"

#include <malloc.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <map>
#include <ostream>

#include "shell/identity.h"
#include "shell/threads.h"
#include "core/outcome.h"
#include "data/catalogue.h"
#include "data/descriptor.h"
#include "selftest/steps.h"

namespace qz::desktop {

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed milliseconds with their fraction. The steady clock does not jump when the system time is
// set, so a duration cannot come out negative.
double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The attribute lets the compiler check the arguments against the format text: argument 1 is the
// format, and the values start at argument 2.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    // The measuring call below uses up `ap`, so the writing call needs its own copy of the
    // argument list.
    va_copy(ap2, ap);
    // With a null buffer of size 0, vsnprintf writes nothing and returns the length needed, or a
    // negative number on an encoding error, which becomes an empty string.
    int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    std::string s(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    // The extra byte is the string's own terminator, which vsnprintf overwrites with the same
    // zero.
    if (n > 0) std::vsnprintf(s.data(), s.size() + 1, fmt, ap2);
    va_end(ap2);
    return s;
}

// An exception_ptr cannot be inspected directly, so it is thrown again to reach the text of a
// std::exception; anything else gets a fixed text.
std::string what_of(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "an unknown defect";
    }
}

// The capability keys of a descriptor in a fixed order, so that problem lines
// come out the same on every run.
std::vector<std::string> sorted_keys(const ModelDescriptor& d) {
    std::vector<std::string> keys;
    keys.reserve(d.caps.size());
    for (const auto& [k, v] : d.caps) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Runs each catalogued capability of one model and gathers the counts and problem labels. Only its
// own report is changed, so workers can test different models at once without sharing results.
SelftestReport test_model(unsigned index, bool verbose, const SelftestSetup& setup, std::ostream& err) {
    const std::string& id = setup.models[index];
    if (verbose) {
        // Static, hence one lock for all workers, so that their start lines do not mix.
        static std::mutex err_lock;
        std::lock_guard<std::mutex> g(err_lock);
        err << "start " << id << '\n' << std::flush;
    }
    SelftestReport r;
    r.model_index = index;
    const auto model_start = Clock::now();
    // A model missing from the catalogue gives a report with zero capabilities rather than an
    // error; its row still appears in the table.
    const IndexModel* entry = find_model(load_index(), id);
    // The conditional yields a temporary function object, and binding it to a const reference
    // keeps it alive to the end of this function.
    const CapabilityRunFn& run = setup.run_capability ? setup.run_capability : CapabilityRunFn(run_worked_example);
    if (entry) {
        for (const IndexTopic& topic : entry->topics) {
            for (const auto& cap : topic.caps) {
                const std::string& key = cap[0];
                // Counted before the run, so a crash or a missing form still weighs in the later
                // comparison of solved with capabilities.
                r.capabilities += 1;
                const std::string label = id + "/" + key;
                const auto t0 = Clock::now();
                CapabilityRun result;
                bool crashed = false;
                // The guard surrounds a single run, so one defect costs one capability and the
                // loop goes on to the next.
                try {
                    result = run(id, key);
                } catch (...) {
                    crashed = true;
                    if (verbose) err << "a capability run stopped on a defect: " << label << ": "
                                     << what_of(std::current_exception()) << '\n' << std::flush;
                }
                // Taken before the crash check, so a run that stopped on a defect can also be the
                // slowest one.
                const double ms = ms_since(t0);
                if (ms > r.slowest_ms) {
                    r.slowest_ms = ms;
                    r.slowest_label = label;
                }
                if (crashed) {
                    r.crashed.push_back(label);
                    continue;
                }
                // Without a form nothing was computed, so the outcome and message are not worth
                // reporting; the label gets a fixed reason instead.
                if (!result.has_form) {
                    r.not_answered.push_back(label + ": not in the model's data");
                    continue;
                }
                if (result.outcome == core::outcome_name(core::Outcome::Solved)) {
                    r.solved += 1;
                    // Explanations are counted for solved answers only, which keeps this count at
                    // or below `solved`.
                    if (result.explained) r.explained += 1;
                } else {
                    r.not_answered.push_back(label + ": " + result.outcome + " " + result.message);
                }
                // A capability without figures is not a problem; only a figure that was listed but
                // not drawn is recorded as one.
                if (!result.figures.empty()) {
                    r.capabilities_with_figures += 1;
                    r.figures += static_cast<unsigned>(result.figures.size());
                    for (const FigureCheck& f : result.figures)
                        if (!f.drawn) r.figures_not_drawn.push_back(label + "#" + f.slug);
                }
            }
        }
    }
    r.total_ms = ms_since(model_start);
    return r;
}

// What one thread receives through the single pointer of pthread_create. The pointed-to objects
// belong to run_workers or its caller, which must keep them alive until the join.
struct WorkerArgs {
    std::atomic<unsigned>* next;
    bool verbose;
    SharedReports* shared;
    const SelftestSetup* setup;
    std::ostream* err;
    // Written by its own worker and read only after that thread is joined, so it needs no lock or
    // atomic.
    bool failed = false;  // stopped on a defect outside the guarded runs
};

// Exceptions are caught here because one leaving a thread's start function would end the whole
// process.
void* worker_main(void* p) {
    auto* a = static_cast<WorkerArgs*>(p);
    try {
        selftest_worker(*a->next, a->verbose, *a->shared, *a->setup, *a->err);
    } catch (...) {
        a->failed = true;
    }
    return nullptr;
}

// Runs `count` workers with 64 MiB stacks and waits for all of them; the
// problem text when one could not be started or one stopped on a defect.
std::optional<std::string> run_workers(unsigned count, bool verbose, SharedReports& shared,
                                       const SelftestSetup& setup, std::ostream& err) {
    std::atomic<unsigned> next{0};
    // Sized in full before any thread starts: the threads hold pointers to elements, and growing
    // the vector could move them.
    std::vector<WorkerArgs> args(count, WorkerArgs{&next, verbose, &shared, &setup, &err});
    std::vector<pthread_t> threads;
    threads.reserve(count);
    bool start_failed = false;
    for (unsigned i = 0; i < count; ++i) {
        pthread_attr_t attr;
        if (pthread_attr_init(&attr) != 0) {
            start_failed = true;
            break;
        }
        pthread_attr_setstacksize(&attr, kWorkerStackBytes);
        pthread_t t;
        const int rc = pthread_create(&t, &attr, worker_main, &args[i]);
        // The attributes are used only while the thread is created, so they can be released at
        // once, whether or not creation succeeded.
        pthread_attr_destroy(&attr);
        // No further threads are tried, but those already running carry on and are joined below.
        if (rc != 0) {
            start_failed = true;
            break;
        }
        threads.push_back(t);
    }
    // The join comes before every return, since the workers use `next` and `args` on this stack.
    // The started ones finish the remaining models first.
    for (pthread_t t : threads) pthread_join(t, nullptr);
    // A failed start is reported ahead of a worker's defect when both happened.
    if (start_failed) return std::string("a self-test thread starts");
    for (const WorkerArgs& a : args)
        if (a.failed) return std::string("a scoped thread panicked");
    return std::nullopt;
}

// A self-test draws figure after figure on one worker: a canvas of about
// 0.7 MB per figure and the renderer's scratch buffers of a few hundred
// kilobytes, all freed again with the answer. By default the allocator hands
// such memory back to the system (it maps large blocks on their own and
// trims the heap's free top above a low threshold), so every figure's memory
// would be mapped afresh and cleared page by page, each page a fault. With
// raised thresholds it stays in the worker's heap for the next figures. The
// settings are process-wide and hold for the rest of the process.
void keep_freed_memory() {
    // The shift by 20 counts in MiB, so blocks below 32 MiB come from the heap and a free top is
    // kept up to 256 MiB. Setting these values also turns off glibc's own adjustment of the
    // mapping threshold.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

// The default formula measure: a toolkit context without a window with the
// program's fonts, one frame on empty input.
void headless_measure_scope(const std::function<void(const FormulaMeasureFn&)>& measure_all) {
    // The callback has to run inside this scope, because the measure it receives depends on the
    // toolkit context set up there.
    selftest_steps::with_headless_frame(measure_all);
}

}  // namespace

// Between 1 and 8 workers for a known count, and 2 when the count is unknown: 0 gives 2, 1 gives 1
// and 16 gives 8.
unsigned worker_count_for(long processors) {
    if (processors <= 0) return 2;
    return static_cast<unsigned>(std::min<long>(processors, 8));
}

unsigned selftest_thread_count() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask holds the processors this process may use, which can be fewer than the
    // machine has. Restricted to 3 of 16, it starts 3 workers.
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 2;
    return worker_count_for(CPU_COUNT(&set));
}

void selftest_worker(std::atomic<unsigned>& next, bool verbose, SharedReports& shared,
                     const SelftestSetup& setup, std::ostream& err) {
    for (;;) {
        // The atomic step hands each index to one worker, and faster workers simply take more
        // models. Each worker ends by drawing one index past the list: 4 models and 3 workers
        // leave the counter at 7.
        const unsigned index = next.fetch_add(1);
        if (index >= setup.models.size()) return;
        SelftestReport r = test_model(index, verbose, setup, err);
        // Locked only after the test is done, so that the workers wait for each other just for the
        // append.
        std::lock_guard<std::mutex> g(shared.lock);
        shared.reports.push_back(std::move(r));
    }
}

int run_selftest() { return run_selftest(SelftestSetup{}, std::cout, std::cerr); }

int run_selftest(const SelftestSetup& setup, std::ostream& out, std::ostream& err) {
    const auto start = Clock::now();
    // Set before the workers start, so that their first allocations already fall under the raised
    // thresholds.
    keep_freed_memory();
    const std::string title = setup.title.empty() ? window_title() : setup.title;
    out << format("%s %s self-test: %zu models\n", title.c_str(), kAppVersion, setup.models.size()) << std::flush;

    // An explicit setting wins. Otherwise the variable only has to exist; its value, even an empty
    // one, is not looked at.
    const bool verbose = setup.verbose ? *setup.verbose : std::getenv("QUELMO_SELFTEST_VERBOSE") != nullptr;
    // A requested count of 0 is raised to 1, since without a worker no model would be tested.
    const unsigned threads = setup.threads ? std::max(1u, *setup.threads) : selftest_thread_count();

    SharedReports shared;
    // A worker problem ends the self-test with status 1 before any table is printed, because the
    // reports may be incomplete.
    if (auto problem = run_workers(threads, verbose, shared, setup, err)) {
        out << std::flush;
        err << *problem << '\n' << std::flush;
        return 1;
    }
    // Reports arrive in the order the workers finish; sorting by index restores the order of
    // `setup.models`, so the rows do not depend on timing.
    std::stable_sort(shared.reports.begin(), shared.reports.end(),
                     [](const SelftestReport& a, const SelftestReport& b) { return a.model_index < b.model_index; });

    out << format("%-26s %5s %7s %8s %8s %9s\n", "model", "caps", "solved", "figures", "explain", "ms");
    unsigned capabilities = 0, solved = 0, figures = 0, with_figures = 0, explained = 0;
    std::vector<std::string> not_answered, crashed, not_drawn;
    double slowest_ms = 0;
    std::string slowest_label;
    for (const SelftestReport& r : shared.reports) {
        const std::string& id = setup.models[r.model_index];
        out << format("%-26s %5u %7u %8u %8u %9.0f\n", id.c_str(), r.capabilities, r.solved, r.figures, r.explained,
                      r.total_ms);
        capabilities += r.capabilities;
        solved += r.solved;
        figures += r.figures;
        with_figures += r.capabilities_with_figures;
        explained += r.explained;
        not_answered.insert(not_answered.end(), r.not_answered.begin(), r.not_answered.end());
        crashed.insert(crashed.end(), r.crashed.begin(), r.crashed.end());
        not_drawn.insert(not_drawn.end(), r.figures_not_drawn.begin(), r.figures_not_drawn.end());
        if (r.slowest_ms > slowest_ms) {
            slowest_ms = r.slowest_ms;
            slowest_label = r.slowest_label;
        }
    }
    // Long lists are cut at 40 lines here, but the summary prints the full counts. Crashes are
    // listed without a cut.
    for (size_t i = 0; i < not_answered.size() && i < 40; ++i) out << "  not answered: " << not_answered[i] << '\n';
    for (const std::string& c : crashed) out << "  crashed: " << c << '\n';
    for (size_t i = 0; i < not_drawn.size() && i < 40; ++i) out << "  figure not drawn: " << not_drawn[i] << '\n';

    // A tested model whose descriptor has no capabilities (or no descriptor)
    // has nothing to route or typeset: that is a fault of the build, not a
    // pass.
    std::vector<std::pair<std::string, const ModelDescriptor*>> descriptors;
    bool empty_descriptor = false;
    // This walks the configured models rather than the reports. Those that pass the check feed
    // both the question and the formula measure below.
    for (const std::string& id : setup.models) {
        const ModelDescriptor* d = load_model(id);
        if (!d || d->caps.empty()) {
            empty_descriptor = true;
            out << "  no capabilities in the model descriptor: " << id << '\n';
            continue;
        }
        descriptors.emplace_back(id, d);
    }
    if (capabilities == 0) out << "  no capability tested\n";

    // Question measure. Routing runs under a guard: a defect in it is a
    // problem line and fails the self-test.
    unsigned example_questions = 0, read_as_own = 0, own_in_top6 = 0;
    std::vector<std::string> question_stopped;
    for (const auto& [id, d] : descriptors) {
        for (const std::string& key : sorted_keys(*d)) {
            // The keys come from this same descriptor, so at() finds each of them.
            const CapData& cap = d->caps.at(key);
            // A capability without an example question is left out of the total, so it does not
            // lower the percentages.
            if (cap.question.empty()) continue;
            example_questions += 1;
            std::variant<RoutedQuestion, NoReading> routed;
            try {
                routed = setup.route ? setup.route(cap.question) : selftest_steps::route(cap.question);
            } catch (...) {
                question_stopped.push_back(id + "/" + key);
                continue;
            }
            if (const NoReading* n = std::get_if<NoReading>(&routed)) {
                // A router with its own guard reports a defect as this message instead of an
                // exception, so both forms are collected in one list. Any other no-reading result
                // only counts as not read.
                if (n->message == selftest_steps::stopped_message()) question_stopped.push_back(id + "/" + key);
                continue;
            }
            const RoutedQuestion& q = std::get<RoutedQuestion>(routed);
            // Both the model id and the key must match, since the key alone does not say which
            // model a hit belongs to.
            const auto own = [&](const ModelSearchHit& h) { return h.model_id == id && h.key == key; };
            const bool first = own(q.hit);
            if (first) read_as_own += 1;
            // A first-place hit counts here too, so own_in_top6 is never below read_as_own.
            if (first || std::any_of(q.others.begin(), q.others.end(), own)) own_in_top6 += 1;
        }
    }
    for (const std::string& q : question_stopped) out << "  question stopped: " << q << '\n';
    // At least 1, so that a run without questions prints 0.0% instead of dividing by zero. With 40
    // of 50 read as their own, the line shows 80.0%.
    const double questions = std::max(example_questions, 1u);
    out << format("ASK example_questions=%u read_as_own_capability=%u (%.1f%%) own_in_top6=%u (%.1f%%)\n",
                  example_questions, read_as_own, read_as_own * 100.0 / questions, own_in_top6,
                  own_in_top6 * 100.0 / questions);

    // Formula measure.
    unsigned formulas = 0, typeset = 0, conditions = 0, conditions_typeset = 0;
    std::vector<std::string> math_problems;
    const MeasureScopeFn scope = setup.measure_scope ? setup.measure_scope : MeasureScopeFn(headless_measure_scope);
    // The lambda adds to the counters above by reference, so the scope has to call it before
    // returning; the totals are printed right afterwards.
    scope([&](const FormulaMeasureFn& measure) {
        for (const auto& [id, d] : descriptors) {
            for (const std::string& key : sorted_keys(*d)) {
                const CapData& cap = d->caps.at(key);
                // An equation text without math still counts as a formula and ends up under
                // shown_as_text. Each typeset formula was counted here first, so the unsigned
                // difference formulas - typeset cannot wrap.
                if (!cap.eq.empty() || cap.math) formulas += 1;
                if (cap.math) {
                    auto m = measure(*cap.math, 21.0f);
                    if (m) typeset += 1;
                    else math_problems.push_back(id + "/" + key + ": " + m.error());
                }
                // Counts every condition, whereas the loop below measures only those that have
                // math, so the two condition counts may differ without any failure.
                conditions += static_cast<unsigned>(cap.conditions.size());
                for (const auto& cm : cap.cond_math) {
                    if (!cm) continue;
                    auto m = measure(*cm, 15.5f);
                    if (m) conditions_typeset += 1;
                    else math_problems.push_back(id + "/" + key + " (condition): " + m.error());
                }
            }
        }
    });
    // Only the first 20 are listed; the line after them gives the full number as failed.
    for (size_t i = 0; i < math_problems.size() && i < 20; ++i)
        out << "  formula not typeset: " << math_problems[i] << '\n';
    out << format("MATH formulas=%u typeset=%u (%.2f%%) shown_as_text=%u conditions=%u "
                  "conditions_with_typeset_math=%u failed=%zu\n",
                  formulas, typeset, typeset * 100.0 / std::max(formulas, 1u), formulas - typeset, conditions,
                  conditions_typeset, math_problems.size());

    // One unsolved capability is enough to fail: 119 solved of 120 gives FAIL. The question
    // percentages, the number of explanations and formulas shown as text are reported but do not
    // affect the verdict.
    const bool pass = solved == capabilities && math_problems.empty() && crashed.empty() && not_drawn.empty() &&
                      capabilities > 0 && !empty_descriptor && question_stopped.empty();
    const char* verdict = pass ? "PASS" : "FAIL";
    out << format("SUMMARY models=%zu capabilities=%u solved=%u not_answered=%zu crashed=%zu figures=%u "
                  "(capabilities with figures %u) figures_not_drawn=%zu explained=%u slowest=%.0fms (%s) "
                  "total=%.1fs threads=%u => %s\n",
                  setup.models.size(), capabilities, solved, not_answered.size(), crashed.size(), figures,
                  with_figures, not_drawn.size(), explained, slowest_ms, slowest_label.c_str(),
                  ms_since(start) / 1000.0, threads, verdict)
        << std::flush;
    // The same verdict as a process status: 0 for a pass and 1 for a failure.
    return pass ? 0 : 1;
}

}  // namespace qz::desktop
