// The symbolic expression model: immutable, shared, hashed expression trees
// over exact rationals, their total order and structural equality.
//
// A SymExprPtr is a counted reference to an immutable SymExpr node. Counts
// are plain (not atomic): expressions live inside one computation on one
// thread, like the runtime's values. Copying a SymExprPtr costs constant time
// whatever the tree's size. Every node carries a structural hash computed
// when it is built, so unequal trees are usually told apart without
// descending.
//
// Inner nodes (Add, Mul, Pow, Func) are built only by the canonical
// constructors of canon.h; leaves are built directly with the make_* leaf
// functions below.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/rational.h"
#include "runtime/value.h"

namespace qz::sym {

using rt::PyError;
using rt::PyResult;
using rt::Rational;
using rt::Value;

// The variants, in the order cmp_expr ranks them.
enum class SymKind : uint8_t { Number, Pi, E, Symbol, Add, Mul, Pow, Func, ComplexInfinity, NaN };

// The elementary functions, in the order cmp_expr ranks them.
enum class SymFunc : uint8_t { Sin, Cos, Tan, Sec, Csc, Cot, Asin, Acos, Atan, Sinh, Cosh, Tanh, Exp, Log, Abs };
inline constexpr int kSymFuncCount = 15;

// The printed name of a function kind ("sin" ... "Abs").
const char* func_name(SymFunc f);

struct SymExpr;

// A counted reference to an immutable node. Never null once built by one of
// the functions of this layer. `==` is deliberately absent: use expr_equal
// (structure) or same_node (identity).
class SymExprPtr {
public:
    SymExprPtr() = default;
    SymExprPtr(const SymExprPtr& o) noexcept;
    SymExprPtr(SymExprPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    SymExprPtr& operator=(const SymExprPtr& o) noexcept;
    SymExprPtr& operator=(SymExprPtr&& o) noexcept;
    ~SymExprPtr();

    const SymExpr& operator*() const { return *p_; }
    const SymExpr* operator->() const { return p_; }
    const SymExpr* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // Takes the first reference to a freshly allocated node.
    static SymExprPtr adopt(SymExpr* n);

private:
    const SymExpr* p_ = nullptr;
};

inline bool same_node(const SymExprPtr& a, const SymExprPtr& b) { return a.get() == b.get(); }

// One node. Fields are filled by the builders and never change afterwards.
struct SymExpr {
    SymKind kind = SymKind::Number;
    SymFunc func = SymFunc::Sin;     // Func
    mutable uint32_t refs = 0;       // counted references (SymExprPtr)
    uint64_t hash = 0;               // structural hash, see expr_hash
    Rational number;                 // Number
    std::string name;                // Symbol
    std::vector<SymExprPtr> items;   // Add: terms; Mul: factors; Pow: base, exponent; Func: argument

    bool is(SymKind k) const { return kind == k; }
    bool is_number() const { return kind == SymKind::Number; }
    // Number tests on the stored parts (no arithmetic).
    bool is_zero() const { return kind == SymKind::Number && number.get_num() == 0; }
    bool is_one() const { return kind == SymKind::Number && number.get_num() == 1 && number.get_den() == 1; }
    bool is_integer() const { return kind == SymKind::Number && number.get_den() == 1; }
    bool is_number_equal(long n) const { return kind == SymKind::Number && number.get_den() == 1 && number.get_num() == n; }
    bool is_func(SymFunc f) const { return kind == SymKind::Func && func == f; }
    const SymExprPtr& base() const { return items[0]; }      // Pow
    const SymExprPtr& exponent() const { return items[1]; }  // Pow
    const SymExprPtr& arg() const { return items[0]; }       // Func
};

// ---------------------------------------------------------------------------
// Leaves
// ---------------------------------------------------------------------------

SymExprPtr make_number(Rational q);  // q must be canonical
SymExprPtr make_integer(int64_t n);
SymExprPtr make_ratio(int64_t num, int64_t den);  // den != 0; reduced here
SymExprPtr make_symbol(std::string name);
SymExprPtr make_constant(SymKind k);  // Pi, E, ComplexInfinity or NaN
inline SymExprPtr sym_pi() { return make_constant(SymKind::Pi); }
inline SymExprPtr sym_e() { return make_constant(SymKind::E); }
inline SymExprPtr sym_zoo() { return make_constant(SymKind::ComplexInfinity); }
inline SymExprPtr sym_nan() { return make_constant(SymKind::NaN); }

// ---------------------------------------------------------------------------
// Raw inner nodes: exactly the given items, no canonicalisation. Only the
// canonical constructors (and split_coefficient / scale_term, which rebuild
// parts of canonical products) use these.
// ---------------------------------------------------------------------------

SymExprPtr raw_add(std::vector<SymExprPtr> terms);
SymExprPtr raw_mul(std::vector<SymExprPtr> factors);
SymExprPtr raw_pow(SymExprPtr base, SymExprPtr exponent);
SymExprPtr raw_func(SymFunc f, SymExprPtr arg);

// ---------------------------------------------------------------------------
// Order, equality, symbols
// ---------------------------------------------------------------------------

// The total order: variant order first, then contents (numbers by value,
// symbol names as unsigned bytes with a shorter prefix first, sums and
// products item by item with a shorter prefix first, powers by base then
// exponent, functions by kind then argument). Negative, zero or positive.
int cmp_expr(const SymExpr& a, const SymExpr& b);
inline int cmp_expr(const SymExprPtr& a, const SymExprPtr& b) { return cmp_expr(*a, *b); }

// Structural equality; true exactly when cmp_expr gives 0. NaN equals NaN.
bool expr_equal(const SymExpr& a, const SymExpr& b);
inline bool expr_equal(const SymExprPtr& a, const SymExprPtr& b) { return expr_equal(*a, *b); }

// A strict-weak-order functor over cmp_expr, for ordered maps and sorts.
struct ExprLess {
    bool operator()(const SymExprPtr& a, const SymExprPtr& b) const { return cmp_expr(*a, *b) < 0; }
};

// A copy: one more reference to the same node.
inline SymExprPtr clone_expr(const SymExprPtr& e) { return e; }

// Appends to `names` every symbol name of e not yet there, depth first in
// order of first appearance.
void collect_free_symbols(const SymExpr& e, std::vector<std::string>& names);
// True when e has no free symbol.
bool is_constant_expr(const SymExpr& e);
// True when e contains the symbol `name`.
bool contains_symbol(const SymExpr& e, std::string_view name);

// ---------------------------------------------------------------------------
// Work budget
// ---------------------------------------------------------------------------

// Charges n steps of the thread's work budget (runtime/value.h); past the
// limit it throws rt::PyException with Unsupported "work limit". The
// constructors and every loop of this layer call it, so that any input stops
// once a caller's limit is spent. Entry points from the runtime catch the
// exception with guard_work and return the error.
void charge_work(uint64_t n = 1);

// While one of these lives on the thread, charge_work counts nothing: used by
// the printer and the evaluators, which must not fail.
class ChargeFree {
public:
    ChargeFree();
    ~ChargeFree();
    ChargeFree(const ChargeFree&) = delete;
    ChargeFree& operator=(const ChargeFree&) = delete;
};

// Runs f (returning a PyResult or rt::Result<T>) and turns a work-limit
// exception thrown inside into that error.
template <class F>
auto guard_work(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (rt::PyException& e) {
        return std::move(e.error);
    }
}

}  // namespace qz::sym
