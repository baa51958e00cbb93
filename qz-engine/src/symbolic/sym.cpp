// Stand-ins for reading, differentiation, expansion, substitution,
// containment and integration until their real files arrive; each refuses
// or returns its input unchanged. The file that defines one of these for real
// removes it from here.
#include "symbolic/sym.h"

namespace qz::sym {

namespace {
PyError not_yet() { return PyError::unsupported("symbolic algebra is not available"); }
}  // namespace

rt::Result<SymExprPtr> parse_expression(std::string_view) { return not_yet(); }

SymExprPtr diff_expr(const SymExprPtr& f, std::string_view) { return f; }

SymExprPtr expand_expr(const SymExprPtr& e) { return e; }

SymExprPtr subs_expr(const SymExprPtr& e, const SubsPairs& pairs) {
    switch (e->kind) {
        case SymKind::Symbol:
            for (const auto& [name, to] : pairs)
                if (name == e->name) return to;
            return e;
        case SymKind::Add:
        case SymKind::Mul: {
            std::vector<SymExprPtr> items;
            for (const SymExprPtr& it : e->items) items.push_back(subs_expr(it, pairs));
            return e->is(SymKind::Add) ? make_add(std::move(items)) : make_mul(std::move(items));
        }
        case SymKind::Pow: return make_pow(subs_expr(e->base(), pairs), subs_expr(e->exponent(), pairs));
        case SymKind::Func: return make_func(e->func, subs_expr(e->arg(), pairs));
        default: return e;
    }
}

bool expr_has(const SymExpr& e, const SymExpr& x) {
    if (expr_equal(e, x)) return true;
    for (const SymExprPtr& it : e.items)
        if (expr_has(*it, x)) return true;
    return false;
}

PyResult integrate_expr(const SymExprPtr&, std::span<const Value> args) {
    if (args.empty()) return PyError::unsupported("integrate without a variable");
    return not_yet();
}

}  // namespace qz::sym
