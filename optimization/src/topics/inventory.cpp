// The economic order quantity family: the basic order quantity, the
// production lot with a finite production rate, the order quantity with
// planned backorders and the all-units quantity discount, each with the
// check of its optimality conditions at the reported values. Bodies and
// checks compute in floats with an exponent of their own (kit::Wide), so
// that no product or quotient on the way leaves the double range while the
// outputs lie inside it; an output outside it is refused. Checks compare
// relatively at every magnitude.
#include "topics/inventory.h"

#include <optional>

namespace qz::opt {

using kit::Flt;
using kit::output_float;
using kit::relative_gap;
using kit::Wide;
using rt::PyResult;
using rt::Value;

// ---------------------------------------------------------------------------
// Basic order quantity
// ---------------------------------------------------------------------------

PyResult eoq(std::span<const Value> args) {
    return kit::bind<3>("eoq", args, [](const Value& D_, const Value& S_, const Value& H_) {
        require_finite_inputs({D_, S_, H_});
        const Flt D0 = Flt::of(D_), S0 = Flt::of(S_), H0 = Flt::of(H_);
        if (D0 <= 0.0 || S0 <= 0.0 || H0 <= 0.0)
            kit::fail_value("demand, ordering cost and holding cost must all be > 0");
        const Wide D = kit::wide_of(D_), S = kit::wide_of(S_), H = kit::wide_of(H_);
        const Wide Q = kit::sqrt(((Wide(2.0) * D) * S) / H);
        const Wide total_cost = kit::sqrt(((Wide(2.0) * D) * S) * H);
        const Wide orders = D / Q;
        const Wide cycle = Q / D;
        kit::Outputs o;
        o.add("Q", output_float(Q)).add("total_cost", output_float(total_cost));
        o.add("orders_per_period", output_float(orders)).add("cycle_time", output_float(cycle));
        return o.dict();
    });
}

PyResult check_eoq(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), out(result);
    const Wide D = inv::wide_at(in, "D"), S = inv::wide_at(in, "S"), H = inv::wide_at(in, "H");
    const Wide Q = inv::wide_at(out, "Q"), tc = inv::wide_at(out, "total_cost");
    const Wide n = inv::wide_at(out, "orders_per_period");
    // At the optimum the ordering cost per period equals the holding cost.
    const Flt g1 = relative_gap((D * S) / Q, (H * Q) / 2.0);
    const Flt g2 = relative_gap(tc, (D * S) / Q + (H * Q) / 2.0);
    const Flt g3 = relative_gap(n * Q, D);
    return kit::fmax2(kit::fmax2(g1, g2), g3).value();
}

// ---------------------------------------------------------------------------
// Production lot with a finite production rate
// ---------------------------------------------------------------------------

PyResult epq_production_lot(std::span<const Value> args) {
    return kit::bind<4>("epq_production_lot", args,
                        [](const Value& D_, const Value& P_, const Value& S_, const Value& H_) {
        require_finite_inputs({D_, P_, S_, H_});
        const Flt D0 = Flt::of(D_), P0 = Flt::of(P_), S0 = Flt::of(S_), H0 = Flt::of(H_);
        if (kit::fmin2(kit::fmin2(kit::fmin2(D0, P0), S0), H0) <= 0.0)
            kit::fail_value("demand, production rate, setup and holding costs must be > 0");
        if (P0 <= D0) kit::fail_value("the production rate must exceed the demand rate");
        // 1 - D/P from the rates as written: near-equal rates keep the digits
        // their difference was written with.
        const Wide f = kit::excess_share(P_, D_);
        const Wide D = kit::wide_of(D_), S = kit::wide_of(S_), H = kit::wide_of(H_);
        const Wide Q = kit::sqrt(((Wide(2.0) * D) * S) / (H * f));
        const Wide max_inventory = Q * f;
        const Wide total_cost = kit::sqrt((((Wide(2.0) * D) * S) * H) * f);
        const Wide runs = D / Q;
        kit::Outputs o;
        o.add("Q", output_float(Q)).add("max_inventory", output_float(max_inventory));
        o.add("total_cost", output_float(total_cost)).add("runs_per_period", output_float(runs));
        return o.dict();
    });
}

PyResult check_epq_production_lot(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), out(result);
    const Wide D = inv::wide_at(in, "D"), S = inv::wide_at(in, "S"), H = inv::wide_at(in, "H");
    const Wide f = kit::excess_share(in.at("P"), in.at("D"));
    const Wide Q = inv::wide_at(out, "Q"), m = inv::wide_at(out, "max_inventory");
    const Wide tc = inv::wide_at(out, "total_cost");
    const Flt g1 = relative_gap((D * S) / Q, ((H * Q) * f) / 2.0);
    const Flt g2 = relative_gap(tc, (D * S) / Q + (H * m) / 2.0);
    const Flt g3 = relative_gap(m, Q * f);
    return kit::fmax2(kit::fmax2(g1, g2), g3).value();
}

// ---------------------------------------------------------------------------
// Order quantity with planned backorders
// ---------------------------------------------------------------------------

PyResult eoq_planned_shortages(std::span<const Value> args) {
    return kit::bind<4>("eoq_planned_shortages", args,
                        [](const Value& D_, const Value& S_, const Value& H_, const Value& B_) {
        require_finite_inputs({D_, S_, H_, B_});
        const Flt D0 = Flt::of(D_), S0 = Flt::of(S_), H0 = Flt::of(H_), B0 = Flt::of(B_);
        if (kit::fmin2(kit::fmin2(kit::fmin2(D0, S0), H0), B0) <= 0.0)
            kit::fail_value("demand, ordering, holding and shortage costs must all be > 0");
        const Wide D = kit::wide_of(D_), S = kit::wide_of(S_), H = kit::wide_of(H_), B = kit::wide_of(B_);
        const Wide Q = kit::sqrt(((((Wide(2.0) * D) * S) / H) * (H + B)) / B);
        const Wide s = (Q * H) / (H + B);
        // Q - s magnifies the rounding of s by H / B: while H <= B it stays
        // within an ulp or so, above that Q B / (H + B) is taken instead, as
        // when H is many orders of magnitude above B, s agrees with Q in
        // every digit and the difference keeps none.
        const Wide max_inventory = H <= B ? Q - s : (Q * B) / (H + B);
        const Wide total_cost = kit::sqrt(((((Wide(2.0) * D) * S) * H) * B) / (H + B));
        kit::Outputs o;
        o.add("Q", output_float(Q)).add("max_backorder", output_float(s));
        o.add("max_inventory", output_float(max_inventory)).add("total_cost", output_float(total_cost));
        return o.dict();
    });
}

// The cost D S/Q + H (Q-s)^2/(2Q) + B s^2/(2Q) at the reported point, and the
// conditions where its two partial derivatives vanish, each as the balance
// of two positive sides compared relatively: by s, H (Q - s) = B s; by Q,
// H (Q - s)(Q + s) = 2 D S + B s^2.
PyResult check_eoq_planned_shortages(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), out(result);
    const Wide D = inv::wide_at(in, "D"), S = inv::wide_at(in, "S");
    const Wide H = inv::wide_at(in, "H"), B = inv::wide_at(in, "B");
    const Wide Q = inv::wide_at(out, "Q"), s = inv::wide_at(out, "max_backorder");
    // The reported Q - s, which stays accurate where the difference of Q and
    // s cancels; it must add up with s to Q.
    const Wide m = inv::wide_at(out, "max_inventory");
    const Wide C = ((D * S) / Q + ((H * m) * m) / (Wide(2.0) * Q)) + ((B * s) * s) / (Wide(2.0) * Q);
    const Flt r1 = relative_gap(inv::wide_at(out, "total_cost"), C);
    const Flt r2 = relative_gap(H * m, B * s);
    const Flt r3 = relative_gap((H * m) * (Q + s), (Wide(2.0) * D) * S + (B * s) * s);
    const Flt r4 = relative_gap(m + s, Q);
    return kit::fmax2(kit::fmax2(kit::fmax2(r1, r2), r3), r4).value();
}

// ---------------------------------------------------------------------------
// All-units quantity discounts
// ---------------------------------------------------------------------------

namespace {

// Purchase, ordering and holding cost per period at the order size Q and
// the unit price p.
Wide discount_cost(Wide D, Wide S, Wide i, Wide p, Wide Q) { return (D * p + (D * S) / Q) + ((i * p) * Q) / 2.0; }

// A tier's own order quantity at the unit price p.
Wide tier_quantity(Wide D, Wide S, Wide i, Wide p) { return kit::sqrt(((Wide(2.0) * D) * S) / (i * p)); }

// How far the reported cost tc exceeds the cost c, relative to tc; 0 when
// it does not.
Flt excess(Wide tc, Wide c) { return c < tc ? Flt(((tc - c) / tc).to_double()) : Flt(0.0); }

// The items of a list input as kit::wide_of reads them.
std::vector<Wide> wide_items(const std::vector<Value>& items) {
    std::vector<Wide> out;
    out.reserve(items.size());
    for (const Value& v : items) out.push_back(kit::wide_of(v));
    return out;
}

struct Tier {
    Wide cost, Q;
    Value price;
};

}  // namespace

PyResult eoq_quantity_discount(std::span<const Value> args) {
    return kit::bind<5>("eoq_quantity_discount", args,
                        [](const Value& D_, const Value& S_, const Value& i_, const Value& breaks_v,
                           const Value& prices_v) {
        require_finite_inputs({D_, S_, i_});
        const Flt D0 = Flt::of(D_), S0 = Flt::of(S_), i0 = Flt::of(i_);
        if (kit::fmin2(kit::fmin2(D0, S0), i0) <= 0.0)
            kit::fail_value("demand, ordering cost and holding rate must be > 0");
        const std::vector<Value> price_items = kit::items_of(prices_v);
        const std::vector<Value> break_items = kit::items_of(breaks_v);
        if (break_items.size() != price_items.size() || break_items.empty())
            kit::fail_value("give one price per quantity break");
        const std::vector<Wide> breaks = wide_items(break_items), prices = wide_items(price_items);
        if (!(breaks[0] == 0.0 || breaks[0] == 1.0)) kit::fail_value("the first price break must start at 0 or 1 unit");
        bool bad = false;
        for (size_t k = 1; k < breaks.size(); ++k) bad = (breaks[k] <= breaks[k - 1]) || bad;
        if (!bad)
            for (const Wide& p : prices) bad = (p <= 0.0) || bad;
        if (bad) kit::fail_value("quantity breaks must increase and prices must be > 0");

        const Wide D = kit::wide_of(D_), S = kit::wide_of(S_), i = kit::wide_of(i_);
        const size_t n = breaks.size();
        std::optional<Tier> best;
        // The least cost of a tier whose order quantity passes the next break
        // while the next price is higher: approached just below that break at
        // the tier's own price, never reached by any order size.
        std::optional<Wide> unreached;
        for (size_t k = 0; k < n; ++k) {
            const Wide q = tier_quantity(D, S, i, prices[k]);
            Wide Q;
            size_t at = k;
            // The last tier has no next break: its order quantity stays its
            // own.
            if (k + 1 < n && breaks[k + 1] <= q) {
                // The tier's own order quantity reaches the next break, where
                // the next tier's price applies: its best order is that break.
                if (prices[k] < prices[k + 1]) {
                    const Wide limit = discount_cost(D, S, i, prices[k], breaks[k + 1]);
                    if (!unreached || limit < *unreached) unreached = limit;
                }
                Q = breaks[k + 1];
                at = k + 1;
            } else {
                // Positive inputs give a positive q, which no floor needs to
                // keep away from 0.
                Q = kit::fmax2(q, breaks[k]);
            }
            const Wide cost = discount_cost(D, S, i, prices[at], Q);
            // A later tier must be cheaper by more than a relative 1e-12:
            // ties stay with the lower quantity.
            if (!best || cost < best->cost - Wide(1e-12) * cost) best = Tier{cost, Q, price_items[at]};
        }
        if (!best) kit::fail(rt::PyError::type("'NoneType' object is not subscriptable"));
        // Orders just below a break where the price rises would beat every
        // order size that has a least cost: there is no best order.
        if (unreached && *unreached < best->cost - Wide(1e-12) * best->cost)
            kit::fail_value("prices must not rise with the order quantity");
        kit::Outputs o;
        o.add("order_quantity", output_float(best->Q)).add("total_cost", output_float(best->cost));
        o.add("unit_price", Value::flt(Flt::of(best->price).v));
        return o.dict();
    });
}

// The reported cost at the reported quantity and price, and no tier's
// candidate (its order quantity raised to its minimum, or the next break at
// the next price when it reaches that break) cheaper than the report; nor
// the least cost of a tier over its range closed at the next break (beyond
// a relative 1e-12, the procedure's tie margin). Every gap is relative.
PyResult check_eoq_quantity_discount(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), out(result);
    const Wide D = inv::wide_at(in, "D"), S = inv::wide_at(in, "S"), i = inv::wide_at(in, "i_rate");
    const std::vector<Value> break_items = kit::items_of(in.at("breaks")), price_items = kit::items_of(in.at("prices"));
    const std::vector<Wide> breaks = wide_items(break_items), prices = wide_items(price_items);
    const Wide Q = inv::wide_at(out, "order_quantity");
    const Flt p = inv::num_at(out, "unit_price");
    const Wide tc = inv::wide_at(out, "total_cost");
    size_t k = 0;
    // The reported price is the float of a listed one.
    while (k < prices.size() && !(Flt::of(price_items[k]) == p)) ++k;
    if (k == prices.size()) return Value::flt(1.0);
    if (k >= breaks.size()) kit::fail(rt::PyError::index());
    const Wide floor = breaks[k];
    if (Q < floor - Wide(1e-9) * floor) return Value::flt(1.0);
    Flt r = relative_gap(tc, discount_cost(D, S, i, prices[k], Q));
    for (size_t j = 0; j < breaks.size(); ++j) {
        const Wide b = breaks[j];
        if (j >= prices.size()) kit::fail(rt::PyError::index());
        size_t priced = j;
        const Wide own = kit::fmax2(tier_quantity(D, S, i, prices[j]), b);
        Wide q = own;
        size_t next = 0;
        while (next < breaks.size() && !(breaks[next] > b)) ++next;
        if (next < breaks.size() && breaks[next] <= q) {
            q = breaks[next];
            size_t at = 0;
            while (!(breaks[at] == breaks[next])) ++at;
            if (at >= prices.size()) kit::fail(rt::PyError::index());
            priced = at;
        }
        const Wide c = discount_cost(D, S, i, prices[priced], q);
        r = kit::fmax2(r, excess(tc, c));
        // The tier's own least cost over its range closed at the next break
        // (its price held up to that break): no order in the tier costs
        // less, so the report must not cost more.
        if (next < breaks.size()) {
            const Wide closed = own < breaks[next] ? own : breaks[next];
            const Wide c_own = discount_cost(D, S, i, prices[j], closed);
            r = kit::fmax2(r, excess(tc, c_own) - Flt(1e-12));
        }
    }
    return r.value();
}

}  // namespace qz::opt
