/*
 * Minimises or classifies quadratic functions: in one variable, in two variables, in up to ten
 * variables with or without linear equality constraints, and along one gradient step. The bodies
 * refuse unsuitable input first, then work on exact numbers and round to double only when the
 * outputs are written. The matrix problems share one path: read_spd_matrix proves the Hessian
 * positive definite, the optimum or step is computed from it, and quadratic_value evaluates the
 * objective there. Each body is paired with a check that reads the inputs and outputs again,
 * recomputes the optimality conditions mostly in floating point, and returns the largest residual,
 * so 0 means perfect agreement.
 */
#include "topics/calculus_quadratic.h"

#include <string>
#include <utility>

#include "kit/kit.h"
#include "topics/calculus_common.h"
#include "text/count.h"
#include "topics/linear_system.h"

namespace qz::opt {

using kit::fsum;
using kit::max_of;
using calc::py_float;
using kit::Flt;
using kit::Num;
using rt::Value;

namespace {

const Num kZero = Num::integer(0);

Num exact(const Value& v) { return Num::exact(kit::exact_of(v)); }

NumVector exact_vector(const Value& v) {
    NumVector out;
    for (const Value& x : kit::items_of(v)) out.push_back(exact(x));
    return out;
}

size_t length(const Value& v) { return static_cast<size_t>(kit::len_of(v)); }

// The kind is tested before as_str is called, so a value that is not a string simply compares as
// false.
bool is_text(const Value& v, std::string_view s) { return v.is(rt::Kind::Str) && v.as_str() == s; }

// The Hessian of a check: the input read again into out; false when the
// reading is refused with a Value error (other errors pass on).
bool read_again(const Value& Q, NumMatrix& out) {
    // The assignment happens only when the reading succeeds, so out keeps its earlier contents
    // after a refusal. The checks then return a residual of 1.0 instead of passing the Value error
    // on.
    return !kit::refused([&] { out = read_spd_matrix(Q, "Q"); });
}

// Float copy of an exact matrix.
std::vector<std::vector<Flt>> float_matrix(const NumMatrix& M) {
    std::vector<std::vector<Flt>> out;
    for (const auto& row : M) {
        std::vector<Flt> r;
        for (const Num& v : row) r.push_back(py_float(v));
        out.push_back(std::move(r));
    }
    return out;
}

// 0.5 * fsum((x_i * Q_ij) * x_j) + fsum(c_i * x_i over the pairs of c and x).
Flt float_quadratic(const std::vector<std::vector<Flt>>& Q, std::span<const Flt> c, std::span<const Flt> x) {
    // Both (i, j) and (j, i) are summed, so an off-diagonal entry counts twice before the halving.
    // For Q = [[2, 1], [1, 2]] and x = (1, 1) the terms are 2, 1, 1, 2 and the quadratic part is 6
    // / 2 = 3.
    std::vector<Flt> terms;
    for (size_t i = 0; i < x.size(); ++i)
        for (size_t j = 0; j < x.size(); ++j) terms.push_back((x[i] * Q[i][j]) * x[j]);
    std::vector<Flt> lin;
    for (size_t i = 0; i < c.size() && i < x.size(); ++i) lin.push_back(c[i] * x[i]);
    return Flt(0.5) * fsum(terms) + fsum(lin);
}

// The size of the terms float_quadratic sums: 0.5 * sum |x_i * Q_ij * x_j|
// + sum |c_i * x_i|. Its value can be near 0 while these terms are large,
// and their rounding stays in it.
Flt quadratic_size(const std::vector<std::vector<Flt>>& Q, std::span<const Flt> c, std::span<const Flt> x) {
    // For Q = [[2]], c = (-1), x = (1) the value is 1 - 1 = 0, while this size is 1 + 1 = 2.
    // Dividing a gap by the value alone would turn harmless rounding into a huge relative error.
    std::vector<Flt> terms;
    for (size_t i = 0; i < x.size(); ++i)
        for (size_t j = 0; j < x.size(); ++j) terms.push_back(kit::fabs((x[i] * Q[i][j]) * x[j]));
    std::vector<Flt> lin;
    for (size_t i = 0; i < c.size() && i < x.size(); ++i) lin.push_back(kit::fabs(c[i] * x[i]));
    return Flt(0.5) * fsum(terms) + fsum(lin);
}

}  // namespace

// ---------------------------------------------------------------------------
// Quadratic-model toolkit

NumMatrix read_spd_matrix(const Value& Q, std::string_view label) {
    const std::string name(label);
    const std::vector<Value> rows = kit::items_of(Q);
    const size_t n = rows.size();
    // An empty matrix is refused here as well. The shape has to be settled first because the
    // symmetry test and the elimination index rows and columns up to n without further checks.
    bool square = n != 0 && n <= 10;
    for (const Value& row : rows)
        if (length(row) != n) square = false;
    if (!square) kit::fail_value(name + " must be a square matrix (at most 10 x 10)");

    NumMatrix Qx;
    for (const Value& row : rows) Qx.push_back(exact_vector(row));

    // The comparison is exact, with no tolerance: entries that differ in their last digit are
    // refused. The pivot test below relies on this symmetry to decide definiteness.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            if (!(Qx[i][j] == Qx[j][i])) kit::fail_value(name + " must be symmetric");

    // Elimination runs on a copy, because callers need the original entries back. For a symmetric
    // matrix eliminated without row exchanges, all pivots are positive exactly when the matrix is
    // positive definite. [[2, 1], [1, 2]] gives the pivots 2 and 2 - 0.5 * 1 = 1.5 and passes;
    // [[1, 2], [2, 1]] gives 1 and 1 - 2 * 2 = -3 and is refused.
    NumMatrix M = Qx;
    for (size_t k = 0; k < n; ++k) {
        // Testing the pivot before its row is used also guarantees that the division by M[k][k]
        // below has a nonzero divisor.
        if (M[k][k] <= kZero)
            kit::fail_value(name + " must be positive definite (otherwise there is no unique minimum)");
        for (size_t i = k + 1; i < n; ++i) {
            // The factor is saved before the inner loop, whose first pass (j = k) overwrites
            // M[i][k] with zero.
            const Num f = M[i][k] / M[k][k];
            for (size_t j = k; j < n; ++j) M[i][j] = M[i][j] - f * M[k][j];
        }
    }
    return Qx;
}

// Exact counterpart of float_quadratic: half of x.Q.x plus c.x. The length of x sets the size, so
// extra rows of Q or entries of c are ignored, and a c that is too short contributes only the
// entries it has.
Num quadratic_value(const NumMatrix& Q, const NumVector& c, const NumVector& x) {
    const size_t n = x.size();
    NumVector terms;
    terms.reserve(n * n);
    for (size_t i = 0; i < n; ++i) {
        // A Q smaller than x ends in an index error here instead of a read past the end of a row.
        if (Q.size() <= i || Q[i].size() < n) kit::fail(rt::PyError::index());
        for (size_t j = 0; j < n; ++j) terms.push_back((x[i] * Q[i][j]) * x[j]);
    }
    Num q = kit::py_sum(terms);
    q = q / Num::integer(2);
    NumVector lin;
    for (size_t i = 0; i < c.size() && i < n; ++i) lin.push_back(c[i] * x[i]);
    return q + kit::py_sum(lin);
}

// The largest entry of |Q x + c + e|, divided by the largest coefficient size times the largest
// |x_i|. The vector e carries the constraint part of the gradient and is left empty when there are
// no constraints. For Q = [[2]], c = (-4), the true minimiser x = 2 gives 0, while x = 2.5 gives a
// gradient of 1 and a residual of 1 / (4 * 2.5) = 0.1.
Flt stationarity_residual(const Value& Q, const Value& c, std::span<const Flt> x, std::span<const Flt> e) {
    const size_t n = x.size();
    const std::vector<Value> rows = kit::items_of(Q);
    const std::vector<Flt> cf = calc::floats_of(c);
    std::vector<std::vector<Flt>> Qf;
    for (const Value& row : rows) Qf.push_back(calc::floats_of(row));
    // Inputs and outputs reach this point as plain lists of whatever length, so sizes are compared
    // before indexing. Longer Q or c is accepted: the gradient uses the first n entries, the scale
    // uses them all.
    if (Qf.size() < n || cf.size() < n || (!e.empty() && e.size() < n)) kit::fail(rt::PyError::index());

    std::vector<Flt> g;
    for (size_t i = 0; i < n; ++i) {
        if (Qf[i].size() < n) kit::fail(rt::PyError::index());
        std::vector<Flt> prods;
        for (size_t j = 0; j < n; ++j) prods.push_back(Qf[i][j] * x[j]);
        g.push_back(fsum(prods) + cf[i] + (e.empty() ? Flt(0.0) : e[i]));
    }
    // Starting both scales at 1.0 keeps the divisor at least 1, so all-zero coefficients or x = 0
    // cannot cause a division by zero. Below that size the residual is absolute rather than
    // relative.
    std::vector<Flt> sq{Flt(1.0)};
    for (const auto& row : Qf)
        for (Flt v : row) sq.push_back(kit::fabs(v));
    for (Flt v : cf) sq.push_back(kit::fabs(v));
    std::vector<Flt> sx{Flt(1.0)};
    for (Flt v : x) sx.push_back(kit::fabs(v));
    std::vector<Flt> ag;
    for (Flt v : g) ag.push_back(kit::fabs(v));
    return max_of(ag) / (max_of(sq) * max_of(sx));
}

// Stacks -c above b as the right-hand side, so K must list its n stationarity rows first and its m
// constraint rows after them. The solution comes back in the same order: x, then the multipliers.
NumVector solve_kkt_system(const NumMatrix& K, const NumVector& c, const NumVector& b) {
    NumVector r;
    for (const Num& v : c) r.push_back(-v);
    for (const Num& v : b) r.push_back(v);
    return solve_linear_system(K, r);
}

// ---------------------------------------------------------------------------
// Optimum of a quadratic function

rt::PyResult quadratic_optimum(std::span<const Value> args) {
    return kit::bind<4>("quadratic_optimum", args, [](const Value& a, const Value& b, const Value& c,
                                                      const Value& goal) -> Value {
        require_finite_inputs({a, b, c});
        const Num an = Num::of(a);
        if (an == kZero) kit::fail_value("a must not be 0: a linear function has no interior optimum");
        // Only a goal that contradicts the sign of a is refused. Any other goal value passes, and
        // the reported type then follows from the sign of a alone.
        if (is_text(goal, "minimum") && an < kZero)
            kit::fail_value("with a < 0 the parabola opens downward: it has a maximum, no minimum");
        if (is_text(goal, "maximum") && kZero < an)
            kit::fail_value("with a > 0 the parabola opens upward: it has a minimum, no maximum");
        const Num A = exact(a), B = exact(b), C = exact(c);
        // The zero of the derivative 2ax + b, and the value there after completing the square.
        // With a = 2, b = -8, c = 3: X = 8 / 4 = 2 and F = 3 - 64 / 8 = -5. F comes from the
        // coefficients, not from a rounded X.
        const Num X = (-B) / (Num::integer(2) * A);
        const Num F = C - (B * B) / (Num::integer(4) * A);
        const char* kind = kZero < an ? "minimum" : "maximum";
        kit::Outputs o;
        o.add("x_opt", py_float(X));
        o.add("f_opt", py_float(F));
        o.add("type", rt::new_str(kind));
        return o.dict();
    });
}

rt::PyResult check_quadratic_optimum(const Value& inputs, const Value& result) {
    return calc::certified(result, [&]() -> Flt {
        const kit::DictView in(inputs), res(result);
        const Flt a = Flt::of(in["a"]), b = Flt::of(in["b"]), c = Flt::of(in["c"]);
        const Flt x = Flt::of(res["x_opt"]), f = Flt::of(res["f_opt"]);
        const Flt ax2 = (Flt(2.0) * a) * x;
        const Flt g = ax2 + b;
        // The derivative is measured against the two terms that should cancel in it. With a = 2, b
        // = -8 and a wrong x = 2.5 it is 10 - 8 = 2, giving 2 / 10 = 0.2. The 1.0 keeps the
        // divisor nonzero when b and x are both 0.
        const Flt r1 = kit::fabs(g) / max_of(std::vector<Flt>{1.0, kit::fabs(b), kit::fabs(ax2)});
        const Flt ax = a * (x * x), bx = b * x;
        const Flt q = ax + bx + c;
        // The three terms go along with the two values because they can nearly cancel in q, and
        // their rounding must be judged against their own size.
        const Flt r2 = kit::term_gap(f, q, {ax, bx, c});
        return kit::fmax2(r1, r2);
    });
}

// ---------------------------------------------------------------------------
// Unconstrained quadratic minimisation

rt::PyResult unconstrained_quadratic_min(std::span<const Value> args) {
    return kit::bind<2>("unconstrained_quadratic_min", args, [](const Value& Q, const Value& c) -> Value {
        const NumMatrix Qx = read_spd_matrix(Q, "Q");
        const size_t n = Qx.size();
        if (length(c) != n) kit::fail_value("c must have " + text::entries(n));
        const NumVector ce = exact_vector(c);
        // The gradient Q x + c vanishes where Q x = -c. Since Q has been shown positive definite,
        // that system has exactly one solution and it is the global minimum. For Q = [[2, 0], [0,
        // 4]] and c = (-2, -4) it is x = (1, 1) with value 6 / 2 - 6 = -3.
        NumVector r;
        for (const Num& v : ce) r.push_back(-v);
        const NumVector x = solve_linear_system(Qx, r);
        // Evaluated at the exact x, before rounding, so f_min does not inherit the rounding of the
        // x_star entries.
        const Num f = quadratic_value(Qx, ce, x);
        kit::Outputs o;
        o.add("f_min", py_float(f));
        o.add("x_star", calc::float_list(x));
        return o.dict();
    });
}

rt::PyResult check_unconstrained_quadratic_min(const Value& inputs, const Value& result) {
    return calc::certified(result, [&]() -> Flt {
        const kit::DictView in(inputs), res(result);
        NumMatrix M;
        if (!read_again(in["Q"], M)) return 1.0;
        const std::vector<Flt> x = calc::floats_of(res["x_star"]);
        // float_quadratic indexes Q by the length of x without checking it, so a result of the
        // wrong length has to be turned away first.
        if (x.size() != M.size()) return 1.0;
        const auto Mf = float_matrix(M);
        const std::vector<Flt> cf = calc::floats_of(in["c"]);
        const Flt f_check = float_quadratic(Mf, cf, x);
        const Flt stat = stationarity_residual(in["Q"], in["c"], x, {});
        const Flt gap = kit::term_gap(Flt::of(res["f_min"]), f_check, {quadratic_size(Mf, cf, x)});
        return kit::fmax2(stat, gap);
    });
}

// ---------------------------------------------------------------------------
// Equality-constrained quadratic program

rt::PyResult equality_constrained_qp(std::span<const Value> args) {
    return kit::bind<4>("equality_constrained_qp", args, [](const Value& Q, const Value& c, const Value& A,
                                                            const Value& b) -> Value {
        const NumMatrix Qx = read_spd_matrix(Q, "Q");
        const size_t n = Qx.size();
        if (length(c) != n) kit::fail_value("c must have " + text::entries(n));
        const std::vector<Value> rows = kit::items_of(A);
        // Once the flag is false the later tests are skipped, and all shape faults share one
        // message. Rows of length n are essential: the transpose below reads Ae[k][i] for each i
        // below n.
        bool shape_ok = !rows.empty();
        for (const Value& row : rows)
            if (shape_ok && length(row) != n) shape_ok = false;
        if (shape_ok && rows.size() != length(b)) shape_ok = false;
        // More than n rows in n unknowns cannot be linearly independent. Exactly n is allowed;
        // independent rows then fix x by themselves.
        if (shape_ok && rows.size() >= n + 1) shape_ok = false;
        if (!shape_ok)
            kit::fail_value("A must have " + text::counted(n, "column", "columns") + " and one row per entry of b (at most " +
                            text::counted(n, "row", "rows") + ")");

        NumMatrix Ae;
        for (const Value& row : rows) Ae.push_back(exact_vector(row));
        const NumVector be = exact_vector(b);
        const NumVector ce = exact_vector(c);
        const size_t m = Ae.size();

        // Builds the square system of size n + m with rows [Q, A^T] followed by [A, 0]. For Q =
        // [[2, 0], [0, 2]], A = [[1, 1]], b = (2), c = 0 the rows are (2, 0, 1), (0, 2, 1), (1, 1,
        // 0) with right-hand side (0, 0, 2), and the solution is x = (1, 1) with multiplier -2.
        NumMatrix K;
        for (size_t i = 0; i < n; ++i) {
            NumVector row = Qx[i];
            for (size_t k = 0; k < m; ++k) row.push_back(Ae[k][i]);
            K.push_back(std::move(row));
        }
        for (size_t k = 0; k < m; ++k) {
            NumVector row = Ae[k];
            for (size_t j = 0; j < m; ++j) row.push_back(Num::exact(0));
            K.push_back(std::move(row));
        }
        // With Q already proven positive definite, this matrix is singular exactly when the rows
        // of A are dependent, so a Value error from the solver can be reported in those terms.
        const NumVector z = calc::reword_value_error("the constraint rows must be linearly independent",
                                                     [&] { return solve_kkt_system(K, ce, be); });
        // The multipliers follow the sign convention Q x + c + A^T lambda = 0. The check relies on
        // the same convention, so a change of sign must be made in both.
        const NumVector x(z.begin(), z.begin() + static_cast<ptrdiff_t>(n));
        const NumVector lambda(z.begin() + static_cast<ptrdiff_t>(n), z.end());
        const Num f = quadratic_value(Qx, ce, x);
        kit::Outputs o;
        o.add("f_min", py_float(f));
        o.add("x_star", calc::float_list(x));
        o.add("multipliers", calc::float_list(lambda));
        return o.dict();
    });
}

rt::PyResult check_equality_constrained_qp(const Value& inputs, const Value& result) {
    return calc::certified(result, [&]() -> Flt {
        const kit::DictView in(inputs), res(result);
        NumMatrix Qc;
        if (!read_again(in["Q"], Qc)) return 1.0;
        const std::vector<Flt> x = calc::floats_of(res["x_star"]);
        const std::vector<Flt> lambda = calc::floats_of(res["multipliers"]);
        std::vector<std::vector<Flt>> A;
        for (const Value& row : kit::items_of(in["A"])) A.push_back(calc::floats_of(row));
        // Must precede the loops below, which index lambda by the rows of A and Qc by the length
        // of x.
        if (x.size() != Qc.size() || lambda.size() != A.size()) return 1.0;
        const std::vector<Flt> b = calc::floats_of(in["b"]);
        const size_t n = x.size(), m = A.size();
        // The rows of A and b are read from the inputs without the body's shape checks, so a short
        // one raises an index error here rather than being read past its end.
        auto at = [](const std::vector<Flt>& row, size_t k) {
            if (k >= row.size()) kit::fail(rt::PyError::index());
            return row[k];
        };

        std::vector<Flt> t;  // A^T lambda
        for (size_t i = 0; i < n; ++i) {
            std::vector<Flt> terms;
            for (size_t j = 0; j < m; ++j) terms.push_back(at(A[j], i) * lambda[j]);
            t.push_back(fsum(terms));
        }
        std::vector<Flt> e;  // violations of A x = b
        for (size_t j = 0; j < m; ++j) {
            std::vector<Flt> terms;
            for (size_t k = 0; k < n; ++k) terms.push_back(at(A[j], k) * x[k]);
            e.push_back(kit::fabs(fsum(terms) - at(b, j)));
        }
        // The worst violation is taken relative to the largest entry of A and b, or to 1 if that
        // is larger. For A = (1, 1), b = 2 and x = (1, 1.1) it is 0.1 / 2 = 0.05.
        std::vector<Flt> scale{1.0};
        for (Flt v : b) scale.push_back(kit::fabs(v));
        for (const auto& row : A)
            for (Flt v : row) scale.push_back(kit::fabs(v));
        const Flt feas = max_of(e) / max_of(scale);

        const auto Qf = float_matrix(Qc);
        const std::vector<Flt> cf = calc::floats_of(in["c"]);
        const Flt f_check = float_quadratic(Qf, cf, x);
        // Passing A^T lambda as the extra term tests the constrained condition; Q x + c alone is
        // generally not zero at a constrained minimum.
        const Flt stat = stationarity_residual(in["Q"], in["c"], x, t);
        const Flt gap = kit::term_gap(Flt::of(res["f_min"]), f_check, {quadratic_size(Qf, cf, x)});
        return max_of(std::vector<Flt>{stat, feas, gap});
    });
}

// ---------------------------------------------------------------------------
// Steepest descent step

rt::PyResult steepest_descent_step(std::span<const Value> args) {
    return kit::bind<3>("steepest_descent_step", args, [](const Value& Q, const Value& c, const Value& x0) -> Value {
        const NumMatrix Qx = read_spd_matrix(Q, "Q");
        const size_t n = Qx.size();
        if (length(c) != n || length(x0) != n)
            kit::fail_value("c and x0 must have " + text::entries(n));
        const NumVector ce = exact_vector(c);
        const NumVector xe = exact_vector(x0);

        // The gradient Q x0 + c, kept exact so that the zero test below is a true equality and not
        // a matter of tolerance.
        NumVector g;
        for (size_t i = 0; i < n; ++i) {
            NumVector prods;
            for (size_t j = 0; j < n; ++j) prods.push_back(Qx[i][j] * xe[j]);
            g.push_back(kit::py_sum(prods) + ce[i]);
        }
        NumVector squares;
        for (const Num& v : g) squares.push_back(v * v);
        const Num gg = kit::py_sum(squares);
        // At the minimiser both dot products are zero and the step length would be 0 / 0, so this
        // must come before the division.
        if (gg == kZero) kit::fail_value("x0 is already the minimiser (the gradient is zero)");
        NumVector prods;
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j) prods.push_back((g[i] * Qx[i][j]) * g[j]);
        const Num gQg = kit::py_sum(prods);
        // The step that minimises the function along -g. The divisor is positive because Q is
        // positive definite and g is not zero. For Q = [[2, 0], [0, 4]], c = 0, x0 = (1, 1): g =
        // (2, 4), g.g = 20, g.Q.g = 8 + 64 = 72, so alpha = 5/18, x1 = (4/9, -1/9), and the value
        // falls from 3 to 2/9.
        const Num alpha = gg / gQg;
        NumVector x1;
        for (size_t i = 0; i < n; ++i) x1.push_back(xe[i] - alpha * g[i]);
        const Num f1 = quadratic_value(Qx, ce, x1);
        kit::Outputs o;
        o.add("alpha", py_float(alpha));
        o.add("x1", calc::float_list(x1));
        o.add("f1", py_float(f1));
        o.add("gradient", calc::float_list(g));
        return o.dict();
    });
}

// Combines five residuals: the new gradient is perpendicular to the old one, x1 equals x0 - alpha
// g, f1 matches the function at x1, the reported gradient matches a recomputed one, and alpha
// satisfies its defining equation. The first four use floating point, the last exact numbers.
rt::PyResult check_steepest_descent_step(const Value& inputs, const Value& result) {
    return calc::certified(result, [&]() -> Flt {
        const kit::DictView in(inputs), res(result);
        NumMatrix Q;
        if (!read_again(in["Q"], Q)) return 1.0;
        const size_t n = Q.size();
        const auto Qf = float_matrix(Q);
        const std::vector<Flt> cf = calc::floats_of(in["c"]);
        const std::vector<Flt> x0f = calc::floats_of(in["x0"]);
        const std::vector<Flt> x1 = calc::floats_of(res["x1"]);
        if (cf.size() < n || x0f.size() < n || x1.size() < n) kit::fail(rt::PyError::index());

        // The gradients at x0 and x1, and the size of the terms each entry
        // is summed from: a gradient entry can cancel to near 0 while its
        // terms are large, and their rounding stays in it.
        std::vector<Flt> g, h, gs, hs;
        for (size_t i = 0; i < n; ++i) {
            std::vector<Flt> p0, p1, s0, s1;
            for (size_t j = 0; j < n; ++j) p0.push_back(Qf[i][j] * x0f[j]);
            g.push_back(fsum(p0) + cf[i]);
            for (size_t j = 0; j < n; ++j) p1.push_back(Qf[i][j] * x1[j]);
            h.push_back(fsum(p1) + cf[i]);
            for (Flt t : p0) s0.push_back(kit::fabs(t));
            for (Flt t : p1) s1.push_back(kit::fabs(t));
            gs.push_back(fsum(s0) + kit::fabs(cf[i]));
            hs.push_back(fsum(s1) + kit::fabs(cf[i]));
        }
        std::vector<Flt> sq, gh, ghs;
        for (size_t i = 0; i < n; ++i) sq.push_back(g[i] * g[i]);
        for (size_t i = 0; i < n; ++i) gh.push_back(g[i] * h[i]);
        for (size_t i = 0; i < n; ++i) ghs.push_back(kit::fabs(g[i]) * hs[i]);
        // An exact line search stops where the slope along g is zero, so g.h should vanish. With g
        // = (2, 4) and h = (8/9, -4/9) the products are 16/9 and -16/9. The divisor includes the
        // size of h's terms, since h itself may be almost pure rounding near the minimum.
        const Flt r1 = kit::fabs(fsum(gh)) / kit::fmax2(fsum(sq), fsum(ghs));

        const Flt alpha = Flt::of(res["alpha"]);
        std::vector<Flt> point;
        for (size_t i = 0; i < n; ++i) {
            const Flt step = alpha * g[i];
            // Rounding in g[i] reaches the new point multiplied by alpha, so the allowance uses
            // alpha * gs[i] and not merely the step, which may be tiny after cancellation.
            point.push_back(kit::term_gap(x1[i], x0f[i] - step, {x0f[i], alpha * gs[i]}));
        }
        const Flt r2 = max_of(point);

        // x1 may hold more than n entries, and float_quadratic takes its size from x, so the view
        // is cut to n to keep the indexing inside Q.
        const std::span<const Flt> x1n = std::span(x1).first(n);
        const Flt r3 = kit::term_gap(Flt::of(res["f1"]), float_quadratic(Qf, cf, x1n), {quadratic_size(Qf, cf, x1n)});

        const std::vector<Flt> grad = calc::floats_of(res["gradient"]);
        std::vector<Flt> gaps;
        for (size_t i = 0; i < grad.size() && i < g.size(); ++i) gaps.push_back(kit::term_gap(grad[i], g[i], {gs[i]}));
        const Flt r4 = max_of(gaps);

        // The step length exactly: g.g = alpha g.Q.g, with the gradient at x0
        // recomputed exactly from the inputs, so its cancellation does not
        // blur the step.
        const NumVector c = exact_vector(in["c"]), x0 = exact_vector(in["x0"]);
        NumVector ge;
        for (size_t i = 0; i < n; ++i) {
            NumVector prods;
            for (size_t j = 0; j < n; ++j) prods.push_back(Q[i][j] * x0[j]);
            ge.push_back(kit::py_sum(prods) + c[i]);
        }
        NumVector esq, curv;
        for (size_t i = 0; i < n; ++i) esq.push_back(ge[i] * ge[i]);
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j) curv.push_back((ge[i] * Q[i][j]) * ge[j]);
        const Num gg = kit::py_sum(esq);
        // The relative error of the reported alpha. With g.g = 20 and g.Q.g = 72, a reported 0.3
        // would give |20 - 21.6| / 20 = 0.08. The body refuses a zero gradient, so gg is positive
        // for inputs it accepts.
        const Flt r5 = (abs(gg - exact(res["alpha"]) * kit::py_sum(curv)) / gg).as_double();
        return max_of(std::vector<Flt>{r1, r2, r3, r4, r5});
    });
}

// ---------------------------------------------------------------------------
// Critical point of a two-variable quadratic

rt::PyResult critical_point_two_variables(std::span<const Value> args) {
    return kit::bind<6>("critical_point_two_variables", args,
                        [](const Value& a_, const Value& b_, const Value& c_, const Value& d_, const Value& e_,
                           const Value& f_) -> Value {
        require_finite_inputs({a_, b_, c_, d_, e_, f_});
        const Num a = exact(a_), b = exact(b_), c = exact(c_), d = exact(d_), e = exact(e_), f0 = exact(f_);
        // The determinant of the Hessian [[2a, b], [b, 2c]]. Refusing zero here means the linear
        // system below has exactly one solution.
        const Num D = (Num::integer(4) * a) * c - b * b;
        if (D == kZero)
            kit::fail_value("4ac - b^2 = 0: no isolated critical point (the second-derivative test is inconclusive)");
        const Num two = Num::integer(2);
        // Sets both partial derivatives to zero: 2a x + b y = -d and b x + 2c y = -e. With a = b =
        // c = 1, d = -3, e = 0: D = 3, x = 2, y = -1, and f = -3 when f0 is 0.
        const NumVector xy = solve_linear_system(NumMatrix{{two * a, b}, {b, two * c}}, NumVector{-d, -e});
        const Num& x = xy[0];
        const Num& y = xy[1];
        // A negative determinant means curvatures of opposite sign. When D is positive, 4ac
        // exceeds b^2, so a and c are nonzero with the same sign and the sign of a alone separates
        // minimum from maximum.
        const char* type = D < kZero ? "saddle point" : kZero < a ? "local minimum" : "local maximum";
        const Num f = a * x * x + b * x * y + c * y * y + d * x + e * y + f0;
        kit::Outputs o;
        o.add("f_value", py_float(f));
        o.add("x", py_float(x));
        o.add("y", py_float(y));
        o.add("type", rt::new_str(type));
        return o.dict();
    });
}

rt::PyResult check_critical_point_two_variables(const Value& inputs, const Value& result) {
    return calc::certified(result, [&]() -> Flt {
        const kit::DictView in(inputs), res(result);
        const Flt a = Flt::of(in["a"]), b = Flt::of(in["b"]), c = Flt::of(in["c"]);
        // These three coefficients may be absent from the inputs, in which case they count as 0.
        auto optional = [&](const char* k) { return in.has(k) ? Flt::of(in[k]) : Flt(0.0); };
        const Flt d = optional("d"), e = optional("e"), f0 = optional("f0");
        const Flt x = Flt::of(res["x"]), y = Flt::of(res["y"]);
        // Coefficient size times point size, each at least 1, bounds the scale of the gradient
        // terms. The constant f0 is left out because it does not enter the gradient.
        const Flt scale = max_of(std::vector<Flt>{1.0, kit::fabs(a), kit::fabs(b), kit::fabs(c), kit::fabs(d),
                                                  kit::fabs(e)}) *
                          max_of(std::vector<Flt>{1.0, kit::fabs(x), kit::fabs(y)});
        const Flt D = (Flt(4.0) * a) * c - b * b;
        const char* expected = D < Flt(0.0) ? "saddle point" : Flt(0.0) < a ? "local minimum" : "local maximum";
        const Flt ax = a * x * x, bxy = b * x * y, cy = c * y * y, dx = d * x, ey = e * y;
        const Flt f = ax + bxy + cy + dx + ey + f0;
        const Flt r1 = kit::fabs((Flt(2.0) * a) * x + b * y + d) / scale;
        const Flt r2 = kit::fabs(b * x + (Flt(2.0) * c) * y + e) / scale;
        const Flt r3 = kit::term_gap(Flt::of(res["f_value"]), f, {ax, bxy, cy, dx, ey, f0});
        // A wrong type counts as a full residual of 1.0, which the maximum below keeps however
        // small the numeric residuals are.
        const Flt r4 = is_text(res["type"], expected) ? 0.0 : 1.0;
        return max_of(std::vector<Flt>{r1, r2, r3, r4});
    });
}

}  // namespace qz::opt
