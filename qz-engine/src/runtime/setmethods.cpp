/*
 * Runs a set's methods by name. Each call copies the items under a short read borrow and computes
 * on that copy, so no borrow is held while values are compared or arguments iterated. The helpers
 * work on plain vectors and find members by scanning with values_equal, which keeps results in
 * insertion order but costs time proportional to the product of the sizes. Results go into a new
 * set or replace the receiver's items under a write borrow. Code that changes the items directly
 * must also invalidate the set's index.
 */
#include "runtime/setmethods.h"

#include <string>
#include <vector>

#include "runtime/compare.h"
#include "runtime/subscript.h"
#include "runtime/text.h"

namespace qz::rt {

namespace {

bool contained(const std::vector<Value>& items, const Value& x) {
    for (const Value& v : items)
        if (values_equal(v, x)) return true;
    return false;
}

// Returns the index of the first equal item, or -1 when there is none.
ptrdiff_t position(const std::vector<Value>& items, const Value& x) {
    for (size_t i = 0; i < items.size(); ++i)
        if (values_equal(items[i], x)) return static_cast<ptrdiff_t>(i);
    return -1;
}

PyError missing(std::string_view name) { return PyError::type(std::string(name) + "() missing an argument"); }

// Replaces the storage; the items are distinct.
void store(SetObj& set, std::vector<Value> items) {
    // The write borrow covers both steps, so the new items are not open to others while the index
    // still describes the old ones.
    WriteBorrow w(set.borrow);
    set.items = std::move(items);
    set.invalidate_index();
}

std::vector<Value> set_union(std::vector<Value> result, const std::vector<std::vector<Value>>& others) {
    // Tests against the growing result, so repeats within one argument are added once: 1, 2 joined
    // with 2, 3, 3 gives 1, 2, 3.
    for (const auto& arg : others)
        for (const Value& x : arg)
            if (!contained(result, x)) result.push_back(x);
    return result;
}

std::vector<Value> set_intersection(const std::vector<Value>& snap, const std::vector<std::vector<Value>>& others) {
    std::vector<Value> result;
    for (const Value& x : snap) {
        // With no arguments this stays true for each item, and the result is a plain copy.
        bool all = true;
        for (const auto& arg : others)
            if (!contained(arg, x)) {
                all = false;
                break;
            }
        if (all) result.push_back(x);
    }
    return result;
}

std::vector<Value> set_difference(const std::vector<Value>& snap, const std::vector<std::vector<Value>>& others) {
    std::vector<Value> result;
    for (const Value& x : snap) {
        bool any = false;
        for (const auto& arg : others)
            if (contained(arg, x)) {
                any = true;
                break;
            }
        if (!any) result.push_back(x);
    }
    return result;
}

// Does not remove duplicates; the caller must pass distinct items.
Value make_set(std::vector<Value> items) {
    auto* s = new SetObj();
    s->items = std::move(items);
    return Value::from_object(Kind::Set, s);
}

}  // namespace

PyResult call_set_method(const Value& recv, std::string_view name, std::span<const Value> args) {
    SetObj& set = recv.as_set();
    std::vector<Value> snap;
    {
        ReadBorrow r(set.borrow);
        snap = set.items;
    }

    if (name == "add" || name == "remove" || name == "discard") {
        if (args.empty()) return missing(name);
        const Value& x = args[0];
        if (name == "add") {
            // When an equal item is already there, the set keeps it and x is not stored.
            if (!contained(snap, x)) {
                WriteBorrow w(set.borrow);
                set.items.push_back(x);
                set.invalidate_index();
            }
            return Value::none();
        }
        // The position comes from the copy but is used on the live items, so nothing in between
        // may change the set.
        ptrdiff_t pos = position(snap, x);
        if (pos < 0) {
            if (name == "discard") return Value::none();
            return PyError::key(display_value(x));
        }
        WriteBorrow w(set.borrow);
        set.erase_at(static_cast<size_t>(pos));
        return Value::none();
    }

    // Every other method iterates all its arguments first.
    std::vector<std::vector<Value>> others;
    others.reserve(args.size());
    // An argument that cannot be iterated fails here, before the set is changed. This holds even
    // for pop, clear and copy, which do not use the arguments.
    for (const Value& a : args) {
        QZ_TRY(std::vector<Value> items, iterate_value(a));
        others.push_back(std::move(items));
    }

    auto first_arg = [&]() -> const std::vector<Value>* { return others.empty() ? nullptr : &others[0]; };

    if (name == "pop") {
        if (snap.empty()) return PyError::key("'pop from an empty set'");
        WriteBorrow w(set.borrow);
        // Copied out before the erase, which removes the slot it refers to.
        Value out = set.items.front();
        set.erase_at(0);
        return out;
    }
    if (name == "clear") {
        WriteBorrow w(set.borrow);
        set.clear();
        return Value::none();
    }
    if (name == "copy") return make_set(std::move(snap));
    if (name == "union") return make_set(set_union(std::move(snap), others));
    if (name == "update") {
        store(set, set_union(std::move(snap), others));
        return Value::none();
    }
    if (name == "intersection") return make_set(set_intersection(snap, others));
    if (name == "intersection_update") {
        store(set, set_intersection(snap, others));
        return Value::none();
    }
    if (name == "difference") return make_set(set_difference(snap, others));
    if (name == "difference_update") {
        store(set, set_difference(snap, others));
        return Value::none();
    }
    if (name == "symmetric_difference") {
        const auto* arg = first_arg();
        if (!arg) return missing(name);
        // Repeats must go first, or a value found only in the argument would be added once per
        // occurrence. For 1, 2 against 2, 3, 3 the result is 1, 3.
        std::vector<Value> b = unique_values(*arg);
        std::vector<Value> result;
        for (const Value& x : snap)
            if (!contained(b, x)) result.push_back(x);
        for (const Value& x : b)
            if (!contained(snap, x)) result.push_back(x);
        return make_set(std::move(result));
    }
    if (name == "issubset" || name == "issuperset" || name == "isdisjoint") {
        // Only the first argument counts, and its repeats do no harm because these tests ask about
        // membership alone. An empty argument makes issuperset and isdisjoint true.
        const auto* arg = first_arg();
        if (!arg) return missing(name);
        if (name == "issubset") {
            for (const Value& x : snap)
                if (!contained(*arg, x)) return Value::boolean(false);
            return Value::boolean(true);
        }
        if (name == "issuperset") {
            for (const Value& x : *arg)
                if (!contained(snap, x)) return Value::boolean(false);
            return Value::boolean(true);
        }
        for (const Value& x : snap)
            if (contained(*arg, x)) return Value::boolean(false);
        return Value::boolean(true);
    }
    // An unknown name gets here only after its arguments were iterated, so an iteration error is
    // reported first.
    return PyError::unsupported("method set." + std::string(name));
}

}  // namespace qz::rt
