/*
 * Evaluates +, -, *, /, //, % and unary minus by testing the kinds of the operands in a fixed
 * order and handing each pair to a helper for its number family. The charged entry points all lead
 * into binary_op, while // and % share floor_op. An empty optional from a helper means the pair is
 * not its case and the dispatch goes on; a filled one is the final answer, error included.
 * Integers are computed in 64 bits where possible and with GMP otherwise, and normalise_int
 * decides which of the two forms a GMP result takes.
 */
#include "runtime/arith.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "runtime/arith_detail.h"
#include "runtime/bitwise.h"
#include "runtime/convert.h"
#include "runtime/mpf.h"
#include "runtime/slots.h"

namespace qz::rt {

using namespace detail;

// ---------------------------------------------------------------------------
// Conversions used by the operators
// ---------------------------------------------------------------------------

namespace detail {

Result<double> number_to_float(const Value& v) { return to_float(v); }

// A failed conversion becomes an empty result and its reason is lost, which is why try_complex
// probes real operands with number_to_float first.
std::optional<CDouble> number_to_complex(const Value& v) {
    auto c = to_complex(v);
    if (!c) return std::nullopt;
    return CDouble{c->first, c->second};
}

std::optional<Rational> number_to_rational(const Value& v) { return exact_rational(v); }

// At least one operand must have slots: when the left one has none, the right kind is looked up
// without a test. binary_op ensures this by calling it only when is_symbolic holds for a or b.
PyResult symbolic_binary(const Value& a, const Value& b, std::string_view op) {
    return slots_of(has_slots(a.kind()) ? a.kind() : b.kind()).binary(a, b, op);
}

}  // namespace detail

// ---------------------------------------------------------------------------
// Shared integer helpers
// ---------------------------------------------------------------------------

PyError int_limit_error() { return PyError::unsupported("an integer beyond 64 bits"); }

// Bool counts as 0 or 1. A Float gives nothing even when its value is whole, so no rounding can
// slip in here.
std::optional<mpz_class> value_to_bigint(const Value& v) {
    switch (v.kind()) {
        case Kind::Bool:
        case Kind::Int: return mpz_from_i64(small_int(v));
        case Kind::BigInt: return v.as_bigint();
        default: return std::nullopt;
    }
}

// Keeps one form per integer: BigInt is used only outside the int64 range. 2**63 - 1 becomes an
// Int and 2**63 a BigInt, and a GMP result that shrinks back into range becomes an Int again.
Value normalise_int(const mpz_class& z) {
    if (mpz_fits_i64(z)) return Value::integer(mpz_to_i64(z));
    return new_bigint(z);
}

// Same rule for a temporary, whose limbs can be moved into the new BigInt instead of copied.
Value normalise_int(mpz_class&& z) {
    if (mpz_fits_i64(z)) return Value::integer(mpz_to_i64(z));
    return new_bigint(std::move(z));
}

// The size is that of the magnitude, so the sign does not matter. A value of exactly kIntCapBits
// bits passes; 2**kIntCapBits needs one bit more and is refused.
PyResult cap_int_result(mpz_class&& z) {
    if (mpz_sizeinbase(z.get_mpz_t(), 2) > kIntCapBits) return int_limit_error();
    return normalise_int(std::move(z));
}

PyResult cap_int_result(const mpz_class& z) {
    if (mpz_sizeinbase(z.get_mpz_t(), 2) > kIntCapBits) return int_limit_error();
    return normalise_int(z);
}

// One Fraction is required, so two plain integers give nothing and keep their integer result.
// Fraction with Float also gives nothing, because a Float has no exact Rational here;
// fraction_float_operands takes that pair.
std::optional<std::pair<Rational, Rational>> fraction_operands(const Value& a, const Value& b) {
    if (!a.is(Kind::Fraction) && !b.is(Kind::Fraction)) return std::nullopt;
    auto x = number_to_rational(a);
    if (!x) return std::nullopt;
    auto y = number_to_rational(b);
    if (!y) return std::nullopt;
    return std::pair<Rational, Rational>(std::move(*x), std::move(*y));
}

// The result has two layers: the optional tells whether the kinds match, the inner Result whether
// both conversions worked. Callers must test the first before they unwrap the second.
std::optional<Result<std::pair<double, double>>> fraction_float_operands(const Value& a, const Value& b) {
    bool ff = a.is(Kind::Fraction) && b.is(Kind::Float);
    bool rf = a.is(Kind::Float) && b.is(Kind::Fraction);
    if (!ff && !rf) return std::nullopt;
    auto x = number_to_float(a);
    if (!x.ok()) return Result<std::pair<double, double>>(x.error());
    auto y = number_to_float(b);
    if (!y.ok()) return Result<std::pair<double, double>>(y.error());
    return Result<std::pair<double, double>>(std::pair<double, double>(x.value(), y.value()));
}

// fmod gives a remainder with the sign of x, while the floor remainder needs the sign of y, so a
// mismatch shifts both parts by one step. For x = -7, y = 2: m = -1 and d = -3, the signs differ,
// so m = 1 and d = -4, and the pair is (-4, 1).
Result<std::pair<double, double>> float_divmod(double x, double y) {
    if (y == 0.0) return PyError::zero_division();
    double m = std::fmod(x, y);
    double d = (x - m) / y;
    if (m == 0.0) {
        // An exact division has no sign to correct, but its zero remainder still takes the sign of
        // y: 4.0 % -2.0 is -0.0.
        m = std::copysign(0.0, y);
    } else if ((y < 0) != (m < 0)) {
        m = m + y;
        d = d - 1.0;
    }
    double f;
    if (d != 0.0) {
        f = std::floor(d);
        // The division that made d may round to just below the whole number it stands for, and
        // floor would then drop a full unit. A gap above 0.5 reveals this: d = 2.9999999 gives f =
        // 2, corrected to 3.
        if (d - f > 0.5) f = f + 1.0;
    } else {
        // A zero quotient keeps the sign of the true ratio, so -0.0 // 2.0 is -0.0.
        f = std::copysign(0.0, x / y);
    }
    return std::pair<double, double>(f, m);
}

// ---------------------------------------------------------------------------
// Complex helpers
// ---------------------------------------------------------------------------

CDouble complex_mul(CDouble a, CDouble b) {
    return CDouble{a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// Divides through by the larger component of b, so b.re and b.im are never squared, which could
// overflow or underflow. For (1+2i)/(3+4i) the second branch runs: r = 0.75, d = 6.25, giving
// 2.75/6.25 = 0.44 and 0.5/6.25 = 0.08.
Result<CDouble> complex_div(CDouble a, CDouble b) {
    double abs_br = std::fabs(b.re), abs_bi = std::fabs(b.im);
    if (abs_br >= abs_bi) {
        // In this branch |b.re| >= |b.im|, so a zero real part means that b is zero as a whole.
        if (b.re == 0.0) return PyError::zero_division();
        double r = b.im / b.re;
        double d = b.re + b.im * r;
        return CDouble{(a.re + a.im * r) / d, (a.im - a.re * r) / d};
    }
    if (abs_bi >= abs_br) {
        double r = b.re / b.im;
        double d = b.re * r + b.im;
        return CDouble{(a.re * r + a.im) / d, (a.im * r - a.re) / d};
    }
    // Reached only when a component of b is NaN, since both comparisons above are then false.
    double nan = std::numeric_limits<double>::quiet_NaN();
    return CDouble{nan, nan};
}

// ---------------------------------------------------------------------------
// + - * /
// ---------------------------------------------------------------------------

namespace {

enum class Op { Add, Sub, Mul, Div };

const char* op_text(Op op) {
    switch (op) {
        case Op::Add: return "+";
        case Op::Sub: return "-";
        case Op::Mul: return "*";
        case Op::Div: return "/";
    }
    return "?";
}

// Refuses results that memory cannot hold before anything is allocated.
constexpr uint64_t kMaxRepeatBytes = uint64_t{1} << 32;
// Lists are bounded by their number of elements, not by bytes. Both bounds are inclusive, as the
// tests refuse only a total above them.
constexpr uint64_t kMaxRepeatItems = uint64_t{1} << 28;

PyResult repeat_str(const Value& s, int64_t n) {
    std::string_view text = s.as_str();
    // This test must come before the cast of n to unsigned below, where a negative count would
    // turn into a huge one.
    if (n <= 0 || text.empty()) return new_str(std::string_view());
    uint64_t total;
    // The builtin catches a product that wraps past 64 bits; without it a wrapped total could look
    // small and pass the limit.
    if (__builtin_mul_overflow(static_cast<uint64_t>(text.size()), static_cast<uint64_t>(n), &total) ||
        total > kMaxRepeatBytes)
        return PyError::overflow();
    std::string out;
    out.reserve(total);
    for (int64_t i = 0; i < n; ++i) out.append(text);
    return new_str(std::move(out));
}

PyResult repeat_list(const Value& l, int64_t n) {
    ListObj& lo = l.as_list();
    // The read borrow is held until the return, so it covers the whole time the items are being
    // walked.
    ReadBorrow rb(lo.borrow);
    if (n <= 0 || lo.items.empty()) return new_list({});
    uint64_t total;
    if (__builtin_mul_overflow(static_cast<uint64_t>(lo.items.size()), static_cast<uint64_t>(n), &total) ||
        total > kMaxRepeatItems)
        return PyError::overflow();
    std::vector<Value> out;
    out.reserve(total);
    for (int64_t i = 0; i < n; ++i)
        for (const Value& v : lo.items) out.push_back(clone_value(v));
    return new_list(std::move(out));
}

PyResult concat(const Value& a, const Value& b) {
    if (a.is(Kind::Str) && b.is(Kind::Str)) {
        std::string_view x = a.as_str(), y = b.as_str();
        std::string out;
        out.reserve(x.size() + y.size());
        out.append(x);
        out.append(y);
        return new_str(std::move(out));
    }
    if (a.is(Kind::List) && b.is(Kind::List)) {
        ListObj& la = a.as_list();
        ListObj& lb = b.as_list();
        // For a + a both borrows are taken on the same list object, so read borrows have to be
        // able to coexist.
        ReadBorrow ra(la.borrow);
        ReadBorrow rb(lb.borrow);
        std::vector<Value> out;
        out.reserve(la.items.size() + lb.items.size());
        for (const Value& v : la.items) out.push_back(clone_value(v));
        for (const Value& v : lb.items) out.push_back(clone_value(v));
        return new_list(std::move(out));
    }
    if (a.is(Kind::Tuple) && b.is(Kind::Tuple)) {
        const auto& ta = a.as_tuple().items;
        const auto& tb = b.as_tuple().items;
        std::vector<Value> out;
        out.reserve(ta.size() + tb.size());
        for (const Value& v : ta) out.push_back(clone_value(v));
        for (const Value& v : tb) out.push_back(clone_value(v));
        return new_tuple(std::move(out));
    }
    return unsupported_operand("+");
}

// Only a zero divisor, -0.0 included, is an error. Results too large for a double become infinity,
// as in 1e308 * 10.0.
PyResult float_op(Op op, double x, double y) {
    switch (op) {
        case Op::Add: return Value::flt(x + y);
        case Op::Sub: return Value::flt(x - y);
        case Op::Mul: return Value::flt(x * y);
        case Op::Div:
            if (y == 0.0) return PyError::zero_division();
            return Value::flt(x / y);
    }
    return unsupported_operand(op_text(op));
}

PyResult complex_op(Op op, CDouble x, CDouble y) {
    switch (op) {
        case Op::Add: return Value::complex(x.re + y.re, x.im + y.im);
        case Op::Sub: return Value::complex(x.re - y.re, x.im - y.im);
        case Op::Mul: {
            CDouble r = complex_mul(x, y);
            return Value::complex(r.re, r.im);
        }
        case Op::Div: {
            QZ_TRY(CDouble r, complex_div(x, y));
            return Value::complex(r.re, r.im);
        }
    }
    return unsupported_operand(op_text(op));
}

PyResult fraction_op(Op op, const Rational& x, const Rational& y) {
    switch (op) {
        case Op::Add: return Value::fraction(x + y);
        case Op::Sub: return Value::fraction(x - y);
        case Op::Mul: return Value::fraction(x * y);
        case Op::Div:
            // GMP does not return an error for a zero divisor but raises a fatal one, so zero must
            // be caught before the division.
            if (sgn(y) == 0) return PyError::zero_division();
            return Value::fraction(x / y);
    }
    return unsupported_operand(op_text(op));
}

// Complex arithmetic when one side is a Complex, the other converted to a
// complex number; nothing (the caller goes on) when neither side is one.
// binary_op tries it after the Mpf, symbolic and big-integer cases,
// truediv_rest first of its own; both before the Fraction and Float cases.
std::optional<PyResult> try_complex(Op op, const Value& a, const Value& b) {
    if (!a.is(Kind::Complex) && !b.is(Kind::Complex)) return std::nullopt;
    // A real operand that does not convert to a double (an integer or a
    // Fraction beyond the range: an Overflow) fails the operation with that
    // error.
    for (const Value* v : {&a, &b}) {
        if (v->is(Kind::Complex) || !(is_real_kind(*v) || v->is(Kind::Fraction))) continue;
        Result<double> d = number_to_float(*v);
        if (!d.ok()) return PyResult(d.error());
    }
    auto x = number_to_complex(a);
    // An operand that is no number, such as a Str beside a Complex, ends up here; the caller then
    // goes on to its own type error.
    if (!x) return std::nullopt;
    auto y = number_to_complex(b);
    if (!y) return std::nullopt;
    return complex_op(op, *x, *y);
}

// Division after the Mpf and symbolic steps: complex, Fraction, Fraction with
// Float, integers of any size as an exact ratio, then doubles.
PyResult truediv_rest(const Value& a, const Value& b) {
    if (auto r = try_complex(Op::Div, a, b)) return std::move(*r);
    if (auto q = fraction_operands(a, b)) return fraction_op(Op::Div, q->first, q->second);
    if (auto f = fraction_float_operands(a, b)) {
        QZ_TRY(auto xy, std::move(*f));
        return float_op(Op::Div, xy.first, xy.second);
    }
    // The exact ratio lets operands beyond the double range still divide: 10**400 / 10**399 gives
    // 10.0, although neither side converts to a double by itself.
    if ((a.is(Kind::BigInt) || b.is(Kind::BigInt)) && a.is_integral() && b.is_integral()) {
        mpz_class ta, tb;
        const mpz_class& x = bigint_ref(a, ta);
        const mpz_class& y = bigint_ref(b, tb);
        if (sgn(y) == 0) return PyError::zero_division();
        // A zero quotient keeps the sign of the division, as in Python.
        if (sgn(x) == 0) return Value::flt(sgn(y) < 0 ? -0.0 : 0.0);
        double d = rational_to_double(make_rational(x, y));
        // The operands are finite, so an infinite result can only mean that the quotient is beyond
        // the double range.
        if (std::isinf(d)) return PyError::overflow();
        return Value::flt(d);
    }
    if (is_real_kind(a) && is_real_kind(b)) {
        QZ_TRY(double y, number_to_float(b));
        if (y == 0.0) return PyError::zero_division();
        QZ_TRY(double x, number_to_float(a));
        return Value::flt(x / y);
    }
    return unsupported_operand("/");
}

// Works in int64 and repeats the operation with GMP only after an overflow, when r holds a wrapped
// value and is dropped. 2**62 * 4 overflows, so it is computed again as the BigInt 2**64.
PyResult small_int_op(Op op, int64_t x, int64_t y) {
    int64_t r;
    bool overflow = false;
    switch (op) {
        case Op::Add: overflow = __builtin_add_overflow(x, y, &r); break;
        case Op::Sub: overflow = __builtin_sub_overflow(x, y, &r); break;
        case Op::Mul: overflow = __builtin_mul_overflow(x, y, &r); break;
        case Op::Div: return unsupported_operand("/");  // not reached: division has its own path
    }
    if (!overflow) return Value::integer(r);
    mpz_class mx = mpz_from_i64(x), my = mpz_from_i64(y);
    mpz_class z;
    switch (op) {
        case Op::Add: z = mx + my; break;
        case Op::Sub: z = mx - my; break;
        default: z = mx * my; break;
    }
    return normalise_int(std::move(z));
}

PyResult bigint_op(Op op, const Value& a, const Value& b) {
    mpz_class ta, tb;
    // ta and tb must outlive x and y: for a small operand the reference points into the temporary,
    // for a BigInt into the value itself.
    const mpz_class& x = bigint_ref(a, ta);
    const mpz_class& y = bigint_ref(b, tb);
    mpz_class z;
    switch (op) {
        // Sums and differences are not capped, and they may fall back into 64 bits: 2**63 + (-1)
        // comes out as an Int.
        case Op::Add: mpz_add(z.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t()); return normalise_int(std::move(z));
        case Op::Sub: mpz_sub(z.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t()); return normalise_int(std::move(z));
        case Op::Mul: {
            // Refuse before multiplying when the product cannot fit the cap.
            size_t bx = mpz_sizeinbase(x.get_mpz_t(), 2), by = mpz_sizeinbase(y.get_mpz_t(), 2);
            // A product of bx and by bits has bx + by - 1 or bx + by bits: 2 * 2 = 4 takes 3 bits,
            // 3 * 3 = 9 takes 4. Only the smaller count is refused here, and cap_int_result
            // settles the borderline case. Zero is let through because its size is reported as 1
            // bit and its product is 0.
            if (sgn(x) != 0 && sgn(y) != 0 && bx + by - 1 > kIntCapBits) return int_limit_error();
            mpz_mul(z.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
            return cap_int_result(std::move(z));
        }
        case Op::Div: break;
    }
    return unsupported_operand(op_text(op));
}

// The order of the tests carries meaning: exact integer and Fraction cases come before the
// conversion to double, which would round them, and concat is left for + when no numeric case
// applied.
PyResult binary_op(Op op, const Value& a, const Value& b) {
    // Fast paths first: they give the same results as the full dispatch below.
    if (op != Op::Div) {
        // Bool joins in as 0 or 1, so True + True is the Int 2. Division is kept out because its
        // result is not an integer.
        if (is_small_int(a) && is_small_int(b)) return small_int_op(op, small_int(a), small_int(b));
    }
    if (a.is(Kind::Float) && b.is(Kind::Float)) return float_op(op, a.as_float(), b.as_float());

    const char* text = op_text(op);
    if (auto r = mpf_binary_op(a, b, text)) return std::move(*r);
    if (is_symbolic(a) || is_symbolic(b)) return symbolic_binary(a, b, text);
    // The optional is dereferenced untested, which relies on both operands having just been
    // checked as List or Set.
    if (op == Op::Sub && is_list_or_set(a) && is_list_or_set(b)) return std::move(*set_operator(a, b, '-'));
    if (op == Op::Div) return truediv_rest(a, b);
    if ((a.is(Kind::BigInt) || b.is(Kind::BigInt)) && a.is_integral() && b.is_integral())
        return bigint_op(op, a, b);
    if (auto r = try_complex(op, a, b)) return std::move(*r);
    // Two Fractions are used directly, which spares the pair of Rationals that fraction_operands
    // would build; the result is the same.
    if (a.is(Kind::Fraction) && b.is(Kind::Fraction)) return fraction_op(op, a.as_fraction(), b.as_fraction());
    if (auto q = fraction_operands(a, b)) return fraction_op(op, q->first, q->second);
    if (auto f = fraction_float_operands(a, b)) {
        QZ_TRY(auto xy, std::move(*f));
        return float_op(op, xy.first, xy.second);
    }
    // The count may stand on either side, so "ab" * 3 and 3 * "ab" both reach repeat_str with the
    // text first.
    if (op == Op::Mul) {
        if ((a.is(Kind::Str) || a.is(Kind::List)) && b.is(Kind::Int))
            return a.is(Kind::Str) ? repeat_str(a, b.as_int()) : repeat_list(a, b.as_int());
        if (a.is(Kind::Int) && (b.is(Kind::Str) || b.is(Kind::List)))
            return b.is(Kind::Str) ? repeat_str(b, a.as_int()) : repeat_list(b, a.as_int());
    }
    // Pairs of integers have returned by now, so rounding to double cannot spoil an exact integer
    // result. A BigInt beyond the double range beside a Float ends with the conversion error.
    if (is_real_kind(a) && is_real_kind(b)) {
        QZ_TRY(double x, number_to_float(a));
        QZ_TRY(double y, number_to_float(b));
        return float_op(op, x, y);
    }
    if (op == Op::Add) return concat(a, b);
    return unsupported_operand(text);
}

// ---------------------------------------------------------------------------
// // and %
// ---------------------------------------------------------------------------

PyResult floor_op(const Value& a, const Value& b, bool want_mod) {
    const char* text = want_mod ? "%" : "//";
    if (is_small_int(a) && is_small_int(b)) {
        int64_t x = small_int(a), y = small_int(b);
        if (y == 0) return PyError::zero_division();
        // The quotient 2**63 does not fit in int64, and C++ leaves both / and % undefined for this
        // pair, so it is answered before either is computed.
        if (x == std::numeric_limits<int64_t>::min() && y == -1) {
            if (want_mod) return Value::integer(0);
            return normalise_int(-mpz_from_i64(x));
        }
        int64_t q = x / y, r = x % y;
        // C++ truncates toward zero, so a nonzero remainder whose sign differs from y means the
        // quotient is one too high. For -7 and 2: q = -3, r = -1 become q = -4, r = 1, and q * y +
        // r is still -7.
        if (r != 0 && ((r < 0) != (y < 0))) {
            q -= 1;
            r += y;
        }
        return Value::integer(want_mod ? r : q);
    }
    if ((a.is(Kind::BigInt) || b.is(Kind::BigInt)) && a.is_integral() && b.is_integral()) {
        mpz_class ta, tb;
        const mpz_class& x = bigint_ref(a, ta);
        const mpz_class& y = bigint_ref(b, tb);
        if (sgn(y) == 0) return PyError::zero_division();
        mpz_class z;
        // The fdiv functions round toward minus infinity, so the remainder already has the sign of
        // y and needs no correction like the one for small integers.
        if (want_mod)
            mpz_fdiv_r(z.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
        else
            mpz_fdiv_q(z.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
        return normalise_int(std::move(z));
    }
    if (auto q = fraction_operands(a, b)) {
        const Rational& x = q->first;
        const Rational& y = q->second;
        if (sgn(y) == 0) return PyError::zero_division();
        Rational quot = x / y;
        mpz_class fl;
        // The floor of num/den is an exact integer, so // returns an integer and % a Fraction. For
        // -7/2 and 2 the quotient is -7/4 and its floor -2, leaving -7/2 + 4 = 1/2.
        mpz_fdiv_q(fl.get_mpz_t(), quot.get_num_mpz_t(), quot.get_den_mpz_t());
        if (!want_mod) return normalise_int(std::move(fl));
        Rational rem = x - y * Rational(fl);
        return Value::fraction(std::move(rem));
    }
    if (auto f = fraction_float_operands(a, b)) {
        QZ_TRY(auto xy, std::move(*f));
        QZ_TRY(auto dm, float_divmod(xy.first, xy.second));
        return Value::flt(want_mod ? dm.second : dm.first);
    }
    if (is_real_kind(a) && is_real_kind(b)) {
        QZ_TRY(double x, number_to_float(a));
        QZ_TRY(double y, number_to_float(b));
        QZ_TRY(auto dm, float_divmod(x, y));
        return Value::flt(want_mod ? dm.second : dm.first);
    }
    return unsupported_operand(text);
}

}  // namespace

// The three most frequent operations take a short path for two small Ints
// (without overflow) or two Floats; it gives exactly what the general
// dispatch gives for those operands.
PyResult detail::add_charged(const Value& a, const Value& b) { return binary_op(Op::Add, a, b); }

PyResult detail::sub_charged(const Value& a, const Value& b) { return binary_op(Op::Sub, a, b); }

PyResult detail::mul_charged(const Value& a, const Value& b) { return binary_op(Op::Mul, a, b); }

PyResult detail::truediv_charged(const Value& a, const Value& b) { return binary_op(Op::Div, a, b); }

PyResult py_floordiv(const Value& a, const Value& b) { return floor_op(a, b, false); }

PyResult py_mod(const Value& a, const Value& b) { return floor_op(a, b, true); }

PyResult py_neg(const Value& a) {
    switch (a.kind()) {
        case Kind::Bool: return Value::integer(a.as_bool() ? -1 : 0);
        case Kind::Int:
            // Negating the smallest int64 would overflow, so it goes through GMP and becomes the
            // BigInt 2**63.
            if (a.as_int() == std::numeric_limits<int64_t>::min()) return normalise_int(-mpz_from_i64(a.as_int()));
            return Value::integer(-a.as_int());
        // Normalising matters here too: the negation of the BigInt 2**63 fits in 64 bits and must
        // come back as an Int.
        case Kind::BigInt: return normalise_int(mpz_class(-a.as_bigint()));
        case Kind::Float: return Value::flt(-a.as_float());
        case Kind::Complex: return Value::complex(-a.re(), -a.im());
        case Kind::Fraction: return Value::fraction(Rational(-a.as_fraction()));
        case Kind::Expr:
        case Kind::Poly: return slots_of(a.kind()).negative(a);
        case Kind::Mpf: {
            // The arbitrary-precision value negated, then rounded (rounding to
            // nearest is symmetric). A zero has no sign there and gives 0.0,
            // NaN stays NaN; a nonzero value too small for a double gives the
            // zero of the negated sign.
            mpfr_srcptr x = a.obj_as<MpfObj>().v;
            double d = mpf_to_float(x);
            if (mpfr_zero_p(x) || mpfr_nan_p(x)) return Value::flt(d);
            return Value::flt(-d);
        }
        default: return unsupported_operand("unary -");
    }
}

PyResult py_iadd(const Value& a, const Value& b) {
    if (a.is(Kind::List) && (b.is(Kind::List) || b.is(Kind::Tuple))) {
        // The items of b are collected before the write borrow on a is taken. For a += a this
        // gives a separate set of items to append, so [1, 2] becomes [1, 2, 1, 2] without reading
        // a list while it grows.
        QZ_TRY(std::vector<Value> items, iterate_value(b));
        ListObj& la = a.as_list();
        WriteBorrow wb(la.borrow);
        la.items.reserve(la.items.size() + items.size());
        for (Value& v : items) la.items.push_back(std::move(v));
        // Returning a itself keeps the identity of the list, so other holders of the same object
        // see the added items.
        return a;
    }
    return py_add(a, b);
}

}  // namespace qz::rt
