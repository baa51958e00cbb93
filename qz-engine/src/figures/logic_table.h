// Truth tables and Karnaugh maps: the drawing of answered assignments of
// truth values, and the text operations that rewrite an input for one
// assignment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "figures/answer.h"
#include "figures/readers.h"

namespace qz::figures {

// One assignment's entry of a column: the answer's value when there is one.
struct TableRow {
    bool answered = false;
    double value = 0;
};

// One value column of a table, one row per assignment in assignment order.
// Assignment r gives variable i (of n) the bit (r >> (n-1-i)) & 1.
struct TableColumn {
    std::string name;
    std::vector<TableRow> rows;
};

// The lowest `count` binary digits of code, most significant first.
std::string gray_label(uint64_t code, unsigned count);

// One row per assignment: the variables' bits, then one cell per column.
std::string truth_table_body(const std::vector<std::string>& variables, const std::vector<TableColumn>& columns,
                             std::optional<uint64_t> ring, std::string_view subtitle);

// The rows of one column laid out as a Karnaugh map (Gray-coded headers).
std::string karnaugh_body(const std::vector<std::string>& variables, const std::vector<TableRow>& rows,
                          std::optional<uint64_t> ring, std::string_view subtitle);

// ---- rewriting inputs for one assignment ------------------------------------

// The assignment list's text with the value word of assignment i replaced by
// the bit of variable i in assignment r, keeping the written form (digit,
// single letter, word) and its letter case.
std::string rewrite_assignments(std::string_view text, const std::vector<Assignment>& assignments, uint64_t r);

// The formula's text with every occurrence of a variable replaced by
// `true_text` when its bit is 1 and by `false_text` otherwise; `bits` holds
// one entry per variable of `variables`, in that order.
std::string substitute_variables(std::string_view text, const LogicFormula& formula,
                                 const std::vector<std::string>& variables, const std::vector<bool>& bits,
                                 std::string_view true_text, std::string_view false_text);

}  // namespace qz::figures
