/*
 * Builds reduced fractions, moves integers between GMP and int64_t, and converts big integers and
 * fractions to the nearest double, ties to even, through a 53-bit MPFR number.
 */
#include "runtime/rational.h"

#include <mpfr.h>

#include <cmath>
#include <cstring>

namespace qz::rt {

namespace {

// Frees MPFR's per-thread caches when a thread that used MPFR ends.
struct MpfrThreadGuard {
    ~MpfrThreadGuard() { mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); }
};

void touch_mpfr_guard() {
    // Built the first time a thread gets here; its destructor runs when that thread ends.
    thread_local MpfrThreadGuard guard;
    (void)guard;
}

// Rounds with the double's exponent range so subnormals round once, correctly.
template <class SetFn>
double round_to_double(SetFn set) {
    touch_mpfr_guard();
    mpfr_exp_t old_emin = mpfr_get_emin();
    mpfr_exp_t old_emax = mpfr_get_emax();
    // MPFR mantissas lie in [0.5, 1), so the smallest subnormal, 2^-1074, has exponent -1073.
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_t x;
    mpfr_init2(x, 53);
    int t = set(x);
    // t carries the direction of the first rounding, which mpfr_subnormalize needs to avoid
    // rounding twice. Values past the range become infinite, which mpz_fits_double detects.
    t = mpfr_check_range(x, t, MPFR_RNDN);
    mpfr_subnormalize(x, t, MPFR_RNDN);
    double d = mpfr_get_d(x, MPFR_RNDN);
    mpfr_clear(x);
    mpfr_set_emin(old_emin);
    mpfr_set_emax(old_emax);
    return d;
}

}  // namespace

void mpfr_thread_guard() { touch_mpfr_guard(); }

Rational make_rational(const mpz_class& num, const mpz_class& den) {
    Rational q(num, den);
    q.canonicalize();
    return q;
}

double mpz_to_double(const mpz_class& z) {
    // Integers of at most 53 bits are exact doubles.
    if (mpz_sizeinbase(z.get_mpz_t(), 2) <= 53) return static_cast<double>(mpz_get_si(z.get_mpz_t()));
    return round_to_double([&](mpfr_ptr x) { return mpfr_set_z(x, z.get_mpz_t(), MPFR_RNDN); });
}

double rational_to_double(const Rational& q) {
    if (mpz_cmp_ui(q.get_den_mpz_t(), 1) == 0) return mpz_to_double(q.get_num());
    return round_to_double([&](mpfr_ptr x) { return mpfr_set_q(x, q.get_mpq_t(), MPFR_RNDN); });
}

bool mpz_fits_double(const mpz_class& z) { return std::isfinite(mpz_to_double(z)); }

mpz_class mpz_from_i64(int64_t v) {
    static_assert(sizeof(long) == 8, "this program assumes 64-bit long");
    return mpz_class(static_cast<long>(v));
}

bool mpz_fits_i64(const mpz_class& z) { return mpz_fits_slong_p(z.get_mpz_t()) != 0; }

// Call only after mpz_fits_i64: a larger value would silently lose its high bits.
int64_t mpz_to_i64(const mpz_class& z) { return mpz_get_si(z.get_mpz_t()); }

}  // namespace qz::rt
