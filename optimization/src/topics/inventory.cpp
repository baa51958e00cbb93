// The economic order quantity family in floating point: the basic order
// quantity, the production lot with a finite production rate, the order
// quantity with planned backorders and the all-units quantity discount,
// each with the check of its optimality conditions at the reported values.
#include "topics/inventory.h"

#include <limits>
#include <optional>

#include "runtime/arith.h"

namespace qz::opt {

using kit::Flt;
using rt::PyResult;
using rt::Value;

namespace inv {

Flt square(Flt x) { return Flt::of(rt::unwrap(rt::py_pow(Value::flt(x.v), Value::integer(2)))); }

}  // namespace inv

using kit::rel_gap;

// ---------------------------------------------------------------------------
// Basic order quantity
// ---------------------------------------------------------------------------

PyResult eoq(std::span<const Value> args) {
    return kit::bind<3>("eoq", args, [](const Value& D_, const Value& S_, const Value& H_) {
        require_finite_inputs({D_, S_, H_});
        const Flt D = Flt::of(D_), S = Flt::of(S_), H = Flt::of(H_);
        if (D <= 0.0 || S <= 0.0 || H <= 0.0)
            kit::fail_value("demand, ordering cost and holding cost must all be > 0");
        const Flt Q = kit::sqrt(((Flt(2.0) * D) * S) / H);
        const Flt total_cost = kit::sqrt(((Flt(2.0) * D) * S) * H);
        const Flt orders = D / Q;
        const Flt cycle = Q / D;
        kit::Outputs o;
        o.add("Q", Q.v).add("total_cost", total_cost.v).add("orders_per_period", orders.v).add("cycle_time", cycle.v);
        return o.dict();
    });
}

PyResult check_eoq(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), out(result);
    const Flt D = inv::num_at(in, "D"), S = inv::num_at(in, "S"), H = inv::num_at(in, "H");
    const Flt Q = inv::num_at(out, "Q"), tc = inv::num_at(out, "total_cost");
    const Flt n = inv::num_at(out, "orders_per_period");
    // At the optimum the ordering cost per period equals the holding cost.
    const Flt g1 = rel_gap((D * S) / Q, (H * Q) / 2.0);
    const Flt g2 = rel_gap(tc, (D * S) / Q + (H * Q) / 2.0);
    const Flt g3 = rel_gap(n * Q, D);
    return kit::fmax2(kit::fmax2(g1, g2), g3).value();
}

// ---------------------------------------------------------------------------
// Production lot with a finite production rate
// ---------------------------------------------------------------------------

PyResult epq_production_lot(std::span<const Value> args) {
    return kit::bind<4>("epq_production_lot", args,
                        [](const Value& D_, const Value& P_, const Value& S_, const Value& H_) {
        require_finite_inputs({D_, P_, S_, H_});
        const Flt D = Flt::of(D_), P = Flt::of(P_), S = Flt::of(S_), H = Flt::of(H_);
        if (kit::fmin2(kit::fmin2(kit::fmin2(D, P), S), H) <= 0.0)
            kit::fail_value("demand, production rate, setup and holding costs must be > 0");
        if (P <= D) kit::fail_value("the production rate must exceed the demand rate");
        const Flt f = Flt(1.0) - D / P;
        const Flt Q = kit::sqrt(((Flt(2.0) * D) * S) / (H * f));
        const Flt max_inventory = Q * f;
        const Flt total_cost = kit::sqrt((((Flt(2.0) * D) * S) * H) * f);
        const Flt runs = D / Q;
        kit::Outputs o;
        o.add("Q", Q.v).add("max_inventory", max_inventory.v).add("total_cost", total_cost.v);
        o.add("runs_per_period", runs.v);
        return o.dict();
    });
}

PyResult check_epq_production_lot(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), out(result);
    const Flt D = inv::num_at(in, "D"), P = inv::num_at(in, "P");
    const Flt S = inv::num_at(in, "S"), H = inv::num_at(in, "H");
    const Flt Q = inv::num_at(out, "Q"), m = inv::num_at(out, "max_inventory");
    const Flt tc = inv::num_at(out, "total_cost");
    const Flt g1 = rel_gap((D * S) / Q, ((H * Q) * (Flt(1.0) - D / P)) / 2.0);
    const Flt g2 = rel_gap(tc, (D * S) / Q + (H * m) / 2.0);
    const Flt g3 = rel_gap(m, Q * (Flt(1.0) - D / P));
    return kit::fmax2(kit::fmax2(g1, g2), g3).value();
}

// ---------------------------------------------------------------------------
// Order quantity with planned backorders
// ---------------------------------------------------------------------------

PyResult eoq_planned_shortages(std::span<const Value> args) {
    return kit::bind<4>("eoq_planned_shortages", args,
                        [](const Value& D_, const Value& S_, const Value& H_, const Value& B_) {
        require_finite_inputs({D_, S_, H_, B_});
        const Flt D = Flt::of(D_), S = Flt::of(S_), H = Flt::of(H_), B = Flt::of(B_);
        if (kit::fmin2(kit::fmin2(kit::fmin2(D, S), H), B) <= 0.0)
            kit::fail_value("demand, ordering, holding and shortage costs must all be > 0");
        const Flt Q = kit::sqrt(((((Flt(2.0) * D) * S) / H) * (H + B)) / B);
        const Flt s = (Q * H) / (H + B);
        // Q - s magnifies the rounding of s by H / B: while H <= B it stays
        // within an ulp or so, above that Q B / (H + B) is taken instead, as
        // when H is many orders of magnitude above B, s agrees with Q in
        // every digit and the difference keeps none.
        const Flt max_inventory = H <= B ? Q - s : (Q * B) / (H + B);
        const Flt total_cost = kit::sqrt(((((Flt(2.0) * D) * S) * H) * B) / (H + B));
        kit::Outputs o;
        o.add("Q", Q.v).add("max_backorder", s.v).add("max_inventory", max_inventory.v);
        o.add("total_cost", total_cost.v);
        return o.dict();
    });
}

// The cost D S/Q + H (Q-s)^2/(2Q) + B s^2/(2Q) at the reported point, and its
// two partial derivatives, which vanish at the optimum.
PyResult check_eoq_planned_shortages(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), out(result);
    const Flt D = inv::num_at(in, "D"), S = inv::num_at(in, "S");
    const Flt H = inv::num_at(in, "H"), B = inv::num_at(in, "B");
    const Flt Q = inv::num_at(out, "Q"), s = inv::num_at(out, "max_backorder");
    // The reported Q - s, which stays accurate where the difference of Q and
    // s cancels; it must add up with s to Q.
    const Flt m = inv::num_at(out, "max_inventory");
    const Flt C = ((D * S) / Q + ((H * m) * m) / (Flt(2.0) * Q)) + ((B * s) * s) / (Flt(2.0) * Q);
    const Flt Gs = ((-H) * m + B * s) / Q;
    const Flt GQ = (((-D) * S) / inv::square(Q) + ((H * m) * (Q + s)) / ((Flt(2.0) * Q) * Q)) -
                   ((B * s) * s) / ((Flt(2.0) * Q) * Q);
    const Flt r1 = rel_gap(inv::num_at(out, "total_cost"), C);
    const Flt r2 = kit::fabs(Gs) / kit::fmax2(1.0, H + B);
    const Flt r3 = (kit::fabs(GQ) * Q) / kit::fmax2(1.0, C);
    const Flt r4 = rel_gap(m + s, Q);
    return kit::fmax2(kit::fmax2(kit::fmax2(r1, r2), r3), r4).value();
}

// ---------------------------------------------------------------------------
// All-units quantity discounts
// ---------------------------------------------------------------------------

namespace {

// Purchase, ordering and holding cost per period at the order size Q and
// the unit price p.
Flt discount_cost(Flt D, Flt S, Flt i, Flt p, Flt Q) { return (D * p + (D * S) / Q) + ((i * p) * Q) / 2.0; }

struct Tier {
    Flt cost, Q;
    Value price;
};

}  // namespace

PyResult eoq_quantity_discount(std::span<const Value> args) {
    return kit::bind<5>("eoq_quantity_discount", args,
                        [](const Value& D_, const Value& S_, const Value& i_, const Value& breaks_v,
                           const Value& prices_v) {
        require_finite_inputs({D_, S_, i_});
        const Flt D = Flt::of(D_), S = Flt::of(S_), i = Flt::of(i_);
        if (kit::fmin2(kit::fmin2(D, S), i) <= 0.0)
            kit::fail_value("demand, ordering cost and holding rate must be > 0");
        const std::vector<Value> price_items = kit::items_of(prices_v);
        const std::vector<Value> break_items = kit::items_of(breaks_v);
        if (break_items.size() != price_items.size() || break_items.empty())
            kit::fail_value("give one price per quantity break");
        std::vector<Flt> breaks, prices;
        for (const Value& b : break_items) breaks.push_back(Flt::of(b));
        for (const Value& p : price_items) prices.push_back(Flt::of(p));
        if (!(breaks[0] == 0.0 || breaks[0] == 1.0)) kit::fail_value("the first price break must start at 0 or 1 unit");
        bool bad = false;
        for (size_t k = 1; k < breaks.size(); ++k) bad = (breaks[k] <= breaks[k - 1]) || bad;
        if (!bad)
            for (const Flt& p : prices) bad = (p <= 0.0) || bad;
        if (bad) kit::fail_value("quantity breaks must increase and prices must be > 0");

        const size_t n = breaks.size();
        std::optional<Tier> best;
        // The least cost of a tier whose order quantity passes the next break
        // while the next price is higher: approached just below that break at
        // the tier's own price, never reached by any order size.
        std::optional<Flt> unreached;
        for (size_t k = 0; k < n; ++k) {
            const Flt upper = k + 1 < n ? breaks[k + 1] : Flt(std::numeric_limits<double>::infinity());
            const Flt q = kit::sqrt(((Flt(2.0) * D) * S) / (i * prices[k]));
            Flt Q;
            size_t at = k;
            // The last tier has no next break: an order quantity that
            // overflows to infinity stays its own (and is refused as out of
            // range), never compared with the infinite bound.
            if (k + 1 < n && upper <= q) {
                // The tier's own order quantity reaches the next break, where
                // the next tier's price applies: its best order is that break.
                if (prices[k] < prices[k + 1]) {
                    const Flt limit = discount_cost(D, S, i, prices[k], upper);
                    if (!unreached || limit < *unreached) unreached = limit;
                }
                Q = breaks[k + 1];
                at = k + 1;
            } else {
                Q = kit::fmax2(kit::fmax2(q, breaks[k]), 1e-300);
            }
            const Flt cost = discount_cost(D, S, i, prices[at], Q);
            // A later tier must be cheaper by more than a relative 1e-12:
            // ties stay with the lower quantity.
            if (!best || cost < best->cost - Flt(1e-12) * cost) best = Tier{cost, Q, price_items[at]};
        }
        if (!best) kit::fail(rt::PyError::type("'NoneType' object is not subscriptable"));
        // Orders just below a break where the price rises would beat every
        // order size that has a least cost: there is no best order.
        if (unreached && *unreached < best->cost - Flt(1e-12) * best->cost)
            kit::fail_value("prices must not rise with the order quantity");
        kit::Outputs o;
        o.add("order_quantity", best->Q.v).add("total_cost", best->cost.v).add("unit_price", Value::flt(Flt::of(best->price).v));
        return o.dict();
    });
}

// The reported cost at the reported quantity and price, and no tier's
// candidate (its order quantity raised to its minimum, or the next break at
// the next price when it reaches that break) cheaper than the report; nor
// the least cost of a tier over its range closed at the next break (beyond
// a relative 1e-12, the procedure's tie margin).
PyResult check_eoq_quantity_discount(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), out(result);
    const Flt D = inv::num_at(in, "D"), S = inv::num_at(in, "S"), i = inv::num_at(in, "i_rate");
    std::vector<Flt> breaks, prices;
    for (const Value& b : kit::items_of(in.at("breaks"))) breaks.push_back(Flt::of(b));
    for (const Value& p : kit::items_of(in.at("prices"))) prices.push_back(Flt::of(p));
    const Flt Q = inv::num_at(out, "order_quantity"), p = inv::num_at(out, "unit_price");
    const Flt tc = inv::num_at(out, "total_cost");
    size_t k = 0;
    while (k < prices.size() && !(prices[k] == p)) ++k;
    if (k == prices.size()) return Value::flt(1.0);
    if (k >= breaks.size()) kit::fail(rt::PyError::index());
    if (Q < breaks[k] - 1e-9) return Value::flt(1.0);
    Flt r = rel_gap(tc, discount_cost(D, S, i, p, Q));
    for (size_t j = 0; j < breaks.size(); ++j) {
        const Flt b = breaks[j];
        if (j >= prices.size()) kit::fail(rt::PyError::index());
        Flt pj = prices[j];
        Flt q = kit::fmax2(kit::fmax2(kit::sqrt(((Flt(2.0) * D) * S) / (i * pj)), b), 1e-300);
        size_t next = 0;
        while (next < breaks.size() && !(breaks[next] > b)) ++next;
        if (next < breaks.size() && breaks[next] <= q) {
            q = breaks[next];
            size_t at = 0;
            while (!(breaks[at] == q)) ++at;
            if (at >= prices.size()) kit::fail(rt::PyError::index());
            pj = prices[at];
        }
        const Flt c = discount_cost(D, S, i, pj, q);
        r = kit::fmax2(r, kit::fmax2(0.0, tc - c) / tc);
        // The tier's own least cost over its range closed at the next break
        // (its price held up to that break): no order in the tier costs
        // less, so the report must not cost more.
        if (next < breaks.size()) {
            const Flt own = kit::fmin2(
                kit::fmax2(kit::fmax2(kit::sqrt(((Flt(2.0) * D) * S) / (i * prices[j])), b), 1e-300), breaks[next]);
            const Flt c_own = discount_cost(D, S, i, prices[j], own);
            r = kit::fmax2(r, kit::fmax2(0.0, tc - c_own) / tc - Flt(1e-12));
        }
    }
    return r.value();
}

}  // namespace qz::opt
