// The heapq module: heappush, heappop and heapify on a List used as a binary
// min-heap ordered by the < operator.
#pragma once

#include <span>
#include <string_view>

#include "runtime/value.h"

namespace qz::rt {

// Calls heapq.<name>(*args): "heappush" (heap, item), "heappop" (heap),
// "heapify" (heap).
PyResult call_heapq(std::string_view name, std::span<const Value> args);

PyResult heap_push(const Value& heap, const Value& item);
PyResult heap_pop(const Value& heap);
PyResult heap_ify(const Value& heap);

}  // namespace qz::rt
