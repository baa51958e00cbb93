// Equality, ordering and membership of values.
#pragma once

#include <optional>
#include <utility>

#include "runtime/budget.h"
#include "runtime/value.h"

namespace qz::rt {

enum class Ordering : int8_t { Less = -1, Equal = 0, Greater = 1 };
// An order that may be missing (a NaN, or an operand that does not convert).
using PartialOrdering = std::optional<Ordering>;

// Python ==; never fails.
bool values_equal(const Value& a, const Value& b);
// A hash shared by every pair of values_equal values (numbers hash by their
// nearest double, since Int and Float compare as doubles). Lists, Dicts and
// Sets, which can change, all hash alike. The bits are already well mixed,
// so hash tables may use the low bits directly.
uint64_t value_hash(const Value& v);
// The hash of a number equal to the double d (so that every kind of number
// equal to d hashes alike), and the one hash shared by the values that are not
// hashed by their content (Lists, Dicts, Sets, Functions, ...).
uint64_t hash_double(double d);
inline constexpr uint64_t kMutableHash = 0x9e3779b97f4a7c15ULL;
// Bounds the depth of a comparison that recurses through nested values: a
// value that holds itself would recurse without end, so going past the bound
// is a Defect rather than a stack overflow. One guard per level.
struct NestingGuard {
    NestingGuard();
    ~NestingGuard();
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};
// The total order of sorting, min, max and the heap functions.
Result<Ordering> compare_values(const Value& a, const Value& b);
// Python < and <= (each charged one work step). Two Ints or two Floats are
// compared inline at the caller; every other pair goes through the detail::
// functions at the end of this header.
PyResult py_lt(const Value& a, const Value& b);
PyResult py_le(const Value& a, const Value& b);
// Python `x in container`.
PyResult py_contains(const Value& container, const Value& x);
// Python `is`.
bool py_is(const Value& a, const Value& b);
// Every item of s equals some item of t.
bool set_contained_in(SetObj& s, SetObj& t);
// Both sides as arbitrary-precision floats; unordered when either does not
// convert or is NaN.
PartialOrdering mpf_compare(const Value& a, const Value& b);
// Exact order when one side is a BigInt or a Fraction; unordered for a NaN;
// Type "unsupported operand for <" for a side without an exact value.
Result<PartialOrdering> exact_compare(const Value& a, const Value& b);
// Both as 64-bit integers when both are Bool or Int.
std::optional<std::pair<int64_t, int64_t>> int_pair(const Value& a, const Value& b);

namespace detail {
// < and <= for every pair of operands, once the step is charged.
PyResult lt_charged(const Value& a, const Value& b);
PyResult le_charged(const Value& a, const Value& b);
}  // namespace detail

inline PyResult py_lt(const Value& a, const Value& b) {
    if (!take_work_step()) [[unlikely]] return work_limit_result();
    if (a.kind() == b.kind()) {
        if (a.is(Kind::Int)) return Value::boolean(a.as_int() < b.as_int());
        if (a.is(Kind::Float)) return Value::boolean(a.as_float() < b.as_float());
    }
    return detail::lt_charged(a, b);
}

inline PyResult py_le(const Value& a, const Value& b) {
    if (!take_work_step()) [[unlikely]] return work_limit_result();
    if (a.kind() == b.kind()) {
        if (a.is(Kind::Int)) return Value::boolean(a.as_int() <= b.as_int());
        if (a.is(Kind::Float)) return Value::boolean(a.as_float() <= b.as_float());
    }
    return detail::le_charged(a, b);
}

}  // namespace qz::rt
