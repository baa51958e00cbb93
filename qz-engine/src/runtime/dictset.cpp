// Dict and Set storage: insertion-ordered pairs/items found by values_equal,
// with a hash index for large containers. Candidates of one hash are checked
// in insertion order, so the first equal key wins exactly as a linear scan.
#include <algorithm>
#include <unordered_map>

#include "runtime/compare.h"
#include "runtime/value.h"

namespace qz::rt {

namespace {
constexpr size_t kIndexThreshold = 16;

// hash -> positions in insertion order
using PosIndex = std::unordered_map<uint64_t, std::vector<uint32_t>>;

template <class GetKey>
void build_index(PosIndex& idx, size_t n, GetKey key) {
    idx.clear();
    idx.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) idx[value_hash(key(i))].push_back(static_cast<uint32_t>(i));
}
}  // namespace

struct DictObj::Index {
    PosIndex map;
};
struct SetObj::Index {
    PosIndex map;
};

DictObj::~DictObj() { delete index; }
SetObj::~SetObj() { delete index; }

void DictObj::invalidate_index() {
    delete index;
    index = nullptr;
}
void SetObj::invalidate_index() {
    delete index;
    index = nullptr;
}

ptrdiff_t DictObj::find(const Value& key) const {
    if (items.size() < kIndexThreshold) {
        for (size_t i = 0; i < items.size(); ++i)
            if (values_equal(items[i].first, key)) return static_cast<ptrdiff_t>(i);
        return -1;
    }
    auto* self = const_cast<DictObj*>(this);
    if (!index) {
        self->index = new Index;
        build_index(self->index->map, items.size(), [&](size_t i) -> const Value& { return items[i].first; });
    }
    auto it = index->map.find(value_hash(key));
    if (it == index->map.end()) return -1;
    for (uint32_t pos : it->second)
        if (values_equal(items[pos].first, key)) return pos;
    return -1;
}

void DictObj::set(const Value& key, Value value) {
    ptrdiff_t i = find(key);
    if (i >= 0) {
        items[static_cast<size_t>(i)].second = std::move(value);
        return;
    }
    items.emplace_back(key, std::move(value));
    if (index) index->map[value_hash(key)].push_back(static_cast<uint32_t>(items.size() - 1));
}

void DictObj::erase_at(size_t i) {
    items.erase(items.begin() + static_cast<ptrdiff_t>(i));
    invalidate_index();
}

void DictObj::clear() {
    items.clear();
    invalidate_index();
}

ptrdiff_t SetObj::find(const Value& item) const {
    if (items.size() < kIndexThreshold) {
        for (size_t i = 0; i < items.size(); ++i)
            if (values_equal(items[i], item)) return static_cast<ptrdiff_t>(i);
        return -1;
    }
    auto* self = const_cast<SetObj*>(this);
    if (!index) {
        self->index = new Index;
        build_index(self->index->map, items.size(), [&](size_t i) -> const Value& { return items[i]; });
    }
    auto it = index->map.find(value_hash(item));
    if (it == index->map.end()) return -1;
    for (uint32_t pos : it->second)
        if (values_equal(items[pos], item)) return pos;
    return -1;
}

bool SetObj::add(const Value& item) {
    if (find(item) >= 0) return false;
    items.push_back(item);
    if (index) index->map[value_hash(item)].push_back(static_cast<uint32_t>(items.size() - 1));
    return true;
}

void SetObj::erase_at(size_t i) {
    items.erase(items.begin() + static_cast<ptrdiff_t>(i));
    invalidate_index();
}

void SetObj::clear() {
    items.clear();
    invalidate_index();
}

}  // namespace qz::rt
