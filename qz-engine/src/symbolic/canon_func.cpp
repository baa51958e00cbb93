// Canonical function applications: exact values at known points (multiples
// of pi/6 and pi/4, 0 and +-1, E), the inverse pairs exp/log, absolute values
// of numbers, and the sign rules of odd and even functions.
#include "symbolic/canon.h"

namespace qz::sym {

// Relies on the canonical order, with the number first: pi/6 is Mul[1/6, pi] and gives 1/6, while
// 2*pi*x has three factors and gives none.
std::optional<Rational> pi_coefficient(const SymExpr& x) {
    if (x.is(SymKind::Pi)) return Rational(1);
    // Zero counts as 0*pi, so trig functions of 0 use the same exact table.
    if (x.is_zero()) return Rational(0);
    if (x.is(SymKind::Mul) && x.items.size() == 2 && x.items[0]->is_number() && x.items[1]->is(SymKind::Pi))
        return x.items[0]->number;
    return std::nullopt;
}

// Reduces the angle to [0, 1/2] by the period 2, then sin(pi + t) = -sin(t), then sin(pi - t) =
// sin(t). For k = -1/6, m goes from -1/6 to 11/6, then 5/6 with sign -1, then 1/6, so the result
// is -1/2.
std::optional<SymExprPtr> sin_pi_multiple(const Rational& k) {
    // m = k mod 2 with the sign of k, moved into [0, 2).
    Rational half = k / 2;
    mpz_class t;
    mpz_tdiv_q(t.get_mpz_t(), half.get_num().get_mpz_t(), half.get_den().get_mpz_t());
    Rational m = k - Rational(t) * 2;
    // Truncating division left m strictly between -2 and 2, so one addition is enough.
    if (m < 0) m += 2;
    int sign = 1;
    if (m >= 1) {
        m -= 1;
        sign = -1;
    }
    if (m > Rational(1, 2)) m = 1 - m;
    SymExprPtr value;
    if (m == 0) {
        value = make_integer(0);
    } else if (m == Rational(1, 6)) {
        value = make_ratio(1, 2);
    } else if (m == Rational(1, 4) || m == Rational(1, 3)) {
        // Both values have the form sqrt(root)/2: sqrt(2)/2 at pi/4 and sqrt(3)/2 at pi/3.
        int root = m == Rational(1, 4) ? 2 : 3;
        value = make_mul({make_pow(make_integer(root), make_ratio(1, 2)), make_pow(make_integer(2), make_integer(-1))});
    } else if (m == Rational(1, 2)) {
        value = make_integer(1);
    } else {
        // Angles such as pi/5 or pi/12 have no entry here.
        return std::nullopt;
    }
    return make_mul({make_integer(sign), value});
}

bool looks_negative(const SymExprPtr& x) {
    auto [c, rest] = split_coefficient(x);
    if (c < 0) return true;
    if (x->is(SymKind::Add)) {
        for (const SymExprPtr& t : x->items) {
            // A leading number does not decide the sign: 1 - x looks negative because of -x.
            if (t->is_number()) continue;
            return split_coefficient(t).first < 0;
        }
    }
    return false;
}

std::optional<SymExprPtr> extract_minus_sign(const SymExprPtr& x) {
    if (!looks_negative(x)) return std::nullopt;
    SymExprPtr y = make_mul({make_integer(-1), x});
    // A sum and its negation can both look negative once their terms are sorted. cmp_expr then
    // lets just one of the two give up its sign; otherwise make_func would keep switching between
    // x and -x.
    if (looks_negative(y) && cmp_expr(y, x) > 0) return std::nullopt;
    return y;
}

namespace {

// Depends on the order of SymFunc: the trigonometric functions must come first, with Cot the last
// of them.
bool is_trig(SymFunc f) { return static_cast<int>(f) <= static_cast<int>(SymFunc::Cot); }

SymExprPtr trig(SymFunc kind, SymExprPtr a) {
    if (std::optional<Rational> k = pi_coefficient(*a)) {
        std::optional<SymExprPtr> s = sin_pi_multiple(*k);
        // cos(k*pi) = sin((k + 1/2)*pi), so one table serves both: for k = 1/3 this looks up 5/6
        // and gives 1/2.
        std::optional<SymExprPtr> c = sin_pi_multiple(*k + Rational(1, 2));
        if (s && c) {
            switch (kind) {
                case SymFunc::Sin: return *s;
                case SymFunc::Cos: return *c;
                // At a pole the divisor is exactly 0, as for tan(pi/2), so the result is zoo and
                // no division is built.
                case SymFunc::Tan: return (*c)->is_zero() ? sym_zoo() : div_expr(*s, *c);
                case SymFunc::Sec: return (*c)->is_zero() ? sym_zoo() : div_expr(make_integer(1), *c);
                case SymFunc::Csc: return (*s)->is_zero() ? sym_zoo() : div_expr(make_integer(1), *s);
                default: return (*s)->is_zero() ? sym_zoo() : div_expr(*c, *s);  // Cot
            }
        }
    }
    if (std::optional<SymExprPtr> y = extract_minus_sign(a)) {
        // Cos and Sec are even and drop the sign; the other four are odd and move it outside, so
        // sin(-x) becomes -sin(x).
        if (kind == SymFunc::Cos || kind == SymFunc::Sec) return make_func(kind, std::move(*y));
        return neg_expr(make_func(kind, std::move(*y)));
    }
    return raw_func(kind, std::move(a));
}

}  // namespace

SymExprPtr make_func(SymFunc kind, SymExprPtr a) {
    charge_work();
    // zoo and NaN are settled first, so the rules below need not consider them.
    if (a->is(SymKind::ComplexInfinity))
        return kind == SymFunc::Log || kind == SymFunc::Abs ? sym_zoo() : sym_nan();
    if (a->is(SymKind::NaN)) return sym_nan();
    if (is_trig(kind)) return trig(kind, std::move(a));
    switch (kind) {
        case SymFunc::Asin:
        case SymFunc::Atan:
        case SymFunc::Sinh:
        case SymFunc::Tanh: {
            if (a->is_zero()) return make_integer(0);
            if (kind == SymFunc::Asin || kind == SymFunc::Atan) {
                // asin(1) is pi/2 and atan(1) is pi/4. Sinh and Tanh have no such value at 1 and
                // go on to the odd sign rule.
                long d = kind == SymFunc::Asin ? 2 : 4;
                if (a->is_one()) return div_expr(sym_pi(), make_integer(d));
                if (a->is_number_equal(-1)) return neg_expr(div_expr(sym_pi(), make_integer(d)));
            }
            if (std::optional<SymExprPtr> y = extract_minus_sign(a)) return neg_expr(make_func(kind, std::move(*y)));
            return raw_func(kind, std::move(a));
        }
        // Acos is neither odd nor even, so no sign is extracted and acos(-x) stays as it is.
        case SymFunc::Acos:
            if (a->is_zero()) return div_expr(sym_pi(), make_integer(2));
            if (a->is_one()) return make_integer(0);
            if (a->is_number_equal(-1)) return sym_pi();
            return raw_func(kind, std::move(a));
        case SymFunc::Cosh:
            if (a->is_zero()) return make_integer(1);
            // Even function: cosh(-x) and cosh(x) become the same node.
            if (std::optional<SymExprPtr> y = extract_minus_sign(a)) return make_func(kind, std::move(*y));
            return raw_func(kind, std::move(a));
        case SymFunc::Exp:
            if (a->is_zero()) return make_integer(1);
            // Gives the constant E, so exp(1) and E are one structure.
            if (a->is_one()) return sym_e();
            if (a->is_func(SymFunc::Log)) return a->arg();
            return raw_func(kind, std::move(a));
        case SymFunc::Log:
            if (a->is_one()) return make_integer(0);
            if (a->is_zero()) return sym_zoo();
            if (a->is(SymKind::E)) return make_integer(1);
            if (a->is_func(SymFunc::Exp)) return a->arg();
            return raw_func(kind, std::move(a));
        case SymFunc::Abs: {
            if (a->is_number()) return make_number(abs(a->number));
            if (std::optional<SymExprPtr> y = extract_minus_sign(a)) return make_func(kind, std::move(*y));
            if (a->is_func(SymFunc::Abs)) return a;
            // An even integer power of a real base is not negative, so x**2 and x**-2 are their
            // own absolute values, while x**3 stays wrapped.
            if (a->is(SymKind::Pow) && a->exponent()->is_integer() &&
                mpz_even_p(a->exponent()->number.get_num().get_mpz_t()))
                return a;
            return raw_func(kind, std::move(a));
        }
        default: return raw_func(kind, std::move(a));
    }
}

}  // namespace qz::sym
