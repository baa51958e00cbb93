// The header's formula box and condition rows.
#pragma once

#include <cstddef>

#include "shell/theme.h"
#include "data/descriptor.h"

namespace qz::desktop {

// The capability's formula inside the header's inset frame.
void header_equation(const CapData& cap, const Palette& p);
// Condition i as a bullet row: typeset from its markup when the markup is
// there and valid, else as its text.
void header_condition(const CapData& cap, size_t i, const Palette& p);

}  // namespace qz::desktop
