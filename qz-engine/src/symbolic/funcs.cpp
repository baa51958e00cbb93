// The symbolic namespace and the Expr methods: the door between runtime
// values and the symbolic algebra.
#include "symbolic/funcs.h"
#include "symbolic/diff.h"

#include <cmath>
#include <limits>

#include "runtime/arith.h"
#include "runtime/convert.h"
#include "symbolic/sym.h"

namespace qz::sym {

namespace {

std::optional<SymFunc> func_by_name(std::string_view name) {
    for (int k = 0; k < kSymFuncCount; ++k)
        if (name == func_name(static_cast<SymFunc>(k))) return static_cast<SymFunc>(k);
    return std::nullopt;
}

// A differentiation count: the float value truncated toward zero; NaN and
// negatives give 0, values beyond 2**64 - 1 give that maximum.
rt::Result<uint64_t> diff_count(const Value& v) {
    QZ_TRY(double d, rt::to_float(v));
    if (std::isnan(d) || d <= 0) return uint64_t{0};
    if (d >= 18446744073709551616.0) return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(d);
}

PyResult fn_diff(std::span<const Value> args) {
    QZ_TRY(Value first, first_argument(args, "diff"));
    QZ_TRY(SymExprPtr f, value_to_expr(first));
    if (args.size() < 2) return PyError::type("diff() needs a variable");
    size_t i = 1;
    while (i < args.size()) {
        QZ_TRY(std::string var, value_to_variable(args[i]));
        ++i;
        uint64_t count = 1;
        if (i < args.size() && (args[i].is(rt::Kind::Int) || args[i].is(rt::Kind::Float))) {
            QZ_TRY(count, diff_count(args[i]));
            ++i;
        }
        // Bounded in steps and in work: a count of 2**64-1 ends at once when
        // the derivatives repeat, and is refused otherwise.
        QZ_TRY(f, diff_expr_times(f, var, count));
    }
    return expr_to_value(std::move(f));
}

PyResult fn_poly(std::span<const Value> args) {
    QZ_TRY(Value f, first_argument(args, "Poly"));
    if (args.size() < 2) return PyError::unsupported("Poly without a generator");
    QZ_TRY(std::string gen, value_to_variable(args[1]));
    if (f.is(rt::Kind::Poly)) {
        const Poly& p = poly_of(f);
        if (p.is_rational()) return poly_to_value(poly_from_coeffs(std::move(gen), p.coeffs));
        // The same coefficients, symbolic ones included, over the new
        // generator.
        return poly_to_value(poly_from_symbolic(std::move(gen), *p.symbolic_coeffs));
    }
    QZ_TRY(SymExprPtr e, value_to_expr(f));
    std::variant<Poly, PolyFailure> r = poly_from_expr(e, gen);
    if (Poly* p = std::get_if<Poly>(&r)) return poly_to_value(std::move(*p));
    if (std::get<PolyFailure>(r) == PolyFailure::NotPolynomial) return PyError::other("PolynomialError");
    std::optional<std::vector<SymExprPtr>> cs = expr_coeffs(e, gen);
    return poly_to_value(poly_from_symbolic(std::move(gen), std::move(*cs)));
}

PyResult fn_sign(const Value& x) {
    std::optional<SymExprPtr> e = to_expr(x);
    if (!e) return PyError::type("sign() of this value");
    if ((*e)->is_number()) return expr_to_value(make_integer(sgn((*e)->number)));
    NumericValue v = eval_expr_numeric(**e);
    if (!v.ok) return PyError::unsupported("sign");
    return expr_to_value(make_integer(v.value > 0 ? 1 : (v.value < 0 ? -1 : 0)));
}

PyResult fn_prod(std::span<const Value> args) {
    QZ_TRY(Value first, first_argument(args, "prod"));
    QZ_TRY(std::vector<Value> items, rt::iterate_value(first));
    Value acc = expr_to_value(make_integer(1));
    for (const Value& it : items) {
        QZ_TRY(acc, rt::py_mul(acc, it));
    }
    return acc;
}

PyResult fn_n(const Value& x) {
    if (x.is(rt::Kind::Int) || x.is(rt::Kind::Float)) {
        QZ_TRY(double d, rt::to_float(x));
        return Value::flt(d);
    }
    QZ_TRY(SymExprPtr e, value_to_expr(x));
    NumericValue v = eval_expr_numeric(*e);
    if (v.ok) return Value::flt(v.value);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (v.domain_error) return Value::complex(nan, nan);
    return Value::flt(nan);
}

PyResult fn_s(const Value& x) {
    if (x.is(rt::Kind::Str)) {
        QZ_TRY(SymExprPtr e, parse_expression(x.as_str()));
        return expr_to_value(std::move(e));
    }
    if (x.is(rt::Kind::Poly)) return x;
    QZ_TRY(SymExprPtr e, value_to_expr(x));
    return expr_to_value(std::move(e));
}

PyResult sym_function(std::string_view name, std::span<const Value> args) {
    if (name == "diff") return fn_diff(args);
    if (name == "Poly") return fn_poly(args);
    if (name == "prod") return fn_prod(args);
    const bool known = name == "sqrt" || name == "sign" || name == "N" || name == "S" || func_by_name(name);
    if (!known) return PyError::unsupported("sympy." + std::string(name));
    QZ_TRY(Value x, first_argument(args, name));
    if (name == "sign") return fn_sign(x);
    if (name == "N") return fn_n(x);
    if (name == "S") return fn_s(x);
    QZ_TRY(SymExprPtr e, value_to_expr(x));
    if (name == "sqrt") return expr_to_value(sqrt_expr(std::move(e)));
    return expr_to_value(make_func(*func_by_name(name), std::move(e)));
}

rt::Result<SubsPairs> subs_pairs_from_dict(const Value& dict) {
    std::vector<std::pair<Value, Value>> items;
    {
        rt::ReadBorrow b(dict.as_dict().borrow);
        items = dict.as_dict().items;
    }
    SubsPairs out;
    for (const auto& [k, v] : items) {
        QZ_TRY(std::string name, value_to_variable(k));
        QZ_TRY(SymExprPtr e, value_to_expr(v));
        out.emplace_back(std::move(name), std::move(e));
    }
    return out;
}

PyResult expr_method(const Value& recv, std::string_view name, std::span<const Value> args) {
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
            if (!args[0].is(rt::Kind::Dict)) return PyError::type("subs() arguments");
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
        return sym_function("diff", all);
    }
    if (name == "evalf") {
        Value self = expr_to_value(e);
        return sym_function("N", std::span<const Value>(&self, 1));
    }
    if (name == "expand") return expr_to_value(expand_expr(e));
    if (name == "as_expr") return expr_to_value(e);
    if (name == "integrate") return integrate_expr(e, args);
    return PyError::unsupported("expression method ." + std::string(name));
}

}  // namespace

rt::Result<Value> first_argument(std::span<const Value> args, std::string_view name) {
    if (args.empty()) return PyError::type("sympy." + std::string(name) + "() missing an argument");
    return args[0];
}

PyResult call_sym_function(std::string_view name, std::span<const Value> args) {
    return guard_work([&] { return sym_function(name, args); });
}

PyResult call_expr_method(const Value& recv, std::string_view name, std::span<const Value> args) {
    return guard_work([&] { return expr_method(recv, name, args); });
}

}  // namespace qz::sym
