// The dispatch rows of the topic group "Queueing": one per capability key,
// with its inputs in the order the capability record declares them (the
// defaults of optional inputs), its body and its check. A row without a
// body gives no answer.
#pragma once

#include "dispatch.h"
#include "topics/queueing.h"

namespace qz::opt {

inline constexpr DispatchRow kQueueingRows[] = {
    make_row("erlang_b", erlang_b, check_erlang_b),
    make_row("mmc_queue", mmc_queue, check_mmc_queue),
    make_row("mmc_staffing", mmc_staffing, check_mmc_staffing, {{"criterion", ArgDefault::Text, "wait_probability"}}),
    make_row("mm1_queue", mm1_queue, check_mm1_queue),
    make_row("mmck_finite_queue", mmck_finite_queue, check_mmck_finite_queue),
    make_row("machine_repair_queue", machine_repair_queue, check_machine_repair_queue, {{"c", ArgDefault::OneInt}}),
    make_row("mg1_pollaczek_khinchine", mg1_pollaczek_khinchine, check_mg1_pollaczek_khinchine),
};

}  // namespace qz::opt
