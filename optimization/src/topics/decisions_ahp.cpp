// The analytic hierarchy process: pairwise judgments read into a reciprocal
// matrix, its principal eigenpair by power iteration, the geometric-mean
// weights, the consistency ratio, and the checks that certify them. Also the
// best-index rule the decision-matrix capabilities share.
#include <cmath>
#include <string>

#include "kit/kit.h"
#include "runtime/builtins.h"
#include "runtime/compare.h"
#include "runtime/sequences.h"
#include "topics/decisions.h"

namespace qz::opt {

using kit::Flt;
using rt::PyError;
using rt::PyResult;
using rt::Value;

// ---------------------------------------------------------------------------
// Shared float helpers
// ---------------------------------------------------------------------------

int best_index(std::span<const Flt> scores) {
    const Flt m = max_of(scores);
    const Flt tol = Flt(1e-12) * kit::fmax2(1.0, kit::fabs(m));
    const Flt floor = m - tol;
    for (size_t i = 0; i < scores.size(); ++i)
        if (floor <= scores[i]) return static_cast<int>(i) + 1;
    kit::fail(PyError::other("StopIteration"));
}

namespace {

// Floats of a sequence value, in order.
std::vector<Flt> floats_of(const Value& xs) {
    std::vector<Flt> out;
    for (const Value& v : kit::items_of(xs)) out.push_back(Flt::of(v));
    return out;
}

Value float_list(std::span<const Flt> xs) {
    std::vector<Value> out;
    out.reserve(xs.size());
    for (Flt x : xs) out.push_back(x.value());
    return rt::new_list(std::move(out));
}

// The row sums of A w, each correctly rounded.
std::vector<Flt> times(const FltMatrix& A, std::span<const Flt> w) {
    std::vector<Flt> y;
    y.reserve(A.size());
    std::vector<Flt> terms(w.size());
    for (const auto& row : A) {
        for (size_t j = 0; j < w.size(); ++j) terms[j] = row[j] * w[j];
        y.push_back(fsum(terms));
    }
    return y;
}

// int(x) == k for a reported position (int() truncates; NaN and infinities
// raise as int() does).
bool same_position(const Value& reported, int k) {
    Value i = rt::unwrap(rt::py_int(reported));
    return rt::values_equal(i, Value::integer(k));
}

// Reads the judgments of a check: a refusal means the result cannot be right.
bool read_for_check(const Value& inputs, FltMatrix& A) {
    try {
        A = read_judgments(kit::DictView(inputs).at("judgments"));
        return true;
    } catch (rt::PyException& e) {
        if (e.error.kind == rt::ErrKind::Value) return false;
        throw;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Judgments and the eigenpair
// ---------------------------------------------------------------------------

FltMatrix read_judgments(const Value& judgments) {
    const std::vector<Value> items = kit::items_of(judgments);
    const size_t m = items.size();
    size_t n = 0;
    for (size_t k = 2; k <= 10 && n == 0; ++k)
        if (k * (k - 1) / 2 == m) n = k;
    if (n == 0)
        kit::fail_value(
            "give the upper-triangle judgments a12, a13, ..., a1n, a23, ... (3, 6, 10, ... values for 3, 4, 5, "
            "... criteria; at most 10 criteria)");
    bool nonpositive = false;
    for (const Value& v : items)
        if (kit::Num::of(v) <= kit::Num::integer(0)) nonpositive = true;
    if (nonpositive) kit::fail_value("every pairwise judgment must be > 0");
    FltMatrix A(n, std::vector<Flt>(n, 1.0));
    size_t k = 0;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            A[i][j] = Flt::of(items[k]);
            A[j][i] = Flt(1.0) / Flt::of(items[k]);
            ++k;
        }
    return A;
}

namespace {

// One step of the iteration on A + shift·I: w becomes (A + shift·I) w,
// normalised to sum 1, with each row sum correctly rounded. Returns the
// largest relative change of a component.
Flt iterate(const FltMatrix& A, std::vector<Flt>& w, Flt shift, bool shifted) {
    const size_t n = w.size();
    std::vector<Flt> y;
    if (shifted) {
        std::vector<Flt> terms(n + 1);
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < n; ++j) terms[j] = A[i][j] * w[j];
            terms[n] = shift * w[i];
            y.push_back(fsum(terms));
        }
    } else {
        y = times(A, w);
    }
    const Flt s = fsum(y);
    std::vector<Flt> next(n);
    for (size_t i = 0; i < n; ++i) next[i] = y[i] / s;
    std::vector<Flt> change(n);
    for (size_t i = 0; i < n; ++i) change[i] = kit::fabs(next[i] - w[i]) / w[i];
    w = std::move(next);
    return max_of(change);
}

}  // namespace

Eigenpair ahp_power_iteration(const FltMatrix& A) {
    const size_t n = A.size();
    Eigenpair e;
    e.w.assign(n, Flt(1.0) / Flt(static_cast<double>(n)));
    int stable = 0;
    for (int it = 0; it < 20000 && stable < 3; ++it) {
        stable = iterate(A, e.w, 0.0, false) <= 1e-15 ? stable + 1 : 0;
        e.iterations = it + 1;
    }
    // Judgments far from consistent give the matrix other eigenvalues almost
    // as large as the principal one, turned away from it in the complex
    // plane, and the plain iteration then barely moves. Shifting the matrix
    // by the current eigenvalue estimate keeps the principal eigenvector and
    // shrinks the others relative to it (an eigenvalue l at an angle t from
    // the principal one l1 shrinks by |l + l1| / (2 l1) = cos(t / 2) when
    // |l| = l1), so the iteration settles in a few hundred steps.
    for (int it = 0; it < 20000 && stable < 3; ++it) {
        const Flt shift = fsum(times(A, e.w));
        stable = iterate(A, e.w, shift, true) <= 1e-15 ? stable + 1 : 0;
        ++e.iterations;
    }
    e.lambda_max = fsum(times(A, e.w));
    return e;
}

double random_index(int n) {
    static const double kTable[] = {0.58, 0.90, 1.12, 1.24, 1.32, 1.41, 1.45, 1.49};
    if (n < 3 || n > 10) kit::fail(PyError::key(std::to_string(n)));
    return kTable[n - 3];
}

// ---------------------------------------------------------------------------
// Bodies
// ---------------------------------------------------------------------------

PyResult ahp_priority_vector(std::span<const Value> args) {
    return kit::bind<1>("ahp_priority_vector", args, [](const Value& judgments) {
        const Eigenpair e = ahp_power_iteration(read_judgments(judgments));
        kit::Outputs out;
        out.add("weights", float_list(e.w));
        out.add("lambda_max", e.lambda_max.v);
        out.add("best", static_cast<double>(best_index(e.w)));
        return out.dict();
    });
}

PyResult ahp_geometric_mean(std::span<const Value> args) {
    return kit::bind<1>("ahp_geometric_mean", args, [](const Value& judgments) {
        const FltMatrix A = read_judgments(judgments);
        const size_t n = A.size();
        std::vector<Flt> g;
        for (const auto& row : A) {
            std::vector<Flt> logs;
            for (Flt a : row) logs.push_back(kit::log(a));
            g.push_back(kit::exp(Flt(fsum(logs)) / Flt(static_cast<double>(n))));
        }
        const Flt s = fsum(g);
        std::vector<Flt> w;
        for (Flt gi : g) w.push_back(gi / s);
        kit::Outputs out;
        out.add("weights", float_list(w));
        out.add("max_weight", max_of(w).v);
        out.add("best", static_cast<double>(best_index(w)));
        return out.dict();
    });
}

PyResult ahp_consistency_ratio(std::span<const Value> args) {
    return kit::bind<1>("ahp_consistency_ratio", args, [](const Value& judgments) {
        const FltMatrix A = read_judgments(judgments);
        const int n = static_cast<int>(A.size());
        if (n < 3) kit::fail_value("the consistency ratio needs at least 3 criteria");
        const Eigenpair e = ahp_power_iteration(A);
        const Flt CI = (e.lambda_max - Flt(n)) / Flt(n - 1);
        const Flt CR = CI / Flt(random_index(n));
        kit::Outputs out;
        out.add("CR", CR.v);
        out.add("CI", CI.v);
        out.add("lambda_max", e.lambda_max.v);
        out.add("weights", float_list(e.w));
        out.add("acceptable", rt::new_str(CR < 0.1 ? "yes" : "no"));
        return out.dict();
    });
}

// ---------------------------------------------------------------------------
// Checks
// ---------------------------------------------------------------------------

PyResult check_ahp(const Value& inputs, const Value& result) {
    FltMatrix A;
    if (!read_for_check(inputs, A)) return Value::flt(1.0);
    const kit::DictView r(result);
    const std::vector<Flt> w = floats_of(r.at("weights"));
    const Flt lambda = Flt::of(r.at("lambda_max"));
    if (w.size() != A.size() || min_of(w) <= 0.0) return Value::flt(1.0);
    const std::vector<Flt> y = times(A, w);
    std::vector<Flt> gaps;
    for (size_t i = 0; i < w.size(); ++i) gaps.push_back(rel_diff(y[i], lambda * w[i]));
    return Value::flt(kit::fmax2(max_of(gaps), kit::fabs(Flt(fsum(w)) - 1.0)).v);
}

PyResult check_ahp_geometric_mean(const Value& inputs, const Value& result) {
    FltMatrix A;
    if (!read_for_check(inputs, A)) return Value::flt(1.0);
    const kit::DictView r(result);
    const std::vector<Flt> w = floats_of(r.at("weights"));
    if (w.size() != A.size() || min_of(w) <= 0.0) return Value::flt(1.0);
    const size_t n = w.size();
    std::vector<Flt> d;
    for (size_t k = 0; k < n; ++k) {
        std::vector<Flt> terms;
        for (size_t i = 0; i < n; ++i) terms.push_back((kit::log(A[k][i]) - kit::log(w[k])) + kit::log(w[i]));
        d.push_back(std::fabs(fsum(terms).v));
    }
    const Flt D = max_of(d) / Flt(static_cast<double>(n));
    const Flt S = kit::fabs(Flt(fsum(w)) - 1.0);
    const Flt M = rel_diff(Flt::of(r.at("max_weight")), max_of(w));
    const Flt B = same_position(r.at("best"), best_index(w)) ? 0.0 : 1.0;
    return Value::flt(kit::fmax2(kit::fmax2(kit::fmax2(D, S), M), B).v);
}

PyResult check_ahp_consistency_ratio(const Value& inputs, const Value& result) {
    const kit::DictView r(result);
    const int n = static_cast<int>(kit::len_of(r.at("weights")));
    if (n < 3) return Value::flt(1.0);
    const Flt CI = (Flt::of(r.at("lambda_max")) - Flt(n)) / Flt(n - 1);
    const Flt E0 = Flt::of(rt::unwrap(check_ahp(inputs, result)));
    const Flt E1 = rel_diff(Flt::of(r.at("CI")), CI);
    const Flt CR = CI / Flt(random_index(n));
    const Flt reported_CR = Flt::of(r.at("CR"));
    const Flt E2 = rel_diff(reported_CR, CR);
    const Value expected = rt::new_str(reported_CR < 0.1 ? "yes" : "no");
    const Flt F = rt::values_equal(r.at("acceptable"), expected) ? 0.0 : 1.0;
    return Value::flt(kit::fmax2(kit::fmax2(kit::fmax2(E0, E1), E2), F).v);
}

}  // namespace qz::opt
