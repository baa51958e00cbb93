// Questions over the built-in model that write a graph or say which model
// they mean: edge lists in their written forms, the words that make a graph
// directed or not and the nodes it runs between, lists read whole or not at
// all, words that name a model (a round trip, the spread of a service time,
// a one-to-one pairing, an order for the least average wait), rows of a
// table, ranges and alternatives, labelled symbols, the capabilities
// offered for a question nothing reads, words that name a result, and a
// count that only counts a list. One table per rule; each row a question
// and what its record must be.
#include <gtest/gtest.h>

#include "ask/ask.h"
#include "ask_record_util.h"
#include "model.h"

namespace qz::opt {
namespace {

void check_table(const std::vector<AskCase>& table) {
    for (const AskCase& c : table) check_record(ask::ask_question(model_pack(), c.question), c);
}

// An edge list is read whole in each of the forms it is written in: names
// joined by a dash, an en dash or an arrow, a value after the edge (after
// "is" too), one edge a line after a line naming the list; the nodes to
// start and end at come from "from", "to" and "between".
TEST(AskEdgeLists, WrittenFormsAreRead) {
    check_table({
        {.question = "Pipes S\u2192A 12, S\u2192B 9, A\u2192B 4, A\u2192T 7, B\u2192T 11. Find the maximum flow "
                     "from S to T.",
         .outcome = "SOLVED", .capability = "max_flow", .target = "max_flow",
         .inputs = R"({"edges": [["S", "A", 12], ["S", "B", 9], ["A", "B", 4], ["A", "T", 7], ["B", "T", 11]],
                       "source": "S", "target": "T"})",
         .value = 18},
        {.question = "Links R1->R2 100, R1->R3 40, R2->R4 60, R3->R4 80. What is the maximum flow from R1 to R4?",
         .outcome = "SOLVED", .capability = "max_flow",
         .inputs = R"({"edges": [["R1", "R2", 100], ["R1", "R3", 40], ["R2", "R4", 60], ["R3", "R4", 80]],
                       "source": "R1", "target": "R4"})",
         .value_of = "max_flow", .value = 100},
        {.question = "Find the minimum spanning tree for the cables 1\u20132 4, 1\u20133 6, 2\u20133 3, "
                     "3\u20134 2, 2\u20134 5.",
         .outcome = "SOLVED", .capability = "minimum_spanning_tree",
         .inputs = R"({"edges": [["1", "2", 4], ["1", "3", 6], ["2", "3", 3], ["3", "4", 2], ["2", "4", 5]]})",
         .value_of = "total_weight", .value = 9},
        {.question = "The villages are joined by lanes: Alton-Bexley is 12 miles, Alton-Crane 5, Bexley-Crane 4, "
                     "Crane-Dunmore 9. What is the shortest distance from Alton to Dunmore? The lanes are two-way.",
         .outcome = "SOLVED", .capability = "shortest_path", .target = "distance",
         .inputs = R"({"edges": [["Alton", "Bexley", 12], ["Alton", "Crane", 5], ["Bexley", "Crane", 4],
                                 ["Crane", "Dunmore", 9]],
                       "source": "Alton", "target": "Dunmore", "directed": false})",
         .value = 14},
        // Nodes joined by "to" before the edge's value; "starting at" and
        // "ending at" name the ends. "to" says no direction: the words do.
        {.question = "Roads (two-way), km: A to B 5, B to C 3, A to C 9. What is the shortest distance from A to C?",
         .outcome = "SOLVED", .capability = "shortest_path",
         .inputs = R"({"edges": [["A", "B", 5], ["B", "C", 3], ["A", "C", 9]], "source": "A", "target": "C",
                       "directed": false})",
         .value_of = "distance", .value = 8},
        {.question = "One-way streets, minutes: S to A 2, S to B 6, A to B 3, A to T 8, B to T 2. What is the quickest "
                     "route starting at S and ending at T?",
         .inputs = R"({"edges": [["S", "A", 2], ["S", "B", 6], ["A", "B", 3], ["A", "T", 8], ["B", "T", 2]],
                       "source": "S", "target": "T"})"},
        // Words the search does not know ("links", "throughput"): the list
        // written is still read.
        {.question = "Links: 1\u21922 10, 1\u21923 8, 2\u21923 2, 2\u21924 5, 3\u21925 10, 4\u21926 7, 5\u21924 8, "
                     "5\u21926 10. What is the greatest throughput from 1 to 6?",
         .outcome = "SOLVED", .capability = "max_flow", .value_of = "max_flow", .value = 15},
        // A goal another word stands for ("cheapest": minimum) names no
        // result: the cheapest way is no minimum cut.
        {.question = "Flights: London\u2192Paris 120, Paris\u2192Rome 150, London\u2192Rome 200. Cheapest way from "
                     "London to Rome?",
         .outcome = "NEEDS_INPUT", .notes = {"does not name a result"}},
        // Rows of four numbers are a table of costs, no edges.
        {.question = "Min-cost assignment, rows = workers W1..W4, cols = jobs J1..J4: [[13,5,9,7],[3,11,6,5],[7,9,2,10],"
                     "[3,4,6,11]]",
         .unfilled = {"edges"}},
        // A span of days joined by "to" is no edge.
        {.question = "Staff needed: Mon to Fri 5, Sat to Sun 3. How many nurses do we need?", .unfilled = {"edges"}},
        // The first and last of a run of names joined by "to" name no end of
        // a route, nor do the labels of nodes in brackets fill a list.
        {.question = "Six pumping stations, P1 to P6, must all be linked using as little pipe as possible. Runs in km: "
                     "P1-P2 4, P1-P3 4, P2-P3 2, P2-P4 5, P3-P4 5, P3-P5 6, P4-P5 3, P4-P6 7, P5-P6 7.",
         .unfilled = {"source", "target"}},
        {.question = "20 units leave node 1 and all of them end at node 4; the middle nodes (2, 3) neither create nor "
                     "absorb goods. Arcs (capacity; cost per unit): 1→2 (14; 2), 1→3 (10; 6), 2→4 (9; "
                     "7), 3→4 (16; 3). Least-cost flow?",
         .unfilled = {"supply"}},
        {.question = "Distances in km: A to B 5, B to C 3, A to C 9. What is the shortest path from A to C?",
         .outcome = "NEEDS_INPUT", .capability = "shortest_path", .unfilled = {"directed"}},
        {.question = "Find the chromatic number of the graph with edges 1\u20132, 1\u20133, 2\u20133, 3\u20134.",
         .outcome = "SOLVED", .capability = "graph_coloring", .target = "chromatic_number",
         .inputs = R"({"edges": [["1", "2"], ["1", "3"], ["2", "3"], ["3", "4"]]})", .value = 3},
        // One edge a line, with or without a value.
        {.question = "What is the chromatic number of the graph?\nedge list:\n1 2\n1 3\n2 3\n3 4",
         .outcome = "SOLVED", .capability = "graph_coloring",
         .inputs = R"({"edges": [["1", "2"], ["1", "3"], ["2", "3"], ["3", "4"]]})",
         .value_of = "chromatic_number", .value = 3},
        {.question = "Find the minimum spanning tree.\nEdges:\nA B 4\nA C 1\nB C 2\nC D 5", .outcome = "SOLVED",
         .capability = "minimum_spanning_tree",
         .inputs = R"({"edges": [["A", "B", 4], ["A", "C", 1], ["B", "C", 2], ["C", "D", 5]]})",
         .value_of = "total_weight", .value = 8},
        // Two lines are no list of their own.
        {.question = "Find the minimum vertex cover.\nedge list:\n1 2\n1 3", .outcome = "NEEDS_INPUT",
         .capability = "minimum_vertex_cover", .inputs = "{}"},
        // The nodes: "the depot D", "between 1 and 4".
        {.question = "Trucks leave from the depot D. Roads (two-way): D-E 3, E-F 4, D-F 9, F-G 2. Find the shortest "
                     "route from the depot D to G.",
         .outcome = "SOLVED", .capability = "shortest_path",
         .inputs = R"({"edges": [["D", "E", 3], ["E", "F", 4], ["D", "F", 9], ["F", "G", 2]],
                       "source": "D", "target": "G", "directed": false})",
         .value_of = "distance", .value = 9},
        {.question = "Find the shortest path between 1 and 4 in the undirected graph with edges 1-2 3, 2-4 4, 1-3 2, "
                     "3-4 6.",
         .outcome = "SOLVED", .capability = "shortest_path",
         .inputs = R"({"edges": [["1", "2", 3], ["2", "4", 4], ["1", "3", 2], ["3", "4", 6]],
                       "source": "1", "target": "4", "directed": false})",
         .value_of = "distance", .value = 7},
        // More than one node to start at names none.
        {.question = "Two-way roads A-B 5, A-C 2, B-C 1, B-D 4, C-D 7. Trucks start from A or from B. Find the "
                     "shortest route to D.",
         .outcome = "NEEDS_INPUT", .capability = "shortest_path", .unfilled = {"source"},
         .notes = {"the question names more than one node to start or end at"}},
        // Values of 12 digits and near 1e17 are read whole or the list is
        // not read; a node's name is no exception.
        {.question = "Find the shortest path from A to C in the undirected graph with edges A-B 123456789012, B-C 1, "
                     "A-C 123456789014.",
         .outcome = "SOLVED", .capability = "shortest_path",
         .inputs = R"({"edges": [["A", "B", 123456789012], ["B", "C", 1], ["A", "C", 123456789014]],
                       "source": "A", "target": "C", "directed": false})",
         .value_of = "distance", .value = 123456789013},
        {.question = "Find the shortest path from A to C in the undirected graph with edges A-B 100000000000000000, "
                     "B-C 1, A-C 5.",
         .outcome = "SOLVED", .capability = "shortest_path",
         .inputs = R"({"edges": [["A", "B", 1e17], ["B", "C", 1], ["A", "C", 5]],
                       "source": "A", "target": "C", "directed": false})",
         .value_of = "distance", .value = 5},
        {.question = "Find the shortest path from A to C in the undirected graph with edges A-B 100000000000000001, "
                     "B-C 1, A-C 5.",
         .outcome = "NEEDS_INPUT", .capability = "shortest_path", .inputs = "{}",
         .notes = {"the number '100000000000000001' has more digits"}},
        {.question = "Find the minimum spanning tree.\nEdges:\nA B 4\nA C 1\nB C 2\nC D 1e400",
         .outcome = "NEEDS_INPUT", .capability = "minimum_spanning_tree", .inputs = "{}",
         .notes = {"the number '1e400' is too large to read"}},
        {.question = "Find the chromatic number of the graph with edges 1\u20132, 1\u20133, 2\u20133, 3\u20134, "
                     "100000000000000001\u20132.",
         .outcome = "NEEDS_INPUT", .capability = "graph_coloring", .inputs = "{}",
         .notes = {"the number '100000000000000001' has more digits"}},
    });
}

// Arrows and "one-way" make a graph directed, "two-way" and "both ways"
// undirected; a capability that takes directed edges only reads no list
// said to go both ways.
TEST(AskEdgeLists, DirectionIsSaidOrDrawn) {
    check_table({
        {.question = "Roads run both ways: A-B 5, A-C 2, B-C 1, B-D 4, C-D 7. What is the shortest route from A to D?",
         .outcome = "SOLVED", .capability = "shortest_path",
         .inputs = R"({"edges": [["A", "B", 5], ["A", "C", 2], ["B", "C", 1], ["B", "D", 4], ["C", "D", 7]],
                       "source": "A", "target": "D", "directed": false})",
         .value_of = "distance", .value = 7},
        {.question = "One-way streets: A-B 5, A-C 2, B-C 1, B-D 4, C-D 7. Find the shortest route from A to D.",
         .outcome = "SOLVED", .capability = "shortest_path",
         .inputs = R"({"edges": [["A", "B", 5], ["A", "C", 2], ["B", "C", 1], ["B", "D", 4], ["C", "D", 7]],
                       "source": "A", "target": "D", "directed": true})",
         .value_of = "distance", .value = 9},
        {.question = "Find the shortest two-way route between A and D with roads A-B 5, A-C 2, B-C 1, B-D 4, C-D 7.",
         .outcome = "SOLVED", .capability = "shortest_path", .value_of = "distance", .value = 7},
        // A negated word of direction says the opposite; a negated arc says
        // nothing of the others.
        {.question = "Roads A-B 5, A-C 2, B-C 1, B-D 4, C-D 7; none of them is one-way. Find the shortest route from "
                     "A to D.",
         .outcome = "SOLVED", .capability = "shortest_path", .value_of = "distance", .value = 7},
        {.question = "The links A-B 5, A-C 2, B-C 1, B-D 4, C-D 7 are not directed. Find the shortest path from A to D.",
         .outcome = "SOLVED", .capability = "shortest_path", .value_of = "distance", .value = 7},
        // Direction not said: the capability of one-way edges reads none,
        // and the one that asks whether the graph is directed asks it.
        {.question = "Find the shortest path from A to D in the graph with edges A-B 5, A-C 2, B-C 1, B-D 4, C-D 7.",
         .outcome = "NEEDS_INPUT", .capability = "shortest_path",
         .inputs = R"({"edges": [["A", "B", 5], ["A", "C", 2], ["B", "C", 1], ["B", "D", 4], ["C", "D", 7]],
                       "source": "A", "target": "D"})",
         .unfilled = {"directed"}},
        // Arrows: the capability of directed edges reads them.
        {.question = "Streets S\u2192A 4, S\u2192B 5, A\u2192T 3, B\u2192A -3, B\u2192T 6. With negative weights "
                     "allowed, find the shortest path from S to T.",
         .outcome = "SOLVED", .capability = "bellman_ford_shortest_path",
         .inputs = R"({"edges": [["S", "A", 4], ["S", "B", 5], ["A", "T", 3], ["B", "A", -3], ["B", "T", 6]],
                       "source": "S", "target": "T"})",
         .value_of = "distance", .value = 5},
        // Both ways: it does not, and a negative edge both ways has no
        // shortest path.
        {.question = "Roads go both ways: S-A 4, S-B 5, A-T 3, B-A -3, B-T 6. With negative weights allowed, find the "
                     "shortest path from S to T.",
         .outcome = "INVALID_INPUT", .capability = "shortest_path",
         .inputs = R"({"edges": [["S", "A", 4], ["S", "B", 5], ["A", "T", 3], ["B", "A", -3], ["B", "T", 6]],
                       "source": "S", "target": "T", "directed": false})",
         .notes = {"negative weights"}},
    });
}

// A list with an edge given two values or a range, values in more than one
// unit of time, or values of a kind the edges input does not take (money
// for capacities, capacities for lengths) fills nothing; pairs are
// precedences only where an order is said; pairs that two look-alike
// capabilities read alike are shown, not filled.
TEST(AskEdgeLists, ListsNotReadWholeFillNothing) {
    check_table({
        {.question = "Find the shortest path from A to D in the undirected graph with edges A\u2013B 10\u201312, "
                     "A-C 2, B-C 1, B-D 4, C-D 7.",
         .outcome = "NEEDS_INPUT", .inputs = "{}",
         .notes = {"the edge list is not read: an edge is given a range of values"}},
        {.question = "Find the shortest path from A to D in the undirected graph with edges A-B 10 12, A-C 2, B-C 1, "
                     "B-D 4, C-D 7.",
         .outcome = "NEEDS_INPUT", .inputs = "{}",
         .notes = {"the edge list is not read: an edge is given more than one value"}},
        {.question = "Find the shortest path from A to D in the undirected graph with edges A-B 5, A-C (2, 3), B-C 1, "
                     "B-D 4, C-D 7.",
         .outcome = "NEEDS_INPUT", .inputs = "{}", .notes = {"the edge list is not read"}},
        {.question = "Two-way roads: York-Leeds 25 min, Leeds-Hull 1 h, York-Hull 70 min. Find the shortest route from "
                     "York to Hull.",
         .outcome = "NEEDS_INPUT", .capability = "shortest_path", .inputs = "{}",
         .notes = {"the edge list is not read: the edges' values are given in more than one unit"}},
        {.question = "Two-way roads: York-Leeds 25 min, Leeds-Hull 60 min, York-Hull 70 min. Find the shortest route "
                     "from York to Hull.",
         .outcome = "SOLVED", .capability = "shortest_path", .value_of = "distance", .value = 70},
        // Money is a cost: it fills lengths, never capacities.
        {.question = "Leg costs are S\u2192A $7, S\u2192B $4, A\u2192T $5, B\u2192T $6. What is the cheapest "
                     "cost from S to T?",
         .outcome = "SOLVED", .capability = "shortest_path",
         .inputs = R"({"edges": [["S", "A", 7], ["S", "B", 4], ["A", "T", 5], ["B", "T", 6]],
                       "source": "S", "target": "T", "directed": true})",
         .value_of = "distance", .value = 10},
        {.question = "Costs per truck: S\u2192A $7, S\u2192B $4, A\u2192T $5, B\u2192T $6. Find the maximum "
                     "flow from S to T.",
         .outcome = "NEEDS_INPUT"},
        // Capacities are no lengths.
        {.question = "Pipe capacities: S\u2192A 12, S\u2192B 9, A\u2192T 7, B\u2192T 11. Find the shortest path from S "
                     "to T.",
         .outcome = "NEEDS_INPUT", .inputs = "{}",
         .notes = {"the edge list gives capacities, and edges takes no capacities"}},
        {.question = "Pipe capacities: S\u2192A 12, S\u2192B 9, A\u2192T 7, B\u2192T 11. Find the maximum flow from S "
                     "to T.",
         .outcome = "SOLVED", .capability = "max_flow", .value_of = "max_flow", .value = 16},
        // Pairs with an order said are precedences; without one they are not.
        {.question = "Activities A, B, C, D take [3, 4, 2, 5] days; A must finish before B and C start, and D follows "
                     "B and C: A-B, A-C, B-D, C-D. Find the project duration.",
         .outcome = "SOLVED", .capability = "critical_path_method", .target = "project_duration",
         .inputs = R"({"durations": [3, 4, 2, 5], "precedences": "A-B, A-C, B-D, C-D"})", .value = 12},
        {.question = "Four activities take 3, 4, 2 and 5 days. A comes before B and C, and B and C come before D: A-B, "
                     "A-C, B-D, C-D. Find the critical path.",
         .outcome = "SOLVED", .capability = "critical_path_method",
         .inputs = R"({"durations": [3, 4, 2, 5], "precedences": "A-B, A-C, B-D, C-D"})",
         .value_of = "project_duration", .value = 12},
        {.question = "Activities A, B, C, D take [3, 4, 2, 5] days with the pairs A-B, A-C, B-D, C-D. Find the project "
                     "duration.",
         .outcome = "NEEDS_INPUT", .unfilled = {"precedences"}},
        // Pairs a colouring and a cover read alike: a choice, nothing filled.
        {.question = "The graph has edges A-B, B-C, C-A, C-D, D-E.", .outcome = "AMBIGUOUS", .inputs = "{}",
         .notes = {"Chromatic number", "Minimum vertex cover", "choose one"}},
    });
}

// The graph capabilities' answers at the ends of the double range and at
// ties.
TEST(AskEdgeLists, AnswersAtExtremes) {
    check_table({
        {.question = "Find the shortest path from A to D in the undirected graph with edges A-B 1e-300, B-D 1e-300, "
                     "A-C 1e-300, C-D 3e-300.",
         .outcome = "SOLVED", .capability = "shortest_path",
         .inputs = R"({"edges": [["A", "B", 1e-300], ["B", "D", 1e-300], ["A", "C", 1e-300], ["C", "D", 3e-300]],
                       "source": "A", "target": "D", "directed": false})",
         .value_of = "distance", .value = 2e-300},
        {.question = "Find the shortest path from A to D in the undirected graph with edges A-B 1e300, B-D 1e300, A-C "
                     "1e300, C-D 1.5e300.",
         .outcome = "SOLVED", .capability = "shortest_path", .value_of = "distance", .value = 2e300},
        // Two shortest paths alike.
        {.question = "Find the shortest path from A to D in the undirected graph with edges A-B 2, B-D 3, A-C 1, "
                     "C-D 4.",
         .outcome = "SOLVED", .capability = "shortest_path", .value_of = "distance", .value = 5},
        {.question = "A courier goes from the depot D to the hotel H along two-way streets D-E 2, E-H 6, D-F 3, F-H 4, "
                     "E-F 1. How far is the shortest route?",
         .outcome = "SOLVED", .capability = "shortest_path", .target = "distance", .value = 7},
        // Every spanning tree alike.
        {.question = "Find the minimum spanning tree of the graph with edges A-B 1e300, B-C 1e300, A-C 1e300.",
         .outcome = "SOLVED", .capability = "minimum_spanning_tree", .value_of = "total_weight", .value = 2e300},
        {.question = "Find the minimum spanning tree.\nEdges:\nA B 123456789012\nA C 1e-300\nB C 1e300\nC D 5",
         .outcome = "SOLVED", .capability = "minimum_spanning_tree",
         .inputs = R"({"edges": [["A", "B", 123456789012], ["A", "C", 1e-300], ["B", "C", 1e300], ["C", "D", 5]]})",
         .value_of = "total_weight", .value = 123456789017},
        {.question = "Find the maximum flow from S to T with arcs S\u2192A 1e300, A\u2192T 1e300, S\u2192B 1e300, "
                     "B\u2192T 1e300.",
         .outcome = "SOLVED", .capability = "max_flow", .value_of = "max_flow", .value = 2e300},
    });
}

// Words that name a model: a route that comes back names the tour (but a
// tour t-shirt does not); the spread of a service time names the queue of
// general service (the spread of a demand does not); a one-to-one pairing
// names matching and assignment; an order asked for the least average wait
// names the mean-flow-time rule.
TEST(AskModelWords, NameTheirModel) {
    check_table({
        // A service that takes exactly a time is constant service; a car
        // wash is a place, not the verb of its service.
        {.question = "Customers arrive at 20 per hour; service takes exactly 0.04 hours. Find Lq.", .outcome = "SOLVED",
         .capability = "mg1_pollaczek_khinchine", .target = "Lq", .inputs = R"({"lam": 20, "ES": 0.04, "sd": 0})",
         .value = 1.6},
        {.question = "Cars arrive at a single car wash at 5 per hour and are washed at 6 per hour. Find Lq.",
         .outcome = "SOLVED", .capability = "mm1_queue", .inputs = R"({"lam": 5, "mu": 6})"},
        {.question = "A courier starts at the depot, visits each of four shops once and comes back. The distances are "
                     "[[0, 7, 9, 4], [7, 0, 3, 6], [9, 3, 0, 5], [4, 6, 5, 0]]. How long is the shortest trip?",
         .outcome = "SOLVED", .capability = "traveling_salesman", .target = "min_tour_length",
         .inputs = R"({"D": [[0, 7, 9, 4], [7, 0, 3, 6], [9, 3, 0, 5], [4, 6, 5, 0]]})", .value = 19},
        // Over the graph capabilities that read the list: the tour, which
        // takes a matrix and leaves the list unread.
        {.question = "Plan the cheapest round trip through the cities A, B, C and D with roads A-B 7, A-C 9, A-D 4, "
                     "B-C 3, B-D 6, C-D 5.",
         .outcome = "NEEDS_INPUT", .capability = "traveling_salesman", .inputs = "{}",
         .notes = {"the edge list is not read"}},
        {.question = "An engineer inspects every site, starting and returning to the office, roads O-P 3, O-Q 5, P-Q "
                     "2, P-R 4, Q-R 6, O-R 7 (two-way). What is the shortest route?",
         .outcome = "NEEDS_INPUT", .capability = "traveling_salesman"},
        {.question = "Boxes of tour t-shirts go from the warehouse W to the venue V along two-way roads W-X 4, X-V 3, "
                     "W-Y 2, Y-V 6. What is the quickest way from W to V?",
         .outcome = "SOLVED", .capability = "shortest_path", .target = "distance", .value = 7},
        // The spread of a service time.
        {.question = "Customers arrive at a kiosk at 0.125 per minute. Serving one takes 6 minutes on average with a "
                     "standard deviation of 2 minutes. Find the mean number waiting.",
         .outcome = "SOLVED", .capability = "mg1_pollaczek_khinchine", .target = "Lq",
         .inputs = R"({"lam": 0.125, "ES": 6, "sd": 2})", .value = 1.25},
        {.question = "Jobs arrive at a printer at 0.1 per minute; printing takes 5 minutes on average with a standard "
                     "deviation of 3 minutes. Find Wq.",
         .outcome = "SOLVED", .capability = "mg1_pollaczek_khinchine", .target = "Wq", .value = 3.4},
        // A variance is no standard deviation.
        {.question = "Parts arrive at a single machine at 0.1 per minute; the service time has mean 5 minutes and "
                     "variance 9. Find Wq.",
         .outcome = "NEEDS_INPUT", .capability = "mg1_pollaczek_khinchine", .inputs = R"({"lam": 0.1, "ES": 5})"},
        // The spread of a demand.
        {.question = "Daily demand averages 60 units with a standard deviation of 12 units; the lead time is 5 days "
                     "and the service level is 90%. Find the reorder point.",
         .outcome = "SOLVED", .capability = "reorder_point", .inputs = R"({"d": 60, "L": 5, "sigma": 12, "SL": 0.9})",
         .value_of = "reorder_point", .value = 300 + 1.2815515655446004 * 12 * 2.23606797749979},
        {.question = "An M/M/1 queue has arrival rate 4 per hour and service rate 6 per hour; the demand has a "
                     "standard deviation of 3 units. Find Lq.",
         .capability = "mm1_queue", .inputs = R"({"lam": 4, "mu": 6})"},
        // One of each kind to one of the other.
        {.question = "Three volunteers cover three shifts, one volunteer per shift and one shift per volunteer. The "
                     "costs are [[4, 7, 3], [6, 2, 5], [8, 6, 4]]. Find the cheapest plan.",
         .outcome = "SOLVED", .capability = "assignment_min_cost", .target = "min_cost",
         .inputs = R"({"C": [[4, 7, 3], [6, 2, 5], [8, 6, 4]]})", .value = 10},
        {.question = "Each technician gets exactly one job and the hours are [[9, 4, 7], [3, 8, 6], [5, 6, 2]]. "
                     "Minimise the total hours.",
         .capability = "assignment_min_cost", .inputs = R"({"C": [[9, 4, 7], [3, 8, 6], [5, 6, 2]]})"},
        {.question = "Each nurse is given exactly one ward; the allowed pairs are N1-W1, N1-W2, N2-W1, N3-W3. How many "
                     "nurses can be placed?",
         .outcome = "SOLVED", .capability = "bipartite_matching", .target = "max_matching", .value = 3},
        {.question = "Students and projects are paired one-to-one; the allowed pairs are S1-P1, S1-P2, S2-P2, S3-P1, "
                     "S3-P3. How many students can get a project?",
         .outcome = "SOLVED", .capability = "bipartite_matching", .target = "max_matching", .value = 3},
        // An order for the least average wait or completion.
        {.question = "Five jobs take 4, 9, 2, 6 and 3 hours on one machine. In what order should they be done so that "
                     "the jobs wait as little as possible on average?",
         .capability = "spt_mean_flow_time", .target = "sequence", .inputs = R"({"p": [4, 9, 2, 6, 3]})"},
        {.question = "Jobs of 12, 3, 7 and 5 minutes share one machine. In what sequence should they run so that on "
                     "average they finish as early as possible?",
         .outcome = "SOLVED", .capability = "spt_mean_flow_time", .target = "sequence",
         .inputs = R"({"p": [12, 3, 7, 5]})", .value_of = "mean_flow_time", .value = 13.25},
    });
}

// Siblings told apart by what they assume: how often an item may be
// taken, what a sequence of jobs optimises, how many variables a function
// has, a constraint written as an equation, and a table of payoffs over
// states of nature (which no capability reads). Words that leave the
// assumption open put both siblings on one card.
TEST(AskModelWords, TellSiblingsApart) {
    check_table({
        // "due times" are no processing times: the list is not this
        // capability's.
        {.question = "Jobs need [4, 1, 3] hours with due times [5, 2, 6]. Sequence them for the smallest mean flow time.",
         .outcome = "NEEDS_INPUT", .capability = "spt_mean_flow_time", .inputs = R"({"p": [4, 1, 3]})",
         .notes = {"the list after 'due times' is not one this capability takes"}},
        // A waiting room said to be limited is no infinite queue, whatever
        // the notation; a result asked in another unit of time is held.
        {.question = "M/M/2 w/ limited waiting room: λ = 10/h, μ = 6/h per server. P(blocked)? L?",
         .outcome = "NEEDS_INPUT", .capability = "mmck_finite_queue"},
        {.question = "M/M/1 λ=12/h μ=15/h Wq in min?", .outcome = "NEEDS_INPUT", .capability = "mm1_queue",
         .notes = {"the question asks for the result in min and states its values per hour"}},
        // Demand with every value as likely as any other is uniform; a queue
        // that holds at most so many loses the rest.
        {.question = "Punnets cost \u00a31.40 and sell at \u00a34; a jam maker takes leftovers at \u00a30.50 each. Daily "
                     "demand is anywhere between 1,000 and 3,000, every figure as likely as any other. What daily "
                     "order is best?",
         .outcome = "SOLVED", .capability = "newsvendor_uniform"},
        {.question = "A single-server queue holds at most 5 customers in total; arrivals are 3 an hour and the server "
                     "works at 4 an hour. What fraction of arrivals find it full?",
         .outcome = "NEEDS_INPUT", .capability = "mmck_finite_queue", .inputs = R"({"lam": 3, "mu": 4, "c": 1})"},
        // A backorder model is not read where the question says nothing of
        // shortages: a unit's price is no backorder cost, and the plain
        // model's page shows it unplaced.
        {.question = "Demand is 5,000 units a year, ordering costs $40 per order, holding costs $1 per unit per year, "
                     "and a unit costs $2. Find the EOQ.",
         .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = R"({"D": 5000, "S": 40, "H": 1})"},
        {.question = "We sell 8,000 bags a year. An order costs $60 and a bag costs $2 a year to keep. When we run out, "
                     "customers wait for the next lorry, and that costs us $6 per bag short per year. How many bags per "
                     "order?",
         .outcome = "SOLVED", .capability = "eoq_planned_shortages",
         .inputs = R"({"D": 8000, "S": 60, "H": 2, "B": 6})"},
        // A job that must be finished before another fixes part of the
        // order, which no sequencing rule takes.
        {.question = "Four jobs take 3, 7, 2 and 5 hours. Job 1 must be completed before job 3 starts. Find the "
                     "sequence with the least mean flow time.",
         .outcome = "OUT_OF_SCOPE"},
        {.question = "Four jobs take 3, 7, 2 and 5 hours. Job 2 precedes job 4. Find the sequence that minimises mean "
                     "flow time.",
         .outcome = "OUT_OF_SCOPE"},
        // A negation of queueing says arrivals do not wait ("not queued").
        {.question = "Our timetable enquiry service has 5 lines and is offered 3.2 erlangs of traffic. Callers who find "
                     "every line busy aren't queued; they hear the engaged tone and give up. What fraction of calls is "
                     "lost?",
         .outcome = "SOLVED", .capability = "erlang_b", .inputs = R"({"A": 3.2, "c": 5})"},
        // A negation negates the phrase right after it, not one further on
        // in its sentence.
        {.question = "We use 2400 padded mailing bags a year and each order costs 50 to place. Customers don't mind "
                     "waiting when we're out, which we cost at 4 per bag per year on backorder; holding a bag costs 1 "
                     "per year. How many should we order each time?",
         .outcome = "SOLVED", .capability = "eoq_planned_shortages",
         .inputs = R"({"D": 2400, "S": 50, "H": 1, "B": 4})"},
        {.question = "Demand is 2,400 units a year, each order costs $50 and holding costs $4 per unit per year. We do "
                     "not, in any season, allow backorders. What is the optimal order quantity?",
         .outcome = "SOLVED", .capability = "eoq", .inputs = R"({"D": 2400, "S": 50, "H": 4})"},
        // An arrow between two nodes that no value follows runs from one to
        // the other.
        {.question = "Fastest way Depot \u2192 Site? Roads run both ways, minutes:\nDepot\u2013Mill 6\nDepot\u2013Ford 9\n"
                     "Mill\u2013Ford 2\nMill\u2013Bridge 7\nFord\u2013Bridge 3\nFord\u2013Site 11\nBridge\u2013Site 4",
         .outcome = "SOLVED", .capability = "shortest_path", .value_of = "distance", .value = 15},
        // Demand of a law no capability takes; Poisson arrivals at a queue
        // are no such demand.
        {.question = "A newsagent buys a paper for $0.30 and sells it for $1.00; unsold papers are worthless. Daily "
                     "demand follows a Poisson distribution with mean 40. How many papers should be stocked?",
         .outcome = "OUT_OF_SCOPE"},
        {.question = "Demand for service arrives as a Poisson stream at 4 per hour; one clerk serves 6 per hour. Find "
                     "Lq.",
         .outcome = "SOLVED", .capability = "mm1_queue", .value_of = "Lq", .value = 4.0 / 3.0},
        // Assumptions no capability has, said in everyday words: callers who
        // give up, arrivals who turn away from a long line, some served first,
        // a total lateness minimised.
        {.question = "Callers who wait too long hang up. Calls come in at 10 per hour, and 3 agents each handle 4 per "
                     "hour. What is the average wait?",
         .outcome = "OUT_OF_SCOPE", .offered = {{"mmc_queue", "mmc_staffing"}}, .offered_more = true},
        {.question = "Impatient customers leave the line before being served. Customers arrive at 20 per hour; 2 "
                     "clerks each serve 12 per hour. How long is the average wait?",
         .outcome = "OUT_OF_SCOPE"},
        {.question = "Some shoppers take one look at the line and walk away. Shoppers arrive at 12 per hour and the "
                     "single cashier serves 15 per hour. What is the mean queue length?",
         .outcome = "OUT_OF_SCOPE"},
        {.question = "Drivers who see more than five cars queued at the car wash keep going. Cars come at 10 an hour and "
                     "the wash takes 12 an hour. Mean queue length?",
         .outcome = "OUT_OF_SCOPE"},
        {.question = "Four print jobs need 3, 5, 2 and 4 hours on the one printer, but job 3 can't start until its paper "
                     "arrives at hour 6. Which order keeps the mean completion time lowest?",
         .outcome = "OUT_OF_SCOPE"},
        {.question = "One doctor sees 10 patients an hour; patients arrive at 6 an hour, and an emergency interrupts "
                     "whatever consultation is going on. What is the average wait?",
         .outcome = "OUT_OF_SCOPE"},
        {.question = "VIP guests are always checked in before anyone else. Guests arrive at 20 an hour and 3 clerks each "
                     "check in 8 an hour. Average wait for a regular guest?",
         .outcome = "OUT_OF_SCOPE"},
        {.question = "One pilot boat serves ships arriving at 1.5 an hour and can board 2 an hour. Gas tankers always go "
                     "ahead of any other ship that is waiting. What is the average wait?",
         .outcome = "OUT_OF_SCOPE"},
        {.question = "Patients with chest pain jump ahead of everyone else in the queue. Patients arrive at 6 per hour "
                     "and one doctor sees 8 per hour. What is the average wait?",
         .outcome = "OUT_OF_SCOPE"},
        {.question = "On one machine, jobs take 3, 5, 2 and 4 hours and are due at hours 4, 6, 5 and 9. I want the "
                     "hours late summed over all jobs to be as small as possible. What order should I use?",
         .outcome = "OUT_OF_SCOPE"},
        // Callers lost when every line is busy are no callers who give up.
        {.question = "A call centre line has 3 agents and no hold queue: callers who find all agents busy hang up. "
                     "Traffic offered is 2 erlangs. What fraction of calls is lost?",
         .outcome = "SOLVED", .capability = "erlang_b"},
        // Shortages allowed in everyday words, and mixed play asked of a
        // game whose payoffs do not cancel.
        {.question = "Yearly demand is 5000, each order costs 80 and holding a unit for a year costs 4. Running out for "
                     "a while is fine, since our customers will wait for their orders. What order size should we use?",
         .outcome = "NEEDS_INPUT", .capability = "eoq_planned_shortages"},
        // A matrix of the shape of a payoff matrix right before it, in its
        // sentence, is one more: no constraint matrix of a linear program.
        {.question = "Two firms each pick one of three prices; firm one's payoffs are [[3, 0, 2], [1, 2, 0], [0, 1, 3]] "
                     "and firm two's are [[1, 2, 0], [0, 1, 3], [3, 0, 1]]. How often should each firm play each price "
                     "in equilibrium?",
         .outcome = "OUT_OF_SCOPE"},
        // Jobs that go on only after one operation is done pass two machines
        // in turn; a sum of finishing times times weights is the weighted
        // completion time; a second payoff matrix said in its own clause is
        // the column player's.
        {.question = "Five oak tables are sanded and then varnished. Sanding takes 5, 2, 6, 7 and 3 hours and varnishing "
                     "4, 6, 3, 2 and 5 hours. There is one sander and one varnish booth, and a table can only go into "
                     "the booth after its sanding is done. What is the earliest everything can be finished?",
         .outcome = "NEEDS_INPUT", .capability = "johnson_two_machine"},
        {.question = "Four samples take 3, 5, 2 and 4 hours on our single analyser, with importance weights of 2, 1, 3 "
                     "and 2. Which order makes the sum of each sample's finishing time times its weight as small as "
                     "possible?",
         .outcome = "NEEDS_INPUT", .capability = "wspt_weighted_completion"},
        {.question = "Payoffs to North (rows are North's choices): [[3, 1], [0, 2]]; payoffs to South in the same "
                     "layout: [[1, 3], [2, 0]]. What is the value of the zero-sum game to North?",
         .capability = "pure_nash_equilibria", .inputs = "{}"},
        // Jobs that may start only from a given time; a round trip said as
        // starting and ending at one place.
        {.question = "Three call-outs tomorrow, and they don't all open at once: job 1 can start at 8, job 2 not before "
                     "10, job 3 from 9. They take 2, 1 and 3 hours and are due by 11, 12 and 13. What order keeps the "
                     "worst lateness down?",
         .outcome = "OUT_OF_SCOPE"},
        {.question = "Starting and ending at the depot, a van visits three shops. Distances: depot-A 5, depot-B 9, "
                     "depot-C 7, A-B 4, A-C 8, B-C 3. What is the shortest loop?",
         .capability = "traveling_salesman"},
        {.question = "Row's payoffs are [[2, 0, 1], [0, 1, 2], [1, 2, 0]] and column's payoffs are [[1, 2, 0], [2, 0, "
                     "1], [0, 1, 2]]. With what probabilities should each player mix its moves?",
         .outcome = "OUT_OF_SCOPE", .notes = {"the question asks for mixed strategies"}},
        {.question = "One machine must process four jobs taking 5, 1, 4 and 2 hours; job 3 cannot begin until job 1 "
                     "is done. Which sequence minimises the mean flow time?",
         .outcome = "OUT_OF_SCOPE"},
        // Arrivals that give up waiting, priority said as who is seen
        // first, and a discount on the units past a break alone: no
        // capability assumes them.
        {.question = "A call centre has 4 agents and gets 30 calls an hour at random; each agent handles 8 calls an "
                     "hour. Callers who have been on hold for two minutes give up. How long is the average wait?",
         .outcome = "OUT_OF_SCOPE"},
        {.question = "Calls arrive at 30 per hour; each of the 4 agents handles 10 per hour. Callers hang up after 2 "
                     "minutes of waiting. What is the average wait?",
         .outcome = "OUT_OF_SCOPE"},
        {.question = "An emergency room has 2 doctors, patients arrive at 8 an hour and each doctor treats 5 an hour; "
                     "critical patients are always seen before any routine one. How long does a routine patient "
                     "wait?",
         .outcome = "OUT_OF_SCOPE"},
        {.question = "We buy 4000 valves a year at $49 an order, holding 25% of the price a year. Valves cost $20 each "
                     "up to 300 in an order and $18 beyond, the lower price applying only to the extra ones. What "
                     "order size is cheapest?",
         .outcome = "OUT_OF_SCOPE"},
        // An item that goes whole or not at all is taken once; values in
        // money are item values.
        {.question = "The van can carry 1,000 kg. Five pallets weigh 350, 420, 280, 510 and 190 kg and are worth "
                     "$4,200, $5,100, $3,300, $6,000 and $2,000. A pallet goes whole or not at all. What is the "
                     "greatest total value the van can take?",
         .outcome = "SOLVED", .capability = "knapsack_01", .target = "max_value", .value = 11300},
        // One item of each kind is taken once; "kind" labels no list.
        {.question = "A lorry can carry 20 tonnes. There is one crate of each kind: 8, 6, 5 and 4 tonnes, worth 40, 28, "
                     "24 and 18. What is the most valuable load?",
         .outcome = "SOLVED", .capability = "knapsack_01",
         .inputs = R"({"capacity": 20, "weights": [8, 6, 5, 4], "values": [40, 28, 24, 18]})"},
        // A given number of copies of each item is neither once nor without
        // limit; a turn word in another form still turns the meaning.
        {.question = "A knapsack can hold 15 kg. Items weigh 4, 6 and 9 kg with values 10, 14 and 20. There are three "
                     "copies of each item. What is the maximum value?",
         .outcome = "OUT_OF_SCOPE",
         .notes = {"the question gives how many copies of each item there are, and 0/1 knapsack problem"}},
        {.question = "Edges: A-B 4, B-C 3, A-C 6, C-D 2, B-D 7. What is the total weight of the minimum spanning tree "
                     "if edge C-D must be excluded?",
         .outcome = "NEEDS_INPUT", .capability = "minimum_spanning_tree",
         .notes = {"the word 'excluded' changes the meaning"}},
        // A job's place fixed by the question is no order a rule chooses; a
        // project's tasks said to follow others are its network.
        {.question = "Jobs take 4, 2, 6 and 3 hours and are due at 5, 3, 12 and 7. Job 3 must go first. Which order "
                     "minimises the maximum lateness?",
         .outcome = "OUT_OF_SCOPE", .notes = {"the question fixes where a job goes in the order"}},
        {.question = "Jobs take 4, 2, 6 and 3 hours and are due at 5, 3, 12 and 7. Job 2 has to be done before job 1. "
                     "Which order minimises the maximum lateness?",
         .outcome = "OUT_OF_SCOPE"},
        {.question = "A project has four tasks: A takes 3 days, B takes 5 days, C takes 2 days and D takes 4 days. Task "
                     "B must start after task A, task C must start after task A, and task D must start after tasks B "
                     "and C. How long does the project take?",
         .outcome = "NEEDS_INPUT", .capability = "critical_path_method"},
        // Arrivals that drive off when there is no space are lost; a lane
        // after a length ("a 3 km lane") counts no servers.
        {.question = "A car wash has one bay and space for 3 cars; cars that find no space drive off. Cars arrive at 6 "
                     "per hour and the bay washes 8 cars per hour. What fraction of cars drive off?",
         .outcome = "NEEDS_INPUT", .capability = "mmck_finite_queue", .inputs = R"({"lam": 6, "mu": 8, "c": 1})"},
        {.question = "Cars arrive at 10 an hour along a 3 km lane; the attendant serves 12 an hour. Mean queue?",
         .outcome = "NEEDS_INPUT", .capability = "mmc_queue", .inputs = R"({"lam": 10, "mu": 12})", .unfilled = {"c"}},
        {.question = "Customers arrive at 12 per hour and one clerk serves 15 per hour. What is Wq in hours?",
         .outcome = "SOLVED", .capability = "mm1_queue", .value_of = "Wq", .value = 0.26666666666666666},
        // The model phrase's own words ("many times") are no quantity asked.
        {.question = "Find the best value for a knapsack capacity 14 with weights [4, 5, 7] and values [6, 8, 13], "
                     "where an item may be packed many times.",
         .outcome = "SOLVED", .capability = "knapsack_unbounded", .value_of = "max_value", .value = 26},
        {.question = "Knapsack capacity 13; weights [4, 6, 9]; values [5, 8, 12]; any item may be packed several times. "
                     "Highest value?",
         .outcome = "SOLVED", .capability = "knapsack_unbounded", .inputs = R"({"values": [5, 8, 12], "weights": [4, 6, 9], "capacity": 13})",
         .value_of = "max_value", .value = 17},
        {.question = "Knapsack capacity 13; weights [4, 6, 9]; values [5, 8, 12]; only one of each item. Highest value?",
         .outcome = "SOLVED", .capability = "knapsack_01", .value_of = "max_value", .value = 17},
        // Words the search does not know ("rucksack", "tins") still read the
        // model the phrase names, where no reading the search made places a
        // value; words of the model's kind stay out of a queue's reading.
        {.question = "A hiker's rucksack holds 12 kg. Tins weigh 3, 5 and 7 kg and are worth 4, 7 and 11 points. She "
                     "may pack as many tins of each sort as she likes. What is the most value she can carry?",
         .capability = "knapsack_unbounded", .inputs = R"({"values": [4, 7, 11], "weights": [3, 5, 7]})"},
        {.question = "A small car wash has 3 bays and a long lane where any number of cars can queue. Cars pull in at "
                     "10 an hour; a bay washes 4 cars an hour. Mean queue in the lane?",
         .outcome = "SOLVED", .capability = "mmc_queue", .inputs = R"({"lam": 10, "mu": 4, "c": 3})"},
        {.question = "Knapsack capacity 12; weights [4, 6, 9]; values [5, 8, 12]. Items may be reused, or perhaps each "
                     "is taken only once. Highest value?",
         .outcome = "AMBIGUOUS", .capability = "knapsack_01", .notes = {"knapsack_unbounded"}},
        {.question = "Jobs take [3, 4, 2, 5] hours and are due at [4, 6, 5, 13]. Keep the number of late jobs as low as "
                     "possible: how many are late?",
         .outcome = "SOLVED", .capability = "moore_hodgson_tardy_jobs", .target = "min_tardy_jobs", .value = 1},
        {.question = "Jobs take [3, 4, 2, 5] hours and are due at [4, 6, 5, 13]. What is the smallest maximum lateness?",
         .outcome = "SOLVED", .capability = "edd_max_lateness", .target = "max_lateness", .value = 3},
        // Everything done as early as possible is the makespan: no rule for
        // the mean completion time is read.
        {.question = "Three identical ovens are available. The seven baking times are 8, 7, 6, 5, 4, 3, 3 hours, and "
                     "each batch stays in one oven. Assign batches to ovens so that everything is done as early as "
                     "possible: what is the shortest possible finishing time of the last batch?",
         .outcome = "NEEDS_INPUT", .capability = "parallel_machine_makespan"},
        // The worst delay is the maximum lateness, whatever the search finds
        // first ("repair").
        {.question = "Four repair orders need [3, 1, 4, 2] hours and are promised for [4, 2, 9, 7] hours from now. How "
                     "small can we keep the worst delay on any one order?",
         .outcome = "NEEDS_INPUT", .capability = "edd_max_lateness"},
        // Rows of a matrix said one "then" another are no jobs passing two
        // machines in turn.
        {.question = "The quadratic term has matrix Q with rows (4, 0, 0), then (0, 2, 0), then (0, 0, 1); the linear "
                     "term c is (0, 0, 0). The constraint row A is (1, 1, 1) and b = (6). Find the minimiser of "
                     "\u00bd x\u1d40Qx + c\u1d40x and its Lagrange multiplier.",
         .outcome = "NEEDS_INPUT", .capability = "equality_constrained_qp"},
        // A function of one variable is never read by a capability of two.
        {.question = "A price curve is p(q) = aq^2 + bq + c with a = 3, b = -18 and c = 40. Find the stationary point.",
         .outcome = "SOLVED", .capability = "quadratic_optimum", .inputs = R"({"a": 3, "b": -18, "c": 40})",
         .value_of = "x_opt", .value = 3},
        // A term whose coefficient is written with a letter ("240 kx") is
        // not read: no coefficient is filled from the terms around it.
        {.question = "Profit is P(x) = -3x^2 + 240 kx - 1500 dollars. How many units maximise profit?",
         .outcome = "NEEDS_INPUT", .capability = "quadratic_optimum", .inputs = R"({"goal": "maximum"})"},
        // Nor is a last term whose magnitude is written on the variable
        // ("200 kp"), nor one whose sign went with its number ("200 –96p"):
        // the formula is no "-4p^2 + 200".
        {.question = "Revenue is R(p) = -4p^2 + 200 kp dollars at price p. What is the largest revenue possible?",
         .outcome = "NEEDS_INPUT", .capability = "quadratic_optimum", .inputs = R"({"goal": "maximum"})"},
        {.question = "Revenue is R(p) = -4p^2 + 200 –96p dollars at price p. What is the largest revenue possible?",
         .outcome = "NEEDS_INPUT", .capability = "quadratic_optimum", .inputs = R"({"goal": "maximum"})"},
        // An equation between the variables rules out the unconstrained
        // readings: the constrained program's page opens without them.
        {.question = "Split 12 units between two plants, x + y = 12, to minimise the cost 2x^2 + y^2.",
         .outcome = "NEEDS_INPUT", .capability = "equality_constrained_qp", .inputs = "{}"},
        {.question = "Minimax regret: payoffs [[9, 3], [5, 6]] with rows as decisions and columns as states of nature. "
                     "Which decision?",
         .outcome = "OUT_OF_SCOPE", .notes = {"decision table"}},
        // Shortages that wait for the next order are no plain EOQ, whatever
        // else the question reads; shortages said not to be allowed are.
        {.question = "Planned backorders: demand 3000/yr, order cost 60, holding 4/unit/yr, backorder cost = twice the "
                     "holding cost. Optimal Q?",
         .outcome = "NEEDS_INPUT", .capability = "eoq_planned_shortages", .unfilled = {"B"}},
        {.question = "Annual demand 2400 units, ordering cost 30 per order, holding cost 2 per unit per year, backlog "
                     "cost 6 per unit per year. Optimal order size?",
         .outcome = "SOLVED", .capability = "eoq_planned_shortages", .inputs = R"({"D": 2400, "S": 30, "H": 2, "B": 6})"},
        {.question = "Annual demand 2400 units, ordering cost 30 per order, holding cost 2 per unit per year. Backorders "
                     "are not allowed. Find the EOQ.",
         .capability = "eoq", .inputs = R"({"D": 2400, "S": 30, "H": 2})"},
        // Sales that cover the costs are a break-even; sites that cover
        // districts are not.
        {.question = "Tickets sell for $25 each. The venue costs $4,000 and each guest costs $9 in catering. How many "
                     "tickets must be sold to cover costs?",
         .capability = "break_even_point"},
        // The law of the demand tells the newsvendors apart.
        {.question = "A fishmonger buys salmon at $9/kg and sells it at $15/kg; what is not sold by Saturday goes for "
                     "$5/kg. Weekly demand is uniformly distributed between 100 and 200 kg. How much should she buy?",
         .capability = "newsvendor_uniform"},
        // Variables said to take whole values are an integer program's.
        {.question = "Maximise 3x + 2y subject to x + y <= 4 and x + 3y <= 6 with x, y >= 0; x and y must be whole "
                     "numbers.",
         .outcome = "NEEDS_INPUT", .capability = "integer_program"},
        {.question = "Decide by the Hurwicz criterion (optimism 0.4): A: 40, 10; B: 25, 20. Which option?",
         .outcome = "OUT_OF_SCOPE"},
    });
}

// Numbers with only spaces between them on a line, and runs of one length
// after labels such as "Car A:", are rows of a table: no input takes them.
// Lists after labels of words are lists.
TEST(AskTableRows, StayUnread) {
    check_table({
        {.question = "Demand:  40   0   75   30\nOrdering cost: 50\nHolding cost: 2\nFind the EOQ.",
         .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = R"({"S": 50, "H": 2})", .unfilled = {"D"},
         .notes = {"the rows of a table are not read"}},
        {.question = "Car A: 18, 24, 4; Car B: 15, 19, 5. Which car should we buy by TOPSIS?", .outcome = "NEEDS_INPUT",
         .capability = "topsis", .inputs = "{}", .notes = {"the rows of a table are not read"}},
        {.question = "Plant A: 123456789012, 5, 7; Plant B: 4, 5, 6. Rank the plants by TOPSIS.",
         .outcome = "NEEDS_INPUT", .capability = "topsis", .inputs = "{}",
         .notes = {"the rows of a table are not read"}},
        {.question = "Jobs have processing times 6 3 5 and due dates 8 5 9. Find the minimum maximum lateness.",
         .outcome = "NEEDS_INPUT", .capability = "edd_max_lateness", .inputs = "{}",
         .notes = {"the rows of a table are not read"}},
        {.question = "Find the EOQ.\nDemand:  1e300   2e300   3e300\nOrdering cost: 50\nHolding cost: 2",
         .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = R"({"S": 50, "H": 2})",
         .notes = {"the rows of a table are not read"}},
        // Lines of records under a header of names joined by ',': one line
        // is one job's or activity's record, no list.
        {.question = "job, time, due\n1, 4, 6\n2, 2, 5\n3, 6, 15\n4, 3, 9\nMinimise the maximum lateness on one "
                     "machine.",
         .outcome = "NEEDS_INPUT", .capability = "edd_max_lateness", .inputs = "{}",
         .notes = {"the rows of a table are not read"}},
        {.question = "activity, duration (days), predecessors\n1, 4, -\n2, 6, -\n3, 3, 1\n4, 5, 1\n5, 2, 2 and 3\n"
                     "6, 7, 4\n7, 3, 5 and 6\nlength of the critical path?",
         .outcome = "NEEDS_INPUT", .capability = "critical_path_method", .inputs = "{}"},
        // A number not read whole in a row is one of its cells.
        {.question = "Find the EOQ.\nDemand:  1200   99999999999999999   900\nOrdering cost: 50\nHolding cost: 2",
         .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = R"({"S": 50, "H": 2})", .unfilled = {"D"},
         .notes = {"the rows of a table are not read"}},
        {.question = "Find the EOQ.\nDemand:  1200   2k   900\nOrdering cost: 50\nHolding cost: 2",
         .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = R"({"S": 50, "H": 2})", .unfilled = {"D"}},
        // Lists after labels of words.
        {.question = "Three jobs go first on machine A and then on machine B. Times on machine A: 5, 2, 7; times on "
                     "machine B: 3, 6, 4. Find the minimum makespan.",
         .outcome = "SOLVED", .capability = "johnson_two_machine", .inputs = R"({"a": [5, 2, 7], "b": [3, 6, 4]})",
         .value_of = "makespan", .value = 17},
        // The operations in turn name the lists whatever their endings
        // ("cut ... then welded", "Cutting times", "welding times").
        {.question = "Each job is cut and then welded. Cutting times: 4, 7, 3, 6 hours; welding times: 5, 2, 8, 4 "
                     "hours. Find the minimum makespan.",
         .capability = "johnson_two_machine", .inputs = R"({"a": [4, 7, 3, 6], "b": [5, 2, 8, 4]})"},
        // An article after "then" and a unit in brackets after a list's name
        // ("a grinder", "Grinder times (hours):") name no operation.
        {.question = "Four parts go through a lathe and then a grinder. Lathe times (hours): 3, 6, 2, 5. Grinder times "
                     "(hours): 4, 1, 6, 3. In what order should the parts run?",
         .outcome = "SOLVED", .capability = "johnson_two_machine", .inputs = R"({"a": [3, 6, 2, 5], "b": [4, 1, 6, 3]})"},
        {.question = "Processing times: 6, 3, 5. Due dates: 8, 5, 9. Find the minimum maximum lateness.",
         .outcome = "SOLVED", .capability = "edd_max_lateness", .target = "max_lateness",
         .inputs = R"({"p": [6, 3, 5], "d": [8, 5, 9]})", .absent = {"table"}, .value = 5},
        {.question = "Processing times: 6e-300, 3e-300, 5e-300. Due dates: 8e-300, 5e-300, 9e-300. Find the minimum "
                     "maximum lateness.",
         .outcome = "SOLVED", .capability = "edd_max_lateness", .target = "max_lateness",
         .inputs = R"({"p": [6e-300, 3e-300, 5e-300], "d": [8e-300, 5e-300, 9e-300]})", .value = 5e-300},
        {.question = "Processing times: 1e300, 3e300, 2e300. Due dates: 1e300, 5e300, 9e300. Find the minimum maximum "
                     "lateness.",
         .outcome = "SOLVED", .capability = "edd_max_lateness", .target = "max_lateness", .value = 0},
        {.question = "Processing times: 6, 100000000000000001, 5. Due dates: 8, 5, 9. Find the minimum maximum "
                     "lateness.",
         .outcome = "NEEDS_INPUT", .capability = "edd_max_lateness", .inputs = R"({"d": [8, 5, 9]})",
         .notes = {"the number '100000000000000001' has more digits"}},
    });
}

// A range or a choice of values ("3 or 4", "3-4", "between 95% and 97%",
// "$20 to $30") fills no input of one value.
// A reading that places one number and no others of several is a guess:
// its page shows the input empty.
TEST(AskGuesses, OneNumberAmongManyUnplacedStaysEmpty) {
    check_table({
        {.question = "Packing the van for the Saturday market on 15 Church Street. The van carries 500 kg. Crates: honey "
                     "120 kg worth $340, cheese 200 kg worth $520, apples 150 kg worth $260, bread 90 kg worth $210. "
                     "Each crate goes whole or stays behind. Which crates give the most value?",
         .outcome = "NEEDS_INPUT", .inputs = "{}"},
        {.question = "Brightwater's helpline takes 96 calls an hour (Poisson); an agent clears 14 calls hourly. "
                     "Management insists that at most 25% of callers queue at all. Minimum agents needed? The "
                     "building has 40 desks, if that matters.",
         .outcome = "NEEDS_INPUT", .unfilled = {"c"}},
    });
}

TEST(AskRanges, FillNoSingleValue) {
    check_table({
        // A bound on a sum is a written constraint's right side, no limit.
        {.question = "Mixer capacity: x1 + x2 + x3 ≤ 90. Customers arrive at 4 per hour and are served at 5 per "
                     "hour. Mean queue length?",
         .unfilled = {"K"}, .notes = {"'x1 + x2 + x3 <= 90' is a bound, not one value"}},
        {.question = "Jobs take 7, 5, 4, 3, 3 and 2 hours on 3 or 4 identical machines. Find the minimum makespan.",
         .outcome = "NEEDS_INPUT", .capability = "parallel_machine_makespan", .inputs = R"({"p": [7, 5, 4, 3, 3, 2]})",
         .notes = {"'3 or 4' is a range, not one value"}},
        {.question = "Jobs take 7, 5, 4, 3, 3 and 2 hours on 3-4 identical machines. Find the minimum makespan.",
         .outcome = "NEEDS_INPUT", .capability = "parallel_machine_makespan", .inputs = R"({"p": [7, 5, 4, 3, 3, 2]})",
         .notes = {"'3-4' is a range, not one value"}},
        {.question = "Jobs take 7, 5, 4, 3, 3 and 2 hours on 123456789012 or 123456789013 identical machines. Find the "
                     "minimum makespan.",
         .outcome = "NEEDS_INPUT", .capability = "parallel_machine_makespan", .inputs = R"({"p": [7, 5, 4, 3, 3, 2]})",
         .notes = {"'123456789012 or 123456789013' is a range"}},
        // A choice whose other end is not read whole leaves this end no
        // value either.
        {.question = "Jobs take 7, 5, 4, 3, 3 and 2 hours on 3 or 4k identical machines. Find the minimum makespan.",
         .outcome = "NEEDS_INPUT", .capability = "parallel_machine_makespan", .inputs = R"({"p": [7, 5, 4, 3, 3, 2]})",
         .unfilled = {"m"}, .notes = {"'3 or 4k' is a range, not one value"}},
        {.question = "Jobs take 7, 5, 4, 3, 3 and 2 hours on 100000000000000000 or 100000000000000001 identical "
                     "machines. Find the minimum makespan.",
         .outcome = "NEEDS_INPUT", .capability = "parallel_machine_makespan", .inputs = R"({"p": [7, 5, 4, 3, 3, 2]})",
         .unfilled = {"m"}},
        {.question = "Jobs take 7, 5, 4, 3, 3 and 2 hours on 3 identical machines. Find the minimum makespan.",
         .outcome = "SOLVED", .capability = "parallel_machine_makespan",
         .inputs = R"({"p": [7, 5, 4, 3, 3, 2], "m": 3})",
         .value_of = "makespan", .value = 9},
        {.question = "Daily demand averages 60 units with a standard deviation of 12 units, the lead time is 5 days "
                     "and the service level is between 95% and 97%. Find the reorder point.",
         .outcome = "NEEDS_INPUT", .capability = "reorder_point", .inputs = R"({"d": 60, "L": 5, "sigma": 12})",
         .notes = {"'between 95% and 97%' is a range, not one value"}},
        {.question = "A product sells for $20 to $30 per unit, the variable cost is $12 per unit and fixed costs are "
                     "$4,000. Find the break-even quantity.",
         .outcome = "NEEDS_INPUT", .capability = "break_even_point", .inputs = R"({"F_": 4000, "v": 12})",
         .notes = {"'$20 to $30' is a range, not one value"}},
        {.question = "A product sells for between $20 and $30 per unit, the variable cost is $12 per unit and fixed "
                     "costs are $4,000. Find the break-even quantity.",
         .outcome = "NEEDS_INPUT", .capability = "break_even_point", .inputs = R"({"F_": 4000, "v": 12})",
         .notes = {"'between $20 and $30' is a range, not one value"}},
    });
}

// Values given to the symbols of a quadratic form, with a constraint that is
// an equation, open the equality-constrained quadratic program.
TEST(AskLabelledSymbols, OpenTheEqualityConstrainedQp) {
    check_table({
        {.question = "Minimize (1/2) x^T Q x + c^T x where Q = [[4, 1], [1, 2]], c = [1, -1] subject to x1 + x2 = 1.",
         .capability = "equality_constrained_qp", .inputs = R"({"Q": [[4, 1], [1, 2]], "c": [1, -1]})"},
        {.question = "Minimize (1/2) x^T Q x + c^T x where Q = [[2, 0], [0, 2]], c = [-2, -4]\nsubject to\nx1 + x2 = 1",
         .capability = "equality_constrained_qp", .inputs = R"({"Q": [[2, 0], [0, 2]], "c": [-2, -4]})"},
        {.question = "Q = [[2, 0], [0, 2]], c = [0, 0], A = [[1, 1]], b = [2]. Minimise.",
         .capability = "equality_constrained_qp",
         .inputs = R"({"Q": [[2, 0], [0, 2]], "c": [0, 0], "A": [[1, 1]], "b": [2]})"},
        {.question = "Minimize (1/2) x^T Q x + c^T x where Q = [[1e300, 0], [0, 1e300]], c = [123456789012, -1] "
                     "subject to x1 + x2 = 1.",
         .capability = "equality_constrained_qp",
         .inputs = R"({"Q": [[1e300, 0], [0, 1e300]], "c": [123456789012, -1]})"},
    });
}

// Outside the model, the capabilities that the model's words name, and
// those that take the data written (an edge list), are offered first; a
// question that says nothing of the model is offered nothing.
TEST(AskOffers, ModelWordsAndDataLead) {
    check_table({
        {.question = "What is the meaning of life?", .outcome = "OUT_OF_SCOPE", .offered = {{}}},
        {.question = "The volunteers want one volunteer per shift and one shift per volunteer.",
         .outcome = "OUT_OF_SCOPE",
         .offered = {{"assignment_max_profit", "assignment_min_cost", "bipartite_matching", "max_weight_matching"}},
         .offered_more = true},
        {.question = "A courier comes back to the depot every evening. How should the van be painted?",
         .outcome = "OUT_OF_SCOPE", .offered = {{"traveling_salesman"}}, .offered_more = true},
        {.question = "Work out the simple interest on the loans A-B 3 h, B-C 20 min.", .outcome = "OUT_OF_SCOPE",
         .offered = {{"bellman_ford_shortest_path", "graph_coloring", "minimum_vertex_cover", "shortest_path"}},
         .offered_more = true},
        // A reading that leaves values unread is offered beside the one that
        // reads them all, whose page is shown.
        {.question = "Crew scheduling: tasks T1–T5 need 4, 2, 9, 3, 5 days; priority weights 2, 1, 6, 3, 1 "
                     "respectively. Which sequencing makes the weight-times-finish-day sum smallest?",
         .outcome = "AMBIGUOUS", .capability = "wspt_weighted_completion",
         .inputs = R"({"p": [4, 2, 9, 3, 5], "w": [2, 1, 6, 3, 1]})"},
    });
}

// Words that name a result: the time a customer waits (Wq) or the number
// waiting (Lq), chi of G, the cheapest cost from one node to another over
// edges called leg costs.
TEST(AskResultWords, NameTheirResult) {
    check_table({
        // A reason or an opinion is no result: the page shows no values.
        {.question = "Why does the best order size come out as a square root? We use 2400 filters a year, an order "
                     "costs $75 and holding one costs $4 a year.",
         .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = "{}",
         .notes = {"the question does not name a result this capability gives"}},
        {.question = "People reach the permit desk at 6 an hour and the clerk serves 10 an hour. In your opinion, is it "
                     "worth it to hire a second clerk?",
         .outcome = "NEEDS_INPUT", .inputs = "{}"},
        {.question = "Customers arrive at a single counter at 5 per hour and are served at 6 per hour. What is the "
                     "mean time a customer waits?",
         .outcome = "SOLVED", .capability = "mm1_queue", .target = "Wq", .inputs = R"({"lam": 5, "mu": 6})",
         .value = 5.0 / 6},
        {.question = "Customers arrive at a single counter at 5 per hour and are served at 6 per hour. How long does a "
                     "customer wait in the queue on average?",
         .outcome = "SOLVED", .capability = "mm1_queue", .target = "Wq", .value = 5.0 / 6},
        // "What ... does the best order give?": a question's verb after its
        // auxiliary is no order.
        {.question = "A kiosk sells a magazine for $15 a copy; each copy costs it $6 and unsold copies are taken back "
                     "for $3. Demand is uniformly distributed between 100 and 300 copies. What expected profit does "
                     "the best order quantity give?",
         .outcome = "SOLVED", .capability = "newsvendor_uniform", .target = "expected_profit", .value = 1575},
        // A statistic with no word of what it gathers names no result, nor
        // does it with a word that names none ("the average stay").
        {.question = "Patients arrive at 12 an hour and each of 3 nurses sees 5 an hour. What is the mean?",
         .outcome = "NEEDS_INPUT", .capability = "mmc_queue", .inputs = R"({"lam": 12, "mu": 5, "c": 3})",
         .notes = {"the question does not name a result this capability gives"}},
        {.question = "Customers arrive at 9 an hour and each of 2 tellers serves 6 an hour. What is the average stay?",
         .outcome = "NEEDS_INPUT", .capability = "mmc_queue"},
        // A count of those that serve is no count of what they serve.
        {.question = "Customers arrive at 4 an hour and one clerk serves 6 an hour. How many clerks are needed?",
         .outcome = "NEEDS_INPUT", .capability = "mm1_queue",
         .notes = {"the question does not name a result this capability gives"}},
        // So does a head that says nothing of what it is.
        {.question = "Annual demand is 5000 units, ordering cost 40 per order, holding 4 per unit per year. What's the "
                     "number?",
         .outcome = "NEEDS_INPUT", .capability = "eoq",
         .notes = {"the question does not name a result this capability gives"}},
        {.question = "An M/M/1 queue has arrival rate 3 per hour and service rate 5 per hour. What is the figure?",
         .outcome = "NEEDS_INPUT", .capability = "mm1_queue"},
        {.question = "Annual demand is 5000 units, ordering cost 40 per order, holding 4 per unit per year. What is "
                     "the number of orders?",
         .outcome = "SOLVED", .capability = "eoq", .target = "orders_per_period", .value = 15.811388300841896},
        // "Buffer stock" is the safety stock, "the earliest time by which
        // every job can be finished" the makespan.
        {.question = "A shop sells 50 units a day on average with a standard deviation of 10 units a day; replenishment "
                     "takes 9 days and the target service level is 95%. What buffer stock is needed?",
         .outcome = "SOLVED", .capability = "reorder_point", .target = "safety_stock", .value = 49.34560880854414},
        {.question = "Six jobs of 9, 7, 6, 5, 4 and 3 minutes go onto 3 identical machines. What's the earliest time by "
                     "which every job can be finished?",
         .outcome = "SOLVED", .capability = "parallel_machine_makespan", .target = "makespan", .value = 12},
        {.question = "Patients arrive at 12 an hour and one nurse sees 15 an hour. On average, how long does a patient "
                     "stand in line before being seen?",
         .outcome = "SOLVED", .capability = "mm1_queue", .target = "Wq", .value = 12.0 / 45},
        // A statistic the named capability's first result is not: no result.
        {.question = "Demand is 1,200 units a year, ordering costs $50 and holding costs $3 per unit per year. What is "
                     "the average inventory at the EOQ?",
         .outcome = "NEEDS_INPUT", .capability = "eoq",
         .notes = {"the question does not name a result this capability gives"}},
        // Naming the capability does not tell its mean result from its total
        // one, nor either from one job's.
        {.question = "Five jobs take 4, 2, 6, 3 and 5 hours. What is the completion time of job 3 under SPT?",
         .outcome = "NEEDS_INPUT", .capability = "spt_mean_flow_time"},
        {.question = "Five jobs take 4, 2, 6, 3 and 5 hours. What is the mean completion time under SPT?",
         .outcome = "SOLVED", .capability = "spt_mean_flow_time", .target = "mean_flow_time", .value = 10},
        // "Given: ... Find: ...": the colon after the verb opens what it asks.
        {.question = "Given: Poisson arrivals at 0.2 per minute; a single server; mean service time 4 minutes; "
                     "standard deviation of the service time 3 minutes. Find: the average wait in the queue.",
         .outcome = "SOLVED", .capability = "mg1_pollaczek_khinchine", .target = "Wq", .value = 12.5},
        {.question = "Customers arrive at a single counter at 5 per hour and are served at 6 per hour. What is the "
                     "mean number of customers waiting?",
         .outcome = "SOLVED", .capability = "mm1_queue", .target = "Lq", .value = 25.0 / 6},
        {.question = "Customers arrive at a single counter at 1e-300 per hour and are served at 2e-300 per hour. What "
                     "is the mean number of customers waiting?",
         .outcome = "SOLVED", .capability = "mm1_queue", .target = "Lq", .inputs = R"({"lam": 1e-300, "mu": 2e-300})",
         .value = 0.5},
        // A number of the story's own things asks as the model's words do.
        {.question = "Jobs come in at 3 per hour and the single crew finishes 4 per hour. What is the mean number of "
                     "jobs waiting?",
         .outcome = "SOLVED", .capability = "mm1_queue", .target = "Lq", .value = 2.25},
        // After "number of", the things counted tell no count apart: the
        // words after them do.
        {.question = "A plant runs 6 machines. Each running machine breaks down at a rate of 0.25 per day. Two "
                     "mechanics do the repairs, and each mechanic fixes 3 machines a day. What is the average number "
                     "of machines waiting for a mechanic?",
         .outcome = "SOLVED", .capability = "machine_repair_queue", .target = "Lq", .value = 0.013716517266756567},
        // Things the question says break down are its machines; "out of
        // action" and "out of service" say a state, no other quantity.
        {.question = "A weaving shed runs 5 looms. Each running loom breaks down at a rate of 0.1 per hour, and one "
                     "mechanic repairs them at 0.5 per hour. On average how many looms are out of action?",
         .outcome = "SOLVED", .capability = "machine_repair_queue", .target = "L",
         .inputs = R"({"N": 5, "lam": 0.1, "mu": 0.5, "c": 1})", .value = 1.4243391066545126},
        {.question = "A depot has 5 forklifts and one technician. Each forklift in use breaks down at a rate of 0.1 per "
                     "day, and the technician repairs them at 0.5 per day. Find the average number of forklifts out of "
                     "service.",
         .outcome = "SOLVED", .capability = "machine_repair_queue", .target = "L", .value = 1.4243391066545126},
        // How often a state holds is asked of the state.
        {.question = "Tickets arrive at 3 an hour and one engineer closes 4 an hour. How often is the engineer idle?",
         .outcome = "SOLVED", .capability = "mm1_queue", .target = "P0", .value = 0.25},
        {.question = "EOQ: annual demand 2,400 units, S = $50 per order, H = $6 per unit per year. How long is the "
                     "time between orders?",
         .outcome = "SOLVED", .capability = "eoq", .target = "cycle_time", .value = 1.0 / 12},
        // The critical fractile is the critical ratio; a headcount is a
        // number of servers.
        {.question = "Bouquets cost $7 each to put together and retail at $18. Any left over are sold at $2 apiece. "
                     "Demand is normal with a mean of 220 and a standard deviation of 35. Give the critical fractile.",
         .outcome = "SOLVED", .capability = "newsvendor_normal", .target = "critical_ratio", .value = 0.6875},
        {.question = "Our helpline gets 2.4 calls per minute; an adviser handles 0.5 calls per minute. What's the "
                     "smallest adviser headcount for which the average time a caller is kept on hold is at most 0.1 "
                     "minutes?",
         .outcome = "SOLVED", .capability = "mmc_staffing", .target = "servers", .value = 8},
        {.question = "Give \u03c7(G) for G with edges 1-2, 2-3, 3-4, 4-1, 1-3.", .outcome = "SOLVED",
         .capability = "graph_coloring", .target = "chromatic_number", .value = 3},
        {.question = "Leg costs: A-B 4, A-C 1, C-B 2, B-D 5, C-D 9, all two-way. What is the cheapest cost from A "
                     "to D?",
         .outcome = "SOLVED", .capability = "shortest_path", .target = "distance", .value = 8},
    });
}

// The clause, the unit, the symbol and the state the asked words give:
// a noun and an auxiliary after the asked noun open a clause of it; a unit
// of time asks for a time; a result's symbol written after its name is that
// result; waiting or being served is the whole system, being served alone
// no result of a queue; every server busy is an arrival waiting; not being
// served is going short; a peak is a maximum, stock on hand inventory; a
// count per hour is no mean number; which things are asked, not a value.
TEST(AskResultWords, ClauseUnitSymbolAndStateNameTheResult) {
    check_table({
        {.question = "Pipe capacities in litres a second: S-A 8, S-B 7, A-B 3, A-T 5, B-T 9, one-way. What is the "
                     "largest flow the pipes can carry from S to T?",
         .outcome = "SOLVED", .capability = "max_flow", .target = "max_flow", .value = 14},
        {.question = "A bakery orders flour: 2,400 bags a year, $50 per order placed, and holding a bag for a year "
                     "costs $6. Under the economic order quantity, what is the length of the order cycle in years?",
         .outcome = "SOLVED", .capability = "eoq", .target = "cycle_time", .value = 1.0 / 12},
        {.question = "Review period 4 weeks, lead time 1 week, weekly demand normal with mean 150 and standard "
                     "deviation 25, cycle service level 99%. Find the safety factor z.",
         .outcome = "SOLVED", .capability = "order_up_to_level", .target = "z", .value = 2.3263478740408408},
        {.question = "Patients arrive at a clinic at 10 an hour and each of 2 nurses treats 6 an hour, in one shared "
                     "queue. On average, how many patients are in the clinic, either waiting or being treated?",
         .outcome = "SOLVED", .capability = "mmc_queue", .target = "L", .value = 5.454545454545454},
        {.question = "Patients arrive at a clinic at 10 an hour and each of 2 nurses treats 6 an hour, in one shared "
                     "queue. On average, how many patients are being treated?",
         .outcome = "NEEDS_INPUT", .capability = "mmc_queue", .inputs = R"({"lam": 10, "mu": 6, "c": 2})",
         .notes = {"the question does not name a result this capability gives"}},
        {.question = "Patients arrive at a clinic at 10 an hour and each of 2 nurses treats 6 an hour, in one shared "
                     "queue. What is the probability that both nurses are busy?",
         .outcome = "SOLVED", .capability = "mmc_queue", .target = "P_wait", .value = 0.7575757575757575},
        {.question = "A stall buys scarves at $8 and sells them at $20; unsold scarves go for $3 after the fair. Demand "
                     "is normal with mean 240 and standard deviation 45. At the best order size, how many shoppers "
                     "will the stall be unable to serve, on average?",
         .outcome = "SOLVED", .capability = "newsvendor_normal", .target = "expected_shortage",
         .value = 8.339586666421825},
        {.question = "Filters sell 900 a year; each order costs $25; keeping a filter a year costs $3; a filter on "
                     "backorder costs $12 a year, and customers wait for the next delivery. What is the peak number "
                     "of filters we would ever hold on hand?",
         .outcome = "SOLVED", .capability = "eoq_planned_shortages", .target = "max_inventory",
         .value = 109.54451150103323},
        {.question = "Customers reach a single till at 12 an hour and the cashier serves 15 an hour. What share of "
                     "the time is the cashier working?",
         .outcome = "SOLVED", .capability = "mm1_queue", .target = "rho", .value = 0.8},
        // A count per unit of time is a rate, which no mean number answers.
        {.question = "Customers reach a single till at 12 an hour and the cashier serves 15 an hour. How many "
                     "customers does the cashier serve in an hour?",
         .outcome = "NEEDS_INPUT", .notes = {"the question does not name a result this capability gives"}},
        // A sum of the jobs' tardiness is not their largest; "until" ends
        // the asked phrase, so the jobs it counts name no result.
        {.question = "Jobs take 4, 2, 7 and 3 hours on one machine and are due at hours 5, 3, 16 and 9. What is the "
                     "total tardiness under EDD?",
         .outcome = "NEEDS_INPUT", .capability = "edd_max_lateness",
         .notes = {"the question does not name a result this capability gives"}},
        {.question = "Six jobs of 8, 7, 6, 5, 4 and 3 hours go to two identical machines. How long until all jobs are "
                     "done?",
         .outcome = "NEEDS_INPUT", .capability = "parallel_machine_makespan",
         .notes = {"the question does not name a result this capability gives"}},
        // A probability is no time; how often a state holds is its
        // probability, the subject as the story names it; a participle
        // after the asked noun opens a clause; the unit a count is for
        // names nothing counted; a choice asked before its objective is
        // the point at the optimum.
        {.question = "A post office has three clerks serving one line. Customers come in at 20 an hour and a clerk "
                     "serves 8 an hour on average. What is the typical wait before reaching a clerk?",
         .outcome = "SOLVED", .capability = "mmc_queue", .target = "Wq", .value = 0.175561797752809},
        {.question = "A post office has three clerks serving one line. Customers come in at 20 an hour and a clerk "
                     "serves 8 an hour on average. How often is the post office completely empty?",
         .outcome = "SOLVED", .capability = "mmc_queue", .target = "P0", .value = 0.04494382022471912},
        {.question = "A post office has three clerks serving one line. Customers come in at 20 an hour and a clerk "
                     "serves 8 an hour on average. How long does a customer spend in the post office, queueing and "
                     "being served?",
         .outcome = "SOLVED", .capability = "mmc_queue", .target = "W", .value = 0.300561797752809},
        {.question = "A post office has three clerks serving one line. Customers come in at 20 an hour and a clerk "
                     "serves 8 an hour on average. What is the mean time spent waiting?",
         .outcome = "SOLVED", .capability = "mmc_queue", .target = "Wq", .value = 0.175561797752809},
        {.question = "A garage uses 12,000 filters a year. Placing an order costs $90 and keeping a filter in stock for "
                     "a year costs $1.50. How many filters should each order be for?",
         .outcome = "SOLVED", .capability = "eoq", .target = "Q", .value = 1200},
        {.question = "A profit function is P(x) = -3x^2 + 48x - 100. What output level gives the most profit?",
         .outcome = "SOLVED", .capability = "quadratic_optimum", .target = "x_opt", .value = 8},
        // Where the things counted are goes on with the tail: in the
        // queue, on hold.
        {.question = "Calls reach a help desk at 45 an hour and each of 3 agents clears 20 calls an hour; callers hold "
                     "in one queue. What is the expected number of callers in the queue?",
         .outcome = "SOLVED", .capability = "mmc_queue", .target = "Lq", .value = 1.7032710280373833},
        {.question = "Calls reach a help desk at 45 an hour and each of 3 agents clears 20 calls an hour; callers hold "
                     "in one queue. What is the expected number of callers on hold?",
         .outcome = "SOLVED", .capability = "mmc_queue", .target = "Lq", .value = 1.7032710280373833},
        // How long a state lasts is a time asked of the state.
        {.question = "Calls reach a help desk at 45 an hour and each of 3 agents clears 20 calls an hour; callers hold "
                     "in one queue. How long is a caller on hold, on average?",
         .outcome = "SOLVED", .capability = "mmc_queue", .target = "Wq", .value = 0.03785046728971963},
        // One server of several idle is no empty system; the system empty
        // and one server's utilisation are.
        {.question = "Calls reach a help desk at 45 an hour and each of 3 agents clears 20 calls an hour; callers hold "
                     "in one queue. What is the probability that an agent is idle?",
         .outcome = "NEEDS_INPUT", .capability = "mmc_queue",
         .notes = {"the question does not name a result this capability gives"}},
        {.question = "Vans come in at 4 per hour and are unloaded at 6 per hour at a single dock. What is the "
                     "probability the dock is idle?",
         .outcome = "SOLVED", .capability = "mm1_queue", .target = "P0", .value = 1.0 / 3},
        {.question = "Calls reach a help desk at 45 an hour and each of 3 agents clears 20 calls an hour; callers hold "
                     "in one queue. What is the chance that all three agents are free?",
         .outcome = "SOLVED", .capability = "mmc_queue", .target = "P0", .value = 0.07476635514018694},
        {.question = "Calls reach a help desk at 45 an hour and each of 3 agents clears 20 calls an hour; callers hold "
                     "in one queue. What is the chance that all three agents are busy?",
         .outcome = "SOLVED", .capability = "mmc_queue", .target = "P_wait", .value = 0.5677570093457944},
        // A noun the question says breaks down is of the machines' class;
        // worth is a value.
        {.question = "A mill runs 4 looms. Each working loom breaks down 0.25 times a day on average, and one fitter "
                     "repairs 1 loom a day. How many looms are running on average?",
         .outcome = "SOLVED", .capability = "machine_repair_queue", .target = "working", .value = 2.7572815533980584},
        {.question = "A climber can carry 10 kg. Items weigh 3, 4, 5 and 6 kg and are worth 4, 5, 7 and 8 points; each "
                     "can be taken once. What is the highest total worth she can carry?",
         .outcome = "SOLVED", .capability = "knapsack_01", .target = "max_value", .value = 13},
        // A total is the total, not the mean, of the same times.
        {.question = "Five jobs wait for one machine, with processing times 7, 2, 5, 4 and 3 hours. What is the total "
                     "flow time under the shortest processing time rule?",
         .outcome = "SOLVED", .capability = "spt_mean_flow_time", .target = "total_completion_time", .value = 51},
        // No one in a place is the place empty; no one in line is no
        // result.
        {.question = "A bank has three tellers and one queue. Customers arrive at 30 per hour and a teller serves 12 "
                     "per hour. What is the probability that there are no customers in the bank?",
         .outcome = "SOLVED", .capability = "mmc_queue", .target = "P0", .value = 0.04494382022471912},
        {.question = "A bank has three tellers and one queue. Customers arrive at 30 per hour and a teller serves 12 "
                     "per hour. What is the probability that there are no customers in line?",
         .outcome = "NEEDS_INPUT", .capability = "mmc_queue",
         .notes = {"the question does not name a result this capability gives"}},
        // "How many" of the things ordered is no number of orders; of times
        // it is; of a unit of time, a time.
        {.question = "We use 7,200 filters a year. An order costs $36 and holding a filter for a year costs $4. How "
                     "many filters should we order each time?",
         .outcome = "SOLVED", .capability = "eoq", .target = "Q", .value = 360},
        {.question = "We use 7,200 filters a year. An order costs $36 and holding a filter for a year costs $4. How "
                     "many times a year should we order?",
         .outcome = "SOLVED", .capability = "eoq", .target = "orders_per_period", .value = 20},
        {.question = "We use 7,200 filters a year. An order costs $36 and holding a filter for a year costs $4. How "
                     "many years pass between orders?",
         .outcome = "SOLVED", .capability = "eoq", .target = "cycle_time", .value = 0.05},
        // "How wide" or "how long" of a shape asks for that side, not the area.
        {.question = "A farmer has 240 m of fencing for a rectangular field beside a river; the river side needs no "
                     "fence. How wide should the field be?",
         .outcome = "SOLVED", .capability = "fence_max_area", .target = "width", .value = 60},
        {.question = "A farmer has 240 m of fencing for a rectangular field beside a river; the river side needs no "
                     "fence. How long should the field be?",
         .outcome = "SOLVED", .capability = "fence_max_area", .target = "length", .value = 120},
        {.question = "A firm has 4 machines; each fails at 0.2 per day and one repairer fixes 1 per day. On average, "
                     "how many machines are working?",
         .outcome = "SOLVED", .capability = "machine_repair_queue", .target = "working"},
        // A yes-or-no result is asked by its own word; "the optimal
        // assignment" asks for the assignment it speaks of.
        {.question = "Cost matrix: [[4, 1, 3], [2, 0, 5], [3, 2, 2]]. What is the optimal assignment?",
         .outcome = "SOLVED", .capability = "assignment_min_cost", .target = "assignment"},
        {.question = "Cost matrix: [[4, 1, 3], [2, 0, 5], [3, 2, 2]]. Is the optimal assignment unique?",
         .outcome = "SOLVED", .capability = "assignment_min_cost", .target = "assignment_unique"},
        // The objective after a goal verb names no input asked ("cost" of the
        // setup cost).
        {.question = "A workshop makes 30,000 brackets a year and uses 12,000 a year. Setting up a run costs $250; "
                     "holding a bracket costs $0.80 a year. What run size minimises cost?",
         .outcome = "SOLVED", .capability = "epq_production_lot", .target = "Q"},
        // "That level" points back to the clause that says it; the head alone
        // names no result that is only of it (the quantile of the level).
        {.question = "Daily demand is normal with mean 80 and standard deviation 15; the lead time is 3 days; we want a "
                     "98% service level. We reorder when the stock falls to a set level. What is that level?",
         .outcome = "SOLVED", .capability = "reorder_point", .target = "reorder_point"},
        {.question = "Daily demand is normal with mean 80 and standard deviation 15; the lead time is 3 days; we want a "
                     "98% service level. What is that level?",
         .outcome = "NEEDS_INPUT", .capability = "reorder_point",
         .notes = {"the question does not name a result this capability gives"}},
        // What a quantity should be is its optimum; what it is may be given.
        {.question = "We can make 100 units a day but only use 40 a day. Each setup costs $200 and keeping a unit costs "
                     "$0.50 a day. How large should each production batch be?",
         .outcome = "SOLVED", .capability = "epq_production_lot", .target = "Q"},
        {.question = "We can make 100 units a day but only use 40 a day. Each setup costs $200 and keeping a unit costs "
                     "$0.50 a day. What is the production batch size?",
         .outcome = "NEEDS_INPUT", .capability = "epq_production_lot", .target = "Q"},
        // A verb right after a noun or an auxiliary is no order to find: the
        // question asks from "what"; "lost" says the blocking.
        {.question = "Eight circuits link two exchanges and the route carries an offered load of 5 erlangs. What share "
                     "of calls will find every circuit busy and be lost?",
         .outcome = "SOLVED", .capability = "erlang_b", .target = "blocking_probability"},
        // "Work out" asks as "find" does.
        {.question = "We use 9,600 gaskets a year, every order costs us $48 in admin, and holding a gasket for a year "
                     "costs $0.40. Can you work out the best order size before Friday?",
         .outcome = "SOLVED", .capability = "eoq", .target = "Q"},
        // A symbol written with its subscript in brackets is that symbol; a
        // result's own symbol asked before it is asked first.
        {.question = "M/M/2 queue with lambda = 2/min and mu = 1.5/min per server. P(wait)?", .outcome = "SOLVED",
         .capability = "mmc_queue", .target = "P_wait"},
        {.question = "An M/M/1 queue has lambda = 3 per hour and mu = 5 per hour. Find W(q).", .outcome = "SOLVED",
         .capability = "mm1_queue", .target = "Wq", .value = 0.3},
        {.question = "M/M/2 queue with lambda = 2/min and mu = 1.5/min per server. Find Lq and P(wait).",
         .outcome = "SOLVED", .capability = "mmc_queue", .target = "Lq"},
        // "How many times a year" asks how often, whatever the verb.
        {.question = "A shop sells 2,500 vases a year. Each order costs $50 and a vase costs $4 a year to hold. How "
                     "many times a year should it reorder?",
         .outcome = "SOLVED", .capability = "eoq", .target = "orders_per_period", .value = 10},
        {.question = "A plant can make 40,000 units a year and uses 25,000 a year. A setup costs $600 and holding one "
                     "unit for a year costs $3. How many times a year should it set up?",
         .outcome = "SOLVED", .capability = "epq_production_lot", .target = "runs_per_period"},
        // "At most" asked of a state is the result that is its largest value.
        {.question = "Annual demand is 6,000 units, an order costs $90, holding costs $3 per unit per year and "
                     "backorders cost $12 per unit per year. How many units are backordered at most?",
         .outcome = "SOLVED", .capability = "eoq_planned_shortages", .target = "max_backorder"},
        {.question = "A plant makes 50,000 units a year and uses 20,000 a year. A setup costs $400 and holding a unit "
                     "costs $2 a year. How many units are in stock at most?",
         .outcome = "SOLVED", .capability = "epq_production_lot", .target = "max_inventory"},
        // What is left over is no result of a newsvendor: its order
        // quantity is none.
        {.question = "A kiosk buys a paper at $0.60 and sells it at $1.50; unsold papers are worth $0.10. Daily demand "
                     "is normal with mean 250 and standard deviation 40. How many papers will be left over on average?",
         .outcome = "NEEDS_INPUT", .capability = "newsvendor_normal",
         .notes = {"the question does not name a result this capability gives"}},
        // How long a machine is down is its downtime, not its wait.
        {.question = "Four machines each fail at 0.1 per hour; one mechanic repairs at 0.5 per hour. How long is a "
                     "machine down on average?",
         .outcome = "SOLVED", .capability = "machine_repair_queue", .target = "W"},
        // A count of the people an input counts asks for that input: no
        // machine-repair result says how many mechanics are needed.
        {.question = "Four machines each fail at 0.1 per hour; one mechanic repairs at 0.5 per hour. How many "
                     "mechanics are needed?",
         .outcome = "NEEDS_INPUT", .capability = "machine_repair_queue",
         .notes = {"the question does not name a result this capability gives"}},
        // A count of the things a list input holds is no optimum of the
        // capability named ("how many roads", not the distance).
        {.question = "Two-way roads: A-B 4, A-C 2, B-C 1, B-D 5, C-D 8, D-E 3. How many roads does the shortest route "
                     "from A to E use?",
         .outcome = "NEEDS_INPUT", .capability = "shortest_path",
         .notes = {"the question does not name a result this capability gives"}},
        // "At most" of a state no result bounds names none; what can be done
        // at most is the optimum.
        {.question = "Cars arrive at a car wash at 6 per hour and are washed at 8 per hour by one attendant. How many "
                     "cars are in the queue at most?",
         .outcome = "NEEDS_INPUT", .capability = "mm1_queue",
         .notes = {"the question does not name a result this capability gives"}},
        {.question = "A machine shop has jobs of 6, 2, 8, 3 and 5 hours due at hours 10, 4, 20, 6 and 12. How many of "
                     "them can be finished on time at most?",
         .outcome = "SOLVED", .capability = "moore_hodgson_tardy_jobs", .target = "min_tardy_jobs"},
        // What is left of a whole is answered only by a result that says
        // such a part: the weight packed is no weight left, an empty system
        // is an idle server.
        {.question = "A knapsack can carry 10 kg. Items weigh 5, 4, 6 and 3 kg and are worth 10, 40, 30 and 50. How "
                     "much weight is left unused?",
         .outcome = "NEEDS_INPUT", .capability = "knapsack_01",
         .notes = {"the question does not name a result this capability gives"}},
        {.question = "A knapsack can carry 10 kg. Items weigh 5, 4, 6 and 3 kg and are worth 10, 40, 30 and 50. What "
                     "is the spare capacity of the best load?",
         .outcome = "NEEDS_INPUT", .capability = "knapsack_01",
         .notes = {"the question does not name a result this capability gives"}},
        {.question = "Cars arrive at a car wash at 6 per hour and are washed at 8 per hour by one attendant. What "
                     "fraction of time is the attendant free?",
         .outcome = "SOLVED", .capability = "mm1_queue", .target = "P0"},
        // A function defined as a thing ("its height ... is h(t)") is asked
        // by that thing; "when" asks for its argument; one alternative of a
        // classification ("the minimum") asks for the optimum's value, two
        // ask which holds; the optimum of another thing is none of it.
        {.question = "A ball is thrown straight up and its height after t seconds is h(t) = -4.9t^2 + 19.6t + 1.5 "
                     "metres. What is the maximum height it reaches?",
         .outcome = "SOLVED", .capability = "quadratic_optimum", .target = "f_opt"},
        {.question = "A rocket's height after t seconds is h(t) = -5t^2 + 100t. When does it reach its maximum?",
         .outcome = "SOLVED", .capability = "quadratic_optimum", .target = "x_opt"},
        {.question = "For f(x) = x^2 - 6x + 2, find the minimum.", .outcome = "SOLVED",
         .capability = "quadratic_optimum", .target = "f_opt"},
        {.question = "f(x) = x^2 - 6x + 2. Is the turning point a maximum or a minimum?", .outcome = "SOLVED",
         .capability = "quadratic_optimum", .target = "type"},
        {.question = "A rocket's height after t seconds is h(t) = -5t^2 + 100t. What is its maximum speed?",
         .outcome = "NEEDS_INPUT", .capability = "quadratic_optimum",
         .notes = {"the asked 'speed' is not what the question's function h gives"}},
        // A mean is no largest value, and a number of runs per period no
        // time.
        {.question = "A plant can produce 200 units a day; demand is 50 units a day. A setup costs $100 and holding "
                     "costs $0.50 per unit per day. What is the average inventory?",
         .outcome = "NEEDS_INPUT", .capability = "epq_production_lot",
         .notes = {"the question does not name a result this capability gives"}},
        {.question = "A plant can produce 200 units a day; demand is 50 units a day. A setup costs $100 and holding "
                     "costs $0.50 per unit per day. How many days does a production run last?",
         .outcome = "NEEDS_INPUT", .capability = "epq_production_lot",
         .notes = {"the question does not name a result this capability gives"}},
        // One part of a sum asked alone or with another left out; a wait
        // that no result says; a goal the optimum does not have.
        {.question = "A garden centre sells 3,600 bags of compost a year. An order costs $50 and keeping a bag for a "
                     "year costs $4. If it orders the EOQ, how much will it spend a year on holding stock alone, "
                     "leaving out the ordering cost?",
         .outcome = "NEEDS_INPUT", .capability = "eoq",
         .notes = {"the question does not name a result this capability gives"}},
        {.question = "Jobs of 6, 2, 9 and 4 hours are processed on one machine in SPT order. How long does a job wait "
                     "on average?",
         .outcome = "NEEDS_INPUT", .capability = "spt_mean_flow_time",
         .notes = {"the question does not name a result this capability gives"}},
        {.question = "Cable costs between five sites: S1-S2 12, S1-S3 9, S2-S3 7, S2-S4 14, S3-S4 10, S3-S5 16, S4-S5 "
                     "8. In the cheapest network that connects every site, what is the most expensive single cable?",
         .outcome = "NEEDS_INPUT", .capability = "minimum_spanning_tree",
         .notes = {"the question does not name a result this capability gives"}},
        {.question = "Bimatrix game. Row player's payoffs [[2, 0], [0, 1]]; column player's payoffs [[0, 3], [1, 0]]. "
                     "The game has no pure equilibrium. In the mixed-strategy equilibrium, what expected payoff does "
                     "the row player get?",
         .outcome = "SOLVED", .capability = "mixed_nash_2x2", .target = "row_payoff"},
        // The asked noun that one result alone holds names it over a goal's
        // object; a superlative opposite to the optimum names none of it.
        {.question = "An open box is made from a 30 cm by 20 cm sheet by cutting squares from the corners. What size "
                     "squares maximise the volume?",
         .outcome = "SOLVED", .capability = "open_box_max_volume", .target = "cut"},
        {.question = "Distances between 4 cities: [[0, 10, 15, 20], [10, 0, 35, 25], [15, 35, 0, 30], [20, 25, 30, "
                     "0]]. What is the longest tour length?",
         .outcome = "NEEDS_INPUT", .capability = "traveling_salesman",
         .notes = {"the question does not name a result this capability gives"}},
        {.question = "A distributor faces annual demand of 3,600 units, an ordering cost of $90, a holding cost of $8 "
                     "per unit per year and a backorder cost of $24 per unit per year. Under the optimal "
                     "planned-shortage policy, what is the annual backorder cost by itself?",
         .outcome = "NEEDS_INPUT", .capability = "eoq_planned_shortages",
         .notes = {"the question does not name a result this capability gives"}},
        // The things a count of another capability counts ("colours") name
        // no result of this one.
        {.question = "Graph edges: A-B, A-C, B-C, B-D, C-D, D-E. What is the maximum number of colours needed?",
         .outcome = "NEEDS_INPUT", .capability = "minimum_vertex_cover"},
        // A one-sided bound of a value is not that value; a result that is
        // the bound is.
        {.question = "Two-person zero-sum game with payoff matrix [[2, -1, 3], [-2, 4, 1]]. What is the lower value of "
                     "the game?",
         .outcome = "NEEDS_INPUT", .capability = "zero_sum_game",
         .notes = {"the question does not name a result this capability gives"}},
        {.question = "Six tasks of 5, 7, 3, 8, 2 and 6 hours on 3 identical machines. What is the lower bound on the "
                     "makespan?",
         .outcome = "SOLVED", .capability = "parallel_machine_makespan", .target = "lower_bound"},
        // A count per unit of time is no mean count; the worst is no
        // optimum.
        {.question = "Arrivals are Poisson at 10 per hour; service is exponential at 12 per hour; one server. What is "
                     "the expected number of customers served per hour?",
         .outcome = "NEEDS_INPUT", .notes = {"the question does not name a result this capability gives"}},
        {.question = "Jobs take 3, 5, 2 and 6 hours on one machine. What is the worst possible average completion time?",
         .outcome = "NEEDS_INPUT"},
        // The result that says the asked goal word itself, over the optimum
        // the goal word stands for; a mean of a largest value is neither.
        {.question = "Annual demand 3,000 units; ordering cost $70; holding cost $5 per unit-year; backorder cost $15 "
                     "per unit-year. Under the optimal planned-backorder policy, what is the maximum backlog?",
         .outcome = "SOLVED", .capability = "eoq_planned_shortages", .target = "max_backorder"},
        {.question = "Annual demand 3,000 units; ordering cost $70; holding cost $5 per unit-year; backorder cost $15 "
                     "per unit-year. Under the optimal planned-backorder policy, what is the average backlog?",
         .outcome = "NEEDS_INPUT", .notes = {"the question does not name a result this capability gives"}},
        {.question = "EOQ with backorders: D = 3,000 units/yr, S = $40 per order, H = $5 per unit-year, backorder cost "
                     "B = $20 per unit-year. What is the maximum number of units on backorder?",
         .outcome = "SOLVED", .capability = "eoq_planned_shortages", .target = "max_backorder"},
        {.question = "EOQ with backorders: D = 3,000 units/yr, S = $40 per order, H = $5 per unit-year, backorder cost "
                     "B = $20 per unit-year. Over a cycle, what is the average number of units on backorder?",
         .outcome = "NEEDS_INPUT", .notes = {"the question does not name a result this capability gives"}},
        // An extreme of a thing no result holds names no optimum ("the
        // maximum demand"); a shortage is the backorder, said any way.
        {.question = "EOQ with planned backorders: D = 1000 units a year, S = $50 per order, H = $2 per unit per year, "
                     "B = $8 per unit per year. What is the peak demand per period?",
         .outcome = "NEEDS_INPUT", .notes = {"the question does not name a result this capability gives"}},
        {.question = "Using the EOQ model with D = 1000 units a year, S = $50 per order and H = $2 per unit per year, "
                     "what is the largest demand?",
         .outcome = "NEEDS_INPUT", .capability = "eoq", .inputs = "{}"},
        {.question = "A shop sells 1,000 units a year. Ordering costs $50 per order, holding costs $2 per unit per year, "
                     "and shortages are allowed at a backorder cost of $8 per unit per year. How large is the maximum "
                     "shortage?",
         .outcome = "SOLVED", .capability = "eoq_planned_shortages", .target = "max_backorder"},
        {.question = "A shop sells 1,000 units a year. Ordering costs $50 per order, holding costs $2 per unit per year, "
                     "and shortages are allowed at a backorder cost of $8 per unit per year. What is the maximum number "
                     "of units short?",
         .outcome = "SOLVED", .capability = "eoq_planned_shortages", .target = "max_backorder"},
        // "How big does X get" asks the largest X; a word of the name of a
        // model the question says qualifies its results.
        {.question = "Backorders allowed: demand 1000 a year, ordering cost $50, holding $2 per unit per year, backorder "
                     "cost $8 per unit per year. How big does the backlog get?",
         .outcome = "SOLVED", .capability = "eoq_planned_shortages", .target = "max_backorder"},
        {.question = "Yearly demand at the distributor is 3,600 units. An order costs $80 to place, a unit costs $6 a "
                     "year to keep, and unmet demand is backordered at $18 per unit per year. What is the maximum "
                     "backlog?",
         .outcome = "SOLVED", .capability = "eoq_planned_shortages", .target = "max_backorder"},
        // A result asked per another unit of time than the values are
        // stated in is held, and the first of two questions leads whatever
        // words ask the second ("and what should ... be") or end the first.
        {.question = "We use 2400 units a year, orders cost $100 and holding is $3 per unit per year. What's the most "
                     "orders we'd place in a single month?",
         .outcome = "NEEDS_INPUT", .notes = {"the question asks for the result per month and states its values per year"}},
        {.question = "Annual demand 6000, order cost 90, holding 3, backorder cost 12 per unit per year. What is the "
                     "optimal order quantity now, and what should the planned maximum shortage be?",
         .outcome = "SOLVED", .capability = "eoq_planned_shortages", .target = "Q"},
        // A difference of two quantities asked ("how much more ... than")
        // is no result: the page shows no values.
        {.question = "Demand is 2,400 a year, an order costs $75 and holding costs $4 per unit per year. We order 600 at "
                     "a time. How much more a year do we spend than we would at the best order quantity?",
         .outcome = "NEEDS_INPUT", .inputs = "{}"},
        {.question = "Calls arrive at 24 per hour and each of 3 agents handles 10 per hour. How much longer do callers "
                     "wait with 3 agents than with 4?",
         .outcome = "NEEDS_INPUT", .inputs = "{}"},
        // A count of the things a quantity's meaning names before its head
        // ("how many orders" of the order quantity) is no quantity of units.
        {.question = "Annual demand 3,000 units; ordering cost $70; holding cost $5 per unit per year; backorders "
                     "allowed at $15 per unit per year. How many orders are placed per year?",
         .outcome = "NEEDS_INPUT", .notes = {"the question does not name a result this capability gives"}},
        {.question = "Annual demand 3,000 units; ordering cost $70; holding cost $5 per unit per year; backorders "
                     "allowed at $15 per unit per year. How many units should we order each time?",
         .outcome = "SOLVED", .capability = "eoq_planned_shortages", .target = "Q"},
        // A count of a unit of time is a time, whatever verb it asks of.
        {.question = "A workshop has 6 presses and one mechanic. A running press breaks down at 0.1 per hour and "
                     "repairs run at 0.5 per hour (exponential times). How many hours does a broken press wait before "
                     "the mechanic starts on it?",
         .outcome = "SOLVED", .capability = "machine_repair_queue", .target = "Wq"},
        {.question = "Annual demand 3,000 cartridges; ordering cost $70; holding cost $5 per unit-year; backorder cost "
                     "$15 per unit-year. Under the cost-minimising policy, find the maximum number of cartridges on the "
                     "shelf.",
         .outcome = "SOLVED", .capability = "eoq_planned_shortages", .target = "max_inventory"},
        {.question = "Annual demand 3,000 units; each order costs $100, holding one unit for a year costs $5 and every "
                     "unit on backorder costs $20 per year. Under the optimal policy, how many units short will we be at "
                     "most?",
         .outcome = "SOLVED", .capability = "eoq_planned_shortages", .target = "max_backorder"},
        // A reading asked in another capability's words is not lifted for
        // placing every value.
        {.question = "A cola line produces faster than the market buys. Demand is 30,000 cases a year, each production "
                     "run costs $400 to set up, and holding a case costs $1.50 a year. What is the economic production "
                     "lot size?",
         .outcome = "NEEDS_INPUT", .capability = "epq_production_lot"},
        {.question = "A workshop has 10 sewing machines and one mechanic. A running machine breaks down at an "
                     "exponential rate of 0.02 per hour, and the mechanic repairs them one at a time at 0.25 per hour. "
                     "On average, how many machines are operating?",
         .outcome = "NEEDS_INPUT", .capability = "machine_repair_queue"},
        // A count per period asks how often, whatever the things counted.
        {.question = "A store sells 6,000 bags a year; each order costs $60 and holding a bag for a year costs $2. How "
                     "many shipments per year?",
         .outcome = "SOLVED", .capability = "eoq", .target = "orders_per_period"},
        // Two words written apart stand for the word they make ("run out").
        {.question = "A baker sells croissants for $3 that cost $1 to make; leftovers are thrown away. Daily demand is "
                     "normal with mean 120 and standard deviation 20. At the best number to bake, how many customers "
                     "a day, on average, ask for a croissant after they have run out?",
         .outcome = "SOLVED", .capability = "newsvendor_normal", .target = "expected_shortage"},
        // Of two questions joined by "and", the first one's result leads.
        {.question = "A newsvendor buys papers at $1.50 and sells them at $4; unsold copies are returned for $0.25. "
                     "Demand is uniform between 80 and 200. How many copies should be ordered, and what is the expected "
                     "profit?",
         .outcome = "SOLVED", .capability = "newsvendor_uniform", .target = "Q"},
        {.question = "Annual demand 3,000 units; ordering cost $70; holding cost $5 per unit per year. What is the "
                     "optimal order quantity, and what is the total annual cost?",
         .outcome = "SOLVED", .capability = "eoq", .target = "Q"},
        // Which things of the story: the things, not the optimum's value.
        {.question = "Roads: A-B 4, A-C 2, B-C 1, B-D 5, C-D 8, all two-way. Which roads make up the shortest route "
                     "from A to D?",
         .outcome = "SOLVED", .capability = "shortest_path", .target = "path"},
        {.question = "Links: A-B 4, A-C 2, B-C 1, B-D 5, C-D 8. Which links should be built to connect every site at "
                     "least total cost?",
         .outcome = "SOLVED", .capability = "minimum_spanning_tree", .target = "tree_edges"},
    });
}

// A count of the items a list gives ("5 reports ... 2.5, 1, 4, 0.5 and 3
// hours") is no value of its own; a count that differs is one left unread,
// and a count of machines still fills their number.
TEST(AskListCounts, CountOfAListIsNoValue) {
    check_table({
        {.question = "An editor has 5 reports to check; they take 2.5, 1, 4, 0.5 and 3 hours. In which order should "
                     "she check them to minimise the mean flow time?",
         .outcome = "SOLVED", .capability = "spt_mean_flow_time", .inputs = R"({"p": [2.5, 1, 4, 0.5, 3]})",
         .value_of = "mean_flow_time", .value = 4.8},
        {.question = "An editor has 4 reports to check; they take 2.5, 1, 4, 0.5 and 3 hours. In which order should "
                     "she check them to minimise the mean flow time?",
         .outcome = "NEEDS_INPUT", .capability = "spt_mean_flow_time", .inputs = R"({"p": [2.5, 1, 4, 0.5, 3]})",
         .notes = {"1 stated value could not be placed"}},
        {.question = "There are 3 jobs with processing times 6, 3 and 5 hours and due dates 8, 5 and 9 hours. Find the "
                     "minimum maximum lateness.",
         .outcome = "SOLVED", .capability = "edd_max_lateness", .inputs = R"({"p": [6, 3, 5], "d": [8, 5, 9]})",
         .value_of = "max_lateness", .value = 5},
        {.question = "The 3 jobs take 123456789012, 5 and 7 hours. Which order minimises the mean flow time?",
         .outcome = "SOLVED", .capability = "spt_mean_flow_time", .inputs = R"({"p": [123456789012, 5, 7]})",
         .value_of = "mean_flow_time", .value = 123456789041.0 / 3},
        {.question = "Jobs take 7, 5 and 4 hours on 3 machines. Find the minimum makespan.", .outcome = "SOLVED",
         .capability = "parallel_machine_makespan", .inputs = R"({"p": [7, 5, 4], "m": 3})", .value_of = "makespan",
         .value = 7},
    });
}

}  // namespace
}  // namespace qz::opt
