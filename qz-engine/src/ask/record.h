// The answer record of a read question (a JSON object whose keys keep their
// insertion order) and the writers of its entries.
//
// new_ask_record: "outcome", "capability" (null), "inputs" ({}), "target"
// (null), "message".
// build_answer_record: "capability", "name", "kind", "inputs", "target",
// "request", "reading", "alternatives" (when not empty), then "outcome",
// "needs", "message" for an incomplete reading, or "outcome", "message",
// "answer" for a complete one (solved on the calling thread).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/reading.h"
#include "core/pack.h"
#include "core/records.h"
#include "json/json.h"

namespace qz::ask {

json::Value new_ask_record(core::Outcome outcome, std::string message);

// The record of a reading read the way `way` ("form" or "reader"). An
// incomplete reading gets "NEEDS_INPUT" and the message "This looks like
// {name}, but the question could not be read completely ({notes}). Check
// the inputs and solve it from the form."; a complete one is solved, with
// "message" the capability's name and "." when "SOLVED", else the solve
// message, and "answer" the whole result. With an `ambiguous` message the
// record is "AMBIGUOUS" with that message, in the same place, and nothing
// is solved.
json::Value build_answer_record(const core::Pack& pack, const Reading& reading, std::string_view way,
                                json::Array alternatives, const std::optional<std::string>& ambiguous = {});

// One {"capability": key, "name": name} per key, in order ("" for a key the
// Pack lacks).
json::Array list_alternatives(const core::Pack& pack, const std::vector<std::string>& keys);

// A list of texts as a JSON array.
json::Value text_list(const std::vector<std::string>& texts);

// A solve result as its JSON object: "outcome", "message", "value" (null
// when absent or not finite), "unit" (null when absent), then "solved_for",
// "si", "values", "target", "phrase", "assumptions", "name", "equation" when
// present or not empty.
json::Value solve_result_json(const core::SolveResult& result);

}  // namespace qz::ask
