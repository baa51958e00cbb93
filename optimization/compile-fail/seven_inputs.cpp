// Must not compile: a dispatch row of seven inputs.
#include "dispatch.h"

namespace qz::opt {
inline constexpr DispatchRow kRows[] = {
    make_row("too_many", {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}, {"g"}}, nullptr, nullptr),
};
}  // namespace qz::opt
