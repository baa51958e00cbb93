// Module-level values of the procedures: each thread has its own, created on
// first use in that thread and kept until the thread ends.
#pragma once

#include <optional>

#include "runtime/value.h"

namespace qz::opt {

// One module-level slot. Declare it `thread_local` at namespace scope so every
// thread gets its own, released when the thread ends.
using ModuleSlot = std::optional<rt::Value>;

// Fills an empty slot of the current thread with a new empty Dict and returns
// the slot's value; a slot already filled is returned as it is, so changes
// made through one access are seen by the next one on the same thread.
const rt::Value& init_module_dict(ModuleSlot& slot);

}  // namespace qz::opt
