#include "runtime/mpf.h"

namespace qz::rt {

bool mpf_is_truthy(const Value& v) { return !mpfr_zero_p(v.obj_as<MpfObj>().v); }

}  // namespace qz::rt
