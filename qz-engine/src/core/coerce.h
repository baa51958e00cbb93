// Reading one raw request value as the type its input declares: the scalar
// types (text, choice, integer, boolean), the list-shaped types (vector,
// matrix, edges) and the text forms of raw values used in messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.h"
#include "core/coerced.h"
#include "core/pack.h"
#include "core/records.h"
#include "json/json.h"

namespace qz::core {

// A value of the wrong shape for the declared type: reported by the caller
// with mismatch_message.
struct TypeMismatch {
    bool operator==(const TypeMismatch&) const = default;
};

// Why a value cannot be read as its declared type: a message (without a final
// full stop), or a mismatch.
using CoerceError = std::variant<std::string, TypeMismatch>;
// The coerced value or why not.
using CoerceResult = qz::Result<CoercedInput, CoerceError>;

CoerceResult coerce_input(const InputSpec& decl, const InputValue& value);

// The message (without a final full stop) for a value of the wrong shape:
// "{symbol}: expected {type with its article}, got {value}" ("a vector", "a
// matrix", "an edge list"), or "{symbol}: {value} is not a finite number"
// for a number that is not finite (one whose JSON text overflowed).
std::string mismatch_message(const InputSpec& decl, const InputValue& value);

// Texts of raw values: plain (a text as it is) and for messages (a text
// quoted, a JSON value as a Python literal). A number that overflowed when
// the request was read is shown as written (1e400), never as nan.
std::string plain_input_text(const InputValue& value);
std::string raw_input_text(const InputValue& value);
std::string json_literal_text(const json::Value& value);

// One number from a list item or a scalar, or the message saying why not:
// "{symbol}: {value} is not a number", "{symbol}: expected a number, got
// True", or "{symbol}: {value} is not a finite number" ("the value" for a
// NaN that has no written text).
json::Expected<double> item_number(const InputValue& value, std::string_view symbol);

// List-shaped reading helpers.
std::optional<std::vector<InputValue>> convert_json_list(const InputValue& value);
std::optional<std::vector<InputValue>> element_items(const InputValue& value);
std::vector<std::string> split_list_text(std::string_view text);
std::string items_text(const std::vector<InputValue>& items);

// Decodes the UTF-8 code point at byte i and advances i past it; a malformed
// byte is taken alone.
uint32_t next_code_point(std::string_view s, size_t& i);

}  // namespace qz::core
