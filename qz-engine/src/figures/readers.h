// Readers that turn what the user typed and what an answer holds into
// numbers and formulas for the figures. They return nothing rather than fail.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/json.h"

namespace qz::figures {

// A number with an optional unit after it: "12.5 kg", "2e3m", "−3".
std::optional<std::pair<double, std::string>> parse_number_unit(std::string_view text);

// A rectangular matrix of 1 to 40 rows and 1 to 40 columns of finite numbers.
std::optional<std::vector<std::vector<double>>> json_matrix(const json::Value& value);

struct FormulaOccurrence {
    size_t start = 0;  // byte offset of the name
    size_t end = 0;    // byte offset just after it
    std::string name;
};

struct LogicFormula {
    std::vector<std::string> variables;  // distinct, sorted by bytes; 1 to 6
    std::vector<FormulaOccurrence> occurrences;  // in text order
};

// The variables of a propositional formula such as "a and not b" or
// "p -> q"; absent for a text that is not one (or has over 6 variables).
std::optional<LogicFormula> scan_logic_formula(std::string_view text);

}  // namespace qz::figures
