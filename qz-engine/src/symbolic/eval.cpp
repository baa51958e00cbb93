// The two numeric evaluators: strict (finite values only) and lenient
// (infinities and NaN pass, failures say whether they are domain errors).
#include "symbolic/eval.h"

#include <climits>
#include <cmath>

namespace qz::sym {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;

// The integer value of an integer Number clamped to 32 bits, and whether it
// fitted.
std::pair<int64_t, bool> clamp_i32(const Rational& n) {
    // Reads only the numerator, so the caller must have checked is_integer first. 2147483648 gives
    // {2147483647, false}.
    const mpz_class& z = n.get_num();
    if (z > INT32_MAX) return {INT32_MAX, false};
    if (z < INT32_MIN) return {INT32_MIN, false};
    return {z.get_si(), true};
}

// Evaluates the tree depth first; the first part without a value ends the whole evaluation with
// none. It holds only a reference to the lookup, which must outlive it.
struct Strict {
    const SymbolLookup& lookup;

    // The value, or none; `checked` false for the two power paths whose value
    // is returned without the finiteness test.
    std::optional<double> eval(const SymExpr& e) {
        switch (e.kind) {
            // An exact rational can lie beyond the range of a double, so even a plain number is
            // tested.
            case SymKind::Number: return finite(rt::rational_to_double(e.number));
            case SymKind::Pi: return kPi;
            case SymKind::E: return kE;
            case SymKind::ComplexInfinity:
            case SymKind::NaN: return std::nullopt;
            case SymKind::Symbol: {
                // An empty lookup means that no symbol has a value, and it must be tested before
                // the call.
                if (!lookup) return std::nullopt;
                std::optional<double> v = lookup(e.name);
                if (!v) return std::nullopt;
                return finite(*v);
            }
            case SymKind::Add:
            case SymKind::Mul: {
                const bool add = e.is(SymKind::Add);
                double acc = add ? 0.0 : 1.0;
                for (const SymExprPtr& it : e.items) {
                    std::optional<double> v = eval(*it);
                    if (!v) return std::nullopt;
                    acc = add ? acc + *v : acc * *v;
                }
                // One test at the end is enough: once a sum or product is infinite or NaN, no
                // further addition or multiplication makes it finite again. This also catches an
                // infinite operand that came from powi.
                return finite(acc);
            }
            case SymKind::Pow: return power(e);
            case SymKind::Func: return func(e);
        }
        return std::nullopt;
    }

    static std::optional<double> finite(double v) {
        if (!std::isfinite(v)) return std::nullopt;
        return v;
    }

    std::optional<double> power(const SymExpr& e) {
        std::optional<double> x = eval(*e.base());
        if (!x) return std::nullopt;
        const SymExpr& ex = *e.exponent();
        // Integer exponents are read exactly from the number and go through powi, which handles
        // negative bases without a further test.
        if (ex.is_integer()) {
            auto [n, fits] = clamp_i32(ex.number);
            if (!fits) return std::nullopt;
            // powi would compute 1/0 here and return an infinity.
            if (*x == 0 && n < 0) return std::nullopt;
            return powi(*x, n);  // unchecked: may be infinite
        }
        // Compared as an exact rational, so square roots go to std::sqrt and not to the general
        // pow.
        if (ex.is_number() && ex.number == Rational(1, 2)) {
            if (*x < 0) return std::nullopt;
            return std::sqrt(*x);
        }
        std::optional<double> y = eval(ex);
        if (!y) return std::nullopt;
        // The exponent is not an integer literal here but may still evaluate to a whole number:
        // (-2)**n with n = 3 is allowed and gives -8. With a fractional value the power is not
        // real.
        if (*x < 0 && !(*y == std::trunc(*y))) return std::nullopt;
        if (*x == 0 && *y < 0) return std::nullopt;
        return finite(std::pow(*x, *y));
    }

    std::optional<double> func(const SymExpr& e) {
        std::optional<double> av = eval(*e.arg());
        if (!av) return std::nullopt;
        const double a = *av;
        switch (e.func) {
            case SymFunc::Sin: return finite(std::sin(a));
            case SymFunc::Cos: return finite(std::cos(a));
            case SymFunc::Tan: return finite(std::tan(a));
            // The poles of Sec, Csc and Cot need no test of their own: a zero divisor gives an
            // infinity or NaN, which finite rejects. Csc at 0 is 1/0 and so has no value.
            case SymFunc::Sec: return finite(1 / std::cos(a));
            case SymFunc::Csc: return finite(1 / std::sin(a));
            case SymFunc::Cot: return finite(std::cos(a) / std::sin(a));
            case SymFunc::Asin:
                if (std::fabs(a) > 1) return std::nullopt;
                return finite(std::asin(a));
            case SymFunc::Acos:
                if (std::fabs(a) > 1) return std::nullopt;
                return finite(std::acos(a));
            case SymFunc::Atan: return finite(std::atan(a));
            case SymFunc::Sinh: return finite(std::sinh(a));
            case SymFunc::Cosh: return finite(std::cosh(a));
            case SymFunc::Tanh: return finite(std::tanh(a));
            case SymFunc::Exp: return finite(std::exp(a));
            case SymFunc::Log:
                // Zero is refused along with the negatives, unlike in Lenient, which lets log(0)
                // through as minus infinity.
                if (a <= 0) return std::nullopt;
                return finite(std::log(a));
            case SymFunc::Abs: return finite(std::fabs(a));
        }
        return std::nullopt;
    }
};

// The flag is true where a real argument lies outside a function's real domain, such as the root
// or logarithm of a negative number. The 0.0 is only a filler.
NumericValue fail(bool domain) { return {false, 0.0, domain}; }
NumericValue val(double v) { return {true, v, false}; }

// Follows the same walk as Strict but tests no result for finiteness, so overflow and NaN travel
// on as ordinary values. A failure is handed up unchanged, together with its domain flag.
struct Lenient {
    const SymbolLookup& lookup;

    NumericValue eval(const SymExpr& e) {
        switch (e.kind) {
            case SymKind::Number: return val(rt::rational_to_double(e.number));
            case SymKind::Pi: return val(kPi);
            case SymKind::E: return val(kE);
            case SymKind::ComplexInfinity:
            // The symbolic zoo and nan are failures even though infinite and NaN doubles pass, and
            // they do not count as domain errors.
            case SymKind::NaN: return fail(false);
            case SymKind::Symbol: {
                if (!lookup) return fail(false);
                std::optional<double> v = lookup(e.name);
                if (!v) return fail(false);
                return val(*v);
            }
            case SymKind::Add:
            case SymKind::Mul: {
                const bool add = e.is(SymKind::Add);
                // Starts from the first item, so the node must have at least one. make_add and
                // make_mul ensure this by building a sum or product only from two or more parts.
                NumericValue acc = eval(*e.items[0]);
                if (!acc.ok) return acc;
                for (size_t i = 1; i < e.items.size(); ++i) {
                    NumericValue v = eval(*e.items[i]);
                    // Evaluation stops at the first failing operand, so its domain flag decides
                    // even if a later operand would fail differently.
                    if (!v.ok) return v;
                    acc.value = add ? acc.value + v.value : acc.value * v.value;
                }
                return acc;
            }
            case SymKind::Pow: return power(e);
            case SymKind::Func: return func(e);
        }
        return fail(false);
    }

    NumericValue power(const SymExpr& e) {
        NumericValue xb = eval(*e.base());
        if (!xb.ok) return xb;
        const double x = xb.value;
        const SymExpr& ex = *e.exponent();
        if (ex.is_integer()) {
            int64_t n = clamp_i32(ex.number).first;
            // A pole, not a domain error, hence false; the same holds for a computed negative
            // exponent below.
            if (x == 0 && n < 0) return fail(false);
            return val(powi(x, n));
        }
        if (ex.is_number() && ex.number == Rational(1, 2)) {
            if (x < 0) return fail(true);
            return val(std::sqrt(x));
        }
        NumericValue yv = eval(ex);
        if (!yv.ok) return yv;
        const double y = yv.value;
        if (x == 0 && y < 0) return fail(false);
        // The isfinite test matters for a NaN exponent: NaN differs from its own truncation and
        // would otherwise be reported as a domain error. Instead it reaches std::pow.
        if (x < 0 && std::isfinite(y) && y != std::trunc(y)) return fail(true);
        return val(std::pow(x, y));
    }

    NumericValue func(const SymExpr& e) {
        NumericValue av = eval(*e.arg());
        if (!av.ok) return av;
        const double a = av.value;
        switch (e.func) {
            case SymFunc::Sin: return val(std::sin(a));
            case SymFunc::Cos: return val(std::cos(a));
            case SymFunc::Tan: return val(std::tan(a));
            case SymFunc::Sec: return val(1 / std::cos(a));
            case SymFunc::Csc: {
                double s = std::sin(a);
                // The pole is tested on the computed sine, because 1/s would otherwise pass as an
                // infinite value.
                if (s == 0) return fail(false);
                return val(1 / s);
            }
            case SymFunc::Cot: {
                double s = std::sin(a);
                if (s == 0) return fail(false);
                return val(std::cos(a) / s);
            }
            case SymFunc::Asin:
                // A NaN argument fails this comparison, so it goes on to asin and comes out as a
                // NaN value, not as a domain error.
                if (std::fabs(a) > 1) return fail(true);
                return val(std::asin(a));
            case SymFunc::Acos:
                if (std::fabs(a) > 1) return fail(true);
                return val(std::acos(a));
            case SymFunc::Atan: return val(std::atan(a));
            case SymFunc::Sinh: return val(std::sinh(a));
            case SymFunc::Cosh: return val(std::cosh(a));
            case SymFunc::Tanh: return val(std::tanh(a));
            case SymFunc::Exp: return val(std::exp(a));
            case SymFunc::Log:
                if (a < 0) return fail(true);
                return val(std::log(a));  // log(0) is -inf
            case SymFunc::Abs: return val(std::fabs(a));
        }
        return fail(false);
    }
};

}  // namespace

// Raises by repeated squaring, with one round per bit of the exponent. An exponent of 0 gives 1
// for every x, including 0 and NaN.
double powi(double x, int64_t n) {
    // Adding 1 before negating keeps the smallest int64_t from overflowing. For n = -5 this gives
    // -(-4) + 1 = 5.
    uint64_t m = n < 0 ? static_cast<uint64_t>(-(n + 1)) + 1 : static_cast<uint64_t>(n);
    double r = 1.0;
    double sq = x;
    while (m != 0) {
        // sq runs through x, x**2, x**4 and so on, and r takes those whose bit is set: for 5,
        // binary 101, r becomes x and then x * x**4.
        if (m & 1) r *= sq;
        m >>= 1;
        // Skipped after the last bit, as that square would go unused and could overflow for
        // nothing.
        if (m != 0) sq *= sq;
    }
    // The reciprocal is taken once at the end, so 2**-3 is 1/8. If r has overflowed the result is
    // 0; x = 0 would give an infinity, which both evaluators rule out before calling.
    return n < 0 ? 1.0 / r : r;
}

std::optional<double> expr_to_f64(const SymExpr& e, const SymbolLookup& lookup) { return Strict{lookup}.eval(e); }

std::optional<double> expr_to_f64(const SymExpr& e) {
    // Static because the evaluator keeps a reference to the lookup. With this empty one, an
    // expression has a value only if evaluation meets no symbol.
    static const SymbolLookup none;
    return expr_to_f64(e, none);
}

NumericValue eval_expr_numeric(const SymExpr& e, const SymbolLookup& lookup) { return Lenient{lookup}.eval(e); }

NumericValue eval_expr_numeric(const SymExpr& e) {
    static const SymbolLookup none;
    return eval_expr_numeric(e, none);
}

}  // namespace qz::sym
