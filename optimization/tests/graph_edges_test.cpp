// The edge-list readers shared by the graph capabilities: reading weighted
// and unweighted lists, the refusals and their order, and node order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/value.h"
#include "topics/graph_edges.h"

namespace qz::opt {
namespace {

using rt::Kind;
using rt::Value;

// A bare pair is the unweighted form of an edge; the overload below adds the weight as a third
// item.
Value entry(const char* u, const char* v) { return rt::new_tuple({rt::new_str(u), rt::new_str(v)}); }
Value entry(const char* u, const char* v, Value w) { return rt::new_tuple({rt::new_str(u), rt::new_str(v), w}); }

// Returns the message of the refusal, or an empty string when the list is read without one, so a
// test expecting a message fails if the read succeeds. Exceptions of other types pass through.
std::string error_of(const Value& edges, bool weighted) {
    try {
        read_edges(edges, weighted);
    } catch (rt::PyException& e) {
        return std::string(e.error.message);
    }
    return "";
}

TEST(GraphEdges, WeightsBecomeExactFromTheirShortestText) {
    Value edges = rt::new_list({entry("A", "B", Value::flt(0.1)), entry("B", "C", Value::flt(4.0)),
                                entry("C", "C", Value::integer(-3))});
    std::vector<Edge> e = read_edges(edges, true);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].u, "A");
    EXPECT_EQ(e[0].v, "B");
    // The double 0.1 is not exactly 1/10, so this equality holds only when the weight is taken
    // from its decimal text and not from its binary value.
    EXPECT_EQ(e[0].w, rt::Rational(1, 10));
    EXPECT_EQ(e[1].w, rt::Rational(4));
    EXPECT_EQ(e[2].u, "C");  // a self-loop stays
    EXPECT_EQ(e[2].w, rt::Rational(-3));
}

TEST(GraphEdges, UnweightedReadingDropsNumbers) {
    // Pairs and triples may be mixed when weights are not asked for.
    Value edges = rt::new_list({entry("A", "B", Value::flt(2.5)), entry("A", "B")});
    std::vector<Edge> e = read_edges(edges, false);
    ASSERT_EQ(e.size(), 2u);  // a repeated edge stays
    EXPECT_EQ(e[0].w, rt::Rational(0));
    EXPECT_EQ(e[1].v, "B");
}

TEST(GraphEdges, Refusals) {
    EXPECT_EQ(error_of(rt::new_list({}), true), "give at least one edge");
    EXPECT_EQ(error_of(rt::new_list({}), false), "give at least one edge");
    // The quoted edge is a fixed example of the format: in the next case the edge without a weight
    // is B-C, yet the text is the same.
    EXPECT_EQ(error_of(rt::new_list({entry("A", "B"), entry("B", "C")}), true), "every edge needs a weight: 'A-B 4'");
    // Every length is looked at before any weight is read.
    EXPECT_EQ(error_of(rt::new_list({entry("A", "B", Value::flt(NAN)), entry("B", "C")}), true),
              "every edge needs a weight: 'A-B 4'");
    EXPECT_EQ(error_of(rt::new_list({entry("A", "B", Value::flt(INFINITY))}), true), "every number must be finite");
    // A boolean is refused as a weight, although Python counts it as an integer.
    EXPECT_EQ(error_of(rt::new_list({entry("A", "B", Value::boolean(true))}), true), "expected a number");
}

TEST(GraphEdges, NodesInOrderOfFirstAppearance) {
    Value edges = rt::new_list({entry("B", "A"), entry("A", "C"), entry("C", "B")});
    // Within an edge u comes before v: B-A gives B, A, then A-C adds C, and C-B adds nothing new.
    EXPECT_EQ(collect_nodes(read_edges(edges, false)), (std::vector<std::string>{"B", "A", "C"}));
    Value nodes = rt::unwrap(collect_nodes_value(edges));
    ASSERT_TRUE(nodes.is(Kind::List));
    ASSERT_EQ(nodes.as_list().items.size(), 3u);
    EXPECT_EQ(nodes.as_list().items[0].as_str(), "B");
    EXPECT_EQ(nodes.as_list().items[2].as_str(), "C");
    // Positions count from 0, and -1 means the name is absent.
    EXPECT_EQ(node_position({"B", "A", "C"}, "C"), 2);
    EXPECT_EQ(node_position({"B", "A", "C"}, "D"), -1);
    EXPECT_EQ(edge_text("W-1", "J-2"), "W-1-J-2");
}

TEST(GraphEdges, RuntimeFormKeepsTheTupleShape) {
    Value edges = rt::new_list({entry("A", "B", Value::flt(0.5))});
    Value w = rt::unwrap(read_edges_value(edges, Value::boolean(true)));
    const auto& t = w.as_list().items[0].as_tuple().items;
    ASSERT_EQ(t.size(), 3u);
    EXPECT_TRUE(t[2].is(Kind::Fraction));
    // Here the weight item is left out of the tuple, whereas an unweighted Edge holds a weight of
    // 0.
    Value u = rt::unwrap(read_edges_value(edges, Value::boolean(false)));
    EXPECT_EQ(u.as_list().items[0].as_tuple().items.size(), 2u);
    // The runtime form hands the refusal back in its result instead of throwing, so this one is
    // inspected without unwrap.
    rt::PyResult empty = read_edges_value(rt::new_list({}), Value::boolean(false));
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error().message, "give at least one edge");
}

}  // namespace
}  // namespace qz::opt
