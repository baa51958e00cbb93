// Sweep budget; see budget.h.
#include "figures/budget.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "core/engine.h"
#include "runtime/value.h"

namespace qz::figures {

namespace {

constexpr uint64_t kU64Max = std::numeric_limits<uint64_t>::max();

// Compares with the room left instead of adding first, because an unsigned sum would wrap to a
// small number and look like a small cost or limit.
uint64_t sat_add(uint64_t a, uint64_t b) { return a > kU64Max - b ? kU64Max : a + b; }

// The zero test guards the division that detects the overflow.
uint64_t sat_mul(uint64_t a, uint64_t b) {
    if (a != 0 && b > kU64Max / a) return kU64Max;
    return a * b;
}

// Holds no data of its own and passes each call to the runtime, so one instance can serve all
// threads.
class RuntimeWorkCounter final : public WorkCounter {
public:
    uint64_t steps() const override { return rt::work_steps(); }
    void set_limit(uint64_t limit) override { rt::set_work_limit(limit); }
    void clear_limit() override { rt::clear_work_limit(); }
    bool limit_hit() const override { return rt::work_exhausted(); }
    void clear_limit_hit() override { rt::reset_work_exhausted(); }
};

bool uses_ms_cap(const SweepBudget& b) { return b.ms && b.steps && *b.steps >= 20000; }

}  // namespace

// Never destroyed: a figure build on a worker thread may still be running
// while the process ends, as the model's Pack also outlives static
// destruction.
WorkCounter& runtime_work_counter() {
    static RuntimeWorkCounter* counter = new RuntimeWorkCounter;
    return *counter;
}

uint64_t monotonic_micros() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

SweepBudget SweepBudget::create(std::optional<double> ms, std::optional<uint64_t> budget, const core::Pack* pack,
                                std::string key, std::optional<std::string> target, BudgetSeams seams) {
    SweepBudget b;
    // step_budget divides by ms, so a zero, negative or non-finite time is dropped here and counts
    // as unknown.
    if (ms && std::isfinite(*ms) && *ms > 0) b.ms = ms;
    // A requested budget of 0 becomes 1, which still lets the base solve run; 1000 is cut to 400.
    b.max_solves = !budget ? kMaxSweepSolves : *budget == 0 ? 1 : std::min(*budget, kMaxSweepSolves);
    b.pack = pack;
    b.key = std::move(key);
    b.target = std::move(target);
    b.solve_fn = seams.solve ? std::move(seams.solve)
                             : SolveFn([](const core::Pack* p, std::string_view k, const core::NamedInputs& in,
                                          const std::optional<std::string>& t) { return core::solve(*p, k, in, t); });
    b.work = seams.work ? seams.work : &runtime_work_counter();
    b.clock = seams.clock ? std::move(seams.clock) : ClockFn(monotonic_micros);
    // Must follow the choice of clock, as later readings are compared with this one.
    b.start = b.clock();
    return b;
}

// Sets the cost of one solve without charging anything: solves and steps_used stay at 0 for an
// answer that was already known.
void SweepBudget::seed(uint64_t base_steps) { steps = std::max(base_steps, kMinSolveSteps); }

// With a known time and a solve of at least 20000 steps, the requested cap gives way to the
// general one, and the step budget, derived from ms, does the limiting.
uint64_t SweepBudget::point_cap() const { return uses_ms_cap(*this) ? kMaxSweepSolves : max_solves; }

std::optional<uint64_t> SweepBudget::step_budget() const {
    if (!steps) return std::nullopt;
    if (ms) {
        // Scales one solve's steps by how many solves fit in 450 ms, at most 400: 10000 steps at 9
        // ms give 50 * 10000 = 500000, and at 1 ms the cap gives 4000000.
        const double product = std::min(450.0 / *ms, 400.0) * static_cast<double>(*steps);
        if (!(product > 0)) return 0;  // negative or NaN
        // Converting a double of this size or more to uint64_t is undefined, so it saturates
        // first.
        if (product >= 18446744073709551616.0) return kU64Max;
        return static_cast<uint64_t>(product);
    }
    // Without a time, the budget is one and a half times the cost of max_solves solves: 2000 steps
    // and 400 solves give 1200000.
    return sat_mul(sat_mul(*steps, max_solves), 3) / 2;
}

uint64_t SweepBudget::elapsed_micros() const {
    const uint64_t now = clock();
    return now >= start ? now - start : 0;
}

bool SweepBudget::has_room() const {
    if (solves >= point_cap()) return false;
    if (const std::optional<uint64_t> budget = step_budget(); budget && *budget <= steps_used) return false;
    return elapsed_micros() < kBuildMicros;
}

std::optional<core::SolveResult> budgeted_solve(SweepBudget& b, const core::NamedInputs& inputs) {
    // Cleared even when the solve is refused, so the flag describes the latest call alone.
    b.exhausted = false;
    if (!b.has_room()) return std::nullopt;
    const std::optional<uint64_t> budget = b.step_budget();
    // Counted before the outcome is known, so failed solves also use up the cap.
    b.solves += 1;

    WorkCounter& work = *b.work;
    core::SolveResult result;
    if (!b.steps) {
        // The base solve fixes the cost of one solve; it runs without a limit.
        const uint64_t before = work.steps();
        result = b.solve_fn(b.pack, b.key, inputs, b.target);
        const uint64_t measured = work.steps() - before;
        // The base solve is charged at no less than kMinSolveSteps and stays out of total_steps,
        // which averages only the limited solves.
        b.steps = std::max(measured, kMinSolveSteps);
        b.steps_used = *b.steps;
    } else {
        const uint64_t steps = *b.steps;
        const uint64_t remaining = *budget > b.steps_used ? *budget - b.steps_used : 0;
        // One solve may take 1.5 times the usual cost or an eighth of the budget, whichever is
        // larger, within what remains. With 2000 steps and an unused budget of 1200000 that is
        // 150000.
        uint64_t share = std::min(std::max(sat_add(steps, steps / 2), *budget / 8), remaining);
        if (share == 0) share = 1;
        const uint64_t before = work.steps();
        // The limit is a reading of the running counter, not an amount, hence the sum with before.
        work.set_limit(sat_add(before, share));
        work.clear_limit_hit();
        result = b.solve_fn(b.pack, b.key, inputs, b.target);
        work.clear_limit();
        const uint64_t measured = work.steps() - before;
        // The flag must be read before it is cleared; clearing it keeps this stop from showing up
        // in later work on the thread.
        b.exhausted = work.limit_hit();
        work.clear_limit_hit();
        b.steps_used = sat_add(b.steps_used, measured);
        b.total_steps = sat_add(b.total_steps, measured);
        b.budgeted_solves += 1;
        if (b.exhausted) return std::nullopt;
    }
    if (result.outcome != core::Outcome::Solved) return std::nullopt;
    return result;
}

uint64_t points_left(const SweepBudget& b) {
    const uint64_t cap = b.point_cap();
    uint64_t left = cap > b.solves ? cap - b.solves : 0;
    if (b.steps) {
        // Uses the measured average once limited solves exist, and the base cost until then.
        const uint64_t per_solve =
            b.budgeted_solves > 0 ? std::max<uint64_t>(b.total_steps / b.budgeted_solves, 1) : *b.steps;
        const uint64_t budget = *b.step_budget();
        const uint64_t remaining = budget > b.steps_used ? budget - b.steps_used : 0;
        left = std::min(left, remaining / per_solve);
    }
    const uint64_t elapsed = b.elapsed_micros();
    if (elapsed >= kBuildMicros) return 0;
    if (b.solves == 0) return left;
    // At least 1, as it is a divisor. With 100000 microseconds gone after 10 solves, each counts
    // as 10000 and the remaining 150000 allow 15 more.
    const uint64_t per_solve_time = std::max<uint64_t>(elapsed / b.solves, 1);
    return std::min(left, (kBuildMicros - elapsed) / per_solve_time);
}

}  // namespace qz::figures
