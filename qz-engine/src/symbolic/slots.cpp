// The runtime values that carry expressions and polynomials, and the symbolic
// layer's side of the runtime's operator slots (runtime/slots.h): what the
// runtime's operators, comparisons, conversions and method calls do on Expr
// and Poly values.
#include <string>

#include "runtime/compare.h"
#include "runtime/slots.h"
#include "symbolic/sym.h"

namespace qz::sym {

const SymExprPtr& expr_ptr(const Value& v) { return v.obj_as<ExprObj>().expr; }
const SymExpr& expr_of(const Value& v) { return *expr_ptr(v); }
const Poly& poly_of(const Value& v) { return v.obj_as<PolyObj>().poly; }

Value expr_to_value(SymExprPtr e) {
    register_symbolic_slots();
    auto* o = new ExprObj;
    o->expr = std::move(e);
    return Value::from_object(rt::Kind::Expr, o);
}

Value poly_to_value(Poly p) {
    register_symbolic_slots();
    auto* o = new PolyObj;
    o->poly = std::move(p);
    return Value::from_object(rt::Kind::Poly, o);
}

namespace {

// ---------------------------------------------------------------------------
// Expr
// ---------------------------------------------------------------------------

PyResult expr_negative(const Value& v) {
    return guard_work([&]() -> PyResult { return expr_to_value(neg_expr(expr_ptr(v))); });
}

bool expr_truthy(const Value& v) { return !expr_of(v).is_zero(); }

void expr_text(const Value& v, std::string& out) { out += print_expression(expr_of(v)); }

// An Expr equals a value that enters symbolic arithmetic as the same
// expression (so the Number 1/2 equals 0.5).
bool expr_equal_values(const Value& a, const Value& b) {
    std::optional<SymExprPtr> x = to_expr(a);
    std::optional<SymExprPtr> y = to_expr(b);
    if (!x || !y) return false;
    return expr_equal(**x, **y);
}

// A plain number hashes as the number it is, so that it agrees with the
// runtime's numbers; other expressions by their structure.
uint64_t expr_hash(const Value& v) {
    const SymExpr& e = expr_of(v);
    if (e.is_number()) return rt::hash_double(rt::rational_to_double(e.number));
    return e.hash;
}

rt::Result<double> expr_to_float(const Value& v) {
    std::optional<double> d = expr_to_f64(expr_of(v));
    if (!d) return PyError::type("Cannot convert expression to float");
    return *d;
}

std::optional<Rational> expr_exact(const Value& v) {
    const SymExpr& e = expr_of(v);
    if (e.is_number()) return e.number;
    return std::nullopt;
}

PyResult expr_call_method(const Value& recv, std::string_view name, std::span<const Value> args) {
    return call_expr_method(recv, name, args);
}

// ---------------------------------------------------------------------------
// Poly
// ---------------------------------------------------------------------------

PyResult poly_negative(const Value& v) {
    return guard_work([&]() -> PyResult { return poly_to_value(poly_neg(poly_of(v))); });
}

bool poly_truthy(const Value& v) {
    const Poly& p = poly_of(v);
    return p.symbolic_coeffs ? !p.symbolic_coeffs->empty() : !p.coeffs.empty();
}

void poly_text(const Value& v, std::string& out) { out += poly_repr(poly_of(v)); }

// A Poly equals only a Poly with the same generator and coefficients.
bool poly_equal_values(const Value& a, const Value& b) {
    if (!a.is(rt::Kind::Poly) || !b.is(rt::Kind::Poly)) return false;
    const Poly& p = poly_of(a);
    const Poly& q = poly_of(b);
    if (p.gen != q.gen || p.coeffs != q.coeffs) return false;
    if (p.symbolic_coeffs.has_value() != q.symbolic_coeffs.has_value()) return false;
    if (p.symbolic_coeffs) {
        if (p.symbolic_coeffs->size() != q.symbolic_coeffs->size()) return false;
        for (size_t i = 0; i < p.symbolic_coeffs->size(); ++i)
            if (!expr_equal((*p.symbolic_coeffs)[i], (*q.symbolic_coeffs)[i])) return false;
    }
    return true;
}

PyResult poly_call_method(const Value& recv, std::string_view name, std::span<const Value> args) {
    return call_poly_method(poly_of(recv), name, args);
}

// Mixed operands (Expr with a number, Expr with a Poly) reach the same
// routine from either kind.
PyResult symbolic_binary(const Value& a, const Value& b, std::string_view op) {
    if (std::optional<PyResult> r = sym_binary_op(a, b, op)) return std::move(*r);
    return PyError::type("unsupported operand for " + std::string(op));
}

}  // namespace

void register_symbolic_slots() {
    static const bool registered = [] {
        rt::KindSlots expr;
        expr.binary = symbolic_binary;
        expr.negative = expr_negative;
        expr.truthy = expr_truthy;
        expr.text = expr_text;
        expr.equal = expr_equal_values;
        expr.hash = expr_hash;
        expr.to_float = expr_to_float;
        expr.exact = expr_exact;
        expr.call_method = expr_call_method;
        rt::register_slots(rt::Kind::Expr, expr);

        // A Poly converts to no number and has no exact value; it keeps the
        // default hash, which agrees with its equality (equal Polys share it).
        rt::KindSlots poly;
        poly.binary = symbolic_binary;
        poly.negative = poly_negative;
        poly.truthy = poly_truthy;
        poly.text = poly_text;
        poly.equal = poly_equal_values;
        poly.call_method = poly_call_method;
        rt::register_slots(rt::Kind::Poly, poly);
        return true;
    }();
    (void)registered;
}

}  // namespace qz::sym
