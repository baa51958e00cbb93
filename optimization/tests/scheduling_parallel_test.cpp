// Identical parallel machines: answers, refusals, the check against
// doctored answers and the least makespan against every assignment.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "sched_test_util.h"
#include "checked.h"
#include "topics/scheduling_jobs.h"

namespace qz::opt {
namespace {

using namespace schedtest;

// Takes the machine count unchecked, so the refusal cases can pass 0 or 7 straight through to the
// routine.
PyResult machines(Value p, int64_t m) { return parallel_machine_makespan(std::vector<Value>{p, Value::integer(m)}); }

TEST(ParallelMachines, Answers) {
    struct Case {
        std::vector<double> p;
        int64_t m;
        double makespan;
        // Machines are numbered from 1, with one entry per job in input order. In the first row
        // machine 1 gets 7+3+2 and machine 2 gets 5+4+3, both 12.
        std::vector<double> machine;
        // In every row this is the larger of the average load and the longest job. Three unit jobs
        // on two machines give 1.5 though the makespan is 2, and a single job of 5 on three
        // machines gives 5, not 5/3.
        double lb;
    } cases[] = {
        {{7, 5, 4, 3, 3, 2}, 2, 12, {1, 2, 2, 1, 2, 1}, 12},
        {{3, 3, 2, 2, 2}, 2, 6, {1, 1, 2, 2, 2}, 6},
        {{1, 1, 1}, 2, 2, {1, 2, 1}, 1.5},
        {{7, 5, 4, 3, 3, 2}, 3, 9, {1, 2, 3, 3, 2, 1}, 8},
        {{5, 5, 4, 4, 3, 3, 3}, 3, 9, {1, 2, 1, 2, 3, 3, 3}, 9},
        {{8, 5, 4, 3, 3, 2}, 2, 13, {1, 2, 2, 1, 2, 1}, 12.5},
        {{5}, 3, 5, {1}, 5},
        {{0, 0, 0}, 2, 0, {1, 1, 1}, 0},
        {{2, 3, 4}, 1, 9, {1, 1, 1}, 9},
        {{0.1, 0.2}, 1, 0.3, {1, 1}, 0.3},
    };
    for (const Case& c : cases) {
        PyResult r = machines(floats(c.p), c.m);
        ASSERT_TRUE(r.ok()) << r.error().debug_text();
        EXPECT_EQ(keys(r.value()), (std::vector<std::string>{"makespan", "machine_of_job", "lower_bound"}));
        // Compared exactly, so the 0.1 and 0.2 row needs 0.3 itself; adding the two doubles would
        // give 0.30000000000000004.
        EXPECT_EQ(number(at(r.value(), "makespan")), c.makespan);
        // Pins one particular optimum: swapping machine labels would be just as good but fails
        // here, so a change in tie-breaking shows up in this line.
        EXPECT_EQ(numbers(at(r.value(), "machine_of_job")), c.machine);
        EXPECT_EQ(number(at(r.value(), "lower_bound")), c.lb);
        const Value in = dict({{"p", floats(c.p)}, {"m", Value::integer(c.m)}});
        EXPECT_LE(residual(checked(check_parallel_machine_makespan, in, r.value())), 1e-9);
    }
}

TEST(ParallelMachines, Refusals) {
    std::vector<double> thirteen(13, 1.0);
    EXPECT_EQ(refusal(machines(floats({1, -1}), 2)), "processing times must be >= 0");
    // Both arguments are bad here, and the message shows that the times are checked before the
    // machine count.
    EXPECT_EQ(refusal(machines(floats({1, -1}), 0)), "processing times must be >= 0");
    EXPECT_EQ(refusal(machines(floats({1, 2}), 0)), "the number of machines must be between 1 and 6");
    EXPECT_EQ(refusal(machines(floats({1, 2}), 7)), "the number of machines must be between 1 and 6");
    // Thirteen jobs is one past the limit, and the empty list below is one short of it.
    EXPECT_EQ(refusal(machines(floats(thirteen), 2)), "give between 1 and 12 processing times");
    EXPECT_EQ(refusal(machines(floats({}), 2)), "give between 1 and 12 processing times");
    EXPECT_EQ(refusal(machines(floats({1, std::numeric_limits<double>::infinity()}), 2)), "every number must be finite");
    EXPECT_EQ(refusal(machines(floats({1, std::numeric_limits<double>::quiet_NaN()}), 2)), "every number must be finite");
}

TEST(ParallelMachines, CheckWithholdsDoctoredAnswers) {
    const Value in = dict({{"p", floats({7, 5, 4, 3, 3, 2})}, {"m", Value::integer(2)}});
    const Value r = machines(floats({7, 5, 4, 3, 3, 2}), 2).value();
    EXPECT_EQ(residual(checked(check_parallel_machine_makespan, in, r)), 0.0);
    // Malformed assignments score a flat 1.0: here a machine number below 1, then a machine 3 when
    // there are only two, then five entries for six jobs.
    EXPECT_EQ(residual(checked(check_parallel_machine_makespan, in, with(r, "machine_of_job", ints({0, 2, 2, 1, 2, 1})))), 1.0);
    EXPECT_EQ(residual(checked(check_parallel_machine_makespan, in, with(r, "machine_of_job", ints({1, 2, 3, 1, 2, 1})))), 1.0);
    EXPECT_EQ(residual(checked(check_parallel_machine_makespan, in, with(r, "machine_of_job", ints({1, 2, 2, 1, 2})))), 1.0);
    // Another optimal assignment passes; a worse one, or a wrong makespan, fails.
    EXPECT_EQ(residual(checked(check_parallel_machine_makespan, in, with(r, "machine_of_job", ints({2, 1, 1, 2, 1, 2})))), 0.0);
    // The loads become 7+5+4=16 and 3+3+2=8 against a reported 12, and the expected residual
    // equals (16-12)/16.
    EXPECT_DOUBLE_EQ(residual(checked(check_parallel_machine_makespan, in, with(r, "machine_of_job", ints({1, 1, 1, 2, 2, 2})))), 0.25);
    EXPECT_GT(residual(checked(check_parallel_machine_makespan, in, with(r, "makespan", fl(11)))), 1e-9);
}

// The least makespan over all m^n assignments.
TEST(ParallelMachines, LeastOverEveryAssignment) {
    std::mt19937 gen(34);
    for (int trial = 0; trial < 150; ++trial) {
        const int n = std::uniform_int_distribution<int>(1, 7)(gen);
        const int m = std::uniform_int_distribution<int>(1, 4)(gen);
        std::vector<double> p;
        // Whole-number times keep the double sums exact, which lets the makespans be compared with
        // equality below.
        for (int j = 0; j < n; ++j) p.push_back(std::uniform_int_distribution<int>(0, 12)(gen));
        double best = 1e18;
        // Digits of a base-m counter with job 0 as the lowest; machines count from 0 here, unlike
        // in the result, but only makespans are compared.
        std::vector<int> a(static_cast<size_t>(n), 0);
        for (;;) {
            std::vector<double> loads(static_cast<size_t>(m), 0);
            for (int j = 0; j < n; ++j) loads[static_cast<size_t>(a[static_cast<size_t>(j)])] += p[static_cast<size_t>(j)];
            best = std::min(best, *std::max_element(loads.begin(), loads.end()));
            int j = 0;
            while (j < n && ++a[static_cast<size_t>(j)] == m) a[static_cast<size_t>(j++)] = 0;
            // The carry has run past the last job, so every assignment has been seen. With n=2 and
            // m=2 the order is 00, 10, 01, 11; with m=1 the loop ends after one pass.
            if (j == n) break;
        }
        const PyResult r = machines(floats(p), m);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(number(at(r.value(), "makespan")), best) << trial;
    }
}

TEST(ParallelMachines, HardInstancesWithinBudget) {
    // The two largest machine counts used here, with twelve jobs, the most the routine accepts.
    for (int64_t m : {5, 6}) {
        const Value p = floats({29, 42, 22, 44, 27, 43, 22, 37, 40, 25, 23, 0});
        const Value in = dict({{"p", p}, {"m", Value::integer(m)}});
        const uint64_t before = rt::work_steps();
        const PyResult r = machines(p, m);
        ASSERT_TRUE(r.ok());
        EXPECT_LE(residual(checked(check_parallel_machine_makespan, in, r.value())), 1e-9);
        // Read after the check has run, so the budget covers both solving and checking.
        const uint64_t steps = rt::work_steps() - before;
        EXPECT_LT(steps, 20'000'000u) << m;
        // The machine count is part of the key so that the second pass does not overwrite the
        // first one's record.
        RecordProperty("work_steps_m" + std::to_string(m), std::to_string(steps));
    }
}

}  // namespace
}  // namespace qz::opt
