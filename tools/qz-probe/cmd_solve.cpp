// qz-probe solve: one solve request JSON per line on stdin, one result JSON
// per line on stdout, answered by the built-in model.
//
// A line "#document {...}" switches to a distribution document given inline
// (on one line) whose native capabilities are answered by an echo procedure:
// it answers every validated input back under its own name, takes the
// residual from a number input named "residual" (0 otherwise) and rejects the
// request with the text of an input named "reject". Other lines starting with
// "#" and empty lines are skipped.
#include <iostream>
#include <memory>
#include <string>

#include "core/engine.h"
#include "core/native.h"
#include "core/pack.h"
#include "core/records.h"
#include "model.h"
#include "probe.h"

namespace {

using namespace qz;

json::Value input_json(const core::CoercedInput& in) {
    using C = core::CoercedInput;
    return std::visit(
        [](const auto& v) -> json::Value {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, C::Number>) return json::Value::number(v.v);
            else if constexpr (std::is_same_v<T, C::Integer>) return json::Value::number(v.v);
            else if constexpr (std::is_same_v<T, C::Text>) return json::Value::string(v.v);
            else if constexpr (std::is_same_v<T, C::Boolean>) return json::Value::boolean(v.v);
            else if constexpr (std::is_same_v<T, C::Vector>) {
                json::Array a;
                for (double d : v.v) a.push_back(json::Value::number(d));
                return json::Value::array(std::move(a));
            } else if constexpr (std::is_same_v<T, C::Matrix>) {
                json::Array rows;
                for (const auto& row : v.rows) {
                    json::Array a;
                    for (double d : row) a.push_back(json::Value::number(d));
                    rows.push_back(json::Value::array(std::move(a)));
                }
                return json::Value::array(std::move(rows));
            } else {
                json::Array edges;
                for (const core::Edge& e : v.v) {
                    json::Array a{json::Value::string(e.from), json::Value::string(e.to)};
                    if (e.weight) a.push_back(json::Value::number(*e.weight));
                    edges.push_back(json::Value::array(std::move(a)));
                }
                return json::Value::array(std::move(edges));
            }
        },
        in.data);
}

core::NativeOutcome echo_procedure(std::string_view, const core::InputMap& inputs) {
    double residual = 0;
    std::vector<std::pair<std::string, json::Value>> pairs;
    for (const auto& [symbol, input] : inputs) {
        if (symbol == "reject") {
            if (auto* t = std::get_if<core::CoercedInput::Text>(&input.data))
                return core::NativeOutcome::invalid_input(t->v);
        }
        if (symbol == "residual") {
            if (auto* n = std::get_if<core::CoercedInput::Number>(&input.data)) residual = n->v;
        }
        pairs.emplace_back(symbol, input_json(input));
    }
    return core::NativeOutcome::answered(std::move(pairs), residual);
}

int cmd_solve(const std::vector<std::string>&) {
    std::unique_ptr<core::Pack> test_pack;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty()) continue;
        if (line.starts_with("#document ")) {
            auto loaded = core::load_distribution_text(std::string_view(line).substr(10));
            if (!loaded) {
                std::cout << "document: " << loaded.error() << "\n";
                test_pack.reset();
                continue;
            }
            test_pack = std::make_unique<core::Pack>(std::move(loaded).value());
            test_pack->native_hook = &echo_procedure;
            continue;
        }
        if (line.starts_with("#")) continue;
        const core::Pack& pack = test_pack ? *test_pack : opt::model_pack();
        auto request = core::parse_solve_request(line, core::RequestStep::Compute, &pack);
        if (!request) {
            std::cout << core::unrecognized_request_json(request.error()) << "\n";
            continue;
        }
        core::SolveResult result = core::solve(pack, request->key, request->inputs, request->target);
        std::cout << core::solve_result_to_json(result) << "\n";
    }
    std::cout.flush();
    return 0;
}

}  // namespace

QZ_PROBE_COMMAND("solve", "solve requests (JSON lines) -> results (JSON lines)", cmd_solve);
