// Exact two-phase tableau simplex with Bland's anti-cycling rule.
//
// The tableau keeps the artificial columns to the end (they carry the
// multiples of the original rows, from which the duals are read) and no
// objective row: reduced costs are computed afresh from a cost vector in
// every pass. Every arithmetic operation and order comparison of the method
// is charged to the thread's work budget, also where the code skips the
// actual computation (a zero operand).
#include <utility>

#include "topics/lp_core.h"

namespace qz::opt::lp {

namespace {

class Tableau {
public:
    Tableau(Mat rows, std::vector<int> basis) : t_(std::move(rows)), basis_(std::move(basis)) {}

    size_t rows() const { return t_.size(); }
    const Vec& row(size_t i) const { return t_[i]; }
    const Rational& rhs(size_t i) const { return t_[i].back(); }
    const std::vector<int>& basis() const { return basis_; }

    // Makes column col the basic column of row r.
    void pivot(size_t r, size_t col) {
        Vec& pr = t_[r];
        const size_t width = pr.size();
        Rational p = pr[col];
        const bool unit = p == 1;
        for (size_t k = 0; k < width; ++k) {
            charge();
            if (!unit && sgn(pr[k]) != 0) pr[k] /= p;
        }
        for (size_t i = 0; i < t_.size(); ++i) {
            if (i == r || sgn(t_[i][col]) == 0) continue;
            Vec& ri = t_[i];
            Rational f = ri[col];
            for (size_t k = 0; k < width; ++k) {
                charge(2);
                if (sgn(pr[k]) == 0) continue;
                mpq_mul(tmp_.get_mpq_t(), f.get_mpq_t(), pr[k].get_mpq_t());
                mpq_sub(ri[k].get_mpq_t(), ri[k].get_mpq_t(), tmp_.get_mpq_t());
            }
        }
        basis_[r] = static_cast<int>(col);
    }

    void remove_row(size_t i) {
        t_.erase(t_.begin() + static_cast<ptrdiff_t>(i));
        basis_.erase(basis_.begin() + static_cast<ptrdiff_t>(i));
    }

    // Pivots by Bland's rule until optimal or unbounded, with columns
    // 0..ncols-1 allowed to enter.
    SimplexStatus pivot_loop(const Vec& cost, size_t ncols, int64_t max_iter) {
        const size_t m = t_.size();
        std::vector<char> is_basic;
        Vec cb(m);
        Rational acc, d;
        for (int64_t pass = 0; pass < max_iter; ++pass) {
            is_basic.assign(cost.size(), 0);
            for (size_t i = 0; i < m; ++i) {
                cb[i] = cost[static_cast<size_t>(basis_[i])];
                is_basic[static_cast<size_t>(basis_[i])] = 1;
            }
            // Entering column: the smallest index with a negative reduced cost.
            size_t enter = ncols;
            for (size_t j = 0; j < ncols; ++j) {
                if (is_basic[j]) continue;
                acc = 0;
                for (size_t i = 0; i < m; ++i) {
                    const Rational& a = t_[i][j];
                    if (sgn(a) == 0) continue;
                    charge(2);
                    if (sgn(cb[i]) == 0) continue;
                    mpq_mul(tmp_.get_mpq_t(), cb[i].get_mpq_t(), a.get_mpq_t());
                    acc += tmp_;
                }
                charge(2);
                mpq_sub(d.get_mpq_t(), cost[j].get_mpq_t(), acc.get_mpq_t());
                if (sgn(d) < 0) {
                    enter = j;
                    break;
                }
            }
            if (enter == ncols) return SimplexStatus::Optimal;
            // Leaving row: minimum ratio, ties to the smaller basic column.
            ptrdiff_t cand = -1;
            Rational best, ratio;
            for (size_t i = 0; i < m; ++i) {
                const Rational& a = t_[i][enter];
                charge();
                if (sgn(a) <= 0) continue;
                charge();
                mpq_div(ratio.get_mpq_t(), t_[i].back().get_mpq_t(), a.get_mpq_t());
                if (cand < 0) {
                    cand = static_cast<ptrdiff_t>(i);
                    best = ratio;
                    continue;
                }
                charge();
                if (ratio < best) {
                    cand = static_cast<ptrdiff_t>(i);
                    best = ratio;
                } else if (ratio == best) {
                    charge();
                    if (basis_[i] < basis_[static_cast<size_t>(cand)]) {
                        cand = static_cast<ptrdiff_t>(i);
                        best = ratio;
                    }
                }
            }
            if (cand < 0) return SimplexStatus::Unbounded;
            pivot(static_cast<size_t>(cand), enter);
        }
        fail_value("the simplex method did not finish within its iteration limit");
    }

private:
    Mat t_;
    std::vector<int> basis_;
    Rational tmp_;
};

}  // namespace

SimplexResult run_simplex(const Mat& A, const Vec& b, const Vec& c, int64_t max_iter) {
    const size_t m = A.size();
    const size_t n = c.size();
    const size_t N = n + m;
    std::vector<int> sign(m, 1);

    Mat rows(m);
    std::vector<int> basis(m);
    for (size_t i = 0; i < m; ++i) {
        charge();
        const bool negate = sgn(b[i]) < 0;
        if (negate) sign[i] = -1;
        Vec& r = rows[i];
        r.resize(N + 1);
        for (size_t j = 0; j < n && j < A[i].size(); ++j) r[j] = negate ? Rational(-A[i][j]) : A[i][j];
        r[n + i] = 1;
        r[N] = negate ? Rational(-b[i]) : b[i];
        basis[i] = static_cast<int>(n + i);
    }
    Tableau t(std::move(rows), std::move(basis));

    // Phase 1: minimise the sum of the artificial variables.
    Vec cost1(N);
    for (size_t j = n; j < N; ++j) cost1[j] = 1;
    (void)t.pivot_loop(cost1, N, max_iter);

    Rational infeas = 0;
    for (size_t i = 0; i < t.rows(); ++i) {
        if (static_cast<size_t>(t.basis()[i]) >= n) {
            charge();
            infeas += t.rhs(i);
        }
    }
    charge();
    if (sgn(infeas) > 0) return SimplexResult{SimplexStatus::Infeasible, {}, {}, {}, 0};

    // Drive the artificial variables (all at zero) out of the basis; a row
    // without a structural non-zero is redundant and goes.
    int dropped = 0;
    for (size_t i = 0; i < t.rows();) {
        if (static_cast<size_t>(t.basis()[i]) < n) {
            ++i;
            continue;
        }
        size_t j = 0;
        while (j < n && sgn(t.row(i)[j]) == 0) ++j;
        if (j < n) {
            t.pivot(i, j);
            ++i;
        } else {
            t.remove_row(i);
            ++dropped;
        }
    }

    // Phase 2 over the structural columns only.
    Vec cost2(N);
    for (size_t j = 0; j < n; ++j) cost2[j] = c[j];
    if (t.pivot_loop(cost2, n, max_iter) == SimplexStatus::Unbounded)
        return SimplexResult{SimplexStatus::Unbounded, {}, {}, {}, dropped};

    SimplexResult res;
    res.status = SimplexStatus::Optimal;
    res.dropped = dropped;
    res.x.assign(n, Rational(0));
    const size_t rows_left = t.rows();
    for (size_t i = 0; i < rows_left; ++i) res.x[static_cast<size_t>(t.basis()[i])] = t.rhs(i);
    res.y.assign(m, Rational(0));
    Rational tmp;
    for (size_t k = 0; k < m; ++k) {
        Rational acc = 0;
        for (size_t i = 0; i < rows_left; ++i) {
            charge(2);
            const Rational& cbi = cost2[static_cast<size_t>(t.basis()[i])];
            const Rational& a = t.row(i)[n + k];
            if (sgn(cbi) == 0 || sgn(a) == 0) continue;
            mpq_mul(tmp.get_mpq_t(), cbi.get_mpq_t(), a.get_mpq_t());
            acc += tmp;
        }
        charge();
        res.y[k] = sign[k] < 0 ? Rational(-acc) : acc;
    }
    res.basis = t.basis();
    return res;
}

}  // namespace qz::opt::lp
