/*
 * Supplies the Flt operations that need a domain check, a range check or a whole list. Tests on
 * the raw v are not charged to the work budget, while max_of and min_of compare through Flt and
 * are.
 */
#include "kit/flt.h"

#include "kit/exact.h"
#include "kit/messages.h"
#include "runtime/convert.h"
#include "runtime/sequences.h"

namespace qz::opt::kit {

Flt Flt::of(const rt::Value& x) { return rt::unwrap(rt::to_float(x)); }

Flt sqrt(Flt a) {
    // NaN fails this comparison and so comes back as NaN.
    if (a.v < 0.0) fail_value("math domain error");
    return std::sqrt(a.v);
}

Flt exp(Flt a) {
    double r = std::exp(a.v);
    // exp(1000) overflows and is an error, but exp of infinity is rightly infinite and passes.
    if (std::isinf(r) && std::isfinite(a.v)) fail(rt::PyError::overflow());
    return r;
}

Flt log(Flt a) {
    // The negated test also catches NaN, which is returned unchanged instead of being refused.
    if (!(a.v > 0.0)) {
        if (std::isnan(a.v)) return a;
        fail_value("math domain error");
    }
    return std::log(a.v);
}

Flt max_of(std::span<const Flt> xs) {
    if (xs.empty()) fail_value(msg::kEmptyMax);
    Flt best = xs[0];
    for (size_t i = 1; i < xs.size(); ++i) best = fmax2(best, xs[i]);
    return best;
}

Flt min_of(std::span<const Flt> xs) {
    if (xs.empty()) fail_value(msg::kEmptyMin);
    Flt best = xs[0];
    for (size_t i = 1; i < xs.size(); ++i) best = fmin2(best, xs[i]);
    return best;
}

Flt fsum(std::span<const Flt> xs) {
    std::vector<rt::Value> items;
    items.reserve(xs.size());
    for (Flt x : xs) items.push_back(rt::Value::flt(x.v));
    return rt::unwrap(rt::math_fsum(rt::new_list(std::move(items)))).as_float();
}

}  // namespace qz::opt::kit
