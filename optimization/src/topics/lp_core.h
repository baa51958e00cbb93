// Typed internals of the linear-programming topic: the exact two-phase
// simplex, the driver behind _lp, and the exact conversions they share.
// Everything here throws rt::PyException for a runtime error; the public
// functions of lp.h turn it back into a PyResult.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/exact.h"
#include "kit/guard.h"
#include "runtime/rational.h"
#include "runtime/value.h"

namespace qz::opt::lp {

using rt::Rational;
using Vec = std::vector<Rational>;
using Mat = std::vector<Vec>;

using kit::charge;
using kit::fail_value;

// ---------------------------------------------------------------------------
// Exact two-phase simplex: minimise c.x subject to A x = b, x >= 0.
// ---------------------------------------------------------------------------

enum class SimplexStatus { Optimal, Unbounded, Infeasible };

struct SimplexResult {
    SimplexStatus status = SimplexStatus::Infeasible;
    Vec x;                   // one value per column (optimal only)
    Vec y;                   // one multiplier per caller row (optimal only)
    std::vector<int> basis;  // basic column per remaining row (optimal only)
    int dropped = 0;         // rows removed as redundant
};

inline constexpr int64_t kSimplexMaxIter = 20000;

// Bland's rule throughout; each phase may pivot at most max_iter times.
// Throws the Value error "the simplex method did not finish within its
// iteration limit" when a phase uses up its budget.
SimplexResult run_simplex(const Mat& A, const Vec& b, const Vec& c, int64_t max_iter);

// ---------------------------------------------------------------------------
// The exact driver.
// ---------------------------------------------------------------------------

enum class Rel { Le, Ge, Eq, Other };

struct LpProblem {
    bool minimize = true;
    Vec c;
    Mat A;
    Vec b;
    std::vector<Rel> rel;  // only Le, Ge, Eq
};

struct LpSolution {
    Rational value;  // in the problem's own sense
    Vec x;           // decision variables
    Vec p;           // one dual price per row, in the problem's own sense
    bool certified = false;
    bool x_unique = false;
    bool p_unique = false;
};

// Solves a validated problem. Throws the Value errors of infeasibility,
// unboundedness and the iteration limit.
LpSolution solve_lp(const LpProblem& problem, bool certify);

// ---------------------------------------------------------------------------
// Conversions of runtime values.
// ---------------------------------------------------------------------------

using kit::exact_of;
using kit::items_of;
using kit::len_of;
using kit::rational_of_shortest;

Rel rel_of(const rt::Value& v);
const char* rel_text(Rel r);


}  // namespace qz::opt::lp
