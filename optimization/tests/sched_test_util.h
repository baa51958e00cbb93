// Test helpers of the scheduling and dynamic-programming capabilities:
// building runtime values, reading results and refusals, and the check of a
// capability fragment (record, worked forms, descriptor entry).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "capability_test_util.h"
#include "checked.h"
#include "json/json.h"
#include "procedure.h"
#include "runtime/rational.h"
#include "runtime/value.h"

namespace qz::opt::schedtest {

using rt::Kind;
using rt::PyResult;
using rt::Value;
using captest::read_fragment;
using captest::valid_math;

inline Value fl(double d) { return Value::flt(d); }
inline Value str(const std::string& s) { return rt::new_str(s); }
inline Value floats(std::initializer_list<double> xs) {
    std::vector<Value> v;
    for (double x : xs) v.push_back(fl(x));
    return rt::new_list(std::move(v));
}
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
    if (!done && v) items.emplace_back(str(key), *v);
    return rt::new_dict(std::move(items));
}
inline Value with(const Value& d, const char* key, const Value& v) { return with(d, key, &v); }
inline Value without(const Value& d, const char* key) { return with(d, key, nullptr); }

// Precedence pairs as the engine hands an edges input over: "A-B, C-D" ->
// [("A", "B"), ("C", "D")].
inline Value edges(const std::string& text) {
    std::vector<Value> out;
    std::stringstream ss(text);
    std::string piece;
    while (std::getline(ss, piece, ',')) {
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
    if (r.ok()) return "<answer>";
    if (r.error().kind != rt::ErrKind::Value) return "<" + r.error().debug_text() + ">";
    return r.error().message;
}

inline double number(const Value& v) {
    if (v.is(Kind::Float)) return v.as_float();
    if (v.is(Kind::Int)) return static_cast<double>(v.as_int());
    if (v.is(Kind::Fraction)) return rt::rational_to_double(v.as_fraction());
    return NAN;
}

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

// ---------------------------------------------------------------------------
// Capability fragments
// ---------------------------------------------------------------------------

// A form's JSON input as the engine hands it to a body: numbers of vectors
// and matrices as Floats, integer inputs as Ints, edges as pairs.
inline Value input_value(const json::Value& v, const std::string& type) {
    if (type == "edges") return edges(v.str());
    if (type == "integer") return Value::integer(*v.as_int64());
    if (v.is_string()) return str(v.str());
    if (v.is_number()) return fl(*v.as_double());
    std::vector<Value> items;
    for (const json::Value& x : v.items()) items.push_back(input_value(x, type));
    return rt::new_list(std::move(items));
}

inline std::set<std::string> symbols_of(const json::Value* arr) {
    std::set<std::string> out;
    if (!arr) return out;
    for (const json::Value& x : arr->items())
        if (const json::Value* s = x.find("symbol")) out.insert(s->str());
    return out;
}

// Checks one capability fragment: the record's key, inputs and outputs, the
// descriptor entry (markup, runs, templates), and every keyed form: each
// variant answers and passes its check, except the variants numbered in
// `refused` (1 = the first check variant), which the body refuses.
inline void check_fragment(const std::string& key, Body body, Check check, const std::vector<std::string>& input_order,
                           const std::set<size_t>& refused = {}, bool cond_math = false) {
    SCOPED_TRACE(key);
    const json::Value doc = read_fragment(key);
    ASSERT_TRUE(doc.is_object());
    const json::Value* proc = doc.find("procedure");
    ASSERT_TRUE(proc && proc->is_object());
    EXPECT_EQ(proc->find("key")->str(), key);
    for (const char* f : {"name", "topic", "method", "primary", "structured_example"}) {
        ASSERT_TRUE(proc->find(f) && proc->find(f)->is_string()) << f;
        EXPECT_FALSE(proc->find(f)->str().empty()) << f;
    }
    std::vector<std::string> symbols, types;
    for (const json::Value& in : proc->find("inputs")->items()) {
        symbols.push_back(in.find("symbol")->str());
        types.push_back(in.find("type")->str());
    }
    EXPECT_EQ(symbols, input_order);
    const std::set<std::string> outputs = symbols_of(proc->find("outputs"));
    EXPECT_TRUE(outputs.count(proc->find("primary")->str()));

    const json::Value* cap = doc.find("descriptor")->find("cap");
    ASSERT_TRUE(cap);
    EXPECT_EQ(cap->find("name")->str(), proc->find("name")->str());
    EXPECT_EQ(symbols_of(cap->find("outputs")), outputs);
    EXPECT_TRUE(valid_math(*cap->find("math")));
    for (const json::Value& run : cap->find("eq")->items()) {
        ASSERT_EQ(run.items().size(), 2u);
        EXPECT_TRUE(run.items()[0].is_string());
        EXPECT_LE(*run.items()[1].as_int64(), 2);
    }
    const json::Value* cm = cap->find("cond_math");
    EXPECT_EQ(cm != nullptr, cond_math);
    if (cm) {
        ASSERT_EQ(cm->items().size(), cap->find("conditions")->items().size());
        for (const json::Value& m : cm->items()) EXPECT_TRUE(m.is_null() || valid_math(m));
    }
    for (const auto& [sym, pair] : cap->find("example")->members()) {
        EXPECT_TRUE(std::find(input_order.begin(), input_order.end(), sym) != input_order.end()) << sym;
        EXPECT_EQ(pair.items().size(), 2u);
    }
    const json::Value* explain = doc.find("descriptor")->find("explain");
    ASSERT_TRUE(explain && explain->is_object());
    for (const char* t : {"short", "standard"}) {
        const std::string& text = explain->find(t)->str();
        for (const char* mark : {"{out:", "{in:"}) {
            const std::string m = mark;
            for (size_t p = text.find(m); p != std::string::npos; p = text.find(m, p + 1)) {
                const std::string sym = text.substr(p + m.size(), text.find('}', p) - p - m.size());
                if (m == "{out:")
                    EXPECT_TRUE(outputs.count(sym)) << sym;
                else
                    EXPECT_TRUE(std::find(input_order.begin(), input_order.end(), sym) != input_order.end()) << sym;
            }
        }
    }

    int solved = 0;
    for (const json::Value& form : doc.find("forms")->items()) {
        const std::string& q = form.find("q")->str();
        SCOPED_TRACE(q);
        if (!form.find("key")) {
            EXPECT_NE(form.find("outcome")->str(), "SOLVED");
            continue;
        }
        ++solved;
        EXPECT_EQ(form.find("key")->str(), key);
        EXPECT_EQ(form.find("outcome")->str(), "SOLVED");
        std::vector<const json::Value*> variants = {form.find("inputs")};
        for (const json::Value& chk : form.find("checks")->items()) variants.push_back(chk.find("inputs"));
        for (size_t vi = 0; vi < variants.size(); ++vi) {
            SCOPED_TRACE("variant " + std::to_string(vi));
            std::vector<Value> args;
            std::vector<std::pair<Value, Value>> given;
            for (size_t i = 0; i < input_order.size(); ++i) {
                const json::Value* v = variants[vi]->find(input_order[i]);
                args.push_back(v ? input_value(*v, types[i]) : Value::none());
                if (v) given.emplace_back(str(input_order[i]), input_value(*v, types[i]));
            }
            PyResult r = body(args);
            if (refused.count(vi)) {
                ASSERT_FALSE(r.ok());
                EXPECT_EQ(r.error().kind, rt::ErrKind::Value);
                continue;
            }
            ASSERT_TRUE(r.ok()) << r.error().debug_text();
            EXPECT_LE(residual(checked(check, rt::new_dict(given), r.value())), 1e-9);
        }
    }
    EXPECT_EQ(solved, 1);
}

}  // namespace qz::opt::schedtest
