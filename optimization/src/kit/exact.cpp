#include "kit/exact.h"
#include "text/utf8.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "kit/guard.h"
#include "kit/messages.h"
#include "runtime/convert.h"
#include "runtime/floatparse.h"
#include "runtime/num.h"

namespace qz::opt::kit {

using rt::Kind;
using rt::PyError;
using rt::Rational;
using rt::Value;

std::vector<Value> items_of(const Value& v) {
    if (v.is(Kind::List)) return v.as_list().items;
    if (v.is(Kind::Tuple)) return v.as_tuple().items;
    return rt::unwrap(rt::iterate_value(v));
}

int64_t len_of(const Value& v) {
    switch (v.kind()) {
        case Kind::List: return static_cast<int64_t>(v.as_list().items.size());
        case Kind::Tuple: return static_cast<int64_t>(v.as_tuple().items.size());
        case Kind::Dict: return static_cast<int64_t>(v.as_dict().items.size());
        case Kind::Set: return static_cast<int64_t>(v.as_set().items.size());
        case Kind::Str: return static_cast<int64_t>(v.as_str_obj().char_count());
        default: fail(PyError::type("object has no len()"));
    }
}

Rational rational_of_shortest(double d) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    bool neg = false;
    if (!text.empty() && text[0] == '-') {
        neg = true;
        text.remove_prefix(1);
    }
    std::string digits;
    long exp10 = 0;
    size_t i = 0;
    bool after_point = false;
    for (; i < text.size(); ++i) {
        char ch = text[i];
        if (ch == '.') {
            after_point = true;
        } else if (ch >= '0' && ch <= '9') {
            digits.push_back(ch);
            if (after_point) --exp10;
        } else {
            break;
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        long e = 0;
        std::string_view rest = text.substr(i + 1);
        if (!rest.empty() && rest[0] == '+') rest.remove_prefix(1);
        std::from_chars(rest.data(), rest.data() + rest.size(), e);
        exp10 += e;
    }
    mpz_class num(digits.empty() ? std::string("0") : digits, 10);
    if (neg) num = -num;
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(exp10 < 0 ? -exp10 : exp10));
    Rational q;
    if (exp10 >= 0) {
        q = Rational(num * scale);
    } else {
        q = Rational(num, scale);
        q.canonicalize();
    }
    return q;
}

Rational exact_of(const Value& v) {
    switch (v.kind()) {
        case Kind::Fraction: return v.as_fraction();
        case Kind::Bool: fail_value("expected a number");
        case Kind::Int: return Rational(rt::mpz_from_i64(v.as_int()));
        case Kind::BigInt: return Rational(v.as_bigint());
        default: break;
    }
    double d;
    if (v.is(Kind::Float)) {
        d = v.as_float();
    } else if (v.is(Kind::Str)) {
        std::optional<double> parsed = rt::parse_float_text(v.as_str());
        if (!parsed) fail_value("could not convert string to float: " + utf8::echo_text(rt::str_repr(v.as_str()), 200));
        d = *parsed;
    } else {
        d = rt::unwrap(rt::to_float(v));
    }
    if (!std::isfinite(d)) fail_value(msg::kNumberNotFinite);
    return rational_of_shortest(d);
}

double float_of(const Rational& q) {
    double d = rt::rational_to_double(q);
    if (std::isinf(d)) fail(PyError::overflow());
    return d;
}

double output_float(const Rational& q) {
    double d = rt::rational_to_double(q);
    if (std::isinf(d)) fail_value(kOutOfRange);
    return d;
}

}  // namespace qz::opt::kit
