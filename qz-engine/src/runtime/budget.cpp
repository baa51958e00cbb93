/*
 * Records on the calling thread that its work budget ran out and builds the matching error.
 */
#include "runtime/budget.h"

namespace qz::rt {

Status work_limit_error() {
    tl_work_budget.exhausted = true;
    return PyError::unsupported("work limit");
}

}  // namespace qz::rt
