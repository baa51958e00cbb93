/*
 * Checks the built-in optimization documents against each other: the distribution with its
 * procedures and question forms, the descriptor that describes each capability, and the catalogue
 * that lists capabilities by topic. The procedure key ties them together, so a key found in one
 * document is looked up or counted in another. Some tests parse the embedded text as plain JSON
 * and others use the loaded pack, which covers both the stored data and what loading makes of it.
 * The worked forms are also run through the solver. Many expectations are exact totals, so adding
 * or removing a capability or form means updating several of them together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "builtin.h"
#include "core/engine.h"
#include "core/outcome.h"
#include "core/pack.h"
#include "core/records.h"
#include "json/json.h"
#include "model.h"

namespace {

TEST(Assets, BuiltInDistributionLoads) {
    auto pack = qz::core::load_distribution_text(qz::assets::builtin_distribution_text());
    ASSERT_TRUE(pack.ok()) << pack.error();
    EXPECT_EQ(pack->model, "optimization");
    EXPECT_EQ(pack->distribution, "optimization-quelmo");
    EXPECT_EQ(pack->version, "1.0.3");
    EXPECT_TRUE(pack->relations.empty());
    EXPECT_TRUE(pack->labels.empty());
    const auto* number = pack->find_kind("number");
    // Fatal, because the lines below read through the pointer; the plain field checks are
    // non-fatal so that one run reports all that differ.
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->unit, "1");
    EXPECT_FALSE(number->difference);
    // With the lookup above, a size of 1 means that "number" is the only kind.
    EXPECT_EQ(pack->kinds.size(), 1u);
    ASSERT_TRUE(pack->terms.is_object());
    EXPECT_EQ(pack->terms.members().size(), 7u);

    // Procedures come in byte order of their keys, one per key, every one native
    // with no formulas of its own.
    std::string previous;
    for (const auto& p : pack->procedures) {
        // The strict comparison refuses a repeated key as well as a wrong order, and since
        // `previous` starts empty, an empty first key fails too.
        EXPECT_LT(previous, p.key);
        previous = p.key;
        EXPECT_TRUE(p.native) << p.key;
        EXPECT_TRUE(p.conditions.empty()) << p.key;
        EXPECT_TRUE(p.equations.empty()) << p.key;
        for (const auto& o : p.outputs) EXPECT_FALSE(o.expr) << p.key;
        EXPECT_FALSE(p.name.empty()) << p.key;
    }

    // Every form names a known outcome; solved forms name a capability that
    // exists and carry inputs.
    const std::set<std::string> outcomes = {"SOLVED", "INVALID_INPUT", "NEEDS_INPUT", "OUT_OF_SCOPE",
                                            "UNRECOGNIZED_FORMAT"};
    for (const auto& f : pack->forms) {
        ASSERT_TRUE(f.is_object());
        const auto* q = f.find("q");
        ASSERT_TRUE(q && q->is_string());
        const auto* outcome = f.find("outcome");
        ASSERT_TRUE(outcome && outcome->is_string()) << q->str();
        EXPECT_TRUE(outcomes.count(outcome->str())) << q->str();
        if (outcome->str() == "SOLVED") {
            const auto* key = f.find("key");
            ASSERT_TRUE(key && key->is_string()) << q->str();
            // A solved form whose key matches no procedure could not be answered, so the key must
            // resolve in this same pack.
            EXPECT_NE(qz::core::find_procedure(pack->procedures, key->str()), nullptr) << q->str();
            const auto* inputs = f.find("inputs");
            EXPECT_TRUE(inputs && inputs->is_object()) << q->str();
        }
    }
}

// Goes one way only, from descriptor keys to procedures. A procedure with no descriptor entry
// passes here; the totals of 72 in DistributionCounts and DescriptorCounts are what notice it.
TEST(Assets, BuiltInDescriptorMatchesProcedures) {
    auto pack = qz::core::load_distribution_text(qz::assets::builtin_distribution_text());
    ASSERT_TRUE(pack.ok());
    auto desc = qz::json::parse_json_text(qz::assets::builtin_descriptor_text());
    ASSERT_TRUE(desc.ok()) << desc.error();
    EXPECT_EQ(desc->find("id")->str(), "optimization");
    const auto* caps = desc->find("caps");
    const auto* explain = desc->find("explain");
    ASSERT_TRUE(caps && caps->is_object());
    ASSERT_TRUE(explain && explain->is_object());
    for (const auto& [key, cap] : caps->members()) {
        const auto* p = qz::core::find_procedure(pack->procedures, key);
        ASSERT_NE(p, nullptr) << key;
        // A capability whose name is missing or not text is passed over here; only a name that is
        // present has to equal the procedure's.
        if (const auto* name = cap.find("name"); name && name->is_string()) {
            EXPECT_EQ(name->str(), p->name) << key;
        }
    }
    for (const auto& [key, e] : explain->members())
        EXPECT_NE(qz::core::find_procedure(pack->procedures, key), nullptr) << key;
}

// The counts of the assembled built-in documents.

size_t characters(const std::string& s) {
    size_t n = 0;
    // Counts UTF-8 characters by skipping continuation bytes, which have the bit form 10xxxxxx.
    // For the bytes C3 A9 (one accented letter), C3 & C0 is C0 and counts, while A9 & C0 is 80 and
    // does not, giving 1.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. A text
// that fails to parse is recorded as a failure and yields a default Value, so callers still need
// their own check of the shape.
qz::json::Value parsed(std::string_view text) {
    auto v = qz::json::parse_json_text(text);
    EXPECT_TRUE(v.ok()) << v.error();
    return v.ok() ? std::move(v).value() : qz::json::Value();
}

TEST(AssembledDocuments, DistributionCounts) {
    const qz::json::Value doc = parsed(qz::assets::builtin_distribution_text());
    ASSERT_TRUE(doc.is_object());
    const qz::core::Pack& pack = qz::opt::model_pack();
    EXPECT_EQ(pack.procedures.size(), 72u);
    for (const auto& p : pack.procedures) EXPECT_TRUE(p.native) << p.key;
    EXPECT_EQ(pack.forms.size(), 144u);
    // The same count is taken from the raw text and from the pack, so a form lost or added in
    // loading shows up as a difference between the two.
    EXPECT_EQ(doc.find("forms")->items().size(), 144u);
    ASSERT_EQ(pack.kinds.size(), 1u);
    EXPECT_EQ(pack.kinds.begin()->first, "number");
    for (const char* empty : {"relations", "labels", "skipped"}) {
        const qz::json::Value* v = doc.find(empty);
        ASSERT_TRUE(v) << empty;
        // Either an empty list or an empty object will do, but the entry itself must be present,
        // as the assertion above requires.
        EXPECT_TRUE((v->is_array() && v->items().empty()) || (v->is_object() && v->members().empty())) << empty;
    }
    for (const auto& [name, member] : doc.find("terms")->members())
        EXPECT_TRUE((member.is_array() && member.items().empty()) || (member.is_object() && member.members().empty()))
            << name;
}

// Every SOLVED form answers through `solve` with its recorded inputs. Its
// checks (one number changed) are answered or refused, never anything else;
// some are refused by design (a 2 in an incidence matrix, probabilities that
// no longer sum to 1, an unstable queue, a demand above the supply). The
// keyless forms carry only a question and the outcome the question reader
// gives; the ask golden file walks them through the reader.
TEST(AssembledDocuments, WorkedFormsThroughSolve) {
    const qz::core::Pack& pack = qz::opt::model_pack();
    // Writes the key and inputs out as JSON text and reads them back as a Compute request before
    // solving, so the recorded inputs must also survive the request parser. A request that cannot
    // be read returns "unreadable", which matches no outcome accepted below and so fails at the
    // caller as well.
    auto run = [&](const std::string& key, const qz::json::Value& inputs) {
        qz::json::Value req = qz::json::Value::object();
        req.add("key", qz::json::Value::string(key));
        req.add("inputs", inputs);
        auto request = qz::core::parse_solve_request(qz::json::write_json(req), qz::core::RequestStep::Compute);
        EXPECT_TRUE(request) << qz::json::write_json(req);
        if (!request) return std::string("unreadable");
        return std::string(qz::core::outcome_name(qz::core::solve(pack, request->key, request->inputs, request->target).outcome));
    };
    std::map<std::string, int> keyless;
    std::set<std::string> keys_with_forms;
    int solved_forms = 0, checks = 0, checks_solved = 0;
    for (const qz::json::Value& form : pack.forms) {
        const std::string& q = form.find("q")->str();
        const std::string& outcome = form.find("outcome")->str();
        if (outcome != "SOLVED") {
            // The entries must be absent altogether: an entry holding JSON null would still be
            // found and fail.
            EXPECT_EQ(form.find("key"), nullptr) << q;
            EXPECT_EQ(form.find("inputs"), nullptr) << q;
            ++keyless[outcome];
            continue;
        }
        ++solved_forms;
        const std::string& key = form.find("key")->str();
        // A set, because a capability may have several worked forms: 99 solved forms cover 72
        // keys.
        keys_with_forms.insert(key);
        EXPECT_EQ(run(key, *form.find("inputs")), "SOLVED") << q;
        for (const qz::json::Value& chk : form.find("checks")->items()) {
            ++checks;
            const std::string got = run(key, *chk.find("inputs"));
            EXPECT_TRUE(got == "SOLVED" || got == "INVALID_INPUT") << got << " <- " << chk.find("q")->str();
            // Adds 1 for a solved check and 0 for a refused one; 454 checks less 420 solved leaves
            // the 34 refusals.
            checks_solved += got == "SOLVED";
        }
    }
    EXPECT_EQ(keys_with_forms.size(), 72u);  // every capability has a worked form
    EXPECT_EQ(solved_forms, 99);
    EXPECT_EQ(checks, 454);
    EXPECT_EQ(checks_solved, 420);  // the other 34 are refused by design
    // These 45 forms and the 99 solved ones make up the 144 that DistributionCounts expects.
    // Comparing whole maps also fails on an outcome not listed here.
    EXPECT_EQ(keyless, (std::map<std::string, int>{{"INVALID_INPUT", 37},
                                                   {"NEEDS_INPUT", 5},
                                                   {"OUT_OF_SCOPE", 2},
                                                   {"UNRECOGNIZED_FORMAT", 1}}));
}

TEST(AssembledDocuments, DescriptorCounts) {
    const qz::json::Value desc = parsed(qz::assets::builtin_descriptor_text());
    ASSERT_TRUE(desc.is_object());
    const auto& caps = desc.find("caps")->members();
    const auto& explain = desc.find("explain")->members();
    EXPECT_EQ(caps.size(), 72u);

    // Explanations: both templates in each; six capabilities have none.
    std::set<std::string> without;
    // Starts with every capability key; the loop below erases those that have an explanation,
    // leaving 72 - 66 = 6.
    for (const auto& [key, cap] : caps) without.insert(key);
    for (const auto& [key, e] : explain) {
        without.erase(key);
        for (const char* t : {"short", "standard"}) {
            const qz::json::Value* text = e.find(t);
            EXPECT_TRUE(text && text->is_string() && !text->str().empty()) << key << " " << t;
        }
    }
    EXPECT_EQ(explain.size(), 66u);
    EXPECT_EQ(without, (std::set<std::string>{"ahp_priority_vector", "assignment_min_cost", "bipartite_matching",
                                              "linear_program", "min_cost_flow", "transportation_problem"}));

    size_t with_cond_math = 0, trees = 0, nulls = 0, conditions = 0, outputs = 0, examples = 0;
    size_t runs[3] = {0, 0, 0};
    // Opposite extremes, so the first question sets both.
    size_t shortest = SIZE_MAX, longest = 0;
    for (const auto& [key, cap] : caps) {
        SCOPED_TRACE(key);
        EXPECT_EQ(cap.find("kind")->str(), "procedure");
        EXPECT_EQ(cap.find("target"), nullptr);
        const auto& conds = cap.find("conditions")->items();
        EXPECT_GE(conds.size(), 1u);
        EXPECT_LE(conds.size(), 3u);
        conditions += conds.size();
        // `cond_math` is optional, but when present it has one entry per condition, null where a
        // condition has no tree. The 73 trees and 43 nulls cover 116 conditions in 57
        // capabilities; the other 30 of the 146 belong to the 15 capabilities without it.
        if (const qz::json::Value* cm = cap.find("cond_math")) {
            ++with_cond_math;
            EXPECT_EQ(cm->items().size(), conds.size());
            for (const qz::json::Value& m : cm->items()) (m.is_null() ? nulls : trees) += 1;
        }
        const auto& eq = cap.find("eq")->items();
        EXPECT_GE(eq.size(), 1u);
        EXPECT_LE(eq.size(), 25u);
        for (const qz::json::Value& run : eq) {
            const auto style = run.items()[1].as_int64();
            // Must stay fatal: the style is used as an index into `runs`, which has three slots,
            // so a missing or out-of-range value must not reach the increment.
            ASSERT_TRUE(style && *style >= 0 && *style <= 2);
            ++runs[*style];
        }
        const auto& outs = cap.find("outputs")->items();
        EXPECT_GE(outs.size(), 2u);
        EXPECT_LE(outs.size(), 7u);
        outputs += outs.size();
        for (const qz::json::Value& o : outs) EXPECT_EQ(o.find("unit")->str(), "");
        const auto& example = cap.find("example")->members();
        EXPECT_GE(example.size(), 1u);
        EXPECT_LE(example.size(), 6u);
        examples += example.size();
        for (const auto& [sym, pair] : example) EXPECT_EQ(pair.items()[1].str(), "") << sym;
        const size_t n = characters(cap.find("question")->str());
        shortest = std::min(shortest, n);
        longest = std::max(longest, n);
    }
    // The totals catch changes that the ranges in the loop let through: a capability going from 2
    // conditions to 3 is still within 1 to 3, but makes the sum 147.
    EXPECT_EQ(conditions, 146u);
    EXPECT_EQ(with_cond_math, 57u);
    EXPECT_EQ(trees, 73u);
    EXPECT_EQ(nulls, 43u);
    EXPECT_EQ(runs[0] + runs[1] + runs[2], 627u);
    EXPECT_EQ(runs[0], 335u);
    EXPECT_EQ(runs[1], 67u);
    EXPECT_EQ(runs[2], 225u);
    EXPECT_EQ(outputs, 252u);
    EXPECT_EQ(examples, 191u);
    EXPECT_EQ(shortest, 41u);
    EXPECT_EQ(longest, 204u);
}

// The descriptor's names are the display names of the catalogue's triples,
// and the catalogue lists every capability once.
TEST(AssembledDocuments, DescriptorNamesAreTheCatalogueTriples) {
    // Opened from the source tree at run time, unlike the embedded documents, so the test needs
    // that directory to be present where it runs.
    std::ifstream in(QZ_SOURCE_DIR "/assets/catalogue.json");
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    const qz::json::Value catalogue = parsed(ss.str());
    const qz::json::Value desc = parsed(qz::assets::builtin_descriptor_text());
    std::map<std::string, std::string> triples;
    for (const qz::json::Value& model : catalogue.items()) {
        // The catalogue holds an entry per model; only the topics of this one are compared.
        if (model.find("id")->str() != "optimization") continue;
        for (const qz::json::Value& topic : model.find("topics")->items())
            for (const qz::json::Value& t : topic.find("caps")->items()) {
                EXPECT_EQ(t.items()[2].str(), "procedure");
                // `emplace` leaves an existing key alone and returns false in `second`, so a
                // capability listed twice, even under different topics, fails here.
                EXPECT_TRUE(triples.emplace(t.items()[0].str(), t.items()[1].str()).second) << t.items()[0].str();
            }
    }
    std::map<std::string, std::string> names;
    for (const auto& [key, cap] : desc.find("caps")->members()) names.emplace(key, cap.find("name")->str());
    // Comparing the maps whole covers both directions: a capability missing from either side
    // fails, as does one whose name differs.
    EXPECT_EQ(names, triples);
}

}  // namespace
