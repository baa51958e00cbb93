// The dispatch rows of the topic group "Inventory, pricing and revenue": one per capability key,
// with its inputs in the order the capability record declares them (the
// defaults of optional inputs), its body and its check. A row without a
// body gives no answer.
#pragma once

#include "dispatch.h"

namespace qz::opt {

inline constexpr DispatchRow kInventoryRows[] = {
    make_row("eoq", {{"D"}, {"S"}, {"H"}}, nullptr, nullptr),
    make_row("epq_production_lot", {{"D"}, {"P"}, {"S"}, {"H"}}, nullptr, nullptr),
    make_row("eoq_planned_shortages", {{"D"}, {"S"}, {"H"}, {"B"}}, nullptr, nullptr),
    make_row("eoq_quantity_discount", {{"D"}, {"S"}, {"i_rate"}, {"breaks"}, {"prices"}}, nullptr, nullptr),
    make_row("break_even_point", {{"F_"}, {"p"}, {"v"}}, nullptr, nullptr),
    make_row("revenue_max_linear_demand", {{"alpha"}, {"beta"}}, nullptr, nullptr),
    make_row("profit_max_linear_demand", {{"a"}, {"b"}, {"cv"}, {"F_", ArgDefault::ZeroFloat}}, nullptr, nullptr),
    make_row("newsvendor_uniform", {{"p"}, {"c"}, {"lo"}, {"hi"}, {"s", ArgDefault::ZeroFloat}}, nullptr, nullptr),
    make_row("newsvendor_discrete", {{"p"}, {"c"}, {"demands"}, {"probs"}, {"s", ArgDefault::ZeroFloat}}, nullptr, nullptr),
    make_row("newsvendor_normal", {{"p"}, {"c"}, {"mu"}, {"sigma"}, {"s", ArgDefault::ZeroFloat}}, nullptr, nullptr),
    make_row("reorder_point", {{"d"}, {"L"}, {"sigma"}, {"SL"}}, nullptr, nullptr),
    make_row("order_up_to_level", {{"d"}, {"sigma"}, {"R"}, {"L"}, {"SL"}}, nullptr, nullptr),
    make_row("littlewood_protection", {{"p1"}, {"p2"}, {"mu"}, {"sigma"}, {"capacity", ArgDefault::None}}, nullptr, nullptr),
};

}  // namespace qz::opt
