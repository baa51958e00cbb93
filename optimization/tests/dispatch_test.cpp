/*
 * Checks the table that leads from a capability key to the native routine solving it, and the
 * model pack that relies on it. The table tests compare rows with the pack's procedures by key,
 * input order and defaults. The dispatch tests then send a small linear programme through a row's
 * body and check, and confirm that a bad key or missing input ends in NoAnswer. The last tests
 * cover the shared pack: one instance across threads, the native hook installed, and a defect
 * raised when the document fails to load.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "core/engine.h"
#include "dispatch.h"
#include "model.h"
#include "runtime/text.h"

namespace qz::opt {
namespace {

using core::CoercedInput;
using core::NativeOutcome;

// Comparing addresses shows that the lookup returns the table's own row. Two rows with one key
// would fail here too, since the lookup can return just one of them, and the set would come out
// smaller than the table.
TEST(DispatchTable, SeventyTwoDistinctKeys) {
    std::set<std::string_view> keys;
    for (const DispatchRow& row : dispatch_table()) {
        keys.insert(row.key);
        EXPECT_GE(row.key.size(), 3u);
        EXPECT_LE(row.key.size(), 28u);
        EXPECT_EQ(find_dispatch_row(row.key), &row);
    }
    EXPECT_EQ(keys.size(), 72u);
    // Near misses must not match: trailing space, other case, empty text, trailing newline,
    // abbreviation. Keys are compared exactly, with no trimming or folding.
    for (std::string_view key : {"eoq ", "EOQ", "", "linear_program\n", "lp"}) EXPECT_EQ(find_dispatch_row(key), nullptr);
}

// Every row whose capability the built-in document declares takes the
// declared inputs in their order, with a default exactly for optional ones.
TEST(DispatchTable, RowsMatchTheBuiltInDocument) {
    const core::Pack& pack = model_pack();
    int matched = 0;
    for (const DispatchRow& row : dispatch_table()) {
        const core::Procedure* p = core::find_procedure(pack.procedures, row.key);
        // A row may exist for a capability the document does not declare; it is skipped here, and
        // the final count catches the opposite case, a procedure without a row.
        if (!p) continue;
        ++matched;
        // Must stop the test on a mismatch, because the loop below indexes the procedure's inputs
        // up to the row's count.
        ASSERT_EQ(p->inputs.size(), row.nargs) << row.key;
        for (size_t i = 0; i < row.nargs; ++i) {
            EXPECT_EQ(p->inputs[i].symbol, row.args[i].symbol) << row.key;
            EXPECT_EQ(p->inputs[i].required, row.args[i].dflt == ArgDefault::Required) << row.key << " " << row.args[i].symbol;
        }
    }
    // Every capability of the document has a row.
    EXPECT_EQ(matched, static_cast<int>(pack.procedures.size()));
}

TEST(DispatchTable, Defaults) {
    // Renders a default as display text, so the type shows as well as the value: 0.0 is a float, 1
    // an integer, quotes mark a string. The key must exist, since the lookup result is
    // dereferenced unchecked; an unknown symbol gives "absent", which matches no expectation
    // below.
    auto default_of = [](std::string_view key, std::string_view symbol) {
        for (const DispatchArg& a : find_dispatch_row(key)->inputs())
            if (a.symbol == symbol) return a.dflt == ArgDefault::Required ? std::string("required") : rt::display_value(default_value(a));
        return std::string("absent");
    };
    EXPECT_EQ(default_of("newsvendor_normal", "s"), "0.0");
    EXPECT_EQ(default_of("newsvendor_normal", "sigma"), "required");
    for (const char* s : {"d", "e", "f0"}) EXPECT_EQ(default_of("critical_point_two_variables", s), "0.0");
    EXPECT_EQ(default_of("critical_point_two_variables", "c"), "required");
    EXPECT_EQ(default_of("machine_repair_queue", "c"), "1");
    EXPECT_EQ(default_of("mmc_staffing", "criterion"), "'wait_probability'");
    EXPECT_EQ(default_of("quadratic_optimum", "goal"), "'optimum'");
    EXPECT_EQ(default_of("fence_max_area", "wall"), "False");
    EXPECT_EQ(default_of("pert_project", "precedences"), "None");
    EXPECT_EQ(default_of("pert_project", "deadline"), "None");
    EXPECT_EQ(default_of("linear_program", "relations"), "None");
    EXPECT_EQ(find_dispatch_row("assignment_min_cost")->fixed, FixedArg::False);
    EXPECT_EQ(find_dispatch_row("assignment_max_profit")->fixed, FixedArg::True);
    EXPECT_EQ(find_dispatch_row("integer_program")->fixed, FixedArg::False);
    // Both keys share one check but run different bodies, so a change to that check affects the
    // two capabilities together.
    EXPECT_EQ(find_dispatch_row("lp_shadow_prices")->check, find_dispatch_row("linear_program")->check);
    EXPECT_NE(find_dispatch_row("lp_shadow_prices")->body, find_dispatch_row("linear_program")->body);
}

// Maximize 3x + 5y subject to x <= 4, 2y <= 12 and 3x + 2y <= 18. The optimum is x = 2, y = 6,
// worth 6 + 30 = 36. The optional relations input is left out, so the run also depends on its
// default.
core::InputMap lp_inputs() {
    core::InputMap m;
    m["sense"] = CoercedInput{CoercedInput::Text{"maximize"}};
    m["c"] = CoercedInput{CoercedInput::Vector{{3, 5}}};
    m["A"] = CoercedInput{CoercedInput::Matrix{{{1, 0}, {0, 2}, {3, 2}}}};
    m["b"] = CoercedInput{CoercedInput::Vector{{4, 12, 18}}};
    return m;
}

TEST(Dispatch, RunsTheRowsBodyAndCheck) {
    core::InputMap m = lp_inputs();
    NativeOutcome o = dispatch_procedure("linear_program", m);
    ASSERT_EQ(o.tag, NativeOutcome::Tag::Answer);
    EXPECT_EQ(o.residual, 0.0);
    ASSERT_FALSE(o.answer.empty());
    EXPECT_EQ(o.answer[0].first, "optimal_value");
    EXPECT_EQ(json::write_json(o.answer[0].second), "36.0");
    EXPECT_EQ(m.size(), 4u);  // the map is only read

    // An absent required input, an unknown key, or a key in another case:
    // no answer.
    m.erase("b");
    EXPECT_EQ(dispatch_procedure("linear_program", m).tag, NativeOutcome::Tag::NoAnswer);
    // A fresh, complete map is built for each key, so the key alone can cause the missing answer.
    for (std::string_view key : {"eoq ", "EOQ", "Linear_program"})
        EXPECT_EQ(dispatch_procedure(key, lp_inputs()).tag, NativeOutcome::Tag::NoAnswer);
}

TEST(ModelEntry, LoadsOnceWithTheDispatcherInstalled) {
    EXPECT_EQ(kModelEntry.id, "optimization");
    // Each thread writes its own slot, and both are joined before the slots are read, so the test
    // itself adds no data race.
    const core::Pack* seen[2] = {};
    std::thread a([&] { seen[0] = &kModelEntry.get_pack(); });
    std::thread b([&] { seen[1] = &model_pack(); });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], &model_pack());
    ASSERT_TRUE(model_pack().native_hook);
    EXPECT_EQ(model_pack().model, "optimization");

    // The trailing space survives into the message, which shows that the key is not trimmed on the
    // way through solve.
    core::SolveResult r = core::solve(model_pack(), "eoq ", {}, std::nullopt);
    EXPECT_EQ(r.message, "unknown capability 'eoq '");
}

TEST(ModelEntry, ABadDocumentIsADefect) {
    try {
        (void)init_model(json::Expected<core::Pack>::failure("no kinds"));
        // FAIL records the failure and returns from the test, so it does not end up in the catch
        // block below.
        FAIL() << "no defect";
    } catch (const rt::Defect& d) {
        EXPECT_STREQ(d.what(), "the bundled model data is valid: \"no kinds\"");
    }
    // A document with no kinds and no relations still loads, and the hook is installed even then.
    core::Pack p = init_model(core::load_distribution_text(R"({"kinds": {}, "relations": []})"));
    EXPECT_TRUE(p.native_hook);
}

}  // namespace
}  // namespace qz::opt
