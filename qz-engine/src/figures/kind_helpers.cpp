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

std::string join_texts(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

}  // namespace qz::figures
