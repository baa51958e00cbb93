// Shared readings of the figure kinds; see kind_helpers.h.
#include "figures/kind_helpers.h"

#include <variant>

#include "core/coerce.h"

namespace qz::figures {

std::optional<core::CoercedInput> coerced_value(const FigureInput* input, const core::InputValue& value) {
    if (!input || !input->declaration) return std::nullopt;
    core::CoerceResult r = core::coerce_input(*input->declaration, value);
    if (!r) return std::nullopt;
    return std::move(r).value();
}

}  // namespace qz::figures
