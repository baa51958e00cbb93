// Dict and Set storage: insertion-ordered pairs/items found by values_equal,
// with a hash index for large containers.
//
// The index is an open-addressing table with linear probing that maps a
// key's hash to its position, with every item's hash kept beside it. Keys
// that are values_equal hash alike and so share a home slot; a later one is
// always placed further along the probe sequence than an earlier one (slots
// are only filled, and a rebuild re-inserts in position order), so the first
// match met while probing is the first equal key in insertion order, exactly
// as a linear scan finds it.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/compare.h"
#include "runtime/value.h"

namespace qz::rt {

namespace {
constexpr size_t kIndexThreshold = 16;

struct HashIndex {
    std::vector<uint64_t> hashes;  // per position
    std::vector<uint32_t> slots;   // position + 1, or 0 when empty
    size_t mask = 0;

    void place(uint64_t h, uint32_t pos) {
        size_t i = h & mask;
        while (slots[i] != 0) i = (i + 1) & mask;
        slots[i] = pos + 1;
    }
    void rebuild_slots() {
        size_t cap = 32;
        while (cap < hashes.size() * 2 + 2) cap *= 2;
        slots.assign(cap, 0);
        mask = cap - 1;
        for (size_t p = 0; p < hashes.size(); ++p) place(hashes[p], static_cast<uint32_t>(p));
    }
    // Appends the hash of a new last position.
    void append(uint64_t h) {
        hashes.push_back(h);
        if ((hashes.size() + 1) * 2 > slots.size())
            rebuild_slots();
        else
            place(h, static_cast<uint32_t>(hashes.size() - 1));
    }
    void erase(size_t pos) {
        hashes.erase(hashes.begin() + static_cast<ptrdiff_t>(pos));
        rebuild_slots();
    }
    template <class KeyAt>
    ptrdiff_t find(uint64_t h, const Value& key, KeyAt key_at) const {
        size_t i = h & mask;
        while (uint32_t s = slots[i]) {
            const uint32_t pos = s - 1;
            if (hashes[pos] == h && values_equal(key_at(pos), key)) return pos;
            i = (i + 1) & mask;
        }
        return -1;
    }
};

template <class KeyAt>
void build(HashIndex& idx, size_t n, KeyAt key_at) {
    idx.hashes.resize(n);
    for (size_t p = 0; p < n; ++p) idx.hashes[p] = value_hash(key_at(p));
    idx.rebuild_slots();
}

}  // namespace

struct DictObj::Index : HashIndex {};
struct SetObj::Index : HashIndex {};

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

namespace {

// Finds `key` among the n keys that key_at gives: a linear scan for small
// containers, else through the hash index (built afresh when missing or out of
// step with the items). Sets *hash to the key's hash when it was computed.
template <class Index, class KeyAt>
ptrdiff_t find_key(Index*& index, size_t n, const Value& key, KeyAt key_at, std::optional<uint64_t>* hash) {
    if (n < kIndexThreshold) {
        for (size_t i = 0; i < n; ++i)
            if (values_equal(key_at(i), key)) return static_cast<ptrdiff_t>(i);
        return -1;
    }
    if (!index || index->hashes.size() != n) {
        if (!index) index = new Index;
        build(*index, n, key_at);
    }
    const uint64_t h = value_hash(key);
    if (hash) *hash = h;
    return index->find(h, key, key_at);
}

// Records the hash of an item just appended at the end (n items now).
template <class Index>
void index_appended(Index*& index, size_t n, const Value& key, std::optional<uint64_t> hash) {
    if (!index) return;
    if (index->hashes.size() + 1 == n) {
        index->append(hash ? *hash : value_hash(key));
    } else {
        delete index;
        index = nullptr;
    }
}

}  // namespace

ptrdiff_t DictObj::find(const Value& key) const {
    auto key_at = [this](size_t i) -> const Value& { return items[i].first; };
    return find_key(const_cast<DictObj*>(this)->index, items.size(), key, key_at, nullptr);
}

void DictObj::set(const Value& key, Value value) {
    auto key_at = [this](size_t i) -> const Value& { return items[i].first; };
    std::optional<uint64_t> hash;
    ptrdiff_t i = find_key(index, items.size(), key, key_at, &hash);
    if (i >= 0) {
        items[static_cast<size_t>(i)].second = std::move(value);
        return;
    }
    items.emplace_back(key, std::move(value));
    index_appended(index, items.size(), key, hash);
}

void DictObj::erase_at(size_t i) {
    items.erase(items.begin() + static_cast<ptrdiff_t>(i));
    if (index) {
        if (index->hashes.size() == items.size() + 1)
            index->erase(i);
        else
            invalidate_index();
    }
}

void DictObj::clear() {
    items.clear();
    invalidate_index();
}

ptrdiff_t SetObj::find(const Value& item) const {
    auto key_at = [this](size_t i) -> const Value& { return items[i]; };
    return find_key(const_cast<SetObj*>(this)->index, items.size(), item, key_at, nullptr);
}

bool SetObj::add(const Value& item) {
    auto key_at = [this](size_t i) -> const Value& { return items[i]; };
    std::optional<uint64_t> hash;
    if (find_key(index, items.size(), item, key_at, &hash) >= 0) return false;
    items.push_back(item);
    index_appended(index, items.size(), item, hash);
    return true;
}

void SetObj::erase_at(size_t i) {
    items.erase(items.begin() + static_cast<ptrdiff_t>(i));
    if (index) {
        if (index->hashes.size() == items.size() + 1)
            index->erase(i);
        else
            invalidate_index();
    }
}

void SetObj::clear() {
    items.clear();
    invalidate_index();
}

}  // namespace qz::rt
