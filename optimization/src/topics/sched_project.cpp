// Project scheduling: the activity-network reader, the critical path method
// (forward and backward pass in exact fractions) and three-point PERT (a
// forward pass that also counts the longest chains, so that a project with
// more than one critical path is refused), with their checks.
#include "topics/sched_project.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/kit.h"
#include "runtime/builtins.h"
#include "runtime/compare.h"
#include "runtime/normal.h"
#include "runtime/strmethods.h"
#include "topics/scheduling_jobs.h"

namespace qz::opt {

using kit::Num;
using rt::PyError;
using rt::PyResult;
using rt::Rational;
using rt::Value;
using namespace sched;

namespace {

// chr(65 + i): "A" for 0, ..., "Z" for 25, and the code points after it.
Value letter(int64_t i) { return rt::unwrap(rt::py_chr(Value::integer(65 + i))); }

// The order of the indices is kept, so {0, 2} becomes ["A", "C"]. The critical path is therefore
// passed in already running from start to end.
Value letters(const std::vector<int64_t>& acts) {
    std::vector<Value> out;
    for (int64_t i : acts) out.push_back(letter(i));
    return rt::new_list(std::move(out));
}

Value floats(const std::vector<Num>& xs) {
    std::vector<Value> out;
    for (const Num& x : xs) out.push_back(Value::flt(x.as_double()));
    return rt::new_list(std::move(out));
}

// A precedence name as the table reads it: str(x), stripped, upper case.
Value pair_name(const Value& x) {
    // Going through str first lets the number 2 and the text "2" meet in the same key, and " b "
    // ends as "B", the form the name table holds.
    const Value s = rt::unwrap(rt::py_str(x));
    const Value stripped = rt::unwrap(rt::call_str_method(s.as_str(), "strip", {}));
    return rt::unwrap(rt::call_str_method(stripped.as_str(), "upper", {}));
}

bool contains(const std::vector<int64_t>& xs, int64_t x) { return std::find(xs.begin(), xs.end(), x) != xs.end(); }

// Needs at least one element, since it starts from front(). Callers either test for an empty list
// first or rely on the reader having refused a project without activities.
Num largest(const std::vector<Num>& xs) {
    Num best = xs.front();
    for (size_t i = 1; i < xs.size(); ++i) best = kit::max2(best, xs[i]);
    return best;
}

// Needs a non-empty list as well; the backward pass handles an activity without successors before
// it calls this.
Num smallest(const std::vector<Num>& xs) {
    Num best = xs.front();
    for (size_t i = 1; i < xs.size(); ++i) best = kit::min2(best, xs[i]);
    return best;
}

}  // namespace

// ---------------------------------------------------------------------------
// Names and the network reader
// ---------------------------------------------------------------------------

PyResult activity_name_index(const Value& nv) {
    return kit::guarded([&]() -> Value {
        int64_t n;
        if (nv.is(rt::Kind::Bool))
            n = nv.as_bool() ? 1 : 0;
        else if (nv.is(rt::Kind::Int))
            n = nv.as_int();
        else if (nv.is(rt::Kind::BigInt))
            kit::fail(PyError::unsupported("an integer beyond 64 bits"));
        else
            kit::fail(PyError::type("an integer is required"));
        std::vector<std::pair<Value, Value>> items;
        for (int64_t i = 0; i < n; ++i) {
            items.emplace_back(letter(i), Value::integer(i));
            items.emplace_back(rt::new_str(std::to_string(i + 1)), Value::integer(i));
        }
        return rt::new_dict(std::move(items));
    });
}

ActivityNetwork read_activity_network(const std::vector<Value>& durations, const Value& precedences) {
    const int64_t n = static_cast<int64_t>(durations.size());
    // The upper limit keeps the names within A..Z, and with them the single character that the
    // unknown-activity message builds from 'A' + n - 1.
    if (!(1 <= n && n <= 26)) kit::fail_value("give between 1 and 26 activities");
    const Num zero = Num::integer(0);
    // The flag delays the sign error until the whole list has been read, so an error raised while
    // reading a later duration comes before the complaint about an earlier negative one.
    bool negative = false;
    for (const Value& d : durations)
        if (Num::of(d) < zero) negative = true;
    if (negative) kit::fail_value("durations must be >= 0");

    const Value index = rt::unwrap(activity_name_index(Value::integer(n)));
    ActivityNetwork net;
    net.preds.resize(static_cast<size_t>(n));
    if (rt::is_truthy(precedences)) {
        for (const Value& pair : kit::items_of(precedences)) {
            // A pair with a third element gets its own message before its names are looked up, so
            // the user hears about the extra number and not about an unknown activity.
            if (kit::len_of(pair) == 3) kit::fail_value("a precedence is a pair 'A-B' (A before B) without a number");
            const std::vector<Value> ends = kit::items_of(pair);
            if (ends.size() < 2) kit::fail(PyError::index());
            const Value a = pair_name(ends[0]);
            const Value b = pair_name(ends[1]);
            // find gives the position of the entry in the table, negative when the name is absent.
            // The activity index is the value stored there: with two entries per activity, "B"
            // sits at position 2 but stands for activity 1.
            const ptrdiff_t ia = index.as_dict().find(a);
            const ptrdiff_t ib = index.as_dict().find(b);
            if (ia < 0 || ib < 0)
                kit::fail_value("precedence " + std::string(a.as_str()) + "-" + std::string(b.as_str()) +
                                " names an activity that does not exist (activities are A.." +
                                std::string(1, static_cast<char>('A' + n - 1)) + " or 1.." + std::to_string(n) +
                                ")");
            const int64_t from = index.as_dict().items[static_cast<size_t>(ia)].second.as_int();
            const int64_t to = index.as_dict().items[static_cast<size_t>(ib)].second.as_int();
            // The pair A-B is stored on B's side, as one more predecessor of B.
            std::vector<int64_t>& set = net.preds[static_cast<size_t>(to)];
            // The same link may be given twice, for instance as A-B and as 1-2. It must be kept
            // once, because pert_project adds up chain counts over this list and a repeated link
            // would look like a second critical path.
            if (!contains(set, from)) set.push_back(from);
        }
    }

    std::vector<int64_t> placed;
    // Each round places one activity or fails, so the loop ends after at most n rounds. The search
    // restarts at index 0 every time, which gives the smallest order: for three activities with
    // the single pair C-A, A has to wait, B is placed, A still waits, C is placed, and then A
    // follows, giving B, C, A.
    while (static_cast<int64_t>(net.order.size()) < n) {
        int64_t ready = -1;
        for (int64_t i = 0; i < n && ready < 0; ++i) {
            if (contains(placed, i)) continue;
            bool all = true;
            for (int64_t u : net.preds[static_cast<size_t>(i)])
                if (!contains(placed, u)) all = false;
            if (all) ready = i;
        }
        // Activities are left but none has all its predecessors placed, so some of them wait for
        // each other. A pair such as A-A ends here too, as A would have to be placed before
        // itself.
        if (ready < 0) kit::fail_value("the precedences contain a cycle");
        net.order.push_back(ready);
        placed.push_back(ready);
    }
    return net;
}

// ---------------------------------------------------------------------------
// Critical path method
// ---------------------------------------------------------------------------

PyResult critical_path_method(std::span<const Value> args) {
    return kit::bind<2>("critical_path_method", args, [](const Value& dv, const Value& prec) -> Value {
        const std::vector<Value> durations = kit::items_of(dv);
        // Exact fractions matter for the slack test below. In binary floating point 0.1 + 0.2
        // differs from 0.3, and a critical activity could then show a tiny slack and drop out of
        // the list.
        const std::vector<Num> d = exact_nums(durations);
        const ActivityNetwork net = read_activity_network(durations, prec);
        const size_t n = d.size();
        const Num zero = Num::exact(Rational(0));

        std::vector<Num> es(n, zero);
        // Forward pass. Following net.order guarantees that the earliest starts of all
        // predecessors are final when k reads them. With durations A=3, B=2, C=4 and the pairs A-C
        // and B-C, A and B start at 0 and C at max(3, 2) = 3.
        for (int64_t k : net.order) {
            const auto& preds = net.preds[static_cast<size_t>(k)];
            std::vector<Num> ends;
            for (int64_t j : preds) ends.push_back(es[static_cast<size_t>(j)] + d[static_cast<size_t>(j)]);
            es[static_cast<size_t>(k)] = ends.empty() ? zero : largest(ends);
        }
        std::vector<Num> finish;
        for (size_t k = 0; k < n; ++k) finish.push_back(es[k] + d[k]);
        // The project ends with its latest activity, whichever that is; the last one in net.order
        // need not be it. In the example the finishes are 3, 2 and 7, so T is 7.
        const Num T = largest(finish);

        // Turns the predecessor lists around, because the backward pass asks which activities wait
        // for k.
        std::vector<std::vector<int64_t>> succ(n);
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j)
                if (contains(net.preds[j], static_cast<int64_t>(i))) succ[i].push_back(static_cast<int64_t>(j));

        std::vector<Num> lf(n, T);
        // Backward pass. The reversed order settles every successor before k reads its latest
        // finish; an activity without successors may run until T. In the example C may finish at
        // 7, so A and B must both finish by 7 - 4 = 3.
        for (auto it = net.order.rbegin(); it != net.order.rend(); ++it) {
            const size_t k = static_cast<size_t>(*it);
            std::vector<Num> starts;
            for (int64_t s : succ[k]) starts.push_back(lf[static_cast<size_t>(s)] - d[static_cast<size_t>(s)]);
            lf[k] = starts.empty() ? T : smallest(starts);
        }
        std::vector<Num> ls, slack;
        for (size_t k = 0; k < n; ++k) ls.push_back(lf[k] - d[k]);
        // In the example the latest starts are 0, 1 and 3 against earliest starts of 0, 0 and 3.
        // The slacks are 0, 1 and 0, which makes A and C critical.
        for (size_t k = 0; k < n; ++k) slack.push_back(ls[k] - es[k]);
        // Listed by index and not along a path. Parallel critical paths are accepted here, and the
        // activities of all of them appear together.
        std::vector<int64_t> critical;
        for (size_t k = 0; k < n; ++k)
            if (slack[k] == Num::integer(0)) critical.push_back(static_cast<int64_t>(k));

        kit::Outputs out;
        // Rounding to double happens only from here on, after every comparison has been made on
        // fractions.
        out.add("project_duration", T.as_double());
        out.add("critical_activities", letters(critical));
        out.add("slack", floats(slack));
        out.add("earliest_start", floats(es));
        out.add("latest_start", floats(ls));
        return out.dict();
    });
}

PyResult check_critical_path_method(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), res(result);
    const Value again[] = {in.at("durations"), in.get("precedences")};
    PyResult second = critical_path_method(again);
    // Inputs that the method refuses have no right answer, so any reported result gets the full
    // gap of 1.0. Errors of other kinds are left to unwrap.
    if (!second.ok() && second.error().kind == rt::ErrKind::Value) return Value::flt(1.0);
    const Value rerun = rt::unwrap(std::move(second));
    const kit::DictView re(rerun);
    // Holds the worst gap found so far; the three lists below can only raise it.
    Value running = rt::unwrap(rel_gap(res.at("project_duration"), re.at("project_duration")));
    for (const char* key : {"slack", "earliest_start", "latest_start"}) {
        const std::vector<Value> mine = kit::items_of(res.at(key));
        const std::vector<Value> theirs = kit::items_of(re.at(key));
        std::vector<Value> gaps;
        for (size_t i = 0; i < mine.size() && i < theirs.size(); ++i)
            gaps.push_back(rt::unwrap(rel_gap(mine[i], theirs[i])));
        for (const Value& g : gaps) running = larger(running, g);
    }
    // The critical activities are a yes-or-no matter: a different list gives 1.0 however small the
    // numeric gaps are.
    if (rt::values_equal(res.at("critical_activities"), re.at("critical_activities"))) return running;
    return Value::flt(1.0);
}

// ---------------------------------------------------------------------------
// PERT
// ---------------------------------------------------------------------------

PyResult pert_project(std::span<const Value> args) {
    return kit::bind<3>("pert_project", args, [](const Value& tv, const Value& prec, const Value& deadline) -> Value {
        const std::vector<Value> rows = kit::items_of(tv);
        // All row lengths are checked before any time is read. This fixes which error comes first
        // and makes the reads of x[0] to x[2] below valid.
        bool wrong_length = false;
        for (const Value& r : rows)
            if (kit::len_of(r) != 3) wrong_length = true;
        if (wrong_length) kit::fail_value("each activity needs three times: optimistic, most likely, pessimistic");
        const Num zero = Num::integer(0);
        std::vector<std::vector<Value>> abm;
        for (const Value& r : rows) {
            std::vector<Value> x = kit::items_of(r);
            const Num a = Num::of(x[0]), m = Num::of(x[1]), b = Num::of(x[2]);
            // Written as the negation of the wanted order, so a NaN, for which every comparison is
            // false, is refused along with times out of order.
            if (!(zero <= a && a <= m && m <= b))
                kit::fail_value("each activity needs 0 <= optimistic <= most likely <= pessimistic");
            abm.push_back(std::move(x));
        }
        std::vector<Num> t, v;
        // Weighted mean of the three times: the row 1, 2, 9 gives (1 + 8 + 9) / 6 = 3. It stays a
        // fraction because the chain count below depends on exact ties.
        for (const auto& x : abm) {
            const Num a = exact_num(x[0]);
            const Num m = exact_num(x[1]);
            const Num b = exact_num(x[2]);
            t.push_back((a + Num::integer(4) * m + b) / Num::integer(6));
        }
        // The variance is the square of a sixth of the range: for 1, 2, 9 it is (8/6)^2 = 16/9.
        for (const auto& x : abm) {
            const Num b = exact_num(x[2]);
            const Num a = exact_num(x[0]);
            const Num q = (b - a) / Num::integer(6);
            v.push_back(q * q);
        }
        // The rounded copies serve only the reader's count and sign tests; the schedule itself is
        // computed from the exact t.
        std::vector<Value> tf;
        for (const Num& x : t) tf.push_back(Value::flt(x.as_double()));
        const ActivityNetwork net = read_activity_network(tf, prec);
        const size_t n = t.size();

        // Forward pass; paths[v] counts the chains of tight links into v.
        std::vector<Num> es(n, Num::exact(Rational(0)));
        // An activity without predecessors is one chain by itself and keeps this 1; for the others
        // the count is replaced in the loop. With at most 26 activities the sums stay far below
        // the 64-bit limit.
        std::vector<int64_t> paths(n, 1);
        for (int64_t vk : net.order) {
            const auto& preds = net.preds[static_cast<size_t>(vk)];
            if (preds.empty()) continue;
            std::vector<Num> ends;
            for (int64_t u : preds) ends.push_back(es[static_cast<size_t>(u)] + t[static_cast<size_t>(u)]);
            const Num best = largest(ends);
            es[static_cast<size_t>(vk)] = best;
            // Only predecessors that finish exactly at the start of vk pass their chains on. If A
            // leads to B and C, both lead to D, and B and C take equally long, D gets 1 + 1 = 2.
            int64_t count = 0;
            for (int64_t u : preds)
                if (es[static_cast<size_t>(u)] + t[static_cast<size_t>(u)] == best) count += paths[static_cast<size_t>(u)];
            paths[static_cast<size_t>(vk)] = count;
        }
        std::vector<Num> finish;
        for (size_t i = 0; i < n; ++i) finish.push_back(es[i] + t[i]);
        const Num T = largest(finish);
        std::vector<int64_t> ends;
        for (size_t i = 0; i < n; ++i)
            if (finish[i] == T) ends.push_back(static_cast<int64_t>(i));
        // Chains that end at different activities add up as well: two unrelated activities of
        // length 5 give 1 + 1 = 2 and are refused.
        int64_t chains = 0;
        for (int64_t e : ends) chains += paths[static_cast<size_t>(e)];
        if (1 < chains)
            kit::fail_value(
                "there is more than one critical path, so the PERT variance of the project is not determined");

        // Exactly one chain is left at this point, so there is one end, and each step back finds
        // one predecessor that finishes when the current activity starts. Such a predecessor
        // exists because es was set to the largest of these very sums, so next cannot stay -1.
        std::vector<int64_t> path;
        int64_t at = ends.front();
        for (;;) {
            path.push_back(at);
            const auto& preds = net.preds[static_cast<size_t>(at)];
            if (preds.empty()) break;
            int64_t next = -1;
            for (int64_t u : preds)
                if (next < 0 && es[static_cast<size_t>(u)] + t[static_cast<size_t>(u)] == es[static_cast<size_t>(at)])
                    next = u;
            at = next;
        }
        // The walk went from the end of the project to its start.
        std::reverse(path.begin(), path.end());
        // Only the variances on the critical path are added; activities beside it do not count.
        Num V = Num::integer(0);
        for (int64_t i : path) V = V + v[static_cast<size_t>(i)];

        const double sd = std::sqrt(V.as_double());
        kit::Outputs out;
        out.add("expected_duration", T.as_double());
        out.add("variance", V.as_double());
        out.add("std_dev", sd);
        out.add("critical_path", letters(path));
        out.add("expected_times", floats(t));
        if (!deadline.is_none()) {
            require_finite_inputs({deadline});
            double probability;
            // V is zero only when every activity on the path has equal optimistic and pessimistic
            // times. Dividing by sd would then fail to give a number, so the probability becomes a
            // plain met-or-missed answer.
            if (V == Num::integer(0)) {
                // The deadline is read as the times are, by its decimal
                // value: a project of exactly 0.3 meets a deadline of 0.3.
                probability = T <= exact_num(deadline) ? 1.0 : 0.0;
            } else {
                // Standardizes the deadline in floating point. For the single row 1, 2, 9 and a
                // deadline of 5, z is (5 - 3) / (4/3) = 1.5.
                const Num z = (Num::of(deadline) - Num::flt(T.as_double())) / Num::flt(sd);
                probability = rt::normal_cdf(z.as_double());
            }
            out.add("probability", probability);
        }
        return out.dict();
    });
}

PyResult check_pert_project(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), res(result);
    const Value times = in.at("times");
    std::vector<std::vector<Num>> rows;
    std::vector<Num> te;
    for (const Value& r : kit::items_of(times)) {
        const std::vector<Value> x = kit::items_of(r);
        if (x.size() != 3) kit::fail_value("unpack");
        rows.push_back({Num::of(x[0]), Num::of(x[1]), Num::of(x[2])});
        const auto& row = rows.back();
        te.push_back((row[0] + Num::integer(4) * row[1] + row[2]) / Num::integer(6));
    }
    std::vector<int64_t> path;
    // Undoes the lettering of the results: "C" has code 67 and becomes index 2.
    for (const Value& c : kit::items_of(res.at("critical_path"))) {
        const Value code = rt::unwrap(rt::py_ord(c));
        path.push_back(code.as_int() - 65);
    }
    // The letters come from the result under check, so an index without a row raises an Index
    // error here before it can be used on the vectors.
    auto row_at = [&](int64_t i) -> size_t {
        if (i < 0 || i >= static_cast<int64_t>(rows.size())) kit::fail(PyError::index());
        return static_cast<size_t>(i);
    };
    std::vector<Num> times_on, vars_on;
    for (int64_t i : path) {
        const size_t k = row_at(i);
        times_on.push_back(te[k]);
        const Num q = (rows[k][2] - rows[k][0]) / Num::integer(6);
        vars_on.push_back(q * q);
    }
    const Num duration = Num::of(res.at("expected_duration"));
    // These two gaps tie the reported duration and variance to the reported path, without use of
    // the second run.
    const Num r1 = kit::rel_gap(duration, kit::py_sum(times_on));
    const Num r2 = kit::rel_gap(Num::of(res.at("variance")), kit::py_sum(vars_on));
    Num r = kit::max2(r1, r2);

    const Value again[] = {times, in.get("precedences"), in.get("deadline")};
    PyResult second = pert_project(again);
    if (!second.ok() && second.error().kind == rt::ErrKind::Value) return Value::flt(1.0);
    const Value rerun = rt::unwrap(std::move(second));
    const kit::DictView re(rerun);
    // A path can agree with its own sums and still not be the longest one; comparing with the
    // recomputed duration exposes that.
    r = kit::max2(r, kit::rel_gap(duration, Num::of(re.at("expected_duration"))));
    if (re.has("probability")) {
        // A missing probability counts as -1, which lies at least 1 away from any real one. The
        // difference is absolute, so it also works when the expected probability is 0.
        const Value mine = res.has("probability") ? res.at("probability") : Value::integer(-1);
        r = kit::max2(r, abs(Num::of(mine) - Num::of(re.at("probability"))));
    }
    return r.to_value();
}

}  // namespace qz::opt
