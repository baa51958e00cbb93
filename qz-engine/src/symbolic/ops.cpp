// The runtime's binary operators on Expr and Poly operands, and the
// conversions of runtime values into expressions and variables.
#include "symbolic/ops.h"

#include "runtime/convert.h"
#include "symbolic/canon.h"
#include "symbolic/sym.h"

namespace qz::sym {

namespace {

// Routes a binary operator with at least one Expr or Poly operand to coefficient arithmetic or to
// general expressions. sym_binary_op filters the operands and operators, then binary tries to keep
// a rational polynomial result as a Poly. When that is not possible, both sides become expressions
// and combine builds the result. The conversions to_expr, value_to_expr and value_to_variable
// differ in what they accept and in how they report failure.
const char* type_name(const Value& v) {
    switch (v.kind()) {
        case rt::Kind::None: return "NoneType";
        case rt::Kind::Pattern: return "re.Pattern";
        case rt::Kind::Match: return "re.Match";
        case rt::Kind::Mpf: return "mpf";
        default: return rt::kind_name(v.kind());
    }
}

// The estimated number of bits of p**n's coefficients together; powers above
// kMaxPolyPowerBits are left to the expression path.
constexpr uint64_t kMaxPolyPowerBits = uint64_t{1} << 24;

bool poly_power_too_large(const Poly& p, uint64_t n) {
    // This return also keeps an empty coefficient list away from __builtin_clzll, whose result is
    // undefined for 0.
    if (p.coeffs.size() < 2 || n < 2) return false;
    uint64_t bits = 1;
    for (const Rational& c : p.coeffs) {
        uint64_t b = mpz_sizeinbase(c.get_num().get_mpz_t(), 2) + mpz_sizeinbase(c.get_den().get_mpz_t(), 2);
        bits = std::max(bits, b);
    }
    uint64_t len_bits = 64 - static_cast<uint64_t>(__builtin_clzll(p.coeffs.size()));
    // A coefficient of p**n sums products of n coefficients, so each factor adds its own bits plus
    // those for the number of summands. For x + 1, bits and len_bits are both 2: n = 1000 gives
    // 4000 * 1001 = 4004000, within the limit, while n = 3000 gives 12000 * 3001 = 36012000, above
    // it.
    uint64_t per_coeff = n * (bits + len_bits);
    uint64_t count = (p.coeffs.size() - 1) * n + 1;
    return per_coeff > kMaxPolyPowerBits || per_coeff * count > kMaxPolyPowerBits;
}

// The coefficients of a value as a rational polynomial in gen, or none.
std::optional<std::vector<Rational>> as_rational_poly(const Value& v, const std::string& gen) {
    // A Poly's coefficients are returned without comparing its generator with gen; binary checks
    // that beforehand. An empty result is not an error, it only sends the caller to the expression
    // path.
    if (v.is(rt::Kind::Poly)) {
        const Poly& p = poly_of(v);
        if (!p.is_rational()) return std::nullopt;
        return p.coeffs;
    }
    std::optional<SymExprPtr> e = to_expr(v);
    if (!e) return std::nullopt;
    std::variant<Poly, PolyFailure> r = poly_from_expr(*e, gen);
    if (auto* p = std::get_if<Poly>(&r)) return std::move(p->coeffs);
    return std::nullopt;
}

SymExprPtr combine(SymExprPtr a, SymExprPtr b, std::string_view op) {
    if (op == "+") return make_add({std::move(a), std::move(b)});
    if (op == "-") return make_add({std::move(a), neg_expr(std::move(b))});
    if (op == "*") return make_mul({std::move(a), std::move(b)});
    if (op == "/") {
        // Division by an expression that is zero yields sym_zoo() instead of an error, and must be
        // caught before div_expr.
        if (b->is_zero()) return sym_zoo();
        return div_expr(std::move(a), std::move(b));
    }
    // Whatever is left is taken as a power, which holds because sym_binary_op admits only five
    // operators.
    return make_pow(std::move(a), std::move(b));
}

PyResult binary(const Value& l, const Value& r, std::string_view op) {
    const bool lp = l.is(rt::Kind::Poly);
    const bool rp = r.is(rt::Kind::Poly);
    if (lp || rp) {
        // With one Poly operand its generator decides how the other side is read, so a plain
        // number becomes a constant polynomial.
        const std::string& gen = lp ? poly_of(l).gen : poly_of(r).gen;
        // Polynomials over different generators have no common coefficient
        // list: they meet as expressions.
        const bool same_gen = !(lp && rp) || poly_of(l).gen == poly_of(r).gen;
        if (same_gen && (op == "+" || op == "-" || op == "*")) {
            std::optional<std::vector<Rational>> a = as_rational_poly(l, gen);
            std::optional<std::vector<Rational>> b = a ? as_rational_poly(r, gen) : std::nullopt;
            if (a && b) {
                Poly pa = poly_from_coeffs(gen, std::move(*a));
                if (op == "+") return poly_to_value(poly_add(pa, *b));
                // Subtraction adds the negated right side: {1, 1} minus {3} becomes {1, 1} plus
                // {-3}, which is {-2, 1}.
                if (op == "-") return poly_to_value(poly_add(pa, poly_neg(poly_from_coeffs(gen, *b)).coeffs));
                return poly_to_value(poly_mul(pa, *b));
            }
        } else if (same_gen && op == "**" && lp && poly_of(l).is_rational()) {
            std::optional<SymExprPtr> n = to_expr(r);
            // Negative, fractional and too large exponents are not errors here; they fall through
            // to the expression path below.
            if (n && (*n)->is_integer() && (*n)->number >= 0 && (*n)->number <= kMaxPolyPower) {
                const uint32_t k = static_cast<uint32_t>((*n)->number.get_num().get_ui());
                if (!poly_power_too_large(poly_of(l), k)) return poly_to_value(poly_pow(poly_of(l), k));
            }
        }
        // Reached for division, differing generators, non-rational coefficients and refused
        // powers. The result is then an Expr, no longer a Poly. value_to_expr is needed because
        // to_expr does not accept a Poly.
        QZ_TRY(SymExprPtr a, value_to_expr(l));
        QZ_TRY(SymExprPtr b, value_to_expr(r));
        return expr_to_value(combine(std::move(a), std::move(b), op));
    }
    std::optional<SymExprPtr> a = to_expr(l);
    std::optional<SymExprPtr> b = to_expr(r);
    if (!a || !b) return PyError::type("unsupported operand for " + std::string(op));
    return expr_to_value(combine(std::move(*a), std::move(*b), op));
}

}  // namespace

std::optional<SymExprPtr> to_expr(const Value& v) {
    switch (v.kind()) {
        case rt::Kind::Bool:
        case rt::Kind::Int:
        case rt::Kind::BigInt:
        case rt::Kind::Fraction: return make_number(*rt::exact_rational(v));
        case rt::Kind::Float: {
            rt::Result<Rational> q = rt::float_as_ratio(v.as_float());
            // A float without an exact ratio counts as not convertible, so the caller reports a
            // type error.
            if (!q.ok()) return std::nullopt;
            return make_number(std::move(q).value());
        }
        case rt::Kind::Expr: return expr_ptr(v);
        default: return std::nullopt;
    }
}

rt::Result<SymExprPtr> value_to_expr(const Value& v) {
    if (v.is(rt::Kind::Poly)) return poly_as_expr(poly_of(v));
    if (std::optional<SymExprPtr> e = to_expr(v)) return std::move(*e);
    return PyError::type(std::string("cannot use ") + type_name(v) + " as an expression");
}

rt::Result<std::string> value_to_variable(const Value& v) {
    if (v.is(rt::Kind::Str)) return std::string(v.as_str());
    if (v.is(rt::Kind::Expr) && expr_of(v).is(SymKind::Symbol)) return expr_of(v).name;
    return PyError::type("a variable is expected");
}

std::optional<PyResult> sym_binary_op(const Value& a, const Value& b, std::string_view op) {
    auto symbolic = [](const Value& v) { return v.is(rt::Kind::Expr) || v.is(rt::Kind::Poly); };
    // An empty optional means that neither operand is symbolic and the operator is not handled
    // here, whereas an unknown operator on a symbolic operand is a type error.
    if (!symbolic(a) && !symbolic(b)) return std::nullopt;
    if (op != "+" && op != "-" && op != "*" && op != "/" && op != "**")
        return PyResult(PyError::type("unsupported operand for " + std::string(op)));
    return guard_work([&]() -> PyResult { return binary(a, b, op); });
}

}  // namespace qz::sym
