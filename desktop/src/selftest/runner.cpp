// The worked example of one capability, computed by the window's own steps:
// the form prefilled from the worked example, the compute step and, for a
// solved answer, the figure step at scale 1.0 in the light theme.
//
// Builds without the capability pages fall back to the engine directly: the
// request is written from the descriptor's worked example, solved, and its
// figures are built; a figure then counts as drawn when it has a document.
#include "selftest/selftest.h"

#if __has_include("compute/answer.h") && __has_include("compute/figures.h") && __has_include("pages/pages.h")
#define QZ_SELFTEST_PAGE_STEPS 1
#include "compute/answer.h"
#include "compute/figures.h"
#include "pages/pages.h"
#else
#define QZ_SELFTEST_PAGE_STEPS 0
#include "core/engine.h"
#include "core/records.h"
#include "data/descriptor.h"
#include "figures/builder.h"
#include "runtime/value.h"
#endif

#include <algorithm>

#include "model.h"

namespace qz::desktop {

#if QZ_SELFTEST_PAGE_STEPS

CapabilityRun run_worked_example(std::string_view model_id, std::string_view key) {
    CapabilityRun run;
    if (model_id != opt::kModelEntry.id) return run;
    std::optional<CapabilityForm> form = form_data(key);
    if (!form) return run;
    run.has_form = true;
    auto [answer, request] = compute_answer(opt::kModelEntry, *form);
    run.outcome = answer.outcome;
    run.message = answer.message;
    run.explained = answer.explanation.has_value();
    if (answer.outcome != "SOLVED") return run;
    for (const RenderedFigure& f : compute_figures(opt::kModelEntry.get_pack, request, false, 1.0f))
        run.figures.push_back(FigureCheck{f.slug, f.image != nullptr});
    return run;
}

#else

CapabilityRun run_worked_example(std::string_view model_id, std::string_view key) {
    CapabilityRun run;
    if (model_id != opt::kModelEntry.id) return run;
    const ModelDescriptor* descriptor = load_model(model_id);
    if (!descriptor) return run;
    auto it = descriptor->caps.find(std::string(key));
    if (it == descriptor->caps.end()) return run;
    const CapData& cap = it->second;
    run.has_form = true;
    const core::Pack& pack = opt::kModelEntry.get_pack();

    json::Value inputs = json::Value::object();
    std::vector<std::string> symbols;
    for (const auto& [symbol, vu] : cap.example) symbols.push_back(symbol);
    std::sort(symbols.begin(), symbols.end());
    for (const std::string& symbol : symbols) {
        if (cap.target && symbol == *cap.target) continue;
        const auto& [value, unit] = cap.example.at(symbol);
        if (value.empty()) continue;
        inputs.add(symbol, json::Value::string(unit.empty() || unit == "1" ? value : value + " " + unit));
    }
    json::Value request = json::Value::object();
    request.add("key", json::Value::string(std::string(key)));
    request.add("inputs", std::move(inputs));
    request.add("target", cap.target ? json::Value::string(*cap.target) : json::Value());
    const std::string text = json::write_json(request);

    auto parsed = core::parse_solve_request(text, core::RequestStep::Compute, &pack);
    if (!parsed) {
        run.outcome = "UNRECOGNIZED_FORMAT";
        run.message = parsed.error();
        return run;
    }
    const uint64_t before = rt::work_steps();
    core::SolveResult result = core::solve(pack, parsed->key, parsed->inputs, parsed->target);
    const uint64_t steps = rt::work_steps() - before;
    run.outcome = result.outcome;
    run.message = result.message;
    if (result.outcome != "SOLVED") return run;
    auto ex = descriptor->explain.find(std::string(key));
    run.explained = ex != descriptor->explain.end() && (ex->second.standard || ex->second.short_text);
    figures::CachedAnswer cached{core::clone_solve_result(result), steps};
    for (const figures::Figure& f :
         figures::build_figures(pack, key, parsed->inputs, std::nullopt, parsed->target, std::nullopt, cached))
        run.figures.push_back(FigureCheck{f.slug, !f.svg.empty()});
    return run;
}

#endif

}  // namespace qz::desktop
