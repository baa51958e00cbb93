// The dispatch rows of the topic group "Inventory, pricing and revenue": one per capability key,
// with its inputs in the order the capability record declares them (the
// defaults of optional inputs), its body and its check. A row without a
// body gives no answer.
#pragma once

#include "dispatch.h"
#include "topics/inventory.h"
#include "topics/newsvendor.h"

namespace qz::opt {

inline constexpr DispatchRow kInventoryRows[] = {
    make_row("eoq", {{"D"}, {"S"}, {"H"}}, eoq, check_eoq),
    make_row("epq_production_lot", {{"D"}, {"P"}, {"S"}, {"H"}}, epq_production_lot, check_epq_production_lot),
    make_row("eoq_planned_shortages", {{"D"}, {"S"}, {"H"}, {"B"}}, eoq_planned_shortages, check_eoq_planned_shortages),
    make_row("eoq_quantity_discount", {{"D"}, {"S"}, {"i_rate"}, {"breaks"}, {"prices"}}, eoq_quantity_discount, check_eoq_quantity_discount),
    make_row("break_even_point", {{"F_"}, {"p"}, {"v"}}, break_even_point, check_break_even_point),
    make_row("revenue_max_linear_demand", {{"alpha"}, {"beta"}}, revenue_max_linear_demand, check_revenue_max_linear_demand),
    make_row("profit_max_linear_demand", {{"a"}, {"b"}, {"cv"}, {"F_", ArgDefault::ZeroFloat}}, profit_max_linear_demand, check_profit_max_linear_demand),
    make_row("newsvendor_uniform", {{"p"}, {"c"}, {"lo"}, {"hi"}, {"s", ArgDefault::ZeroFloat}}, newsvendor_uniform, check_newsvendor_uniform),
    make_row("newsvendor_discrete", {{"p"}, {"c"}, {"demands"}, {"probs"}, {"s", ArgDefault::ZeroFloat}}, newsvendor_discrete, check_newsvendor_discrete),
    make_row("newsvendor_normal", {{"p"}, {"c"}, {"mu"}, {"sigma"}, {"s", ArgDefault::ZeroFloat}}, newsvendor_normal, check_newsvendor_normal),
    make_row("reorder_point", {{"d"}, {"L"}, {"sigma"}, {"SL"}}, reorder_point, check_reorder_point),
    make_row("order_up_to_level", {{"d"}, {"sigma"}, {"R"}, {"L"}, {"SL"}}, order_up_to_level, check_order_up_to_level),
    make_row("littlewood_protection", {{"p1"}, {"p2"}, {"mu"}, {"sigma"}, {"capacity", ArgDefault::None}}, littlewood_protection, check_littlewood_protection),
};

}  // namespace qz::opt
