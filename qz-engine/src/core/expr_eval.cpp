// The two evaluators of formula nodes. Complex arithmetic is written out by
// hand (never std::complex) so that each result is the same to the last bit
// on every build: sums left to right, products with a real shortcut, and the
// special cases of powers and logarithms the formulas rely on.
#include "core/expr_eval.h"

#include <cmath>
#include <limits>
#include <utility>

namespace qz::core {
namespace {

using CR = json::Expected<Complex>;
using BR = json::Expected<BoundedValue>;

constexpr double kInf = std::numeric_limits<double>::infinity();
// The smallest normal double. bounded_call uses it as a floor for divisors, so that a sensitivity
// stays finite (at most 2^1022) where a derivative has a pole.
constexpr double kTiny = 2.2250738585072014e-308;  // 2^-1022
constexpr double kE = 2.718281828459045;
constexpr double kPi = 3.141592653589793;

Complex add(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }

// The running product times one factor; two real operands multiply as reals.
Complex mul(Complex a, Complex b) {
    // Besides saving work, this keeps infinities real: for (inf, 0) times (2, 0) the general
    // formula would compute inf * 0 and give a NaN imaginary part. It also leaves the imaginary
    // part exactly 0, which the real shortcuts elsewhere test for.
    if (a.im == 0 && b.im == 0) return {a.re * b.re, 0.0};
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// a / b as a times the conjugate of b, over |b|^2.
Complex div(Complex a, Complex b) {
    double d = b.re * b.re + b.im * b.im;
    return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}

Complex complex_exp(Complex z) {
    double m = std::exp(z.re);
    // For z.re = 1000 the factor m overflows to infinity, and infinity times sin(0) would be NaN.
    if (z.im == 0) return {m, 0.0};
    return {m * std::cos(z.im), m * std::sin(z.im)};
}

// asin of a complex argument: -i log(i z + sqrt(1 - z^2)).
Complex complex_asin(Complex z) {
    Complex z2 = mul(z, z);
    // The minus sign on z2.im matters even for a real z. With z = 2 the base is (-3, -0.0), whose
    // angle is -pi, so w is about -1.732i; adding iz = 2i leaves 0.268i and the result is 1.5708 +
    // 1.3170i. With +0.0 the angle would be +pi and the imaginary part would change sign.
    Complex w = complex_pow({1.0 - z2.re, -z2.im}, {0.5, 0.0});
    Complex l = complex_log(add({-z.im, z.re}, w));
    return {l.im, -l.re};
}

// The function of a call node applied to its first argument's value z.
CR apply_function(const ExprNode& node, Complex z) {
    double x = z.re, y = z.im;
    // In the cases that test y == 0, a real argument takes the real library function, so the
    // result carries an exact 0 as imaginary part.
    switch (node.function) {
        case ExprFunction::Sin:
            if (y == 0) return Complex{std::sin(x), 0.0};
            return Complex{std::sin(x) * std::cosh(y), std::cos(x) * std::sinh(y)};
        case ExprFunction::Cos:
            if (y == 0) return Complex{std::cos(x), 0.0};
            return Complex{std::cos(x) * std::cosh(y), -(std::sin(x) * std::sinh(y))};
        case ExprFunction::Tan: {
            Complex s = y == 0 ? Complex{std::sin(x), 0.0}
                               : Complex{std::sin(x) * std::cosh(y), std::cos(x) * std::sinh(y)};
            Complex c = y == 0 ? Complex{std::cos(x), 0.0}
                               : Complex{std::cos(x) * std::cosh(y), -(std::sin(x) * std::sinh(y))};
            return div(s, c);
        }
        case ExprFunction::Asin:
            // Outside [-1, 1] the real asin gives NaN, so such arguments go to the complex formula
            // instead.
            if (y == 0 && std::fabs(x) <= 1) return Complex{std::asin(x), 0.0};
            return complex_asin(z);
        case ExprFunction::Acos: {
            if (y == 0 && std::fabs(x) <= 1) return Complex{std::acos(x), 0.0};
            Complex a = complex_asin(z);
            // Uses acos z = pi/2 - asin z; for z = 2 this gives 0 - 1.3170i up to rounding.
            return Complex{kPi / 2 - a.re, -a.im};
        }
        case ExprFunction::Atan:
            if (y == 0) return Complex{std::atan(x), 0.0};
            return CR::failure("complex atan");
        case ExprFunction::Exp: return complex_exp(z);
        case ExprFunction::Expm1: {
            // For a small x, expm1 keeps digits that exp(x) - 1 loses: at x = 1e-20 the
            // subtraction would give 0.
            if (y == 0) return Complex{std::expm1(x), 0.0};
            Complex e = complex_exp(z);
            return Complex{e.re - 1.0, e.im};
        }
        case ExprFunction::Log: return complex_log(z);
        case ExprFunction::Log1p:
            // At x = -1 the fallback gives minus infinity, and below it a complex value: x = -3
            // yields ln 2 + pi i.
            if (y == 0 && x > -1) return Complex{std::log1p(x), 0.0};
            return complex_log({x + 1.0, y});
        case ExprFunction::Abs: return Complex{std::hypot(x, y), 0.0};
        case ExprFunction::Sinh: return Complex{std::sinh(x), 0.0};
        case ExprFunction::Cosh: return Complex{std::cosh(x), 0.0};
        case ExprFunction::Tanh: return Complex{std::tanh(x), 0.0};
        case ExprFunction::LambertW: {
            // An imaginary part this small is taken as rounding left over from earlier complex
            // steps and dropped. The tolerance grows with the argument: 1e-12 up to |x| = 1, 1e-9
            // at |x| = 1000.
            if (std::fabs(y) > 1e-12 * std::max(std::fabs(x), 1.0)) return CR::failure("LambertW of a complex number");
            auto w = lambert_w(x, node.branch);
            if (!w) return CR::failure(w.error());
            return Complex{*w, 0.0};
        }
    }
    return CR::failure("unsupported function");
}

CR eval_call(const ExprNode& node, const Bindings& b) {
    // The data always gives an argument; a call without one reads as 0.
    if (node.children.empty()) return apply_function(node, {0.0, 0.0});
    // Only the first argument is evaluated; the branch of LambertW already sits in node.branch.
    const ExprNode& arg = node.children.front();
    if (node.function == ExprFunction::Log && arg.kind == ExprNode::Kind::Power) {
        // log(b^p) of a positive real b and a real p is p ln b, which stays
        // finite where b^p itself overflows.
        auto base = eval_expr(arg.children[0], b);
        if (!base) return base;
        auto exponent = eval_expr(arg.children[1], b);
        if (!exponent) return exponent;
        if (base->im == 0 && base->re > 0 && exponent->im == 0) return Complex{exponent->re * std::log(base->re), 0.0};
        // The shortcut would be wrong for a negative base: log((-2)^2) must be ln 4, whereas 2
        // log(-2) has an imaginary part of 2 pi.
        return complex_log(complex_pow(*base, *exponent));
    }
    auto z = eval_expr(arg, b);
    if (!z) return z;
    return apply_function(node, *z);
}

CR eval_power(const ExprNode& node, const Bindings& b) {
    const ExprNode& exponent = node.children[1];
    // Only a quotient node written as 1/3 or -1/3 qualifies; a decimal such as 0.3333 takes the
    // general path. The double nearest 1/3 is not a third, so cbrt avoids the error that a power
    // with that exponent brings in.
    if (exponent.kind == ExprNode::Kind::Quotient && exponent.b == 3 && (exponent.a == 1 || exponent.a == -1)) {
        // A cube root of a non-negative real base is the real one.
        auto base = eval_expr(node.children[0], b);
        if (!base) return base;
        if (base->im == 0 && base->re >= 0) {
            double r = std::cbrt(base->re);
            return Complex{exponent.a == 1 ? r : 1.0 / r, 0.0};
        }
        // A negative base gets the principal root, not the real one: -8 gives about 1 + 1.732i
        // rather than -2.
        return complex_pow(*base, {exponent.a / 3.0, 0.0});
    }
    auto base = eval_expr(node.children[0], b);
    if (!base) return base;
    auto e = eval_expr(exponent, b);
    if (!e) return e;
    return complex_pow(*base, *e);
}

// Bounded value of a call: the argument's error times the function's
// sensitivity, plus two ulps of the result.
BR bounded_call(const ExprNode& node, const Bindings& b) {
    // Stays at value 0 with error 0 when there is no argument, matching what eval_call assumes.
    BoundedValue a;
    if (!node.children.empty()) {
        auto arg = eval_expr_bounded(node.children.front(), b);
        if (!arg) return BR::failure(arg.error());
        a = *arg;
    }
    // The whole call is evaluated again by eval_expr, so the value returned is the plain
    // evaluator's, its log-of-power shortcut included. The bounded argument above serves only for
    // the error.
    auto v = eval_expr(node, b);
    if (!v) return BR::failure(v.error());
    double x = a.z.re;
    double mv = modulus(*v);
    double ea = a.err;
    // k stands for the size of the function's derivative at the argument; the argument's error
    // times k is the first-order error of the result.
    double k = 1;
    enum class Clamp { None, Asin, LambertW } clamp = Clamp::None;
    switch (node.function) {
        case ExprFunction::Sin:
        case ExprFunction::Cos:
        case ExprFunction::Abs:
        case ExprFunction::Tanh: k = 1; break;
        // The derivative of tan is 1 + tan^2, so the value already computed is enough.
        case ExprFunction::Tan: k = mv * mv + 1; break;
        case ExprFunction::Asin:
        case ExprFunction::Acos:
            // The derivative 1/sqrt(1 - x^2) has a pole at x = 1 and -1; the floor keeps k finite
            // there, and the clamp below then supplies the useful figure.
            k = 1 / std::max(std::sqrt(std::fabs(1 - x * x)), kTiny);
            clamp = Clamp::Asin;
            break;
        case ExprFunction::Atan: k = 1 / (x * x + 1); break;
        case ExprFunction::Exp: k = mv; break;
        // The derivative is e^x, which is the value plus 1. Taking the larger of two estimates
        // errs on the high side: at x = -1 it uses 1.632 instead of 0.368.
        case ExprFunction::Expm1: k = std::max(mv + 1, std::exp(x)); break;
        case ExprFunction::Log: k = 1 / modulus(a.z); break;
        case ExprFunction::Log1p: k = 1 / std::max(std::fabs(x + 1), kTiny); break;
        // cosh x serves for both, since |sinh x| never exceeds it.
        case ExprFunction::Sinh:
        case ExprFunction::Cosh: k = std::cosh(x); break;
        case ExprFunction::LambertW: {
            double w = v->re;
            // The derivative of W is 1 / ((w + 1) e^w), which has its pole at w = -1, where the
            // two branches meet.
            k = 1 / std::max(std::fabs((w + 1) * std::exp(w)), kTiny);
            clamp = Clamp::LambertW;
            break;
        }
    }
    double propagated = ea * k;
    if (clamp != Clamp::None) {
        // Near such a pole the function moves like a square root, so error times derivative is far
        // too large. At x = 1 with ea = 1e-16, k is about 4.5e307, while asin really shifts by
        // about sqrt(2e-16) = 1.4e-8. Near -1/e, W moves like sqrt(2 e ea).
        double limit = std::sqrt((clamp == Clamp::Asin ? 2.0 : 2 * kE) * ea);
        if (!std::isnan(limit)) propagated = std::min(propagated, limit);
    }
    return BoundedValue{*v, propagated + mv * 4.440892098500626e-16};
}

BR bounded_power(const ExprNode& node, const Bindings& b) {
    auto base = eval_expr_bounded(node.children[0], b);
    if (!base) return base;
    auto exponent = eval_expr_bounded(node.children[1], b);
    if (!exponent) return exponent;
    Complex r = complex_pow(base->z, exponent->z);
    double mb = modulus(base->z), mr = modulus(r), eb = base->err, ep = exponent->err;
    // If the base's error reaches its modulus, the true base may be 0, and a negative power of it
    // has no finite bound. Example: 0.1 with error 0.1, raised to -1.
    if (exponent->z.re < 0 && eb >= mb) return BoundedValue{r, kInf};
    // Starts from one rounding of the result and adds the propagated part: relative error ep |ln
    // b| from the exponent and |p| eb / b from the base. For 2 with error 0.01, cubed, that adds 8
    // * 3 * 0.01 / 2 = 0.12. A base of 0 allows no relative error, so eb^p is used instead.
    double err = mr * kEps;
    if (mb > 0)
        err += mr * (ep * std::fabs(std::log(mb)) + eb * modulus(exponent->z) / mb);
    else if (eb > 0)
        err += std::pow(eb, std::max(exponent->z.re, 0.0));
    return BoundedValue{r, err};
}

}  // namespace

double modulus(Complex z) { return std::hypot(z.re, z.im); }

Complex complex_log(Complex z) {
    if (z.re > 0 && z.im == 0) return {std::log(z.re), 0.0};
    // The sign of a zero imaginary part chooses the side of the cut: (-3, 0.0) has angle pi, (-3,
    // -0.0) has -pi. complex_asin depends on this.
    return {std::log(std::hypot(z.re, z.im)), std::atan2(z.im, z.re)};
}

Complex complex_pow(Complex z, Complex w) {
    double a = z.re, b = z.im, c = w.re, d = w.im;
    if (b == 0 && d == 0) {
        // std::pow handles negative bases with integer exponents exactly in sign, (-2)^3 = -8.
        // Going through the logarithm would leave a tiny imaginary part, and later tests for im ==
        // 0 would fail.
        if (a > 0 || std::trunc(c) == c) return {std::pow(a, c), 0.0};
        // Zero must not reach the logarithm: its real part would be minus infinity, and
        // multiplying that by d = 0 gives NaN.
        if (a == 0) return c > 0 ? Complex{0.0, 0.0} : Complex{kInf, 0.0};
    } else if (b == 0) {
        if (a == 0) return c > 0 ? Complex{0.0, 0.0} : Complex{std::nan(""), 0.0};
    }
    // General case, exp(w log z), with u and v the real and imaginary parts of w log z. For z = -8
    // and w = 1/3, u = 0.693 and v = 1.047, so m = 2 and the result is about 1 + 1.732i.
    Complex l = complex_log(z);
    double u = c * l.re - d * l.im;
    double v = d * l.re + c * l.im;
    if (d == 0 && l.im == 0) return {std::exp(c * l.re), 0.0};
    double m = std::exp(u);
    // As in complex_exp, this keeps an infinite m from being multiplied by sin(0).
    if (v == 0) return {m, 0.0};
    return {m * std::cos(v), m * std::sin(v)};
}

json::Expected<double> lambert_w(double x, int branch) {
    using W = json::Expected<double>;
    if (std::isnan(x)) return W::failure("LambertW of NaN");
    // 1 + e x with e split into a high and a low part, so that the distance
    // from the branch point -1/e keeps its digits.
    double d = (kE * x + 1) + 1.4456468917292502e-16 * x;
    if (d < 0) {
        // Allows for rounding in x: an argument meant as -1/e may land up to 8 * 2^-52 below it in
        // d, and both branches equal -1 there.
        if (d >= -1.7763568394002505e-15) return -1.0;
        return W::failure("LambertW below -1/e has no real value");
    }
    if (branch == -1 && x >= 0) return W::failure("the lower branch of LambertW is real only for -1/e <= x < 0");
    if (x == 0) return 0.0;
    // Only plus infinity gets here, as minus infinity has already failed the test on d. The
    // starting guess below would compute infinity minus infinity.
    if (std::fabs(x) == kInf) return kInf;
    // p is the variable of the series around the branch point: +p follows branch 0, -p the lower
    // branch. For x = -0.35, p is about 0.312, and the starting values are -0.7168 and -1.3496.
    double p = std::sqrt(2 * d);
    auto series = [](double t) {
        return -1 + t - t * t / 3 + (11.0 / 72) * t * t * t - (43.0 / 540) * t * t * t * t;
    };
    double w;
    if (branch == -1) {
        // This close to -1 the series is returned as it stands: its first dropped term is of order
        // p^5, below 1e-15, while the iteration would divide by a w + 1 close to 0.
        if (p < 0.001) return series(-p);
        if (p < 0.5) {
            w = series(-p);
        } else {
            // With p at least 0.5, x lies between about -0.322 and 0, so l1 is below -1 and l2 is
            // defined. For x = -0.1 the guess is -3.499, near the root -3.577.
            double l1 = std::log(-x), l2 = std::log(-l1);
            w = l1 - l2 + l2 / l1;
        }
    } else {
        if (p < 0.001) return series(p);
        if (p < 0.5) {
            w = series(p);
        } else if (x < 3) {
            // A rough guess that needs x > -1, which holds since x is above -0.322 here; at x = 1
            // it gives 0.693 for a root of 0.567.
            w = std::log(1 + x);
        } else {
            // x >= 3 makes l1 greater than 1, so its logarithm is positive and the division is
            // well defined.
            double l1 = std::log(x), l2 = std::log(l1);
            w = l1 - l2 + l2 / l1;
        }
    }
    // Halley's iteration on w e^w - x.
    for (int i = 0; i < 64; ++i) {
        double t = std::exp(w);
        double f = w * t - x;
        double den = t * (w + 1) - (w + 2) * f / (2 * (w + 1));
        // At w = -1 the denominator is not finite; leaving the loop lets the residual test below
        // judge the current w instead of taking a meaningless step.
        if (den == 0 || !std::isfinite(den)) break;
        double step = f / den;
        w = w - step;
        // The 1 added to |w| makes the tolerance absolute near w = 0, where a purely relative one
        // might never be met.
        if (std::fabs(step) <= (std::fabs(w) + 1) * 8.881784197001252e-16) return w;
    }
    // A last chance for a w whose steps kept flickering above the tolerance: it is accepted if w
    // e^w reproduces x to 1e-13 relative. The 1e-300 floor keeps that allowance from vanishing for
    // a tiny x.
    if (std::isfinite(w) && std::fabs(w * std::exp(w) - x) <= std::max(std::fabs(x), 1e-300) * 1e-13) return w;
    return W::failure("LambertW did not converge");
}

json::Expected<Complex> eval_expr(const ExprNode& node, const Bindings& b) {
    switch (node.kind) {
        case ExprNode::Kind::Number: return Complex{node.a, 0.0};
        case ExprNode::Kind::Quotient: return Complex{node.a / node.b, 0.0};
        case ExprNode::Kind::Complex: return Complex{node.a, node.b};
        case ExprNode::Kind::Symbol: {
            auto it = b.find(node.symbol);
            if (it == b.end()) return CR::failure("no value for " + node.symbol);
            return Complex{it->second, 0.0};
        }
        case ExprNode::Kind::Sum: {
            Complex s{0.0, 0.0};
            for (const ExprNode& c : node.children) {
                auto v = eval_expr(c, b);
                if (!v) return v;
                s = add(s, *v);
            }
            return s;
        }
        case ExprNode::Kind::Product: {
            Complex p{1.0, 0.0};
            for (const ExprNode& c : node.children) {
                auto v = eval_expr(c, b);
                if (!v) return v;
                p = mul(p, *v);
            }
            return p;
        }
        case ExprNode::Kind::Power: return eval_power(node, b);
        case ExprNode::Kind::Call: return eval_call(node, b);
    }
    return CR::failure("unknown expression node");
}

json::Expected<BoundedValue> eval_expr_bounded(const ExprNode& node, const Bindings& b) {
    switch (node.kind) {
        // A leaf is charged one kEps of its modulus, for having been rounded to a double. Symbols
        // are treated alike, so any larger uncertainty in a bound value is not reflected.
        case ExprNode::Kind::Number: return BoundedValue{{node.a, 0.0}, std::fabs(node.a) * kEps};
        case ExprNode::Kind::Quotient: {
            double v = node.a / node.b;
            return BoundedValue{{v, 0.0}, std::fabs(v) * kEps};
        }
        case ExprNode::Kind::Complex: {
            Complex z{node.a, node.b};
            return BoundedValue{z, modulus(z) * kEps};
        }
        case ExprNode::Kind::Symbol: {
            auto it = b.find(node.symbol);
            if (it == b.end()) return BR::failure("no value for " + node.symbol);
            return BoundedValue{{it->second, 0.0}, std::fabs(it->second) * kEps};
        }
        case ExprNode::Kind::Sum: {
            Complex s{0.0, 0.0};
            // Rounding is charged on the sum of the moduli, not on the result, so that
            // cancellation shows. For 1e16 + 1 - 1e16 the computed sum is 0 and the true one 1;
            // the bound comes to about 8.9, where one based on the result would add nothing.
            double errs = 0, mods = 0;
            for (const ExprNode& c : node.children) {
                auto v = eval_expr_bounded(c, b);
                if (!v) return v;
                s = add(s, v->z);
                errs += v->err;
                mods += modulus(v->z);
            }
            return BoundedValue{s, errs + kEps * mods};
        }
        case ExprNode::Kind::Product: {
            // The factors are kept for a second pass, since a zero factor's share needs the moduli
            // of the factors after it too.
            std::vector<BoundedValue> factors;
            factors.reserve(node.children.size());
            Complex p{1.0, 0.0};
            for (const ExprNode& c : node.children) {
                auto v = eval_expr_bounded(c, b);
                if (!v) return v;
                p = mul(p, v->z);
                factors.push_back(*v);
            }
            // Relative errors add up over the non-zero factors; a zero factor
            // contributes its own error times the other factors' moduli.
            double relative = kEps, absolute = 0;
            for (size_t j = 0; j < factors.size(); ++j) {
                double m = modulus(factors[j].z);
                // Dividing by m is possible only for a non-zero factor. For 2 with error 0.01
                // times 5, the relative part is 0.005 and the bound about 0.05; for 0 with error
                // 0.01 times 5, the absolute part gives the same 0.05.
                if (m > 0) {
                    relative += factors[j].err / m;
                    continue;
                }
                double others = factors[j].err;
                for (size_t k = 0; k < factors.size(); ++k)
                    if (k != j) others *= modulus(factors[k].z);
                absolute += others;
            }
            return BoundedValue{p, modulus(p) * relative + absolute};
        }
        case ExprNode::Kind::Power: return bounded_power(node, b);
        case ExprNode::Kind::Call: return bounded_call(node, b);
    }
    return BR::failure("unknown expression node");
}

}  // namespace qz::core
