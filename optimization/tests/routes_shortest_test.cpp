// Shortest routes: shortest_path (answers, route walk with zero-weight tight
// arcs, refusals, check), the Bellman-Ford relaxation and capability (with
// the potential check's tolerance) and all-pairs distances.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "routes_test_util.h"
#include "topics/routes.h"

namespace qz::opt {
namespace {

using namespace routes_test;
using rt::Value;

// Undirected, the best route from A to D is A-C-B-D = 2 + 1 + 5 = 8. Directed, B-C cannot be
// walked from C to B, which leaves A-B-D = 4 + 5 = 9 ahead of A-C-D = 2 + 8 = 10.
constexpr const char* kWorked = "A-B 4, A-C 2, B-C 1, B-D 5, C-D 8";

// The check reads its inputs by name from this Dict, while the body takes the same four values by
// position.
Value sp_inputs(const std::string& e, const char* s, const char* t, bool directed) {
    return dict({{"edges", edges(e)}, {"source", str(s)}, {"target", str(t)}, {"directed", boolean(directed)}});
}

// ------------------------------------------------------------ shortest_path

struct SpCase {
    const char* edges;
    bool directed;
    const char* source;
    const char* target;
    // The full repr of the answer Dict, or "error: " and the message. Key order and float
    // formatting are therefore part of what is compared.
    const char* answer;
};

TEST(RoutesShortestPath, AnswersAndTheirCheck) {
    // A unique route is expected under 'path' and a tied one under 'path_example'. With A-C 3,
    // both A-B-D and A-C-B-D weigh 9, so the answer is 'no'. The decimals 0.1 + 0.2 and 0.3 must
    // tie as well, which a sum of doubles would miss. A zero-weight edge can give 'no' even where
    // a single simple route exists, as in A-B 1, B-C 0.
    const SpCase cases[] = {
        {kWorked, false, "A", "D", "{'distance': 8.0, 'path': ['A', 'C', 'B', 'D'], 'path_unique': 'yes'}"},
        {kWorked, true, "A", "D", "{'distance': 9.0, 'path': ['A', 'B', 'D'], 'path_unique': 'yes'}"},
        {"A-B 4, A-C 3, B-C 1, B-D 5, C-D 8", false, "A", "D",
         "{'distance': 9.0, 'path_example': ['A', 'B', 'D'], 'path_unique': 'no'}"},
        {"A-B 4, A-C 2, B-C 2, B-D 5, C-D 8", false, "A", "D",
         "{'distance': 9.0, 'path_example': ['A', 'B', 'D'], 'path_unique': 'no'}"},
        {"A-B 4, A-C 2, B-C 1, B-D 6, C-D 8", false, "A", "D",
         "{'distance': 9.0, 'path': ['A', 'C', 'B', 'D'], 'path_unique': 'yes'}"},
        {"A-B 5, A-C 2, B-C 1, B-D 5, C-D 8", false, "A", "D",
         "{'distance': 8.0, 'path': ['A', 'C', 'B', 'D'], 'path_unique': 'yes'}"},
        {"A-B 1, B-C 0", true, "A", "C", "{'distance': 1.0, 'path_example': ['A', 'B', 'C'], 'path_unique': 'no'}"},
        {"A-B 0.1, B-C 0.2, A-C 0.3", true, "A", "C", "{'distance': 0.3, 'path_example': ['A', 'C'], 'path_unique': 'no'}"},
        {"A-B 1, A-B 1", false, "A", "B", "{'distance': 1.0, 'path_example': ['A', 'B'], 'path_unique': 'no'}"},
        {"A-B 4, A-B 2", false, "A", "B", "{'distance': 2.0, 'path': ['A', 'B'], 'path_unique': 'yes'}"},
        {"S-A 1, S-B 1, A-T 1, B-T 1", false, "S", "T",
         "{'distance': 2.0, 'path_example': ['S', 'A', 'T'], 'path_unique': 'no'}"},
        {"S-B 1, S-A 1, A-T 1, B-T 1", false, "S", "T",
         "{'distance': 2.0, 'path_example': ['S', 'B', 'T'], 'path_unique': 'no'}"},
        {"A-B 1, A-C 0", false, "A", "B", "{'distance': 1.0, 'path_example': ['A', 'B'], 'path_unique': 'no'}"},
        {kWorked, false, " A ", "D", "{'distance': 8.0, 'path': ['A', 'C', 'B', 'D'], 'path_unique': 'yes'}"},
        {kWorked, false, "A", "A", "{'distance': 0.0, 'path': ['A'], 'path_unique': 'yes'}"},
        // Zero-weight tight arcs between nodes at equal distance: the walk
        // skips nodes already on the route and drops dead ends.
        {"A-B 0, S-C 1, C-B 0", false, "S", "A",
         "{'distance': 1.0, 'path_example': ['S', 'C', 'B', 'A'], 'path_unique': 'no'}"},
        {"A-B 0, S-P 1, P-A 0", false, "S", "B",
         "{'distance': 1.0, 'path_example': ['S', 'P', 'A', 'B'], 'path_unique': 'no'}"},
        {"T-X 0, X-Y 0, X-W 0, S-W 1", false, "S", "T",
         "{'distance': 1.0, 'path_example': ['S', 'W', 'X', 'T'], 'path_unique': 'no'}"},
        {"A-B 0, B-C 0, C-A 0, A-D 0", false, "D", "C",
         "{'distance': 0.0, 'path_example': ['D', 'A', 'C'], 'path_unique': 'no'}"},
    };
    for (const SpCase& c : cases) {
        SCOPED_TRACE(std::string(c.edges) + " " + c.source + "->" + c.target);
        Value in = sp_inputs(c.edges, c.source, c.target, c.directed);
        // The ends are passed as written, so the case with " A " shows that the body and the check
        // both accept surrounding spaces.
        rt::PyResult r = call(shortest_path, {edges(c.edges), str(c.source), str(c.target), boolean(c.directed)});
        EXPECT_EQ(outcome(r), c.answer);
        if (r.ok()) {
            // The residual must be exactly zero, with no tolerance, including for the tied decimal
            // weights.
            EXPECT_EQ(residual(check_shortest_path, in, r.value()), 0.0);
        }
    }
}

TEST(RoutesShortestPath, Refusals) {
    // The expected messages also fix which refusal wins. In the directed cases the ends are nodes
    // of the graph but the arcs run the wrong way, so the answer is a missing path and not an
    // unknown node.
    const SpCase cases[] = {
        {"A-B 4, B-C -1", false, "A", "C", "error: negative weights: use the Bellman-Ford capability"},
        // Negative weights are refused before the ends are looked at.
        {"A-B 4, B-C -1", false, "X", "Y", "error: negative weights: use the Bellman-Ford capability"},
        {"A-B 4, B-C 1", false, "A", "E", "error: the source and the target must be nodes of the graph"},
        {"A-B 4, B-C 1", true, "C", "A", "error: there is no path from C to A"},
        {"A-B 4, C-B 1", true, "A", "C", "error: there is no path from A to C"},
        {"A-B, B-C", false, "A", "C", "error: every edge needs a weight: 'A-B 4'"},
    };
    for (const SpCase& c : cases) {
        SCOPED_TRACE(c.edges);
        EXPECT_EQ(outcome(call(shortest_path, {edges(c.edges), str(c.source), str(c.target), boolean(c.directed)})),
                  c.answer);
    }
}

TEST(RoutesShortestPath, CheckWithholdsDoctoredRoutes) {
    Value in = sp_inputs(kWorked, "A", "D", false);
    // The doctored answers below are copies of this correct one with a single entry replaced, so a
    // residual above zero comes from that entry.
    Value good = call(shortest_path, {edges(kWorked), str("A"), str("D"), boolean(false)}).value();
    // A longer route reported with the shortest distance: 1/9.
    EXPECT_NEAR(residual(check_shortest_path, in, with(good, "path", strs({"A", "B", "D"}))), 1.0 / 9.0, 1e-15);
    // The route still weighs 8 while 9 is reported. The gap is taken relative to the larger
    // number: (9 - 8) / 9.
    EXPECT_NEAR(residual(check_shortest_path, in, with(good, "distance", fl(9.0))), 1.0 / 9.0, 1e-15);
    // The same route under "path_example" is judged the same.
    Value example = dict({{"distance", fl(8.0)}, {"path_example", strs({"A", "C", "B", "D"})}, {"path_unique", str("no")}});
    EXPECT_EQ(residual(check_shortest_path, in, example), 0.0);
    // In turn: A-D is no edge, the route starts at B, it ends at B, it is empty, and X is no node.
    // A route that cannot be walked from source to target scores a flat 1.0 and not a relative
    // gap.
    for (Value route : {strs({"A", "D"}), strs({"B", "D"}), strs({"A", "C", "B"}), strs({}), strs({"A", "X", "D"})})
        EXPECT_EQ(residual(check_shortest_path, in, with(good, "path", route)), 1.0);
    // With neither 'path' nor 'path_example' the answer scores 1.0, while a missing distance, at
    // the end of this test, is an error of the check.
    EXPECT_EQ(residual(check_shortest_path, in, dict({{"distance", fl(8.0)}})), 1.0);
    // A step against an arc's direction.
    Value cyc = sp_inputs("A-B 1, B-C 1, C-A 1", "B", "A", true);
    // The arcs run A to B, B to C and C to A. Going from B straight to A would use the first arc
    // backwards, so the route is refused although a weight of 1 is listed for that pair.
    EXPECT_EQ(residual(check_shortest_path, cyc, dict({{"distance", fl(1.0)}, {"path", strs({"B", "A"})}})), 1.0);
    // Following the arcs, B-C-A weighs 1 + 1 = 2 and is accepted.
    EXPECT_EQ(residual(check_shortest_path, cyc, dict({{"distance", fl(2.0)}, {"path", strs({"B", "C", "A"})}})), 0.0);
    // Parallel edges: a step weighs the lightest.
    EXPECT_EQ(residual(check_shortest_path, sp_inputs("A-B 3, A-B 2", "A", "B", false),
                       dict({{"distance", fl(2.0)}, {"path", strs({"A", "B"})}})),
              0.0);
    // No distance at all is an error of the check.
    EXPECT_TRUE(std::isnan(residual(check_shortest_path, in, dict({{"path", strs({"A", "C", "B", "D"})}}))));
}

// ------------------------------------------------------------- Bellman-Ford

constexpr const char* kBf = "S-A 4, S-B 5, A-T 3, B-A -3, B-T 6";

// Turns the text form into the edge records that the relaxation takes, so the tests can call it
// directly without going through the capability.
std::vector<Edge> exact_edges(const char* text) { return read_edges(edges(text), true); }

TEST(RoutesBellmanFord, RelaxationKeepsTheOrderOfReaching) {
    // A is first offered 4 from S, then 5 - 3 = 2 through B. T gets 2 + 3 = 5, which beats 5 + 6 =
    // 11 through B.
    DistanceTable t = bellman_ford_relax(exact_edges(kBf), "S", true);
    // Keys and values are parallel: the value at an index is the distance of the key at that
    // index.
    EXPECT_EQ(t.keys, (std::vector<std::string>{"S", "A", "B", "T"}));
    EXPECT_EQ(t.values, (std::vector<rt::Rational>{0, 2, 5, 5}));
    // A source that is no node; a negative cycle out of reach; parallel edges.
    EXPECT_EQ(bellman_ford_relax(exact_edges("A-B 1"), "Z", true).keys, std::vector<std::string>{"Z"});
    // The cycle B-C-B weighs -2 + 1 = -1, but S cannot reach it. The relaxation must therefore
    // finish normally and leave B and C out of the table.
    EXPECT_EQ(bellman_ford_relax(exact_edges("S-A 1, B-C -2, C-B 1"), "S", true).keys,
              (std::vector<std::string>{"S", "A"}));
    // Of two parallel edges the lighter one counts, so B is at 2 and not 4.
    EXPECT_EQ(*bellman_ford_relax(exact_edges("A-B 4, A-B 2"), "A", false).find("B"), rt::Rational(2));
    // A loop and a cycle of total weight zero are not negative. The relaxation must stop without
    // reporting them and reach both nodes.
    EXPECT_EQ(bellman_ford_relax(exact_edges("A-A 0, A-B 0, B-A 0"), "A", true).keys.size(), 2u);
    // Three shapes of negative cycle: a directed one, A-B-A = -2 + 1 = -1; a single undirected
    // edge, which can be walked there and back for -2; and a loop on the source itself.
    for (auto [text, directed] : {std::pair{"S-A 1, A-B -2, B-A 1, A-T 1", true}, std::pair{"A-B -1", false},
                                  std::pair{"A-A -1", true}}) {
        SCOPED_TRACE(text);
        try {
            // The first text starts at S and the other two at A, so the source is picked from the
            // first letter. The relaxation reports the cycle by throwing, and reaching the next
            // line means that it did not.
            bellman_ford_relax(exact_edges(text), text[0] == 'S' ? "S" : "A", directed);
            ADD_FAILURE() << "no negative cycle reported";
        } catch (rt::PyException& e) {
            EXPECT_EQ(e.error.message,
                      "the graph has a negative cycle reachable from the source: shortest paths are undefined");
        }
    }
}

// There is no 'directed' entry here: this capability reads each edge as an arc, which is why the
// case A-B 2 has no path from B to A.
Value bf_inputs(const char* e, const char* s, const char* t) {
    return dict({{"edges", edges(e)}, {"source", str(s)}, {"target", str(t)}});
}

TEST(RoutesBellmanFord, AnswersAndTheirCheck) {
    // The table lists nodes in the order they first appear in the edges, not by distance: B-A,
    // S-B, A-T gives B, A, S, T. Nodes out of reach are left out, as B is in S-A 1, B-A 1. With
    // S-B 6, A is min(4, 6 - 3) = 3 and T is 3 + 3 = 6. The arc of 1e-20 vanishes when the
    // distance to B becomes a float, so A and B both show 1.0.
    const struct {
        const char* edges;
        const char* source;
        const char* target;
        const char* answer;
    } cases[] = {
        {kBf, "S", "T", "{'distance': 5.0, 'distances_from_source': {'S': 0.0, 'A': 2.0, 'B': 5.0, 'T': 5.0}}"},
        {"S-A 5, S-B 5, A-T 3, B-A -3, B-T 6", "S", "T",
         "{'distance': 5.0, 'distances_from_source': {'S': 0.0, 'A': 2.0, 'B': 5.0, 'T': 5.0}}"},
        {"S-A 4, S-B 6, A-T 3, B-A -3, B-T 6", "S", "T",
         "{'distance': 6.0, 'distances_from_source': {'S': 0.0, 'A': 3.0, 'B': 6.0, 'T': 6.0}}"},
        {"S-A 4, S-B 5, A-T 4, B-A -3, B-T 6", "S", "T",
         "{'distance': 6.0, 'distances_from_source': {'S': 0.0, 'A': 2.0, 'B': 5.0, 'T': 6.0}}"},
        {"S-A 4, S-B 5, A-T 3, B-A -4, B-T 6", "S", "T",
         "{'distance': 4.0, 'distances_from_source': {'S': 0.0, 'A': 1.0, 'B': 5.0, 'T': 4.0}}"},
        {"B-A 1, S-B 2, A-T 1", "S", "T",
         "{'distance': 4.0, 'distances_from_source': {'B': 2.0, 'A': 3.0, 'S': 0.0, 'T': 4.0}}"},
        {"S-A 1, B-A 1", "S", "A", "{'distance': 1.0, 'distances_from_source': {'S': 0.0, 'A': 1.0}}"},
        {"S-A 1, A-B 0.00000000000000000001", "S", "B",
         "{'distance': 1.0, 'distances_from_source': {'S': 0.0, 'A': 1.0, 'B': 1.0}}"},
        {"S-A 1, A-B -2, B-A 1, A-T 1", "S", "T",
         "error: the graph has a negative cycle reachable from the source: shortest paths are undefined"},
        // The negative cycle is reported even when the target is out of reach.
        {"S-A 1, A-B -2, B-A 1, T-S 1", "S", "T",
         "error: the graph has a negative cycle reachable from the source: shortest paths are undefined"},
        {"A-B 2", "B", "A", "error: there is no path from B to A"},
        {"A-B 4, B-C 1", "A", "E", "error: the source and the target must be nodes of the graph"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edges);
        rt::PyResult r = call(bellman_ford_shortest_path, {edges(c.edges), str(c.source), str(c.target)});
        EXPECT_EQ(outcome(r), c.answer);
        if (r.ok()) {
            // This must also hold for the 1e-20 case, where the reported table no longer shows the
            // arc's weight.
            EXPECT_EQ(residual(check_bellman_ford_shortest_path, bf_inputs(c.edges, c.source, c.target), r.value()), 0.0);
        }
    }
}

TEST(RoutesBellmanFord, CheckWithholdsDoctoredTables) {
    Value in = bf_inputs(kBf, "S", "T");
    // Takes the four entries in the order S, A, B, T. For this graph the correct ones are 0, 2, 5,
    // 5.
    auto table = [](double s, double a, double b, double t) {
        return dict({{"S", fl(s)}, {"A", fl(a)}, {"B", fl(b)}, {"T", fl(t)}});
    };
    auto answer = [](double d, Value tab) { return dict({{"distance", fl(d)}, {"distances_from_source", tab}}); };
    // The unaltered table has to pass first, so that the failures below can be put down to the
    // entry that was changed.
    EXPECT_EQ(residual(check_bellman_ford_shortest_path, in, answer(5, table(0, 2, 5, 5))), 0.0);
    // A shortened entry (not attained), a lengthened one (an arc shortens
    // it), a source other than 0, a missing node, a missing target.
    EXPECT_EQ(residual(check_bellman_ford_shortest_path, in, answer(5, table(0, 1, 5, 5))), 1.0);
    // The arc from B gives A a distance of 5 - 3 = 2, so an entry of 3 can still be shortened. In
    // the case above, an entry of 1 is matched by no arc: S offers 4 and B offers 2.
    EXPECT_EQ(residual(check_bellman_ford_shortest_path, in, answer(5, table(0, 3, 5, 5))), 1.0);
    // The source's own distance has to be 0, even when the other entries are right.
    EXPECT_EQ(residual(check_bellman_ford_shortest_path, in, answer(5, table(1, 2, 5, 5))), 1.0);
    // B can be reached from S by an arc of 5, so a table without it is incomplete.
    EXPECT_EQ(residual(check_bellman_ford_shortest_path, in,
                       answer(5, dict({{"S", fl(0)}, {"A", fl(2)}, {"T", fl(5)}}))),
              1.0);
    // The target T has no entry here, so the reported distance has nothing to be compared with.
    EXPECT_EQ(residual(check_bellman_ford_shortest_path, in,
                       answer(5, dict({{"S", fl(0)}, {"A", fl(2)}, {"B", fl(5)}}))),
              1.0);
    // A distance that differs from the target's entry: its relative gap.
    EXPECT_NEAR(residual(check_bellman_ford_shortest_path, in, answer(6, table(0, 2, 5, 5))), 1.0 / 6.0, 1e-15);
    // Reported floats are read back exactly; a difference within 1e-12
    // relative is no violation, one beyond it is.
    Value tiny = bf_inputs("S-A 1, A-B 0.00000000000000000001", "S", "B");
    EXPECT_EQ(residual(check_bellman_ford_shortest_path, tiny,
                       answer(1, dict({{"S", fl(0)}, {"A", fl(1)}, {"B", fl(1)}}))),
              0.0);
    // The true distance to B is 1.000001. Reporting 1 is off by about 1e-6 relative, far beyond
    // the 1e-12 allowed, so this scores 1.0 where the 1e-20 arc scores 0.
    Value small = bf_inputs("S-A 1, A-B 0.000001", "S", "B");
    EXPECT_EQ(residual(check_bellman_ford_shortest_path, small,
                       answer(1, dict({{"S", fl(0)}, {"A", fl(1)}, {"B", fl(1)}}))),
              1.0);
}

// ----------------------------------------------------------------- all pairs

TEST(RoutesAllPairs, AnswersAndTheirCheck) {
    // In the first case A to C goes through B for 3 + 4 = 7 and not over the direct 9, and A to D
    // is 7 + 2 = 9, the largest entry and so the diameter. A-B -3, B-A 5 is allowed because its
    // cycle weighs 2. The graph A-A -1, B-C 1 is also disconnected, yet the negative cycle is what
    // gets reported. Undirected, A-B 4 and B-A 2 are parallel edges and the lighter one counts.
    const struct {
        const char* edges;
        bool directed;
        const char* answer;
    } cases[] = {
        {"A-B 3, B-C 4, A-C 9, C-D 2", false,
         "{'nodes': ['A', 'B', 'C', 'D'], 'distances': [[0.0, 3.0, 7.0, 9.0], [3.0, 0.0, 4.0, 6.0], [7.0, 4.0, 0.0, 2.0], "
         "[9.0, 6.0, 2.0, 0.0]], 'diameter': 9.0}"},
        {"A-B 3, B-C 4, A-C 9, C-D 2", true,
         "error: some node cannot reach another (the distance would be infinite); give a connected graph"},
        {"A-B -3, B-A 5", true, "{'nodes': ['A', 'B'], 'distances': [[0.0, -3.0], [5.0, 0.0]], 'diameter': 5.0}"},
        {"A-B -1", false, "error: the graph has a negative cycle"},
        {"A-A -1, B-C 1", true, "error: the graph has a negative cycle"},
        {"A-B 0.1, B-C 0.2, A-C 0.3", false,
         "{'nodes': ['A', 'B', 'C'], 'distances': [[0.0, 0.1, 0.3], [0.1, 0.0, 0.2], [0.3, 0.2, 0.0]], 'diameter': 0.3}"},
        {"A-B 4, B-A 2", false, "{'nodes': ['A', 'B'], 'distances': [[0.0, 2.0], [2.0, 0.0]], 'diameter': 2.0}"},
        {"A-A 0", false, "{'nodes': ['A'], 'distances': [[0.0]], 'diameter': 0.0}"},
        {"A-B, B-C", false, "error: every edge needs a weight: 'A-B 4'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edges);
        rt::PyResult r = call(all_pairs_shortest_paths, {edges(c.edges), boolean(c.directed)});
        EXPECT_EQ(outcome(r), c.answer);
        if (r.ok()) {
            // The check gets the same edges and direction flag as the body, and its residual must
            // be exactly zero.
            EXPECT_EQ(residual(check_all_pairs_shortest_paths,
                               dict({{"edges", edges(c.edges)}, {"directed", boolean(c.directed)}}), r.value()),
                      0.0);
        }
    }
}

TEST(RoutesAllPairs, FortyNodesAtMost) {
    // Builds a path of n nodes joined by n - 1 edges of weight 1, so chain(3) is "N0-N1 1, N1-N2
    // 1". Its two ends are n - 1 apart.
    auto chain = [](int n) {
        std::string text;
        for (int i = 0; i + 1 < n; ++i) text += (i ? ", N" : "N") + std::to_string(i) + "-N" + std::to_string(i + 1) + " 1";
        return text;
    };
    rt::PyResult r = call(all_pairs_shortest_paths, {edges(chain(40)), boolean(false)});
    ASSERT_TRUE(r.ok());
    // Entry 2 is the diameter, after the nodes and the distances. For 40 nodes in a row it is 39.
    EXPECT_EQ(r.value().as_dict().items[2].second.as_float(), 39.0);
    EXPECT_EQ(residual(check_all_pairs_shortest_paths, dict({{"edges", edges(chain(40))}, {"directed", boolean(false)}}),
                       r.value()),
              0.0);
    // One node more than the limit is refused with an error, not answered in part.
    EXPECT_EQ(outcome(call(all_pairs_shortest_paths, {edges(chain(41)), boolean(false)})), "error: at most 40 nodes");
}

TEST(RoutesAllPairs, CheckWithholdsDoctoredTables) {
    const char* text = "A-B 3, B-C 4, A-C 9, C-D 2";
    Value in = dict({{"edges", edges(text)}, {"directed", boolean(false)}});
    Value good = call(all_pairs_shortest_paths, {edges(text), boolean(false)}).value();
    // Entry 1 of the answer is the distance table, one List per node in the order of 'nodes'.
    Value rows = good.as_dict().items[1].second;
    // Returns a copy of the answer with the single cell (i, j) set to x. The mirrored cell (j, i)
    // keeps its value, so the check has to notice a change on one side of the diagonal alone.
    auto changed = [&](size_t i, size_t j, double x) {
        std::vector<Value> out;
        for (size_t r = 0; r < rows.as_list().items.size(); ++r) {
            std::vector<Value> row = rows.as_list().items[r].as_list().items;
            if (r == i) row[j] = fl(x);
            out.push_back(rt::new_list(std::move(row)));
        }
        return with(good, "distances", rt::new_list(std::move(out)));
    };
    // A to D is 9, so a reported 8 is off by (9 - 8) / 9.
    EXPECT_NEAR(residual(check_all_pairs_shortest_paths, in, changed(0, 3, 8.0)), 1.0 / 9.0, 1e-15);
    // C to B is 4. A reported 4.5 is the larger number this time, so the gap is 0.5 / 4.5.
    EXPECT_NEAR(residual(check_all_pairs_shortest_paths, in, changed(2, 1, 4.5)), 0.5 / 4.5, 1e-15);
    // The true diameter is 9: (9 - 7) / 9.
    EXPECT_NEAR(residual(check_all_pairs_shortest_paths, in, with(good, "diameter", fl(7.0))), 2.0 / 9.0, 1e-15);
    // The node list is too short here. In the next line it has the right length but names E in
    // place of D, and after that the table itself is empty. All of these score a flat 1.0.
    EXPECT_EQ(residual(check_all_pairs_shortest_paths, in, with(good, "nodes", strs({"A", "B", "C"}))), 1.0);
    EXPECT_EQ(residual(check_all_pairs_shortest_paths, in, with(good, "nodes", strs({"A", "B", "C", "E"}))), 1.0);
    EXPECT_EQ(residual(check_all_pairs_shortest_paths, in, with(good, "distances", rt::new_list({}))), 1.0);
    // A graph the relaxation refuses: 1.0.
    EXPECT_EQ(residual(check_all_pairs_shortest_paths, dict({{"edges", edges("A-B -1")}, {"directed", boolean(false)}}),
                       dict({{"nodes", strs({"A", "B"})}, {"distances", rt::new_list({})}, {"diameter", fl(0)}})),
              1.0);
}

TEST(RoutesAllPairs, WorkBudgetStopsTheSearch) {
    // The limit is an absolute step count, so the allowance of 50 is added to the steps already
    // used.
    rt::set_work_limit(rt::work_steps() + 50);
    rt::PyResult r = call(all_pairs_shortest_paths, {edges("A-B 3, B-C 4, A-C 9, C-D 2"), boolean(false)});
    // Both resets come before the assertions, because a failing ASSERT leaves the test at once and
    // would otherwise carry the limit over into later tests on this thread.
    rt::clear_work_limit();
    rt::reset_work_exhausted();
    ASSERT_FALSE(r.ok());
    // Running out of work is reported as an 'unsupported' error and not as one of the capability's
    // own refusals.
    EXPECT_EQ(r.error(), rt::PyError::unsupported("work limit"));
}

}  // namespace
}  // namespace qz::opt
