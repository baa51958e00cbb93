// The dispatch rows of the topic group "Decision analysis and game theory": one per capability key,
// with its inputs in the order the capability record declares them (the
// defaults of optional inputs), its body and its check. A row without a
// body gives no answer.
#pragma once

#include "dispatch.h"
#include "topics/decisions.h"
#include "topics/games.h"

namespace qz::opt {

inline constexpr DispatchRow kDecisionsRows[] = {
    make_row("ahp_consistency_ratio", ahp_consistency_ratio, check_ahp_consistency_ratio),
    make_row("ahp_geometric_mean", ahp_geometric_mean, check_ahp_geometric_mean),
    make_row("ahp_priority_vector", ahp_priority_vector, check_ahp),
    make_row("weighted_sum_model", weighted_sum_model, check_weighted_sum_model),
    make_row("weighted_product_model", weighted_product_model, check_weighted_product_model),
    make_row("topsis", topsis, check_topsis),
    make_row("zero_sum_2x2", zero_sum_2x2, check_zero_sum_2x2),
    make_row("zero_sum_game", zero_sum_game, check_zero_sum_game),
    make_row("pure_nash_equilibria", pure_nash_equilibria, check_pure_nash_equilibria),
    make_row("mixed_nash_2x2", mixed_nash_2x2, check_mixed_nash_2x2),
};

}  // namespace qz::opt
