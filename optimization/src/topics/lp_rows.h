// The dispatch rows of the topic group "Linear programming": one per capability key,
// with its inputs in the order the capability record declares them (the
// defaults of optional inputs), its body and its check. A row without a
// body gives no answer.
#pragma once

#include "dispatch.h"
#include "topics/lp.h"

namespace qz::opt {

inline constexpr DispatchRow kLpRows[] = {
    make_row("linear_program", linear_program, check_linear_program, {{"relations", ArgDefault::None}}),
    make_row("lp_shadow_prices", lp_shadow_prices, check_linear_program, {{"relations", ArgDefault::None}}),
    make_row("lp_two_variable_graphical", lp_two_variable_graphical, check_lp_two_variable_graphical, {{"relations", ArgDefault::None}}),
};

}  // namespace qz::opt
