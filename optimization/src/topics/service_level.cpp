// Stock levels from a quantile of normal demand: the continuous-review
// reorder point, the periodic-review order-up-to level and Littlewood's
// protection level for two fare classes. All in floating point.
#include <string_view>

#include "runtime/normal.h"
#include "runtime/rational.h"
#include "topics/inventory.h"
#include "topics/newsvendor.h"

namespace qz::opt {

using kit::Flt;
using kit::relative_gap;
using kit::Wide;
using rt::PyResult;
using rt::Value;

using kit::rel_gap;
using kit::term_gap;

namespace {

// NormalDist().inv_cdf(x), with the runtime's message outside 0 < x < 1.
Flt inv_cdf(Flt x) { return Flt::of(rt::unwrap(rt::normal_dist_method("inv_cdf", Value::flt(x.v)))); }

// Littlewood's fractile: the probability 1 - p2/p1 that full-fare demand
// stays at or below the protection level, and the probability p2/p1 that it
// exceeds it, each from the fares as written and rounded once. (Below the
// upper tail region the complement of the rounded fractile is as good.)
struct Ratio {
    Flt below, above;
};
Ratio fare_ratio(const Value& p1, const Value& p2) {
    const Flt below = kit::excess_share(p1, p2).to_double();
    if (!inv::upper_tail(below)) return {below, Flt(1.0) - below};
    kit::charge();
    return {below, kit::wide_of(rt::Rational(kit::exact_of(p2) / kit::exact_of(p1))).to_double()};
}

Flt cdf(Flt x) { return rt::normal_cdf(x.v); }

// The service level rule shared by the two stock levels: 0.5 <= SL < 1.
void require_service_level(Flt SL, const char* message) {
    if (!(Flt(0.5) <= SL && SL < 1.0)) kit::fail_value(message);
}

}  // namespace

// ---------------------------------------------------------------------------
// Reorder point
// ---------------------------------------------------------------------------

PyResult reorder_point(std::span<const Value> args) {
    return kit::bind<4>("reorder_point", args, [](const Value& d_, const Value& L_, const Value& sigma_, const Value& SL_) {
        require_finite_inputs({d_, L_, sigma_, SL_});
        const Flt d = Flt::of(d_), L = Flt::of(L_), sigma = Flt::of(sigma_), SL = Flt::of(SL_);
        if (d < 0.0 || L <= 0.0 || sigma < 0.0)
            kit::fail_value("demand must be >= 0, lead time > 0 and the standard deviation >= 0");
        require_service_level(SL, "the service level must be at least 0.5 and below 1 (e.g. 0.95)");
        const Flt z = inv_cdf(SL);
        const Flt safety = (z * sigma) * kit::sqrt(L);
        const Flt lead_time_demand = d * L;
        const Flt rop = d * L + safety;
        kit::Outputs o;
        o.add("reorder_point", rop.v).add("safety_stock", safety.v).add("z", z.v);
        o.add("lead_time_demand", lead_time_demand.v);
        return o.dict();
    });
}

PyResult check_reorder_point(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), out(result);
    const Flt d = inv::num_at(in, "d"), L = inv::num_at(in, "L");
    const Flt sigma = inv::num_at(in, "sigma"), SL = inv::num_at(in, "SL");
    const Flt rop = inv::num_at(out, "reorder_point"), safety = inv::num_at(out, "safety_stock");
    const Flt z = inv::num_at(out, "z");
    const Flt g1 = rel_gap(rop, d * L + safety);
    const Flt g2 = kit::fabs(cdf(z) - SL);
    const Flt g3 = rel_gap(safety, (z * sigma) * kit::sqrt(L));
    return kit::fmax2(kit::fmax2(g1, g2), g3).value();
}

// ---------------------------------------------------------------------------
// Order-up-to level of a periodic review
// ---------------------------------------------------------------------------

PyResult order_up_to_level(std::span<const Value> args) {
    return kit::bind<5>("order_up_to_level", args,
                        [](const Value& d_, const Value& sigma_, const Value& R_, const Value& L_, const Value& SL_) {
        require_finite_inputs({d_, sigma_, R_, L_, SL_});
        const Flt d = Flt::of(d_), sigma = Flt::of(sigma_), R = Flt::of(R_), L = Flt::of(L_), SL = Flt::of(SL_);
        if (d < 0.0 || sigma < 0.0 || R <= 0.0 || L < 0.0)
            kit::fail_value("demand and its standard deviation must be >= 0, the review period > 0 and the lead time >= 0");
        require_service_level(SL, "the service level must be at least 0.5 and below 1");
        const Flt z = inv_cdf(SL);
        const Flt safety = (z * sigma) * kit::sqrt(R + L);
        const Flt level = d * (R + L) + safety;
        kit::Outputs o;
        o.add("order_up_to_level", level.v).add("safety_stock", safety.v).add("z", z.v);
        return o.dict();
    });
}

PyResult check_order_up_to_level(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), out(result);
    const Flt d = inv::num_at(in, "d"), sigma = inv::num_at(in, "sigma");
    const Flt R = inv::num_at(in, "R"), L = inv::num_at(in, "L"), SL = inv::num_at(in, "SL");
    const Flt level = inv::num_at(out, "order_up_to_level"), safety = inv::num_at(out, "safety_stock");
    const Flt z = inv::num_at(out, "z");
    const Flt g1 = rel_gap(level, d * (R + L) + safety);
    const Flt g2 = kit::fabs(cdf(z) - SL);
    const Flt g3 = rel_gap(safety, (z * sigma) * kit::sqrt(R + L));
    return kit::fmax2(kit::fmax2(g1, g2), g3).value();
}

// ---------------------------------------------------------------------------
// Littlewood's two-fare protection level
// ---------------------------------------------------------------------------

PyResult littlewood_protection(std::span<const Value> args) {
    return kit::bind<5>("littlewood_protection", args,
                        [](const Value& p1_, const Value& p2_, const Value& mu_, const Value& sigma_,
                           const Value& capacity_) {
        require_finite_inputs({p1_, p2_, mu_, sigma_});
        const Flt p1 = Flt::of(p1_), p2 = Flt::of(p2_), sigma = Flt::of(sigma_);
        if (!(Flt(0.0) < p2 && p2 < p1)) kit::fail_value("the discount fare must be positive and below the full fare");
        if (sigma <= 0.0) kit::fail_value("the standard deviation of full-fare demand must be > 0");
        // 1 - p2/p1 and p2/p1 from the fares as written: near-equal fares
        // keep the digits their difference was written with.
        const Ratio r = fare_ratio(p1_, p2_);
        // A discount fare tiny against the full fare rounds the ratio to 1,
        // where no quantile exists.
        if (r.below <= 0.0 || Flt(1.0) <= r.below)
            kit::fail_value("the fare ratio p2/p1 is too close to 0 or 1 to compute a protection level");
        const Flt z = inv::normal_quantile(r.below, r.above);
        const Wide y_w = kit::wide_of(mu_) + Wide(z) * kit::wide_of(sigma_);
        const Flt y = kit::output_float(y_w);
        kit::Outputs o;
        o.add("protection_level", y.v).add("z", z.v);
        if (capacity_.is_none()) return o.dict();
        require_finite_inputs({capacity_});
        const Flt capacity = Flt::of(capacity_);
        if (capacity <= 0.0) kit::fail_value("capacity must be > 0");
        // A negative protection level protects nothing; one above the
        // capacity leaves nothing to the discount class.
        o.add("booking_limit", kit::fmax2(0.0, capacity - kit::fmax2(y, 0.0)).v);
        return o.dict();
    });
}

// P(full-fare demand > y) = p2/p1 at the reported z (the smaller tail of the
// two against its probability, relatively), the protection level at that
// quantile (in quantile space, scaled so that the rounding of y and mu
// themselves does not count), and y = mu + z sigma against the size of its
// terms.
PyResult check_littlewood_protection(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), out(result);
    const Ratio r = fare_ratio(in.at("p1"), in.at("p2"));
    const Wide mu = inv::wide_at(in, "mu"), sigma = inv::wide_at(in, "sigma");
    const Wide y = inv::wide_at(out, "protection_level");
    const Flt z = inv::num_at(out, "z");
    const Flt tail = inv::tail_gap(z, r.below, r.above);
    const Flt quantile = relative_gap((y - mu) / sigma, z, {y / sigma, mu / sigma});
    const Flt g1 = kit::fmax2(tail, quantile);
    const Flt g2 = relative_gap(y, mu + Wide(z) * sigma, {mu, Wide(z) * sigma});
    return kit::fmax2(g1, g2).value();
}

}  // namespace qz::opt
