/*
 * Evaluates the normal distribution on doubles and offers it by method name. normal_dist_method
 * settles the name, converts the argument to a double and calls the matching formula with the
 * fixed mean and deviation. The inverse splits its range into a centre and two depths of tail,
 * each with its own pair of polynomials, and uses symmetry to cover both sides.
 */
#include "runtime/normal.h"

#include <cmath>
#include <string>

#include "runtime/convert.h"

namespace qz::rt {

namespace {

constexpr double kMu = 0.0;
constexpr double kSigma = 1.0;

}  // namespace

double inverse_normal_cdf(double p, double mu, double sigma) {
    double q = p - 0.5;
    double x;
    // Covers p from 0.075 to 0.925. Here r falls from 0.180625 at the centre to 0 at the edges,
    // because 0.425 squared is 0.180625.
    if (std::fabs(q) <= 0.425) {
        // Central region: a rational function of r = 0.180625 - q^2.
        double r = 0.180625 - q * q;
        // Nested multiplication, highest power first. The final factor q makes the result odd
        // about the centre, so p = 0.5 gives x = 0 and returns mu.
        double num = (((((((2.5090809287301226727e+3 * r + 3.3430575583588128105e+4) * r +
                           6.7265770927008700853e+4) * r +
                          4.5921953931549871457e+4) * r +
                         1.3731693765509461125e+4) * r +
                        1.9715909503065514427e+3) * r +
                       1.3314166789178437745e+2) * r +
                      3.3871328727963666080e+0) * q;
        double den = (((((((5.2264952788528545610e+3 * r + 2.8729085735721942674e+4) * r +
                           3.9307895800092710610e+4) * r +
                          2.1213794301586595867e+4) * r +
                         5.3941960214247511077e+3) * r +
                        6.8718700749205790830e+2) * r +
                       4.2313330701600911252e+1) * r +
                      1.0);
        x = num / den;
        return mu + x * sigma;
    }
    // Takes the smaller tail, so both sides share one set of coefficients. For p = 0.975, r is
    // 0.025 and then sqrt(-ln 0.025), about 1.92, which leads to x near 1.96. A p of 0 or 1 would
    // put log(0) here, hence the caller's range check.
    double r = q <= 0.0 ? p : 1.0 - p;
    r = std::sqrt(-std::log(r));
    double num, den;
    // The limit of 5 corresponds to a tail probability of e^-25, about 1.4e-11. Each branch shifts
    // r by its own offset, which belongs with its coefficients.
    if (r <= 5.0) {
        // Intermediate tail.
        r = r - 1.6;
        num = (((((((7.7454501427834140764e-4 * r + 2.2723844989269184583e-2) * r +
                    2.4178072517745061177e-1) * r +
                   1.2704582524523683826e+0) * r +
                  3.6478483247632045605e+0) * r +
                 5.7694972214606914055e+0) * r +
                4.6303378461565452959e+0) * r +
               1.4234371107496835773e+0);
        den = (((((((1.0507500716444168432e-9 * r + 5.4759380849953449460e-4) * r +
                    1.5198666563616457197e-2) * r +
                   1.4810397642748007459e-1) * r +
                  6.8976733498510000455e-1) * r +
                 1.6763848301838038494e+0) * r +
                2.0531916266377588219e+0) * r +
               1.0);
    } else {
        // Far tail.
        r = r - 5.0;
        num = (((((((2.0103343992922881327e-7 * r + 2.7115555687434875782e-5) * r +
                    1.2426609473880784386e-3) * r +
                   2.6532189526576123093e-2) * r +
                  2.9656057182850489123e-1) * r +
                 1.7848265399172913358e+0) * r +
                5.4637849111641143699e+0) * r +
               6.6579046435011037772e+0);
        den = (((((((2.0442631033899397856e-15 * r + 1.4215117583164458887e-7) * r +
                    1.8463183175100546818e-5) * r +
                   7.8686913114561329059e-4) * r +
                  1.4875361290850615025e-2) * r +
                 1.3692988092273580531e-1) * r +
                5.9983220655588793769e-1) * r +
               1.0);
    }
    x = num / den;
    // The polynomials give the upper-tail size, so the lower half is mirrored: p = 0.025 yields
    // about -1.96.
    if (q < 0.0) x = -x;
    return mu + x * sigma;
}

// Uses the identity (1 + erf(z / sqrt 2)) / 2, which gives 0.5 at x = 0.
double normal_cdf(double x) { return 0.5 * (1.0 + std::erf((x - kMu) / (kSigma * 1.4142135623730951))); }

double normal_pdf(double x) {
    double v = kSigma * kSigma;
    double d = x - kMu;
    // The minus sign of the exponent sits in the divisor. At x = 0 the result is 1 / sqrt(2 pi),
    // about 0.3989.
    return std::exp(d * d / (-2.0 * v)) / std::sqrt(v * 6.283185307179586);
}

PyResult normal_dist_method(std::string_view name, const Value& x) {
    enum { Cdf, Pdf, Zscore, InvCdf } m;
    if (name == "cdf") m = Cdf;
    else if (name == "pdf") m = Pdf;
    else if (name == "zscore") m = Zscore;
    else if (name == "inv_cdf") m = InvCdf;
    else return PyError::unsupported("NormalDist." + std::string(name));
    QZ_TRY(double v, to_float(x));
    switch (m) {
        case Cdf: return Value::flt(normal_cdf(v));
        case Pdf: return Value::flt(normal_pdf(v));
        case Zscore: return Value::flt((v - kMu) / kSigma);
        case InvCdf:
            // Both ends are excluded because the quantile is infinite there.
            if (v <= 0.0 || v >= 1.0) return PyError::value("p must be in the range 0.0 < p < 1.0");
            return Value::flt(inverse_normal_cdf(v, kMu, kSigma));
    }
    // Each of the four cases returns above, so this only closes the path after the switch.
    return PyError::unsupported("NormalDist." + std::string(name));
}

}  // namespace qz::rt
