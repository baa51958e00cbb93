// The two simplex capabilities (linear_program, lp_shadow_prices), their
// answer Dict and the duality certificate that checks them.
#include <string>

#include "runtime/compare.h"
#include "runtime/num.h"
#include "kit/dict_view.h"
#include "kit/outputs.h"
#include "topics/lp.h"
#include "topics/lp_core.h"
#include "topics/lp_num.h"

namespace qz::opt {

using rt::Kind;
using rt::PyError;
using rt::PyResult;
using rt::Value;

namespace {

using lp::Num;

Value float_list_of(const Value& xs) {
    std::vector<Value> out;
    for (const Value& v : lp::items_of(xs)) out.push_back(Value::flt(kit::output_float(Num::of(v))));
    return rt::new_list(std::move(out));
}

std::vector<Num> nums_of(const Value& xs) {
    std::vector<Num> out;
    for (const Value& v : lp::items_of(xs)) out.push_back(Num::of(v));
    return out;
}

// Shared path of both capabilities: normalise the relations, solve with certification, then build
// the answer. They differ only in the last flag, which refuses an optimum whose dual prices are
// not unique.
Value answer(const Value& sense, const Value& c, const Value& A, const Value& b, const Value& relations,
             bool need_unique_duals) {
    const int64_t m = lp::len_of(A);
    // The row count is needed here because a missing or single relation is expanded to one per
    // row.
    Value rel = rt::unwrap(normalise_relations(relations, m));
    Value args[] = {sense, c, A, b, rel, Value::boolean(true)};
    Value res = rt::unwrap(_lp(args));
    if (need_unique_duals && !rt::is_truthy(kit::DictView(res).at("p_unique")))
        lp::fail_value(
            "the shadow prices are not unique at this optimum (a degenerate optimal solution); only "
            "one-sided rates of change exist");
    return rt::unwrap(build_lp_outputs(res));
}

}  // namespace

// The key names carry the uniqueness result: a solution that is not unique is stored as
// x_one_optimal instead of x, and the prices likewise. check_linear_program depends on these
// names, so both must change together.
PyResult build_lp_outputs(const Value& res) {
    return kit::guarded([&]() -> PyResult {
        const bool x_unique = rt::is_truthy(kit::DictView(res).at("x_unique"));
        const bool p_unique = rt::is_truthy(kit::DictView(res).at("p_unique"));
        kit::Outputs out;
        out.add("optimal_value", kit::output_float(Num::of(kit::DictView(res).at("value"))));
        out.add(x_unique ? "x" : "x_one_optimal", float_list_of(kit::DictView(res).at("x")));
        out.add("solution_unique", rt::new_str(x_unique ? "yes" : "no"));
        out.add(p_unique ? "shadow_prices" : "dual_one_optimal", float_list_of(kit::DictView(res).at("p")));
        return out.dict();
    });
}

PyResult linear_program(std::span<const Value> args) {
    // The count is tested before the span is indexed, as the body reads five arguments by
    // position.
    if (args.size() < 5) return PyError::type("linear_program() missing argument");
    return kit::guarded([&]() -> PyResult { return answer(args[0], args[1], args[2], args[3], args[4], false); });
}

PyResult lp_shadow_prices(std::span<const Value> args) {
    if (args.size() < 5) return PyError::type("lp_shadow_prices() missing argument");
    return kit::guarded([&]() -> PyResult { return answer(args[0], args[1], args[2], args[3], args[4], true); });
}

// Tests primal feasibility, dual feasibility and equal objectives, and returns the largest scaled
// violation. By weak duality, a feasible pair with equal objectives is optimal, so the problem
// need not be solved again. For maximise 3x with x <= 4, the claim x = 4, p = 3, value 12 gives y
// = -3, a reduced cost of -3 + 3 = 0 and both objectives 12, hence residual 0.
PyResult check_lp_solution(const Value& inputs, const Value& x_v, const Value& p_v, const Value& value_v) {
    const Value sense = kit::DictView(inputs).at("sense");
    const Value c_v = kit::DictView(inputs).at("c");
    const Value A_v = kit::DictView(inputs).at("A");
    const Value b_v = kit::DictView(inputs).at("b");
    const std::vector<Value> rows = lp::items_of(A_v);
    const int64_t m = lp::len_of(A_v);
    const std::vector<Value> rel = lp::items_of(rt::unwrap(normalise_relations(kit::DictView(inputs).get("relations"), m)));
    // A solution of the wrong shape gets residual 1.0 at once; the loops below rely on y having
    // one entry per row.
    if (lp::len_of(p_v) != m || lp::len_of(x_v) != lp::len_of(c_v)) return Value::flt(1.0);

    const Num one = Num::flt(1.0), zero = Num::flt(0.0);
    const bool minimize = sense.is(Kind::Str) && sense.as_str() == "minimize";
    // Multiplying costs and prices by s turns a maximisation into a minimisation, so one set of
    // sign rules serves both senses.
    const Num s = minimize ? one : -one;
    const std::vector<Num> c = nums_of(c_v), b = nums_of(b_v), x = nums_of(x_v), p = nums_of(p_v);
    std::vector<std::vector<Num>> A;
    for (const Value& row : rows) A.push_back(nums_of(row));
    std::vector<Num> cp, y;
    for (const Num& cj : c) cp.push_back(s * cj);
    for (const Num& pi : p) y.push_back(s * pi);

    // D, X and Y are the largest magnitudes in the data, in x and in y. Starting from 1 prevents
    // division by zero and keeps small data from inflating a violation.
    Num D = one;
    for (const Num& cj : c) D = lp::max2(D, abs(cj));
    for (const Num& bi : b) D = lp::max2(D, abs(bi));
    for (const auto& row : A)
        for (const Num& a : row) D = lp::max2(D, abs(a));
    Num X = one;
    for (const Num& xj : x) X = lp::max2(X, abs(xj));
    Num Y = one;
    // A problem without rows has no multipliers, so y[0] must not be read and Y stays 1.
    if (!y.empty()) {
        Num largest = abs(y[0]);
        for (size_t i = 1; i < y.size(); ++i) largest = lp::max2(largest, abs(y[i]));
        Y = lp::max2(one, largest);
    }

    auto index_error = [] { return rt::PyException{PyError::index()}; };
    Num worst = zero;
    for (size_t i = 0; i < A.size(); ++i) {
        const auto& row = A[i];
        std::vector<Num> terms;
        for (size_t j = 0; j < row.size() && j < x.size(); ++j) terms.push_back(row[j] * x[j]);
        const Num lhs = lp::py_sum(terms);
        if (i >= b.size()) throw index_error();
        const Num le = lp::max2(zero, lhs - b[i]);
        const Num ge = lp::max2(zero, b[i] - lhs);
        const Num eq = abs(lhs - b[i]);
        if (i >= rel.size()) throw index_error();
        const lp::Rel r = lp::rel_of(rel[i]);
        if (r == lp::Rel::Other) throw rt::PyException{PyError::key("relation")};
        // Only the violation matching the row's relation counts: for lhs 5 and b 3, a <= row is
        // off by 2 while a >= row is off by 0.
        const Num& primal = r == lp::Rel::Le ? le : r == lp::Rel::Ge ? ge : eq;
        worst = lp::max2(worst, primal / (D * X));
        const Num dle = lp::max2(zero, y[i]);
        const Num dge = lp::max2(zero, -y[i]);
        // In the minimisation form, a <= row needs a multiplier of at most 0, a >= row one of at
        // least 0, and an equality allows either sign.
        const Num& dual = r == lp::Rel::Le ? dle : r == lp::Rel::Ge ? dge : zero;
        worst = lp::max2(worst, dual / D);
    }
    // Every variable is bounded below by 0, so a negative x is a violation of its own size.
    for (const Num& xj : x) worst = lp::max2(worst, lp::max2(zero, -xj) / X);
    for (size_t j = 0; j < c.size(); ++j) {
        std::vector<Num> terms;
        for (size_t i = 0; i < A.size(); ++i) {
            // The product loop above merely stops at the end of a short row; here a missing column
            // raises an Index error.
            if (j >= A[i].size()) throw index_error();
            terms.push_back(A[i][j] * y[i]);
        }
        // The reduced cost of column j. It must not be negative, or raising that variable could
        // still lower the minimised objective.
        const Num r = cp[j] - lp::py_sum(terms);
        worst = lp::max2(worst, lp::max2(zero, -r) / (D * Y));
    }
    std::vector<Num> pterms, dterms;
    for (size_t j = 0; j < c.size() && j < x.size(); ++j) pterms.push_back(c[j] * x[j]);
    const Num primal = lp::py_sum(pterms);
    for (size_t i = 0; i < b.size() && i < y.size(); ++i) dterms.push_back(b[i] * y[i]);
    // The second factor s undoes the sign held in y, so the dual objective is in the problem's own
    // sense, like the primal sum and the claimed value.
    const Num dual = s * lp::py_sum(dterms);
    const Num value = Num::of(value_v);
    // The objective can be near 0 while its terms c_j x_j and b_i y_i are
    // large, and the rounding of x and y stays in the sums: the gaps are
    // measured against the size of those terms as well.
    Num V = lp::max2(lp::max2(lp::max2(one, abs(value)), abs(primal)), abs(dual));
    for (const Num& t : pterms) V = lp::max2(V, abs(t));
    for (const Num& t : dterms) V = lp::max2(V, abs(t));
    // Both objectives are compared with the claimed value, so a wrong value is caught even when x
    // and p agree with each other.
    Num res = lp::max2(lp::max2(worst, abs(primal - value) / V), abs(dual - value) / V);
    return res.to_value();
}

PyResult check_linear_program(const Value& inputs, const Value& result) {
    const Value d1 = kit::DictView(result).get("x_one_optimal");
    // Either name is accepted, with the unique one preferred. An answer holding neither is given
    // residual 1.0 below, before the certificate is tried.
    const Value x = kit::DictView(result).has("x") ? kit::DictView(result).get("x") : d1;
    const Value d2 = kit::DictView(result).get("dual_one_optimal");
    const Value p = kit::DictView(result).has("shadow_prices") ? kit::DictView(result).get("shadow_prices") : d2;
    if (x.is_none() || p.is_none()) return Value::flt(1.0);
    return check_lp_solution(inputs, x, p, kit::DictView(result).at("optimal_value"));
}

}  // namespace qz::opt
