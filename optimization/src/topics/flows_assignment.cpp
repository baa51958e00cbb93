// The assignment problem in both senses: the Hungarian method with row and
// column potentials in exact arithmetic, uniqueness by forbidding each
// chosen cell in turn, and the duality check of the reported potentials.
#include <algorithm>
#include <optional>
#include <string>

#include "kit/kit.h"
#include "runtime/builtins.h"
#include "topics/flows.h"

namespace qz::opt {

using kit::charge;
using kit::items_of;
using kit::len_of;
using kit::Num;
using rt::PyResult;
using rt::Rational;
using rt::Value;

namespace {

// A least reduced cost: an exact number, or positive infinity (nullopt).
using Bound = std::optional<Rational>;

// a < b with +infinity above every exact number; one work step.
bool below(const Bound& a, const Bound& b) {
    // The order of the tests matters: infinity is below nothing, not even another infinity, so an
    // unset a is rejected before b is looked at.
    charge();
    if (!a) return false;
    if (!b) return true;
    return *a < *b;
}

// Adds the cells that an assignment chooses, one per row. cols must have an entry in range for
// every row of M.
Rational exact_sum(const ExactMatrix& M, const std::vector<int64_t>& cols) {
    Rational total = 0;
    for (size_t i = 0; i < M.size(); ++i) {
        charge();
        total += M[i][static_cast<size_t>(cols[i])];
    }
    return total;
}

}  // namespace

HungarianResult hungarian_core(const ExactMatrix& M) {
    const size_t n = M.size();
    std::vector<Rational> u(n + 1, Rational(0)), v(n + 1, Rational(0));
    std::vector<size_t> p(n + 1, 0), way(n + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        p[0] = i;
        size_t j0 = 0;
        // minv[j] is the least reduced cost found so far from a visited row to column j; used
        // marks the visited columns, whose matched rows are the visited rows.
        std::vector<Bound> minv(n + 1, std::nullopt);
        std::vector<char> used(n + 1, 0);
        while (true) {
            used[j0] = 1;
            const size_t i0 = p[j0];
            Bound delta;
            size_t j1 = 0;
            for (size_t j = 1; j <= n; ++j) {
                if (used[j]) continue;
                charge(2);
                // The reduced cost of the cell, which the invariant keeps at 0 or above.
                const Rational cur = M[i0 - 1][j - 1] - u[i0] - v[j];
                if (below(cur, minv[j])) {
                    minv[j] = cur;
                    way[j] = j0;
                }
                // Strict comparison while scanning upwards selects the lowest column among equal
                // bounds.
                if (below(minv[j], delta)) {
                    delta = minv[j];
                    j1 = j;
                }
            }
            // A free column is always left unvisited, so delta is finite.
            if (!delta) kit::fail(rt::PyError::other("no column left to reach"));
            // Raising the visited rows and lowering the visited columns by delta leaves their
            // matched cells tight and makes the cell that reaches j1 tight too. Unvisited columns
            // only see their rows rise, so their bounds fall by delta. This must happen before
            // moving to j1, since the next reduced costs use the new potentials.
            for (size_t j = 0; j <= n; ++j) {
                if (used[j]) {
                    charge(2);
                    u[p[j]] += *delta;
                    v[j] -= *delta;
                } else {
                    charge();
                    if (minv[j]) *minv[j] -= *delta;
                }
            }
            j0 = j1;
            if (p[j0] == 0) break;
        }
        // Follow way back to column 0, moving each row one column along the path, so that the new
        // row gets a place and no matched row loses one. For rows (1, 2) and (1, 3), row 1 first
        // takes column 1; adding row 2 moves it to column 2. The cost is 2 + 1 = 3, with u = (2,
        // 2) and v = (-1, 0) summing to 3 as well.
        do {
            const size_t j1 = way[j0];
            p[j0] = p[j1];
            j0 = j1;
        } while (j0 != 0);
    }
    HungarianResult out;
    out.assignment.assign(n, 0);
    for (size_t j = 1; j <= n; ++j) out.assignment[p[j] - 1] = static_cast<int64_t>(j - 1);
    out.u.assign(u.begin() + 1, u.end());
    out.v.assign(v.begin() + 1, v.end());
    return out;
}

PyResult assignment_outputs(const Value& C, const Value& maximise_flag) {
    return kit::guarded([&]() -> PyResult {
        const bool maximise = rt::is_truthy(maximise_flag);
        const int64_t n = len_of(C);
        const std::vector<Value> rows = items_of(C);
        bool square = n > 0 && n <= 12;
        if (square) {
            std::vector<int64_t> lengths;
            for (const Value& row : rows) lengths.push_back(len_of(row));
            for (int64_t len : lengths) square = square && len == n;
        }
        if (!square)
            kit::fail_value(
                "give a square matrix with at most 12 rows (add dummy rows or columns of zeros for an unbalanced "
                "problem)");

        ExactMatrix M;
        for (const Value& row : rows) {
            std::vector<Rational> r;
            for (const Value& cell : items_of(row)) {
                Rational q = kit::exact_of(cell);
                // Maximising C is minimising -C, so the solver and the uniqueness test below work
                // in one sense only; the sign is turned back at the output.
                if (maximise) {
                    charge();
                    q = -q;
                }
                r.push_back(std::move(q));
            }
            M.push_back(std::move(r));
        }

        const HungarianResult best = hungarian_core(M);
        const Rational total = exact_sum(M, best.assignment);

        // A second optimum exists exactly when forbidding some chosen cell
        // (raising it above every other total) keeps the optimum.
        bool unique = true;
        // A different optimum must leave at least one chosen cell, so forbidding them one by one
        // finds it. As big is at least 1 and no assignment beats total, any assignment through the
        // raised cell ends above total. For rows (1, 2) and (1, 2) both assignments cost 3, so the
        // probe still reaches 3 and the answer is not unique.
        for (size_t i = 0; i < M.size() && unique; ++i) {
            Rational big = 1;
            for (const auto& r : M)
                for (const Rational& x : r) {
                    charge(2);
                    big += abs(x);
                }
            ExactMatrix M2 = M;
            charge();
            M2[i][static_cast<size_t>(best.assignment[i])] += big;
            const HungarianResult probe = hungarian_core(M2);
            if (exact_sum(M2, probe.assignment) == total) unique = false;
        }

        // The potentials are negated along with the total, so when maximising they bound C from
        // above: u_i + v_j >= C_ij.
        const Rational sign = maximise ? -1 : 1;
        auto signed_float = [&](const Rational& q) {
            charge();
            return Value::flt(kit::float_of(sign * q));
        };
        std::vector<Value> cols, du, dv;
        for (int64_t c : best.assignment) cols.push_back(Value::integer(c + 1));
        for (const Rational& q : best.u) du.push_back(signed_float(q));
        for (const Rational& q : best.v) dv.push_back(signed_float(q));
        kit::Outputs out;
        out.add(maximise ? "max_value" : "min_cost", signed_float(total));
        out.add(unique ? "assignment" : "assignment_example", rt::new_list(std::move(cols)));
        out.add("assignment_unique", rt::new_str(unique ? "yes" : "no"));
        out.add("dual_u", rt::new_list(std::move(du)));
        out.add("dual_v", rt::new_list(std::move(dv)));
        return out.dict();
    });
}

PyResult solve_assignment(std::span<const Value> args) {
    return kit::bind<2>("solve_assignment", args, [](const Value& C, const Value& maximise) {
        return rt::unwrap(assignment_outputs(C, maximise));
    });
}

PyResult check_assignment(const Value& inputs, const Value& result, bool maximise) {
    const kit::DictView in(inputs), res(result);
    const Value C = in.at("C");
    const std::vector<Value> rows = items_of(C);
    const int64_t n = len_of(C);
    const Value reported = res.has("assignment") ? res.get("assignment") : res.get("assignment_example");
    std::vector<int64_t> cols;
    for (const Value& e : items_of(reported)) {
        const Value r = rt::unwrap(rt::py_round(e));
        // A boolean counts as the number it stands for: true is column 1, index 0, and false is
        // column 0, whose index -1 fails the permutation test.
        if (r.is(rt::Kind::Bool)) cols.push_back(r.as_bool() ? 0 : -1);
        else if (r.is(rt::Kind::Int)) cols.push_back(r.as_int() - 1);
        else return Value::flt(1.0);  // a big integer: no column
    }
    // Sorted, a permutation reads exactly 0, 1, ..., n - 1, so one comparison catches duplicates,
    // columns out of range and a wrong count. The cells are indexed by cols only after this.
    std::vector<int64_t> sorted = cols;
    std::sort(sorted.begin(), sorted.end());
    bool permutation = static_cast<int64_t>(sorted.size()) == n;
    for (size_t k = 0; permutation && k < sorted.size(); ++k) permutation = sorted[k] == static_cast<int64_t>(k);
    if (!permutation) return Value::flt(1.0);

    const char* key = maximise ? "max_value" : "min_cost";
    // Multiplying potentials and cells by the sign brings both problems to the minimising form, so
    // the single bound u_i + v_j <= sign * c_ij serves for both.
    const Num sign = Num::integer(maximise ? -1 : 1);
    std::vector<Num> u, v;
    for (const Value& x : items_of(res.at("dual_u"))) u.push_back(sign * Num::of(x));
    for (const Value& x : items_of(res.at("dual_v"))) v.push_back(sign * Num::of(x));
    std::vector<std::vector<Num>> c;
    for (const Value& row : rows) {
        std::vector<Num> r;
        for (const Value& x : items_of(row)) r.push_back(Num::of(x));
        c.push_back(std::move(r));
    }
    auto cell = [&](size_t i, size_t j) -> const Num& {
        if (i >= c.size() || j >= c[i].size()) kit::fail(rt::PyError::index());
        return c[i][j];
    };
    auto at = [](const std::vector<Num>& xs, size_t k) -> const Num& {
        if (k >= xs.size()) kit::fail(rt::PyError::index());
        return xs[k];
    };

    // The optimum may be near 0 while the cells and potentials it is summed
    // from are large, and their rounding stays in the sum: each gap is
    // measured against the largest of its terms.
    auto largest_of = [](std::initializer_list<const std::vector<Num>*> groups) {
        Num m = Num::flt(0.0);
        for (const std::vector<Num>* xs : groups)
            for (const Num& x : *xs) m = kit::max2(m, abs(x));
        return m;
    };
    const Num optimum = Num::of(res.at(key));
    std::vector<Num> chosen;
    for (size_t i = 0; i < rows.size(); ++i) chosen.push_back(cell(i, static_cast<size_t>(cols[i])));
    Num r = kit::term_gap(optimum, kit::py_sum(chosen), {largest_of({&chosen})});

    // Violations of the bounds are measured against the largest cell, but at least 1: an excess of
    // 0.5 with a largest cell of 100 counts as 0.005.
    Num largest = Num::flt(1.0);
    for (const auto& row : c)
        for (const Num& x : row) largest = kit::max2(largest, abs(x));
    const Num zero = Num::flt(0.0);
    for (size_t i = 0; i < c.size(); ++i)
        for (size_t j = 0; j < c[i].size(); ++j)
            r = kit::max2(r, kit::max2(zero, at(u, i) + at(v, j) - sign * c[i][j]) / largest);
    // Potentials that keep the bounds add up to no more than the cost of any assignment in the
    // minimising form. If their sum also equals the reported optimum, which the first gap ties to
    // the chosen cells, no assignment can be better, so optimality is shown without solving again.
    const Num potentials = sign * (kit::py_sum(u) + kit::py_sum(v));
    return kit::max2(r, kit::term_gap(optimum, potentials, {largest_of({&u, &v})})).to_value();
}

PyResult check_assignment_min_cost(const Value& inputs, const Value& result) {
    return check_assignment(inputs, result, false);
}

PyResult check_assignment_max_profit(const Value& inputs, const Value& result) {
    return check_assignment(inputs, result, true);
}

}  // namespace qz::opt
