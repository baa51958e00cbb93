// Answering a solve request: finding the capability, and the procedure run
// that turns a native procedure's outcome (or a formula capability's
// outputs) into the answer record.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/coerced.h"
#include "core/pack.h"
#include "core/records.h"

namespace qz::core {

using NumbersByName = std::unordered_map<std::string, double>;
using TextsByName = std::unordered_map<std::string, std::string>;
using SiList = std::vector<std::pair<std::string, double>>;

// The engine's one entry: answers the request for `key` with the named
// inputs. Never fails other than through the result's outcome.
SolveResult solve(const Pack& pack, std::string_view key, const NamedInputs& inputs,
                  const std::optional<std::string>& target);

// The validated inputs of one request, as the procedure run receives them.
struct ValidatedInputs {
    InputMap map;
    NumbersByName numbers_by_name;
    TextsByName texts_by_name;
    std::vector<std::string> numeric_names;  // number inputs, first-seen order
    SiList si;
};

// Runs the procedure on validated inputs and builds the answer record.
SolveResult run_procedure(const Pack& pack, const Procedure& procedure, std::string_view key,
                          const ValidatedInputs& in);

// The record of an answer whose check gave `residual`: "SOLVED" when the
// residual is at most 1e-9, otherwise "INTERNAL_ERROR" with the values
// withheld.
SolveResult check_result(const Procedure& procedure, std::vector<ValueEntry> entries, double residual,
                         const ValidatedInputs& in, const Pack& pack);

// The answer pairs with the unit of each output's declared kind.
std::vector<ValueEntry> answer_entries(const Procedure& procedure, const Pack& pack,
                                       std::vector<std::pair<std::string, json::Value>> pairs);

// Empty for the kind "number" and for kinds the pack does not declare.
std::string kind_unit(const Pack& pack, std::string_view kind);

// "{display name}: {message}." with solved_for and si filled.
SolveResult invalid_input_result(const Procedure& procedure, const SiList& si, std::string_view message);
SolveResult internal_error_result();

// The value of a formula over the named numbers as (re, im), or nothing when
// it cannot be evaluated.
std::optional<std::pair<double, double>> evaluate_formula(const ExprNode& node, const NumbersByName& numbers);

inline constexpr double kResidualLimit = 1e-9;
inline constexpr const char* kInternalErrorMessage =
    "Internal error: this is a defect in the engine, not a property of your question. Please report it "
    "with the question.";
inline constexpr const char* kCheckFailedMessage =
    "I computed a value but it did not pass the checks, so I am not showing it.";

}  // namespace qz::core
