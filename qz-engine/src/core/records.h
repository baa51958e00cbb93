// The records at the engine's boundary: solve requests read from JSON, solve
// results written as JSON, the cache key of a request and the per-thread slot
// of the last solved result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/outcome.h"
#include "json/json.h"

namespace qz::core {

using json::parse_json_text;

// One input value of a request: a JSON null/boolean/array/object, a text, an
// integer or a float (possibly NaN). Strings always become Str, numbers Int
// or Float.
struct InputValue {
    enum class Tag : uint8_t { Json, Str, Int, Float };
    std::variant<json::Value, std::string, int64_t, double> data;
    // Entries of a list that the request reader read but did not keep (they
    // lie beyond what the input's record allows and could not change the
    // refusal); they still count toward the list's length.
    uint64_t entries_not_kept = 0;
    // For a Float that holds NaN because its JSON number did not read as a
    // finite double (1e400): the number as written, so that a message can
    // show it; empty otherwise.
    std::string written = {};

    Tag tag() const { return static_cast<Tag>(data.index()); }
    const json::Value* json() const { return std::get_if<json::Value>(&data); }
    const std::string* str() const { return std::get_if<std::string>(&data); }
    const int64_t* int_value() const { return std::get_if<int64_t>(&data); }
    const double* float_value() const { return std::get_if<double>(&data); }
};

// Request inputs in request order; a name may occur twice.
using NamedInputs = std::vector<std::pair<std::string, InputValue>>;

InputValue json_to_input_value(const json::Value& v);

// Which step reads the request: the figure step reads at most the first 64
// inputs and also reads "budget" and "ms".
enum class RequestStep : uint8_t { Compute, Figure };
inline constexpr size_t kFigureStepMaxInputs = 64;

struct SolveRequest {
    std::string key;
    NamedInputs inputs;
    std::optional<std::string> target;
    std::optional<uint64_t> budget;  // figure step only
    std::optional<double> ms;        // figure step only
    std::string cache_key;           // solve_cache_key of the request
};

// Reads a parsed request (any JSON value; a non-object has no members).
SolveRequest read_solve_request(const json::Value& request, RequestStep step);
// Parses and reads request text; failure carries the JSON reader's error.
// With the pack, a list input longer than its record allows is not kept past
// that length (only its count and the first entry that is not a number
// are), and inputs written after such a list are read but not kept, since
// validation stops at that list: memory stays bounded by the record however
// long the text is. The answer is the same as without the pack.
struct Pack;
json::Expected<SolveRequest> parse_solve_request(std::string_view text, RequestStep step,
                                                 const Pack* pack = nullptr);
// The compute step's answer to request text that does not parse:
// {"outcome":"UNRECOGNIZED_FORMAT","message":"not a JSON request: {error}"}.
std::string unrecognized_request_json(std::string_view reader_error);

struct ValueEntry {
    std::string name;
    json::Value value;
    std::string unit;
};

// A numeric input: its kind's unit text, its number in base units, empty text;
// a text input: empty unit, NaN value, its text.
struct InputEntry {
    std::string name;
    std::string unit;
    double value = 0;
    std::string text;
};

struct SolveResult {
    Outcome outcome = Outcome::InternalError;  // until a step sets it
    std::string message;
    std::optional<double> value;
    std::optional<std::string> unit;
    std::optional<std::string> solved_for;
    std::vector<std::pair<std::string, double>> si;
    std::vector<ValueEntry> values;
    std::optional<std::string> target;
    std::string phrase;
    std::vector<std::string> assumptions;
    std::string name;
    std::string equation;
    std::vector<InputEntry> input_entries;  // not written to JSON
};

// A result made of an outcome code and a message alone.
SolveResult outcome_result(Outcome outcome, std::string message);
SolveResult clone_solve_result(const SolveResult& r);

// Compact JSON of a result: "outcome", "message", "value", "unit" always;
// the other members only when present or non-empty.
std::string solve_result_to_json(const SolveResult& r);

// Compact JSON of [request "key", request "inputs", request "target"], each
// copied unchanged, null when missing.
std::string solve_cache_key(const json::Value& request);

struct CachedSolve {
    SolveResult result;
    std::string key;
    uint64_t steps = 0;
};

// The calling thread's slot: a "SOLVED" result is kept (with its request's
// cache key and the steps it took); any other outcome empties the slot.
void store_last_solve(const SolveResult& result, std::string key, uint64_t steps);
// A copy of the slot's result and steps when its key equals `key` exactly;
// the slot keeps its entry.
std::optional<std::pair<SolveResult, uint64_t>> take_last_solve(std::string_view key);

}  // namespace qz::core
