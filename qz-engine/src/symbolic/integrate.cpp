// Integration: polynomials and linear-argument sin, cos and exp terms.
#include "symbolic/integrate.h"

#include "symbolic/canon.h"
#include "symbolic/expand.h"
#include "symbolic/subs.h"
#include "symbolic/sym.h"

namespace qz::sym {

namespace {

// Integrates an expanded expression by splitting it into terms. Terms that are polynomial in the
// variable are gathered and go through poly_antiderivative together, while each other term must
// pass special_term, which accepts one sin, cos or exp factor with a linear argument. A single
// refused term fails the whole integral. integrate_expr applies this once per argument, feeding
// each result into the next, and expands the final one.
PyError non_polynomial() { return PyError::unsupported("integrate of a non-polynomial"); }

// The factors of e: its items when it is a product, else e alone.
std::vector<SymExprPtr> factors_of(const SymExprPtr& e) {
    if (e->is(SymKind::Mul)) return e->items;
    return {e};
}

std::vector<SymExprPtr> terms_of(const SymExprPtr& e) {
    if (e->is(SymKind::Add)) return e->items;
    return {e};
}

// The antiderivative of one term K*g(u) with g sin, cos or exp and u linear.
rt::Result<SymExprPtr> special_term(const SymExprPtr& term, std::string_view x) {
    // For 3*sin(2*x), others is {3} and g is sin(2*x). A second factor containing x, as in
    // x*sin(x), is refused because the constant-multiple rule no longer applies. For a bare sin(x)
    // others stays empty, so the code relies on an empty product being 1.
    std::vector<SymExprPtr> others;
    std::optional<SymExprPtr> g;
    for (const SymExprPtr& f : factors_of(term)) {
        if (contains_symbol(*f, x)) {
            if (g) return non_polynomial();
            g = f;
        } else {
            others.push_back(f);
        }
    }
    if (!g) return non_polynomial();
    SymExprPtr k = make_mul(std::move(others));
    SymExprPtr u;
    SymFunc kind;
    if ((*g)->is(SymKind::Func) &&
        ((*g)->func == SymFunc::Sin || (*g)->func == SymFunc::Cos || (*g)->func == SymFunc::Exp)) {
        u = (*g)->arg();
        kind = (*g)->func;
    } else if ((*g)->is(SymKind::Pow) && (*g)->base()->is(SymKind::E)) {
        u = (*g)->exponent();
        kind = SymFunc::Exp;
    } else {
        return non_polynomial();
    }
    auto coeffs = expr_coeffs(expand_expr(u), x);
    // Two coefficients mean degree one, lowest first, so (*coeffs)[1] is the slope. It must not be
    // zero because the result is divided by it: 3*sin(2*x) gives 3*(-cos(2*x))/2.
    if (!coeffs || coeffs->size() != 2 || (*coeffs)[1]->is_zero()) return non_polynomial();
    SymExprPtr antider = kind == SymFunc::Sin   ? neg_expr(make_func(SymFunc::Cos, u))
                         : kind == SymFunc::Cos ? make_func(SymFunc::Sin, u)
                                                : make_func(SymFunc::Exp, u);
    return div_expr(make_mul({std::move(k), std::move(antider)}), (*coeffs)[1]);
}

}  // namespace

SymExprPtr poly_antiderivative(const std::vector<SymExprPtr>& coeffs, std::string_view x) {
    std::vector<SymExprPtr> terms;
    terms.reserve(coeffs.size());
    SymExprPtr var = make_symbol(std::string(x));
    // Coefficient i belongs to x**i, so {5, 0, 3} yields 5*x + 0 + 3*(1/3)*x**3.
    for (size_t i = 0; i < coeffs.size(); ++i) {
        const int64_t power = static_cast<int64_t>(i) + 1;
        terms.push_back(make_mul({make_mul({coeffs[i], make_ratio(1, power)}), make_pow(var, make_integer(power))}));
    }
    return make_add(std::move(terms));
}

rt::Result<SymExprPtr> antiderivative(const SymExprPtr& f, std::string_view x) {
    QZ_TRY(SymExprPtr m, expand_bounded(f));
    // This also covers an f free of x, whose single coefficient c becomes c*x.
    if (auto coeffs = expr_coeffs(m, x)) return poly_antiderivative(*coeffs, x);
    std::vector<SymExprPtr> results;
    std::vector<SymExprPtr> polynomial_terms;
    for (const SymExprPtr& term : terms_of(m)) {
        if (expr_coeffs(term, x)) {
            polynomial_terms.push_back(term);
            continue;
        }
        QZ_TRY(SymExprPtr r, special_term(term, x));
        results.push_back(std::move(r));
    }
    if (!polynomial_terms.empty()) {
        auto coeffs = expr_coeffs(make_add(std::move(polynomial_terms)), x);
        if (!coeffs) return non_polynomial();
        results.push_back(poly_antiderivative(*coeffs, x));
    }
    return make_add(std::move(results));
}

PyResult integrate_expr(const SymExprPtr& f, std::span<const Value> args) {
    if (args.empty()) return PyError::unsupported("integrate without a variable");
    return guard_work([&]() -> PyResult {
        SymExprPtr s = f;
        for (const Value& arg : args) {
            // A tuple of any other size falls to the other branch, where value_to_variable rejects
            // it.
            if (arg.is(rt::Kind::Tuple) && arg.as_tuple().items.size() == 3) {
                const std::vector<Value>& items = arg.as_tuple().items;
                QZ_TRY(std::string var, value_to_variable(items[0]));
                QZ_TRY(SymExprPtr lower, value_to_expr(items[1]));
                QZ_TRY(SymExprPtr upper, value_to_expr(items[2]));
                QZ_TRY(SymExprPtr antider, antiderivative(s, var));
                // The value at the upper bound minus that at the lower: x over (x, 0, 2) gives 2 -
                // 0. The result replaces s, so the first argument is the innermost integral and
                // its bounds may contain variables integrated later.
                s = make_add({subs_expr(antider, {{var, upper}}), neg_expr(subs_expr(antider, {{var, lower}}))});
            } else {
                QZ_TRY(std::string var, value_to_variable(arg));
                QZ_TRY(SymExprPtr antider, antiderivative(s, var));
                s = std::move(antider);
            }
        }
        QZ_TRY(SymExprPtr expanded, expand_bounded(s));
        return expr_to_value(std::move(expanded));
    });
}

}  // namespace qz::sym
