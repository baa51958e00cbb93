// Small builders and a kind-revealing text form for the arithmetic tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/num.h"
#include "runtime/value.h"

namespace arith_test {

using namespace qz::rt;

inline Value I(int64_t i) { return Value::integer(i); }
inline Value B(bool b) { return Value::boolean(b); }
inline Value F(double d) { return Value::flt(d); }
inline Value C(double re, double im) { return Value::complex(re, im); }
inline Value S(const char* s) { return new_str(s); }
// mpz_class picks the base from the prefix, so digits must not start with 0, which would be read
// as octal. Text that is not a number throws std::invalid_argument.
inline Value Big(const char* digits) { return Value::from_mpz(mpz_class(digits)); }
// GMP computes the power because the tests use exponents in the millions, far past what a built-in
// shift can hold.
inline Value Pow2(unsigned long n) {
    mpz_class z;
    mpz_ui_pow_ui(z.get_mpz_t(), 2, n);
    return Value::from_mpz(z);
}
inline Value Pow10(unsigned long n) {
    mpz_class z;
    mpz_ui_pow_ui(z.get_mpz_t(), 10, n);
    return Value::from_mpz(z);
}
inline Value Q(long n, long d) { return Value::fraction(make_rational(mpz_class(n), mpz_class(d))); }
// Fraction(10**400, 3): a Fraction with no double.
inline Value BigThird() {
    // 10^400 has digit sum 1 and is not divisible by 3, so the Fraction cannot reduce to a whole
    // number. Its value, about 3.3e399, is above the largest double, about 1.8e308.
    mpz_class z;
    mpz_ui_pow_ui(z.get_mpz_t(), 10, 400);
    return Value::fraction(make_rational(z, mpz_class(3)));
}
inline Value L(std::vector<Value> items) { return new_list(std::move(items)); }
inline Value T(std::vector<Value> items) { return new_tuple(std::move(items)); }
inline Value St(std::vector<Value> items) { return new_set(std::move(items)); }

// Numbers with their kind made visible: "5" (Int), "big:N" (BigInt), "5.0"
// (Float), "Fraction(n, d)", "(re, im)j", "True"; containers recursively.
inline std::string show(const Value& v) {
    // Calls show for each item, so nested containers work, but a container that holds itself would
    // recurse without end.
    auto join = [](const std::vector<Value>& items, const char* open, const char* close) {
        std::string out = open;
        for (size_t i = 0; i < items.size(); ++i) {
            if (i) out += ", ";
            out += show(items[i]);
        }
        return out + close;
    };
    switch (v.kind()) {
        case Kind::None: return "None";
        case Kind::Bool: return v.as_bool() ? "True" : "False";
        case Kind::Int: return std::to_string(v.as_int());
        // The prefix is what lets a test tell a BigInt from an Int of the same value.
        case Kind::BigInt: return "big:" + v.as_bigint().get_str();
        case Kind::Float: return float_repr(v.as_float());
        case Kind::Complex: return "(" + float_repr(v.re()) + ", " + float_repr(v.im()) + ")j";
        case Kind::Fraction:
            return "Fraction(" + v.as_fraction().get_num().get_str() + ", " + v.as_fraction().get_den().get_str() +
                   ")";
        // The text is not escaped, so quotes and line breaks inside a Str appear as they are.
        case Kind::Str: return "'" + std::string(v.as_str()) + "'";
        case Kind::List: return join(v.as_list().items, "[", "]");
        // A Tuple of one item prints as "(1)", without Python's trailing comma.
        case Kind::Tuple: return join(v.as_tuple().items, "(", ")");
        case Kind::Set: return join(v.as_set().items, "set{", "}");
        case Kind::Dict: {
            std::string out = "{";
            bool first = true;
            // Items come out in stored order, so expected strings also pin the order of the keys.
            for (const auto& [k, x] : v.as_dict().items) {
                if (!first) out += ", ";
                first = false;
                out += show(k) + ": " + show(x);
            }
            return out + "}";
        }
        default: return std::string("<") + kind_name(v.kind()) + ">";
    }
}

// The leading "!" marks an error. A Str cannot be mistaken for one, since its text starts with a
// quote.
inline std::string show(const PyResult& r) { return r.ok() ? show(r.value()) : "!" + r.error().debug_text(); }

}  // namespace arith_test
