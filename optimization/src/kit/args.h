// The argument binder of a procedure body: checks the arity and hands the
// arguments to a function whose parameters name them, inside the guard.
//
//   PyResult eoq(std::span<const Value> args) {
//       return kit::bind<3>("eoq", args, [](const Value& D, const Value& S, const Value& H) { ... });
//   }
//
// A wrong number of arguments is the Type error "eoq() takes 3 arguments
// (2 given)"; a thrown runtime error becomes the body's result.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "kit/guard.h"

namespace qz::opt::kit {

template <size_t N, class F>
rt::PyResult bind(std::string_view name, std::span<const rt::Value> args, F&& fn) {
    if (args.size() != N)
        return rt::PyError::type(std::string(name) + "() takes " + std::to_string(N) + " arguments (" +
                                 std::to_string(args.size()) + " given)");
    return guarded([&]() -> rt::PyResult {
        return [&]<size_t... I>(std::index_sequence<I...>) -> rt::PyResult {
            return rt::PyResult(fn(args[I]...));
        }(std::make_index_sequence<N>{});
    });
}

}  // namespace qz::opt::kit
