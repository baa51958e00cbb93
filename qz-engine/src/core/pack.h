// The distribution document read into the Pack: every capability's declared
// inputs and outputs, the quantity kinds, relations, worked forms and terms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/expr.h"
#include "core/native.h"
#include "core/units.h"
#include "json/json.h"

namespace qz::core {

// An input's inclusive limit: its value and its text as written in messages.
struct Bound {
    double value = 0;
    std::string text;
};

struct InputSpec {
    std::string symbol;
    std::string kind;
    std::string meaning;
    bool required = true;
    std::string type;
    std::vector<std::string> choices;
    std::optional<Bound> min;
    std::optional<Bound> max;
    std::optional<uint64_t> min_length;
    std::optional<uint64_t> max_length;
};

struct OutputSpec {
    std::string symbol;
    std::string kind;
    std::string meaning;
    std::optional<ExprNode> expr;
};

struct Condition {
    std::string text;
    ExprNode diff;
    std::string op;
};

struct Equation {
    ExprNode lhs;
    ExprNode rhs;
};

struct Procedure {
    std::string key;
    std::string name;
    std::string topic;
    std::string method;
    std::string primary;
    bool native = false;
    std::vector<InputSpec> inputs;
    std::vector<OutputSpec> outputs;
    std::vector<Condition> conditions;
    std::vector<Equation> equations;
    std::vector<std::string> assumptions;
    std::vector<std::string> keywords;
    std::vector<std::string> questions;
    std::vector<std::string> templates;
    std::string structured_example;
};

struct Kind {
    std::string name;
    Dims dim{};
    std::string unit;
    bool difference = false;
};

struct SymbolDefault {
    double value = 0;
    std::string unit;
    std::optional<std::string> assumption;
    std::vector<std::string> unless;
};

struct RelationSymbol {
    std::string name;
    std::string kind;
    std::string role = "plain";
    std::string sign = "any";
    std::string desc;
    std::optional<SymbolDefault> default_value;  // "default"
};

struct RelationForm {
    ExprNode form;
    std::optional<ExprNode> alt;
    std::vector<ExprNode> variants;
    std::vector<ExprNode> terms;
    std::vector<ExprNode> bounded_terms;
};

struct Relation {
    std::string key;
    std::string name;
    std::string equation;
    std::string lhs;
    std::vector<RelationSymbol> symbols;
    // Quantity solved for -> its forms, in document order of first appearance.
    std::vector<std::pair<std::string, std::vector<RelationForm>>> forms;
    std::vector<std::string> assumptions;
    std::vector<std::string> requires_;  // "requires"
    std::vector<std::string> excludes;
    bool dimensions_consistent = false;
    std::vector<ExprNode> residual_terms;
    std::vector<ExprNode> residual_bounded;
    std::string family;
    std::vector<std::string> examples;

    // The forms for one quantity, or null.
    const std::vector<RelationForm>* forms_for(std::string_view quantity) const;
};

struct Pack {
    std::string model;
    std::string distribution;
    std::string version;
    std::vector<Relation> relations;
    std::vector<Procedure> procedures;
    std::vector<json::Value> forms;
    json::Value terms;
    std::unordered_map<std::string, Kind> kinds;
    // Label name -> (kind name, role).
    std::unordered_map<std::string, std::pair<std::string, std::string>> labels;
    // Empty after loading; the model entry installs its dispatcher.
    NativeHook native_hook;

    const Kind* find_kind(std::string_view name) const;
    const std::pair<std::string, std::string>* find_label(std::string_view name) const;
};

// Reads a distribution document from text (the built-in one, or a test's).
json::Expected<Pack> load_distribution_text(std::string_view text);

// The first procedure whose key equals `key` byte for byte.
const Procedure* find_procedure(const std::vector<Procedure>& procedures, std::string_view key);

}  // namespace qz::core
