// The dispatch rows of the topic group "Queueing": one per capability key,
// with its inputs in the order the capability record declares them (the
// defaults of optional inputs), its body and its check. A row without a
// body gives no answer.
#pragma once

#include "dispatch.h"

namespace qz::opt {

inline constexpr DispatchRow kQueueingRows[] = {
    make_row("erlang_b", {{"A"}, {"c"}}, nullptr, nullptr),
    make_row("mmc_queue", {{"lam"}, {"mu"}, {"c"}}, nullptr, nullptr),
    make_row("mmc_staffing", {{"lam"}, {"mu"}, {"target"}, {"criterion", ArgDefault::Text, "wait_probability"}}, nullptr, nullptr),
    make_row("mm1_queue", {{"lam"}, {"mu"}}, nullptr, nullptr),
    make_row("mmck_finite_queue", {{"lam"}, {"mu"}, {"c"}, {"K"}}, nullptr, nullptr),
    make_row("machine_repair_queue", {{"N"}, {"lam"}, {"mu"}, {"c", ArgDefault::OneInt}}, nullptr, nullptr),
    make_row("mg1_pollaczek_khinchine", {{"lam"}, {"ES"}, {"sd"}}, nullptr, nullptr),
};

}  // namespace qz::opt
