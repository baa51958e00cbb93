/*
 * Decides equality, ordering, hashing, identity and membership for runtime values. values_equal is
 * the base: sequence ordering, set containment and membership tests call it, and value_hash is
 * built to agree with it. Each function walks a list of kind tests whose order matters, since the
 * first matching rule decides a mixed pair. Equality answers false for kinds that do not match,
 * whereas compare_values returns an error for pairs without an order. Recursion into containers is
 * bounded by a per-thread depth counter that equality, ordering and hashing share.
 */
#include "runtime/compare.h"

#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "runtime/convert.h"
#include "runtime/mpf.h"
#include "runtime/slots.h"

namespace qz::rt {

namespace {

// Equality and ordering recurse through nested containers (see NestingGuard).
constexpr int kMaxNesting = 5000;
// Counts the live NestingGuard objects of this thread. Because equality, ordering and hashing
// share it, the bound holds for their combined depth when one calls another.
thread_local int tl_nesting = 0;

bool is_bool_or_int(const Value& v) { return v.is(Kind::Bool) || v.is(Kind::Int); }
bool is_bool_int_float(const Value& v) { return is_bool_or_int(v) || v.is(Kind::Float); }
bool is_exact_big(const Value& v) { return v.is(Kind::BigInt) || v.is(Kind::Fraction); }

// The caller must have checked for Bool or Int, since any kind other than Bool is read as an Int.
int64_t int_of(const Value& v) { return v.is(Kind::Bool) ? (v.as_bool() ? 1 : 0) : v.as_int(); }

// to_float of a Bool, Int or Float, which cannot fail.
inline double small_as_double(const Value& v) {
    switch (v.kind()) {
        case Kind::Float: return v.as_float();
        case Kind::Int: return static_cast<double>(v.as_int());
        default: return v.as_bool() ? 1.0 : 0.0;
    }
}

// Uses just operator<, so two unordered values would come out as Equal; double_order therefore
// filters NaN before calling it.
template <class T>
Ordering order_of(const T& x, const T& y) {
    return x < y ? Ordering::Less : (y < x ? Ordering::Greater : Ordering::Equal);
}

Ordering from_cmp(int c) { return c < 0 ? Ordering::Less : (c > 0 ? Ordering::Greater : Ordering::Equal); }

PartialOrdering double_order(double x, double y) {
    if (std::isnan(x) || std::isnan(y)) return std::nullopt;
    return order_of(x, y);
}

// One side of an exact comparison: its exact value, or a marker for an
// infinity (+1/-1) or NaN.
struct ExactSide {
    // Stays at its default when inf or nan is set, so both markers must be checked before q is
    // read.
    Rational q;
    int inf = 0;
    bool nan = false;
};

// A finite Float is taken at its exact binary value, not its printed one, so 0.1 differs from the
// Fraction 1/10. A kind without an exact rational value gives a Type error.
Result<ExactSide> exact_side(const Value& v) {
    ExactSide s;
    if (v.is(Kind::Float)) {
        double d = v.as_float();
        if (std::isnan(d)) {
            s.nan = true;
        } else if (std::isinf(d)) {
            s.inf = d > 0 ? 1 : -1;
        } else {
            s.q = float_as_ratio(d).value();
        }
        return s;
    }
    auto q = exact_rational(v);
    if (!q) return PyError::type("unsupported operand for <");
    s.q = std::move(*q);
    return s;
}

bool seq_equal(const std::vector<Value>& x, const std::vector<Value>& y) {
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (!values_equal(x[i], y[i])) return false;
    return true;
}

// The first unequal pair decides: (1, 2, 9) is less than (1, 3) because 2 < 3. Pairs that are
// equal are skipped without being ordered, so two None items cause no error. If one sequence is a
// prefix of the other, the shorter is less.
Result<Ordering> seq_compare(const std::vector<Value>& x, const std::vector<Value>& y) {
    const size_t n = std::min(x.size(), y.size());
    for (size_t i = 0; i < n; ++i)
        if (!values_equal(x[i], y[i])) return compare_values(x[i], y[i]);
    return order_of(x.size(), y.size());
}

// Scrambles the bits so that inputs differing in a few bits give widely different hashes. Each
// step is reversible (an xor with a shifted copy, a multiplication by an odd number), so distinct
// inputs keep distinct outputs, and 0 maps to 0.
uint64_t mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

}  // namespace

NestingGuard::NestingGuard() {
    if (++tl_nesting > kMaxNesting) {
        // The destructor does not run for an object whose constructor throws, so the count is
        // taken back here; otherwise each failure would permanently lower the depth this thread
        // can use.
        --tl_nesting;
        throw Defect("a value is nested too deeply to compare");
    }
}

NestingGuard::~NestingGuard() { --tl_nesting; }

// The common hash of the numeric kinds: going through the double value gives True, 1 and 1.0 the
// same hash, as their equality demands.
uint64_t hash_double(double d) {
    if (d == 0.0) d = 0.0;  // -0.0 equals 0.0
    return mix(std::bit_cast<uint64_t>(d));
}

// Lets integers be compared as int64_t. As doubles, 2**53 and 2**53 + 1 would look equal.
std::optional<std::pair<int64_t, int64_t>> int_pair(const Value& a, const Value& b) {
    if (!is_bool_or_int(a) || !is_bool_or_int(b)) return std::nullopt;
    return std::make_pair(int_of(a), int_of(b));
}

// An empty result means either a NaN or an operand that to_mpf cannot convert. Equality and '<'
// read it as false, while compare_values turns it into an error.
PartialOrdering mpf_compare(const Value& a, const Value& b) {
    // An Mpf operand is compared at its own precision, the other side as
    // the mpf operators convert it (64 bits).
    auto side = [](const Value& v, std::optional<Mpfr>& holder) -> mpfr_srcptr {
        if (v.is(Kind::Mpf)) return v.obj_as<MpfObj>().v;
        holder = to_mpf(v);
        return holder ? holder->get() : nullptr;
    };
    // The returned pointers may refer into these holders, so they live out here, beyond the
    // lambda, until mpfr_cmp has run.
    std::optional<Mpfr> ha, hb;
    mpfr_srcptr x = side(a, ha);
    mpfr_srcptr y = side(b, hb);
    if (!x || !y || mpfr_nan_p(x) || mpfr_nan_p(y)) return std::nullopt;
    return from_cmp(mpfr_cmp(x, y));
}

Result<PartialOrdering> exact_compare(const Value& a, const Value& b) {
    // An infinite b is settled without converting a. values_equal and compare_values call this
    // with a BigInt or Fraction on at least one side, so when b is a Float, a is an exact number
    // and cannot be NaN.
    if (b.is(Kind::Float) && std::isinf(b.as_float()))
        return PartialOrdering(b.as_float() > 0 ? Ordering::Less : Ordering::Greater);
    QZ_TRY(ExactSide x, exact_side(a));
    if (x.nan) return PartialOrdering();
    if (x.inf) return PartialOrdering(x.inf > 0 ? Ordering::Greater : Ordering::Less);
    QZ_TRY(ExactSide y, exact_side(b));
    if (y.nan) return PartialOrdering();
    if (y.inf) return PartialOrdering(y.inf > 0 ? Ordering::Less : Ordering::Greater);
    return PartialOrdering(from_cmp(cmp(x.q, y.q)));
}

// Tests whether each item of s has an equal in t, by a scan that costs up to the product of both
// sizes. An empty s is contained in any t. Both borrows last through the comparisons.
bool set_contained_in(SetObj& s, SetObj& t) {
    ReadBorrow bs(s.borrow);
    ReadBorrow bt(t.borrow);
    for (const Value& x : s.items) {
        bool found = false;
        for (const Value& y : t.items)
            if (values_equal(x, y)) {
                found = true;
                break;
            }
        if (!found) return false;
    }
    return true;
}

// Returns a plain bool, so a conversion that fails inside a rule counts as not equal. Moving a
// rule changes which one handles mixed pairs: the Mpf test, for instance, comes before those for
// Expr, Complex and the exact numbers.
bool values_equal(const Value& a, const Value& b) {
    const Kind ka = a.kind(), kb = b.kind();
    // Fast paths for the common same-kind scalars (same results as the rules).
    if (ka == kb) {
        switch (ka) {
            case Kind::None: return true;
            case Kind::Bool: return a.as_bool() == b.as_bool();
            case Kind::Int: return a.as_int() == b.as_int();
            // IEEE comparison makes NaN unequal to itself and -0.0 equal to 0.0; hash_double folds
            // the two zeros together to match.
            case Kind::Float: return a.as_float() == b.as_float();
            case Kind::Complex: return a.re() == b.re() && a.im() == b.im();
            case Kind::Str: return a.as_str() == b.as_str();
            default: break;
        }
    }
    // Bool, Int and Float among themselves: no earlier rule applies to them.
    if (is_bool_int_float(a) && is_bool_int_float(b)) {
        if (auto p = int_pair(a, b)) return p->first == p->second;
        return small_as_double(a) == small_as_double(b);
    }
    if (ka == Kind::None) return kb == Kind::None;
    if (ka == Kind::Str) return kb == Kind::Str && a.as_str() == b.as_str();
    if (ka == Kind::List || ka == Kind::Tuple) {
        if (kb != ka) return false;
        NestingGuard guard;
        if (ka == Kind::Tuple) return seq_equal(a.as_tuple().items, b.as_tuple().items);
        // Both borrows are held while the items are compared, including the comparisons of nested
        // items.
        ReadBorrow ba(a.as_list().borrow);
        ReadBorrow bb(b.as_list().borrow);
        return seq_equal(a.as_list().items, b.as_list().items);
    }
    if (ka == Kind::Set) {
        if (kb != Kind::Set) return false;
        NestingGuard guard;
        {
            ReadBorrow ba(a.as_set().borrow);
            ReadBorrow bb(b.as_set().borrow);
            // With equal sizes and no repeated items within a Set, containment in one direction is
            // enough for equality. The borrows end with this block, and set_contained_in takes its
            // own.
            if (a.as_set().items.size() != b.as_set().items.size()) return false;
        }
        return set_contained_in(a.as_set(), b.as_set());
    }
    // An Expr or Poly decides through its slots: a Poly on the left before
    // the Mpf rule, anything else against a Poly or an Expr after it.
    if (ka == Kind::Poly) return slots_of(Kind::Poly).equal(a, b);
    // An empty ordering never compares equal to Ordering::Equal, so NaN and operands that do not
    // convert give false.
    if (ka == Kind::Mpf || kb == Kind::Mpf) return mpf_compare(a, b) == Ordering::Equal;
    if (kb == Kind::Poly) return slots_of(Kind::Poly).equal(a, b);
    if (ka == Kind::Expr || kb == Kind::Expr) return slots_of(Kind::Expr).equal(a, b);
    if (ka == Kind::Dict && kb == Kind::Dict) {
        DictObj& da = a.as_dict();
        DictObj& db = b.as_dict();
        NestingGuard guard;
        ReadBorrow ba(da.borrow);
        ReadBorrow bb(db.borrow);
        if (da.items.size() != db.items.size()) return false;
        // The sizes match and keys are distinct, so finding each entry of da in db is sufficient.
        // The key and the value must match in the same entry, and insertion order plays no part.
        for (const auto& [k, v] : da.items) {
            bool found = false;
            for (const auto& [k2, v2] : db.items)
                if (values_equal(k, k2) && values_equal(v, v2)) {
                    found = true;
                    break;
                }
            if (!found) return false;
        }
        return true;
    }
    if (ka == Kind::Complex || kb == Kind::Complex) {
        auto x = to_complex(a);
        auto y = to_complex(b);
        // If either side does not convert to a complex number, the pair goes on to the rules below
        // instead of being rejected here.
        if (x && y) return x->first == y->first && x->second == y->second;
    }
    if (is_exact_big(a) || is_exact_big(b)) {
        auto r = exact_compare(a, b);
        // ok() is tested first because value() is meaningful just on success; a Type error, as for
        // a BigInt against a Str, means not equal.
        return r.ok() && r.value() == Ordering::Equal;
    }
    if (is_bool_int_float(a) && is_bool_int_float(b)) {
        if (auto p = int_pair(a, b)) return p->first == p->second;
        return small_as_double(a) == small_as_double(b);
    }
    return false;
}

// Values that are equal must hash alike, even across kinds. The reverse does not hold: the Ints
// 2**53 and 2**53 + 1 round to the same double and share a hash, so a hash match still has to be
// confirmed with values_equal.
uint64_t value_hash(const Value& v) {
    switch (v.kind()) {
        case Kind::None: return 0x6e6f6e65ULL;
        case Kind::Bool: return hash_double(v.as_bool() ? 1.0 : 0.0);
        case Kind::Int: return hash_double(static_cast<double>(v.as_int()));
        case Kind::Float: return hash_double(v.as_float());
        case Kind::BigInt: return hash_double(mpz_to_double(v.as_bigint()));
        // Through the double, Fraction 1/2 gets the hash of the Float 0.5, to which it is equal.
        case Kind::Fraction: return hash_double(to_float(v).value());
        case Kind::Mpf: return hash_double(mpf_nearest_double(v));
        case Kind::Complex:
            // Equal to a real number only when the imaginary part is zero.
            if (v.im() == 0.0) return hash_double(v.re());
            // The factor 31 makes the two parts count differently; with a plain xor, 1+2j and 2+1j
            // would collide.
            return mix(hash_double(v.re()) ^ (hash_double(v.im()) * 31));
        case Kind::Expr:
        case Kind::Poly: return slots_of(v.kind()).hash(v);
        case Kind::Str: {
            uint64_t h = 1469598103934665603ULL;  // FNV-1a
            for (unsigned char c : v.as_str()) {
                h ^= c;
                h *= 1099511628211ULL;
            }
            return mix(h);
        }
        case Kind::Tuple: {
            uint64_t h = 0x7475706cULL;
            NestingGuard guard;
            // Multiplying by 31 before each addition makes the order of items matter. An item of a
            // mutable kind contributes kMutableHash, so a Tuple holding a List can still be
            // hashed.
            for (const Value& item : v.as_tuple().items) h = mix(h * 31 + value_hash(item));
            return h;
        }
        // These kinds share one constant, so changing the contents of a List, Dict or Set cannot
        // alter its hash; telling them apart is left to values_equal.
        default: return kMutableHash;  // List, Dict, Set, Function, Pattern, Match
    }
}

// Gives a definite order or an error: a NaN is reported as Unsupported, and kinds without a common
// order as a Type error. Integer pairs come first so that they are compared exactly rather than as
// doubles.
Result<Ordering> compare_values(const Value& a, const Value& b) {
    const Kind ka = a.kind(), kb = b.kind();
    if (auto p = int_pair(a, b)) return order_of(p->first, p->second);
    if (ka == Kind::Mpf || kb == Kind::Mpf) {
        auto o = mpf_compare(a, b);
        if (!o) return PyError::unsupported("nan or not a number");
        return *o;
    }
    if (ka == Kind::Expr || kb == Kind::Expr) {
        // Expr operands are ordered by their double values, and the first conversion that fails
        // supplies the error.
        QZ_TRY(double x, to_float(a));
        QZ_TRY(double y, to_float(b));
        auto o = double_order(x, y);
        if (!o) return PyError::unsupported("nan");
        return *o;
    }
    if (is_exact_big(a) || is_exact_big(b)) {
        QZ_TRY(PartialOrdering o, exact_compare(a, b));
        if (!o) return PyError::unsupported("nan");
        return *o;
    }
    if (is_bool_int_float(a) && is_bool_int_float(b)) {
        auto o = double_order(small_as_double(a), small_as_double(b));
        if (!o) return PyError::unsupported("nan");
        return *o;
    }
    // Compares bytes as unsigned values, which for UTF-8 is the same as code point order, so "z"
    // sorts before "é".
    if (ka == Kind::Str && kb == Kind::Str) return from_cmp(a.as_str().compare(b.as_str()));
    if (ka == kb && (ka == Kind::List || ka == Kind::Tuple)) {
        NestingGuard guard;
        if (ka == Kind::Tuple) return seq_compare(a.as_tuple().items, b.as_tuple().items);
        ReadBorrow ba(a.as_list().borrow);
        ReadBorrow bb(b.as_list().borrow);
        return seq_compare(a.as_list().items, b.as_list().items);
    }
    return PyError::type("'<' not supported");
}

// Between two Sets '<' means proper subset: {1} < {1, 2} is true but {1} < {1} is false, since
// containment then holds both ways. A Set against any other kind is rejected before the numeric
// rules.
PyResult detail::lt_charged(const Value& a, const Value& b) {
    const Kind ka = a.kind(), kb = b.kind();
    if (ka == Kind::Set && kb == Kind::Set)
        return Value::boolean(set_contained_in(a.as_set(), b.as_set()) &&
                              !set_contained_in(b.as_set(), a.as_set()));
    if (ka == Kind::Set || kb == Kind::Set) return PyError::type("unsupported operand for <");
    if (ka == Kind::Mpf || kb == Kind::Mpf) return Value::boolean(mpf_compare(a, b) == Ordering::Less);
    // Pairs with a Float are answered here because compare_values would report a NaN as an error
    // instead of false.
    if ((ka == Kind::Float && is_bool_int_float(b)) || (kb == Kind::Float && is_bool_or_int(a)))
        return Value::boolean(small_as_double(a) < small_as_double(b));  // NaN gives false
    QZ_TRY(Ordering o, compare_values(a, b));
    return Value::boolean(o == Ordering::Less);
}

PyResult detail::le_charged(const Value& a, const Value& b) {
    const Kind ka = a.kind(), kb = b.kind();
    if (ka == Kind::Set && kb == Kind::Set) return Value::boolean(set_contained_in(a.as_set(), b.as_set()));
    if (ka == Kind::Set || kb == Kind::Set) return PyError::type("unsupported operand for <=");
    auto float_like = [](Kind k) { return k == Kind::Float || k == Kind::Mpf; };
    auto small_int = [](Kind k) { return k == Kind::Bool || k == Kind::Int; };
    // Two plain integers are left out on purpose: they go on to compare_values, which compares
    // them exactly.
    if ((small_int(ka) && float_like(kb)) || (float_like(ka) && (small_int(kb) || float_like(kb)))) {
        // An Mpf is first rounded to a double; NaN gives false.
        const double x = ka == Kind::Mpf ? mpf_to_float(a) : small_as_double(a);
        const double y = kb == Kind::Mpf ? mpf_to_float(b) : small_as_double(b);
        return Value::boolean(x <= y);
    }
    QZ_TRY(Ordering o, compare_values(a, b));
    // Unordered operands have already returned as errors, so anything but Greater means less or
    // equal.
    return Value::boolean(o != Ordering::Greater);
}

bool py_is(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Kind::None: return true;
        case Kind::Bool: return a.as_bool() == b.as_bool();
        // Integers count as identical just within -5 to 256: 256 is 256 holds, but 257 is 257 does
        // not, even for the very same Value.
        case Kind::Int: return a.as_int() == b.as_int() && a.as_int() >= -5 && a.as_int() <= 256;
        case Kind::Str:
        case Kind::List:
        case Kind::Tuple:
        case Kind::Dict:
        // These kinds are identical when both values refer to the same heap object; equal contents
        // are not enough. Kinds handled by the default, such as Float, are not identical even to
        // themselves.
        case Kind::Set: return a.object() == b.object();
        default: return false;
    }
}

// The meaning depends on the container: substring search for a Str, keys for a Dict, and an equal
// item for a List, Set or Tuple.
PyResult py_contains(const Value& container, const Value& x) {
    switch (container.kind()) {
        case Kind::Str:
            if (!x.is(Kind::Str)) return PyError::type("a str is required");
            // An empty x is found at position 0, so it is contained in any Str, including an empty
            // one.
            return Value::boolean(container.as_str().find(x.as_str()) != std::string_view::npos);
        case Kind::Dict: {
            DictObj& d = container.as_dict();
            ReadBorrow b(d.borrow);
            return Value::boolean(d.find(x) >= 0);
        }
        case Kind::List: {
            ListObj& l = container.as_list();
            ReadBorrow b(l.borrow);
            // A linear scan by equality, so 1.0 is found in [1], while a NaN is not found even in
            // a List that holds it.
            for (const Value& item : l.items)
                if (values_equal(item, x)) return Value::boolean(true);
            return Value::boolean(false);
        }
        case Kind::Set: {
            SetObj& s = container.as_set();
            ReadBorrow b(s.borrow);
            return Value::boolean(s.find(x) >= 0);
        }
        case Kind::Tuple:
            for (const Value& item : container.as_tuple().items)
                if (values_equal(item, x)) return Value::boolean(true);
            return Value::boolean(false);
        default: return PyError::type("object is not iterable");
    }
}

}  // namespace qz::rt
