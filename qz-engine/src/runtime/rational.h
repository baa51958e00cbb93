// Exact rationals and integers of any size (GMP), and their correctly
// rounded conversion to double. GMP's own mpz_get_d/mpq_get_d truncate, so
// every integer or rational -> double conversion goes through these helpers.
#pragma once

#include <gmpxx.h>

#include <cstdint>

namespace qz::rt {

// Always canonical: reduced, denominator positive, zero is 0/1.
using Rational = mpq_class;

// A canonical Rational num/den; den must not be zero.
Rational make_rational(const mpz_class& num, const mpz_class& den);

// The nearest double (round half to even, subnormals rounded correctly);
// +-inf when the magnitude is beyond the double range.
double mpz_to_double(const mpz_class& z);
double rational_to_double(const Rational& q);
// True when |z| rounds to a finite double.
bool mpz_fits_double(const mpz_class& z);

// int64 <-> mpz without going through `long` assumptions.
mpz_class mpz_from_i64(int64_t v);
bool mpz_fits_i64(const mpz_class& z);
int64_t mpz_to_i64(const mpz_class& z);  // caller checked mpz_fits_i64

// Registers the calling thread so that MPFR's per-thread caches are freed
// when it ends. Every user of MPFR calls it once per thread.
void mpfr_thread_guard();

}  // namespace qz::rt
