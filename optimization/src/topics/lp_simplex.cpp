// Exact two-phase tableau simplex with Bland's anti-cycling rule.
//
// The tableau keeps the artificial columns to the end (they carry the
// multiples of the original rows, from which the duals are read) and no
// objective row: reduced costs are computed afresh from a cost vector in
// every pass. Every arithmetic operation and order comparison of the method
// is charged to the thread's work budget, also where the code skips the
// actual computation (a zero operand), so the count does not depend on how
// the numbers are held.
//
// The numbers are held fraction-free. Each row of the data is first scaled
// by the least common multiple of its denominators, which makes it integer;
// the artificial columns stay the identity. The tableau then stores integers
// N and one positive integer D, the absolute determinant of the current
// basis of that integer matrix, and the true entry at row i, column k is
//
//     N[i][k] * g[k] / (D * g[basis[i]])
//
// where g[k] is the scale of the row whose artificial column k is (1 for the
// other columns). A pivot updates every entry with the integer-preserving
// (Bareiss) step (N[i][k] * P - N[i][c] * N[r][k]) / D, whose division is
// exact because every entry is a minor of the integer matrix. No fraction is
// ever reduced by a gcd inside the loop; all signs and comparisons the
// method decides on are read off the integers, so the pivots are exactly
// those of the same method on reduced fractions.
#include <gmpxx.h>

#include <algorithm>
#include <utility>

#include "topics/lp_core.h"

namespace qz::opt::lp {

namespace {

using Int = mpz_class;
using IntRow = std::vector<Int>;

bool is_one(const Int& z) { return mpz_cmp_ui(z.get_mpz_t(), 1) == 0; }

// The least common multiple of the denominators of v.
Int common_denominator(const Vec& v) {
    Int l = 1;
    for (const Rational& q : v)
        if (!is_one(q.get_den())) mpz_lcm(l.get_mpz_t(), l.get_mpz_t(), q.get_den_mpz_t());
    return l;
}

class Tableau {
public:
    // rows: the integer rows (width columns and the right-hand side);
    // scale: g per column; basis: the basic column of each row.
    Tableau(std::vector<IntRow> rows, std::vector<Int> scale, std::vector<int> basis)
        : n_(std::move(rows)), g_(std::move(scale)), basis_(std::move(basis)), d_(1) {}

    size_t rows() const { return n_.size(); }
    size_t width() const { return g_.size(); }
    const std::vector<int>& basis() const { return basis_; }
    int sign(size_t i, size_t k) const { return sgn(n_[i][k]); }

    // The true entry at row i, column k (k == width() is the right-hand side).
    Rational value(size_t i, size_t k) const {
        Rational q;
        mpz_class& num = q.get_num();
        mpz_class& den = q.get_den();
        num = n_[i][k];
        if (k < g_.size() && !is_one(g_[k])) num *= g_[k];
        den = d_;
        const Int& gb = g_[static_cast<size_t>(basis_[i])];
        if (!is_one(gb)) den *= gb;
        q.canonicalize();
        return q;
    }

    // Makes column col the basic column of row r.
    void pivot(size_t r, size_t col) {
        const size_t cols = width() + 1;
        uint64_t steps = cols;
        for (size_t i = 0; i < n_.size(); ++i)
            if (i != r && sgn(n_[i][col]) != 0) steps += 2 * cols;
        kit::charge(steps);

        const IntRow& pr = n_[r];
        const Int p = pr[col];
        const bool same_det = p == d_;
        const bool unit_det = is_one(d_);
        // An entry whose row or pivot-row partner is zero becomes a * p / D,
        // computed as (a / (D/h)) * (p/h) with h = gcd(p, D): successive
        // determinants share most of their factors (the row scales among
        // them), so both operands are far shorter than p and D.
        mpz_gcd(h_.get_mpz_t(), p.get_mpz_t(), d_.get_mpz_t());
        mpz_divexact(ph_.get_mpz_t(), p.get_mpz_t(), h_.get_mpz_t());
        mpz_divexact(dh_.get_mpz_t(), d_.get_mpz_t(), h_.get_mpz_t());
        const bool ph_one = mpz_cmpabs_ui(ph_.get_mpz_t(), 1) == 0;
        const bool dh_one = is_one(dh_);
        auto rescale = [&](mpz_ptr a) {
            if (!dh_one) mpz_divexact(a, a, dh_.get_mpz_t());
            if (!ph_one) mpz_mul(a, a, ph_.get_mpz_t());
            else if (sgn(ph_) < 0) mpz_neg(a, a);
        };
        for (size_t i = 0; i < n_.size(); ++i) {
            if (i == r) continue;
            IntRow& ri = n_[i];
            if (sgn(ri[col]) == 0) {
                // The true row is unchanged; only its determinant scale moves.
                if (same_det) continue;
                for (size_t k = 0; k < cols; ++k)
                    if (sgn(ri[k]) != 0) rescale(ri[k].get_mpz_t());
                continue;
            }
            f_ = ri[col];
            for (size_t k = 0; k < cols; ++k) {
                mpz_ptr a = ri[k].get_mpz_t();
                const bool a_zero = mpz_sgn(a) == 0;
                const bool b_zero = sgn(pr[k]) == 0;
                if (a_zero && b_zero) continue;
                if (a_zero) {
                    mpz_mul(a, f_.get_mpz_t(), pr[k].get_mpz_t());
                    mpz_neg(a, a);
                } else if (b_zero) {
                    if (!same_det) rescale(a);
                    continue;
                } else {
                    mpz_mul(a, a, p.get_mpz_t());
                    mpz_submul(a, f_.get_mpz_t(), pr[k].get_mpz_t());
                }
                if (!unit_det) mpz_divexact(a, a, d_.get_mpz_t());
            }
        }
        d_ = p;
        if (sgn(d_) < 0) {
            // Keep D positive so that the signs of N are the true signs.
            d_ = -d_;
            for (IntRow& row : n_)
                for (Int& e : row) mpz_neg(e.get_mpz_t(), e.get_mpz_t());
        }
        basis_[r] = static_cast<int>(col);
    }

    void remove_row(size_t i) {
        n_.erase(n_.begin() + static_cast<ptrdiff_t>(i));
        basis_.erase(basis_.begin() + static_cast<ptrdiff_t>(i));
    }

    // Pivots by Bland's rule until optimal or unbounded, with columns
    // 0..ncols-1 allowed to enter.
    SimplexStatus pivot_loop(const Vec& cost, size_t ncols, int64_t max_iter) {
        const size_t m = n_.size();
        const size_t rhs = width();
        // The costs over one denominator: cost[j] = cn[j] / ec.
        const Int ec = common_denominator(cost);
        std::vector<Int> cn(cost.size());
        for (size_t j = 0; j < cost.size(); ++j) {
            cn[j] = cost[j].get_num();
            if (sgn(cn[j]) != 0 && !is_one(ec)) cn[j] *= ec / cost[j].get_den();
        }
        std::vector<char> is_basic;
        std::vector<Int> u(m);
        Int gl, dg, acc, lhs, t;
        for (int64_t pass = 0; pass < max_iter; ++pass) {
            is_basic.assign(cost.size(), 0);
            // The reduced cost of column j is cost[j] - sum_i cb_i * T[i][j];
            // times ec * D * G (G the lcm of the scales of the basic columns
            // with a cost) it is cn[j] * D * G - g[j] * sum_i u_i * N[i][j].
            gl = 1;
            for (size_t i = 0; i < m; ++i) {
                const size_t b = static_cast<size_t>(basis_[i]);
                is_basic[b] = 1;
                if (sgn(cn[b]) != 0 && !is_one(g_[b])) mpz_lcm(gl.get_mpz_t(), gl.get_mpz_t(), g_[b].get_mpz_t());
            }
            for (size_t i = 0; i < m; ++i) {
                const size_t b = static_cast<size_t>(basis_[i]);
                u[i] = cn[b];
                if (sgn(u[i]) != 0 && !is_one(gl)) {
                    if (is_one(g_[b])) u[i] *= gl;
                    else {
                        mpz_divexact(t.get_mpz_t(), gl.get_mpz_t(), g_[b].get_mpz_t());
                        u[i] *= t;
                    }
                }
            }
            dg = d_ * gl;
            // Entering column: the smallest index with a negative reduced cost.
            size_t enter = ncols;
            uint64_t steps = 0;
            for (size_t j = 0; j < ncols; ++j) {
                if (is_basic[j]) continue;
                acc = 0;
                for (size_t i = 0; i < m; ++i) {
                    const Int& a = n_[i][j];
                    if (sgn(a) == 0) continue;
                    steps += 2;
                    if (sgn(u[i]) == 0) continue;
                    mpz_addmul(acc.get_mpz_t(), u[i].get_mpz_t(), a.get_mpz_t());
                }
                steps += 2;
                if (sgn(cn[j]) == 0) lhs = 0;
                else mpz_mul(lhs.get_mpz_t(), cn[j].get_mpz_t(), dg.get_mpz_t());
                if (sgn(acc) != 0) {
                    if (is_one(g_[j])) lhs -= acc;
                    else mpz_submul(lhs.get_mpz_t(), g_[j].get_mpz_t(), acc.get_mpz_t());
                }
                if (sgn(lhs) < 0) {
                    enter = j;
                    break;
                }
            }
            kit::charge(steps);
            if (enter == ncols) return SimplexStatus::Optimal;
            // Leaving row: minimum ratio, ties to the smaller basic column.
            // The ratio of row i is N[i][rhs] / N[i][enter] times a factor
            // common to all rows, so ratios compare by cross-multiplying.
            ptrdiff_t cand = -1;
            for (size_t i = 0; i < m; ++i) {
                const Int& a = n_[i][enter];
                charge();
                if (sgn(a) <= 0) continue;
                charge();
                if (cand < 0) {
                    cand = static_cast<ptrdiff_t>(i);
                    continue;
                }
                const IntRow& c = n_[static_cast<size_t>(cand)];
                charge();
                mpz_mul(lhs.get_mpz_t(), n_[i][rhs].get_mpz_t(), c[enter].get_mpz_t());
                mpz_mul(t.get_mpz_t(), c[rhs].get_mpz_t(), a.get_mpz_t());
                const int cmp = mpz_cmp(lhs.get_mpz_t(), t.get_mpz_t());
                if (cmp < 0) {
                    cand = static_cast<ptrdiff_t>(i);
                } else if (cmp == 0) {
                    charge();
                    if (basis_[i] < basis_[static_cast<size_t>(cand)]) cand = static_cast<ptrdiff_t>(i);
                }
            }
            if (cand < 0) return SimplexStatus::Unbounded;
            pivot(static_cast<size_t>(cand), enter);
        }
        fail_value("the simplex method did not finish within its iteration limit");
    }

private:
    std::vector<IntRow> n_;
    std::vector<Int> g_;
    std::vector<int> basis_;
    Int d_;
    Int f_, h_, ph_, dh_;
};

}  // namespace

SimplexResult run_simplex(const Mat& A, const Vec& b, const Vec& c, int64_t max_iter) {
    const size_t m = A.size();
    const size_t n = c.size();
    const size_t N = n + m;
    std::vector<int> sign(m, 1);

    std::vector<IntRow> rows(m);
    std::vector<Int> scale(N, Int(1));
    std::vector<int> basis(m);
    Int s, t;
    for (size_t i = 0; i < m; ++i) {
        charge();
        const bool negate = sgn(b[i]) < 0;
        if (negate) sign[i] = -1;
        const size_t cols = std::min(n, A[i].size());
        s = is_one(b[i].get_den()) ? Int(1) : Int(b[i].get_den());
        for (size_t j = 0; j < cols; ++j)
            if (!is_one(A[i][j].get_den())) mpz_lcm(s.get_mpz_t(), s.get_mpz_t(), A[i][j].get_den_mpz_t());
        IntRow& r = rows[i];
        r.resize(N + 1);
        auto put = [&](Int& dst, const Rational& q) {
            if (sgn(q) == 0) return;
            dst = q.get_num();
            if (!is_one(s)) {
                mpz_divexact(t.get_mpz_t(), s.get_mpz_t(), q.get_den_mpz_t());
                dst *= t;
            }
            if (negate) mpz_neg(dst.get_mpz_t(), dst.get_mpz_t());
        };
        for (size_t j = 0; j < cols; ++j) put(r[j], A[i][j]);
        r[n + i] = 1;
        put(r[N], b[i]);
        scale[n + i] = s;
        basis[i] = static_cast<int>(n + i);
    }
    Tableau tab(std::move(rows), std::move(scale), std::move(basis));

    // Phase 1: minimise the sum of the artificial variables.
    Vec cost1(N);
    for (size_t j = n; j < N; ++j) cost1[j] = 1;
    (void)tab.pivot_loop(cost1, N, max_iter);

    Rational infeas = 0;
    for (size_t i = 0; i < tab.rows(); ++i) {
        if (static_cast<size_t>(tab.basis()[i]) >= n) {
            charge();
            if (tab.sign(i, N) != 0) infeas += tab.value(i, N);
        }
    }
    charge();
    if (sgn(infeas) > 0) return SimplexResult{SimplexStatus::Infeasible, {}, {}, {}, 0};

    // Drive the artificial variables (all at zero) out of the basis; a row
    // without a structural non-zero is redundant and goes.
    int dropped = 0;
    for (size_t i = 0; i < tab.rows();) {
        if (static_cast<size_t>(tab.basis()[i]) < n) {
            ++i;
            continue;
        }
        size_t j = 0;
        while (j < n && tab.sign(i, j) == 0) ++j;
        if (j < n) {
            tab.pivot(i, j);
            ++i;
        } else {
            tab.remove_row(i);
            ++dropped;
        }
    }

    // Phase 2 over the structural columns only.
    Vec cost2(N);
    for (size_t j = 0; j < n; ++j) cost2[j] = c[j];
    if (tab.pivot_loop(cost2, n, max_iter) == SimplexStatus::Unbounded)
        return SimplexResult{SimplexStatus::Unbounded, {}, {}, {}, dropped};

    SimplexResult res;
    res.status = SimplexStatus::Optimal;
    res.dropped = dropped;
    res.x.assign(n, Rational(0));
    const size_t rows_left = tab.rows();
    for (size_t i = 0; i < rows_left; ++i)
        if (tab.sign(i, N) != 0) res.x[static_cast<size_t>(tab.basis()[i])] = tab.value(i, N);
    res.y.assign(m, Rational(0));
    Rational tmp;
    for (size_t k = 0; k < m; ++k) {
        Rational acc = 0;
        kit::charge(2 * rows_left);
        for (size_t i = 0; i < rows_left; ++i) {
            const Rational& cbi = cost2[static_cast<size_t>(tab.basis()[i])];
            if (sgn(cbi) == 0 || tab.sign(i, n + k) == 0) continue;
            mpq_mul(tmp.get_mpq_t(), cbi.get_mpq_t(), tab.value(i, n + k).get_mpq_t());
            acc += tmp;
        }
        charge();
        res.y[k] = sign[k] < 0 ? Rational(-acc) : acc;
    }
    res.basis = tab.basis();
    return res;
}

}  // namespace qz::opt::lp
