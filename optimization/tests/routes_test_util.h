// Helpers of the routes tests: edge lists written as users type them, the
// inputs Dict a check receives, and answers shown in the runtime's repr.
#pragma once

#include <cmath>
#include <initializer_list>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "checked.h"
#include "runtime/text.h"
#include "runtime/value.h"
#include "procedure.h"

namespace qz::opt::routes_test {

using rt::Value;

inline Value fl(double d) { return Value::flt(d); }
inline Value str(const std::string& s) { return rt::new_str(s); }
inline Value boolean(bool b) { return Value::boolean(b); }

// "A-B 4, B-C 1" or "A B 4; B C 1" as the engine hands it to a body: a List of
// (Str, Str) or (Str, Str, Float) Tuples.
inline Value edges(const std::string& text) {
    static const std::regex dash(R"(\s*([^\s\-]+)\s*-\s*([^\s\-]+)(?:\s+([-+]?[\d.]+(?:[eE][-+]?\d+)?))?\s*)");
    static const std::regex space(R"(\s*(\S+)\s+(\S+)(?:\s+([-+]?[\d.]+(?:[eE][-+]?\d+)?))?\s*)");
    std::vector<Value> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(",;", start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.find_first_not_of(" \t") == std::string::npos) continue;
        std::smatch m;
        if (!std::regex_match(piece, m, dash) && !std::regex_match(piece, m, space)) throw std::runtime_error(piece);
        std::vector<Value> items{str(m[1]), str(m[2])};
        if (m[3].matched) items.push_back(fl(std::stod(m[3])));
        out.push_back(rt::new_tuple(std::move(items)));
    }
    return rt::new_list(std::move(out));
}

inline Value strs(std::initializer_list<const char*> xs) {
    std::vector<Value> v;
    for (const char* x : xs) v.push_back(str(x));
    return rt::new_list(std::move(v));
}

inline Value floats(std::initializer_list<double> xs) {
    std::vector<Value> v;
    for (double x : xs) v.push_back(fl(x));
    return rt::new_list(std::move(v));
}

inline Value dict(std::initializer_list<std::pair<const char*, Value>> items) {
    std::vector<std::pair<Value, Value>> v;
    for (const auto& [k, x] : items) v.emplace_back(str(k), x);
    return rt::new_dict(std::move(v));
}

// A body's outcome: the repr of its Dict, or "error: " and the error's message.
inline std::string outcome(const rt::PyResult& r) {
    if (r.ok()) return rt::display_value(r.value());
    return "error: " + r.error().message;
}

inline rt::PyResult call(Body body, std::initializer_list<Value> args) {
    std::vector<Value> v(args);
    return body(v);
}

// The residual a check gives (NaN for an error).
inline double residual(Check check, const Value& inputs, const Value& result) {
    rt::PyResult r = checked(check, inputs, result);
    if (!r.ok()) return std::nan("");
    return r.value().as_float();
}

// A copy of a result Dict with one entry replaced (or added at the end).
inline Value with(const Value& result, const char* key, Value v) {
    std::vector<std::pair<Value, Value>> items = result.as_dict().items;
    bool found = false;
    for (auto& [k, x] : items)
        if (k.as_str() == key) {
            x = v;
            found = true;
        }
    if (!found) items.emplace_back(str(key), v);
    return rt::new_dict(std::move(items));
}

}  // namespace qz::opt::routes_test
