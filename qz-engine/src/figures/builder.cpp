#include "figures/builder.h"

namespace qz::figures {

std::vector<Figure> build_figures(const core::Pack&, std::string_view, const core::NamedInputs&, std::optional<double>,
                                  const std::optional<std::string>&, std::optional<uint64_t>,
                                  const std::optional<CachedAnswer>&, BudgetSeams) {
    return {};
}

}  // namespace qz::figures
