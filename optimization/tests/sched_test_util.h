// Test helpers of the scheduling and dynamic-programming capabilities:
// building runtime values and reading results and refusals.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "capability_test_util.h"
#include "checked.h"
#include "procedure.h"
#include "runtime/rational.h"
#include "runtime/value.h"

namespace qz::opt::schedtest {

using rt::Kind;
using rt::PyResult;
using rt::Value;

// Builds runtime values from plain C++ literals and takes results apart again, so that tests can
// state inputs and expectations as ordinary numbers and strings. A typical test builds lists or a
// Dict, passes them to a capability, and reads the returned Dict by key, or turns a failed result
// into its message. The readers map unusable input to a value that cannot pass by accident: NaN
// for a number, a text in angle brackets for a refusal. Dict order is kept throughout, so tests
// can check the order of outputs too.
inline Value fl(double d) { return Value::flt(d); }
inline Value str(const std::string& s) { return rt::new_str(s); }
inline Value floats(std::initializer_list<double> xs) {
    std::vector<Value> v;
    for (double x : xs) v.push_back(fl(x));
    return rt::new_list(std::move(v));
}
// Overload for lists filled at run time, such as random durations or 27 equal entries.
inline Value floats(const std::vector<double>& xs) {
    std::vector<Value> v;
    for (double x : xs) v.push_back(fl(x));
    return rt::new_list(std::move(v));
}
inline Value ints(std::initializer_list<int64_t> xs) {
    std::vector<Value> v;
    for (int64_t x : xs) v.push_back(Value::integer(x));
    return rt::new_list(std::move(v));
}
inline Value matrix(std::initializer_list<std::initializer_list<double>> rows) {
    std::vector<Value> v;
    for (auto r : rows) v.push_back(floats(r));
    return rt::new_list(std::move(v));
}
inline Value strs(std::initializer_list<const char*> xs) {
    std::vector<Value> v;
    for (const char* x : xs) v.push_back(str(x));
    return rt::new_list(std::move(v));
}
inline Value dict(std::initializer_list<std::pair<const char*, Value>> kv) {
    std::vector<std::pair<Value, Value>> items;
    for (auto& [k, v] : kv) items.emplace_back(str(k), v);
    return rt::new_dict(std::move(items));
}
// A copy of a Dict with one entry replaced (or added at the end), or removed
// when v is null.
inline Value with(const Value& d, const char* key, const Value* v) {
    // A replaced entry keeps its position, so the order seen by keys() does not change. The source
    // Dict is only read, which lets one answer be altered in several ways in turn.
    std::vector<std::pair<Value, Value>> items;
    bool done = false;
    for (const auto& [k, x] : d.as_dict().items) {
        if (k.as_str() == key) {
            done = true;
            if (v) items.emplace_back(k, *v);
        } else {
            items.emplace_back(k, x);
        }
    }
    // Reached with a value only when the key was absent. Removing an absent key just yields an
    // equal copy.
    if (!done && v) items.emplace_back(str(key), *v);
    return rt::new_dict(std::move(items));
}
inline Value with(const Value& d, const char* key, const Value& v) { return with(d, key, &v); }
// The null pointer selects the pointer overload, where it means removal.
inline Value without(const Value& d, const char* key) { return with(d, key, nullptr); }

// Precedence pairs as the engine hands an edges input over: "A-B, C-D" ->
// [("A", "B"), ("C", "D")].
inline Value edges(const std::string& text) {
    std::vector<Value> out;
    std::stringstream ss(text);
    std::string piece;
    // Empty text yields no piece and so an empty list. Blanks around names are kept: " b - a"
    // becomes (" b ", " a"), which leaves trimming to the reader under test.
    while (std::getline(ss, piece, ',')) {
        // Splits at the first dash, and each piece needs one: without it npos + 1 wraps to 0 and
        // both halves become the whole piece.
        const size_t dash = piece.find('-');
        out.push_back(rt::new_tuple({str(piece.substr(0, dash)), str(piece.substr(dash + 1))}));
    }
    return rt::new_list(std::move(out));
}

inline PyResult call(Body body, std::initializer_list<Value> args) {
    std::vector<Value> a(args);
    return body(a);
}

// The message of a Value error, or a marker for anything else.
inline std::string refusal(const PyResult& r) {
    // Has to come first, since error() is meant for failed results only.
    if (r.ok()) return "<answer>";
    if (r.error().kind != rt::ErrKind::Value) return "<" + r.error().debug_text() + ">";
    return r.error().message;
}

// Accepts the three numeric kinds, so a test need not care which one a result uses. Anything else,
// including the None that at() gives for an absent key, becomes NaN, which equals nothing and
// fails EXPECT_EQ.
inline double number(const Value& v) {
    if (v.is(Kind::Float)) return v.as_float();
    if (v.is(Kind::Int)) return static_cast<double>(v.as_int());
    if (v.is(Kind::Fraction)) return rt::rational_to_double(v.as_fraction());
    return NAN;
}

// A check that failed outright gives NaN, so comparisons such as EXPECT_EQ, EXPECT_LE and
// EXPECT_GT all fail on it.
inline double residual(const PyResult& r) {
    if (!r.ok()) return NAN;
    return number(r.value());
}

// The value under `key` of a result Dict (None when absent).
inline Value at(const Value& d, const char* key) {
    for (const auto& [k, v] : d.as_dict().items)
        if (k.as_str() == key) return v;
    return Value::none();
}
inline std::vector<double> numbers(const Value& list) {
    std::vector<double> out;
    for (const Value& v : list.as_list().items) out.push_back(number(v));
    return out;
}
inline std::vector<std::string> texts(const Value& list) {
    std::vector<std::string> out;
    for (const Value& v : list.as_list().items) out.push_back(std::string(v.as_str()));
    return out;
}
inline std::vector<std::string> keys(const Value& d) {
    std::vector<std::string> out;
    for (const auto& [k, v] : d.as_dict().items) out.push_back(std::string(k.as_str()));
    return out;
}

}  // namespace qz::opt::schedtest
