// Arbitrary-precision binary floats (the runtime's mpf kind), over MPFR.
#pragma once

#include <mpfr.h>

#include "runtime/value.h"

namespace qz::rt {

struct MpfObj final : Object {
    mpfr_t v;
    explicit MpfObj(mpfr_prec_t prec) { mpfr_init2(v, prec); }
    ~MpfObj() override { mpfr_clear(v); }
};

// Truth value of an Mpf: false only for zero (NaN and infinities are true).
bool mpf_is_truthy(const Value& v);

}  // namespace qz::rt
