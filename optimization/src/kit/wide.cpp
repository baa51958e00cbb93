#include "kit/wide.h"

#include <cfloat>

#include "kit/exact.h"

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
    return wide_of(exact_of(x));
}

Wide wide_of(const rt::Rational& q) {
    if (sgn(q) == 0) return 0.0;
    // Scaled by a power of two to a magnitude near 1, where the double
    // nearest to it has all 53 bits, and scaled back exactly.
    const int64_t shift = static_cast<int64_t>(mpz_sizeinbase(q.get_den_mpz_t(), 2)) -
                          static_cast<int64_t>(mpz_sizeinbase(q.get_num_mpz_t(), 2));
    rt::Rational scaled = q;
    if (shift > 0) mpq_mul_2exp(scaled.get_mpq_t(), scaled.get_mpq_t(), static_cast<mp_bitcnt_t>(shift));
    if (shift < 0) mpq_div_2exp(scaled.get_mpq_t(), scaled.get_mpq_t(), static_cast<mp_bitcnt_t>(-shift));
    return Wide::scaled(rt::rational_to_double(scaled), -shift);
}

Wide written_difference(const rt::Value& a, const rt::Value& b) {
    charge();
    return wide_of(rt::Rational(exact_of(a) - exact_of(b)));
}

Wide excess_share(const rt::Value& a, const rt::Value& b) {
    charge(2);
    const rt::Rational whole = exact_of(a);
    if (sgn(whole) == 0) fail(rt::PyError::zero_division());
    return wide_of(rt::Rational((whole - exact_of(b)) / whole));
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

Flt relative_gap(Wide a, Wide b, std::initializer_list<Wide> terms) {
    const Wide d = fabs(a - b);
    if (d == Wide(0.0)) return 0.0;
    Wide scale = fmax2(fabs(a), fabs(b));
    for (Wide t : terms) scale = fmax2(scale, fabs(t));
    return (d / scale).to_double();
}

double output_float(Wide x) {
    const double d = x.to_double();
    if (std::isinf(d)) fail_value(kOutOfRange);
    if (d == 0.0 ? x.mantissa() != 0.0 : std::fabs(d) < DBL_MIN) fail_value(kOutOfRangeStep);
    return d;
}

}  // namespace qz::opt::kit
