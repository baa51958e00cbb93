// Queueing: steady-state measures of the classic queueing models (Erlang B,
// M/M/c, M/M/1, M/M/c/K, the machine-repair queue, M/G/1), the staffing
// search for a service target, and the checks that certify each answer.
//
// Every body computes in floating point and refuses bad input with a Value
// error in the capability's own words:
//   erlang_b(A, c)                        "every input must be a finite number",
//                                         "the offered traffic must be > 0",
//                                         "the number of servers must be between 1 and 5000"
//   mmc_queue(lam, mu, c)                 "every input must be a finite number",
//                                         "the arrival and service rates must be > 0",
//                                         "the number of servers must be between 1 and 500",
//                                         "the queue is unstable: lambda must be below c * mu",
//                                         "the arrival rate is too small compared with the
//                                          service rate (lam / mu rounds to 0)"
//   mmc_staffing(lam, mu, target, criterion)
//                                         "every input must be a finite number",
//                                         "rates and the target must be > 0",
//                                         "a target probability of waiting must be below 1",
//                                         "offered load too large (at most 400)",
//                                         then whatever mmc_queue raises for a candidate
//   mm1_queue(lam, mu)                    "every input must be a finite number",
//                                         "the arrival and service rates must be > 0",
//                                         "the queue is unstable: the arrival rate must be below
//                                          the service rate"
//   mmck_finite_queue(lam, mu, c, K)      "every input must be a finite number",
//                                         "the arrival and service rates must be > 0",
//                                         "need 1 <= servers <= system capacity <= 2000",
//                                         "the arrival rate is too small compared with the
//                                          service rate (lam / mu rounds to 0)",
//                                         "the arrival rate is too large compared with the
//                                          service rate (almost every arrival is blocked and
//                                          the throughput rounds to 0)"
//   machine_repair_queue(N, lam, mu, c)   "every input must be a finite number",
//                                         "the failure and repair rates must be > 0",
//                                         "need 1 <= repairers <= machines <= 1000",
//                                         "the failure rate is too small compared with the
//                                          repair rate (lam / mu rounds to 0)",
//                                         "the failure rate is too large compared with the
//                                          repair rate (almost every machine is down and the
//                                          number working rounds to 0)"
//   mg1_pollaczek_khinchine(lam, ES, sd)  "every input must be a finite number",
//                                         "the arrival rate and mean service time must be > 0
//                                          and the standard deviation >= 0",
//                                         "the queue is unstable: lambda times the mean service
//                                          time must be below 1"
#pragma once

#include <cstdint>
#include <span>

#include "procedure.h"

namespace qz::opt {

// The Erlang B blocking probability of c servers offered A erlangs, by the
// recursion B = A B / (k + A B) for k = 1..c from B = 1.0 (no power or
// factorial is formed). Validates nothing; c below 1 gives 1.0.
double erlang_b_recursion(double A, int64_t c);

// Bodies.
rt::PyResult erlang_b(std::span<const rt::Value> args);
rt::PyResult mmc_queue(std::span<const rt::Value> args);
rt::PyResult mmc_staffing(std::span<const rt::Value> args);
rt::PyResult mm1_queue(std::span<const rt::Value> args);
rt::PyResult mmck_finite_queue(std::span<const rt::Value> args);
rt::PyResult machine_repair_queue(std::span<const rt::Value> args);
rt::PyResult mg1_pollaczek_khinchine(std::span<const rt::Value> args);

// Checks: the largest measure of disagreement between the reported values
// and values recomputed from the inputs (1.0 when the answer cannot be
// re-evaluated as reported). A gap between a difference of large reported
// numbers and its reference is measured against the size of those numbers,
// whose rounding the difference keeps. The boundary refuses a result with a
// number that is not finite before any check runs.
rt::PyResult check_erlang_b(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_mmc_queue(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_mmc_staffing(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_mm1_queue(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_mmck_finite_queue(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_machine_repair_queue(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_mg1_pollaczek_khinchine(const rt::Value& inputs, const rt::Value& result);

}  // namespace qz::opt
