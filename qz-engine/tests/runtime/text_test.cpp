/*
 * Pins down the two text forms of runtime values: the repr from `display_value` and the str form
 * from `to_str`. The cases cover scalars, containers, containers that hold themselves, very long
 * ints, and regex patterns and matches. The two forms differ for a top-level str or Fraction,
 * while items inside a list are shown as reprs by both.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/mpf.h"
#include "runtime/re.h"
#include "runtime/text.h"

using namespace qz::rt;

namespace {
Value I(int64_t i) { return Value::integer(i); }
Value S(const char* s) { return new_str(s); }
Value frac(long n, long d) { return Value::fraction(make_rational(mpz_class(n), mpz_class(d))); }
}  // namespace

TEST(DisplayValue, Scalars) {
    struct Case {
        Value v;
        const char* repr;
    } cases[] = {
        {Value::none(), "None"},
        {Value::boolean(true), "True"},
        {I(-42), "-42"},
        {I(INT64_MIN), "-9223372036854775808"},
        {Value::from_mpz(mpz_class("123456789012345678901234567890")), "123456789012345678901234567890"},
        {Value::flt(1e16), "1e+16"},
        {Value::flt(-0.0), "-0.0"},
        {frac(3, 4), "Fraction(3, 4)"},
        {frac(-2, 1), "Fraction(-2, 1)"},
        {S("it's"), "\"it's\""},
        {S("a'b\"c"), "'a\\'b\"c'"},
        {Value::complex(0, 1), "1j"},
        {Value::complex(0, -1), "-1j"},
        {Value::complex(-0.0, 1), "(-0+1j)"},
        {Value::complex(1, -2), "(1-2j)"},
        {Value::complex(1.5, std::nan("")), "(1.5+nanj)"},
        {Value::complex(0, 2.5e20), "2.5e+20j"},
        {Value::complex(1e16, -0.0), "(1e+16-0j)"},
        {new_mpf_from_double(0.1), "mpf('0.1')"},
    };
    for (const auto& c : cases) EXPECT_EQ(display_value(c.v), c.repr);
}

// A one-item tuple needs its trailing comma, and an empty set is spelled "set()" because "{}" is
// the empty dict. Sets print in insertion order with duplicates dropped, so 2, 1, 2 gives "{2,
// 1}".
TEST(DisplayValue, Containers) {
    EXPECT_EQ(display_value(new_tuple({I(1)})), "(1,)");
    EXPECT_EQ(display_value(new_tuple({})), "()");
    EXPECT_EQ(display_value(new_tuple({I(1), S("b")})), "(1, 'b')");
    EXPECT_EQ(display_value(new_list({S("a"), Value::flt(1.0), Value::none()})), "['a', 1.0, None]");
    EXPECT_EQ(display_value(new_dict({{S("k"), new_list({I(1)})}})), "{'k': [1]}");
    EXPECT_EQ(display_value(new_dict({})), "{}");
    EXPECT_EQ(display_value(new_set({})), "set()");
    EXPECT_EQ(display_value(new_set({I(2), I(1), I(2)})), "{2, 1}");
    EXPECT_EQ(display_value(new_list({frac(1, 2)})), "[Fraction(1, 2)]");
    EXPECT_EQ(display_value(make_function([](std::span<const Value>) -> PyResult { return Value::none(); })),
              "<function>");
}

TEST(DisplayValue, SelfContainingList) {
    Value l = new_list({I(1)});
    l.as_list().items.push_back(l);
    Value d = new_dict({});
    d.as_dict().items.emplace_back(S("me"), d);
    EXPECT_EQ(display_value(l), "[1, [...]]");
    EXPECT_EQ(display_value(d), "{'me': {...}}");
    // Each container holds a reference to itself, which would keep it alive for good. Emptying
    // them breaks the cycles.
    l.as_list().items.clear();
    d.as_dict().items.clear();
}

// The limit is 4300 digits: 10**4300 has 4301 and turns into a placeholder with its bit length,
// while 10**4299 has exactly 4300 and is printed in full.
TEST(DisplayValue, BigIntPlaceholder) {
    mpz_class ten(10), z;
    mpz_pow_ui(z.get_mpz_t(), ten.get_mpz_t(), 4300);
    EXPECT_EQ(display_value(Value::from_mpz(z)), "<int of 14285 bits>");
    EXPECT_EQ(to_str(Value::from_mpz(z)), "<int of 14285 bits>");
    mpz_pow_ui(z.get_mpz_t(), ten.get_mpz_t(), 4299);
    EXPECT_EQ(display_value(Value::from_mpz(z)).size(), 4300u);
    // A Fraction has no length limit.
    mpz_pow_ui(z.get_mpz_t(), ten.get_mpz_t(), 5000);
    // 10**5000 isn't divisible by 3, so the numerator keeps its 5001 digits. The other 13
    // characters are "Fraction(", ", ", "3" and ")".
    EXPECT_EQ(display_value(Value::fraction(make_rational(z, mpz_class(3)))).size(), 5001u + 13u);
}

// The subject literal is split after \xa9 because a hex escape would otherwise swallow the letters
// "abb", which are hex digits too. In bytes the span would be (3, 5).
TEST(DisplayValue, PatternAndMatch) {
    auto p = re_compile("(b+)");
    ASSERT_TRUE(p.ok()) << p.error().debug_text();
    EXPECT_EQ(display_value(p.value()), "re.compile('(b+)')");
    // Span counted in characters: the subject starts with a 2-byte character.
    auto m = re_search(p.value(), ReMode::Search, new_str("\xc3\xa9" "abb"), 0, std::nullopt);
    ASSERT_TRUE(m.ok()) << m.error().debug_text();
    EXPECT_EQ(display_value(m.value()), "<re.Match object; span=(2, 4), match='bb'>");
}

// A Fraction with denominator 1 prints as a plain integer. A str is bare at the top level but
// keeps its quotes inside a list.
TEST(ToStr, Forms) {
    EXPECT_EQ(to_str(frac(2, 1)), "2");
    EXPECT_EQ(to_str(frac(-3, 4)), "-3/4");
    EXPECT_EQ(to_str(S("it's")), "it's");
    EXPECT_EQ(to_str(new_list({S("it's")})), "[\"it's\"]");
    EXPECT_EQ(to_str(Value::flt(0.1)), "0.1");
    EXPECT_EQ(to_str(Value::boolean(false)), "False");
}

