// An edge list written in a question: "A-B 5, A-C 2, B-C 1", "S→A 12, S→B
// 9", "York→Leeds 25 min, Leeds→Manchester 1 h" (a weight in another unit
// makes it unread), "1–2, 1–3, 2–3", "Maths–Physics, Maths–Chemistry". The
// capabilities that take edges read them from here, with the words that say
// whether the graph is directed and the nodes it runs from and to.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ask/tokens.h"

namespace qz::ask {

struct WrittenEdge {
    std::string from, to;
    std::optional<double> weight;
};

struct WrittenEdges {
    std::vector<WrittenEdge> edges;
    bool weighted = false;        // every edge has a weight
    bool arrows = false;          // written with arrows ("S→A", "R1->R2")
    std::optional<bool> directed; // said: "one-way", "directed" (true); "two-way", "both ways" (false)
    std::string source, target;   // "from S", "to T", "between S and T": nodes of the list
    bool endpoints_unread = false;  // more than one node said to start or end at
    std::vector<size_t> endpoint_tokens;  // the tokens naming those nodes
    bool money = false;             // values written as amounts of money ("Q1→A $7")
    // The words that name the edges' values, in the clause before the list
    // ("leg costs", "journey times", "capacities"), in lower case.
    std::vector<std::string> value_words;
    std::vector<size_t> tokens;   // every token of the list
    std::string unread;           // why the list is not read whole, or empty
};

// The first list of two or more edges joined by ",", ";" or "and": each an
// edge written as two node names joined by "-" (with no space) or by an
// arrow ("→", "->"), and an optional number after it; a node name is
// written with a capital letter or a digit first ("A", "H1", "York",
// "Maths"). Every edge has a weight or none has. An edge followed by more
// than one number or by a bracketed group ("A→H (30, 2)") leaves the list
// unread, and so does a weight in a unit other than the others'.
std::optional<WrittenEdges> read_written_edges(const Tokens& tokens);

}  // namespace qz::ask
