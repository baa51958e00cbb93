// The work budget: every charged operation of the runtime counts one step on
// the calling thread, and fails with Unsupported "work limit" once the
// thread's limit is passed. A computation sets the limit before it starts and
// reads the count and the exhausted flag when it ends.
#pragma once

#include <cstdint>

#include "runtime/result.h"

namespace qz::rt {

struct WorkBudget {
    uint64_t steps = 0;
    uint64_t limit = UINT64_MAX;
    bool exhausted = false;
};
// Defined inline so every user sees its constant initialiser (no TLS init wrapper).
inline thread_local WorkBudget tl_work_budget;

// Marks the budget exhausted and returns the "work limit" error.
Status work_limit_error();
// Counts one step; false once the count passes the limit, and the caller then
// fails with work_limit_error() (or work_limit_result() of runtime/value.h).
inline bool take_work_step() {
    WorkBudget& b = tl_work_budget;
    return ++b.steps <= b.limit;
}
inline Status charge_work_step() {
    if (!take_work_step()) return work_limit_error();
    return ok_status();
}
inline uint64_t work_steps() { return tl_work_budget.steps; }
inline void set_work_limit(uint64_t limit) { tl_work_budget.limit = limit; }
inline void clear_work_limit() { tl_work_budget.limit = UINT64_MAX; }
inline bool work_exhausted() { return tl_work_budget.exhausted; }
inline void reset_work_exhausted() { tl_work_budget.exhausted = false; }

}  // namespace qz::rt
