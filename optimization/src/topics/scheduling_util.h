// Small conversions shared by the scheduling and dynamic-programming topic
// files: exact input numbers, job numbers in and out, and index checks.
// Every function throws rt::PyException on failure.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/num.h"
#include "runtime/value.h"

namespace qz::opt::sched {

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

}  // namespace qz::opt::sched
