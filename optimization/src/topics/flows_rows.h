// The dispatch rows of the topic group "Network optimisation: assignment, flows, transportation": one per capability key,
// with its inputs in the order the capability record declares them (the
// defaults of optional inputs), its body and its check. A row without a
// body gives no answer.
#pragma once

#include "dispatch.h"
#include "topics/flows.h"

namespace qz::opt {

inline constexpr DispatchRow kFlowsRows[] = {
    make_row("assignment_min_cost", solve_assignment, check_assignment_min_cost, {}, FixedArg::False),
    make_row("assignment_max_profit", solve_assignment, check_assignment_max_profit, {}, FixedArg::True),
    make_row("max_flow", max_flow, check_max_flow),
    make_row("min_cost_flow", min_cost_flow, check_min_cost_flow),
    make_row("transportation_problem", transportation_problem, check_transportation_problem),
};

}  // namespace qz::opt
