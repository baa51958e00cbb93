// Canonical sums and products: flattening, absorption by NaN and complex
// infinity, one exact numeric coefficient, like terms and like factors
// combined through ordered maps keyed by cmp_expr, sorting.
#include <algorithm>
#include <map>

#include "symbolic/canon.h"

namespace qz::sym {

namespace {

// Charges the budget one unit per item before sorting. Items that compare equal keep their input
// order.
void stable_sort_items(std::vector<SymExprPtr>& v) {
    charge_work(v.size());
    std::stable_sort(v.begin(), v.end(), ExprLess{});
}

// Replaces every item of kind k by its items (one level).
std::vector<SymExprPtr> flatten(std::vector<SymExprPtr> items, SymKind k) {
    bool nested = false;
    for (const SymExprPtr& it : items) nested = nested || it->is(k);
    // With nothing nested the vector goes back as it came, without a second allocation or charge.
    if (!nested) return items;
    std::vector<SymExprPtr> out;
    for (SymExprPtr& it : items) {
        if (it->is(k)) {
            charge_work(it->items.size());
            // The children are copied, not moved, so the nested node keeps its own items.
            out.insert(out.end(), it->items.begin(), it->items.end());
        } else {
            out.push_back(std::move(it));
        }
    }
    return out;
}

}  // namespace

// Splits a term so that like terms share a key: 3*x*y gives {3, x*y}, x gives {1, x} and 5 gives
// {5, 1}. It looks for the number only at items[0], so every product has to be built with its
// coefficient in front.
std::pair<Rational, SymExprPtr> split_coefficient(const SymExprPtr& term) {
    if (term->is_number()) return {term->number, make_integer(1)};
    if (term->is(SymKind::Mul) && term->items[0]->is_number()) {
        const auto& f = term->items;
        // A single remaining factor is returned bare. Wrapped in a one-item product, the x of 3*x
        // would not match a plain x.
        if (f.size() == 2) return {f[0]->number, f[1]};
        return {f[0]->number, raw_mul(std::vector<SymExprPtr>(f.begin() + 1, f.end()))};
    }
    return {Rational(1), term};
}

// Undoes split_coefficient. The caller passes a rest without a leading number of its own, since c
// is simply put in front of its factors.
SymExprPtr scale_term(const Rational& c, const SymExprPtr& rest) {
    if (c == 0) return make_integer(0);
    if (rest->is_one()) return make_number(c);
    if (c == 1) return rest;
    // A number is distributed over a sum, so 2*(x + 1) becomes 2*x + 2.
    if (rest->is(SymKind::Add)) {
        std::vector<SymExprPtr> terms;
        terms.reserve(rest->items.size());
        for (const SymExprPtr& t : rest->items) terms.push_back(make_mul({make_number(c), t}));
        return make_add(std::move(terms));
    }
    std::vector<SymExprPtr> factors;
    factors.push_back(make_number(c));
    if (rest->is(SymKind::Mul))
        factors.insert(factors.end(), rest->items.begin(), rest->items.end());
    else
        factors.push_back(rest);
    return raw_mul(std::move(factors));
}

SymExprPtr make_add(std::vector<SymExprPtr> terms) {
    charge_work(terms.size() + 1);
    terms = flatten(std::move(terms), SymKind::Add);
    int infinities = 0;
    for (const SymExprPtr& t : terms) {
        if (t->is(SymKind::NaN)) return sym_nan();
        if (t->is(SymKind::ComplexInfinity)) ++infinities;
    }
    // Tested after the loop, so a NaN anywhere wins over an infinity. Two infinities have no
    // defined sum; a single one absorbs all other terms.
    if (infinities >= 2) return sym_nan();
    if (infinities == 1) return sym_zoo();

    Rational constant(0);
    // The key is the term without its coefficient, compared by structure: 2*x + 3*x becomes the
    // entry x with 5.
    std::map<SymExprPtr, Rational, ExprLess> term_map;
    for (const SymExprPtr& t : terms) {
        charge_work();
        if (t->is_number()) {
            constant += t->number;
            continue;
        }
        auto [c, rest] = split_coefficient(t);
        auto it = term_map.find(rest);
        if (it == term_map.end())
            term_map.emplace(std::move(rest), std::move(c));
        else
            it->second += c;
    }
    std::vector<SymExprPtr> out;
    if (constant != 0) out.push_back(make_number(constant));
    // Cancelled terms, such as x - x, are still in the map with coefficient 0 and are dropped
    // here.
    for (const auto& [rest, c] : term_map)
        if (c != 0) out.push_back(scale_term(c, rest));
    if (out.empty()) return make_integer(0);
    if (out.size() == 1) return out[0];
    // The map is ordered by keys without coefficients, and the scaled terms may compare
    // differently, so the final terms are sorted again.
    stable_sort_items(out);
    return raw_add(std::move(out));
}

SymExprPtr make_mul(std::vector<SymExprPtr> factors) {
    charge_work(factors.size() + 1);
    factors = flatten(std::move(factors), SymKind::Mul);
    bool zero = false;
    bool infinity = false;
    for (const SymExprPtr& f : factors) {
        if (f->is(SymKind::NaN)) return sym_nan();
        if (f->is_zero()) zero = true;
        if (f->is(SymKind::ComplexInfinity)) infinity = true;
    }
    // Zero times infinity is undefined, so both flags are collected over the whole list before
    // either one decides.
    if (infinity) return zero ? sym_nan() : sym_zoo();
    if (zero) return make_integer(0);

    Rational coeff(1);
    // Maps each base to the exponents it occurs with: x * x**2 is stored as x with {1, 2}, which
    // add up to x**3.
    std::map<SymExprPtr, std::vector<SymExprPtr>, ExprLess> power_map;
    for (const SymExprPtr& f : factors) {
        charge_work();
        if (f->is_number()) {
            coeff *= f->number;
        } else if (f->is(SymKind::Pow)) {
            power_map[f->base()].push_back(f->exponent());
        } else if (f->is_func(SymFunc::Exp)) {
            // exp(a) is filed as a power of E, so exp(a)*exp(b) adds its exponents; make_pow turns
            // base E back into exp.
            power_map[sym_e()].push_back(f->arg());
        } else {
            power_map[f].push_back(make_integer(1));
        }
    }
    std::vector<SymExprPtr> out;
    for (auto& [base, exps] : power_map) {
        SymExprPtr sum = exps.size() == 1 ? exps[0] : make_add(std::move(exps));
        SymExprPtr p = make_pow(base, std::move(sum));
        switch (p->kind) {
            case SymKind::Number: coeff *= p->number; break;
            // A combined power can split into a number and a root: 2**(3/4) * 2**(3/4) has
            // exponent 3/2 and comes back as 2 * 2**(1/2). The 2 has to join coeff, or the product
            // would hold two numbers.
            case SymKind::Mul:
                for (const SymExprPtr& g : p->items) {
                    if (g->is_number())
                        coeff *= g->number;
                    else
                        out.push_back(g);
                }
                break;
            case SymKind::ComplexInfinity: return sym_zoo();
            case SymKind::NaN: return sym_nan();
            default: out.push_back(std::move(p)); break;
        }
    }
    // Zero factors have already returned above, so only a combined power can make coeff zero here.
    if (coeff == 0) return make_integer(0);
    if (out.empty()) return make_number(coeff);
    if (out.size() == 1) {
        if (coeff == 1) return out[0];
        // Only a lone sum takes the coefficient into its terms; next to another factor, as in
        // 2*x*(x + 1), the sum stays whole.
        if (out[0]->is(SymKind::Add)) {
            std::vector<SymExprPtr> terms;
            terms.reserve(out[0]->items.size());
            for (const SymExprPtr& t : out[0]->items) terms.push_back(make_mul({make_number(coeff), t}));
            return make_add(std::move(terms));
        }
        return raw_mul({make_number(coeff), out[0]});
    }
    stable_sort_items(out);
    // Inserted after the sort, so the number is at items[0], where split_coefficient looks for it.
    // A coefficient of 1 is left out.
    if (coeff != 1) out.insert(out.begin(), make_number(coeff));
    return raw_mul(std::move(out));
}

SymExprPtr mul2_expr(SymExprPtr a, SymExprPtr b) { return make_mul({std::move(a), std::move(b)}); }
SymExprPtr add2_expr(SymExprPtr a, SymExprPtr b) { return make_add({std::move(a), std::move(b)}); }
SymExprPtr sub2_expr(SymExprPtr a, SymExprPtr b) { return make_add({std::move(a), neg_expr(std::move(b))}); }
SymExprPtr neg_expr(SymExprPtr x) { return make_mul({make_integer(-1), std::move(x)}); }
// Division by zero needs no test of its own: 0**-1 is zoo, so 1/0 gives zoo and 0/0 gives nan.
SymExprPtr div_expr(SymExprPtr a, SymExprPtr b) {
    return make_mul({std::move(a), make_pow(std::move(b), make_integer(-1))});
}
// The exact exponent 1/2 lets make_pow apply its root rules: sqrt(x**2) gives |x| and sqrt(12)
// gives 2 * 3**(1/2).
SymExprPtr sqrt_expr(SymExprPtr x) { return make_pow(std::move(x), make_ratio(1, 2)); }

}  // namespace qz::sym
