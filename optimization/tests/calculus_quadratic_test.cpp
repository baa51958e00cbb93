// The exact quadratic capabilities: the one-variable optimum, the
// quadratic-model toolkit, the unconstrained and equality-constrained
// programs, the steepest-descent step and the two-variable critical point,
// with their checks (including doctored and non-finite answers).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "topics/calculus_quadratic.h"
#include "checked.h"

namespace qz::opt {
namespace {

using rt::Value;
using Body = rt::PyResult (*)(std::span<const Value>);
using Check = rt::PyResult (*)(const Value&, const Value&);

Value fl(double d) { return Value::flt(d); }
Value vec(std::initializer_list<double> xs) {
    std::vector<Value> v;
    for (double x : xs) v.push_back(fl(x));
    return rt::new_list(std::move(v));
}
Value mat(std::initializer_list<std::initializer_list<double>> rows) {
    std::vector<Value> v;
    for (auto r : rows) v.push_back(vec(r));
    return rt::new_list(std::move(v));
}
Value str(const char* s) { return rt::new_str(s); }

// A named input set, kept in order; "call" passes the values positionally.
struct Named {
    // The order of items is the positional order of the body's parameters, so each builder of a
    // Named has to list its inputs in that order. The check side looks them up by name in the Dict
    // instead.
    std::vector<std::pair<std::string, Value>> items;
    Value dict() const {
        std::vector<std::pair<Value, Value>> kv;
        for (const auto& [k, v] : items) kv.emplace_back(rt::new_str(k), v);
        return rt::new_dict(std::move(kv));
    }
    std::vector<Value> values() const {
        std::vector<Value> v;
        for (const auto& kv : items) v.push_back(kv.second);
        return v;
    }
};

rt::PyResult call(Body body, const Named& in) {
    // The body takes a span, which does not own its elements, so the vector needs a name and has
    // to live until the body returns.
    const std::vector<Value> args = in.values();
    return body(args);
}
// Folds three outcomes into one string, so that one EXPECT_EQ covers both the kind and the text of
// a refusal. A body that wrongly answers shows up as "answered", and an error of another kind
// cannot pass for a Value error.
std::string refusal(Body body, const Named& in) {
    rt::PyResult r = call(body, in);
    if (r.ok()) return "answered";
    return r.error().kind == rt::ErrKind::Value ? r.error().message : "non-value error";
}
Value get(const Value& d, const char* key) {
    for (const auto& [k, v] : d.as_dict().items)
        if (k.as_str() == key) return v;
    // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with a none
    // value.
    ADD_FAILURE() << "missing " << key;
    return Value::none();
}
// Comparing the whole returned vector with an expected one also tests its length, and it compares
// doubles exactly, with no tolerance.
std::vector<double> floats(const Value& v) {
    std::vector<double> out;
    for (const Value& x : v.as_list().items) out.push_back(x.as_float());
    return out;
}
// A copy of the result Dict with one output replaced.
Value with(const Value& d, const char* key, Value v) {
    std::vector<std::pair<Value, Value>> kv;
    // The order of the keys is kept. A key that is not in the Dict changes nothing, so a misspelt
    // one gives back the correct answer and the test that expects a failing check then fails.
    for (const auto& [k, x] : d.as_dict().items) kv.emplace_back(k, k.as_str() == key ? v : x);
    return rt::new_dict(std::move(kv));
}
// Runs a check on an answer and returns its residual. An error becomes NaN, and since NaN compares
// false with everything, neither EXPECT_LE nor EXPECT_GT nor EXPECT_EQ can pass by accident when
// the check itself refuses. Tests that expect such an error ask for NaN explicitly.
double residual(Check check, const Value& inputs, const Value& result) {
    rt::PyResult r = checked(check, inputs, result);
    if (!r.ok()) return std::nan("");
    return r.value().as_float();
}

// ---------------------------------------------------------------------------

Named qo(double a, double b, double c, const char* goal = "optimum") {
    // The default goal "optimum" accepts a parabola of either direction, while "minimum" and
    // "maximum" are refused when the sign of a contradicts them.
    return {{{"a", fl(a)}, {"b", fl(b)}, {"c", fl(c)}, {"goal", str(goal)}}};
}

// The expected values follow x = -b / (2a) and f = c - b^2 / (4a): for (2, -8, 3), x = 8 / 4 = 2
// and f = 3 - 64 / 8 = -5. They are compared with EXPECT_EQ, so an error in the last bit fails.
// The case (0.1, 0.3, 0) depends on this: 0.3 / 0.2 in plain doubles is 1.4999999999999998, while
// the exact quotient of the decimals is 1.5.
TEST(CalculusQuadraticOptimum, AnswersAreCorrectlyRoundedExactValues) {
    struct Case {
        Named in;
        double x, f;
        const char* type;
    };
    const Case cases[] = {
        {qo(2, -8, 3, "minimum"), 2.0, -5.0, "minimum"},
        {qo(3, -8, 3), 1.3333333333333333, -2.3333333333333335, "minimum"},
        {qo(2, -9, 3), 2.25, -7.125, "minimum"},
        {qo(-1, 6, 1, "maximum"), 3.0, 10.0, "maximum"},
        {qo(-1, 7, 1), 3.5, 13.25, "maximum"},
        {qo(0.1, 0.3, 0), -1.5, -0.225, "minimum"},
        {qo(1, 0, 5), 0.0, 5.0, "minimum"},
        {qo(-1, 4, 0, "optimum"), 2.0, 4.0, "maximum"},
    };
    for (const Case& c : cases) {
        rt::PyResult r = call(quadratic_optimum, c.in);
        ASSERT_TRUE(r.ok());
        const Value d = r.value();
        EXPECT_EQ(get(d, "x_opt").as_float(), c.x);
        // Since -0.0 == 0.0 is true, the comparison above would let a negative zero through. The
        // case (1, 0, 5) is the one that could produce it, because -b / (2a) with b = 0.0 is -0.0
        // in doubles.
        EXPECT_FALSE(get(d, "x_opt").as_float() == 0.0 && std::signbit(get(d, "x_opt").as_float()));  // no -0.0
        EXPECT_EQ(get(d, "f_opt").as_float(), c.f);
        // The reported type is the kind that was found, not the goal that was asked: goal
        // "optimum" with a = -1 has to come back as "maximum".
        EXPECT_EQ(get(d, "type").as_str(), c.type);
        EXPECT_LE(residual(check_quadratic_optimum, c.in.dict(), d), 1e-9);
    }
}

// Each input here breaks one rule or several at once, and the message tells which test ran first.
TEST(CalculusQuadraticOptimum, RefusalsInOrder) {
    EXPECT_EQ(refusal(quadratic_optimum, qo(0, 0, 1, "minimum")),
              "a must not be 0: a linear function has no interior optimum");
    EXPECT_EQ(refusal(quadratic_optimum, qo(-1, 4, 0, "minimum")),
              "with a < 0 the parabola opens downward: it has a maximum, no minimum");
    EXPECT_EQ(refusal(quadratic_optimum, qo(2, 0, 0, "maximum")),
              "with a > 0 the parabola opens upward: it has a minimum, no maximum");
    // Finiteness comes before a = 0.
    EXPECT_EQ(refusal(quadratic_optimum, qo(0, NAN, 1)), "every input must be a finite number");
    // A boolean counts as a non-number and is not read as 1. With a = 1 the same inputs would have
    // an answer, so this refusal comes from the type alone.
    Named boolean{{{"a", Value::boolean(true)}, {"b", fl(1)}, {"c", fl(1)}, {"goal", str("optimum")}}};
    EXPECT_EQ(refusal(quadratic_optimum, boolean), "every input must be a finite number");
}

TEST(CalculusQuadraticOptimum, CheckWithholdsDoctoredAndInfiniteAnswers) {
    const Named in = qo(2, -8, 3, "minimum");
    const Value d = call(quadratic_optimum, in).value();
    // The right answer is x = 2, f = -5. Moving x to 2.001 raises f by only 2 * 0.001^2 = 2e-6, so
    // the optimum is flat there, yet the check still has to notice.
    EXPECT_GT(residual(check_quadratic_optimum, in.dict(), with(d, "x_opt", fl(2.001))), 1e-9);
    EXPECT_GT(residual(check_quadratic_optimum, in.dict(), with(d, "f_opt", fl(-5.001))), 1e-9);
    // f_opt overflows to -inf: the boundary refuses it before the check.
    const Named big = qo(1e10, 2e160, 0);
    // Here f = -b^2 / (4a) = -4e320 / 4e10 = -1e310, beyond the range of a double, while x =
    // -1e150 still fits. The body therefore succeeds and reports -inf instead of an error.
    const Value b = call(quadratic_optimum, big).value();
    EXPECT_TRUE(std::isinf(get(b, "f_opt").as_float()));
}

// ---------------------------------------------------------------------------
// Toolkit

std::string spd_message(const Value& Q) {
    try {
        // The matrix that is read is dropped, as what counts is whether the call throws. An
        // exception of another type is not caught here and fails the test.
        read_spd_matrix(Q, "Q");
    } catch (rt::PyException& e) {
        return e.error.message;
    }
    return "accepted";
}

Value identity(int n, double scale = 1.0) {
    std::vector<Value> rows;
    for (int i = 0; i < n; ++i) {
        std::vector<Value> r;
        for (int j = 0; j < n; ++j) r.push_back(fl(i == j ? scale : 0.0));
        rows.push_back(rt::new_list(std::move(r)));
    }
    return rt::new_list(std::move(rows));
}

// The order being pinned is shape, then the entries as finite numbers, then symmetry, then
// definiteness. Several inputs break two rules so that the order shows.
TEST(CalculusQuadraticToolkit, ReadSpdMatrixTestsInOrder) {
    const std::string square = "Q must be a square matrix (at most 10 x 10)";
    const std::string symmetric = "Q must be symmetric";
    const std::string pd = "Q must be positive definite (otherwise there is no unique minimum)";
    EXPECT_EQ(spd_message(rt::new_list({})), square);
    EXPECT_EQ(spd_message(rt::new_list({vec({1, 2}), vec({3})})), square);
    // Sizes 11 and 10 pin both sides of the size limit.
    EXPECT_EQ(spd_message(identity(11)), square);
    EXPECT_EQ(spd_message(identity(10)), "accepted");
    // The determinant is 1 - 4 = -3, so the matrix is indefinite in spite of its positive
    // diagonal. The next one has determinant 0: a semidefinite matrix is refused as well, since
    // its minimum would not be unique.
    EXPECT_EQ(spd_message(mat({{1, 2}, {2, 1}})), pd);
    EXPECT_EQ(spd_message(mat({{1, 1}, {1, 1}})), pd);
    EXPECT_EQ(spd_message(mat({{0}})), pd);
    EXPECT_EQ(spd_message(mat({{-1, 5}, {2, 1}})), symmetric);  // symmetry first
    // Symmetry is tested with no tolerance, so a difference of 1e-6 is enough for a refusal.
    EXPECT_EQ(spd_message(mat({{1, 1}, {1.000001, 1}})), symmetric);
    // Read as 1, the boolean would make the matrix asymmetric (0 against 1). The number message
    // shows that the entries are read before symmetry is tested.
    EXPECT_EQ(spd_message(rt::new_list({vec({1, 0}), rt::new_list({Value::boolean(true), fl(1)})})),
              "expected a number");
    EXPECT_EQ(spd_message(mat({{1, INFINITY}, {INFINITY, 1}})), "every number must be finite");
    // Decimal entries are their decimal values.
    const NumMatrix M = read_spd_matrix(mat({{1, 0.1}, {0.1, 1}}), "Q");
    // The entry is exactly 1/10, not the binary fraction nearest to it. The exact results expected
    // in the tests below rest on this reading.
    EXPECT_EQ(M[0][1].q(), rt::Rational(1, 10));
}

TEST(CalculusQuadraticToolkit, ValueResidualAndKkt) {
    using kit::Num;
    const NumMatrix Q = read_spd_matrix(mat({{4, 1}, {1, 3}}), "Q");
    const NumVector c{Num::exact(-1), Num::exact(-2)};
    const NumVector x{Num::exact(rt::Rational(1, 11)), Num::exact(rt::Rational(7, 11))};
    // The value is 1/2 x^T Q x + c^T x. Here x^T Q x = (4 + 14 + 147) / 121 = 15/11 and c^T x =
    // -15/11, so the result is 15/22 - 15/11 = -15/22.
    EXPECT_EQ(quadratic_value(Q, c, x).q(), rt::Rational(-15, 22));

    const std::vector<kit::Flt> x41{4.0, 1.0};
    // The gradient Qx + c at (4, 1) is (8, 8), so the expected 0.25 is not the raw size of the
    // gradient.
    EXPECT_EQ(stationarity_residual(mat({{2, 0}, {0, 8}}), vec({0, 0}), x41, {}).v, 0.25);
    const std::vector<kit::Flt> zero{0.0, 0.0};
    // At x = 0 with c = 0 both the gradient and its terms are zero. The result has to be 0.0,
    // where a plain ratio of the two would give NaN.
    EXPECT_EQ(stationarity_residual(mat({{2, 0}, {0, 8}}), vec({0, 0}), zero, {}).v, 0.0);

    // This is the system for minimising x^2 + y^2 with x + y = 2: Q = 2I at the top left, bordered
    // by the constraint row and its transpose, with 0 in the corner.
    const NumMatrix K{{Num::exact(2), Num::exact(0), Num::exact(1)},
                      {Num::exact(0), Num::exact(2), Num::exact(1)},
                      {Num::exact(1), Num::exact(1), Num::exact(0)}};
    // The solution holds x first and the multipliers after it. Its signs follow Qx + c + A^T
    // lambda = 0: with x = (1, 1) the first row reads 2 * 1 + lambda = 0, so lambda = -2.
    const NumVector s = solve_kkt_system(K, {Num::exact(0), Num::exact(0)}, {Num::exact(2)});
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].q(), 1);
    EXPECT_EQ(s[1].q(), 1);
    EXPECT_EQ(s[2].q(), -2);
}

// ---------------------------------------------------------------------------
// Unconstrained minimisation

Named uq(Value Q, Value c) { return {{{"Q", Q}, {"c", c}}}; }

// The minimiser solves Qx = -c, and there f = 1/2 c^T x. For Q = diag(0.1, 0.2) and c = (0.3, 0.1)
// this gives x = (-3, -0.5) and f = (-0.9 - 0.05) / 2 = -0.475.
TEST(CalculusUnconstrainedQp, AnswersAndRefusals) {
    struct Case {
        Named in;
        double f;
        std::vector<double> x;
    };
    const Case cases[] = {
        {uq(mat({{4, 1}, {1, 3}}), vec({-1, -2})), -0.6818181818181818, {0.09090909090909091, 0.6363636363636364}},
        {uq(mat({{4, 1}, {1, 3}}), vec({-1, -3})), -1.5, {0.0, 1.0}},
        {uq(mat({{0.1, 0}, {0, 0.2}}), vec({0.3, 0.1})), -0.475, {-3.0, -0.5}},
        {uq(mat({{2}}), vec({-3})), -2.25, {1.5}},
    };
    for (const Case& c : cases) {
        rt::PyResult r = call(unconstrained_quadratic_min, c.in);
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(get(r.value(), "f_min").as_float(), c.f);
        EXPECT_EQ(floats(get(r.value(), "x_star")), c.x);
        EXPECT_LE(residual(check_unconstrained_quadratic_min, c.in.dict(), r.value()), 1e-9);
    }
    EXPECT_EQ(refusal(unconstrained_quadratic_min, uq(mat({{1, 2}, {2, 1}}), vec({-1, -2}))),
              "Q must be positive definite (otherwise there is no unique minimum)");
    EXPECT_EQ(refusal(unconstrained_quadratic_min, uq(mat({{4, 2}, {1, 3}}), vec({-1, -2}))), "Q must be symmetric");
    EXPECT_EQ(refusal(unconstrained_quadratic_min, uq(mat({{4, 1}, {1, 3}}), vec({1, 2, 3}))), "c must have 2 entries");
    // Both Q and c are wrong here: the matrix is tested before the length of c.
    EXPECT_EQ(refusal(unconstrained_quadratic_min, uq(mat({{4, 2}, {1, 3}}), vec({1, 2, 3}))), "Q must be symmetric");
}

TEST(CalculusUnconstrainedQp, CheckWithholdsDoctoredAndInfiniteAnswers) {
    const Named in = uq(mat({{4, 1}, {1, 3}}), vec({-1, -2}));
    const Value d = call(unconstrained_quadratic_min, in).value();
    // An answer of the wrong length gets the fixed residual 1.0 instead of an error, so it fails
    // the tolerance in the ordinary way.
    EXPECT_EQ(residual(check_unconstrained_quadratic_min, in.dict(), with(d, "x_star", vec({0.1}))), 1.0);
    EXPECT_GT(residual(check_unconstrained_quadratic_min, in.dict(), with(d, "f_min", fl(-0.68))), 1e-9);
    EXPECT_GT(residual(check_unconstrained_quadratic_min, in.dict(), with(d, "x_star", vec({0.1, 0.6}))), 1e-9);
    // f_min is -inf: the boundary refuses it before the check.
    const Named big = uq(mat({{1}}), vec({1e300}));
    // With Q = 1 the minimiser is x = -1e300, which fits in a double, but f = -x^2 / 2 does not
    // and becomes -inf.
    const Value b = call(unconstrained_quadratic_min, big).value();
    EXPECT_TRUE(std::isinf(get(b, "f_min").as_float()));
}

// ---------------------------------------------------------------------------
// Equality-constrained program

Named ec(Value Q, Value c, Value A, Value b) { return {{{"Q", Q}, {"c", c}, {"A", A}, {"b", b}}}; }

// Each expected answer satisfies Ax = b and Qx + c + A^T lambda = 0. For Q = diag(3, 2) with x + y
// = 2: 3x = 2y = -lambda gives x = 0.8, y = 1.2 and lambda = -2.4, so f = (3 * 0.64 + 2 * 1.44) /
// 2 = 2.4.
TEST(CalculusEqualityQp, AnswersAndRefusals) {
    struct Case {
        Named in;
        double f;
        std::vector<double> x, lambda;
    };
    const Value I2 = mat({{2, 0}, {0, 2}});
    const Case cases[] = {
        {ec(I2, vec({0, 0}), mat({{1, 1}}), vec({2})), 2.0, {1.0, 1.0}, {-2.0}},
        {ec(mat({{3, 0}, {0, 2}}), vec({0, 0}), mat({{1, 1}}), vec({2})), 2.4, {0.8, 1.2}, {-2.4}},
        {ec(I2, vec({1, 0}), mat({{1, 1}}), vec({2})), 2.875, {0.75, 1.25}, {-2.5}},
        {ec(I2, vec({0, 0}), mat({{2, 1}}), vec({2})), 0.8, {0.8, 0.4}, {-0.8}},
        {ec(I2, vec({0, 0}), mat({{1, 1}}), vec({0.1})), 0.005, {0.05, 0.05}, {-0.1}},
        {ec(I2, vec({0, 0}), mat({{1, 0}, {0, 1}}), vec({1, 2})), 5.0, {1.0, 2.0}, {-2.0, -4.0}},
        {ec(mat({{4, 2}, {2, 3}}), vec({1, -1}), mat({{1, 2}}), vec({1})),
         -0.6818181818181818, {-0.6363636363636364, 0.8181818181818182}, {-0.09090909090909091}},
        {ec(identity(3), vec({0, 0, 0}), mat({{1, 1, 1}, {1, -1, 0}}), vec({3, 0})), 1.5, {1.0, 1.0, 1.0}, {-1.0, 0.0}},
        {ec(I2, vec({1, 1}), mat({{1, 0}}), vec({0})), -0.25, {0.0, -0.5}, {-1.0}},
    };
    for (const Case& c : cases) {
        rt::PyResult r = call(equality_constrained_qp, c.in);
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(get(r.value(), "f_min").as_float(), c.f);
        EXPECT_EQ(floats(get(r.value(), "x_star")), c.x);
        EXPECT_EQ(floats(get(r.value(), "multipliers")), c.lambda);
        // The three-variable case has a second multiplier of exactly 0, which must not be reported
        // as -0.0. The vector comparison above cannot tell the two zeros apart.
        for (double v : floats(get(r.value(), "multipliers"))) EXPECT_FALSE(std::signbit(v) && v == 0.0);
        EXPECT_LE(residual(check_equality_constrained_qp, c.in.dict(), r.value()), 1e-9);
    }
    const std::string dependent = "the constraint rows must be linearly independent";
    const std::string shape = "A must have 2 columns and one row per entry of b (at most 2 rows)";
    // Dependent rows are refused whether the system is consistent, as here (the second row is
    // twice the first, and so is its right side), or contradictory, as in the next line. In both
    // cases the multipliers could not be unique. A single zero row counts as dependent too.
    EXPECT_EQ(refusal(equality_constrained_qp, ec(I2, vec({0, 0}), mat({{1, 1}, {2, 2}}), vec({2, 4}))), dependent);
    EXPECT_EQ(refusal(equality_constrained_qp, ec(I2, vec({0, 0}), mat({{1, 1}, {1, 1}}), vec({2, 5}))), dependent);
    EXPECT_EQ(refusal(equality_constrained_qp, ec(I2, vec({0, 0}), mat({{0, 0}}), vec({0}))), dependent);
    // Three rows in two variables are also dependent, but the limit on the number of rows is
    // tested first.
    EXPECT_EQ(refusal(equality_constrained_qp, ec(I2, vec({0, 0}), mat({{1, 0}, {0, 1}, {1, 1}}), vec({1, 2, 3}))),
              shape);
    EXPECT_EQ(refusal(equality_constrained_qp, ec(I2, vec({0, 0}), mat({{1, 1, 1}}), vec({2}))), shape);
    EXPECT_EQ(refusal(equality_constrained_qp, ec(I2, vec({0, 0}), mat({{1, 1}}), vec({2, 3}))), shape);
    // With no constraint rows at all the program is refused, not solved as an unconstrained one.
    EXPECT_EQ(refusal(equality_constrained_qp, ec(I2, vec({0, 0}), rt::new_list({}), rt::new_list({}))), shape);
    // A has three columns here and would fail its own shape test, so the message shows that c is
    // measured against Q first.
    EXPECT_EQ(refusal(equality_constrained_qp, ec(I2, vec({0, 0, 0}), mat({{1, 1, 1}}), vec({2}))),
              "c must have 2 entries");
    EXPECT_EQ(refusal(equality_constrained_qp, ec(mat({{2, 1}, {0, 2}}), vec({0, 0}), mat({{1, 1}}), vec({2}))),
              "Q must be symmetric");
    EXPECT_EQ(refusal(equality_constrained_qp, ec(I2, vec({0, 0}), mat({{1, NAN}}), vec({2}))),
              "every number must be finite");
}

TEST(CalculusEqualityQp, CheckWithholdsDoctoredAnswers) {
    const Named in = ec(mat({{2, 0}, {0, 2}}), vec({0, 0}), mat({{1, 1}}), vec({2}));
    const Value d = call(equality_constrained_qp, in).value();
    EXPECT_EQ(residual(check_equality_constrained_qp, in.dict(), with(d, "x_star", vec({1, 1, 0}))), 1.0);
    // A surplus multiplier of 0 would not change the stationarity sum, so the length has to be
    // tested separately.
    EXPECT_EQ(residual(check_equality_constrained_qp, in.dict(), with(d, "multipliers", vec({-2, 0}))), 1.0);
    EXPECT_GT(residual(check_equality_constrained_qp, in.dict(), with(d, "multipliers", vec({-2.1}))), 1e-9);
    // The point (1.1, 0.9) still satisfies x + y = 2, so testing the constraint alone would accept
    // it. What gives it away is that it is not optimal.
    EXPECT_GT(residual(check_equality_constrained_qp, in.dict(), with(d, "x_star", vec({1.1, 0.9}))), 1e-9);
    EXPECT_GT(residual(check_equality_constrained_qp, in.dict(), with(d, "f_min", fl(2.1))), 1e-9);
}

TEST(CalculusEqualityQp, TenVariablesTenRowsStayWithinTheBudget) {
    // Q = 2I + ones, A = lower triangular of decimals: an exact 20 x 20 KKT solve.
    std::vector<Value> Q, A, c, b;
    for (int i = 0; i < 10; ++i) {
        std::vector<Value> qr, ar;
        for (int j = 0; j < 10; ++j) {
            // The entry depends on i + j, which makes the matrix symmetric. The off-diagonal
            // entries of a row add up to less than 2, far below 12.25, so Q is positive definite
            // by diagonal dominance.
            qr.push_back(fl(i == j ? 12.25 : 1.0 / (1 + i + j)));
            // The diagonal entry is 0.1234567890123457 * (3i + 1), which is not zero, so this
            // triangular A has independent rows. The long decimals make the exact fractions large,
            // which is what loads the solver.
            ar.push_back(fl(j <= i ? 0.1234567890123457 * (i + 2 * j + 1) : 0.0));
        }
        Q.push_back(rt::new_list(std::move(qr)));
        A.push_back(rt::new_list(std::move(ar)));
        c.push_back(fl(0.3 * i - 1.7));
        b.push_back(fl(1.0 / 3 + i));
    }
    const Named in = ec(rt::new_list(Q), rt::new_list(c), rt::new_list(A), rt::new_list(b));
    // The counter keeps running across calls, so the cost is a difference. It is read again before
    // the check runs, which keeps the check's own work out of the figure.
    const uint64_t before = rt::work_steps();
    rt::PyResult r = call(equality_constrained_qp, in);
    const uint64_t used = rt::work_steps() - before;
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_LT(used, 100000u);
    EXPECT_LE(residual(check_equality_constrained_qp, in.dict(), r.value()), 1e-9);
}

// ---------------------------------------------------------------------------
// Steepest descent

Named sd(Value Q, Value c, Value x0) { return {{{"Q", Q}, {"c", c}, {"x0", x0}}}; }

// The step is g = Q x0 + c, alpha = g^T g / (g^T Q g), x1 = x0 - alpha g. In the first case g =
// (8, 8), alpha = 128 / 640 = 0.2, x1 = (2.4, -0.6) and f1 = (2 * 5.76 + 8 * 0.36) / 2 = 7.2.
TEST(CalculusSteepestDescent, AnswersAndRefusals) {
    struct Case {
        Named in;
        double alpha;
        std::vector<double> x1;
        double f1;
        std::vector<double> g;
    };
    const Value Q0 = mat({{2, 0}, {0, 8}});
    // Fractions such as 13.0 / 59 divide two integers that doubles hold exactly, so one division
    // yields the correctly rounded value and EXPECT_EQ can be used.
    const Case cases[] = {
        {sd(Q0, vec({0, 0}), vec({4, 1})), 0.2, {2.4, -0.6}, 7.2, {8.0, 8.0}},
        {sd(mat({{3, 0}, {0, 8}}), vec({0, 0}), vec({4, 1})), 13.0 / 59, {80.0 / 59, -45.0 / 59}, 300.0 / 59, {12, 8}},
        {sd(Q0, vec({0, 1}), vec({4, 1})), 145.0 / 776, {243.0 / 97, -529.0 / 776}, 11567.0 / 1552, {8, 9}},
        {sd(Q0, vec({0, 0}), vec({4, 0})), 0.5, {0.0, 0.0}, 0.0, {8.0, 0.0}},
        {sd(mat({{2}}), vec({-4}), vec({0})), 0.5, {2.0}, -4.0, {-4.0}},
        {sd(mat({{0.1, 0}, {0, 0.2}}), vec({0, 0}), vec({0.3, 0.3})), 50.0 / 9, {2.0 / 15, -1.0 / 30}, 0.001,
         {0.03, 0.06}},
    };
    for (const Case& c : cases) {
        rt::PyResult r = call(steepest_descent_step, c.in);
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(get(r.value(), "alpha").as_float(), c.alpha);
        EXPECT_EQ(floats(get(r.value(), "x1")), c.x1);
        EXPECT_EQ(get(r.value(), "f1").as_float(), c.f1);
        EXPECT_EQ(floats(get(r.value(), "gradient")), c.g);
        EXPECT_LE(residual(check_steepest_descent_step, c.in.dict(), r.value()), 1e-9);
    }
    const std::string at_min = "x0 is already the minimiser (the gradient is zero)";
    EXPECT_EQ(refusal(steepest_descent_step, sd(Q0, vec({0, 0}), vec({0, 0}))), at_min);
    // A zero gradient need not mean x0 = 0: here Q x0 = (8, 8) cancels c = (-8, -8). The refusal
    // is needed because alpha would be 0 / 0.
    EXPECT_EQ(refusal(steepest_descent_step, sd(Q0, vec({-8, -8}), vec({4, 1}))), at_min);
    EXPECT_EQ(refusal(steepest_descent_step, sd(Q0, vec({0, 0, 0}), vec({4, 1}))), "c and x0 must have 2 entries");
    EXPECT_EQ(refusal(steepest_descent_step, sd(Q0, vec({0, 0}), vec({4, 1, 1}))), "c and x0 must have 2 entries");
    EXPECT_EQ(refusal(steepest_descent_step, sd(mat({{2, 1}, {0, 8}}), vec({0, 0, 0}), vec({4, 1}))),
              "Q must be symmetric");
}

TEST(CalculusSteepestDescent, CheckWithholdsDoctoredAndUnderflowingAnswers) {
    const Named in = sd(mat({{2, 0}, {0, 8}}), vec({0, 0}), vec({4, 1}));
    const Value d = call(steepest_descent_step, in).value();
    EXPECT_GT(residual(check_steepest_descent_step, in.dict(), with(d, "alpha", fl(0.21))), 1e-9);
    EXPECT_GT(residual(check_steepest_descent_step, in.dict(), with(d, "gradient", vec({8, 8.5}))), 1e-9);
    EXPECT_GT(residual(check_steepest_descent_step, in.dict(), with(d, "f1", fl(7.3))), 1e-9);
    // The gradient's squares underflow in the check: g^T g is 0.0 and the check raises.
    const Named tiny = sd(mat({{2, 0}, {0, 8}}), vec({1e-170, 0}), vec({0, 0}));
    rt::PyResult r = call(steepest_descent_step, tiny);
    ASSERT_TRUE(r.ok());
    // The step itself is still right, as g = (1e-170, 0) gives 1e-340 / 2e-340 = 0.5 in exact
    // arithmetic, although neither number fits in a double.
    EXPECT_EQ(get(r.value(), "alpha").as_float(), 0.5);
    EXPECT_TRUE(std::isnan(residual(check_steepest_descent_step, tiny.dict(), r.value())));
}

// Values and gradients that cancel to near 0 from terms near 1e8 to 1e14: the
// right answers pass their checks, and answers off by 1e-6 relative to those
// terms (or a step length off by 1e-7) fail.
TEST(CalculusQuadraticChecks, CancellingTermsAreMeasuredAgainstTheirSize) {
    const Named opt = qo(3, -60000001, 300000010000000, "minimum");
    const Value o = call(quadratic_optimum, opt).value();
    // Exactly, b^2 = 3600000120000001 and 12c = 3600000120000000, so f = (12c - b^2) / 12 = -1/12,
    // left over from two terms near 3e14.
    EXPECT_EQ(get(o, "f_opt").as_float(), -1.0 / 12);
    EXPECT_LE(residual(check_quadratic_optimum, opt.dict(), o), 1e-9);
    // The offset 3e8 is 1e-6 of the terms near 3e14, so a check that scales by their size still
    // sees it clearly above 1e-9.
    EXPECT_GT(residual(check_quadratic_optimum, opt.dict(), with(o, "f_opt", fl(-1.0 / 12 + 3e8))), 1e-9);

    // The first gradient entry is 2 * 100000000.3 - 200000000 = 0.6, a small remainder of terms
    // near 2e8.
    const Named step = sd(mat({{2, 0}, {0, 1}}), vec({-200000000, 3}), vec({100000000.3, 0}));
    const Value d = call(steepest_descent_step, step).value();
    EXPECT_LE(residual(check_steepest_descent_step, step.dict(), d), 1e-9);
    const double alpha = get(d, "alpha").as_float();
    const std::vector<double> x1 = floats(get(d, "x1")), g = floats(get(d, "gradient"));
    EXPECT_GT(residual(check_steepest_descent_step, step.dict(), with(d, "alpha", fl(alpha * (1 + 1e-7)))), 1e-9);
    EXPECT_GT(residual(check_steepest_descent_step, step.dict(), with(d, "x1", vec({x1[0] + 200, x1[1]}))), 1e-9);
    EXPECT_GT(residual(check_steepest_descent_step, step.dict(), with(d, "gradient", vec({g[0] + 400, g[1]}))), 1e-9);
    // The two terms of f1 are near 1e16 and -2e16, so 2e10 is about 1e-6 of the larger one.
    EXPECT_GT(residual(check_steepest_descent_step, step.dict(), with(d, "f1", fl(get(d, "f1").as_float() + 2e10))),
              1e-9);
}

// ---------------------------------------------------------------------------
// Critical point

Named cp(double a, double b, double c, std::initializer_list<double> rest = {}) {
    Named n{{{"a", fl(a)}, {"b", fl(b)}, {"c", fl(c)}}};
    const char* names[] = {"d", "e", "f0"};
    size_t i = 0;
    // The extra values are named d, e, f0 in that order, so at most three may be passed. Those
    // left out are missing from the Dict too, so the check gets a, b and c alone while the body
    // gets zeros for the rest.
    for (double v : rest) n.items.emplace_back(names[i++], fl(v));
    return n;
}
// The body always receives six values: absent optional inputs are 0.0.
rt::PyResult call_cp(const Named& in) {
    std::vector<Value> args = in.values();
    while (args.size() < 6) args.push_back(fl(0.0));
    return critical_point_two_variables(args);
}

// The point solves 2ax + by + d = 0 and bx + 2cy + e = 0. In the first case 4ac - b^2 = 12 - 4 =
// 8, x = 20 / 8 = 2.5, y = -44 / 8 = -5.5 and f = 1 + (-10 - 33) / 2 = -20.5. A negative 4ac - b^2
// means a saddle; a positive one leaves the choice to the sign of a. The last case has a = c = 0
// and is still valid, since 4ac - b^2 = -1.
TEST(CalculusCriticalPoint, AnswersAndRefusals) {
    struct Case {
        Named in;
        double f, x, y;
        const char* type;
    };
    const Case cases[] = {
        {cp(3, 2, 1, {-4, 6, 1}), -20.5, 2.5, -5.5, "local minimum"},
        {cp(4, 2, 1, {-4, 6, 1}), -16.333333333333332, 1.6666666666666667, -4.666666666666667, "local minimum"},
        {cp(3, 3, 1, {-4, 6, 1}), -64.33333333333333, 8.666666666666666, -16.0, "local minimum"},
        {cp(1, 0, -1), 0.0, 0.0, 0.0, "saddle point"},
        {cp(-1, 0, -1), 0.0, 0.0, 0.0, "local maximum"},
        {cp(-3, 2, -1, {4, -6, 1}), 10.5, -0.5, -3.5, "local maximum"},
        {cp(0, 1, 0, {2, 3, 4}), -2.0, -3.0, -2.0, "saddle point"},
    };
    for (const Case& c : cases) {
        rt::PyResult r = call_cp(c.in);
        ASSERT_TRUE(r.ok()) << r.error().message;
        const Value d = r.value();
        EXPECT_EQ(get(d, "f_value").as_float(), c.f);
        EXPECT_EQ(get(d, "x").as_float(), c.x);
        EXPECT_EQ(get(d, "y").as_float(), c.y);
        EXPECT_FALSE(get(d, "x").as_float() == 0.0 && std::signbit(get(d, "x").as_float()));  // no -0.0
        EXPECT_EQ(get(d, "type").as_str(), c.type);
        EXPECT_LE(residual(check_critical_point_two_variables, c.in.dict(), d), 1e-9);
    }
    const std::string flat = "4ac - b^2 = 0: no isolated critical point (the second-derivative test is inconclusive)";
    EXPECT_EQ(call_cp(cp(1, 2, 1)).error().message, flat);
    // On the decimals, 4 * 0.1 * 0.9 and 0.6^2 are both 0.36. Computed in doubles, rounding could
    // leave a tiny difference and a meaningless far-off point.
    EXPECT_EQ(call_cp(cp(0.1, 0.6, 0.9)).error().message, flat);  // exact on decimals
    // These coefficients are also degenerate, so the message shows that finiteness is tested
    // first.
    EXPECT_EQ(call_cp(cp(1, 2, 1, {INFINITY})).error().message, "every input must be a finite number");
}

TEST(CalculusCriticalPoint, CheckWithholdsWrongTypeCancellationAndInfinity) {
    const Named in = cp(3, 2, 1, {-4, 6, 1});
    const Value d = call_cp(in).value();
    // A wrong label has no numeric distance from the right one, so it gets the fixed residual 1.0
    // although x, y and f are correct.
    EXPECT_EQ(residual(check_critical_point_two_variables, in.dict(), with(d, "type", str("saddle point"))), 1.0);
    EXPECT_GT(residual(check_critical_point_two_variables, in.dict(), with(d, "x", fl(2.6))), 1e-9);
    // The check's float f cancels terms near 1e10: measured against the size
    // of its terms, the right value passes and one off by 1e-6 of them fails.
    const Named cancel = cp(1, 0, 1, {-24691.356, -197530.8642, 9907026343.679396});
    const Value c = call_cp(cancel).value();
    // The point is (12345.678, 98765.4321), and f is f0 minus the sum of their squares: about half
    // a unit left from 9.9e9.
    EXPECT_EQ(get(c, "f_value").as_float(), 0.50000159);
    EXPECT_LE(residual(check_critical_point_two_variables, cancel.dict(), c), 1e-9);
    EXPECT_GT(residual(check_critical_point_two_variables, cancel.dict(), with(c, "f_value", fl(0.50000159 + 1e4))),
              1e-9);
    // f_value overflows to -inf: the boundary refuses it before the check.
    const Named big = cp(1, 0, 1, {1e300});
    // Here x = -d / 2 = -5e299 still fits in a double, but f = -d^2 / 4 does not.
    const Value b = call_cp(big).value();
    EXPECT_TRUE(std::isinf(get(b, "f_value").as_float()));
}

}  // namespace
}  // namespace qz::opt
