/*
 * Evaluates a one-argument math function, chosen by name, on a runtime value. call_math first
 * settles the cases where going through a double would lose digits or overflow: rounding a BigInt
 * or Fraction, and logarithms of huge integers. Other operands become a double, lookup turns the
 * name into an Fn, and a switch applies the domain test and computes the result. Gamma and
 * log-gamma are worked out here from a Lanczos sum, with sinpi serving their negative arguments.
 * The code keeps no state between calls.
 */
#include "runtime/pymath.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "runtime/convert.h"
#include "runtime/rational.h"

namespace qz::rt {

namespace {

constexpr double kPi = 3.141592653589793;
// The natural logarithm of pi, used by the reflection step of math_lgamma.
constexpr double kLogPi = 1.1447298858494002;

PyError domain_error() { return PyError::value("math domain error"); }

// Lanczos approximation with N = 13 and g = 6.024680040776729583740234375.
// The numerator and denominator are evaluated as polynomials in x for small
// arguments and in 1/x for large ones, which keeps both well scaled.
constexpr int kLanczosN = 13;
constexpr double kLanczosG = 6.024680040776729583740234375;
// g - 0.5 as its own constant, so that math_gamma forms x + g - 0.5 with a single rounding, whose
// error it can then recover.
constexpr double kLanczosGMinusHalf = 5.524680040776729583740234375;
constexpr double kLanczosNum[kLanczosN] = {
    23531376880.41076,  42919803642.6491,   35711959237.35567,  17921034426.03721,
    6039542586.352028,  1439720407.3117216, 248874557.86205417, 31426415.585400194,
    2876370.6289353725, 186056.26539522348, 8071.672002365816,  210.82427775157936,
    2.5066282746310002};
// The coefficients of x(x + 1)...(x + 11), lowest power first: 39916800 is 11! and 66 is 1 + 2 +
// ... + 11. Entry i of both tables belongs to x^i, which lanczos_sum relies on.
constexpr double kLanczosDen[kLanczosN] = {0.0,        39916800.0, 120543840.0, 150917976.0, 105258076.0,
                                           45995730.0, 13339535.0, 2637558.0,   357423.0,    32670.0,
                                           1925.0,     66.0,       1.0};

// Both branches are Horner's scheme. The second one runs from the lowest coefficient and divides
// by x, so numerator and denominator are both scaled by 1/x^12, which cancels in the quotient and
// keeps large x from overflowing. x must be positive, since the denominator is 0 at x = 0.
double lanczos_sum(double x) {
    double num = 0.0, den = 0.0;
    if (x < 5.0) {
        for (int i = kLanczosN - 1; i >= 0; --i) {
            num = num * x + kLanczosNum[i];
            den = den * x + kLanczosDen[i];
        }
    } else {
        for (int i = 0; i < kLanczosN; ++i) {
            num = num / x + kLanczosNum[i];
            den = den / x + kLanczosDen[i];
        }
    }
    return num / den;
}

// (n - 1)! for n = 1 .. 23, each the nearest double.
constexpr double kGammaIntegral[23] = {
    1.0,
    1.0,
    2.0,
    6.0,
    24.0,
    120.0,
    720.0,
    5040.0,
    40320.0,
    362880.0,
    3628800.0,
    39916800.0,
    479001600.0,
    6227020800.0,
    87178291200.0,
    1307674368000.0,
    20922789888000.0,
    355687428096000.0,
    6402373705728000.0,
    121645100408832000.0,
    2432902008176640000.0,
    51090942171709440000.0,
    1124000727777607680000.0,
};

// The link between lookup and the switch in call_math: a new function needs an entry here, a name
// in lookup and a case in that switch.
enum class Fn : uint8_t {
    Exp, Expm1, Log, Log2, Log10, Log1p, Sqrt, Sin, Cos, Tan, Asin, Acos, Atan, Sinh, Cosh, Tanh,
    Asinh, Acosh, Atanh, Erf, Erfc, Gamma, Lgamma, Fabs, Radians, Degrees, Ceil, Floor, Trunc,
    Isnan, Isinf, Isfinite,
};

// Name comparison against a literal with a constant length, so that the
// comparison compiles to a few loads instead of a memcmp call.
template <size_t N>
inline bool is(std::string_view name, const char (&lit)[N]) {
    // N counts the literal's closing NUL, hence N - 1. The length is compared first, so memcmp
    // never reads past the end of name.
    return name.size() == N - 1 && std::memcmp(name.data(), lit, N - 1) == 0;
}

// Groups the names by length, so a name is compared only with those of its own size. A name placed
// under the wrong length would never match.
std::optional<Fn> lookup(std::string_view name) {
    switch (name.size()) {
        case 3:
            if (is(name, "exp")) return Fn::Exp;
            if (is(name, "log")) return Fn::Log;
            if (is(name, "sin")) return Fn::Sin;
            if (is(name, "cos")) return Fn::Cos;
            if (is(name, "tan")) return Fn::Tan;
            if (is(name, "erf")) return Fn::Erf;
            break;
        case 4:
            if (is(name, "log2")) return Fn::Log2;
            if (is(name, "sqrt")) return Fn::Sqrt;
            if (is(name, "asin")) return Fn::Asin;
            if (is(name, "acos")) return Fn::Acos;
            if (is(name, "atan")) return Fn::Atan;
            if (is(name, "sinh")) return Fn::Sinh;
            if (is(name, "cosh")) return Fn::Cosh;
            if (is(name, "tanh")) return Fn::Tanh;
            if (is(name, "erfc")) return Fn::Erfc;
            if (is(name, "fabs")) return Fn::Fabs;
            if (is(name, "ceil")) return Fn::Ceil;
            break;
        case 5:
            if (is(name, "expm1")) return Fn::Expm1;
            if (is(name, "log10")) return Fn::Log10;
            if (is(name, "log1p")) return Fn::Log1p;
            if (is(name, "asinh")) return Fn::Asinh;
            if (is(name, "acosh")) return Fn::Acosh;
            if (is(name, "atanh")) return Fn::Atanh;
            if (is(name, "gamma")) return Fn::Gamma;
            if (is(name, "floor")) return Fn::Floor;
            if (is(name, "trunc")) return Fn::Trunc;
            if (is(name, "isnan")) return Fn::Isnan;
            if (is(name, "isinf")) return Fn::Isinf;
            break;
        case 6:
            if (is(name, "lgamma")) return Fn::Lgamma;
            break;
        case 7:
            if (is(name, "radians")) return Fn::Radians;
            if (is(name, "degrees")) return Fn::Degrees;
            break;
        case 8:
            if (is(name, "isfinite")) return Fn::Isfinite;
            break;
        default: break;
    }
    return std::nullopt;
}

bool is_rounding(std::string_view name) { return is(name, "ceil") || is(name, "floor") || is(name, "trunc"); }

// An integral double as an Int, or a BigInt beyond 64 bits.
Value integral_double_to_value(double d) {
    // The lower bound -2^63 is included and the upper bound 2^63 is not: 2^63 is a double but does
    // not fit int64_t, and casting it would be undefined. The argument must be finite.
    if (d >= -9223372036854775808.0 && d < 9223372036854775808.0) return Value::integer(static_cast<int64_t>(d));
    mpz_class z(d);  // exact: d is integral
    return Value::from_mpz(std::move(z));
}

// log, log2 or log10 of an integer too large for a double: frexp-style split
// into a mantissa in [0.5, 1] and a power of two.
PyResult big_log(Fn fn, const mpz_class& x) {
    if (sgn(x) <= 0) return domain_error();
    // Writes x as m * 2^bits, so that log(x) = log(m) + bits * log(2). For x = 2^2000, bits is
    // 2001 and m is 0.5, and log2 gives -1 + 2001 = 2000.
    size_t bits = mpz_sizeinbase(x.get_mpz_t(), 2);
    mpz_class pow2 = 1;
    mpz_mul_2exp(pow2.get_mpz_t(), pow2.get_mpz_t(), bits);
    double m = rational_to_double(make_rational(x, pow2));
    double b = static_cast<double>(bits);
    // Rounding can lift m to exactly 1, as for 2^2000 - 1. The pair is then rewritten as 0.5 *
    // 2^(bits + 1), which is the same value with m back in its usual range.
    if (m == 1.0) {
        m = 0.5;
        b += 1.0;
    }
    switch (fn) {
        case Fn::Log: return Value::flt(std::log(m) + b * std::log(2.0));
        case Fn::Log2: return Value::flt(std::log2(m) + b * 1.0);
        default: return Value::flt(std::log10(m) + b * std::log10(2.0));
    }
}

// exp, expm1, sinh, cosh: an infinite result of a finite argument overflows.
PyResult checked(double x, double r) {
    // Only a finite argument can fail here; exp(inf) is inf and a NaN argument stays NaN.
    if (std::isfinite(x)) {
        if (std::isinf(r)) return PyError::overflow();
        if (std::isnan(r)) return domain_error();
    }
    return Value::flt(r);
}

PyResult from_result(Result<double> r) {
    if (!r.ok()) return std::move(r).error();
    return Value::flt(r.value());
}

}  // namespace

double sinpi(double x) {
    // sin(pi x) has period 2, and fmod reduces |x| without rounding. n is the nearest multiple of
    // one half, from 0 to 4, so each branch evaluates sin or cos within pi/4 of zero. For x = 2.5,
    // y is 0.5, n is 1 and the result is cos(0) = 1 exactly.
    double y = std::fmod(std::fabs(x), 2.0);
    int n = static_cast<int>(std::round(2.0 * y));
    double r;
    switch (n) {
        case 0: r = std::sin(kPi * y); break;
        case 1: r = std::cos(kPi * (y - 0.5)); break;
        // sin(pi (1 - y)) rather than -sin(pi (y - 1)): gives +0.0 at y == 1.
        case 2: r = std::sin(kPi * (1.0 - y)); break;
        case 3: r = -std::cos(kPi * (y - 1.5)); break;
        default: r = std::sin(kPi * (y - 2.0)); break;
    }
    // sin(pi x) is odd: the value computed for |x| is multiplied by the sign
    // of x (copying the sign onto r would lose the sign of r itself).
    return std::copysign(1.0, x) * r;
}

Result<double> math_gamma(double x) {
    if (std::isnan(x)) return x;
    if (std::isinf(x)) {
        if (x > 0) return x;
        return domain_error();
    }
    if (x == 0.0) return domain_error();
    // Whole numbers are settled here: negative ones are poles, and 1 to 23 come from the table, so
    // gamma(5) reads entry 4, which is 24. The code below can therefore divide by sinpi, which is
    // zero only at whole numbers.
    if (x == std::floor(x)) {
        if (x < 0.0) return domain_error();
        if (x <= 23.0) return kGammaIntegral[static_cast<int>(x) - 1];
    }
    double absx = std::fabs(x);
    // Close to zero gamma(x) is 1/x to double precision. For the tiniest arguments, such as
    // 1e-320, even that quotient is infinite and is reported as overflow.
    if (absx < 1e-20) {
        double r = 1.0 / x;
        if (std::isinf(r)) return PyError::overflow();
        return r;
    }
    if (absx > 200.0) {
        // The true value is too small for a double, but its sign is kept: at -200.5 sinpi gives
        // -1, so the result is -0.0.
        if (x < 0.0) return 0.0 / sinpi(x);
        return PyError::overflow();
    }
    double y = absx + kLanczosGMinusHalf;
    double z;
    // z recovers the rounding error of y. The larger addend is subtracted first because only that
    // order gives the error exactly, so the two branches must not be merged.
    if (absx > kLanczosGMinusHalf) {
        double q = y - absx;
        z = q - kLanczosGMinusHalf;
    } else {
        double q = y - kLanczosGMinusHalf;
        z = q - absx;
    }
    // Turns the error in y into a relative correction of the result. It is added for positive x
    // and subtracted for negative x, where the Lanczos value stands in the divisor.
    z = z * kLanczosG / y;
    double r;
    if (x < 0.0) {
        // Reflection: gamma(-a) = -pi / (a * sin(pi a) * gamma(a)). The factors of gamma(a) are
        // therefore inverted: exp(y) multiplies, while the sum and the power divide.
        r = -kPi / sinpi(absx) / absx * std::exp(y) / lanczos_sum(absx);
        r -= z * r;
        if (absx < 140.0) {
            r /= std::pow(y, absx - 0.5);
        } else {
            double s = std::pow(y, absx / 2.0 - 0.25);
            r /= s;
            r /= s;
        }
    } else {
        r = lanczos_sum(absx) / std::exp(y);
        r += z * r;
        if (absx < 140.0) {
            r *= std::pow(y, absx - 0.5);
        } else {
            // The power alone can overflow although the product does not: at x = 171 it is about
            // 1e383, while the other factor is near 1e-77. Taking half the exponent twice, x/2 -
            // 0.25 each time, keeps the steps in range.
            double s = std::pow(y, absx / 2.0 - 0.25);
            r *= s;
            r *= s;
        }
    }
    // Arguments from about 171.7 up to 200 pass the earlier test and are caught here.
    if (std::isinf(r)) return PyError::overflow();
    return r;
}

Result<double> math_lgamma(double x) {
    if (std::isnan(x)) return x;
    if (std::isinf(x)) return std::numeric_limits<double>::infinity();
    // Zero and the negative whole numbers are poles; at 1 and 2 gamma is 1, so the logarithm is
    // returned as an exact 0.
    if (x == std::floor(x) && x <= 2.0) {
        if (x <= 0.0) return domain_error();
        return 0.0;
    }
    double absx = std::fabs(x);
    if (absx < 1e-20) return -std::log(absx);
    // The logarithm of the formula in math_gamma. With y = absx + g - 0.5, the term -y is split
    // into -g and -(absx - 0.5), and the latter is folded into the product on the next line.
    double r = std::log(lanczos_sum(absx)) - kLanczosG;
    r += (absx - 0.5) * (std::log(absx + kLanczosG - 0.5) - 1);
    // The reflection formula in logarithms, with sinpi's sign dropped because the result is
    // log|gamma(x)|. At -0.5 it gives about 1.2655, the log of 3.5449.
    if (x < 0.0) r = kLogPi - std::log(std::fabs(sinpi(absx))) - std::log(absx) - r;
    if (std::isinf(r)) return PyError::overflow();
    return r;
}

PyResult call_math(std::string_view name, const Value& x) {
    if (x.is(Kind::BigInt)) {
        if (is_rounding(name)) return clone_value(x);
        // Only integers whose double would be infinite take this route; smaller ones go through
        // the ordinary conversion below.
        if ((is(name, "log") || is(name, "log2") || is(name, "log10")) && !mpz_fits_double(x.as_bigint()))
            return big_log(is(name, "log") ? Fn::Log : is(name, "log2") ? Fn::Log2 : Fn::Log10, x.as_bigint());
    } else if (x.is(Kind::Fraction)) {
        const Rational& q = x.as_fraction();
        mpz_class r;
        // Divides the integers exactly, whatever their size. For -7/2 floor gives -4, while ceil
        // and trunc give -3.
        if (is(name, "floor")) {
            mpz_fdiv_q(r.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
            return Value::from_mpz(std::move(r));
        }
        if (is(name, "ceil")) {
            mpz_cdiv_q(r.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
            return Value::from_mpz(std::move(r));
        }
        if (is(name, "trunc")) {
            mpz_tdiv_q(r.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
            return Value::from_mpz(std::move(r));
        }
    }
    // The operand is converted before the name is looked up, so a failed conversion is reported
    // even when the name is unknown.
    QZ_TRY(double v, to_float(x));
    std::optional<Fn> fn = lookup(name);
    if (!fn) return PyError::unsupported("math." + std::string(name));
    switch (*fn) {
        case Fn::Exp: return checked(v, std::exp(v));
        case Fn::Expm1: return checked(v, std::expm1(v));
        case Fn::Sinh: return checked(v, std::sinh(v));
        case Fn::Cosh: return checked(v, std::cosh(v));
        case Fn::Log:
            // The comparison is false for NaN, so log(nan) returns NaN instead of a domain error;
            // the log2, log10, log1p and sqrt tests work the same way.
            if (v <= 0.0) return domain_error();
            return Value::flt(std::log(v));
        case Fn::Log2:
            if (v <= 0.0) return domain_error();
            return Value::flt(std::log2(v));
        case Fn::Log10:
            if (v <= 0.0) return domain_error();
            return Value::flt(std::log10(v));
        case Fn::Log1p:
            if (v <= -1.0) return domain_error();
            return Value::flt(std::log1p(v));
        case Fn::Sqrt:
            if (v < 0.0) return domain_error();
            return Value::flt(std::sqrt(v));
        case Fn::Sin:
            if (std::isinf(v)) return domain_error();
            return Value::flt(std::sin(v));
        case Fn::Cos:
            if (std::isinf(v)) return domain_error();
            return Value::flt(std::cos(v));
        case Fn::Tan:
            if (std::isinf(v)) return domain_error();
            return Value::flt(std::tan(v));
        case Fn::Asin:
            if (!(std::fabs(v) <= 1.0)) return domain_error();
            return Value::flt(std::asin(v));
        case Fn::Acos:
            if (!(std::fabs(v) <= 1.0)) return domain_error();
            return Value::flt(std::acos(v));
        case Fn::Atan: return Value::flt(std::atan(v));
        case Fn::Tanh: return Value::flt(std::tanh(v));
        case Fn::Asinh: return Value::flt(std::asinh(v));
        case Fn::Acosh:
            if (v < 1.0) return domain_error();
            return Value::flt(std::acosh(v));
        case Fn::Atanh:
            if (std::fabs(v) >= 1.0) return domain_error();
            return Value::flt(std::atanh(v));
        case Fn::Erf: return Value::flt(std::erf(v));
        case Fn::Erfc: return Value::flt(std::erfc(v));
        case Fn::Gamma: return from_result(math_gamma(v));
        case Fn::Lgamma: return from_result(math_lgamma(v));
        case Fn::Fabs: return Value::flt(std::fabs(v));
        case Fn::Radians: return Value::flt(v * 0.017453292519943295);
        case Fn::Degrees: return Value::flt(v * 57.29577951308232);
        case Fn::Ceil:
        case Fn::Floor:
        case Fn::Trunc: {
            // Int and Bool answer from the operand itself, not from v: above 2^53 the double may
            // already have lost the low digits, as with 2^53 + 1.
            if (x.is(Kind::Int)) return clone_value(x);
            if (x.is(Kind::Bool)) return Value::integer(x.as_bool() ? 1 : 0);
            // NaN and infinity have no integer value and must be stopped before
            // integral_double_to_value.
            if (std::isnan(v)) return PyError::value("cannot convert float NaN to integer");
            if (std::isinf(v)) return PyError::overflow();
            double r = *fn == Fn::Ceil ? std::ceil(v) : *fn == Fn::Floor ? std::floor(v) : std::trunc(v);
            return integral_double_to_value(r);
        }
        case Fn::Isnan: return Value::boolean(std::isnan(v));
        case Fn::Isinf: return Value::boolean(std::isinf(v));
        case Fn::Isfinite: return Value::boolean(std::isfinite(v));
    }
    return PyError::unsupported("math." + std::string(name));
}

}  // namespace qz::rt
