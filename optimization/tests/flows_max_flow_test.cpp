// Maximum flow: the augmenting-path answers (parallel, opposite and
// self-loop arcs, exact decimals), the refusals in order, and the cut check
// against doctored answers and a flow beyond a double's precision.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "checked.h"
#include "runtime/num.h"
#include "runtime/value.h"
#include "topics/flows.h"

namespace qz::opt {
namespace {

using rt::Kind;
using rt::Value;

Value fl(double d) { return Value::flt(d); }
Value str(const std::string& s) { return rt::new_str(s); }

// "S-A 10, A-T 5" -> the engine's edge list: Tuples (Str, Str, Float).
Value edges(const std::string& text) {
    std::vector<Value> out;
    std::istringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        std::istringstream words(part);
        std::string ends, w;
        words >> ends >> w;
        const size_t dash = ends.find('-');
        std::vector<Value> e = {str(ends.substr(0, dash)), str(ends.substr(dash + 1))};
        if (!w.empty()) e.push_back(fl(std::strtod(w.c_str(), nullptr)));
        out.push_back(rt::new_tuple(std::move(e)));
    }
    return rt::new_list(std::move(out));
}

std::string show(const Value& v) {
    switch (v.kind()) {
        case Kind::Float: return rt::float_repr(v.as_float());
        case Kind::Str: return std::string(v.as_str());
        case Kind::List: {
            std::string s = "[";
            const auto& items = v.as_list().items;
            for (size_t i = 0; i < items.size(); ++i) s += (i ? ", " : "") + show(items[i]);
            return s + "]";
        }
        case Kind::Dict: {
            std::string s;
            for (auto& [k, x] : v.as_dict().items) s += (s.empty() ? "" : " ") + show(x);
            return s;
        }
        default: return "?";
    }
}
rt::PyResult run(const Value& e, const char* s, const char* t) {
    const Value args[] = {e, str(s), str(t)};
    return max_flow(args);
}
std::string outcome(const rt::PyResult& r) { return r.ok() ? show(r.value()) : "error: " + r.error().debug_text(); }

Value inputs(const Value& e, const char* s, const char* t) {
    return rt::new_dict({{str("edges"), e}, {str("source"), str(s)}, {str("target"), str(t)}});
}
Value answer(double value, std::vector<std::string> side, std::vector<double> flows) {
    std::vector<Value> sv, fv;
    for (auto& n : side) sv.push_back(str(n));
    for (double f : flows) fv.push_back(fl(f));
    return rt::new_dict({{str("max_flow"), fl(value)},
                         {str("min_cut_source_side"), rt::new_list(std::move(sv))},
                         {str("edge_flows"), rt::new_list(std::move(fv))}});
}
double residual(const rt::PyResult& r) {
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().debug_text());
    return r.ok() && r.value().is(Kind::Float) ? r.value().as_float() : NAN;
}

const char* kWorked = "S-A 10, S-B 5, A-B 15, A-T 5, B-T 10";

TEST(MaxFlow, Answers) {
    struct Case {
        const char* edges;
        const char* s;
        const char* expected;  // value, side, per-arc flows
    };
    const Case cases[] = {
        {kWorked, "S", "15.0 [S] [10.0, 5.0, 5.0, 5.0, 10.0]"},
        {"S-A 11, S-B 5, A-B 15, A-T 5, B-T 10", "S", "15.0 [S, A, B] [10.0, 5.0, 5.0, 5.0, 10.0]"},
        {"S-A 10, S-B 6, A-B 15, A-T 5, B-T 10", "S", "15.0 [S, A, B] [9.0, 6.0, 4.0, 5.0, 10.0]"},
        {"S-A 10, S-B 5, A-B 16, A-T 5, B-T 10", "S", "15.0 [S] [10.0, 5.0, 5.0, 5.0, 10.0]"},
        {"S-A 10, S-B 5, A-B 15, A-T 6, B-T 10", "S", "15.0 [S] [10.0, 5.0, 4.0, 6.0, 9.0]"},
        // Parallel arcs fill in input order; arcs against the net flow report 0.
        {"S-A 3, S-A 4, A-T 5, A-S 2, T-A 1", "S", "5.0 [S, A] [3.0, 2.0, 5.0, 0.0, 0.0]"},
        {"S-A 4, A-B 4, B-A 3, B-T 4, S-B 3, A-T 3", "S", "7.0 [S] [4.0, 1.0, 0.0, 4.0, 3.0, 3.0]"},
        {"S-A 1, B-T 1", "S", "0.0 [S, A] [0.0, 0.0]"},
        {"S-A 5, A-A 5, A-T 2", "S", "2.0 [S, A] [2.0, 0.0, 2.0]"},
        {"S-A 0.1, S-A 0.2, A-T 0.3", "S", "0.3 [S] [0.1, 0.2, 0.3]"},
        {"S-A 0, A-T 4", "S", "0.0 [S] [0.0, 0.0]"},
        // White space around the source's name is stripped.
        {kWorked, " S ", "15.0 [S] [10.0, 5.0, 5.0, 5.0, 10.0]"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.edges);
        rt::PyResult r = run(edges(k.edges), k.s, "T");
        EXPECT_EQ(outcome(r), k.expected);
        if (r.ok()) {
            EXPECT_EQ(residual(checked(check_max_flow, inputs(edges(k.edges), k.s, "T"), r.value())), 0.0);
        }
    }
}

TEST(MaxFlow, Refusals) {
    const std::string nodes = "error: Value(\"the source and the sink must be two different nodes of the network\")";
    struct Case {
        Value edges;
        const char* s;
        const char* t;
        std::string expected;
    };
    const Case cases[] = {
        {edges(kWorked), "S", "S", nodes},
        {edges(kWorked), "X", "T", nodes},
        {edges(kWorked), "S", "t", nodes},
        {edges("S-A -1, A-T 2"), "X", "T", "error: Value(\"capacities must be >= 0\")"},
        {edges("S-A 1, A-T"), "S", "T", "error: Value(\"every edge needs a weight: 'A-B 4'\")"},
        {rt::new_list({}), "S", "T", "error: Value(\"give at least one edge\")"},
        {edges("S-A inf, A-T -1"), "S", "T", "error: Value(\"every number must be finite\")"},
    };
    for (const Case& k : cases) EXPECT_EQ(outcome(run(k.edges, k.s, k.t)), k.expected);
}

TEST(MaxFlow, CheckWithholdsDoctoredAnswers) {
    const Value in = inputs(edges(kWorked), "S", "T");
    EXPECT_EQ(residual(checked(check_max_flow, in, answer(15, {"S"}, {10, 5, 5, 5, 10}))), 0.0);
    // Any cut that the flow saturates proves the same value.
    EXPECT_EQ(residual(checked(check_max_flow, in, answer(15, {"S", "A", "B"}, {10, 5, 5, 5, 10}))), 0.0);
    const struct {
        const char* name;
        Value result;
        double expected;
    } cases[] = {
        {"flow above a capacity", answer(15, {"S"}, {11, 5, 6, 5, 11}), 1.0},
        {"negative flow", answer(15, {"S"}, {10, -5, 5, 5, 10}), 1.0},
        {"a node out of balance", answer(15, {"S"}, {10, 5, 5, 4, 10}), 1.0},
        {"one flow short", answer(15, {"S"}, {10, 5, 5, 5}), 1.0},
        {"side holds the sink", answer(15, {"S", "T"}, {10, 5, 5, 5, 10}), 1.0},
        {"side without the source", answer(15, {"A"}, {10, 5, 5, 5, 10}), 1.0},
        // A value that differs from the flow and the cut: its relative gap.
        {"value off by 1", answer(16, {"S"}, {10, 5, 5, 5, 10}), 1.0 / 16},
        // The flow is 15 but the reported side's cut holds 25.
        {"a cut that is not minimal", answer(15, {"S", "A"}, {10, 5, 5, 5, 10}), 10.0 / 25},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_DOUBLE_EQ(residual(checked(check_max_flow, in, k.result)), k.expected);
    }
}

TEST(MaxFlow, FlowBeyondDoublePrecisionIsShownToItsDigits) {
    const Value e = edges("S-A 10000000000000000, A-T 1, A-T 10000000000000000");
    rt::PyResult r = run(e, "S", "T");
    ASSERT_TRUE(r.ok());
    // The second A-T arc carries 9999999999999999, which reads back as 1e16:
    // node A is out of balance by 1 in 2e16, the rounding of the flows.
    EXPECT_EQ(outcome(r), "1e+16 [S] [1e+16, 1.0, 1e+16]");
    const Value in = inputs(e, "S", "T");
    EXPECT_EQ(residual(checked(check_max_flow, in, r.value())), 0.0);
    // Short by a millionth of a millionth of the flows through A: no rounding.
    EXPECT_EQ(residual(checked(check_max_flow, in, answer(1e16, {"S"}, {1e16, 1, 1e16 - 1e5}))), 1.0);
}

}  // namespace
}  // namespace qz::opt
