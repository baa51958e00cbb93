// Symbolic expressions and polynomials behind the Expr and Poly values.
//
// This model's procedures never make them, so this is a small stand-in for
// a computer-algebra system: the payload types, construction, printing,
// numeric evaluation and the few structural operations the runtime's
// operators need (the runtime reaches them through the operator slots that
// symbolic/slots.cpp fills).
// Anything that would need real symbolic algebra fails cleanly with
// Unsupported "symbolic algebra is not available".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/value.h"

namespace qz::sym {

using rt::PyError;
using rt::PyResult;
using rt::Rational;
using rt::Value;

enum class SymKind : uint8_t { Number, Pi, E, Symbol, Add, Mul, Pow, Func, ComplexInfinity, NaN };
enum class SymFunc : uint8_t { Sin, Cos, Tan, Exp, Log, Sqrt, Abs, Asin, Acos, Atan, Sinh, Cosh, Tanh };

struct SymExpr;
// Expressions are immutable and share their parts.
using SymExprPtr = std::shared_ptr<const SymExpr>;

struct SymExpr {
    SymKind kind = SymKind::Number;
    Rational number;                // Number
    std::string name;               // Symbol
    std::vector<SymExprPtr> items;  // Add, Mul: terms/factors; Pow: base, exponent; Func: argument
    SymFunc func = SymFunc::Sin;    // Func
};

// The payload of an Expr value.
struct ExprObj final : rt::Object {
    SymExprPtr expr;
};

// A polynomial in one generator: rational coefficients, lowest power first
// (none for the zero polynomial), or symbolic ones (also lowest power first)
// when they are irrational.
struct Poly {
    std::vector<Rational> coeffs;
    std::string gen;
    std::optional<std::vector<SymExprPtr>> sym_coeffs;
};

// The payload of a Poly value.
struct PolyObj final : rt::Object {
    Poly poly;
};

// Builders.
SymExprPtr make_number(Rational q);
SymExprPtr make_symbol(std::string name);
SymExprPtr make_constant(SymKind k);  // Pi, E, ComplexInfinity, NaN
SymExprPtr make_func(SymFunc f, SymExprPtr arg);
SymExprPtr make_add(std::vector<SymExprPtr> terms);
SymExprPtr make_mul(std::vector<SymExprPtr> factors);
SymExprPtr make_pow(SymExprPtr base, SymExprPtr exp);

const SymExpr& expr_of(const Value& v);       // v is an Expr
const SymExprPtr& expr_ptr(const Value& v);  // v is an Expr
const Poly& poly_of(const Value& v);  // v is a Poly

bool expr_is_truthy(const Value& v);
bool poly_is_truthy(const Value& v);

std::string print_expression(const SymExpr& e);
SymExprPtr poly_as_expr(const Poly& p);
using SymbolLookup = std::function<std::optional<double>(std::string_view)>;
// Fails (nullopt) for an unbound symbol, ComplexInfinity and NaN.
std::optional<double> expr_to_f64(const SymExpr& e, const SymbolLookup& lookup);
std::optional<double> expr_to_f64(const SymExpr& e);  // no symbol bound
void collect_free_symbols(const SymExpr& e, std::vector<std::string>& names);
SymExprPtr clone_expr(const SymExprPtr& e);
// nullopt when neither operand is an Expr or a Poly.
std::optional<PyResult> sym_binary_op(const Value& a, const Value& b, std::string_view op);
SymExprPtr neg_expr(const SymExprPtr& e);
Poly poly_neg(const Poly& p);
bool expr_has(const SymExpr& e, const SymExpr& sub);
PyResult call_sym_function(std::string_view name, std::span<const Value> args);
SymExprPtr expand_expr(const SymExprPtr& e);
PyResult integrate_expr(const SymExprPtr& e, std::span<const Value> args);
using SubsPairs = std::vector<std::pair<std::string, SymExprPtr>>;
SymExprPtr subs_expr(const SymExprPtr& e, const SubsPairs& pairs);
rt::Result<SubsPairs> subs_pairs_from_dict(const Value& dict);
rt::Result<std::string> value_to_variable(const Value& v);
rt::Result<SymExprPtr> value_to_expr(const Value& v);
Value expr_to_value(SymExprPtr e);
PyError make_type_error(std::string_view text);
// Structural equality of expressions.
bool expr_equal(const SymExpr& x, const SymExpr& y);
// The entry of a value into symbolic arithmetic: exact numbers and finite
// floats as Number expressions, an Expr as itself; none otherwise.
std::optional<SymExprPtr> to_expr(const Value& v);
Poly poly_diff(const Poly& p);
Poly poly_integrate(const Poly& p);
rt::Result<Poly> poly_monic(const Poly& p);
rt::Result<Poly> poly_sqf_part(const Poly& p);
struct SqfList {
    SymExprPtr lead;
    std::vector<std::pair<Poly, int64_t>> factors;
};
rt::Result<SqfList> poly_sqf_list(const Poly& p);
std::vector<Value> sqf_factors_to_values(const std::vector<std::pair<Poly, int64_t>>& factors);
std::vector<SymExprPtr> poly_all_coeffs(const Poly& p);
Value exprs_to_value_list(const std::vector<SymExprPtr>& es);
Value poly_to_value(Poly p);
SymExprPtr poly_eval_exact(const std::vector<Rational>& coeffs, const Rational& x);
PyError eval_needs_point_error();

// The error of every operation that needs real symbolic algebra.
PyError symbolic_unavailable();

// Fills the runtime's operator slots of Expr and Poly (runtime/slots.h): the
// runtime reaches these values only through them. Idempotent and thread-safe;
// expr_to_value and poly_to_value call it, so the slots are filled before the
// first Expr or Poly value exists.
void register_symbolic_slots();

}  // namespace qz::sym
