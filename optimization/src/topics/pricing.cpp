// Break-even point and linear-demand pricing. The bodies compute exactly:
// each input becomes the fraction of its shortest decimal text (0.1 is 1/10)
// and each output is converted to a float once, from its exact value (beyond
// the float range: an infinity). The checks work in floating point on the
// inputs as received.
#include "runtime/rational.h"
#include "topics/inventory.h"

namespace qz::opt {

using kit::Flt;
using kit::Num;
using rt::PyResult;
using rt::Value;

using kit::rel_gap;
using kit::term_gap;

namespace {

Num exact(const Value& v) { return Num::exact(kit::exact_of(v)); }

// float(x) of an exact value, correctly rounded; an infinity beyond range.
double to_float(const Num& x) { return rt::rational_to_double(x.q()); }

Num two() { return Num::integer(2); }

}  // namespace

// ---------------------------------------------------------------------------
// Break-even point
// ---------------------------------------------------------------------------

PyResult break_even_point(std::span<const Value> args) {
    return kit::bind<3>("break_even_point", args, [](const Value& F_, const Value& p_, const Value& v_) {
        require_finite_inputs({F_, p_, v_});
        if (Num::of(F_) < Num::integer(0)) kit::fail_value("fixed cost must be >= 0");
        if (Num::of(p_) <= Num::of(v_))
            kit::fail_value("the price must exceed the variable cost per unit, otherwise no break-even point exists");
        const Num F = exact(F_), P = exact(p_), V = exact(v_);
        const Num Q = F / (P - V);
        kit::Outputs o;
        o.add("quantity", to_float(Q)).add("revenue", to_float(Q * P)).add("contribution_margin", to_float(P - V));
        return o.dict();
    });
}

// Revenue equals total cost at the reported quantity, measured against the
// size of the fixed and variable costs (a negative variable cost cancels
// part of the fixed cost).
PyResult check_break_even_point(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), out(result);
    const Flt F = inv::num_at(in, "F_"), p = inv::num_at(in, "p"), v = inv::num_at(in, "v");
    const Flt q = inv::num_at(out, "quantity");
    const Flt revenue_at_q = p * q;
    const Flt cost_at_q = F + v * q;
    return term_gap(revenue_at_q, cost_at_q, {F, v * q}).value();
}

// ---------------------------------------------------------------------------
// Revenue-maximising price with demand q = alpha - beta p
// ---------------------------------------------------------------------------

PyResult revenue_max_linear_demand(std::span<const Value> args) {
    return kit::bind<2>("revenue_max_linear_demand", args, [](const Value& alpha, const Value& beta) {
        require_finite_inputs({alpha, beta});
        if (Num::of(alpha) <= Num::integer(0) || Num::of(beta) <= Num::integer(0))
            kit::fail_value("demand q = alpha - beta p needs alpha > 0 and beta > 0");
        const Num A = exact(alpha), B = exact(beta);
        const Num P = A / (two() * B);
        kit::Outputs o;
        o.add("price", to_float(P));
        o.add("quantity", to_float(A - B * P));
        o.add("revenue", to_float(P * (A - B * P)));
        return o.dict();
    });
}

// The derivative alpha - 2 beta p vanishes at the reported price, and the
// reported revenue is the revenue there.
PyResult check_revenue_max_linear_demand(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), out(result);
    const Flt alpha = inv::num_at(in, "alpha"), beta = inv::num_at(in, "beta");
    const Flt price = inv::num_at(out, "price"), revenue = inv::num_at(out, "revenue");
    const Flt g1 = kit::fabs(alpha - (Flt(2.0) * beta) * price) / kit::fmax2(1.0, alpha);
    const Flt g2 = rel_gap(revenue, price * (alpha - beta * price));
    return kit::fmax2(g1, g2).value();
}

// ---------------------------------------------------------------------------
// Profit-maximising output with inverse demand p = a - b q and cost F + c q
// ---------------------------------------------------------------------------

PyResult profit_max_linear_demand(std::span<const Value> args) {
    return kit::bind<4>("profit_max_linear_demand", args,
                        [](const Value& a, const Value& b, const Value& cv, const Value& F_) {
        require_finite_inputs({a, b, cv, F_});
        if (Num::of(b) <= Num::integer(0))
            kit::fail_value("the demand slope b must be > 0 (price falls as quantity rises)");
        if (Num::of(a) <= Num::of(cv))
            kit::fail_value("the demand intercept must exceed the marginal cost, otherwise no positive output is profitable");
        const Num A = exact(a), B = exact(b), C = exact(cv), F = exact(F_);
        const Num Q = (A - C) / (two() * B);
        kit::Outputs o;
        o.add("quantity", to_float(Q));
        o.add("price", to_float(A - B * Q));
        o.add("profit", to_float(((A - B * Q) * Q - C * Q) - F));
        return o.dict();
    });
}

// Marginal revenue equals marginal cost at the reported quantity, and the
// reported profit is the profit there; each gap is measured against the
// size of the terms that cancel in it.
PyResult check_profit_max_linear_demand(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), out(result);
    const Flt a = inv::num_at(in, "a"), b = inv::num_at(in, "b"), cv = inv::num_at(in, "cv");
    const Flt F = inv::num_get0(in, "F_");
    const Flt q = inv::num_at(out, "quantity"), profit = inv::num_at(out, "profit");
    const Flt slope = (Flt(2.0) * b) * q;
    const Flt g1 = term_gap(a - slope, cv, {a, slope});
    const Flt revenue = (a - b * q) * q, cost = cv * q;
    const Flt g2 = term_gap(profit, (revenue - cost) - F, {revenue, cost, F});
    return kit::fmax2(g1, g2).value();
}

}  // namespace qz::opt
