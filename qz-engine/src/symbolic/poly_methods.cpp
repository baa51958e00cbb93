// The methods of Poly values.
#include <limits>

#include "runtime/convert.h"
#include "symbolic/sym.h"

namespace qz::sym {

namespace {

// Maps a method name on a polynomial to the matching routine and wraps the outcome as a runtime
// value. Polynomials with irrational coefficients are handled first and support only degree,
// as_expr and all_coeffs. Rational ones pass through the remaining name checks, where eval chooses
// between exact and floating arithmetic. The public entry runs the whole dispatch inside
// guard_work, since the routines it calls charge work.
Value exprs_to_list(const std::vector<SymExprPtr>& es) {
    std::vector<Value> items;
    items.reserve(es.size());
    for (const SymExprPtr& e : es) items.push_back(expr_to_value(e));
    return rt::new_list(std::move(items));
}

PyError refused(std::string_view name) {
    return PyError::unsupported("method ." + std::string(name) + " of a polynomial with irrational coefficients");
}

PyResult eval_at(const Poly& p, const Value& x) {
    // A Float skips the exact path, although to_expr could convert it, so that a float point gives
    // a float answer: x**2 + 1 is 5 at 2 and 5.0 at 2.0.
    if (!x.is(rt::Kind::Float)) {
        std::optional<SymExprPtr> q = to_expr(x);
        // An expression that is not a Number, such as pi, falls through to the float conversion.
        if (q && (*q)->is_number()) return expr_to_value(make_number(poly_eval_exact(p.coeffs, (*q)->number)));
    }
    QZ_TRY(double v, rt::to_float(x));
    double acc = 0.0;
    // Horner's rule in doubles; each coefficient is rounded separately, so the result can differ
    // from the rounded exact value.
    for (size_t i = p.coeffs.size(); i-- > 0;) acc = rt::rational_to_double(p.coeffs[i]) + v * acc;
    return Value::flt(acc);
}

PyResult poly_method(const Poly& p, std::string_view name, std::span<const Value> args) {
    // This must come first: coeffs is empty for these polynomials, and the code below would take
    // them for zero.
    if (!p.is_rational()) {
        const std::vector<SymExprPtr>& cs = *p.symbolic_coeffs;
        if (name == "degree") return Value::integer(static_cast<int64_t>(cs.size()) - 1);
        if (name == "as_expr") return expr_to_value(poly_as_expr(p));
        if (name == "all_coeffs") return exprs_to_list(std::vector<SymExprPtr>(cs.rbegin(), cs.rend()));
        return refused(name);
    }
    if (name == "diff") return poly_to_value(poly_diff(p));
    if (name == "integrate") return poly_to_value(poly_integrate(p));
    if (name == "monic") return poly_to_value(poly_monic(p));
    if (name == "sqf_part") return poly_to_value(poly_sqf_part(p));
    if (name == "sqf_list") {
        SqfList l = poly_sqf_list(p);
        std::vector<Value> factors;
        for (auto& [f, m] : l.factors)
            factors.push_back(rt::new_tuple({poly_to_value(std::move(f)), Value::integer(static_cast<int64_t>(m))}));
        // The result is a pair of the leading coefficient and a list of (factor, multiplicity)
        // tuples; 2*x**2 gives 2 and the single pair of x with 2.
        return rt::new_tuple({expr_to_value(make_number(l.lead)), rt::new_list(std::move(factors))});
    }
    if (name == "degree") {
        // The zero polynomial has degree minus infinity, a Float, where the size formula would
        // give -1.
        if (p.coeffs.empty()) return Value::flt(-std::numeric_limits<double>::infinity());
        return Value::integer(static_cast<int64_t>(p.coeffs.size()) - 1);
    }
    if (name == "as_expr") return expr_to_value(poly_as_expr(p));
    if (name == "all_coeffs") {
        std::vector<SymExprPtr> cs;
        for (const Rational& c : poly_all_coeffs(p.coeffs)) cs.push_back(make_number(c));
        return exprs_to_list(cs);
    }
    if (name == "eval") {
        if (args.empty()) return PyError::type("eval() needs a point");
        return eval_at(p, args[0]);
    }
    return PyError::unsupported("polynomial method ." + std::string(name));
}

}  // namespace

PyResult call_poly_method(const Poly& p, std::string_view name, std::span<const Value> args) {
    return guard_work([&] { return poly_method(p, name, args); });
}

}  // namespace qz::sym
