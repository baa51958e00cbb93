// The runtime's dynamic value: one tagged union for every kind of data the
// native procedures compute with, with the semantics of Python 3's built-in
// types. None, Bool, Int, Float and Complex live inline; every other kind is
// one intrusive, non-atomic reference-counted object (values belong to one
// computation on one thread).
//
// This header gives the whole value model, and with it the pieces it rests
// on: the errors and results (runtime/result.h), the shared objects
// (runtime/object.h) and the work budget (runtime/budget.h). Code that needs
// only one of those includes that header alone.
#pragma once

#include <cassert>

#include <gmpxx.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/result.h"
#include "runtime/budget.h"
#include "runtime/object.h"
#include "runtime/rational.h"
#include "runtime/result.h"

namespace qz::rt {

// ---------------------------------------------------------------------------
// Kinds
// ---------------------------------------------------------------------------

enum class Kind : uint8_t {
    None,
    Bool,
    Int,
    BigInt,
    Float,
    Complex,
    Fraction,
    Str,
    List,
    Tuple,
    Dict,
    Set,
    Function,
    Pattern,
    Match,
    Expr,
    Poly,
    Mpf,
};

const char* kind_name(Kind k);

class Value;
struct BigIntObj;
struct FractionObj;
struct StrObj;
struct ListObj;
struct TupleObj;
struct DictObj;
struct SetObj;
struct Callable;
struct PatternObj;  // runtime/re.h
struct MatchObj;    // runtime/re.h
struct MpfObj;      // runtime/mpf.h

// ---------------------------------------------------------------------------
// Value
// ---------------------------------------------------------------------------

class Value {
public:
    Value() noexcept : kind_(Kind::None) { u_.i = 0; }
    ~Value() {
        if (is_object()) obj_decref(u_.obj);
    }
    Value(const Value& o) noexcept : kind_(o.kind_) {
        copy_payload(o);
        if (is_object()) obj_incref(u_.obj);
    }
    Value(Value&& o) noexcept : kind_(o.kind_) {
        copy_payload(o);
        o.kind_ = Kind::None;
        o.u_.i = 0;
    }
    Value& operator=(const Value& o) noexcept {
        if (this != &o) {
            Value tmp(o);
            swap(tmp);
        }
        return *this;
    }
    Value& operator=(Value&& o) noexcept {
        if (this != &o) {
            Value tmp(std::move(o));
            swap(tmp);
        }
        return *this;
    }
    void swap(Value& o) noexcept {
        Value t(std::move(o));
        o.kind_ = kind_;
        o.copy_payload(*this);
        kind_ = t.kind_;
        copy_payload(t);
        t.kind_ = Kind::None;  // its payload now belongs to *this
    }

    // Inline kinds.
    static Value none() { return Value(); }
    static Value boolean(bool b) {
        Value v;
        v.kind_ = Kind::Bool;
        v.u_.i = b ? 1 : 0;  // the whole word: see copy_payload
        return v;
    }
    static Value integer(int64_t i) {
        Value v;
        v.kind_ = Kind::Int;
        v.u_.i = i;
        return v;
    }
    static Value flt(double d) {
        Value v;
        v.kind_ = Kind::Float;
        v.u_.f = d;
        return v;
    }
    static Value complex(double re, double im) {
        Value v;
        v.kind_ = Kind::Complex;
        v.u_.c.re = re;
        v.u_.c.im = im;
        return v;
    }
    // An integer of any size: an Int when it fits in 64 bits, else a BigInt.
    static Value from_mpz(const mpz_class& z);
    static Value from_mpz(mpz_class&& z);
    // A Fraction (kept a Fraction even when its denominator is 1). The
    // argument must already be canonical (mpq_class::canonicalize).
    static Value fraction(Rational q);
    // Takes over an object whose strong count is 0 and gives it the kind k.
    static Value from_object(Kind k, Object* o) {
        Value v;
        v.kind_ = k;
        v.u_.obj = o;
        obj_incref(o);
        return v;
    }

    Kind kind() const { return kind_; }
    bool is(Kind k) const { return kind_ == k; }
    bool is_none() const { return kind_ == Kind::None; }
    bool is_object() const { return kind_ >= Kind::BigInt && kind_ != Kind::Float && kind_ != Kind::Complex; }
    // Int, Bool or BigInt.
    bool is_integral() const { return kind_ == Kind::Int || kind_ == Kind::Bool || kind_ == Kind::BigInt; }

    // Typed access to the payload: the caller has checked the kind; debug
    // builds assert it.
    bool as_bool() const { return assert(kind_ == Kind::Bool), u_.i != 0; }
    int64_t as_int() const { return assert(kind_ == Kind::Int), u_.i; }
    double as_float() const { return assert(kind_ == Kind::Float), u_.f; }
    double re() const { return assert(kind_ == Kind::Complex), u_.c.re; }
    double im() const { return assert(kind_ == Kind::Complex), u_.c.im; }
    Object* object() const { return u_.obj; }

    const mpz_class& as_bigint() const;
    const Rational& as_fraction() const;
    const StrObj& as_str_obj() const;
    std::string_view as_str() const;  // UTF-8 bytes of a Str
    ListObj& as_list() const;
    TupleObj& as_tuple() const;
    DictObj& as_dict() const;
    SetObj& as_set() const;
    Callable& as_function() const;
    template <class T>
    T& obj_as() const {
        return *static_cast<T*>(u_.obj);
    }

private:
    // Copies the payload as one 8-byte word, and the second word only for a
    // Complex (the only kind that uses it). A Value is mostly copied right
    // after it was built, by stores of 8 bytes or less; a 16-byte load of it
    // cannot take its data from those pending stores and waits for them to
    // reach the cache, which costs more than the arithmetic that built it.
    void copy_payload(const Value& o) noexcept {
        std::memcpy(&u_.i, &o.u_.i, sizeof u_.i);
        if (o.kind_ == Kind::Complex) u_.c.im = o.u_.c.im;
    }

    Kind kind_;
    union U {
        int64_t i;  // also a Bool, as 0 or 1
        double f;
        struct {
            double re, im;
        } c;
        Object* obj;
    } u_;
};

static_assert(sizeof(Value) <= 24, "a Value must stay small");

using Absent = std::optional<Value>;  // the absent marker is std::nullopt
using PyResult = Result<Value>;
// work_limit_error() as a failed PyResult, for the charged operators that
// take their step inline.
[[gnu::cold]] PyResult work_limit_result();
using ValueList = std::vector<Value>;

// Payload objects ------------------------------------------------------------

struct BigIntObj final : Object {
    mpz_class v;
};

struct FractionObj final : Object {
    Rational v;
};

struct StrObj final : Object {
    std::string s;                // UTF-8
    mutable int64_t nchars = -1;  // count of Unicode scalar values, computed on demand
    size_t char_count() const;
};

struct ListObj final : Object {
    std::vector<Value> items;
    BorrowFlag borrow;
};

struct TupleObj final : Object {
    std::vector<Value> items;
};

// A Dict keeps its (key, value) pairs in insertion order and finds keys by
// values_equal (the first equal key in insertion order). Large dicts keep an
// index from value_hash to positions so a lookup does not scan the pairs.
struct DictObj final : Object {
    std::vector<std::pair<Value, Value>> items;
    BorrowFlag borrow;
    struct Index;
    Index* index = nullptr;  // built lazily for large dicts
    ~DictObj() override;

    // Position of the first key values_equal to `key`, or -1.
    ptrdiff_t find(const Value& key) const;
    // Replaces the value of an existing key in place, or appends the pair.
    void set(const Value& key, Value value);
    // Removes the pair at position i (the others keep their order).
    void erase_at(size_t i);
    void clear();
    void invalidate_index();
};

// A Set keeps its distinct items in the order of first insertion.
struct SetObj final : Object {
    std::vector<Value> items;
    BorrowFlag borrow;
    struct Index;
    Index* index = nullptr;
    ~SetObj() override;

    ptrdiff_t find(const Value& item) const;
    // Appends the item when no equal item is present; true when added.
    bool add(const Value& item);
    void erase_at(size_t i);
    void clear();
    void invalidate_index();
};

// The object behind a Function value: an inner function or lambda with its
// captured values.
struct Callable : Object {
    virtual PyResult call(std::span<const Value> args) = 0;
};

// Wraps any C++ callable `PyResult(std::span<const Value>)` as a Function.
template <class F>
struct LambdaCallable final : Callable {
    explicit LambdaCallable(F f) : fn(std::move(f)) {}
    PyResult call(std::span<const Value> args) override { return (*fn)(args); }
    void dispose() override { fn.reset(); }
    std::optional<F> fn;
};

// ---------------------------------------------------------------------------
// Construction, truth, calls, keyword arguments
// ---------------------------------------------------------------------------

Value new_str(std::string_view utf8);
Value new_str(const char* utf8);
Value new_str(std::string&& utf8);
Value new_list(std::vector<Value> items);
Value new_tuple(std::vector<Value> items);
// The caller guarantees distinct keys.
Value new_dict(std::vector<std::pair<Value, Value>> items);
// Keeps the first of equal items.
Value new_set(std::vector<Value> items);
Value new_bigint(mpz_class z);  // always a BigInt object; prefer Value::from_mpz
Value new_function(Callable* c);
template <class F>
Value make_function(F f) {
    return new_function(new LambdaCallable<F>(std::move(f)));
}
inline Value clone_value(const Value& v) { return v; }

bool is_truthy(const Value& v);
PyResult call_value(const Value& f, std::span<const Value> args);

// Keyword pairs of the shared procedure functions called by keyword.
using KwPairs = std::vector<std::pair<Value, Value>>;
// Removes and returns the first pair whose name is a Str equal to `name`.
Absent take_kwarg(KwPairs& kwargs, std::string_view name);

// Binds positional and keyword arguments to a function's parameters in
// declaration order. `defaults[i]` is the default of parameter i, or absent
// when it is required. Errors are the three fixed Type texts:
// "{fn}() missing argument {param}", "{fn}() takes fewer positional
// arguments", "{fn}() got an unexpected keyword argument".
Result<std::vector<Value>> bind_arguments(std::string_view fn_name,
                                          std::span<const std::string_view> params,
                                          std::span<const Absent> defaults,
                                          std::span<const Value> positional, KwPairs kwargs);

// Recursive inner functions reach themselves through a shared slot holding a
// weak reference to their Callable, so no reference cycle keeps them alive.
struct RecursiveSlotObj final : Object {
    Callable* target = nullptr;  // weak
    BorrowFlag borrow;
    void dispose() override;
};
class RecursiveSlot {
public:
    RecursiveSlot();
    // Replaces the slot's content with a weak reference to f's Callable when f
    // is a Function; any other kind leaves the slot unchanged.
    void bind(const Value& f);
    // Calls the function in the slot; Unsupported "a recursive inner function
    // called after its scope ended" when it is empty or released.
    PyResult call(std::span<const Value> args) const;

private:
    Ref<RecursiveSlotObj> obj_;
};
RecursiveSlot new_recursive_slot();
void bind_recursive_slot(RecursiveSlot& slot, const Value& f);

// ---------------------------------------------------------------------------
// Iteration
// ---------------------------------------------------------------------------

Result<std::vector<Value>> iterate_value(const Value& v);

class ValueIter {
public:
    static ValueIter live(Value list) {
        ValueIter it;
        it.list_ = std::move(list);
        return it;
    }
    static ValueIter snapshot(std::vector<Value> items) {
        ValueIter it;
        it.items_ = std::move(items);
        return it;
    }
    Absent next();

private:
    Value list_;  // a List for a live cursor, else None
    std::vector<Value> items_;
    size_t pos_ = 0;
};
Result<ValueIter> py_iter(const Value& v);
inline Absent list_iter_next(ValueIter& it) { return it.next(); }

// ---------------------------------------------------------------------------
// Inline accessors
// ---------------------------------------------------------------------------

inline const mpz_class& Value::as_bigint() const {
    assert(kind_ == Kind::BigInt);
    return static_cast<BigIntObj*>(u_.obj)->v;
}
inline const Rational& Value::as_fraction() const {
    assert(kind_ == Kind::Fraction);
    return static_cast<FractionObj*>(u_.obj)->v;
}
inline const StrObj& Value::as_str_obj() const {
    assert(kind_ == Kind::Str);
    return *static_cast<StrObj*>(u_.obj);
}
inline std::string_view Value::as_str() const {
    assert(kind_ == Kind::Str);
    return static_cast<StrObj*>(u_.obj)->s;
}
inline ListObj& Value::as_list() const {
    assert(kind_ == Kind::List);
    return *static_cast<ListObj*>(u_.obj);
}
inline TupleObj& Value::as_tuple() const {
    assert(kind_ == Kind::Tuple);
    return *static_cast<TupleObj*>(u_.obj);
}
inline DictObj& Value::as_dict() const {
    assert(kind_ == Kind::Dict);
    return *static_cast<DictObj*>(u_.obj);
}
inline SetObj& Value::as_set() const {
    assert(kind_ == Kind::Set);
    return *static_cast<SetObj*>(u_.obj);
}
inline Callable& Value::as_function() const {
    assert(kind_ == Kind::Function);
    return *static_cast<Callable*>(u_.obj);
}

}  // namespace qz::rt
