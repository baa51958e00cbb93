// Decision matrices: the shared reader, the linear normalisation and the
// answer Dict, and the three rankings built on them (weighted sum, weighted
// product, TOPSIS) with the checks that recompute their scores.
#include <cfloat>
#include <cmath>
#include <string>

#include "kit/kit.h"
#include "runtime/arith.h"
#include "runtime/builtins.h"
#include "runtime/compare.h"
#include "runtime/sequences.h"
#include "topics/decisions.h"

namespace qz::opt {

using kit::Flt;
using rt::PyResult;
using rt::Value;

namespace {

Value float_list(std::span<const Flt> xs) {
    std::vector<Value> out;
    out.reserve(xs.size());
    for (Flt x : xs) out.push_back(x.value());
    return rt::new_list(std::move(out));
}

std::vector<Flt> floats_of(const Value& xs) {
    std::vector<Flt> out;
    for (const Value& v : kit::items_of(xs)) out.push_back(Flt::of(v));
    return out;
}

std::vector<Flt> column(const FltMatrix& X, size_t j) {
    std::vector<Flt> c;
    c.reserve(X.size());
    for (const auto& row : X) c.push_back(row[j]);
    return c;
}

bool is_positive(const Value& v) { return !(kit::Num::of(v) <= kit::Num::integer(0)); }

// The residual shared by the checks of the three rankings: the score gaps,
// the best score against the largest reported score, the best position.
Value ranking_residual(const kit::DictView& r, const std::vector<Flt>& reference) {
    const std::vector<Flt> scores = floats_of(r.at("scores"));
    if (scores.size() != reference.size()) return Value::flt(1.0);
    std::vector<Flt> gaps;
    for (size_t i = 0; i < scores.size(); ++i) gaps.push_back(rel_diff(scores[i], reference[i]));
    gaps.push_back(rel_diff(Flt::of(r.at("best_score")), max_of(scores)));
    const Value best = rt::unwrap(rt::py_int(r.at("best")));
    gaps.push_back(rt::values_equal(best, Value::integer(best_index(scores))) ? 0.0 : 1.0);
    return Value::flt(max_of(gaps).v);
}

const char* const kTooFarApart = "the values of a criterion differ too much to compare (a normalised value rounds to 0)";

}  // namespace

// ---------------------------------------------------------------------------
// Reader, normalisation, answer
// ---------------------------------------------------------------------------

DecisionData read_decision_matrix(const Value& X, const Value& w, const Value& types) {
    const std::vector<Value> rows = kit::items_of(X);
    bool rectangular = !rows.empty();
    if (rectangular) {
        const int64_t n0 = kit::len_of(rows[0]);
        for (const Value& row : rows)
            if (kit::len_of(row) != n0) rectangular = false;
    }
    if (!rectangular) kit::fail_value("the decision matrix must be rectangular (rows = alternatives, columns = criteria)");
    const size_t m = rows.size();
    const int64_t n = kit::len_of(rows[0]);
    if (m < 2 || m > 40 || n > 15) kit::fail_value("give 2 to 40 alternatives and at most 15 criteria");
    if (kit::len_of(w) != n || kit::len_of(types) != n)
        kit::fail_value("give one weight and one type per criterion (" + std::to_string(n) + ")");
    std::vector<std::vector<Value>> cells;
    bool values_ok = true;
    for (const Value& row : rows) {
        cells.push_back(kit::items_of(row));
        for (const Value& v : cells.back())
            if (!is_positive(v)) values_ok = false;
    }
    if (!values_ok) kit::fail_value("every value of the decision matrix must be > 0");
    const std::vector<Value> ws = kit::items_of(w);
    bool weights_ok = true;
    for (const Value& v : ws)
        if (!is_positive(v)) weights_ok = false;
    if (!weights_ok) kit::fail_value("every weight must be > 0");
    const std::vector<Value> ts = kit::items_of(types);
    for (const Value& t : ts)
        if (!rt::values_equal(t, Value::integer(1)) && !rt::values_equal(t, Value::integer(-1)))
            kit::fail_value("criterion types are 1 (benefit: larger is better) or -1 (cost: smaller is better)");
    std::vector<rt::Rational> exact;
    rt::Rational total(0);
    for (const Value& v : ws) {
        exact.push_back(kit::exact_of(v));
        kit::charge();
        total += exact.back();
    }

    DecisionData d;
    for (const auto& row : cells) {
        std::vector<Flt> r;
        for (const Value& v : row) r.push_back(Flt::of(v));
        d.X.push_back(std::move(r));
    }
    for (const rt::Rational& q : exact) {
        kit::charge();
        d.w.push_back(kit::float_of(rt::Rational(q / total)));
    }
    for (const Value& t : ts) d.types.push_back(rt::values_equal(t, Value::integer(1)) ? 1 : -1);
    return d;
}

FltMatrix _linear_norm(const FltMatrix& X, std::span<const int> types) {
    const size_t n = X[0].size();
    std::vector<Flt> hi(n), lo(n);
    for (size_t j = 0; j < n; ++j) {
        const std::vector<Flt> c = column(X, j);
        hi[j] = max_of(c);
        lo[j] = min_of(c);
    }
    FltMatrix N;
    for (const auto& row : X) {
        std::vector<Flt> r;
        for (size_t j = 0; j < n; ++j) r.push_back(types[j] == 1 ? row[j] / hi[j] : lo[j] / row[j]);
        N.push_back(std::move(r));
    }
    return N;
}

Value mcda_result(const std::vector<Flt>& scores) {
    kit::Outputs out;
    out.add("scores", float_list(scores));
    out.add("best_score", max_of(scores).v);
    out.add("best", static_cast<double>(best_index(scores)));
    return out.dict();
}

Flt column_length(std::span<const Flt> col) {
    std::vector<Flt> squares;
    for (Flt x : col) squares.push_back(x * x);
    const double s = fsum(squares).v;
    if (std::isfinite(s) && s >= DBL_MIN) return kit::sqrt(s);
    // The squares overflow or underflow: measure the column in units of its
    // largest value, whose scaled squares lie in (0, 1].
    const Flt top = max_of(col);
    for (size_t i = 0; i < col.size(); ++i) {
        const Flt r = col[i] / top;
        squares[i] = r * r;
    }
    return top * kit::sqrt(fsum(squares));
}

// ---------------------------------------------------------------------------
// Weighted sum and weighted product models
// ---------------------------------------------------------------------------

namespace {

enum class Model { Sum, Product };

std::vector<Flt> model_scores(Model model, const DecisionData& d, const FltMatrix& N) {
    std::vector<Flt> scores;
    for (const auto& row : N) {
        std::vector<Flt> terms;
        for (size_t j = 0; j < row.size(); ++j) {
            if (model == Model::Sum) {
                terms.push_back(d.w[j] * row[j]);
            } else {
                if (row[j] == 0.0) kit::fail_value(kTooFarApart);
                terms.push_back(d.w[j] * kit::log(row[j]));
            }
        }
        const Flt s = fsum(terms);
        scores.push_back(model == Model::Sum ? s : kit::exp(s));
    }
    return scores;
}

PyResult model_body(Model model, const char* name, std::span<const Value> args) {
    return kit::bind<3>(name, args, [model](const Value& X, const Value& w, const Value& types) {
        const DecisionData d = read_decision_matrix(X, w, types);
        return mcda_result(model_scores(model, d, _linear_norm(d.X, d.types)));
    });
}

PyResult model_check(Model model, const Value& inputs, const Value& result) {
    const kit::DictView in(inputs);
    std::vector<Flt> reference;
    const bool ok = !kit::refused([&] {
        const DecisionData d = read_decision_matrix(in.at("X"), in.at("w"), in.at("types"));
        const FltMatrix N = _linear_norm(d.X, d.types);
        for (const auto& row : N) {
            // The weights are taken afresh from the reader for every row.
            const std::vector<Flt> w = read_decision_matrix(in.at("X"), in.at("w"), in.at("types")).w;
            if (model == Model::Sum) {
                std::vector<Flt> terms;
                for (size_t j = 0; j < row.size(); ++j) terms.push_back(w[j] * row[j]);
                reference.push_back(fsum(terms));
            } else {
                Flt p = 1.0;
                for (size_t j = 0; j < row.size(); ++j)
                    p = p * rt::unwrap(rt::float_pow(row[j].v, w[j].v)).as_float();
                reference.push_back(p);
            }
        }
    });
    if (!ok) return Value::flt(1.0);
    return ranking_residual(kit::DictView(result), reference);
}

}  // namespace

PyResult weighted_sum_model(std::span<const Value> args) { return model_body(Model::Sum, "weighted_sum_model", args); }
PyResult weighted_product_model(std::span<const Value> args) {
    return model_body(Model::Product, "weighted_product_model", args);
}
PyResult check_weighted_sum_model(const Value& inputs, const Value& result) {
    return model_check(Model::Sum, inputs, result);
}
PyResult check_weighted_product_model(const Value& inputs, const Value& result) {
    return model_check(Model::Product, inputs, result);
}

// ---------------------------------------------------------------------------
// TOPSIS
// ---------------------------------------------------------------------------

PyResult topsis(std::span<const Value> args) {
    return kit::bind<3>("topsis", args, [](const Value& X_in, const Value& w_in, const Value& types_in) {
        const DecisionData d = read_decision_matrix(X_in, w_in, types_in);
        const size_t m = d.X.size(), n = d.X[0].size();
        std::vector<Flt> length(n);
        for (size_t j = 0; j < n; ++j) length[j] = column_length(column(d.X, j));
        FltMatrix V(m, std::vector<Flt>(n));
        for (size_t i = 0; i < m; ++i)
            for (size_t j = 0; j < n; ++j) V[i][j] = (d.w[j] * d.X[i][j]) / length[j];
        std::vector<Flt> ideal(n), anti(n);
        for (size_t j = 0; j < n; ++j) {
            const std::vector<Flt> c = column(V, j);
            ideal[j] = d.types[j] == 1 ? max_of(c) : min_of(c);
        }
        for (size_t j = 0; j < n; ++j) {
            const std::vector<Flt> c = column(V, j);
            anti[j] = d.types[j] == 1 ? min_of(c) : max_of(c);
        }
        std::vector<Flt> scores;
        for (size_t i = 0; i < m; ++i) {
            std::vector<Flt> to_ideal, to_anti;
            for (size_t j = 0; j < n; ++j) {
                const Flt a = V[i][j] - ideal[j];
                to_ideal.push_back(a * a);
            }
            const Flt dplus = kit::sqrt(fsum(to_ideal));
            for (size_t j = 0; j < n; ++j) {
                const Flt b = V[i][j] - anti[j];
                to_anti.push_back(b * b);
            }
            const Flt dminus = kit::sqrt(fsum(to_anti));
            const Flt both = dplus + dminus;
            if (both == 0.0) kit::fail_value("every alternative is identical: no ranking");
            scores.push_back(dminus / both);
        }
        return mcda_result(scores);
    });
}

// The closeness scores from the criterion values as written: the distance of
// an alternative to the ideal (or anti-ideal) value of a criterion is w |x -
// x*| / |column|, with x - x* the difference of the two inputs as written,
// rounded once. Values equal in their first 12 or more digits then keep the
// digits of their difference, which the difference of the normalised values
// loses to the rounding of each.
std::vector<Flt> topsis_reference_scores(const Value& X_in, const Value& w_in, const Value& types_in) {
    const DecisionData d = read_decision_matrix(X_in, w_in, types_in);
    const size_t m = d.X.size(), n = d.X[0].size();
    std::vector<std::vector<Value>> cells;
    for (const Value& row : kit::items_of(X_in)) cells.push_back(kit::items_of(row));
    // The rows of the ideal and anti-ideal values of each criterion: the
    // largest and smallest value of a benefit, the reverse for a cost.
    std::vector<size_t> ideal(n, 0), anti(n, 0);
    for (size_t j = 0; j < n; ++j)
        for (size_t i = 1; i < m; ++i) {
            const bool benefit = d.types[j] == 1;
            const Flt x = d.X[i][j];
            if (benefit ? d.X[ideal[j]][j] < x : x < d.X[ideal[j]][j]) ideal[j] = i;
            if (benefit ? x < d.X[anti[j]][j] : d.X[anti[j]][j] < x) anti[j] = i;
        }
    std::vector<Flt> length(n);
    for (size_t j = 0; j < n; ++j) length[j] = column_length(column(d.X, j));
    // math.dist to the ideal or anti-ideal point.
    auto dist = [&](size_t i, const std::vector<size_t>& to) {
        std::vector<double> diffs;
        double top = 0.0;
        bool nan = false;
        for (size_t j = 0; j < n; ++j) {
            const kit::Wide gap = kit::fabs(kit::written_difference(cells[i][j], cells[to[j]][j]));
            const double g = (kit::Wide(d.w[j]) * (gap / kit::Wide(length[j]))).to_double();
            diffs.push_back(g);
            if (std::isnan(g))
                nan = true;
            else if (g > top)
                top = g;
        }
        return Flt(rt::vector_norm(diffs, top, nan));
    };
    std::vector<Flt> scores;
    for (size_t i = 0; i < m; ++i) {
        const Flt dm = dist(i, anti);
        const Flt dp = dist(i, ideal);
        scores.push_back(dm / (dm + dp));
    }
    return scores;
}

PyResult check_topsis(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs);
    std::vector<Flt> reference;
    if (kit::refused([&] { reference = topsis_reference_scores(in.at("X"), in.at("w"), in.at("types")); }))
        return Value::flt(1.0);
    return ranking_residual(kit::DictView(result), reference);
}

}  // namespace qz::opt
