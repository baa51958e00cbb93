// The dispatch rows of the topic group "Scheduling and dynamic programming": one per capability key,
// with its inputs in the order the capability record declares them (the
// defaults of optional inputs), its body and its check. A row without a
// body gives no answer.
#pragma once

#include "dispatch.h"

namespace qz::opt {

inline constexpr DispatchRow kSchedulingRows[] = {
    make_row("critical_path_method", {{"durations"}, {"precedences", ArgDefault::None}}, nullptr, nullptr),
    make_row("pert_project", {{"times"}, {"precedences", ArgDefault::None}, {"deadline", ArgDefault::None}}, nullptr, nullptr),
    make_row("spt_mean_flow_time", {{"p"}}, nullptr, nullptr),
    make_row("wspt_weighted_completion", {{"p"}, {"w"}}, nullptr, nullptr),
    make_row("edd_max_lateness", {{"p"}, {"d"}}, nullptr, nullptr),
    make_row("moore_hodgson_tardy_jobs", {{"p"}, {"d"}}, nullptr, nullptr),
    make_row("johnson_two_machine", {{"a"}, {"b"}}, nullptr, nullptr),
    make_row("parallel_machine_makespan", {{"p"}, {"m"}}, nullptr, nullptr),
    make_row("mdp_discounted", {{"R"}, {"T"}, {"gamma"}}, nullptr, nullptr),
    make_row("wagner_whitin_lot_sizing", {{"demand"}, {"K"}, {"h"}}, nullptr, nullptr),
};

}  // namespace qz::opt
