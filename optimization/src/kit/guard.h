// The one boundary between procedure code that throws and the PyResult that
// a body or a check returns, and the throwing helpers procedure code uses.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "runtime/value.h"

namespace qz::opt::kit {

// Runs fn, turning a thrown runtime error back into its PyResult. fn returns
// a PyResult or anything a Value can be built from.
template <class F>
rt::PyResult guarded(F&& fn) {
    try {
        return rt::PyResult(std::forward<F>(fn)());
    } catch (rt::PyException& e) {
        return std::move(e.error);
    }
}

// True when fn throws a Value error (a check then gives 1.0: the inputs it
// re-reads are refused); any other error passes on.
template <class F>
bool refused(F&& fn) {
    try {
        fn();
        return false;
    } catch (rt::PyException& e) {
        if (e.error.kind == rt::ErrKind::Value) return true;
        throw;
    }
}

// Throws the error a result holds, or returns its value.
using rt::unwrap;

// Throws a Value error: the message reaches the user as invalid input.
[[noreturn]] inline void fail_value(std::string message) {
    throw rt::PyException{rt::PyError::value(std::move(message))};
}
// Throws any other error: no answer.
[[noreturn]] inline void fail(rt::PyError error) { throw rt::PyException{std::move(error)}; }

// One step of the thread's work budget, for an arithmetic operation or an
// order comparison; throws the budget's error when it runs out.
inline void charge() {
    rt::Status s = rt::charge_work_step();
    if (!s.ok()) throw rt::PyException{std::move(s).error()};
}
// n steps at once: added in one go while they fit under the limit, else one
// at a time, so that the budget's error comes at the same step.
inline void charge(uint64_t n) {
    rt::WorkBudget& w = rt::tl_work_budget;
    if (w.steps <= w.limit && w.limit - w.steps >= n) {
        w.steps += n;
        return;
    }
    for (uint64_t i = 0; i < n; ++i) charge();
}

}  // namespace qz::opt::kit
