// Must not compile: two topic groups export the same key.
#include "dispatch.h"

namespace qz::opt {
inline constexpr DispatchRow kOne[] = {make_row("eoq", nullptr, nullptr)};
inline constexpr DispatchRow kTwo[] = {make_row("eoq", nullptr, nullptr)};
constexpr auto kRows = join_rows(kOne, kTwo);
static_assert(keys_distinct(kRows), "a capability key appears in two dispatch rows");
}  // namespace qz::opt
