// The engine's one result type: a value or an error, and QZ_TRY to pass an
// error up.
//
// The runtime's errors (PyError) convert to a failed result implicitly, so a
// function can `return PyError::value(...)`; other error types (the message
// texts of the JSON and document readers) are made with `failure(...)`, so a
// text can never be taken for an error by accident where the value is text.
#pragma once

#include <concepts>
#include <type_traits>
#include <utility>
#include <variant>

namespace qz {

// Error types that a result may be built from implicitly.
template <class E>
inline constexpr bool implicit_error = false;

// An error on its way up (what QZ_TRY returns): converts to a failed result
// of any value type with that error type.
template <class E>
struct Failure {
    E error;
};
template <class E>
Failure(E) -> Failure<E>;

template <class T, class E>
class [[nodiscard]] Result {
public:
    using value_type = T;
    using error_type = E;

    Result(T v) : v_(std::in_place_index<0>, std::move(v)) {}
    Result(E e)
        requires(implicit_error<E> && !std::is_same_v<T, E>)
        : v_(std::in_place_index<1>, std::move(e)) {}
    template <class E2>
        requires std::constructible_from<E, E2&&>
    Result(Failure<E2> f) : v_(std::in_place_index<1>, E(std::move(f.error))) {}
    static Result failure(E e) { return Result(std::in_place_index<1>, std::move(e)); }

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() & { return std::get<0>(v_); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    const E& error() const& { return std::get<1>(v_); }
    E&& error() && { return std::get<1>(std::move(v_)); }
    T* operator->() { return &std::get<0>(v_); }
    const T* operator->() const { return &std::get<0>(v_); }
    T& operator*() & { return std::get<0>(v_); }
    const T& operator*() const& { return std::get<0>(v_); }
    T&& operator*() && { return std::get<0>(std::move(v_)); }

private:
    template <size_t I, class A>
    Result(std::in_place_index_t<I> tag, A&& a) : v_(tag, std::forward<A>(a)) {}
    std::variant<T, E> v_;
};

}  // namespace qz

// Propagates an error: QZ_TRY(auto x, expr);  QZ_TRY_STATUS(expr);
#define QZ_CAT2(a, b) a##b
#define QZ_CAT(a, b) QZ_CAT2(a, b)
#define QZ_TRY_IMPL(tmp, decl, expr)                                    \
    auto tmp = (expr);                                                  \
    if (!tmp.ok()) return ::qz::Failure{std::move(tmp).error()};        \
    decl = std::move(tmp).value()
#define QZ_TRY(decl, expr) QZ_TRY_IMPL(QZ_CAT(qz_try_, __LINE__), decl, expr)
#define QZ_TRY_STATUS(expr)                                                          \
    do {                                                                             \
        auto qz_try_status_ = (expr);                                                \
        if (!qz_try_status_.ok()) return ::qz::Failure{std::move(qz_try_status_).error()}; \
    } while (0)
