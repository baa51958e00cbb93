// Machine scheduling: the single-machine rules (SPT, WSPT, EDD,
// Moore-Hodgson), Johnson's two-machine flow shop and identical parallel
// machines, with the job-list helpers and checks they share.
//
// Jobs are 0-based indices inside and 1-based Int numbers in every result.
// Every input number enters the arithmetic exactly (0.1 is one tenth) and
// each reported number is rounded to a Float once, when the result is built.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/num.h"
#include "procedure.h"
#include "runtime/rational.h"
#include "runtime/value.h"

namespace qz::opt {

// Small conversions shared by the scheduling and dynamic-programming topic
// files: exact input numbers, job numbers in and out, and index checks.
// Every function throws rt::PyException on failure.
namespace sched {

// to_exact(v) as a Num ("every number must be finite", "expected a number").
kit::Num exact_num(const rt::Value& v);
std::vector<kit::Num> exact_nums(const std::vector<rt::Value>& xs);

// The List of job numbers (index + 1, Ints) of 0-based jobs.
rt::Value job_numbers(const std::vector<int64_t>& jobs);

// A reported job or machine number x read back as int(round(x)) - 1.
int64_t job_index(const rt::Value& number);
std::vector<int64_t> job_indices(const rt::Value& numbers);

// True when sorted(seq) is [0, 1, ..., n - 1].
bool is_permutation(std::vector<int64_t> seq, int64_t n);

// xs[j], or the Index error.
const rt::Value& item_at(const std::vector<rt::Value>& xs, int64_t j);

// max(a, b) with the runtime's `<`: b only when a < b.
rt::Value larger(const rt::Value& a, const rt::Value& b);

}  // namespace sched

// Refuses a first job list: empty or more than 12 items is Value
// "give between 1 and 12 {label}"; otherwise, with every item compared
// with 0 first, an item below 0 is Value "{label} must be >= 0". NaN and
// infinities pass. Throws rt::PyException.
void check_job_list(const std::vector<rt::Value>& xs, std::string_view label);

// The completion time of each job of `order` run back to back from time 0,
// in order of first appearance (a repeated job keeps its first place and
// takes the later time). A time that is not finite is Value "every number
// must be finite". Throws rt::PyException.
std::vector<std::pair<int64_t, rt::Rational>> completion_times(const std::vector<int64_t>& order,
                                                               const std::vector<rt::Value>& p);

// The job indices 0..n-1 ordered by increasing key, equal keys by index
// (the key (keys[j], j) of the sort).
std::vector<int64_t> order_by_key(const std::vector<kit::Num>& keys);
// The same with the key (-keys[j], j): decreasing key, equal keys by index.
std::vector<int64_t> order_by_desc_key(const std::vector<kit::Num>& keys);

// The exact ratio p[j] / w[j] of Smith's rule.
kit::Num wspt_ratio(const rt::Value& pj, const rt::Value& wj);

// The sequence check of SPT, WSPT and EDD: the reported "sequence" (job
// numbers read with int(round(x)) - 1) must be a permutation of the jobs of
// inputs[pname] (else 1.0) with keys that never decrease (else 1.0); the
// residual is then rel_gap(result[name], objective(inputs, seq)).
using JobKey = kit::Num (*)(const rt::Value& inputs, int64_t j);
using JobObjective = double (*)(const rt::Value& inputs, const std::vector<int64_t>& seq);
rt::PyResult check_job_sequence(const rt::Value& inputs, const rt::Value& result, JobKey key,
                                JobObjective objective, std::string_view name, std::string_view pname);

kit::Num spt_check_key(const rt::Value& inputs, int64_t j);
double spt_check_objective(const rt::Value& inputs, const std::vector<int64_t>& seq);
kit::Num wspt_check_key(const rt::Value& inputs, int64_t j);
double wspt_check_objective(const rt::Value& inputs, const std::vector<int64_t>& seq);
kit::Num edd_check_key(const rt::Value& inputs, int64_t j);
double edd_check_objective(const rt::Value& inputs, const std::vector<int64_t>& seq);

// The exact makespan of the two-machine flow shop run in `order`.
rt::Rational two_machine_makespan(const std::vector<int64_t>& order, const std::vector<rt::Value>& a,
                                  const std::vector<rt::Value>& b);

// Bodies (arguments as the dispatch rows give them).
rt::PyResult spt_mean_flow_time(std::span<const rt::Value> args);        // p
rt::PyResult wspt_weighted_completion(std::span<const rt::Value> args);  // p, w
rt::PyResult edd_max_lateness(std::span<const rt::Value> args);          // p, d
rt::PyResult moore_hodgson_tardy_jobs(std::span<const rt::Value> args);  // p, d
rt::PyResult johnson_two_machine(std::span<const rt::Value> args);       // a, b
rt::PyResult parallel_machine_makespan(std::span<const rt::Value> args); // p, m

// Checks.
rt::PyResult check_spt_mean_flow_time(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_wspt_weighted_completion(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_edd_max_lateness(const rt::Value& inputs, const rt::Value& result);
// Never fails: any error makes the residual NaN (and, with QZ_DEBUG set,
// writes "check error: {error}" on standard error).
rt::PyResult check_moore_hodgson_tardy_jobs(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_johnson_two_machine(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_parallel_machine_makespan(const rt::Value& inputs, const rt::Value& result);

// The state of the parallel-machine branch and bound: the incumbent
// (makespan and machine index of each job), the lower bound, the job order,
// the loads and assignment of the current path, m and the exact times.
struct MachineSearch {
    kit::Num best_makespan;
    std::vector<int64_t> best_machine;
    kit::Num lb;
    std::vector<int64_t> order;
    std::vector<kit::Num> loads;
    std::vector<int64_t> assign;
    int64_t m = 1;
    std::vector<kit::Num> p;
};

// Places the jobs from position k of the order on, depth first: returns at
// once when the incumbent equals the lower bound; at a leaf replaces the
// incumbent only by a strictly smaller makespan; else tries machines
// 0..m-1, skipping a machine whose load equals one already tried at this
// position and one where the incumbent <= load + time.
void search_machine_assignments(MachineSearch& s, size_t k);

}  // namespace qz::opt
