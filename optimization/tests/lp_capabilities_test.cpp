// The three linear-programming capabilities: answers and refusals of the
// bodies, the certificate checks, the input reading and the corner
// enumeration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "capability_test_util.h"
#include "checked.h"
#include "json/json.h"
#include "topics/lp.h"

namespace qz::opt {
namespace {

using rt::Kind;
using rt::Value;

// Shorthand for a Float runtime value. The tables below use it for scalar results, so a claimed
// optimum such as 36 reaches the checks as a Float rather than an Int.
Value fl(double d) { return Value::flt(d); }
// Builds a runtime List of Floats. An empty initializer list gives an empty List, which the shape
// tests use as a missing objective or right-hand side.
Value floats(std::initializer_list<double> xs) {
    std::vector<Value> v;
    for (double x : xs) v.push_back(fl(x));
    return rt::new_list(std::move(v));
}
// Builds a List of row Lists through floats(). Rows may differ in length, since nothing here
// compares them; the refusal tests depend on that to hand over rows that are too long or too few.
Value matrix(std::initializer_list<std::initializer_list<double>> rows) {
    std::vector<Value> v;
    for (auto r : rows) v.push_back(floats(r));
    return rt::new_list(std::move(v));
}
Value str(const char* s) { return rt::new_str(s); }

// A value written as compact text: floats by their shortest form, lists in
// brackets, Strs in quotes; a Dict as "key=value" pairs in order.
std::string show(const Value& v) {
    switch (v.kind()) {
        // The stream keeps its default precision, six significant digits, so 36.0 prints as "36"
        // and 0.5/36.5 as "0.0136986". Expected texts therefore fix a Float to six digits and
        // cannot tell the Float 36 from the Int 36; a test that cares about the kind or the last
        // bits must look at the value itself.
        case Kind::Float: {
            std::ostringstream s;
            s << v.as_float();
            return s.str();
        }
        case Kind::Int: return std::to_string(v.as_int());
        case Kind::Str: return "'" + std::string(v.as_str()) + "'";
        case Kind::Fraction: return v.as_fraction().get_str();
        // List and Tuple share one notation, so an expected text does not show which of the two a
        // body returned.
        case Kind::List:
        case Kind::Tuple: {
            const auto& items = v.is(Kind::List) ? v.as_list().items : v.as_tuple().items;
            std::string s = "[";
            for (size_t i = 0; i < items.size(); ++i) s += (i ? ", " : "") + show(items[i]);
            return s + "]";
        }
        // Pairs are written in stored order without braces, which makes the key order of an answer
        // part of what the tests compare. Keys are read with as_str, so a Dict passed here must
        // have Str keys. An empty Dict gives an empty text.
        case Kind::Dict: {
            std::string s;
            for (auto& [k, x] : v.as_dict().items) s += (s.empty() ? "" : " ") + std::string(k.as_str()) + "=" + show(x);
            return s;
        }
        case Kind::None: return "None";
        // Kinds without a branch above, Bool among them, print as "?". An unexpected kind in an
        // answer then shows up as a text mismatch instead of stopping the test.
        default: return "?";
    }
}

// Folds success and failure into one text so that a single expected column can hold either. A
// refusal reads like error: Value("..."), which fixes the kind of the error as well as its
// message.
std::string outcome(const rt::PyResult& r) {
    if (r.ok()) return show(r.value());
    return "error: " + r.error().debug_text();
}

// One linear program in the argument form of the bodies. The sense stays a C string because run()
// and inputs_of() wrap it themselves; rel holds either a Str of relations or None.
struct Program {
    const char* sense;
    Value c, A, b, rel;
};
// Maximize 3x + 5y with x <= 4, 2y <= 12 and 3x + 2y <= 18. The last two rows bind at (2, 6),
// giving 6 + 30 = 36. The shadow prices 0, 1.5 and 1 give the same total from the right-hand
// sides: 12 * 1.5 + 18 * 1 = 36.
Program ex36() {
    return {"maximize", floats({3, 5}), matrix({{1, 0}, {0, 2}, {3, 2}}), floats({4, 12, 18}), str("<=,<=,<=")};
}
// Minimize 2x + 3y with x + y >= 4 and x + 3y >= 6. Both rows bind at (3, 1), giving 6 + 3 = 9,
// and the prices 1.5 and 0.5 reproduce it: 4 * 1.5 + 6 * 0.5 = 9.
Program ex9() { return {"minimize", floats({2, 3}), matrix({{1, 1}, {1, 3}}), floats({4, 6}), str(">=,>=")}; }

// Calls a body with positional arguments in the order sense, c, A, b, relations. The three
// capabilities share this signature, which is what lets one table drive them through a function
// pointer.
rt::PyResult run(rt::PyResult (*body)(std::span<const Value>), const Program& p) {
    std::vector<Value> args = {str(p.sense), p.c, p.A, p.b, p.rel};
    return body(args);
}

// Runs the three bodies over one table and compares whole answers as text. The same program often
// goes to more than one body, so the rows also show where they differ: a degenerate optimum is
// answered by linear_program and refused by lp_shadow_prices.
TEST(LpCapabilities, Answers) {
    // The same program with None for the relations. Its expected answer equals that of the program
    // with three written "<=", which fixes "<=" as the default.
    Program ex36_no_rel = ex36();
    ex36_no_rel.rel = Value::none();
    // The objective 2x + 4y is twice the left side of x + 2y <= 8, so the whole edge from (0, 4)
    // to (5, 1.5) reaches 16. The simplex answer then names its point x_one_optimal, while the
    // graphical answer lists both ends.
    Program edge = {"maximize", floats({2, 4}), matrix({{1, 2}, {1, 0}}), floats({8, 5}), str("<=,<=")};
    // Three lines meet at (1, 1), one more than two variables need. The prices (1, 1, 0) and (0,
    // 0, 1) both give 2, so the point is unique but the prices are not, and the answer carries
    // dual_one_optimal in place of shadow_prices.
    Program vertex = {"maximize", floats({1, 1}), matrix({{1, 0}, {0, 1}, {1, 1}}), floats({1, 1, 2}), Value::none()};
    // With x - y >= 1 the points (t + 1, t) stay feasible for t >= 0 while x + y = 2t + 1 grows
    // without end.
    Program unbounded = {"maximize", floats({1, 1}), matrix({{1, -1}}), floats({1}), str(">=")};
    // x + y cannot be at most 2 and at least 5. The space after the comma in the relations also
    // shows that blanks around a separator are accepted.
    Program infeasible = {"maximize", floats({1, 1}), matrix({{1, 1}, {1, 1}}), floats({2, 5}), str("<=, >=")};
    // Expected from lp_shadow_prices for the degenerate vertex. linear_program answers the same
    // program, so the refusal belongs to the body whose whole purpose is the prices.
    const char* nonunique =
        "error: Value(\"the shadow prices are not unique at this optimum (a degenerate optimal solution); only "
        "one-sided rates of change exist\")";
    // A row pairs a body with a program and the complete text from outcome(), so adding a key to
    // an answer or reordering its keys changes the expected strings.
    struct Case {
        const char* name;
        rt::PyResult (*body)(std::span<const Value>);
        Program p;
        std::string expected;
    };
    // Some graphical rows need their arithmetic. In the tie, 3x + 2y is 18 at both (2, 6) and (4,
    // 3). The flat ray minimizes y over y >= 1: there is one corner, yet x can grow at no cost, so
    // the solution is not unique. A zero row reads 0 <= 5, which holds everywhere, or 0 <= -5,
    // which holds nowhere. The overflowing corner has x = 1e300 / 1e-300 = 1e600. The
    // three-variable row also has a bad sense and bad shapes, so the variable count must be tested
    // first.
    const Case cases[] = {
        {"lp 3x+5y", linear_program, ex36(),
         "optimal_value=36 x=[2, 6] solution_unique='yes' shadow_prices=[0, 1.5, 1]"},
        {"lp without relations", linear_program, ex36_no_rel,
         "optimal_value=36 x=[2, 6] solution_unique='yes' shadow_prices=[0, 1.5, 1]"},
        {"lp minimize", linear_program, ex9(), "optimal_value=9 x=[3, 1] solution_unique='yes' shadow_prices=[1.5, 0.5]"},
        {"lp optimal edge", linear_program, edge,
         "optimal_value=16 x_one_optimal=[5, 1.5] solution_unique='no' shadow_prices=[2, 0]"},
        {"lp degenerate vertex", linear_program, vertex,
         "optimal_value=2 x=[1, 1] solution_unique='yes' dual_one_optimal=[1, 1, 0]"},
        {"shadow degenerate vertex", lp_shadow_prices, vertex, nonunique},
        {"shadow 3x+5y", lp_shadow_prices, ex36(),
         "optimal_value=36 x=[2, 6] solution_unique='yes' shadow_prices=[0, 1.5, 1]"},
        {"lp unbounded", linear_program, unbounded,
         "error: Value(\"the objective is unbounded on the feasible region: there is no finite optimum\")"},
        {"lp infeasible", linear_program, infeasible,
         "error: Value(\"the constraints are infeasible: no point satisfies all of them\")"},
        {"graphical 3x+5y", lp_two_variable_graphical, ex36(),
         "optimal_value=36 optimal_corners=[[2, 6]] corner_points=[[0, 0], [0, 6], [2, 6], [4, 0], [4, 3]] x=2 y=6 "
         "solution_unique='yes'"},
        {"graphical tie", lp_two_variable_graphical,
         {"maximize", floats({3, 2}), ex36().A, ex36().b, Value::none()},
         "optimal_value=18 optimal_corners=[[2, 6], [4, 3]] corner_points=[[0, 0], [0, 6], [2, 6], [4, 0], [4, 3]] "
         "solution_unique='no'"},
        {"graphical minimize", lp_two_variable_graphical, ex9(),
         "optimal_value=9 optimal_corners=[[3, 1]] corner_points=[[0, 4], [3, 1], [6, 0]] x=3 y=1 solution_unique='yes'"},
        {"graphical fractional corner", lp_two_variable_graphical, edge,
         "optimal_value=16 optimal_corners=[[0, 4], [5, 1.5]] corner_points=[[0, 0], [0, 4], [5, 0], [5, 1.5]] "
         "solution_unique='no'"},
        {"graphical flat ray", lp_two_variable_graphical,
         {"minimize", floats({0, 1}), matrix({{0, 1}}), floats({1}), str(">=")},
         "optimal_value=1 optimal_corners=[[0, 1]] corner_points=[[0, 1]] solution_unique='no'"},
        {"graphical unbounded", lp_two_variable_graphical,
         {"maximize", floats({1, 1}), matrix({{1, -1}}), floats({1}), Value::none()},
         "error: Value(\"the objective is unbounded on the feasible region: there is no finite optimum\")"},
        {"graphical infeasible", lp_two_variable_graphical,
         {"minimize", floats({1, 1}), matrix({{1, 1}}), floats({-1}), Value::none()},
         "error: Value(\"the constraints are infeasible: no point satisfies all of them\")"},
        {"graphical zero row admits all", lp_two_variable_graphical,
         {"maximize", floats({1, 1}), matrix({{0, 0}}), floats({5}), Value::none()},
         "error: Value(\"the objective is unbounded on the feasible region: there is no finite optimum\")"},
        {"graphical zero row admits none", lp_two_variable_graphical,
         {"maximize", floats({1, 1}), matrix({{0, 0}}), floats({-5}), Value::none()},
         "error: Value(\"the constraints are infeasible: no point satisfies all of them\")"},
        {"graphical equality ray", lp_two_variable_graphical,
         {"minimize", floats({1, 1}), matrix({{1, -1}}), floats({0}), str("=")},
         "optimal_value=0 optimal_corners=[[0, 0]] corner_points=[[0, 0]] x=0 y=0 solution_unique='yes'"},
        {"graphical three lines meet", lp_two_variable_graphical,
         {"maximize", floats({1, 1}), matrix({{1, 1}, {1, 0}, {0, 1}}), floats({2, 1, 1}), Value::none()},
         "optimal_value=2 optimal_corners=[[1, 1]] corner_points=[[0, 0], [0, 1], [1, 0], [1, 1]] x=1 y=1 "
         "solution_unique='yes'"},
        {"graphical three variables before shapes", lp_two_variable_graphical,
         {"Maximize", floats({1, 1, 1}), matrix({{1}}), floats({}), Value::none()},
         "error: Value(\"the graphical method takes exactly 2 variables\")"},
        {"graphical one variable", lp_two_variable_graphical,
         {"maximize", floats({1}), matrix({{1}}), floats({1}), Value::none()},
         "error: Value(\"the graphical method takes exactly 2 variables\")"},
        {"graphical equality unbounded", lp_two_variable_graphical,
         {"maximize", floats({1, 2}), matrix({{1, -1}}), floats({0}), str("=")},
         "error: Value(\"the objective is unbounded on the feasible region: there is no finite optimum\")"},
        // A corner beyond the double range cannot be shown: the input is at
        // fault, so the answer is refused.
        {"graphical corner overflows", lp_two_variable_graphical,
         {"maximize", floats({1, 1}), matrix({{1e-300, 0}, {0, 1}}), floats({1e300, 1}), Value::none()},
         "error: Value(\"the answer lies outside the range of numbers this program can show (about 1.8e308 in "
         "size); try inputs of a more moderate size\")"},
        {"graphical shape message", lp_two_variable_graphical,
         {"maximize", floats({1, 1}), matrix({{1, 1}}), floats({1, 2}), Value::none()},
         "error: Value(\"the right-hand side must have 1 entry (one per constraint)\")"},
    };
    for (const Case& k : cases) {
        // The table runs inside one test, so the trace puts the name of the row into a failure
        // message.
        SCOPED_TRACE(k.name);
        EXPECT_EQ(outcome(run(k.body, k.p)), k.expected);
    }
}

// Turns a Program into the inputs Dict that the checks read by key. Unlike run(), which passes
// None in the relations slot, this leaves the key out altogether when there is nothing to say.
Value inputs_of(const Program& p, bool with_relations = true) {
    std::vector<std::pair<Value, Value>> items = {
        {str("sense"), str(p.sense)}, {str("c"), p.c}, {str("A"), p.A}, {str("b"), p.b}};
    // Two routes lead to a missing "relations" key: the caller asks for it, or the program has
    // None. The checks must then fall back to "<=" for the rows, as the bodies do.
    if (with_relations && !p.rel.is_none()) items.emplace_back(str("relations"), p.rel);
    return rt::new_dict(std::move(items));
}
// Builds a claimed answer from key and value pairs. The tests write these by hand instead of
// running a body, so a check can be shown answers that no body would give.
Value result(std::initializer_list<std::pair<const char*, Value>> kv) {
    std::vector<std::pair<Value, Value>> items;
    for (auto& [k, v] : kv) items.emplace_back(str(k), v);
    return rt::new_dict(std::move(items));
}
// Reduces the outcome of a check to a double, accepting a Float or a Fraction. It uses EXPECT_TRUE
// with an explicit return because gtest's ASSERT macros return void and cannot be used in a
// function that returns double.
double residual(const rt::PyResult& r) {
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().debug_text());
    // NaN compares unequal to everything, so the caller's own comparison fails as well and the
    // named row appears in the output.
    if (!r.ok()) return NAN;
    const Value& v = r.value();
    if (v.is(Kind::Float)) return v.as_float();
    if (v.is(Kind::Fraction)) return rt::rational_to_double(v.as_fraction());
    // A result of another kind records no failure here; the NaN makes the caller's comparison
    // fail.
    return NAN;
}

// Feeds hand-written answers to check_linear_program. The residual combines the primal point, the
// prices and the claimed value: 0.0 is a proven optimum, a small fraction is a relative error, and
// 1.0 is the result when the duals are missing or too few.
TEST(LpChecks, Certificate) {
    // Relations are left out here. The program has "<=" in its three rows, so the default
    // describes the same problem.
    const Value in36 = inputs_of(ex36(), false);
    const Value in9 = inputs_of(ex9());
    struct Case {
        const char* name;
        Value inputs, result;
        double expected;
    };
    // For "claimed value off", x gives 36 against a claim of 36.5, hence 0.5 / 36.5. For "violated
    // rows", (2, 6.5) gives 6 + 32.5 = 38.5 while the prices still give 36, hence 2.5 / 38.5; its
    // last two rows are exceeded by just 1. A sense other than "minimize", such as "Minimize", is
    // treated as maximize. The one-optimal key names are accepted in place of the plain ones.
    const Case cases[] = {
        {"exact optimum", in36,
         result({{"optimal_value", fl(36)}, {"x", floats({2, 6})}, {"shadow_prices", floats({0, 1.5, 1})}}), 0.0},
        {"claimed value off", in36,
         result({{"optimal_value", fl(36.5)}, {"x", floats({2, 6})}, {"shadow_prices", floats({0, 1.5, 1})}}),
         0.5 / 36.5},
        {"violated rows", in36,
         result({{"optimal_value", fl(38.5)}, {"x", floats({2, 6.5})}, {"shadow_prices", floats({0, 1.5, 1})}}),
         2.5 / 38.5},
        {"wrong-signed duals", in36,
         result({{"optimal_value", fl(36)}, {"x", floats({2, 6})}, {"shadow_prices", floats({0, -1.5, 1})}}), 1.0},
        {"too few duals", in36,
         result({{"optimal_value", fl(36)}, {"x", floats({2, 6})}, {"shadow_prices", floats({0, 1.5})}}), 1.0},
        {"no duals", in36, result({{"optimal_value", fl(36)}, {"x", floats({2, 6})}}), 1.0},
        {"minimize", in9,
         result({{"optimal_value", fl(9)}, {"x", floats({3, 1})}, {"shadow_prices", floats({1.5, 0.5})}}), 0.0},
        {"other sense is maximize", inputs_of({"Minimize", floats({3, 5}), ex36().A, ex36().b, Value::none()}),
         result({{"optimal_value", fl(36)}, {"x", floats({2, 6})}, {"shadow_prices", floats({0, 1.5, 1})}}), 0.0},
        {"one-optimal keys", in36,
         result({{"optimal_value", fl(36)}, {"x_one_optimal", floats({2, 6})}, {"dual_one_optimal", floats({0, 1.5, 1})}}),
         0.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // An exact comparison of doubles, so the check must arrive at the very quotient written in
        // the table. Calculating the residual in rounded steps could break this even when the
        // result is right to many digits.
        EXPECT_EQ(residual(checked(check_linear_program, k.inputs, k.result)), k.expected);
    }
    // The same residual as "claimed value off", seen through show(): 0.5 / 36.5 = 0.01369863...,
    // cut to six significant digits.
    EXPECT_EQ(show(checked(check_linear_program, in36, result({{"optimal_value", fl(36.5)}, {"x", floats({2, 6})},
                                                       {"shadow_prices", floats({0, 1.5, 1})}}))
                       .value()),
              "0.0136986");
    // Exact arguments at an exact optimum give the Float 0.0.
    Value xs = rt::new_list({Value::fraction(rt::Rational(2)), Value::fraction(rt::Rational(6))});
    // Mixes Ints with a Fraction on purpose, since exact callers may pass either kind within one
    // List.
    Value ps = rt::new_list({Value::integer(0), Value::fraction(rt::Rational(3, 2)), Value::integer(1)});
    // This check takes the point, the prices and the value as separate arguments, where
    // check_linear_program finds them in a result Dict.
    rt::PyResult r = checked(check_lp_solution, in36, xs, ps, Value::integer(36));
    ASSERT_TRUE(r.ok());
    // The kind is tested separately because exact arguments could just as well lead to an exact
    // zero; the result has to be a Float even then.
    EXPECT_TRUE(r.value().is(Kind::Float));
    EXPECT_EQ(r.value().as_float(), 0.0);
    // A missing input is an error of the check, not a residual.
    EXPECT_FALSE(checked(check_linear_program, rt::new_dict({}), result({{"optimal_value", fl(36)}, {"x", floats({2, 6})},
                                                                {"shadow_prices", floats({0, 1.5, 1})}}))
                     .ok());
}

// The graphical check works from the corners it enumerates itself and needs no prices. A claim is
// measured against the true optimum and, where corners are given, against the true optimal
// corners.
TEST(LpChecks, Graphical) {
    const Value in36 = inputs_of(ex36(), false);
    struct Case {
        const char* name;
        Value inputs, result;
        double expected;
    };
    // "Value off" is |35 - 36| / 36. In "corner off" the claimed 6.5 misses the true 6 by 0.5, and
    // dividing by the true coordinate gives 1/12, more than the value alone shows. Without
    // optimal_corners the value is enough. Corners may come in another order than the body's, as
    // the edge given as (4, 3), (2, 6) shows.
    const Case cases[] = {
        {"optimum", in36, result({{"optimal_value", fl(36)}, {"optimal_corners", matrix({{2, 6}})}}), 0.0},
        {"value off", in36, result({{"optimal_value", fl(35)}, {"optimal_corners", matrix({{2, 6}})}}), 1.0 / 36},
        {"corner off", in36, result({{"optimal_value", fl(36)}, {"optimal_corners", matrix({{2, 6.5}})}}), 1.0 / 12},
        {"value only", in36, result({{"optimal_value", fl(36)}}), 0.0},
        {"minimize", inputs_of(ex9()), result({{"optimal_value", fl(9)}, {"optimal_corners", matrix({{3, 1}})}}), 0.0},
        {"edge in any order", inputs_of({"maximize", floats({3, 2}), ex36().A, ex36().b, Value::none()}),
         result({{"optimal_value", fl(18)}, {"optimal_corners", matrix({{4, 3}, {2, 6}})}}), 0.0},
        {"no corners", inputs_of({"maximize", floats({1, 1}), matrix({{1, 1}}), floats({-1}), Value::none()}),
         result({{"optimal_value", fl(0)}}), 1.0},
        // No corner: the objective is never read, even when it is too short.
        {"no corners, short objective", inputs_of({"maximize", floats({1}), matrix({{1, 1}}), floats({-1}), Value::none()}),
         result({{"optimal_value", fl(0)}}), 1.0},
        // An enumeration that fails (a non-finite entry) refuses the result.
        {"enumeration fails", inputs_of({"maximize", floats({3, 5}), ex36().A, floats({4, 12, INFINITY}), Value::none()}),
         result({{"optimal_value", fl(36)}}), 1.0},
        // Any sense other than "maximize" takes the minimum (0 at the origin).
        {"other sense is minimize", inputs_of({"Maximize", floats({3, 5}), ex36().A, ex36().b, Value::none()}),
         result({{"optimal_value", fl(0)}}), 0.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Quotients such as 1/36 and 1/12 are not exact in binary, so a few units in the last
        // place are allowed. A NaN from residual() still fails.
        EXPECT_NEAR(residual(checked(check_lp_two_variable_graphical, k.inputs, k.result)), k.expected, 1e-15);
    }
    // A corner with three coordinates cannot be split into x and y. That makes the result
    // malformed, not merely wrong, so the check ends in an error instead of returning a residual
    // of 1.0.
    rt::PyResult bad = checked(check_lp_two_variable_graphical, 
        in36, result({{"optimal_value", fl(36)}, {"optimal_corners", matrix({{2, 6, 1}})}}));
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error(), rt::PyError::value("unpack"));
}

// normalise_relations turns the relations input into a List of signs for m rows. None and blank
// text give m copies of "<=", and a single sign is repeated m times. Longer text is split and its
// alternative spellings are mapped to the three plain signs.
TEST(LpInput, NormaliseRelations) {
    struct Case {
        Value relations;
        int64_t m;
        const char* expected;
    };
    // With two or more signs the count is left as written: "<=,>=" for three rows gives two
    // entries, and read_lp_data refuses the mismatch later. Blanks split as commas and semicolons
    // do, so "< =" becomes '<' and '=' rather than "<=". Unknown signs pass through unchanged for
    // the same later refusal.
    const Case cases[] = {
        {Value::none(), 3, "['<=', '<=', '<=']"},
        {str("  "), 2, "['<=', '<=']"},
        {str(""), 3, "['<=', '<=', '<=']"},
        {str("<="), 3, "['<=', '<=', '<=']"},
        {str(">="), 1, "['>=']"},
        {str("\xE2\x89\xA4, \xE2\x89\xA5 ; ="), 3, "['<=', '>=', '=']"},
        {str("=<,=>,=="), 3, "['<=', '>=', '=']"},
        {str("<=,>="), 3, "['<=', '>=']"},
        {str("< ="), 2, "['<', '=']"},
    };
    for (const Case& k : cases) EXPECT_EQ(outcome(normalise_relations(k.relations, k.m)), k.expected);
}

// A single input can break several rules, so these calls fix which message wins. The sense must
// match exactly; the leading blank in " maximize" is enough for a refusal.
TEST(LpInput, ReadLpDataChecksInOrder) {
    // The sense is refused before any shape; shapes before the size limit.
    EXPECT_EQ(outcome(read_lp_data(str(" maximize"), floats({}), matrix({}), floats({}), rt::new_list({}))),
              "error: Value(\"the objective sense must be maximize or minimize\")");
    // Thirteen rows exceed the limit of twelve, but with a single right-hand side the length
    // message comes first. Once b has thirteen entries too, the size message appears.
    std::vector<Value> rows(13, floats({1})), rels(13, str("<="));
    EXPECT_EQ(outcome(read_lp_data(str("minimize"), floats({1}), rt::new_list(rows), floats({1}), rt::new_list(rels))),
              "error: Value(\"the right-hand side must have 13 entries (one per constraint)\")");
    std::vector<Value> b13(13, fl(1));
    EXPECT_EQ(outcome(read_lp_data(str("minimize"), floats({1}), rt::new_list(rows), rt::new_list(b13),
                                   rt::new_list(rels))),
              "error: Value(\"at most 12 variables and 12 constraints\")");
    // Dropping one entry from the three lists leaves twelve, which is accepted: the limit is
    // inclusive. Success is reported as None.
    rows.pop_back(), rels.pop_back(), b13.pop_back();
    EXPECT_EQ(outcome(read_lp_data(str("minimize"), floats({1}), rt::new_list(rows), rt::new_list(b13),
                                   rt::new_list(rels))),
              "None");
}

// One refusal per row of the table, with a full-size program at the end that must pass. Relations
// go through normalise_relations first, so the two functions are tested in the order a caller
// would use them.
TEST(LpInput, ReadLpDataRefusals) {
    // Calls value() without looking at ok(), so the texts used here must be ones that
    // normalise_relations accepts. It does accept wrong signs such as "<", which is what lets them
    // reach read_lp_data.
    auto rel = [](const char* text, int64_t m) { return normalise_relations(str(text), m).value(); };
    // Twelve rows of twelve coefficients reach the limit in both directions at once.
    std::vector<Value> rows12(12, floats({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})), b12(12, fl(1));
    const Value c12 = rows12[0];
    struct Case {
        const char* name;
        const char* sense;
        Value c, A, b, rel;
        const char* expected;
    };
    // "No constraint" also has a right-hand side of the wrong length and bad relations, so
    // emptiness must be reported before those. Two relations for three rows give the same message
    // as a wrong sign. In "a lone less-than sign" the count does match the two rows, so the
    // refusal there comes from '<' itself.
    const Case cases[] = {
        {"capital sense", "Maximize", floats({1, 1}), matrix({{1, 1}}), floats({1}), rel("<=", 1),
         "error: Value(\"the objective sense must be maximize or minimize\")"},
        {"no constraint", "maximize", floats({1, 1}), matrix({}), floats({1, 2}), rel("<, >", 1),
         "error: Value(\"give at least one variable and one constraint\")"},
        {"row too long", "maximize", floats({1, 1}), matrix({{1, 1, 1}}), floats({1}), rel("<=", 1),
         "error: Value(\"every constraint row must have 2 coefficients (one per variable)\")"},
        {"three rows, two right-hand sides", "maximize", floats({1, 1}), matrix({{1, 1}, {1, 0}, {0, 1}}),
         floats({1, 2}), rel("<=", 3), "error: Value(\"the right-hand side must have 3 entries (one per constraint)\")"},
        {"two relations for three rows", "maximize", floats({1, 1}), matrix({{1, 1}, {1, 0}, {0, 1}}),
         floats({1, 2, 3}), rel("<=,>=", 3), "error: Value(\"each constraint relation must be <=, >= or =\")"},
        {"a lone less-than sign", "maximize", floats({1, 1}), matrix({{1, 1}, {1, 0}}), floats({1, 2}),
         rel("< =", 2), "error: Value(\"each constraint relation must be <=, >= or =\")"},
        {"12 by 12", "minimize", c12, rt::new_list(rows12), rt::new_list(b12), rel("<=", 12), "None"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(outcome(read_lp_data(str(k.sense), k.c, k.A, k.b, k.rel)), k.expected);
    }
}

// enumerate_corners returns a pair: the corners of the region within x, y >= 0, then the
// directions in which it runs on without end. The optimum needs both, since an improving direction
// means there is no finite one.
TEST(LpInput, CornersAndRays) {
    auto rels = [](std::initializer_list<const char*> xs) {
        std::vector<Value> v;
        for (const char* x : xs) v.push_back(str(x));
        return rt::new_list(std::move(v));
    };
    // The axes count as boundary lines. x + y = 4 and x + 3y = 6 meet at (3, 1) and cut the axes
    // at (0, 4) and (6, 0); the other axis points (0, 2) and (4, 0) break one of the rows. The
    // first argument may be None because corners do not depend on the objective.
    EXPECT_EQ(outcome(enumerate_corners(Value::none(), matrix({{1, 1}, {1, 3}}), floats({4, 6}), rels({">=", ">="}))),
              "[[[0, 4], [3, 1], [6, 0]], [[1, 0], [0, 1]]]");
    // Direction (1, 0) is listed twice, and it lies along both y = 1 and the x axis. Repeats are
    // kept, so code that reads the directions must not take them as distinct.
    EXPECT_EQ(outcome(enumerate_corners(Value::none(), matrix({{0, 1}}), floats({1}), rels({">="}))),
              "[[[0, 1]], [[1, 0], [0, 1], [1, 0]]]");
    // x - y <= 1 is bounded by the y axis on one side and by the line through (1, 0) on the other,
    // so the region runs on along (0, 1) and (1, 1).
    EXPECT_EQ(outcome(enumerate_corners(Value::none(), matrix({{1, -1}}), floats({1}), rels({"<="}))),
              "[[[0, 0], [1, 0]], [[0, 1], [1, 1]]]");
    // The enumeration refuses a non-finite entry by itself, without a prior call to read_lp_data.
    EXPECT_EQ(outcome(enumerate_corners(Value::none(), matrix({{1, 1}}), rt::new_list({fl(INFINITY)}), rels({"<="}))),
              "error: Value(\"every number must be finite\")");
}

// Running out of work must surface as an "unsupported" error, distinct from the value errors that
// describe bad input.
TEST(LpInput, WorkBudgetStopsTheGraphicalMethod) {
    // The limit is compared with a running step counter, so it is set relative to the steps
    // already counted. A bare 100 would depend on which tests ran before.
    rt::set_work_limit(rt::work_steps() + 100);
    rt::PyResult r = run(lp_two_variable_graphical, ex36());
    // The limit and the exhausted flag are shared state that outlives the call. Both are reset
    // before the assertions, because a failing ASSERT leaves the test at once and would otherwise
    // pass them on to later tests.
    rt::clear_work_limit();
    rt::reset_work_exhausted();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), rt::PyError::unsupported("work limit"));

    // The check's own enumeration passes the work limit on instead of
    // refusing the result.
    rt::set_work_limit(rt::work_steps() + 100);
    // The claimed answer is the right one, so without the limit this check would give 0.0; the
    // error can come from the budget alone.
    r = checked(check_lp_two_variable_graphical, inputs_of(ex36(), false),
                                        result({{"optimal_value", fl(36)}, {"optimal_corners", matrix({{2, 6}})}}));
    rt::clear_work_limit();
    rt::reset_work_exhausted();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), rt::PyError::unsupported("work limit"));
}

}  // namespace
}  // namespace qz::opt
