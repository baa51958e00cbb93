// What a reader of one thing a question writes whole (an edge list, a
// polynomial) gives one capability: values for some of its inputs, notes on
// what it leaves, how many stated values stay unread, and the tokens it
// read, which no later step of the binding reads again. The binding places
// it as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/pack.h"
#include "core/records.h"

namespace qz::ask {

struct PlacedValue {
    const core::InputSpec* input = nullptr;
    core::InputValue value;
    std::optional<size_t> source;  // the token the value is read from, if one
};

struct Placement {
    std::vector<PlacedValue> values;  // in the order they are placed
    std::vector<std::string> notes;
    uint64_t unread = 0;
    std::vector<size_t> tokens;
};

// Whether an input holds a value from an earlier step of the binding: a
// placement leaves it as it is.
using InputGiven = std::function<bool(const core::InputSpec&)>;

}  // namespace qz::ask
