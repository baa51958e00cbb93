// PLACEHOLDER: a minimal equality until the full rules land.
#include "runtime/compare.h"

namespace qz::rt {

bool values_equal(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Kind::None: return true;
        case Kind::Int: return a.as_int() == b.as_int();
        case Kind::Str: return a.as_str() == b.as_str();
        default: return a.object() == b.object();
    }
}

uint64_t value_hash(const Value& v) {
    if (v.is(Kind::Int)) return static_cast<uint64_t>(v.as_int());
    return 0;
}

}  // namespace qz::rt
