// Small readers of a document's "terms" shared by the formula readings.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "core/pack.h"
#include "json/json.h"

namespace qz::ask::terms {

// terms[key] as an array; empty when absent or of another type.
inline const json::Array& terms_list(const core::Pack& pack, std::string_view key) {
    static const json::Array empty;
    const json::Value* v = pack.terms.is_object() ? pack.terms.find(key) : nullptr;
    return v && v->is_array() ? v->items() : empty;
}

inline std::string text_or_empty(const json::Value* v) { return v && v->is_string() ? v->str() : std::string(); }

inline bool contains(const std::unordered_set<std::string>& set, const std::string& w) { return set.count(w) > 0; }

}  // namespace qz::ask::terms
