// The exact linear-programming driver _lp and the input reading shared by
// every linear program of the model.
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "kit/guard.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/floatparse.h"
#include "runtime/num.h"
#include "text/count.h"
#include "text/replace.h"
#include "topics/lp.h"
#include "topics/lp_core.h"

namespace qz::opt {

using rt::Kind;
using rt::PyError;
using rt::PyResult;
using rt::Value;

namespace lp {

// The match is exact: a value that is not a Str, or a spelling such as "=<", gives Other, which
// validate_lp rejects. Alternative spellings therefore have to pass through normalise_relations
// first.
Rel rel_of(const Value& v) {
    if (!v.is(Kind::Str)) return Rel::Other;
    std::string_view s = v.as_str();
    if (s == "<=") return Rel::Le;
    if (s == ">=") return Rel::Ge;
    if (s == "=") return Rel::Eq;
    return Rel::Other;
}

const char* rel_text(Rel r) {
    switch (r) {
        case Rel::Le: return "<=";
        case Rel::Ge: return ">=";
        case Rel::Eq: return "=";
        default: return "?";
    }
}

}  // namespace lp

namespace {

using lp::Rational;

// str(x) for the relations text: a Str is its own text.
std::string text_of(const Value& v) {
    switch (v.kind()) {
        case Kind::Str: return std::string(v.as_str());
        case Kind::Bool: return v.as_bool() ? "True" : "False";
        case Kind::Int: return std::to_string(v.as_int());
        case Kind::BigInt: return rt::bigint_text(v.as_bigint());
        case Kind::Float: return rt::float_repr(v.as_float());
        case Kind::Fraction: {
            const Rational& q = v.as_fraction();
            // A whole Fraction is written without its denominator, so 4/1 gives "4" while 3/2
            // gives "3/2".
            if (q.get_den() == 1) return rt::bigint_text(q.get_num());
            return rt::bigint_text(q.get_num()) + "/" + rt::bigint_text(q.get_den());
        }
        default: return std::string(rt::kind_name(v.kind()));
    }
}

// Decodes one UTF-8 code point at s[i]; advances i.
uint32_t next_cp(std::string_view s, size_t& i) {
    unsigned char c0 = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length: 0xE2 >> 4 is 14, hence three bytes. A byte
    // that fits no pattern counts as length 1, so i moves forward on malformed text too.
    int len = c0 < 0x80 ? 1 : (c0 >> 5) == 6 ? 2 : (c0 >> 4) == 14 ? 3 : (c0 >> 3) == 30 ? 4 : 1;
    // A sequence cut off by the end of the text is read as a single byte, which keeps the loop
    // below inside the view.
    if (i + static_cast<size_t>(len) > s.size()) len = 1;
    uint32_t cp = len == 1 ? c0 : len == 2 ? (c0 & 0x1Fu) : len == 3 ? (c0 & 0x0Fu) : (c0 & 0x07u);
    // Each further byte adds six bits: E2 89 A4 starts as 0x2, becomes 0x89 and ends as 0x2264.
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3Fu);
    i += static_cast<size_t>(len);
    return cp;
}

using text::replace_all;

}  // namespace

// Turns free text into a list of relation strings without checking their spelling or, beyond
// repeating a single one, their number; validate_lp does both. With m = 2, "=<; ==" gives "<=" and
// "=".
PyResult normalise_relations(const Value& relations, int64_t m) {
    auto all_le = [&] {
        std::vector<Value> out;
        for (int64_t i = 0; i < m; ++i) out.push_back(rt::new_str("<="));
        return rt::new_list(std::move(out));
    };
    if (relations.is_none()) return all_le();
    std::string text = text_of(relations);
    // Blank text means the same as None: every constraint is a <=.
    if (rt::trim_unicode_space(text).empty()) return all_le();
    // The byte strings are the UTF-8 forms of the one-character signs for "at most" and "at
    // least".
    text = replace_all(std::move(text), "\xE2\x89\xA4", "<=");
    text = replace_all(std::move(text), "\xE2\x89\xA5", ">=");
    // This is a view into text, so text must stay unchanged until the loop below has finished.
    std::string_view trimmed = rt::trim_unicode_space(text);
    std::vector<Value> pieces;
    std::string piece;
    auto flush = [&] {
        // Neighbouring separators, as in ", ", would otherwise produce empty relations.
        if (piece.empty()) return;
        if (piece == "=<") piece = "<=";
        else if (piece == "=>") piece = ">=";
        else if (piece == "==") piece = "=";
        pieces.push_back(rt::new_str(std::move(piece)));
        piece.clear();
    };
    for (size_t i = 0; i < trimmed.size();) {
        size_t start = i;
        uint32_t cp = next_cp(trimmed, i);
        if (cp == ',' || cp == ';' || rt::is_unicode_space(cp)) {
            flush();
        } else {
            piece.append(trimmed.substr(start, i - start));
        }
    }
    // The last relation has no separator after it, so it is still waiting in piece.
    flush();
    // One relation stands for all rows. Any other mismatch, such as two relations for three rows,
    // is left as it is and fails in validate_lp.
    if (pieces.size() == 1 && m > 1) {
        Value one = pieces[0];
        for (int64_t i = 1; i < m; ++i) pieces.push_back(one);
    }
    return rt::new_list(std::move(pieces));
}

namespace lp {

// The checks of read_lp_data; throws the first failing one.
void validate_lp(const Value& sense, const Value& c, const Value& A, const Value& b, const Value& rel) {
    const bool sense_ok =
        sense.is(Kind::Str) && (sense.as_str() == "maximize" || sense.as_str() == "minimize");
    if (!sense_ok) fail_value("the objective sense must be maximize or minimize");
    const int64_t n = len_of(c);
    const int64_t m = len_of(A);
    if (n == 0 || m == 0) fail_value("give at least one variable and one constraint");
    for (const Value& row : items_of(A))
        if (len_of(row) != n)
            fail_value("every constraint row must have " + text::counted(n, "coefficient", "coefficients") + " (one per variable)");
    if (len_of(b) != m)
        fail_value("the right-hand side must have " + text::entries(m) + " (one per constraint)");
    // A wrong number of relations and an unknown relation share one message. The length is
    // compared first, and the entries are looked at only if it fits.
    bool rel_ok = len_of(rel) == m;
    if (rel_ok)
        for (const Value& r : items_of(rel))
            if (rel_of(r) == Rel::Other) rel_ok = false;
    if (!rel_ok) fail_value("each constraint relation must be <=, >= or =");
    // The limit bounds the exact arithmetic: the standard form has at most 12 rows and 24 columns,
    // the dual program in solve_lp 25 rows and 48 columns. It comes last, so shape errors are
    // reported first.
    if (n > 12 || m > 12) fail_value("at most 12 variables and 12 constraints");
}

// Reads a validated problem exactly: A row by row, then c, then b.
LpProblem read_problem(const Value& sense, const Value& c, const Value& A, const Value& b, const Value& rel) {
    LpProblem p;
    p.minimize = sense.as_str() == "minimize";
    for (const Value& row : items_of(A)) {
        Vec r;
        for (const Value& e : items_of(row)) r.push_back(exact_of(e));
        p.A.push_back(std::move(r));
    }
    for (const Value& e : items_of(c)) p.c.push_back(exact_of(e));
    for (const Value& e : items_of(b)) p.b.push_back(exact_of(e));
    for (const Value& r : items_of(rel)) p.rel.push_back(rel_of(r));
    return p;
}

// Rewrites the problem as: minimise cost * x with rows * x = b and x >= 0, solves that, then maps
// the value and duals back to the stated sense. With certify, two more programs decide whether x
// and the duals are unique. An infeasible or unbounded problem ends in fail_value.
LpSolution solve_lp(const LpProblem& pr, bool certify) {
    const size_t m = pr.A.size();
    const size_t n = pr.c.size();
    std::vector<size_t> ineq;
    for (size_t i = 0; i < m; ++i)
        if (pr.rel[i] != Rel::Eq) ineq.push_back(i);
    const size_t N = n + ineq.size();

    Mat rows(m, Vec(N));
    for (size_t i = 0; i < m; ++i) {
        for (size_t j = 0; j < n; ++j) rows[i][j] = pr.A[i][j];
    }
    for (size_t k = 0; k < ineq.size(); ++k) {
        const size_t i = ineq[k];
        // The k-th inequality owns column n + k. With n = 2 and relations <=, =, >=, ineq is {0,
        // 2} and N is 4: row 0 gets +1 in column 2, row 2 gets -1 in column 3, and row 1 gets
        // nothing.
        rows[i][n + k] = pr.rel[i] == Rel::Le ? 1 : -1;
    }
    Vec cost(N);
    // Maximising 3x is solved as minimising -3x. Slack columns keep cost zero.
    for (size_t j = 0; j < n; ++j) cost[j] = pr.minimize ? pr.c[j] : Rational(-pr.c[j]);

    // Right-hand sides may be negative here: run_simplex flips such rows itself and restores the
    // sign of their duals.
    SimplexResult s = run_simplex(rows, pr.b, cost, kSimplexMaxIter);
    if (s.status == SimplexStatus::Infeasible)
        fail_value("the constraints are infeasible: no point satisfies all of them");
    if (s.status == SimplexStatus::Unbounded)
        fail_value("the objective is unbounded on the feasible region: there is no finite optimum");

    // v stays in the minimising sense, because the uniqueness programs below combine it with cost.
    // Only out.value is turned back.
    Rational v = 0;
    for (size_t j = 0; j < N; ++j) {
        charge(2);
        v += cost[j] * s.x[j];
    }
    LpSolution out;
    out.value = pr.minimize ? v : Rational(-v);
    out.x.assign(s.x.begin(), s.x.begin() + static_cast<ptrdiff_t>(n));
    out.p = s.y;
    // s.y belongs to the minimised problem, so a maximisation needs the opposite sign.
    if (!pr.minimize)
        for (Rational& q : out.p) q = -q;
    if (!certify) return out;
    out.certified = true;

    std::vector<char> basic(N, 0);
    // The basis holds indices below N, since run_simplex pivots artificial columns out or drops
    // their rows before it returns an optimum.
    for (int k : s.basis) basic[static_cast<size_t>(k)] = 1;

    // Is x the only optimum? Maximise the sum of the non-basic variables
    // over the optimal face.
    {
        Mat rows2 = rows;
        // The extra row cost * x = v restricts the program to optimal points. If the non-basic
        // variables must all be zero there, the basis fixes the rest and x is unique. For maximise
        // x + y with x + y <= 4, the corner (4, 0) has y non-basic, yet y can reach 4, so x is not
        // unique.
        rows2.push_back(cost);
        Vec rhs2 = pr.b;
        rhs2.push_back(v);
        Vec cost2(N);
        for (size_t j = 0; j < N; ++j)
            if (!basic[j]) cost2[j] = -1;
        SimplexResult s2 = run_simplex(rows2, rhs2, cost2, kSimplexMaxIter);
        bool unique = false;
        // An unbounded sum means that a non-basic variable can grow along the optimal face, so
        // unique stays false.
        if (s2.status == SimplexStatus::Optimal) {
            Rational sum = 0;
            for (size_t j = 0; j < N; ++j) {
                if (basic[j]) continue;
                charge();
                sum += s2.x[j];
            }
            unique = sgn(sum) == 0;
        }
        out.x_unique = unique;
    }

    // Are the duals unique? Maximise the dual slack of the basic columns
    // over the dual optimal face.
    if (s.dropped > 0) {
        // A dropped row is a combination of the others, so the duals can be shifted along that
        // combination without changing the dual objective or any slack.
        out.p_unique = false;
        return out;
    }
    {
        // The duals are free in sign while the simplex needs non-negative variables, so each is
        // split into a difference: columns 0..m-1 minus columns m..2m-1. The N dual slacks follow.
        const size_t W = 2 * m + N;
        Mat rows3(N + 1, Vec(W));
        Vec rhs3(N + 1);
        for (size_t j = 0; j < N; ++j) {
            for (size_t i = 0; i < m; ++i) {
                rows3[j][i] = rows[i][j];
                rows3[j][m + i] = -rows[i][j];
            }
            rows3[j][2 * m + j] = 1;
            rhs3[j] = cost[j];
        }
        for (size_t i = 0; i < m; ++i) {
            rows3[N][i] = pr.b[i];
            rows3[N][m + i] = -pr.b[i];
        }
        // By strong duality, b * y = v holds exactly at the optimal duals among the feasible ones.
        rhs3[N] = v;
        Vec cost3(W);
        // If the slacks of the basic columns must all be zero, y solves a square non-singular
        // system and is unique. With m = 2 the slack of column 3 sits at index 7.
        for (int k : s.basis) cost3[2 * m + static_cast<size_t>(k)] = -1;
        SimplexResult s3 = run_simplex(rows3, rhs3, cost3, kSimplexMaxIter);
        bool unique = false;
        if (s3.status == SimplexStatus::Optimal) {
            Rational sum = 0;
            for (int k : s.basis) {
                charge();
                sum += s3.x[2 * m + static_cast<size_t>(k)];
            }
            unique = sgn(sum) == 0;
        }
        out.p_unique = unique;
    }
    return out;
}

Value fraction_list(const Vec& v) {
    std::vector<Value> items;
    items.reserve(v.size());
    for (const Rational& q : v) items.push_back(Value::fraction(q));
    return rt::new_list(std::move(items));
}

}  // namespace lp

// Checks without converting: success yields None, and the caller reads the data itself.
PyResult read_lp_data(const Value& sense, const Value& c, const Value& A, const Value& b, const Value& rel) {
    return kit::guarded([&] {
        lp::validate_lp(sense, c, A, b, rel);
        return Value::none();
    });
}

PyResult _lp(std::span<const Value> args, rt::KwPairs kwargs) {
    static constexpr std::array<std::string_view, 6> kParams = {"sense", "c", "A", "b", "rel", "certify"};
    static const std::array<rt::Absent, 6> kDefaults = {std::nullopt, std::nullopt, std::nullopt,
                                                        std::nullopt, std::nullopt, Value::boolean(true)};
    QZ_TRY(std::vector<Value> a, rt::bind_arguments("_lp", kParams, kDefaults, args, std::move(kwargs)));
    return kit::guarded([&] {
        // The indices into a follow the order of kParams. The relations are not normalised here,
        // so rel must already be a list of "<=", ">=" or "=".
        lp::validate_lp(a[0], a[1], a[2], a[3], a[4]);
        lp::LpProblem problem = lp::read_problem(a[0], a[1], a[2], a[3], a[4]);
        const bool certify = rt::is_truthy(a[5]);
        lp::LpSolution sol = lp::solve_lp(problem, certify);
        std::vector<std::pair<Value, Value>> items;
        items.emplace_back(rt::new_str("value"), Value::fraction(sol.value));
        items.emplace_back(rt::new_str("x"), lp::fraction_list(sol.x));
        items.emplace_back(rt::new_str("p"), lp::fraction_list(sol.p));
        // Without certify the uniqueness flags were not computed, so their keys are left out.
        if (certify) {
            items.emplace_back(rt::new_str("x_unique"), Value::boolean(sol.x_unique));
            items.emplace_back(rt::new_str("p_unique"), Value::boolean(sol.p_unique));
        }
        return rt::new_dict(std::move(items));
    });
}

}  // namespace qz::opt
