// Reading the answer records of questions asked of the built-in model: a
// text entry, a value compared as the reader wrote it, an answered value.
#pragma once

#include <optional>
#include <string>

#include "json/json.h"

namespace qz::opt {

// The text of an entry of a record, or "" when it is missing or not text.
inline std::string member(const json::Value& v, const char* key) {
    const json::Value* m = v.find(key);
    return m && m->is_string() ? m->str() : "";
}

// Numbers equal as doubles (1 and 1.0 alike), lists element by element,
// anything else as JSON.
inline bool same_value(const json::Value& a, const json::Value& b) {
    if (a.is_number() && b.is_number()) return a.as_double() && b.as_double() && *a.as_double() == *b.as_double();
    if (a.is_array() && b.is_array()) {
        if (a.items().size() != b.items().size()) return false;
        for (size_t i = 0; i < a.items().size(); ++i)
            if (!same_value(a.items()[i], b.items()[i])) return false;
        return true;
    }
    return a == b;
}

// The value of a named output in a record's answer, or nothing.
inline std::optional<double> answer_value(const json::Value& rec, const std::string& name) {
    const json::Value* answer = rec.find("answer");
    const json::Value* values = answer ? answer->find("values") : nullptr;
    if (!values || !values->is_array()) return std::nullopt;
    for (const json::Value& row : values->items())
        if (row.is_array() && row.items().size() >= 2 && row.items()[0].is_string() && row.items()[0].str() == name)
            return row.items()[1].as_double();
    return std::nullopt;
}

}  // namespace qz::opt
