#include "shared.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <random>
#include <string>
#include <thread>

#include "kit/exact.h"
#include "kit/guard.h"
#include "kit/wide.h"
#include "module_dict.h"
#include "runtime/rational.h"
#include "runtime/text.h"

namespace qz::opt {
namespace {

using rt::Value;

Value I(int64_t i) { return Value::integer(i); }
Value F(double d) { return Value::flt(d); }
Value Q(long n, long d) {
    rt::Rational q(n, d);
    q.canonicalize();
    return Value::fraction(q);
}
Value L(std::vector<Value> items) { return rt::new_list(std::move(items)); }

// repr of the result, or the error's debug text.
std::string shown(const rt::PyResult& r) {
    return r.ok() ? rt::display_value(r.value()) : "error " + r.error().debug_text();
}

TEST(SharedRoutines, RelativeDifferences) {
    struct Case {
        rt::PyResult got;
        const char* expected;
    } cases[] = {
        {rel_diff(I(0), I(0)), "0.0"},
        {rel_diff(F(1.0), F(1.0 + 5e-16)), "0.0"},
        {rel_diff(I(2), I(3)), "0.3333333333333333"},
        {rel_diff(Q(1, 2), Q(1, 3)), "Fraction(1, 3)"},
        {rel_gap(F(0.5), F(0.25)), "0.25"},
        {rel_gap(I(100), I(99)), "0.01"},
        {rel_gap(I(-3), I(3)), "2.0"},
        {rel_gap(Q(3, 1), Q(1, 1)), "Fraction(2, 3)"},
        {rel_gap(Q(1, 2), Q(1, 4)), "0.25"},  // 1.0 is the divisor: a Float
        {rel_diff(rt::new_str("a"), I(1)), "error Type(\"unsupported operand for -\")"},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(c.got), c.expected);
}

TEST(SharedRoutines, ToExact) {
    struct Case {
        Value in;
        const char* expected;
    } cases[] = {
        {F(0.1), "Fraction(1, 10)"},
        {I(7), "Fraction(7, 1)"},
        {rt::new_str(" 2.5 "), "Fraction(5, 2)"},
        {F(1e-05), "Fraction(1, 100000)"},
        {Value::boolean(true), "error Value(\"expected a number\")"},
        {F(INFINITY), "error Value(\"every number must be finite\")"},
        {rt::new_str("nan"), "error Value(\"every number must be finite\")"},
        {rt::new_str("abc"), "error Value(\"could not convert string to float: 'abc'\")"},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(to_exact(c.in)), c.expected) << rt::display_value(c.in);
    Value half = Q(1, 2);
    rt::PyResult same = to_exact(half);
    ASSERT_TRUE(same.ok());
    EXPECT_EQ(same.value().object(), half.object());  // the same shared value
}

// Significant digits of a rational that is a finite decimal (0 for 0):
// the digits of q 10^s for the least s that makes it an integer, trailing
// zeros dropped.
int significant_digits(const rt::Rational& q) {
    if (sgn(q) == 0) return 0;
    for (int s = -40; s <= 40; ++s) {
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(std::abs(s)));
        const rt::Rational scaled = s >= 0 ? rt::Rational(q * rt::Rational(p)) : rt::Rational(q / rt::Rational(p));
        if (scaled.get_den() != 1) continue;
        std::string digits = mpz_class(abs(scaled.get_num())).get_str();
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
        return static_cast<int>(digits.size());
    }
    return -1;
}

// The double nearest a finite decimal rational, read through its text.
double double_of_decimal(const rt::Rational& q) {
    for (int s = 0; s <= 40; ++s) {
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(s));
        const rt::Rational scaled = q * rt::Rational(p);
        if (scaled.get_den() != 1) continue;
        const std::string text = scaled.get_num().get_str() + "e-" + std::to_string(s);
        double d = NAN;
        std::from_chars(text.data(), text.data() + text.size(), d);
        return d;
    }
    return NAN;
}

// Numbers of 12 to 17 significant digits from 1e15 to 1e22, where the plain
// decimal form of a double writes its binary expansion, against exact
// arithmetic on the decimal text: the reading is the text's own value
// whenever the text is the shortest that reads back as the double (always
// for up to 15 digits), and otherwise a decimal of no more digits that reads
// back as the same double.
TEST(ExactReading, ShortestDecimalAtEveryMagnitude) {
    std::mt19937_64 gen(20261215);
    int scanned = 0;
    for (int exp10 = 15; exp10 <= 22; ++exp10) {
        for (int digits = 12; digits <= 17; ++digits) {
            mpz_class low, high;
            mpz_ui_pow_ui(low.get_mpz_t(), 10, static_cast<unsigned long>(digits - 1));
            high = low * 10 - 1;
            for (int k = 0; k < 250; ++k) {
                // The first and last mantissas of the decade, then random ones.
                mpz_class m = k == 0 ? low : k == 1 ? high : mpz_class(low + mpz_class(std::to_string(gen())) % (high - low));
                if (k > 1 && mpz_divisible_ui_p(m.get_mpz_t(), 10)) m += 1;
                const int scale = exp10 - (digits - 1);
                const std::string text = m.get_str() + "e" + std::to_string(scale);
                SCOPED_TRACE(text);
                double d = 0.0;
                std::from_chars(text.data(), text.data() + text.size(), d);
                mpz_class p;
                mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(std::abs(scale)));
                rt::Rational written = scale >= 0 ? rt::Rational(m * p) : rt::Rational(m, p);
                written.canonicalize();
                const rt::Rational got = kit::rational_of_shortest(d);
                ASSERT_EQ(double_of_decimal(got), d) << got.get_str();
                ASSERT_LE(significant_digits(got), digits) << got.get_str();
                if (digits <= 15) {
                    ASSERT_TRUE(got == written) << got.get_str();
                }
                ASSERT_TRUE(kit::rational_of_shortest(-d) == -got);
                ++scanned;
            }
        }
    }
    EXPECT_EQ(scanned, 8 * 6 * 250);
    // Small, huge and subnormal values, and the examples of large inputs
    // whose binary expansions differ from their digits.
    const struct {
        double d;
        const char* exact;
    } cases[] = {
        {3.762672538077e17, "376267253807700000"},
        {1.254224179359e17, "125422417935900000"},
        {4.76837158203125e17, "476837158203125000"},
        {1e22, "10000000000000000000000"},
        {1e23, "100000000000000000000000"},
        {0.1, "1/10"},
        {2.097152e-18, "2097152/1000000000000000000000000"},
        {0.0, "0"},
        {-0.0, "0"},
        {5e-324, "5/1" "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                 "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                 "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                 "000000000000000000000000"},
    };
    for (const auto& c : cases) {
        rt::Rational want(c.exact);
        want.canonicalize();
        EXPECT_TRUE(kit::rational_of_shortest(c.d) == want) << c.exact << " got " << kit::rational_of_shortest(c.d).get_str();
    }
    mpz_class e292;
    mpz_ui_pow_ui(e292.get_mpz_t(), 10, 292);
    EXPECT_TRUE(kit::rational_of_shortest(1.7976931348623157e308) == rt::Rational(mpz_class(17976931348623157) * e292));
}

// A difference of inputs as written, rounded once to 53 bits at any
// magnitude, and a share that divides by 0.
TEST(ExactReading, WrittenDifferences) {
    EXPECT_EQ(kit::written_difference(F(1.0000000000000002), I(1)).to_double(), 2e-16);
    EXPECT_EQ(kit::written_difference(F(0.3), F(0.1)).to_double(), 0.2);  // the doubles: 0.19999999999999998
    EXPECT_EQ(kit::excess_share(F(1.0000000000000002), F(1)).to_double(), 1.9999999999999996e-16);
    EXPECT_EQ(kit::excess_share(F(2e-310), F(1e-310)).to_double(), 0.5);
    // 2e-322 as written keeps its digits (the double 2e-322 has 6 bits), and
    // 2e308 is held beyond the double range.
    EXPECT_EQ((kit::written_difference(F(7.18259030109e-311), F(7.18259030107e-311)) * kit::Wide(1e300)).to_double(),
              2e-22);
    EXPECT_EQ((kit::written_difference(F(1e308), F(-1e308)) / kit::Wide(2.0)).to_double(), 1e308);
    EXPECT_EQ(shown(kit::guarded([] { return F(kit::excess_share(F(0.0), F(1)).to_double()); })), "error ZeroDivision");
    // Pairs of 1- to 17-digit numbers from 1e-30 to 1e30, near each other or
    // not, and whole numbers: the same 53 bits as the exact fractions rounded
    // once, whichever way they are computed.
    std::mt19937_64 gen(11);
    const auto number = [&](int digits) {
        const double m = static_cast<double>(gen() % 100000000000000000ULL) / std::pow(10.0, 17 - digits);
        char text[64];
        std::snprintf(text, sizeof text, "%.0fe%d", std::floor(m) + 1, static_cast<int>(gen() % 61) - 30 - digits);
        double d = 0.0;
        std::from_chars(text, text + std::strlen(text), d);
        return gen() % 2 ? d : -d;
    };
    const auto wide_bits = [](kit::Wide w) { return std::pair(w.mantissa(), w.exponent()); };
    for (int k = 0; k < 20000; ++k) {
        const double a = k % 5 == 0 ? std::floor(number(16)) : number(1 + static_cast<int>(gen() % 17));
        const double b = k % 3 == 0 ? std::nextafter(a, 0.0) : k % 3 == 1 ? a * (1 + 1e-12) : number(1 + static_cast<int>(gen() % 17));
        const rt::Rational ea = kit::exact_of(F(a)), eb = kit::exact_of(F(b));
        ASSERT_EQ(wide_bits(kit::written_difference(F(a), F(b))), wide_bits(kit::wide_of(rt::Rational(ea - eb)))) << a << " " << b;
        if (a != 0.0) {
            ASSERT_EQ(wide_bits(kit::excess_share(F(a), F(b))), wide_bits(kit::wide_of(rt::Rational((ea - eb) / ea))))
                << a << " " << b;
        }
    }
}

// Inside the double range every operation gives the double's own bits; beyond
// it the 53 bits of an unbounded exponent, and the output refusals at both
// ends of the range.
TEST(WideFloats, BitForBitInsideTheRangeExactBeyond) {
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> exponent(-150.0, 150.0), unit(-1.0, 1.0);
    for (int k = 0; k < 20000; ++k) {
        const auto number = [&] { return std::pow(10.0, exponent(gen)) * (unit(gen) < 0 ? -1 : 1); };
        const double a = number();
        // Every fourth b within a few units in the last place of -a, so that
        // the sum cancels.
        const double b = k % 4 == 0 ? -a * (1 + 4e-16 * unit(gen)) : number();
        const kit::Wide A = a, B = b;
        ASSERT_EQ((A + B).to_double(), a + b) << a << " " << b;
        ASSERT_EQ((A - B).to_double(), a - b) << a << " " << b;
        ASSERT_EQ((A * B).to_double(), a * b) << a << " " << b;
        ASSERT_EQ((A / B).to_double(), a / b) << a << " " << b;
        ASSERT_EQ(kit::sqrt(kit::fabs(A)).to_double(), std::sqrt(std::fabs(a))) << a;
        ASSERT_EQ(A < B, a < b);
        ASSERT_EQ(A <= B, a <= b);
    }
    const kit::Wide big = std::ldexp(1.0, 1000), tiny = std::ldexp(1.0, -1074);
    EXPECT_EQ(((big * big) / big).to_double(), std::ldexp(1.0, 1000));
    EXPECT_EQ(kit::sqrt(tiny * tiny).to_double(), std::ldexp(1.0, -1074));
    EXPECT_EQ(((big * big - big * big) + 1.0).to_double(), 1.0);
    EXPECT_EQ((kit::Wide(1.0) + std::ldexp(1.0, -100)).to_double(), 1.0);
    EXPECT_TRUE(big * big > kit::Wide(1.7976931348623157e308));
    EXPECT_TRUE(-(big * big) < kit::Wide(-1.7976931348623157e308));
    EXPECT_TRUE(tiny * tiny < tiny && kit::Wide(0.0) < tiny * tiny);
    EXPECT_EQ(kit::relative_gap(big * big, big * big * 1.5), 1.0 / 3.0);
    EXPECT_EQ(kit::relative_gap(tiny * tiny, tiny * tiny), 0.0);
    // Shown: inside the normal range only.
    EXPECT_EQ(kit::output_float((big * big) / big), std::ldexp(1.0, 1000));
    EXPECT_EQ(kit::output_float(kit::Wide(0.0)), 0.0);
    const auto refusal = [](kit::Wide x) { return shown(kit::guarded([x] { return F(kit::output_float(x)); })); };
    EXPECT_EQ(refusal(big * big), "error Value(\"" + std::string(kit::kOutOfRange) + "\")");
    EXPECT_EQ(refusal(tiny * 2.0), "error Value(\"" + std::string(kit::kOutOfRangeStep) + "\")");
    EXPECT_EQ(refusal(tiny * tiny), "error Value(\"" + std::string(kit::kOutOfRangeStep) + "\")");
    // An input read as written where its double keeps fewer than 53 bits.
    rt::Rational five("5/1" + std::string(324, '0'));
    five.canonicalize();
    mpq_mul_2exp(five.get_mpq_t(), five.get_mpq_t(), 1074);
    EXPECT_EQ((kit::wide_of(F(5e-324)) / tiny).to_double(), rt::rational_to_double(five));
    EXPECT_EQ(kit::wide_of(F(1e-300)).to_double(), 1e-300);
    EXPECT_EQ(kit::wide_of(I(3)).to_double(), 3.0);
}

TEST(SharedRoutines, ListRange) {
    auto ints = [](std::vector<Value> v) {
        std::vector<int64_t> out;
        for (const Value& x : v) out.push_back(x.as_int());
        return out;
    };
    EXPECT_EQ(ints(list_range(1, 0, 3)), (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(ints(list_range(-1, 3, 0)), (std::vector<int64_t>{3, 2, 1}));
    EXPECT_EQ(ints(list_range(2, 0, 5)), (std::vector<int64_t>{0, 2, 4}));
    EXPECT_TRUE(list_range(0, 0, 3).empty());
    EXPECT_TRUE(list_range(1, 3, 3).empty());
    EXPECT_EQ(list_range(INT64_MAX, INT64_MAX - 1, INT64_MAX).size(), 1u);  // no overflow past the end
}

TEST(SharedRoutines, RequireFiniteAndFloatLists) {
    EXPECT_EQ(shown(require_finite(L({I(1), F(2.5)}))), "None");
    EXPECT_EQ(shown(require_finite(L({}))), "None");
    const char* refused = "error Value(\"every input must be a finite number\")";
    for (Value bad : {L({I(1), Value::boolean(true)}), L({Q(1, 2)}), L({F(std::nan(""))}), L({rt::new_str("1")}),
                      L({L({I(1)})}), L({Value::none()})})
        EXPECT_EQ(shown(require_finite(bad)), refused);
    EXPECT_EQ(shown(require_finite(rt::new_tuple({I(1), F(-INFINITY)}))), refused);
    EXPECT_EQ(shown(require_finite(I(3))), "error Type(\"object is not iterable\")");

    EXPECT_EQ(shown(to_float_list(L({I(1), Value::boolean(true), rt::new_str("2")}))), "[1.0, 1.0, 2.0]");
    EXPECT_EQ(shown(to_float_list(L({I(1), rt::new_str("x")}))),
              "error Value(\"could not convert string to float: 'x'\")");
}

thread_local ModuleSlot slot;

TEST(ModuleDict, OnePerThreadKeptBetweenAccesses) {
    const Value& first = init_module_dict(slot);
    ASSERT_TRUE(first.is(rt::Kind::Dict));
    first.as_dict().set(rt::new_str("k"), I(1));
    EXPECT_EQ(init_module_dict(slot).as_dict().items.size(), 1u);
    size_t other_size = 99;
    std::thread([&] { other_size = init_module_dict(slot).as_dict().items.size(); }).join();
    EXPECT_EQ(other_size, 0u);
}

}  // namespace
}  // namespace qz::opt
