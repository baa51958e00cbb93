// The unweighted graph reader, graph colouring and minimum vertex cover:
// answers, refusals, the checks against doctored answers, and the optima
// against brute force on small random graphs.
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "ip_test_util.h"
#include "checked.h"
#include "topics/ip_graphs.h"

namespace qz::opt {
namespace {

using namespace iptest;

// An edges value as the engine delivers it: entries of two names.
Value edges(std::vector<std::pair<std::string, std::string>> pairs) {
    // The order of the pairs and any repeats are kept, because the reader's node order and its
    // merging of duplicates are under test.
    std::vector<Value> out;
    for (auto& [u, v] : pairs) out.push_back(list({rt::new_str(u), rt::new_str(v)}));
    return rt::new_list(std::move(out));
}
// Builds the path N0-N1-N2 and so on, with one edge fewer than nodes. It is the cheapest way to
// reach an exact node count: chain(15) has 14 edges and 15 names, one node over the colouring
// limit. Fewer than two nodes would give an empty list.
Value chain(int nodes) {
    std::vector<std::pair<std::string, std::string>> p;
    for (int i = 0; i + 1 < nodes; ++i) p.emplace_back("N" + std::to_string(i), "N" + std::to_string(i + 1));
    return edges(p);
}

// The reader's result is compared as printed text, so the order of the nodes and the order inside
// each neighbour set are both pinned. C lists B before A because the edge B-C is read before C-A.
TEST(IpGraphReader, NodesAdjacencyAndRefusalsInOrder) {
    EXPECT_EQ(shown(build_graph_value(edges({{"A", "B"}, {"B", "C"}, {"C", "A"}, {"C", "D"}}), 14)),
              "(['A', 'B', 'C', 'D'], {'A': {'B', 'C'}, 'B': {'A', 'C'}, 'C': {'B', 'A', 'D'}, 'D': {'C'}})");
    // Repeated and reversed edges collapse into a single link between the two nodes.
    EXPECT_EQ(shown(build_graph_value(edges({{"A", "B"}, {"B", "A"}, {"A", "B"}}), 14)), "(['A', 'B'], {'A': {'B'}, 'B': {'A'}})");
    // Nodes are listed by first appearance and not by alphabet, so B comes before A.
    EXPECT_EQ(shown(build_graph_value(edges({{"B", "A"}, {"A", "C"}}), 14)), "(['B', 'A', 'C'], {'B': {'A'}, 'A': {'B', 'C'}, 'C': {'A'}})");
    // A weight after the names is ignored.
    const Value weighted = list({list({S("A"), S("B"), F(4)}), list({S("B"), S("C"), F(7)})});
    EXPECT_EQ(shown(build_graph_value(weighted, 14)), "(['A', 'B', 'C'], {'A': {'B'}, 'B': {'A', 'C'}, 'C': {'B'}})");

    EXPECT_EQ(refusal(build_graph_value(list({}), 14)), "give at least one edge");
    EXPECT_EQ(refusal(build_graph_value(edges({{"A", "A"}, {"A", "B"}}), 14)), "a node cannot be joined to itself");
    EXPECT_EQ(refusal(build_graph_value(chain(15), 14)), "at most 14 nodes");
    // With exactly 14 nodes the graph is accepted, so the limit is inclusive.
    EXPECT_TRUE(build_graph_value(chain(14), 14).ok());
    // The limit is the caller's argument, and the message repeats it.
    EXPECT_EQ(refusal(build_graph_value(chain(31), 30)), "at most 30 nodes");
    // The self-loop test comes before the node count.
    Value looped = chain(31);
    // The loop is added at the very end, after 31 different names have gone by. A reader that
    // counted nodes while still reading entries would give the other message.
    looped.as_list().items.push_back(list({S("N3"), S("N3")}));
    EXPECT_EQ(refusal(build_graph_value(looped, 30)), "a node cannot be joined to itself");
}

// Colours count from 1 and stand in the order of nodes. Many colourings may use the fewest
// colours, so the exact text also pins which one is returned: in these cases a node with the most
// neighbours has colour 1, such as C in the first graph and A in the last.
TEST(IpGraphColoring, Answers) {
    struct Case {
        Value edges;
        const char* expected;
    } cases[] = {
        {edges({{"A", "B"}, {"B", "C"}, {"C", "A"}, {"C", "D"}}),
         "{'chromatic_number': 3.0, 'coloring_example': [2.0, 3.0, 1.0, 2.0], 'nodes': ['A', 'B', 'C', 'D']}"},
        {edges({{"A", "B"}}), "{'chromatic_number': 2.0, 'coloring_example': [1.0, 2.0], 'nodes': ['A', 'B']}"},
        {edges({{"A", "B"}, {"A", "C"}, {"A", "D"}}),
         "{'chromatic_number': 2.0, 'coloring_example': [1.0, 2.0, 2.0, 2.0], 'nodes': ['A', 'B', 'C', 'D']}"},
        {edges({{"A", "B"}, {"B", "C"}, {"C", "D"}, {"D", "A"}}),
         "{'chromatic_number': 2.0, 'coloring_example': [1.0, 2.0, 1.0, 2.0], 'nodes': ['A', 'B', 'C', 'D']}"},
        {edges({{"A", "B"}, {"A", "C"}, {"A", "D"}, {"B", "C"}, {"B", "D"}, {"C", "D"}}),
         "{'chromatic_number': 4.0, 'coloring_example': [1.0, 2.0, 3.0, 4.0], 'nodes': ['A', 'B', 'C', 'D']}"},
        {edges({{"B", "A"}, {"A", "C"}}), "{'chromatic_number': 2.0, 'coloring_example': [2.0, 1.0, 2.0], 'nodes': ['B', 'A', 'C']}"},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(call(graph_coloring, {c.edges})), c.expected);
    EXPECT_EQ(refusal(call(graph_coloring, {chain(15)})), "at most 14 nodes");
}

// In each answer the two sizes add up to the number of nodes, because the nodes outside a smallest
// cover form a largest independent set. In the first graph the triangle A, B, C needs two nodes
// and the edge D-E a third, so the cover has 3 of the 5 nodes and B and D remain. The text also
// pins which of several equal covers is chosen.
TEST(IpVertexCover, Answers) {
    struct Case {
        Value edges;
        const char* expected;
    } cases[] = {
        {edges({{"A", "B"}, {"A", "C"}, {"A", "D"}, {"B", "C"}, {"D", "E"}}),
         "{'min_cover_size': 3.0, 'cover_example': ['A', 'C', 'E'], 'max_independent_set_size': 2.0}"},
        {edges({{"A", "B"}}), "{'min_cover_size': 1.0, 'cover_example': ['B'], 'max_independent_set_size': 1.0}"},
        {edges({{"A", "B"}, {"B", "C"}, {"C", "D"}}), "{'min_cover_size': 2.0, 'cover_example': ['B', 'D'], 'max_independent_set_size': 2.0}"},
        {edges({{"A", "B"}, {"A", "C"}, {"A", "D"}}), "{'min_cover_size': 1.0, 'cover_example': ['A'], 'max_independent_set_size': 3.0}"},
        {edges({{"A", "B"}, {"B", "C"}, {"C", "A"}}), "{'min_cover_size': 2.0, 'cover_example': ['A', 'C'], 'max_independent_set_size': 1.0}"},
        {edges({{"A", "B"}, {"A", "C"}, {"A", "D"}, {"B", "C"}, {"B", "D"}, {"C", "D"}}),
         "{'min_cover_size': 3.0, 'cover_example': ['A', 'B', 'D'], 'max_independent_set_size': 1.0}"},
        {edges({{"A", "B"}, {"C", "D"}}), "{'min_cover_size': 2.0, 'cover_example': ['B', 'D'], 'max_independent_set_size': 2.0}"},
        {edges({{"A", "B"}, {"A", "B"}}), "{'min_cover_size': 1.0, 'cover_example': ['B'], 'max_independent_set_size': 1.0}"},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(call(minimum_vertex_cover, {c.edges})), c.expected);
    EXPECT_EQ(refusal(call(minimum_vertex_cover, {edges({{"A", "B"}, {"B", "B"}})})), "a node cannot be joined to itself");
    // The cover takes up to 30 nodes where the colouring stops at 14, so the chain has to be
    // longer here.
    EXPECT_EQ(refusal(call(minimum_vertex_cover, {chain(31)})), "at most 30 nodes");
}

// Starts from a genuine answer, shows that its residual is 0, then spoils one part at a time. A
// broken structure gives a residual of 1, while a wrong independent set size gives a relative
// error.
TEST(IpGraphChecks, WithholdDoctoredAnswers) {
    const Value g = edges({{"A", "B"}, {"B", "C"}, {"C", "A"}, {"C", "D"}});
    const Value in = dict({{"edges", g}});
    const Value good = call(graph_coloring, {g}).value();
    EXPECT_EQ(residual(checked(check_graph_coloring, in, good)), 0.0);
    // The first answer gives A and B the same colour across an edge. The second swaps two names,
    // which would still be a proper colouring, so the check must compare the node order itself.
    // Then come a node list that is too short, one that is absent, and a count of 4 where three
    // colours are used.
    const Value bad_colourings[] = {
        with(good, "coloring_example", floats({2, 2, 1, 2})),
        with(good, "nodes", list({S("B"), S("A"), S("C"), S("D")})),
        with(good, "nodes", list({S("A"), S("B"), S("C")})),
        dict({{"chromatic_number", F(3)}, {"coloring_example", floats({2, 3, 1, 2})}}),
        with(good, "chromatic_number", F(4)),
    };
    for (const Value& r : bad_colourings) EXPECT_EQ(residual(checked(check_graph_coloring, in, r)), 1.0) << rt::display_value(r);

    const Value h = edges({{"A", "B"}, {"A", "C"}, {"A", "D"}, {"B", "C"}, {"D", "E"}});
    const Value in_h = dict({{"edges", h}});
    const Value cover = call(minimum_vertex_cover, {h}).value();
    EXPECT_EQ(residual(checked(check_minimum_vertex_cover, in_h, cover)), 0.0);
    // The first cover leaves the edge D-E open, the second names a node that is not in the graph,
    // and the third states a size that differs from the three nodes listed.
    const Value bad_covers[] = {
        with(cover, "cover_example", list({S("A"), S("C")})),
        with(cover, "cover_example", list({S("A"), S("C"), S("Z")})),
        with(cover, "min_cover_size", F(4)),
    };
    for (const Value& r : bad_covers) EXPECT_EQ(residual(checked(check_minimum_vertex_cover, in_h, r)), 1.0) << rt::display_value(r);
    // The claimed size is 3 and the right one is 2, so the gap of 1 is divided by the larger
    // value, 3.
    EXPECT_DOUBLE_EQ(residual(checked(check_minimum_vertex_cover, in_h, with(cover, "max_independent_set_size", F(3)))), 1.0 / 3.0);
}

// Chromatic number and cover size against enumeration of every colouring
// and every node subset, on small random graphs; each reported colouring is
// proper and each reported cover covers.
TEST(IpGraphBruteForce, SmallRandomGraphs) {
    // The fixed seed makes a failing round repeatable, although another standard library may map
    // the same random bits to other graph sizes.
    std::mt19937 rng(31);
    for (int round = 0; round < 50; ++round) {
        const int n = std::uniform_int_distribution<int>(2, 7)(rng);
        std::vector<std::pair<std::string, std::string>> pairs;
        std::vector<std::pair<int, int>> ids;
        // Each unordered pair is tried once with u below v, so there are no loops or duplicates.
        // Names and numeric ids are added together, which keeps the two lists parallel.
        for (int u = 0; u < n; ++u)
            for (int v = u + 1; v < n; ++v)
                if (rng() % 2) pairs.emplace_back(std::string(1, char('A' + u)), std::string(1, char('A' + v))), ids.emplace_back(u, v);
        // An empty edge list is refused by the reader, so such a round has no optimum to compare.
        if (pairs.empty()) continue;
        const Value e = edges(pairs);
        // Nodes that appear, in first-appearance order, are what the procedures see.
        std::vector<int> seen;
        // Isolated nodes occur in no edge and drop out here, so m can be smaller than n. With n =
        // 4 and only the edge B-D, seen is {1, 3} and m is 2.
        for (auto [u, v] : ids)
            for (int x : {u, v})
                if (std::find(seen.begin(), seen.end(), x) == seen.end()) seen.push_back(x);
        const int m = static_cast<int>(seen.size());
        // Turns a node id into its place among the seen nodes. The search succeeds for every id in
        // an edge, since seen was filled from the same edges.
        auto pos = [&](int x) { return static_cast<int>(std::find(seen.begin(), seen.end(), x) - seen.begin()); };

        // Giving every node its own colour is proper, so m is the fallback. Smaller k are tried in
        // rising order, and the first that works changes chi and ends the loop.
        int chi = m;
        for (int k = 1; k < m && chi == m; ++k) {
            std::vector<int> col(static_cast<size_t>(m), 0);
            for (;;) {
                bool proper = true;
                for (auto [u, v] : ids) proper = proper && col[size_t(pos(u))] != col[size_t(pos(v))];
                if (proper) {
                    chi = k;
                    break;
                }
                // Counts up like an odometer in base k: a digit that reaches k returns to 0 and
                // carries into the next. With k = 2 and three nodes the colourings run 000, 100,
                // 010, 110 and so on. When i reaches m the last digit has overflowed and every
                // colouring has been seen.
                int i = 0;
                while (i < m && ++col[size_t(i)] == k) col[size_t(i++)] = 0;
                if (i == m) break;
            }
        }
        // The set of all nodes covers every edge, so m is a valid starting bound.
        int tau = m;
        // Bit i of s says whether the node at place i is in the subset. With m at most 7 there are
        // no more than 128 subsets.
        for (int s = 0; s < (1 << m); ++s) {
            bool covers = true;
            for (auto [u, v] : ids) covers = covers && ((s >> pos(u) & 1) || (s >> pos(v) & 1));
            if (covers) tau = std::min(tau, std::popcount(static_cast<unsigned>(s)));
        }
        const Value in = dict({{"edges", e}});
        const rt::PyResult rc = call(graph_coloring, {e});
        ASSERT_TRUE(rc.ok());
        // The optimum is the first entry of the answer. The example colouring may be any proper
        // one, so it goes to the check and is not compared with the enumeration.
        EXPECT_EQ(rc.value().as_dict().items[0].second.as_float(), chi);
        EXPECT_EQ(residual(checked(check_graph_coloring, in, rc.value())), 0.0);
        const rt::PyResult rv = call(minimum_vertex_cover, {e});
        ASSERT_TRUE(rv.ok());
        EXPECT_EQ(rv.value().as_dict().items[0].second.as_float(), tau);
        EXPECT_EQ(residual(checked(check_minimum_vertex_cover, in, rv.value())), 0.0);
    }
}

// Both graphs have exactly the largest permitted node count and a structure whose optimum follows
// by hand, so no brute force is needed.
TEST(IpGraphLimits, LargestGraphsAndTheWorkLimit) {
    std::vector<std::pair<std::string, std::string>> clique_parts, cliques;
    // Adds each pair of the single-letter names once, which makes 10 edges for five names.
    auto clique = [](std::vector<std::pair<std::string, std::string>>& out, const std::string& names) {
        for (size_t i = 0; i < names.size(); ++i)
            for (size_t j = i + 1; j < names.size(); ++j) out.emplace_back(names.substr(i, 1), names.substr(j, 1));
    };
    clique(clique_parts, "ABCDE");
    for (char a : std::string("FGHI"))
        for (char b : std::string("JKLMN")) clique_parts.emplace_back(std::string(1, a), std::string(1, b));
    const Value fourteen = edges(clique_parts);
    // The clique on A to E forces five colours, and the separate two-sided graph on the other nine
    // nodes needs only two of them. Comparing just the first 25 characters leaves the example
    // colouring open.
    EXPECT_EQ(shown(call(graph_coloring, {fourteen})).substr(0, 25), "{'chromatic_number': 5.0,");
    // Six separate cliques of five nodes use 30 different letters. A clique of five needs four
    // nodes in its cover, so the total is 6 * 4 = 24.
    for (const char* grp : {"abcde", "fghij", "klmno", "pqrst", "uvwxy", "zABCD"}) clique(cliques, grp);
    const Value thirty = edges(cliques);
    EXPECT_EQ(shown(call(minimum_vertex_cover, {thirty})).substr(0, 24), "{'min_cover_size': 24.0,");

    // The same two graphs that were answered above must end in an error when the budget is only
    // 500, not in a partial or unproven optimum.
    for (auto r : {under_work_limit(graph_coloring, {fourteen}, 500), under_work_limit(minimum_vertex_cover, {thirty}, 500)}) {
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), rt::PyError::unsupported("work limit"));
    }
}

}  // namespace
}  // namespace qz::opt
