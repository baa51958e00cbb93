// The model descriptor: what the window shows of each capability (name,
// purpose, formula runs and markup, conditions, outputs, example question and
// values, explanation templates), read once from the built-in document.
//
// Reading rules: keys in any order; keys that are not fields are skipped with
// their values; a field twice is "duplicate field `{}`"; an absent required
// field is "missing field `{}`", an absent optional field takes its default.
// CapData, Output and Explain may be written as arrays of their field values
// in field order (missing trailing values take their defaults; a CapData
// array without a name is "invalid length 0, expected struct CapData with 11
// elements"). A style is an integer 0..255 without fraction or exponent. Null
// is accepted only for `math`, `target`, `short`, `standard` and the elements
// of `cond_math`. Any reading error gives the empty descriptor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "json/json.h"

namespace qz::desktop {

struct EqRun {
    std::string text;
    uint8_t style = 0;  // 0 plain, 1 superscript, 2 subscript
};

struct OutputInfo {
    std::string symbol;
    std::string meaning;
    std::string unit;
};

struct CapData {
    std::string name;
    std::string kind;
    std::string purpose;
    std::vector<EqRun> eq;
    std::optional<json::Value> math;  // none for null or absent
    std::vector<std::string> conditions;
    std::vector<std::optional<json::Value>> cond_math;
    std::vector<OutputInfo> outputs;
    std::string question;
    std::optional<std::string> target;
    // input symbol -> (value text, unit text)
    std::unordered_map<std::string, std::pair<std::string, std::string>> example;
};

struct Explain {
    std::optional<std::string> short_text;  // "short"
    std::optional<std::string> standard;
};

struct ModelDescriptor {
    std::string id;
    std::string dist;
    std::string display;
    std::string version;
    std::unordered_map<std::string, CapData> caps;
    std::unordered_map<std::string, Explain> explain;
};

// Reads a descriptor document; the error is the first problem found.
json::Expected<ModelDescriptor> parse_descriptor(std::string_view text);

// Reads one capability entry (the "caps" value of one key).
json::Expected<CapData> parse_cap_data(const json::Value& v);

// The descriptor of the built-in model with that id, parsed on first use
// (concurrent first callers wait) and kept for the rest of the run; the empty
// descriptor when the document cannot be read; none for any other id.
const ModelDescriptor* load_model(std::string_view model_id);

}  // namespace qz::desktop
