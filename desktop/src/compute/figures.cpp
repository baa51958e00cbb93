// The JSON figure entry and the rasterising of its figures.
#include "compute/figures.h"

#include "figures/builder.h"
#include "raster/figure_raster.h"

namespace qz::desktop {

// Reads the request with the Figure step, unlike solve_json, which uses Compute. The last solve is
// looked up by the key of this reading.
std::optional<FigureRequest> read_figure_request(std::string_view request_text) {
    auto parsed = json::parse_json_text(request_text);
    if (!parsed) return std::nullopt;
    FigureRequest out{core::read_solve_request(*parsed, core::RequestStep::Figure), std::nullopt};
    out.cached = core::take_last_solve(out.request.cache_key);
    return out;
}

std::string figures_json(const core::Pack& pack, std::string_view request_text) {
    std::optional<FigureRequest> fr = read_figure_request(request_text);
    if (!fr) return "[]";
    const core::SolveRequest& r = fr->request;
    // A cached result is passed along when there is one; otherwise `cached` is empty and the
    // builder gets only the request's own fields.
    std::vector<figures::Figure> figures =
        figures::build_figures(pack, r.key, r.inputs, r.ms, r.target, r.budget, fr->cached);
    return figures::figures_json(figures);
}

// Null stands for a figure that could not be drawn. The image is returned as shared and const, so
// copies of a figure can hold the same pixels across threads.
std::shared_ptr<const FigureImage> rasterise(std::string_view svg, bool dark, float scale) {
    std::optional<raster::RasterImage> img = raster::render_figure(svg, dark, scale);
    if (!img) return nullptr;
    auto out = std::make_shared<FigureImage>();
    out->width = static_cast<int>(img->width);
    out->height = static_cast<int>(img->height);
    out->rgba = std::move(img->pixels);
    return out;
}

// get_pack is called in here, so an exception from it reaches the caller's handler for the figure
// step.
std::vector<RenderedFigure> compute_figures(const core::Pack& (*get_pack)(), std::string_view request_text,
                                            bool dark, float scale) {
    const std::string text = figures_json(get_pack(), request_text);
    std::vector<RenderedFigure> out;
    auto parsed = json::parse_json_text(text);
    if (!parsed || !parsed->is_array()) return out;
    for (const json::Value& e : parsed->items()) {
        // A missing or non-string member reads as empty text, so one malformed entry does not stop
        // the figures after it.
        auto member = [&](std::string_view name) {
            const json::Value* v = e.is_object() ? e.find(name) : nullptr;
            return v && v->is_string() ? v->str() : std::string();
        };
        RenderedFigure f{member("slug"), member("title"), member("caption"), member("svg"), nullptr};
        // The svg text stays in the figure beside its image because a later theme switch draws
        // from it again.
        f.image = rasterise(f.svg, dark, scale);
        out.push_back(std::move(f));
    }
    return out;
}

}  // namespace qz::desktop
