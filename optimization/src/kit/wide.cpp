#include "kit/wide.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstring>
#include <optional>

#include "kit/exact.h"

namespace qz::opt::kit {

double Wide::to_double() const {
    // Beyond these bounds ldexp gives an infinity or 0 whatever the
    // mantissa, so the exponent fits an int.
    constexpr int64_t kBound = 1 << 20;
    const int64_t e = e_ < -kBound ? -kBound : e_ > kBound ? kBound : e_;
    return std::ldexp(m_, static_cast<int>(e));
}

Wide wide_of(const rt::Value& x) {
    const double d = Flt::of(x).v;
    if (d == 0.0 || !(std::fabs(d) < DBL_MIN)) return d;
    return wide_of(exact_of(x));
}

Wide wide_of(const rt::Rational& q) {
    if (sgn(q) == 0) return 0.0;
    // Scaled by a power of two to a magnitude near 1, where the double
    // nearest to it has all 53 bits, and scaled back exactly.
    const int64_t shift = static_cast<int64_t>(mpz_sizeinbase(q.get_den_mpz_t(), 2)) -
                          static_cast<int64_t>(mpz_sizeinbase(q.get_num_mpz_t(), 2));
    rt::Rational scaled = q;
    if (shift > 0) mpq_mul_2exp(scaled.get_mpq_t(), scaled.get_mpq_t(), static_cast<mp_bitcnt_t>(shift));
    if (shift < 0) mpq_div_2exp(scaled.get_mpq_t(), scaled.get_mpq_t(), static_cast<mp_bitcnt_t>(-shift));
    return Wide::scaled(rt::rational_to_double(scaled), -shift);
}

namespace {

// Written values in machine integers, for the common case where a
// difference of them and a quotient by one are exact in 128 bits and the
// result is one IEEE operation on integers a double holds exactly (each
// correctly rounded, as the exact fraction rounded once is).
__extension__ typedef __int128 Int128;

// A number as written, m * 10^e: a Float through its shortest decimal text
// (at most 17 digits), an Int of up to 62 bits; nothing for any other kind,
// which the exact fractions read.
struct Decimal {
    int64_t m = 0;
    int e = 0;
};

// The shortest decimal of a finite double that is not a whole number below
// 2^53.
Decimal shortest_decimal(double d);

// The last doubles read on this thread: a formula's differences read each
// input twice or more (p - c, p - s and c - s), and its check reads them
// again. (An empty slot holds the bits of 0.0, a whole number never looked
// up here.)
struct RecentDecimals {
    static constexpr size_t kSize = 8;
    uint64_t bits[kSize] = {};
    Decimal value[kSize];
    size_t next = 0;
};
thread_local RecentDecimals recent;

std::optional<Decimal> decimal_of(const rt::Value& v) {
    if (v.is(rt::Kind::Int)) {
        const int64_t i = v.as_int();
        if (i < -(int64_t{1} << 62) || i > (int64_t{1} << 62)) return std::nullopt;
        return Decimal{i, 0};
    }
    if (!v.is(rt::Kind::Float) || !std::isfinite(v.as_float())) return std::nullopt;
    const double d = v.as_float();
    // A whole number below 2^53 is its own shortest decimal.
    if (std::fabs(d) < 9007199254740992.0 && d == std::trunc(d)) return Decimal{static_cast<int64_t>(d), 0};
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    for (size_t k = 0; k < RecentDecimals::kSize; ++k)
        if (recent.bits[k] == bits) return recent.value[k];
    const Decimal x = shortest_decimal(d);
    const size_t slot = recent.next;
    recent.next = (slot + 1) % RecentDecimals::kSize;
    recent.bits[slot] = bits;
    recent.value[slot] = x;
    return x;
}

Decimal shortest_decimal(double d) {
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative) ++p;
    int64_t m = 0;
    int digits = 0;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.') {
            m = m * 10 + (*p - '0');
            ++digits;
        }
    ++p;  // 'e'
    if (p < res.ptr && *p == '+') ++p;
    int exponent = 0;
    std::from_chars(p, res.ptr, exponent);
    return Decimal{negative ? -m : m, exponent - (digits - 1)};
}

constexpr int64_t kPow10[] = {1,
                              10,
                              100,
                              1000,
                              10000,
                              100000,
                              1000000,
                              10000000,
                              100000000,
                              1000000000,
                              10000000000,
                              100000000000,
                              1000000000000,
                              10000000000000,
                              100000000000000,
                              1000000000000000,
                              10000000000000000,
                              100000000000000000,
                              1000000000000000000};
constexpr double kPow10Exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr Int128 kExactInDouble = Int128{1} << 53;

bool held_exactly(Int128 x) { return -kExactInDouble <= x && x <= kExactInDouble; }

// a and b at their smaller exponent e0: a = ia * 10^e0, b = ib * 10^e0.
struct Aligned {
    Int128 ia, ib;
    int e0;
};
std::optional<Aligned> aligned(const Decimal& a, const Decimal& b) {
    const int e0 = std::min(a.e, b.e);
    const int ka = a.e - e0, kb = b.e - e0;
    constexpr int kTop = static_cast<int>(sizeof kPow10 / sizeof kPow10[0]) - 1;
    if (ka > kTop || kb > kTop) return std::nullopt;
    return Aligned{Int128{a.m} * kPow10[ka], Int128{b.m} * kPow10[kb], e0};
}

}  // namespace

Wide written_difference(const rt::Value& a, const rt::Value& b) {
    charge();
    const auto da = decimal_of(a), db = decimal_of(b);
    if (da && db)
        if (const auto x = aligned(*da, *db)) {
            const Int128 d = x->ia - x->ib;
            if (held_exactly(d) && -22 <= x->e0 && x->e0 <= 22) {
                const double n = static_cast<double>(d);
                return x->e0 >= 0 ? n * kPow10Exact[x->e0] : n / kPow10Exact[-x->e0];
            }
        }
    return wide_of(rt::Rational(exact_of(a) - exact_of(b)));
}

Wide excess_share(const rt::Value& a, const rt::Value& b) {
    charge(2);
    const auto da = decimal_of(a), db = decimal_of(b);
    if (da && db && da->m != 0)
        if (const auto x = aligned(*da, *db)) {
            const Int128 d = x->ia - x->ib;
            if (held_exactly(d) && held_exactly(x->ia))
                return static_cast<double>(d) / static_cast<double>(x->ia);
        }
    const rt::Rational whole = exact_of(a);
    if (sgn(whole) == 0) fail(rt::PyError::zero_division());
    return wide_of(rt::Rational((whole - exact_of(b)) / whole));
}

Wide sqrt(Wide a) {
    if (a.mantissa() < 0.0) fail_value("math domain error");
    if (a.mantissa() == 0.0) return a;
    // An even exponent halves exactly; an odd one moves a factor 2 into the
    // mantissa, whose square root is then rounded as the double's is.
    const bool odd = (a.exponent() & 1) != 0;
    const double m = odd ? a.mantissa() * 2.0 : a.mantissa();
    const int64_t e = odd ? a.exponent() - 1 : a.exponent();
    return Wide::scaled(std::sqrt(m), e / 2);
}

Flt relative_gap(Wide a, Wide b) {
    const Wide d = fabs(a - b);
    if (d == Wide(0.0)) return 0.0;
    return (d / fmax2(fabs(a), fabs(b))).to_double();
}

Flt relative_gap(Wide a, Wide b, std::initializer_list<Wide> terms) {
    const Wide d = fabs(a - b);
    if (d == Wide(0.0)) return 0.0;
    Wide scale = fmax2(fabs(a), fabs(b));
    for (Wide t : terms) scale = fmax2(scale, fabs(t));
    return (d / scale).to_double();
}

double output_float(Wide x) {
    const double d = x.to_double();
    if (std::isinf(d)) fail_value(kOutOfRange);
    if (d == 0.0 ? x.mantissa() != 0.0 : std::fabs(d) < DBL_MIN) fail_value(kOutOfRangeStep);
    return d;
}

}  // namespace qz::opt::kit
