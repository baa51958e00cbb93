// What a capability's inputs are: the class of value each takes, the words
// that name it, and the shapes of the lists it takes; and the words of the
// whole capability.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ask/tokens.h"
#include "core/pack.h"
#include "core/records.h"

namespace qz::ask {

// The class of an input by its type: a number ("", "integer", "number"), a
// list ("edges", "vector", "matrix"), a choice, a text, or any other
// ("boolean", ...).
enum class InputClass { scalar, list, choice, text, other };

InputClass classify(const core::InputSpec& input);

// The word set of an input: the content words of its meaning (without a
// parenthesised remark that says how it is made: "(customers in service
// plus waiting)", "(arrival rate x mean holding time)") and the normalised
// "_"-parts of its lower-cased symbol.
std::unordered_set<std::string> input_words(const core::InputSpec& input);

// The initials of the meaning's first words, up to "of", "per", "in", a
// comma or a remark, as shorthand writes them ("sd" of "standard deviation
// of daily demand", "sl" of "service level"); nothing for a single word or
// initials that spell a common word.
std::optional<std::string> meaning_initials(const core::InputSpec& input);

// Whether a written symbol names an input's symbol: the same letters, or a
// Greek letter or its name for a symbol that abbreviates it ("lambda" or
// "λ" for lam, "μ" for mu).
bool names_symbol(const Token& written, const std::string& symbol);

// Whether an input's meaning speaks of a percentage ("percent"): it takes
// a percentage as written, not as a fraction.
bool mentions_percent(const core::InputSpec& input);

// Whether an input takes a share of the value a percentage is said of:
// its meaning says "fraction of" (or "share of", "percent of") that value
// ("holding cost as a fraction of the unit price"), with one of `of_words`.
bool takes_share_of(const core::InputSpec& input, const std::vector<std::string>& of_words);

// Whether a list input takes a list as deeply nested as `value`: one level
// for a vector, two for edges and a matrix.
bool fits_depth(const core::InputSpec& input, const core::InputValue& value);

// The rows and columns a matrix input takes when its meaning fixes them
// ("2 x 2 payoff matrix").
std::optional<std::pair<size_t, size_t>> fixed_shape(const core::InputSpec& input);

// Every word of a capability: its name, topic, keywords and the meanings and
// symbols of its inputs and outputs, normalised.
std::unordered_set<std::string> capability_words(const core::Procedure& procedure);

}  // namespace qz::ask
