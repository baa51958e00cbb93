/*
 * Adds mixed numbers in two phases: exactly until the sum turns Float, then in doubles with a
 * separate correction term.
 */
#include "kit/num.h"

namespace qz::opt::kit {

Num py_sum(std::span<const Num> items) {
    Num acc = Num::integer(0);
    size_t i = 0;
    for (; i < items.size() && !acc.is_float(); ++i) acc = acc + items[i];
    if (!acc.is_float()) return acc;
    double s = acc.f();
    double comp = 0.0;
    for (; i < items.size(); ++i) {
        const Num& it = items[i];
        charge();
        if (it.is_float()) {
            const double x = it.f();
            const double t = s + x;
            // The rounding loss is recovered from the larger operand: 1e16 + 1 gives t = 1e16, and
            // comp gains 1.
            if (std::fabs(s) >= std::fabs(x)) comp += (s - t) + x;
            else comp += (x - t) + s;
            s = t;
        } else {
            s += it.as_double();
        }
    }
    // After an overflow comp may be NaN, which would spoil an infinite sum.
    if (comp != 0.0 && std::isfinite(comp)) s += comp;
    return Num::flt(s);
}

}  // namespace qz::opt::kit
