// Arbitrary-precision binary floats (the runtime's mpf kind), over MPFR.
//
// Operands are taken at 64 bits of mantissa, every operation runs at 117 bits
// (round to nearest, ties to even) and the result is handed back as a Float.
// No operation of the runtime returns an Mpf.
#pragma once

#include <mpfr.h>

#include <optional>
#include <string_view>

#include "runtime/value.h"

namespace qz::rt {

// Precision of converted operands and of the arithmetic itself.
inline constexpr mpfr_prec_t kMpfOperandPrec = 64;
inline constexpr mpfr_prec_t kMpfWorkPrec = 117;

struct MpfObj final : Object {
    mpfr_t v;
    explicit MpfObj(mpfr_prec_t prec) { mpfr_init2(v, prec); }
    ~MpfObj() override { mpfr_clear(v); }
};

// An owned MPFR number.
class Mpfr {
public:
    explicit Mpfr(mpfr_prec_t prec) { mpfr_init2(v_, prec); }
    Mpfr(const Mpfr& o) {
        mpfr_init2(v_, mpfr_get_prec(o.v_));
        mpfr_set(v_, o.v_, MPFR_RNDN);
    }
    Mpfr(Mpfr&& o) noexcept {
        mpfr_init2(v_, MPFR_PREC_MIN);
        mpfr_swap(v_, o.v_);
    }
    Mpfr& operator=(Mpfr o) noexcept {
        mpfr_swap(v_, o.v_);
        return *this;
    }
    ~Mpfr() { mpfr_clear(v_); }
    mpfr_ptr get() { return v_; }
    mpfr_srcptr get() const { return v_; }

private:
    mpfr_t v_;
};

// Truth value of an Mpf: false only for zero (NaN and infinities are true).
bool mpf_is_truthy(const Value& v);

// New Mpf values (nothing in the model makes one; tests and tools do).
Value new_mpf(mpfr_srcptr x);                                        // a copy at x's precision
Value new_mpf_from_double(double d, mpfr_prec_t prec = kMpfOperandPrec);  // exact
Value new_mpf_from_text(std::string_view decimal, mpfr_prec_t prec = kMpfOperandPrec);

// The value as an arbitrary-precision float at 64 bits: Bool, Int and Float
// exactly, BigInt and Fraction rounded to nearest, an Mpf copied; none for any
// other kind.
std::optional<Mpfr> to_mpf(const Value& v);

// The nearest double: the mantissa rounded to 53 bits (ties to even), then
// scaled; beyond the double range an infinity of the value's sign.
double mpf_to_float(mpfr_srcptr x);
// The same for an Mpf value (the caller has checked the kind).
double mpf_to_float(const Value& v);

// Decimal text read at the given precision, rounded to nearest; NaN when the
// text is not a decimal number.
Mpfr parse_mpf(std::string_view decimal, mpfr_prec_t prec);

// The arithmetic of an Mpf operand with another value, for the operator texts
// "+", "-", "*", "/" and "**". None when neither operand is an Mpf or either
// is a Complex (complex arithmetic handles that pair); otherwise a Float or
// the error.
std::optional<PyResult> mpf_binary_op(const Value& a, const Value& b, std::string_view op);

}  // namespace qz::rt
