// The figure builder: makes the figures of one computed answer. It takes the
// answer the compute step already holds (or solves the request once), reads
// its values, finds by probing which inputs move it, and asks every kind of
// figure in a fixed order for its content, all under one sweep budget.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/pack.h"
#include "core/records.h"
#include "figures/budget.h"
#include "figures/svg.h"

namespace qz::figures {

// The answer of the compute step for exactly this key, request and target,
// with the work steps its solve used.
using CachedAnswer = std::pair<core::SolveResult, uint64_t>;

// " Your inputs: {name} = {value}, ...." naming the first 8 request inputs;
// empty for a request without inputs.
std::string figure_caption_suffix(const core::NamedInputs& request);

// The figures of the answer to (key, request, target): at most 4, possibly
// none. `ms` is the time of one solve (only when positive and finite),
// `budget` the highest number of solves the build may start. Never fails.
// `seams` replaces the engine's solve, the work counter and the clock in tests.
std::vector<Figure> build_figures(const core::Pack& pack, std::string_view key, const core::NamedInputs& request,
                                  std::optional<double> ms, const std::optional<std::string>& target,
                                  std::optional<uint64_t> budget, const std::optional<CachedAnswer>& cached,
                                  BudgetSeams seams = {});

}  // namespace qz::figures
