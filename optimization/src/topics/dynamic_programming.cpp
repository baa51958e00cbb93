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
#include "text/count.h"
#include "topics/linear_system.h"
#include "topics/scheduling_jobs.h"

namespace qz::opt {

using kit::Num;
using rt::PyError;
using rt::PyResult;
using rt::Rational;
using rt::Value;
using namespace sched;

namespace {

// Doubles appear only here, at the output: the exact work before it is not rounded step by step,
// and each entry is rounded once.
Value float_list(const std::vector<Num>& xs) {
    std::vector<Value> out;
    for (const Num& x : xs) out.push_back(Value::flt(x.as_double()));
    return rt::new_list(std::move(out));
}

Num zero_q() { return Num::exact(Rational(0)); }

}  // namespace

// ---------------------------------------------------------------------------
// Markov decision process
// ---------------------------------------------------------------------------

Mdp read_mdp(const Value& Rv, const Value& Tv, const Value& gamma) {
    // Finiteness is tested before the range, so that a NaN or infinite gamma gets the
    // finite-number error and not the discount-factor one.
    require_finite_inputs({gamma});
    const Num g = Num::of(gamma);
    if (!(Num::integer(0) < g && g < Num::integer(1)))
        kit::fail_value("the discount factor must be between 0 and 1 (exclusive)");
    const std::vector<Value> R = kit::items_of(Rv);
    const int64_t n = static_cast<int64_t>(R.size());
    // The column count comes from the first row, and every other row is held to it below. With no
    // rows m stays 0, so R.front() is not touched and the shape test refuses the input.
    const int64_t m = n > 0 ? kit::len_of(R.front()) : 0;
    bool bad_rewards = n < 1 || n > 10 || m < 1 || m > 5;
    if (!bad_rewards)
        for (const Value& row : R)
            if (kit::len_of(row) != m) bad_rewards = true;
    if (bad_rewards)
        kit::fail_value("rewards: one row per state (at most 10), one column per action (at most 5)");
    const std::vector<Value> T = kit::items_of(Tv);
    // The rows of T are grouped by state and, within a state, by action. With n = 3 and m = 2
    // there must be 6 rows of 3 entries, and state 2 action 1 is row index 1*2 + 0 = 2.
    bool bad_rows = static_cast<int64_t>(T.size()) != n * m;
    if (!bad_rows)
        for (const Value& row : T)
            if (kit::len_of(row) != n) bad_rows = true;
    if (bad_rows)
        kit::fail_value("transitions: " + text::counted(n * m, "row", "rows") +
                        " (state 1 action 1, state 1 action 2, ...) of " +
                        text::counted(n, "probability", "probabilities"));
    Mdp mdp;
    mdp.n = n;
    mdp.m = m;
    const Num zero = Num::integer(0);
    const Num tolerance = Num::exact(Rational(1, 1000000000));
    for (const Value& row : T) {
        const std::vector<Num> probs = exact_nums(kit::items_of(row));
        Num total = Num::integer(0);
        for (const Num& x : probs) total = total + x;
        bool negative = false;
        for (const Num& x : probs)
            if (x < zero) negative = true;
        // The tolerance covers only the sum: a negative entry is refused however small it is. Once
        // this test passes, total is within 1e-9 of 1, so the division below cannot meet a zero.
        if (negative || tolerance < abs(total - Num::integer(1)))
            kit::fail_value("every transition row must be probabilities summing to 1");
        // Dividing by the exact total makes the row sum to exactly 1. Three entries of
        // 0.3333333333 miss 1 by about 1e-10, pass the test and become 1/3 each. With gamma below
        // 1 this gives I - gamma P a strictly dominant diagonal, so the system in evaluate_policy
        // has exactly one solution.
        std::vector<Num> scaled;
        for (const Num& x : probs) scaled.push_back(x / total);
        mdp.transitions.push_back(std::move(scaled));
    }
    for (const Value& row : R) mdp.rewards.push_back(exact_nums(kit::items_of(row)));
    mdp.gamma = exact_num(gamma);
    return mdp;
}

namespace {

// The exact values of a policy: (I - gamma P_pi) V = R_pi.
std::vector<Num> evaluate_policy(const Mdp& mdp, const std::vector<int64_t>& policy) {
    const size_t n = static_cast<size_t>(mdp.n);
    // Row i of A holds the transition row of the action that the policy picks in state i. For one
    // state with reward 1 and gamma 1/2, A is 1 - 1/2 and b is 1, so V is 2.
    std::vector<std::vector<Num>> A(n);
    std::vector<Num> b;
    for (size_t i = 0; i < n; ++i) {
        const std::vector<Num>& P = mdp.transitions[i * static_cast<size_t>(mdp.m) + static_cast<size_t>(policy[i])];
        for (size_t j = 0; j < n; ++j) A[i].push_back(Num::integer(i == j ? 1 : 0) - mdp.gamma * P[j]);
        b.push_back(mdp.rewards[i][static_cast<size_t>(policy[i])]);
    }
    return solve_linear_system(A, b);
}

// The lowest action whose value equals the state's largest.
int64_t best_action(const std::vector<Num>& q) {
    // q needs at least one entry, which read_mdp ensures by refusing m < 1. The equality test in
    // the second pass is meaningful because the action values are exact; with rounded values, tied
    // actions could look different.
    Num top = q.front();
    for (size_t a = 1; a < q.size(); ++a) top = kit::max2(top, q[a]);
    for (size_t a = 0; a < q.size(); ++a)
        if (q[a] == top) return static_cast<int64_t>(a);
    return 0;
}

}  // namespace

// Policy iteration: start with the first action in every state, solve for the exact values of that
// policy, price each action against those values, and switch to better actions until no state
// changes. V and Q always belong to the same policy when the loop ends, because both are computed
// before the exit test.
PyResult mdp_discounted(std::span<const Value> args) {
    return kit::bind<3>("mdp_discounted", args, [](const Value& R, const Value& T, const Value& gamma) -> Value {
        const Mdp mdp = read_mdp(R, T, gamma);
        const size_t n = static_cast<size_t>(mdp.n), m = static_cast<size_t>(mdp.m);
        std::vector<int64_t> policy(n, 0);
        std::vector<Num> V;
        std::vector<std::vector<Num>> Q(n, std::vector<Num>(m));
        for (int evaluations = 1;; ++evaluations) {
            V = evaluate_policy(mdp, policy);
            for (size_t s = 0; s < n; ++s)
                for (size_t a = 0; a < m; ++a) {
                    // One step of look-ahead: the immediate reward plus the discounted expected
                    // value of the next state, assuming the current policy is followed from there
                    // on.
                    const std::vector<Num>& P = mdp.transitions[s * m + a];
                    Num future = Num::integer(0);
                    for (size_t t = 0; t < n; ++t) future = future + P[t] * V[t];
                    Q[s][a] = mdp.rewards[s][a] + mdp.gamma * future;
                }
            std::vector<int64_t> improved(n);
            for (size_t s = 0; s < n; ++s) {
                const int64_t best = best_action(Q[s]);
                // The current action stays when it ties with the best one. Switching on a tie
                // could make two equally good policies alternate, and the test improved == policy
                // might then not end the loop.
                improved[s] = Q[s][static_cast<size_t>(policy[s])] == Q[s][static_cast<size_t>(best)] ? policy[s] : best;
            }
            // Policy iteration ends when no state changes its action, or
            // after 1000 evaluations at the latest.
            if (improved == policy || evaluations >= 1000) break;
            policy = improved;
        }
        std::vector<Value> actions;
        // The reported action is the lowest one that ties for the largest value, which can differ
        // from the action the loop kept. That makes the answer independent of the path of the
        // iteration. Actions are numbered from 1.
        for (size_t s = 0; s < n; ++s) actions.push_back(Value::flt(static_cast<double>(best_action(Q[s]) + 1)));
        kit::Outputs out;
        out.add("value_state_1", V.front().as_double());
        out.add("values", float_list(V));
        out.add("policy", rt::new_list(std::move(actions)));
        return out.dict();
    });
}

PyResult check_mdp_discounted(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), res(result);
    const Value Rv = in.at("R"), Tv = in.at("T"), gv = in.at("gamma");
    Mdp mdp;
    // Inputs that the body would refuse have no valid answer to compare with, so a refusal counts
    // as the full error 1.0.
    if (kit::refused([&] { mdp = read_mdp(Rv, Tv, gv); })) return Value::flt(1.0);
    const std::vector<Value> V = kit::items_of(res.at("values"));
    if (static_cast<int64_t>(V.size()) != mdp.n) return Value::flt(1.0);
    const size_t n = static_cast<size_t>(mdp.n), m = static_cast<size_t>(mdp.m);
    const Num g = Num::flt(mdp.gamma.as_double());
    // The scale is the largest reported value in size, but at least 1, so the gaps are relative
    // for large values and absolute when all values are small.
    Num scale = Num::flt(1.0);
    for (const Value& v : V) scale = kit::max2(scale, abs(Num::of(v)));
    std::vector<std::vector<Num>> q(n);
    for (size_t s = 0; s < n; ++s)
        for (size_t a = 0; a < m; ++a) {
            // The products are rounded floats, but fsum adds them with a single rounding, so the
            // expected value does not collect an error from each addition.
            std::vector<Value> terms;
            for (size_t t = 0; t < n; ++t)
                terms.push_back((Num::flt(mdp.transitions[s * m + a][t].as_double()) * Num::of(V[t])).to_value());
            const Num future = Num::of(rt::unwrap(rt::math_fsum(rt::new_list(std::move(terms)))));
            q[s].push_back(Num::flt(mdp.rewards[s][a].as_double()) + g * future);
        }
    auto top = [&](size_t s) {
        Num best = q[s].front();
        for (size_t a = 1; a < m; ++a) best = kit::max2(best, q[s][a]);
        return best;
    };
    // Two separate measures: bellman is the largest distance between a reported value and the best
    // action value of its state, and greedy is the largest loss from taking the reported action
    // instead of the best one. The values can be right while the policy is wrong, so both are
    // needed.
    Num bellman, greedy;
    const std::vector<Value> policy = kit::items_of(res.at("policy"));
    for (size_t s = 0; s < n; ++s) {
        const Num gap = abs(Num::of(V[s]) - top(s));
        bellman = s == 0 ? gap : kit::max2(bellman, gap);
    }
    for (size_t s = 0; s < n; ++s) {
        const Value action = rt::unwrap(rt::py_int(item_at(policy, static_cast<int64_t>(s))));
        if (!action.is(rt::Kind::Int)) kit::fail(PyError::index());
        // A list index as the runtime reads it: negative counts from the end.
        int64_t a = action.as_int() - 1;
        if (a < 0) a += static_cast<int64_t>(m);
        if (a < 0 || a >= static_cast<int64_t>(m)) kit::fail(PyError::index());
        const Num loss = top(s) - q[s][static_cast<size_t>(a)];
        // The first state sets the maximum and later ones can only raise it. Tied actions lose
        // nothing, so whichever of them is reported passes.
        greedy = s == 0 ? loss : kit::max2(greedy, loss);
    }
    // The separate output value_state_1 must agree with the first entry of values, since the tests
    // above look only at the list.
    const Num value_term = Num::of(rt::unwrap(rel_gap(res.at("value_state_1"), V.front())));
    Num worst = bellman / scale;
    worst = kit::max2(worst, greedy / scale);
    worst = kit::max2(worst, value_term);
    return worst.to_value();
}

// ---------------------------------------------------------------------------
// Wagner-Whitin lot sizing
// ---------------------------------------------------------------------------

PyResult wagner_whitin_lot_sizing(std::span<const Value> args) {
    return kit::bind<3>("wagner_whitin_lot_sizing", args, [](const Value& dv, const Value& Kv, const Value& hv) -> Value {
        require_finite_inputs({Kv, hv});
        // The demands are converted after K and h pass the finite test, so a bad K or h is
        // reported before a bad demand.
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
            // A period without demand can be passed at no extra cost, and last[t] stays 0 to mark
            // that. An order reaching up to such a period costs at least as much as C[t - 1], so
            // the strict comparison below does not replace the mark.
            if (d[t - 1] == zero && known[t - 1]) {
                C[t] = C[t - 1];
                known[t] = true;
            }
            // Try each period s as the last order, covering the demand of s..t. Demand of period u
            // is held for u - s periods, so the order's own period pays no holding. With demand
            // 10, 0, 5, K = 20 and h = 1, C[1] and C[2] are 20; for t = 3, s = 1 costs 20 + 2*5 =
            // 30, s = 2 costs 45 and s = 3 costs 40, so C[3] = 30.
            for (size_t s = 1; s <= t; ++s) {
                Num held = Num::integer(0);
                for (size_t u = s; u <= t; ++u) held = held + Num::integer(static_cast<long>(u - s)) * d[u - 1];
                const Num cost = C[s - 1] + K + h * held;
                // The strict comparison keeps the earliest s on a tie. Demand 10, 5 with K = 5 and
                // h = 1 costs 10 with one order or two, and the single order in period 1 is kept.
                if (!known[t] || cost < C[t]) {
                    C[t] = cost;
                    known[t] = true;
                    last[t] = s;
                }
            }
        }
        std::vector<Num> plan(T, zero_q());
        // Walk back from the last period: an order that starts in last[t] covers everything up to
        // t, and the walk goes on just before it. In the example above last[3] = 1, so the plan is
        // 15, 0, 0. Skipped periods keep their 0.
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
    const kit::DictView in(inputs), res(result);
    const std::vector<Value> q = kit::items_of(res.at("order_quantities_example"));
    std::vector<Num> d;
    for (const Value& x : kit::items_of(in.at("demand"))) d.push_back(Num::flt(rt::unwrap(rt::to_float(x))));
    // Two empty lists are an error, while only one empty list is a length mismatch and gives 1.0.
    // Past both tests Q has at least one entry, which Q.front() needs.
    if (q.empty() && d.empty()) kit::fail_value(kit::msg::kEmptyMin);
    if (q.size() != d.size()) return Value::flt(1.0);
    std::vector<Num> Q;
    for (const Value& x : q) Q.push_back(Num::of(x));
    Num least = Q.front();
    for (size_t i = 1; i < Q.size(); ++i) least = kit::min2(least, Q[i]);
    const Num zero = Num::integer(0);
    if (least < zero) return Value::flt(1.0);
    const Num K = Num::flt(rt::unwrap(rt::to_float(in.at("K"))));
    const Num h = Num::flt(rt::unwrap(rt::to_float(in.at("h"))));
    Num stock = Num::flt(0.0), cost = Num::flt(0.0), ordered = Num::flt(0.0);
    // Replay the plan period by period: receive the order, serve the demand, then pay holding on
    // what is left. The plan 15, 0, 0 for demand 10, 0, 5 leaves 5, 5, 0, which with K = 20 and h
    // = 1 costs 20 + 5 + 5 = 30, as in the body.
    for (size_t t = 0; t < Q.size(); ++t) {
        stock = stock + (Q[t] - d[t]);
        // The stock is a running difference of everything ordered and
        // demanded so far: it can be near 0 while those sums are large, and
        // their rounding stays in it, so a shortfall is measured against
        // the amount ordered so far as well.
        ordered = ordered + Q[t];
        // The allowed shortfall grows with the amounts: with 1000 ordered so far, a stock of -5e-7
        // passes because the limit is -1e-6.
        if (stock < Num::flt(-1e-9) * kit::max2(kit::max2(Num::flt(1.0), d[t]), ordered)) return Value::flt(1.0);
        cost = cost + (zero < Q[t] ? K : Num::flt(0.0)) + h * stock;
    }
    const Value reported = res.at("min_cost");
    const Value a = rt::unwrap(rel_gap(reported, cost.to_value()));
    // The simulation shows that the plan is feasible and costs what is reported, not that no plan
    // is cheaper. Running the body again supplies the least cost to compare with.
    const Value again[] = {in.at("demand"), in.at("K"), in.at("h")};
    const Value rerun = rt::unwrap(wagner_whitin_lot_sizing(again));
    const Value b = rt::unwrap(rel_gap(reported, kit::DictView(rerun).at("min_cost")));
    long positive = 0;
    for (const Num& x : Q)
        if (zero < x) ++positive;
    // The number of orders is a count, so any mismatch gives the full 1.0 and not a relative gap.
    const Value c = Value::flt(rt::values_equal(res.at("orders"), Value::integer(positive)) ? 0.0 : 1.0);
    return larger(larger(a, b), c);
}

}  // namespace qz::opt
