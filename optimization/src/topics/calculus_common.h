// Small numeric helpers shared by the calculus capabilities and their checks:
// float() of an exact number, the float items of a sequence input, and the
// common body of a check.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "runtime/sequences.h"

namespace qz::opt::calc {

using kit::Flt;
using kit::Num;

// float(x): the nearest double to an exact value (an infinity beyond the
// double range, 0.0 below it, never -0.0 for a zero); a Float as it is.
inline double py_float(const Num& x) {
    if (x.is_float()) return x.f();
    const double d = rt::rational_to_double(x.q());
    return d == 0.0 ? 0.0 : d;
}

// A new List of float(v) for every v.
inline rt::Value float_list(std::span<const Num> xs) {
    std::vector<rt::Value> out;
    out.reserve(xs.size());
    for (const Num& v : xs) out.push_back(rt::Value::flt(py_float(v)));
    return rt::new_list(std::move(out));
}

// The items of a sequence input read as floats (float() of each).
inline std::vector<Flt> floats_of(const rt::Value& v) {
    std::vector<Flt> out;
    for (const rt::Value& x : kit::items_of(v)) out.push_back(Flt::of(x));
    return out;
}

// Runs fn; a Value error it raises is replaced by the given message, any
// other error passes on.
template <class F>
auto reword_value_error(const std::string& message, F&& fn) {
    try {
        return fn();
    } catch (rt::PyException& e) {
        if (e.error.kind == rt::ErrKind::Value) kit::fail_value(message);
        throw;
    }
}

// The body of a check: fn computes the residual of a result whose numbers
// are all finite (the boundary refuses any other before a check runs). An
// error fn throws passes on to the check's caller.
template <class F>
rt::PyResult certified(const rt::Value&, F&& fn) {
    return rt::Value::flt(Flt(fn()).v);
}

}  // namespace qz::opt::calc
