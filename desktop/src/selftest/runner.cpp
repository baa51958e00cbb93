// The worked example of one capability, computed by the window's own steps:
// the form prefilled from the worked example, the compute step and, for a
// solved answer, the figure step at scale 1.0 in the light theme.
#include "selftest/selftest.h"

#include "compute/answer.h"
#include "compute/figures.h"
#include "pages/pages.h"
#include "model.h"

namespace qz::desktop {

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
    if (!answer.solved) return run;
    for (const RenderedFigure& f : compute_figures(opt::kModelEntry.get_pack, request, false, 1.0f))
        run.figures.push_back(FigureCheck{f.slug, f.image != nullptr});
    return run;
}

}  // namespace qz::desktop
