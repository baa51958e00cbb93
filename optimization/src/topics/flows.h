// Network optimisation: assignment, maximum flow, minimum-cost flow and the
// transportation problem. Bodies and checks of the five capabilities, and
// the linear programs that the flow and transportation capabilities solve
// with the exact LP driver _lp.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "procedure.h"
#include "runtime/rational.h"

namespace qz::opt {

// ---------------------------------------------------------------------------
// Linear programs of the flow capabilities (flows_lp.cpp)
// ---------------------------------------------------------------------------

// A linear program in the positional form _lp takes: sense "minimize", c
// (the input numbers themselves), A (Int coefficients), b, and rel (a List of
// relation Strs).
struct LpRecord {
    rt::Value sense, c, A, b, rel;
};

// The minimum-cost-flow program: arcs (i, j) of 0-based nodes in row-major
// order of the capacity matrix (every off-diagonal cell whose capacity is
// above 0), one variable per arc; n node rows "=" (outflow minus inflow
// equals the supply), then one row "<=" per arc (its capacity). Throws the
// Value errors, in order:
//   "capacity and cost must be {n} x {n} matrices (one row and column per node)"
//   "expected a number" / "every number must be finite" (a supply)
//   "supplies (positive) and demands (negative) must sum to 0"
//   "give at least 1 arc (positive capacities) and at most 12 nodes and arcs together"
struct FlowLp {
    std::vector<std::pair<int64_t, int64_t>> arcs;
    LpRecord lp;
};
FlowLp min_cost_flow_lp(const rt::Value& capacity, const rt::Value& cost, const rt::Value& supply);

// The transportation program: route (i, j) is variable i*n + j; m supply
// rows "<=", then n demand rows "=". Throws the Value errors, in order:
//   "the cost matrix must have {m} rows (sources) and {n} columns (destinations)"
//   "supplies and demands must be >= 0"
//   "expected a number" / "every number must be finite"
//   "total supply is less than total demand: the demand cannot be met"
//   "at most 12 routes (sources x destinations)"
LpRecord transportation_lp(const rt::Value& supply, const rt::Value& demand, const rt::Value& cost);

// The duality certificate of a claimed optimum (x, dual prices p, value) of
// a positional LP: check_lp_solution on the record {"sense", "c", "A", "b",
// "relations"} whose relations are the items of rel joined by ",".
rt::PyResult _cert_from_lp(const rt::Value& sense, const rt::Value& c, const rt::Value& A, const rt::Value& b,
                           const rt::Value& rel, const rt::Value& x, const rt::Value& p, const rt::Value& value);

// Bodies (capacity, cost, supply) and (supply, demand, cost).
rt::PyResult min_cost_flow(std::span<const rt::Value> args);
rt::PyResult transportation_problem(std::span<const rt::Value> args);

// Checks: the program rebuilt from the inputs (1.0 when it is refused), the
// reported flows or plan, duals and cost measured by _cert_from_lp.
rt::PyResult check_min_cost_flow(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_transportation_problem(const rt::Value& inputs, const rt::Value& result);

// ---------------------------------------------------------------------------
// Assignment (flows_assignment.cpp)
// ---------------------------------------------------------------------------

using ExactMatrix = std::vector<std::vector<rt::Rational>>;

// The Hungarian method (shortest augmenting paths with potentials) on a
// square exact matrix of at least one row, minimising: the 0-based column of
// each row and the row and column potentials, u_i + v_j <= M_ij everywhere
// with equality on the chosen cells. Among equal least reduced costs the
// lowest column is taken. One work step per charged operation.
struct HungarianResult {
    std::vector<int64_t> assignment;
    std::vector<rt::Rational> u, v;
};
HungarianResult hungarian_core(const ExactMatrix& M);

// The answer for matrix C (minimising, or maximising when the flag is
// true): the optimum under "min_cost" / "max_value", the 1-based columns
// under "assignment" (unique) or "assignment_example", "assignment_unique",
// "dual_u", "dual_v" (potentials of C itself). Value errors: "give a square
// matrix with at most 12 rows (add dummy rows or columns of zeros for an
// unbalanced problem)", then those of the exact conversion of a cell.
rt::PyResult assignment_outputs(const rt::Value& C, const rt::Value& maximise);

// The body of both assignment keys: (C, maximise flag).
rt::PyResult solve_assignment(std::span<const rt::Value> args);

// The duality check: 1.0 unless the reported columns form a permutation;
// else the largest of the optimum's gap to the assignment's cost, the
// scaled violations of the potential bounds and the optimum's gap to the
// potentials' sum.
rt::PyResult check_assignment(const rt::Value& inputs, const rt::Value& result, bool maximise);
rt::PyResult check_assignment_min_cost(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_assignment_max_profit(const rt::Value& inputs, const rt::Value& result);

// ---------------------------------------------------------------------------
// Maximum flow (flows_max_flow.cpp)
// ---------------------------------------------------------------------------

// Body (edges, source, target): Edmonds-Karp over exact capacities. Answers
// "max_flow", "min_cut_source_side" (the nodes the last search reached, in
// order of first appearance) and "edge_flows" (per input arc, in input order;
// parallel arcs filled in input order, arcs against the net flow 0). Value
// errors: those of read_edges (capacities required), "capacities must be >=
// 0", "the source and the sink must be two different nodes of the network".
rt::PyResult max_flow(std::span<const rt::Value> args);

// The cut check on the reported floats read back exactly: 1.0 for a flow
// count other than the arcs', a flow below 0 or above its capacity, a node
// other than the source and the sink out of balance, or a side without the
// source or with the sink; else the larger gap of max_flow to the source's
// net outflow and to the side's cut capacity. A bound or a balance missed by
// at most 1e-12 of the arc's capacity or of the flows through the node is
// the rounding of the reported flows and is kept; the two gaps are measured
// against the flows at the source and the cut capacity, with no floor, so
// they mean the same at every scale.
rt::PyResult check_max_flow(const rt::Value& inputs, const rt::Value& result);

}  // namespace qz::opt
