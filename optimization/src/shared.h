// The shared routines now live in the procedure kit.
#pragma once

#include "kit/shared.h"
