// Minimum-cost flow and the transportation problem: each written as a linear
// program, solved exactly by _lp, and certified by LP duality on the
// reported floats.
#include <string>

#include "kit/kit.h"
#include "runtime/value.h"
#include "text/count.h"
#include "topics/flows.h"
#include "topics/lp.h"

namespace qz::opt {

using kit::exact_of;
using kit::fail_value;
using kit::items_of;
using kit::len_of;
using kit::Num;
using rt::Kind;
using rt::PyError;
using rt::PyResult;
using rt::Value;

namespace {

Value text(const char* s) { return rt::new_str(s); }

// The sum of the exact values of xs, in order (one work step per addition).
rt::Rational exact_total(const std::vector<Value>& xs) {
    rt::Rational total = 0;
    for (const Value& x : xs) {
        rt::Rational q = exact_of(x);
        kit::charge();
        total += q;
    }
    return total;
}

// An Int row of `width` zeros.
std::vector<Value> zero_row(int64_t width) { return std::vector<Value>(static_cast<size_t>(width), Value::integer(0)); }

// The i-th item of a sequence value (a runtime Index error beyond its end).
Value item_at(const Value& seq, size_t i) {
    // Takes the whole item list for each lookup, which suits the small matrices here. The index is
    // unsigned, so one upper-bound test covers it.
    std::vector<Value> items = items_of(seq);
    if (i >= items.size()) kit::fail(PyError::index());
    return items[i];
}

// _lp(sense, c, A, b, rel) with certify left at its default.
Value solve(const LpRecord& lp) {
    // The order must match _lp's positional parameters. The record holds just these five values,
    // and the sixth, certify, is left out on purpose.
    const Value args[] = {lp.sense, lp.c, lp.A, lp.b, lp.rel};
    return rt::unwrap(_lp(args));
}

// Goes through Num, so an exact solver number and a float are read the same way.
double float_value(const Value& v) { return Num::of(v).as_double(); }

}  // namespace

// Checks the shapes, then the balance of supplies, then numbers the arcs and writes one row per
// node followed by one per arc. Both min_cost_flow and its check build the program here, so
// variable k means arcs[k] and the rows keep one order in both. Bad input is refused through
// fail_value.
FlowLp min_cost_flow_lp(const Value& capacity, const Value& cost, const Value& supply) {
    const int64_t n = len_of(supply);
    const std::string shape = "capacity and cost must be " + std::to_string(n) + " x " + std::to_string(n) +
                              " matrices (one row and column per node)";
    // The outer lengths are compared first; the two loops below then check each row, so the n x n
    // indexing further down stays in range.
    if (len_of(capacity) != n || len_of(cost) != n) fail_value(shape);
    const std::vector<Value> cap_rows = items_of(capacity), cost_rows = items_of(cost);
    for (const Value& row : cap_rows)
        if (len_of(row) != n) fail_value(shape);
    for (const Value& row : cost_rows)
        if (len_of(row) != n) fail_value(shape);

    const std::vector<Value> supplies = items_of(supply);
    // The test is exact, with no tolerance: supplies 4, 0, -4 pass and any non-zero remainder is
    // refused. It is needed because each arc adds 1 to one node row and -1 to another, so the left
    // sides of the balance rows add up to 0 and their right sides must too.
    if (sgn(exact_total(supplies)) != 0) fail_value("supplies (positive) and demands (negative) must sum to 0");

    // Arcs: every off-diagonal cell whose capacity (as given) is above 0.
    FlowLp out;
    std::vector<std::vector<Value>> cap(static_cast<size_t>(n)), cst(static_cast<size_t>(n));
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        cap[i] = items_of(cap_rows[i]);
        cst[i] = items_of(cost_rows[i]);
    }
    const Num zero = Num::integer(0);
    // Row-major order fixes the variable numbers. With 3 nodes and positive capacities at (0,1),
    // (0,2) and (1,2), those arcs become variables 0, 1 and 2. The cost of a skipped cell never
    // enters the program.
    for (int64_t i = 0; i < n; ++i)
        for (int64_t j = 0; j < n; ++j)
            if (i != j && zero < Num::of(cap[static_cast<size_t>(i)][static_cast<size_t>(j)]))
                out.arcs.emplace_back(i, j);
    // With 4 nodes at most 8 arcs fit; a complete 4-node network has 12 arcs, so 4 + 12 = 16 rows
    // is refused. Empty input passes the earlier tests and stops here, since it has no arcs.
    const int64_t m = static_cast<int64_t>(out.arcs.size());
    // _lp takes at most 12 rows: one per node and one per arc.
    if (m == 0 || n + m > 12)
        fail_value("give at least 1 arc (positive capacities) and at most 12 nodes and arcs together");

    std::vector<Value> c, A, b, rel;
    // Costs are picked in arc order, so c[k] prices the flow on arcs[k].
    for (const auto& [i, j] : out.arcs) c.push_back(cst[static_cast<size_t>(i)][static_cast<size_t>(j)]);
    // Balance row of node v: flow out minus flow in equals its supply, so a demand keeps its
    // negative sign. For arcs (0,1), (0,2), (1,2) the rows are [1, 1, 0], [-1, 0, 1] and [0, -1,
    // -1].
    for (int64_t v = 0; v < n; ++v) {
        std::vector<Value> row = zero_row(m);
        for (int64_t k = 0; k < m; ++k) {
            // One branch per arc is enough because the diagonal was dropped: no arc both leaves
            // and enters v.
            if (out.arcs[static_cast<size_t>(k)].first == v) row[static_cast<size_t>(k)] = Value::integer(1);
            else if (out.arcs[static_cast<size_t>(k)].second == v) row[static_cast<size_t>(k)] = Value::integer(-1);
        }
        A.push_back(rt::new_list(std::move(row)));
        b.push_back(supplies[static_cast<size_t>(v)]);
        rel.push_back(text("="));
    }
    // Capacity rows follow the n balance rows, each with a single 1 in its arc's column. The
    // reported dual is checked against a program rebuilt in this row order, so moving these rows
    // would change what its entries refer to.
    for (int64_t k = 0; k < m; ++k) {
        std::vector<Value> row = zero_row(m);
        row[static_cast<size_t>(k)] = Value::integer(1);
        A.push_back(rt::new_list(std::move(row)));
        const auto& [i, j] = out.arcs[static_cast<size_t>(k)];
        b.push_back(cap[static_cast<size_t>(i)][static_cast<size_t>(j)]);
        rel.push_back(text("<="));
    }
    out.lp = {text("minimize"), rt::new_list(std::move(c)), rt::new_list(std::move(A)), rt::new_list(std::move(b)),
              rt::new_list(std::move(rel))};
    return out;
}

// Route (i, j) is variable i * n + j. Supply rows come first, then demand rows, and the check
// relies on the same layout when it rebuilds the program.
LpRecord transportation_lp(const Value& supply, const Value& demand, const Value& cost) {
    const int64_t m = len_of(supply), n = len_of(demand);
    const std::vector<Value> rows = items_of(cost);
    bool shaped = len_of(cost) == m;
    // The loop stops at the first row of the wrong length and does not run at all when the number
    // of rows is already wrong.
    for (size_t i = 0; shaped && i < rows.size(); ++i) shaped = len_of(rows[i]) == n;
    if (!shaped)
        fail_value("the cost matrix must have " + text::counted(m, "row", "rows") + " (sources) and " +
                   text::counted(n, "column", "columns") + " (destinations)");

    const std::vector<Value> s = items_of(supply), d = items_of(demand);
    const Num zero = Num::integer(0);
    bool negative = false;
    // Negative entries are refused before the totals are compared, since a negative demand could
    // lower the total and hide a shortage.
    for (size_t i = 0; !negative && i < s.size(); ++i) negative = Num::of(s[i]) < zero;
    for (size_t j = 0; !negative && j < d.size(); ++j) negative = Num::of(d[j]) < zero;
    if (negative) fail_value("supplies and demands must be >= 0");

    const rt::Rational total_supply = exact_total(s);
    const rt::Rational total_demand = exact_total(d);
    kit::charge();
    // Surplus supply is allowed: supplies 20 and 30 against demands 10, 15 and 20 give 50 >= 45,
    // and 5 units stay unshipped.
    if (total_supply < total_demand) fail_value("total supply is less than total demand: the demand cannot be met");
    // _lp takes at most 12 variables: one per route.
    if (m * n > 12) fail_value("at most 12 routes (sources x destinations)");

    std::vector<Value> c, A, b, rel;
    // Flattening row by row puts cost[i][j] at i * n + j; with n = 3, route (1, 2) is entry 5.
    for (const Value& row : rows)
        for (const Value& x : items_of(row)) c.push_back(x);
    // Source i may ship up to its supply, hence "<=". Its ones fill a contiguous block: with m = 2
    // and n = 3, source 1 has [0, 0, 0, 1, 1, 1].
    for (int64_t i = 0; i < m; ++i) {
        std::vector<Value> row = zero_row(m * n);
        for (int64_t j = 0; j < n; ++j) row[static_cast<size_t>(i * n + j)] = Value::integer(1);
        A.push_back(rt::new_list(std::move(row)));
        b.push_back(s[static_cast<size_t>(i)]);
        rel.push_back(text("<="));
    }
    // Each demand is met exactly, hence "=". The ones are n apart: with m = 2 and n = 3,
    // destination 2 has [0, 0, 1, 0, 0, 1].
    for (int64_t j = 0; j < n; ++j) {
        std::vector<Value> row = zero_row(m * n);
        for (int64_t i = 0; i < m; ++i) row[static_cast<size_t>(i * n + j)] = Value::integer(1);
        A.push_back(rt::new_list(std::move(row)));
        b.push_back(d[static_cast<size_t>(j)]);
        rel.push_back(text("="));
    }
    return {text("minimize"), rt::new_list(std::move(c)), rt::new_list(std::move(A)), rt::new_list(std::move(b)),
            rt::new_list(std::move(rel))};
}

// Packs the program into the dict that check_lp_solution reads, with the relations joined into one
// string such as "=,=,<=", and returns that check's result unchanged.
PyResult _cert_from_lp(const Value& sense, const Value& c, const Value& A, const Value& b, const Value& rel,
                       const Value& x, const Value& p, const Value& value) {
    std::string joined;
    bool first = true;
    for (const Value& r : items_of(rel)) {
        // The kind is tested before as_str reads the item as text.
        if (!r.is(Kind::Str)) kit::fail(PyError::type("sequence item: expected str instance"));
        if (!first) joined += ",";
        joined += r.as_str();
        first = false;
    }
    std::vector<std::pair<Value, Value>> record;
    record.emplace_back(text("sense"), sense);
    record.emplace_back(text("c"), c);
    record.emplace_back(text("A"), A);
    record.emplace_back(text("b"), b);
    record.emplace_back(text("relations"), rt::new_str(std::move(joined)));
    return check_lp_solution(rt::new_dict(std::move(record)), x, p, value);
}

PyResult min_cost_flow(std::span<const Value> args) {
    return kit::bind<3>("min_cost_flow", args, [](const Value& capacity, const Value& cost, const Value& supply) {
        const FlowLp flow = min_cost_flow_lp(capacity, cost, supply);
        const Value res = solve(flow.lp);
        const kit::DictView r(res);
        const size_t n = static_cast<size_t>(len_of(supply));
        // Cells without an arc, the diagonal included, have no variable, so they keep this 0.0 in
        // the reported matrix.
        std::vector<std::vector<Value>> F(n, std::vector<Value>(n, Value::flt(0.0)));
        const std::vector<Value> x = items_of(r.at("x"));
        // Undoes the arc numbering: x[k] goes back to the cell of arcs[k].
        for (size_t k = 0; k < flow.arcs.size() && k < x.size(); ++k) {
            const auto& [i, j] = flow.arcs[k];
            F[static_cast<size_t>(i)][static_cast<size_t>(j)] = Value::flt(float_value(x[k]));
        }
        std::vector<Value> rows;
        for (auto& row : F) rows.push_back(rt::new_list(std::move(row)));
        const bool unique = rt::is_truthy(r.at("x_unique"));
        kit::Outputs out;
        out.add("min_cost", float_value(r.at("value")));
        // The key tells whether the optimum is the only one or just an example;
        // check_min_cost_flow accepts either key.
        out.add(unique ? "flows" : "flows_example", rt::new_list(std::move(rows)));
        out.add("flow_unique", text(unique ? "yes" : "no"));
        out.add("dual", rt::unwrap(to_float_list(r.at("p"))));
        return out.dict();
    });
}

PyResult transportation_problem(std::span<const Value> args) {
    return kit::bind<3>("transportation_problem", args, [](const Value& supply, const Value& demand, const Value& cost) {
        const LpRecord lp = transportation_lp(supply, demand, cost);
        const Value res = solve(lp);
        const kit::DictView r(res);
        const int64_t n = len_of(demand), m = len_of(supply);
        const std::vector<Value> x = items_of(r.at("x"));
        std::vector<Value> plan;
        for (int64_t i = 0; i < m; ++i) {
            std::vector<Value> row;
            // The inverse of the flattening in transportation_lp, so row i of the plan lists what
            // source i ships.
            for (int64_t j = 0; j < n; ++j) row.push_back(Value::flt(float_value(x[static_cast<size_t>(i * n + j)])));
            plan.push_back(rt::new_list(std::move(row)));
        }
        const bool unique = rt::is_truthy(r.at("x_unique"));
        kit::Outputs out;
        out.add("min_cost", float_value(r.at("value")));
        out.add(unique ? "shipments" : "shipments_example", rt::new_list(std::move(plan)));
        out.add("plan_unique", text(unique ? "yes" : "no"));
        out.add("dual", rt::unwrap(to_float_list(r.at("p"))));
        return out.dict();
    });
}

PyResult check_min_cost_flow(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), res(result);
    const Value capacity = in.at("capacity"), cost = in.at("cost"), supply = in.at("supply");
    FlowLp flow;
    // Inputs that the builder refuses have no program to certify against, so any result reported
    // for them gets the failing gap 1.0.
    if (kit::refused([&] { flow = min_cost_flow_lp(capacity, cost, supply); })) return Value::flt(1.0);
    const Value F = res.has("flows") ? res.get("flows") : res.get("flows_example");
    std::vector<Value> x;
    // Reads the flows in arc order, so that entry k lines up with column k of the rebuilt program.
    // A matrix too small for an arc raises the Index error of item_at.
    for (const auto& [i, j] : flow.arcs)
        x.push_back(item_at(item_at(F, static_cast<size_t>(i)), static_cast<size_t>(j)));
    const LpRecord& lp = flow.lp;
    // The reported dual and min_cost stand as the p and the value to certify; the problem is not
    // solved again.
    return _cert_from_lp(lp.sense, lp.c, lp.A, lp.b, lp.rel, rt::new_list(std::move(x)), res.at("dual"),
                         res.at("min_cost"));
}

PyResult check_transportation_problem(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), res(result);
    // Declared outside the lambda, which fills it by reference, because the certificate below
    // needs it after the guard.
    LpRecord lp;
    if (kit::refused([&] {
            const Value supply = in.at("supply"), demand = in.at("demand"), cost = in.at("cost");
            lp = transportation_lp(supply, demand, cost);
        }))
        return Value::flt(1.0);
    const Value plan = res.has("shipments") ? res.get("shipments") : res.get("shipments_example");
    std::vector<Value> x;
    // Row-by-row flattening restores the i * n + j order of the variables.
    for (const Value& row : items_of(plan))
        for (const Value& v : items_of(row)) x.push_back(v);
    return _cert_from_lp(lp.sense, lp.c, lp.A, lp.b, lp.rel, rt::new_list(std::move(x)), res.at("dual"),
                         res.at("min_cost"));
}

}  // namespace qz::opt
