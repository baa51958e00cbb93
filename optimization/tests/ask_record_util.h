// Reading the answer records of questions asked of the built-in model: a
// text entry, a value compared as the reader wrote it, an answered value,
// and the row that says what a question's record must be, with the one
// check that compares a record against it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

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

// The capabilities a record offers in place of an answer, in order.
inline std::vector<std::string> offered_keys(const json::Value& rec) {
    std::vector<std::string> keys;
    if (const json::Value* alternatives = rec.find("alternatives"); alternatives && alternatives->is_array())
        for (const json::Value& a : alternatives->items()) keys.push_back(member(a, "capability"));
    return keys;
}

// A question and what its record must be. Every field but the question may
// be left out, and is then not checked. Rows are written with designated
// initializers, naming only what they check.
struct AskCase {
    const char* question = "";
    const char* outcome = "";     // SOLVED, NEEDS_INPUT, OUT_OF_SCOPE, ...
    const char* capability = "";  // the capability whose page opens (an OUT_OF_SCOPE record has none)
    const char* target = "";      // the record's target
    const char* inputs = "";      // JSON object of every input read
    std::vector<std::string> unfilled = {};  // inputs that must stay empty
    std::vector<std::string> notes = {};     // texts the message holds
    std::vector<std::string> absent = {};    // texts the message must not hold
    const char* value_of = "";    // the answered output `value` is checked on; the target when ""
    double value = NAN;           // the answered value, to 1e-12 relative
    // The capabilities offered: exactly these, in this order ("{{}}" for
    // none); or, with `offered_more`, these ahead of any other, in any order
    // among them.
    std::optional<std::vector<std::string>> offered = std::nullopt;
    bool offered_more = false;
};

// Checks the record of `c.question` against the row.
inline void check_record(const json::Value& rec, const AskCase& c) {
    SCOPED_TRACE(c.question);
    const std::string message = member(rec, "message");
    if (*c.outcome) {
        EXPECT_EQ(member(rec, "outcome"), c.outcome) << message;
    }
    if (*c.capability) {
        EXPECT_EQ(member(rec, "capability"), c.capability) << message;
    }
    if (std::string(c.outcome) == "OUT_OF_SCOPE") {
        // Outside the model no page opens; the capabilities offered take its place.
        const json::Value* capability = rec.find("capability");
        EXPECT_TRUE(capability && capability->is_null());
        const json::Value* alternatives = rec.find("alternatives");
        EXPECT_TRUE(alternatives && alternatives->is_array());
    }
    if (*c.target) {
        EXPECT_EQ(member(rec, "target"), c.target) << message;
    }
    const json::Value* got = rec.find("inputs");
    ASSERT_TRUE(got && got->is_object());
    if (*c.inputs) {
        auto parsed = json::parse_json_text(c.inputs);
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        const json::Value expected = std::move(parsed).value();
        EXPECT_EQ(got->members().size(), expected.members().size()) << json::write_json(*got);
        for (const auto& [key, value] : expected.members()) {
            const json::Value* g = got->find(key);
            EXPECT_TRUE(g && same_value(*g, value)) << key << " in " << json::write_json(*got);
        }
    }
    for (const std::string& input : c.unfilled) {
        EXPECT_EQ(got->find(input), nullptr) << input << " in " << json::write_json(*got);
    }
    for (const std::string& note : c.notes) {
        EXPECT_NE(message.find(note), std::string::npos) << message;
    }
    for (const std::string& text : c.absent) {
        EXPECT_EQ(message.find(text), std::string::npos) << message;
    }
    if (!std::isnan(c.value)) {
        const std::string name = *c.value_of ? c.value_of : c.target;
        ASSERT_FALSE(name.empty()) << "a value to check needs value_of or a target";
        const auto v = answer_value(rec, name);
        ASSERT_TRUE(v.has_value()) << name;
        EXPECT_NEAR(*v, c.value, 1e-12 * std::fabs(c.value)) << name;
    }
    if (c.offered) {
        const std::vector<std::string> keys = offered_keys(rec);
        if (!c.offered_more) {
            EXPECT_EQ(keys, *c.offered);
        } else {
            ASSERT_GE(keys.size(), c.offered->size()) << ::testing::PrintToString(keys);
            std::vector<std::string> first(keys.begin(), keys.begin() + static_cast<long>(c.offered->size()));
            std::vector<std::string> want = *c.offered;
            std::sort(first.begin(), first.end());
            std::sort(want.begin(), want.end());
            EXPECT_EQ(first, want) << ::testing::PrintToString(keys);
        }
    }
}

}  // namespace qz::opt
