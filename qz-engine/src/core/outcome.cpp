/*
 * Checks at compile time that kOutcomeNames can be indexed by the enum's value and that names
 * match by case, and prints an outcome to a stream by its name.
 */
#include "core/outcome.h"

#include <ostream>

namespace qz::core {

namespace {
constexpr bool names_in_enum_order() {
    for (size_t i = 0; i < kOutcomeNames.size(); ++i)
        if (static_cast<size_t>(kOutcomeNames[i].first) != i) return false;
    return true;
}
static_assert(names_in_enum_order(), "kOutcomeNames lists every code in the enum's order");
static_assert(outcome_from_name("SOLVED") == Outcome::Solved && !outcome_from_name("solved"));
}  // namespace

std::ostream& operator<<(std::ostream& out, Outcome o) { return out << outcome_name(o); }

}  // namespace qz::core
