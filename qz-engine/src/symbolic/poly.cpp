// Polynomials: construction from expressions, arithmetic, division, gcd and
// square-free decomposition.
#include "symbolic/poly.h"

#include "symbolic/canon.h"
#include "symbolic/print.h"

namespace qz::sym {

namespace {

using Coeffs = std::vector<Rational>;
using ExprList = std::vector<SymExprPtr>;

// Flattens expressions into coefficient lists in one generator, lowest power first, and does exact
// arithmetic on the rational ones. An expression is first split into one coefficient expression
// per power, and it becomes a rational polynomial only if each of those is a Number. Rational
// vectors are kept free of trailing zeros, because degree, leading coefficient and the zero test
// are read from the vector's length and last entry. Division drives the gcd, and the gcd with the
// derivative drives the square-free routines.
void trim(Coeffs& c) {
    while (!c.empty() && c.back() == 0) c.pop_back();
}

Poly with_gen(const std::string& gen, Coeffs c) {
    trim(c);
    Poly p;
    p.gen = gen;
    p.coeffs = std::move(c);
    return p;
}

// Schoolbook convolution: a[i]*b[j] lands at power i + j. Both lists must be non-empty for the
// size a + b - 1 to hold, which expr_coeffs guarantees.
ExprList coeff_list_product(const ExprList& a, const ExprList& b) {
    charge_work(a.size() * b.size());
    ExprList out(a.size() + b.size() - 1, make_integer(0));
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j) out[i + j] = make_add({out[i + j], make_mul({a[i], b[j]})});
    return out;
}

}  // namespace

std::optional<ExprList> expr_coeffs(const SymExprPtr& e, std::string_view gen) {
    charge_work();
    // A part without the generator is a constant whatever its kind, so sin(y) is a valid
    // coefficient in x while sin(x) ends in the default case. Past this line a Symbol can only be
    // the generator itself.
    if (!contains_symbol(*e, gen)) return ExprList{e};
    switch (e->kind) {
        case SymKind::Symbol: return ExprList{make_integer(0), make_integer(1)};
        case SymKind::Add: {
            ExprList acc{make_integer(0)};
            for (const SymExprPtr& t : e->items) {
                std::optional<ExprList> l = expr_coeffs(t, gen);
                if (!l) return std::nullopt;
                // Terms differ in degree, so the sum grows to the longest one before adding.
                if (l->size() > acc.size()) acc.resize(l->size(), make_integer(0));
                charge_work(l->size());
                for (size_t i = 0; i < l->size(); ++i) acc[i] = make_add({acc[i], (*l)[i]});
            }
            return acc;
        }
        case SymKind::Mul: {
            ExprList acc{make_integer(1)};
            for (const SymExprPtr& f : e->items) {
                std::optional<ExprList> l = expr_coeffs(f, gen);
                if (!l) return std::nullopt;
                acc = coeff_list_product(acc, *l);
            }
            return acc;
        }
        case SymKind::Pow: {
            const SymExpr& n = *e->exponent();
            // The exponent's number is read only once it is known to be an integer, and the upper
            // bound also keeps get_si below in range. 1/x and x**x are both refused here.
            if (!n.is_integer() || n.number < 0 || n.number > kMaxPolyPower) return std::nullopt;
            std::optional<ExprList> b = expr_coeffs(e->base(), gen);
            if (!b) return std::nullopt;
            ExprList acc{make_integer(1)};
            for (long i = n.number.get_num().get_si(); i > 0; --i) acc = coeff_list_product(acc, *b);
            return acc;
        }
        default: return std::nullopt;
    }
}

std::variant<Poly, PolyFailure> poly_from_expr(const SymExprPtr& e, std::string_view gen) {
    std::optional<ExprList> l = expr_coeffs(e, gen);
    if (!l) return PolyFailure::NotPolynomial;
    Coeffs c;
    c.reserve(l->size());
    for (const SymExprPtr& x : *l) {
        // The coefficient may be pi or another symbol: x*y is a polynomial in x, but its
        // coefficient y is no Number.
        if (!x->is_number()) return PolyFailure::IrrationalCoefficients;
        c.push_back(x->number);
    }
    return with_gen(std::string(gen), std::move(c));
}

Poly poly_from_coeffs(std::string gen, std::vector<Rational> coeffs) {
    trim(coeffs);
    Poly p;
    p.gen = std::move(gen);
    p.coeffs = std::move(coeffs);
    return p;
}

Poly poly_from_symbolic(std::string gen, std::vector<SymExprPtr> coeffs) {
    while (!coeffs.empty() && coeffs.back()->is_zero()) coeffs.pop_back();
    Poly p;
    p.gen = std::move(gen);
    p.symbolic_coeffs = std::move(coeffs);
    return p;
}

SymExprPtr poly_as_expr(const Poly& p) {
    // Linear in the polynomial's size, which was charged when it was built;
    // the printer and the result records call this and must not fail.
    ChargeFree free;
    SymExprPtr g = make_symbol(p.gen);
    ExprList terms;
    if (p.symbolic_coeffs) {
        const ExprList& cs = *p.symbolic_coeffs;
        for (size_t i = 0; i < cs.size(); ++i)
            terms.push_back(make_mul({cs[i], make_pow(g, make_integer(static_cast<int64_t>(i)))}));
    } else {
        for (size_t i = 0; i < p.coeffs.size(); ++i) {
            if (p.coeffs[i] == 0) continue;
            terms.push_back(make_mul({make_number(p.coeffs[i]), make_pow(g, make_integer(static_cast<int64_t>(i)))}));
        }
    }
    return make_add(std::move(terms));
}

Poly poly_add(const Poly& p, const std::vector<Rational>& q) {
    Coeffs c = p.coeffs;
    if (q.size() > c.size()) c.resize(q.size());
    charge_work(c.size() + 1);
    for (size_t i = 0; i < q.size(); ++i) c[i] += q[i];
    // Leading terms can cancel, so the sum needs trimming: x**2 + 1 plus -x**2 gives [1, 0, 0],
    // which becomes [1].
    return with_gen(p.gen, std::move(c));
}

Poly poly_neg(const Poly& p) {
    Poly out;
    out.gen = p.gen;
    charge_work(p.coeffs.size() + 1);
    out.coeffs.reserve(p.coeffs.size());
    for (const Rational& c : p.coeffs) out.coeffs.push_back(-c);
    if (p.symbolic_coeffs) {
        ExprList neg;
        for (const SymExprPtr& c : *p.symbolic_coeffs) neg.push_back(neg_expr(c));
        out.symbolic_coeffs = std::move(neg);
    }
    return out;
}

Poly poly_mul(const Poly& p, const std::vector<Rational>& q) {
    // The zero polynomial has no entries, so the size formula below would not hold for it.
    if (p.coeffs.empty() || q.empty()) return with_gen(p.gen, {});
    charge_work(p.coeffs.size() * q.size());
    Coeffs c(p.coeffs.size() + q.size() - 1);
    for (size_t i = 0; i < p.coeffs.size(); ++i)
        for (size_t j = 0; j < q.size(); ++j) c[i + j] += p.coeffs[i] * q[j];
    return with_gen(p.gen, std::move(c));
}

Poly poly_pow(const Poly& p, uint32_t n) {
    Poly acc = with_gen(p.gen, {Rational(1)});
    for (uint32_t i = 0; i < n; ++i) acc = poly_mul(acc, p.coeffs);
    return acc;
}

std::pair<Poly, Poly> poly_divmod(const Poly& p, const std::vector<Rational>& d) {
    // A dividend of lower degree is already the remainder. Returning here also keeps the unsigned
    // size subtraction below from wrapping.
    if (p.coeffs.size() < d.size()) return {with_gen(p.gen, {}), p};
    const size_t m = d.size();
    // The divisor must be trimmed: a zero last entry would mean a division by zero below.
    const Rational& lead = d.back();
    Coeffs r = p.coeffs;
    Coeffs q(p.coeffs.size() - m + 1);
    charge_work(q.size() * m + 1);
    // Long division from the highest quotient power down, each step cancelling r[k + m - 1]. For
    // x**2 - 1 over x - 1, r = [-1, 0, 1]: k = 1 gives q[1] = 1 and r = [-1, 1, 0], then k = 0
    // gives q[0] = 1 and r all zero, so the quotient is x + 1.
    for (size_t k = q.size(); k-- > 0;) {
        q[k] = r[k + m - 1] / lead;
        for (size_t i = 0; i < m; ++i) r[k + i] -= q[k] * d[i];
    }
    // Exact arithmetic leaves true zeros from index m - 1 up, so trimming makes the remainder
    // shorter than d. The loop in poly_gcd ends because of this.
    return {with_gen(p.gen, std::move(q)), with_gen(p.gen, std::move(r))};
}

Poly poly_monic(const Poly& p) {
    if (p.coeffs.empty()) return p;
    Rational inv = 1 / p.coeffs.back();
    Coeffs c;
    c.reserve(p.coeffs.size());
    for (const Rational& x : p.coeffs) c.push_back(x * inv);
    return with_gen(p.gen, std::move(c));
}

Poly poly_gcd(const Poly& a0, const Poly& b0) {
    Poly a = with_gen(a0.gen, a0.coeffs);
    Poly b = with_gen(a0.gen, b0.coeffs);
    // Euclid's algorithm: replacing (a, b) by (b, a mod b) keeps the common divisors. If a starts
    // shorter than b, the first round merely swaps them.
    while (!b.coeffs.empty()) {
        charge_work();
        Poly r = poly_divmod(a, b.coeffs).second;
        a = std::move(b);
        b = std::move(r);
    }
    // A gcd is fixed only up to a constant factor, so it is scaled to leading coefficient 1;
    // coprime inputs give 1.
    return poly_monic(a);
}

Poly poly_diff(const Poly& p) {
    if (p.coeffs.size() < 2) return with_gen(p.gen, {});
    Coeffs c(p.coeffs.size() - 1);
    for (size_t i = 0; i + 1 < p.coeffs.size(); ++i) c[i] = p.coeffs[i + 1] * Rational(static_cast<long>(i + 1));
    return with_gen(p.gen, std::move(c));
}

Poly poly_integrate(const Poly& p) {
    if (p.coeffs.empty()) return with_gen(p.gen, {});
    Coeffs c(p.coeffs.size() + 1);
    for (size_t i = 0; i < p.coeffs.size(); ++i) c[i + 1] = p.coeffs[i] / Rational(static_cast<long>(i + 1));
    return with_gen(p.gen, std::move(c));
}

Rational poly_eval_exact(const std::vector<Rational>& coeffs, const Rational& x) {
    charge_work(coeffs.size() + 1);
    Rational acc(0);
    // For [1, 2, 3] at 2 the accumulator runs 3, 8, 17. An empty list gives 0.
    for (size_t i = coeffs.size(); i-- > 0;) acc = acc * x + coeffs[i];
    return acc;
}

Poly poly_sqf_part(const Poly& p) {
    if (p.coeffs.size() < 2) return poly_monic(p);
    // A factor of multiplicity k occurs k - 1 times in the gcd of p and its derivative, so
    // dividing by that gcd leaves it once: (x - 1)**2*(x + 2) becomes (x - 1)*(x + 2).
    Poly g = poly_gcd(p, poly_diff(p));
    return poly_monic(poly_divmod(p, g.coeffs).first);
}

SqfList poly_sqf_list(const Poly& p) {
    SqfList out;
    if (p.coeffs.empty()) {
        out.lead = 0;
        return out;
    }
    out.lead = p.coeffs.back();
    if (p.coeffs.size() == 1) return out;
    // The cast to a signed type comes before the subtraction, so the zero polynomial has degree -1
    // instead of a huge unsigned value.
    auto degree = [](const Poly& q) { return static_cast<int64_t>(q.coeffs.size()) - 1; };
    auto sub = [](const Poly& a, const Poly& b) { return poly_add(a, poly_neg(b).coeffs); };
    Poly f = poly_monic(p);
    Poly f1 = poly_diff(f);
    Poly a0 = poly_gcd(f, f1);
    Poly b = poly_divmod(f, a0.coeffs).first;
    Poly c = poly_divmod(f1, a0.coeffs).first;
    Poly d = sub(c, poly_diff(b));
    uint64_t i = 1;
    // At the start of round i, b is the product of the distinct factors with multiplicity i or
    // more, and its gcd with d is those with exactly i. For (x - 1)**2*(x + 2), b = (x - 1)*(x +
    // 2) and d = x + 2, so round 1 records x + 2; then b = x - 1 and d = 0, so round 2 records x -
    // 1 and b becomes 1.
    while (degree(b) >= 1) {
        charge_work();
        Poly a = poly_gcd(b, d);
        // A multiplicity that no factor has gives a gcd of 1 and is skipped, but i still advances:
        // x**2 records nothing in round 1 and x in round 2.
        if (degree(a) >= 1) out.factors.emplace_back(a, i);
        b = poly_divmod(b, a.coeffs).first;
        c = poly_divmod(d, a.coeffs).first;
        d = sub(c, poly_diff(b));
        ++i;
    }
    return out;
}

std::vector<Rational> poly_all_coeffs(const std::vector<Rational>& coeffs) {
    if (coeffs.empty()) return {Rational(0)};
    return std::vector<Rational>(coeffs.rbegin(), coeffs.rend());
}

std::string poly_repr(const Poly& p) {
    return "Poly(" + print_expression(*poly_as_expr(p)) + ", " + p.gen + ", domain='QQ')";
}

}  // namespace qz::sym
