// The compute step, the figure step's request rules and the compute workers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/drain.h"
#include "compute/answer.h"
#include "compute/figures.h"
#include "compute/worker.h"
#include "core/records.h"
#include "model.h"
#include "pages/pages.h"

namespace qz::desktop {
namespace {

// A small model whose procedure "boom" throws and whose "echo" answers its
// inputs back.
const char* kFixtureDocument =
    R"({"model":"fixture","distribution":"fixture","version":"0",)"
    R"("kinds":{"number":{"dim":["0","0","0","0","0","0","0","0"],"unit":"1"}},"relations":[],)"
    R"("procedures":[)"
    R"({"key":"boom","name":"Boom","native":true,"primary":"y","inputs":[{"symbol":"x","kind":"number","meaning":"a number","type":"number"}],)"
    R"("outputs":[{"symbol":"y","kind":"number","meaning":"y"}]},)"
    R"({"key":"flaky","name":"Flaky","native":true,"primary":"y","inputs":[{"symbol":"x","kind":"number","meaning":"a number","type":"number"}],)"
    R"("outputs":[{"symbol":"y","kind":"number","meaning":"y"}]},)"
    R"({"key":"echo","name":"Echo","native":true,"primary":"y","inputs":[{"symbol":"x","kind":"number","meaning":"a number","type":"number"},)"
    R"({"symbol":"z","kind":"number","meaning":"another number","type":"number","required":false}],)"
    R"("outputs":[{"symbol":"y","kind":"number","meaning":"y"}]}]})";

// Calls of "flaky": it answers for x = 2 only and throws for any other x,
// so the figure builder's first re-solve meets the defect.
std::atomic<int> g_flaky_calls{0};

core::NativeOutcome fixture_hook(std::string_view key, const core::InputMap& inputs) {
    if (key == "boom") throw std::runtime_error("a defect");
    if (key == "flaky") {
        ++g_flaky_calls;
        for (const auto& [symbol, input] : inputs)
            if (auto* n = std::get_if<core::CoercedInput::Number>(&input.data); n && n->v != 2.0)
                throw std::runtime_error("a defect in a figure's solve");
    }
    double x = 0;
    for (const auto& [symbol, input] : inputs)
        if (auto* n = std::get_if<core::CoercedInput::Number>(&input.data); n && symbol == "x") x = n->v;
    (void)key;
    return core::NativeOutcome::answered({{"y", json::Value::number(x)}}, 0.0);
}

const core::Pack& fixture_pack() {
    static const core::Pack pack = [] {
        auto loaded = core::load_distribution_text(kFixtureDocument);
        if (!loaded) throw std::runtime_error(loaded.error());
        core::Pack p = std::move(loaded).value();
        p.native_hook = &fixture_hook;
        return p;
    }();
    return pack;
}

const opt::ModelEntry kFixtureModel{"fixture", &fixture_pack, nullptr};

CapabilityForm fixture_form(const std::string& key, const std::string& x) {
    CapabilityForm f;
    f.key = key;
    f.model_id = "fixture";
    InputField in;
    in.symbol = "x";
    in.meaning = "a number";
    in.unit = "1";
    in.type = "number";
    in.value = x;
    in.value_unit = "1";
    in.required = true;
    f.inputs.push_back(in);
    return f;
}

TEST(ComputeRequest, WorkedFormOfTheLinearProgram) {
    auto form = form_data("linear_program");
    ASSERT_TRUE(form);
    FormRequest r = write_request(*form);
    EXPECT_EQ(r.text,
              R"({"key":"linear_program","inputs":{"sense":"maximize","c":"3, 5","A":"1 0; 0 2; 3 2","b":"4, 12, 18"},"target":null})");
    EXPECT_EQ(json::write_json(r.explain_inputs),
              R"({"sense":{"value":"maximize","unit":""},"c":{"value":"3, 5","unit":""},)"
              R"("A":{"value":"1 0; 0 2; 3 2","unit":""},"b":{"value":"4, 12, 18","unit":""}})");
}

TEST(ComputeRequest, TypedValues) {
    struct Case {
        const char* text;
        const char* type;
        const char* json;
    } cases[] = {
        {"+007", "number", "7"},
        {"-0", "number", "-0"},
        {"000", "integer", "0"},
        {"123456789012345678901234567890", "number", "123456789012345678901234567890"},
        {"1e3", "number", "1000.0"},
        {"0.1", "number", "0.1"},
        {".5", "number", "0.5"},
        {"-2.50", "number", "-2.5"},
        {"TRUE", "boolean", "true"},
        {"False", "boolean", "false"},
        {"TRUE", "text", "\"TRUE\""},
        {"abc", "number", "\"abc\""},
        {"1e", "number", "\"1e\""},
        {"--1", "number", "\"--1\""},
        {"inf", "number", "\"inf\""},
        {"1e999", "number", "\"1e999\""},
        {"+", "number", "\"+\""},
        {"1, 2", "vector", "\"1, 2\""},
    };
    for (const Case& c : cases) EXPECT_EQ(json::write_json(typed_value(c.text, c.type)), c.json) << c.text;
}

TEST(ComputeRequest, SkippedFieldsUnitsAndTarget) {
    CapabilityForm f = fixture_form("echo", "  ");
    InputField m = f.inputs[0];
    m.symbol = "m";
    m.unit = "kg";
    m.value = " 3 ";
    m.value_unit = " g ";
    f.inputs.push_back(m);
    InputField t = m;
    t.symbol = "t";
    t.value = "9";
    f.inputs.push_back(t);
    f.target = "t";
    FormRequest r = write_request(f);
    EXPECT_EQ(r.text, R"({"key":"echo","inputs":{"m":"3 g"},"target":"t"})");
    EXPECT_EQ(json::write_json(r.explain_inputs), R"({"m":{"value":3,"unit":"g"}})");
    CapabilityForm empty = fixture_form("echo", "");
    EXPECT_EQ(write_request(empty).text, R"({"key":"echo","inputs":{},"target":null})");
}

TEST(ComputeAnswer, SolvedRowsKeepEveryDigitToCopy) {
    auto [a, text] = compute_answer(kFixtureModel, fixture_form("echo", "0.30000000000000004"));
    EXPECT_EQ(text, R"({"key":"echo","inputs":{"x":"0.30000000000000004"},"target":null})");
    ASSERT_TRUE(a.solved) << a.message;
    ASSERT_EQ(a.rows.size(), 1u);
    EXPECT_EQ(a.rows[0].symbol, "y");
    EXPECT_EQ(a.rows[0].full, "0.30000000000000004");
    EXPECT_EQ(a.rows[0].unit, "");
    EXPECT_EQ(a.name_line, "Echo");
    EXPECT_GE(a.elapsed_ms, 0.0);
}

TEST(ComputeAnswer, WorkedLinearProgramIsSolvedWithMeanings) {
    auto form = form_data("linear_program");
    ASSERT_TRUE(form);
    auto [a, text] = compute_answer(opt::kModelEntry, *form);
    ASSERT_EQ(a.outcome, "SOLVED") << a.message;
    ASSERT_FALSE(a.rows.empty());
    EXPECT_EQ(a.rows[0].symbol, "optimal_value");
    EXPECT_EQ(a.rows[0].meaning, "optimal objective value");
    EXPECT_EQ(a.rows[0].shown, "36");
    EXPECT_EQ(a.name_line.rfind("Linear program", 0), 0u) << a.name_line;
}

TEST(ComputeAnswer, UnsolvedAndUnreadable) {
    auto [a, text] = compute_answer(kFixtureModel, fixture_form("nothing_here", "1"));
    EXPECT_FALSE(a.solved);
    EXPECT_NE(a.outcome, "SOLVED");
    EXPECT_TRUE(a.rows.empty());
    EXPECT_TRUE(a.name_line.empty());
    // An unsolved answer empties the slot: a figure step finds nothing.
    auto fr = read_figure_request(text);
    ASSERT_TRUE(fr);
    EXPECT_FALSE(fr->cached);
    EXPECT_EQ(solve_json(fixture_pack(), "{oops").rfind(R"({"outcome":"UNRECOGNIZED_FORMAT","message":"not a JSON request: )", 0),
              0u);
}

std::string request_with_inputs(size_t n) {
    std::string s = R"({"key":"echo","inputs":{)";
    for (size_t i = 0; i < n; ++i) s += (i ? "," : "") + ("\"i" + std::to_string(i) + "\":" + std::to_string(i));
    return s + "}}";
}

TEST(FigureRequest, InputLimitBudgetAndTime) {
    auto fr = read_figure_request(request_with_inputs(70));
    ASSERT_TRUE(fr);
    EXPECT_EQ(fr->request.inputs.size(), 64u);
    EXPECT_EQ(fr->request.inputs.back().first, "i63");

    struct Budget {
        const char* text;
        std::optional<uint64_t> want;
    } budgets[] = {{"20000", 20000}, {"20000.0", std::nullopt}, {"2e4", std::nullopt}, {"-5", std::nullopt},
                   {"\"20000\"", std::nullopt}, {"18446744073709551616", std::nullopt}};
    for (const Budget& b : budgets) {
        auto r = read_figure_request(std::string(R"({"key":"echo","budget":)") + b.text + "}");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->request.budget, b.want) << b.text;
    }
    struct Ms {
        const char* text;
        std::optional<double> want;
    } times[] = {{"0", std::nullopt}, {"-1", std::nullopt}, {"12.5", 12.5}, {"\"12.5\"", std::nullopt}};
    for (const Ms& m : times) {
        auto r = read_figure_request(std::string(R"({"key":"echo","ms":)") + m.text + "}");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->request.ms, m.want) << m.text;
    }
    EXPECT_FALSE(read_figure_request("not json"));
    EXPECT_EQ(figures_json(fixture_pack(), "not json"), "[]");
}

TEST(FigureRequest, CachedAnswerOnlyForTheSameRequest) {
    const std::string solved = R"({"key":"echo","inputs":{"x":"2","z":"1"},"target":null})";
    std::thread([&] {
        solve_json(fixture_pack(), solved);
        EXPECT_TRUE(read_figure_request(solved)->cached);
        // The slot is read, not taken.
        EXPECT_TRUE(read_figure_request(solved)->cached);
        for (const char* other : {R"({"key":"echo","inputs":{"x":"3","z":"1"},"target":null})",
                                  R"({"key":"echo","inputs":{"z":"1","x":"2"},"target":null})",
                                  R"({"key":"echo","inputs":{"x":"2","z":"1"},"target":"y"})",
                                  R"({"key":"echo","inputs":{"x":"2.0","z":"1"},"target":null})"})
            EXPECT_FALSE(read_figure_request(other)->cached) << other;
        // The key is written compactly from the values, so spacing between
        // tokens does not matter.
        EXPECT_TRUE(read_figure_request(R"({"key": "echo", "inputs": {"x": "2", "z": "1"}, "target": null})")->cached);
    }).join();
    // Another thread never sees this thread's answer.
    std::thread([&] { EXPECT_FALSE(read_figure_request(solved)->cached); }).join();
}

TEST(FigureStep, FiguresWithoutDocumentsKeepTheirTexts) {
    // compute_figures reads what the figure entry writes; an empty or
    // missing document gives no image.
    auto img = rasterise("", false, 2.0f);
    EXPECT_EQ(img, nullptr);
}

// Runs every worker at once on the calling thread.
bool run_inline(std::function<void()> body) {
    body();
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
