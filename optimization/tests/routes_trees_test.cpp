// Spanning trees, matchings and tours: answers and refusals of the bodies,
// their checks against doctored answers, brute-force optima on small random
// instances, and the per-thread memo of the tour check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "routes_test_util.h"
#include "topics/routes.h"

namespace qz::opt {
namespace {

using namespace routes_test;
using rt::Value;

// The edge list is the single input of the spanning tree and of both matchings, so one helper
// serves all their checks.
Value edge_inputs(const std::string& e) { return dict({{"edges", edges(e)}}); }

struct Case {
    const char* edges;
    // The repr of the answer, or "error: " and the message. For an error the check is not run.
    const char* answer;
};

// Runs the body on each case and, when it answers, its check on the answer.
void run_cases(Body body, Check check, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edges);
        rt::PyResult r = call(body, {edges(c.edges)});
        EXPECT_EQ(outcome(r), c.answer);
        if (r.ok()) {
            // A correct answer must score exactly zero, with no tolerance for rounding.
            EXPECT_EQ(residual(check, edge_inputs(c.edges), r.value()), 0.0);
        }
    }
}

// ------------------------------------------------------------ spanning tree

TEST(RoutesSpanningTree, AnswersAndTheirCheck) {
    // The first tree takes A-C 1, B-C 2 and B-D 5 = 8. A-B 4 would close a cycle, and C-D 8 is
    // heavier than B-D. Edges are listed from light to heavy and keep the direction they were
    // given in, as in 'C-B', 'A-B'. A tree is unique when no edge left out can replace an equal
    // one: with all three weights at -3e19 the answer is 'no', while A-C at -2e19 cannot replace a
    // lighter edge.
    run_cases(minimum_spanning_tree, check_minimum_spanning_tree, {
        {"A-B 4, A-C 1, B-C 2, B-D 5, C-D 8", "{'total_weight': 8.0, 'tree_unique': 'yes', 'tree_edges': ['A-C', 'B-C', 'B-D']}"},
        {"A-B 5, A-C 1, B-C 2, B-D 5, C-D 8", "{'total_weight': 8.0, 'tree_unique': 'yes', 'tree_edges': ['A-C', 'B-C', 'B-D']}"},
        {"A-B 1, B-C 1, A-C 1", "{'total_weight': 2.0, 'tree_unique': 'no', 'tree_edges_example': ['A-B', 'B-C']}"},
        {"A-B 4, A-B 4", "{'total_weight': 4.0, 'tree_unique': 'no', 'tree_edges_example': ['A-B']}"},
        {"A-B 4, A-B 2", "{'total_weight': 2.0, 'tree_unique': 'yes', 'tree_edges': ['A-B']}"},
        {"A-B 3, B-A 1", "{'total_weight': 1.0, 'tree_unique': 'yes', 'tree_edges': ['B-A']}"},
        {"A-A 3", "{'total_weight': 0.0, 'tree_unique': 'yes', 'tree_edges': []}"},
        {"A-B 2, C-B 1", "{'total_weight': 3.0, 'tree_unique': 'yes', 'tree_edges': ['C-B', 'A-B']}"},
        // Paths that weigh less than any fixed sentinel still decide uniqueness.
        {"A-B -3e19, B-C -3e19, A-C -2e19", "{'total_weight': -6e+19, 'tree_unique': 'yes', 'tree_edges': ['A-B', 'B-C']}"},
        {"A-B -3e19, B-C -3e19, A-C -3e19", "{'total_weight': -6e+19, 'tree_unique': 'no', 'tree_edges_example': ['A-B', 'B-C']}"},
        // Names holding "-" (the space form): A to B-C and B to C-A are written
        // A-B-C and B-C-A, which also reads as B-C to A; the check finds each
        // listed edge by its endpoints.
        {"A B-C 1; B C-A 2; A B 5",
         "{'total_weight': 8.0, 'tree_unique': 'yes', 'tree_edges': ['A-B-C', 'B-C-A', 'A-B']}"},
        {"A B-C 1; B C-A 2; A B 5; B-C A 0.5",
         "{'total_weight': 7.5, 'tree_unique': 'yes', 'tree_edges': ['B-C-A', 'B-C-A', 'A-B']}"},
        {"A-B C 1; A B-C 2; A A-B 5; B-C C 3",
         "{'total_weight': 6.0, 'tree_unique': 'yes', 'tree_edges': ['A-B-C', 'A-B-C', 'B-C-C']}"},
        {"A-B 4, C-D 1", "error: the graph is not connected: no spanning tree exists"},
        {"A-B, B-C", "error: every edge needs a weight: 'A-B 4'"},
    });
}

TEST(RoutesSpanningTree, CheckWithholdsDoctoredTrees) {
    const char* text = "A-B 4, A-C 1, B-C 2, B-D 5, C-D 8";
    Value in = edge_inputs(text);
    Value good = call(minimum_spanning_tree, {edges(text)}).value();
    // The same tree with its edges written the other way round is accepted, since edges here have
    // no direction.
    EXPECT_EQ(residual(check_minimum_spanning_tree, in, with(good, "tree_edges", strs({"C-A", "C-B", "D-B"}))), 0.0);
    // A-D is not an edge of the graph, so the list is refused whatever weight is reported.
    EXPECT_EQ(residual(check_minimum_spanning_tree, in, with(good, "tree_edges", strs({"A-C", "B-C", "A-D"}))), 1.0);
    // A spanning tree of four nodes has three edges, and two leave D unconnected.
    EXPECT_EQ(residual(check_minimum_spanning_tree, in, with(good, "tree_edges", strs({"A-C", "B-C"}))), 1.0);
    // A total weight with no tree to support it scores 1.0, even though 8 is the right total.
    EXPECT_EQ(residual(check_minimum_spanning_tree, in, dict({{"total_weight", fl(8.0)}})), 1.0);
    // Three edges that close a cycle and leave D out.
    EXPECT_EQ(residual(check_minimum_spanning_tree, in, with(good, "tree_edges", strs({"A-C", "B-C", "A-B"}))), 1.0);
    // A heavier tree of the right size: judged by its weight.
    EXPECT_NEAR(residual(check_minimum_spanning_tree, in,
                         with(with(good, "tree_edges", strs({"A-B", "B-C", "B-D"})), "total_weight", fl(11.0))),
                3.0 / 11.0, 1e-15);
    // The tree itself weighs 8 while 9 is reported, which gives (9 - 8) / 9.
    EXPECT_NEAR(residual(check_minimum_spanning_tree, in, with(good, "total_weight", fl(9.0))), 1.0 / 9.0, 1e-15);
}

// --------------------------------------------------------- bipartite matching

TEST(RoutesBipartiteMatching, AnswersAndTheirCheck) {
    // The expected cover is as large as the matching in each answer. No matching can exceed a
    // cover, so equal sizes prove both optimal. In A-X, B-X, B-Y, C-Y the nodes X and Y touch all
    // four edges and two pairs are matched. In A-X, A-Y, B-X, A has to take Y because X is the one
    // partner B has. Weights are accepted and ignored, so two parallel edges still match one pair.
    run_cases(bipartite_matching, check_bipartite_matching, {
        {"W1-J1, W1-J2, W2-J1, W3-J2, W3-J3",
         "{'max_matching': 3.0, 'matching_example': ['W1-J2', 'W2-J1', 'W3-J3'], 'vertex_cover': ['W1', 'W2', 'W3']}"},
        {"A-X, B-X, B-Y, C-Y", "{'max_matching': 2.0, 'matching_example': ['A-X', 'B-Y'], 'vertex_cover': ['X', 'Y']}"},
        {"A-X, A-Y, B-X", "{'max_matching': 2.0, 'matching_example': ['A-Y', 'B-X'], 'vertex_cover': ['A', 'B']}"},
        {"A-X, B-X, C-X", "{'max_matching': 1.0, 'matching_example': ['A-X'], 'vertex_cover': ['X']}"},
        {"A-X 4, A-X 2", "{'max_matching': 1.0, 'matching_example': ['A-X'], 'vertex_cover': ['A']}"},
        // Names holding "-" (the space form): pairs are read back structurally.
        {"W-1 J-1, W-1 J-2, W-2 J-1",
         "{'max_matching': 2.0, 'matching_example': ['W-1-J-2', 'W-2-J-1'], 'vertex_cover': ['W-1', 'W-2']}"},
        {"A-B, B-C", "error: a node appears on both sides: give edges as left-right pairs of a bipartite graph"},
        {"A-A", "error: a node appears on both sides: give edges as left-right pairs of a bipartite graph"},
    });
}

TEST(RoutesBipartiteMatching, CheckWithholdsDoctoredAnswers) {
    const char* text = "W1-J1, W1-J2, W2-J1, W3-J2, W3-J3";
    // W1, W2 and W3 can all be matched, for instance through J2, J1 and J3, so the correct size in
    // this test is 3.
    Value in = edge_inputs(text);
    Value good = call(bipartite_matching, {edges(text)}).value();
    // A cover that misses the edge W3-J3.
    EXPECT_EQ(residual(check_bipartite_matching, in, with(good, "vertex_cover", strs({"W1", "W2", "J2"}))), 1.0);
    // A pair used the wrong way round, a node matched twice, a pair that is no edge.
    EXPECT_EQ(residual(check_bipartite_matching, in, with(good, "matching_example", strs({"J2-W1", "W2-J1", "W3-J3"}))), 1.0);
    // J1 is used by both W1 and W2.
    EXPECT_EQ(residual(check_bipartite_matching, in, with(good, "matching_example", strs({"W1-J1", "W2-J1", "W3-J3"}))), 1.0);
    // W1 has edges to J1 and J2 but none to J3.
    EXPECT_EQ(residual(check_bipartite_matching, in, with(good, "matching_example", strs({"W1-J3", "W2-J1", "W3-J2"}))), 1.0);
    // A smaller matching reported with the full size.
    EXPECT_NEAR(residual(check_bipartite_matching, in, with(good, "matching_example", strs({"W1-J2", "W2-J1"}))),
                1.0 / 3.0, 1e-15);
    // With the matching and the cover both missing, the check ends in an error and not in a
    // residual of 1.0.
    EXPECT_TRUE(std::isnan(residual(check_bipartite_matching, in, dict({{"max_matching", fl(3)}}))));
}

// Size of a maximum matching by trying every subset of edges.
int brute_bipartite(const std::vector<std::pair<int, int>>& es) {
    // Starting at 0 covers the empty subset.
    int best = 0;
    // Bit i of s says whether edge i is chosen. Time doubles with each edge, and the caller's
    // limit of 10 edges means at most 1024 subsets.
    for (uint32_t s = 0; s < (1u << es.size()); ++s) {
        std::set<int> l, r;
        bool ok = true;
        for (size_t i = 0; i < es.size() && ok; ++i)
            if (s >> i & 1u) ok = l.insert(es[i].first).second && r.insert(es[i].second).second;
        // Each chosen edge added a new left node, so the size of l is the number of edges chosen.
        if (ok) best = std::max(best, static_cast<int>(l.size()));
    }
    return best;
}

TEST(RoutesBipartiteMatching, MatchesBruteForceOnRandomGraphs) {
    // The seed is fixed, so each run tests the same 60 graphs and a failure can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 60; ++round) {
        std::vector<std::pair<int, int>> es;
        std::string text;
        const int m = 1 + static_cast<int>(rng() % 10);
        for (int i = 0; i < m; ++i) {
            // Four nodes a side and up to ten edges make shared nodes and repeated edges common,
            // which is where a greedy matching can fall short.
            int l = static_cast<int>(rng() % 4), r = static_cast<int>(rng() % 4);
            es.emplace_back(l, r);
            // The prefixes L and R keep the two sides apart. With bare numbers a node could appear
            // on both sides and the body would refuse the graph.
            text += (i ? ", L" : "L") + std::to_string(l) + "-R" + std::to_string(r);
        }
        SCOPED_TRACE(text);
        rt::PyResult res = call(bipartite_matching, {edges(text)});
        ASSERT_TRUE(res.ok());
        // Entry 0 is the size of the matching. The pairs chosen may differ between two optimal
        // matchings, so the size is what is compared.
        EXPECT_EQ(res.value().as_dict().items[0].second.as_float(), brute_bipartite(es));
        EXPECT_EQ(residual(check_bipartite_matching, edge_inputs(text), res.value()), 0.0);
    }
}

// ------------------------------------------------------ maximum-weight matching

TEST(RoutesWeightedMatching, AnswersAndTheirCheck) {
    // In the first case A-B and C-D give 6 + 6 = 12. The matching need not be as large as
    // possible: with weights -1 and 0 the empty one is expected, at weight 0. A loop such as A-A 9
    // cannot be matched. The weights 0.1, 0.2 and 0.3 must add up to exactly 0.6, which a plain
    // sum of doubles does not give. Ties have a fixed expected answer too, such as B-C for A-B 5,
    // B-C 5.
    run_cases(max_weight_matching, check_max_weight_matching, {
        {"A-B 6, B-C 5, C-D 6, A-D 2, A-C 4", "{'max_weight': 12.0, 'matching_example': ['A-B', 'C-D']}"},
        {"A-B 5, B-C 5", "{'max_weight': 5.0, 'matching_example': ['B-C']}"},
        {"A-B 3, C-D 3, A-C 3, B-D 3", "{'max_weight': 6.0, 'matching_example': ['A-B', 'C-D']}"},
        {"A-B -1, B-C 0", "{'max_weight': 0.0, 'matching_example': []}"},
        {"C-A 2, B-A 5", "{'max_weight': 5.0, 'matching_example': ['A-B']}"},
        {"A-B 3, B-A 7", "{'max_weight': 7.0, 'matching_example': ['A-B']}"},
        {"A-A 9", "{'max_weight': 0.0, 'matching_example': []}"},
        {"A-B 0.1, C-D 0.2, E-F 0.3", "{'max_weight': 0.6, 'matching_example': ['A-B', 'C-D', 'E-F']}"},
        {"P-1 Q-1 4, Q-1 R-1 3", "{'max_weight': 4.0, 'matching_example': ['P-1-Q-1']}"},
        {"A-B, B-C", "error: every edge needs a weight: 'A-B 4'"},
    });
}

// Joins each pair of nodes once, i below j, with the same weight: n * (n - 1) / 2 edges, so 120
// for 16 nodes.
std::string complete_graph(int n, const char* weight) {
    std::string text;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) text += (text.empty() ? "N" : ", N") + std::to_string(i) + "-N" + std::to_string(j) + " " + weight;
    return text;
}

TEST(RoutesWeightedMatching, SixteenNodesAtMost) {
    rt::PyResult r = call(max_weight_matching, {edges(complete_graph(16, "1"))});
    // Sixteen nodes pair off into eight edges of weight 1. The fallback of -1 makes an error show
    // up as a failed comparison, without asking a failed result for its value.
    EXPECT_EQ(r.ok() ? r.value().as_dict().items[0].second.as_float() : -1, 8.0);
    // The search is also called directly, with the same complete graph given as index pairs,
    // smaller index first.
    std::map<std::pair<size_t, size_t>, rt::Rational> w;
    for (size_t i = 0; i < 16; ++i)
        for (size_t j = i + 1; j < 16; ++j) w[{i, j}] = 1;
    // Pins the number of states the search remembers. A change to the search order or to the memo
    // key can alter it while the answers stay the same, and 16 nodes have 65536 subsets to compare
    // it with.
    EXPECT_EQ(best_matching(16, w).memo_size, 2583u);
    EXPECT_EQ(outcome(call(max_weight_matching, {edges(complete_graph(17, "1"))})), "error: at most 16 nodes");
    // Q has nothing but a loop and can never be matched, yet it counts as the 17th node.
    EXPECT_EQ(outcome(call(max_weight_matching, {edges(complete_graph(16, "1") + ", Q-Q 1")})), "error: at most 16 nodes");
}

TEST(RoutesWeightedMatching, CheckWithholdsDoctoredAnswers) {
    const char* text = "A-B 6, B-C 5, C-D 6, A-D 2, A-C 4";
    Value in = edge_inputs(text);
    Value good = call(max_weight_matching, {edges(text)}).value();
    // Neither the order of the two names nor the order of the edges matters.
    EXPECT_EQ(residual(check_max_weight_matching, in, with(good, "matching_example", strs({"B-A", "D-C"}))), 0.0);
    // B would be matched twice.
    EXPECT_EQ(residual(check_max_weight_matching, in, with(good, "matching_example", strs({"A-B", "B-C"}))), 1.0);
    // There is no edge between B and D, and B is already matched to A.
    EXPECT_EQ(residual(check_max_weight_matching, in, with(good, "matching_example", strs({"A-B", "D-B"}))), 1.0);
    // A text that names no edge scores 1.0 and is not an error.
    EXPECT_EQ(residual(check_max_weight_matching, in, with(good, "matching_example", strs({"AB"}))), 1.0);
    // A-B weighs 6 against the reported 12: (12 - 6) / 12.
    EXPECT_NEAR(residual(check_max_weight_matching, in, with(good, "matching_example", strs({"A-B"}))), 0.5, 1e-15);
    // The listed pairs weigh 12 while 11 is reported: (12 - 11) / 12.
    EXPECT_NEAR(residual(check_max_weight_matching, in, with(good, "max_weight", fl(11.0))), 1.0 / 12.0, 1e-15);
}

// The best total weight of a matching by trying every subset of edges.
long brute_matching(const std::vector<std::tuple<int, int, long>>& es) {
    // Choosing no edges is allowed, so the best weight is never below 0 even when the weights are
    // all negative.
    long best = 0;
    for (uint32_t s = 0; s < (1u << es.size()); ++s) {
        std::set<int> used;
        long total = 0;
        bool ok = true;
        for (size_t i = 0; i < es.size() && ok; ++i)
            if (s >> i & 1u) {
                auto [u, v, w] = es[i];
                // One set holds both ends, because this graph has no sides. A loop is ruled out
                // first, as its node would be matched to itself.
                ok = u != v && used.insert(u).second && used.insert(v).second;
                // The weight is added even when the edge does not fit, but then ok is false and
                // the total is dropped below.
                total += w;
            }
        if (ok) best = std::max(best, total);
    }
    return best;
}

TEST(RoutesWeightedMatching, MatchesBruteForceOnRandomGraphs) {
    std::mt19937 rng(11);
    for (int round = 0; round < 60; ++round) {
        std::vector<std::tuple<int, int, long>> es;
        std::string text;
        // One to 14 edges, so the brute force goes through at most 16384 subsets a round.
        const int m = 1 + static_cast<int>(rng() % 14);
        for (int i = 0; i < m; ++i) {
            // Both ends come from the same eight nodes, so loops and repeated edges occur, while
            // the graph stays below the limit of 16 nodes.
            int u = static_cast<int>(rng() % 8), v = static_cast<int>(rng() % 8);
            // Weights run from -6 to 14. The cast comes before the subtraction because the
            // generator returns unsigned numbers, and those would wrap around below zero.
            long w = static_cast<long>(rng() % 21) - 6;
            es.emplace_back(u, v, w);
            text += (i ? ", N" : "N") + std::to_string(u) + "-N" + std::to_string(v) + " " + std::to_string(w);
        }
        SCOPED_TRACE(text);
        rt::PyResult res = call(max_weight_matching, {edges(text)});
        ASSERT_TRUE(res.ok());
        // The totals are small whole numbers, which a double holds exactly, so they can be
        // compared with ==.
        EXPECT_EQ(res.value().as_dict().items[0].second.as_float(), static_cast<double>(brute_matching(es)));
        EXPECT_EQ(residual(check_max_weight_matching, edge_inputs(text), res.value()), 0.0);
    }
}

// ---------------------------------------------------------------------- tours

Value matrix(const std::vector<std::vector<double>>& rows) {
    // Rows are copied as they are, without checking their lengths. The refusal cases need this to
    // build a matrix that is not square.
    std::vector<Value> v;
    for (const auto& r : rows) {
        std::vector<Value> row;
        for (double x : r) row.push_back(fl(x));
        v.push_back(rt::new_list(std::move(row)));
    }
    return rt::new_list(std::move(v));
}

// Tours with Int cities, next to floats() for the same tour in Float form.
Value ints(std::initializer_list<int64_t> xs) {
    std::vector<Value> v;
    for (int64_t x : xs) v.push_back(Value::integer(x));
    return rt::new_list(std::move(v));
}

// Symmetric, with cities numbered from 1 in the answers: the tour 1-3-4-2-1 is 15 + 30 + 25 + 10 =
// 80, and its reverse is just as long. The other two round trips are both 95.
const std::vector<std::vector<double>> kTour = {{0, 10, 15, 20}, {10, 0, 35, 25}, {15, 35, 0, 30}, {20, 25, 30, 0}};

TEST(RoutesTours, AnswersAndTheirCheck) {
    // The second matrix is not symmetric, so direction matters: 1-3-2-1 is 9 + 3 + 1 = 13, while
    // 1-2-3-1 is 5 + 2 + 7 = 14. The 9s on the diagonal of the two-city case must not count, since
    // 2 + 3 = 5. Negative distances are allowed: -1 - 3 + 1 = -3. The refused sizes are 1 city, 12
    // cities and three rows of four.
    const struct {
        std::vector<std::vector<double>> D;
        const char* answer;
    } cases[] = {
        {kTour, "{'min_tour_length': 80.0, 'tour_example': [1, 3, 4, 2, 1]}"},
        {{{0, 5, 9}, {1, 0, 2}, {7, 3, 0}}, "{'min_tour_length': 13.0, 'tour_example': [1, 3, 2, 1]}"},
        {{{0, 1, 1}, {1, 0, 1}, {1, 1, 0}}, "{'min_tour_length': 3.0, 'tour_example': [1, 3, 2, 1]}"},
        {{{9, 2}, {3, 9}}, "{'min_tour_length': 5.0, 'tour_example': [1, 2, 1]}"},
        {{{0, -1, 4}, {2, 0, -3}, {1, 5, 0}}, "{'min_tour_length': -3.0, 'tour_example': [1, 2, 3, 1]}"},
        {{{0}}, "error: give a square distance matrix with 2 to 11 cities"},
        {std::vector<std::vector<double>>(12, std::vector<double>(12, 1.0)),
         "error: give a square distance matrix with 2 to 11 cities"},
        {{{0, 1, 2, 3}, {1, 0, 2, 3}, {1, 2, 0, 3}}, "error: give a square distance matrix with 2 to 11 cities"},
        {{{0, 1}, {NAN, 0}}, "error: every number must be finite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        rt::PyResult r = call(traveling_salesman, {matrix(c.D)});
        EXPECT_EQ(outcome(r), c.answer);
        if (r.ok()) {
            EXPECT_EQ(residual(check_traveling_salesman, dict({{"D", matrix(c.D)}}), r.value()), 0.0);
        }
    }
}

TEST(RoutesTours, CheckWithholdsDoctoredTours) {
    Value in = dict({{"D", matrix(kTour)}});
    auto answer = [](double L, Value tour) { return dict({{"min_tour_length", fl(L)}, {"tour_example", tour}}); };
    // This is the expected tour walked backwards. Any tour of the optimal length passes, not just
    // the one the body picks.
    EXPECT_EQ(residual(check_traveling_salesman, in, answer(80, ints({1, 2, 4, 3, 1}))), 0.0);
    // Cities given as whole Floats are read like Ints.
    EXPECT_EQ(residual(check_traveling_salesman, in, answer(80, floats({1.0, 2.0, 4.0, 3.0, 1.0}))), 0.0);
    // In turn: the tour does not start at city 1, it visits city 2 twice, it does not return to
    // the start, and it leaves out city 4.
    for (Value tour : {ints({2, 1, 3, 4, 2}), ints({1, 2, 2, 4, 1}), ints({1, 2, 3, 4}), ints({1, 2, 3, 1})})
        EXPECT_EQ(residual(check_traveling_salesman, in, answer(80, tour)), 1.0);
    // A valid but longer tour (1-2-3-4-1 = 95): with its own length the fresh
    // optimum shows the gap; with the optimum's length the tour's does.
    EXPECT_NEAR(residual(check_traveling_salesman, in, answer(95, ints({1, 2, 3, 4, 1}))), 15.0 / 95.0, 1e-15);
    EXPECT_NEAR(residual(check_traveling_salesman, in, answer(80, ints({1, 2, 3, 4, 1}))), 15.0 / 95.0, 1e-15);
    // The number is finite but no city, so this is a wrong answer scoring 1.0. NaN in the next
    // line and the empty tour after it are errors of the check instead.
    EXPECT_EQ(residual(check_traveling_salesman, in, answer(80, floats({1e300, 2, 4, 3, 1e300}))), 1.0);
    EXPECT_TRUE(std::isnan(residual(check_traveling_salesman, in, answer(80, floats({NAN, 2, 4, 3, 1})))));
    EXPECT_TRUE(std::isnan(residual(check_traveling_salesman, in, answer(80, ints({})))));
}

TEST(RoutesTours, MemoIsPerThreadAndBounded) {
    // A fresh thread starts empty, fills to 65 entries, and the 66th
    // distinct matrix leaves one entry; other threads are untouched.
    const size_t here = tour_length_memo_size();
    std::vector<size_t> sizes;
    std::thread worker([&] {
        sizes.push_back(tour_length_memo_size());
        for (int k = 0; k < 66; ++k) {
            // The top right entry runs from 1 to 66, which makes the 66 matrices distinct.
            std::vector<std::vector<double>> D = {{0, 1.0 + k}, {2, 0}};
            Value res = call(traveling_salesman, {matrix(D)}).value();
            // The residual itself is not used. What matters is how many entries the memo holds
            // once the body and the check have run.
            residual(check_traveling_salesman, dict({{"D", matrix(D)}}), res);
            sizes.push_back(tour_length_memo_size());
        }
        // The same matrix again adds nothing.
        std::vector<std::vector<double>> D = {{0, 66.0}, {2, 0}};
        residual(check_traveling_salesman, dict({{"D", matrix(D)}}), call(traveling_salesman, {matrix(D)}).value());
        sizes.push_back(tour_length_memo_size());
    });
    // After the join the worker no longer writes to sizes, so this thread can read it.
    worker.join();
    // One size before the loop, 66 in it and one after it. sizes[k] is the count after k distinct
    // matrices, so index 65 is the full memo and index 66 the one that was cut back. The assertion
    // keeps the lookups below within the vector.
    ASSERT_EQ(sizes.size(), 68u);
    EXPECT_EQ(sizes[0], 0u);
    EXPECT_EQ(sizes[65], 65u);
    EXPECT_EQ(sizes[66], 1u);
    EXPECT_EQ(sizes[67], 1u);
    EXPECT_EQ(tour_length_memo_size(), here);
}

TEST(RoutesTours, MatchesBruteForceOnRandomMatrices) {
    std::mt19937 rng(5);
    for (int round = 0; round < 40; ++round) {
        // Two to eight cities, inside the accepted range of 2 to 11 and small enough to try all
        // orders: at most 7! = 5040.
        const size_t n = 2 + rng() % 7;
        std::vector<std::vector<double>> D(n, std::vector<double>(n));
        for (auto& row : D)
            for (double& x : row) x = static_cast<double>(static_cast<int>(rng() % 41) - 10);
        // A tour is a cycle, so city 0 can stay fixed as the start while the others are permuted.
        std::vector<size_t> perm(n - 1);
        // next_permutation runs through all orders only when it starts from the ascending one.
        std::iota(perm.begin(), perm.end(), 1);
        double best = INFINITY;
        do {
            // The legs out of and back to city 0. With two cities these are the whole tour,
            // D[0][1] + D[1][0], and the loop below adds nothing.
            double len = D[0][perm[0]] + D[perm.back()][0];
            for (size_t i = 0; i + 1 < perm.size(); ++i) len += D[perm[i]][perm[i + 1]];
            best = std::min(best, len);
        } while (std::next_permutation(perm.begin(), perm.end()));
        rt::PyResult r = call(traveling_salesman, {matrix(D)});
        ASSERT_TRUE(r.ok());
        // Distances are whole numbers from -10 to 30, so the sums are exact in doubles and must
        // agree exactly. The random diagonal has to be ignored by the body, as the brute force
        // never reads it.
        EXPECT_EQ(r.value().as_dict().items[0].second.as_float(), best) << "n = " << n;
        EXPECT_EQ(residual(check_traveling_salesman, dict({{"D", matrix(D)}}), r.value()), 0.0);
    }
}

}  // namespace
}  // namespace qz::opt
