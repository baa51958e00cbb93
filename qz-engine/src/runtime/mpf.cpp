/*
 * Carries out arithmetic on MPFR numbers and hands the results back as doubles. mpf_binary_op
 * turns both operands into MPFR numbers with to_mpf, computes in a wider working register, and
 * rounds once more through mpf_to_float. Powers branch off to mpf_power, which picks repeated
 * multiplication or mpfr_pow by the exponent and the sign of the base. The remaining functions
 * build Mpf values from MPFR numbers, doubles or decimal text.
 */
#include "runtime/mpf.h"

#include <climits>
#include <cmath>
#include <string>

namespace qz::rt {

namespace {

void set_from_mpz(mpfr_ptr out, const mpz_class& z) { mpfr_set_z(out, z.get_mpz_t(), MPFR_RNDN); }

// x ** n at the precision of `out`, by square-and-multiply over the bits of n
// (each product rounded to nearest).
void mpf_pow_uint(mpfr_ptr out, mpfr_srcptr x, uint64_t n) {
    // The work is done in separate registers and out is written last. For n = 5, binary 101, acc
    // takes x, base is squared to x^2 and x^4, and acc becomes x * x^4. With n = 0 the loop is
    // skipped and the result is 1, even for a zero base.
    mpfr_prec_t prec = mpfr_get_prec(out);
    Mpfr acc(prec), base(prec);
    mpfr_set_ui(acc.get(), 1, MPFR_RNDN);
    mpfr_set(base.get(), x, MPFR_RNDN);
    while (n > 0) {
        if (n & 1) mpfr_mul(acc.get(), acc.get(), base.get(), MPFR_RNDN);
        n >>= 1;
        // The squaring after the last bit is skipped because its result would not be used.
        if (n > 0) mpfr_sqr(base.get(), base.get(), MPFR_RNDN);
    }
    mpfr_set(out, acc.get(), MPFR_RNDN);
}

PyResult mpf_power(mpfr_srcptr x, mpfr_srcptr y) {
    Mpfr r(kMpfWorkPrec);
    // Whole exponents below 1e9 in size use multiplication, which also serves negative bases. The
    // bound keeps the value within a long and the loop to at most 30 rounds. NaN and infinities
    // are not integers to MPFR and go on below.
    if (mpfr_integer_p(y) && std::fabs(mpfr_get_d(y, MPFR_RNDN)) < 1e9) {
        long n = mpfr_get_si(y, MPFR_RNDN);
        // Tested first because the reciprocal below would turn a zero power into an infinity and
        // not an error.
        if (mpfr_zero_p(x) && n < 0) return PyError::zero_division();
        if (n >= 0) {
            mpf_pow_uint(r.get(), x, static_cast<uint64_t>(n));
        } else {
            // A negative exponent takes the positive power and then its reciprocal: 2 ** -3
            // computes 8 and then 1/8 = 0.125.
            Mpfr p(kMpfWorkPrec);
            mpf_pow_uint(p.get(), x, static_cast<uint64_t>(-n));
            mpfr_ui_div(r.get(), 1, p.get(), MPFR_RNDN);
        }
        return Value::flt(mpf_to_float(r.get()));
    }
    if (mpfr_nan_p(x) || (mpfr_inf_p(x) && mpfr_sgn(x) > 0) ||
        (mpfr_number_p(x) && !mpfr_zero_p(x) && mpfr_sgn(x) > 0)) {
        mpfr_thread_guard();
        mpfr_pow(r.get(), x, y, MPFR_RNDN);
        return Value::flt(mpf_to_float(r.get()));
    }
    if (mpfr_zero_p(x)) {
        if (mpfr_nan_p(y)) return Value::flt(0.0);
        if (mpfr_sgn(y) < 0) return PyError::zero_division();
        if (mpfr_zero_p(y)) return Value::flt(1.0);
        return Value::flt(0.0);
    }
    return PyError::unsupported("a complex power (mpc) of a negative mpf");
}

}  // namespace

bool mpf_is_truthy(const Value& v) { return !mpfr_zero_p(v.obj_as<MpfObj>().v); }

Value new_mpf(mpfr_srcptr x) {
    auto* o = new MpfObj(mpfr_get_prec(x));
    mpfr_set(o->v, x, MPFR_RNDN);
    return Value::from_object(Kind::Mpf, o);
}

Value new_mpf_from_double(double d, mpfr_prec_t prec) {
    // A double carries 53 significant bits, so a smaller requested precision is raised to 53 to
    // keep the copy exact.
    auto* o = new MpfObj(prec < 53 ? 53 : prec);
    mpfr_set_d(o->v, d, MPFR_RNDN);
    return Value::from_object(Kind::Mpf, o);
}

Value new_mpf_from_text(std::string_view decimal, mpfr_prec_t prec) {
    Mpfr x = parse_mpf(decimal, prec);
    return new_mpf(x.get());
}

Mpfr parse_mpf(std::string_view decimal, mpfr_prec_t prec) {
    mpfr_thread_guard();
    Mpfr x(prec);
    // mpfr_set_str needs a terminated string, which a string_view does not promise, hence the
    // copy.
    std::string s(decimal);
    if (mpfr_set_str(x.get(), s.c_str(), 10, MPFR_RNDN) != 0) mpfr_set_nan(x.get());
    return x;
}

std::optional<Mpfr> to_mpf(const Value& v) {
    Mpfr x(kMpfOperandPrec);
    switch (v.kind()) {
        case Kind::Bool: mpfr_set_ui(x.get(), v.as_bool() ? 1 : 0, MPFR_RNDN); return x;
        case Kind::Int: mpfr_set_si(x.get(), v.as_int(), MPFR_RNDN); return x;
        case Kind::Float: mpfr_set_d(x.get(), v.as_float(), MPFR_RNDN); return x;
        case Kind::BigInt: set_from_mpz(x.get(), v.as_bigint()); return x;
        case Kind::Fraction: {
            const Rational& q = v.as_fraction();
            // Numerator and denominator are each rounded to the operand precision before the
            // quotient is rounded again.
            Mpfr d(kMpfOperandPrec);
            set_from_mpz(x.get(), q.get_num());
            set_from_mpz(d.get(), q.get_den());
            mpfr_div(x.get(), x.get(), d.get(), MPFR_RNDN);
            return x;
        }
        case Kind::Mpf: {
            mpfr_srcptr src = v.obj_as<MpfObj>().v;
            // An Mpf keeps its own precision, so this operand may be wider or narrower than the
            // converted ones.
            Mpfr c(mpfr_get_prec(src));
            mpfr_set(c.get(), src, MPFR_RNDN);
            return c;
        }
        default: return std::nullopt;
    }
}

double mpf_to_float(mpfr_srcptr x) {
    if (mpfr_nan_p(x)) return std::nan("");
    if (mpfr_inf_p(x)) return mpfr_sgn(x) > 0 ? HUGE_VAL : -HUGE_VAL;
    // Negative zero also comes out as plain 0.0.
    if (mpfr_zero_p(x)) return 0.0;
    long e = 0;
    // |m| in [0.5, 1), rounded to 53 bits; m * 2^e is the rounded value.
    double m = mpfr_get_d_2exp(&e, x, MPFR_RNDN);
    // Doubles end below 2^1024 and their smallest subnormal is 2^-1074, so exponents past these
    // cutoffs must overflow or vanish. The cutoffs also make the narrowing to int harmless; ldexp
    // settles the cases in between. For 6, m is 0.75 and e is 3.
    if (e > 1100) return m > 0 ? HUGE_VAL : -HUGE_VAL;
    if (e < -1200) return m > 0 ? 0.0 : -0.0;
    return std::ldexp(m, static_cast<int>(e));
}

double mpf_to_float(const Value& v) { return mpf_to_float(v.obj_as<MpfObj>().v); }

std::optional<PyResult> mpf_binary_op(const Value& a, const Value& b, std::string_view op) {
    if (!a.is(Kind::Mpf) && !b.is(Kind::Mpf)) return std::nullopt;
    if (a.is(Kind::Complex) || b.is(Kind::Complex)) return std::nullopt;
    mpfr_thread_guard();  // MPFR's per-thread caches go when this thread ends
    auto x = to_mpf(a);
    auto y = to_mpf(b);
    if (!x || !y) return PyResult(PyError::type("unsupported operand type(s) for " + std::string(op)));
    Mpfr r(kMpfWorkPrec);
    if (op == "+") {
        mpfr_add(r.get(), x->get(), y->get(), MPFR_RNDN);
    } else if (op == "-") {
        mpfr_sub(r.get(), x->get(), y->get(), MPFR_RNDN);
    } else if (op == "*") {
        mpfr_mul(r.get(), x->get(), y->get(), MPFR_RNDN);
    } else if (op == "/") {
        // MPFR would answer a zero divisor with an infinity or NaN, so the error has to be raised
        // before dividing.
        if (mpfr_zero_p(y->get())) return PyResult(PyError::zero_division());
        mpfr_div(r.get(), x->get(), y->get(), MPFR_RNDN);
    } else if (op == "**") {
        return mpf_power(x->get(), y->get());
    } else {
        return PyResult(PyError::type("unsupported operand type(s) for " + std::string(op)));
    }
    return PyResult(Value::flt(mpf_to_float(r.get())));
}

}  // namespace qz::rt
