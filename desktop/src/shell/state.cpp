// Page changes and the figure views' texture ownership.
#include "shell/state.h"

namespace qz::desktop {

void (*FigureView::release_texture)(uintptr_t) = nullptr;

FigureView& FigureView::operator=(FigureView&& o) noexcept {
    if (this != &o) {
        // Overwriting the handle without this would leak the texture this view still owns.
        if (texture && release_texture) release_texture(texture);
        figure = std::move(o.figure);
        // The zero left in the source keeps its destructor from releasing the same texture.
        texture = std::exchange(o.texture, 0);
    }
    return *this;
}

FigureView::~FigureView() {
    if (texture && release_texture) release_texture(texture);
}

// The page variant keeps ownership, so the pointer dangles once show_page replaces the page.
CapabilityPage* capability_page(AppState& s) {
    auto* p = std::get_if<std::unique_ptr<CapabilityPage>>(&s.page);
    return p ? p->get() : nullptr;
}

void show_page(AppState& s, Page page) {
    // Replacing a capability page destroys its figure views, whose destructors release their
    // textures.
    s.page = std::move(page);
    ++s.generation;
    if (!std::holds_alternative<HomePage>(s.page)) s.no_reading.reset();
}

}  // namespace qz::desktop
