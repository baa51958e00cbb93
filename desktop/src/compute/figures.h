// The figure step: the figures of a solved answer, built by the engine's
// figure builder from the compute step's request text and rasterised for
// display. Runs on the compute worker right after the compute step, whose
// solved answer it finds in the thread's last-solve slot.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/state.h"
#include "core/pack.h"
#include "core/records.h"

namespace qz::desktop {

// What the figure entry hands to the figure builder for one request text.
struct FigureRequest {
    core::SolveRequest request;  // at most 64 inputs; "budget" and "ms" read
    std::optional<std::pair<core::SolveResult, uint64_t>> cached;
};
// None when the text is not JSON. The cached answer is the thread's last
// solve when its cache key equals the request's byte for byte; the slot
// itself is not changed.
std::optional<FigureRequest> read_figure_request(std::string_view request_text);

// The engine's JSON figure entry: the figures of the request as a compact
// JSON array of {"slug","title","svg","caption"} objects ("[]" for request
// text that is not JSON).
std::string figures_json(const core::Pack& pack, std::string_view request_text);

// The figures of the request rasterised at `scale` in the theme's colours;
// a figure whose document cannot be rendered keeps its texts without image.
std::vector<RenderedFigure> compute_figures(const core::Pack& (*get_pack)(), std::string_view request_text,
                                            bool dark, float scale);

// One figure document rasterised (shared by the figure step and the
// re-render after a theme switch).
std::shared_ptr<const FigureImage> rasterise(std::string_view svg, bool dark, float scale);

}  // namespace qz::desktop
