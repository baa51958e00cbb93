#include <gtest/gtest.h>

#include <set>
#include <string>

#include "builtin.h"
#include "core/pack.h"
#include "json/json.h"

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
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->unit, "1");
    EXPECT_FALSE(number->difference);
    EXPECT_EQ(pack->kinds.size(), 1u);
    ASSERT_TRUE(pack->terms.is_object());
    EXPECT_EQ(pack->terms.members().size(), 7u);

    // Procedures come in byte order of their keys, one per key, every one native
    // with no formulas of its own.
    std::string previous;
    for (const auto& p : pack->procedures) {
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
            EXPECT_NE(qz::core::find_procedure(pack->procedures, key->str()), nullptr) << q->str();
            const auto* inputs = f.find("inputs");
            EXPECT_TRUE(inputs && inputs->is_object()) << q->str();
        }
    }
}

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
        if (const auto* name = cap.find("name"); name && name->is_string()) {
            EXPECT_EQ(name->str(), p->name) << key;
        }
    }
    for (const auto& [key, e] : explain->members())
        EXPECT_NE(qz::core::find_procedure(pack->procedures, key), nullptr) << key;
}

}  // namespace
