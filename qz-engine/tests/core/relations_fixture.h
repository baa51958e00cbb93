// The relation test document (relations between quantities with units,
// labels, defaults and reading terms), loaded from the engine's tests/data
// for the relation and formula-reading tests. It is test data only.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/engine.h"
#include "core/pack.h"
#include "core/records.h"

namespace qz::core::testing {

inline constexpr const char* kRelationsDocumentPath = QZ_SOURCE_DIR "/qz-engine/tests/data/relations_document.json";

inline std::string relations_document_text() {
    std::ifstream in(kRelationsDocumentPath);
    EXPECT_TRUE(in) << kRelationsDocumentPath;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline Pack load_relations_pack() {
    auto loaded = load_distribution_text(relations_document_text());
    EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error());
    return loaded.ok() ? std::move(loaded).value() : Pack{};
}

class RelationsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        pack = load_relations_pack();
        ASSERT_FALSE(pack.relations.empty());
    }

    // Solves a request given as the JSON texts of its "inputs" and target.
    SolveResult run(std::string_view key, std::string_view inputs_json = "{}",
                    std::optional<std::string> target = std::nullopt) {
        std::string text = R"({"key": )" + json::quote_json_string(key) + R"(, "inputs": )" + std::string(inputs_json);
        if (target) text += R"(, "target": )" + json::quote_json_string(*target);
        auto request = parse_solve_request(text + "}", RequestStep::Compute);
        EXPECT_TRUE(request.ok());
        return solve(pack, request->key, request->inputs, request->target);
    }

    Relation& relation(std::string_view key) {
        for (Relation& r : pack.relations)
            if (r.key == key) return r;
        throw std::runtime_error("no relation " + std::string(key));
    }

    Pack pack;
};

}  // namespace qz::core::testing
