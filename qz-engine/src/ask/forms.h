// Documented forms: the worked questions of the distribution compiled into
// token templates with learned value positions, and the reading of a
// question through such a template. Also the small shared operations of the
// reader: trimming a question's tokens, weighted word fields, input
// signatures and sorted distinct text lists.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ask/tokens.h"
#include "core/pack.h"
#include "core/records.h"
#include "json/json.h"

namespace qz::ask {

// How a located value is written in the question.
enum class SlotMode : uint8_t {
    plain_number,      // a Number equal to the value
    percent,           // a Number and "%", the number / 100 equal to the value
    number_with_unit,  // a Number and a unit, number * scale + offset equal to it
    text_with_unit,    // a text "number unit": the Number and that unit as written
    list_element,      // one number element of a Group
    whole_list,        // a Group equal to the array
    list_text,         // a Group equal to the list held in a text
};

// One input of a form: fixed at the form's value, or located at a token.
struct FormSlot {
    std::string name;
    bool located = false;
    json::Value fixed;         // the form's value (fixed slots)
    size_t token = 0;          // located: the token index
    std::optional<size_t> element;  // list_element: the element index
    SlotMode mode = SlotMode::plain_number;
    bool integer = false;      // plain_number, list_element: written as an integer
    bool takes_real = false;   // its input takes any number, not only whole ones
    std::string unit_text;     // number_with_unit, text_with_unit
    bool bracketed = false;    // list_text: the text began with "["
};

struct FormTemplate {
    Tokens tokens;               // the trimmed question tokens
    std::vector<uint8_t> used;   // 1 for the tokens of a unit after a located value
    std::optional<core::Outcome> outcome;  // none when missing or not a code
    std::string key;             // empty unless the outcome is Solved
    std::vector<FormSlot> slots; // one per form input, in the form's order
    std::optional<std::string> target;
};

// The bounds [start, end) of the tokens that matter: lead-in phrases
// ("please", "can you", "what is", "find", "the", ...) are skipped while more
// tokens remain after them; trailing ".", "?" and "!" are dropped.
std::pair<size_t, size_t> trim_question_tokens(const Tokens& tokens);

// The tokens between the trimming bounds.
Tokens trimmed_tokens(std::string_view text);

// Compiles one form of the distribution's "forms"; nothing when "q" is
// missing or not text, or when a "SOLVED" form has no key or no "inputs"
// object. Values are located only where the question shows them
// unambiguously and, when the form has "checks", where a check confirms it.
std::optional<FormTemplate> read_forms(const json::Value& form);

// Marks the located number slots of a template whose input (in the
// capability the form names) takes any number, so that such a slot reads a
// fraction where the form wrote a whole number; an "integer" input still
// takes whole numbers only.
void mark_real_slots(FormTemplate& tpl, const core::Pack& pack);

// The question read through a template: every slot's (input name, value) in
// slot order, or nothing when the question does not fit the template. The
// tokens are the question's trimmed tokens. Where no slot reads a value, a
// number or list of numbers written in other digits (50.0 for 50) still fits
// and keeps the form's value; another number does not.
std::optional<core::NamedInputs> read_through_form(const FormTemplate& tpl, const Tokens& tokens);

// Loose comparison of input values (numbers within relative 1e-6, list texts
// against lists, texts token by token); `si` compares {"si": number} objects.
bool json_values_match(const json::Value& a, const json::Value& b, bool si);

// Json unchanged, Str as a string, Int and Float as numbers (a non-finite
// Float as null).
json::Value input_value_to_json(const core::InputValue& v);

// A capability's inputs as sorted (type or "number", kind) pairs.
using InputSignature = std::vector<std::pair<std::string, std::string>>;
InputSignature input_signature(const std::vector<core::InputSpec>& inputs, bool required_only);

using SignatureMap = std::map<InputSignature, std::vector<std::string>>;

// A weighted word field of the reading index.
struct WeightedField {
    float weight = 0;
    std::unordered_set<std::string> words;
};

// Appends one field: the union of the content words of the texts.
void add_weighted_phrase(std::vector<WeightedField>& fields, const std::vector<std::string>& texts,
                         float weight);

// Sorted ascending by bytes (stable), adjacent equal texts dropped.
std::vector<std::string> sorted_distinct(std::vector<std::string> texts);

}  // namespace qz::ask
