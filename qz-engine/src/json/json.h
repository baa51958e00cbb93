// Ordered JSON values that keep each number's written text.
//
// Objects keep their members in insertion order, numbers keep the exact text
// they were read or built with (so 1.50 is written back as 1.50 and integers
// of any size keep all their digits), and the reader refuses duplicate keys
// and nesting deeper than 128 levels. Numbers become int64 / double / integer
// text only where a caller asks for it.
//
// This library depends on nothing else of the engine, so that the build-time
// asset tool can use it on its own.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/result.h"

namespace qz::json {

// A value or a message text (made with Expected<T>::failure).
template <class T>
using Expected = qz::Result<T, std::string>;

enum class Type : uint8_t { Null, Bool, Number, String, Array, Object };

class Value;
using Array = std::vector<Value>;
using Member = std::pair<std::string, Value>;
using Object = std::vector<Member>;

// A JSON number as written: always valid JSON number text.
struct Number {
    std::string text;
    bool operator==(const Number&) const = default;
};

class Value {
public:
    Value() = default;  // null
    Value(std::nullptr_t) {}

    // Builders.
    static Value null() { return Value(); }
    static Value boolean(bool b);
    // From a double, written in its shortest round-trip text laid out as a
    // Python float repr ("1.5", "100.0", "1e+16", "-0.0"). NaN and the
    // infinities have no JSON form and give null.
    static Value number(double d);
    static Value number(int64_t i);
    static Value number(uint64_t u);
    static Value number(int i) { return number(static_cast<int64_t>(i)); }
    // From number text. The text must be a valid JSON number (checked by
    // is_number_text); anything else gives null.
    static Value number_text(std::string text);
    static Value string(std::string s);
    static Value array(Array items = {});
    static Value object(Object members = {});

    Type type() const { return static_cast<Type>(v_.index()); }
    bool is_null() const { return type() == Type::Null; }
    bool is_bool() const { return type() == Type::Bool; }
    bool is_number() const { return type() == Type::Number; }
    bool is_string() const { return type() == Type::String; }
    bool is_array() const { return type() == Type::Array; }
    bool is_object() const { return type() == Type::Object; }

    // Accessors; each requires the matching type (checked: a mismatch throws
    // std::bad_variant_access).
    bool as_bool() const { return std::get<bool>(v_); }
    const std::string& number_text() const { return std::get<Number>(v_).text; }
    const std::string& str() const { return std::get<std::string>(v_); }
    const Array& items() const { return std::get<Array>(v_); }
    Array& items() { return std::get<Array>(v_); }
    const Object& members() const { return std::get<Object>(v_); }
    Object& members() { return std::get<Object>(v_); }

    // Optional views: empty when the value is of another type.
    const bool* if_bool() const { return std::get_if<bool>(&v_); }
    const std::string* if_string() const { return std::get_if<std::string>(&v_); }
    const Array* if_array() const { return std::get_if<Array>(&v_); }
    const Object* if_object() const { return std::get_if<Object>(&v_); }
    const std::string* if_number_text() const {
        auto* n = std::get_if<Number>(&v_);
        return n ? &n->text : nullptr;
    }

    // Number readings (all empty for a non-number):
    // the signed 64-bit integer when the text is an optional "-" and digits
    // that fit;
    std::optional<int64_t> as_int64() const;
    // the unsigned count when the text is an optional "+" and digits that fit
    // 64 bits (JSON text never holds "+", but builders may);
    std::optional<uint64_t> as_count() const;
    // the text read as a double, rounded to nearest; a magnitude beyond the
    // double range reads as an infinity and a tiny one as a zero;
    std::optional<double> as_double() const;
    // the text itself when it is an integer of any size (optional "-" and
    // digits, no fraction or exponent).
    std::optional<std::string> integer_text() const;

    // Object members: the first member of that name, or null pointer.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    // Appends a member (object) without checking for an existing one.
    void add(std::string key, Value v);
    // Replaces the first member of that name, or appends it.
    void set(std::string key, Value v);
    // Appends an item (array).
    void push_back(Value v);

    bool operator==(const Value& o) const { return v_ == o.v_; }

private:
    std::variant<std::monostate, bool, Number, std::string, Array, Object> v_;
};

// Reads one JSON value. Objects keep insertion order; duplicate keys and
// nesting beyond 128 levels are refused; after the value only space, tab,
// carriage return and line feed may follow. Errors read
// "{description} at line {line} column {column}".
Expected<Value> parse_json_text(std::string_view text);

// Lets a caller read a large text without keeping all of it. The filter sees
// every array that is the value of an object member reached from the root
// through object members only; `path` names those members. Each item is read
// and checked as usual, then offered to `keep`; an item not kept is let go
// at once, so memory follows what is kept. `done` gets the numbers of items
// read and kept when the array ends. Errors are those of the plain reader.
class ReadFilter {
public:
    virtual ~ReadFilter() = default;
    virtual bool keep(std::span<const std::string> path, size_t index, const Value& item) = 0;
    virtual void done(std::span<const std::string> path, size_t read, size_t kept) = 0;
};
Expected<Value> parse_json_text(std::string_view text, ReadFilter& filter);

// Compact text: no spaces, "," between members, ":" after keys; numbers with
// their stored text; strings escaped as JSON requires (non-ASCII kept as UTF-8).
std::string write_json(const Value& v);
void write_json(const Value& v, std::string& out);
// Indented text (two spaces per level), for documents meant to be read.
std::string write_json_pretty(const Value& v);
// A JSON string literal of the text, with quotes.
void write_json_string(std::string_view s, std::string& out);
std::string quote_json_string(std::string_view s);

// True when the text is a valid JSON number.
bool is_number_text(std::string_view text);
// Shortest round-trip text of a finite double in the layout of a Python
// float repr: "0.1", "100.0", "1e+16", "1.5e-07", "-0.0".
std::string double_repr(double d);
// Reads decimal number text as a double, rounded to nearest; overflow gives
// an infinity of the sign and underflow a zero. Empty when the text is not a
// decimal number (optional sign, digits, optional fraction, optional
// exponent; at least one digit in the mantissa).
std::optional<double> read_double(std::string_view text);

}  // namespace qz::json
