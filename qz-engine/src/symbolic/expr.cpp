// Expression nodes: counting, leaves, hashing, the total order, equality and
// the free symbols.
#include "symbolic/expr.h"

#include <cstring>
#include <functional>

namespace qz::sym {

namespace {

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdULL;
}

uint64_t mpz_hash(const mpz_class& z) {
    const mpz_srcptr p = z.get_mpz_t();
    uint64_t h = static_cast<uint64_t>(static_cast<int64_t>(p->_mp_size));
    int n = p->_mp_size < 0 ? -p->_mp_size : p->_mp_size;
    for (int i = 0; i < n; ++i) h = mix(h, static_cast<uint64_t>(p->_mp_d[i]));
    return h;
}

SymExpr* new_node(SymKind k) {
    auto* n = new SymExpr;
    n->kind = k;
    return n;
}

// The hash of a node whose fields are filled.
uint64_t node_hash(const SymExpr& n) {
    uint64_t h = mix(0x5eed, static_cast<uint64_t>(n.kind));
    switch (n.kind) {
        case SymKind::Number:
            h = mix(h, mpz_hash(n.number.get_num()));
            h = mix(h, mpz_hash(n.number.get_den()));
            break;
        case SymKind::Symbol: h = mix(h, std::hash<std::string_view>{}(n.name)); break;
        case SymKind::Func: h = mix(h, static_cast<uint64_t>(n.func)); break;
        default: break;
    }
    for (const SymExprPtr& it : n.items) h = mix(h, it->hash);
    return h;
}

SymExprPtr finish(SymExpr* n) {
    n->hash = node_hash(*n);
    return SymExprPtr::adopt(n);
}

thread_local int tl_charge_free = 0;

}  // namespace

// ---------------------------------------------------------------------------
// Counting
// ---------------------------------------------------------------------------

SymExprPtr::SymExprPtr(const SymExprPtr& o) noexcept : p_(o.p_) {
    if (p_) ++p_->refs;
}

SymExprPtr& SymExprPtr::operator=(const SymExprPtr& o) noexcept {
    if (o.p_) ++o.p_->refs;
    const SymExpr* old = p_;
    p_ = o.p_;
    if (old && --old->refs == 0) delete old;
    return *this;
}

SymExprPtr& SymExprPtr::operator=(SymExprPtr&& o) noexcept {
    if (this != &o) {
        const SymExpr* old = p_;
        p_ = o.p_;
        o.p_ = nullptr;
        if (old && --old->refs == 0) delete old;
    }
    return *this;
}

SymExprPtr::~SymExprPtr() {
    if (p_ && --p_->refs == 0) delete p_;
}

SymExprPtr SymExprPtr::adopt(SymExpr* n) {
    SymExprPtr r;
    n->refs = 1;
    r.p_ = n;
    return r;
}

const char* func_name(SymFunc f) {
    static const char* const names[kSymFuncCount] = {"sin",  "cos",  "tan",  "sec",  "csc", "cot", "asin", "acos",
                                                     "atan", "sinh", "cosh", "tanh", "exp", "log", "Abs"};
    return names[static_cast<int>(f)];
}

// ---------------------------------------------------------------------------
// Leaves and raw nodes
// ---------------------------------------------------------------------------

SymExprPtr make_number(Rational q) {
    SymExpr* n = new_node(SymKind::Number);
    n->number = std::move(q);
    return finish(n);
}

SymExprPtr make_integer(int64_t v) { return make_number(Rational(rt::mpz_from_i64(v))); }

SymExprPtr make_ratio(int64_t num, int64_t den) {
    return make_number(rt::make_rational(rt::mpz_from_i64(num), rt::mpz_from_i64(den)));
}

SymExprPtr make_symbol(std::string name) {
    SymExpr* n = new_node(SymKind::Symbol);
    n->name = std::move(name);
    return finish(n);
}

SymExprPtr make_constant(SymKind k) { return finish(new_node(k)); }

SymExprPtr raw_add(std::vector<SymExprPtr> terms) {
    SymExpr* n = new_node(SymKind::Add);
    n->items = std::move(terms);
    return finish(n);
}

SymExprPtr raw_mul(std::vector<SymExprPtr> factors) {
    SymExpr* n = new_node(SymKind::Mul);
    n->items = std::move(factors);
    return finish(n);
}

SymExprPtr raw_pow(SymExprPtr base, SymExprPtr exponent) {
    SymExpr* n = new_node(SymKind::Pow);
    n->items.reserve(2);
    n->items.push_back(std::move(base));
    n->items.push_back(std::move(exponent));
    return finish(n);
}

SymExprPtr raw_func(SymFunc f, SymExprPtr arg) {
    SymExpr* n = new_node(SymKind::Func);
    n->func = f;
    n->items.push_back(std::move(arg));
    return finish(n);
}

// ---------------------------------------------------------------------------
// Order and equality
// ---------------------------------------------------------------------------

int cmp_expr(const SymExpr& a, const SymExpr& b) {
    if (&a == &b) return 0;
    if (a.kind != b.kind) return static_cast<int>(a.kind) < static_cast<int>(b.kind) ? -1 : 1;
    switch (a.kind) {
        case SymKind::Number: {
            int c = cmp(a.number, b.number);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        case SymKind::Symbol: {
            size_t n = std::min(a.name.size(), b.name.size());
            int c = n ? std::memcmp(a.name.data(), b.name.data(), n) : 0;
            if (c != 0) return c < 0 ? -1 : 1;
            if (a.name.size() == b.name.size()) return 0;
            return a.name.size() < b.name.size() ? -1 : 1;
        }
        case SymKind::Func:
            if (a.func != b.func) return static_cast<int>(a.func) < static_cast<int>(b.func) ? -1 : 1;
            return cmp_expr(*a.items[0], *b.items[0]);
        case SymKind::Add:
        case SymKind::Mul:
        case SymKind::Pow: {
            size_t n = std::min(a.items.size(), b.items.size());
            for (size_t i = 0; i < n; ++i) {
                int c = cmp_expr(*a.items[i], *b.items[i]);
                if (c != 0) return c;
            }
            if (a.items.size() == b.items.size()) return 0;
            return a.items.size() < b.items.size() ? -1 : 1;
        }
        default: return 0;  // Pi, E, ComplexInfinity, NaN
    }
}

bool expr_equal(const SymExpr& a, const SymExpr& b) {
    if (&a == &b) return true;
    if (a.hash != b.hash || a.kind != b.kind) return false;
    switch (a.kind) {
        case SymKind::Number: return a.number == b.number;
        case SymKind::Symbol: return a.name == b.name;
        case SymKind::Func:
            if (a.func != b.func) return false;
            break;
        default: break;
    }
    if (a.items.size() != b.items.size()) return false;
    for (size_t i = 0; i < a.items.size(); ++i)
        if (!expr_equal(*a.items[i], *b.items[i])) return false;
    return true;
}

// ---------------------------------------------------------------------------
// Free symbols
// ---------------------------------------------------------------------------

void collect_free_symbols(const SymExpr& e, std::vector<std::string>& names) {
    if (e.kind == SymKind::Symbol) {
        for (const std::string& n : names)
            if (n == e.name) return;
        names.push_back(e.name);
        return;
    }
    for (const SymExprPtr& it : e.items) collect_free_symbols(*it, names);
}

bool is_constant_expr(const SymExpr& e) {
    if (e.kind == SymKind::Symbol) return false;
    for (const SymExprPtr& it : e.items)
        if (!is_constant_expr(*it)) return false;
    return true;
}

bool contains_symbol(const SymExpr& e, std::string_view name) {
    if (e.kind == SymKind::Symbol) return e.name == name;
    for (const SymExprPtr& it : e.items)
        if (contains_symbol(*it, name)) return true;
    return false;
}

// ---------------------------------------------------------------------------
// Work budget
// ---------------------------------------------------------------------------

void charge_work(uint64_t n) {
    if (tl_charge_free > 0) return;
    rt::WorkBudget& w = rt::tl_work_budget;
    if (w.steps <= w.limit && w.limit - w.steps >= n) {
        w.steps += n;
        return;
    }
    rt::Status s = rt::work_limit_error();
    w.steps = w.limit;  // spent; the error comes once per crossing
    throw rt::PyException{std::move(s).error()};
}

ChargeFree::ChargeFree() { ++tl_charge_free; }
ChargeFree::~ChargeFree() { --tl_charge_free; }

}  // namespace qz::sym
