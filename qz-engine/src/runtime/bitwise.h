// Bitwise and shift operators on integers (two's-complement semantics at any
// size) and the set operators on Lists, Sets and Dicts.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "runtime/value.h"

namespace qz::rt {

PyResult py_or(const Value& a, const Value& b);   // a | b
PyResult py_and(const Value& a, const Value& b);  // a & b
PyResult py_xor(const Value& a, const Value& b);  // a ^ b
// v >> k
PyResult py_rshift(const Value& v, const Value& k);
// 1 << k (the only left shift the runtime offers).
PyResult py_lshift_one(const Value& k);
// The shifted value as an exact integer and the count as a non-negative
// number (a positive BigInt count saturates at INT64_MAX); `op` is "<<" or
// ">>" and names the operator in the Type error.
Result<std::pair<mpz_class, uint64_t>> py_shift(const Value& v, const Value& k, std::string_view op);

// The set operators "-", "|", "&", "^" on Lists and Sets in any mix (always a
// Set), and "|" on two Dicts (a merged Dict). None when the operands are not
// such a pair.
std::optional<PyResult> set_operator(const Value& a, const Value& b, char op);

}  // namespace qz::rt
