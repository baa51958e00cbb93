// Capability forms and opening pages.
#include <gtest/gtest.h>

#include "compute/answer.h"
#include "pages/pages.h"

namespace qz::desktop {
namespace {

// Reports success but drops the job without running it, so a page opened with a compute request
// stays busy and the test needs no thread or waiting.
bool no_worker(std::function<void()>) { return true; }

TEST(CapabilityForms, ProcedureFormFromTheWorkedExample) {
    auto form = form_data("linear_program");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->key, "linear_program");
    EXPECT_FALSE(form->target);
    EXPECT_FALSE(form->any_target);
    EXPECT_EQ(form->model_id, "optimization");
    // Fatal on a mismatch, because the checks below index inputs 0 and 4.
    ASSERT_EQ(form->inputs.size(), 5u);
    const InputField& sense = form->inputs[0];
    EXPECT_EQ(sense.symbol, "sense");
    EXPECT_EQ(sense.type, "choice");
    EXPECT_EQ(sense.choices, (std::vector<std::string>{"maximize", "minimize"}));
    EXPECT_EQ(sense.value, "maximize");
    EXPECT_EQ(sense.unit, "1");
    EXPECT_EQ(sense.value_unit, "1") << "an empty example unit starts as the base unit";
    const InputField& rel = form->inputs[4];
    EXPECT_EQ(rel.symbol, "relations");
    EXPECT_FALSE(rel.required);
    EXPECT_EQ(rel.value, "");
    EXPECT_EQ(rel.example_value, "");
    EXPECT_FALSE(form_data("no_such_capability"));
}

// One relation, d = v t, where only v has a default. The kind time_span of t is deliberately
// absent from "kinds", which exercises the lookup of a kind without a unit.
const char* kRelationDocument =
    R"({"model":"fixture","distribution":"fixture","version":"0",)"
    R"("kinds":{"speed":{"dim":["1","0","-1","0","0","0","0","0"],"unit":"m/s"},)"
    R"("length":{"dim":["1","0","0","0","0","0","0","0"],"unit":"m"}},)"
    R"("relations":[{"key":"motion","name":"Uniform motion","equation":"d = v t","lhs":"d","order":["d","v","t"],)"
    R"("symbols":{"d":{"kind":"length","desc":"distance"},"v":{"kind":"speed","default":{"value":"2"}},)"
    R"("t":{"kind":"time_span"}},"forms":{},"residual_terms":[],"residual_bounded":[]}],"procedures":[]})";

TEST(CapabilityForms, RelationFormOnAFixture) {
    auto loaded = core::load_distribution_text(kRelationDocument);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    const core::Pack& pack = *loaded;
    EXPECT_EQ(kind_unit(pack.kinds, "speed"), "m/s");
    // An undeclared kind gives an empty unit, not a failure; the same gap leaves the value unit of
    // t empty in the form below.
    EXPECT_EQ(kind_unit(pack.kinds, "time_span"), "");

    // With no descriptor, the form rests on the relation alone: target, meanings, units and
    // required flags all come from the fixture.
    auto plain = form_from(pack, nullptr, "motion");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->any_target);
    EXPECT_EQ(plain->target, "d") << "the left-hand side without a descriptor target";
    EXPECT_EQ(plain->example_target, "d");
    // The fixture lists its symbols as d, v, t, so indexes 0, 1 and 2 below stand for them in that
    // order.
    ASSERT_EQ(plain->inputs.size(), 3u);
    EXPECT_EQ(plain->inputs[0].meaning, "distance");
    EXPECT_EQ(plain->inputs[2].meaning, "time span") << "the kind with blanks for underscores";
    EXPECT_TRUE(plain->inputs[0].required);
    EXPECT_FALSE(plain->inputs[1].required) << "a symbol with a default";
    EXPECT_EQ(plain->inputs[1].value_unit, "m/s");
    EXPECT_EQ(plain->inputs[2].value_unit, "");
    for (const InputField& f : plain->inputs) EXPECT_EQ(f.type, "number");

    CapData cap;
    cap.target = "t";
    // Only v gets an example; its km/h must win over the m/s that its kind supplies.
    cap.example["v"] = {"3", "km/h"};
    auto with = form_from(pack, &cap, "motion");
    ASSERT_TRUE(with);
    EXPECT_EQ(with->target, "t");
    EXPECT_EQ(with->inputs[1].value, "3");
    EXPECT_EQ(with->inputs[1].value_unit, "km/h");
    EXPECT_EQ(with->inputs[1].example_unit, "km/h");
    cap.target = "q";
    EXPECT_EQ(form_from(pack, &cap, "motion")->target, "d") << "a target that names no symbol";
    EXPECT_FALSE(form_from(pack, nullptr, "other"));
}

TEST(CapabilityPages, OpenSetsTheStateAndComputesOnRequest) {
    AppState s;
    s.spawn = no_worker;
    // Set beforehand so that the check after the successful opening can show it was cleared.
    s.routed_page = std::make_pair(std::string("optimization"), std::string("x"));
    const uint64_t g = s.generation;
    // Two refusals: a key that exists but under another model, then the right model with an
    // unknown key. Neither may change the page, the generation or the last opened entry, even
    // though computing is requested.
    open_capability_page(s, "physics", "linear_program", true);
    open_capability_page(s, "optimization", "no_such_capability", true);
    EXPECT_TRUE(std::holds_alternative<HomePage>(s.page));
    EXPECT_EQ(s.generation, g);
    EXPECT_FALSE(s.last_opened);

    open_capability_page(s, "optimization", "linear_program", false);
    CapabilityPage* page = capability_page(s);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title, "Linear program (simplex method)");
    EXPECT_EQ(page->topic, "Linear programming");
    ASSERT_NE(page->descriptor, nullptr);
    EXPECT_FALSE(page->busy);
    EXPECT_FALSE(page->answer);
    EXPECT_TRUE(s.scroll_to_top);
    EXPECT_FALSE(s.routed_page);
    EXPECT_EQ(s.last_opened, std::make_pair(std::string("optimization"), std::string("linear_program")));

    open_capability_page(s, "optimization", "lp_shadow_prices", true);
    // Fetched again, since opening another capability may replace the page the earlier pointer
    // referred to.
    page = capability_page(s);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->key, "lp_shadow_prices");
    // Still busy because no_worker never runs the job that would deliver an answer.
    EXPECT_TRUE(page->busy);
}

// The worked form as the compute step writes and answers it.
TEST(ComputeRequest, WorkedFormOfTheLinearProgram) {
    auto form = form_data("linear_program");
    ASSERT_TRUE(form);
    FormRequest r = write_request(*form);
    // The optional relations input is empty and so is left out of both outputs, and a form without
    // a target writes null.
    EXPECT_EQ(r.text,
              R"({"key":"linear_program","inputs":{"sense":"maximize","c":"3, 5","A":"1 0; 0 2; 3 2","b":"4, 12, 18"},"target":null})");
    // The base unit "1" that the form holds for sense comes out here as an empty unit.
    EXPECT_EQ(json::write_json(r.explain_inputs),
              R"({"sense":{"value":"maximize","unit":""},"c":{"value":"3, 5","unit":""},)"
              R"("A":{"value":"1 0; 0 2; 3 2","unit":""},"b":{"value":"4, 12, 18","unit":""}})");
}

TEST(ComputeAnswer, WorkedLinearProgramIsSolvedWithMeanings) {
    auto form = form_data("linear_program");
    ASSERT_TRUE(form);
    auto [a, text] = compute_answer(opt::kModelEntry, *form);
    ASSERT_EQ(a.outcome, "SOLVED") << a.message;
    ASSERT_FALSE(a.rows.empty());
    EXPECT_EQ(a.rows[0].symbol, "optimal_value");
    EXPECT_EQ(a.rows[0].meaning, "optimal objective value");
    // Maximising 3x + 5y under x <= 4, 2y <= 12 and 3x + 2y <= 18 gives x = 2, y = 6, hence 6 + 30
    // = 36.
    EXPECT_EQ(a.rows[0].shown, "36");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(a.name_line.rfind("Linear program", 0), 0u) << a.name_line;
}

}  // namespace
}  // namespace qz::desktop
