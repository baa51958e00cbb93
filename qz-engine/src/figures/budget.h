// The limits of one figure build: a cap on solves, a budget of runtime work
// steps and 250 ms of wall-clock time from the start of the build, shared by
// every sweep of every figure of one answer.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/pack.h"
#include "core/records.h"

namespace qz::figures {

// The engine's solve, or a stand-in in tests.
using SolveFn = std::function<core::SolveResult(const core::Pack* pack, std::string_view key,
                                                const core::NamedInputs& inputs,
                                                const std::optional<std::string>& target)>;

// The calling thread's work accounting: a counter of work steps, a limit and
// the flag set when the limit stopped an operation.
class WorkCounter {
public:
    virtual ~WorkCounter() = default;
    virtual uint64_t steps() const = 0;
    virtual void set_limit(uint64_t limit) = 0;
    virtual void clear_limit() = 0;  // back to unlimited
    virtual bool limit_hit() const = 0;
    virtual void clear_limit_hit() = 0;
};

// The runtime's per-thread counter.
WorkCounter& runtime_work_counter();

// A monotonic clock in microseconds.
using ClockFn = std::function<uint64_t()>;
uint64_t monotonic_micros();

struct BudgetSeams {
    SolveFn solve;         // empty: the engine's solve
    WorkCounter* work = nullptr;  // null: the runtime's counter
    ClockFn clock;         // empty: the monotonic clock
};

inline constexpr uint64_t kMaxSweepSolves = 400;
inline constexpr uint64_t kBuildMicros = 250000;
inline constexpr uint64_t kMinSolveSteps = 2000;

struct SweepBudget {
    std::optional<double> ms;      // time of one solve, only when positive and finite
    std::optional<uint64_t> steps; // work steps of one solve
    uint64_t start = 0;            // clock reading at creation
    const core::Pack* pack = nullptr;
    std::string key;
    std::optional<std::string> target;
    uint64_t solves = 0;
    uint64_t max_solves = kMaxSweepSolves;
    uint64_t total_steps = 0;
    uint64_t budgeted_solves = 0;
    uint64_t steps_used = 0;
    bool exhausted = false;

    SolveFn solve_fn;
    WorkCounter* work = nullptr;
    ClockFn clock;

    // A budget starting now. `budget` is the request's solve budget.
    static SweepBudget create(std::optional<double> ms, std::optional<uint64_t> budget, const core::Pack* pack,
                              std::string key, std::optional<std::string> target, BudgetSeams seams = {});

    // The base answer is already known and took `base_steps` steps.
    void seed(uint64_t base_steps);

    uint64_t point_cap() const;
    // Only when `steps` is known.
    std::optional<uint64_t> step_budget() const;
    uint64_t elapsed_micros() const;
    // The tests a budgeted solve makes before solving: the solve cap, the
    // step budget and the build's time limit all leave room.
    bool has_room() const;
};

// One solve under the budget: absent when a limit refuses it, when it ran out
// of its share of work steps, or when its outcome is not "SOLVED".
std::optional<core::SolveResult> budgeted_solve(SweepBudget& budget, const core::NamedInputs& inputs);

// How many more solves the budget affords now.
uint64_t points_left(const SweepBudget& budget);

}  // namespace qz::figures
