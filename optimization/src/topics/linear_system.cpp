/*
 * One elimination routine over runtime numbers does the work, and the other two overloads convert
 * to and from it. It copies the input into augmented rows, checks their lengths, clears column by
 * column and divides only at the end. The rational form lifts its entries to exact numbers first;
 * the runtime form also turns thrown errors into a returned result.
 */
#include "topics/linear_system.h"

#include <utility>

#include "kit/kit.h"

namespace qz::opt {

using kit::Num;

std::vector<Num> solve_linear_system(const std::vector<std::vector<Num>>& A, const std::vector<Num>& b) {
    const size_t n = A.size();
    // Augmented rows, paired with b as far as both reach.
    std::vector<std::vector<Num>> M;
    M.reserve(n);
    // Surplus entries of b are ignored; too few leave M short, which the next test reports as an
    // Index error.
    for (size_t i = 0; i < n && i < b.size(); ++i) {
        std::vector<Num> row(A[i]);
        row.push_back(b[i]);
        M.push_back(std::move(row));
    }
    if (M.size() < n) kit::fail(rt::PyError::index());
    for (const auto& row : M)
        if (row.size() < n + 1) kit::fail(rt::PyError::index());

    const Num zero = Num::integer(0);
    for (size_t col = 0; col < n; ++col) {
        size_t pivot = col;
        while (pivot < n && M[pivot][col] == zero) ++pivot;
        if (pivot == n) kit::fail_value("the system is singular");
        if (pivot != col) std::swap(M[col], M[pivot]);
        // The reference stays valid through the inner loop, which replaces only rows other than
        // this one.
        const std::vector<Num>& p = M[col];
        for (size_t r = 0; r < n; ++r) {
            if (r == col || M[r][col] == zero) continue;
            const Num f = M[r][col] / p[col];
            const size_t w = std::min(M[r].size(), p.size());
            std::vector<Num> next;
            next.reserve(w);
            // With pivot row [2, 1 | 5], row [4, 3 | 11] has f = 2 and becomes [0, 1 | 1].
            for (size_t j = 0; j < w; ++j) next.push_back(M[r][j] - f * p[j]);
            M[r] = std::move(next);
        }
    }
    std::vector<Num> x;
    x.reserve(n);
    // Each diagonal entry was chosen as a non-zero pivot. In the example above, clearing column 1
    // leaves [2, 0 | 4], so x is 4 / 2 = 2 and 1 / 1 = 1.
    for (size_t i = 0; i < n; ++i) x.push_back(M[i][n] / M[i][i]);
    return x;
}

std::vector<rt::Rational> solve_linear_system(const std::vector<std::vector<rt::Rational>>& A,
                                              const std::vector<rt::Rational>& b) {
    std::vector<std::vector<Num>> An;
    An.reserve(A.size());
    for (const auto& row : A) {
        std::vector<Num> r;
        r.reserve(row.size());
        for (const auto& q : row) r.push_back(Num::exact(q));
        An.push_back(std::move(r));
    }
    std::vector<Num> bn;
    bn.reserve(b.size());
    for (const auto& q : b) bn.push_back(Num::exact(q));
    std::vector<rt::Rational> x;
    // Reading q() relies on every entry having been lifted as exact, since exact arithmetic keeps
    // the solution exact.
    for (const Num& v : solve_linear_system(An, bn)) x.push_back(v.q());
    return x;
}

rt::PyResult solve_linear_system(const rt::Value& A, const rt::Value& b) {
    return kit::guarded([&]() -> rt::Value {
        std::vector<std::vector<Num>> An;
        for (const rt::Value& row : kit::items_of(A)) {
            std::vector<Num> r;
            for (const rt::Value& v : kit::items_of(row)) r.push_back(Num::of(v));
            An.push_back(std::move(r));
        }
        std::vector<Num> bn;
        for (const rt::Value& v : kit::items_of(b)) bn.push_back(Num::of(v));
        std::vector<rt::Value> x;
        for (const Num& v : solve_linear_system(An, bn)) x.push_back(v.to_value());
        return rt::new_list(std::move(x));
    });
}

}  // namespace qz::opt
