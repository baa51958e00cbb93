// Points and vectors in the plane: a vector of two entries from the inputs or
// the answer, and the test that keeps vectors of one unit together.
#pragma once

#include <string>
#include <string_view>

#include "figures/context.h"

namespace qz::figures {

struct PlaneVector {
    std::string name;
    double x = 0;
    double y = 0;
    bool from_answer = false;
};

// The vector's unit (an answer value's unit, or its declared input's unit;
// empty when none) equals the given unit byte for byte.
bool same_unit(const FigureContext& context, const PlaneVector& vector, std::string_view unit);

}  // namespace qz::figures
