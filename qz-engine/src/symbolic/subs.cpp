// Substitution and containment.
#include "symbolic/subs.h"

#include "symbolic/canon.h"

namespace qz::sym {

// Substitution rebuilds an expression from its leaves up, and containment searches one from the
// top down. Both recurse through the items of sums, products, powers and functions, and treat any
// other kind as a leaf. Expressions are shared, so neither changes a node in place.
SymExprPtr subs_expr(const SymExprPtr& e, const SubsPairs& pairs) {
    charge_work();
    switch (e->kind) {
        case SymKind::Symbol:
            for (const auto& [name, replacement] : pairs)
                if (name == e->name) return replacement;
            // An unnamed symbol keeps its shared node.
            return e;
        case SymKind::Add:
        case SymKind::Mul: {
            std::vector<SymExprPtr> items;
            items.reserve(e->items.size());
            for (const SymExprPtr& item : e->items) items.push_back(subs_expr(item, pairs));
            // Going back through the constructors keeps the result canonical when replaced items
            // can now combine, as in x + y with x->2 and y->3.
            return e->is(SymKind::Add) ? make_add(std::move(items)) : make_mul(std::move(items));
        }
        case SymKind::Pow: return make_pow(subs_expr(e->base(), pairs), subs_expr(e->exponent(), pairs));
        case SymKind::Func: return make_func(e->func, subs_expr(e->arg(), pairs));
        default: return e;
    }
}

bool expr_has(const SymExpr& e, const SymExpr& x) {
    if (expr_equal(e, x)) return true;
    switch (e.kind) {
        case SymKind::Add:
        case SymKind::Mul:
        case SymKind::Pow:
        case SymKind::Func:
            for (const SymExprPtr& item : e.items)
                if (expr_has(*item, x)) return true;
            return false;
        default: return false;
    }
}

}  // namespace qz::sym
