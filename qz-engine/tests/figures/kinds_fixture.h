// A fake capability for the tests of the figure kinds: a Pack holding one
// procedure with the declared inputs and outputs the test needs, a solve
// that calls the test's function, a clock that never runs out and a work
// counter that never stops a solve.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "figures/answer.h"
#include "figures/budget.h"
#include "figures/context.h"
#include "json/json.h"

namespace qz::figures::testing {

// Stands in for the engine's step counter. Its count moves only when the fake solve adds to it,
// which makes the cost of a solve the same on every run.
struct QuietWork final : WorkCounter {
    uint64_t count = 0;
    uint64_t steps() const override { return count; }
    void set_limit(uint64_t) override {}
    void clear_limit() override {}
    bool limit_hit() const override { return false; }
    void clear_limit_hit() override {}
};

// The text has to be valid JSON, since the result is unwrapped with no check. A JSON string needs
// its own quotes inside the C++ literal, as in "\"C\"".
inline json::Value jv(std::string_view text) { return json::parse_json_text(text).value(); }

inline core::InputValue text_value(std::string s) {
    core::InputValue v;
    v.data = std::move(s);
    return v;
}

inline core::InputValue json_value(std::string_view text) {
    core::InputValue v;
    v.data = jv(text);
    return v;
}

using Answer = std::vector<std::pair<std::string, std::string>>;  // (name, JSON text)

// Set it up in order: declare inputs and outputs, set the primary output and the answer function,
// then ask for a budget or a context. A budget holds pointers to this object and its members, so
// the object must stay in place and outlive the budgets it made.
struct FakeCapability {
    std::string key = "fake_kind";
    core::Pack pack;
    QuietWork work;
    std::function<Answer(const core::NamedInputs&)> answer;  // empty result: not solved
    std::vector<core::NamedInputs> solved;                    // every request solved, in order
    std::map<std::string, std::string> units;                 // output units

    // The procedure is added here because proc() takes the front of the list, which must not be
    // empty.
    FakeCapability() {
        core::Procedure p;
        p.key = key;
        pack.procedures.push_back(p);
    }
    core::Procedure& proc() { return pack.procedures.front(); }

    void input(std::string symbol, std::string type, std::string meaning = "") {
        core::InputSpec s;
        s.symbol = std::move(symbol);
        // The kind stays "number" for every input; what the tests vary is the type.
        s.kind = "number";
        s.meaning = std::move(meaning);
        s.type = std::move(type);
        proc().inputs.push_back(std::move(s));
    }
    void output(std::string symbol, std::string meaning = "") {
        proc().outputs.push_back(core::OutputSpec{std::move(symbol), "number", std::move(meaning), std::nullopt});
    }

    core::SolveResult result_of(const Answer& a) {
        core::SolveResult r;
        // An empty answer stands for a failed solve, so a test makes a request fail by returning
        // {}.
        r.outcome = a.empty() ? qz::core::Outcome::InvalidInput : qz::core::Outcome::Solved;
        for (const auto& [name, text] : a) {
            const auto u = units.find(name);
            // A value without an entry in `units` gets an empty unit. Units are looked up on each
            // call, so a test can change them between two contexts.
            r.values.push_back({name, jv(text), u == units.end() ? "" : u->second});
        }
        return r;
    }

    SweepBudget budget(std::optional<uint64_t> max_solves = std::nullopt) {
        BudgetSeams seams;
        seams.work = &work;
        // The clock returns the same instant on every call, so no time passes and a time limit
        // cannot end a sweep. The limit a test controls is `max_solves`.
        seams.clock = [] { return uint64_t{1}; };
        seams.solve = [this](const core::Pack*, std::string_view, const core::NamedInputs& in,
                             const std::optional<std::string>&) {
            // The request is recorded before the answer is computed, so `solved` also holds
            // requests that fail.
            solved.push_back(in);
            work.count += 100;
            // Calling an empty std::function would throw. Without an answer function each solve
            // counts as failed instead.
            return result_of(answer ? answer(in) : Answer{});
        };
        SweepBudget b = SweepBudget::create(std::nullopt, max_solves, &pack, key, std::nullopt, std::move(seams));
        // The seed is the same 100 steps that each fake solve adds to the counter, so the first
        // estimate agrees with the later costs.
        b.seed(100);
        return b;
    }

    // The context of the answer `base` to `request`.
    FigureContext context(const core::NamedInputs& request, const Answer& base, std::string answer_line = "") {
        // The base answer is turned into values directly and not through the budget, so it does
        // not appear in `solved`. Inputs and the primary output are read now; later declarations
        // do not reach a context already made.
        FigureContext c;
        c.primary = proc().primary;
        c.values = answer_values(pack, key, result_of(base));
        for (const core::InputSpec& s : proc().inputs) {
            FigureInput f;
            f.declaration = s;
            f.name = s.symbol;
            f.meaning = s.meaning;
            f.type = s.type.empty() ? "number" : s.type;
            // A boolean input has its two choices filled in here, whatever its declaration lists.
            if (f.type == "boolean") f.choices = {"true", "false"};
            else f.choices = s.choices;
            c.inputs.push_back(std::move(f));
        }
        // The request is taken as given and not compared with the declared inputs, so a test can
        // pass a name that was not declared.
        c.request = request;
        c.answer_line = std::move(answer_line);
        return c;
    }
};

// The text of a named request input, or "" when absent.
inline std::string text_of(const core::NamedInputs& in, std::string_view name) {
    // An input that is present but has no text form also gives "", so the result does not tell it
    // from an absent one.
    for (const auto& [n, v] : in)
        if (n == name) return input_text(v).value_or("");
    return "";
}

inline size_t count_of(const std::string& body, std::string_view what) {
    size_t n = 0;
    for (size_t at = body.find(what); at != std::string::npos; at = body.find(what, at + 1)) ++n;
    return n;
}

// Every value of attribute `attr` in elements that start with `open`.
inline std::vector<std::string> attrs_of(const std::string& body, std::string_view open, std::string_view attr) {
    std::vector<std::string> out;
    // The leading space makes the whole attribute name match: asking for "x" cannot hit the end of
    // another name, such as "cx" in a circle.
    const std::string key = " " + std::string(attr) + "=\"";
    for (size_t at = body.find(open); at != std::string::npos; at = body.find(open, at + 1)) {
        const size_t end = body.find('>', at);
        const size_t a = body.find(key, at);
        if (a == std::string::npos || a > end) continue;
        const size_t s = a + key.size();
        out.push_back(body.substr(s, body.find('"', s) - s));
    }
    return out;
}

}  // namespace qz::figures::testing
