/*
 * Builds the heap-backed values, tests truth, binds and makes calls, and turns containers into
 * sequences to iterate. The constructors hand a fresh payload object to a Value, which takes its
 * first strong reference and from then on owns it. Contents of the mutable List, Set and Dict are
 * read here under a ReadBorrow, while Tuple and Str need none. A call through a RecursiveSlot
 * first turns the slot's weak pointer into a strong Value and then goes through call_value like
 * any other. py_iter picks a cursor on the live list or a snapshot from iterate_value, and
 * ValueIter::next serves both.
 */
#include "runtime/value.h"

#include "runtime/mpf.h"
#include "runtime/slots.h"

namespace qz::rt {

PyResult work_limit_result() { return work_limit_error().error(); }

const char* kind_name(Kind k) {
    switch (k) {
        case Kind::None: return "None";
        case Kind::Bool: return "bool";
        case Kind::Int: return "int";
        // Same name as Int: whether an integer is stored inline or on the heap must not show in
        // type names.
        case Kind::BigInt: return "int";
        case Kind::Float: return "float";
        case Kind::Complex: return "complex";
        case Kind::Fraction: return "Fraction";
        case Kind::Str: return "str";
        case Kind::List: return "list";
        case Kind::Tuple: return "tuple";
        case Kind::Dict: return "dict";
        case Kind::Set: return "set";
        case Kind::Function: return "function";
        case Kind::Pattern: return "Pattern";
        case Kind::Match: return "Match";
        case Kind::Expr: return "Expr";
        case Kind::Poly: return "Poly";
        case Kind::Mpf: return "mpf";
    }
    return "?";
}





// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9, where C3 counts
// and A9 does not, giving 1. The result is cached with -1 meaning not yet counted, so code that
// changes s after a call must reset nchars.
size_t StrObj::char_count() const {
    if (nchars < 0) {
        int64_t n = 0;
        for (unsigned char c : s)
            if ((c & 0xC0) != 0x80) ++n;
        nchars = n;
    }
    return static_cast<size_t>(nchars);
}

// --- construction -----------------------------------------------------------

Value Value::from_mpz(const mpz_class& z) {
    // Keeping every fitting integer inline means a BigInt made here is never 0, which is_truthy
    // relies on.
    if (mpz_fits_i64(z)) return Value::integer(mpz_to_i64(z));
    return new_bigint(z);
}

Value Value::from_mpz(mpz_class&& z) {
    if (mpz_fits_i64(z)) return Value::integer(mpz_to_i64(z));
    return new_bigint(std::move(z));
}

Value Value::fraction(Rational q) {
    auto* o = new FractionObj;
    o->v = std::move(q);
    return Value::from_object(Kind::Fraction, o);
}

// Makes no range check, so a small integer passed here stays a heap object; from_mpz is the one
// that normalizes.
Value new_bigint(mpz_class z) {
    auto* o = new BigIntObj;
    o->v = std::move(z);
    return Value::from_object(Kind::BigInt, o);
}

Value new_str(std::string_view utf8) {
    auto* o = new StrObj;
    o->s.assign(utf8.data(), utf8.size());
    return Value::from_object(Kind::Str, o);
}

// Gives string literals an exact match, as they would convert equally well to string_view and
// std::string&&. The text ends at the first NUL, unlike in the other two overloads.
Value new_str(const char* utf8) { return new_str(std::string_view(utf8)); }

Value new_str(std::string&& utf8) {
    auto* o = new StrObj;
    o->s = std::move(utf8);
    return Value::from_object(Kind::Str, o);
}

Value new_list(std::vector<Value> items) {
    auto* o = new ListObj;
    o->items = std::move(items);
    return Value::from_object(Kind::List, o);
}

Value new_tuple(std::vector<Value> items) {
    auto* o = new TupleObj;
    o->items = std::move(items);
    return Value::from_object(Kind::Tuple, o);
}

Value new_dict(std::vector<std::pair<Value, Value>> items) {
    auto* o = new DictObj;
    o->items = std::move(items);
    return Value::from_object(Kind::Dict, o);
}

Value new_set(std::vector<Value> items) {
    auto* o = new SetObj;
    // v owns the set before items are added, so an exception during an add releases the half-built
    // set.
    Value v = Value::from_object(Kind::Set, o);
    for (auto& it : items) o->add(it);
    return v;
}

Value new_function(Callable* c) { return Value::from_object(Kind::Function, c); }

// --- truth and calls -----------------------------------------------------------

bool is_truthy(const Value& v) {
    switch (v.kind()) {
        case Kind::None: return false;
        case Kind::Bool: return v.as_bool();
        case Kind::Int: return v.as_int() != 0;
        // No zero test needed: zero fits in 64 bits, so from_mpz makes it an Int.
        case Kind::BigInt: return true;
        case Kind::Float: return v.as_float() != 0.0;  // NaN != 0 is true
        case Kind::Complex: return v.re() != 0.0 || v.im() != 0.0;
        case Kind::Fraction: return sgn(v.as_fraction()) != 0;
        case Kind::Str: return !v.as_str().empty();
        case Kind::List: {
            ReadBorrow b(v.as_list().borrow);
            return !v.as_list().items.empty();
        }
        case Kind::Set: {
            ReadBorrow b(v.as_set().borrow);
            return !v.as_set().items.empty();
        }
        case Kind::Tuple: return !v.as_tuple().items.empty();
        case Kind::Dict: {
            ReadBorrow b(v.as_dict().borrow);
            return !v.as_dict().items.empty();
        }
        case Kind::Function:
        case Kind::Pattern:
        case Kind::Match: return true;
        case Kind::Expr:
        case Kind::Poly: return slots_of(v.kind()).truthy(v);
        case Kind::Mpf: return mpf_is_truthy(v);
    }
    return false;
}

PyResult call_value(const Value& f, std::span<const Value> args) {
    if (!f.is(Kind::Function)) return PyError::type("object is not callable");
    Value keep = f;  // the callee may drop the caller's last reference
    return keep.as_function().call(args);
}

// Later pairs keep their order. A second pair with the same name stays behind, and bind_arguments
// then reports it as unexpected.
Absent take_kwarg(KwPairs& kwargs, std::string_view name) {
    for (size_t i = 0; i < kwargs.size(); ++i) {
        const Value& k = kwargs[i].first;
        if (k.is(Kind::Str) && k.as_str() == name) {
            Value v = std::move(kwargs[i].second);
            kwargs.erase(kwargs.begin() + static_cast<ptrdiff_t>(i));
            return v;
        }
    }
    return std::nullopt;
}

// Fills each parameter from the positional values, then the keywords, then the defaults. With
// params (a, b, c), a default of 5 for c, positional (1) and b=2, the result is [1, 2, 5]. kwargs
// is taken by value because matched pairs are erased from it. defaults may be shorter than params;
// parameters past its end are required.
Result<std::vector<Value>> bind_arguments(std::string_view fn_name,
                                          std::span<const std::string_view> params,
                                          std::span<const Absent> defaults,
                                          std::span<const Value> positional, KwPairs kwargs) {
    std::string fn(fn_name);
    if (positional.size() > params.size())
        return PyError::type(fn + "() takes fewer positional arguments");
    std::vector<Value> out;
    out.reserve(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        if (i < positional.size()) {
            out.push_back(positional[i]);
            continue;
        }
        Absent v = take_kwarg(kwargs, params[i]);
        if (v) {
            out.push_back(std::move(*v));
        } else if (i < defaults.size() && defaults[i]) {
            out.push_back(*defaults[i]);
        } else {
            return PyError::type(fn + "() missing argument " + std::string(params[i]));
        }
    }
    // What is left is an unknown name, a repeated one, or one already filled by position, such as
    // a=2 when a was also the first positional value.
    if (!kwargs.empty()) return PyError::type(fn + "() got an unexpected keyword argument");
    return out;
}

// --- recursive slots ---------------------------------------------------------

void RecursiveSlotObj::dispose() {
    if (target) {
        Callable* t = target;
        // Cleared before the count drops, so a second dispose finds nothing to release.
        target = nullptr;
        // The last weak reference frees the Callable only when no strong one remains; otherwise
        // the strong holders still own it.
        if (--t->weak == 0 && t->strong == 0) delete t;
    }
}

RecursiveSlot::RecursiveSlot() : obj_(new RecursiveSlotObj) {}

void RecursiveSlot::bind(const Value& f) {
    if (!f.is(Kind::Function)) return;
    WriteBorrow b(obj_->borrow);
    Callable* c = &f.as_function();
    // Counted before the old target is released, so rebinding the same function moves weak from 1
    // to 2 and back, never through 0.
    ++c->weak;
    obj_->dispose();
    obj_->target = c;
}

PyResult RecursiveSlot::call(std::span<const Value> args) const {
    Value f;
    {
        // The borrow ends before the call below, so the function may call through this slot again
        // or rebind it while it runs.
        ReadBorrow b(obj_->borrow);
        Callable* c = obj_->target;
        // The strong count must be tested before from_object, which would otherwise raise a
        // released Callable from 0 back to 1.
        if (c == nullptr || c->strong == 0)
            return PyError::unsupported("a recursive inner function called after its scope ended");
        f = Value::from_object(Kind::Function, c);
    }
    return call_value(f, args);
}

RecursiveSlot new_recursive_slot() { return RecursiveSlot(); }
void bind_recursive_slot(RecursiveSlot& slot, const Value& f) { slot.bind(f); }

// --- iteration --------------------------------------------------------------------

Result<std::vector<Value>> iterate_value(const Value& v) {
    switch (v.kind()) {
        case Kind::Str: {
            std::string_view s = v.as_str();
            std::vector<Value> out;
            size_t i = 0;
            while (i < s.size()) {
                // Extends j over continuation bytes, so each item is one whole character: "aé" (61
                // C3 A9) splits into [0, 1) and [1, 3). Starting at i + 1 guarantees progress even
                // on a stray continuation byte.
                size_t j = i + 1;
                while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
                out.push_back(new_str(s.substr(i, j - i)));
                i = j;
            }
            return out;
        }
        case Kind::List: {
            ReadBorrow b(v.as_list().borrow);
            // Returns a copy made while the borrow is held, so later changes to the list do not
            // reach the caller.
            return v.as_list().items;
        }
        case Kind::Set: {
            ReadBorrow b(v.as_set().borrow);
            return v.as_set().items;
        }
        case Kind::Tuple: return v.as_tuple().items;
        case Kind::Dict: {
            ReadBorrow b(v.as_dict().borrow);
            std::vector<Value> out;
            out.reserve(v.as_dict().items.size());
            // Iterating a dict yields its keys, in insertion order.
            for (auto& kv : v.as_dict().items) out.push_back(kv.first);
            return out;
        }
        default: return PyError::type("object is not iterable");
    }
}

Result<ValueIter> py_iter(const Value& v) {
    // Only a List is followed live; a Set or Dict changed during the loop still yields the items
    // it had at the start.
    if (v.is(Kind::List)) return ValueIter::live(v);
    QZ_TRY(auto items, iterate_value(v));
    return ValueIter::snapshot(std::move(items));
}

Absent ValueIter::next() {
    if (list_.is(Kind::List)) {
        ListObj& l = list_.as_list();
        Absent out;
        {
            // The borrow covers just this read, so the loop body may change the list between
            // steps. The size is checked afresh each time: appended items are reached, and a list
            // that shrank below pos_ ends the loop.
            ReadBorrow b(l.borrow);
            if (pos_ < l.items.size()) out = l.items[pos_];
        }
        ++pos_;
        return out;
    }
    if (pos_ >= items_.size()) return std::nullopt;
    // Each snapshot item is handed out once, so it can be moved instead of copied.
    return std::move(items_[pos_++]);
}

}  // namespace qz::rt
