// Arithmetic operators of the runtime with Python 3 semantics: exact integers
// of any size, floats, complex numbers, fractions, text and list repetition
// and concatenation, and the power operator.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "runtime/budget.h"
#include "runtime/rational.h"
#include "runtime/value.h"

namespace qz::rt {

// ---------------------------------------------------------------------------
// Shared integer helpers
// ---------------------------------------------------------------------------

// Products, powers and left shifts are refused beyond this many bits.
inline constexpr uint64_t kIntCapBits = 4194304;
// Unsupported "an integer beyond 64 bits": the text of every integer limit.
PyError int_limit_error();

// The exact integer of Bool, Int and BigInt values; none for any other kind.
std::optional<mpz_class> value_to_bigint(const Value& v);
// An Int when z fits in 64 bits, otherwise a BigInt.
Value normalise_int(const mpz_class& z);
Value normalise_int(mpz_class&& z);
// normalise_int, or the integer limit error past kIntCapBits bits.
PyResult cap_int_result(mpz_class&& z);
PyResult cap_int_result(const mpz_class& z);

// Both operands as Rationals when one is a Fraction and both are exact
// integer or fraction kinds.
std::optional<std::pair<Rational, Rational>> fraction_operands(const Value& a, const Value& b);
// Both operands as doubles (in their order) when one is a Fraction and the
// other a Float; a Fraction beyond the double range gives its Overflow error
// (as float() of it does). Nothing for any other pair of kinds.
std::optional<Result<std::pair<double, double>>> fraction_float_operands(const Value& a, const Value& b);
// Python's float divmod: (floor quotient, remainder); ZeroDivision for y == 0.
Result<std::pair<double, double>> float_divmod(double x, double y);

// ---------------------------------------------------------------------------
// Operators (operands are left unchanged)
// ---------------------------------------------------------------------------

// +, -, * and / are charged one work step each. Their small-operand cases (two
// Ints whose result fits in 64 bits, two Floats) are most of what procedures
// compute, so they are decided here, inline at the caller; every other pair
// of operands goes through the full dispatch of the detail:: functions below.
PyResult py_add(const Value& a, const Value& b);       // a + b   (charged)
PyResult py_sub(const Value& a, const Value& b);       // a - b   (charged)
PyResult py_mul(const Value& a, const Value& b);       // a * b   (charged)
PyResult py_truediv(const Value& a, const Value& b);   // a / b   (charged)
PyResult py_floordiv(const Value& a, const Value& b);  // a // b
PyResult py_mod(const Value& a, const Value& b);       // a % b
PyResult py_neg(const Value& a);                       // -a
// a += b: a List extended in place by a List or Tuple (the result is a itself),
// otherwise py_add.
PyResult py_iadd(const Value& a, const Value& b);

// ---------------------------------------------------------------------------
// Complex helpers (hand-written; operation order is part of the result)
// ---------------------------------------------------------------------------

struct CDouble {
    double re = 0.0, im = 0.0;
};
CDouble complex_mul(CDouble a, CDouble b);
// ZeroDivision when b is zero.
Result<CDouble> complex_div(CDouble a, CDouble b);

// ---------------------------------------------------------------------------
// Powers
// ---------------------------------------------------------------------------

// base ** exponent (not charged).
PyResult py_pow(const Value& base, const Value& exponent);
// Python's float power: a Float, a Complex (negative base, fractional
// exponent), ZeroDivision or Overflow.
PyResult float_pow(double x, double y);
// Complex power: a Complex, ZeroDivision or Overflow.
PyResult complex_pow(CDouble a, CDouble b);
// The exact power of an integer (e >= 0), or the integer limit error.
PyResult bigint_pow(const mpz_class& base, uint64_t e);
// The exact power of a Rational as a Fraction; ZeroDivision for 0 to a
// negative power; Unsupported "an exact power beyond 100000" past +-100000.
PyResult fraction_pow(const Rational& q, int64_t n);
// The integer as int64, or the integer limit error.
Result<int64_t> exponent_to_i64(const mpz_class& z);

// ---------------------------------------------------------------------------
// The charged operators' inline cases
// ---------------------------------------------------------------------------

namespace detail {
// The operators for every pair of operands, once the step is charged.
PyResult add_charged(const Value& a, const Value& b);
PyResult sub_charged(const Value& a, const Value& b);
PyResult mul_charged(const Value& a, const Value& b);
PyResult truediv_charged(const Value& a, const Value& b);
}  // namespace detail

inline PyResult py_add(const Value& a, const Value& b) {
    if (!take_work_step()) [[unlikely]] return work_limit_result();
    if (a.kind() == b.kind()) {
        if (a.is(Kind::Int)) {
            int64_t r;
            if (!__builtin_add_overflow(a.as_int(), b.as_int(), &r)) return Value::integer(r);
        } else if (a.is(Kind::Float)) {
            return Value::flt(a.as_float() + b.as_float());
        }
    }
    return detail::add_charged(a, b);
}

inline PyResult py_sub(const Value& a, const Value& b) {
    if (!take_work_step()) [[unlikely]] return work_limit_result();
    if (a.kind() == b.kind()) {
        if (a.is(Kind::Int)) {
            int64_t r;
            if (!__builtin_sub_overflow(a.as_int(), b.as_int(), &r)) return Value::integer(r);
        } else if (a.is(Kind::Float)) {
            return Value::flt(a.as_float() - b.as_float());
        }
    }
    return detail::sub_charged(a, b);
}

inline PyResult py_mul(const Value& a, const Value& b) {
    if (!take_work_step()) [[unlikely]] return work_limit_result();
    if (a.kind() == b.kind()) {
        if (a.is(Kind::Int)) {
            int64_t r;
            if (!__builtin_mul_overflow(a.as_int(), b.as_int(), &r)) return Value::integer(r);
        } else if (a.is(Kind::Float)) {
            return Value::flt(a.as_float() * b.as_float());
        }
    }
    return detail::mul_charged(a, b);
}

// Only Float / Float by a nonzero divisor is decided inline: a zero divisor
// and an Int quotient (exact, correctly rounded) take the full path.
inline PyResult py_truediv(const Value& a, const Value& b) {
    if (!take_work_step()) [[unlikely]] return work_limit_result();
    if (a.is(Kind::Float) && b.is(Kind::Float) && b.as_float() != 0.0) return Value::flt(a.as_float() / b.as_float());
    return detail::truediv_charged(a, b);
}

}  // namespace qz::rt
