#include "kit/flt.h"

#include "kit/exact.h"
#include "runtime/convert.h"

namespace qz::opt::kit {

Flt Flt::of(const rt::Value& x) { return rt::unwrap(rt::to_float(x)); }

Flt sqrt(Flt a) {
    if (a.v < 0.0) fail_value("math domain error");
    return std::sqrt(a.v);
}

Flt exp(Flt a) {
    double r = std::exp(a.v);
    if (std::isinf(r) && std::isfinite(a.v)) fail(rt::PyError::overflow());
    return r;
}

Flt log(Flt a) {
    if (!(a.v > 0.0)) {
        if (std::isnan(a.v)) return a;
        fail_value("math domain error");
    }
    return std::log(a.v);
}

}  // namespace qz::opt::kit
