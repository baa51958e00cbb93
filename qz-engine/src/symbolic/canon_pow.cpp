// Canonical powers: trivial exponents and bases, powers of E as exp, exact
// folding of numeric powers (bounded in size), powers of absolute values,
// square roots of even powers, and integer powers of exp, powers and products.
#include <gmp.h>

#include "symbolic/canon.h"

namespace qz::sym {

namespace {

uint64_t bit_size(const mpz_class& z) { return z == 0 ? 0 : mpz_sizeinbase(z.get_mpz_t(), 2); }

// The bits of the larger part of q.
uint64_t rational_bits(const Rational& q) { return std::max(bit_size(q.get_num()), bit_size(q.get_den())); }

// q**n exactly for a non-negative n, or none when the result would exceed
// kMaxFoldBits. q is not zero.
std::optional<Rational> bounded_power(const Rational& q, uint64_t n) {
    if (n == 0) return Rational(1);
    const mpz_class& num = q.get_num();
    const mpz_class& den = q.get_den();
    if (den == 1 && (num == 1 || num == -1)) return Rational((num < 0 && (n & 1)) ? -1 : 1);
    uint64_t bits = rational_bits(q);
    if (n > kMaxFoldBits / bits) return std::nullopt;
    charge_work(1 + bits * n / 4096);
    mpz_class pn, pd;
    mpz_pow_ui(pn.get_mpz_t(), num.get_mpz_t(), static_cast<unsigned long>(n));
    mpz_pow_ui(pd.get_mpz_t(), den.get_mpz_t(), static_cast<unsigned long>(n));
    return rt::make_rational(pn, pd);
}

// q**k for any signed k (a negative k raises 1/q); q is not zero.
std::optional<Rational> bounded_power_signed(const Rational& q, const mpz_class& k) {
    if (k >= 0) return bounded_power(q, mpz_get_ui(k.get_mpz_t()));
    mpz_class m = -k;
    Rational inv = 1 / q;
    inv.canonicalize();
    return bounded_power(inv, mpz_get_ui(m.get_mpz_t()));
}

}  // namespace

std::pair<mpz_class, mpz_class> extract_perfect_power(const mpz_class& n, unsigned long q) {
    mpz_class outside = 1;
    mpz_class rest = n;
    for (unsigned long d = 2; d <= 99999 && mpz_class(d) * d <= rest; ++d) {
        if ((d & 1023) == 0) charge_work();
        // d**q > rest for this and every later d once q*floor(log2 d) reaches
        // the bit size of rest: no division can succeed.
        unsigned long log2d = 63 - static_cast<unsigned long>(__builtin_clzl(d));
        if (static_cast<unsigned __int128>(q) * log2d >= bit_size(rest)) break;
        if (!mpz_divisible_ui_p(rest.get_mpz_t(), d)) continue;
        mpz_class dq;
        mpz_ui_pow_ui(dq.get_mpz_t(), d, q);
        while (mpz_divisible_p(rest.get_mpz_t(), dq.get_mpz_t())) {
            charge_work();
            mpz_divexact(rest.get_mpz_t(), rest.get_mpz_t(), dq.get_mpz_t());
            outside *= d;
        }
    }
    if (rest > 1 && q < bit_size(rest)) {
        mpz_class s;
        charge_work(1 + bit_size(rest) / 64);
        if (mpz_root(s.get_mpz_t(), rest.get_mpz_t(), q) != 0) {
            outside *= s;
            rest = 1;
        }
    }
    return {outside, rest};
}

std::optional<SymExprPtr> fold_numeric_power(const Rational& b, const Rational& e) {
    charge_work();
    const mpz_class& p = e.get_num();
    const mpz_class& q = e.get_den();
    if (q == 1) {
        if (!rt::mpz_fits_i64(p)) return std::nullopt;
        if (b == 0) {
            if (p > 0) return make_integer(0);
            if (p < 0) return sym_zoo();
            return make_integer(1);
        }
        std::optional<Rational> r = bounded_power_signed(b, p);
        if (!r) return std::nullopt;
        return make_number(std::move(*r));
    }
    if (b == 0) return e > 0 ? make_integer(0) : sym_zoo();
    if (b < 0) return std::nullopt;
    if (q >= mpz_class(1UL << 32)) return std::nullopt;
    mpz_class k, r;
    mpz_fdiv_qr(k.get_mpz_t(), r.get_mpz_t(), p.get_mpz_t(), q.get_mpz_t());
    if (!rt::mpz_fits_i64(k)) return std::nullopt;
    std::optional<Rational> coeff = bounded_power_signed(b, k);
    if (!coeff) return std::nullopt;
    const unsigned long qi = mpz_get_ui(q.get_mpz_t());
    auto [A, a1] = extract_perfect_power(b.get_num(), qi);
    auto [C, c1] = extract_perfect_power(b.get_den(), qi);
    std::optional<Rational> outer = bounded_power(rt::make_rational(A, C), mpz_get_ui(r.get_mpz_t()));
    if (!outer) return std::nullopt;
    *coeff *= *outer;
    if (a1 == 1 && c1 == 1) return make_number(std::move(*coeff));
    Rational f = rt::make_rational(r, q);
    std::vector<SymExprPtr> roots;
    if (a1 != 1) roots.push_back(raw_pow(make_number(Rational(a1)), make_number(f)));
    if (c1 != 1) roots.push_back(raw_pow(make_number(Rational(c1)), make_number(-f)));
    SymExprPtr rest = roots.size() == 1 ? roots[0] : raw_mul(std::move(roots));
    return scale_term(*coeff, rest);
}

SymExprPtr make_pow(SymExprPtr base, SymExprPtr exponent) {
    charge_work();
    if (base->is(SymKind::NaN) || exponent->is(SymKind::NaN)) return sym_nan();
    if (exponent->is_zero()) return make_integer(1);
    if (exponent->is_one()) return base;
    if (base->is_one()) return make_integer(1);
    if (base->is(SymKind::E)) return make_func(SymFunc::Exp, std::move(exponent));
    if (base->is(SymKind::ComplexInfinity)) {
        if (!exponent->is_number()) return sym_nan();
        return exponent->number > 0 ? sym_zoo() : make_integer(0);
    }
    if (exponent->is_number()) {
        const Rational& n = exponent->number;
        if (base->is_func(SymFunc::Abs)) {
            // An even integer power of |y| is that power of y.
            if (n.get_den() == 1 && mpz_even_p(n.get_num().get_mpz_t())) return make_pow(base->arg(), exponent);
        } else if (base->is(SymKind::Pow)) {
            // sqrt(B**(2m)) = |B|**m for a B with a free symbol.
            const SymExprPtr& E = base->exponent();
            if (n == Rational(1, 2) && E->is_integer() && E->number > 0 &&
                mpz_even_p(E->number.get_num().get_mpz_t()) && !is_constant_expr(*base->base())) {
                Rational half = E->number / 2;
                return make_pow(make_func(SymFunc::Abs, base->base()), make_number(std::move(half)));
            }
        } else if (base->is_number()) {
            if (std::optional<SymExprPtr> v = fold_numeric_power(base->number, n)) return std::move(*v);
            if (base->is_zero()) return n > 0 ? make_integer(0) : sym_zoo();
        }
        if (n.get_den() == 1) {
            if (base->is_func(SymFunc::Exp)) return make_func(SymFunc::Exp, mul2_expr(base->arg(), exponent));
            if (base->is(SymKind::Pow)) return make_pow(base->base(), mul2_expr(base->exponent(), exponent));
            if (base->is(SymKind::Mul)) {
                std::vector<SymExprPtr> factors;
                factors.reserve(base->items.size());
                for (const SymExprPtr& f : base->items) factors.push_back(make_pow(f, exponent));
                return make_mul(std::move(factors));
            }
        }
    }
    return raw_pow(std::move(base), std::move(exponent));
}

}  // namespace qz::sym
