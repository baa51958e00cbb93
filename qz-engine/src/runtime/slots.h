// Operator slots: how the runtime reaches kinds whose payloads live in a layer
// above it.
//
// Expr and Poly values carry payloads that only the symbolic layer knows. The
// runtime never looks inside them: every operator, comparison, conversion and
// method call on such a value goes through the table of function pointers
// that the payload's layer fills for its kind, much as a type object's slots
// do in an interpreter. The runtime decides *when* a slot is called (the
// order of the rules in binary_op, values_equal, py_int and the others stays
// the runtime's); the slot decides *what* the operation does.
//
// Filling: a layer calls register_slots(kind, table) once, before it makes the
// first value of that kind. The symbolic layer does it from the functions that
// wrap its payloads into Values, so no Expr or Poly value can exist with its
// slots unfilled; the table is never written again, so reading it needs no
// lock. A slot left null (and every slot of a kind nobody registered) falls
// back to the default below, which treats the value as an opaque object.
//
// Only kinds with has_slots(kind) true use the table: Expr and Poly.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/rational.h"
#include "runtime/value.h"

namespace qz::rt {

struct KindSlots {
    // a op b where a or b is of this kind; op is the operator's text ("+",
    // "-", "*", "/", "//", "%", "**"). The runtime asks the left operand's
    // kind when it has slots, else the right one's, so a slot also sees mixed
    // operands (Expr + Int, Poly * Expr). Default: Type "unsupported operand
    // for <op>".
    PyResult (*binary)(const Value& a, const Value& b, std::string_view op) = nullptr;
    // -v. Default: Type "unsupported operand for unary -".
    PyResult (*negative)(const Value& v) = nullptr;
    // bool(v). Default: true.
    bool (*truthy)(const Value& v) = nullptr;
    // Appends the text of v (its repr; str is the same for these kinds).
    // Default: <Kind>.
    void (*text)(const Value& v, std::string& out) = nullptr;
    // a == b where a or b is of this kind and the runtime's own rules did not
    // decide (see values_equal for the order). Default: false.
    bool (*equal)(const Value& a, const Value& b) = nullptr;
    // A hash that agrees with `equal` and with the hashes of the runtime's
    // numbers (hash_double of the value) for values equal to a number.
    // Default: kMutableHash, the hash of values not hashed by content.
    uint64_t (*hash)(const Value& v) = nullptr;
    // float(v), and the double every numeric operation on v starts from.
    // Default: Type "a number is required".
    Result<double> (*to_float)(const Value& v) = nullptr;
    // The exact value of v when it is a plain rational number (int() then
    // truncates it exactly); none otherwise. Default: none.
    std::optional<Rational> (*exact)(const Value& v) = nullptr;
    // recv.name(*args). Default: Unsupported "method .<name>".
    PyResult (*call_method)(const Value& recv, std::string_view name, std::span<const Value> args) = nullptr;
};

// Whether values of kind k are reached through slots (Expr and Poly).
constexpr bool has_slots(Kind k) { return k == Kind::Expr || k == Kind::Poly; }

// Fills the slots of kind k (has_slots(k)); null entries take the defaults.
// Called once per kind, before the first value of the kind is made.
void register_slots(Kind k, const KindSlots& slots);

// The slots of kind k, every entry non-null. k must satisfy has_slots(k).
const KindSlots& slots_of(Kind k);

}  // namespace qz::rt
