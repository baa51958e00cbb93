// The math markup of the model descriptor ("math" and "cond_math") and its
// validation.
//
// A node is a JSON array whose first element is its kind (a text), followed
// by its arguments:
//   ["g", [children]]             row with math spacing
//   ["i"|"k"|"n"|"o"|"p"|"r"|"t", text]
//                                 italic identifier, bold symbol, number,
//                                 operator, punctuation, upright text, prose
//   ["s", em]                     horizontal space of em times the size
//   ["f", num, den, rule?]        fraction; a rule written as the integer 0
//                                 means no bar
//   ["^", base, sup]  ["_", base, sub]  ["^_", base, sub, sup]
//   ["L", op, under|null, over|null]   big operator with limits
//   ["a", accent, body]           hat, bar, vec, dot, ddot, ring, else a wave
//   ["d", open, close, body]      body between stretching delimiters
//   ["q", body, index?]           radical
//   ["m", rows, open, close, align?]   matrix between stretched delimiters
#pragma once

#include <optional>
#include <string>

#include "json/json.h"

namespace qz::markup {

// Nothing when the whole tree is accepted, otherwise the first problem found
// (depth first, left to right):
//   "not a node: {json}"  "unknown node {kind} with {n} arguments"
//   "{kind}: text"  "g: row"  "s: em"  "m: rows"  "m: row"
std::optional<std::string> validate_math(const json::Value& node);

// ["g", nodes]: the nodes as one row, order kept.
json::Value wrap_in_group(json::Array nodes);

// The kind of a node (a non-empty array with a text first element), or null.
const std::string* node_kind(const json::Value& v);

}  // namespace qz::markup
