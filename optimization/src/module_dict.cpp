/*
 * Creates a slot's Dict lazily, on first access.
 */
#include "module_dict.h"

namespace qz::opt {

const rt::Value& init_module_dict(ModuleSlot& slot) {
    if (!slot) slot.emplace(rt::new_dict({}));
    // The reference points into slot, so it must not outlive it.
    return *slot;
}

}  // namespace qz::opt
