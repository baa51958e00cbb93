// Numeric evaluation of expressions to doubles. Both evaluators are real
// valued: where a complex value would be needed they fail (domain error).
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "symbolic/expr.h"

namespace qz::sym {

// The value of a symbol, or none. Every caller in the system binds none.
using SymbolLookup = std::function<std::optional<double>(std::string_view)>;

// The strict evaluator: a finite value or none. The integer-power path
// (exponent an integer in 32 bits, by repeated squaring) and the square-root
// path return their value unchecked, so pi**1000 gives +inf while exp(1000)
// fails. Used for float(), for result records and by the reader.
std::optional<double> expr_to_f64(const SymExpr& e, const SymbolLookup& lookup);
std::optional<double> expr_to_f64(const SymExpr& e);  // no symbol bound

// The lenient evaluator behind N, evalf and sign: infinities and NaN are
// values; fails only for a missing value (an unbound symbol, zoo, NaN), a
// division by zero or a domain error, and says which.
struct NumericValue {
    bool ok = false;
    double value = 0.0;
    bool domain_error = false;  // when !ok: true for a domain error
};
NumericValue eval_expr_numeric(const SymExpr& e, const SymbolLookup& lookup);
NumericValue eval_expr_numeric(const SymExpr& e);  // no symbol bound

// x**n by repeated squaring on the double; one final 1/r for negative n.
double powi(double x, int64_t n);

}  // namespace qz::sym
