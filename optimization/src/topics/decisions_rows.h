// The dispatch rows of the topic group "Decision analysis and game theory": one per capability key,
// with its inputs in the order the capability record declares them (the
// defaults of optional inputs), its body and its check. A row without a
// body gives no answer.
#pragma once

#include "dispatch.h"

namespace qz::opt {

inline constexpr DispatchRow kDecisionsRows[] = {
    make_row("ahp_consistency_ratio", {{"judgments"}}, nullptr, nullptr),
    make_row("ahp_geometric_mean", {{"judgments"}}, nullptr, nullptr),
    make_row("ahp_priority_vector", {{"judgments"}}, nullptr, nullptr),
    make_row("weighted_sum_model", {{"X"}, {"w"}, {"types"}}, nullptr, nullptr),
    make_row("weighted_product_model", {{"X"}, {"w"}, {"types"}}, nullptr, nullptr),
    make_row("topsis", {{"X"}, {"w"}, {"types"}}, nullptr, nullptr),
    make_row("zero_sum_2x2", {{"A"}}, nullptr, nullptr),
    make_row("zero_sum_game", {{"A"}}, nullptr, nullptr),
    make_row("pure_nash_equilibria", {{"A"}, {"B"}}, nullptr, nullptr),
    make_row("mixed_nash_2x2", {{"A"}, {"B"}}, nullptr, nullptr),
};

}  // namespace qz::opt
