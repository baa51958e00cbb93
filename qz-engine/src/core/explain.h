// Explanation templates ("CR is {out:CR}.") filled from an answer, and answer
// values written as text.
//
// Besides the value placeholders {in:x}, {out:x}, {val:x} and {unit:x}, a
// template chooses words by a value of the answer, so that it states what
// holds instead of hedging:
//   {if:x|text when yes|text when no}   x true/false or the text "yes"/"no";
//                                       the second branch may be left out
//   {one:x|singular|plural}             x a number: the first text when it
//                                       is exactly 1, the second otherwise
//                                       (text::takes_singular, the rule of
//                                       every count the program writes)
// x is looked up as for {val:x} (outputs first, then inputs); a value of the
// wrong type makes the template absent. Branches may hold placeholders and
// further choices; a "|" or a "}" inside a branch belongs to the branch only
// inside a nested "{...}".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/json.h"

namespace qz::core {

struct Placeholder {
    std::string prefix;  // "in", "out", "val" or "unit"
    std::string name;
    size_t length = 0;   // bytes after the "{", the closing "}" included
};

// The placeholder at the start of `after_brace` (the text just after a "{").
std::optional<Placeholder> parse_placeholder(std::string_view after_brace);

// A choice {if:...} or {one:...} at the start of `after_brace`.
struct Choice {
    std::string prefix;  // "if" or "one"
    std::string name;
    std::vector<std::string_view> branches;  // views into the parsed text
    size_t length = 0;   // bytes after the "{", the closing "}" included
};
std::optional<Choice> parse_choice(std::string_view after_brace);

// Every placeholder and choice of a template, nested ones included, in text
// order, each as (prefix, name).
std::vector<std::pair<std::string, std::string>> template_names(std::string_view tmpl);

// Fills a template from a context {"inputs": {name: {"value", "unit"}},
// "outputs": {...}}; absent when any placeholder cannot be filled.
std::optional<std::string> fill_template(std::string_view tmpl, const json::Value& context);

// An answer value as text: numbers to 6 significant digits unless written as
// plain integers, true/false as yes/no, lists, complex numbers and objects.
std::optional<std::string> format_answer_value(const json::Value& v);

// The double of a JSON number whose text reads as one.
std::optional<double> json_number_value(const json::Value& v);

}  // namespace qz::core
