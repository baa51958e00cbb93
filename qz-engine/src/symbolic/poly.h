// Univariate polynomials with exact rational coefficients in one named
// generator (or, when the coefficients are not all rational, a list of
// expression coefficients): construction from expressions, arithmetic,
// division, gcd, square-free decomposition and the expression of a
// polynomial. Records are never changed after construction.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "symbolic/expr.h"

namespace qz::sym {

struct Poly {
    // Ascending powers, no trailing zero (the zero polynomial is empty).
    std::vector<Rational> coeffs;
    // The generator's name.
    std::string gen;
    // Present only for a polynomial with irrational coefficients: then
    // `coeffs` is empty and these are the coefficients in ascending powers,
    // without a trailing Number 0.
    std::optional<std::vector<SymExprPtr>> symbolic_coeffs;

    bool is_rational() const { return !symbolic_coeffs.has_value(); }
    bool is_zero() const { return is_rational() && coeffs.empty(); }
};

// Why an expression gave no rational polynomial.
enum class PolyFailure { NotPolynomial, IrrationalCoefficients };

// Powers of expressions are expanded into coefficient lists only up to this
// exponent; a larger power is not a polynomial.
inline constexpr int64_t kMaxPolyPower = 512;

// The coefficients of e as a polynomial in `gen`, ascending, each free of
// gen; none when e is no polynomial in gen. Never empty.
std::optional<std::vector<SymExprPtr>> expr_coeffs(const SymExprPtr& e, std::string_view gen);
// A rational polynomial, or why not.
std::variant<Poly, PolyFailure> poly_from_expr(const SymExprPtr& e, std::string_view gen);
// A polynomial with the given coefficients (trailing zeros trimmed).
Poly poly_from_coeffs(std::string gen, std::vector<Rational> coeffs);
// A polynomial with irrational coefficients (trailing Number 0 removed).
Poly poly_from_symbolic(std::string gen, std::vector<SymExprPtr> coeffs);
// The sum of c_i * gen**i; the zero polynomial gives the Number 0.
SymExprPtr poly_as_expr(const Poly& p);

// Arithmetic on rational polynomials; results carry p's generator.
Poly poly_add(const Poly& p, const std::vector<Rational>& q);
// -p; a polynomial with irrational coefficients negates each of them.
Poly poly_neg(const Poly& p);
Poly poly_mul(const Poly& p, const std::vector<Rational>& q);
Poly poly_pow(const Poly& p, uint32_t n);
// Quotient and remainder; d is not zero.
std::pair<Poly, Poly> poly_divmod(const Poly& p, const std::vector<Rational>& d);
// The monic greatest common divisor (zero for two zeros).
Poly poly_gcd(const Poly& a, const Poly& b);
// p over its leading coefficient; the zero polynomial unchanged.
Poly poly_monic(const Poly& p);
Poly poly_diff(const Poly& p);
// The antiderivative with constant 0.
Poly poly_integrate(const Poly& p);
// The value at x by Horner's rule.
Rational poly_eval_exact(const std::vector<Rational>& coeffs, const Rational& x);
// The monic square-free part.
Poly poly_sqf_part(const Poly& p);
// Yun's square-free factorisation: the leading coefficient and the monic
// factors with their multiplicities, by increasing multiplicity.
struct SqfList {
    Rational lead;
    std::vector<std::pair<Poly, uint64_t>> factors;
};
SqfList poly_sqf_list(const Poly& p);
// The coefficients highest power first; the zero polynomial gives [0].
std::vector<Rational> poly_all_coeffs(const std::vector<Rational>& coeffs);

// The methods of a Poly value (diff, eval, monic, degree, as_expr, sqf_part,
// sqf_list, integrate, all_coeffs); errors as the runtime states them.
PyResult call_poly_method(const Poly& p, std::string_view name, std::span<const Value> args);

// The text of a Poly value: "Poly(<expression>, <gen>, domain='QQ')".
std::string poly_repr(const Poly& p);

}  // namespace qz::sym
