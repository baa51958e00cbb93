/*
 * Converts runtime Values to exact rationals and back to doubles, and gives access to the items
 * and length of a sequence. Inputs pass through exact_of, procedures compute on the Rational, and
 * float_of or output_float rounds the result once at the end. Failures are thrown, so callers run
 * inside guarded.
 */
#include "kit/exact.h"
#include "text/utf8.h"

#include <cmath>
#include <optional>
#include <string>

#include "kit/guard.h"
#include "kit/messages.h"
#include "runtime/convert.h"
#include "runtime/floatparse.h"
#include "runtime/fraction.h"
#include "runtime/num.h"

namespace qz::opt::kit {

using rt::Kind;
using rt::PyError;
using rt::Rational;
using rt::Value;

// The items are returned as a new vector, so adding to or removing from it leaves the source List
// or Tuple as it was.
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

Rational rational_of_shortest(double d) { return rt::rational_of_shortest(d); }

Rational exact_of(const Value& v) {
    switch (v.kind()) {
        case Kind::Fraction: return v.as_fraction();
        case Kind::Bool: fail_value("expected a number");
        case Kind::Int: return Rational(rt::mpz_from_i64(v.as_int()));
        case Kind::BigInt: return Rational(v.as_bigint());
        default: break;
    }
    // Floats, numeric text and the remaining kinds all meet in one double, so a single finiteness
    // test covers them. Text is therefore rounded to a double before it becomes exact.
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
    // This must come before the conversion, as NaN and infinities have no rational value.
    if (!std::isfinite(d)) fail_value(msg::kNumberNotFinite);
    return rational_of_shortest(d);
}

double float_of(const Rational& q) {
    double d = rt::rational_to_double(q);
    // A rational is always finite, so an infinity here means its size exceeded the double range.
    if (std::isinf(d)) fail(PyError::overflow());
    return d;
}

double output_float(const Rational& q) {
    double d = rt::rational_to_double(q);
    // A Value error makes refused return true, whereas the Overflow from float_of would pass
    // through it.
    if (std::isinf(d)) fail_value(kOutOfRange);
    return d;
}

}  // namespace qz::opt::kit
