// The least makespan on identical parallel machines: the LPT schedule as
// the first incumbent, then an exact depth-first branch and bound over
// job-to-machine assignments, and the check that re-adds the reported
// assignment and runs the body again.
#include <map>
#include <string>

#include "kit/kit.h"
#include "runtime/builtins.h"
#include "topics/scheduling_jobs.h"

namespace qz::opt {

using kit::Num;
using rt::PyError;
using rt::PyResult;
using rt::Rational;
using rt::Value;
using namespace sched;

// The caller sets loads to m zeros, sizes assign to one entry per job and supplies an incumbent
// some schedule attains. On return loads are as they were on entry; assign keeps stale entries,
// which is harmless because each job is written again before a leaf below it is reached.
void search_machine_assignments(MachineSearch& s, size_t k) {
    // No schedule beats the lower bound, so equality proves the incumbent optimal. Testing it at
    // every call lets the pending loops unwind without further search.
    if (s.best_makespan == s.lb) return;
    if (k == s.order.size()) {
        Num ms = s.loads.front();
        for (size_t i = 1; i < s.loads.size(); ++i) ms = kit::max2(ms, s.loads[i]);
        if (ms < s.best_makespan) {
            s.best_makespan = ms;
            s.best_machine = s.assign;
        }
        return;
    }
    const int64_t j = s.order[k];
    const Num& pj = s.p[static_cast<size_t>(j)];
    // Machines with equal loads are interchangeable for the jobs still to place, so one of them
    // suffices: at the first job all loads are 0 and only machine 0 is explored.
    std::vector<Num> seen;
    for (int64_t i = 0; i < s.m; ++i) {
        Num& load = s.loads[static_cast<size_t>(i)];
        bool tried = false;
        for (const Num& x : seen)
            if (x == load) tried = true;
        if (tried) continue;
        // Times are not negative, so the final makespan is at least this load; a tie cannot
        // improve the incumbent either.
        if (s.best_makespan <= load + pj) continue;
        seen.push_back(load);
        load = load + pj;
        s.assign[static_cast<size_t>(j)] = i;
        search_machine_assignments(s, k + 1);
        Num& back = s.loads[static_cast<size_t>(i)];
        // The times are exact, so subtracting restores the very load the equality test above
        // relies on; rounded arithmetic could leave a residue.
        back = back - pj;
    }
}

namespace {

// Bool is tested before Int and counts as 1 or 0. A value of another kind is refused here even if
// it passed the caller's range test.
int64_t machine_count(const Value& m) {
    if (m.is(rt::Kind::Bool)) return m.as_bool() ? 1 : 0;
    if (m.is(rt::Kind::Int)) return m.as_int();
    kit::fail(PyError::type("an integer is required"));
}

}  // namespace

PyResult parallel_machine_makespan(std::span<const Value> args) {
    return kit::bind<2>("parallel_machine_makespan", args, [](const Value& pv, const Value& mv) -> Value {
        const std::vector<Value> p = kit::items_of(pv);
        check_job_list(p, "processing times");
        const Num mnum = Num::of(mv);
        // At least one machine is needed for loads.front() and the division by m below; the upper
        // limit also bounds the branching of the search.
        if (!(Num::integer(1) <= mnum && mnum <= Num::integer(6)))
            kit::fail_value("the number of machines must be between 1 and 6");
        const int64_t m = machine_count(mv);
        MachineSearch s;
        s.m = m;
        s.p = exact_nums(p);
        s.order = order_by_desc_key(s.p);
        const size_t n = p.size();

        // LPT: each job, longest first, to the least-loaded machine (the
        // lowest index among equal loads).
        std::vector<Num> loads(static_cast<size_t>(m), Num::exact(Rational(0)));
        std::vector<int64_t> assignment(n, 0);
        // For times 3, 3, 2, 2, 2 on two machines the loads go 3 and 3, then 5 and 5, then 7 and
        // 5, so the first incumbent is 7.
        for (int64_t j : s.order) {
            size_t k = 0;
            for (size_t i = 1; i < loads.size(); ++i)
                if (loads[i] < loads[k]) k = i;
            loads[k] = loads[k] + s.p[static_cast<size_t>(j)];
            assignment[static_cast<size_t>(j)] = static_cast<int64_t>(k);
        }
        s.best_makespan = loads.front();
        for (size_t i = 1; i < loads.size(); ++i) s.best_makespan = kit::max2(s.best_makespan, loads[i]);
        s.best_machine = assignment;

        Num longest = s.p.front();
        for (size_t i = 1; i < n; ++i) longest = kit::max2(longest, s.p[i]);
        Num total = Num::integer(0);
        for (const Num& x : s.p) total = total + x;
        // Some machine runs the longest job, and the busiest carries at least the average load.
        // Times 3, 3, 2, 2, 2 on two machines give max(3, 12/2) = 6, which the search reaches with
        // 3+3 against 2+2+2. The bound need not be attainable: 2, 2, 2 gives 3 while the optimum
        // is 4.
        s.lb = kit::max2(longest, total / Num::integer(static_cast<long>(m)));

        s.loads.assign(static_cast<size_t>(m), Num::exact(Rational(0)));
        s.assign.assign(n, 0);
        search_machine_assignments(s, 0);

        std::vector<Value> machine;
        for (int64_t k : s.best_machine) machine.push_back(Value::integer(k + 1));
        kit::Outputs out;
        out.add("makespan", s.best_makespan.as_double());
        out.add("machine_of_job", rt::new_list(std::move(machine)));
        out.add("lower_bound", s.lb.as_double());
        return out.dict();
    });
}

// Re-adding the loads exposes a makespan that does not match the assignment; the rerun exposes one
// that matches but is not the least.
PyResult check_parallel_machine_makespan(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), res(result);
    const Value mv = rt::unwrap(rt::py_int(in.at("m")));
    if (!mv.is(rt::Kind::Int)) kit::fail(PyError::unsupported("an integer beyond 64 bits"));
    const int64_t m = mv.as_int();
    const std::vector<int64_t> a = job_indices(res.at("machine_of_job"));
    const std::vector<Value> p = kit::items_of(in.at("p"));
    bool outside = false;
    for (int64_t k : a)
        if (!(0 <= k && k < m)) outside = true;
    // This must precede the loop below, which indexes p by positions of a.
    if (a.size() != p.size() || outside) return Value::flt(1.0);
    // The loads of the machines in use, in machine order; a machine
    // without a job keeps 0.0.
    std::map<int64_t, Num> used;
    for (size_t j = 0; j < a.size(); ++j) {
        auto [at, fresh] = used.try_emplace(a[j], Num::flt(0.0));
        at->second = at->second + Num::of(p[j]);
    }
    std::vector<Num> loads;
    for (const auto& [k, load] : used) loads.push_back(load);
    // One zero stands for all the idle machines, since only the maximum is wanted.
    if (static_cast<int64_t>(used.size()) < m) loads.push_back(Num::flt(0.0));
    // Reached only with no jobs and m not positive.
    if (loads.empty()) kit::fail_value(kit::msg::kEmptyMax);
    Num ms = loads.front();
    for (size_t i = 1; i < loads.size(); ++i) ms = kit::max2(ms, loads[i]);
    const Value makespan = res.at("makespan");
    const Value e1 = rt::unwrap(rel_gap(ms.to_value(), makespan));
    const Value again[] = {in.at("p"), mv};
    const Value rerun = rt::unwrap(parallel_machine_makespan(again));
    const Value e2 = rt::unwrap(rel_gap(kit::DictView(rerun).at("makespan"), makespan));
    return larger(e1, e2);
}

}  // namespace qz::opt
