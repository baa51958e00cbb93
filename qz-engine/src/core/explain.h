// Explanation templates ("CR is {out:CR}.") filled from an answer, and answer
// values written as text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "json/json.h"

namespace qz::core {

struct Placeholder {
    std::string prefix;  // "in", "out", "val" or "unit"
    std::string name;
    size_t length = 0;   // bytes after the "{", the closing "}" included
};

// The placeholder at the start of `after_brace` (the text just after a "{").
std::optional<Placeholder> parse_placeholder(std::string_view after_brace);

// Fills a template from a context {"inputs": {name: {"value", "unit"}},
// "outputs": {...}}; absent when any placeholder cannot be filled.
std::optional<std::string> fill_template(std::string_view tmpl, const json::Value& context);

// An answer value as text: numbers to 6 significant digits unless written as
// plain integers, true/false as yes/no, lists, complex numbers and objects.
std::optional<std::string> format_answer_value(const json::Value& v);

// The double of a JSON number whose text reads as one.
std::optional<double> json_number_value(const json::Value& v);

}  // namespace qz::core
