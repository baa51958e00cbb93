// Differentiation: one step by the rules, and repeated steps with cycle
// detection and a bound.
#include "symbolic/diff.h"

#include <deque>

#include "symbolic/canon.h"
#include "symbolic/expand.h"

namespace qz::sym {

namespace {

SymExprPtr num(int64_t n) { return make_integer(n); }

// f'(u) of the table of derivatives.
SymExprPtr outer_derivative(SymFunc f, const SymExprPtr& u) {
    // Both helpers build through the canonical constructors. The inner derivative is not included
    // here; diff_expr multiplies by it.
    const auto fn = [&](SymFunc k) { return make_func(k, u); };
    const auto sq = [](SymExprPtr x) { return make_pow(std::move(x), num(2)); };
    switch (f) {
        case SymFunc::Sin: return fn(SymFunc::Cos);
        case SymFunc::Cos: return neg_expr(fn(SymFunc::Sin));
        case SymFunc::Tan: return make_add({num(1), sq(fn(SymFunc::Tan))});
        case SymFunc::Sec: return make_mul({fn(SymFunc::Sec), fn(SymFunc::Tan)});
        case SymFunc::Csc: return neg_expr(make_mul({fn(SymFunc::Cot), fn(SymFunc::Csc)}));
        case SymFunc::Cot: return neg_expr(make_add({num(1), sq(fn(SymFunc::Cot))}));
        case SymFunc::Asin: return make_pow(make_add({num(1), neg_expr(sq(u))}), make_ratio(-1, 2));
        case SymFunc::Acos: return neg_expr(make_pow(make_add({num(1), neg_expr(sq(u))}), make_ratio(-1, 2)));
        case SymFunc::Atan: return make_pow(make_add({num(1), sq(u)}), num(-1));
        case SymFunc::Sinh: return fn(SymFunc::Cosh);
        case SymFunc::Cosh: return fn(SymFunc::Sinh);
        case SymFunc::Tanh: return make_add({num(1), neg_expr(sq(fn(SymFunc::Tanh)))});
        case SymFunc::Exp: return fn(SymFunc::Exp);
        case SymFunc::Log: return make_pow(u, num(-1));
        // The sign of u is written as u/|u|, since there is no sign function among the kinds.
        case SymFunc::Abs: return make_mul({u, make_pow(fn(SymFunc::Abs), num(-1))});
    }
    return sym_nan();
}

}  // namespace

// Recurses over the tree and builds each result canonically, so zero terms and like terms are
// already merged when a caller tests is_zero.
SymExprPtr diff_expr(const SymExprPtr& e, std::string_view var) {
    charge_work();
    switch (e->kind) {
        case SymKind::Number:
        case SymKind::Pi:
        case SymKind::E: return num(0);
        case SymKind::Symbol: return num(e->name == var ? 1 : 0);
        case SymKind::ComplexInfinity:
        case SymKind::NaN: return sym_nan();
        case SymKind::Add: {
            std::vector<SymExprPtr> terms;
            terms.reserve(e->items.size());
            for (const SymExprPtr& t : e->items) terms.push_back(diff_expr(t, var));
            return make_add(std::move(terms));
        }
        // Product rule: one summand per factor, with that factor replaced by its derivative.
        // x*sin(x) gives sin(x) + x*cos(x).
        case SymKind::Mul: {
            const std::vector<SymExprPtr>& factors = e->items;
            std::vector<SymExprPtr> summands;
            for (size_t j = 0; j < factors.size(); ++j) {
                SymExprPtr dj = diff_expr(factors[j], var);
                // Constant factors add no summand, so 3*x yields just one. If all factors are
                // constant, make_add of the empty list gives 0.
                if (dj->is_zero()) continue;
                std::vector<SymExprPtr> product;
                product.reserve(factors.size());
                for (size_t k = 0; k < factors.size(); ++k)
                    if (k != j) product.push_back(clone_expr(factors[k]));
                product.push_back(std::move(dj));
                summands.push_back(make_mul(std::move(product)));
            }
            return make_add(std::move(summands));
        }
        case SymKind::Pow: {
            const SymExprPtr& u = e->base();
            const SymExprPtr& v = e->exponent();
            SymExprPtr du = diff_expr(u, var);
            SymExprPtr dv = diff_expr(v, var);
            // A constant exponent takes the plain power rule, x**3 to 3*x**2, and so brings no
            // logarithm of the base into the result.
            if (dv->is_zero()) return make_mul({v, make_pow(u, make_add({v, num(-1)})), std::move(du)});
            SymExprPtr log_u = make_func(SymFunc::Log, u);
            // General case by logarithmic differentiation: u**v * (v'*log(u) + v*u'/u). For x**x
            // the last part reduces to 1, giving x**x * (log(x) + 1).
            return make_mul({e, make_add({make_mul({std::move(dv), std::move(log_u)}),
                                          div_expr(make_mul({v, std::move(du)}), u)})});
        }
        case SymKind::Func: {
            SymExprPtr du = diff_expr(e->arg(), var);
            // Leaves before the outer derivative is built. That one may be infinite, as for Asin
            // at u = 1, and 0 * zoo would turn a constant's derivative into nan.
            if (du->is_zero()) return num(0);
            return make_mul({outer_derivative(e->func, e->arg()), std::move(du)});
        }
    }
    return sym_nan();
}

rt::Result<SymExprPtr> diff_expr_times(const SymExprPtr& e, std::string_view var, uint64_t count,
                                       uint64_t max_work) {
    if (count == 0) return e;
    // The last few results, oldest first; the current expression last.
    constexpr size_t kRemembered = 8;
    // Declared outside the guarded lambda because hit() is still asked after the work has ended.
    WorkCap cap(max_work);
    rt::Result<SymExprPtr> result = guard_work([&]() -> rt::Result<SymExprPtr> {
        std::deque<SymExprPtr> recent{e};
        uint64_t steps = 0;
        while (count > 0) {
            // Tested before each step, so exactly kMaxDiffSteps steps still succeed if they use up
            // the count.
            if (steps == kMaxDiffSteps) return PyError::unsupported("differentiation count too large");
            charge_work();
            SymExprPtr next = diff_expr(recent.back(), var);
            ++steps;
            --count;
            // Searches from the newest result back, so the shortest period is found first. For
            // sin(x) with count 10, the fourth step gives sin(x) again with 6 steps left; it
            // matches at back 3, the period is 4, and 6 % 4 = 2 selects -sin(x).
            for (size_t back = 0; back < recent.size(); ++back) {
                const size_t at = recent.size() - 1 - back;
                if (!expr_equal(next, recent[at])) continue;
                // next repeats recent[at]: the derivatives cycle with period back + 1.
                const uint64_t rest = count % (back + 1);
                // The entries from recent[at] to the end form one full period. As rest is at most
                // back, the index stays within the deque.
                return rest == 0 ? next : recent[at + rest];
            }
            // Added only after the search, so next is never compared with itself. Dropping the
            // oldest entry limits the periods that can be found to kRemembered.
            recent.push_back(std::move(next));
            if (recent.size() > kRemembered) recent.pop_front();
        }
        return recent.back();
    });
    // Separates the two ways to run out of work: the cap set by this call gets its own message,
    // and any other error is returned as it is.
    if (!result && cap.hit()) return PyError::unsupported("derivative too large");
    return result;
}

}  // namespace qz::sym
