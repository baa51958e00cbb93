#include "topics/calculus_polynomial.h"

#include <cmath>
#include <utility>

#include "kit/kit.h"
#include "topics/calculus_common.h"

namespace qz::opt {

using kit::Flt;
using rt::Value;
using kit::min_of;

namespace {

constexpr int kMaxMidpoints = 2000;

// Repeats removed by numeric equality (the first stays), then a stable
// ascending sort.
Poly distinct_sorted(const Poly& xs) {
    Poly out;
    for (Flt x : xs) {
        bool seen = false;
        for (Flt y : out)
            if (x == y) seen = true;
        if (!seen) out.push_back(x);
    }
    for (size_t i = 1; i < out.size(); ++i)  // insertion sort: stable, and safe with NaN
        for (size_t j = i; j > 0 && out[j] < out[j - 1]; --j) std::swap(out[j], out[j - 1]);
    return out;
}

// The candidates of the closed-interval method: lo, hi, then the critical
// points, with their values. The work is done on the coefficients scaled by
// a power of two that brings the largest to [0.5, 1): the scaling is exact,
// so moderate polynomials give the same bits, while tiny or huge ones are
// searched without their values underflowing or overflowing on the way.
struct Candidates {
    Poly points, values;
};
Candidates candidates(const Poly& p, Flt lo, Flt hi) {
    double largest = 0.0;
    for (Flt a : p) largest = std::fmax(largest, std::fabs(a.v));
    int e = 0;
    if (largest > 0.0 && std::isfinite(largest)) std::frexp(largest, &e);
    Poly q;
    q.reserve(p.size());
    for (Flt a : p) q.push_back(std::ldexp(a.v, -e));
    Candidates c;
    c.points = {lo, hi};
    for (Flt x : real_roots_in_interval(poly_derivative(q), lo, hi)) c.points.push_back(x);
    for (Flt x : c.points) c.values.push_back(std::ldexp(poly_value(q, x).v, e));
    return c;
}

}  // namespace

Poly poly_derivative(const Poly& p) {
    Poly d;
    if (p.size() < 2) return d;
    const size_t n = p.size() - 1;
    for (size_t i = 0; i + 1 < p.size(); ++i) d.push_back(p[i] * Flt(static_cast<double>(n - i)));
    return d;
}

Flt poly_value(const Poly& p, Flt x) {
    Flt acc = 0.0;
    for (Flt c : p) acc = acc * x + c;
    return acc;
}

Poly real_roots_in_interval(const Poly& p_in, Flt lo, Flt hi) {
    size_t first = 0;
    while (p_in.size() - first > 1 && p_in[first] == Flt(0.0)) ++first;
    const Poly p(p_in.begin() + static_cast<ptrdiff_t>(first), p_in.end());
    if (p.size() <= 1) return {};
    if (p.size() == 2) {
        const Flt x = (-p[1]) / p[0];
        if (lo <= x && x <= hi) return {x};
        return {};
    }
    Poly points{lo};
    for (Flt x : real_roots_in_interval(poly_derivative(p), lo, hi)) points.push_back(x);
    points.push_back(hi);

    Poly roots;
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        Flt a = points[k], b = points[k + 1];
        Flt fa = poly_value(p, a);
        const Flt fb = poly_value(p, b);
        if (fa == Flt(0.0)) roots.push_back(a);
        // Opposite signs, tested without the product (which underflows to 0
        // for tiny values).
        if ((fa < Flt(0.0) && Flt(0.0) < fb) || (Flt(0.0) < fa && fb < Flt(0.0))) {
            for (int i = 0; i < kMaxMidpoints; ++i) {
                const Flt m = (a + b) / Flt(2.0);
                if (m == a || m == b) break;
                const Flt fm = poly_value(p, m);
                if (fm == Flt(0.0)) {
                    a = b = m;
                    break;
                }
                if ((fm < Flt(0.0)) == (fa < Flt(0.0))) {
                    a = m;
                    fa = fm;
                } else {
                    b = m;
                }
            }
            roots.push_back((a + b) / Flt(2.0));
        }
    }
    if (poly_value(p, hi) == Flt(0.0)) roots.push_back(hi);
    return distinct_sorted(roots);
}

namespace {

// The largest |value|.
Flt largest_magnitude(std::span<const Flt> values) {
    Flt m = 0.0;
    for (Flt v : values) m = kit::fmax2(m, kit::fabs(v));
    return m;
}

// |a - b| relative to the larger of |a|, |b| and the scale; 0 when a == b.
Flt scaled_gap(Flt a, Flt b, Flt scale) {
    const Flt d = kit::fabs(a - b);
    if (d == 0.0) return 0.0;
    return d / kit::fmax2(kit::fmax2(kit::fabs(a), kit::fabs(b)), scale);
}

}  // namespace

Flt extrema_tolerance(std::span<const Flt> values) { return Flt(1e-12) * largest_magnitude(values); }

rt::PyResult polynomial_extrema_interval(std::span<const Value> args) {
    return kit::bind<3>("polynomial_extrema_interval", args, [](const Value& coefficients, const Value& lo_,
                                                                const Value& hi_) -> Value {
        std::vector<Value> all{lo_, hi_};
        for (const Value& c : kit::items_of(coefficients)) all.push_back(c);
        require_finite_inputs(all);
        const Flt lo = Flt::of(lo_), hi = Flt::of(hi_);
        if (!(lo < hi)) kit::fail_value("the interval needs lo < hi");
        const Poly p = calc::floats_of(coefficients);
        if (p.size() < 2 || p.size() > 6)
            kit::fail_value("give 2 to 6 coefficients (degree 1 to 5), highest power first");

        const Candidates c = candidates(p, lo, hi);
        // A value that overflows makes the extremes meaningless: refuse
        // rather than compare infinities.
        for (Flt v : c.values)
            if (!std::isfinite(v.v))
                kit::fail_value("the polynomial's values on this interval are too large to represent (they overflow)");
        const Flt fmin = min_of(c.values);
        const Flt fmax = kit::max_of(c.values);
        const Flt tol = extrema_tolerance(c.values);
        Poly at_min, at_max;
        for (size_t i = 0; i < c.points.size(); ++i)
            if (c.values[i] <= fmin + tol) at_min.push_back(c.points[i]);
        for (size_t i = 0; i < c.points.size(); ++i)
            if (fmax - tol <= c.values[i]) at_max.push_back(c.points[i]);
        kit::Outputs o;
        o.add("min_value", fmin.v);
        o.add("max_value", fmax.v);
        o.add("argmin_example", min_of(at_min).v);
        o.add("argmax_example", min_of(at_max).v);
        return o.dict();
    });
}

rt::PyResult check_polynomial_extrema_interval(const Value& inputs, const Value& result) {
    return calc::certified(result, [&]() -> Flt {
        const kit::DictView in(inputs), res(result);
        const Poly p = calc::floats_of(in["coefficients"]);
        const Flt lo = Flt::of(in["lo"]), hi = Flt::of(in["hi"]);
        const Candidates c = candidates(p, lo, hi);
        const Flt min_value = Flt::of(res["min_value"]), max_value = Flt::of(res["max_value"]);
        // Gaps relative to the function's own scale on the interval, so that
        // tiny values are compared as closely as moderate ones.
        const Flt scale = largest_magnitude(c.values);
        std::vector<Flt> terms{scaled_gap(min_value, min_of(c.values), scale),
                               scaled_gap(max_value, kit::max_of(c.values), scale)};
        const std::pair<const char*, Flt> points[] = {{"argmin_example", min_value}, {"argmax_example", max_value}};
        for (const auto& [name, value] : points) {
            const Flt x = Flt::of(res[name]);
            terms.push_back(lo <= x && x <= hi ? scaled_gap(poly_value(p, x), value, scale) : Flt(1.0));
        }
        return kit::max_of(terms);
    });
}

}  // namespace qz::opt
