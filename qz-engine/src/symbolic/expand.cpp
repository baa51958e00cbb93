// Expansion of products and integer powers of sums.
#include "symbolic/expand.h"

#include "symbolic/canon.h"

namespace qz::sym {

WorkCap::WorkCap(uint64_t steps) {
    rt::WorkBudget& w = rt::tl_work_budget;
    saved_limit_ = w.limit;
    saved_exhausted_ = w.exhausted;
    cap_ = w.steps > UINT64_MAX - steps ? UINT64_MAX : w.steps + steps;
    if (cap_ < w.limit) w.limit = cap_;
}

WorkCap::~WorkCap() {
    rt::WorkBudget& w = rt::tl_work_budget;
    if (hit()) w.exhausted = saved_exhausted_;
    w.limit = saved_limit_;
}

bool WorkCap::hit() const {
    const rt::WorkBudget& w = rt::tl_work_budget;
    return cap_ < saved_limit_ && w.steps >= cap_;
}

namespace {

// The terms of e: its items when it is a sum, else e alone.
std::vector<SymExprPtr> terms_of(const SymExprPtr& e) {
    if (e->is(SymKind::Add)) return e->items;
    return {e};
}

}  // namespace

SymExprPtr multiply_out(const SymExprPtr& a, const SymExprPtr& b) {
    const std::vector<SymExprPtr> left = terms_of(a);
    const std::vector<SymExprPtr> right = terms_of(b);
    charge_work(left.size() * right.size());
    std::vector<SymExprPtr> products;
    products.reserve(left.size() * right.size());
    for (const SymExprPtr& s : left)
        for (const SymExprPtr& t : right) products.push_back(make_mul({s, t}));
    return make_add(std::move(products));
}

namespace {

SymExprPtr expand_node(const SymExprPtr& e) {
    charge_work();
    switch (e->kind) {
        case SymKind::Add: {
            std::vector<SymExprPtr> terms;
            terms.reserve(e->items.size());
            for (const SymExprPtr& t : e->items) terms.push_back(expand_node(t));
            return make_add(std::move(terms));
        }
        case SymKind::Mul: {
            SymExprPtr acc = make_integer(1);
            for (const SymExprPtr& f : e->items) acc = multiply_out(acc, expand_node(f));
            return acc;
        }
        case SymKind::Pow: {
            SymExprPtr base = expand_node(e->base());
            const SymExpr& n = *e->exponent();
            if (base->is(SymKind::Add) && n.is_integer() && n.number >= 1 && n.number <= 64) {
                const long times = n.number.get_num().get_si();
                SymExprPtr acc = make_integer(1);
                for (long i = 0; i < times; ++i) acc = multiply_out(acc, base);
                return acc;
            }
            return make_pow(std::move(base), e->exponent());
        }
        case SymKind::Func: return make_func(e->func, expand_node(e->arg()));
        default: return e;
    }
}

// expand_node under a cap of max_work steps.
SymExprPtr expand_capped(const SymExprPtr& e, uint64_t max_work) {
    WorkCap cap(max_work);
    try {
        return expand_node(e);
    } catch (rt::PyException&) {
        if (cap.hit()) throw rt::PyException{PyError::unsupported("expansion too large")};
        throw;
    }
}

}  // namespace

SymExprPtr expand_expr(const SymExprPtr& e) { return expand_capped(e, kMaxRepeatedWork); }

rt::Result<SymExprPtr> expand_bounded(const SymExprPtr& e, uint64_t max_work) {
    return guard_work([&]() -> rt::Result<SymExprPtr> { return expand_capped(e, max_work); });
}

}  // namespace qz::sym
