// Test helpers shared by the capability tests: running a key's dispatch row
// (body with the row's defaults, then its check) on named inputs, and results
// written as compact text.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "checked.h"
#include "dispatch.h"
#include "json/json.h"
#include "runtime/num.h"
#include "runtime/value.h"

namespace qz::opt::captest {

// ---------------------------------------------------------------------------
// A key's dispatch row on named inputs
// ---------------------------------------------------------------------------

// Named inputs as a request gives them (numbers as Floats).
using Named = std::vector<std::pair<std::string, rt::Value>>;

inline rt::Value dict_of(const Named& in) {
    std::vector<std::pair<rt::Value, rt::Value>> items;
    for (const auto& [k, v] : in) items.emplace_back(rt::new_str(k), v);
    return rt::new_dict(std::move(items));
}

// A check's residual: its Float or Int; NaN for an error or anything else.
inline double residual_of(const rt::PyResult& r) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    if (!r.ok()) return kNaN;
    const rt::Value& v = r.value();
    if (v.is(rt::Kind::Float)) return v.as_float();
    if (v.is(rt::Kind::Int)) return static_cast<double>(v.as_int());
    return kNaN;
}

struct Answer {
    rt::PyResult result;
    double residual = std::numeric_limits<double>::quiet_NaN();
};

// The body of the key's dispatch row with absent inputs filled by the row's
// defaults, and its check on exactly the given inputs.
inline Answer solve(const std::string& key, const Named& in) {
    const DispatchRow* row = find_dispatch_row(key);
    EXPECT_TRUE(row && row->body && row->check) << key;
    if (!row || !row->body) return {rt::PyError::other("no row"), std::numeric_limits<double>::quiet_NaN()};
    std::vector<rt::Value> args;
    for (const DispatchArg& a : row->inputs()) {
        const rt::Value* given = nullptr;
        for (const auto& [k, v] : in)
            if (k == a.symbol) given = &v;
        args.push_back(given ? *given : default_value(a));
    }
    Answer out{row->body(args)};
    if (out.result.ok()) out.residual = residual_of(checked(row->check, dict_of(in), out.result.value()));
    return out;
}

// The Float output `name` of a result Dict (NaN, with a failure, when absent).
inline double output(const rt::Value& dict, const std::string& name) {
    for (const auto& [k, v] : dict.as_dict().items)
        if (k.as_str() == name) return v.as_float();
    ADD_FAILURE() << "no output " << name;
    return std::numeric_limits<double>::quiet_NaN();
}

inline std::vector<std::string> output_names(const rt::Value& dict) {
    std::vector<std::string> names;
    for (const auto& [k, v] : dict.as_dict().items) names.emplace_back(k.as_str());
    return names;
}

// A copy of a result Dict with the output `name` replaced.
inline rt::Value with_output(const rt::Value& dict, const std::string& name, rt::Value v) {
    std::vector<std::pair<rt::Value, rt::Value>> items = dict.as_dict().items;
    for (auto& [k, x] : items)
        if (k.as_str() == name) x = v;
    return rt::new_dict(std::move(items));
}

// ---------------------------------------------------------------------------
// Results as text
// ---------------------------------------------------------------------------

// How `show` writes a Float: the shortest "%g" text that reads back ("2",
// "0.1"), or its repr ("2.0", "0.1").
enum class FloatText { Shortest, Repr };

// Compact text of a value: Floats as `floats` says, Ints in decimal, Strs
// quoted, Lists in brackets, a Dict as "key=value" pairs in order; "?" for
// any other kind.
inline std::string show(const rt::Value& v, FloatText floats) {
    using rt::Kind;
    switch (v.kind()) {
        case Kind::Float: {
            if (floats == FloatText::Repr) return rt::float_repr(v.as_float());
            char buf[32];
            for (int p = 1; p <= 17; ++p) {
                std::snprintf(buf, sizeof buf, "%.*g", p, v.as_float());
                if (std::strtod(buf, nullptr) == v.as_float()) break;
            }
            return buf;
        }
        case Kind::Int: return std::to_string(v.as_int());
        case Kind::Str: return "'" + std::string(v.as_str()) + "'";
        case Kind::List: {
            std::string s = "[";
            const auto& items = v.as_list().items;
            for (size_t i = 0; i < items.size(); ++i) s += (i ? ", " : "") + show(items[i], floats);
            return s + "]";
        }
        case Kind::Dict: {
            std::string s;
            for (auto& [k, x] : v.as_dict().items)
                s += (s.empty() ? "" : " ") + std::string(k.as_str()) + "=" + show(x, floats);
            return s;
        }
        default: return "?";
    }
}

// A body's result as text: the value shown, or "error: " and the error.
inline std::string result_text(const rt::PyResult& r, FloatText floats) {
    return r.ok() ? show(r.value(), floats) : "error: " + r.error().debug_text();
}

// The result text of a refusal with the message m.
inline std::string refusal(const std::string& m) { return "error: Value(\"" + m + "\")"; }

// A check's Float residual; NaN, with a failure, for an error, and NaN for
// anything but a Float.
inline double residual(const rt::PyResult& r) {
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().debug_text());
    if (!r.ok()) return NAN;
    return r.value().is(rt::Kind::Float) ? r.value().as_float() : NAN;
}

inline rt::Value dict(std::vector<std::pair<const char*, rt::Value>> items) {
    std::vector<std::pair<rt::Value, rt::Value>> d;
    for (auto& [k, v] : items) d.emplace_back(rt::new_str(k), v);
    return rt::new_dict(std::move(d));
}

// A copy of a result Dict with the entry `key` replaced.
inline rt::Value with(const rt::Value& result, const char* key, rt::Value v) {
    return with_output(result, key, std::move(v));
}

}  // namespace qz::opt::captest
