// The single-period newsvendor: the shared price rule, uniform demand and
// normal demand in floating point, discrete demand in exact fractions. Each
// order quantity comes from the critical ratio (p - c)/(p - s), whose price
// margins the float forms take from the prices as written.
#include "topics/newsvendor.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "kit/messages.h"
#include "runtime/normal.h"
#include "runtime/rational.h"
#include "topics/inventory.h"

namespace qz::opt {

using kit::Flt;
using kit::Num;
using kit::output_float;
using kit::relative_gap;
using kit::Wide;
using rt::PyResult;
using rt::Value;

namespace {

// The margins p - c and p - s of the critical ratio, each from the prices as
// written and rounded once, so that the ratio of prices a few units in the
// last written digit apart keeps the digits they were written with.
struct Prices {
    Wide p_c, p_s;
};
Prices written_prices(const Value& p, const Value& c, const Value& s) {
    return {kit::written_difference(p, c), kit::written_difference(p, s)};
}

// The salvage value a check reads: the input, or the float 0.0 when absent.
Value salvage_of(const kit::DictView& in) {
    const Value s = in.get("s");
    return s.is_none() ? Value::flt(0.0) : s;
}

}  // namespace

namespace inv {

namespace {

// NormalDist().inv_cdf(x), with the runtime's message outside 0 < x < 1.
Flt inv_cdf(Flt x) { return Flt::of(rt::unwrap(rt::normal_dist_method("inv_cdf", Value::flt(x.v)))); }

}  // namespace

bool upper_tail(Flt lower) { return Flt(0.925) < lower; }

Flt normal_quantile(Flt lower, Flt upper) { return upper_tail(lower) ? -inv_cdf(upper) : inv_cdf(lower); }

Flt tail_gap(Flt z, Flt lower, Flt upper) {
    const bool below = lower <= upper;
    const Flt tail = 0.5 * std::erfc((below ? -z.v : z.v) / std::sqrt(2.0));
    const Flt probability = below ? lower : upper;
    return kit::fabs(tail - probability) / probability;
}

}  // namespace inv

PyResult check_newsvendor_prices(const Value& p, const Value& c, const Value& s) {
    require_finite_inputs({p, c, s});
    // The chain s < c < p: the second comparison only when the first holds.
    if (!(Num::of(s) < Num::of(c) && Num::of(c) < Num::of(p)))
        kit::fail_value("the salvage value, unit cost and price must satisfy salvage < cost < price");
    return Value::none();
}

// ---------------------------------------------------------------------------
// Uniform demand on [lo, hi]
// ---------------------------------------------------------------------------

PyResult newsvendor_uniform(std::span<const Value> args) {
    return kit::bind<5>("newsvendor_uniform", args,
                        [](const Value& p_, const Value& c_, const Value& lo_, const Value& hi_, const Value& s_) {
        rt::unwrap(check_newsvendor_prices(p_, c_, s_));
        require_finite_inputs({lo_, hi_});
        if (!(Num::integer(0) <= Num::of(lo_) && Num::of(lo_) < Num::of(hi_)))
            kit::fail_value("uniform demand needs 0 <= lower < upper");
        const Wide lo = kit::wide_of(lo_);
        const Prices d = written_prices(p_, c_, s_);
        const Wide width = kit::written_difference(hi_, lo_);
        const Wide cr = d.p_c / d.p_s;
        const Wide Q = lo + cr * width;
        // (p - s) E[min(Q, demand)] - (c - s) Q, with E[min(Q, demand)] =
        // Q - cr^2 (hi - lo)/2 at Q = lo + cr (hi - lo), is (p - c) times
        // lo + cr (hi - lo)/2: positive terms, where revenue less cost would
        // cancel to the rounding of the revenue when the price is close to
        // the cost.
        const Wide profit = d.p_c * (lo + (cr * width) / 2.0);
        kit::Outputs o;
        o.add("critical_ratio", output_float(cr)).add("Q", output_float(Q));
        o.add("expected_profit", output_float(profit));
        return o.dict();
    });
}

// The share of the demand interval below Q is the critical ratio (in
// quantile space, scaled so that the rounding of Q and lo themselves does
// not count when the interval is narrow against them), and the reported
// profit is the expected profit at Q: (p - s) E[min(Q, demand)] - (c - s) Q
// written as (p - c) Q less the expected unsold stock (Q - lo)^2 / (2 (hi -
// lo)) at p - s, two terms of which the second is at most half the first,
// measured against their size. Both relative at every magnitude.
PyResult check_newsvendor_uniform(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), out(result);
    const Wide lo = inv::wide_at(in, "lo");
    const Prices d = written_prices(in.at("p"), in.at("c"), salvage_of(in));
    const Wide Q = inv::wide_at(out, "Q"), profit = inv::wide_at(out, "expected_profit");
    const Wide width = kit::written_difference(in.at("hi"), in.at("lo"));
    const Flt g1 = relative_gap((Q - lo) / width, d.p_c / d.p_s, {Q / width, lo / width});
    const Wide margin = d.p_c * Q;
    const Wide unsold = d.p_s * ((Q - lo) * ((Q - lo) / (Wide(2.0) * width)));
    const Flt g2 = relative_gap(profit, margin - unsold, {margin, unsold});
    return kit::fmax2(g1, g2).value();
}

// ---------------------------------------------------------------------------
// Discrete demand, exact
// ---------------------------------------------------------------------------

namespace {

// The expected margin on the units sold and the expected cost of the units
// left over, (p - c) E[min(Q, demand)] and (c - s) E[max(Q - demand, 0)],
// whose difference is the expected profit of ordering Q: two sums of
// nonnegative terms, so that the one cancellation (a price near the cost, or
// a tie between orders) is the last subtraction, measured against them.
struct Earned {
    Wide gain, loss;
    Wide net() const { return gain - loss; }
};

// The margins p - c and c - s as written, rounded once.
struct Margins {
    Wide p_c, c_s;
};
Margins written_margins(const Value& p, const Value& c, const Value& s) {
    return {kit::written_difference(p, c), kit::written_difference(c, s)};
}

std::vector<Wide> wide_items(const Value& xs) {
    std::vector<Wide> out;
    for (const Value& v : kit::items_of(xs)) out.push_back(kit::wide_of(v));
    return out;
}

Earned earned(const Margins& m, const std::vector<Wide>& demands, const std::vector<Wide>& probs, Wide Q) {
    Earned e{0.0, 0.0};
    for (size_t k = 0; k < demands.size() && k < probs.size(); ++k) {
        const Wide d = demands[k];
        if (d < Q) {
            e.gain = e.gain + probs[k] * (m.p_c * d);
            e.loss = e.loss + probs[k] * (m.c_s * (Q - d));
        } else {
            e.gain = e.gain + probs[k] * (m.p_c * Q);
        }
    }
    return e;
}

}  // namespace

PyResult newsvendor_discrete_profit(const Value& p_, const Value& c_, const Value& s_, const Value& demands,
                                    const Value& probs, const Value& Q_) {
    return kit::guarded([&]() -> Value {
        const Earned e = earned(written_margins(p_, c_, s_), wide_items(demands), wide_items(probs), kit::wide_of(Q_));
        return Value::flt(e.net().to_double());
    });
}

PyResult newsvendor_discrete(std::span<const Value> args) {
    return kit::bind<5>("newsvendor_discrete", args,
                        [](const Value& p_, const Value& c_, const Value& demands_v, const Value& probs_v,
                           const Value& s_) {
        rt::unwrap(check_newsvendor_prices(p_, c_, s_));
        const std::vector<Value> demands = kit::items_of(demands_v), probs = kit::items_of(probs_v);
        if (demands.size() != probs.size() || demands.empty())
            kit::fail_value("give one probability per demand value");
        std::vector<Num> written;
        bool negative = false;
        for (const Value& q : probs) {
            written.push_back(Num::of(q));
            negative = (written.back() < Num::integer(0)) || negative;
        }
        if (negative || Num::flt(1e-9) < abs(kit::py_sum(written) - Num::integer(1)))
            kit::fail_value("the probabilities must be >= 0 and sum to 1");
        bool unordered = false;
        for (size_t k = 1; k < demands.size(); ++k)
            unordered = (Num::of(demands[k]) <= Num::of(demands[k - 1])) || unordered;
        if (unordered || Num::of(demands[0]) < Num::integer(0))
            kit::fail_value("demand values must be >= 0 and increasing");

        // Probabilities scaled exactly to sum to 1.
        std::vector<Num> q;
        for (const Value& v : probs) q.push_back(Num::exact(kit::exact_of(v)));
        const Num total = kit::py_sum(q);
        for (Num& x : q) x = x / total;
        // The margins of the prices as written, exactly.
        const Num P = Num::exact(kit::exact_of(p_)), C = Num::exact(kit::exact_of(c_));
        const Num S = Num::exact(kit::exact_of(s_));
        const Num p_c = P - C, c_s = C - S;
        const Num cr = p_c / (P - S);

        // The smallest listed demand whose cumulative probability reaches the ratio.
        Num cumulative = Num::exact(rt::Rational(0));
        size_t chosen = demands.size();
        for (size_t k = 0; k < demands.size(); ++k) {
            cumulative = cumulative + q[k];
            if (cr <= cumulative) {
                chosen = k;
                break;
            }
        }
        if (chosen == demands.size()) kit::fail(rt::PyError::other("no listed demand reaches the critical ratio"));

        std::vector<Num> d;
        for (const Value& v : demands) d.push_back(Num::exact(kit::exact_of(v)));
        const Num Q = Num::exact(kit::exact_of(demands[chosen]));
        // p min(d, Q) + s max(Q - d, 0) - c Q, written with the margins:
        // (p - c) min(d, Q) - (c - s) max(Q - d, 0).
        std::vector<Num> terms;
        for (size_t k = 0; k < d.size(); ++k)
            terms.push_back(q[k] * (p_c * kit::min2(d[k], Q) - c_s * kit::max2(Q - d[k], Num::integer(0))));
        const Num profit = kit::py_sum(terms);

        // Each output rounded once; one outside the double's normal range
        // (a profit of 5e-401, say) is refused rather than shown as 0.
        kit::Outputs o;
        o.add("critical_ratio", output_float(kit::wide_of(cr.q())));
        o.add("Q", output_float(kit::wide_of(demands[chosen])));
        o.add("expected_profit", output_float(kit::wide_of(profit.q())));
        return o.dict();
    });
}

// The reported profit is the expected profit of the reported order, and no
// listed order earns more, each from the margins p - c and c - s as written
// and the probabilities scaled to sum to 1, in floats of an exponent of their
// own. The first gap is measured against the expected margin and leftover
// cost that cancel in the profit; an excess against the reported profit, or
// where that is below 1e-4 of the other order's margin and leftover cost (a
// profit near 0 between large terms), against that, so that the rounding of
// those terms does not count.
PyResult check_newsvendor_discrete(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), out(result);
    const Margins m = written_margins(in.at("p"), in.at("c"), salvage_of(in));
    const std::vector<Wide> demands = wide_items(in.at("demands"));
    if (demands.empty()) kit::fail_value(kit::msg::kEmptyMax);
    std::vector<Wide> probs = wide_items(in.at("probs"));
    Wide total = 0.0;
    for (const Wide& q : probs) total = total + q;
    for (Wide& q : probs) q = q / total;
    const Wide Q = inv::wide_at(out, "Q"), profit = inv::wide_at(out, "expected_profit");
    const Earned at_Q = earned(m, demands, probs, Q);
    const Flt g1 = relative_gap(profit, at_Q.net(), {at_Q.gain, at_Q.loss});
    Flt g2 = 0.0;
    for (const Wide& d : demands) {
        const Earned e = earned(m, demands, probs, d);
        const Wide excess = e.net() - profit;
        if (excess <= 0.0) continue;
        const Wide scale = kit::fmax2(kit::fabs(profit), Wide(1e-4) * (e.gain + e.loss));
        g2 = kit::fmax2(g2, Flt((excess / scale).to_double()));
    }
    return kit::fmax2(g1, g2).value();
}

// ---------------------------------------------------------------------------
// Normal demand
// ---------------------------------------------------------------------------

PyResult newsvendor_normal(std::span<const Value> args) {
    return kit::bind<5>("newsvendor_normal", args,
                        [](const Value& p_, const Value& c_, const Value& mu_, const Value& sigma_, const Value& s_) {
        rt::unwrap(check_newsvendor_prices(p_, c_, s_));
        require_finite_inputs({mu_, sigma_});
        if (Flt::of(sigma_) <= 0.0) kit::fail_value("the standard deviation of demand must be > 0");
        const Wide mu = kit::wide_of(mu_), sigma = kit::wide_of(sigma_);
        const Prices d = written_prices(p_, c_, s_);
        const Wide c_s = kit::written_difference(c_, s_);
        // The critical ratio and its complement (c - s)/(p - s), each rounded
        // once.
        const Flt cr = (d.p_c / d.p_s).to_double(), upper = (c_s / d.p_s).to_double();
        // Prices far apart in magnitude can round the ratio to 1, or it or
        // its complement below the normal range, where no quantile is
        // computed.
        if (cr < DBL_MIN || Flt(1.0) <= cr || upper < DBL_MIN)
            kit::fail_value("the critical ratio (p - c)/(p - s) is too close to 0 or 1 to compute an order quantity");
        const Flt z = inv::normal_quantile(cr, upper);
        const Wide Q = mu + Wide(z) * sigma;
        // Standard normal loss at z, with 1 - F(z) taken as 1 - cr (as the
        // complement where the quantile came from it).
        const Flt above = inv::upper_tail(cr) ? upper : Flt(1.0) - cr;
        const Flt loss = Flt(rt::normal_pdf(z.v)) - z * above;
        const Wide shortage = sigma * loss;
        const Wide sales = mu - shortage;
        // (p - s) E[min(Q, demand)] - (c - s) Q. At the critical fractile it
        // equals (p - c) mu - (p - s) sigma phi(z), whose terms do not hold
        // the revenue and cost that cancel when the price is near the cost;
        // that form is taken where the first loses more than ten bits.
        const Wide revenue = d.p_s * sales, cost = c_s * Q;
        Wide profit = revenue - cost;
        if (kit::fabs(profit) * 1024.0 < kit::fmax2(kit::fabs(revenue), kit::fabs(cost)))
            profit = d.p_c * mu - d.p_s * sigma * Wide(Flt(rt::normal_pdf(z.v)));
        kit::Outputs o;
        o.add("critical_ratio", cr.v).add("Q", output_float(Q)).add("expected_profit", output_float(profit));
        o.add("expected_shortage", output_float(shortage));
        return o.dict();
    });
}

// Q sits at the critical fractile: the quantile's smaller tail against the
// critical ratio or its complement, relatively, and Q against the quantile,
// measured in quantile space and scaled so that the rounding of Q and mu
// themselves does not count; the reported profit is (p - c) mu - (p - s)
// sigma phi(z), relative to those terms, and the revenue less the cost of
// the reported order, relative to those; the shortage is sigma times the
// normal loss at z.
PyResult check_newsvendor_normal(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), out(result);
    const Value s = salvage_of(in);
    const Prices d = written_prices(in.at("p"), in.at("c"), s);
    const Wide c_s = kit::written_difference(in.at("c"), s);
    const Wide mu = inv::wide_at(in, "mu"), sigma = inv::wide_at(in, "sigma");
    const Wide Q = inv::wide_at(out, "Q"), profit = inv::wide_at(out, "expected_profit");
    const Wide shortage = inv::wide_at(out, "expected_shortage");
    const Flt cr = (d.p_c / d.p_s).to_double(), upper = (c_s / d.p_s).to_double();
    const Flt z = inv::normal_quantile(cr, upper);
    const Flt fractile = inv::tail_gap(z, cr, upper);
    const Flt quantile = relative_gap((Q - mu) / sigma, z, {Q / sigma, mu / sigma});
    const Flt g1 = kit::fmax2(fractile, quantile);
    // The profit against (p - c) mu - (p - s) sigma phi(z), relative to
    // those terms, which stay small when the price is near the cost; and the
    // shortage against the standard normal loss at z.
    const Wide margin = d.p_c * mu, spread = d.p_s * sigma * Wide(Flt(rt::normal_pdf(z.v)));
    const Wide revenue = d.p_s * (mu - shortage), cost = c_s * Q;
    const Flt g2 = kit::fmax2(relative_gap(profit, margin - spread, {margin, spread}),
                              relative_gap(profit, revenue - cost, {revenue, cost}));
    const Flt above = inv::upper_tail(cr) ? upper : Flt(1.0) - cr;
    const Wide loss = Wide(Flt(rt::normal_pdf(z.v)) - z * above);
    const Flt g3 = relative_gap(shortage, sigma * loss, {sigma * Wide(Flt(rt::normal_pdf(z.v))), sigma * Wide(z * above)});
    return kit::fmax2(kit::fmax2(g1, g2), g3).value();
}

}  // namespace qz::opt
