#include "kit/wide.h"

#include <cfloat>

#include "kit/exact.h"
#include "runtime/rational.h"

namespace qz::opt::kit {

double Wide::to_double() const {
    // Beyond these bounds ldexp gives an infinity or 0 whatever the
    // mantissa, so the exponent fits an int.
    constexpr int64_t kBound = 1 << 20;
    const int64_t e = e_ < -kBound ? -kBound : e_ > kBound ? kBound : e_;
    return std::ldexp(m_, static_cast<int>(e));
}

Wide wide_of(const rt::Value& x) {
    const double d = Flt::of(x).v;
    if (d == 0.0 || !(std::fabs(d) < DBL_MIN)) return d;
    // Scaled by 2^1100 the written value lies well inside the normal range,
    // where the double nearest to it has all 53 bits.
    constexpr int kShift = 1100;
    rt::Rational q = exact_of(x);
    mpq_mul_2exp(q.get_mpq_t(), q.get_mpq_t(), kShift);
    return Wide::scaled(rt::rational_to_double(q), -kShift);
}

Wide sqrt(Wide a) {
    if (a.mantissa() < 0.0) fail_value("math domain error");
    if (a.mantissa() == 0.0) return a;
    // An even exponent halves exactly; an odd one moves a factor 2 into the
    // mantissa, whose square root is then rounded as the double's is.
    const bool odd = (a.exponent() & 1) != 0;
    const double m = odd ? a.mantissa() * 2.0 : a.mantissa();
    const int64_t e = odd ? a.exponent() - 1 : a.exponent();
    return Wide::scaled(std::sqrt(m), e / 2);
}

Flt relative_gap(Wide a, Wide b) {
    const Wide d = fabs(a - b);
    if (d == Wide(0.0)) return 0.0;
    return (d / fmax2(fabs(a), fabs(b))).to_double();
}

double output_float(Wide x) {
    const double d = x.to_double();
    if (std::isinf(d)) fail_value(kOutOfRange);
    if (d == 0.0 ? x.mantissa() != 0.0 : std::fabs(d) < DBL_MIN) fail_value(kOutOfRangeStep);
    return d;
}

}  // namespace qz::opt::kit
