// The queueing capabilities: Erlang B, M/M/c with its staffing search, M/M/1,
// M/M/c/K, the machine-repair queue and M/G/1, each with its check.
//
// All of them compute in floating point. Where a distribution over states is
// needed its weights are formed as logarithms (lgamma and log), shifted by
// the largest before exp and normalised with an exactly rounded sum, so no
// factorial or power is ever formed and nothing overflows. What decides an
// answer at a boundary is exact, from the rates as written: whether a queue
// is stable, its free share 1 - rho, and whether a staffing measure meets
// its target when the float lies within rounding of it.
#include "topics/queueing.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <vector>

#include "kit/kit.h"
#include "runtime/builtins.h"
#include "runtime/convert.h"
#include "runtime/pymath.h"
#include "runtime/sequences.h"

namespace qz::opt {

using kit::Flt;
using kit::Num;
using rt::Kind;
using rt::PyResult;
using rt::Value;

namespace {

using kit::fsum;
using kit::max_of;
using kit::rel_diff;
using kit::rel_gap;
using kit::term_gap;

// --- shared arithmetic --------------------------------------------------

// |a - b| relative to the larger of |a| and |b|, each counted at least at
// the smallest normal float: purely relative at every magnitude, so a
// measure shown as 0 where its value is 1e-200 fails, while subnormal
// values, which keep fewer digits, are measured on the normal range's floor.
Flt scaled_gap(Flt a, Flt b) {
    const Flt d = kit::fabs(a - b);
    if (d == 0.0) return 0.0;
    return d / kit::fmax2(kit::fmax2(kit::fabs(a), kit::fabs(b)), Flt(std::numeric_limits<double>::min()));
}

// x <= 0 by value (x already known to be a finite number).
bool at_most_zero(const Value& x) { return Num::of(x) <= Num::integer(0); }

// An integer argument used as a loop bound: Bool and Int; beyond 64 bits
// Unsupported, any other kind the Type error "an integer is required".
int64_t loop_bound(const Value& x) { return rt::unwrap(rt::to_i64(x)); }

// int(x) of a result or input value (a float truncated toward zero).
Value int_value(const Value& x) { return rt::unwrap(rt::py_int(x)); }

bool is_text(const Value& x, std::string_view text) { return x.is(Kind::Str) && x.as_str() == text; }

// Python's int arithmetic on small ints: one step of the work budget each.
int64_t add(int64_t a, int64_t b) { return kit::charge(), a + b; }
int64_t sub(int64_t a, int64_t b) { return kit::charge(), a - b; }
bool le(int64_t a, int64_t b) { return kit::charge(), a <= b; }

// math.lgamma of an integer argument.
Flt lgamma_of(int64_t n) { return rt::unwrap(rt::math_lgamma(static_cast<double>(n))); }

// math.log of an integer argument.
Flt log_of(int64_t n) { return kit::log(Flt(static_cast<double>(n))); }

// A stationary distribution from its log weights: each weight shifted by
// the largest before exp (the largest becomes exactly 1), normalised by
// their exactly rounded sum.
std::vector<Flt> normalise_log_weights(const std::vector<Flt>& log_weights) {
    const Flt m = max_of(log_weights);
    std::vector<Flt> w;
    w.reserve(log_weights.size());
    for (Flt l : log_weights) w.push_back(kit::exp(l - m));
    const Flt z = fsum(w);
    std::vector<Flt> p;
    p.reserve(w.size());
    for (Flt x : w) p.push_back(x / z);
    return p;
}

// The means of the number in the system and of the number waiting (above c
// servers) under a distribution p over 0..n.
struct Means {
    Flt L, Lq;
};
Means means_of(const std::vector<Flt>& p, int64_t c) {
    std::vector<Flt> in_system, waiting;
    for (size_t i = 0; i < p.size(); ++i) {
        const int64_t n = static_cast<int64_t>(i);
        in_system.push_back(Flt(static_cast<double>(n)) * p[i]);
        int64_t over = sub(n, c);
        kit::charge();  // max(n - c, 0)
        if (over < 0) over = 0;
        waiting.push_back(Flt(static_cast<double>(over)) * p[i]);
    }
    return {fsum(in_system), fsum(waiting)};
}

// The waiting states' sum_k (k + 1) e^over[k] (over[k] the log weight of
// the state k + 1 places above the servers) in logs: the largest log weight
// Mq and the log of the sum shifted by it, so that no weight need exist as a
// float. `over` is not empty.
struct LogWaiting {
    Flt top, log_sum;
};
LogWaiting log_waiting(const std::vector<Flt>& over) {
    const Flt Mq = max_of(over);
    std::vector<Flt> waiting;
    waiting.reserve(over.size());
    for (size_t k = 0; k < over.size(); ++k)
        waiting.push_back(Flt(static_cast<double>(k + 1)) * kit::exp(over[k] - Mq));
    return {Mq, kit::log(fsum(waiting))};
}

// Wq = Lq / lam_eff of a distribution given by its log weights (state 0 at
// log weight 0), for when Lq leaves the normal float range: the waiting
// states (above c) are summed in logs (log_waiting) and the quotient is
// formed in logs, so that neither their probabilities nor Lq need exist as
// floats. 0 when no state lies above c.
Flt wait_from_log_weights(const std::vector<Flt>& log_weights, int64_t c, Flt lam_eff) {
    const size_t first = static_cast<size_t>(c) + 1;
    if (log_weights.size() <= first) return 0.0;
    const Flt M = max_of(log_weights);
    std::vector<Flt> shifted;
    shifted.reserve(log_weights.size());
    for (Flt l : log_weights) shifted.push_back(kit::exp(l - M));
    const Flt z = fsum(shifted);
    const LogWaiting w =
        log_waiting(std::vector<Flt>(log_weights.begin() + static_cast<std::ptrdiff_t>(first), log_weights.end()));
    return kit::exp(((w.top - M) + w.log_sum) - kit::log(z) - kit::log(lam_eff));
}

// The log of the check's Wq from the reported P0 and throughput: the
// waiting states' log weights relative to state 0 (over[k] for state
// c + 1 + k), summed in logs. -inf when no state lies above c (Wq is 0);
// NaN (no judgement) when P0 or the throughput is not a normal positive
// float.
Flt log_wait_from_p0(Flt P0, const std::vector<Flt>& over, Flt lam_eff) {
    if (over.empty()) return -INFINITY;
    if (!(std::isnormal(P0.v) && P0.v > 0 && std::isnormal(lam_eff.v) && lam_eff.v > 0)) return NAN;
    const LogWaiting w = log_waiting(over);
    return ((kit::log(P0) + w.top) + w.log_sum) - kit::log(lam_eff);
}

// The gap of a reported Wq to the one whose log is log_star, relative at
// every size (a Wq lost to 0 fails); near the top of the float range it is
// measured between the logs, so that the reference need not exist as a
// float.
Flt wait_gap(Flt Wq, Flt log_star) {
    if (std::isnan(log_star.v)) return 0.0;
    if (std::isinf(log_star.v)) return Wq == 0.0 ? 0.0 : 1.0;
    if (log_star.v > 700.0) return Wq.v > 0 && std::isfinite(Wq.v) ? kit::fabs(kit::log(Wq) - log_star) : Flt(1.0);
    return scaled_gap(Wq, Flt(std::exp(log_star.v)));
}

// --- M/M/c -------------------------------------------------------------

// The load of c servers at rate mu offered arrivals at rate lam, exact from
// the rates as written (the decimals of their shortest texts): the
// utilisation rho = lam / (c mu) and the free share 1 - rho. A queue is
// stable when the free share is positive. Judged this way, stability does
// not depend on how c mu or the quotient rounds (0.3 arrivals on 3 servers
// of rate 0.1 is exactly saturated, though 3 x 0.1 rounds above 0.3), and
// near saturation 1 - rho keeps its digits, which the float difference
// loses to the rounding of rho.
struct Load {
    rt::Rational rho, free;
    bool stable() const { return sgn(free) > 0; }
};
Load load_of(const Value& lam_v, const Value& mu_v, int64_t c) {
    kit::charge(4);
    const rt::Rational capacity = rt::Rational(rt::mpz_from_i64(c)) * kit::exact_of(mu_v);
    const rt::Rational rho = kit::exact_of(lam_v) / capacity;
    return {rho, rt::Rational(1) - rho};
}

// The least number of servers that keeps up with the arrivals:
// floor(lam / mu) + 1, with lam / mu exact from the rates as written.
int64_t least_stable_servers(const Value& lam_v, const Value& mu_v) {
    kit::charge(2);
    const rt::Rational a = kit::exact_of(lam_v) / kit::exact_of(mu_v);
    mpz_class whole;
    mpz_fdiv_q(whole.get_mpz_t(), a.get_num_mpz_t(), a.get_den_mpz_t());
    // Callers hold lam / mu to at most 400.
    return add(rt::mpz_to_i64(whole), 1);
}

// The exact P_wait and Wq of c servers from the rates as written.
struct ExactWait {
    rt::Rational P_wait, Wq;
};
ExactWait exact_wait(const Value& lam_v, const Value& mu_v, int64_t c) {
    // Erlang C for a = p / q, in integers: with T_k = p^k q^(c-k) c!/k!
    // (each from the one before by exact division), C = T_c c q /
    // ((c q - p) sum_{k<c} T_k + T_c c q).
    const rt::Rational lam = kit::exact_of(lam_v), mu = kit::exact_of(mu_v);
    const rt::Rational a = lam / mu;
    const mpz_class p = a.get_num(), q = a.get_den(), cz = rt::mpz_from_i64(c);
    mpz_class T = 1, q_power = 1, sum = 0;
    for (int64_t k = 1; k <= c; ++k) {
        kit::charge(2);
        T *= k;
        q_power *= q;
    }
    T *= q_power;  // T_0 = q^c c!
    for (int64_t k = 0; k < c; ++k) {
        kit::charge(3);
        sum += T;
        T *= p;
        mpz_divexact(T.get_mpz_t(), T.get_mpz_t(), mpz_class(q * (k + 1)).get_mpz_t());
    }
    kit::charge(6);
    const mpz_class top = T * cz * q;
    const rt::Rational C = rt::make_rational(top, (cz * q - p) * sum + top);
    // Wq = C / (c mu - lam).
    return {C, C / (rt::Rational(cz) * mu - lam)};
}

struct MmcMeasures {
    Flt rho, P_wait, Lq, Wq, W, L, P0;
};

// The M/M/c measures for the arguments as given (lam, mu numbers, c an
// integer), validated in order.
MmcMeasures mmc_measures(const Value& lam_v, const Value& mu_v, const Value& c_v) {
    require_finite_inputs({lam_v, mu_v});
    if (at_most_zero(lam_v) || at_most_zero(mu_v)) kit::fail_value("the arrival and service rates must be > 0");
    const Num c_num = Num::of(c_v);
    if (c_num < Num::integer(1) || Num::integer(500) < c_num)
        kit::fail_value("the number of servers must be between 1 and 500");
    kit::charge();  // the loop bound c + 1
    const int64_t c = loop_bound(c_v);
    const Load load = load_of(lam_v, mu_v, c);
    if (!load.stable()) kit::fail_value("the queue is unstable: lambda must be below c * mu");
    const Flt lam = Flt::of(lam_v), mu = Flt::of(mu_v);
    const Flt a = lam / mu;
    // log(a) below would be out of its domain.
    if (a == 0.0)
        kit::fail_value("the arrival rate is too small compared with the service rate (lam / mu rounds to 0)");

    MmcMeasures m;
    // Both correctly rounded from the exact load; a queue a hair below
    // saturation can show rho as 1.0, while its free share keeps the hair.
    m.rho = kit::float_of(load.rho);
    const Flt free = kit::float_of(load.free);
    const Flt B = erlang_b_recursion(a.v, c);
    // 1 - rho (1 - B), written as free + rho B: a sum of positive terms,
    // which keeps the digits of 1 - rho at every load.
    m.P_wait = B / (free + m.rho * B);
    m.Lq = m.P_wait * m.rho / free;
    m.Wq = m.Lq / lam;
    // Where Lq leaves the normal range (a subnormal keeps few digits, and
    // far below capacity it rounds to 0) the wait is taken without it:
    // Wq = Lq / lam = P_wait / (c mu (1 - rho)), divided in steps so that
    // c mu need not exist as a float.
    if (!std::isnormal(m.Lq.v)) m.Wq = m.P_wait / free / Flt(static_cast<double>(c)) / mu;
    // Far below capacity P_wait itself leaves the normal range (its Erlang B
    // underflows), while the wait it divides by c mu (1 - rho) may not: with
    // rates of 1e-300 a wait of 1e-150 is lost. There the waiting measures
    // are the exact ones from the rates as written, each rounded once.
    if (!std::isnormal(m.P_wait.v)) {
        const ExactWait e = exact_wait(lam_v, mu_v, c);
        kit::charge(2);
        m.P_wait = kit::float_of(e.P_wait);
        m.Wq = kit::float_of(e.Wq);
        m.Lq = kit::float_of(e.Wq * kit::exact_of(lam_v));
    }
    m.W = m.Wq + Flt(1.0) / mu;

    // P0 = 1 / (sum_{k<c} a^k/k! + a^c / (c! (1 - rho))), summed from the
    // logs of its terms so that neither a huge nor a vanishing a^c / c!
    // leaves the float range.
    std::vector<Flt> terms;
    terms.reserve(static_cast<size_t>(c) + 1);
    for (int64_t k = 0; k < c; ++k) terms.push_back(Flt(static_cast<double>(k)) * kit::log(a) - lgamma_of(add(k, 1)));
    terms.push_back(Flt(static_cast<double>(c)) * kit::log(a) - lgamma_of(add(c, 1)) - kit::log(free));
    const Flt M = max_of(terms);
    std::vector<Flt> shifted;
    shifted.reserve(terms.size());
    for (Flt l : terms) shifted.push_back(kit::exp(l - M));
    const Flt S = fsum(shifted);
    m.P0 = kit::exp(-(M + kit::log(S)));
    m.L = lam * m.W;
    return m;
}

// The staffing measure of c servers: P_wait or Wq.
Flt staffing_measure(const MmcMeasures& r, bool wait_probability) { return wait_probability ? r.P_wait : r.Wq; }

// Within this relative distance of the target (or outside the normal float
// range) a float staffing measure does not decide whether the target is met:
// its rounding could fall on either side.
constexpr double kTargetTieTolerance = 1e-9;

// Whether the float staffing measure m decides its comparison with the
// target t.
bool float_decides(Flt m, Flt t) {
    kit::charge();
    return std::isnormal(m.v) && kit::fabs(m - t) > Flt(kTargetTieTolerance) * kit::fmax2(m, t);
}

// Whether the staffing measure of c servers (P_wait or Wq of r) meets the
// target (measure <= target). Away from the target the float measure
// decides. Within its rounding of the target, and where it leaves the normal
// float range, the exact measure from the rates as written is compared with
// the exact target, unrounded: with 2 servers at rate 1 and 0.5 arrivals,
// P_wait is exactly 0.1 though its float lands one rounding above, and a
// wait beyond the float range simply misses a finite target. The queue is
// stable with c servers.
bool meets_target(const MmcMeasures& r, const Value& lam_v, const Value& mu_v, int64_t c, bool wait_probability,
                  const Value& target_v) {
    const Flt m = staffing_measure(r, wait_probability), t = Flt::of(target_v);
    if (float_decides(m, t)) return m <= t;
    const ExactWait e = exact_wait(lam_v, mu_v, c);
    return (wait_probability ? e.P_wait : e.Wq) <= kit::exact_of(target_v);
}

// The staffing measures shown for c servers: r's floats where the float
// measure decided the comparison and P_wait, Lq and Wq are all normal
// floats, else the exact P_wait and Wq correctly rounded (0.25 for a mean
// wait of exactly 0.25; 1.998e-303 for one server with a tiny load, where
// the float forms are a rounding off; a value beyond the float range is
// refused as out of range).
MmcMeasures shown_staffing(const MmcMeasures& r, const Value& lam_v, const Value& mu_v, int64_t c,
                           bool wait_probability, const Value& target_v) {
    const bool in_range = std::isnormal(r.P_wait.v) && std::isnormal(r.Lq.v) && std::isnormal(r.Wq.v);
    if (in_range && float_decides(staffing_measure(r, wait_probability), Flt::of(target_v))) return r;
    const ExactWait e = exact_wait(lam_v, mu_v, c);
    MmcMeasures shown = r;
    shown.P_wait = kit::output_float(e.P_wait);
    shown.Wq = kit::output_float(e.Wq);
    return shown;
}

Value mmc_dict(const MmcMeasures& m) {
    kit::Outputs out;
    out.add("rho", m.rho.v);
    out.add("P_wait", m.P_wait.v);
    out.add("Lq", m.Lq.v);
    out.add("Wq", m.Wq.v);
    out.add("W", m.W.v);
    out.add("L", m.L.v);
    out.add("P0", m.P0.v);
    return out.dict();
}

// A reported output read as a float.
Flt out(const kit::DictView& d, std::string_view key) { return Flt::of(d.at(key)); }

}  // namespace

// --- Erlang B ------------------------------------------------------------

double erlang_b_recursion(double A, int64_t c) {
    Flt B = 1.0;
    const Flt a = A;
    for (int64_t k = 1; k <= c; ++k) {
        const Flt numerator = a * B;
        const Flt denominator = Flt(static_cast<double>(k)) + a * B;
        B = numerator / denominator;
    }
    return B.v;
}

PyResult erlang_b(std::span<const Value> args) {
    return kit::bind<2>("erlang_b", args, [](const Value& A_v, const Value& c_v) -> Value {
        require_finite_inputs({A_v});
        if (at_most_zero(A_v)) kit::fail_value("the offered traffic must be > 0");
        const Num c_num = Num::of(c_v);
        if (!(Num::integer(1) <= c_num && c_num <= Num::integer(5000)))
            kit::fail_value("the number of servers must be between 1 and 5000");
        const Flt A = Flt::of(A_v);
        kit::charge();  // the loop bound c + 1
        const int64_t c = loop_bound(c_v);
        const Flt B = erlang_b_recursion(A.v, c);
        // A (1 - B) loses its digits as B nears 1; there the last step of
        // the recursion gives it without the difference: 1 - B_c =
        // c / (c + A B_(c-1)), so A (1 - B) = (A / (c + A B_(c-1))) c.
        Flt carried = A * (1.0 - B);
        if (Flt(0.5) < B) {
            const Flt cf = static_cast<double>(c);
            carried = (A / (cf + A * Flt(erlang_b_recursion(A.v, c - 1)))) * cf;
        }
        kit::Outputs o;
        o.add("blocking_probability", B.v);
        o.add("carried_traffic", carried.v);
        o.add("lost_traffic", (A * B).v);
        return o.dict();
    });
}

PyResult check_erlang_b(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), res(result);
    const Flt A = Flt::of(in["A"]);
    const int64_t c = loop_bound(int_value(in["c"]));
    std::vector<Flt> l;
    const int64_t terms = add(c, 1);
    for (int64_t k = 0; k < terms; ++k)
        l.push_back(Flt(static_cast<double>(k)) * kit::log(A) - lgamma_of(add(k, 1)));
    if (l.empty()) return Value::flt(1.0);  // no servers: nothing to compare
    const Flt M = max_of(l);
    std::vector<Flt> shifted;
    for (Flt x : l) shifted.push_back(kit::exp(x - M));
    const Flt total = fsum(shifted);
    const Flt B_star = kit::exp(l.back() - M) / total;
    // 1 - B from the weights of the states below c, without the difference
    // that cancels when B nears 1.
    const Flt open_star = fsum(std::vector<Flt>(shifted.begin(), shifted.end() - 1)) / total;
    const Flt B = out(res, "blocking_probability");
    const Flt r1 = rel_diff(B, B_star);
    const Flt r2 = rel_diff(out(res, "carried_traffic"), A * open_star);
    return Value::flt(kit::fmax2(r1, r2).v);
}

// --- M/M/c -----------------------------------------------------------------

PyResult mmc_queue(std::span<const Value> args) {
    return kit::bind<3>("mmc_queue", args, [](const Value& lam, const Value& mu, const Value& c) {
        return mmc_dict(mmc_measures(lam, mu, c));
    });
}

PyResult check_mmc_queue(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), res(result);
    const Flt lam = Flt::of(in["lam"]), mu = Flt::of(in["mu"]);
    const Value c_v = int_value(in["c"]);
    const int64_t c = loop_bound(c_v);
    const Flt a = lam / mu;
    const Load load = load_of(in["lam"], in["mu"], c);
    const Flt rho = kit::float_of(load.rho), free = kit::float_of(load.free);
    // s = sum_{k<c} a^k / k!, term = a^c / c!, by a running product.
    Flt s = 0.0, term = 1.0;
    for (int64_t k = 0; k < c; ++k) {
        s = s + term;
        term = term * (a / Flt(static_cast<double>(add(k, 1))));
    }
    const Flt P0_star = Flt(1.0) / (s + term / free);
    const Flt L = out(res, "L"), W = out(res, "W"), Lq = out(res, "Lq"), Wq = out(res, "Wq");
    const Flt P0 = out(res, "P0"), P_wait = out(res, "P_wait");
    // Wq against P_wait / (c mu (1 - rho)) as well as against Lq / lam: a
    // Wq lost with an underflowing Lq (both 0) fails here. And against
    // P0 a^c / (c! (1 - rho)^2 c mu) formed in logs, where neither a^c / c!
    // nor P_wait need exist as floats: a Wq lost with an underflowing P_wait
    // fails too.
    // (The first only where P_wait is a normal float: a P_wait rounded to 0
    // or to a subnormal says little of the wait.)
    const Flt P_wait_gap =
        std::isnormal(P_wait.v) ? scaled_gap(Wq, P_wait / free / Flt(static_cast<double>(c)) / mu) : Flt(0.0);
    Flt log_Wq_star = NAN;
    if (std::isnormal(P0_star.v) && a.v > 0 && free.v > 0)
        log_Wq_star = kit::log(P0_star) + Flt(static_cast<double>(c)) * kit::log(a) - lgamma_of(add(c, 1)) -
                      Flt(2.0) * kit::log(free) - log_of(c) - kit::log(mu);
    return Value::flt(max_of({rel_diff(L, lam * W), rel_diff(Lq, lam * Wq), term_gap(W - Wq, Flt(1.0) / mu, {W, Wq}),
                              rel_diff(P0, P0_star), rel_diff(P_wait, P0_star * term / free),
                              rel_diff(Lq, P_wait * rho / free), P_wait_gap,
                              wait_gap(Wq, log_Wq_star)})
                          .v);
}

// --- M/M/c staffing ----------------------------------------------------------

PyResult mmc_staffing(std::span<const Value> args) {
    return kit::bind<4>("mmc_staffing", args,
                        [](const Value& lam_v, const Value& mu_v, const Value& target_v, const Value& criterion) {
        require_finite_inputs({lam_v, mu_v, target_v});
        if (at_most_zero(lam_v) || at_most_zero(mu_v) || at_most_zero(target_v))
            kit::fail_value("rates and the target must be > 0");
        const bool wait_probability = is_text(criterion, "wait_probability");
        if (wait_probability && Num::integer(1) <= Num::of(target_v))
            kit::fail_value("a target probability of waiting must be below 1");
        // The limit is judged on the rates as written (the decimals of their
        // shortest texts), not on the rounded quotient: 341.6 / 0.854 is
        // exactly 400 but rounds to 400.00000000000006.
        if (Num::integer(400) * Num::exact(kit::exact_of(mu_v)) < Num::exact(kit::exact_of(lam_v)))
            kit::fail_value("offered load too large (at most 400)");

        // From the least stable number of servers upward; mmc_queue itself
        // refuses more than 500.
        int64_t c = least_stable_servers(lam_v, mu_v);
        MmcMeasures r;
        for (;;) {
            r = mmc_measures(lam_v, mu_v, Value::integer(c));
            if (meets_target(r, lam_v, mu_v, c, wait_probability, target_v)) break;
            c = add(c, 1);
        }
        r = shown_staffing(r, lam_v, mu_v, c, wait_probability, target_v);
        kit::Outputs o;
        o.add("servers", static_cast<double>(c));
        o.add("P_wait", r.P_wait.v);
        o.add("Wq", r.Wq.v);
        o.add("utilisation", r.rho.v);
        return o.dict();
    });
}

PyResult check_mmc_staffing(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), res(result);
    const Value s = res["servers"];
    const Value c_v = int_value(s);
    if (!(Num::of(s) == Num::of(c_v))) return Value::flt(1.0);
    // Beyond 64 bits the number is far above what mmc_queue accepts.
    if (!c_v.is(Kind::Int)) return Value::flt(1.0);
    const Value lam_v = in["lam"], mu_v = in["mu"];
    MmcMeasures r;
    try {
        r = mmc_measures(lam_v, mu_v, c_v);
    } catch (const rt::PyException& e) {
        if (e.error.kind == rt::ErrKind::Value) return Value::flt(1.0);
        throw;
    }
    const bool wait_probability = !in.has("criterion") || is_text(in["criterion"], "wait_probability");
    const Value target_v = in["target"];
    const int64_t c = c_v.as_int();
    // The reported count must meet the target, judged as the search judges
    // it (exactly at a tie), and its P_wait must be that of the queue.
    const bool met = meets_target(r, lam_v, mu_v, c, wait_probability, target_v);
    const MmcMeasures shown = shown_staffing(r, lam_v, mu_v, c, wait_probability, target_v);
    Flt residual = kit::fmax2(rel_gap(out(res, "P_wait"), shown.P_wait), met ? 0.0 : 1.0);
    residual = kit::fmax2(residual, rel_gap(out(res, "Wq"), shown.Wq));
    // One server fewer, when it is stable, must miss the target.
    const int64_t fewer = sub(c, 1);
    if (1 <= fewer && load_of(lam_v, mu_v, fewer).stable()) {
        const MmcMeasures r2 = mmc_measures(lam_v, mu_v, Value::integer(fewer));
        const bool fewer_met = meets_target(r2, lam_v, mu_v, fewer, wait_probability, target_v);
        residual = kit::fmax2(residual, fewer_met ? 1.0 : 0.0);
    }
    return Value::flt(residual.v);
}

// --- M/M/1 ---------------------------------------------------------------

PyResult mm1_queue(std::span<const Value> args) {
    return kit::bind<2>("mm1_queue", args, [](const Value& lam_v, const Value& mu_v) {
        require_finite_inputs({lam_v, mu_v});
        if (at_most_zero(lam_v) || at_most_zero(mu_v)) kit::fail_value("the arrival and service rates must be > 0");
        if (Num::of(mu_v) <= Num::of(lam_v))
            kit::fail_value("the queue is unstable: the arrival rate must be below the service rate");
        const Flt lam = Flt::of(lam_v), mu = Flt::of(mu_v);
        const Flt rho = lam / mu;
        // Every measure is taken from mu - lam, formed exactly from the
        // rates as written: near saturation 1 - rho keeps only the rounding
        // of rho (0.70000001 - 0.7 is 1e-8, where the floats differ by
        // 1.0000000050247593e-8), and one path serves every load.
        const Flt gap = kit::float_of(kit::exact_of(mu_v) - kit::exact_of(lam_v));
        const Flt L = lam / gap;
        const Flt P0 = gap / mu;
        kit::Outputs o;
        o.add("rho", rho.v);
        o.add("L", L.v);
        o.add("Lq", (rho * L).v);
        o.add("W", (Flt(1.0) / gap).v);
        o.add("Wq", (rho / gap).v);
        o.add("P0", P0.v);
        return o.dict();
    });
}

PyResult check_mm1_queue(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), res(result);
    const Flt lam = Flt::of(in["lam"]), mu = Flt::of(in["mu"]);
    const Flt L = out(res, "L"), Lq = out(res, "Lq"), W = out(res, "W"), Wq = out(res, "Wq"), P0 = out(res, "P0");
    // W (mu - lam) = 1 ties W to the exact difference of the rates as
    // written, and L =
    // lam W ties L to it: an L taken from 1 - rho near saturation, which
    // keeps only the rounding of rho, fails. W - Wq is a difference of terms
    // of the size of W, its gap measured against them.
    const Flt gap = kit::float_of(kit::exact_of(in["mu"]) - kit::exact_of(in["lam"]));
    return Value::flt(max_of({rel_gap(L, lam * W), rel_gap(Lq, lam * Wq), term_gap(W - Wq, Flt(1.0) / mu, {W, Wq}),
                              kit::fabs(W * gap - 1.0), rel_gap(P0, 1.0 - lam / mu)})
                          .v);
}

// --- M/M/c/K -------------------------------------------------------------

PyResult mmck_finite_queue(std::span<const Value> args) {
    return kit::bind<4>("mmck_finite_queue", args,
                        [](const Value& lam_v, const Value& mu_v, const Value& c_v, const Value& K_v) {
        require_finite_inputs({lam_v, mu_v});
        if (at_most_zero(lam_v) || at_most_zero(mu_v)) kit::fail_value("the arrival and service rates must be > 0");
        const Num c_num = Num::of(c_v), K_num = Num::of(K_v);
        if (!(Num::integer(1) <= c_num && c_num <= K_num && K_num <= Num::integer(2000)))
            kit::fail_value("need 1 <= servers <= system capacity <= 2000");
        const Flt lam = Flt::of(lam_v), mu = Flt::of(mu_v);
        const Flt a = lam / mu;
        const int64_t c = loop_bound(c_v), K = loop_bound(K_v);
        // The logs of a and (above c servers) of a / c must exist.
        if (a == 0.0 || (c < K && a.v / static_cast<double>(c) == 0.0))
            kit::fail_value("the arrival rate is too small compared with the service rate (lam / mu rounds to 0)");

        // pi_n ~ a^n / n! up to c, a^c / c! (a/c)^(n-c) above.
        std::vector<Flt> log_weights;
        log_weights.reserve(static_cast<size_t>(K) + 1);
        const Flt cf = static_cast<double>(c);
        const int64_t states = add(K, 1);
        for (int64_t n = 0; n < states; ++n) {
            const Flt nf = static_cast<double>(n);
            if (le(n, c))
                log_weights.push_back(nf * kit::log(a) - lgamma_of(add(n, 1)));
            else
                log_weights.push_back(cf * kit::log(a) - lgamma_of(add(c, 1)) +
                                      Flt(static_cast<double>(sub(n, c))) * kit::log(a / cf));
        }
        const std::vector<Flt> p = normalise_log_weights(log_weights);
        const Means means = means_of(p, c);
        // The throughput from the share of the open states, summed exactly
        // rounded: 1 - P_block would magnify the rounding of P_block by
        // P_block / (1 - P_block), losing digits near full blocking (and
        // rounding to 0 there), while each open state's probability is good
        // to about 1e-12 by the size of its log weight.
        const Flt lam_eff = lam * fsum(std::span<const Flt>(p.data(), p.size() - 1));
        // Far above capacity even the open states' share underflows to 0 and
        // the waits are lost.
        if (lam_eff == 0.0)
            kit::fail_value("the arrival rate is too large compared with the service rate (almost every arrival is "
                            "blocked and the throughput rounds to 0)");
        const Flt W = means.L / lam_eff;
        // A subnormal or vanished Lq would take the digits of Wq with it.
        const Flt Wq = std::isnormal(means.Lq.v) ? means.Lq / lam_eff : wait_from_log_weights(log_weights, c, lam_eff);
        kit::Outputs o;
        o.add("P_block", p.back().v);
        o.add("lam_eff", lam_eff.v);
        o.add("L", means.L.v);
        o.add("Lq", means.Lq.v);
        o.add("W", W.v);
        o.add("Wq", Wq.v);
        o.add("P0", p.front().v);
        return o.dict();
    });
}

PyResult check_mmck_finite_queue(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), res(result);
    const Flt lam = Flt::of(in["lam"]), mu = Flt::of(in["mu"]);
    const Flt P_block = out(res, "P_block"), lam_eff = out(res, "lam_eff"), L = out(res, "L"),
              Lq = out(res, "Lq"), W = out(res, "W"), Wq = out(res, "Wq");
    // lam (1 - P_block), L - Lq and W - Wq are differences: each gap is
    // measured against the size of the terms that cancel in it (near full
    // blocking 1 - P_block keeps only the rounding of P_block).
    // Wq from P0 and the waiting states' weights relative to state 0
    // (a^n / n! up to c, a^c / c! (a / c)^(n - c) above), judged relative
    // at every size: a Wq lost with an underflowing Lq fails.
    const int64_t c = loop_bound(int_value(in["c"])), K = loop_bound(int_value(in["K"]));
    const Flt a = lam / mu, cf = static_cast<double>(c);
    std::vector<Flt> over;
    if (a.v > 0 && c >= 1)
        for (int64_t n = add(c, 1); n <= K; ++n)
            over.push_back(cf * kit::log(a) - lgamma_of(add(c, 1)) +
                           Flt(static_cast<double>(sub(n, c))) * kit::log(a / cf));
    const Flt log_Wq_star = log_wait_from_p0(out(res, "P0"), over, lam_eff);
    return Value::flt(max_of({term_gap(lam_eff, lam * (1.0 - P_block), {lam, lam * P_block}),
                              rel_gap(L, lam_eff * W), rel_gap(Lq, lam_eff * Wq),
                              term_gap(L - Lq, lam_eff / mu, {L, Lq}), term_gap(W - Wq, Flt(1.0) / mu, {W, Wq}),
                              wait_gap(Wq, log_Wq_star)})
                          .v);
}

// --- Machine repair ------------------------------------------------------

PyResult machine_repair_queue(std::span<const Value> args) {
    return kit::bind<4>("machine_repair_queue", args,
                        [](const Value& N_v, const Value& lam_v, const Value& mu_v, const Value& c_v) {
        require_finite_inputs({lam_v, mu_v});
        if (at_most_zero(lam_v) || at_most_zero(mu_v)) kit::fail_value("the failure and repair rates must be > 0");
        const Num c_num = Num::of(c_v), N_num = Num::of(N_v);
        if (!(Num::integer(1) <= c_num && c_num <= N_num && N_num <= Num::integer(1000)))
            kit::fail_value("need 1 <= repairers <= machines <= 1000");
        const Flt lam = Flt::of(lam_v), mu = Flt::of(mu_v);
        const Flt r = lam / mu;
        // log(r) below must exist.
        if (r == 0.0)
            kit::fail_value("the failure rate is too small compared with the repair rate (lam / mu rounds to 0)");
        const int64_t N = loop_bound(N_v), c = loop_bound(c_v);

        // pi_n ~ N!/(N-n)! r^n / (n! up to c, c! c^(n-c) above).
        std::vector<Flt> log_weights;
        log_weights.reserve(static_cast<size_t>(N) + 1);
        const int64_t states = add(N, 1);
        for (int64_t n = 0; n < states; ++n) {
            const Flt A = (lgamma_of(add(N, 1)) - lgamma_of(add(sub(N, n), 1))) +
                          Flt(static_cast<double>(n)) * kit::log(r);
            const Flt D = le(n, c)
                              ? lgamma_of(add(n, 1))
                              : lgamma_of(add(c, 1)) + Flt(static_cast<double>(sub(n, c))) * log_of(c);
            log_weights.push_back(A - D);
        }
        const std::vector<Flt> p = normalise_log_weights(log_weights);
        const Means means = means_of(p, c);
        // The expected number working summed state by state: N - L would
        // magnify the rounding of L by L / (N - L), losing digits with
        // almost every machine down (and rounding to 0 there).
        std::vector<Flt> up;
        up.reserve(p.size());
        for (size_t i = 0; i < p.size(); ++i) up.push_back(Flt(static_cast<double>(N - static_cast<int64_t>(i))) * p[i]);
        const Flt working = fsum(up);
        const Flt lam_eff = lam * working;
        // With failures far faster than repairs even that sum underflows to 0
        // and the waits are lost.
        if (lam_eff == 0.0)
            kit::fail_value("the failure rate is too large compared with the repair rate (almost every machine is "
                            "down and the number working rounds to 0)");
        const Flt W = means.L / lam_eff;
        // A subnormal or vanished Lq would take the digits of Wq with it.
        const Flt Wq = std::isnormal(means.Lq.v) ? means.Lq / lam_eff : wait_from_log_weights(log_weights, c, lam_eff);
        kit::Outputs o;
        o.add("L", means.L.v);
        o.add("Lq", means.Lq.v);
        o.add("lam_eff", lam_eff.v);
        o.add("W", W.v);
        o.add("Wq", Wq.v);
        o.add("P0", p.front().v);
        o.add("working", working.v);
        return o.dict();
    });
}

PyResult check_machine_repair_queue(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), res(result);
    const Flt lam = Flt::of(in["lam"]), N = Flt::of(in["N"]), mu = Flt::of(in["mu"]);
    const Flt lam_eff = out(res, "lam_eff"), L = out(res, "L"), W = out(res, "W"), Lq = out(res, "Lq"),
              Wq = out(res, "Wq"), working = out(res, "working");
    // N - L and L - Lq are differences: each gap is measured against the
    // size of the terms that cancel in it (with almost every machine down
    // N - L keeps only the rounding of L). The product lam x working, free
    // of that rounding, ties the number working to the throughput.
    // Wq from P0 and the waiting states' weights relative to state 0
    // (N! / (N - n)! r^n / (c! c^(n - c)) above c repairers), judged relative
    // at every size: a Wq lost with an underflowing Lq fails.
    // c defaults to one repairer.
    const int64_t Ni = loop_bound(int_value(in["N"])), c = in.has("c") ? loop_bound(int_value(in["c"])) : 1;
    const Flt r = lam / mu;
    std::vector<Flt> over;
    if (r.v > 0 && c >= 1)
        for (int64_t n = add(c, 1); n <= Ni; ++n)
            over.push_back((lgamma_of(add(Ni, 1)) - lgamma_of(add(sub(Ni, n), 1))) +
                           Flt(static_cast<double>(n)) * kit::log(r) -
                           (lgamma_of(add(c, 1)) + Flt(static_cast<double>(sub(n, c))) * log_of(c)));
    const Flt log_Wq_star = log_wait_from_p0(out(res, "P0"), over, lam_eff);
    return Value::flt(max_of({term_gap(lam_eff, lam * (N - L), {lam * N, lam * L}), rel_gap(L, lam_eff * W),
                              rel_gap(Lq, lam_eff * Wq), term_gap(L - Lq, lam_eff / mu, {L, Lq}),
                              term_gap(working, N - L, {N, L}), rel_gap(lam * working, lam_eff),
                              wait_gap(Wq, log_Wq_star)})
                          .v);
}

// --- M/G/1 ---------------------------------------------------------------

namespace {

// 1 - lam ES, exact from the values as written and then rounded; 0 for an
// unstable queue (lam ES at least 1).
Flt mg1_free_share(const Value& lam_v, const Value& ES_v) {
    kit::charge(2);
    const rt::Rational free = rt::Rational(1) - kit::exact_of(lam_v) * kit::exact_of(ES_v);
    return sgn(free) > 0 ? Flt(kit::float_of(free)) : Flt(0.0);
}

}  // namespace

PyResult mg1_pollaczek_khinchine(std::span<const Value> args) {
    return kit::bind<3>("mg1_pollaczek_khinchine", args, [](const Value& lam_v, const Value& ES_v, const Value& sd_v) {
        require_finite_inputs({lam_v, ES_v, sd_v});
        if (at_most_zero(lam_v) || at_most_zero(ES_v) || Num::of(sd_v) < Num::integer(0))
            kit::fail_value("the arrival rate and mean service time must be > 0 and the standard deviation >= 0");
        const Flt lam = Flt::of(lam_v), ES = Flt::of(ES_v), sd = Flt::of(sd_v);
        // Stability and 1 - rho are judged exactly on the values as written,
        // as for the M/M/c queue: 0.8 x 1.25 is exactly saturated however
        // the product rounds.
        const Flt free = mg1_free_share(lam_v, ES_v);
        if (free <= Flt(0.0))
            kit::fail_value("the queue is unstable: lambda times the mean service time must be below 1");
        const Flt rho = lam * ES;
        // Pollaczek-Khinchine: Lq = (lam^2 sd^2 + rho^2) / (2 (1 - rho)).
        const Flt lam2 = lam * lam, lam2_sd = lam2 * sd, lam2_sd2 = lam2_sd * sd, rho2 = rho * rho;
        const Flt numerator = lam2_sd2 + rho2;
        const Flt denominator = Flt(2.0) * free;
        const Flt Lq = numerator / denominator;
        const Flt Wq = Lq / lam;
        kit::Outputs o;
        o.add("rho", rho.v);
        const bool in_range = std::isnormal(lam2.v) && (sd.v == 0.0 || (std::isnormal(lam2_sd.v) &&
                                                                        std::isnormal(lam2_sd2.v))) &&
                              std::isnormal(rho2.v) && std::isnormal(Lq.v) && std::isnormal(Wq.v);
        if (in_range) {
            o.add("Lq", Lq.v);
            o.add("L", (Lq + rho).v);
            o.add("Wq", Wq.v);
            o.add("W", (Wq + ES).v);
            return o.dict();
        }
        // A step above left the normal float range (lam^2 sd^2 overflowing
        // while Lq is 0.5, or Lq underflowing while Wq is 1e-200): the
        // measures are formed exactly from the values as written and each
        // rounded once.
        kit::charge(12);
        const rt::Rational lam_q = kit::exact_of(lam_v), ES_q = kit::exact_of(ES_v), sd_q = kit::exact_of(sd_v);
        const rt::Rational rho_q = lam_q * ES_q;
        const rt::Rational Wq_q =
            lam_q * (sd_q * sd_q + ES_q * ES_q) / (rt::Rational(2) * (rt::Rational(1) - rho_q));
        const rt::Rational Lq_q = lam_q * Wq_q;
        o.add("Lq", kit::output_float(Lq_q));
        o.add("L", kit::output_float(Lq_q + rho_q));
        o.add("Wq", kit::output_float(Wq_q));
        o.add("W", kit::output_float(Wq_q + ES_q));
        return o.dict();
    });
}

PyResult check_mg1_pollaczek_khinchine(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), res(result);
    const Flt rho = out(res, "rho"), Lq = out(res, "Lq"), Wq = out(res, "Wq"), W = out(res, "W"), L = out(res, "L");
    const Flt lam = Flt::of(in["lam"]), sd = Flt::of(in["sd"]), ES = Flt::of(in["ES"]);
    const Flt free = mg1_free_share(in["lam"], in["ES"]);
    // (lam sd)^2 rather than lam^2 sd^2: the product stays in range
    // wherever Lq does.
    const Flt lam_sd = lam * sd;
    const Flt g1 = rel_gap(Flt(2.0) * free * Lq, lam_sd * lam_sd + rho * rho);
    // Wq = lam (sd^2 + ES^2) / (2 (1 - rho)), judged relative at every size:
    // a Wq lost with an underflowing Lq fails.
    const Flt Wq_gap = free == 0.0 ? Flt(0.0) : scaled_gap(Wq, (lam_sd * sd + rho * ES) / (Flt(2.0) * free));
    // W against Wq + ES, not W - Wq against ES: with a waiting time many
    // decades above the service time the difference keeps no digit of ES.
    return Value::flt(max_of({g1, rel_gap(Lq, lam * Wq), rel_gap(W, Wq + ES), rel_gap(L, lam * W),
                              rel_gap(rho, lam * ES), Wq_gap})
                          .v);
}

}  // namespace qz::opt
