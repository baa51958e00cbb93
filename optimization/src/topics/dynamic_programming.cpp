// The discounted Markov decision process and Wagner-Whitin lot sizing: the
// MDP reader, both bodies and both checks.
#include "topics/dynamic_programming.h"

#include <cmath>
#include <string>

#include "kit/kit.h"
#include "runtime/builtins.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/sequences.h"
#include "topics/scheduling_util.h"

namespace qz::opt {

using kit::Num;
using rt::PyError;
using rt::PyResult;
using rt::Rational;
using rt::Value;
using namespace sched;

namespace {

Value float_list(const std::vector<Num>& xs) {
    std::vector<Value> out;
    for (const Num& x : xs) out.push_back(Value::flt(x.as_double()));
    return rt::new_list(std::move(out));
}

Num zero_q() { return Num::exact(Rational(0)); }

}  // namespace

// ---------------------------------------------------------------------------
// Wagner-Whitin lot sizing
// ---------------------------------------------------------------------------

PyResult wagner_whitin_lot_sizing(std::span<const Value> args) {
    return kit::bind<3>("wagner_whitin_lot_sizing", args, [](const Value& dv, const Value& Kv, const Value& hv) -> Value {
        rt::unwrap(require_finite(rt::new_tuple({Kv, hv})));
        const std::vector<Num> d = exact_nums(kit::items_of(dv));
        const size_t T = d.size();
        if (T == 0 || T > 52) kit::fail_value("give 1 to 52 periods of demand");
        const Num zero = Num::integer(0);
        bool negative = false;
        for (const Num& x : d)
            if (x < zero) negative = true;
        if (negative || Num::of(Kv) < zero || Num::of(hv) < zero)
            kit::fail_value("demands, the setup cost and the holding cost must be >= 0");
        const Num K = exact_num(Kv);
        const Num h = exact_num(hv);

        // C[t]: the least cost of periods 1..t; last[t]: the period of the
        // order that ends in t (0 when period t needs no order of its own).
        std::vector<Num> C(T + 1, zero_q());
        std::vector<bool> known(T + 1, false);
        std::vector<size_t> last(T + 1, 0);
        known[0] = true;
        for (size_t t = 1; t <= T; ++t) {
            if (d[t - 1] == zero && known[t - 1]) {
                C[t] = C[t - 1];
                known[t] = true;
            }
            for (size_t s = 1; s <= t; ++s) {
                Num held = Num::integer(0);
                for (size_t u = s; u <= t; ++u) held = held + Num::integer(static_cast<long>(u - s)) * d[u - 1];
                const Num cost = C[s - 1] + K + h * held;
                if (!known[t] || cost < C[t]) {
                    C[t] = cost;
                    known[t] = true;
                    last[t] = s;
                }
            }
        }
        std::vector<Num> plan(T, zero_q());
        for (size_t t = T; t > 0;) {
            if (last[t] == 0) {
                --t;
                continue;
            }
            Num q = Num::integer(0);
            for (size_t u = last[t]; u <= t; ++u) q = q + d[u - 1];
            plan[last[t] - 1] = q;
            t = last[t] - 1;
        }
        long orders = 0;
        for (const Num& q : plan)
            if (zero < q) ++orders;
        kit::Outputs out;
        out.add("min_cost", C[T].as_double());
        out.add("order_quantities_example", float_list(plan));
        out.add("orders", static_cast<double>(orders));
        return out.dict();
    });
}

PyResult check_wagner_whitin_lot_sizing(const Value& inputs, const Value& result) {
    return kit::guarded([&]() -> PyResult {
        const kit::DictView in(inputs), res(result);
        const std::vector<Value> q = kit::items_of(res.at("order_quantities_example"));
        std::vector<Num> d;
        for (const Value& x : kit::items_of(in.at("demand"))) d.push_back(Num::flt(rt::unwrap(rt::to_float(x))));
        if (q.empty() && d.empty()) kit::fail_value("min() arg is an empty sequence");
        if (q.size() != d.size()) return Value::flt(1.0);
        std::vector<Num> Q;
        for (const Value& x : q) Q.push_back(Num::of(x));
        Num least = Q.front();
        for (size_t i = 1; i < Q.size(); ++i) least = kit::min2(least, Q[i]);
        const Num zero = Num::integer(0);
        if (least < zero) return Value::flt(1.0);
        const Num K = Num::flt(rt::unwrap(rt::to_float(in.at("K"))));
        const Num h = Num::flt(rt::unwrap(rt::to_float(in.at("h"))));
        Num stock = Num::flt(0.0), cost = Num::flt(0.0);
        for (size_t t = 0; t < Q.size(); ++t) {
            stock = stock + (Q[t] - d[t]);
            if (stock < Num::flt(-1e-9) * kit::max2(Num::flt(1.0), d[t])) return Value::flt(1.0);
            cost = cost + (zero < Q[t] ? K : Num::flt(0.0)) + h * stock;
        }
        const Value reported = res.at("min_cost");
        const Value a = rt::unwrap(rel_gap(reported, cost.to_value()));
        const Value again[] = {in.at("demand"), in.at("K"), in.at("h")};
        const Value rerun = rt::unwrap(wagner_whitin_lot_sizing(again));
        const Value b = rt::unwrap(rel_gap(reported, kit::DictView(rerun).at("min_cost")));
        long positive = 0;
        for (const Num& x : Q)
            if (zero < x) ++positive;
        const Value c = Value::flt(rt::values_equal(res.at("orders"), Value::integer(positive)) ? 0.0 : 1.0);
        return larger(larger(a, b), c);
    });
}

}  // namespace qz::opt
