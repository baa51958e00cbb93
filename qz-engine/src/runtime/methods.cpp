/*
 * Runs a method call on a runtime value. call_method switches on the receiver's kind and passes
 * the call to a number, list, dict or index/count helper here, or to the entry point of another
 * module. The helpers compare the name text in turn and end in no_method, which reports the name
 * as unsupported. Required arguments come in through method_arg, and failures leave early through
 * the QZ_TRY macros. List and dict receivers are changed in place under a borrow, so the helpers
 * mostly gather and convert their inputs first and take the exclusive borrow only around the
 * change.
 */
#include "text/utf8.h"
#include "runtime/methods.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/re.h"
#include "runtime/setmethods.h"
#include "runtime/slots.h"
#include "runtime/strmethods.h"
#include "runtime/subscript.h"
#include "runtime/text.h"

namespace qz::rt {

namespace {

PyError no_method(std::string_view name) { return PyError::unsupported("method ." + std::string(name)); }

// Linear scan that gives the index of the first item equal to x, or -1 when there is none or the
// vector is empty. Callers test the sign, so the result must stay signed.
ptrdiff_t position(const std::vector<Value>& items, const Value& x) {
    for (size_t i = 0; i < items.size(); ++i)
        if (values_equal(items[i], x)) return static_cast<ptrdiff_t>(i);
    return -1;
}

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

PyResult number_method(const Value& recv, std::string_view name) {
    Kind k = recv.kind();
    if (name == "conjugate") {
        // A Bool answers as an Int, so conjugating True gives 1. The remaining real kinds are
        // their own conjugate and are cloned.
        if (k == Kind::Bool) return Value::integer(recv.as_bool() ? 1 : 0);
        if (k == Kind::Complex) return Value::complex(recv.re(), -recv.im());
        return clone_value(recv);
    }
    if (name == "is_integer") {
        switch (k) {
            case Kind::Bool:
            case Kind::Int:
            case Kind::BigInt: return Value::boolean(true);
            case Kind::Float: {
                double d = recv.as_float();
                // The finiteness test is needed because trunc(inf) equals inf, which would
                // otherwise pass for a whole number.
                return Value::boolean(std::isfinite(d) && d == std::trunc(d));
            }
            // Only the denominator is read, so the answer relies on fractions being held in lowest
            // terms: 4/2 has to be stored as 2/1 to count as whole.
            case Kind::Fraction: return Value::boolean(recv.as_fraction().get_den() == 1);
            default: return no_method(name);
        }
    }
    if (name == "bit_length") {
        switch (k) {
            case Kind::Bool: return Value::integer(recv.as_bool() ? 1 : 0);
            case Kind::Int: {
                int64_t v = recv.as_int();
                // The negation is done in unsigned arithmetic because the smallest int64 has no
                // positive counterpart. It comes out as 2^63, giving 64 bits. For -5 the magnitude
                // is 5, binary 101, giving 3.
                uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
                int bits = 0;
                while (mag) {
                    ++bits;
                    mag >>= 1;
                }
                return Value::integer(bits);
            }
            case Kind::BigInt: {
                const mpz_class& z = recv.as_bigint();
                // mpz_sizeinbase reports 1 for zero, while the bit length of zero is 0. For other
                // values it ignores the sign and is exact in base 2.
                if (sgn(z) == 0) return Value::integer(0);
                return Value::integer(static_cast<int64_t>(mpz_sizeinbase(z.get_mpz_t(), 2)));
            }
            default: return no_method(name);
        }
    }
    return no_method(name);
}

// ---------------------------------------------------------------------------
// Lists and tuples
// ---------------------------------------------------------------------------

PyResult index_or_count(const Value& recv, std::string_view name, std::span<const Value> args) {
    // The argument is fetched before the receiver is expanded, so a missing one fails without
    // copying the items. iterate_value gives a separate vector, and the comparisons below run on
    // that for lists and tuples alike.
    QZ_TRY(Value x, method_arg(args, 0, name));
    QZ_TRY(std::vector<Value> items, iterate_value(recv));
    if (name == "count") {
        int64_t n = 0;
        for (const Value& v : items) n += values_equal(v, x);
        return Value::integer(n);
    }
    ptrdiff_t pos = position(items, x);
    if (pos < 0) return PyError::value(display_value(x) + " is not in list");
    return Value::integer(pos);
}

PyResult list_method(const Value& recv, std::string_view name, std::span<const Value> args) {
    ListObj& list = recv.as_list();
    // The copy is complete when the read borrow ends at the return, so callers can compare or hand
    // on the items with no borrow held.
    auto snapshot = [&list] {
        ReadBorrow r(list.borrow);
        return list.items;
    };
    auto length = [&list] {
        ReadBorrow r(list.borrow);
        return list.items.size();
    };
    if (name == "append" || name == "appendleft") {
        // Fetching the argument can fail, and it is done before the exclusive borrow starts, so an
        // error leaves the list untouched.
        QZ_TRY(Value x, method_arg(args, 0, name));
        WriteBorrow w(list.borrow);
        if (name == "append") list.items.push_back(std::move(x));
        else list.items.insert(list.items.begin(), std::move(x));
        return Value::none();
    }
    if (name == "extend") {
        QZ_TRY(Value it, method_arg(args, 0, name));
        // The new items are collected in full before the write borrow. This lets a list extend
        // itself: [1, 2] reads its two items first and ends as [1, 2, 1, 2].
        QZ_TRY(std::vector<Value> items, iterate_value(it));
        WriteBorrow w(list.borrow);
        for (Value& v : items) list.items.push_back(std::move(v));
        return Value::none();
    }
    if (name == "insert") {
        QZ_TRY(Value iv, method_arg(args, 0, name));
        QZ_TRY(int64_t i, to_i64(iv));
        QZ_TRY(Value x, method_arg(args, 1, name));
        WriteBorrow w(list.borrow);
        int64_t n = static_cast<int64_t>(list.items.size());
        // An out-of-range index is clamped and gives no error. With n = 3, -1 becomes 2, -5
        // becomes -2 and then 0, and 9 becomes 3, which appends.
        if (i < 0) {
            i += n;
            if (i < 0) i = 0;
        }
        if (i > n) i = n;
        list.items.insert(list.items.begin() + i, std::move(x));
        return Value::none();
    }
    if (name == "pop") {
        size_t n = length();
        if (n == 0) return PyError::index();
        // Without an argument the last item goes. An empty list has already failed above, so n - 1
        // cannot wrap around.
        size_t pos = n - 1;
        if (!args.empty()) {
            QZ_TRY(int64_t i, to_i64(args[0]));
            // Unlike insert, pop rejects an index outside the list. With n = 3, -1 becomes 2,
            // while -4 becomes -1 and gives the index error.
            if (i < 0) i += static_cast<int64_t>(n);
            if (i < 0 || i >= static_cast<int64_t>(n)) return PyError::index();
            pos = static_cast<size_t>(i);
        }
        WriteBorrow w(list.borrow);
        // The item is moved out before the erase, which then removes only the emptied slot and
        // shifts the later items down by one.
        Value out = std::move(list.items[pos]);
        list.items.erase(list.items.begin() + static_cast<ptrdiff_t>(pos));
        return out;
    }
    if (name == "popleft") {
        if (length() == 0) return PyError::index();
        WriteBorrow w(list.borrow);
        Value out = std::move(list.items.front());
        list.items.erase(list.items.begin());
        return out;
    }
    if (name == "remove" || name == "discard") {
        QZ_TRY(Value x, method_arg(args, 0, name));
        // The search runs on a snapshot so that comparing items never
        // meets the list's own exclusive borrow.
        ptrdiff_t pos = position(snapshot(), x);
        // The two names differ only here: a missing item is an error for remove and a quiet None
        // for discard.
        if (pos < 0) {
            if (name == "discard") return Value::none();
            return PyError::value("list.remove(x): x not in list");
        }
        WriteBorrow w(list.borrow);
        list.items.erase(list.items.begin() + pos);
        return Value::none();
    }
    if (name == "add") {
        QZ_TRY(Value x, method_arg(args, 0, name));
        // add keeps the list free of a second equal item by searching first. A duplicate leaves
        // the list and its order as they were.
        if (position(snapshot(), x) >= 0) return Value::none();
        WriteBorrow w(list.borrow);
        list.items.push_back(std::move(x));
        return Value::none();
    }
    if (name == "update") {
        QZ_TRY(Value it, method_arg(args, 0, name));
        QZ_TRY(std::vector<Value> items, iterate_value(it));
        // cur holds the present items plus those already accepted, so repeats within the argument
        // are dropped too: updating [1, 2] with [2, 3, 3] appends a single 3. Each new item is
        // searched against the whole of cur, so the cost grows with the product of the two
        // lengths.
        std::vector<Value> cur = snapshot();
        std::vector<Value> added;
        for (Value& v : items) {
            if (position(cur, v) >= 0) continue;
            cur.push_back(v);
            added.push_back(std::move(v));
        }
        WriteBorrow w(list.borrow);
        for (Value& v : added) list.items.push_back(std::move(v));
        return Value::none();
    }
    if (name == "index" || name == "count") return index_or_count(recv, name, args);
    if (name == "reverse") {
        WriteBorrow w(list.borrow);
        std::reverse(list.items.begin(), list.items.end());
        return Value::none();
    }
    if (name == "copy") return new_list(snapshot());
    if (name == "clear") {
        std::vector<Value> old;
        {
            WriteBorrow w(list.borrow);
            old.swap(list.items);
        }
        return Value::none();  // the old items are released outside the borrow
    }
    return no_method(name);
}

// ---------------------------------------------------------------------------
// Dicts
// ---------------------------------------------------------------------------

PyResult dict_method(const Value& recv, std::string_view name, std::span<const Value> args) {
    DictObj& dict = recv.as_dict();
    // Gives a position in dict.items, negative when the key is absent. The borrow ends on return,
    // so the position holds good only until the dict is next changed.
    auto find = [&dict](const Value& key) {
        ReadBorrow r(dict.borrow);
        return dict.find(key);
    };
    auto pairs = [&dict] {
        ReadBorrow r(dict.borrow);
        return dict.items;
    };
    if (name == "get") {
        QZ_TRY(Value key, method_arg(args, 0, name));
        ptrdiff_t pos = find(key);
        if (pos >= 0) {
            ReadBorrow r(dict.borrow);
            return dict.items[static_cast<size_t>(pos)].second;
        }
        // The default is optional here, so its presence is tested by the argument count and not
        // through method_arg, which would fail.
        return args.size() >= 2 ? clone_value(args[1]) : Value::none();
    }
    if (name == "pop") {
        QZ_TRY(Value key, method_arg(args, 0, name));
        ptrdiff_t pos = find(key);
        if (pos < 0) {
            if (args.size() >= 2) return clone_value(args[1]);
            return PyError::key(display_value(key));
        }
        // The value is held outside the block so that it outlives the borrow and the erased entry.
        // Nothing between the lookup and the erase changes the dict, so pos still names the same
        // pair.
        Value out;
        {
            WriteBorrow w(dict.borrow);
            out = dict.items[static_cast<size_t>(pos)].second;
            dict.erase_at(static_cast<size_t>(pos));
        }
        return out;
    }
    if (name == "setdefault") {
        QZ_TRY(Value key, method_arg(args, 0, name));
        PyResult got = py_getitem(recv, key);
        if (got.ok()) return got;
        // The default is asked for only once the lookup has failed, so a key that is present needs
        // no second argument.
        QZ_TRY(Value def, method_arg(args, 1, name));
        QZ_TRY_STATUS(py_setitem(recv, key, def));
        return def;
    }
    if (name == "update") {
        QZ_TRY(Value other, method_arg(args, 0, name));
        if (!other.is(Kind::Dict)) return PyError::unsupported("dict.update with a non-dict");
        // The source pairs are copied and its read borrow ended before the first write, so a dict
        // can be updated from itself. A failing write stops the loop and leaves the earlier pairs
        // in place.
        std::vector<std::pair<Value, Value>> src;
        {
            ReadBorrow r(other.as_dict().borrow);
            src = other.as_dict().items;
        }
        for (auto& kv : src) QZ_TRY_STATUS(py_setitem(recv, kv.first, std::move(kv.second)));
        return Value::none();
    }
    if (name == "keys" || name == "values" || name == "items") {
        // The pairs are this call's own copy, so keys and values can be moved out of it. The
        // result is a plain List in the order of dict.items, and later changes to the dict do not
        // show in it.
        std::vector<std::pair<Value, Value>> src = pairs();
        std::vector<Value> out;
        out.reserve(src.size());
        for (auto& kv : src) {
            if (name == "keys") out.push_back(std::move(kv.first));
            else if (name == "values") out.push_back(std::move(kv.second));
            else out.push_back(new_tuple({std::move(kv.first), std::move(kv.second)}));
        }
        return new_list(std::move(out));
    }
    if (name == "copy") return new_dict(pairs());
    if (name == "clear") {
        // Declared outside the block so that the old pairs are destroyed after the write borrow
        // ends, when releasing them can no longer meet it.
        std::vector<std::pair<Value, Value>> old;
        {
            WriteBorrow w(dict.borrow);
            old.swap(dict.items);
            dict.clear();
        }
        return Value::none();
    }
    return no_method(name);
}

}  // namespace

PyResult method_arg(std::span<const Value> args, size_t i, std::string_view name) {
    if (i >= args.size()) return PyError::type(std::string(name) + "() missing an argument");
    return clone_value(args[i]);
}

PyResult translate_text(std::string_view text, const Value& table) {
    // Empty text returns before the table is examined, so it succeeds even with a table that is
    // not a Dict.
    if (text.empty()) return new_str("");
    if (!table.is(Kind::Dict)) return PyError::type("unsupported operand for translate");
    DictObj& dict = table.as_dict();
    // The read borrow lasts for the whole loop, which keeps the found positions and the reference
    // v valid while they are used.
    ReadBorrow r(dict.borrow);
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t start = i;
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the UTF-8 sequence, and the next line cuts it to the
        // bytes that remain. For C3 A9, len is 2, the lead contributes 3, and 3 * 64 + 0x29 gives
        // code point 233.
        size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (i + len > text.size()) len = text.size() - i;
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += len;
        ptrdiff_t pos = dict.find(Value::integer(cp));
        if (pos < 0) {
            // An unmapped character is copied as its original bytes, with no need to encode it
            // again.
            out.append(text.substr(start, len));
            continue;
        }
        const Value& v = dict.items[static_cast<size_t>(pos)].second;
        switch (v.kind()) {
            case Kind::None: break;
            case Kind::Int: {
                int64_t m = v.as_int();
                // Surrogates D800 to DFFF are refused along with values past 10FFFF because UTF-8
                // cannot encode them.
                if (m < 0 || m > 0x10FFFF || (m >= 0xD800 && m <= 0xDFFF))
                    return PyError::value("chr() arg not in range");
                utf8::append(out, static_cast<uint32_t>(m));
                break;
            }
            case Kind::Str: out.append(v.as_str()); break;
            default: return PyError::type("character mapping must return integer, None or str");
        }
    }
    return new_str(std::move(out));
}

PyResult call_method(const Value& recv, std::string_view name, std::span<const Value> args) {
    switch (recv.kind()) {
        case Kind::Pattern:
        case Kind::Match: return re_call_method(recv, name, args);
        case Kind::Expr:
        case Kind::Poly: return slots_of(recv.kind()).call_method(recv, name, args);
        case Kind::Set: return call_set_method(recv, name, args);
        case Kind::Str:
            // translate is taken out here because its argument is used as a Dict value. The other
            // string methods go on with the receiver's text.
            if (name == "translate") {
                QZ_TRY(Value table, method_arg(args, 0, name));
                return translate_text(recv.as_str(), table);
            }
            return call_str_method(recv.as_str(), name, args);
        case Kind::Bool:
        case Kind::Int:
        case Kind::BigInt:
        case Kind::Float:
        case Kind::Complex:
        case Kind::Fraction: return number_method(recv, name);
        case Kind::List: return list_method(recv, name, args);
        case Kind::Tuple:
            // Tuples share the list search but have no other methods, so a changing call such as
            // append ends in no_method.
            if (name == "index" || name == "count") return index_or_count(recv, name, args);
            return no_method(name);
        case Kind::Dict: return dict_method(recv, name, args);
        default: return no_method(name);
    }
}

}  // namespace qz::rt
