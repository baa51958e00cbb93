// Expansion: products multiplied out over sums, and sums raised to small
// positive integer powers by repeated multiplication. Also the cap on the
// work of one symbolic operation, which expansion and repeated
// differentiation share.
#pragma once

#include <cstdint>

#include "symbolic/expr.h"

namespace qz::sym {

// The work (steps of the thread's budget, see charge_work) that one
// expansion or one repeated differentiation may spend, whatever limit the
// caller set: about a second of work.
inline constexpr uint64_t kMaxRepeatedWork = 1'000'000;

// While it lives, the thread's work limit is lowered to at most `steps` more
// steps than spent so far; the caller's limit comes back at its end. When
// the work stops with the work-limit error, hit() tells whether this cap
// (not the caller's own limit) stopped it; the budget's exhausted flag is
// then put back, since the caller's budget was not spent.
class WorkCap {
public:
    explicit WorkCap(uint64_t steps);
    ~WorkCap();
    WorkCap(const WorkCap&) = delete;
    WorkCap& operator=(const WorkCap&) = delete;
    bool hit() const;

private:
    uint64_t saved_limit_;
    uint64_t cap_;
    bool saved_exhausted_;
};

// Sums expanded term by term, products by multiply_out of their expanded
// factors from the number 1, a sum to an integer power 1..64 by that many
// multiply_out steps; every other power keeps its (expanded) base and its
// exponent unchanged; function arguments are expanded; leaves are copied.
// Built by the canonical constructors, which charge the work budget and may
// throw its exception (see charge_work). One expansion spends at most
// kMaxRepeatedWork steps: past them it throws the Unsupported error
// "expansion too large" the same way, so every caller that catches the
// work-limit exception (guard_work) is bounded too.
SymExprPtr expand_expr(const SymExprPtr& e);

// expand_expr with its exception turned into the error: "expansion too
// large", or the caller's "work limit" when the caller's own limit runs out
// first. `max_work` replaces the cap of kMaxRepeatedWork steps.
rt::Result<SymExprPtr> expand_bounded(const SymExprPtr& e, uint64_t max_work = kMaxRepeatedWork);

// The product of two expressions multiplied out one level: make_add of
// make_mul([s, t]) for every term s of a (outer) and t of b (inner).
SymExprPtr multiply_out(const SymExprPtr& a, const SymExprPtr& b);

}  // namespace qz::sym
