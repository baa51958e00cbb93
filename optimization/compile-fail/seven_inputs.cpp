// Must not compile: a capability record of seven inputs.
#include "dispatch.h"

namespace qz::opt {
inline constexpr assets::RecordInput kSeven[] = {{"a", true}, {"b", true}, {"c", true}, {"d", true},
                                                 {"e", true}, {"f", true}, {"g", true}};
inline constexpr assets::RecordInputs kRecords[] = {{"too_many", kSeven, 7}};
inline constexpr DispatchRow kRows[] = {
    row_of(kRecords, "too_many", nullptr, nullptr),
};
}  // namespace qz::opt
