// Compute requests and their worker threads. start_compute is the single
// entry of every computation (Compute, Enter, Reset, "--open", a routed
// question): it gives the request a new generation number, marks the page
// busy, copies the form and starts one detached worker with a 64 MiB stack.
// The worker runs the compute step and, for a solved answer, the figure
// step, and posts exactly one Answer message; the channel's wake asks the
// window for a repaint. Workers share nothing with the window but the
// sending end of the results channel.
#pragma once

#include <cstdint>

#include "shell/state.h"

namespace qz::desktop {

inline constexpr float kWindowRasterScale = 2.0f;

// Everything a compute worker owns.
struct ComputeJob {
    Channel<ComputeMessage>::Sender sender;
    CapabilityForm form;  // deep copy at the moment of the request
    const opt::ModelEntry* model = &opt::kModelEntry;
    uint64_t generation = 0;
    bool dark = true;
};

// Everything a re-render worker owns: the shown figures (images shared),
// the generation current at the theme switch, and the new theme.
struct RerenderJob {
    Channel<ComputeMessage>::Sender sender;
    std::vector<RenderedFigure> figures;
    uint64_t generation = 0;
    bool dark = true;
};

// Nothing unless a capability page is shown. Otherwise the generation grows
// by one, the page is busy (its previous answer stays until replaced) and a
// worker starts on a copy of the form. When no thread can be started the
// page leaves the busy state at once with the "stopped unexpectedly"
// answer. Returns whether a request was made.
bool start_compute(AppState& s);

// Body of a compute thread. An exception from the compute step gives the
// INTERNAL_ERROR answer with an empty request text; an exception from the
// figure step keeps the checked answer and gives it no figures.
void compute_worker(ComputeJob job);

// Body of a re-render thread: each figure drawn again in the job's theme
// (no image when that fails), posted as one Figures message.
void rerender_worker(RerenderJob job);

// After a theme switch: re-renders the shown page's figures on a worker when
// they were drawn for the other theme. Returns whether a worker started.
bool start_rerender(AppState& s);

}  // namespace qz::desktop
