// Heap queue functions; see heapq.h. The sifts follow the classic heapq
// algorithms exactly (same comparisons in the same order), so ties and
// comparison failures behave as there.
#include "runtime/heapq.h"

#include <string>

#include "runtime/compare.h"

namespace qz::rt {

namespace {

Result<bool> less(const Value& a, const Value& b) {
    QZ_TRY(Value r, py_lt(a, b));
    return is_truthy(r);
}

// Moves the item at pos toward the root, no higher than start.
Status sift_down(std::vector<Value>& h, size_t start, size_t pos) {
    Value item = std::move(h[pos]);
    while (pos > start) {
        const size_t parent = (pos - 1) / 2;
        auto lt = less(item, h[parent]);
        if (!lt.ok()) {
            h[pos] = std::move(item);
            return std::move(lt).error();
        }
        if (!lt.value()) break;
        h[pos] = std::move(h[parent]);
        pos = parent;
    }
    h[pos] = std::move(item);
    return ok_status();
}

// Moves the item at pos down to a leaf along the smaller children, then
// back up to its place.
Status sift_up(std::vector<Value>& h, size_t pos) {
    const size_t n = h.size();
    const size_t start = pos;
    Value item = std::move(h[pos]);
    size_t child = 2 * pos + 1;
    while (child < n) {
        const size_t right = child + 1;
        if (right < n) {
            auto lt = less(h[child], h[right]);
            if (!lt.ok()) {
                h[pos] = std::move(item);
                return std::move(lt).error();
            }
            if (!lt.value()) child = right;
        }
        h[pos] = std::move(h[child]);
        pos = child;
        child = 2 * pos + 1;
    }
    h[pos] = std::move(item);
    return sift_down(h, start, pos);
}

PyError not_a_list() { return PyError::type("heap argument must be a list"); }

}  // namespace

PyResult heap_push(const Value& heap, const Value& item) {
    if (!heap.is(Kind::List)) return not_a_list();
    ListObj& l = heap.as_list();
    WriteBorrow wb(l.borrow);
    l.items.push_back(item);
    QZ_TRY_STATUS(sift_down(l.items, 0, l.items.size() - 1));
    return Value::none();
}

PyResult heap_pop(const Value& heap) {
    if (!heap.is(Kind::List)) return not_a_list();
    ListObj& l = heap.as_list();
    WriteBorrow wb(l.borrow);
    auto& h = l.items;
    if (h.empty()) return PyError::other("IndexError: index out of range");
    Value last = std::move(h.back());
    h.pop_back();
    if (h.empty()) return last;
    Value result = std::move(h[0]);
    h[0] = std::move(last);
    auto st = sift_up(h, 0);
    if (!st.ok()) return std::move(st).error();
    return result;
}

PyResult heap_ify(const Value& heap) {
    if (!heap.is(Kind::List)) return not_a_list();
    ListObj& l = heap.as_list();
    WriteBorrow wb(l.borrow);
    auto& h = l.items;
    for (size_t k = h.size() / 2; k-- > 0;) QZ_TRY_STATUS(sift_up(h, k));
    return Value::none();
}

PyResult call_heapq(std::string_view name, std::span<const Value> args) {
    if (args.empty() || !args[0].is(Kind::List)) return not_a_list();
    if (name == "heappush" && args.size() == 2) return heap_push(args[0], args[1]);
    if (name == "heappop" && args.size() == 1) return heap_pop(args[0]);
    if (name == "heapify" && args.size() == 1) return heap_ify(args[0]);
    return PyError::unsupported("heapq." + std::string(name));
}

}  // namespace qz::rt
