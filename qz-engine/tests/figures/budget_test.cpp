/*
 * Checks how a sweep budget limits the solves behind a figure by their number, their work steps
 * and the time passed. Most tests drive it through seams: a fake counter that charges steps, a
 * clock that moves by hand and a solve that follows a plan. The first solve, or a seeded step
 * count, fixes the cost per solve and with it the step budget; later solves then run under a
 * temporary limit that is removed afterwards. The last test uses the runtime's own counter instead
 * of the fake one.
 */
#include "figures/budget.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>

#include "runtime/value.h"

namespace qz::figures::testing {
namespace {

constexpr uint64_t kUnlimited = std::numeric_limits<uint64_t>::max();

// A work counter that the fake solves charge, with the runtime's semantics:
// a step beyond the limit sets the flag and stops the work.
struct FakeWork final : WorkCounter {
    // Starting above zero makes a mix-up between the absolute count and the steps of one solve
    // show in the expected numbers.
    uint64_t count = 1000;
    uint64_t limit = kUnlimited;
    bool hit = false;
    std::vector<uint64_t> limits_seen;  // limit - count at each limited solve

    uint64_t steps() const override { return count; }
    // The limit is an absolute counter value, so the share granted to a solve is its distance from
    // the current count.
    void set_limit(uint64_t l) override {
        limit = l;
        limits_seen.push_back(l - count);
    }
    void clear_limit() override { limit = kUnlimited; }
    bool limit_hit() const override { return hit; }
    void clear_limit_hit() override { hit = false; }

    void charge(uint64_t n) {
        // Charges step by step and stops at the first one over the limit, which is itself counted.
        // A share of 150,000 therefore costs 150,001 steps when it runs out.
        for (uint64_t i = 0; i < n; ++i)
            if (++count > limit) {
                hit = true;
                return;
            }
    }
};

// What one fake solve does: the steps it takes, the time it takes and its outcome.
struct Step {
    uint64_t steps = 1500;
    uint64_t micros = 0;
    qz::core::Outcome outcome = qz::core::Outcome::Solved;
};

struct BudgetRig {
    FakeWork work;
    uint64_t now = 5'000'000;
    // Steps are taken from the front, one per solve; once the plan is empty, solves use the
    // defaults of Step.
    std::deque<Step> plan;
    int calls = 0;
    std::vector<uint64_t> limit_during_call;

    // The seams hold pointers to this rig, so it has to outlive the budget and stay where it is.
    SweepBudget make(std::optional<double> ms = std::nullopt, std::optional<uint64_t> budget = std::nullopt) {
        BudgetSeams seams;
        seams.work = &work;
        seams.clock = [this] { return now; };
        seams.solve = [this](const core::Pack*, std::string_view key, const core::NamedInputs&,
                             const std::optional<std::string>& target) {
            EXPECT_EQ(key, "lp");
            EXPECT_EQ(target, std::optional<std::string>("z"));
            ++calls;
            // Recorded while the solve runs, because the budget removes the limit again before the
            // test can look.
            limit_during_call.push_back(work.limit);
            Step s = plan.empty() ? Step{} : plan.front();
            if (!plan.empty()) plan.pop_front();
            work.charge(s.steps);
            now += s.micros;
            core::SolveResult r;
            r.outcome = s.outcome;
            r.value = 7.0;
            return r;
        };
        return SweepBudget::create(ms, budget, nullptr, "lp", std::string("z"), std::move(seams));
    }
};

const core::NamedInputs kInputs;

TEST(FigureSweepBudget, BaseSolveFixesTheStepsAndEachShare) {
    BudgetRig rig;
    SweepBudget b = rig.make();
    EXPECT_EQ(b.max_solves, 400u);
    EXPECT_FALSE(b.step_budget());
    EXPECT_EQ(points_left(b), 400u);

    ASSERT_TRUE(budgeted_solve(b, kInputs));  // base solve: 1500 steps, no limit
    EXPECT_EQ(rig.limit_during_call.back(), kUnlimited);
    // The 1500 steps taken are raised to a floor of 2000, which is also what the base solve is
    // charged.
    EXPECT_EQ(b.steps, 2000u);
    EXPECT_EQ(b.steps_used, 2000u);
    // 2000 steps x 400 solves x 3 / 2 = 1,200,000.
    EXPECT_EQ(b.step_budget(), 1'200'000u);
    EXPECT_EQ(b.budgeted_solves, 0u);

    ASSERT_TRUE(budgeted_solve(b, kInputs));
    EXPECT_EQ(rig.work.limits_seen, std::vector<uint64_t>{150'000});
    EXPECT_EQ(rig.work.limit, kUnlimited);  // put back after the solve
    // Later solves are charged what they really took: 2000 + 1500. The total and the budgeted
    // count leave the base solve out, while solves includes it.
    EXPECT_EQ(b.steps_used, 3500u);
    EXPECT_EQ(b.total_steps, 1500u);
    EXPECT_EQ(b.budgeted_solves, 1u);
    EXPECT_EQ(b.solves, 2u);
}

TEST(FigureSweepBudget, ShareNeverExceedsWhatRemains) {
    BudgetRig rig;
    SweepBudget b = rig.make();
    b.seed(1500);
    // Leaves 700 steps, far below the usual share of 150,000, so the remainder becomes the limit.
    b.steps_used = 1'200'000 - 700;
    // Taking exactly the limit is not a hit, so this solve still succeeds.
    rig.plan = {Step{700}};
    ASSERT_TRUE(budgeted_solve(b, kInputs));
    EXPECT_EQ(rig.work.limits_seen.back(), 700u);
    // The step budget is now spent: the next solve is not started.
    EXPECT_EQ(points_left(b), 0u);
    EXPECT_FALSE(budgeted_solve(b, kInputs));
    EXPECT_EQ(rig.calls, 1);
}

TEST(FigureSweepBudget, RequestBudgetCapsTheSolves) {
    {  // 0 without a seeded answer: the base solve is the only one
        BudgetRig rig;
        SweepBudget b = rig.make(std::nullopt, 0);
        EXPECT_EQ(b.max_solves, 1u);
        EXPECT_TRUE(budgeted_solve(b, kInputs));
        EXPECT_FALSE(budgeted_solve(b, kInputs));
        EXPECT_EQ(rig.calls, 1);
    }
    {  // 0 with a seeded answer: one sweep point
        BudgetRig rig;
        SweepBudget b = rig.make(std::nullopt, 0);
        // Seeding applies the same floor of 2000 but charges nothing, since no solve was run here.
        b.seed(100);
        EXPECT_EQ(b.steps, 2000u);
        EXPECT_EQ(b.steps_used, 0u);
        EXPECT_EQ(points_left(b), 1u);
        EXPECT_TRUE(budgeted_solve(b, kInputs));
        EXPECT_FALSE(budgeted_solve(b, kInputs));
        EXPECT_EQ(rig.calls, 1);
        EXPECT_EQ(b.budgeted_solves, 1u);
    }
    BudgetRig rig;
    // A request can lower the cap of 400 but not raise it.
    EXPECT_EQ(rig.make(std::nullopt, 1000).max_solves, 400u);
    EXPECT_EQ(rig.make(std::nullopt, 37).max_solves, 37u);
}

TEST(FigureSweepBudget, TimePerSolveRaisesThePointCap) {
    BudgetRig rig;
    SweepBudget b = rig.make(2.0, 5);
    b.seed(30000);
    EXPECT_EQ(b.point_cap(), 400u);
    // 6,750,000 / 30,000 = 225, so the step budget and not the point cap of 400 decides how many
    // solves remain.
    EXPECT_EQ(b.step_budget(), 6'750'000u);
    EXPECT_EQ(points_left(b), 225u);  // the step budget affords 225 solves of 30000 steps

    SweepBudget small = rig.make(2.0, 5);
    // At this step count the same 2 ms do not lift the cap, and the requested 5 stands.
    small.seed(19999);
    EXPECT_EQ(small.point_cap(), 5u);
    // Only a positive finite time counts.
    for (double ms : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(rig.make(ms).ms) << ms;
}

TEST(FigureSweepBudget, SolveThatRunsOutOfStepsIsDiscardedButCharged) {
    BudgetRig rig;
    SweepBudget b = rig.make();
    b.seed(2000);
    // The three solves run out of steps, succeed, and end unsolved without running out. That
    // separates the exhausted flag from a plain failure.
    rig.plan = {Step{200'000}, Step{10}, Step{10, 0, qz::core::Outcome::InvalidInput}};
    EXPECT_FALSE(budgeted_solve(b, kInputs));
    EXPECT_TRUE(b.exhausted);
    EXPECT_FALSE(rig.work.hit);  // the flag is left cleared
    EXPECT_EQ(rig.work.limit, kUnlimited);
    EXPECT_EQ(b.steps_used, 150'001u);
    EXPECT_EQ(b.total_steps, 150'001u);

    EXPECT_TRUE(budgeted_solve(b, kInputs));
    // The flag describes the latest solve, so a later success clears it.
    EXPECT_FALSE(b.exhausted);
    EXPECT_FALSE(budgeted_solve(b, kInputs));  // not "SOLVED"
    EXPECT_FALSE(b.exhausted);
    EXPECT_EQ(b.budgeted_solves, 3u);
}

TEST(FigureSweepBudget, WallClockLimitCoversTheWholeBuild) {
    BudgetRig rig;
    SweepBudget b = rig.make();
    rig.plan = {Step{1500, 10'000}, Step{1500, 10'000}};
    ASSERT_TRUE(budgeted_solve(b, kInputs));
    ASSERT_TRUE(budgeted_solve(b, kInputs));
    // 20 ms for 2 solves: 230 ms more afford 23.
    EXPECT_EQ(points_left(b), 23u);
    // The limit is 250 ms from the start of the budget, whatever the solves themselves took.
    rig.now = b.start + 250'000;
    EXPECT_EQ(points_left(b), 0u);
    EXPECT_FALSE(budgeted_solve(b, kInputs));
    EXPECT_EQ(rig.calls, 2);
    // A clock reading before the start counts as no time passed.
    rig.now = b.start - 5;
    EXPECT_EQ(b.elapsed_micros(), 0u);
}

TEST(FigureSweepBudget, RuntimeCounterIsLimitedOnlyAroundOneSolve) {
    BudgetSeams seams;
    // Captured by reference, so the cost of a solve can still be changed after the seams have been
    // moved into the budget.
    uint64_t charge = 0;
    seams.solve = [&charge](const core::Pack*, std::string_view, const core::NamedInputs&,
                            const std::optional<std::string>&) {
        core::SolveResult r;
        r.outcome = qz::core::Outcome::Solved;
        for (uint64_t i = 0; i < charge; ++i)
            if (!rt::charge_work_step().ok()) {
                r.outcome = qz::core::Outcome::InternalError;
                break;
            }
        return r;
    };
    // No counter or clock is given in the seams, so the steps charged through rt::charge_work_step
    // are the ones the budget has to see and limit.
    SweepBudget b = SweepBudget::create(std::nullopt, 2, nullptr, "k", std::nullopt, std::move(seams));
    charge = 5000;
    ASSERT_TRUE(budgeted_solve(b, kInputs));
    EXPECT_EQ(b.steps, 5000u);
    // Budget 5000 x 2 x 3 / 2 = 15000, 10000 left: the share is 7500.
    charge = 9000;
    EXPECT_FALSE(budgeted_solve(b, kInputs));
    EXPECT_TRUE(b.exhausted);
    // The refused step counts as well: a share of 7500 is charged as 7501.
    EXPECT_EQ(b.steps_used, 5000u + 7501u);
    EXPECT_FALSE(rt::work_exhausted());
    EXPECT_TRUE(rt::charge_work_step().ok());  // unlimited again
}

}  // namespace
}  // namespace qz::figures::testing
