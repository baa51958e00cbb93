// The outcome codes of the engine's answers, and their JSON names.
//
// Inside the engine an outcome is the enum; it becomes its name only where
// JSON or text is written (the result and answer records, the compute step's
// reply to text that is not JSON), and a name becomes the enum only where a
// document is read (a worked form's recorded outcome).
//
// `solve` gives every code except UnrecognizedFormat, which is the compute
// step's answer to request text that is not JSON and one of the question
// reader's answers; the question reader passes solve's outcome on, so its
// records and the forms' recorded outcomes use the same codes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string_view>
#include <utility>

#include "json/json.h"

namespace qz::core {

enum class Outcome : uint8_t {
    Solved,
    Ambiguous,
    NeedsInput,
    InvalidInput,
    OutOfScope,
    UnrecognizedFormat,
    InternalError,
};

// Every code with its JSON name, in the enum's order.
inline constexpr std::array<std::pair<Outcome, std::string_view>, 7> kOutcomeNames{{
    {Outcome::Solved, "SOLVED"},
    {Outcome::Ambiguous, "AMBIGUOUS"},
    {Outcome::NeedsInput, "NEEDS_INPUT"},
    {Outcome::InvalidInput, "INVALID_INPUT"},
    {Outcome::OutOfScope, "OUT_OF_SCOPE"},
    {Outcome::UnrecognizedFormat, "UNRECOGNIZED_FORMAT"},
    {Outcome::InternalError, "INTERNAL_ERROR"},
}};

// The code's JSON name: "SOLVED", "NEEDS_INPUT", ...
constexpr std::string_view outcome_name(Outcome o) { return kOutcomeNames[static_cast<size_t>(o)].second; }

// The code of a JSON name (exact comparison); nothing for any other text.
constexpr std::optional<Outcome> outcome_from_name(std::string_view name) {
    for (const auto& [code, text] : kOutcomeNames)
        if (text == name) return code;
    return std::nullopt;
}

// The code's name as a JSON string.
inline json::Value outcome_json(Outcome o) { return json::Value::string(std::string(outcome_name(o))); }

// Writes the code's name (test diagnostics).
std::ostream& operator<<(std::ostream& out, Outcome o);

}  // namespace qz::core
