// Game theory: the payoff readers, the 2 x 2 zero-sum formula, matrix games
// as two exact linear programs, pure Nash equilibria by mutual best replies,
// the mixed equilibrium of a 2 x 2 bimatrix game, and their checks. The
// bodies compute exactly with fractions; the checks recompute in floats.
#include "topics/games.h"

#include <cmath>
#include <string>

#include "kit/kit.h"
#include "runtime/builtins.h"
#include "runtime/compare.h"
#include "topics/lp.h"

namespace qz::opt {

using kit::Flt;
using kit::Num;
using rt::PyResult;
using rt::Rational;
using rt::Value;

namespace {

Num ex(const Rational& q) { return Num::exact(q); }
double fl(const Num& x) { return x.as_double(); }

Value float_list(const std::vector<Rational>& xs) {
    std::vector<Value> out;
    for (const Rational& q : xs) out.push_back(Value::flt(kit::float_of(q)));
    return rt::new_list(std::move(out));
}

// The rows of a matrix input as floats (float() of every entry), for the
// checks, which do not go through the readers.
std::vector<std::vector<Flt>> float_rows(const Value& M) {
    std::vector<std::vector<Flt>> out;
    for (const Value& row : kit::items_of(M)) {
        std::vector<Flt> r;
        for (const Value& v : kit::items_of(row)) r.push_back(Flt::of(rt::unwrap(rt::py_float(v))));
        out.push_back(std::move(r));
    }
    return out;
}

// Unpacks a matrix of floats into exactly two rows of two entries.
struct Two {
    Flt a, b, c, d;
};
Two two_by_two(const std::vector<std::vector<Flt>>& M) {
    if (M.size() != 2 || M[0].size() != 2 || M[1].size() != 2) kit::fail_value("unpack");
    return {M[0][0], M[0][1], M[1][0], M[1][1]};
}

Flt largest(std::initializer_list<Flt> xs) {
    Flt m = *xs.begin();
    for (Flt x : xs) m = kit::fmax2(m, x);
    return m;
}

// The unit a check measures one matrix's payoffs in: 1 while some payoff
// reaches magnitude 1, else the largest magnitude (1 for an all-zero
// matrix). The floor of 1 in the gaps then stands for the size of the
// payoffs when all of them are small, so a game is judged alike at every
// scale.
Flt payoff_unit(const Two& m) {
    const Flt size = largest({kit::fabs(m.a), kit::fabs(m.b), kit::fabs(m.c), kit::fabs(m.d)});
    return Flt(0.0) < size && size < 1.0 ? size : Flt(1.0);
}

// The gap of the mix p·x + (1 − p)·y to the reported payoff v, in the unit
// u. A fair game's v is 0 while its products are as large as the payoffs,
// whose rounding stays in the mix, so the gap is measured against the size
// of its terms: p·x and (1 − p)·y, and also p·y, since the mix moves by
// x − y per unit of p and p carries the rounding of its conversion to a
// float (for p near 1 that rounding is as large as y itself in the mix).
Flt mix_gap(Flt p, Flt x, Flt y, Flt v, Flt u) {
    const Flt one = 1.0;
    const Flt px = p * x, qy = (one - p) * y, py = p * y;
    return kit::term_gap((px + qy) / u, v / u, {px / u, py / u, qy / u});
}

// A mixed strategy's probability as a float: within [0, 1]. The exact
// probability of a game without a saddle point lies strictly inside, but as
// a double it can round to an end (1 - 1e-17 is 1.0); the indifference
// conditions then judge it.
bool is_probability(Flt p) { return Flt(0.0) <= p && p <= 1.0; }

Num column_max(const Payoffs& M, size_t j) {
    Num m = ex(M[0][j]);
    for (size_t i = 1; i < M.size(); ++i) m = kit::max2(m, ex(M[i][j]));
    return m;
}

Num row_max(const Payoffs& M, size_t i) {
    Num m = ex(M[i][0]);
    for (size_t j = 1; j < M[i].size(); ++j) m = kit::max2(m, ex(M[i][j]));
    return m;
}

}  // namespace

// ---------------------------------------------------------------------------
// Readers
// ---------------------------------------------------------------------------

Payoffs read_payoff_matrix(const Value& M, std::string_view name, int limit) {
    const std::vector<Value> rows = kit::items_of(M);
    bool rectangular = !rows.empty() && kit::len_of(rows[0]) != 0;
    if (!rows.empty()) {
        const int64_t n0 = kit::len_of(rows[0]);
        for (const Value& row : rows)
            if (kit::len_of(row) != n0) rectangular = false;
    }
    if (!rectangular) kit::fail_value("the " + std::string(name) + " must be a rectangular matrix");
    if (static_cast<int64_t>(rows.size()) > limit || kit::len_of(rows[0]) > limit)
        kit::fail_value("at most " + std::to_string(limit) + " strategies per player");
    Payoffs P;
    for (const Value& row : rows) {
        std::vector<Rational> r;
        for (const Value& v : kit::items_of(row)) r.push_back(kit::exact_of(v));
        P.push_back(std::move(r));
    }
    return P;
}

Bimatrix read_bimatrix(const Value& A, const Value& B, int limit) {
    Bimatrix g;
    g.A = read_payoff_matrix(A, "row payoff matrix", limit);
    g.B = read_payoff_matrix(B, "column payoff matrix", limit);
    if (g.A.size() != g.B.size() || g.A[0].size() != g.B[0].size())
        kit::fail_value("the row and column payoff matrices must have the same shape");
    return g;
}

// ---------------------------------------------------------------------------
// Zero-sum games
// ---------------------------------------------------------------------------

PyResult zero_sum_2x2(std::span<const Value> args) {
    return kit::bind<1>("zero_sum_2x2", args, [](const Value& A) {
        const Payoffs P = read_payoff_matrix(A, "payoff matrix", 12);
        if (P.size() != 2 || P[0].size() != 2)
            kit::fail_value("give a 2 x 2 payoff matrix (use the general zero-sum game capability otherwise)");
        const Num a = ex(P[0][0]), b = ex(P[0][1]), c = ex(P[1][0]), d = ex(P[1][1]);
        const Num maximin = kit::max2(kit::min2(a, b), kit::min2(c, d));
        const Num minimax = kit::min2(kit::max2(a, c), kit::max2(b, d));
        kit::Outputs out;
        if (maximin == minimax) {
            out.add("value", fl(maximin));
            out.add("saddle_point", rt::new_str("yes"));
            return out.dict();
        }
        const Num D = ((a + d) - b) - c;
        const Num value = (a * d - b * c) / D;
        const Num p = (d - c) / D;
        const Num q = (d - b) / D;
        out.add("value", fl(value));
        out.add("p_row1", fl(p));
        out.add("q_col1", fl(q));
        out.add("saddle_point", rt::new_str("no"));
        return out.dict();
    });
}

PyResult check_zero_sum_2x2(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), r(result);
    const auto [a, b, c, d] = two_by_two(float_rows(in.at("A")));
    const Flt v = Flt::of(r.at("value"));
    const Flt lo = kit::fmax2(kit::fmin2(a, b), kit::fmin2(c, d));
    const Flt hi = kit::fmin2(kit::fmax2(a, c), kit::fmax2(b, d));
    const Flt u = payoff_unit({a, b, c, d});
    if (rt::values_equal(r.get("saddle_point"), rt::new_str("yes"))) {
        if (!(lo == hi)) return Value::flt(1.0);
        return Value::flt(kit::fmax2(rel_gap(v / u, lo / u), rel_gap(v / u, hi / u)).v);
    }
    if (lo == hi || !r.has("p_row1")) return Value::flt(1.0);
    const Flt p = Flt::of(r.at("p_row1")), q = Flt::of(r.at("q_col1"));
    if (!(is_probability(p) && is_probability(q))) return Value::flt(1.0);
    return Value::flt(largest({mix_gap(p, a, c, v, u), mix_gap(p, b, d, v, u), mix_gap(q, a, b, v, u),
                               mix_gap(q, c, d, v, u)})
                          .v);
}

GameSolution zero_sum_lp(const Payoffs& P) {
    const size_t m = P.size(), n = P[0].size();
    std::vector<Num> row_minima;
    for (size_t i = 0; i < m; ++i) {
        Num lo = ex(P[i][0]);
        for (size_t j = 1; j < n; ++j) lo = kit::min2(lo, ex(P[i][j]));
        row_minima.push_back(lo);
    }
    Num smallest = row_minima[0];
    for (size_t i = 1; i < m; ++i) smallest = kit::min2(smallest, row_minima[i]);
    const Num k = Num::integer(1) - smallest;
    std::vector<std::vector<Value>> B(m);
    for (size_t i = 0; i < m; ++i)
        for (size_t j = 0; j < n; ++j) B[i].push_back((ex(P[i][j]) + k).to_value());

    auto repeat = [](size_t count, const Value& v) { return rt::new_list(std::vector<Value>(count, v)); };
    // Row player: minimise sum u subject to B^T u >= 1.
    std::vector<Value> columns;
    for (size_t j = 0; j < n; ++j) {
        std::vector<Value> col;
        for (size_t i = 0; i < m; ++i) col.push_back(B[i][j]);
        columns.push_back(rt::new_list(std::move(col)));
    }
    const Value row_args[] = {rt::new_str("minimize"), repeat(m, Value::integer(1)), rt::new_list(std::move(columns)),
                              repeat(n, Value::integer(1)), repeat(n, rt::new_str(">=")), Value::boolean(false)};
    // Column player: maximise sum w subject to B w <= 1.
    std::vector<Value> rows;
    for (size_t i = 0; i < m; ++i) rows.push_back(rt::new_list(B[i]));
    const Value col_args[] = {rt::new_str("maximize"), repeat(n, Value::integer(1)), rt::new_list(std::move(rows)),
                              repeat(m, Value::integer(1)), repeat(m, rt::new_str("<=")), Value::boolean(false)};
    const Value row_lp = rt::unwrap(_lp(row_args));
    const Value col_lp = rt::unwrap(_lp(col_args));

    const Num s = Num::integer(1) / Num::of(kit::DictView(row_lp).at("value"));
    GameSolution g;
    g.value = (s - k).q();
    for (const Value& u : kit::items_of(kit::DictView(row_lp).at("x"))) g.row.push_back((Num::of(u) * s).q());
    for (const Value& w : kit::items_of(kit::DictView(col_lp).at("x"))) g.col.push_back((Num::of(w) * s).q());
    return g;
}

PyResult zero_sum_game(std::span<const Value> args) {
    return kit::bind<1>("zero_sum_game", args, [](const Value& A) {
        const GameSolution g = zero_sum_lp(read_payoff_matrix(A, "payoff matrix", 12));
        kit::Outputs out;
        out.add("value", kit::float_of(g.value));
        out.add("row_strategy_example", float_list(g.row));
        out.add("col_strategy_example", float_list(g.col));
        return out.dict();
    });
}

PyResult check_zero_sum_game(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), r(result);
    const auto A = float_rows(in.at("A"));
    if (A.empty()) kit::fail(rt::PyError::index());
    const size_t m = A.size();
    const size_t n = A[0].size();
    const std::vector<Value> xv = kit::items_of(r.at("row_strategy_example"));
    const std::vector<Value> yv = kit::items_of(r.at("col_strategy_example"));
    const Num v = Num::of(r.at("value"));
    if (xv.size() != m || yv.size() != n) return Value::flt(1.0);
    std::vector<Num> x, y;
    for (const Value& t : xv) x.push_back(Num::of(t));
    for (const Value& t : yv) y.push_back(Num::of(t));
    auto F = [&](size_t i, size_t j) {
        if (j >= A[i].size()) kit::fail(rt::PyError::index());
        return Num::flt(A[i][j].v);
    };

    // The gaps are measured in the size of the largest payoff (1 for an
    // all-zero matrix), so a game is judged alike at every scale: with a
    // floor of 1 a value off by a millionth of payoffs near 1e-6 would pass.
    Num scale = Num::flt(0.0);
    for (size_t i = 0; i < m; ++i)
        for (size_t j = 0; j < A[i].size(); ++j) scale = kit::max2(scale, abs(F(i, j)));
    if (scale == Num::flt(0.0)) scale = Num::flt(1.0);
    const Num one = Num::integer(1), zero = Num::flt(0.0);
    Num err = kit::max2(abs(kit::py_sum(x) - one), abs(kit::py_sum(y) - one));
    for (const Num& t : x) err = kit::max2(err, kit::max2(zero, -t));
    for (const Num& t : y) err = kit::max2(err, kit::max2(zero, -t));

    Num lo;
    for (size_t j = 0; j < n; ++j) {
        std::vector<Num> terms;
        for (size_t i = 0; i < m; ++i) terms.push_back(x[i] * F(i, j));
        const Num g = kit::py_sum(terms);
        lo = j == 0 ? g : kit::min2(lo, g);
    }
    Num hi;
    for (size_t i = 0; i < m; ++i) {
        std::vector<Num> terms;
        for (size_t j = 0; j < n; ++j) terms.push_back(F(i, j) * y[j]);
        const Num g = kit::py_sum(terms);
        hi = i == 0 ? g : kit::max2(hi, g);
    }
    Num res = kit::max2(err, kit::max2(zero, v - lo) / scale);
    res = kit::max2(res, kit::max2(zero, hi - v) / scale);
    return Value::flt(res.as_double());
}

// ---------------------------------------------------------------------------
// Nash equilibria
// ---------------------------------------------------------------------------

std::vector<std::pair<int, int>> _pure_ne(const Payoffs& MA, const Payoffs& MB) {
    const size_t m = MA.size(), n = MA[0].size();
    std::vector<std::pair<int, int>> out;
    for (size_t i = 0; i < m; ++i)
        for (size_t j = 0; j < n; ++j) {
            if (!(ex(MA[i][j]) == column_max(MA, j))) continue;
            if (ex(MB[i][j]) == row_max(MB, i)) out.emplace_back(static_cast<int>(i) + 1, static_cast<int>(j) + 1);
        }
    return out;
}

PyResult pure_nash_equilibria(std::span<const Value> args) {
    return kit::bind<2>("pure_nash_equilibria", args, [](const Value& A, const Value& B) {
        const Bimatrix g = read_bimatrix(A, B, 8);
        const auto eq = _pure_ne(g.A, g.B);
        std::vector<Value> pairs;
        for (const auto& [i, j] : eq)
            pairs.push_back(rt::new_list({Value::flt(static_cast<double>(i)), Value::flt(static_cast<double>(j))}));
        kit::Outputs out;
        out.add("count", static_cast<double>(eq.size()));
        out.add("equilibria", rt::new_list(std::move(pairs)));
        return out.dict();
    });
}

PyResult check_pure_nash_equilibria(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), r(result);
    std::vector<std::pair<int, int>> expected;
    if (kit::refused([&] {
            const Bimatrix g = read_bimatrix(in.at("A"), in.at("B"), 8);
            expected = _pure_ne(g.A, g.B);
        }))
        return Value::flt(1.0);
    // The reported pairs, each number rounded to the nearest integer.
    std::vector<Value> reported;
    for (const Value& pair : kit::items_of(r.at("equilibria"))) {
        const std::vector<Value> two = kit::items_of(pair);
        if (two.size() != 2) kit::fail_value("unpack");
        reported.push_back(rt::new_list({rt::unwrap(rt::py_round(two[0])), rt::unwrap(rt::py_round(two[1]))}));
    }
    std::vector<Value> wanted;
    for (const auto& [i, j] : expected) wanted.push_back(rt::new_list({Value::integer(i), Value::integer(j)}));
    const Value count_expected = Value::integer(static_cast<int64_t>(expected.size()));
    if (rt::values_equal(rt::new_list(reported), rt::new_list(wanted)) &&
        rt::values_equal(r.at("count"), count_expected))
        return Value::flt(0.0);
    const Num gap = abs(Num::of(r.at("count")) - Num::of(count_expected));
    return kit::max2(Num::flt(1.0), gap).to_value();
}

PyResult mixed_nash_2x2(std::span<const Value> args) {
    return kit::bind<2>("mixed_nash_2x2", args, [](const Value& A, const Value& B) {
        const Bimatrix g = read_bimatrix(A, B, 8);
        if (g.A.size() != 2 || g.A[0].size() != 2) kit::fail_value("give 2 x 2 payoff matrices");
        if (!_pure_ne(g.A, g.B).empty())
            kit::fail_value(
                "the game has a pure-strategy equilibrium: its mixed equilibrium is not the only one (ask for the pure "
                "equilibria)");
        const Num a11 = ex(g.A[0][0]), a12 = ex(g.A[0][1]), a21 = ex(g.A[1][0]), a22 = ex(g.A[1][1]);
        const Num b11 = ex(g.B[0][0]), b12 = ex(g.B[0][1]), b21 = ex(g.B[1][0]), b22 = ex(g.B[1][1]);
        const Num dA = ((a11 - a12) - a21) + a22;
        const Num dB = ((b11 - b12) - b21) + b22;
        const Num q = (a22 - a12) / dA;
        const Num p = (b22 - b21) / dB;
        const Num one = Num::integer(1);
        kit::Outputs out;
        out.add("p_row1", fl(p));
        out.add("q_col1", fl(q));
        out.add("row_payoff", fl(q * a11 + (one - q) * a12));
        out.add("col_payoff", fl(p * b11 + (one - p) * b21));
        return out.dict();
    });
}

PyResult check_mixed_nash_2x2(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), r(result);
    const auto [a11, a12, a21, a22] = two_by_two(float_rows(in.at("A")));
    const auto [b11, b12, b21, b22] = two_by_two(float_rows(in.at("B")));
    const Flt p = Flt::of(r.at("p_row1")), q = Flt::of(r.at("q_col1"));
    if (!(is_probability(p) && is_probability(q))) return Value::flt(1.0);
    const Flt rp = Flt::of(r.at("row_payoff")), cp = Flt::of(r.at("col_payoff"));
    const Flt uA = payoff_unit({a11, a12, a21, a22}), uB = payoff_unit({b11, b12, b21, b22});
    return Value::flt(largest({mix_gap(q, a11, a12, rp, uA), mix_gap(q, a21, a22, rp, uA),
                               mix_gap(p, b11, b21, cp, uB), mix_gap(p, b12, b22, cp, uB)})
                          .v);
}

}  // namespace qz::opt
