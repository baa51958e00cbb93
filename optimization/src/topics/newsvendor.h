// Single-period newsvendor models (uniform, discrete and normal demand) and
// the service-level stock rules on normal demand (reorder point, order-up-to
// level, Littlewood's two-fare protection level). Bodies take the inputs in
// their dispatch row's order and return the answer Dict; checks return the
// residual of the defining relations at the reported values.
#pragma once

#include "kit/flt.h"
#include "procedure.h"
#include "runtime/value.h"

namespace qz::opt {

// The price rule of the three newsvendor bodies, run first by each: the
// three prices finite ("every input must be a finite number"), then
// salvage < cost < price ("the salvage value, unit cost and price must
// satisfy salvage < cost < price"). None, or that Value error.
rt::PyResult check_newsvendor_prices(const rt::Value& p, const rt::Value& c, const rt::Value& s);

// newsvendor_uniform(p, c, lo, hi, s) -> {critical_ratio, Q, expected_profit}.
// "uniform demand needs 0 <= lower < upper".
rt::PyResult newsvendor_uniform(std::span<const rt::Value> args);
rt::PyResult check_newsvendor_uniform(const rt::Value& inputs, const rt::Value& result);

// newsvendor_discrete(p, c, demands, probs, s) -> {critical_ratio, Q, expected_profit},
// exact (the prices as written), each output rounded once; one outside the
// double's normal range is refused with kit::kOutOfRange above it and
// kit::kOutOfRangeStep below it. Messages after the price rule: "give one
// probability per demand value", "the probabilities must be >= 0 and sum to
// 1", "demand values must be >= 0 and increasing".
rt::PyResult newsvendor_discrete(std::span<const rt::Value> args);
rt::PyResult check_newsvendor_discrete(const rt::Value& inputs, const rt::Value& result);
// The expected profit of ordering Q, (p - c) E[min(Q, demand)] - (c - s)
// E[max(Q - demand, 0)] with the margins as written, in floats of an
// exponent of their own, with the probabilities as given (not scaled); a
// Float.
rt::PyResult newsvendor_discrete_profit(const rt::Value& p, const rt::Value& c, const rt::Value& s,
                                        const rt::Value& demands, const rt::Value& probs, const rt::Value& Q);

// newsvendor_normal(p, c, mu, sigma, s) -> {critical_ratio, Q, expected_profit, expected_shortage}.
// "the standard deviation of demand must be > 0"; "the critical ratio
// (p - c)/(p - s) is too close to 0 or 1 to compute an order quantity".
rt::PyResult newsvendor_normal(std::span<const rt::Value> args);
rt::PyResult check_newsvendor_normal(const rt::Value& inputs, const rt::Value& result);

// The two stock levels take z as the quantile of the service level as
// written (its differences from 1/2 and from 1 as written where the doubles'
// differ from them) and compute with kit::Wide: every output whose value
// lies in the double's normal range is answered, however far outside it the
// products on the way go; an output above the range is refused with
// kit::kOutOfRange, one below it with kit::kOutOfRangeStep (after the
// messages listed with each).

// reorder_point(d, L, sigma, SL) -> {reorder_point, safety_stock, z, lead_time_demand}.
// "demand must be >= 0, lead time > 0 and the standard deviation >= 0";
// "the service level must be at least 0.5 and below 1 (e.g. 0.95)".
rt::PyResult reorder_point(std::span<const rt::Value> args);
rt::PyResult check_reorder_point(const rt::Value& inputs, const rt::Value& result);

// order_up_to_level(d, sigma, R, L, SL) -> {order_up_to_level, safety_stock, z}.
// "demand and its standard deviation must be >= 0, the review period > 0 and
// the lead time >= 0"; "the service level must be at least 0.5 and below 1".
rt::PyResult order_up_to_level(std::span<const rt::Value> args);
rt::PyResult check_order_up_to_level(const rt::Value& inputs, const rt::Value& result);

// littlewood_protection(p1, p2, mu, sigma, capacity) -> {protection_level, z[, booking_limit]}.
// "the discount fare must be positive and below the full fare"; "the
// standard deviation of full-fare demand must be > 0"; "the fare ratio p2/p1
// is too close to 0 or 1 to compute a protection level"; the capacity (None:
// no booking limit) is validated after the computation: "capacity must be > 0".
rt::PyResult littlewood_protection(std::span<const rt::Value> args);
rt::PyResult check_littlewood_protection(const rt::Value& inputs, const rt::Value& result);

// The standard normal quantile of a probability given with its complement,
// shared by the normal newsvendor and Littlewood's rule.
namespace inv {

// Whether the quantile of `lower` lies in the upper tail region (lower above
// 0.925), where the inverse distribution computes it from 1 - lower.
bool upper_tail(kit::Flt lower);

// NormalDist().inv_cdf(lower); in the upper tail region -inv_cdf(upper), from
// the complement upper = 1 - lower as the caller took it from the inputs:
// the double next to 1 that lower is keeps fewer digits of 1 - lower than
// upper does. (The same bits as inv_cdf(lower) where upper is 1 - lower.)
// The runtime's Value error outside 0 < x < 1.
kit::Flt normal_quantile(kit::Flt lower, kit::Flt upper);

// The standard normal probability below z against lower, or above z against
// upper, whichever is smaller, relative to it (erfc keeps the digits of a
// small tail): how far z is from the quantile.
kit::Flt tail_gap(kit::Flt z, kit::Flt lower, kit::Flt upper);

}  // namespace inv

}  // namespace qz::opt
