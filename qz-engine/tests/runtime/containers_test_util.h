// Small builders and checks shared by the container and built-in tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "runtime/text.h"
#include "runtime/value.h"

namespace qz::rt::testutil {

// These short builders keep expected cases on one line; the list, tuple and dict ones copy their
// braces into a vector before building the value.
inline Value I(int64_t v) { return Value::integer(v); }
inline Value F(double v) { return Value::flt(v); }
inline Value B(bool v) { return Value::boolean(v); }
inline Value S(const char* s) { return new_str(s); }
inline Value L(std::initializer_list<Value> xs) { return new_list(std::vector<Value>(xs)); }
inline Value T(std::initializer_list<Value> xs) { return new_tuple(std::vector<Value>(xs)); }
inline Value D(std::initializer_list<std::pair<Value, Value>> kv) {
    return new_dict(std::vector<std::pair<Value, Value>>(kv));
}
inline Value Big(const char* decimal) { return new_bigint(mpz_class(decimal)); }
// n and d are handed on as given, with no reduction here, so pass a pair already in lowest terms
// with a positive denominator.
inline Value Frac(long n, long d) { return Value::fraction(Rational(n, d)); }
inline Value Pow10(unsigned long e) {
    mpz_class z;
    mpz_ui_pow_ui(z.get_mpz_t(), 10, e);
    return Value::from_mpz(std::move(z));
}

// The repr of a successful result, or "ERR <debug text>".
template <class R>
std::string R_(const R& r) {
    // The result must be tested first, because the error is read on failure and the value on
    // success.
    if (!r.ok()) return "ERR " + r.error().debug_text();
    return display_value(r.value());
}
// Lets a test print a container it holds with the same call it uses for a result.
inline std::string R_(const Value& v) { return display_value(v); }

// Fails prints an unexpected success through these overloads, so its result may carry a Value or a
// bool.
inline std::string shown(const Value& v) { return display_value(v); }
inline std::string shown(bool b) { return b ? "true" : "false"; }

// Returns an AssertionResult so that EXPECT_TRUE prints what really happened. The whole error is
// compared, so a right kind with a different message still fails.
template <class R>
::testing::AssertionResult Fails(const R& r, PyError expected) {
    if (r.ok()) return ::testing::AssertionFailure() << "succeeded with " << shown(r.value());
    if (r.error() == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "failed with " << r.error().debug_text() << ", expected "
                                         << expected.debug_text();
}
// A Status is reported without a value, so success is stated plainly.
inline ::testing::AssertionResult FailsS(const Status& r, PyError expected) {
    if (r.ok()) return ::testing::AssertionFailure() << "succeeded";
    if (r.error() == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "failed with " << r.error().debug_text() << ", expected "
                                         << expected.debug_text();
}

}  // namespace qz::rt::testutil
