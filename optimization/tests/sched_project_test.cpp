// Project scheduling: the activity-network reader and name table, the
// critical path method and PERT (answers, refusals, checks against doctored
// answers, an independent longest-path computation).
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>

#include "sched_test_util.h"
#include "checked.h"
#include "topics/sched_project.h"

namespace qz::opt {
namespace {

using namespace schedtest;

// Feeds small activity networks to the network reader, the critical path method and PERT, and
// compares what comes back with hand-worked answers, exact refusal texts and a separate
// longest-path computation. Inputs are built as runtime values and passed to the two solvers by
// position; answers come back as a Dict that is read by key. The check functions work the other
// way round: they get the inputs as a Dict of names together with an answer, possibly altered, and
// yield a residual that is 0 or close to it for a good answer. Numbers are mostly compared with
// exact equality, so several cases use decimals such as 0.1 + 0.2, which binary floating point
// would get wrong. Where an input has two faults, the expected text also fixes which one is
// reported first.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A refusal is recorded as a test failure without stopping the test, and an empty Dict stands in
// for the answer. The error text is streamed only when the expectation fails, so r.error() is not
// touched on a successful result.
Value cpm(Value durations, Value prec = Value::none()) {
    PyResult r = critical_path_method(std::vector<Value>{durations, prec});
    EXPECT_TRUE(r.ok()) << r.error().debug_text();
    return r.ok() ? r.value() : dict({});
}
// Goes through refusal(), so an input that is unexpectedly accepted gives "<answer>", which cannot
// equal an expected message.
std::string cpm_refusal(Value durations, Value prec = Value::none()) {
    return refusal(critical_path_method(std::vector<Value>{durations, prec}));
}
// Hands back the raw result, unlike cpm(), because the same wrapper serves both the answers and
// the table of refusals. With a deadline of None the result has no "probability" entry.
PyResult pert(Value times, Value prec = Value::none(), Value deadline = Value::none()) {
    return pert_project(std::vector<Value>{times, prec, deadline});
}

// The reader reports a refusal by throwing, not through a PyResult, so the message is taken from
// the exception. An empty string means the network was accepted.
std::string reader_refusal(std::vector<Value> durations, Value prec) {
    try {
        read_activity_network(durations, prec);
        return "";
    } catch (rt::PyException& e) {
        return e.error.message;
    }
}

TEST(ProjectNetwork, ReaderAndNames) {
    const std::vector<Value> four = {fl(3), fl(4), fl(2), fl(5)};
    ActivityNetwork net = read_activity_network(four, edges("A-B,A-C,B-D,C-D"));
    // Predecessors are stored per activity as 0-based indices: D is activity 3 and waits for B and
    // C, hence {1, 2}.
    EXPECT_EQ(net.preds, (std::vector<std::vector<int64_t>>{{}, {0}, {0}, {1, 2}}));
    EXPECT_EQ(net.order, (std::vector<int64_t>{0, 1, 2, 3}));
    // A pair may point backwards in the alphabet. A (index 0) has to wait for C (index 2), so the
    // processing order becomes B, C, A, with every predecessor ahead of its successor.
    net = read_activity_network({fl(1), fl(2), fl(3)}, edges("C-A"));
    EXPECT_EQ(net.preds, (std::vector<std::vector<int64_t>>{{2}, {}, {}}));
    EXPECT_EQ(net.order, (std::vector<int64_t>{1, 2, 0}));
    // All three pairs say "B before A": once in lower case with blanks, once by number and once
    // mixed. The single entry {1} shows that names are trimmed, matched without regard to case,
    // and that repeats collapse into one predecessor.
    net = read_activity_network({fl(1), fl(2)}, edges(" b - a,2-1,B-1"));
    EXPECT_EQ(net.preds, (std::vector<std::vector<int64_t>>{{1}, {}}));
    EXPECT_EQ(read_activity_network({fl(1), fl(2)}, rt::new_list({})).order, (std::vector<int64_t>{0, 1}));

    const Value bad_pair = rt::new_list({rt::new_tuple({str("A"), str("B"), fl(4)})});
    const std::vector<Value> twenty_six(26, fl(1)), twenty_seven(27, fl(1));
    EXPECT_EQ(reader_refusal(four, edges("A-E")),
              "precedence A-E names an activity that does not exist (activities are A..D or 1..4)");
    // The message quotes the name in upper case although the input had "a", and the range shrinks
    // to A..A when there is one activity.
    EXPECT_EQ(reader_refusal({fl(1)}, edges("a-2")),
              "precedence A-2 names an activity that does not exist (activities are A..A or 1..1)");
    EXPECT_EQ(reader_refusal(twenty_six, edges("A-27")),
              "precedence A-27 names an activity that does not exist (activities are A..Z or 1..26)");
    // Numbers are matched as text and not parsed, so "01" is refused even though activity 1
    // exists.
    EXPECT_EQ(reader_refusal(four, edges("A-01")),
              "precedence A-01 names an activity that does not exist (activities are A..D or 1..4)");
    // A self-pair counts as a cycle of length one and gets the same message as the three-step loop
    // below.
    EXPECT_EQ(reader_refusal(four, edges("A-A")), "the precedences contain a cycle");
    EXPECT_EQ(reader_refusal(four, edges("A-B,B-C,C-A")), "the precedences contain a cycle");
    EXPECT_EQ(reader_refusal(four, bad_pair), "a precedence is a pair 'A-B' (A before B) without a number");
    // Both inputs are bad here: a negative duration and an unknown activity E. The expected text
    // shows that durations are validated before precedences.
    EXPECT_EQ(reader_refusal({fl(1), fl(-0.5)}, edges("A-E")), "durations must be >= 0");
    EXPECT_EQ(reader_refusal(twenty_seven, Value::none()), "give between 1 and 26 activities");
    EXPECT_EQ(reader_refusal({}, Value::none()), "give between 1 and 26 activities");
    // 26 is the largest accepted count, one letter per activity; the empty string means no
    // refusal.
    EXPECT_EQ(reader_refusal(twenty_six, Value::none()), "");

    // Each activity contributes its letter and then its 1-based number, both mapping to the same
    // 0-based index, so "3" leads to 2.
    EXPECT_EQ(keys(activity_name_index(Value::integer(3)).value()), (std::vector<std::string>{"A", "1", "B", "2", "C", "3"}));
    EXPECT_EQ(number(at(activity_name_index(Value::integer(3)).value(), "3")), 2);
    EXPECT_TRUE(keys(activity_name_index(Value::integer(0)).value()).empty());
    // A boolean is accepted as an integer here, so true counts as one activity, while the float
    // 2.0 below is a type error in spite of its whole value.
    EXPECT_EQ(keys(activity_name_index(Value::boolean(true)).value()), (std::vector<std::string>{"A", "1"}));
    const PyResult f = activity_name_index(fl(2.0));
    // Fatal on purpose: the next lines read f.error(), which makes sense only for a failed result.
    ASSERT_FALSE(f.ok());
    EXPECT_EQ(f.error().kind, rt::ErrKind::Type);
    EXPECT_EQ(f.error().message, "an integer is required");
    EXPECT_EQ(keys(activity_name_index(Value::integer(26)).value()).back(), "26");
    // The name table itself has no limit of 26; letters simply continue by code point. Key 138 is
    // 2 * 69, the letter of the activity with index 69, and 65 + 69 = 134 = 0x86.
    EXPECT_EQ(keys(activity_name_index(Value::integer(70)).value())[138], "\u0086");
}

TEST(ProjectCpm, AnswersAndRefusals) {
    // The slack, es and ls lists follow the order of the durations. In the first row A runs 0 to
    // 3, B 3 to 7 and D 7 to 12. C can start at 3 but need not start before 7 - 2 = 5, so its
    // slack is 2 and it is not critical.
    struct Case {
        Value durations, prec;
        double T;
        std::vector<std::string> critical;
        std::vector<double> slack, es, ls;
    } cases[] = {
        {floats({3, 4, 2, 5}), edges("A-B,A-C,B-D,C-D"), 12, {"A", "B", "D"}, {0, 0, 2, 0}, {0, 3, 3, 7}, {0, 3, 5, 7}},
        {floats({3, 4, 2, 5}), edges("1-2,1-3,2-4,3-4"), 12, {"A", "B", "D"}, {0, 0, 2, 0}, {0, 3, 3, 7}, {0, 3, 5, 7}},
        {floats({4, 4, 2, 5}), edges("A-B,A-C,B-D,C-D"), 13, {"A", "B", "D"}, {0, 0, 2, 0}, {0, 4, 4, 8}, {0, 4, 6, 8}},
        {floats({3, 5, 2, 5}), edges("A-B,A-C,B-D,C-D"), 13, {"A", "B", "D"}, {0, 0, 3, 0}, {0, 3, 3, 8}, {0, 3, 6, 8}},
        {floats({3, 4, 3, 5}), edges("A-B,A-C,B-D,C-D"), 12, {"A", "B", "D"}, {0, 0, 1, 0}, {0, 3, 3, 7}, {0, 3, 4, 7}},
        {floats({3, 4, 2, 6}), edges("A-B,A-C,B-D,C-D"), 13, {"A", "B", "D"}, {0, 0, 2, 0}, {0, 3, 3, 7}, {0, 3, 5, 7}},
        {floats({0.1, 0.2, 0.3}), edges("A-B"), 0.3, {"A", "B", "C"}, {0, 0, 0}, {0, 0.1, 0}, {0, 0.1, 0}},
        {floats({3, 4, 2}), Value::none(), 4, {"B"}, {1, 0, 2}, {0, 0, 0}, {1, 0, 2}},
        {floats({1, 2, 3}), edges("C-A"), 4, {"A", "C"}, {0, 2, 0}, {3, 0, 0}, {3, 2, 0}},
        {floats({0, 0}), edges("A-B"), 0, {"A", "B"}, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const Value r = cpm(c.durations, c.prec);
        // keys() returns names in Dict order, so this fixes the order of the outputs as well as
        // their names.
        EXPECT_EQ(keys(r), (std::vector<std::string>{"project_duration", "critical_activities", "slack", "earliest_start",
                                                    "latest_start"}));
        // Exact equality is intended. With durations 0.1, 0.2, 0.3 and A before B, both chains
        // last exactly 0.3 and all three activities are critical; summing doubles would give
        // 0.30000000000000004 and leave C with a tiny slack.
        EXPECT_EQ(number(at(r, "project_duration")), c.T);
        // Critical activities are listed in activity order, not in the order they run: for "C-A"
        // the expected list is A, C although C comes first.
        EXPECT_EQ(texts(at(r, "critical_activities")), c.critical);
        EXPECT_EQ(numbers(at(r, "slack")), c.slack);
        EXPECT_EQ(numbers(at(r, "earliest_start")), c.es);
        EXPECT_EQ(numbers(at(r, "latest_start")), c.ls);
    }
    std::vector<double> many(27, 1.0);
    EXPECT_EQ(cpm_refusal(floats({3, 4, 2}), edges("A-B,B-C,C-A")), "the precedences contain a cycle");
    EXPECT_EQ(cpm_refusal(floats({3, 4, 2, 5}), edges("A-E")),
              "precedence A-E names an activity that does not exist (activities are A..D or 1..4)");
    EXPECT_EQ(cpm_refusal(floats({3, 4}), rt::new_list({rt::new_tuple({str("A"), str("B"), fl(4)})})),
              "a precedence is a pair 'A-B' (A before B) without a number");
    EXPECT_EQ(cpm_refusal(floats({3, -0.5}), edges("A-E")), "durations must be >= 0");
    EXPECT_EQ(cpm_refusal(floats(many)), "give between 1 and 26 activities");
    // The list holds both a negative and an infinite duration, and the finiteness message wins.
    EXPECT_EQ(cpm_refusal(floats({-1, kInf})), "every number must be finite");
}

TEST(ProjectCpm, CheckWithholdsDoctoredAnswers) {
    // The check looks inputs up by name, so these keys have to match the names it expects, whereas
    // the solver gets the same values by position.
    const Value in = dict({{"durations", floats({3, 4, 2, 5})}, {"precedences", edges("A-B,A-C,B-D,C-D")}});
    const Value r = cpm(floats({3, 4, 2, 5}), edges("A-B,A-C,B-D,C-D"));
    EXPECT_EQ(residual(checked(check_critical_path_method, in, r)), 0.0);
    // A wrong set of activities has no meaningful distance, so it scores a flat 1.0. The numeric
    // outputs below score the gap divided by the larger value: 13 against 12 gives 1/13, and 6
    // against 5 gives 1/6.
    EXPECT_EQ(residual(checked(check_critical_path_method, in, with(r, "critical_activities", strs({"A", "C", "D"})))), 1.0);
    EXPECT_DOUBLE_EQ(residual(checked(check_critical_path_method, in, with(r, "project_duration", fl(13)))), 1.0 / 13);
    EXPECT_DOUBLE_EQ(residual(checked(check_critical_path_method, in, with(r, "latest_start", floats({0, 3, 6, 7})))), 1.0 / 6);
    EXPECT_DOUBLE_EQ(residual(checked(check_critical_path_method, in, with(r, "slack", floats({0, 0, 2.5, 0})))), 0.5 / 2.5);
    // Inputs the second run refuses give 1.0; a missing output is an error.
    const Value cyclic = dict({{"durations", floats({3, 4})}, {"precedences", edges("A-B,B-A")}});
    EXPECT_EQ(residual(checked(check_critical_path_method, cyclic, r)), 1.0);
    EXPECT_FALSE(checked(check_critical_path_method, in, without(r, "slack")).ok());
}

// Longest paths by a plain recursion over predecessors, against the CPM
// duration and slacks on random networks whose pairs run forward or back.
TEST(ProjectCpm, MatchesIndependentLongestPaths) {
    // A fixed seed makes a failing trial repeatable.
    std::mt19937 gen(7);
    for (int trial = 0; trial < 200; ++trial) {
        const int n = std::uniform_int_distribution<int>(1, 9)(gen);
        std::vector<int> perm(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) perm[static_cast<size_t>(i)] = i;
        std::shuffle(perm.begin(), perm.end(), gen);
        std::vector<double> d;
        // Whole-number durations keep all sums exact in a double, which is what allows EXPECT_EQ
        // against the independent result.
        for (int i = 0; i < n; ++i) d.push_back(std::uniform_int_distribution<int>(0, 9)(gen));
        std::vector<std::pair<int, int>> pairs;
        std::string text;
        // Pairs run only from an earlier to a later position of the shuffled order, so no cycle
        // can arise, while the letters themselves may run either way. Each possible pair is taken
        // with probability one third.
        for (int x = 0; x < n; ++x)
            for (int y = x + 1; y < n; ++y)
                if (std::uniform_int_distribution<int>(0, 2)(gen) == 0) {
                    const int a = perm[static_cast<size_t>(x)], b = perm[static_cast<size_t>(y)];
                    pairs.emplace_back(a, b);
                    text += std::string(text.empty() ? "" : ",") + char('A' + a) + "-" + char('A' + b);
                }
        // -1 marks a length that is not computed yet. Zero is a valid length because durations may
        // be 0, so the memo test has to be >= 0.
        std::vector<double> head(static_cast<size_t>(n), -1), tail(static_cast<size_t>(n), -1);
        // head[i]: longest chain ending with i; tail[i]: longest chain starting with i.
        std::function<double(int)> in_len = [&](int i) {
            double& h = head[static_cast<size_t>(i)];
            if (h >= 0) return h;
            double best = 0;
            for (auto [a, b] : pairs)
                if (b == i) best = std::max(best, in_len(a));
            return h = best + d[static_cast<size_t>(i)];
        };
        std::function<double(int)> out_len = [&](int i) {
            double& t = tail[static_cast<size_t>(i)];
            if (t >= 0) return t;
            double best = 0;
            for (auto [a, b] : pairs)
                if (a == i) best = std::max(best, out_len(b));
            return t = best + d[static_cast<size_t>(i)];
        };
        double T = 0;
        for (int i = 0; i < n; ++i) T = std::max(T, in_len(i));
        const Value r = cpm(floats(d), text.empty() ? Value::none() : edges(text));
        // Prints the precedence text with any failure in this trial, so the network can be rebuilt
        // by hand.
        SCOPED_TRACE(text);
        EXPECT_EQ(number(at(r, "project_duration")), T);
        const std::vector<double> slack = numbers(at(r, "slack"));
        // Slack is the project duration minus the longest chain through i. Head and tail both
        // contain d[i], so it is subtracted once. For C in the 3, 4, 2, 5 network: 12 - (5 + 7 -
        // 2) = 2.
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(slack[static_cast<size_t>(i)], T - (in_len(i) + out_len(i) - d[static_cast<size_t>(i)]));
    }
}

TEST(ProjectPert, AnswersAndRefusals) {
    // Expected times are (optimistic + 4 * likely + pessimistic) / 6: 24/6 = 4, 36/6 = 6 and 12/6
    // = 2. The critical path A-B lasts 10, and its variance is (4/6)^2 + (10/6)^2 = 29/9.
    const Value worked = matrix({{2, 4, 6}, {3, 5, 13}, {1, 2, 3}});
    Value r = pert(worked, edges("A-B,A-C")).value();
    EXPECT_EQ(keys(r), (std::vector<std::string>{"expected_duration", "variance", "std_dev", "critical_path", "expected_times"}));
    EXPECT_EQ(number(at(r, "expected_duration")), 10.0);
    EXPECT_EQ(number(at(r, "variance")), 3.2222222222222223);
    EXPECT_EQ(number(at(r, "std_dev")), 1.7950549357115013);
    EXPECT_EQ(texts(at(r, "critical_path")), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(numbers(at(r, "expected_times")), (std::vector<double>{4, 6, 2}));
    // A deadline equal to the expected duration lies at the middle of the normal distribution,
    // hence exactly one half.
    EXPECT_EQ(number(at(pert(worked, edges("A-B,A-C"), fl(10)).value(), "probability")), 0.5);
    EXPECT_EQ(texts(at(pert(worked, edges("1-2,1-3")).value(), "critical_path")), (std::vector<std::string>{"A", "B"}));
    // Raising A's optimistic time to 3 moves both figures: the mean becomes 25/6 + 6 = 61/6 and
    // the variance 9/36 + 100/36 = 109/36.
    r = pert(matrix({{3, 4, 6}, {3, 5, 13}, {1, 2, 3}}), edges("A-B,A-C")).value();
    EXPECT_EQ(number(at(r, "expected_duration")), 10.166666666666666);
    EXPECT_EQ(number(at(r, "variance")), 3.0277777777777777);

    // With no spread the standard deviation is 0 and a normal quantile would divide by it. The
    // probability is then a plain step: 1 when the duration is at most the deadline, otherwise 0,
    // as the deadlines 1.5, 2 and 3 below show for a duration of 2.
    r = pert(matrix({{0, 0, 0}}), Value::none(), fl(3)).value();
    EXPECT_EQ(number(at(r, "expected_duration")), 0.0);
    EXPECT_EQ(number(at(r, "variance")), 0.0);
    EXPECT_EQ(number(at(r, "std_dev")), 0.0);
    EXPECT_EQ(texts(at(r, "critical_path")), (std::vector<std::string>{"A"}));
    EXPECT_EQ(number(at(r, "probability")), 1.0);
    r = pert(matrix({{1, 1, 1}, {2, 2, 2}}), Value::none(), fl(3)).value();
    EXPECT_EQ(texts(at(r, "critical_path")), (std::vector<std::string>{"B"}));
    EXPECT_EQ(number(at(r, "variance")), 0.0);
    EXPECT_EQ(number(at(r, "probability")), 1.0);
    EXPECT_EQ(number(at(pert(matrix({{1, 1, 1}, {2, 2, 2}}), Value::none(), fl(1.5)).value(), "probability")), 0.0);
    EXPECT_EQ(number(at(pert(matrix({{1, 1, 1}, {2, 2, 2}}), Value::none(), fl(2)).value(), "probability")), 1.0);
    // A project of exactly 3/10 meets the deadline 0.3.
    EXPECT_EQ(number(at(pert(matrix({{0.1, 0.1, 0.1}, {0.2, 0.2, 0.2}}), edges("A-B"), fl(0.3)).value(), "probability")), 1.0);
    EXPECT_EQ(number(at(pert(matrix({{0.1, 0.1, 0.1}, {0.2, 0.2, 0.2}}), edges("A-B"), fl(0.29)).value(), "probability")), 0.0);
    // A repeated pair changes nothing.
    EXPECT_EQ(number(at(pert(worked, edges("A-B,A-C,A-B")).value(), "variance")), 3.2222222222222223);

    const std::string two_paths = "there is more than one critical path, so the PERT variance of the project is not determined";
    std::vector<Value> rows27(27, floats({1, 2, 3}));
    // Several rows fix the order of validation. A tie between paths is reported before a NaN
    // deadline, and a row with too few times before a badly ordered one. A NaN time fails the
    // ordering test, while an infinite pessimistic time passes it and is caught as not finite. In
    // the second row B takes no time, so A alone and A-B are both longest.
    struct Case {
        Value times, prec, deadline;
        std::string message;
    } cases[] = {
        {matrix({{2, 4, 6}, {2, 4, 6}}), Value::none(), Value::none(), two_paths},
        {matrix({{2, 4, 6}, {0, 0, 0}}), edges("A-B"), Value::none(), two_paths},
        {matrix({{0, 0, 0}, {0, 0, 0}}), Value::none(), Value::none(), two_paths},
        {matrix({{2, 4, 6}, {2, 4, 6}}), Value::none(), fl(kNaN), two_paths},
        {matrix({{2, 4, 6}}), Value::none(), fl(kNaN), "every input must be a finite number"},
        {matrix({{4, 2, 6}}), Value::none(), Value::none(), "each activity needs 0 <= optimistic <= most likely <= pessimistic"},
        {matrix({{-1, 2, 6}}), Value::none(), Value::none(), "each activity needs 0 <= optimistic <= most likely <= pessimistic"},
        {matrix({{kNaN, 2, 6}}), Value::none(), Value::none(), "each activity needs 0 <= optimistic <= most likely <= pessimistic"},
        {matrix({{2, 4}, {3, 5}}), Value::none(), Value::none(), "each activity needs three times: optimistic, most likely, pessimistic"},
        {matrix({{4, 2, 6}, {3, 5}}), Value::none(), Value::none(), "each activity needs three times: optimistic, most likely, pessimistic"},
        {matrix({{1, 2, kInf}}), Value::none(), Value::none(), "every number must be finite"},
        {rt::new_list(rows27), Value::none(), Value::none(), "give between 1 and 26 activities"},
        {matrix({{1, 2, 3}, {1, 2, 3}}), edges("A-B,B-A"), Value::none(), "the precedences contain a cycle"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(pert(c.times, c.prec, c.deadline)), c.message);
}

TEST(ProjectPert, CheckWithholdsDoctoredAnswers) {
    const Value times = matrix({{2, 4, 6}, {3, 5, 13}, {1, 2, 3}});
    const Value in = dict({{"times", times}, {"precedences", edges("A-B,A-C")}, {"deadline", fl(10)}});
    const Value r = pert(times, edges("A-B,A-C"), fl(10)).value();
    // A small tolerance replaces exact zero here, leaving room for rounding in the last digit.
    EXPECT_LE(residual(checked(check_pert_project, in, r)), 1e-15);
    // The variance along A-C is 4/9 + 1/9 = 5/9 against 29/9 along A-B, a relative gap of (29 - 5)
    // / 29.
    EXPECT_DOUBLE_EQ(residual(checked(check_pert_project, in, with(r, "critical_path", strs({"A", "C"})))), 24.0 / 29);
    // With a deadline among the inputs, leaving out the probability counts as a full deviation and
    // not as an error of the check.
    EXPECT_GE(residual(checked(check_pert_project, in, without(r, "probability"))), 1.0);
    // The gap 0.75 - 0.5 is not divided by 0.75, so for values below 1 it counts as it is.
    EXPECT_DOUBLE_EQ(residual(checked(check_pert_project, in, with(r, "probability", fl(0.75)))), 0.25);
    // Without a deadline the probability is not compared.
    const Value no_deadline = without(in, "deadline");
    EXPECT_LE(residual(checked(check_pert_project, no_deadline, without(r, "probability"))), 1e-15);
    // Inputs the second run refuses give 1.0.
    const Value tie = dict({{"times", matrix({{2, 4, 6}, {2, 4, 6}})}});
    // These figures are right for path A taken alone: 24/6 = 4 and (4/6)^2 = 4/9. The answer still
    // fails because B ties with A and the input itself is refused.
    EXPECT_EQ(residual(checked(check_pert_project, tie, dict({{"expected_duration", fl(4)}, {"variance", fl(4.0 / 9)},
                                                    {"critical_path", strs({"A"})}}))),
              1.0);
}

}  // namespace
}  // namespace qz::opt
