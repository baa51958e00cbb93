// Networks, integer programs and schedules on rounded and scaled numbers:
// 17-digit decimals (0.1 + 0.2 written out) and inputs moved by whole
// decades from 1e-300 to 1e300 are answered with the right value, never
// withheld as a failed check, while answers doctored by a meaningful share
// of their inputs still fail the checks at every scale.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "capability_test_util.h"
#include "checked.h"
#include "core/engine.h"
#include "core/records.h"
#include "json/json.h"
#include "model.h"
#include "runtime/rational.h"
#include "runtime/value.h"
#include "topics/flows.h"

namespace qz::opt {
namespace {

using Q = rt::Rational;

// The shortest decimal text of d: the number the program reads for it.
std::string shortest(double d) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, end);
}

// The exact value of a decimal text such as "1.5e-14" or "-0.30000000000000004".
Q exact_decimal(const std::string& text) {
    std::string digits;
    long exponent = 0;
    size_t k = 0;
    bool negative = false;
    if (text[k] == '-') negative = true, ++k;
    bool point = false;
    for (; k < text.size() && text[k] != 'e' && text[k] != 'E'; ++k) {
        if (text[k] == '.') point = true;
        else {
            digits += text[k];
            if (point) --exponent;
        }
    }
    if (k < text.size()) exponent += std::strtol(text.c_str() + k + 1, nullptr, 10);
    mpz_class num(digits, 10), ten = 10, scale;
    mpz_pow_ui(scale.get_mpz_t(), ten.get_mpz_t(), static_cast<unsigned long>(std::labs(exponent)));
    Q q = exponent >= 0 ? Q(num * scale) : Q(num, scale);
    q.canonicalize();
    return negative ? Q(-q) : q;
}

// A decimal text moved by `decades` powers of ten (exactly, as a user who
// types the same digits with another exponent), read as a double.
double shifted(const std::string& text, int decades) {
    return std::strtod((text + "e" + std::to_string(decades)).c_str(), nullptr);
}

struct Arc {
    std::string u, v, w;  // w: the capacity as decimal text
};

// The smallest cut capacity over every node set holding s and not t,
// exactly: the maximum flow by the max-flow min-cut theorem, found without
// any augmenting path.
Q min_cut(const std::vector<std::pair<std::string, std::string>>& ends, const std::vector<Q>& cap) {
    std::set<std::string> names;
    for (const auto& [u, v] : ends) names.insert(u), names.insert(v);
    std::vector<std::string> others;
    for (const std::string& n : names)
        if (n != "S" && n != "T") others.push_back(n);
    Q best = -1;
    for (unsigned m = 0; m < (1u << others.size()); ++m) {
        std::set<std::string> side = {"S"};
        for (size_t i = 0; i < others.size(); ++i)
            if (m >> i & 1) side.insert(others[i]);
        Q c = 0;
        for (size_t k = 0; k < ends.size(); ++k)
            if (side.count(ends[k].first) && !side.count(ends[k].second)) c += cap[k];
        if (best < 0 || c < best) best = c;
    }
    return best;
}

json::Value solve_line(const std::string& line) {
    const core::Pack& pack = model_pack();
    auto parsed = core::parse_solve_request(line, core::RequestStep::Compute, &pack);
    EXPECT_TRUE(parsed) << line;
    if (!parsed) return json::Value::object();
    const std::string answer =
        core::solve_result_to_json(core::solve(pack, parsed->key, parsed->inputs, parsed->target));
    auto record = json::parse_json_text(answer);
    EXPECT_TRUE(record) << answer;
    return record ? *record : json::Value::object();
}

std::string outcome_of(const json::Value& r) {
    const json::Value* o = r.find("outcome");
    return o ? o->str() : "?";
}

double value_of(const json::Value& r) {
    const json::Value* v = r.find("value");
    return v && v->is_number() ? *v->as_double() : NAN;
}

// One output of a SOLVED record by name.
const json::Value* output_of(const json::Value& r, const std::string& name) {
    const json::Value* values = r.find("values");
    if (!values) return nullptr;
    for (const json::Value& entry : values->items())
        if (entry.items()[0].str() == name) return &entry.items()[1];
    return nullptr;
}

const std::vector<std::vector<Arc>> kNetworks = {
    {{"S", "A", "10"}, {"S", "B", "5"}, {"A", "B", "15"}, {"A", "T", "5"}, {"B", "T", "10"}},
    // Rounded flows: the flow A-B is 1.0000000000000002 - 0.30000000000000004,
    // which no double holds exactly.
    {{"S", "A", "1.0000000000000002"}, {"A", "T", "0.30000000000000004"}, {"A", "B", "5"}, {"B", "T", "5"}},
    {{"S", "A", "1.0000000000000002"},
     {"S", "B", "0.60000000000000005"},
     {"A", "B", "1.5000000000000002"},
     {"A", "T", "0.50000000000000011"},
     {"B", "T", "1.0000000000000002"}},
    {{"S", "A", "0.1"}, {"S", "A", "0.2"}, {"A", "T", "0.30000000000000004"}, {"A", "S", "0.7"}, {"T", "A", "0.1"}},
    {{"S", "A", "0.30000000000000004"},
     {"A", "B", "0.70000000000000007"},
     {"B", "A", "0.1"},
     {"B", "T", "0.20000000000000001"},
     {"S", "B", "0.30000000000000004"},
     {"A", "T", "0.10000000000000001"},
     {"A", "C", "0.33333333333333331"},
     {"C", "T", "0.66666666666666663"}},
};

std::string max_flow_request(const std::vector<Arc>& arcs, int decades, std::vector<Q>* caps) {
    std::string edges;
    for (const Arc& a : arcs) {
        const std::string w = shortest(shifted(a.w, decades));
        caps->push_back(exact_decimal(w));
        edges += std::string(edges.empty() ? "" : ",") + "[\"" + a.u + "\",\"" + a.v + "\"," + w + "]";
    }
    return R"({"key":"max_flow","inputs":{"edges":[)" + edges + R"(],"source":"S","target":"T"}})";
}

TEST(NetworksAtEveryScale, MaxFlowOfRoundedCapacitiesIsAnsweredExactly) {
    const int decades[] = {-300, -14, -9, -6, -3, 0, 3, 6, 9, 300};
    size_t solved = 0;
    for (const auto& arcs : kNetworks)
        for (int d : decades) {
            std::vector<Q> caps;
            const std::string line = max_flow_request(arcs, d, &caps);
            SCOPED_TRACE(line);
            const json::Value r = solve_line(line);
            ASSERT_EQ(outcome_of(r), "SOLVED");
            ++solved;
            std::vector<std::pair<std::string, std::string>> ends;
            for (const Arc& a : arcs) ends.emplace_back(a.u, a.v);
            EXPECT_EQ(value_of(r), rt::rational_to_double(min_cut(ends, caps)));
            // Every reported flow within its capacity, read as the program
            // reads numbers.
            const json::Value* flows = output_of(r, "edge_flows");
            ASSERT_TRUE(flows);
            ASSERT_EQ(flows->items().size(), caps.size());
            for (size_t k = 0; k < caps.size(); ++k) {
                const Q f = exact_decimal(shortest(*flows->items()[k].as_double()));
                EXPECT_LE(0, f);
                EXPECT_LE(f, caps[k]);
            }
        }
    EXPECT_EQ(solved, kNetworks.size() * std::size(decades));

    // The two networks of 17-digit capacities a user pasted.
    const json::Value one = solve_line(
        R"({"key":"max_flow","inputs":{"edges":[["S","A",1.0000000000000002],["A","T",0.30000000000000004],["A","B",5],["B","T",5]],"source":"S","target":"T"}})");
    EXPECT_EQ(outcome_of(one), "SOLVED");
    EXPECT_EQ(value_of(one), 1.0000000000000002);
    const json::Value tiny = solve_line(
        R"({"key":"max_flow","inputs":{"edges":[["S","A",1.0000000000000002e-14],["S","B",6.0000000000000005e-15],["A","B",1.5000000000000002e-14],["A","T",5.000000000000001e-15],["B","T",1.0000000000000002e-14]],"source":"S","target":"T"}})");
    EXPECT_EQ(outcome_of(tiny), "SOLVED");
    EXPECT_EQ(value_of(tiny), 1.5000000000000002e-14);
}

// The engine's edge list for check_max_flow: Tuples (Str, Str, Float).
rt::Value engine_edges(const std::vector<Arc>& arcs, double scale) {
    std::vector<rt::Value> out;
    for (const Arc& a : arcs)
        out.push_back(rt::new_tuple(
            {rt::new_str(a.u), rt::new_str(a.v), rt::Value::flt(std::strtod(a.w.c_str(), nullptr) * scale)}));
    return rt::new_list(std::move(out));
}

TEST(NetworksAtEveryScale, MaxFlowCheckFailsDoctoredFlowsAtEveryScale) {
    // The worked network: value 15, side {S}, flows 10, 5, 5, 5, 10.
    const std::vector<Arc> arcs = kNetworks[0];
    struct Doctored {
        const char* name;
        double value;
        std::vector<std::string> side;
        std::vector<double> flows;
        double at_least;  // the residual, at least
    };
    const Doctored cases[] = {
        {"flow over its capacity by 1e-6", 15, {"S"}, {10 * (1 + 1e-6), 5, 5 + 10e-6, 5, 10 + 10e-6}, 1.0},
        {"a node out of balance by 1e-9 of its flows", 15, {"S"}, {10, 5, 5, 5 - 2e-8, 10}, 1.0},
        {"negative flow", 15, {"S"}, {10, -1e-6, 5, 5, 10}, 1.0},
        {"value off by 1e-6", 15 * (1 + 1e-6), {"S"}, {10, 5, 5, 5, 10}, 9e-7},
        {"value of a flow that is not maximal", 14, {"S"}, {9, 5, 4, 5, 9}, 1.0 / 15},
        {"a cut that is not minimal", 15, {"S", "A"}, {10, 5, 5, 5, 10}, 0.4},
    };
    for (double scale : {1e-300, 1e-14, 1e-9, 1.0, 1e9, 1e300}) {
        const rt::Value in = rt::new_dict({{rt::new_str("edges"), engine_edges(arcs, scale)},
                                           {rt::new_str("source"), rt::new_str("S")},
                                           {rt::new_str("target"), rt::new_str("T")}});
        for (const Doctored& k : cases) {
            SCOPED_TRACE(std::string(k.name) + " at scale " + shortest(scale));
            std::vector<rt::Value> side, flows;
            for (const std::string& n : k.side) side.push_back(rt::new_str(n));
            for (double f : k.flows) flows.push_back(rt::Value::flt(f * scale));
            const rt::Value result = rt::new_dict({{rt::new_str("max_flow"), rt::Value::flt(k.value * scale)},
                                                   {rt::new_str("min_cut_source_side"), rt::new_list(side)},
                                                   {rt::new_str("edge_flows"), rt::new_list(flows)}});
            const rt::PyResult r = checked(check_max_flow, in, result);
            ASSERT_TRUE(r.ok()) << r.error().debug_text();
            // The doubles of a scaled network hold its numbers to 16 digits.
            EXPECT_GE(r.value().as_float(), k.at_least * (1 - 1e-12));
            EXPECT_GT(r.value().as_float(), 1e-9);
        }
    }
}

// Requests whose answer is a sum of large numbers of both signs, or whose
// exact inputs fill a bound that their doubles overrun: answered with the
// right value (worked out by hand in exact decimals), never withheld.
TEST(NetworksAtEveryScale, SumsOfLargeTermsAreAnswered) {
    const struct {
        const char* request;
        double value;
    } cases[] = {
        {R"({"key":"assignment_min_cost","inputs":{"C":[[1000000000.1,5e9],[5e9,-1000000000.0]]}})", 0.1},
        {R"({"key":"assignment_max_profit","inputs":{"C":[[-1000000000.1,-5e9],[-5e9,1000000000.0]]}})", -0.1},
        {R"({"key":"traveling_salesman","inputs":{"D":[[0,1000000000.1,-1000000000.0],[1000000000.1,0,0.1],[-1000000000.0,0.2,0]]}})",
         0.2},
        {R"({"key":"integer_program","inputs":{"sense":"maximize","c":[1000000000.1,-1000000000.0],"A":[[1,0],[0,1],[1,-1]],"b":[3,3,0],"relations":"<=,<=,<="}})",
         0.3},
        {R"({"key":"integer_program","inputs":{"sense":"maximize","c":[1,1],"A":[[1000000000.1,-1000000000.0],[1,0],[0,1]],"b":[0.3,3,3],"relations":"<=,<=,<="}})",
         6},
        {R"({"key":"facility_location","inputs":{"fixed":[1000000000.1,5e9],"cost":[[-1000000000.0,0.1],[3e9,3e9]]}})",
         0.2},
        {R"({"key":"knapsack_01","inputs":{"values":[5,6,1],"weights":[9932890709.6,8739518759.2,1e10],"capacity":18672409468.8}})",
         11},
        {R"({"key":"edd_max_lateness","inputs":{"p":[999999999999999.9,0.2],"d":[1e15,1e15]}})", 0.1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.request);
        const json::Value r = solve_line(k.request);
        EXPECT_EQ(outcome_of(r), "SOLVED");
        EXPECT_EQ(value_of(r), k.value);
    }
}

rt::Value floats(std::initializer_list<double> xs) {
    std::vector<rt::Value> out;
    for (double x : xs) out.push_back(rt::Value::flt(x));
    return rt::new_list(std::move(out));
}
rt::Value rows(std::initializer_list<rt::Value> rs) { return rt::new_list(std::vector<rt::Value>(rs)); }

// The same sums doctored by a millionth of their terms, or a bound overrun
// by a millionth: the checks still refuse them.
TEST(NetworksAtEveryScale, DoctoredSumsOfLargeTermsStillFail) {
    using captest::Named;
    const double big = 1000000000.1;
    const struct {
        const char* key;
        Named inputs;
        const char* output;  // the output to doctor
        std::vector<double> doctored;  // its new value: one number, or a list
        bool list;
    } cases[] = {
        {"assignment_min_cost", {{"C", rows({floats({big, 5e9}), floats({5e9, -1e9})})}}, "min_cost",
         {0.1 + 5e3}, false},
        {"assignment_min_cost", {{"C", rows({floats({big, 5e9}), floats({5e9, -1e9})})}}, "dual_u",
         {big + 5e3, -1e9}, true},
        {"traveling_salesman", {{"D", rows({floats({0, big, -1e9}), floats({big, 0, 0.1}), floats({-1e9, 0.2, 0})})}},
         "min_tour_length", {0.2 + 1e3}, false},
        {"integer_program",
         {{"sense", rt::new_str("maximize")},
          {"c", floats({1, 1})},
          {"A", rows({floats({big, -1e9}), floats({1, 0}), floats({0, 1})})},
          {"b", floats({0.3, 3, 3})},
          {"relations", rt::new_str("<=,<=,<=")}},
         "x_one_optimal", {3, 2}, true},
        {"integer_program",
         {{"sense", rt::new_str("maximize")},
          {"c", floats({big, -1e9})},
          {"A", rows({floats({1, 0}), floats({0, 1}), floats({1, -1})})},
          {"b", floats({3, 3, 0})},
          {"relations", rt::new_str("<=,<=,<=")}},
         "optimal_value", {0.3 + 3e3}, false},
        {"facility_location", {{"fixed", floats({big, 5e9})}, {"cost", rows({floats({-1e9, 0.1}), floats({3e9, 3e9})})}},
         "min_cost", {0.2 + 1e3}, false},
        {"knapsack_01",
         {{"values", floats({5, 6, 1})},
          {"weights", floats({9932890709.6, 8739518759.2, 1e10})},
          {"capacity", rt::Value::flt(18672409468.8 * (1 - 1e-6))}},
         "items_example", {1, 2}, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.key) + " " + k.output);
        // The key's body on the inputs in its row's order, then its fixed
        // argument (the sense flag of the assignment keys).
        const DispatchRow* row = find_dispatch_row(k.key);
        ASSERT_TRUE(row);
        std::vector<rt::Value> args;
        for (const DispatchArg& a : row->inputs())
            for (const auto& [name, v] : k.inputs)
                if (name == a.symbol) args.push_back(v);
        if (row->fixed != FixedArg::Nothing) args.push_back(rt::Value::boolean(row->fixed == FixedArg::True));
        const rt::PyResult right = row->body(args);
        ASSERT_TRUE(right.ok()) << right.error().debug_text();
        const rt::Value in = captest::dict_of(k.inputs);
        EXPECT_LE(captest::residual_of(checked(row->check, in, right.value())), 1e-9);
        std::vector<rt::Value> items;
        for (double x : k.doctored) items.push_back(rt::Value::flt(x));
        const rt::Value doctored = k.list ? rt::new_list(std::move(items)) : items[0];
        std::vector<std::pair<rt::Value, rt::Value>> outputs;
        for (const auto& [name, v] : right.value().as_dict().items)
            outputs.emplace_back(name, name.as_str() == k.output ? doctored : v);
        const rt::Value wrong = rt::new_dict(std::move(outputs));
        EXPECT_GT(captest::residual_of(checked(row->check, in, wrong)), 1e-9);
    }
}

// Every worked form of the network, integer and scheduling capabilities,
// its numbers written with 17 digits (the next double up) and moved by whole
// decades: never withheld, answered from 1e-6 to 1e6 with the unmoved
// answer moved alike, and at 1e-300 and 1e300 answered or refused in words.
TEST(NetworksAtEveryScale, SeventeenDigitInputsAcrossTheCapabilities) {
    const struct {
        const char* key;
        const char* inputs;    // JSON with the numbers to move written as $n$
        std::vector<std::string> numbers;
        bool value_moves;  // the answer moves with the numbers
    } forms[] = {
        {"min_cost_flow", R"({"capacity":[[0,$0$,$1$],[0,0,$0$],[0,0,0]],"cost":[[0,1,4],[0,0,2],[0,0,0]],"supply":[$2$,0,-$2$]})",
         {"10", "5", "8"}, true},
        {"min_cost_flow", R"({"capacity":[[0,10,5],[0,0,10],[0,0,0]],"cost":[[0,$0$,$1$],[0,0,$2$],[0,0,0]],"supply":[8,0,-8]})",
         {"1", "4", "2"}, true},
        // Supply above demand, so that no rounding of a moved number can
        // leave the demand unmet.
        {"transportation_problem", R"({"supply":[$0$,$1$],"demand":[$2$,$3$,$4$],"cost":[[2,3,1],[5,4,8]]})",
         {"20", "31", "10", "25", "15"}, true},
        {"transportation_problem", R"({"supply":[20,30],"demand":[10,25,15],"cost":[[$0$,$1$,$2$],[$3$,$4$,$5$]]})",
         {"2", "3", "1", "5", "4", "8"}, true},
        {"assignment_min_cost", R"({"C":[[$0$,$1$,$2$],[$3$,$4$,$5$],[$6$,$7$,$8$]]})",
         {"9", "2", "7", "6", "4", "3", "5", "8", "1"}, true},
        {"assignment_max_profit", R"({"C":[[$0$,$1$,$2$],[$3$,$4$,$5$],[$6$,$7$,$8$]]})",
         {"9", "2", "7", "6", "4", "3", "5", "8", "1"}, true},
        {"shortest_path", R"({"edges":[["A","B",$0$],["A","C",$1$],["B","C",$2$],["B","D",$3$],["C","D",$4$]],"source":"A","target":"D","directed":false})",
         {"4", "2", "1", "5", "8"}, true},
        {"bellman_ford_shortest_path", R"({"edges":[["S","A",$0$],["S","B",$1$],["A","T",$2$],["B","A",-$3$],["B","T",$4$]],"source":"S","target":"T"})",
         {"4", "5", "3", "3", "6"}, true},
        {"spt_mean_flow_time", R"({"p":[$0$,$1$,$2$,$3$]})", {"4", "2", "6", "3"}, true},
        {"wspt_weighted_completion", R"({"p":[$0$,$1$,$2$],"w":[1,2,3]})", {"3", "1", "4"}, true},
        {"edd_max_lateness", R"({"p":[$0$,$1$,$2$,$3$],"d":[$4$,$5$,$6$,$7$]})", {"2", "4", "1", "3", "5", "6", "3", "9"},
         true},
        {"moore_hodgson_tardy_jobs", R"({"p":[$0$,$1$,$2$,$3$,$4$],"d":[$5$,$6$,$7$,$8$,$9$]})",
         {"4", "3", "2", "5", "6", "5", "6", "8", "12", "15"}, false},
        {"johnson_two_machine", R"({"a":[$0$,$1$,$2$,$3$],"b":[$4$,$5$,$6$,$7$]})", {"5", "2", "6", "7", "3", "4", "8", "2"},
         true},
        {"critical_path_method", R"({"durations":[$0$,$1$,$2$,$3$],"precedences":"A-B, A-C, B-D, C-D"})",
         {"3", "4", "2", "5"}, true},
        {"parallel_machine_makespan", R"({"p":[$0$,$1$,$2$,$3$,$4$,$5$],"m":2})", {"7", "5", "4", "3", "3", "2"}, true},
    };
    auto request = [](const auto& form, int decades, bool nudge) {
        std::string text = form.inputs;
        for (size_t i = 0; i < form.numbers.size(); ++i) {
            double x = std::strtod(form.numbers[i].c_str(), nullptr);
            if (nudge) x = std::nextafter(x, INFINITY);
            const std::string moved = shortest(shifted(shortest(x), decades));
            const std::string mark = "$" + std::to_string(i) + "$";
            for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), moved);
        }
        return std::string(R"({"key":")") + form.key + R"(","inputs":)" + text + "}";
    };
    for (const auto& form : forms)
        for (bool nudge : {false, true}) {
            const json::Value base = solve_line(request(form, 0, nudge));
            ASSERT_EQ(outcome_of(base), "SOLVED") << request(form, 0, nudge);
            for (int d : {-300, -9, -6, -3, 3, 6, 9, 300}) {
                const std::string line = request(form, d, nudge);
                SCOPED_TRACE(line);
                const json::Value r = solve_line(line);
                const std::string outcome = outcome_of(r);
                EXPECT_NE(outcome, "INTERNAL_ERROR");
                if (std::abs(d) <= 6) {
                    EXPECT_EQ(outcome, "SOLVED");
                }
                if (outcome != "SOLVED") continue;
                const double expected = value_of(base) * (form.value_moves ? std::pow(10.0, d) : 1.0);
                EXPECT_LE(std::fabs(value_of(r) - expected), 1e-9 * std::fabs(expected)) << value_of(r);
            }
        }
}

}  // namespace
}  // namespace qz::opt
