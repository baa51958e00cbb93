// Linear programming: the capabilities, the exact simplex driver shared with
// other topics, and their checks.
#pragma once

#include <cstdint>

#include "procedure.h"

namespace qz::opt {

// Bodies (arguments: sense, c, A, b, relations).
rt::PyResult linear_program(std::span<const rt::Value> args);
rt::PyResult lp_shadow_prices(std::span<const rt::Value> args);
rt::PyResult lp_two_variable_graphical(std::span<const rt::Value> args);

// Checks.
rt::PyResult check_linear_program(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_lp_two_variable_graphical(const rt::Value& inputs, const rt::Value& result);

// The exact LP driver: positional arguments and keyword pairs, bound as
// _lp(sense, c, A, b, relations, certify=True).
rt::PyResult _lp(std::span<const rt::Value> args, rt::KwPairs kwargs = {});

// The relations text as a List of relation Strs: None or blank gives m
// entries "<="; "\u2264"/"\u2265" and "=<", "=>", "==" are read as "<=", ">=",
// "="; pieces are split at commas, semicolons and white space; a single
// piece is repeated m times. Entries are not validated here.
rt::PyResult normalise_relations(const rt::Value& relations, int64_t m);

// Validates sense, the shapes of c, A, b, the relation list and the size
// limit (12 x 12); None, or the first failing check's Value error.
rt::PyResult read_lp_data(const rt::Value& sense, const rt::Value& c, const rt::Value& A,
                          const rt::Value& b, const rt::Value& rel);

// The answer Dict of the two simplex capabilities from a certified _lp result.
rt::PyResult build_lp_outputs(const rt::Value& res);

// The duality certificate of a claimed optimum (x, p, value) of the linear
// program in the inputs Dict ("sense", "c", "A", "b", optional
// "relations"): a non-negative residual, 0 at an optimal primal-dual pair.
rt::PyResult check_lp_solution(const rt::Value& inputs, const rt::Value& x, const rt::Value& p,
                               const rt::Value& value);

// The corners of a two-variable feasible region and the rays of its
// recession cone: a Tuple (corners, rays), corners sorted by x then y.
rt::PyResult enumerate_corners(const rt::Value& c, const rt::Value& A, const rt::Value& b,
                               const rt::Value& relations);

}  // namespace qz::opt
