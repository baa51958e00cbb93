// Results of a pure function of a text, kept per thread. The reader asks the
// same things of the model's texts (meanings, symbols, keywords) and of the
// question's words for every candidate capability; keeping the results
// spares the work. Each call site has its own store (its `make` is a lambda
// of its own type). Long keys are not kept, and a store is emptied when it
// grows past its limit, so that questions cannot make it grow without end.
// kept_result returns a copy, kept_shared a shared handle (for large
// values such as sets of words): no caller holds a reference into a store
// that a later call may empty.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qz::ask {

struct KeptTextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

template <class Make>
std::shared_ptr<const std::invoke_result_t<Make>> kept_shared(std::string_view key, Make&& make) {
    using Value = std::invoke_result_t<Make>;
    constexpr size_t kLongestKept = 400;
    constexpr size_t kMostKept = 4096;
    if (key.size() > kLongestKept) return std::make_shared<const Value>(make());
    thread_local std::unordered_map<std::string, std::shared_ptr<const Value>, KeptTextHash, std::equal_to<>> kept;
    if (auto it = kept.find(key); it != kept.end()) return it->second;
    if (kept.size() >= kMostKept) kept.clear();
    return kept.emplace(std::string(key), std::make_shared<const Value>(make())).first->second;
}

// A short key for a result read from several texts: the first part as
// written and a hash of all of them, so that the key changes whenever a text
// it reads does, however long the texts are.
inline std::string texts_key(std::string_view first, const std::vector<std::string>& texts) {
    size_t h = std::hash<std::string_view>{}(first);
    for (const auto& t : texts) h = h * 1000003u ^ std::hash<std::string_view>{}(t);
    return std::string(first) + '\n' + std::to_string(h);
}

template <class Make>
std::invoke_result_t<Make> kept_result(std::string_view key, Make&& make) {
    return *kept_shared(key, std::forward<Make>(make));
}

}  // namespace qz::ask
