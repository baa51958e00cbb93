// Detached worker threads: fire and forget, with a 64 MiB stack. The body
// runs under a guard that catches everything, so an escaped exception never
// aborts the process.
#pragma once

#include <cstddef>
#include <functional>

namespace qz::desktop {

inline constexpr size_t kWorkerStackBytes = 64u * 1024u * 1024u;

// Starts `body` on a new detached thread; false (and nothing else) when the
// thread cannot be started.
bool spawn_detached(std::function<void()> body, size_t stack_bytes = kWorkerStackBytes);

}  // namespace qz::desktop
