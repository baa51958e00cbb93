// Short builders for expressions in the symbolic tests.
#pragma once

#include <string>
#include <vector>

#include "symbolic/sym.h"

namespace {

using qz::sym::SymExprPtr;
using qz::sym::SymFunc;
using qz::sym::SymKind;

inline SymExprPtr X() { return qz::sym::make_symbol("x"); }
inline SymExprPtr Y() { return qz::sym::make_symbol("y"); }
inline SymExprPtr Z() { return qz::sym::make_symbol("z"); }
inline SymExprPtr sy(const char* name) { return qz::sym::make_symbol(name); }
// The denominator defaults to 1, so N(3) is the integer three and N(1, 2) is one half.
inline SymExprPtr N(int64_t p, int64_t q = 1) { return qz::sym::make_ratio(p, q); }
inline SymExprPtr PI() { return qz::sym::sym_pi(); }
inline SymExprPtr EE() { return qz::sym::sym_e(); }
inline SymExprPtr ZOO() { return qz::sym::sym_zoo(); }
inline SymExprPtr NAN_() { return qz::sym::sym_nan(); }
// The operands go through make_add, not into a hand-built node, so the result has whatever form
// that function gives it. The same holds for the other builders here.
inline SymExprPtr add(std::vector<SymExprPtr> v) { return qz::sym::make_add(std::move(v)); }
inline SymExprPtr mul(std::vector<SymExprPtr> v) { return qz::sym::make_mul(std::move(v)); }
inline SymExprPtr pw(SymExprPtr b, SymExprPtr e) { return qz::sym::make_pow(std::move(b), std::move(e)); }
// Shorthand for a rational exponent p/q: pw(X(), 2) is x squared and pw(X(), 1, 2) is x to the one
// half.
inline SymExprPtr pw(SymExprPtr b, int64_t p, int64_t q = 1) { return pw(std::move(b), N(p, q)); }
inline SymExprPtr fn(SymFunc f, SymExprPtr a) { return qz::sym::make_func(f, std::move(a)); }
inline SymExprPtr neg(SymExprPtr a) { return qz::sym::neg_expr(std::move(a)); }
inline SymExprPtr dv(SymExprPtr a, SymExprPtr b) { return qz::sym::div_expr(std::move(a), std::move(b)); }
inline std::string P(const SymExprPtr& e) { return qz::sym::print_expression(*e); }

// The structure of an expression, for checking node shapes: Add[...],
// Mul[...], Pow[b, e], sin[...], leaves by their printed text.
inline std::string shape(const SymExprPtr& e) {
    // Writes the operands in their stored order, calling shape again for each, so an expected text
    // depends on that order. A Pow node holding x and 2 gives "Pow[x, 2]".
    auto list = [&](const char* head) {
        std::string s = head;
        s += "[";
        for (size_t i = 0; i < e->items.size(); ++i) {
            if (i) s += ", ";
            s += shape(e->items[i]);
        }
        return s + "]";
    };
    switch (e->kind) {
        case SymKind::Add: return list("Add");
        case SymKind::Mul: return list("Mul");
        case SymKind::Pow: return list("Pow");
        case SymKind::Func: return list(qz::sym::func_name(e->func));
        // Kinds without a case above are treated as leaves and printed, which also ends the
        // recursion.
        default: return P(e);
    }
}

}  // namespace
