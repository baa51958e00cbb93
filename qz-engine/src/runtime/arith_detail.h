// Internal helpers shared by the arithmetic, power, bitwise and fraction
// sources: kind tests, operand conversions and the common error texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/arith.h"
#include "runtime/mpf.h"
#include "runtime/rational.h"
#include "runtime/value.h"

namespace qz::rt::detail {

inline bool is_small_int(const Value& v) { return v.is(Kind::Int) || v.is(Kind::Bool); }
inline int64_t small_int(const Value& v) { return v.is(Kind::Bool) ? (v.as_bool() ? 1 : 0) : v.as_int(); }
// Bool, Int, BigInt, Float and Mpf.
inline bool is_real_kind(const Value& v) {
    switch (v.kind()) {
        case Kind::Bool:
        case Kind::Int:
        case Kind::BigInt:
        case Kind::Float:
        case Kind::Mpf: return true;
        default: return false;
    }
}
// Expr and Poly, whose operators are their slots (runtime/slots.h).
inline bool is_symbolic(const Value& v) { return v.is(Kind::Expr) || v.is(Kind::Poly); }
inline bool is_list_or_set(const Value& v) { return v.is(Kind::List) || v.is(Kind::Set); }

inline PyError unsupported_operand(std::string_view op) {
    return PyError::type("unsupported operand for " + std::string(op));
}

// The exact integer of an integer-kind value, by reference when it already is
// a BigInt, else built in `tmp`. The caller has checked v.is_integral().
inline const mpz_class& bigint_ref(const Value& v, mpz_class& tmp) {
    if (v.is(Kind::BigInt)) return v.as_bigint();
    tmp = mpz_from_i64(small_int(v));
    return tmp;
}

// Nearest double of a number kind; Overflow for a BigInt beyond the double
// range; Type "a number is required" for other kinds.
Result<double> number_to_float(const Value& v);
// Complex pair of a complex-convertible value; none otherwise.
std::optional<CDouble> number_to_complex(const Value& v);
// Exact Rational of Bool, Int, BigInt and Fraction; none otherwise.
std::optional<Rational> number_to_rational(const Value& v);

// a op b through the binary slot of the left operand's kind when it is an
// Expr or a Poly, else the right one's.
PyResult symbolic_binary(const Value& a, const Value& b, std::string_view op);

}  // namespace qz::rt::detail
