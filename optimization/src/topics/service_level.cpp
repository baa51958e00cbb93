// Stock levels from a quantile of normal demand: the continuous-review
// reorder point, the periodic-review order-up-to level and Littlewood's
// protection level for two fare classes. The quantile is a double; the stock
// levels compute in floats with an exponent of their own (kit::Wide), so
// that no product on the way leaves the double range while the outputs lie
// inside it, and an output outside the double's normal range is refused.
#include <cmath>
#include <string_view>

#include "runtime/normal.h"
#include "runtime/rational.h"
#include "topics/inventory.h"
#include "topics/newsvendor.h"

namespace qz::opt {

using kit::Flt;
using kit::output_float;
using kit::relative_gap;
using kit::Wide;
using rt::PyResult;
using rt::Value;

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

// The service level rule shared by the two stock levels: 0.5 <= SL < 1.
void require_service_level(Flt SL, const char* message) {
    if (!(Flt(0.5) <= SL && SL < 1.0)) kit::fail_value(message);
}

// A service level 0.5 <= SL < 1 by its distances from 1/2 and from 1:
// SL - 1/2, which the quantile is nearly proportional to near 1/2, and
// 1 - SL, which it is taken from in the upper tail. The differences of the
// doubles are exact, but the double SL is off the written one by up to half
// a unit in its last place, 2^-54: by 11 % of 1 - SL for
// 0.9999999999999999, whose quantile is then 8.2095 for 8.2221. Within 2^-7
// of 1/2 and within 2^-11 of 1, where that offset can exceed 2^-47 and 2^-43
// of the difference, each is taken from SL as written and rounded once;
// farther off, the doubles' own differences keep within those bounds.
struct ServiceLevel {
    Flt SL, above_half, below_one;
};
ServiceLevel service_level(const Value& SL_) {
    const Flt SL = Flt::of(SL_);
    ServiceLevel s{SL, SL - 0.5, Flt(1.0) - SL};
    if (s.above_half < 0x1p-7) s.above_half = kit::written_difference(SL_, Value::flt(0.5)).to_double();
    if (s.below_one < 0x1p-11) s.below_one = kit::written_difference(Value::integer(1), SL_).to_double();
    return s;
}

// Whether the difference a of two doubles, exact, agrees with its written
// value b to the relative tolerance given.
bool agrees(Flt a, Flt b, double tolerance) { return kit::fabs(a - b) <= kit::fabs(b) * tolerance; }

// The standard normal quantile of the service level as written. Where the
// doubles' differences agree with the written ones (to 2^-42 of 1 - SL, to
// 2^-46 of SL - 1/2), the quantile of the double SL, as before: within about
// 2e-14 of the written level's. Otherwise in the upper tail region the
// quantile of the written 1 - SL; below it, where they can disagree only
// within 2^-8 of 1/2, the quantile of the double SL scaled by the ratio of
// the written SL - 1/2 to the double's: the quantile is SL - 1/2 times a
// function of it that moves by less than 1e-16 between the two.
Flt service_quantile(const ServiceLevel& s) {
    if (inv::upper_tail(s.SL)) {
        if (agrees(Flt(1.0) - s.SL, s.below_one, 0x1p-42)) return inv_cdf(s.SL);
        return inv::normal_quantile(s.SL, s.below_one);
    }
    const Flt q = s.SL - 0.5;
    if (agrees(q, s.above_half, 0x1p-46)) return inv_cdf(s.SL);
    return inv_cdf(s.SL) * (s.above_half / q);
}

// How far z is from the quantile of the service level: the standard normal
// probability between 1/2 and z against SL - 1/2 (erf keeps its digits near
// 1/2), or above z against 1 - SL in the upper half of the levels, relative
// to it.
Flt quantile_gap(Flt z, const ServiceLevel& s) {
    if (s.above_half <= 0.25) {
        const Flt between = 0.5 * std::erf(z.v / std::sqrt(2.0));
        return relative_gap(Wide(between), Wide(s.above_half));
    }
    return inv::tail_gap(z, s.SL, s.below_one);
}

}  // namespace

// ---------------------------------------------------------------------------
// Reorder point
// ---------------------------------------------------------------------------

PyResult reorder_point(std::span<const Value> args) {
    return kit::bind<4>("reorder_point", args, [](const Value& d_, const Value& L_, const Value& sigma_, const Value& SL_) {
        require_finite_inputs({d_, L_, sigma_, SL_});
        const Flt d0 = Flt::of(d_), L0 = Flt::of(L_), sigma0 = Flt::of(sigma_), SL = Flt::of(SL_);
        if (d0 < 0.0 || L0 <= 0.0 || sigma0 < 0.0)
            kit::fail_value("demand must be >= 0, lead time > 0 and the standard deviation >= 0");
        require_service_level(SL, "the service level must be at least 0.5 and below 1 (e.g. 0.95)");
        const Flt z = service_quantile(service_level(SL_));
        const Wide d = kit::wide_of(d_), L = kit::wide_of(L_), sigma = kit::wide_of(sigma_);
        const Wide safety = (Wide(z) * sigma) * kit::sqrt(L);
        const Wide lead_time_demand = d * L;
        const Wide rop = lead_time_demand + safety;
        kit::Outputs o;
        o.add("reorder_point", output_float(rop)).add("safety_stock", output_float(safety)).add("z", z.v);
        o.add("lead_time_demand", output_float(lead_time_demand));
        return o.dict();
    });
}

// The reorder point is the lead-time demand plus the reported safety stock,
// z is the quantile of the service level, and the safety stock is z sigma
// sqrt(L); each relative at every magnitude.
PyResult check_reorder_point(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), out(result);
    const Wide d = inv::wide_at(in, "d"), L = inv::wide_at(in, "L"), sigma = inv::wide_at(in, "sigma");
    const Wide rop = inv::wide_at(out, "reorder_point"), safety = inv::wide_at(out, "safety_stock");
    const Flt z = inv::num_at(out, "z");
    const Flt g1 = relative_gap(rop, d * L + safety);
    const Flt g2 = quantile_gap(z, service_level(in.at("SL")));
    const Flt g3 = relative_gap(safety, (Wide(z) * sigma) * kit::sqrt(L));
    return kit::fmax2(kit::fmax2(g1, g2), g3).value();
}

// ---------------------------------------------------------------------------
// Order-up-to level of a periodic review
// ---------------------------------------------------------------------------

PyResult order_up_to_level(std::span<const Value> args) {
    return kit::bind<5>("order_up_to_level", args,
                        [](const Value& d_, const Value& sigma_, const Value& R_, const Value& L_, const Value& SL_) {
        require_finite_inputs({d_, sigma_, R_, L_, SL_});
        const Flt d0 = Flt::of(d_), sigma0 = Flt::of(sigma_), R0 = Flt::of(R_), L0 = Flt::of(L_), SL = Flt::of(SL_);
        if (d0 < 0.0 || sigma0 < 0.0 || R0 <= 0.0 || L0 < 0.0)
            kit::fail_value("demand and its standard deviation must be >= 0, the review period > 0 and the lead time >= 0");
        require_service_level(SL, "the service level must be at least 0.5 and below 1");
        const Flt z = service_quantile(service_level(SL_));
        const Wide d = kit::wide_of(d_), sigma = kit::wide_of(sigma_);
        const Wide exposure = kit::wide_of(R_) + kit::wide_of(L_);
        const Wide safety = (Wide(z) * sigma) * kit::sqrt(exposure);
        const Wide level = d * exposure + safety;
        kit::Outputs o;
        o.add("order_up_to_level", output_float(level)).add("safety_stock", output_float(safety)).add("z", z.v);
        return o.dict();
    });
}

// As the reorder point's, over the review period and lead time R + L.
PyResult check_order_up_to_level(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), out(result);
    const Wide d = inv::wide_at(in, "d"), sigma = inv::wide_at(in, "sigma");
    const Wide exposure = inv::wide_at(in, "R") + inv::wide_at(in, "L");
    const Wide level = inv::wide_at(out, "order_up_to_level"), safety = inv::wide_at(out, "safety_stock");
    const Flt z = inv::num_at(out, "z");
    const Flt g1 = relative_gap(level, d * exposure + safety);
    const Flt g2 = quantile_gap(z, service_level(in.at("SL")));
    const Flt g3 = relative_gap(safety, (Wide(z) * sigma) * kit::sqrt(exposure));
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
