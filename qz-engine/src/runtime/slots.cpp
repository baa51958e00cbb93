/*
 * Keeps one table of function pointers per kind and hands out its entries by kind. Registered
 * pointers first pass through a filler that puts a default in place of each null, and the table
 * starts out holding defaults alone, so callers can invoke a member of an entry without testing it
 * for null.
 */
#include "runtime/slots.h"

#include <array>
#include <cassert>

#include "runtime/compare.h"

namespace qz::rt {

namespace {

PyResult default_binary(const Value&, const Value&, std::string_view op) {
    return PyError::type("unsupported operand for " + std::string(op));
}
PyResult default_negative(const Value&) { return PyError::type("unsupported operand for unary -"); }
bool default_truthy(const Value&) { return true; }
void default_text(const Value& v, std::string& out) {
    out += '<';
    out += kind_name(v.kind());
    out += '>';
}
bool default_equal(const Value&, const Value&) { return false; }
uint64_t default_hash(const Value&) { return kMutableHash; }
Result<double> default_to_float(const Value&) { return PyError::type("a number is required"); }
std::optional<Rational> default_exact(const Value&) { return std::nullopt; }
PyResult default_call_method(const Value&, std::string_view name, std::span<const Value>) {
    return PyError::unsupported("method ." + std::string(name));
}

KindSlots with_defaults(KindSlots s) {
    if (!s.binary) s.binary = default_binary;
    if (!s.negative) s.negative = default_negative;
    if (!s.truthy) s.truthy = default_truthy;
    if (!s.text) s.text = default_text;
    if (!s.equal) s.equal = default_equal;
    if (!s.hash) s.hash = default_hash;
    if (!s.to_float) s.to_float = default_to_float;
    if (!s.exact) s.exact = default_exact;
    if (!s.call_method) s.call_method = default_call_method;
    return s;
}

// Sized from the numeric value of Mpf: a kind with a larger value would index past the end of the
// array.
constexpr size_t kKinds = static_cast<size_t>(Kind::Mpf) + 1;

// Built on the first call, so registration during static initialisation elsewhere also finds a
// filled table.
std::array<KindSlots, kKinds>& table() {
    static std::array<KindSlots, kKinds> t = [] {
        std::array<KindSlots, kKinds> init;
        for (KindSlots& s : init) s = with_defaults(KindSlots{});
        return init;
    }();
    return t;
}

}  // namespace

void register_slots(Kind k, const KindSlots& slots) {
    assert(has_slots(k));
    // Replaces the whole entry: a second call for the same kind drops the first call's pointers,
    // even where the new ones are null.
    table()[static_cast<size_t>(k)] = with_defaults(slots);
}

const KindSlots& slots_of(Kind k) {
    assert(has_slots(k));
    return table()[static_cast<size_t>(k)];
}

}  // namespace qz::rt
