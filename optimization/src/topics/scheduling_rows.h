// The dispatch rows of the topic group "Scheduling and dynamic programming": one per capability key,
// with its inputs in the order the capability record declares them (the
// defaults of optional inputs), its body and its check. A row without a
// body gives no answer.
#pragma once

#include "dispatch.h"
#include "topics/dynamic_programming.h"
#include "topics/sched_project.h"
#include "topics/scheduling_jobs.h"

namespace qz::opt {

inline constexpr DispatchRow kSchedulingRows[] = {
    make_row("critical_path_method", critical_path_method, check_critical_path_method, {{"precedences", ArgDefault::None}}),
    make_row("pert_project", pert_project, check_pert_project, {{"precedences", ArgDefault::None}, {"deadline", ArgDefault::None}}),
    make_row("spt_mean_flow_time", spt_mean_flow_time, check_spt_mean_flow_time),
    make_row("wspt_weighted_completion", wspt_weighted_completion, check_wspt_weighted_completion),
    make_row("edd_max_lateness", edd_max_lateness, check_edd_max_lateness),
    make_row("moore_hodgson_tardy_jobs", moore_hodgson_tardy_jobs, check_moore_hodgson_tardy_jobs),
    make_row("johnson_two_machine", johnson_two_machine, check_johnson_two_machine),
    make_row("parallel_machine_makespan", parallel_machine_makespan, check_parallel_machine_makespan),
    make_row("mdp_discounted", mdp_discounted, check_mdp_discounted),
    make_row("wagner_whitin_lot_sizing", wagner_whitin_lot_sizing, check_wagner_whitin_lot_sizing),
};

}  // namespace qz::opt
