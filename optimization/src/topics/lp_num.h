// The numbers of the linear-programming checks: the kit's Num with the
// runtime's mixed-kind rules and a work step per charged operation.
#pragma once

#include "kit/num.h"
#include "topics/lp_core.h"

namespace qz::opt::lp {

using kit::max2;
using kit::min2;
using kit::Num;
using kit::py_sum;

}  // namespace qz::opt::lp
