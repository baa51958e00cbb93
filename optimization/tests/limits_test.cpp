// Numbers at the limits of the double range, over every capability: each
// worked request with its numbers pushed to extremes (scaled by 1e300 and
// 1e-300, set to the largest double, to 1e308 and to the smallest
// subnormal) is answered or refused in plain words, never blamed on the
// engine nor withheld as a failed check (a check that rounding alone defeats
// on such inputs is refused in plain words), and never shown as SOLVED with a
// number that is not finite; the figures built for such answers never write
// nan or inf into their SVG.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/records.h"
#include "figures/builder.h"
#include "json/json.h"
#include "model.h"

namespace qz::opt {
namespace {

using json::Value;

// Every number inside v (in arrays and in edge texts) through f.
Value map_numbers(const Value& v, const std::function<double(double)>& f) {
    if (v.is_number()) {
        const auto d = v.as_double();
        return d ? Value::number(f(*d)) : v;
    }
    if (v.is_array()) {
        Value out = Value::array();
        for (const Value& item : v.items()) out.push_back(map_numbers(item, f));
        return out;
    }
    if (v.is_string()) {
        // Weights and list entries written as text: "A-B 4, B-C 2", "1, 2".
        static const std::regex number(R"((^|[\s,;\[])(\d+(?:\.\d+)?(?:[eE][-+]?\d+)?)(?=$|[\s,;\]]))");
        const std::string& s = v.str();
        std::string out;
        auto begin = std::sregex_iterator(s.begin(), s.end(), number);
        size_t at = 0;
        for (auto it = begin; it != std::sregex_iterator(); ++it) {
            const std::smatch& m = *it;
            const size_t start = static_cast<size_t>(m.position(2));
            out += s.substr(at, start - at);
            out += json::write_json(Value::number(f(std::stod(m.str(2)))));
            at = start + static_cast<size_t>(m.length(2));
        }
        out += s.substr(at);
        return Value::string(out);
    }
    return v;
}

// The requests: every SOLVED worked form's inputs with every number sent
// through each map, and with one input at a time so changed.
std::vector<std::string> extreme_requests() {
    const double big = std::numeric_limits<double>::max();
    const std::vector<std::function<double(double)>> maps = {
        [](double x) { return x * 1e300; }, [](double x) { return x * 1e-300; }, [big](double) { return big; },
        [](double) { return 1e308; },       [](double) { return 5e-324; },
    };
    std::vector<std::string> out;
    for (const Value& form : model_pack().forms) {
        const Value* outcome = form.find("outcome");
        if (!outcome || outcome->str() != "SOLVED") continue;
        const Value& inputs = *form.find("inputs");
        for (const auto& f : maps) {
            Value all = Value::object();
            for (const auto& [name, v] : inputs.members()) all.set(name, map_numbers(v, f));
            Value request = Value::object();
            request.set("key", *form.find("key"));
            request.set("inputs", all);
            out.push_back(json::write_json(request));
            for (const auto& [name, v] : inputs.members()) {
                Value one = inputs;
                one.set(name, map_numbers(v, f));
                Value r = Value::object();
                r.set("key", *form.find("key"));
                r.set("inputs", one);
                out.push_back(json::write_json(r));
            }
        }
    }
    return out;
}

// The repros of overflow and underflow that used to end in the defect
// message, and variants of them.
const char* const kRepros[] = {
    R"({"key":"shortest_path","inputs":{"edges":"A-B 1e308, B-C 1e308","source":"A","target":"C","directed":false}})",
    R"({"key":"shortest_path","inputs":{"edges":"A-B 9e307, B-C 9e307","source":"A","target":"C","directed":true}})",
    R"({"key":"spt_mean_flow_time","inputs":{"p":[1e308,1e308,1e308]}})",
    R"({"key":"spt_mean_flow_time","inputs":{"p":[1.7976931348623157e308,1]}})",
    R"({"key":"integer_program","inputs":{"sense":"maximize","c":[1e308,1],"A":[[1,1]],"b":[3.5]}})",
    R"({"key":"ahp_priority_vector","inputs":{"judgments":[1e200,1e200,1e200]}})",
    R"({"key":"ahp_priority_vector","inputs":{"judgments":[5e-324,5,2]}})",
    R"({"key":"eoq","inputs":{"D":1e-200,"S":1e-200,"H":1e200}})",
    R"({"key":"eoq","inputs":{"D":1.2e-297,"H":3e-300,"S":5e-299}})",
    R"({"key":"can_min_surface","inputs":{"V":5e-324}})",
    R"({"key":"mmck_finite_queue","inputs":{"K":3,"c":1,"lam":1e308,"mu":2.0}})",
    R"({"key":"mmck_finite_queue","inputs":{"K":3,"c":1,"lam":2e16,"mu":2.0}})",
    R"({"key":"machine_repair_queue","inputs":{"N":5,"c":1,"lam":1e308,"mu":1.0}})",
    R"({"key":"machine_repair_queue","inputs":{"N":5,"c":1,"lam":1e16,"mu":1.0}})",
    R"({"key":"wspt_weighted_completion","inputs":{"p":[3.0,1e308,4.0],"w":[1.0,2.0,3.0]}})",
    R"({"key":"transportation_problem","inputs":{"supply":[20,30],"demand":[10,25,15],"cost":[[-1e308,3,1],[5,4,8]]}})",
    R"({"key":"mdp_discounted","inputs":{"R":[[1e308,0.0],[0.0,2.0]],"T":[[1.0,0.0],[0.0,1.0],[0.0,1.0],[1.0,0.0]],"gamma":0.9}})",
    // Checks that cannot confirm an answer once a step left the range.
    R"({"key":"ahp_consistency_ratio","inputs":{"judgments":[1e300,1e-300,2]}})",
    R"({"key":"ahp_consistency_ratio","inputs":{"judgments":[1e308,1e308,1e308]}})",
    R"({"key":"ahp_priority_vector","inputs":{"judgments":[1e-300,1e300,5e-324]}})",
    R"({"key":"ahp_geometric_mean","inputs":{"judgments":[1e308,3,1e-308]}})",
    R"({"key":"critical_point_two_variables","inputs":{"a":1e308,"b":2,"c":1,"d":-4,"e":1e308,"f0":1}})",
    R"({"key":"revenue_max_linear_demand","inputs":{"alpha":1e308,"beta":1e-308}})",
    R"({"key":"profit_max_linear_demand","inputs":{"F_":300,"a":1e308,"b":1e-308,"cv":20}})",
    R"({"key":"steepest_descent_step","inputs":{"Q":[[2e300,0.0],[0.0,8e300]],"c":[0.0,0.0],"x0":[4e300,1e300]}})",
    // Precision, not range: a shortage cost hundreds of decades below the
    // holding cost, loads summed in floats at 1e300 and 1e-300, a waiting
    // time that dwarfs the service time.
    R"({"key":"eoq_planned_shortages","inputs":{"B":6,"D":1200,"H":3e300,"S":50}})",
    R"({"key":"eoq_planned_shortages","inputs":{"B":6e-300,"D":1200,"H":3,"S":50}})",
    R"({"key":"bin_packing","inputs":{"capacity":1e301,"sizes":[4e300,8e300,1e300,4e300,2e300,1e300]}})",
    R"({"key":"bin_packing","inputs":{"capacity":1e-299,"sizes":[4e-300,8e-300,1e-300,4e-300,2e-300,1e-300]}})",
    R"({"key":"mg1_pollaczek_khinchine","inputs":{"ES":1.0,"lam":0.5,"sd":1e154}})",
    R"({"key":"mg1_pollaczek_khinchine","inputs":{"ES":1.0,"lam":0.79,"sd":1e16}})",
    // Precision lost with no range flag raised, on inputs of extreme size or
    // spread: judgments 1e16 apart, an arrival rate 1e16 times the service
    // rate, a tiny quadratic form, flows that no double can show exactly.
    R"({"key":"ahp_priority_vector","inputs":{"judgments":[2e16,1,3]}})",
    R"({"key":"ahp_consistency_ratio","inputs":{"judgments":[2e-16,1,3]}})",
    R"({"key":"mmck_finite_queue","inputs":{"K":4,"c":2,"lam":1e16,"mu":1.0}})",
    R"({"key":"machine_repair_queue","inputs":{"N":6,"c":2,"lam":3e16,"mu":1.0}})",
    R"({"key":"equality_constrained_qp","inputs":{"Q":[[2e-200,0.0],[0.0,2e-200]],"c":[-2,-4],"A":[[1,1]],"b":[1]}})",
    R"({"key":"max_flow","inputs":{"edges":"S-A 10000000000000000, A-T 1, A-T 10000000000000000","source":"S","target":"T"}})",
    R"({"key":"max_flow","inputs":{"edges":"S-A 6.0000000000000005e100, A-T 3e100, A-B 1e-309, B-T 7","source":"S","target":"T"}})",
};

bool finite_json_numbers(const Value& v) {
    if (v.is_null()) return false;
    if (v.is_number()) {
        const auto d = v.as_double();
        return d && std::isfinite(*d);
    }
    if (v.is_array())
        for (const Value& item : v.items())
            if (!finite_json_numbers(item)) return false;
    return true;
}

TEST(NumbersAtTheLimits, AnsweredOrRefusedInPlainWordsOverEveryCapability) {
    const core::Pack& pack = model_pack();
    std::vector<std::string> requests = extreme_requests();
    requests.insert(requests.end(), std::begin(kRepros), std::end(kRepros));
    ASSERT_GT(requests.size(), 1000u);
    size_t solved = 0, refused = 0;
    for (const std::string& line : requests) {
        auto parsed = core::parse_solve_request(line, core::RequestStep::Compute, &pack);
        ASSERT_TRUE(parsed) << line;
        const std::string answer =
            core::solve_result_to_json(core::solve(pack, parsed->key, parsed->inputs, parsed->target));
        const auto record = json::parse_json_text(answer);
        ASSERT_TRUE(record) << answer;
        const std::string& outcome = record->find("outcome")->str();
        const std::string& message = record->find("message")->str();
        EXPECT_NE(message, core::kInternalErrorMessage) << line;
        EXPECT_NE(outcome, "INTERNAL_ERROR") << line << "\n" << answer;
        if (outcome == "SOLVED") {
            ++solved;
            EXPECT_TRUE(finite_json_numbers(*record->find("value"))) << line << "\n" << answer;
            for (const Value& entry : record->find("values")->items()) {
                if (entry.items()[1].is_string()) continue;
                EXPECT_TRUE(finite_json_numbers(entry.items()[1])) << line << "\n" << answer;
            }
        }
        refused += outcome == "INVALID_INPUT";
    }
    EXPECT_GT(solved, 100u);
    EXPECT_GT(refused, 100u);
}

// Attribute values that hold nan or inf (other than names: class, id and
// the aria references), or texts that show a number that is not finite.
bool shows_non_finite(const std::string& svg) {
    static const std::regex attribute(R"re(\s([\w:-]+)="([^"]*)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), attribute); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1], value = (*it)[2];
        if (name == "class" || name == "id" || name.rfind("aria-", 0) == 0) continue;
        if (value.find("nan") != std::string::npos || value.find("inf") != std::string::npos) return true;
    }
    static const std::regex text(R"(>[^<]*(^|[\s=(>])-?(nan|inf)($|[\s;,)<]))");
    return std::regex_search(svg, text);
}

TEST(NumbersAtTheLimits, FiguresNeverWriteNumbersThatAreNotFinite) {
    const core::Pack& pack = model_pack();
    std::vector<std::string> requests = {
        R"({"key":"erlang_b","inputs":{"A":1.7976931348623157e308,"c":5}})",
        R"({"key":"steepest_descent_step","inputs":{"Q":[[2.0,0.0],[0.0,8.0]],"c":[0.0,0.0],"x0":[4.0,1e154]}})",
        R"({"key":"linear_program","inputs":{"A":[[1e308,1e308],[1e308,1e308]],"b":[1e308,1e308],"c":[1e308,1e308],"relations":"<=,<=","sense":"maximize"}})",
        R"({"key":"topsis","inputs":{"X":[[1,1],[2,2]],"w":[1,1.7976931348623157e308],"types":[1,1]}})",
        R"({"key":"integer_program","inputs":{"A":[[1,-1e308]],"b":[1e200],"c":[3,-1e308],"relations":">=","sense":"minimize"}})",
        R"({"key":"revenue_max_linear_demand","inputs":{"alpha":5e-324,"beta":1}})",
    };
    // Every capability once more, its numbers at both ends of the range.
    const std::vector<std::string> all = extreme_requests();
    for (size_t i = 0; i < all.size(); i += 7) requests.push_back(all[i]);
    size_t drawn = 0;
    for (const std::string& line : requests) {
        auto parsed = core::parse_solve_request(line, core::RequestStep::Compute, &pack);
        ASSERT_TRUE(parsed) << line;
        const std::vector<figures::Figure> figs =
            figures::build_figures(pack, parsed->key, parsed->inputs, std::nullopt, parsed->target, 20000, std::nullopt);
        for (const figures::Figure& f : figs) {
            ++drawn;
            EXPECT_FALSE(shows_non_finite(f.svg)) << line << "\n" << f.slug;
        }
    }
    EXPECT_GT(drawn, 100u);
}

}  // namespace
}  // namespace qz::opt
