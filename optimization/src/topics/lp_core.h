// Typed internals of the linear-programming topic: the exact two-phase
// simplex, the driver behind _lp, and the exact conversions they share.
// Everything here throws rt::PyException for a runtime error; the public
// functions of lp.h turn it back into a PyResult.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/rational.h"
#include "runtime/value.h"

namespace qz::opt::lp {

using rt::Rational;
using Vec = std::vector<Rational>;
using Mat = std::vector<Vec>;

// One step of the thread's work budget for an arithmetic operation or an
// order comparison; throws the budget's error when it runs out.
inline void charge() {
    rt::Status s = rt::charge_work_step();
    if (!s.ok()) throw rt::PyException{std::move(s).error()};
}
inline void charge(unsigned n) {
    for (unsigned i = 0; i < n; ++i) charge();
}

[[noreturn]] inline void fail_value(std::string message) {
    throw rt::PyException{rt::PyError::value(std::move(message))};
}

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

// The exact value of an input number: a Fraction as it is, an Int exactly,
// a Float through its shortest decimal text (0.1 -> 1/10), numeric text as
// float() reads it. Throws "expected a number" for a Bool and "every number
// must be finite" for NaN and infinities.
Rational exact_of(const rt::Value& v);

// The items of a sequence value (throws the runtime's Type error otherwise).
std::vector<rt::Value> items_of(const rt::Value& v);
// len(v): List, Tuple, Dict, Set items, Str characters; else Type error.
int64_t len_of(const rt::Value& v);

Rel rel_of(const rt::Value& v);
const char* rel_text(Rel r);

// The exact rational of a double's shortest round-trip decimal text.
Rational rational_of_shortest(double d);

}  // namespace qz::opt::lp
