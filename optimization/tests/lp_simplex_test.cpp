// The exact simplex core and the _lp driver: worked programs, degenerate and
// redundant rows, the pivot budget, uniqueness, the work budget, and a table
// of random programs whose answers come from an independent exact solver.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "topics/lp.h"
#include "checked.h"
#include "topics/lp_core.h"

namespace qz::opt {
namespace {

using lp::Mat;
using lp::Rational;
using lp::SimplexStatus;
using lp::Vec;
using rt::Kind;
using rt::Value;

// Reads an exact rational from text such as "-3/2". Going through a double would turn values like
// 1/3 into nearby binary fractions and spoil the exact comparisons.
Rational Q(const char* s) { return Rational(s); }

// A vector of exact rationals; Mat literals in the tables are written as lists of these.
Vec V(std::initializer_list<const char*> xs) {
    Vec v;
    for (const char* x : xs) v.push_back(Q(x));
    return v;
}

// Calls run_simplex directly on programs of the form: minimize c x subject to A x = b, x >= 0. A
// maximization with inequalities must be rewritten first, with slack columns added and the
// objective negated, as the first row shows.
TEST(RunSimplex, WorkedProgramsInEqualityForm) {
    // dropped counts the redundant rows that the solver removed, and basis lists the basic columns
    // of the rows that remain, so its length is the number of rows less dropped.
    struct Case {
        const char* name;
        Mat A;
        Vec b, c;
        SimplexStatus status;
        Vec x, y;
        std::vector<int> basis;
        int dropped;
    };
    // In the slack form y is (0, -3/2, -1), the shadow prices with their signs turned, since the
    // objective was negated; b y = -18 - 18 = -36 = c x. For -x = -2 the dual must belong to the
    // row as given: -1, so that (-2)(-1) = 2. Of two identical rows one is dropped and its dual is
    // 0, and a zero row is treated alike. Contradictory rows are infeasible, not redundant.
    const Case cases[] = {
        {"slack form of 3x1 + 5x2",
         {V({"1", "0", "1", "0", "0"}), V({"0", "2", "0", "1", "0"}), V({"3", "2", "0", "0", "1"})},
         V({"4", "12", "18"}), V({"-3", "-5", "0", "0", "0"}), SimplexStatus::Optimal,
         V({"2", "6", "2", "0", "0"}), V({"0", "-3/2", "-1"}), {0, 2, 1}, 0},
        {"negative right-hand side", {V({"-1"})}, V({"-2"}), V({"1"}), SimplexStatus::Optimal, V({"2"}),
         V({"-1"}), {0}, 0},
        {"identical rows", {V({"1", "1"}), V({"1", "1"})}, V({"3", "3"}), V({"1", "2"}), SimplexStatus::Optimal,
         V({"3", "0"}), V({"1", "0"}), {0}, 1},
        {"zero row", {V({"0", "0"}), V({"1", "1"})}, V({"0", "2"}), V({"1", "1"}), SimplexStatus::Optimal,
         V({"2", "0"}), V({"0", "1"}), {0}, 1},
        {"contradictory rows", {V({"1", "1"}), V({"1", "1"})}, V({"5", "2"}), V({"1", "1"}),
         SimplexStatus::Infeasible, {}, {}, {}, 0},
        {"unbounded", {V({"1", "-1"})}, V({"0"}), V({"-1", "0"}), SimplexStatus::Unbounded, {}, {}, {}, 0},
        {"exact thirds", {V({"3"})}, V({"1"}), V({"1"}), SimplexStatus::Optimal, V({"1/3"}), V({"1/3"}), {0}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        lp::SimplexResult r = lp::run_simplex(k.A, k.b, k.c, lp::kSimplexMaxIter);
        EXPECT_EQ(r.status, k.status);
        EXPECT_EQ(r.dropped, k.dropped);
        // Without an optimum there is no point, dual or basis to compare; the table leaves those
        // columns empty.
        if (k.status != SimplexStatus::Optimal) continue;
        EXPECT_EQ(r.x, k.x);
        EXPECT_EQ(r.y, k.y);
        // The vectors are compared element by element, so the order of the basic columns counts. A
        // change of pivot rule may alter it while x and y stay right.
        EXPECT_EQ(r.basis, k.basis);
    }
}

TEST(RunSimplex, DegenerateCyclingExampleTerminates) {
    // A classic cycling example for the most-negative rule; Bland's rule ends.
    Mat A = {V({"1/4", "-8", "-1", "9", "1", "0", "0"}), V({"1/2", "-12", "-1/2", "3", "0", "1", "0"}),
             V({"0", "0", "1", "0", "0", "0", "1"})};
    // The first two right-hand sides are zero, so pivots can leave the point where it is and a
    // poor rule can return to an earlier basis. A solver that cycled would reach kSimplexMaxIter
    // and throw, which fails the test.
    lp::SimplexResult r =
        lp::run_simplex(A, V({"0", "0", "1"}), V({"-3/4", "20", "-1/2", "6", "0", "0", "0"}), lp::kSimplexMaxIter);
    ASSERT_EQ(r.status, SimplexStatus::Optimal);
    // The objective at this point is -3/4 - 1/2 = -5/4. The first row holds exactly: 1/4 - 1 + 3/4
    // = 0.
    EXPECT_EQ(r.x, V({"1", "0", "1", "0", "3/4", "0", "0"}));
}

// Column 0 has the ratio 2/1 in both rows, so the tie rule decides which row takes it. The point
// is (2, 0, 0) either way; the basis {0, 2} alone shows the choice, since the other one would
// leave column 1 in the basis.
TEST(RunSimplex, RatioTieLeavesSmallerBasicColumn) {
    lp::SimplexResult r = lp::run_simplex({V({"1", "1", "0"}), V({"1", "0", "1"})}, V({"2", "2"}),
                                          V({"-1", "0", "0"}), lp::kSimplexMaxIter);
    ASSERT_EQ(r.status, SimplexStatus::Optimal);
    EXPECT_EQ(r.basis, (std::vector<int>{0, 2}));
}

// Fixes the edge of the iteration limit on a program with one variable, -x = -2: a limit of 1 is
// too small and a limit of 2 suffices.
TEST(RunSimplex, PivotBudgetPerPhase) {
    Mat A = {V({"-1"})};
    // At this level the limit is reported by a thrown rt::PyException, not by a PyResult. If
    // nothing is thrown, control reaches FAIL and the test ends there.
    try {
        (void)lp::run_simplex(A, V({"-2"}), V({"1"}), 1);
        FAIL() << "expected the iteration limit";
    } catch (rt::PyException& e) {
        EXPECT_EQ(e.error, rt::PyError::value("the simplex method did not finish within its iteration limit"));
    }
    EXPECT_EQ(lp::run_simplex(A, V({"-2"}), V({"1"}), 2).status, SimplexStatus::Optimal);
}

// ---------------------------------------------------------------------------
// _lp through runtime values
// ---------------------------------------------------------------------------

Value num(const std::string& s) {
    // The spelling selects the kind: a '.' or an 'e' makes a Float, anything else an Int, so "3"
    // and "3.0" test different inputs. Fractions do not belong here: std::stoll stops at the slash
    // and would read "3/2" as 3.
    if (s.find('.') != std::string::npos || s.find('e') != std::string::npos) return Value::flt(std::stod(s));
    return Value::integer(std::stoll(s));
}
// Takes ready-made values, so it serves for a matrix of rows as well as for a row with mixed
// kinds, such as one with a Bool in it.
Value list(std::initializer_list<Value> xs) { return rt::new_list(std::vector<Value>(xs)); }
Value nums(std::initializer_list<const char*> xs) {
    std::vector<Value> v;
    for (const char* x : xs) v.push_back(num(x));
    return rt::new_list(std::move(v));
}
// _lp expects the relations as a List with one Str per row, not as the comma-separated text that
// the capabilities accept.
Value strs(std::initializer_list<const char*> xs) {
    std::vector<Value> v;
    for (const char* x : xs) v.push_back(rt::new_str(x));
    return rt::new_list(std::move(v));
}

// Looks a key up in a Dict. A missing key gives None, which the as_ accessors of the callers do
// not expect; WorkedPrograms therefore compares the key list before it reads entries.
Value get(const Value& d, const char* key) {
    ptrdiff_t i = d.as_dict().find(rt::new_str(key));
    return i < 0 ? Value::none() : d.as_dict().items[static_cast<size_t>(i)].second;
}
// Key names in stored order, so a comparison covers the order of the keys as well as their
// presence.
std::vector<std::string> keys(const Value& d) {
    std::vector<std::string> out;
    for (auto& [k, v] : d.as_dict().items) out.emplace_back(k.as_str());
    return out;
}
// A Fraction or a List of Fractions as text: "36" or "[0, 3/2, 1]".
std::string exact_text(const Value& v) {
    // Whatever is not a Fraction is read as a List, and its items recursively. Floats have no
    // branch, since the answers of _lp are expected to be exact.
    if (v.is(Kind::Fraction)) return v.as_fraction().get_str();
    std::string s = "[";
    // The text starts as "[", so a length above 1 means an item has already been written and a
    // separator is due.
    for (const Value& x : v.as_list().items) s += (s.size() > 1 ? ", " : "") + exact_text(x);
    return s + "]";
}

// Calls _lp with positional arguments. An empty certify leaves the sixth argument out instead of
// passing a value, so the default of _lp itself is tested; WorkedPrograms shows that this default
// includes the uniqueness flags.
rt::PyResult call_lp(const char* sense, Value c, Value A, Value b, Value rel, std::optional<bool> certify = {}) {
    std::vector<Value> args = {rt::new_str(sense), c, A, b, rel};
    if (certify) args.push_back(Value::boolean(*certify));
    return _lp(args);
}

// Checks exact answers together with the two uniqueness flags. x_unique speaks of the optimal
// point and p_unique of the prices; the table has programs where just one of them holds, in both
// directions.
TEST(Lp, WorkedPrograms) {
    struct Case {
        const char* name;
        const char* sense;
        Value c, A, b, rel;
        // A null x or p means that several answers are equally right, so the vertex the solver
        // happens to pick is not fixed by the test. The optimal value is given for every row.
        const char *value, *x, *p;
        bool x_unique, p_unique;
    };
    // "Redundant equality" states x + y = 2 twice, so the price can be split between the rows at
    // will and p is not unique. "Floats are decimals" takes 0.1 as exactly 1/10, giving 1/10 *
    // 3/10 = 3/100 rather than a binary neighbour. In the last row -x <= -3 means x >= 3, and the
    // points from (3, 1) to (4, 0) all give 4.
    const Case cases[] = {
        {"3x + 5y", "maximize", nums({"3", "5"}), list({nums({"1", "0"}), nums({"0", "2"}), nums({"3", "2"})}),
         nums({"4", "12", "18"}), strs({"<=", "<=", "<="}), "36", "[2, 6]", "[0, 3/2, 1]", true, true},
        {">= rows", "minimize", nums({"2", "3"}), list({nums({"1", "1"}), nums({"1", "3"})}), nums({"4", "6"}),
         strs({">=", ">="}), "9", "[3, 1]", "[3/2, 1/2]", true, true},
        {"optimal edge", "maximize", nums({"2", "4"}), list({nums({"1", "2"}), nums({"1", "0"})}), nums({"8", "5"}),
         strs({"<=", "<="}), "16", nullptr, nullptr, false, true},
        {"degenerate vertex", "maximize", nums({"1", "1"}),
         list({nums({"1", "0"}), nums({"0", "1"}), nums({"1", "1"})}), nums({"1", "1", "2"}),
         strs({"<=", "<=", "<="}), "2", "[1, 1]", nullptr, true, false},
        {"redundant equality", "maximize", nums({"1", "0"}), list({nums({"1", "1"}), nums({"1", "1"})}),
         nums({"2", "2"}), strs({"=", "="}), "2", "[2, 0]", nullptr, true, false},
        {"floats are decimals", "minimize", nums({"0.1", "0.2"}), list({nums({"1", "1"})}), nums({"0.3"}),
         strs({">="}), "3/100", "[3/10, 0]", "[1/10]", true, true},
        {"negative right-hand side", "maximize", nums({"1", "1"}), list({nums({"1", "1"}), nums({"-1", "0"})}),
         nums({"4", "-3"}), strs({"<=", "<="}), "4", nullptr, nullptr, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        rt::PyResult r = call_lp(k.sense, k.c, k.A, k.b, k.rel);
        ASSERT_TRUE(r.ok()) << r.error().debug_text();
        const Value& d = r.value();
        // Comes before the get() calls below, and shows that the certificate adds its two flags
        // after the three basic keys.
        EXPECT_EQ(keys(d), (std::vector<std::string>{"value", "x", "p", "x_unique", "p_unique"}));
        EXPECT_EQ(exact_text(get(d, "value")), k.value);
        if (k.x) {
            EXPECT_EQ(exact_text(get(d, "x")), k.x);
        }
        if (k.p) {
            EXPECT_EQ(exact_text(get(d, "p")), k.p);
        }
        EXPECT_EQ(get(d, "x_unique").as_bool(), k.x_unique);
        EXPECT_EQ(get(d, "p_unique").as_bool(), k.p_unique);
    }
}

// With certify false the uniqueness flags are absent from the Dict rather than None, so callers
// cannot read them without asking for the certificate.
TEST(Lp, WithoutCertificateThreeKeys) {
    rt::PyResult r = call_lp("maximize", nums({"3", "5"}), list({nums({"1", "0"}), nums({"0", "2"})}),
                             nums({"4", "12"}), strs({"<=", "<="}), false);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(keys(r.value()), (std::vector<std::string>{"value", "x", "p"}));
}

// _lp reports the same messages as read_lp_data for malformed programs, and adds the solver's own
// refusals and those for entries that are not usable numbers.
TEST(Lp, RefusalsAndMessages) {
    auto one_row = [] { return list({nums({"1", "1"})}); };
    struct Case {
        const char* name;
        const char* sense;
        Value c, A, b, rel;
        const char* message;
    };
    // Thirteen well-formed rows, one above the limit; their lengths agree, so the size limit is
    // the rule they break.
    std::vector<Value> rows13, b13;
    for (int i = 0; i < 13; ++i) {
        rows13.push_back(nums({"1", "1"}));
        b13.push_back(Value::integer(1));
    }
    std::vector<Value> rel13(13, rt::new_str("<="));
    // The "sense" row is also empty, which shows the sense is tested before the shapes. A Bool is
    // refused as a coefficient even though Python counts it as an integer, and a NaN is refused
    // before it could reach the exact arithmetic.
    const Case cases[] = {
        {"sense", "Maximize", nums({"1"}), list({}), nums({}), strs({}),
         "the objective sense must be maximize or minimize"},
        {"empty", "maximize", nums({"1", "1"}), list({}), nums({}), strs({}),
         "give at least one variable and one constraint"},
        {"row length", "maximize", nums({"1", "1"}), list({nums({"1", "1", "1"})}), nums({"1"}), strs({"<="}),
         "every constraint row must have 2 coefficients (one per variable)"},
        {"rhs length", "maximize", nums({"1", "1"}), one_row(), nums({"1", "2"}), strs({"<="}),
         "the right-hand side must have 1 entry (one per constraint)"},
        {"relation", "maximize", nums({"1", "1"}), one_row(), nums({"1"}), strs({"<"}),
         "each constraint relation must be <=, >= or ="},
        {"too large", "maximize", nums({"1", "1"}), rt::new_list(rows13), rt::new_list(b13), rt::new_list(rel13),
         "at most 12 variables and 12 constraints"},
        {"infeasible", "maximize", nums({"1", "1"}), list({nums({"1", "1"}), nums({"1", "1"})}), nums({"2", "5"}),
         strs({"<=", ">="}), "the constraints are infeasible: no point satisfies all of them"},
        {"unbounded", "maximize", nums({"1", "1"}), list({nums({"1", "-1"})}), nums({"1"}), strs({">="}),
         "the objective is unbounded on the feasible region: there is no finite optimum"},
        {"bool entry", "maximize", nums({"1", "1"}), list({list({Value::boolean(true), num("1")})}), nums({"1"}),
         strs({"<="}), "expected a number"},
        {"nan entry", "maximize", nums({"1", "1"}), one_row(), list({Value::flt(std::nan(""))}), strs({"<="}),
         "every number must be finite"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        rt::PyResult r = call_lp(k.sense, k.c, k.A, k.b, k.rel);
        ASSERT_FALSE(r.ok());
        // Compares whole errors, so the kind has to be a value error as well as the text being
        // equal.
        EXPECT_EQ(r.error(), rt::PyError::value(k.message));
    }
}

// Binds the arguments by name. The same list grows step by step: first rel is missing, then the
// call is complete, then there is one name too many.
TEST(Lp, KeywordBinding) {
    rt::KwPairs kw = {{rt::new_str("sense"), rt::new_str("minimize")},
                      {rt::new_str("c"), nums({"1"})},
                      {rt::new_str("A"), list({nums({"1"})})},
                      {rt::new_str("b"), nums({"2"})}};
    rt::PyResult r = _lp({}, kw);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), rt::PyError::type("_lp() missing argument rel"));
    // Now the program is to minimize x subject to x >= 2, with the value 2.
    kw.emplace_back(rt::new_str("rel"), strs({">="}));
    r = _lp({}, kw);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(exact_text(get(r.value(), "value")), "2");
    kw.emplace_back(rt::new_str("bogus"), Value::none());
    // An unknown name is refused even though the required ones are present. The kind of the error
    // is fixed here, its wording is not.
    EXPECT_EQ(_lp({}, kw).error().kind, rt::ErrKind::Type);
}

TEST(Lp, WorkBudgetStopsTheSolver) {
    // Fifty steps beyond the present count are too few for this program. As the counter keeps
    // running between tests, the limit has to be relative to it.
    rt::set_work_limit(rt::work_steps() + 50);
    rt::PyResult r = call_lp("maximize", nums({"3", "5"}), list({nums({"1", "0"}), nums({"0", "2"}), nums({"3", "2"})}),
                             nums({"4", "12", "18"}), strs({"<=", "<=", "<="}));
    // Reset before the assertions, so that a failure here cannot leave later tests with an
    // exhausted budget.
    rt::clear_work_limit();
    rt::reset_work_exhausted();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), rt::PyError::unsupported("work limit"));
}

// Random programs: one per block of the table, answers from an exact
// external solver. Format per program:
//   lp <name> <sense> <n> <m>
//   c <n ints>
//   row <n ints> <rel> <rhs>        (m times)
//   status optimal|infeasible|unbounded
//   value <p/q>                      (optimal only)
//   x <n rationals>                  (optimal only; "-" when not unique)
TEST(Lp, RandomProgramsAgreeWithExactSolver) {
    // The path is joined at compile time from the QZ_SOURCE_DIR string, so the table is found
    // whatever directory the test runs in.
    std::ifstream in(QZ_SOURCE_DIR "/optimization/tests/data/lp_random.txt");
    ASSERT_TRUE(in) << QZ_SOURCE_DIR "/optimization/tests/data/lp_random.txt";
    std::string word;
    int programs = 0;
    while (in >> word) {
        // Words are skipped until the next "lp", so text between blocks does no harm as long as it
        // does not contain that word by itself.
        if (word != "lp") continue;
        std::string name, sense;
        int n, m;
        in >> name >> sense >> n >> m;
        SCOPED_TRACE(name);
        // These lists are kept after the solver call because the certificate check below needs the
        // same program again. The word read next is the "c" tag, which is consumed without being
        // compared.
        std::vector<Value> c, A, b, rel;
        in >> word;
        for (int j = 0; j < n; ++j) {
            long long v;
            in >> v;
            c.push_back(Value::integer(v));
        }
        for (int i = 0; i < m; ++i) {
            in >> word;
            std::vector<Value> row;
            for (int j = 0; j < n; ++j) {
                long long v;
                in >> v;
                row.push_back(Value::integer(v));
            }
            std::string r;
            long long rhs;
            in >> r >> rhs;
            A.push_back(rt::new_list(row));
            rel.push_back(rt::new_str(r));
            b.push_back(Value::integer(rhs));
        }
        std::string status;
        in >> word >> status;
        // The solver runs before the status is looked at, since the expected refusals need its
        // result too.
        rt::PyResult r = call_lp(sense.c_str(), rt::new_list(c), rt::new_list(A), rt::new_list(b), rt::new_list(rel));
        ++programs;
        if (status == "infeasible") {
            EXPECT_FALSE(r.ok());
            if (!r.ok()) {
                EXPECT_EQ(r.error().message, "the constraints are infeasible: no point satisfies all of them");
            }
            // Blocks of this status have no value or x line, so there is nothing more to read
            // before the next program.
            continue;
        }
        if (status == "unbounded") {
            EXPECT_FALSE(r.ok());
            if (!r.ok()) {
                EXPECT_EQ(r.error().message, "the objective is unbounded on the feasible region: there is no finite optimum");
            }
            continue;
        }
        std::string value;
        in >> word >> value;
        in >> word;
        // n words are read in either case. The first one tells whether the solver's point is the
        // only optimum; "-" there means it is not.
        std::vector<std::string> xs(static_cast<size_t>(n));
        for (auto& x : xs) in >> x;
        ASSERT_TRUE(r.ok()) << r.error().debug_text();
        // An exact comparison without tolerance: the coefficients are integers, so the optimum is
        // a rational that both solvers must reach exactly.
        EXPECT_EQ(get(r.value(), "value").as_fraction(), Rational(value));
        // The answer is optimal and feasible whatever the vertex; where the
        // external solver's point is the only optimum it must be ours too.
        const Value x = get(r.value(), "x");
        // The uniqueness flag is tested in both directions, so claiming a unique optimum too often
        // fails just as missing one does.
        EXPECT_EQ(get(r.value(), "x_unique").as_bool(), xs[0] != "-");
        if (xs[0] != "-") {
            for (int j = 0; j < n; ++j)
                EXPECT_EQ(x.as_list().items[static_cast<size_t>(j)].as_fraction(), Rational(xs[static_cast<size_t>(j)]));
        }
        Value args[] = {rt::new_str(sense), rt::new_list(c), rt::new_list(A), rt::new_list(b), rt::new_list(rel)};
        // Rebuilds the program as the Dict that check_lp_solution reads. The coefficients are the
        // very values the solver was given.
        Value inputs = rt::new_dict({{rt::new_str("sense"), args[0]},
                                     {rt::new_str("c"), args[1]},
                                     {rt::new_str("A"), args[2]},
                                     {rt::new_str("b"), args[3]},
                                     {rt::new_str("relations"), rt::new_str([&] {
                                          std::string s;
                                          // The check takes the relations as text, so the List is
                                          // joined again. A comma follows the last sign too, as in
                                          // "<=,>=,", and must not count as a further entry.
                                          for (const Value& v : rel) s += std::string(v.as_str()) + ",";
                                          return s;
                                      }())}});
        // Tests the solver against the project's own check as well. This also covers the programs
        // with several optima, where x cannot be compared with the table.
        rt::PyResult res = checked(check_lp_solution, inputs, x, get(r.value(), "p"), get(r.value(), "value"));
        ASSERT_TRUE(res.ok()) << res.error().debug_text();
        // The check returns a Float, so a tiny tolerance is allowed here although the arguments
        // are exact.
        EXPECT_LE(res.value().as_float(), 1e-9);
    }
    // Guards against a table that is empty or cut short, for which the loop would end early and
    // the test would pass having compared little or nothing. Infeasible and unbounded programs
    // count too.
    EXPECT_GE(programs, 30);
}

}  // namespace
}  // namespace qz::opt
