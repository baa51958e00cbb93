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
    make_row("eoq", eoq, check_eoq),
    make_row("epq_production_lot", epq_production_lot, check_epq_production_lot),
    make_row("eoq_planned_shortages", eoq_planned_shortages, check_eoq_planned_shortages),
    make_row("eoq_quantity_discount", eoq_quantity_discount, check_eoq_quantity_discount),
    make_row("break_even_point", break_even_point, check_break_even_point),
    make_row("revenue_max_linear_demand", revenue_max_linear_demand, check_revenue_max_linear_demand),
    make_row("profit_max_linear_demand", profit_max_linear_demand, check_profit_max_linear_demand, {{"F_", ArgDefault::ZeroFloat}}),
    make_row("newsvendor_uniform", newsvendor_uniform, check_newsvendor_uniform, {{"s", ArgDefault::ZeroFloat}}),
    make_row("newsvendor_discrete", newsvendor_discrete, check_newsvendor_discrete, {{"s", ArgDefault::ZeroFloat}}),
    make_row("newsvendor_normal", newsvendor_normal, check_newsvendor_normal, {{"s", ArgDefault::ZeroFloat}}),
    make_row("reorder_point", reorder_point, check_reorder_point),
    make_row("order_up_to_level", order_up_to_level, check_order_up_to_level),
    make_row("littlewood_protection", littlewood_protection, check_littlewood_protection, {{"capacity", ArgDefault::None}}),
};

}  // namespace qz::opt
