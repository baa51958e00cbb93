// Single-machine rules and Johnson's flow shop: answers, refusals, the
// shared helpers, the checks against doctored answers and brute force over
// all orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <random>

#include "sched_test_util.h"
#include "checked.h"
#include "topics/scheduling_jobs.h"

namespace qz::opt {
namespace {

using namespace schedtest;
using rt::Rational;

// Tests five sequencing capabilities: four rules for one machine (total, weighted, lateness and
// tardy-job objectives) and the two-machine flow shop. Each body takes lists of job data by
// position and returns a Dict; the tables fix its answers, output order and refusals. The helper
// functions below the bodies are called directly with 0-based job indices, whereas results number
// jobs from 1. Check functions then judge correct and altered answers, and the last test compares
// the objectives with an exhaustive search on small random instances.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One row of the answer table. The entries of keys and values correspond by position, and keys
// also states the order of the outputs.
struct AnswerCase {
    Body body;
    std::vector<Value> args;
    std::vector<std::string> keys;
    std::vector<std::vector<double>> values;  // one list per output (a number is a list of one)
};

// Lets a single number and a list share one expected type: 31 is compared as {31}.
std::vector<double> flat(const Value& v) {
    if (v.is(Kind::List)) return numbers(v);
    return {number(v)};
}

TEST(SchedulingJobs, AnswersInResultOrder) {
    const std::vector<std::string> spt = {"sequence", "total_completion_time", "mean_flow_time"};
    // For times 3, 1, 4 and weights 1, 2, 3 the ratios time/weight are 3, 0.5 and 4/3, so the
    // order is 2, 3, 1. Completions 1, 5, 8 give 2*1 + 3*5 + 1*8 = 25.
    const std::vector<std::string> wspt = {"sequence", "weighted_completion_time"};
    // For times 2, 4, 1, 3 and due dates 5, 6, 3, 9 the order is 3, 1, 2, 4 with completions 1, 3,
    // 7, 10. Jobs 2 and 4 are each one unit late, so the last output is the count 2, not a list.
    // Lateness may be negative when all jobs are early, while tardiness stops at 0.
    const std::vector<std::string> edd = {"sequence", "max_lateness", "max_tardiness", "tardy_jobs_in_sequence"};
    // For times 4, 3, 2, 5, 6 and due dates 5, 6, 8, 12, 15, adding job 2 ends at 7 > 6, so the
    // longest job so far, job 1, is dropped. Jobs 3 and 4 then end at 5 and 10, and job 5 would
    // end at 16 > 15 and is itself the longest, leaving 1 and 5 tardy.
    const std::vector<std::string> mh = {"min_tardy_jobs", "on_time_sequence", "tardy_jobs"};
    // For machine times 5, 2, 6, 7 and 3, 4, 8, 2, jobs 2 and 3 are shorter on the first machine
    // and go first by that time; jobs 1 and 4 follow by falling second time. Machine 2 finishes
    // them at 6, 16, 19 and 22.
    const std::vector<std::string> jo = {"makespan", "sequence"};
    // Times 4, 2, 6, 3 sort to jobs 2, 4, 1, 3 with completions 2, 5, 9, 15, so the total is 31
    // and the mean 7.75. Equal jobs keep their input order, as the tied rows show. The rows with
    // 0.1 need exact decimal sums: 0.1 + 0.2 has to come out as 0.3.
    const AnswerCase cases[] = {
        {spt_mean_flow_time, {floats({4, 2, 6, 3})}, spt, {{2, 4, 1, 3}, {31}, {7.75}}},
        {spt_mean_flow_time, {floats({3, 1, 3})}, spt, {{2, 1, 3}, {12}, {4}}},
        {spt_mean_flow_time, {floats({0})}, spt, {{1}, {0}, {0}}},
        {spt_mean_flow_time, {floats({0.1, 0.1})}, spt, {{1, 2}, {0.3}, {0.15}}},
        {wspt_weighted_completion, {floats({3, 1, 4}), floats({1, 2, 3})}, wspt, {{2, 3, 1}, {25}}},
        {wspt_weighted_completion, {floats({2, 1}), floats({2, 1})}, wspt, {{1, 2}, {7}}},
        {wspt_weighted_completion, {floats({0.1, 0.3}), floats({1, 3})}, wspt, {{1, 2}, {1.3}}},
        {wspt_weighted_completion, {floats({0, 5}), floats({1, 1})}, wspt, {{1, 2}, {5}}},
        {edd_max_lateness, {floats({2, 4, 1, 3}), floats({5, 6, 3, 9})}, edd, {{3, 1, 2, 4}, {1}, {1}, {2}}},
        {edd_max_lateness, {floats({1, 1}), floats({5, 5})}, edd, {{1, 2}, {-3}, {0}, {0}}},
        {edd_max_lateness, {floats({2}), floats({2})}, edd, {{1}, {0}, {0}, {0}}},
        {edd_max_lateness, {floats({1}), floats({-2})}, edd, {{1}, {3}, {3}, {1}}},
        {edd_max_lateness, {floats({0.1, 0.2}), floats({0.3, 0.3})}, edd, {{1, 2}, {0}, {0}, {0}}},
        {moore_hodgson_tardy_jobs, {floats({4, 3, 2, 5, 6}), floats({5, 6, 8, 12, 15})}, mh, {{2}, {2, 3, 4}, {1, 5}}},
        {moore_hodgson_tardy_jobs, {floats({1, 2}), floats({5, 5})}, mh, {{0}, {1, 2}, {}}},
        {moore_hodgson_tardy_jobs, {floats({3, 3}), floats({4, 4})}, mh, {{1}, {1}, {2}}},
        {moore_hodgson_tardy_jobs, {floats({5}), floats({3})}, mh, {{1}, {}, {1}}},
        {moore_hodgson_tardy_jobs, {floats({0}), floats({-1})}, mh, {{1}, {}, {1}}},
        {moore_hodgson_tardy_jobs, {floats({4, 1}), floats({4, 4})}, mh, {{1}, {2}, {1}}},
        {moore_hodgson_tardy_jobs, {floats({1, 2, 1}), floats({1, 2, 1})}, mh, {{2}, {1}, {2, 3}}},
        {moore_hodgson_tardy_jobs, {floats({0.1, 0.2}), floats({0.1, 0.3})}, mh, {{0}, {1, 2}, {}}},
        {johnson_two_machine, {floats({5, 2, 6, 7}), floats({3, 4, 8, 2})}, jo, {{22}, {2, 3, 1, 4}}},
        {johnson_two_machine, {floats({1, 2, 3}), floats({3, 2, 1})}, jo, {{7}, {1, 2, 3}}},
        {johnson_two_machine, {floats({3, 3}), floats({3, 3})}, jo, {{9}, {1, 2}}},
        {johnson_two_machine, {floats({2, 2}), floats({5, 5})}, jo, {{12}, {1, 2}}},
        {johnson_two_machine, {floats({5, 5}), floats({2, 2})}, jo, {{12}, {1, 2}}},
        {johnson_two_machine, {floats({0.1}), floats({0.2})}, jo, {{0.3}, {1}}},
    };
    for (const AnswerCase& c : cases) {
        PyResult r = c.body(c.args);
        // Fatal, because the lines below read r.value(), which a failed result does not have.
        ASSERT_TRUE(r.ok()) << r.error().debug_text();
        EXPECT_EQ(keys(r.value()), c.keys);
        for (size_t i = 0; i < c.keys.size(); ++i)
            EXPECT_EQ(flat(at(r.value(), c.keys[i].c_str())), c.values[i]) << c.keys[i];
        // Job numbers are Ints, every other number a Float.
        for (const auto& [k, v] : r.value().as_dict().items) {
            // The comparisons above convert everything to double and so cannot tell an Int from a
            // Float. In these results a List holds job numbers and a scalar is a measure or a
            // count, so the kind of the value is enough to decide; even the tardy-job counts are
            // Floats.
            const bool jobs = v.is(Kind::List);
            if (jobs)
                for (const Value& x : v.as_list().items) EXPECT_TRUE(x.is(Kind::Int));
            else
                EXPECT_TRUE(v.is(Kind::Float));
        }
    }
}

TEST(SchedulingJobs, RefusalsInValidationOrder) {
    std::vector<double> thirteen(13, 1.0);
    // Rows with two faults fix the order of validation: a negative processing time is reported
    // before a zero weight, thirteen jobs before a due-date list of the wrong length, and a
    // negative machine-1 time before a machine-2 list that is too short.
    struct Case {
        Body body;
        std::vector<Value> args;
        std::string message;
    } cases[] = {
        {spt_mean_flow_time, {floats({1, -1})}, "processing times must be >= 0"},
        {spt_mean_flow_time, {floats({})}, "give between 1 and 12 processing times"},
        {spt_mean_flow_time, {floats(thirteen)}, "give between 1 and 12 processing times"},
        {spt_mean_flow_time, {floats({1, kInf})}, "every number must be finite"},
        {spt_mean_flow_time, {floats({kNaN, 1})}, "every number must be finite"},
        {wspt_weighted_completion, {floats({1, 2}), floats({1})}, "give one positive weight per job"},
        {wspt_weighted_completion, {floats({1, 2}), floats({1, 0})}, "give one positive weight per job"},
        {wspt_weighted_completion, {floats({1, 2}), floats({1, -1})}, "give one positive weight per job"},
        {wspt_weighted_completion, {floats({1, -2}), floats({1, 0})}, "processing times must be >= 0"},
        {wspt_weighted_completion, {floats({1, 2}), floats({1, kNaN})}, "every number must be finite"},
        {edd_max_lateness, {floats({1, 2}), floats({3})}, "give one due date per job"},
        {edd_max_lateness, {floats({1, 2}), floats({3, kNaN})}, "every number must be finite"},
        {moore_hodgson_tardy_jobs, {floats({1, 2}), floats({3})}, "give one due date per job"},
        {moore_hodgson_tardy_jobs, {floats(thirteen), floats({3})}, "give between 1 and 12 processing times"},
        {moore_hodgson_tardy_jobs, {floats({1, kInf}), floats({3, 3})}, "every number must be finite"},
        {johnson_two_machine, {floats({1, 2}), floats({1})}, "give one machine-2 time >= 0 per job"},
        {johnson_two_machine, {floats({1, 2}), floats({1, -1})}, "give one machine-2 time >= 0 per job"},
        {johnson_two_machine, {floats({1, -1}), floats({1})}, "machine-1 times must be >= 0"},
        {johnson_two_machine, {floats({}), floats({})}, "give between 1 and 12 machine-1 times"},
        {johnson_two_machine, {floats(thirteen), floats(thirteen)}, "give between 1 and 12 machine-1 times"},
        {johnson_two_machine, {floats({1, kInf}), floats({1, 1})}, "every number must be finite"},
        {johnson_two_machine, {floats({1, kNaN}), floats({1, 1})}, "every number must be finite"},
        {johnson_two_machine, {floats({1, 1}), floats({kNaN, 1})}, "every number must be finite"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(c.body(c.args)), c.message);
}

TEST(SchedulingJobs, JobListAndCompletionTimes) {
    // check_job_list reports by throwing, so the lambda turns the exception into its message; an
    // empty string means the list was accepted.
    auto refused = [](std::vector<Value> xs, const char* label) -> std::string {
        try {
            check_job_list(xs, label);
            return "";
        } catch (rt::PyException& e) {
            return e.error.message;
        }
    };
    // Thirteen negative entries break both rules at once, which shows that the count is tested
    // before the sign.
    std::vector<Value> thirteen(13, fl(-1));
    EXPECT_EQ(refused({}, "processing times"), "give between 1 and 12 processing times");
    EXPECT_EQ(refused(thirteen, "machine-1 times"), "give between 1 and 12 machine-1 times");
    EXPECT_EQ(refused({fl(3), fl(-1)}, "machine-1 times"), "machine-1 times must be >= 0");
    EXPECT_EQ(refused({fl(0), fl(0)}, "processing times"), "");
    // This helper tests only count and sign, so NaN and infinity pass. The bodies refuse such
    // inputs with a message of their own.
    EXPECT_EQ(refused({fl(kNaN), fl(kInf)}, "processing times"), "");

    // The order is 0-based and each result pairs a job with the time it ends, in sequence order:
    // job 2 ends at 4, job 0 at 4 + 3 = 7 and job 1 at 7 + 1 = 8.
    const auto C = completion_times({2, 0, 1}, {fl(3), fl(1), fl(4)});
    ASSERT_EQ(C.size(), 3u);
    EXPECT_EQ(C[0], std::make_pair(int64_t{2}, Rational(4)));
    EXPECT_EQ(C[1], std::make_pair(int64_t{0}, Rational(7)));
    EXPECT_EQ(C[2], std::make_pair(int64_t{1}, Rational(8)));
    // The doubles are taken as the decimals they print as, so the sum is exactly 3/10 and not the
    // nearby binary fraction.
    const auto exact = completion_times({0, 1}, {fl(0.1), fl(0.2)});
    EXPECT_EQ(exact[1].second, Rational(3, 10));

    EXPECT_EQ(two_machine_makespan({1, 2, 0, 3}, {fl(5), fl(2), fl(6), fl(7)}, {fl(3), fl(4), fl(8), fl(2)}), Rational(22));
    // In input order machine 1 finishes at 5, 7, 13, 20 and machine 2 at 8, 12, 21, 23, one unit
    // worse than the order above.
    EXPECT_EQ(two_machine_makespan({0, 1, 2, 3}, {fl(5), fl(2), fl(6), fl(7)}, {fl(3), fl(4), fl(8), fl(2)}), Rational(23));
    EXPECT_EQ(two_machine_makespan({}, {}, {}), Rational(0));
}

TEST(SchedulingJobs, SequenceCheckWithholdsDoctoredAnswers) {
    const Value in = dict({{"p", floats({4, 2, 6, 3})}});
    // Leaves out the total completion time: the check passes without it and needs only the
    // sequence and the mean.
    auto res = [](Value seq, double mean) { return dict({{"sequence", seq}, {"mean_flow_time", fl(mean)}}); };
    EXPECT_EQ(residual(checked(check_spt_mean_flow_time, in, res(ints({2, 4, 1, 3}), 7.75))), 0.0);
    // Job numbers given as Floats are accepted as well as Ints.
    EXPECT_EQ(residual(checked(check_spt_mean_flow_time, in, res(floats({2, 4, 1, 3}), 7.75))), 0.0);
    // In turn: a longer job placed before a shorter one, a job left out, a job listed twice, and a
    // job number beyond the four jobs. Each scores 1.0 even though the reported mean is right.
    for (Value bad : {ints({2, 4, 3, 1}), ints({2, 4, 1}), ints({2, 4, 1, 1}), ints({2, 4, 1, 5})})
        EXPECT_EQ(residual(checked(check_spt_mean_flow_time, in, res(bad, 7.75))), 1.0);
    // A mean that is too large by one part in a million shows up as that relative gap, so the
    // check measures numeric errors and does not just pass or fail.
    EXPECT_NEAR(residual(checked(check_spt_mean_flow_time, in, res(ints({2, 4, 1, 3}), 7.75 * (1 + 1e-6)))), 7.75e-6 / (7.75 * (1 + 1e-6)), 1e-12);
    const Value tie = dict({{"p", floats({3, 1, 3})}});
    // Jobs 1 and 3 both take 3, so either may come first: the check accepts any order that sorts
    // the times, not only the one the body returns. The next order puts a job of length 3 before
    // the job of length 1 and fails.
    EXPECT_EQ(residual(checked(check_spt_mean_flow_time, tie, res(ints({2, 3, 1}), 4.0))), 0.0);
    EXPECT_EQ(residual(checked(check_spt_mean_flow_time, tie, res(ints({1, 2, 3}), 4.0))), 1.0);
    // A job number that round() refuses is an error of the check.
    EXPECT_FALSE(checked(check_spt_mean_flow_time, in, res(floats({kNaN, 4, 1, 3}), 7.75)).ok());

    // WSPT and EDD: the body's own answer passes, one changed output fails.
    const Value wi = dict({{"p", floats({3, 1, 4})}, {"w", floats({1, 2, 3})}});
    const Value wr = wspt_weighted_completion(std::vector<Value>{floats({3, 1, 4}), floats({1, 2, 3})}).value();
    EXPECT_EQ(residual(checked(check_wspt_weighted_completion, wi, wr)), 0.0);
    // Only a residual above 1e-9 is asked for, not an exact figure; 26 against the correct 25 is
    // far beyond it.
    EXPECT_GT(residual(checked(check_wspt_weighted_completion, wi, with(wr, "weighted_completion_time", fl(26)))), 1e-9);
    EXPECT_EQ(residual(checked(check_wspt_weighted_completion, wi, with(wr, "sequence", ints({3, 2, 1})))), 1.0);
    const Value ei = dict({{"p", floats({3, 1})}, {"d", floats({4, 4})}});
    const Value er = edd_max_lateness(std::vector<Value>{floats({3, 1}), floats({4, 4})}).value();
    EXPECT_EQ(residual(checked(check_edd_max_lateness, ei, er)), 0.0);
    // Both jobs are due at 4, so swapping them is still a valid due-date order, and the maximum
    // lateness stays at 4 - 4 = 0.
    EXPECT_EQ(residual(checked(check_edd_max_lateness, ei, with(er, "sequence", ints({2, 1})))), 0.0);
    EXPECT_GT(residual(checked(check_edd_max_lateness, ei, with(er, "max_lateness", fl(0.5)))), 1e-9);
}

TEST(SchedulingJobs, TardyJobCheck) {
    const Value in = dict({{"p", floats({4, 3, 2, 5, 6})}, {"d", floats({5, 6, 8, 12, 15})}});
    auto res = [](double n, Value on, Value late) {
        return dict({{"min_tardy_jobs", fl(n)}, {"on_time_sequence", on}, {"tardy_jobs", late}});
    };
    EXPECT_EQ(residual(checked(check_moore_hodgson_tardy_jobs, in, res(2, ints({2, 3, 4}), ints({1, 5})))), 0.0);
    // A different optimum also passes. Jobs 1, 3 and 4 end at 4, 6 and 11, within their due dates
    // 5, 8 and 12, and again two jobs are tardy.
    EXPECT_EQ(residual(checked(check_moore_hodgson_tardy_jobs, in, res(2, ints({1, 3, 4}), ints({2, 5})))), 0.0);
    // The right jobs in the wrong order: job 4 ends at 5, then job 2 ends at 8, after its due date
    // 6.
    EXPECT_EQ(residual(checked(check_moore_hodgson_tardy_jobs, in, res(2, ints({4, 2, 3}), ints({1, 5})))), 1.0);
    // Consistent and feasible, but three tardy jobs are more than the minimum of two.
    EXPECT_EQ(residual(checked(check_moore_hodgson_tardy_jobs, in, res(3, ints({3, 4}), ints({1, 5, 2})))), 1.0);
    // The reported count 2 disagrees with the three jobs listed as tardy.
    EXPECT_EQ(residual(checked(check_moore_hodgson_tardy_jobs, in, res(2, ints({3, 4}), ints({1, 5, 2})))), 1.0);
    // Job 4 stands in both lists and job 5 in neither, so the lists do not split the jobs.
    EXPECT_EQ(residual(checked(check_moore_hodgson_tardy_jobs, in, res(2, ints({2, 3, 4}), ints({1, 4})))), 1.0);

    // An incomplete result is an error: the result wrapper's guard makes it a
    // NaN residual and reports it once when QZ_DEBUG is set.
    const rt::PyResult r =
        checked(check_moore_hodgson_tardy_jobs, in, without(res(2, ints({2, 3, 4}), ints({1, 5})), "tardy_jobs"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind, rt::ErrKind::Key);
    EXPECT_TRUE(std::isnan(residual(r)));
}

TEST(SchedulingJobs, JohnsonCheck) {
    const Value in = dict({{"a", floats({3, 3})}, {"b", floats({3, 3})}});
    auto res = [](double ms, Value seq) { return dict({{"makespan", fl(ms)}, {"sequence", seq}}); };
    // The two jobs are identical, so the swapped order has the same makespan: machine 1 ends at 3
    // and 6, machine 2 at 6 and 9.
    EXPECT_EQ(residual(checked(check_johnson_two_machine, in, res(9, ints({2, 1})))), 0.0);
    EXPECT_EQ(residual(checked(check_johnson_two_machine, in, res(9, ints({1, 1})))), 1.0);
    EXPECT_GT(residual(checked(check_johnson_two_machine, in, res(10, ints({1, 2})))), 1e-9);
    // A non-optimal order whose reported makespan is its own is caught by the re-run.
    const Value w = dict({{"a", floats({5, 2, 6, 7})}, {"b", floats({3, 4, 8, 2})}});
    EXPECT_GT(residual(checked(check_johnson_two_machine, w, res(23, ints({1, 2, 3, 4})))), 1e-9);
}

// The best objective over all n! orders, against each rule's answer.
TEST(SchedulingJobs, RulesAreOptimalOverAllOrders) {
    std::mt19937 gen(20261214);
    // At most 7 jobs keeps the search to 7! = 5040 orders. Weights start at 1 because a zero
    // weight is refused, and whole numbers keep the double sums exact for the equality tests at
    // the end.
    std::uniform_int_distribution<int> len(1, 7), time(0, 9), due(0, 30), weight(1, 5);
    for (int trial = 0; trial < 150; ++trial) {
        const int n = len(gen);
        std::vector<double> p, d, w, b;
        for (int j = 0; j < n; ++j) {
            p.push_back(time(gen));
            d.push_back(due(gen));
            w.push_back(weight(gen));
            b.push_back(time(gen));
        }
        std::vector<int> perm(static_cast<size_t>(n));
        // Has to start in ascending order: next_permutation returns false on wrapping round to the
        // sorted order, so any other start would skip orders.
        std::iota(perm.begin(), perm.end(), 0);
        double best_total = 1e18, best_weighted = 1e18, best_lmax = 1e18, best_flow = 1e18;
        do {
            // lmax starts far below zero because lateness is negative when every job is early;
            // starting at 0 would hide that.
            double t = 0, total = 0, weighted = 0, lmax = -1e18, t1 = 0, t2 = 0;
            for (int j : perm) {
                t += p[static_cast<size_t>(j)];
                total += t;
                weighted += w[static_cast<size_t>(j)] * t;
                lmax = std::max(lmax, t - d[static_cast<size_t>(j)]);
                t1 += p[static_cast<size_t>(j)];
                // A job starts on machine 2 once it has left machine 1 and the previous job has
                // left machine 2. Using one order for both machines loses nothing, since a
                // two-machine flow shop has an optimal schedule of that form.
                t2 = std::max(t2, t1) + b[static_cast<size_t>(j)];
            }
            best_total = std::min(best_total, total);
            best_weighted = std::min(best_weighted, weighted);
            best_lmax = std::min(best_lmax, lmax);
            best_flow = std::min(best_flow, t2);
        } while (std::next_permutation(perm.begin(), perm.end()));
        // Largest on-time subset: in EDD order, a subset is feasible when
        // every job of it meets its due date.
        std::vector<int> edd(static_cast<size_t>(n));
        std::iota(edd.begin(), edd.end(), 0);
        // If a set of jobs can meet its due dates in some order, it does so in due-date order, so
        // one pass per subset is enough.
        std::stable_sort(edd.begin(), edd.end(), [&](int x, int y) { return d[static_cast<size_t>(x)] < d[static_cast<size_t>(y)]; });
        int most_on_time = 0;
        for (int mask = 0; mask < (1 << n); ++mask) {
            double t = 0;
            bool ok = true;
            for (int j : edd)
                if (mask & (1 << j)) {
                    // Only chosen jobs take up time; the others count as tardy and can run after
                    // them.
                    t += p[static_cast<size_t>(j)];
                    ok = ok && t <= d[static_cast<size_t>(j)];
                }
            // The empty subset is feasible, so the result is well defined even when every job has
            // to be late.
            if (ok) most_on_time = std::max(most_on_time, __builtin_popcount(static_cast<unsigned>(mask)));
        }
        const Value P = floats(p), D = floats(d), W = floats(w), B = floats(b);
        SCOPED_TRACE(trial);
        // Compares objective values and not sequences, because several orders can share the
        // optimum.
        EXPECT_EQ(number(at(spt_mean_flow_time(std::vector<Value>{P}).value(), "total_completion_time")), best_total);
        EXPECT_EQ(number(at(wspt_weighted_completion(std::vector<Value>{P, W}).value(), "weighted_completion_time")), best_weighted);
        EXPECT_EQ(number(at(edd_max_lateness(std::vector<Value>{P, D}).value(), "max_lateness")), best_lmax);
        // The search maximises jobs on time while the rule reports the tardy ones, so the two add
        // up to n.
        EXPECT_EQ(number(at(moore_hodgson_tardy_jobs(std::vector<Value>{P, D}).value(), "min_tardy_jobs")), n - most_on_time);
        EXPECT_EQ(number(at(johnson_two_machine(std::vector<Value>{P, B}).value(), "makespan")), best_flow);
    }
}

}  // namespace
}  // namespace qz::opt
