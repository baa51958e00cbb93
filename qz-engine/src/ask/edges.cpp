// Reading an edge list written in a question, and placing it in a
// capability's inputs.
#include "ask/edges.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "ask/lexicon.h"
#include "ask/vocabulary.h"
#include "ask/words.h"
#include "json/json.h"

namespace qz::ask {

namespace {

// A node name: letters and digits, a capital letter or a digit first, at
// most 16 characters ("A", "H1", "York", "Maths", "S").
bool node_name(std::string_view s) {
    if (s.empty() || s.size() > 16) return false;
    const unsigned char first = static_cast<unsigned char>(s[0]);
    if (!(std::isupper(first) || std::isdigit(first) || first >= 0x80)) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
    });
}

// Two names of one graph's nodes start alike: both with a digit ("1-2") or
// both with a letter ("A-B", "H1-H2"); "X-200" is a model's name.
bool same_shape(std::string_view a, std::string_view b) {
    return !a.empty() && !b.empty() &&
           (std::isdigit(static_cast<unsigned char>(a[0])) != 0) == (std::isdigit(static_cast<unsigned char>(b[0])) != 0);
}

// A name token of a node: a word or a whole number shaped as node_name.
bool node_token(const Token& t) {
    return (t.kind == TokenKind::Word && node_name(t.text)) ||
           (t.kind == TokenKind::Number && is_digits(t.text));
}

// Whether a word of three letters or more is one of a sentence's, whatever
// its capitals: a word that only asks ("need") or a stop word ("with"); "A"
// and "I" may name nodes.
bool sentence_word(const Token& t) {
    return char_count(t.text) >= 3 && (is_stop_word(t.lower) || is_asking_word(normalise_word(t.lower)));
}

struct EdgeAt {
    std::string from, to;
    size_t end = 0;  // the token after the edge's names
    bool arrow = false;
};

// An edge's names at `i`: "A-B" (one word), "A → B", "R1->R2", "1-2", "1→2",
// "S to A" before a value.
std::optional<EdgeAt> edge_at(const Tokens& t, size_t i) {
    if (i >= t.size()) return std::nullopt;
    if (t[i].kind == TokenKind::Word) {
        const size_t dash = t[i].text.find('-');
        if (dash != std::string::npos && t[i].text.find('-', dash + 1) == std::string::npos) {
            const std::string a = t[i].text.substr(0, dash), b = t[i].text.substr(dash + 1);
            if (node_name(a) && node_name(b) && same_shape(a, b)) return EdgeAt{a, b, i + 1, false};
        }
    }
    if (!node_token(t[i])) return std::nullopt;
    size_t k = i + 1;
    // The arrow's marks: "→", or "-" and ">".
    const size_t arrow = is_mark(t, k, "\u2192") ? 1 : is_mark(t, k, "-") && is_mark(t, k + 1, ">") ? 2 : 0;
    if (arrow) {
        k += arrow;
    } else if (is_mark(t, k, "-") && !t[k].after_space && t[i].kind == TokenKind::Number && k + 1 < t.size() &&
               !t[k + 1].after_space) {
        // "1-2": numbered nodes joined by a dash with no space.
        ++k;
    } else if (k + 2 < t.size() && t[k].lower == "to" && t[i].kind == TokenKind::Word &&
               t[k + 2].kind == TokenKind::Number && !in_vocabulary("calendar words", t[i].lower) &&
               !in_vocabulary("calendar words", t[k + 1].lower) && !sentence_word(t[i]) && !sentence_word(t[k + 1])) {
        // "S to A 2": named nodes joined by "to", with the edge's value (a
        // route "from S to T" with no value is no edge, nor a span of days
        // "Mon to Fri 5", nor words of a sentence in capitals "WE NEED TO
        // LINK 5 SITES"). It says no direction: the words do.
        ++k;
    } else {
        return std::nullopt;
    }
    if (k >= t.size()) return std::nullopt;
    if (!node_token(t[k]) || t[k].kind != t[i].kind) return std::nullopt;
    return EdgeAt{t[i].text, t[k].text, k + 1, arrow != 0};
}

// Whether the "to" at `q` joins the first and last of a run of names
// ("six stations, P1 to P6", "nodes 1 to 6", "cities named A to E"): the
// name before it follows a comma, a bracket, a plural noun or a word of
// naming, not "from" or a noun of one route ("the path A to F").
bool names_a_range(const Tokens& t, size_t q) {
    if (q < 2) return false;
    if (!node_token(t[q - 1])) return false;
    const Token& before = t[q - 2];
    if (is_mark_of(before, ",(")) return true;
    if (before.kind != TokenKind::Word) return false;
    if (in_vocabulary("naming words", before.lower)) return true;
    const std::string& w = before.lower;
    return w.size() > 3 && w.back() == 's' && !w.ends_with("ss") && w != "goes" && w != "does" && w != "runs";
}

// How many of the edges have a value.
size_t weighted_count(const std::vector<WrittenEdge>& edges) {
    return std::count_if(edges.begin(), edges.end(), [](const WrittenEdge& e) { return e.weight.has_value(); });
}

// The run of edges that starts at `i`, joined by separators, into `w`.
void read_run(const Tokens& t, size_t i, WrittenEdges& w, std::vector<std::string>& units) {
    size_t k = i;
    while (auto e = edge_at(t, k)) {
        for (size_t j = k; j < e->end; ++j) w.tokens.push_back(j);
        WrittenEdge edge{e->from, e->to, std::nullopt};
        if (e->arrow) w.directed = true;  // unless the words say otherwise
        size_t j = e->end;
        // "Alton-Bexley is 12 miles", "A-B = 4", "A-B: 4".
        if (is_number(t, j + 1) && (t[j].lower == "is" || is_mark_of(t[j], "=:"))) {
            w.tokens.push_back(j);
            ++j;
        }
        if (is_currency_sign(t, j)) {
            w.money = true;
            w.tokens.push_back(j);
            ++j;
        }
        if (is_number(t, j) && std::isfinite(t[j].value)) {
            edge.weight = t[j].value;
            w.tokens.push_back(j);
            ++j;
            const auto unit = is_word(t, j) ? time_unit_word(t[j].lower, true) : std::nullopt;
            units.emplace_back(unit.value_or(""));
            if (unit) {
                w.tokens.push_back(j);
                ++j;
            }
            // A second number ("1 h 20 min"), a group ("(30, 2)"), a range
            // ("10-12") or a number that is not read whole make no weight of
            // one value.
            if (j < t.size() && (t[j].kind == TokenKind::Number || t[j].kind == TokenKind::Group ||
                                 is_unread_number(t[j])))
                w.unread = "an edge is given more than one value";
            if (is_mark(t, j, "-") && !t[j].after_space && is_number(t, j + 1) && !t[j + 1].after_space)
                w.unread = "an edge is given a range of values";
        } else if (j < t.size() && (t[j].kind == TokenKind::Group || is_unread_number(t[j]))) {
            w.unread = is_unread_number(t[j]) ? unread_number_note(t[j]) : "an edge is given more than one value";
        }
        w.edges.push_back(std::move(edge));
        // The next edge after separators (",", ";", "and"), or right after the weight.
        size_t next = j;
        while (next < t.size() && (is_mark_of(t[next], ",;") || t[next].lower == "and")) ++next;
        if (!edge_at(t, next)) break;
        k = next;
    }
}

// The token after the line that holds token `i`.
size_t line_end(const Tokens& t, size_t i) {
    while (++i < t.size() && !t[i].after_line_break) {}
    return i;
}

// An edge list written one edge a line after a line that names it ("edge
// list:", "Arcs:"): each line two node names and at most one value ("1 2",
// "A B 4"), three lines or more, every line alike.
std::optional<WrittenEdges> read_line_edges(const Tokens& t) {
    for (size_t i = 0; i < t.size(); i = line_end(t, i)) {
        // The line that names the list.
        size_t q = line_end(t, i);
        bool names_list = false;
        for (size_t k = i; k < q; ++k) names_list = names_list || in_vocabulary("edge list words", t[k].lower);
        if (!names_list) continue;
        WrittenEdges w;
        while (q < t.size()) {
            const size_t e = line_end(t, q);
            const size_t n = e - q;
            if (!(n == 2 || n == 3) || !node_token(t[q]) || !node_token(t[q + 1]) ||
                same_shape(t[q].text, t[q + 1].text) == false || (n == 3 && t[q + 2].kind != TokenKind::Number))
                break;
            w.edges.push_back({t[q].text, t[q + 1].text, n == 3 ? std::optional(t[q + 2].value) : std::nullopt});
            for (size_t k = q; k < e; ++k) w.tokens.push_back(k);
            q = e;
        }
        const size_t weighted = weighted_count(w.edges);
        if (w.edges.size() >= 3 && (weighted == 0 || weighted == w.edges.size())) return w;
    }
    return std::nullopt;
}

// Whether the question says one activity comes before another:
// "before", "after", "precede(s)", "predecessor(s)", "follow(s)",
// "depend(s) on", "prerequisite(s)", "requires", "once".
bool says_precedence(const Tokens& tokens) {
    static const auto stems = vocabulary_words("precedence stems");
    return std::any_of(tokens.begin(), tokens.end(), [](const Token& t) {
        return t.kind == TokenKind::Word && (in_vocabulary("precedence words", t.lower) ||
                                             std::any_of(stems.begin(), stems.end(), [&](std::string_view s) {
                                                 return t.lower.starts_with(s);
                                             }));
    });
}

}  // namespace

std::optional<WrittenEdges> read_written_edges(const Tokens& t) {
    size_t i = t.size();  // the first edge's token
    WrittenEdges w;
    std::vector<std::string> units;
    // A question writes a graph when it has a run of two or more edges.
    // Every edge it writes belongs to the graph: the runs, and an edge with
    // a value written apart ("with the diagonal A-C 2"). One written apart
    // without a value may be a range of names ("activities A-E", "1-6") and
    // is passed over.
    bool list = false;
    for (size_t q = 0; q < t.size(); ++q) {
        if (!edge_at(t, q)) continue;
        i = std::min(i, q);
        WrittenEdges run;
        std::vector<std::string> run_units;
        read_run(t, q, run, run_units);
        list = list || run.edges.size() >= 2;
        if (run.edges.size() >= 2 || run.edges.front().weight) read_run(t, q, w, units);
        q = run.tokens.back();  // the run's last token
    }
    if (!list) return read_line_edges(t);
    // The clause before the list names its values: back to a colon, the
    // end of a sentence or eight words. Their unit after them ("costs in
    // thousands of dollars", "capacities (vehicles/hour)") names
    // nothing.
    for (size_t q = i; q > 0 && w.value_words.size() < 8; --q) {
        const Token& b = t[q - 1];
        if (is_mark_of(b, ":") && q == i) continue;  // "costs: A-B 3"
        if (is_mark_of(b, ":.?!;")) break;
        if (is_mark_of(b, "(") || b.lower == "in" || b.kind == TokenKind::Group) {
            w.value_words.clear();
            continue;
        }
        if (b.kind != TokenKind::Word) continue;
        w.value_words.push_back(b.lower);
    }
    const size_t weighted = weighted_count(w.edges);
    if (weighted != 0 && weighted != w.edges.size()) w.unread = "some edges are given a value and some are not";
    if (std::any_of(units.begin(), units.end(), [&](const std::string& u) { return u != units.front(); }))
        w.unread = "the edges' values are given in more than one unit";
    // The nodes the question runs from and to: "from S", "from vertex
    // S", "to T", "reach T", "between A and D"; a node of the list that
    // the list itself does not write there, and only one of each.
    auto is_node = [&](const std::string& s) {
        return std::any_of(w.edges.begin(), w.edges.end(), [&](const WrittenEdge& e) { return e.from == s || e.to == s; });
    };
    // A node's name as written at `k`: "S", "1", or "(N)" after a longer
    // name ("Northgate (N)").
    auto node_text = [&](size_t k) -> std::string {
        const std::string& text = t[k].text;
        if (t[k].kind == TokenKind::Group && text.size() >= 3 && text.front() == '(' && text.back() == ')')
            return text.substr(1, text.size() - 2);
        return text;
    };
    auto node_after = [&](size_t q) -> std::optional<size_t> {
        for (size_t k = q + 1; k < t.size() && k <= q + 3; ++k) {
            if (std::find(w.tokens.begin(), w.tokens.end(), k) != w.tokens.end()) return std::nullopt;
            if ((t[k].kind == TokenKind::Word || t[k].kind == TokenKind::Number) && is_node(t[k].text)) return k;
            if (t[k].kind == TokenKind::Word && k + 1 < t.size() && t[k + 1].kind == TokenKind::Group &&
                is_node(node_text(k + 1)))
                return k + 1;
            // Words in lower case name the node's kind ("the refinery T",
            // "vertex S").
            if (t[k].kind != TokenKind::Word || t[k].text != t[k].lower) return std::nullopt;
        }
        return std::nullopt;
    };
    std::set<std::string> from, to;
    for (size_t q = 0; q < t.size(); ++q) {
        const std::string& word = t[q].lower;
        const std::string next = q + 1 < t.size() ? t[q + 1].lower : std::string();
        // Whether the graph is directed, as said anywhere in the question.
        // A negation earlier in its sentence turns a word that describes the
        // graph ("none of the roads is one-way", "the links are not
        // directed") into its opposite; a negated arc ("no arc from C to A")
        // says nothing of the others.
        if (in_vocabulary("one-way words", word)) {
            bool negated = false;
            for (size_t k = q; k-- > 0 && !is_mark_of(t[k], ".?!;");)
                negated = negated || (t[k].kind == TokenKind::Word && is_negation(t[k].lower)) ||
                          (t[k].lower == "none" && k + 1 < t.size() && t[k + 1].lower == "of");
            if (!negated) w.directed = true;
            else if (!word.starts_with("arc")) w.directed = false;
        }
        if (in_vocabulary("two-way words", word) || (word == "both" && (next == "ways" || next == "directions")))
            w.directed = false;
        // "starting at S", "leaving from S"; "ending at T", "finishing at T".
        const bool at = next == "at" || next == "from" || next == "in";
        const bool from_word = word == "from" || (at && (word.starts_with("start") || word.starts_with("leav")));
        const bool to_word = word == "to" || word == "reach" || word == "reaches" ||
                             (at && (word.starts_with("end") || word.starts_with("finish")));
        // An arrow between two of its nodes that no value follows ("Fastest
        // way Depot \u2192 Site?") runs from the one to the other.
        if (is_mark(t, q, "\u2192") && q > 0 && std::find(w.tokens.begin(), w.tokens.end(), q) == w.tokens.end() &&
            q + 1 < t.size() && is_node(node_text(q - 1)) && is_node(node_text(q + 1)) &&
            !(q + 2 < t.size() && t[q + 2].kind == TokenKind::Number)) {
            from.insert(node_text(q - 1));
            to.insert(node_text(q + 1));
            w.endpoint_tokens.push_back(q - 1);
            w.endpoint_tokens.push_back(q + 1);
            continue;
        }
        if (!from_word && !to_word && word != "between") continue;
        if (word == "to" && names_a_range(t, q)) continue;
        const auto k = node_after(q);
        if (!k) continue;
        if (word == "between") {
            if (*k + 2 < t.size() && t[*k + 1].lower == "and")
                if (const auto other = node_after(*k + 1)) {
                    from.insert(node_text(*k));
                    to.insert(node_text(*other));
                    w.endpoint_tokens.push_back(*k);
                    w.endpoint_tokens.push_back(*other);
                }
            continue;
        }
        (from_word ? from : to).insert(node_text(*k));
        w.endpoint_tokens.push_back(*k);
    }
    if (from.size() == 1) w.source = *from.begin();
    if (to.size() == 1) w.target = *to.begin();
    w.endpoints_unread = from.size() > 1 || to.size() > 1;
    return w;
}

Placement place_written_edges(const core::Procedure& procedure, const WrittenEdges& w, const Tokens& tokens,
                              const InputGiven& given) {
    Placement out;
    out.tokens = w.tokens;
    out.tokens.insert(out.tokens.end(), w.endpoint_tokens.begin(), w.endpoint_tokens.end());
    // A note on what stays unread. Returned where the list stays unread,
    // with the note, and fills nothing.
    auto unread = [&](std::string note) {
        out.notes.push_back(std::move(note));
        ++out.unread;
        return out;
    };
    auto place = [&](const core::InputSpec& in, core::InputValue value, std::optional<size_t> source) {
        out.values.push_back(PlacedValue{&in, std::move(value), source});
    };
    const core::InputSpec* target = nullptr;
    for (const auto& in : procedure.inputs)
        if (in.type == "edges" && !given(in)) {
            target = &in;
            break;
        }
    // A capability that takes no edges reads none of the list's names
    // and values: they stay unread.
    if (!target)
        return unread("the edge list is not read: " + procedure.name + " takes no edges");
    if (!w.unread.empty()) return unread("the edge list is not read: " + w.unread);
    const std::string meaning = lower_text(target->meaning);
    auto says = [&](std::string_view what) { return meaning.find(what) != std::string::npos; };
    const bool pairs_text = says("precedence");
    // Weighted edges ("'A-B 4, ...'", "with capacities") or pairs alone.
    const bool takes_capacities = says("capacit");
    const bool takes_weights = says(" 4") || says(" 10") || says("weight") || takes_capacities;
    // A graph said to go both ways fills no input of directed edges,
    // and one with arrows or one-way edges none of undirected edges.
    const bool takes_undirected = says("undirected");
    const bool takes_directed = !takes_undirected && (says("directed") || says("arcs"));
    if (w.directed && *w.directed != takes_directed && (takes_directed || takes_undirected))
        return unread(std::string("the question's graph is ") + (*w.directed ? "directed" : "undirected") + ", and " +
                      target->symbol + " takes " + (takes_directed ? "directed" : "undirected") + " edges");
    // Edges that only one way may be taken are read as such only where the
    // question says so (arrows, "one-way", "directed"); a flow network's
    // arcs with capacities are one-way by nature, and a capability that
    // asks whether the graph is directed asks it itself.
    const bool asks_direction = std::any_of(procedure.inputs.begin(), procedure.inputs.end(), [](const core::InputSpec& in) {
        return in.type == "boolean" && lower_text(in.meaning).find("directed") != std::string::npos;
    });
    if (takes_directed && !w.directed && !takes_capacities && !asks_direction)
        return unread("the question does not say that the edges are one-way, and " + target->symbol +
                      " takes one-way edges");
    // Amounts of money on edges are costs, no capacities; values the
    // question calls capacities are no lengths or costs.
    if (w.money && takes_capacities)
        return unread("the edge list gives amounts of money, and " + target->symbol + " takes capacities");
    const bool capacities = std::any_of(w.value_words.begin(), w.value_words.end(),
                                        [](const std::string& v) { return v.starts_with("capacit"); });
    const bool weighted = weighted_count(w.edges) == w.edges.size();  // every edge has a value
    if (capacities && !takes_capacities && weighted)
        return unread("the edge list gives capacities, and " + target->symbol + " takes no capacities");
    // Pairs are precedences only where the question says that one comes
    // before another.
    if (pairs_text && !says_precedence(tokens))
        return unread("the pairs are not said to give an order of activities");
    if (weighted != takes_weights)
        return unread(std::string("the edge list gives ") + (weighted ? "a value for each edge" : "no values") +
                      ", and " + target->symbol + " takes " + (takes_weights ? "edges with values" : "pairs alone"));
    // The list as the input takes it: a text of pairs ("A-B, A-C") for
    // precedences, else the edges, each with its value if it has one.
    std::string pairs;
    json::Value edges = json::Value::array();
    for (const auto& e : w.edges) {
        pairs += (pairs.empty() ? "" : ", ") + e.from + "-" + e.to;
        json::Value edge = json::Value::array({json::Value::string(e.from), json::Value::string(e.to)});
        if (e.weight) edge.push_back(json::Value::number(*e.weight));
        edges.push_back(std::move(edge));
    }
    place(*target, pairs_text ? core::InputValue{std::move(pairs)} : core::InputValue{std::move(edges)},
          w.tokens.front());
    // The nodes said to start and end at fill the inputs of a start and
    // an end node; a capability without them leaves them unread.
    bool start_taken = false, end_taken = false;
    for (const auto& in : procedure.inputs) {
        const std::string m = lower_text(in.meaning);
        if (in.type == "boolean" && m.find("directed") != std::string::npos && w.directed && !given(in))
            place(in, core::InputValue{json::Value::boolean(*w.directed)}, std::nullopt);
        if (in.type != "text") continue;
        const bool start = m.find("start") != std::string::npos || m.find("source") != std::string::npos;
        const bool end = m.find("end") != std::string::npos || m.find("sink") != std::string::npos;
        start_taken = start_taken || start;
        end_taken = end_taken || end;
        if (given(in)) continue;
        if (start && !w.source.empty()) place(in, core::InputValue{w.source}, std::nullopt);
        else if (end && !w.target.empty()) place(in, core::InputValue{w.target}, std::nullopt);
    }
    if (w.endpoints_unread && (start_taken || end_taken))
        unread("the question names more than one node to start or end at");
    for (const auto& [node, taken] : {std::pair{&w.source, start_taken}, std::pair{&w.target, end_taken}})
        if (!node->empty() && !taken)
            unread("the question runs from or to node " + *node + ", and " + procedure.name + " takes no such node");
    return out;
}

}  // namespace qz::ask
