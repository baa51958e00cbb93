// Linear programming: the capabilities, the exact simplex driver shared with
// other topics, and their checks.
#pragma once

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

}  // namespace qz::opt
