/*
 * Checks the conversions int, float and str together with round, abs, chr and ord on runtime
 * values. Successful results are mostly compared through their R_ text, and failures through Fails
 * against a complete PyError, so the message wording is part of what is tested. The text parsers
 * get one table of accepted and one of rejected inputs. Many inputs sit on an edge, such as the
 * 64-bit range, the digit limit or a rounding tie.
 */
#include "runtime/builtins.h"

#include <cmath>
#include <limits>

#include "containers_test_util.h"
#include "runtime/floatparse.h"

using namespace qz::rt;
using namespace qz::rt::testutil;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// Builds a number of exactly n digits: digits(3) is "100". n must be at least 1, because n - 1
// would wrap around for 0.
std::string digits(size_t n) { return "1" + std::string(n - 1, '0'); }
}  // namespace

TEST(Builtins, IntOfText) {
    // Surrounding whitespace is dropped, including a multi-byte one, and a single underscore may
    // stand between digits. That literal is split in two because the hex escape would otherwise
    // swallow the digits after it.
    struct {
        const char* text;
        const char* want;
    } ok[] = {{" -1_000 ", "-1000"}, {"+7", "7"}, {"007", "7"}, {"-0", "0"},
              {"\xE2\x80\x83" "42\n", "42"}, {"123456789012345678901234567890", "123456789012345678901234567890"}};
    for (const auto& c : ok) EXPECT_EQ(R_(py_int(S(c.text))), c.want) << c.text;
    const char* bad[] = {"1__0", "_1", "1_", "1.5", "", "-", "\xD9\xA1", "+-1", "1 2"};
    // The message quotes the input as given, so expected text is built from the same R_ form; the
    // ' x ' check below shows that blanks are kept.
    for (const char* t : bad)
        EXPECT_TRUE(Fails(py_int(S(t)), PyError::value(std::string("invalid literal for int() with base 10: ") +
                                                        R_(S(t)))))
            << t;
    EXPECT_TRUE(Fails(py_int(S(" x ")), PyError::value("invalid literal for int() with base 10: ' x '")));

    EXPECT_TRUE(py_int(S(digits(4300).c_str())).ok());
    const std::string limit =
        "Exceeds the limit (4300 digits) for integer string conversion: value has 4301 digits; use "
        "sys.set_int_max_str_digits() to increase the limit";
    EXPECT_TRUE(Fails(py_int(S(digits(4301).c_str())), PyError::value(limit)));
    std::string under = digits(4301);
    // The underscore makes the text 4302 characters long, yet the message must still say 4301
    // because only digits count.
    under.insert(2, "_");
    EXPECT_TRUE(Fails(py_int(S(under.c_str())), PyError::value(limit)));
}

TEST(Builtins, IntOfNumbers) {
    // Conversion cuts toward zero, so -2.9 gives -2 and -7/2 gives -3.
    EXPECT_EQ(R_(py_int(F(2.9))), "2");
    EXPECT_EQ(R_(py_int(F(-2.9))), "-2");
    EXPECT_EQ(R_(py_int(F(1e19))), "10000000000000000000");
    // R_ prints an Int and a BigInt alike, so the kind needs its own check. 1e19 is above 2^63 - 1
    // and must be a BigInt, while -2^63 below is exactly the smallest Int.
    EXPECT_TRUE(py_int(F(1e19)).value().is(Kind::BigInt));
    EXPECT_EQ(R_(py_int(F(1e20))), "100000000000000000000");
    EXPECT_EQ(R_(py_int(F(-9223372036854775808.0))), "-9223372036854775808");
    EXPECT_TRUE(py_int(F(-9223372036854775808.0)).value().is(Kind::Int));
    EXPECT_TRUE(Fails(py_int(F(kNaN)), PyError::value("cannot convert float NaN to integer")));
    EXPECT_TRUE(Fails(py_int(F(-kInf)), PyError::overflow()));
    EXPECT_EQ(R_(py_int(B(true))), "1");
    EXPECT_EQ(R_(py_int(Frac(-7, 2))), "-3");
    EXPECT_TRUE(Fails(py_int(Value::none()), PyError::type("unsupported operand for int")));
    EXPECT_TRUE(Fails(py_int(Value::complex(1, 0)), PyError::type("unsupported operand for int")));
}

TEST(Builtins, RoundHalfToEven) {
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Two rows defeat the shortcut
    // floor(x + 0.5): for 0.49999999999999994 the sum rounds up to 1.0, and for 2^52 + 1 it rounds
    // to 2^52 + 2. The result is an integer, so -0.5 gives plain 0.
    struct {
        double x;
        const char* want;
    } cases[] = {{2.5, "2"}, {3.5, "4"}, {-2.5, "-2"}, {-0.5, "0"}, {0.5, "0"}, {1.5, "2"}, {-1.5, "-2"},
                 {0.49999999999999994, "0"}, {4503599627370497.0, "4503599627370497"}, {-7.5, "-8"}};
    for (const auto& c : cases)
        EXPECT_EQ(R_(py_round(F(c.x))), c.want) << c.x;
    EXPECT_EQ(R_(py_round(F(1e20))), "100000000000000000000");
    EXPECT_EQ(R_(py_round(Frac(5, 2))), "2");
    EXPECT_EQ(R_(py_round(Frac(7, 2))), "4");
    EXPECT_EQ(R_(py_round(Frac(-5, 2))), "-2");
    EXPECT_EQ(R_(py_round(Frac(-7, 3))), "-2");
    EXPECT_EQ(R_(py_round(B(true))), "1");
    EXPECT_EQ(R_(py_round(I(-9))), "-9");
    EXPECT_TRUE(Fails(py_round(F(kNaN)), PyError::value("cannot convert float NaN to integer")));
    EXPECT_TRUE(Fails(py_round(F(kInf)), PyError::overflow()));
    // A Str is refused and not parsed, even when it spells a number.
    EXPECT_TRUE(Fails(py_round(S("1")), PyError::type("a number is required")));
}

TEST(Builtins, FloatOfText) {
    // Values out of range are not errors: too large gives infinity and too small gives zero with
    // the sign kept. Exponents can be too long for a machine integer and must still end up there.
    // 2.4703282292062328e-324 is just over half the smallest subnormal and rounds up to it, and
    // 1.7976931348623158e308 rounds down to the largest double.
    struct {
        const char* text;
        double want;
    } ok[] = {{"1_000.5", 1000.5}, {"-inf", -kInf}, {"  InFiNiTy ", kInf}, {"1e5", 1e5}, {".5", 0.5},
              {"5.", 5.0},        {"1E-3", 1e-3}, {"1e400", kInf},       {"-1e-400", -0.0}, {"0.1", 0.1},
              {"1e1_0", 1e10},    {"+2", 2.0},       {"1e99999999999999999999999", kInf},
              {"-0.0001e-99999999999999999", -0.0}, {"0e999999", 0.0}, {"000123.4500", 123.45},
              {"4.9406564584124654e-324", 5e-324}, {"2.4703282292062328e-324", 5e-324},
              {"1.7976931348623158e308", 1.7976931348623157e308}};
    for (const auto& c : ok) {
        auto r = py_float(S(c.text));
        ASSERT_TRUE(r.ok()) << c.text;
        EXPECT_EQ(r.value().as_float(), c.want) << c.text;
        // 0.0 and -0.0 compare equal, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(r.value().as_float()), std::signbit(c.want)) << c.text;
    }
    EXPECT_TRUE(std::isnan(py_float(S("-NaN")).value().as_float()));
    // Includes forms that C's strtod would take in whole or in part, such as "0x10" and "nanx".
    const char* bad[] = {"_1", "1_", "1__0", "--5", "+-5", "e5", "", " ", ".", "1e", "1.5.2", "0x10", "nanx",
                         "1_.5", "\xD9\xA1"};
    for (const char* t : bad)
        EXPECT_TRUE(Fails(py_float(S(t)), PyError::value(std::string("could not convert string to float: ") +
                                                          R_(S(t)))))
            << t;
    EXPECT_TRUE(Fails(py_float(Value::complex(1, 2)), PyError::type("a number is required")));
    EXPECT_EQ(R_(py_float(Frac(1, 10))), "0.1");
}

TEST(Builtins, StrAbs) {
    EXPECT_EQ(R_(py_str(B(true))), "'True'");
    EXPECT_EQ(R_(py_str(I(-12))), "'-12'");
    EXPECT_EQ(R_(py_str(F(0.1))), "'0.1'");
    EXPECT_EQ(R_(py_str(S("x y"))), "'x y'");
    // 10^4299 has 4300 digits, the longest text allowed; 10^4300 below has one too many.
    EXPECT_EQ(py_str(Pow10(4299)).value().as_str().size(), 4300u);
    // Unlike the message from int(), this one gives no digit count.
    const PyError limit = PyError::value(
        "Exceeds the limit (4300 digits) for integer string conversion; use sys.set_int_max_str_digits() to "
        "increase the limit");
    EXPECT_TRUE(Fails(py_str(Pow10(4300)), limit));
    EXPECT_TRUE(Fails(py_str(Value::from_mpz(-Pow10(4300).as_bigint())), limit));

    EXPECT_EQ(R_(py_abs(I(INT64_MIN))), "9223372036854775808");
    // The magnitude of INT64_MIN is 2^63, one more than an Int can hold.
    EXPECT_TRUE(py_abs(I(INT64_MIN)).value().is(Kind::BigInt));
    EXPECT_EQ(R_(py_abs(Value::complex(3, 4))), "5.0");
    // An infinite part decides the result even beside a NaN; without one, NaN wins.
    EXPECT_EQ(R_(py_abs(Value::complex(kInf, kNaN))), "inf");
    EXPECT_EQ(R_(py_abs(Value::complex(kNaN, 1))), "nan");
    // The length would be about 2.1e308, past the largest double. The next two rows have lengths
    // that fit, though squaring the parts directly would overflow or underflow.
    EXPECT_TRUE(Fails(py_abs(Value::complex(1.5e308, 1.5e308)), PyError::overflow()));
    EXPECT_EQ(R_(py_abs(Value::complex(1e308, 1e308))), "1.4142135623730951e+308");
    EXPECT_EQ(R_(py_abs(Value::complex(3e-320, 4e-320))), "5e-320");
    EXPECT_EQ(R_(py_abs(F(-0.0))), "0.0");
    EXPECT_EQ(R_(py_abs(Frac(-3, 4))), R_(Frac(3, 4)));
    EXPECT_EQ(R_(py_abs(B(true))), "1");
    EXPECT_TRUE(Fails(py_abs(S("x")), PyError::type("unsupported operand for abs")));
}

TEST(Builtins, ChrOrd) {
    EXPECT_EQ(R_(py_chr(I(233))), "'\xC3\xA9'");
    EXPECT_EQ(R_(py_chr(I(0x1F600))), "'\xF0\x9F\x98\x80'");
    // Besides numbers outside the range, 0xD800 is refused with the same message; it is a
    // surrogate, which UTF-8 cannot encode.
    for (int64_t bad : {int64_t{0x110000}, int64_t{-1}, int64_t{0xD800}, INT64_MIN})
        EXPECT_TRUE(Fails(py_chr(I(bad)), PyError::value("chr() arg not in range(0x110000)"))) << bad;
    EXPECT_TRUE(Fails(py_chr(F(2.0)), PyError::type("an integer is required")));
    // A BigInt gets a different error from an Int that is out of range.
    EXPECT_TRUE(Fails(py_chr(Pow10(30)), PyError::unsupported("an integer beyond 64 bits")));
    // Length is counted in characters, not bytes: this text is two bytes but one character.
    EXPECT_EQ(R_(py_ord(S("\xC3\xA9"))), "233");
    EXPECT_EQ(R_(py_ord(S("\xF0\x9F\x98\x80"))), "128512");
    EXPECT_TRUE(Fails(py_ord(S("ab")), PyError::type("ord() expected a character, but string of length 2 found")));
    EXPECT_TRUE(Fails(py_ord(S("")), PyError::type("ord() expected a character, but string of length 0 found")));
    EXPECT_TRUE(Fails(py_ord(I(5)), PyError::type("a str is required")));
}
