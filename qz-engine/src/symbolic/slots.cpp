// The symbolic layer's side of the runtime's operator slots (runtime/slots.h):
// what the runtime's operators, comparisons, conversions and method calls do
// on Expr and Poly values.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/slots.h"
#include "symbolic/sym.h"

namespace qz::sym {

bool expr_equal(const SymExpr& x, const SymExpr& y) {
    if (&x == &y) return true;
    if (x.kind != y.kind) return false;
    switch (x.kind) {
        case SymKind::Number: return x.number == y.number;
        case SymKind::Symbol: return x.name == y.name;
        case SymKind::Func:
            if (x.func != y.func) return false;
            break;
        default: break;
    }
    if (x.items.size() != y.items.size()) return false;
    rt::NestingGuard guard;
    for (size_t i = 0; i < x.items.size(); ++i)
        if (x.items[i] != y.items[i] && !expr_equal(*x.items[i], *y.items[i])) return false;
    return true;
}

std::optional<SymExprPtr> to_expr(const Value& v) {
    switch (v.kind()) {
        case rt::Kind::Bool:
        case rt::Kind::Int:
        case rt::Kind::BigInt:
        case rt::Kind::Fraction: return make_number(*rt::exact_rational(v));
        case rt::Kind::Float: {
            auto q = rt::float_as_ratio(v.as_float());
            if (!q.ok()) return std::nullopt;
            return make_number(std::move(q).value());
        }
        case rt::Kind::Expr: return clone_expr(expr_ptr(v));
        default: return std::nullopt;
    }
}

namespace {

// ---------------------------------------------------------------------------
// Expr
// ---------------------------------------------------------------------------

PyResult expr_negative(const Value& v) { return expr_to_value(neg_expr(expr_ptr(v))); }

void expr_text(const Value& v, std::string& out) { out += print_expression(expr_of(v)); }

// An Expr equals a value that enters symbolic arithmetic as the same
// expression (so 1/2 equals 0.5).
bool expr_equal_values(const Value& a, const Value& b) {
    auto x = to_expr(a);
    auto y = to_expr(b);
    if (!x || !y) return false;
    return expr_equal(**x, **y);
}

// A plain number hashes as the number it is; other expressions alike.
uint64_t expr_hash(const Value& v) {
    const SymExpr& e = expr_of(v);
    if (e.kind == SymKind::Number) return rt::hash_double(rt::rational_to_double(e.number));
    return 0x65787072ULL;
}

rt::Result<double> expr_to_float(const Value& v) {
    auto d = expr_to_f64(expr_of(v));
    if (!d) return PyError::type("Cannot convert expression to float");
    return *d;
}

std::optional<Rational> expr_exact(const Value& v) {
    const SymExpr& e = expr_of(v);
    if (e.kind == SymKind::Number) return e.number;
    return std::nullopt;
}

PyResult expr_call_method(const Value& recv, std::string_view name, std::span<const Value> args) {
    const SymExprPtr& e = expr_ptr(recv);
    if (name == "has") {
        for (const Value& a : args)
            if (a.is(rt::Kind::Expr) && expr_has(*e, expr_of(a))) return Value::boolean(true);
        return Value::boolean(false);
    }
    if (name == "subs") {
        if (args.empty()) return PyError::type(".subs() missing an argument");
        SubsPairs pairs;
        if (args.size() == 1) {
            if (!args[0].is(rt::Kind::Dict)) return make_type_error("subs() arguments");
            QZ_TRY(pairs, subs_pairs_from_dict(args[0]));
        } else {
            QZ_TRY(std::string var, value_to_variable(args[0]));
            QZ_TRY(SymExprPtr to, value_to_expr(args[1]));
            pairs.emplace_back(std::move(var), std::move(to));
        }
        return expr_to_value(subs_expr(e, pairs));
    }
    if (name == "diff") {
        std::vector<Value> all;
        all.reserve(args.size() + 1);
        all.push_back(expr_to_value(e));
        for (const Value& a : args) all.push_back(a);
        return call_sym_function("diff", all);
    }
    if (name == "evalf") {
        Value self = expr_to_value(e);
        return call_sym_function("N", std::span<const Value>(&self, 1));
    }
    if (name == "expand") return expr_to_value(expand_expr(e));
    if (name == "as_expr") return expr_to_value(clone_expr(e));
    if (name == "integrate") return integrate_expr(e, args);
    return PyError::unsupported("expression method ." + std::string(name));
}

// ---------------------------------------------------------------------------
// Poly
// ---------------------------------------------------------------------------

PyResult poly_negative(const Value& v) { return poly_to_value(poly_neg(poly_of(v))); }

void poly_text(const Value& v, std::string& out) {
    const Poly& p = poly_of(v);
    out += "Poly(";
    out += print_expression(*poly_as_expr(p));
    out += ", ";
    out += p.gen;
    out += ", domain='QQ')";
}

// A Poly equals only a Poly with the same generator and coefficients.
bool poly_equal_values(const Value& a, const Value& b) {
    if (!a.is(rt::Kind::Poly) || !b.is(rt::Kind::Poly)) return false;
    const Poly& p = poly_of(a);
    const Poly& q = poly_of(b);
    if (p.gen != q.gen || p.coeffs != q.coeffs) return false;
    if (p.sym_coeffs.has_value() != q.sym_coeffs.has_value()) return false;
    if (p.sym_coeffs) {
        if (p.sym_coeffs->size() != q.sym_coeffs->size()) return false;
        for (size_t i = 0; i < p.sym_coeffs->size(); ++i)
            if (!expr_equal(*(*p.sym_coeffs)[i], *(*q.sym_coeffs)[i])) return false;
    }
    return true;
}

PyResult poly_call_method(const Value& recv, std::string_view name, std::span<const Value> args) {
    const Poly& p = poly_of(recv);
    if (p.sym_coeffs) {
        const auto& cs = *p.sym_coeffs;
        if (name == "degree") return Value::integer(static_cast<int64_t>(cs.size()) - 1);
        if (name == "as_expr") {
            std::vector<SymExprPtr> terms;
            SymExprPtr g = make_symbol(p.gen);
            for (size_t i = 0; i < cs.size(); ++i) {
                SymExprPtr power = make_pow(g, make_number(Rational(static_cast<long>(i))));
                terms.push_back(make_mul({cs[i], power}));
            }
            return expr_to_value(make_add(std::move(terms)));
        }
        if (name == "all_coeffs") return exprs_to_value_list(std::vector<SymExprPtr>(cs.rbegin(), cs.rend()));
        return PyError::unsupported("method ." + std::string(name) + " of a polynomial with irrational coefficients");
    }
    if (name == "diff") return poly_to_value(poly_diff(p));
    if (name == "integrate") return poly_to_value(poly_integrate(p));
    if (name == "monic") {
        QZ_TRY(Poly m, poly_monic(p));
        return poly_to_value(std::move(m));
    }
    if (name == "sqf_part") {
        QZ_TRY(Poly m, poly_sqf_part(p));
        return poly_to_value(std::move(m));
    }
    if (name == "sqf_list") {
        QZ_TRY(SqfList l, poly_sqf_list(p));
        return rt::new_tuple({expr_to_value(l.lead), rt::new_list(sqf_factors_to_values(l.factors))});
    }
    if (name == "degree") {
        if (p.coeffs.empty()) return Value::flt(-std::numeric_limits<double>::infinity());
        return Value::integer(static_cast<int64_t>(p.coeffs.size()) - 1);
    }
    if (name == "as_expr") return expr_to_value(poly_as_expr(p));
    if (name == "all_coeffs") return exprs_to_value_list(poly_all_coeffs(p));
    if (name == "eval") {
        if (args.empty()) return eval_needs_point_error();
        const Value& x = args[0];
        if (!x.is(rt::Kind::Float)) {
            std::optional<SymExprPtr> q = to_expr(x);
            if (q && *q && (*q)->kind == SymKind::Number)
                return expr_to_value(poly_eval_exact(p.coeffs, (*q)->number));
        }
        QZ_TRY(double xv, rt::to_float(x));
        double r = 0.0;
        for (size_t i = p.coeffs.size(); i-- > 0;) {
            const Rational& c = p.coeffs[i];
            double cd = rt::rational_to_double(c);
            r = cd + xv * r;
        }
        return Value::flt(r);
    }
    return PyError::unsupported("polynomial method ." + std::string(name));
}

// Mixed operands (Expr with a number, Expr with a Poly) reach the same
// routine from either kind.
PyResult symbolic_binary(const Value& a, const Value& b, std::string_view op) {
    if (auto r = sym_binary_op(a, b, op)) return std::move(*r);
    return PyError::type("unsupported operand for " + std::string(op));
}

}  // namespace

void register_symbolic_slots() {
    static const bool registered = [] {
        rt::KindSlots expr;
        expr.binary = symbolic_binary;
        expr.negative = expr_negative;
        expr.truthy = expr_is_truthy;
        expr.text = expr_text;
        expr.equal = expr_equal_values;
        expr.hash = expr_hash;
        expr.to_float = expr_to_float;
        expr.exact = expr_exact;
        expr.call_method = expr_call_method;
        rt::register_slots(rt::Kind::Expr, expr);

        // A Poly is hashed by identity, converts to no number and has no
        // exact value: those slots keep their defaults.
        rt::KindSlots poly;
        poly.binary = symbolic_binary;
        poly.negative = poly_negative;
        poly.truthy = poly_is_truthy;
        poly.text = poly_text;
        poly.equal = poly_equal_values;
        poly.call_method = poly_call_method;
        rt::register_slots(rt::Kind::Poly, poly);
        return true;
    }();
    (void)registered;
}

}  // namespace qz::sym
