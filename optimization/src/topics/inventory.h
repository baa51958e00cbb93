// Inventory order quantities and pricing: the economic order quantity family
// (basic, finite production rate, planned backorders, all-units discounts),
// the break-even point and the two linear-demand pricing rules. Bodies take
// the inputs in their dispatch row's order and return the answer Dict; each
// check returns the residual of its defining relations at the reported
// values.
#pragma once

#include <initializer_list>
#include <vector>

#include "procedure.h"
#include "kit/kit.h"

namespace qz::opt {

// The four order quantities compute with kit::Wide, reading their inputs with
// kit::wide_of: every output whose value lies in the double's normal range is
// answered, however far outside it the products and quotients on the way
// go; an output above the range is refused with kit::kOutOfRange, one below
// it with kit::kOutOfRangeStep (after the messages listed with each).

// eoq(D, S, H) -> {Q, total_cost, orders_per_period, cycle_time}.
// "demand, ordering cost and holding cost must all be > 0".
rt::PyResult eoq(std::span<const rt::Value> args);
rt::PyResult check_eoq(const rt::Value& inputs, const rt::Value& result);

// epq_production_lot(D, P, S, H) -> {Q, max_inventory, total_cost, runs_per_period}.
// "demand, production rate, setup and holding costs must be > 0", then
// "the production rate must exceed the demand rate". 1 - D/P is taken from
// the rates as written (kit::excess_share).
rt::PyResult epq_production_lot(std::span<const rt::Value> args);
rt::PyResult check_epq_production_lot(const rt::Value& inputs, const rt::Value& result);

// eoq_planned_shortages(D, S, H, B) -> {Q, max_backorder, max_inventory, total_cost}.
// "demand, ordering, holding and shortage costs must all be > 0".
rt::PyResult eoq_planned_shortages(std::span<const rt::Value> args);
rt::PyResult check_eoq_planned_shortages(const rt::Value& inputs, const rt::Value& result);

// eoq_quantity_discount(D, S, i_rate, breaks, prices) -> {order_quantity, total_cost, unit_price}.
// Messages in order: "demand, ordering cost and holding rate must be > 0",
// "give one price per quantity break", "the first price break must start at
// 0 or 1 unit", "quantity breaks must increase and prices must be > 0".
// A tier whose own order quantity reaches the next break (not the last tier)
// is costed at that break with the next tier's price. When the next price is
// higher, orders just below that break cost the tier's price; if that limit
// undercuts the best order (beyond a relative 1e-12) there is no best order:
// "prices must not rise with the order quantity".
rt::PyResult eoq_quantity_discount(std::span<const rt::Value> args);
rt::PyResult check_eoq_quantity_discount(const rt::Value& inputs, const rt::Value& result);

// Exact (inputs as the fractions of their shortest decimal text, each output
// converted to a float once), checked in floating point.
// break_even_point(F_, p, v) -> {quantity, revenue, contribution_margin}.
// "fixed cost must be >= 0", then "the price must exceed the variable cost
// per unit, otherwise no break-even point exists".
rt::PyResult break_even_point(std::span<const rt::Value> args);
rt::PyResult check_break_even_point(const rt::Value& inputs, const rt::Value& result);

// revenue_max_linear_demand(alpha, beta) -> {price, quantity, revenue}.
// "demand q = alpha - beta p needs alpha > 0 and beta > 0".
rt::PyResult revenue_max_linear_demand(std::span<const rt::Value> args);
rt::PyResult check_revenue_max_linear_demand(const rt::Value& inputs, const rt::Value& result);

// profit_max_linear_demand(a, b, cv, F_) -> {quantity, price, profit}.
// "the demand slope b must be > 0 (price falls as quantity rises)", then
// "the demand intercept must exceed the marginal cost, otherwise no positive
// output is profitable".
rt::PyResult profit_max_linear_demand(std::span<const rt::Value> args);
rt::PyResult check_profit_max_linear_demand(const rt::Value& inputs, const rt::Value& result);

// Small helpers shared by the inventory, pricing and newsvendor units.
namespace inv {

// The number under a key of a checked Dict (missing: Key error).
inline kit::Flt num_at(const kit::DictView& d, std::string_view key) { return kit::Flt::of(d.at(key)); }

// The number under a key of a checked Dict as kit::wide_of reads it.
inline kit::Wide wide_at(const kit::DictView& d, std::string_view key) { return kit::wide_of(d.at(key)); }

// An optional input read with get and the default 0.0.
inline kit::Flt num_get0(const kit::DictView& d, std::string_view key) {
    const rt::Value v = d.get(key);
    return v.is_none() ? kit::Flt(0.0) : kit::Flt::of(v);
}

}  // namespace inv

}  // namespace qz::opt
