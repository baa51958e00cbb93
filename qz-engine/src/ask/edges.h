// An edge list written in a question: "A-B 5, A-C 2, B-C 1", "S→A 12, S→B
// 9", "York→Leeds 25 min, Leeds→Manchester 1 h" (a weight in another unit
// makes it unread), "1–2, 1–3, 2–3", "Maths–Physics, Maths–Chemistry". The
// capabilities that take edges read them from here, with the words that say
// whether the graph is directed and the nodes it runs from and to
// (place_written_edges).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ask/placement.h"
#include "ask/tokens.h"
#include "core/pack.h"

namespace qz::ask {

struct WrittenEdge {
    std::string from, to;
    std::optional<double> weight;
};

struct WrittenEdges {
    std::vector<WrittenEdge> edges;
    std::optional<bool> directed;  // arrows ("S→A"), "one-way", "directed" (true); "two-way", "both ways" (false)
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

// What a written edge list gives `procedure`. Its first edges input that
// `given` leaves open takes the list whole: as edges (with a value each, or
// pairs alone, as the input's meaning takes them), or, for precedences, as
// a text of pairs ("A-B, A-C"), and only where the question says that one
// activity comes before another. The nodes said to start and end at fill
// its inputs of a start and an end node, and a said direction its input of
// whether the graph is directed. A list the capability cannot take whole
// (no edges input, a list not read whole, the other direction, amounts of
// money for capacities, capacities for lengths, values where pairs are
// taken or the reverse) fills nothing and stays unread, with a note; so do
// nodes to start or end at that the capability takes none of. The list's
// tokens and the tokens naming its end nodes are read in every case.
Placement place_written_edges(const core::Procedure& procedure, const WrittenEdges& edges, const Tokens& tokens,
                              const InputGiven& given);

}  // namespace qz::ask
