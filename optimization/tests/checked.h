// Runs a check (or any routine that throws runtime errors) as the result
// wrapper does: an error it throws comes back as its PyResult, so a test can
// look at the error a check gives.
#pragma once

#include "kit/guard.h"
#include "runtime/value.h"

namespace qz::opt {

template <class F, class... A>
rt::PyResult checked(F&& check, const A&... args) {
    return kit::guarded([&]() -> rt::PyResult { return check(args...); });
}

}  // namespace qz::opt
