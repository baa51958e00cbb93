// Helpers of the declarative record readers of the catalogue and the model
// descriptor: the error texts of a record read from a JSON tree.
//
// Error texts:
//   "invalid type: {unexpected}, expected {what}"   a value of the wrong JSON type
//   "invalid length {n}, expected {what}"            an array of the wrong size
//   "invalid value: {unexpected}, expected {what}"   a number out of range
//   "missing field `{name}`", "duplicate field `{name}`"
// where {unexpected} describes the value found: "null", "boolean `true`",
// "integer `5`", "floating point `2.0`", "string \"text\"", "sequence", "map".
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "json/json.h"

namespace qz::desktop::records {

// A reading error; its what() is the error text.
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// How a value found where another was expected is named in an error text.
std::string describe(const json::Value& v);

[[noreturn]] void invalid_type(const json::Value& v, std::string_view expected);
[[noreturn]] void invalid_length(size_t n, std::string_view expected);
[[noreturn]] void missing_field(std::string_view name);

// The value as a text, or the "invalid type" error expecting "a string".
std::string read_string(const json::Value& v);
// The array's items, or the "invalid type" error expecting "a sequence".
const json::Array& read_sequence(const json::Value& v);
// The object's members, or the "invalid type" error expecting "a map".
const json::Object& read_map(const json::Value& v);
// An integer 0..255 written without fraction or exponent.
uint8_t read_u8(const json::Value& v);

// Keeps track of the fields of one object record: each field at most once.
class FieldSeen {
public:
    // Marks field number i (0-based, below 32) as read; a second time is the
    // "duplicate field" error.
    void mark(unsigned i, std::string_view name);
    bool has(unsigned i) const { return (bits_ >> i) & 1u; }

private:
    uint32_t bits_ = 0;
};

}  // namespace qz::desktop::records
