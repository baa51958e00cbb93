// Float arithmetic with the runtime's rules for procedures that compute in
// floating point: each + - * / < <= > >= is one step of the work budget,
// division by zero is a ZeroDivision error (as Python's float division),
// and overflow gives an infinity (as Python's float + - *).
#pragma once

#include <cmath>
#include <initializer_list>
#include <span>

#include "kit/guard.h"
#include "runtime/value.h"

namespace qz::opt::kit {

struct Flt {
    double v = 0.0;

    Flt() = default;
    Flt(double d) : v(d) {}  // NOLINT: implicit, so literals mix in
    static Flt of(const rt::Value& x);  // float(x) of a number; else Type error
    rt::Value value() const { return rt::Value::flt(v); }

    friend Flt operator-(Flt a) { return -a.v; }
    friend Flt operator+(Flt a, Flt b) { return charge(), Flt(a.v + b.v); }
    friend Flt operator-(Flt a, Flt b) { return charge(), Flt(a.v - b.v); }
    friend Flt operator*(Flt a, Flt b) { return charge(), Flt(a.v * b.v); }
    friend Flt operator/(Flt a, Flt b) {
        charge();
        if (b.v == 0.0) fail(rt::PyError::zero_division());
        return a.v / b.v;
    }
    Flt& operator+=(Flt b) { return *this = *this + b; }
    Flt& operator-=(Flt b) { return *this = *this - b; }
    Flt& operator*=(Flt b) { return *this = *this * b; }
    Flt& operator/=(Flt b) { return *this = *this / b; }
    friend bool operator<(Flt a, Flt b) { return charge(), a.v < b.v; }
    friend bool operator<=(Flt a, Flt b) { return charge(), a.v <= b.v; }
    friend bool operator>(Flt a, Flt b) { return charge(), a.v > b.v; }
    friend bool operator>=(Flt a, Flt b) { return charge(), a.v >= b.v; }
    // Equality is not charged.
    friend bool operator==(Flt a, Flt b) { return a.v == b.v; }
};

inline Flt fabs(Flt a) { return std::fabs(a.v); }
// max(a, b) as the runtime's max: b only when a < b, so a NaN first stays
// and a later NaN is passed over.
inline Flt fmax2(Flt a, Flt b) { return a < b ? b : a; }
inline Flt fmin2(Flt a, Flt b) { return b < a ? b : a; }
// math.sqrt: a negative argument is the Value error "math domain error".
Flt sqrt(Flt a);
inline Flt sqrt(double a) { return sqrt(Flt(a)); }  // a double stays a Flt (not a kit::Wide)
// math.exp (a finite overflow: Overflow) and math.log (x <= 0: "math domain
// error"). For x ** y use the runtime's py_pow on Values.
Flt exp(Flt a);
Flt log(Flt a);

// |a - b| / max(1.0, |a|, |b|): absolute for magnitudes up to 1, relative
// above.
inline Flt rel_gap(Flt a, Flt b) {
    const Flt d = fabs(a - b);
    return d / fmax2(fmax2(1.0, fabs(a)), fabs(b));
}

// |a - b| / max(1.0, |a|, |b|, |t| for each t of terms): the gap of a sum a
// to its reference b, measured against the size of the terms a was summed
// from. When large terms cancel to near 0 their rounding stays in a, so a
// reference near 0 must not make the gap absolute.
inline Flt term_gap(Flt a, Flt b, std::initializer_list<Flt> terms) {
    Flt scale = fmax2(fmax2(1.0, fabs(a)), fabs(b));
    for (Flt t : terms) scale = fmax2(scale, fabs(t));
    return fabs(a - b) / scale;
}

// 0.0 when |a - b| <= 1e-15, else |a - b| / max(|a|, |b|).
inline Flt rel_diff(Flt a, Flt b) {
    const Flt d = fabs(a - b);
    if (d <= 1e-15) return 0.0;
    return d / fmax2(fabs(a), fabs(b));
}

// max(items) and min(items) as the runtime's: the first item, replaced only
// by a strictly larger (smaller) one, one charged comparison per later item;
// an empty list is the Value error of the runtime's max() and min().
Flt max_of(std::span<const Flt> xs);
Flt min_of(std::span<const Flt> xs);
inline Flt max_of(std::initializer_list<Flt> xs) { return max_of(std::span<const Flt>(xs.begin(), xs.size())); }
inline Flt min_of(std::initializer_list<Flt> xs) { return min_of(std::span<const Flt>(xs.begin(), xs.size())); }

// math.fsum: the correctly rounded sum, by the runtime's own routine; not
// charged.
Flt fsum(std::span<const Flt> xs);

}  // namespace qz::opt::kit
