// Small readings that several figure kinds share: a request entry's value
// coerced by its declared input.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/coerced.h"
#include "core/records.h"
#include "figures/context.h"

namespace qz::figures {

// The value read by the input's declaration; absent without a declaration or
// when the declaration refuses the value.
std::optional<core::CoercedInput> coerced_value(const FigureInput* input, const core::InputValue& value);

}  // namespace qz::figures
