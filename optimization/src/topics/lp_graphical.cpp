// The graphical corner-point method for linear programs in two variables,
// and its check. Corners are intersections of boundary lines, in exact
// fractions; unboundedness is decided from the extreme rays of the recession
// cone, never from the corners.
#include <algorithm>
#include <string>

#include "runtime/compare.h"
#include "runtime/num.h"
#include "kit/dict_view.h"
#include "topics/lp.h"
#include "topics/lp_core.h"
#include "topics/lp_num.h"

namespace qz::opt {

using rt::Kind;
using rt::PyError;
using rt::PyResult;
using rt::Value;

namespace lp {
namespace {

// One constraint: a1 * x + a2 * y, compared by rel with r.
struct Row2 {
    Rational a1, a2, r;
    Rel rel;
};
// Used both for a corner and for the direction of a ray.
struct Point {
    Rational x, y;
};

// The corners are distinct and sorted by x, then y. The rays are neither scaled nor freed of
// duplicates.
struct Corners {
    std::vector<Point> corners;
    std::vector<Point> rays;
};

// Order comparisons are charged as work, the equality test is not. A row whose relation is Other
// counts as satisfied, so it does not restrict the region.
bool violates(const Row2& row, const Rational& lhs, const Rational& rhs) {
    switch (row.rel) {
        case Rel::Le: charge(); return lhs > rhs;
        case Rel::Ge: charge(); return lhs < rhs;
        case Rel::Eq: return lhs != rhs;
        default: return false;
    }
}

// The sign conditions x >= 0 and y >= 0 are not among the rows, so they are tested here. The test
// stops at the first failure, and the work charged depends on the order of the rows.
bool feasible(const std::vector<Row2>& rows, const Rational& x, const Rational& y) {
    charge();
    if (sgn(x) < 0) return false;
    charge();
    if (sgn(y) < 0) return false;
    for (const Row2& row : rows) {
        charge(3);
        Rational lhs = row.a1 * x + row.a2 * y;
        if (violates(row, lhs, row.r)) return false;
    }
    return true;
}

// Intersects each pair of boundary lines, keeps the feasible points, then looks for directions in
// which the region never ends. It does not validate: surplus rows or right-hand sides are ignored,
// because the check also calls it on inputs that have not passed read_lp_data.
Corners corners_of(const Value& A, const Value& b, const Value& relations) {
    std::vector<Vec> a_rows;
    for (const Value& row : items_of(A)) {
        Vec r;
        for (const Value& e : items_of(row)) r.push_back(exact_of(e));
        a_rows.push_back(std::move(r));
    }
    Vec rhs;
    for (const Value& e : items_of(b)) rhs.push_back(exact_of(e));
    const std::vector<Value> rels = items_of(relations);

    struct Line {
        Rational a1, a2, r;
    };
    std::vector<Line> lines;
    for (size_t i = 0; i < a_rows.size() && i < rhs.size(); ++i) {
        // Only the first two coefficients are used; a shorter row raises an index error instead of
        // reading past its end.
        if (a_rows[i].size() < 2) throw rt::PyException{PyError::index()};
        lines.push_back({a_rows[i][0], a_rows[i][1], rhs[i]});
    }
    // The axes x = 0 and y = 0 are boundaries too. Without them corners such as the origin would
    // be missed.
    lines.push_back({Rational(1), Rational(0), Rational(0)});
    lines.push_back({Rational(0), Rational(1), Rational(0)});

    std::vector<Row2> rows;
    // A row without a relation still supplies a boundary line above but does not restrict the
    // region.
    for (size_t i = 0; i < a_rows.size() && i < rhs.size() && i < rels.size(); ++i)
        rows.push_back({a_rows[i][0], a_rows[i][1], rhs[i], rel_of(rels[i])});

    Corners out;
    for (size_t i = 0; i < lines.size(); ++i) {
        for (size_t j = i + 1; j < lines.size(); ++j) {
            const Line& l1 = lines[i];
            const Line& l2 = lines[j];
            charge(3);
            Rational det = l1.a1 * l2.a2 - l1.a2 * l2.a1;
            // A zero determinant means parallel or identical lines, or a row of zeros, so there is
            // no single crossing point to divide for.
            if (sgn(det) == 0) continue;
            charge(8);
            // Cramer's rule: x + y = 4 and x = 0 give det = -1, x = 0 / -1 = 0 and y = -4 / -1 =
            // 4.
            Rational x = (l1.r * l2.a2 - l1.a2 * l2.r) / det;
            Rational y = (l1.a1 * l2.r - l1.r * l2.a1) / det;
            if (!feasible(rows, x, y)) continue;
            bool seen = false;
            // Several lines may cross in one point. The fractions are exact, so plain equality
            // finds the repeats without a tolerance.
            for (const Point& p : out.corners)
                if (p.x == x && p.y == y) seen = true;
            if (!seen) out.corners.push_back({std::move(x), std::move(y)});
        }
    }
    // Sorting makes the order of the corners independent of the order of the constraints.
    std::stable_sort(out.corners.begin(), out.corners.end(), [](const Point& p, const Point& q) {
        int c = cmp(p.x, q.x);
        return c != 0 ? c < 0 : p.y < q.y;
    });

    // In the plane an extreme ray runs along an axis or a constraint line, so these directions and
    // both directions of each line suffice. For x - y <= 1 the candidates are (-1, -1), which is
    // discarded, and (1, 1), which is kept.
    std::vector<Point> cands = {{Rational(1), Rational(0)}, {Rational(0), Rational(1)}};
    for (const Row2& row : rows) cands.push_back({row.a2, Rational(-row.a1)});
    for (const Row2& row : rows) cands.push_back({Rational(-row.a2), row.a1});
    for (const Point& d : cands) {
        // A row with two zero coefficients gives no direction.
        if (sgn(d.x) == 0 && sgn(d.y) == 0) continue;
        charge();
        if (sgn(d.x) < 0) continue;
        charge();
        if (sgn(d.y) < 0) continue;
        bool ray = true;
        for (const Row2& row : rows) {
            charge(3);
            Rational v = row.a1 * d.x + row.a2 * d.y;
            // Comparing with 0 instead of r asks whether a move along d keeps the constraint
            // satisfied however long it is.
            if (violates(row, v, Rational(0))) {
                ray = false;
                break;
            }
        }
        // The same direction can be added twice: a row y <= 3 yields (1, 0) again, next to the
        // axis candidate.
        if (ray) out.rays.push_back(d);
    }
    return out;
}

// An exact corner coordinate as the float shown; beyond the double range the
// answer is refused as the input's fault.
Value float_value(const Rational& q) { return Value::flt(kit::output_float(q)); }

Value point_value(const Point& p, bool as_float) {
    if (as_float) return rt::new_list({float_value(p.x), float_value(p.y)});
    return rt::new_tuple({Value::fraction(p.x), Value::fraction(p.y)});
}

// A number at its exact value: a Float at its exact binary value, exact
// kinds as they are; a non-finite Float fails the check.
Num exact_num(const Value& v) {
    if (!v.is(Kind::Float)) return Num::of(v);
    const double d = v.as_float();
    // This must come before the conversion, since a GMP rational cannot hold an infinity or a NaN.
    if (!std::isfinite(d)) throw rt::PyException{PyError::value("a reported number is not finite")};
    return Num::exact(Rational(d));
}

Value item_at(const std::vector<Value>& items, size_t i) {
    if (i >= items.size()) throw rt::PyException{PyError::index()};
    return items[i];
}

}  // namespace
}  // namespace lp

// Returns exact fractions and does not use the objective. The rays ignore the right-hand sides, so
// the list of rays can be non-empty even when no corner exists.
PyResult enumerate_corners(const Value& /*c*/, const Value& A, const Value& b, const Value& relations) {
    return kit::guarded([&]() -> PyResult {
        lp::Corners cs = lp::corners_of(A, b, relations);
        std::vector<Value> corners, rays;
        for (const lp::Point& p : cs.corners) corners.push_back(lp::point_value(p, false));
        for (const lp::Point& p : cs.rays) rays.push_back(lp::point_value(p, false));
        return rt::new_tuple({rt::new_list(std::move(corners)), rt::new_list(std::move(rays))});
    });
}

PyResult lp_two_variable_graphical(std::span<const Value> args) {
    if (args.size() < 5) return PyError::type("lp_two_variable_graphical() missing argument");
    return kit::guarded([&]() -> PyResult {
        const Value &sense = args[0], &c = args[1], &A = args[2], &b = args[3];
        // The relations must be expanded to one per row before read_lp_data, which insists on that
        // number.
        const Value rel = rt::unwrap(normalise_relations(args[4], lp::len_of(A)));
        if (lp::len_of(c) != 2) lp::fail_value("the graphical method takes exactly 2 variables");
        rt::unwrap(read_lp_data(sense, c, A, b, rel));
        lp::Corners cs = lp::corners_of(A, b, rel);
        // A region within x >= 0 and y >= 0 contains no complete line, so if it is not empty it
        // has a corner. No corners therefore means infeasible, and this must be settled before the
        // rays are given any meaning.
        if (cs.corners.empty()) lp::fail_value("the constraints are infeasible: no point satisfies all of them");
        const bool maximize = sense.as_str() == "maximize";
        const std::vector<Value> cv = lp::items_of(c);
        const lp::Rational c1 = lp::exact_of(cv[0]);
        const lp::Rational c2 = lp::exact_of(cv[1]);
        for (const lp::Point& d : cs.rays) {
            lp::charge(5);
            lp::Rational gain = c1 * d.x + c2 * d.y;
            if (!maximize) gain = -gain;
            // One improving ray is enough: maximising x + y under x - y <= 1 gains 2 per step
            // along (1, 1). A gain of zero is not unbounded and is handled further down.
            if (sgn(gain) > 0)
                lp::fail_value("the objective is unbounded on the feasible region: there is no finite optimum");
        }
        std::vector<lp::Rational> z;
        for (const lp::Point& p : cs.corners) {
            lp::charge(3);
            z.push_back(c1 * p.x + c2 * p.y);
        }
        // There is at least one corner here, and z[i] belongs to cs.corners[i].
        lp::Rational best = z[0];
        for (size_t i = 1; i < z.size(); ++i) {
            lp::charge();
            if (maximize ? best < z[i] : z[i] < best) best = z[i];
        }
        std::vector<Value> optimal, all;
        size_t n_opt = 0;
        const lp::Point* opt = nullptr;
        for (size_t i = 0; i < z.size(); ++i) {
            // Exact equality finds every tied corner, which a comparison of rounded floats could
            // miss.
            if (z[i] == best) {
                optimal.push_back(lp::point_value(cs.corners[i], true));
                ++n_opt;
                // The pointer stays valid because cs.corners is not changed again. It is used only
                // when a single corner is optimal.
                opt = &cs.corners[i];
            }
        }
        for (const lp::Point& p : cs.corners) all.push_back(lp::point_value(p, true));
        bool flat = false;
        for (const lp::Point& d : cs.rays) {
            lp::charge(3);
            // A ray with zero gain extends the optimum without end, so one optimal corner is not
            // yet a unique solution. Minimising y with x >= 1 has the single corner (1, 0), but
            // every point to its right is as good.
            if (sgn(lp::Rational(c1 * d.x + c2 * d.y)) == 0) {
                flat = true;
                break;
            }
        }
        std::vector<std::pair<Value, Value>> items;
        items.emplace_back(rt::new_str("optimal_value"), lp::float_value(best));
        items.emplace_back(rt::new_str("optimal_corners"), rt::new_list(std::move(optimal)));
        items.emplace_back(rt::new_str("corner_points"), rt::new_list(std::move(all)));
        const bool unique = n_opt == 1 && !flat;
        // With several optima no single point is singled out, so the keys x and y are absent.
        if (unique) {
            items.emplace_back(rt::new_str("x"), lp::float_value(opt->x));
            items.emplace_back(rt::new_str("y"), lp::float_value(opt->y));
        }
        items.emplace_back(rt::new_str("solution_unique"), rt::new_str(unique ? "yes" : "no"));
        return rt::new_dict(std::move(items));
    });
}

// Recomputes the corners from the inputs and returns an error measure, 0 for full agreement. It is
// the largest of the gap in the optimal value, the objective gaps at the reported corners and
// their constraint violations.
PyResult check_lp_two_variable_graphical(const Value& inputs, const Value& result) {
    using lp::Num;
    const Value c = kit::DictView(inputs).at("c");
    const Value A = kit::DictView(inputs).at("A");
    const Value b = kit::DictView(inputs).at("b");
    const Value rel = rt::unwrap(normalise_relations(kit::DictView(inputs).get("relations"), lp::len_of(A)));
    lp::Corners cs;
    try {
        cs = lp::corners_of(A, b, rel);
    } catch (rt::PyException& e) {
        // An Unsupported error is passed on to the caller; other failures to build the corners
        // count as an error of 1.
        if (e.error.kind == rt::ErrKind::Unsupported) throw;
        return Value::flt(1.0);
    }
    // Without corners there is nothing to compare with, and the
    // objective's coefficients are never read.
    if (cs.corners.empty()) return Value::flt(1.0);
    const std::vector<Value> cv = lp::items_of(c);
    const Num c0 = lp::exact_num(lp::item_at(cv, 0));
    const Num c1 = lp::exact_num(lp::item_at(cv, 1));
    std::vector<Num> vals, terms0, terms1;
    for (const lp::Point& p : cs.corners) {
        // The two products are kept beside their sum because term_gap below is given the
        // individual terms as well.
        terms0.push_back(c0 * Num::exact(p.x));
        terms1.push_back(c1 * Num::exact(p.y));
        vals.push_back(terms0.back() + terms1.back());
    }
    const Value sense = kit::DictView(inputs).at("sense");
    // Any sense other than "maximize" is treated as a minimisation, since the inputs are not
    // validated here.
    const bool maximize = sense.is(Kind::Str) && sense.as_str() == "maximize";
    size_t at = 0;
    for (size_t i = 1; i < vals.size(); ++i)
        if (maximize ? vals[at] < vals[i] : vals[i] < vals[at]) at = i;
    const Num& best = vals[at];
    const Num value = lp::exact_num(kit::DictView(result).at("optimal_value"));
    // The optimum can be near 0 while its terms are large; the check reads
    // the coefficients at their binary values, which differ from the
    // decimals the answer was computed from by a rounding of those terms.
    Num err = Num::flt(kit::term_gap(best, value, {terms0[at], terms1[at]}).as_double());
    // A result that does not list optimal corners is judged by its value alone.
    if (result.is(Kind::Dict) && result.as_dict().find(rt::new_str("optimal_corners")) < 0)
        return err.to_value();
    const Value corners = kit::DictView(result).get("optimal_corners");
    const std::vector<Value> rows = lp::items_of(A);
    const std::vector<Value> bs = lp::items_of(b);
    const std::vector<Value> rs = lp::items_of(rel);
    // Each reported corner is measured exactly (the floats shown, taken
    // at their exact binary values), so that the check neither depends on
    // the scale of the program nor overflows near the end of the double
    // range.
    for (const Value& pt : lp::items_of(corners)) {
        const std::vector<Value> xy = lp::items_of(pt);
        if (xy.size() != 2) throw rt::PyException{PyError::value("unpack")};
        const Num x = lp::exact_num(xy[0]), y = lp::exact_num(xy[1]);
        // The same at a reported corner, whose rounding also stays in the sum.
        const Num o0 = c0 * x, o1 = c1 * y;
        err = lp::max2(err, Num::flt(kit::term_gap(o0 + o1, value, {o0, o1}).as_double()));
        // The same shortest-length rule as in corners_of, so a row without a right-hand side or
        // relation is skipped.
        for (size_t i = 0; i < rows.size() && i < bs.size() && i < rs.size(); ++i) {
            const std::vector<Value> row = lp::items_of(rows[i]);
            const Num bi = lp::exact_num(bs[i]);
            const Num t1 = lp::exact_num(lp::item_at(row, 0)) * x;
            const Num t2 = lp::exact_num(lp::item_at(row, 1)) * y;
            const Num lhs = t1 + t2;
            const Num zero = Num::integer(0);
            const Num le = lp::max2(zero, lhs - bi);
            const Num ge = lp::max2(zero, bi - lhs);
            const Num eq = abs(lhs - bi);
            const lp::Rel r = lp::rel_of(rs[i]);
            if (r == lp::Rel::Other) throw rt::PyException{PyError::key("relation")};
            // With bi = 4 and lhs = 5, le is 1, ge is 0 and eq is 1: the row is violated as <= or
            // =, but not as >=.
            const Num& v = r == lp::Rel::Le ? le : r == lp::Rel::Ge ? ge : eq;
            // Showing a corner as floats moves each coordinate by up to
            // half a unit in the last place; the violation that this
            // alone can cause (2^-52 of each term's size) is not held
            // against the answer.
            const Num rounding = (abs(t1) + abs(t2)) * Num::exact(rt::Rational(1, mpz_class(1) << 52));
            const Num beyond = lp::max2(zero, v - rounding);
            // The violation is taken relative to the right-hand side, but never divided by less
            // than 1: an excess of 2 counts as 0.02 when bi is 100 and as 2 when bi is 0.
            err = lp::max2(err, Num::flt((beyond / lp::max2(Num::integer(1), abs(bi))).as_double()));
        }
    }
    return err.to_value();
}

}  // namespace qz::opt
