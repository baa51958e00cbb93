// Floats with an exponent of their own, for formulas whose intermediate
// products and quotients leave the double range while their results do not:
// 2 D S / H with D and S of 1e300, or of 1e-200. A Wide is m * 2^e, with m a
// double of magnitude in [0.5, 1) (or 0) and e a 64-bit integer.
//
// Each + - * / and square root rounds m exactly as the same double operation
// rounds its result wherever that operation neither overflows nor underflows
// (rounding to 53 bits does not depend on a power-of-two scale): inside the
// double range a formula gives bit for bit the doubles it gave before, and
// beyond it the 53 bits it would give with an unbounded exponent. As with
// Flt, each + - * / < <= > >= is one step of the work budget, division by
// zero is a ZeroDivision error and a negative square root the Value error
// "math domain error". Made from finite doubles only.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "kit/flt.h"
#include "kit/guard.h"
#include "runtime/rational.h"
#include "runtime/value.h"

namespace qz::opt::kit {

class Wide {
public:
    Wide() = default;
    Wide(double x) { *this = scaled(x, 0); }  // NOLINT: implicit, so literals and doubles mix in
    Wide(Flt x) : Wide(x.v) {}                // NOLINT

    // m * 2^e, normalised. A normal double's exponent is read from its bits
    // (the mantissa's set to that of [0.5, 1)); frexp takes the rest.
    static Wide scaled(double m, int64_t e) {
        Wide w;
        uint64_t bits;
        std::memcpy(&bits, &m, sizeof bits);
        const int biased = static_cast<int>((bits >> 52) & 0x7ff);
        if (biased != 0 && biased != 0x7ff) {
            bits = (bits & ~(uint64_t{0x7ff} << 52)) | (uint64_t{1022} << 52);
            std::memcpy(&w.m_, &bits, sizeof bits);
            w.e_ = e + (biased - 1022);
            return w;
        }
        int k = 0;
        w.m_ = std::frexp(m, &k);
        w.e_ = w.m_ == 0.0 || !std::isfinite(w.m_) ? 0 : e + k;
        return w;
    }

    // The nearest double, rounded once: an infinity above the double range,
    // a subnormal or a zero below it.
    double to_double() const;
    double mantissa() const { return m_; }
    int64_t exponent() const { return e_; }

    friend Wide operator-(Wide a) { return a.m_ = -a.m_, a; }
    friend Wide operator*(Wide a, Wide b) { return charge(), scaled(a.m_ * b.m_, a.e_ + b.e_); }
    friend Wide operator/(Wide a, Wide b) {
        charge();
        if (b.m_ == 0.0) fail(rt::PyError::zero_division());
        return scaled(a.m_ / b.m_, a.e_ - b.e_);
    }
    friend Wide operator+(Wide a, Wide b) { return charge(), sum(a, b); }
    friend Wide operator-(Wide a, Wide b) { return charge(), sum(a, -b); }

    friend bool operator<(Wide a, Wide b) { return charge(), order(a, b) == -1; }
    friend bool operator<=(Wide a, Wide b) {
        charge();
        const int c = order(a, b);
        return c == -1 || c == 0;
    }
    friend bool operator>(Wide a, Wide b) { return b < a; }
    friend bool operator>=(Wide a, Wide b) { return b <= a; }
    // Equality is not charged.
    friend bool operator==(Wide a, Wide b) { return order(a, b) == 0; }

private:
    // a + b, uncharged: the addend of the smaller exponent is brought to the
    // larger one exactly (it stays a normal double), or, more than 64 binary
    // places below, left out, as rounding to nearest leaves it out.
    static Wide sum(Wide a, Wide b) {
        if (b.m_ == 0.0) return a;
        if (a.m_ == 0.0) return b;
        if (a.e_ < b.e_) std::swap(a, b);
        const int64_t shift = b.e_ - a.e_;
        if (shift < -64) return a;
        return scaled(a.m_ + std::ldexp(b.m_, static_cast<int>(shift)), a.e_);
    }
    // -1, 0, 1, or 2 when unordered (NaN).
    static int order(Wide a, Wide b) {
        if (std::isnan(a.m_) || std::isnan(b.m_)) return 2;
        // An infinity (its exponent 0) is beyond every finite mantissa.
        if (std::isinf(a.m_) || std::isinf(b.m_)) return a.m_ < b.m_ ? -1 : a.m_ > b.m_ ? 1 : 0;
        const int sa = (a.m_ > 0.0) - (a.m_ < 0.0), sb = (b.m_ > 0.0) - (b.m_ < 0.0);
        if (sa != sb) return sa < sb ? -1 : 1;
        if (sa == 0 || a.e_ == b.e_) return a.m_ < b.m_ ? -1 : a.m_ > b.m_ ? 1 : 0;
        // Same sign, different exponents: the larger exponent is the larger
        // magnitude.
        return (a.e_ < b.e_) == (sa > 0) ? -1 : 1;
    }

    double m_ = 0.0;
    int64_t e_ = 0;
};

// A finite input number as a Wide: its float, except that a subnormal float,
// which keeps fewer than 53 bits (5e-324 is read as 4.94e-324), is the value
// written (its shortest decimal, as exact_of reads it) to 53 bits.
Wide wide_of(const rt::Value& x);

// An exact value rounded once to 53 bits (to nearest, ties to even), at any
// magnitude.
Wide wide_of(const rt::Rational& q);

// a - b with both inputs read as written (exact_of: a float through its
// shortest decimal text), rounded once: for 1.0000000000000002 and 1 it is
// 2e-16, not the 2.220446049250313e-16 between their doubles, so that a
// formula dividing by or taking a root or quantile of the difference of
// near-equal inputs keeps the digits they were written with. One step of
// the work budget.
Wide written_difference(const rt::Value& a, const rt::Value& b);

// (a - b) / a, that is 1 - b/a, likewise from the inputs as written and
// rounded once; a must not be 0 (ZeroDivision error). Two steps of the work
// budget.
Wide excess_share(const rt::Value& a, const rt::Value& b);

inline Wide fabs(Wide a) { return a.mantissa() < 0.0 ? -a : a; }
// max(a, b) as the runtime's: b only when a < b.
inline Wide fmax2(Wide a, Wide b) { return a < b ? b : a; }
// math.sqrt over Wide: a negative argument is the Value error "math domain
// error"; not charged, as kit::sqrt.
Wide sqrt(Wide a);

// |a - b| / max(|a|, |b|), 0 when a == b: purely relative at every
// magnitude, so a value shown as 0 where it is 1e-200 fails a check, and
// nothing in it leaves the double range.
Flt relative_gap(Wide a, Wide b);
// |a - b| / max(|a|, |b|, |t| for each t of terms), 0 when a == b: the gap of
// a sum to its reference relative to the size of the terms that cancel in
// it, at every magnitude.
Flt relative_gap(Wide a, Wide b, std::initializer_list<Wide> terms);

// A result as the float a user is shown: its nearest double, refused when
// it leaves the double's normal range (about 2.2e-308 to 1.8e308 in size):
// above it with the Value error kOutOfRange, below it (a nonzero value that
// would be shown as a subnormal with few digits, or as 0) with
// kOutOfRangeStep.
double output_float(Wide x);

}  // namespace qz::opt::kit
