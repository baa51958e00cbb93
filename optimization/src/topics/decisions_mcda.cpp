// Decision matrices: the shared reader, the linear normalisation and the
// answer Dict, and the three rankings built on them (weighted sum, weighted
// product, TOPSIS) with the checks that recompute their scores.
#include <algorithm>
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
using kit::Wide;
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

Wide column_length(std::span<const Flt> col) {
    std::vector<Flt> squares;
    for (Flt x : col) squares.push_back(x * x);
    // math.fsum raises Overflow where finite squares sum beyond the range
    // (three of 1e154), and gives an infinity where a square is one.
    const rt::PyResult sum = kit::guarded([&] { return Value::flt(fsum(squares).v); });
    if (!sum.ok() && sum.error().kind != rt::ErrKind::Overflow) kit::fail(sum.error());
    const double s = sum.ok() ? sum.value().as_float() : INFINITY;
    if (std::isfinite(s) && s >= DBL_MIN) return kit::sqrt(s).v;
    // The squares overflow or underflow: measure the column in units of its
    // largest value, whose scaled squares lie in (0, 1]. The length itself
    // may pass the double range (1.2e308 three times).
    const Flt top = max_of(col);
    for (size_t i = 0; i < col.size(); ++i) {
        const Flt r = col[i] / top;
        squares[i] = r * r;
    }
    return Wide(top) * Wide(kit::sqrt(fsum(squares)));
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

namespace {

// The rows of the ideal and anti-ideal values of each criterion: the
// largest and smallest value of a benefit, the reverse for a cost, the first
// listed on a tie. (The weighted normalised values rise with the values, so
// these rows hold the ideal and anti-ideal of those too.)
struct Extremes {
    std::vector<size_t> ideal, anti;
};
Extremes extreme_rows(const DecisionData& d) {
    const size_t m = d.X.size(), n = d.X[0].size();
    Extremes e{std::vector<size_t>(n, 0), std::vector<size_t>(n, 0)};
    for (size_t j = 0; j < n; ++j)
        for (size_t i = 1; i < m; ++i) {
            const bool benefit = d.types[j] == 1;
            const Flt x = d.X[i][j];
            if (benefit ? d.X[e.ideal[j]][j] < x : x < d.X[e.ideal[j]][j]) e.ideal[j] = i;
            if (benefit ? x < d.X[e.anti[j]][j] : d.X[e.anti[j]][j] < x) e.anti[j] = i;
        }
    return e;
}

// The normalised weights as kit::Wide numbers: each weight's float, except
// that one below the double's normal range (a weight 1e-310 of the total),
// which keeps fewer than 53 bits, is its exact share rounded once.
std::vector<Wide> wide_weights(const Value& w_in, const DecisionData& d) {
    std::vector<Wide> out;
    std::vector<Value> items;
    rt::Rational total(0);
    for (size_t j = 0; j < d.w.size(); ++j) {
        if (d.w[j].v >= DBL_MIN) {
            out.emplace_back(d.w[j]);
            continue;
        }
        if (items.empty()) {
            items = kit::items_of(w_in);
            for (const Value& v : items) total += kit::exact_of(v);
        }
        kit::charge();
        out.push_back(kit::wide_of(rt::Rational(kit::exact_of(items[j]) / total)));
    }
    return out;
}

// Whether the gap a = v - t of two weighted normalised values, of criterion
// values that differ, keeps too few digits to measure a distance by: it
// cancelled to 0 or lost more than 12 of its 53 bits (v and t each carry a
// rounding of a unit in their last place or so), or its square leaves the
// double's normal range.
bool cancelled(Flt a, Flt v, Flt t) {
    const Flt size = kit::fabs(a);
    return size * 0x1p12 < kit::fmax2(kit::fabs(v), kit::fabs(t)) || size < 0x1p-500;
}

}  // namespace

// Vector normalisation and the distances of the weighted normalised values
// to the ideal and anti-ideal ones. Where a criterion value differs from the
// ideal or anti-ideal one in so few of its leading digits that the
// difference of the normalised values loses more than 12 bits (or
// underflows when squared), the alternative's distances are taken instead
// from the differences of the criterion values as written, w |x - x*| /
// |column|, each rounded once, in floats with an exponent of their own: 937
// and 936.9999999999999 normalise to values whose difference keeps none of
// the 1e-13 written.
PyResult topsis(std::span<const Value> args) {
    return kit::bind<3>("topsis", args, [](const Value& X_in, const Value& w_in, const Value& types_in) {
        const DecisionData d = read_decision_matrix(X_in, w_in, types_in);
        const size_t m = d.X.size(), n = d.X[0].size();
        std::vector<Wide> length(n);
        for (size_t j = 0; j < n; ++j) length[j] = column_length(column(d.X, j));
        // A length beyond the double range divides in floats with an
        // exponent of their own (the weighted values stay below 1).
        FltMatrix V(m, std::vector<Flt>(n));
        for (size_t j = 0; j < n; ++j) {
            const Flt plain = length[j].to_double();
            for (size_t i = 0; i < m; ++i)
                V[i][j] = std::isfinite(plain.v) ? (d.w[j] * d.X[i][j]) / plain
                                                 : ((Wide(d.w[j]) * Wide(d.X[i][j])) / length[j]).to_double();
        }
        const Extremes rows = extreme_rows(d);
        std::vector<Flt> ideal(n), anti(n);
        for (size_t j = 0; j < n; ++j) {
            ideal[j] = V[rows.ideal[j]][j];
            anti[j] = V[rows.anti[j]][j];
        }
        // The written values and the weights, read when an alternative first
        // needs them.
        std::vector<std::vector<Value>> cells;
        std::vector<Wide> weights;
        auto written_distance = [&](size_t i, const std::vector<size_t>& to) {
            if (cells.empty()) {
                for (const Value& row : kit::items_of(X_in)) cells.push_back(kit::items_of(row));
                weights = wide_weights(w_in, d);
            }
            Wide sum = 0.0;
            for (size_t j = 0; j < n; ++j) {
                const Wide gap = kit::fabs(kit::written_difference(cells[i][j], cells[to[j]][j]));
                const Wide a = weights[j] * (gap / length[j]);
                sum = sum + a * a;
            }
            return kit::sqrt(sum);
        };
        std::vector<Flt> scores;
        for (size_t i = 0; i < m; ++i) {
            std::vector<Flt> to_ideal, to_anti;
            bool as_written = false;
            for (size_t j = 0; j < n; ++j) {
                const Flt a = V[i][j] - ideal[j];
                to_ideal.push_back(a * a);
                if (!(d.X[i][j] == d.X[rows.ideal[j]][j])) as_written = as_written || cancelled(a, V[i][j], ideal[j]);
            }
            for (size_t j = 0; j < n; ++j) {
                const Flt b = V[i][j] - anti[j];
                to_anti.push_back(b * b);
                if (!(d.X[i][j] == d.X[rows.anti[j]][j])) as_written = as_written || cancelled(b, V[i][j], anti[j]);
            }
            if (as_written) {
                const Wide dplus = written_distance(i, rows.ideal), dminus = written_distance(i, rows.anti);
                const Wide both = dplus + dminus;
                if (both == Wide(0.0)) kit::fail_value("every alternative is identical: no ranking");
                scores.push_back(kit::output_float(dminus / both));
                continue;
            }
            const Flt dplus = kit::sqrt(fsum(to_ideal));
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
    const Extremes rows = extreme_rows(d);
    const std::vector<Wide> weights = wide_weights(w_in, d);
    std::vector<Wide> length(n);
    for (size_t j = 0; j < n; ++j) length[j] = column_length(column(d.X, j));
    // math.dist to the ideal or anti-ideal point, over the gaps in units of
    // the largest (a weight of 1e-300 against 1e300 leaves every gap below
    // the double range).
    std::vector<Wide> gaps(n);
    std::vector<double> units(n);
    auto dist = [&](size_t i, const std::vector<size_t>& to) {
        Wide top = 0.0;
        for (size_t j = 0; j < n; ++j) {
            const Wide gap = kit::fabs(kit::written_difference(cells[i][j], cells[to[j]][j]));
            gaps[j] = weights[j] * (gap / length[j]);
            top = kit::fmax2(top, gaps[j]);
        }
        if (top == Wide(0.0)) return top;
        // Each gap over the power of two of the largest: exact, in [0, 1).
        for (size_t j = 0; j < n; ++j)
            units[j] = std::ldexp(gaps[j].mantissa(), static_cast<int>(std::max<int64_t>(gaps[j].exponent() - top.exponent(), -1100)));
        return Wide::scaled(rt::vector_norm(units, top.mantissa(), false), top.exponent());
    };
    std::vector<Flt> scores;
    for (size_t i = 0; i < m; ++i) {
        const Wide dm = dist(i, rows.anti);
        const Wide dp = dist(i, rows.ideal);
        scores.push_back((dm / (dm + dp)).to_double());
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
