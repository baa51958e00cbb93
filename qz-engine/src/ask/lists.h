// Lists a question writes, as the binding meets them: the shape of a list
// of rows, a list written back for a note, the noun written right before a
// list, and whether the question states a list that no input took.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "ask/tokens.h"
#include "core/records.h"
#include "json/json.h"

namespace qz::ask {

// The rows and columns of a list of rows of equal length; nothing for any
// other list.
std::optional<std::pair<size_t, size_t>> matrix_shape(const core::InputValue& value);

// A shape for a note: "2 × 3".
std::string shape_text(std::pair<size_t, size_t> shape);

// A list as the question wrote it, for a note: "[4, 8, 15]".
std::string written_list(const json::Value& list);

// The noun written right before token `before`, where a list starts (past
// "are", "is", "were", "was", and past a verb that states its
// subject's amounts and the labels before it: "activities A to D take 3,
// 2, 4 and 1 days"), normalised: "districts" of "covers districts 1, 2 and
// 4". Nothing for a stop word, a word of data and shapes ("matrix",
// "values"), a general or goal word, a verb of a story ("weigh"), a word
// of time, a word of fewer than three characters or a symbol.
std::optional<std::string> noun_before_list(const Tokens& tokens, size_t before);

// Whether the question states a list (bracketed, a run of three or more
// numbers joined by "," or "and", or a row of a table: three or more
// numbers with only spaces between) whose first token is none of the
// `read` tokens that values were read from.
bool list_left_unread(const Tokens& tokens, const std::unordered_set<size_t>& read);

}  // namespace qz::ask
