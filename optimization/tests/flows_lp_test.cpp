// Minimum-cost flow and the transportation problem: answers and refusals of
// the bodies and the duality checks against doctored answers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "capability_test_util.h"
#include "checked.h"
#include "runtime/num.h"
#include "topics/flows.h"

namespace qz::opt {
namespace {

using rt::Kind;
using rt::Value;
using captest::dict;

// Used for refusals as a whole and, through without_dual, for answers.
std::string outcome(const rt::PyResult& r) { return captest::result_text(r, captest::FloatText::Repr); }

Value fl(double d) { return Value::flt(d); }
Value str(const char* s) { return rt::new_str(s); }

// "8, 0, -8" -> a List of Floats; "0 1; 2 3" -> a List of rows.
Value vec(const std::string& text) {
    std::vector<Value> v;
    // Commas become blanks, so a list such as "8, 0, -8" and a matrix row such as "0 1 4" go
    // through the same loop. The words are read by strtod, which accepts "inf" and "nan" too.
    std::string t = text;
    for (char& ch : t)
        if (ch == ',') ch = ' ';
    std::istringstream in(t);
    std::string word;
    while (in >> word) v.push_back(fl(std::strtod(word.c_str(), nullptr)));
    return rt::new_list(std::move(v));
}
Value mat(const std::string& text) {
    std::vector<Value> rows;
    size_t start = 0;
    // The bound is inclusive and the last row sets start to size + 1, which ends the loop. A text
    // without ';' gives one row, as "-1 -2" does, and a ';' at the very end would add an empty
    // row.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        // The last row has no ';' after it and runs to the end of the text.
        if (end == std::string::npos) end = text.size();
        rows.push_back(vec(text.substr(start, end - start)));
        start = end + 1;
    }
    return rt::new_list(std::move(rows));
}

// The answer without its dual list (checked apart where it matters).
std::string without_dual(const rt::PyResult& r) {
    std::string s = outcome(r);
    // The cut relies on the dual list being the last entry of an answer. A refusal has no such
    // entry and comes back whole.
    const size_t at = s.find(" dual=");
    return at == std::string::npos ? s : s.substr(0, at);
}

// A copy of a Dict with one entry replaced (or added).
Value with(const Value& d, const char* key, Value v) {
    // Works on a copy, so the answer passed in can be spoiled again by the next case. A replaced
    // entry keeps its position, while a new one goes to the end.
    std::vector<std::pair<Value, Value>> items = d.as_dict().items;
    bool found = false;
    for (auto& [k, x] : items)
        if (k.as_str() == key) x = v, found = true;
    if (!found) items.emplace_back(str(key), v);
    return rt::new_dict(std::move(items));
}
// A check may report its residual as a Float, an Int or a Fraction, and all three are brought to a
// double. An error or any other kind gives NaN, which compares false with everything, so the
// caller's EXPECT_EQ or EXPECT_GT fails as well.
double residual(const rt::PyResult& r) {
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().debug_text());
    if (!r.ok()) return NAN;
    const Value& v = r.value();
    if (v.is(Kind::Float)) return v.as_float();
    if (v.is(Kind::Int)) return static_cast<double>(v.as_int());
    if (v.is(Kind::Fraction)) return rt::rational_to_double(v.as_fraction());
    return NAN;
}

rt::PyResult flow(const Value& capacity, const Value& cost, const Value& supply) {
    // The body takes its arguments by position: capacity, cost, supply.
    const Value args[] = {capacity, cost, supply};
    return min_cost_flow(args);
}
rt::PyResult transport(const Value& supply, const Value& demand, const Value& cost) {
    // Here the supply and demand lists come before the cost matrix.
    const Value args[] = {supply, demand, cost};
    return transportation_problem(args);
}

// Three arcs: 0 to 1 with capacity 10, 0 to 2 with capacity 5, and 1 to 2 with capacity 10. Row is
// the tail, column the head.
const char* kCap = "0 10 5; 0 0 10; 0 0 0";
const char* kCost = "0 1 4; 0 0 2; 0 0 0";
// Going through node 1 costs 1 + 2 = 3 a unit against 4 on the direct arc, and both arcs have room
// for 8 units, so the optimum is 8 x 3 = 24 and the direct arc stays empty.
const char* kFlows8 = "min_cost=24.0 flows=[[0.0, 8.0, 0.0], [0.0, 0.0, 8.0], [0.0, 0.0, 0.0]] flow_unique='yes'";

// ---------------------------------------------------------------------------
// Minimum-cost flow
// ---------------------------------------------------------------------------

TEST(MinCostFlow, Answers) {
    struct Case {
        const char* name;
        std::string capacity, cost, supply, expected;
    };
    // Several cases change a number that must not matter: the diagonal, or the room or price of
    // the unused direct arc. Equal paths (2 + 2 = 4) cost 8 x 4 = 32 and turn the plan into
    // flows_example. The decimal case costs 0.1 x 1 + 0.3 x 2 = 0.7. With no supply, a cycle of
    // cost -1 + 0 is still filled to its capacity 5, giving -5.
    const Case cases[] = {
        {"worked", kCap, kCost, "8, 0, -8", kFlows8},
        {"diagonal capacity raised", "1 10 5; 0 1 10; 0 0 1", kCost, "8, 0, -8", kFlows8},
        {"diagonal cost raised", kCap, "1 1 4; 0 0 2; 0 0 0", "8, 0, -8", kFlows8},
        {"capacity [0][2] raised", "0 10 6; 0 0 10; 0 0 0", kCost, "8, 0, -8", kFlows8},
        {"capacity [1][2] raised", "0 10 5; 0 0 11; 0 0 0", kCost, "8, 0, -8", kFlows8},
        {"cost [0][2] raised", kCap, "0 1 5; 0 0 2; 0 0 0", "8, 0, -8", kFlows8},
        {"backward arc stays empty", "0 10 5; 0 0 10; 1 0 0", kCost, "8, 0, -8", kFlows8},
        {"two paths of equal cost", kCap, "0 2 4; 0 0 2; 0 0 0", "8, 0, -8",
         "min_cost=32.0 flows_example=[[0.0, 8.0, 0.0], [0.0, 0.0, 8.0], [0.0, 0.0, 0.0]] flow_unique='no'"},
        {"decimal supplies are exact", kCap, kCost, "0.1, 0.2, -0.3",
         "min_cost=0.7 flows=[[0.0, 0.1, 0.0], [0.0, 0.0, 0.3], [0.0, 0.0, 0.0]] flow_unique='yes'"},
        {"negative cost fills a cycle", "0 5; 5 0", "0 -1; 0 0", "0, 0",
         "min_cost=-5.0 flows=[[0.0, 5.0], [5.0, 0.0]] flow_unique='yes'"},
        {"no supply, zero flow", "0 3; 2 0", "0 1; 1 0", "0, 0",
         "min_cost=0.0 flows=[[0.0, 0.0], [0.0, 0.0]] flow_unique='yes'"},
        {"four nodes, eight arcs (12 rows)", "0 1 1 1; 1 0 1 1; 1 1 0 0; 0 0 0 0", "0 1 1 1; 1 0 1 1; 1 1 0 1; 1 1 1 0",
         "1, 0, 0, -1",
         "min_cost=1.0 flows=[[0.0, 0.0, 0.0, 1.0], [0.0, 0.0, 0.0, 0.0], [0.0, 0.0, 0.0, 0.0], [0.0, 0.0, 0.0, 0.0]] "
         "flow_unique='yes'"},
        // Cells that are no arc (capacity 0, negative or NaN) never read their cost.
        {"non-arcs ignore their cost", "0 10 5; -3 0 10; nan 0 0", "0 1 4; inf 0 2; nan 0 0", "8, 0, -8", kFlows8},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The dual list is left out of this comparison; its layout and values have a test of their
        // own.
        EXPECT_EQ(without_dual(flow(mat(k.capacity), mat(k.cost), vec(k.supply))), k.expected);
    }
}

// The list holds one potential per node, then one price per arc. The second capacity matrix adds
// the arc 1 to 0, so the length grows from 3 + 3 to 3 + 4.
TEST(MinCostFlow, DualsArePotentialsThenCapacityPrices) {
    for (const char* cap : {kCap, "0 10 5; 1 0 10; 0 0 0"}) {
        SCOPED_TRACE(cap);
        rt::PyResult r = flow(mat(cap), mat(kCost), vec("8, 0, -8"));
        ASSERT_TRUE(r.ok());
        // The reference points into r, which lives until the end of the loop body.
        const auto& d = r.value().as_dict().items.back().second.as_list().items;
        const size_t arcs = std::string(cap) == kCap ? 3 : 4;
        ASSERT_EQ(d.size(), 3 + arcs);
        // An arc filled strictly between 0 and its capacity has a potential difference equal to
        // its cost: 1 for 0 to 1 and 2 for 1 to 2. Differences are compared because adding one
        // constant to all potentials changes nothing when the supplies sum to 0.
        EXPECT_EQ(d[0].as_float() - d[1].as_float(), 1.0);
        EXPECT_EQ(d[1].as_float() - d[2].as_float(), 2.0);
        // No arc is full (8 of 10, 0 of 5, 8 of 10, and 0 of 1 on the added arc), so no capacity
        // has a price.
        for (size_t k = 3; k < d.size(); ++k) EXPECT_EQ(d[k].as_float(), 0.0);
    }
}

TEST(MinCostFlow, Refusals) {
    // The limit counts nodes and arcs together: four nodes with nine arcs make 13, while the eight
    // arcs answered above make exactly 12.
    const std::string arcs = "error: Value(\"give at least 1 arc (positive capacities) and at most 12 nodes and arcs together\")";
    struct Case {
        const char* name;
        Value capacity, cost, supply;
        std::string expected;
    };
    // Some cases break two rules to fix the order of the tests: matrices of the wrong size with
    // supplies that sum to 1 get the shape message. The Bool supply would balance if true were
    // read as 1, so its type is what refuses it. The infeasible case sends 8 units over a single
    // arc of capacity 5.
    const Case cases[] = {
        {"nine arcs on four nodes", mat("0 1 1 1; 1 0 1 1; 1 1 0 0; 1 0 0 0"), mat("0 1 1 1; 1 0 1 1; 1 1 0 1; 1 1 1 0"),
         vec("1, 0, 0, -1"), arcs},
        {"no arc", mat("0 0 0; 0 0 0; 0 0 0"), mat(kCost), vec("8, 0, -8"), arcs},
        {"supplies do not balance", mat(kCap), mat(kCost), vec("8, 0, -7"),
         "error: Value(\"supplies (positive) and demands (negative) must sum to 0\")"},
        {"matrices too small", mat("0 1; 0 0"), mat("0 1; 0 0"), vec("8, 0, -8"),
         "error: Value(\"capacity and cost must be 3 x 3 matrices (one row and column per node)\")"},
        {"a cost row short", mat(kCap), mat("0 1 4; 0 0; 0 0 0"), vec("8, 0, -8"),
         "error: Value(\"capacity and cost must be 3 x 3 matrices (one row and column per node)\")"},
        {"shape before supplies", mat("0 1; 0 0"), mat("0 1; 0 0"), vec("8, 0, -7"),
         "error: Value(\"capacity and cost must be 3 x 3 matrices (one row and column per node)\")"},
        {"infeasible", mat("0 5; 0 0"), mat("0 1; 0 0"), vec("8, -8"),
         "error: Value(\"the constraints are infeasible: no point satisfies all of them\")"},
        {"supply not finite", mat(kCap), mat(kCost), vec("inf, 0, -8"), "error: Value(\"every number must be finite\")"},
        {"supply a Bool", mat(kCap), mat(kCost), rt::new_list({Value::boolean(true), fl(0), fl(-1)}),
         "error: Value(\"expected a number\")"},
        {"arc cost not finite", mat(kCap), mat("0 inf 4; 0 0 2; 0 0 0"), vec("8, 0, -8"),
         "error: Value(\"every number must be finite\")"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(outcome(flow(k.capacity, k.cost, k.supply)), k.expected);
    }
}

TEST(MinCostFlow, CheckWithholdsDoctoredAnswers) {
    const Value in = dict({{"capacity", mat(kCap)}, {"cost", mat(kCost)}, {"supply", vec("8, 0, -8")}});
    rt::PyResult r = flow(mat(kCap), mat(kCost), vec("8, 0, -8"));
    ASSERT_TRUE(r.ok());
    const Value good = r.value();
    // Entry 3 is the dual list, after the cost, the plan and the verdict.
    const Value dual = good.as_dict().items[3].second;
    std::vector<Value> short_dual = dual.as_list().items;
    short_dual.pop_back();
    // Values off the arcs (the diagonal, cells without capacity) are never read.
    const Value noise = mat("5 8 0; 9 5 8; 9 9 5");

    EXPECT_EQ(residual(checked(check_min_cost_flow, in, good)), 0.0);
    EXPECT_EQ(residual(checked(check_min_cost_flow, in, with(good, "flows", noise))), 0.0);
    // Under the other plan name the plan is measured the same way.
    const Value renamed = dict({{"min_cost", fl(24)}, {"flows_example", good.as_dict().items[1].second},
                                {"flow_unique", str("no")}, {"dual", dual}});
    EXPECT_EQ(residual(checked(check_min_cost_flow, in, renamed)), 0.0);

    // Node 0 sends 7 units although it supplies 8, and node 1 passes on 8 after receiving 7.
    EXPECT_GT(residual(checked(check_min_cost_flow, in, with(good, "flows", mat("0 7 0; 0 0 8; 0 0 0")))), 1e-9);
    EXPECT_GT(residual(checked(check_min_cost_flow, in, with(good, "min_cost", fl(25)))), 1e-9);
    // A dual list one entry short cannot be matched to the nodes and arcs, so the residual is the
    // flat 1.0 and not a measured gap.
    EXPECT_EQ(residual(checked(check_min_cost_flow, in, with(good, "dual", rt::new_list(short_dual)))), 1.0);
    // A capacity price above 0 breaks dual feasibility.
    std::vector<Value> bad_price = dual.as_list().items;
    // Index 3 is the first arc's price, right after the three potentials.
    bad_price[3] = fl(1);
    EXPECT_GT(residual(checked(check_min_cost_flow, in, with(good, "dual", rt::new_list(bad_price)))), 1e-9);
    // Inputs the procedure refuses: 1.0; no plan at all: an error (no answer).
    const Value unbalanced = with(in, "supply", vec("8, 0, -7"));
    EXPECT_EQ(residual(checked(check_min_cost_flow, unbalanced, good)), 1.0);
    const Value no_plan = dict({{"min_cost", fl(24)}, {"dual", dual}});
    // Here the result is an error, unlike the spoiled answers above, which still give a number.
    EXPECT_FALSE(checked(check_min_cost_flow, in, no_plan).ok());
}

TEST(MinCostFlow, CertificateReadsJoinedRelations) {
    // minimise x subject to x = 1, x <= 2: the price 1 on the "=" row is
    // allowed only when the first relation is read as "=".
    const Value rel = rt::new_list({str("="), str("<=")});
    // One column and two rows, so both constraints act on the same x.
    const Value A = mat("1; 1");
    // The point x = 1 and the prices (1, 0) agree exactly: the priced rows give 1 x 1 + 0 x 1 = 1,
    // the objective's coefficient, and the priced right-hand sides give 1 x 1 + 0 x 2 = 1, the
    // optimum.
    rt::PyResult r = checked(_cert_from_lp, str("minimize"), vec("1"), A, vec("1, 2"), rel, vec("1"), vec("1, 0"), fl(1));
    EXPECT_EQ(residual(r), 0.0);
    // Nothing but the first relation changes. In a minimum a "<=" row may not have a price above
    // 0, so the same numbers must now fail.
    const Value le = rt::new_list({str("<="), str("<=")});
    EXPECT_GT(residual(checked(_cert_from_lp, str("minimize"), vec("1"), A, vec("1, 2"), le, vec("1"), vec("1, 0"), fl(1))),
              1e-9);
}

// ---------------------------------------------------------------------------
// Transportation problem
// ---------------------------------------------------------------------------

const char* kTCost = "2 3 1; 5 4 8";
const char* kTCost3 = "8 6 10; 9 12 13; 14 9 16";

// An expected text may stop early: it is compared as a prefix, and one that ends in "=" stops at
// the plan's name, which still tells a unique plan from an example.
TEST(Transportation, Answers) {
    struct Case {
        const char* name;
        std::string supply, demand, cost, expected;
    };
    // The worked plan costs 5 x 2 + 15 x 1 + 5 x 5 + 25 x 4 = 150. One more unit at source 1 lets
    // it serve destination 1 for 2 instead of 5, hence 147. Supply may exceed demand, and the
    // surplus simply stays at its source. The 3 x 4 case has exactly the 12 routes allowed.
    const Case cases[] = {
        {"worked", "20, 30", "10, 25, 15", kTCost,
         "min_cost=150.0 shipments=[[5.0, 0.0, 15.0], [5.0, 25.0, 0.0]] plan_unique='yes'"},
        {"template", "20, 30, 25", "10, 35, 30", kTCost3,
         "min_cost=735.0 shipments=[[0.0, 10.0, 10.0], [10.0, 0.0, 20.0], [0.0, 25.0, 0.0]] plan_unique='yes'"},
        {"surplus at source 2", "20, 31, 25", "10, 35, 30", kTCost3, "min_cost=735.0 shipments_example="},
        {"surplus at source 1", "21, 30, 25", "10, 35, 30", kTCost3, "min_cost=732.0 shipments_example="},
        {"worked with more supply", "21, 30", "10, 25, 15", kTCost, "min_cost=147.0 shipments="},
        {"twelve routes", "10, 10, 10", "5, 5, 5, 5", "1 2 3 4; 2 3 4 1; 3 4 1 2", "min_cost=25.0 shipments="},
        {"all demands 0", "1, 2", "0, 0", "1 2; 3 4",
         "min_cost=0.0 shipments=[[0.0, 0.0], [0.0, 0.0]] plan_unique='yes'"},
        {"negative costs", "5", "2, 3", "-1 -2", "min_cost=-8.0 shipments=[[2.0, 3.0]] plan_unique='yes'"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string got = without_dual(transport(vec(k.supply), vec(k.demand), mat(k.cost)));
        EXPECT_EQ(got.substr(0, k.expected.size()), k.expected);
        // For the short forms the plan itself is not pinned, but the verdict must agree with the
        // plan's name: shipments_example goes with 'no', shipments with 'yes'.
        if (k.expected.back() == '=') {
            const bool example = k.expected.find("example") != std::string::npos;
            EXPECT_NE(got.find(example ? "plan_unique='no'" : "plan_unique='yes'"), std::string::npos) << got;
        }
    }
}

TEST(Transportation, Refusals) {
    // These three messages are shared by several cases below, which differ in what triggers them.
    const std::string shortfall = "error: Value(\"total supply is less than total demand: the demand cannot be met\")";
    const std::string shape = "error: Value(\"the cost matrix must have 2 rows (sources) and 3 columns (destinations)\")";
    const std::string routes = "error: Value(\"at most 12 routes (sources x destinations)\")";
    struct Case {
        const char* name;
        std::string supply, demand, cost, expected;
    };
    // Cases that break two rules fix which message wins. A cost matrix of three rows is reported
    // before the supply of -20, and a supply of 4 against a demand of 8 is reported before the 16
    // routes. Raising one demand by 1 makes 51 against a supply of 50, the smallest whole
    // shortfall.
    const Case cases[] = {
        {"second question", "5, 5", "10, 25, 15", kTCost, shortfall},
        {"a demand raised", "20, 30", "10, 26, 15", kTCost, shortfall},
        {"three cost rows", "20, 30", "10, 25, 15", kTCost3, shape},
        {"shape before signs", "-20, 30", "10, 25, 15", kTCost3, shape},
        {"a cost row short", "20, 30", "10, 25, 15", "2 3 1; 5 4", shape},
        {"negative demand before totals", "5, 5", "10, -25, 15", kTCost, "error: Value(\"supplies and demands must be >= 0\")"},
        {"supply not finite", "inf, 30", "10, 25, 15", kTCost, "error: Value(\"every number must be finite\")"},
        {"4 x 4 routes", "9, 9, 9, 9", "1, 1, 1, 1", "1 1 1 1; 1 1 1 1; 1 1 1 1; 1 1 1 1", routes},
        {"7 x 9 routes", "9, 9, 9, 9, 9, 9, 9", "1, 1, 1, 1, 1, 1, 1, 1, 1",
         "1 1 1 1 1 1 1 1 1; 1 1 1 1 1 1 1 1 1; 1 1 1 1 1 1 1 1 1; 1 1 1 1 1 1 1 1 1; 1 1 1 1 1 1 1 1 1; "
         "1 1 1 1 1 1 1 1 1; 1 1 1 1 1 1 1 1 1",
         routes},
        {"shortfall before size", "1, 1, 1, 1", "1, 1, 1, 5", "1 1 1 1; 1 1 1 1; 1 1 1 1; 1 1 1 1", shortfall},
        {"cost not finite", "20, 30", "10, 25, 15", "2 3 1; 5 nan 8", "error: Value(\"every number must be finite\")"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(outcome(transport(vec(k.supply), vec(k.demand), mat(k.cost))), k.expected);
    }
}

TEST(Transportation, CheckWithholdsDoctoredAnswers) {
    const Value in = dict({{"supply", vec("20, 30")}, {"demand", vec("10, 25, 15")}, {"cost", mat(kTCost)}});
    rt::PyResult r = transport(vec("20, 30"), vec("10, 25, 15"), mat(kTCost));
    ASSERT_TRUE(r.ok());
    const Value good = r.value();
    // The dual list is again entry 3 of the answer.
    const Value dual = good.as_dict().items[3].second;

    EXPECT_EQ(residual(checked(check_transportation_problem, in, good)), 0.0);
    // The plan is found under its other name, and the changed verdict does not affect the
    // residual.
    const Value renamed = dict({{"min_cost", fl(150)}, {"shipments_example", good.as_dict().items[1].second},
                                {"plan_unique", str("no")}, {"dual", dual}});
    EXPECT_EQ(residual(checked(check_transportation_problem, in, renamed)), 0.0);

    // A destination short of its demand; a source beyond its supply.
    EXPECT_GT(residual(checked(check_transportation_problem, in, with(good, "shipments", mat("5 0 14; 5 25 0")))), 1e-9);
    // Source 2 ships 5 + 25 + 1 = 31 of its 30 units; the case above leaves destination 3 with 14
    // of the 15 it needs.
    EXPECT_GT(residual(checked(check_transportation_problem, in, with(good, "shipments", mat("5 0 15; 5 25 1")))), 1e-9);
    // The plan still costs 150, so the claimed 151 does not match it.
    EXPECT_GT(residual(checked(check_transportation_problem, in, with(good, "min_cost", fl(151)))), 1e-9);
    std::vector<Value> source_dual = dual.as_list().items;
    // The first entry belongs to source 1. Its supply is an upper limit, and in a minimum such a
    // limit cannot have a price above 0.
    source_dual[0] = fl(1);
    EXPECT_GT(residual(checked(check_transportation_problem, in, with(good, "dual", rt::new_list(source_dual)))), 1e-9);
    std::vector<Value> short_dual = dual.as_list().items;
    short_dual.pop_back();
    // As with the flows, a list of the wrong length gives the flat 1.0.
    EXPECT_EQ(residual(checked(check_transportation_problem, in, with(good, "dual", rt::new_list(short_dual)))), 1.0);
    // A supply of 10 cannot meet the demand of 50. The procedure refuses such inputs, so even the
    // correct answer gets 1.0.
    EXPECT_EQ(residual(checked(check_transportation_problem, with(in, "supply", vec("5, 5")), good)), 1.0);
    // Without a plan under either name there is nothing to measure, and the check returns an
    // error.
    EXPECT_FALSE(checked(check_transportation_problem, in, dict({{"min_cost", fl(150)}, {"dual", dual}})).ok());
}

}  // namespace
}  // namespace qz::opt
