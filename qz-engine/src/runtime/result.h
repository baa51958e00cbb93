// The runtime's errors and results: PyError (Python's exception, as a value),
// Defect (a broken invariant), Result<T> and Status, and unwrap for the
// procedure code that throws instead of returning results.
//
// Code that only passes results along includes this header rather than
// runtime/value.h, which brings the whole value model and GMP with it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/result.h"

namespace qz::rt {

enum class ErrKind : uint8_t { Value, ZeroDivision, Overflow, Type, Key, Index, Unsupported, Other };

// The runtime's exception: a kind and, for Value, Type, Key, Unsupported and
// Other, a message.
struct PyError {
    ErrKind kind = ErrKind::Other;
    std::string message;

    static PyError value(std::string m) { return {ErrKind::Value, std::move(m)}; }
    static PyError zero_division() { return {ErrKind::ZeroDivision, {}}; }
    static PyError overflow() { return {ErrKind::Overflow, {}}; }
    static PyError type(std::string m) { return {ErrKind::Type, std::move(m)}; }
    static PyError key(std::string m) { return {ErrKind::Key, std::move(m)}; }
    static PyError index() { return {ErrKind::Index, {}}; }
    static PyError unsupported(std::string m) { return {ErrKind::Unsupported, std::move(m)}; }
    static PyError other(std::string m) { return {ErrKind::Other, std::move(m)}; }

    bool has_message() const {
        return kind != ErrKind::ZeroDivision && kind != ErrKind::Overflow && kind != ErrKind::Index;
    }
    // Kind name, then for kinds with a message the message quoted with
    // backslash escapes: Value("bad input"). Only for diagnostics.
    std::string debug_text() const;
    bool operator==(const PyError&) const = default;
};

// A defect: a broken invariant (such as a borrow conflict). Never a PyError;
// only the compute worker's outer guard catches it.
struct Defect : std::logic_error {
    using std::logic_error::logic_error;
};

}  // namespace qz::rt

template <>
inline constexpr bool qz::implicit_error<qz::rt::PyError> = true;

namespace qz::rt {

// Either a T or a PyError: the engine's one result type with the runtime's
// error. A PyError converts to a failed result implicitly.
template <class T>
using Result = qz::Result<T, PyError>;

struct Unit {
    bool operator==(const Unit&) const = default;
};
using Status = Result<Unit>;
inline Status ok_status() { return Status(Unit{}); }

// A throwing wrapper for procedure code: unwrap(result) returns the value or
// throws PyException, which the procedure boundary turns back into a PyError.
struct PyException {
    PyError error;
};
template <class T>
T unwrap(Result<T>&& r) {
    if (!r.ok()) throw PyException{std::move(r).error()};
    return std::move(r).value();
}
inline void unwrap(Status&& s) {
    if (!s.ok()) throw PyException{std::move(s).error()};
}

}  // namespace qz::rt
