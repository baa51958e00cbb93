// Subscription, slices, item assignment and length; see subscript.h.
#include "runtime/subscript.h"

#include "runtime/compare.h"
#include "runtime/num.h"
#if __has_include("runtime/text.h")
#include "runtime/text.h"
// Chooses how key_text words a missing Dict key: through display_value when this is defined,
// otherwise through a short switch over the scalar kinds.
#define QZ_HAVE_TEXT 1
#endif
#if __has_include("runtime/re.h")
#include "runtime/re.h"
// Without this, subscripting a Match gives an Unsupported error instead of calling match_group.
#define QZ_HAVE_RE 1
#endif

namespace qz::rt {

namespace {

// The key goes into the error in its repr form, so the Str key a reads 'a' with quotes and differs
// from a bare name or number. The fallback switch writes containers and other remaining kinds as
// "<value>".
std::string key_text(const Value& key) {
#ifdef QZ_HAVE_TEXT
    return display_value(key);
#else
    switch (key.kind()) {
        case Kind::Str: return str_repr(key.as_str());
        case Kind::Int: return std::to_string(key.as_int());
        case Kind::Bool: return key.as_bool() ? "True" : "False";
        case Kind::Float: return float_repr(key.as_float());
        case Kind::BigInt: return bigint_text(key.as_bigint());
        default: return "<value>";
    }
#endif
}

PyError key_error(const Value& key) { return PyError::key(key_text(key)); }

// UTF-8 continuation bytes have the bit form 10xxxxxx, 0x80 to 0xBF. In é (C3 A9), C3 starts the
// character and A9 is recognised here as its continuation.
bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte range [begin, end) of character i of s (i < character count).
std::pair<size_t, size_t> char_range(const StrObj& str, size_t i) {
    std::string_view s = str.s;
    // Equal character and byte counts mean one byte per character, so the index is already the
    // byte offset and the linear walk below is avoided.
    if (str.char_count() == s.size()) return {i, i + 1};
    size_t pos = 0;
    size_t k = 0;
    // Walks one character at a time, with k as the number of the character at pos. For "aéb" and i
    // = 1, pos is 1 and next moves past the continuation byte to 3, giving {1, 3}.
    while (pos < s.size()) {
        size_t next = pos + 1;
        while (next < s.size() && is_continuation(static_cast<unsigned char>(s[next]))) ++next;
        if (k == i) return {pos, next};
        ++k;
        pos = next;
    }
    return {s.size(), s.size()};
}

// The positions a slice takes from n items, in order.
Result<std::vector<size_t>> slice_positions(size_t n_items, std::optional<int64_t> start,
                                            std::optional<int64_t> stop, std::optional<int64_t> step) {
    int64_t st = step.value_or(1);
    if (st == 0) return PyError::value("slice step cannot be zero");
    const int64_t n = static_cast<int64_t>(n_items);
    std::vector<size_t> out;
    if (st > 0) {
        int64_t a = 0, b = n;
        // Negative bounds count from the end, and then both bounds are clamped to 0..n, so a slice
        // beyond the sequence shrinks instead of failing. With n = 5, a start of -2 becomes 3 and
        // a stop of 9 becomes 5.
        if (start) {
            a = *start < 0 ? *start + n : *start;
            a = a < 0 ? 0 : (a > n ? n : a);
        }
        if (stop) {
            b = *stop < 0 ? *stop + n : *stop;
            b = b < 0 ? 0 : (b > n ? n : b);
        }
        // Rounded-up count of the steps from a to b: for a = 0, b = 5 and st = 2 it is 4 / 2 + 1 =
        // 3, matching positions 0, 2 and 4.
        if (a < b) out.reserve(static_cast<size_t>((b - a - 1) / st + 1));
        for (int64_t i = a; i < b;) {
            out.push_back(static_cast<size_t>(i));
            // Stops before the addition whenever the next step would reach b, so a huge step
            // cannot overflow i.
            if (b - i <= st) break;
            i += st;
        }
    } else {
        // Going backwards, bounds are clamped to -1..n-1, where -1 stands for the place before the
        // first item. With n = 5, an explicit stop of -1 becomes 4, while an absent stop stays -1
        // and lets the slice run through item 0.
        auto clamp = [&](int64_t v) {
            if (v < 0) v += n;
            return v < -1 ? -1 : (v > n - 1 ? n - 1 : v);
        };
        int64_t a = start ? clamp(*start) : n - 1;
        int64_t b = stop ? clamp(*stop) : -1;
        // The step is negated in unsigned arithmetic because the smallest int64_t has no positive
        // counterpart. The cast back to int64_t below is reached only when mag is smaller than the
        // remaining distance, so it fits.
        const uint64_t mag = uint64_t{0} - static_cast<uint64_t>(st);
        if (a > b) out.reserve(static_cast<size_t>(static_cast<uint64_t>(a - b - 1) / mag + 1));
        for (int64_t i = a; i > b;) {
            out.push_back(static_cast<size_t>(i));
            if (static_cast<uint64_t>(i - b) <= mag) break;
            i -= static_cast<int64_t>(mag);
        }
    }
    return out;
}

}  // namespace

// For "aé" this gives {0, 1, 3}. The closing entry is the byte length, so character p spans out[p]
// to out[p + 1] even when it is the last one. An empty text gives {0}.
std::vector<size_t> utf8_char_starts(std::string_view s) {
    std::vector<size_t> out;
    out.reserve(s.size() + 1);
    for (size_t i = 0; i < s.size(); ++i)
        if (!is_continuation(static_cast<unsigned char>(s[i]))) out.push_back(i);
    out.push_back(s.size());
    return out;
}

// With n = 3, key -1 becomes 2, while -4 becomes -1 and gives an index error, as does every Int
// key when n is 0. Unlike slice bounds, an index is never clamped. A Bool counts as 0 or 1.
Result<size_t> normalize_index(const Value& key, size_t n) {
    int64_t i;
    switch (key.kind()) {
        case Kind::Bool: i = key.as_bool() ? 1 : 0; break;
        case Kind::Int: i = key.as_int(); break;
        case Kind::BigInt: return PyError::unsupported("an integer beyond 64 bits");
        default: return PyError::type("an integer is required");
    }
    const int64_t len = static_cast<int64_t>(n);
    if (i < 0) i += len;  // no overflow: i < 0 <= len
    if (i < 0 || i >= len) return PyError::index();
    return static_cast<size_t>(i);
}

PyResult py_getitem(const Value& c, const Value& key) {
    switch (c.kind()) {
        case Kind::Str: {
            const StrObj& s = c.as_str_obj();
            QZ_TRY(size_t i, normalize_index(key, s.char_count()));
            auto [b, e] = char_range(s, i);
            return new_str(std::string_view(s.s).substr(b, e - b));
        }
        case Kind::List: {
            ListObj& l = c.as_list();
            ReadBorrow rb(l.borrow);
            QZ_TRY(size_t i, normalize_index(key, l.items.size()));
            return l.items[i];
        }
        case Kind::Tuple: {
            TupleObj& t = c.as_tuple();
            QZ_TRY(size_t i, normalize_index(key, t.items.size()));
            return t.items[i];
        }
        case Kind::Dict: {
            DictObj& d = c.as_dict();
            ReadBorrow rb(d.borrow);
            // find gives a position in d.items, negative when the key is absent; the value is the
            // second half of the pair stored there.
            ptrdiff_t i = d.find(key);
            if (i < 0) return key_error(key);
            return d.items[static_cast<size_t>(i)].second;
        }
        case Kind::Match: {
#ifdef QZ_HAVE_RE
            return match_group(c, key);
#else
            return PyError::unsupported("group access of a match");
#endif
        }
        default: return PyError::type("object is not subscriptable");
    }
}

Status py_setitem(const Value& c, const Value& key, Value value) {
    switch (c.kind()) {
        case Kind::List: {
            ListObj& l = c.as_list();
            // The index is checked before the item is touched, so a bad index returns with the
            // list unchanged.
            QZ_TRY(size_t i, normalize_index(key, l.items.size()));
            Value old;
            {
                WriteBorrow wb(l.borrow);
                old = std::move(l.items[i]);
                l.items[i] = std::move(value);
            }
            return ok_status();  // the old item is released after the borrow ends
        }
        case Kind::Dict: {
            DictObj& d = c.as_dict();
            WriteBorrow wb(d.borrow);
            d.set(key, std::move(value));
            return ok_status();
        }
        default: return PyError::type("object does not support item assignment");
    }
}

Status py_delitem(const Value& c, const Value& key) {
    switch (c.kind()) {
        case Kind::List: {
            ListObj& l = c.as_list();
            QZ_TRY(size_t i, normalize_index(key, l.items.size()));
            // Declared outside the inner block so that the removed item is destroyed after the
            // write borrow has ended, as in py_setitem. The Dict case does the same with the whole
            // key and value pair.
            Value removed;
            {
                WriteBorrow wb(l.borrow);
                removed = std::move(l.items[i]);
                l.items.erase(l.items.begin() + static_cast<ptrdiff_t>(i));
            }
            return ok_status();
        }
        case Kind::Dict: {
            DictObj& d = c.as_dict();
            std::pair<Value, Value> removed;
            {
                WriteBorrow wb(d.borrow);
                ptrdiff_t i = d.find(key);
                if (i < 0) return key_error(key);
                removed = std::move(d.items[static_cast<size_t>(i)]);
                d.erase_at(static_cast<size_t>(i));
            }
            return ok_status();
        }
        default: return PyError::type("object doesn't support item deletion");
    }
}

PyResult py_slice(const Value& seq, std::optional<int64_t> start, std::optional<int64_t> stop,
                  std::optional<int64_t> step) {
    if (seq.is(Kind::Str)) {
        // Rejects a zero step before the table of character starts is built; slice_positions would
        // give the same error later.
        if (step && *step == 0) return PyError::value("slice step cannot be zero");
        const StrObj& s = seq.as_str_obj();
        const bool ascii = s.char_count() == s.s.size();
        std::vector<size_t> starts;
        if (!ascii) starts = utf8_char_starts(s.s);
        // Positions here are character numbers. They serve directly as byte offsets for one-byte
        // text and otherwise go through starts, which keeps multi-byte characters whole even when
        // the step is negative.
        QZ_TRY(auto pos, slice_positions(s.char_count(), start, stop, step));
        std::string out;
        if (ascii) {
            out.reserve(pos.size());
            for (size_t p : pos) out.push_back(s.s[p]);
        } else {
            for (size_t p : pos) out.append(s.s, starts[p], starts[p + 1] - starts[p]);
        }
        return new_str(std::move(out));
    }
    // Non-Str input is expanded into a vector first, so an iteration error is reported ahead of a
    // zero step. A Tuple gives a new Tuple; other input that can be iterated gives a List.
    QZ_TRY(auto items, iterate_value(seq));
    QZ_TRY(auto pos, slice_positions(items.size(), start, stop, step));
    std::vector<Value> out;
    out.reserve(pos.size());
    for (size_t p : pos) out.push_back(items[p]);
    if (seq.is(Kind::Tuple)) return new_tuple(std::move(out));
    return new_list(std::move(out));
}

PyResult py_len(const Value& v) {
    size_t n;
    switch (v.kind()) {
        case Kind::Str: n = v.as_str_obj().char_count(); break;
        case Kind::List: {
            ReadBorrow rb(v.as_list().borrow);
            n = v.as_list().items.size();
            break;
        }
        case Kind::Tuple: n = v.as_tuple().items.size(); break;
        case Kind::Dict: {
            ReadBorrow rb(v.as_dict().borrow);
            n = v.as_dict().items.size();
            break;
        }
        case Kind::Set: {
            ReadBorrow rb(v.as_set().borrow);
            n = v.as_set().items.size();
            break;
        }
        default: return PyError::type("object has no len()");
    }
    return Value::integer(static_cast<int64_t>(n));
}

Status dict_update(const Value& target, const Value& source) {
    switch (source.kind()) {
        case Kind::Dict: {
            // The pairs are copied and the read borrow ends before the first write. This lets a
            // Dict be updated from itself, since py_setitem takes a write borrow on the target.
            std::vector<std::pair<Value, Value>> pairs;
            {
                ReadBorrow rb(source.as_dict().borrow);
                pairs = source.as_dict().items;
            }
            for (auto& kv : pairs) QZ_TRY_STATUS(py_setitem(target, kv.first, std::move(kv.second)));
            return ok_status();
        }
        case Kind::List:
        case Kind::Tuple: {
            QZ_TRY(auto items, iterate_value(source));
            // Pairs are assigned as they are read, so an error partway leaves the earlier ones in
            // place: [(1, 2), (3,)] stores key 1 and then fails on the length of the second item.
            // For repeated keys the later value is assigned last.
            for (const Value& item : items) {
                QZ_TRY(auto kv, iterate_value(item));
                if (kv.size() != 2)
                    return PyError::value("dictionary update sequence element has length " +
                                          std::to_string(kv.size()) + "; 2 is required");
                QZ_TRY_STATUS(py_setitem(target, kv[0], std::move(kv[1])));
            }
            return ok_status();
        }
        default: return PyError::type("'object' is not a mapping");
    }
}

// Passes the items through a set's add and takes back its item vector, so [1, 2, 1] comes out as
// [1, 2].
std::vector<Value> unique_values(std::vector<Value> items) {
    SetObj seen;
    seen.items.reserve(items.size());
    for (Value& v : items) seen.add(v);
    std::vector<Value> out = std::move(seen.items);
    seen.clear();
    return out;
}

PyResult py_set(const Value& iterable) {
    QZ_TRY(auto items, iterate_value(iterable));
    auto* o = new SetObj;
    // The Value holds the object before it is filled; o still points to that same object, so the
    // adds below show up in the returned set.
    Value s = Value::from_object(Kind::Set, o);
    o->items.reserve(items.size());
    for (const Value& v : items) o->add(v);
    return s;
}

// Both arguments are turned into sets first, so either may be another iterable, and a failure on a
// is reported before b is read. An empty a gives true. For a = [1, 1, 2] and b = (2, 1, 3), both
// distinct items are found.
Result<bool> set_issubset(const Value& a, const Value& b) {
    QZ_TRY(Value sa, py_set(a));
    QZ_TRY(Value sb, py_set(b));
    const SetObj& x = sa.as_set();
    const SetObj& y = sb.as_set();
    for (const Value& v : x.items) {
        // find() compares with the stored item first, as a scan of the set does.
        const bool found = y.find(v) >= 0;
        if (!found) return false;
    }
    return true;
}

}  // namespace qz::rt
