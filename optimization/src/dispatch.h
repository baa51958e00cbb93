// The dispatch table: one row per capability key, compiled in.
#pragma once

#include <algorithm>
#include <array>
#include <iterator>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "procedure.h"
#include "record_inputs.h"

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

inline constexpr size_t kMaxInputs = 6;

struct DispatchRow {
    std::string_view key;
    std::array<DispatchArg, kMaxInputs> args{};
    uint8_t nargs = 0;
    FixedArg fixed = FixedArg::Nothing;
    Body body = nullptr;    // null while the capability's procedure is not built
    Check check = nullptr;  // the check its result wrapper runs
    std::span<const DispatchArg> inputs() const { return {args.data(), nargs}; }
};

// A row, built at compile time from the capability's record in `records`:
// the key, the record's inputs in its order (the record is the one place
// where they are declared), the defaults of its optional inputs, the body,
// the check, and the fixed argument given after the inputs. A record of more
// than kMaxInputs inputs, a key without a record, an optional input without a
// default or a default for an input the record does not make optional does
// not compile.
consteval DispatchRow row_of(std::span<const assets::RecordInputs> records, std::string_view key, Body body,
                             Check check, std::initializer_list<DispatchArg> defaults = {},
                             FixedArg fixed = FixedArg::Nothing) {
    // (Indices, not pointers: a pointer compared with null is not a constant
    // expression under the undefined-behaviour sanitizer.)
    size_t found = records.size();
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].key == key) found = i;
    if (found == records.size()) throw "a dispatch row has no capability record";
    const assets::RecordInputs& record = records[found];
    if (record.count > kMaxInputs) throw "a dispatch row takes at most six inputs";
    DispatchRow row{key, {}, static_cast<uint8_t>(record.count), fixed, body, check};
    size_t used = 0;
    for (size_t i = 0; i < record.count; ++i) {
        const assets::RecordInput& in = record.inputs[i];
        DispatchArg arg{in.symbol};
        bool given = false;
        for (const DispatchArg& d : defaults) {
            if (d.symbol != in.symbol) continue;
            if (in.required || d.dflt == ArgDefault::Required)
                throw "a dispatch row gives a default for an input its record does not make optional";
            arg = d;
            given = true;
        }
        if (given) {
            ++used;
        } else if (!in.required) {
            throw "an optional input has no default in its dispatch row";
        }
        row.args[i] = arg;
    }
    if (used != defaults.size()) throw "a dispatch row gives a default for an input its record does not have";
    return row;
}

// A row of the built-in model, from its assembled records.
consteval DispatchRow make_row(std::string_view key, Body body, Check check,
                               std::initializer_list<DispatchArg> defaults = {},
                               FixedArg fixed = FixedArg::Nothing) {
    return row_of(assets::kRecordInputs, key, body, check, defaults, fixed);
}

// All rows of the topic groups, sorted by key (compile time).
template <size_t... N>
consteval auto join_rows(const DispatchRow (&... groups)[N]) {
    std::array<DispatchRow, (N + ...)> all{};
    size_t at = 0;
    ((std::copy(std::begin(groups), std::end(groups), all.begin() + static_cast<ptrdiff_t>(at)), at += N), ...);
    std::sort(all.begin(), all.end(), [](const DispatchRow& a, const DispatchRow& b) { return a.key < b.key; });
    return all;
}

// True when no key of the sorted rows appears twice.
template <size_t N>
consteval bool keys_distinct(const std::array<DispatchRow, N>& rows) {
    for (size_t i = 1; i < N; ++i)
        if (rows[i - 1].key == rows[i].key) return false;
    return true;
}

inline constexpr size_t kCapabilityCount = 72;

// Every row, in key order.
std::span<const DispatchRow> dispatch_table();

// The row of a key (exact bytes), or null.
const DispatchRow* find_dispatch_row(std::string_view key);

// The default Value of an optional argument.
rt::Value default_value(const DispatchArg& arg);

}  // namespace qz::opt
