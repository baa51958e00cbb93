// The single-machine rules (SPT, WSPT, EDD, Moore-Hodgson) and Johnson's
// two-machine flow shop: bodies, checks and the job-list helpers they share.
#include "topics/scheduling_jobs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "kit/kit.h"
#include "runtime/builtins.h"
#include "runtime/compare.h"

namespace qz::opt {

using kit::Num;
using rt::PyError;
using rt::PyResult;
using rt::Rational;
using rt::Value;

namespace sched {

// Arithmetic and comparisons on the returned number are free of rounding, which the tie rules and
// due-date tests in the bodies depend on.
Num exact_num(const Value& v) { return Num::exact(kit::exact_of(v)); }

// Some bodies call this and drop the result: the conversion then serves as a test that refuses
// values with no exact form, such as NaN, before they reach a sort or a grouping.
std::vector<Num> exact_nums(const std::vector<Value>& xs) {
    std::vector<Num> out;
    out.reserve(xs.size());
    for (const Value& x : xs) out.push_back(exact_num(x));
    return out;
}

// Jobs are 0-based inside and 1-based in results; job_index goes the other way.
Value job_numbers(const std::vector<int64_t>& jobs) {
    std::vector<Value> out;
    out.reserve(jobs.size());
    for (int64_t j : jobs) out.push_back(Value::integer(j + 1));
    return rt::new_list(std::move(out));
}

// Rounds before converting, so 3, 3.0 and 2.9999 all name index 2. The range is not tested here:
// job number 0 gives -1, which is_permutation and item_at turn away.
int64_t job_index(const Value& number) {
    Value r = rt::unwrap(rt::py_round(number));
    Value i = rt::unwrap(rt::py_int(r));
    // A number beyond 64 bits names no job; any out-of-range index does.
    if (!i.is(rt::Kind::Int)) return std::numeric_limits<int64_t>::min();
    return i.as_int() - 1;
}

std::vector<int64_t> job_indices(const Value& numbers) {
    std::vector<int64_t> out;
    for (const Value& s : kit::items_of(numbers)) out.push_back(job_index(s));
    return out;
}

// Takes a copy because it sorts. After sorting, position i must hold i, so one duplicate, gap or
// negative index is enough to fail: {0, 0, 2} stops at position 1. The checks call this before
// they use the indices.
bool is_permutation(std::vector<int64_t> seq, int64_t n) {
    if (static_cast<int64_t>(seq.size()) != n) return false;
    std::sort(seq.begin(), seq.end());
    for (int64_t i = 0; i < n; ++i)
        if (seq[static_cast<size_t>(i)] != i) return false;
    return true;
}

// The result refers into xs, so xs must outlive its use. A negative j is an Index error and does
// not count from the end.
const Value& item_at(const std::vector<Value>& xs, int64_t j) {
    if (j < 0 || j >= static_cast<int64_t>(xs.size())) kit::fail(PyError::index());
    return xs[static_cast<size_t>(j)];
}

// On a tie the first argument stays, so a running maximum belongs in the first place.
Value larger(const Value& a, const Value& b) {
    return rt::is_truthy(rt::unwrap(rt::py_lt(a, b))) ? b : a;
}

}  // namespace sched

using namespace sched;

// ---------------------------------------------------------------------------
// Shared helpers
// ---------------------------------------------------------------------------

void check_job_list(const std::vector<Value>& xs, std::string_view label) {
    // The bodies lean on the lower limit: with at least one job, taking the first lateness or
    // dividing by the number of jobs is always defined.
    if (xs.empty() || xs.size() > 12) kit::fail_value("give between 1 and 12 " + std::string(label));
    const Num zero = Num::integer(0);
    // The sign error waits until every value has been read, so a reading error in a later entry is
    // reported first.
    bool negative = false;
    for (const Value& x : xs)
        if (Num::of(x) < zero) negative = true;
    if (negative) kit::fail_value(std::string(label) + " must be >= 0");
}

// Gives (job, completion time) pairs in processing order and not by job index, so callers must use
// the job in each pair. For p = {3, 1, 2} and the order {1, 2, 0} the pairs are (1, 1), (2, 3) and
// (0, 6).
std::vector<std::pair<int64_t, Rational>> completion_times(const std::vector<int64_t>& order,
                                                           const std::vector<Value>& p) {
    std::vector<std::pair<int64_t, Rational>> out;
    Num t = Num::exact(Rational(0));
    for (int64_t j : order) {
        t = t + exact_num(item_at(p, j));
        // A job that occurs twice keeps its first place and takes its later time: the order {0, 0}
        // with p = {3} gives the single pair (0, 6).
        auto at = std::find_if(out.begin(), out.end(), [j](const auto& e) { return e.first == j; });
        if (at == out.end())
            out.emplace_back(j, t.q());
        else
            at->second = t.q();
    }
    return out;
}

namespace {

// Returns positions in keys, not job numbers. Equal keys go by lower position in both directions,
// so the descending order is not the ascending one reversed: {2, 5, 2} gives 0, 2, 1 ascending and
// 1, 0, 2 descending. The keys must hold no NaN, or the comparison would not be a valid ordering
// for the sort.
std::vector<int64_t> order_by(const std::vector<Num>& keys, bool descending) {
    std::vector<int64_t> idx(keys.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int64_t>(i);
    std::stable_sort(idx.begin(), idx.end(), [&](int64_t a, int64_t b) {
        const Num& ka = keys[static_cast<size_t>(a)];
        const Num& kb = keys[static_cast<size_t>(b)];
        if (ka == kb) return a < b;
        return descending ? kb < ka : ka < kb;
    });
    return idx;
}

}  // namespace

std::vector<int64_t> order_by_key(const std::vector<Num>& keys) { return order_by(keys, false); }
std::vector<int64_t> order_by_desc_key(const std::vector<Num>& keys) { return order_by(keys, true); }

// The weight is the divisor and must not be zero; the body refuses weights that are not positive
// before it comes here. Ascending ratios put short and heavy jobs first.
Num wspt_ratio(const Value& pj, const Value& wj) { return exact_num(pj) / exact_num(wj); }

Rational two_machine_makespan(const std::vector<int64_t>& order, const std::vector<Value>& a,
                              const std::vector<Value>& b) {
    Num t1 = Num::exact(Rational(0));
    Num t2 = Num::exact(Rational(0));
    // t1 must move on first, because a job starts on machine 2 when both its own machine-1 run and
    // the previous machine-2 run are over. For a = {3, 1}, b = {2, 4} and the order {1, 0}, the
    // first job gives t1 = 1 and t2 = 5, the second t1 = 4 and t2 = max(5, 4) + 2 = 7.
    for (int64_t j : order) {
        t1 = t1 + exact_num(item_at(a, j));
        t2 = kit::max2(t2, t1) + exact_num(item_at(b, j));
    }
    return t2.q();
}

// ---------------------------------------------------------------------------
// The sequence check of SPT, WSPT and EDD
// ---------------------------------------------------------------------------

PyResult check_job_sequence(const Value& inputs, const Value& result, JobKey key, JobObjective objective,
                            std::string_view name, std::string_view pname) {
    const kit::DictView in(inputs), res(result);
    const std::vector<int64_t> seq = job_indices(res.at("sequence"));
    // Must come before the keys and the objective, which look jobs up by these indices.
    if (!is_permutation(seq, kit::len_of(in.at(pname)))) return Value::flt(1.0);
    std::vector<Num> ks;
    for (int64_t j : seq) ks.push_back(key(inputs, j));
    // Only a falling key is an error. Jobs with equal keys may stand in either order, so a
    // sequence that breaks ties differently from the body is still accepted.
    bool descent = false;
    for (size_t i = 0; i + 1 < ks.size(); ++i)
        if (ks[i + 1] < ks[i]) descent = true;
    if (descent) return Value::flt(1.0);
    // The objective is worked out from the reported sequence itself, so the number and the
    // sequence have to belong together.
    return rel_gap(res.at(name), Value::flt(objective(inputs, seq)));
}

namespace {

std::vector<Value> input_list(const Value& inputs, std::string_view name) {
    return kit::items_of(kit::DictView(inputs).at(name));
}

}  // namespace

// The list is a temporary that lives until the end of the full expression, which is long enough
// for the reference from item_at to be turned into a Num.
Num spt_check_key(const Value& inputs, int64_t j) { return Num::of(item_at(input_list(inputs, "p"), j)); }

double spt_check_objective(const Value& inputs, const std::vector<int64_t>& seq) {
    const std::vector<Value> p = input_list(inputs, "p");
    Num total = Num::integer(0);
    for (const auto& [j, c] : completion_times(seq, p)) total = total + Num::exact(c);
    // The total is rounded before the division, while the body divides the fraction first. The
    // last digit may therefore differ, which the check takes as a tiny relative gap and not as a
    // failure.
    return (kit::Flt(total.as_double()) / kit::Flt(static_cast<double>(p.size()))).v;
}

Num wspt_check_key(const Value& inputs, int64_t j) {
    return wspt_ratio(item_at(input_list(inputs, "p"), j), item_at(input_list(inputs, "w"), j));
}

double wspt_check_objective(const Value& inputs, const std::vector<int64_t>& seq) {
    const std::vector<Value> p = input_list(inputs, "p");
    const std::vector<Value> w = input_list(inputs, "w");
    Num total = Num::integer(0);
    // j is the job and not its place in the sequence, so each weight meets the completion time of
    // its own job.
    for (const auto& [j, c] : completion_times(seq, p)) total = total + exact_num(item_at(w, j)) * Num::exact(c);
    return total.as_double();
}

Num edd_check_key(const Value& inputs, int64_t j) { return Num::of(item_at(input_list(inputs, "d"), j)); }

double edd_check_objective(const Value& inputs, const std::vector<int64_t>& seq) {
    const std::vector<Value> p = input_list(inputs, "p");
    const std::vector<Value> d = input_list(inputs, "d");
    const auto C = completion_times(seq, p);
    // With no jobs there is no maximum to return, so an error is raised.
    if (C.empty()) kit::fail_value(kit::msg::kEmptyMax);
    Num worst;
    // The first lateness starts the maximum. Starting from zero would be wrong when all jobs are
    // early: latenesses of -2 and -1 must give -1.
    bool first = true;
    for (const auto& [j, c] : C) {
        Num late = Num::exact(c) - exact_num(item_at(d, j));
        worst = first ? late : kit::max2(worst, late);
        first = false;
    }
    return worst.as_double();
}

PyResult check_spt_mean_flow_time(const Value& inputs, const Value& result) {
    return check_job_sequence(inputs, result, spt_check_key, spt_check_objective, "mean_flow_time", "p");
}
PyResult check_wspt_weighted_completion(const Value& inputs, const Value& result) {
    return check_job_sequence(inputs, result, wspt_check_key, wspt_check_objective, "weighted_completion_time",
                              "p");
}
PyResult check_edd_max_lateness(const Value& inputs, const Value& result) {
    return check_job_sequence(inputs, result, edd_check_key, edd_check_objective, "max_lateness", "p");
}

// ---------------------------------------------------------------------------
// Bodies
// ---------------------------------------------------------------------------

PyResult spt_mean_flow_time(std::span<const Value> args) {
    return kit::bind<1>("spt_mean_flow_time", args, [](const Value& pv) -> Value {
        const std::vector<Value> p = kit::items_of(pv);
        check_job_list(p, "processing times");
        // Every time is made exact before the sort, so no NaN reaches it.
        const std::vector<Num> P = exact_nums(p);
        // Shortest first: for p = {3, 1, 2} the sequence is jobs 2, 3, 1 with completion times 1,
        // 3 and 6, so the total is 10 and the mean 10/3.
        const std::vector<int64_t> seq = order_by_key(P);
        Num total = Num::integer(0);
        for (const auto& [j, c] : completion_times(seq, p)) total = total + Num::exact(c);
        const Num mean = total / Num::integer(static_cast<long>(p.size()));
        kit::Outputs out;
        out.add("sequence", job_numbers(seq));
        out.add("total_completion_time", total.as_double());
        out.add("mean_flow_time", mean.as_double());
        return out.dict();
    });
}

PyResult wspt_weighted_completion(std::span<const Value> args) {
    return kit::bind<2>("wspt_weighted_completion", args, [](const Value& pv, const Value& wv) -> Value {
        const std::vector<Value> p = kit::items_of(pv);
        check_job_list(p, "processing times");
        const std::vector<Value> w = kit::items_of(wv);
        if (w.size() != p.size()) kit::fail_value("give one positive weight per job");
        const Num zero = Num::integer(0);
        // Zero is refused as well as negative weights, since each weight divides a processing time
        // below.
        bool bad = false;
        for (const Value& x : w)
            if (Num::of(x) <= zero) bad = true;
        if (bad) kit::fail_value("give one positive weight per job");
        std::vector<Num> ratio;
        for (size_t j = 0; j < p.size(); ++j) ratio.push_back(wspt_ratio(p[j], w[j]));
        // For p = {4, 3} and w = {1, 3} the ratios are 4 and 1, so job 2 goes first and the total
        // is 3*3 + 1*7 = 16; the other order would give 1*4 + 3*7 = 25.
        const std::vector<int64_t> seq = order_by_key(ratio);
        Num total = Num::integer(0);
        for (const auto& [j, c] : completion_times(seq, p))
            total = total + exact_num(item_at(w, j)) * Num::exact(c);
        kit::Outputs out;
        out.add("sequence", job_numbers(seq));
        out.add("weighted_completion_time", total.as_double());
        return out.dict();
    });
}

PyResult edd_max_lateness(std::span<const Value> args) {
    return kit::bind<2>("edd_max_lateness", args, [](const Value& pv, const Value& dv) -> Value {
        const std::vector<Value> p = kit::items_of(pv);
        check_job_list(p, "processing times");
        const std::vector<Value> d = kit::items_of(dv);
        if (d.size() != p.size()) kit::fail_value("give one due date per job");
        // Every number is made exact before the sort, so no NaN reaches it.
        exact_nums(p);
        const std::vector<Num> D = exact_nums(d);
        const std::vector<int64_t> seq = order_by_key(D);
        std::vector<Num> L;
        // The due date is looked up by the job in the pair, while L itself follows the sequence.
        // For p = {2, 3} and due dates of 4 and 4 the latenesses are -2 and 1.
        for (const auto& [j, c] : completion_times(seq, p)) L.push_back(Num::exact(c) - D[static_cast<size_t>(j)]);
        Num lmax = L.front();
        for (size_t i = 1; i < L.size(); ++i) lmax = kit::max2(lmax, L[i]);
        const Num zero = Num::integer(0);
        // Counts the late jobs of this sequence only; the smallest number any sequence can reach
        // is what moore_hodgson_tardy_jobs computes. A job that ends exactly on its due date is
        // not late.
        long tardy = 0;
        for (const Num& x : L)
            if (zero < x) ++tardy;
        kit::Outputs out;
        out.add("sequence", job_numbers(seq));
        out.add("max_lateness", lmax.as_double());
        // Lateness can be negative when every job is early, tardiness cannot.
        out.add("max_tardiness", kit::max2(lmax, zero).as_double());
        out.add("tardy_jobs_in_sequence", static_cast<double>(tardy));
        return out.dict();
    });
}

PyResult moore_hodgson_tardy_jobs(std::span<const Value> args) {
    return kit::bind<2>("moore_hodgson_tardy_jobs", args, [](const Value& pv, const Value& dv) -> Value {
        const std::vector<Value> p = kit::items_of(pv);
        check_job_list(p, "processing times");
        const std::vector<Value> d = kit::items_of(dv);
        if (d.size() != p.size()) kit::fail_value("give one due date per job");
        const std::vector<Num> P = exact_nums(p);
        const std::vector<Num> D = exact_nums(d);
        const std::vector<int64_t> order = order_by_key(D);
        // S holds the jobs kept so far in due-date order, and t is the sum of their times. After
        // each round every job in S meets its due date.
        std::vector<int64_t> S, late;
        Num t = Num::exact(Rational(0));
        for (int64_t j : order) {
            S.push_back(j);
            t = t + P[static_cast<size_t>(j)];
            // Finishing exactly on the due date is still on time. For p = {4, 2, 3} and d = {4, 5,
            // 6}, job 1 ends at 4, job 2 would end at 6 > 5, so job 1 as the longest is dropped
            // and t falls to 2; job 3 then ends at 5 and stays.
            if (D[static_cast<size_t>(j)] < t) {
                // The longest job so far; of equally long ones the higher number.
                size_t at = 0;
                for (size_t i = 1; i < S.size(); ++i) {
                    const Num& best = P[static_cast<size_t>(S[at])];
                    const Num& cand = P[static_cast<size_t>(S[i])];
                    if (best == cand ? S[at] < S[i] : best < cand) at = i;
                }
                // The job dropped need not be the one just added. It is read before the erase,
                // which shifts the later entries but keeps their due-date order.
                const int64_t k = S[at];
                S.erase(S.begin() + static_cast<ptrdiff_t>(at));
                late.push_back(k);
                // With exact fractions the subtraction leaves precisely the sum of the remaining
                // times, so no rounding residue can make a later job look late.
                t = t - P[static_cast<size_t>(k)];
            }
        }
        // late is in the order of removal; the result lists the tardy jobs by number.
        std::vector<int64_t> tardy = late;
        std::sort(tardy.begin(), tardy.end());
        kit::Outputs out;
        out.add("min_tardy_jobs", static_cast<double>(late.size()));
        out.add("on_time_sequence", job_numbers(S));
        out.add("tardy_jobs", job_numbers(tardy));
        return out.dict();
    });
}

PyResult johnson_two_machine(std::span<const Value> args) {
    return kit::bind<2>("johnson_two_machine", args, [](const Value& av, const Value& bv) -> Value {
        const std::vector<Value> a = kit::items_of(av);
        check_job_list(a, "machine-1 times");
        const std::vector<Value> b = kit::items_of(bv);
        if (b.size() != a.size()) kit::fail_value("give one machine-2 time >= 0 per job");
        const Num zero = Num::integer(0);
        bool negative = false;
        for (const Value& x : b)
            if (Num::of(x) < zero) negative = true;
        if (negative) kit::fail_value("give one machine-2 time >= 0 per job");
        // A NaN time would fall into neither group below: refuse it here.
        exact_nums(a);
        exact_nums(b);
        std::vector<Num> A, B;
        for (const Value& x : a) A.push_back(Num::of(x));
        for (const Value& x : b) B.push_back(Num::of(x));
        // Jobs shorter on machine 1 go to the front group, all others, ties included, to the back
        // group. The two conditions are opposites, so each job lands in exactly one. For a = {3,
        // 1, 5} and b = {2, 4, 5}, first is {1} and second is {0, 2}.
        std::vector<int64_t> first, second;
        for (size_t j = 0; j < A.size(); ++j)
            if (A[j] < B[j]) first.push_back(static_cast<int64_t>(j));
        for (size_t j = 0; j < A.size(); ++j)
            if (B[j] <= A[j]) second.push_back(static_cast<int64_t>(j));
        auto sub_keys = [](const std::vector<Num>& v, const std::vector<int64_t>& jobs) {
            std::vector<Num> k;
            for (int64_t j : jobs) k.push_back(v[static_cast<size_t>(j)]);
            return k;
        };
        std::vector<int64_t> order;
        // The sort returns positions within the group, which first and second translate back into
        // jobs. In the example the back group has machine-2 times {2, 5}, so descending order
        // gives positions 1, 0 and jobs 2, 0. The whole order is {1, 2, 0}, with a makespan of 13.
        for (int64_t i : order_by_key(sub_keys(A, first))) order.push_back(first[static_cast<size_t>(i)]);
        for (int64_t i : order_by_desc_key(sub_keys(B, second))) order.push_back(second[static_cast<size_t>(i)]);
        kit::Outputs out;
        out.add("makespan", kit::float_of(two_machine_makespan(order, a, b)));
        out.add("sequence", job_numbers(order));
        return out.dict();
    });
}

// ---------------------------------------------------------------------------
// Checks of Moore-Hodgson and Johnson
// ---------------------------------------------------------------------------

PyResult check_moore_hodgson_tardy_jobs(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), res(result);
    const std::vector<int64_t> on = job_indices(res.at("on_time_sequence"));
    const std::vector<int64_t> late = job_indices(res.at("tardy_jobs"));
    const std::vector<Value> p = kit::items_of(in.at("p"));
    // Both lists together must name each job exactly once, so a job that is missing or listed as
    // both on time and tardy gives 1.0.
    std::vector<int64_t> all = on;
    all.insert(all.end(), late.begin(), late.end());
    if (!is_permutation(all, static_cast<int64_t>(p.size()))) return Value::flt(1.0);
    const Value count = res.at("min_tardy_jobs");
    // The reported count has to match the reported list before it is compared with the second run.
    if (!rt::values_equal(count, Value::integer(static_cast<int64_t>(late.size())))) return Value::flt(1.0);
    const std::vector<Value> d = kit::items_of(in.at("d"));
    // The on-time jobs are run without gaps in the reported order, the tardy ones left out, and
    // each must end by its due date.
    for (const auto& [j, c] : completion_times(on, p))
        if (exact_num(item_at(d, j)) < Num::exact(c)) return Value::flt(1.0);
    const Value again[] = {in.at("p"), in.at("d")};
    const Value rerun = rt::unwrap(moore_hodgson_tardy_jobs(again));
    // Only the count is compared with the second run, so another set of tardy jobs of the same
    // smallest size is accepted.
    return Value::flt(rt::values_equal(kit::DictView(rerun).at("min_tardy_jobs"), count) ? 0.0 : 1.0);
}

PyResult check_johnson_two_machine(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), res(result);
    const std::vector<int64_t> seq = job_indices(res.at("sequence"));
    const std::vector<Value> a = kit::items_of(in.at("a"));
    if (!is_permutation(seq, static_cast<int64_t>(a.size()))) return Value::flt(1.0);
    const std::vector<Value> b = kit::items_of(in.at("b"));
    const Value makespan = res.at("makespan");
    // The first gap tests the reported makespan against the reported sequence.
    const Value e1 = rt::unwrap(rel_gap(makespan, Value::flt(kit::float_of(two_machine_makespan(seq, a, b)))));
    const Value again[] = {in.at("a"), in.at("b")};
    const Value rerun = rt::unwrap(johnson_two_machine(again));
    // The second gap tests it against the makespan of a fresh run. A different sequence with the
    // same makespan passes, while a slower one fails even if its own makespan is stated correctly.
    const Value e2 = rt::unwrap(rel_gap(makespan, kit::DictView(rerun).at("makespan")));
    return larger(e1, e2);
}

}  // namespace qz::opt
