// Subscription, slicing, item assignment and deletion, len(), and the shared
// container helpers built on them (dict update, set building, subset test).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace qz::rt {

// x[key]: Str, List and Tuple by index (characters for a Str), Dict by key,
// Match by group.
PyResult py_getitem(const Value& container, const Value& key);
// x[key] = value on a List or Dict.
Status py_setitem(const Value& container, const Value& key, Value value);
// del x[key] on a List or Dict.
Status py_delitem(const Value& container, const Value& key);
// x[start:stop:step]; an absent bound is std::nullopt.
PyResult py_slice(const Value& seq, std::optional<int64_t> start, std::optional<int64_t> stop,
                  std::optional<int64_t> step);
// len(x) as an Int.
PyResult py_len(const Value& v);

// Assigns every (key, value) pair of `source` (a Dict, or a List/Tuple of
// two-element items) to the Dict `target`.
Status dict_update(const Value& target, const Value& source);
// set(iterable).
PyResult py_set(const Value& iterable);
// The items without the ones equal to an earlier item.
std::vector<Value> unique_values(std::vector<Value> items);
// True when every item of set(a) equals some item of set(b).
Result<bool> set_issubset(const Value& a, const Value& b);

// The index rule of subscription: the key as an index into n items, with a
// negative index counted from the end.
Result<size_t> normalize_index(const Value& key, size_t n);

// UTF-8 helpers: byte offset of every character start, plus the end.
std::vector<size_t> utf8_char_starts(std::string_view s);

}  // namespace qz::rt
