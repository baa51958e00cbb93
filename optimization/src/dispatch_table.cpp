// The 72 rows of the dispatch table: each capability key with its body, the
// arguments in the order the distribution document declares its inputs (with
// the defaults of optional inputs), fixed extra arguments and the check its
// result wrapper runs. A row whose procedure is not built has no body and
// gives no answer.
#include <algorithm>
#include <initializer_list>

#include "dispatch.h"
#include "topics/lp.h"

namespace qz::opt {
namespace {

using D = ArgDefault;
using F = FixedArg;

constexpr DispatchRow row(std::string_view key, std::initializer_list<DispatchArg> args, FixedArg fixed,
                          Body body, Check check, std::string_view wrapper) {
    DispatchRow r{key, {}, static_cast<uint8_t>(args.size()), fixed, body, check, wrapper};
    size_t i = 0;
    for (const DispatchArg& a : args) r.args[i++] = a;
    return r;
}

const DispatchRow kRows[] = {
    row("ahp_consistency_ratio", {{"judgments"}}, F::Nothing, nullptr, nullptr, "wrap_result_ahp_consistency_ratio"),
    row("ahp_geometric_mean", {{"judgments"}}, F::Nothing, nullptr, nullptr, "wrap_result_ahp_geometric_mean"),
    row("ahp_priority_vector", {{"judgments"}}, F::Nothing, nullptr, nullptr, "wrap_result_ahp_priority_vector"),
    row("all_pairs_shortest_paths", {{"edges"}, {"directed"}}, F::Nothing, nullptr, nullptr, "wrap_result_all_pairs_shortest_paths"),
    row("assignment_max_profit", {{"C"}}, F::True, nullptr, nullptr, "wrap_result_assignment_max_profit"),
    row("assignment_min_cost", {{"C"}}, F::False, nullptr, nullptr, "wrap_result_assignment_min_cost"),
    row("bellman_ford_shortest_path", {{"edges"}, {"source"}, {"target"}}, F::Nothing, nullptr, nullptr, "wrap_result_bellman_ford_shortest_path"),
    row("bin_packing", {{"sizes"}, {"capacity"}}, F::Nothing, nullptr, nullptr, "wrap_result_bin_packing"),
    row("bipartite_matching", {{"edges"}}, F::Nothing, nullptr, nullptr, "wrap_result_bipartite_matching"),
    row("break_even_point", {{"F_"}, {"p"}, {"v"}}, F::Nothing, nullptr, nullptr, "wrap_result_break_even_point"),
    row("can_min_surface", {{"V"}}, F::Nothing, nullptr, nullptr, "wrap_result_can_min_surface"),
    row("critical_path_method", {{"durations"}, {"precedences", D::None}}, F::Nothing, nullptr, nullptr, "wrap_result_critical_path_method"),
    row("critical_point_two_variables", {{"a"}, {"b"}, {"c"}, {"d", D::ZeroFloat}, {"e", D::ZeroFloat}, {"f0", D::ZeroFloat}}, F::Nothing, nullptr, nullptr, "wrap_result_critical_point_two_variables"),
    row("edd_max_lateness", {{"p"}, {"d"}}, F::Nothing, nullptr, nullptr, "wrap_result_edd_max_lateness"),
    row("eoq", {{"D"}, {"S"}, {"H"}}, F::Nothing, nullptr, nullptr, "wrap_result_eoq"),
    row("eoq_planned_shortages", {{"D"}, {"S"}, {"H"}, {"B"}}, F::Nothing, nullptr, nullptr, "wrap_result_eoq_planned_shortages"),
    row("eoq_quantity_discount", {{"D"}, {"S"}, {"i_rate"}, {"breaks"}, {"prices"}}, F::Nothing, nullptr, nullptr, "wrap_result_eoq_quantity_discount"),
    row("epq_production_lot", {{"D"}, {"P"}, {"S"}, {"H"}}, F::Nothing, nullptr, nullptr, "wrap_result_epq_production_lot"),
    row("equality_constrained_qp", {{"Q"}, {"c"}, {"A"}, {"b"}}, F::Nothing, nullptr, nullptr, "wrap_result_equality_constrained_qp"),
    row("erlang_b", {{"A"}, {"c"}}, F::Nothing, nullptr, nullptr, "wrap_result_erlang_b"),
    row("facility_location", {{"fixed"}, {"cost"}}, F::Nothing, nullptr, nullptr, "wrap_result_facility_location"),
    row("fence_max_area", {{"L"}, {"wall", D::False}}, F::Nothing, nullptr, nullptr, "wrap_result_fence_max_area"),
    row("graph_coloring", {{"edges"}}, F::Nothing, nullptr, nullptr, "wrap_result_graph_coloring"),
    row("integer_program", {{"sense"}, {"c"}, {"A"}, {"b"}, {"relations", D::None}}, F::False, nullptr, nullptr, "wrap_result_integer_program"),
    row("johnson_two_machine", {{"a"}, {"b"}}, F::Nothing, nullptr, nullptr, "wrap_result_johnson_two_machine"),
    row("knapsack_01", {{"values"}, {"weights"}, {"capacity"}}, F::Nothing, nullptr, nullptr, "wrap_result_knapsack_01"),
    row("knapsack_unbounded", {{"values"}, {"weights"}, {"capacity"}}, F::Nothing, nullptr, nullptr, "wrap_result_knapsack_unbounded"),
    row("linear_program", {{"sense"}, {"c"}, {"A"}, {"b"}, {"relations", D::None}}, F::Nothing, linear_program, check_linear_program, "wrap_result_linear_program"),
    row("littlewood_protection", {{"p1"}, {"p2"}, {"mu"}, {"sigma"}, {"capacity", D::None}}, F::Nothing, nullptr, nullptr, "wrap_result_littlewood_protection"),
    row("lp_shadow_prices", {{"sense"}, {"c"}, {"A"}, {"b"}, {"relations", D::None}}, F::Nothing, lp_shadow_prices, check_linear_program, "wrap_result_linear_program"),
    row("lp_two_variable_graphical", {{"sense"}, {"c"}, {"A"}, {"b"}, {"relations", D::None}}, F::Nothing, lp_two_variable_graphical, check_lp_two_variable_graphical, "wrap_result_lp_two_variable_graphical"),
    row("machine_repair_queue", {{"N"}, {"lam"}, {"mu"}, {"c", D::OneInt}}, F::Nothing, nullptr, nullptr, "wrap_result_machine_repair_queue"),
    row("max_flow", {{"edges"}, {"source"}, {"target"}}, F::Nothing, nullptr, nullptr, "wrap_result_max_flow"),
    row("max_weight_matching", {{"edges"}}, F::Nothing, nullptr, nullptr, "wrap_result_max_weight_matching"),
    row("mdp_discounted", {{"R"}, {"T"}, {"gamma"}}, F::Nothing, nullptr, nullptr, "wrap_result_mdp_discounted"),
    row("mg1_pollaczek_khinchine", {{"lam"}, {"ES"}, {"sd"}}, F::Nothing, nullptr, nullptr, "wrap_result_mg1_pollaczek_khinchine"),
    row("min_cost_flow", {{"capacity"}, {"cost"}, {"supply"}}, F::Nothing, nullptr, nullptr, "wrap_result_min_cost_flow"),
    row("minimum_spanning_tree", {{"edges"}}, F::Nothing, nullptr, nullptr, "wrap_result_minimum_spanning_tree"),
    row("minimum_vertex_cover", {{"edges"}}, F::Nothing, nullptr, nullptr, "wrap_result_minimum_vertex_cover"),
    row("mixed_nash_2x2", {{"A"}, {"B"}}, F::Nothing, nullptr, nullptr, "wrap_result_mixed_nash_2x2"),
    row("mm1_queue", {{"lam"}, {"mu"}}, F::Nothing, nullptr, nullptr, "wrap_result_mm1_queue"),
    row("mmc_queue", {{"lam"}, {"mu"}, {"c"}}, F::Nothing, nullptr, nullptr, "wrap_result_mmc_queue"),
    row("mmc_staffing", {{"lam"}, {"mu"}, {"target"}, {"criterion", D::Text, "wait_probability"}}, F::Nothing, nullptr, nullptr, "wrap_result_mmc_staffing"),
    row("mmck_finite_queue", {{"lam"}, {"mu"}, {"c"}, {"K"}}, F::Nothing, nullptr, nullptr, "wrap_result_mmck_finite_queue"),
    row("moore_hodgson_tardy_jobs", {{"p"}, {"d"}}, F::Nothing, nullptr, nullptr, "wrap_result_moore_hodgson_tardy_jobs"),
    row("newsvendor_discrete", {{"p"}, {"c"}, {"demands"}, {"probs"}, {"s", D::ZeroFloat}}, F::Nothing, nullptr, nullptr, "wrap_result_newsvendor_discrete"),
    row("newsvendor_normal", {{"p"}, {"c"}, {"mu"}, {"sigma"}, {"s", D::ZeroFloat}}, F::Nothing, nullptr, nullptr, "wrap_result_newsvendor_normal"),
    row("newsvendor_uniform", {{"p"}, {"c"}, {"lo"}, {"hi"}, {"s", D::ZeroFloat}}, F::Nothing, nullptr, nullptr, "wrap_result_newsvendor_uniform"),
    row("open_box_max_volume", {{"L"}, {"W"}}, F::Nothing, nullptr, nullptr, "wrap_result_open_box_max_volume"),
    row("order_up_to_level", {{"d"}, {"sigma"}, {"R"}, {"L"}, {"SL"}}, F::Nothing, nullptr, nullptr, "wrap_result_order_up_to_level"),
    row("parallel_machine_makespan", {{"p"}, {"m"}}, F::Nothing, nullptr, nullptr, "wrap_result_parallel_machine_makespan"),
    row("pert_project", {{"times"}, {"precedences", D::None}, {"deadline", D::None}}, F::Nothing, nullptr, nullptr, "wrap_result_pert_project"),
    row("polynomial_extrema_interval", {{"coefficients"}, {"lo"}, {"hi"}}, F::Nothing, nullptr, nullptr, "wrap_result_polynomial_extrema_interval"),
    row("profit_max_linear_demand", {{"a"}, {"b"}, {"cv"}, {"F_", D::ZeroFloat}}, F::Nothing, nullptr, nullptr, "wrap_result_profit_max_linear_demand"),
    row("pure_nash_equilibria", {{"A"}, {"B"}}, F::Nothing, nullptr, nullptr, "wrap_result_pure_nash_equilibria"),
    row("quadratic_optimum", {{"a"}, {"b"}, {"c"}, {"goal", D::Text, "optimum"}}, F::Nothing, nullptr, nullptr, "wrap_result_quadratic_optimum"),
    row("reorder_point", {{"d"}, {"L"}, {"sigma"}, {"SL"}}, F::Nothing, nullptr, nullptr, "wrap_result_reorder_point"),
    row("revenue_max_linear_demand", {{"alpha"}, {"beta"}}, F::Nothing, nullptr, nullptr, "wrap_result_revenue_max_linear_demand"),
    row("set_cover", {{"sets"}, {"costs"}}, F::Nothing, nullptr, nullptr, "wrap_result_set_cover"),
    row("shortest_path", {{"edges"}, {"source"}, {"target"}, {"directed"}}, F::Nothing, nullptr, nullptr, "wrap_result_shortest_path"),
    row("spt_mean_flow_time", {{"p"}}, F::Nothing, nullptr, nullptr, "wrap_result_spt_mean_flow_time"),
    row("steepest_descent_step", {{"Q"}, {"c"}, {"x0"}}, F::Nothing, nullptr, nullptr, "wrap_result_steepest_descent_step"),
    row("topsis", {{"X"}, {"w"}, {"types"}}, F::Nothing, nullptr, nullptr, "wrap_result_topsis"),
    row("transportation_problem", {{"supply"}, {"demand"}, {"cost"}}, F::Nothing, nullptr, nullptr, "wrap_result_transportation_problem"),
    row("traveling_salesman", {{"D"}}, F::Nothing, nullptr, nullptr, "wrap_result_traveling_salesman"),
    row("unconstrained_quadratic_min", {{"Q"}, {"c"}}, F::Nothing, nullptr, nullptr, "wrap_result_unconstrained_quadratic_min"),
    row("wagner_whitin_lot_sizing", {{"demand"}, {"K"}, {"h"}}, F::Nothing, nullptr, nullptr, "wrap_result_wagner_whitin_lot_sizing"),
    row("weighted_product_model", {{"X"}, {"w"}, {"types"}}, F::Nothing, nullptr, nullptr, "wrap_result_weighted_product_model"),
    row("weighted_sum_model", {{"X"}, {"w"}, {"types"}}, F::Nothing, nullptr, nullptr, "wrap_result_weighted_sum_model"),
    row("wspt_weighted_completion", {{"p"}, {"w"}}, F::Nothing, nullptr, nullptr, "wrap_result_wspt_weighted_completion"),
    row("zero_sum_2x2", {{"A"}}, F::Nothing, nullptr, nullptr, "wrap_result_zero_sum_2x2"),
    row("zero_sum_game", {{"A"}}, F::Nothing, nullptr, nullptr, "wrap_result_zero_sum_game"),
};

static_assert(std::size(kRows) == 72);

}  // namespace

std::span<const DispatchRow> dispatch_table() { return kRows; }

const DispatchRow* find_dispatch_row(std::string_view key) {
    // Keys are 3 to 28 bytes long; comparing the length first keeps the
    // scan to a handful of whole-key comparisons.
    for (const DispatchRow& r : kRows) {
        if (r.key.size() == key.size() && r.key == key) return &r;
    }
    return nullptr;
}

rt::Value default_value(const DispatchArg& arg) {
    switch (arg.dflt) {
        case ArgDefault::False: return rt::Value::boolean(false);
        case ArgDefault::ZeroFloat: return rt::Value::flt(0.0);
        case ArgDefault::OneInt: return rt::Value::integer(1);
        case ArgDefault::Text: return rt::new_str(arg.text);
        case ArgDefault::Required:
        case ArgDefault::None: break;
    }
    return rt::Value::none();
}

}  // namespace qz::opt
