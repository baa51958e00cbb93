/*
 * Works on runtime Values and reports errors as results, except for require_finite_inputs, which
 * throws. The two gap measures chain runtime arithmetic, and QZ_TRY leaves at the first step that
 * fails. The list routines share for_each_item, which stops at the first item whose callback
 * returns an error.
 */
#include "kit/shared.h"

#include <cmath>

#include "runtime/arith.h"
#include "runtime/builtins.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/fraction.h"
#include "runtime/num.h"
#include "kit/exact.h"
#include "kit/guard.h"
#include "kit/messages.h"

namespace qz::opt {
namespace {

using rt::PyError;
using rt::PyResult;
using rt::Value;

// The larger of the candidates by the runtime's `<`, the first of equal
// maxima kept.
PyResult larger(Value current, const Value& next) {
    // The strict comparison keeps current on a tie, and also when either side is NaN.
    QZ_TRY(Value lt, rt::py_lt(current, next));
    if (rt::is_truthy(lt)) return next;
    return current;
}

// The items of xs: a List read by index as it stands, anything else
// materialised.
template <class F>
rt::Status for_each_item(const Value& xs, F&& f) {
    // The size and the item are read afresh on each pass, and item is a Value of its own, so no
    // reference into the list is held while f runs.
    if (xs.is(rt::Kind::List)) {
        for (size_t i = 0; i < xs.as_list().items.size(); ++i) {
            Value item = xs.as_list().items[i];
            QZ_TRY_STATUS(f(item));
        }
        return rt::ok_status();
    }
    QZ_TRY(std::vector<Value> items, rt::iterate_value(xs));
    for (const Value& item : items) QZ_TRY_STATUS(f(item));
    return rt::ok_status();
}

}  // namespace

// Past the 1e-15 cut-off two finite numbers cannot both be zero, so the divisor is positive. For 2
// and 3 the result is 1/3.
PyResult rel_diff(const Value& a, const Value& b) {
    QZ_TRY(Value diff, rt::py_sub(a, b));
    QZ_TRY(Value d, rt::py_abs(diff));
    QZ_TRY(Value small, rt::py_le(d, Value::flt(1e-15)));
    if (rt::is_truthy(small)) return Value::flt(0.0);
    QZ_TRY(Value abs_a, rt::py_abs(a));
    QZ_TRY(Value abs_b, rt::py_abs(b));
    QZ_TRY(Value m, larger(abs_a, abs_b));
    return rt::py_truediv(d, m);
}

PyResult rel_gap(const Value& a, const Value& b) {
    QZ_TRY(Value diff, rt::py_sub(a, b));
    QZ_TRY(Value d, rt::py_abs(diff));
    QZ_TRY(Value abs_a, rt::py_abs(a));
    QZ_TRY(Value abs_b, rt::py_abs(b));
    QZ_TRY(Value m, larger(Value::flt(1.0), abs_a));
    QZ_TRY(m, larger(std::move(m), abs_b));
    return rt::py_truediv(d, m);
}

PyResult to_exact(const Value& x) {
    if (x.is(rt::Kind::Fraction)) return x;  // the same object
    return kit::guarded([&] { return Value::fraction(kit::exact_of(x)); });
}

// The step comes first in the parameters, and stop is excluded: list_range(2, 0, 5) gives 0, 2, 4.
// A step of 0 gives an empty list, as the loop would otherwise not end.
std::vector<Value> list_range(int64_t step, int64_t start, int64_t stop) {
    std::vector<Value> out;
    if (step == 0) return out;
    int64_t i = start;
    while (step > 0 ? i < stop : i > stop) {
        out.push_back(Value::integer(i));
        // On overflow i holds the wrapped value, which could satisfy the loop condition again, so
        // the loop must end here. The next true value would lie beyond any int64_t stop anyway.
        if (__builtin_add_overflow(i, step, &i)) break;
    }
    return out;
}

PyResult require_finite(const Value& xs) {
    rt::Status st = for_each_item(xs, [](const Value& item) -> rt::Status {
        bool finite = false;
        switch (item.kind()) {
            case rt::Kind::Int: finite = true; break;
            case rt::Kind::Float: finite = std::isfinite(item.as_float()); break;
            case rt::Kind::BigInt: {
                // math.isfinite goes through float(), which may overflow.
                QZ_TRY(double d, rt::to_float(item));
                finite = std::isfinite(d);
                break;
            }
            // Kinds not listed, among them Bool, Fraction and Str, leave finite false and are
            // refused with the same message.
            default: break;
        }
        if (!finite) return PyError::value(kit::msg::kInputNotFinite);
        return rt::ok_status();
    });
    if (!st.ok()) return std::move(st).error();
    return Value::none();
}

void require_finite_inputs(std::span<const Value> xs) {
    // The span is copied into a List because require_finite takes a single Value; unwrap then
    // throws the error it holds.
    rt::unwrap(require_finite(rt::new_list(std::vector<Value>(xs.begin(), xs.end()))));
}

// The floats go into a new list, and if one item fails to convert, the partial list is dropped and
// that item's error returned.
PyResult to_float_list(const Value& xs) {
    std::vector<Value> out;
    rt::Status st = for_each_item(xs, [&out](const Value& item) -> rt::Status {
        QZ_TRY(Value f, rt::py_float(item));
        out.push_back(std::move(f));
        return rt::ok_status();
    });
    if (!st.ok()) return std::move(st).error();
    return rt::new_list(std::move(out));
}

}  // namespace qz::opt
