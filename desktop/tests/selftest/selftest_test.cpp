// The self-test's report and verdict with single steps replaced: capability
// runs that solve, fail or throw, routers and formula measures of our own.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "data/catalogue.h"
#include "data/descriptor.h"
#include "selftest/selftest.h"

namespace {

using namespace qz::desktop;

// Checks run_selftest through the status it returns and the report text it writes. The report
// tests start from passing_setup, some with a step, the model list or the thread count changed,
// and call run, which captures both streams as strings; line_starting and count_lines_starting
// then pick report lines by prefix. Catalogue and descriptors are the loaded ones, so the 72 in
// the expected texts follows that data and has to change with it. The last two tests call the
// worker count and run_worked_example directly, without a setup.
std::vector<std::string> catalogue_keys() {
    std::vector<std::string> keys;
    const IndexModel* m = find_model(load_index(), "optimization");
    // An unknown model gives an empty list, not a failure here; AllSolvedPasses,
    // CrashInOneCapabilityIsListedAndFails and ComputesTheWorkedExample assert on the size first.
    if (!m) return keys;
    // Keys keep the order of the index's topics, and UnsolvedAnswersAreListedCappedAndFail relies
    // on it: it expects keys[0] on the first line of its list.
    for (const IndexTopic& t : m->topics)
        for (const auto& c : t.caps) keys.push_back(c[0]);
    return keys;
}

// One drawn figure per run, so 72 capabilities add up to figures=72 and explained=72 in the
// summary.
CapabilityRun solved_run() {
    CapabilityRun r;
    r.has_form = true;
    r.outcome = "SOLVED";
    r.explained = true;
    r.figures = {{"plot-live-1", true}};
    return r;
}

// A router that reads every question as the capability whose question it is.
QuestionRouteFn own_router() {
    // Compares the whole question text and takes the first match. The further hits stay empty, so
    // the main hit alone has to count for both ASK numbers, the own reading and the top six.
    return [](std::string_view question) -> std::variant<RoutedQuestion, NoReading> {
        const ModelDescriptor* d = load_model("optimization");
        for (const auto& [key, cap] : d->caps) {
            if (cap.question == question) {
                RoutedQuestion q;
                q.hit.model_id = "optimization";
                q.hit.key = key;
                return q;
            }
        }
        return NoReading{"none", {}};
    };
}

// The scope calls `all` once with the measure function. That function is a temporary that lives
// only until `all` returns, so the measuring has to be finished by then.
MeasureScopeFn measure_ok() {
    return [](const std::function<void(const FormulaMeasureFn&)>& all) {
        all([](const qz::json::Value&, float) -> qz::json::Expected<FormulaMeasure> {
            return FormulaMeasure{10, 5, 1};
        });
    };
}

// A setup where everything passes; tests change one step.
SelftestSetup passing_setup() {
    // The model list stays at its default, which the report shows as one model, optimization.
    SelftestSetup s;
    s.title = "QUELMO Optimization";
    s.run_capability = [](std::string_view, std::string_view) { return solved_run(); };
    s.route = own_router();
    s.measure_scope = measure_ok();
    // Shows up in the summary as threads=2, although there is only one model to share out.
    s.threads = 2;
    s.verbose = false;
    return s;
}

struct Outcome {
    int status;
    std::string out, err;
};
// Status 0 goes with PASS and 1 with FAIL. The report goes to out; err stays empty unless the
// setup is verbose.
Outcome run(const SelftestSetup& s) {
    std::ostringstream out, err;
    int status = run_selftest(s, out, err);
    return {status, out.str(), err.str()};
}

// Returns the first match without its newline, or an empty string, so a missing report line fails
// the comparison that follows instead of stopping the test.
std::string line_starting(const std::string& text, const std::string& prefix) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) return line;
    return "";
}

size_t count_lines_starting(const std::string& text, const std::string& prefix) {
    std::istringstream in(text);
    size_t n = 0;
    // The comparison binds tighter than +=, so each matching line adds 1 and the others 0.
    for (std::string line; std::getline(in, line);) n += line.rfind(prefix, 0) == 0;
    return n;
}

TEST(SelftestReportTest, AllSolvedPasses) {
    const size_t caps = catalogue_keys().size();
    // The literal 72s below all rest on this count, so the test stops here when the catalogue has
    // another size.
    ASSERT_EQ(caps, 72u);
    Outcome r = run(passing_setup());
    EXPECT_EQ(r.status, 0) << r.out;
    std::istringstream in(r.out);
    std::string header, table;
    std::getline(in, header);
    std::getline(in, table);
    EXPECT_EQ(header, "QUELMO Optimization 1.2.0 self-test: 1 models");
    EXPECT_EQ(table, "model                       caps  solved  figures  explain        ms");
    const std::string row = line_starting(r.out, "optimization ");
    // Only the first 58 characters are compared, up to the end of the explain column, because the
    // time after them differs from run to run.
    EXPECT_EQ(row.substr(0, 58), "optimization                  72      72       72       72") << row;
    // The ms column is 10 wide, and 58 + 10 = 68, so the row ends level with the header.
    EXPECT_EQ(row.size(), 68u) << row;
    EXPECT_EQ(line_starting(r.out, "ASK "),
              "ASK example_questions=72 read_as_own_capability=72 (100.0%) own_in_top6=72 (100.0%)");
    // The expected text stops at "slowest=", since what follows depends on timing; the thread
    // count and verdict behind it are looked up separately.
    const std::string summary = line_starting(r.out, "SUMMARY ");
    EXPECT_NE(summary.find("SUMMARY models=1 capabilities=72 solved=72 not_answered=0 crashed=0 figures=72 "
                           "(capabilities with figures 72) figures_not_drawn=0 explained=72 slowest="),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find(" threads=2 => PASS"), std::string::npos) << summary;
    EXPECT_EQ(r.err, "");
}

// A defect in one capability's run is caught: the capability is listed as
// crashed, the others are still tested, and the verdict is FAIL.
TEST(SelftestReportTest, CrashInOneCapabilityIsListedAndFails) {
    const std::vector<std::string> keys = catalogue_keys();
    // With three keys or more, keys[1] has a capability before it and one after it, so the counts
    // show that testing goes on past the crash.
    ASSERT_GE(keys.size(), 3u);
    struct Case {
        const char* name;
        std::function<void()> defect;
    };
    // The second case throws an int, which a handler for std::exception does not catch; the
    // self-test has to survive that as well.
    const Case cases[] = {
        {"logic_error", [] { throw std::logic_error("index out of range"); }},
        {"not an exception", [] { throw 42; }},
    };
    for (const Case& c : cases) {
        SelftestSetup s = passing_setup();
        const std::string bad = keys[1];
        // Captures by reference: c, bad and s.run_capability itself last through both runs of this
        // loop pass.
        s.run_capability = [&](std::string_view, std::string_view key) {
            if (key == bad) c.defect();
            return solved_run();
        };
        // The report has to be the same in both modes; verbose only adds progress lines on err,
        // which name the model at its start and the crashed capability.
        for (bool verbose : {false, true}) {
            s.verbose = verbose;
            Outcome r = run(s);
            EXPECT_EQ(r.status, 1) << c.name;
            EXPECT_EQ(count_lines_starting(r.out, "  crashed: "), 1u) << r.out;
            EXPECT_EQ(line_starting(r.out, "  crashed: "), "  crashed: optimization/" + bad);
            const std::string summary = line_starting(r.out, "SUMMARY ");
            // Each capability falls under one count: 71 solved + 0 not answered + 1 crashed = 72.
            EXPECT_NE(summary.find("capabilities=72 solved=71 not_answered=0 crashed=1 "), std::string::npos)
                << summary;
            EXPECT_NE(summary.find("=> FAIL"), std::string::npos) << summary;
            if (verbose) {
                EXPECT_NE(r.err.find("start optimization\n"), std::string::npos) << r.err;
                EXPECT_NE(r.err.find("optimization/" + bad), std::string::npos) << r.err;
            } else {
                EXPECT_EQ(r.err, "");
            }
        }
    }
}

TEST(SelftestReportTest, UnsolvedAnswersAreListedCappedAndFail) {
    const std::vector<std::string> keys = catalogue_keys();
    SelftestSetup s = passing_setup();
    s.run_capability = [&](std::string_view, std::string_view key) {
        CapabilityRun r;
        // A default run has has_form false, which the report words as "not in the model's data";
        // the outcome and message are used once there is a form.
        if (key == keys[0]) return r;  // no form
        r.has_form = true;
        r.outcome = "INVALID_INPUT";
        r.message = "x must be positive";
        return r;
    };
    Outcome r = run(s);
    EXPECT_EQ(r.status, 1);
    // The list stops at 40 lines, while the summary below still counts all 72.
    EXPECT_EQ(count_lines_starting(r.out, "  not answered: "), 40u);
    EXPECT_EQ(line_starting(r.out, "  not answered: "),
              "  not answered: optimization/" + keys[0] + ": not in the model's data");
    EXPECT_NE(r.out.find("  not answered: optimization/" + keys[1] + ": INVALID_INPUT x must be positive\n"),
              std::string::npos);
    const std::string summary = line_starting(r.out, "SUMMARY ");
    EXPECT_NE(summary.find("capabilities=72 solved=0 not_answered=72 crashed=0 figures=0 "
                           "(capabilities with figures 0) figures_not_drawn=0 explained=0"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("=> FAIL"), std::string::npos);
}

// Every capability is solved here, so the figures alone bring the FAIL. Two figures each make 2 *
// 72 = 144, and the one undrawn in each makes 72, of which 40 are listed.
TEST(SelftestReportTest, FiguresWithoutImageFail) {
    SelftestSetup s = passing_setup();
    s.run_capability = [](std::string_view, std::string_view) {
        CapabilityRun r = solved_run();
        r.figures = {{"a-live-1", true}, {"b-live-2", false}};
        return r;
    };
    Outcome r = run(s);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(count_lines_starting(r.out, "  figure not drawn: "), 40u);
    const std::string summary = line_starting(r.out, "SUMMARY ");
    EXPECT_NE(summary.find("figures=144 (capabilities with figures 72) figures_not_drawn=72 "), std::string::npos)
        << summary;
}

// Nothing tested is no pass: a model that the catalogue and the descriptors
// do not know gives zero capabilities and FAIL.
TEST(SelftestReportTest, NothingTestedFails) {
    SelftestSetup s = passing_setup();
    s.models = {"nosuch"};
    Outcome r = run(s);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("  no capabilities in the model descriptor: nosuch\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  no capability tested\n"), std::string::npos);
    // With no questions the shares are printed as 0.0%, so a total of zero must not reach a
    // division.
    EXPECT_EQ(line_starting(r.out, "ASK "),
              "ASK example_questions=0 read_as_own_capability=0 (0.0%) own_in_top6=0 (0.0%)");
    EXPECT_EQ(line_starting(r.out, "MATH "),
              "MATH formulas=0 typeset=0 (0.00%) shown_as_text=0 conditions=0 conditions_with_typeset_math=0 "
              "failed=0");
    // The unknown model still counts as a model; only its capabilities are zero.
    EXPECT_NE(line_starting(r.out, "SUMMARY ").find("models=1 capabilities=0 solved=0 "), std::string::npos);
    EXPECT_NE(line_starting(r.out, "SUMMARY ").find("=> FAIL"), std::string::npos);
}

// Routing is guarded: a router that throws, or one that reports the caught
// defect as its no-reading message, gives a problem line and FAIL; ordinary
// misroutes only lower the measure.
TEST(SelftestReportTest, QuestionMeasureGuardsRouting) {
    SelftestSetup s = passing_setup();
    s.route = [](std::string_view) -> std::variant<RoutedQuestion, NoReading> {
        RoutedQuestion q;
        q.hit.model_id = "optimization";
        q.hit.key = "somewhere_else";
        return q;
    };
    Outcome misrouted = run(s);
    // No question reaches its own capability, and the status is still 0: the ASK percentages do
    // not enter the verdict.
    EXPECT_EQ(misrouted.status, 0);
    EXPECT_EQ(line_starting(misrouted.out, "ASK "),
              "ASK example_questions=72 read_as_own_capability=0 (0.0%) own_in_top6=0 (0.0%)");

    const ModelDescriptor* d = load_model("optimization");
    // Takes the smallest key that has a question, so the choice does not hang on the order in
    // which caps is walked.
    const std::string first_key = [&] {
        std::string k;
        for (const auto& [key, cap] : d->caps)
            if (!cap.question.empty() && (k.empty() || key < k)) k = key;
        return k;
    }();
    const std::string first_question = d->caps.at(first_key).question;
    auto own = own_router();
    // Only one question throws; the others go to the working router, which shows that the measure
    // carries on: 71 of 72 is 98.6%.
    s.route = [&](std::string_view q) -> std::variant<RoutedQuestion, NoReading> {
        if (q == first_question) throw std::runtime_error("reader defect");
        return own(q);
    };
    Outcome thrown = run(s);
    EXPECT_EQ(thrown.status, 1);
    EXPECT_EQ(line_starting(thrown.out, "  question stopped: "), "  question stopped: optimization/" + first_key);
    EXPECT_EQ(line_starting(thrown.out, "ASK "),
              "ASK example_questions=72 read_as_own_capability=71 (98.6%) own_in_top6=71 (98.6%)");

    s.route = [&](std::string_view q) -> std::variant<RoutedQuestion, NoReading> {
        // Returned, not thrown: this message alone has to mark the question as stopped.
        if (q == first_question) return NoReading{"This computation stopped unexpectedly. Try other inputs.", {}};
        return own(q);
    };
    Outcome caught = run(s);
    EXPECT_EQ(caught.status, 1);
    EXPECT_EQ(count_lines_starting(caught.out, "  question stopped: "), 1u);

    // Found among the further hits only.
    s.route = [](std::string_view q) -> std::variant<RoutedQuestion, NoReading> {
        for (const auto& [key, cap] : load_model("optimization")->caps) {
            if (cap.question != q) continue;
            RoutedQuestion r;
            r.hit.model_id = "optimization";
            r.hit.key = "other";
            // The main hit is wrong and the own key comes as a further hit, so the own reading
            // stays at 0 while the top six reach 72.
            r.others.push_back(ModelSearchHit{key, "", "", "", "optimization", 1.0f});
            return r;
        }
        return NoReading{"none", {}};
    };
    Outcome second = run(s);
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(line_starting(second.out, "ASK "),
              "ASK example_questions=72 read_as_own_capability=0 (0.0%) own_in_top6=72 (100.0%)");
}

TEST(SelftestReportTest, TypesettingProblemsAreCappedAndFail) {
    SelftestSetup s = passing_setup();
    s.measure_scope = [](const std::function<void(const FormulaMeasureFn&)>& all) {
        all([](const qz::json::Value&, float size) -> qz::json::Expected<FormulaMeasure> {
            // Fails only above size 20, yet typeset=0 is expected below: a formula that fails at
            // one of its measured sizes does not count as typeset.
            if (size > 20) return qz::json::Expected<FormulaMeasure>::failure("unknown node kind `zz`");
            return FormulaMeasure{10, 5, 1};
        });
    };
    Outcome r = run(s);
    EXPECT_EQ(r.status, 1);
    // The number of failing formulas depends on the catalogue, so only the cap of 20 and at least
    // one line are checked.
    EXPECT_LE(count_lines_starting(r.out, "  formula not typeset: "), 20u);
    EXPECT_GE(count_lines_starting(r.out, "  formula not typeset: "), 1u);
    const std::string math = line_starting(r.out, "MATH ");
    EXPECT_NE(math.find(" typeset=0 (0.00%) "), std::string::npos) << math;
    EXPECT_EQ(line_starting(r.out, "  formula not typeset: ").find(": unknown node kind `zz`") != std::string::npos,
              true);
}

// With several workers and one model, one worker tests every capability once.
TEST(SelftestReportTest, ManyWorkersTestEachCapabilityOnce) {
    SelftestSetup s = passing_setup();
    // Atomic because run_capability may be called from several workers at once.
    std::atomic<int> calls{0};
    s.run_capability = [&](std::string_view, std::string_view) {
        calls += 1;
        return solved_run();
    };
    s.threads = 8;
    // Repeated names are not merged: each entry gets its own row and a full pass, 3 * 72 = 216
    // calls.
    s.models = {"optimization", "optimization", "optimization"};
    Outcome r = run(s);
    EXPECT_EQ(calls.load(), 3 * 72);
    EXPECT_EQ(count_lines_starting(r.out, "optimization "), 3u);
    EXPECT_NE(line_starting(r.out, "SUMMARY ").find("models=3 capabilities=216 solved=216 "), std::string::npos);
    EXPECT_NE(line_starting(r.out, "SUMMARY ").find("threads=8 => PASS"), std::string::npos);
}

TEST(SelftestThreads, WorkerCountFromProcessors) {
    // The count follows the processors up to a cap of 8, so 16 gives 8; 0 and -1, which are no
    // usable count, give 2.
    const std::pair<long, unsigned> cases[] = {{1, 1}, {2, 2}, {8, 8}, {16, 8}, {0, 2}, {-1, 2}};
    for (auto [processors, workers] : cases) EXPECT_EQ(worker_count_for(processors), workers) << processors;
    // The real count depends on the machine, so only its range is checked.
    EXPECT_GE(selftest_thread_count(), 1u);
    EXPECT_LE(selftest_thread_count(), 8u);
}

// The program's own step on real worked examples: a solved answer with an
// explanation and drawn figures.
TEST(SelftestWorkedExample, ComputesTheWorkedExample) {
    const std::vector<std::string> keys = catalogue_keys();
    ASSERT_FALSE(keys.empty());
    CapabilityRun r = run_worked_example("optimization", keys[0]);
    EXPECT_TRUE(r.has_form);
    EXPECT_EQ(r.outcome, "SOLVED") << r.message;
    // An answer without figures passes this loop; it only demands that the figures present are
    // drawn.
    for (const FigureCheck& f : r.figures) EXPECT_TRUE(f.drawn) << f.slug;
    // An unknown key or an unknown model gives a run without a form, not an exception. The second
    // call uses a valid key, so the model name has to be checked too.
    EXPECT_FALSE(run_worked_example("optimization", "no_such_capability").has_form);
    EXPECT_FALSE(run_worked_example("other", keys[0]).has_form);
}

}  // namespace
