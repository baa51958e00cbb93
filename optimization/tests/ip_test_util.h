// Shorthands shared by the integer-programming tests: runtime values written
// compactly, results shown as repr text, residuals read as doubles.
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "procedure.h"
#include "runtime/text.h"
#include "runtime/value.h"

namespace qz::opt::iptest {

using rt::Value;

inline Value F(double d) { return Value::flt(d); }
inline Value I(int64_t i) { return Value::integer(i); }
inline Value S(const char* s) { return rt::new_str(s); }
inline Value floats(std::initializer_list<double> xs) {
    std::vector<Value> v;
    for (double x : xs) v.push_back(F(x));
    return rt::new_list(std::move(v));
}
inline Value floats(const std::vector<double>& xs) {
    std::vector<Value> v;
    for (double x : xs) v.push_back(F(x));
    return rt::new_list(std::move(v));
}
inline Value list(std::vector<Value> xs) { return rt::new_list(std::move(xs)); }
inline Value matrix(std::initializer_list<std::initializer_list<double>> rows) {
    std::vector<Value> v;
    for (auto r : rows) v.push_back(floats(r));
    return rt::new_list(std::move(v));
}
inline Value matrix(const std::vector<std::vector<double>>& rows) {
    std::vector<Value> v;
    for (const auto& r : rows) v.push_back(floats(r));
    return rt::new_list(std::move(v));
}
inline Value dict(std::vector<std::pair<const char*, Value>> items) {
    std::vector<std::pair<Value, Value>> d;
    for (auto& [k, v] : items) d.emplace_back(S(k), v);
    return rt::new_dict(std::move(d));
}

// repr of the result, or the error's debug text.
inline std::string shown(const rt::PyResult& r) {
    return r.ok() ? rt::display_value(r.value()) : "error " + r.error().debug_text();
}
// The message of a Value error, or a description of anything else.
inline std::string refusal(const rt::PyResult& r) {
    if (r.ok()) return "answer " + rt::display_value(r.value());
    if (r.error().kind != rt::ErrKind::Value) return "error " + r.error().debug_text();
    return r.error().message;
}
// A check's residual as a double; NaN when the check raised.
inline double residual(const rt::PyResult& r) {
    if (!r.ok() || !(r.value().is(rt::Kind::Float) || r.value().is(rt::Kind::Int))) return std::nan("");
    return r.value().is(rt::Kind::Float) ? r.value().as_float() : static_cast<double>(r.value().as_int());
}

// Runs a body on positional arguments.
inline rt::PyResult call(Body body, std::vector<Value> args) { return body(args); }

// A copy of a result Dict with one output replaced.
inline Value with(const Value& result, const char* key, Value v) {
    std::vector<std::pair<Value, Value>> items = result.as_dict().items;
    for (auto& kv : items)
        if (kv.first.as_str() == key) kv.second = v;
    return rt::new_dict(std::move(items));
}

// Runs a body under a small work limit; returns its result.
inline rt::PyResult under_work_limit(Body body, std::vector<Value> args, uint64_t steps) {
    rt::set_work_limit(rt::work_steps() + steps);
    rt::PyResult r = body(args);
    rt::clear_work_limit();
    rt::reset_work_exhausted();
    return r;
}

}  // namespace qz::opt::iptest
