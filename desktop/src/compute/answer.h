// The compute step: a capability page's form becomes a solve request text,
// the engine answers it through its JSON solve entry, and the result text
// becomes the AnswerView the page shows (rows with display and copy texts,
// title, assumptions, explanation and the time the solve took).
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "shell/state.h"
#include "core/pack.h"
#include "json/json.h"

namespace qz::desktop {

// The request a form writes: the compact text {"key","inputs","target"} and
// the explanation inputs {symbol: {"value": typed value, "unit": unit sent}}.
// Fields are skipped when they are the target or their value trimmed of
// white space (text::trim_white: a field holding only a no-break space is
// blank) is empty; a unit is sent only when the field's base unit is neither
// empty nor "1" and its trimmed unit text is not empty.

struct FormRequest {
    std::string text;
    json::Value explain_inputs = json::Value::object();
};
FormRequest write_request(const CapabilityForm& form);

// A trimmed value text as a JSON value: true/false (any case) in a
// "boolean" field; an integer ("+007" -> 7, "-0" -> -0, every digit kept);
// a finite decimal in its shortest text ("1e3" -> 1000.0); else the string.
json::Value typed_value(std::string_view text, std::string_view type);

// The engine's JSON solve entry: solves the request text and returns the
// result as compact JSON. A "SOLVED" result is kept in the calling thread's
// last-solve slot with the request's cache key and the work steps the solve
// used; any other outcome empties the slot. Text that is not JSON gives
// {"outcome":"UNRECOGNIZED_FORMAT","message":"not a JSON request: ..."} and
// leaves the slot as it was.
std::string solve_json(const core::Pack& pack, std::string_view request_text);

// The answer of the form and the request text that produced it (handed on to
// the figure step). Exceptions from the engine are not caught here.
std::pair<AnswerView, std::string> compute_answer(const opt::ModelEntry& model, const CapabilityForm& form);

// The answer a worker shows when its computation stopped on a defect.
AnswerView internal_error_answer();
inline constexpr const char* kStoppedMessage = "This computation stopped unexpectedly. Try other inputs.";

}  // namespace qz::desktop
