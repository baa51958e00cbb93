// Error texts and value readers shared by the catalogue and descriptor readers.
#include "data/record_reader.h"

namespace qz::desktop::records {

// Numbers appear as number_text() gives them, with integer_text() deciding between "integer" and
// "floating point". Strings go through JSON quoting, so quotes inside them are escaped in the
// message.
std::string describe(const json::Value& v) {
    switch (v.type()) {
        case json::Type::Null: return "null";
        case json::Type::Bool: return std::string("boolean `") + (v.as_bool() ? "true" : "false") + "`";
        case json::Type::Number:
            if (v.integer_text()) return "integer `" + v.number_text() + "`";
            return "floating point `" + v.number_text() + "`";
        case json::Type::String: return "string " + json::quote_json_string(v.str());
        case json::Type::Array: return "sequence";
        case json::Type::Object: return "map";
    }
    return "value";
}

// Throws on every path, which lets callers test the type in one line and use the value right after
// it.
void invalid_type(const json::Value& v, std::string_view expected) {
    throw ReadError("invalid type: " + describe(v) + ", expected " + std::string(expected));
}

void invalid_length(size_t n, std::string_view expected) {
    throw ReadError("invalid length " + std::to_string(n) + ", expected " + std::string(expected));
}

void missing_field(std::string_view name) {
    throw ReadError("missing field `" + std::string(name) + "`");
}

std::string read_string(const json::Value& v) {
    if (!v.is_string()) invalid_type(v, "a string");
    return v.str();
}

// Passes on the reference from items(), so v has to stay alive while the caller iterates.
const json::Array& read_sequence(const json::Value& v) {
    if (!v.is_array()) invalid_type(v, "a sequence");
    return v.items();
}

const json::Object& read_map(const json::Value& v) {
    if (!v.is_object()) invalid_type(v, "a map");
    return v.members();
}

uint8_t read_u8(const json::Value& v) {
    // 2.0 fails here as a type error because it has no integer text; 300 passes and fails the
    // range check below.
    if (!v.is_number() || !v.integer_text()) invalid_type(v, "u8");
    auto i = v.as_int64();
    // An integer without an int64 value is handled like one outside the range, so it is never
    // dereferenced.
    if (!i || *i < 0 || *i > 255)
        throw ReadError("invalid value: " + describe(v) + ", expected u8");
    return static_cast<uint8_t>(*i);
}

void FieldSeen::mark(unsigned i, std::string_view name) {
    // Field i owns bit i: after fields 0 and 2 bits_ is 5, and marking 2 again throws.
    if (has(i)) throw ReadError("duplicate field `" + std::string(name) + "`");
    bits_ |= 1u << i;
}

}  // namespace qz::desktop::records
