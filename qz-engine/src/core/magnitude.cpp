// Magnitude, sign and reliability of formulas, by recursion over the node
// kinds; every leaf case falls back on the plain or bounded value.
#include "core/magnitude.h"

#include <cmath>
#include <limits>
#include <string>

namespace qz::core {
namespace {

// Divisor that turns a natural logarithm into a decimal one: exp(1000) has magnitude 1000 / kLn10,
// about 434.29, although the value itself overflows a double.
constexpr double kLn10 = 2.302585092994046;

bool finite(Complex z) { return std::isfinite(z.re) && std::isfinite(z.im); }

// The plain value when it is real (imaginary part exactly 0) and finite.
bool real_finite(const ExprNode& node, const Bindings& b, double& out) {
    auto v = eval_expr(node, b);
    if (!v || v->im != 0 || !std::isfinite(v->re)) return false;
    out = v->re;
    return true;
}

// Largest magnitude g of a sum's terms, the next smaller one f, and how many
// terms reach g; false when some term's magnitude is unknown.
struct Dominant {
    double g = -std::numeric_limits<double>::infinity();
    double f = -std::numeric_limits<double>::infinity();
    int at_g = 0;
};

// Takes two passes because f is the largest magnitude strictly below g, which is not known until
// all terms are read. Magnitudes 400, 400 and 380 give g = 400, at_g = 2 and f = 380, so the gap
// has to be read together with at_g. When all terms share one magnitude, f stays at minus infinity
// and the gap is infinite.
bool dominant_term(const ExprNode& sum, const Bindings& b, Dominant& d) {
    std::vector<double> ms;
    for (const ExprNode& t : sum.children) {
        Magnitude m = log10_magnitude(t, b);
        if (!m.known) return false;
        ms.push_back(m.m);
    }
    if (ms.empty()) return false;
    for (double m : ms) d.g = std::max(d.g, m);
    for (double m : ms) {
        if (m == d.g)
            ++d.at_g;
        else if (m < d.g)
            d.f = std::max(d.f, m);
    }
    return true;
}

}  // namespace

Magnitude finite_magnitude(const ExprNode& node, const Bindings& b) {
    auto v = eval_expr(node, b);
    if (!v || !finite(*v)) return {};
    double a = modulus(*v);
    // Written as a negation so that a NaN modulus is refused along with zero, which has no
    // logarithm.
    if (!(a > 0)) return {};
    // A subnormal modulus is scaled into the normal range first.
    if (a < 2.2250738585072014e-308) return {true, std::log10(a * 18014398509481984.0) - 54 * std::log10(2.0)};
    return {true, std::log10(a)};
}

bool value_reliable(const ExprNode& node, const Bindings& b) {
    auto v = eval_expr_bounded(node, b);
    if (!v || !finite(v->z) || !std::isfinite(v->err)) return false;
    double a = modulus(v->z);
    return v->err <= 0.5 * a || (a == 0 && v->err == 0);
}

Magnitude log10_magnitude(const ExprNode& node, const Bindings& b) {
    switch (node.kind) {
        case ExprNode::Kind::Sum: {
            // The plain value comes first because it already accounts for terms that cancel. The
            // terms are compared when it is zero, not finite or cannot be evaluated.
            Magnitude whole = finite_magnitude(node, b);
            if (whole.known) return whole;
            // A sum is as large as its largest term only when that term
            // exceeds every other by more than 17 decades.
            Dominant d;
            if (!dominant_term(node, b, d)) return {};
            // Magnitudes 400 and 380 give 400, while 400 and 390 stay unknown. Two terms at 400
            // could cancel or add up, hence the test on at_g.
            if (d.g - d.f > 17 && d.at_g == 1) return {true, d.g};
            return {};
        }
        case ExprNode::Kind::Product: {
            // Starts at log10(1), the empty product. Adding magnitudes avoids overflow on the way:
            // exp(1000) * exp(-1000) gives 434.29 - 434.29 = 0, where the doubles would give
            // infinity times zero. A zero factor has no magnitude and leaves the product unknown.
            double m = 0;
            for (const ExprNode& f : node.children) {
                Magnitude fm = log10_magnitude(f, b);
                if (!fm.known) return {};
                m += fm.m;
            }
            return {true, m};
        }
        case ExprNode::Kind::Power: {
            double p;
            // The exponent has to be a plain finite real, but the base needs just a magnitude:
            // 10^400 gives 400 * 1 = 400 although the power overflows.
            if (!real_finite(node.children[1], b, p)) return {};
            Magnitude base = log10_magnitude(node.children[0], b);
            if (!base.known) return {};
            return {true, p * base.m};
        }
        case ExprNode::Kind::Call:
            if (node.function == ExprFunction::Exp && !node.children.empty()) {
                double x;
                if (!real_finite(node.children.front(), b, x)) return {};
                return {true, x / kLn10};
            }
            return finite_magnitude(node, b);
        default: return finite_magnitude(node, b);
    }
}

// A true answer is about error bounds and does not promise a magnitude: an exact zero is reliable,
// yet log10_magnitude does not know it.
bool magnitude_reliable(const ExprNode& node, const Bindings& b) {
    switch (node.kind) {
        case ExprNode::Kind::Sum: {
            if (value_reliable(node, b)) return true;
            if (!log10_magnitude(node, b).known) return false;
            for (const ExprNode& t : node.children)
                if (!magnitude_reliable(t, b)) return false;
            return true;
        }
        case ExprNode::Kind::Product:
            for (const ExprNode& f : node.children)
                if (!magnitude_reliable(f, b)) return false;
            return true;
        case ExprNode::Kind::Power: {
            auto e = eval_expr_bounded(node.children[1], b);
            if (!e || e->z.im != 0 || !std::isfinite(e->z.re) || !std::isfinite(e->err)) return false;
            if (!magnitude_reliable(node.children[0], b)) return false;
            Magnitude base = log10_magnitude(node.children[0], b);
            // A base that is reliable but has no known magnitude counts as 0 decades, which makes
            // the exponent's error irrelevant in the test below.
            double f = base.known ? base.m : 0.0;
            double p = e->z.re;
            // An error in the exponent moves the result by err * |f| decades. With f = 2 and p =
            // 100, an error of 0.25 moves it by 0.5 and just passes. The relative limit takes over
            // once |p * f| exceeds 5e8.
            return e->err * std::fabs(f) <= std::max(std::fabs(p * f) * 1e-9, 0.5);
        }
        case ExprNode::Kind::Call:
            if (node.function == ExprFunction::Exp && !node.children.empty()) {
                auto a = eval_expr_bounded(node.children.front(), b);
                if (!a || a->z.im != 0 || !std::isfinite(a->z.re)) return false;
                double x = a->z.re;
                // An error in x moves the magnitude by err / ln 10 decades: for x = 1000 an error
                // of 1 is 0.43 and passes, an error of 2 is 0.87 and fails. An infinite or NaN
                // bound fails the comparison as well.
                return a->err / kLn10 <= std::max(std::fabs(x / kLn10) * 1e-9, 0.5);
            }
            return value_reliable(node, b);
        default: return value_reliable(node, b);
    }
}

Sign sign_of(const ExprNode& node, const Bindings& b) {
    auto plain_sign = [&]() -> Sign {
        double x;
        if (!real_finite(node, b, x) || x == 0) return {};
        return {true, x > 0 ? 1 : -1};
    };
    switch (node.kind) {
        case ExprNode::Kind::Sum: {
            Sign s = plain_sign();
            if (s.known) return s;
            if (!log10_magnitude(node, b).known) return {};
            Dominant d;
            if (!dominant_term(node, b, d)) return {};
            for (const ExprNode& t : node.children) {
                Magnitude m = log10_magnitude(t, b);
                // d.g was copied from one of these magnitudes, so exact equality finds the term
                // again without a tolerance.
                if (m.known && m.m == d.g) return sign_of(t, b);
            }
            return {};
        }
        case ExprNode::Kind::Product: {
            // Two negative factors give +1. A factor of zero has no sign, so it leaves the
            // product's sign unknown.
            int s = 1;
            for (const ExprNode& f : node.children) {
                Sign fs = sign_of(f, b);
                if (!fs.known) return {};
                s *= fs.s;
            }
            return {true, s};
        }
        case ExprNode::Kind::Power: {
            Sign base = sign_of(node.children[0], b);
            if (!base.known) return {};
            if (base.s == 1) return {true, 1};
            auto e = eval_expr(node.children[1], b);
            // A negative base has a real power of definite sign just for whole exponents. The
            // remainder of a negative odd exponent is -1, so the test compares with 0: -3 gives -1
            // and -4 gives 1.
            if (!e || e->im != 0 || std::trunc(e->re) != e->re) return {};
            return {true, std::fmod(e->re, 2.0) == 0 ? 1 : -1};
        }
        case ExprNode::Kind::Call:
            // The argument is not evaluated, so the sign is known even where exp overflows or
            // rounds to zero.
            if (node.function == ExprFunction::Exp) return {true, 1};
            return plain_sign();
        default: return plain_sign();
    }
}

bool contains_log1p(const ExprNode& node) {
    if (node.kind == ExprNode::Kind::Call && node.function == ExprFunction::Log1p) return true;
    for (const ExprNode& c : node.children)
        if (contains_log1p(c)) return true;
    return false;
}

ResidualSum residual_sum(const std::vector<ExprNode>& terms, const Bindings& b, std::string_view symbol, double x) {
    // Works on a copy, so the caller's bindings stay as they are and an existing value of the
    // symbol is replaced for this sum alone.
    Bindings bound = b;
    bound[std::string(symbol)] = x;
    ResidualSum r{true, 0.0, 0.0};
    for (const ExprNode& t : terms) {
        auto v = eval_expr_bounded(t, bound);
        // One bad term discards the partial sums: the empty result has ok false. An empty term
        // list succeeds with 0 and 0.
        if (!v || v->z.im != 0 || !std::isfinite(v->z.re)) return {};
        r.sum += v->z.re;
        r.err += v->err;
    }
    return r;
}

}  // namespace qz::core
