// Differentiation of expressions by the sum, product, power and chain rules
// and a fixed table of the derivatives of the fifteen function kinds. Every
// result is built by the canonical constructors, so d/dx x**2 is 2*x.
#pragma once

#include <cstdint>
#include <string_view>

#include "symbolic/expand.h"
#include "symbolic/expr.h"

namespace qz::sym {

// d/dvar of e, built by the canonical constructors (which charge the work
// budget and may throw its exception; see charge_work). Numbers, pi and E
// give 0; zoo and nan give nan; the variable need not occur.
SymExprPtr diff_expr(const SymExprPtr& e, std::string_view var);

// Repeated derivative steps without an end in sight (an expression that
// neither vanishes nor repeats) are refused past this count.
inline constexpr uint64_t kMaxDiffSteps = 4096;

// e differentiated `count` times by var (count 0 gives e), or an error.
// Counts run up to 2**64 - 1 and stay cheap where the derivatives come
// round: once a derivative equals one of the last few before it, the rest of
// the count is taken modulo the cycle (so a polynomial stops at 0 and
// sin(x) at its fourth derivative). Without such a cycle, more than
// kMaxDiffSteps steps give the Unsupported error "differentiation count too large".
// The whole call spends at most `max_work` steps of the work budget (the
// cap of expand.h by default): a derivative that grows past it (x**x) gives
// the Unsupported error "derivative too large"; the caller's own "work
// limit" error passes through.
rt::Result<SymExprPtr> diff_expr_times(const SymExprPtr& e, std::string_view var, uint64_t count,
                                       uint64_t max_work = kMaxRepeatedWork);

}  // namespace qz::sym
