// The dispatch table: one row per capability key, compiled in.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "procedure.h"

namespace qz::opt {

// How an argument is filled when the request left its input out.
enum class ArgDefault : uint8_t {
    Required,  // no default: an absent input gives no answer
    None,      // None
    False,     // the Bool false
    ZeroFloat, // the Float 0.0
    OneInt,    // the Int 1
    Text,      // the Str in DispatchArg::text
};

struct DispatchArg {
    std::string_view symbol;
    ArgDefault dflt = ArgDefault::Required;
    std::string_view text = {};  // the default text of ArgDefault::Text
};

// Fixed arguments given to a body after the declared inputs.
enum class FixedArg : uint8_t { Nothing, False, True };

struct DispatchRow {
    std::string_view key;
    std::array<DispatchArg, 6> args;
    uint8_t nargs;
    FixedArg fixed;
    Body body;    // null while the capability's procedure is not built
    Check check;  // the check its result wrapper runs
    std::string_view wrapper;  // name of the row's result wrapper
    std::span<const DispatchArg> inputs() const { return {args.data(), nargs}; }
};

// Every row, in key order.
std::span<const DispatchRow> dispatch_table();

// The row of a key (exact bytes), or null.
const DispatchRow* find_dispatch_row(std::string_view key);

// The default Value of an optional argument.
rt::Value default_value(const DispatchArg& arg);

}  // namespace qz::opt
