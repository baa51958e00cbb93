// Numbers with the runtime's mixed-kind rules for procedures that compute
// exactly until a float takes part: Int, Fraction and Float operands (exact
// while every operand is exact, a Float once a Float takes part, Int / Int a
// correctly rounded Float, exact order comparisons across kinds). Each
// + - * / < <= is one step of the work budget. Errors are thrown as
// rt::PyException.
#pragma once

#include <cmath>
#include <initializer_list>
#include <span>
#include <vector>

#include "kit/exact.h"
#include "kit/guard.h"
#include "runtime/rational.h"
#include "runtime/value.h"

namespace qz::opt::kit {

using rt::Rational;

class Num {
public:
    enum class K : uint8_t { Int, Frac, Flt };

    Num() : k_(K::Int) {}
    static Num integer(long v) { return Num(K::Int, Rational(v), 0.0); }
    static Num exact(Rational q) { return Num(K::Frac, std::move(q), 0.0); }
    static Num flt(double d) { return Num(K::Flt, Rational(0), d); }

    // Bool, Int, BigInt, Fraction, Float; any other kind is a Type error.
    static Num of(const rt::Value& v) {
        switch (v.kind()) {
            case rt::Kind::Bool: return Num(K::Int, Rational(v.as_bool() ? 1 : 0), 0.0);
            case rt::Kind::Int: return Num(K::Int, Rational(rt::mpz_from_i64(v.as_int())), 0.0);
            case rt::Kind::BigInt: return Num(K::Int, Rational(v.as_bigint()), 0.0);
            case rt::Kind::Fraction: return Num(K::Frac, v.as_fraction(), 0.0);
            case rt::Kind::Float: return flt(v.as_float());
            default: fail(rt::PyError::type("unsupported operand type(s) for arithmetic"));
        }
    }

    K kind() const { return k_; }
    bool is_float() const { return k_ == K::Flt; }
    const Rational& q() const { return q_; }
    double f() const { return f_; }

    // float(x); an exact value beyond the double range is an Overflow.
    double as_double() const {
        if (k_ == K::Flt) return f_;
        double d = rt::rational_to_double(q_);
        if (std::isinf(d)) fail(rt::PyError::overflow());
        return d;
    }

    rt::Value to_value() const {
        switch (k_) {
            case K::Int: return rt::Value::from_mpz(q_.get_num());
            case K::Frac: return rt::Value::fraction(q_);
            default: return rt::Value::flt(f_);
        }
    }

    friend Num operator-(const Num& a) {
        if (a.k_ == K::Flt) return flt(-a.f_);
        return Num(a.k_, Rational(-a.q_), 0.0);
    }
    friend Num abs(const Num& a) {
        if (a.k_ == K::Flt) return flt(std::fabs(a.f_));
        return Num(a.k_, Rational(::abs(a.q_)), 0.0);
    }

    friend Num operator+(const Num& a, const Num& b) {
        charge();
        if (a.is_float() || b.is_float()) return flt(a.as_double() + b.as_double());
        return Num(join(a, b), Rational(a.q_ + b.q_), 0.0);
    }
    friend Num operator-(const Num& a, const Num& b) {
        charge();
        if (a.is_float() || b.is_float()) return flt(a.as_double() - b.as_double());
        return Num(join(a, b), Rational(a.q_ - b.q_), 0.0);
    }
    friend Num operator*(const Num& a, const Num& b) {
        charge();
        if (a.is_float() || b.is_float()) return flt(a.as_double() * b.as_double());
        return Num(join(a, b), Rational(a.q_ * b.q_), 0.0);
    }
    friend Num operator/(const Num& a, const Num& b) {
        charge();
        if (a.is_float() || b.is_float()) {
            double y = b.as_double();
            double x = a.as_double();
            if (y == 0.0) fail(rt::PyError::zero_division());
            return flt(x / y);
        }
        if (sgn(b.q_) == 0) fail(rt::PyError::zero_division());
        Rational r = a.q_ / b.q_;
        if (a.k_ == K::Int && b.k_ == K::Int) {
            double d = rt::rational_to_double(r);
            if (std::isinf(d)) fail(rt::PyError::overflow());
            return flt(d);
        }
        return exact(std::move(r));
    }

    // Exact order comparisons across kinds (NaN compares false).
    friend bool operator<(const Num& a, const Num& b) {
        charge();
        return cmp(a, b) < 0;
    }
    friend bool operator<=(const Num& a, const Num& b) {
        charge();
        int c = cmp(a, b);
        return c != 2 && c <= 0;
    }
    // a == b by value, not charged.
    friend bool operator==(const Num& a, const Num& b) { return cmp(a, b) == 0; }

private:
    Num(K k, Rational q, double f) : k_(k), q_(std::move(q)), f_(f) {}
    static K join(const Num& a, const Num& b) {
        return a.k_ == K::Frac || b.k_ == K::Frac ? K::Frac : K::Int;
    }
    // -1, 0, 1, or 2 when unordered (NaN).
    static int cmp(const Num& a, const Num& b) {
        if (a.is_float() && b.is_float()) {
            if (std::isnan(a.f_) || std::isnan(b.f_)) return 2;
            return a.f_ < b.f_ ? -1 : a.f_ > b.f_ ? 1 : 0;
        }
        if (a.is_float() || b.is_float()) {
            const double d = a.is_float() ? a.f_ : b.f_;
            const Rational& e = a.is_float() ? b.q_ : a.q_;
            int c;  // sign of d - e
            if (std::isnan(d)) return 2;
            if (std::isinf(d)) {
                c = d > 0 ? 1 : -1;
            } else {
                Rational dq(d);
                c = ::cmp(dq, e);
                c = c < 0 ? -1 : c > 0 ? 1 : 0;
            }
            return a.is_float() ? c : -c;
        }
        int c = ::cmp(a.q_, b.q_);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }

    K k_;
    Rational q_;
    double f_ = 0.0;
};

// A result number as the float a user is shown (see exact.h).
inline double output_float(const Num& x) { return x.is_float() ? x.f() : output_float(x.q()); }

// max(a, b): b only when a < b, so of equal items the first stays.
inline Num max2(const Num& a, const Num& b) { return a < b ? b : a; }
inline Num min2(const Num& a, const Num& b) { return b < a ? b : a; }

// rel_gap(a, b) = |a - b| / max(1.0, |a|, |b|), the typed form of the
// shared routine.
inline Num rel_gap(const Num& a, const Num& b) {
    const Num d = abs(a - b);
    return d / max2(max2(Num::flt(1.0), abs(a)), abs(b));
}

// term_gap(a, b, terms) = |a - b| / max(1.0, |a|, |b|, |t| for each t of
// terms): the gap of a sum to its reference measured against the size of
// the terms it was summed from (see flt.h).
inline Num term_gap(const Num& a, const Num& b, std::initializer_list<Num> terms) {
    Num scale = max2(max2(Num::flt(1.0), abs(a)), abs(b));
    for (const Num& t : terms) scale = max2(scale, abs(t));
    return abs(a - b) / scale;
}

// sum(items) started from the Int 0: exact while the items are exact; once
// the running sum is a Float, Float items are added with compensation.
Num py_sum(std::span<const Num> items);

}  // namespace qz::opt::kit
