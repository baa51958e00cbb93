// The window title and program name of the built-in model.
#include "shell/identity.h"

#include "data/catalogue.h"

namespace qz::desktop {

std::string window_title() {
    // The display name of the built-in model in the catalogue.
    if (const IndexModel* m = find_model(load_index(), kModelId)) return "QUELMO " + m->display;
    return "QUELMO";
}

std::string program_name() { return std::string("quelmo-") + kModelId; }

}  // namespace qz::desktop
