// The network figure: the edges of an edge-list input (or of the answer)
// drawn with their nodes on a circle or at given coordinates, the nodes the
// answer names filled and the nodes the inputs name ringed. No solve.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "core/explain.h"
#include "figures/answer.h"
#include "figures/kind_helpers.h"
#include "figures/kinds.h"
#include "figures/placement.h"
#include "figures/svg.h"
#include "figures/text_width.h"
#include "runtime/num.h"
#include "text/count.h"
#include "text/join.h"

namespace qz::figures {

namespace {

// Draws a graph as SVG from an edge list found in the inputs or, failing that, in the answer. The
// work runs in stages: collect edges, derive the node list, look for coordinates, sort answer
// values and inputs into filled, valued and ringed nodes, compute positions, then paint. The order
// of the node list ties the stages together, because positions, radii and node values are matched
// to it by index. Edges and discs are registered with a LabelLayout before the first label is
// placed. Without edges, or with too many edges or nodes, the result is nullopt.
constexpr size_t kMaxEdges = 60;
constexpr size_t kMaxNodes = 32;
// Beyond this many edges the weights are left out while the edges are still drawn.
constexpr size_t kMaxWeightTexts = 30;
constexpr double kValueSize = 13;  // qzp-vt
constexpr size_t kMaxNamingItems = 64;

struct DrawnEdge {
    std::string from;
    std::string to;
    // Empty for edges read from the answer, which supply just the two endpoints.
    std::optional<double> weight;
};

std::optional<std::string> integer_text(const json::Value& v) {
    const std::optional<int64_t> i = v.as_int64();
    if (!i) return std::nullopt;
    return std::to_string(*i);
}

// A JSON text, or a number with an integer text: the node name it gives.
std::optional<std::string> naming_text(const json::Value& v) {
    if (const std::string* s = v.if_string()) return *s;
    if (v.is_number()) return integer_text(v);
    return std::nullopt;
}

// Unlike naming_text this has a result for every JSON value, falling back to its JSON text. The
// number 3 becomes "3" in both, so numeric endpoints match nodes named by number elsewhere.
std::string endpoint_text(const json::Value& v) {
    if (const std::string* s = v.if_string()) return *s;
    return json::write_json(v);
}

bool contains(const std::vector<std::string>& list, std::string_view s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Keeps the order of first appearance, which fixes the index of each node. The linear search is
// cheap for lists this short.
void add_unique(std::vector<std::string>& list, const std::string& s) {
    if (!contains(list, s)) list.push_back(s);
}

// A node name read as a row number: decimal digits with an optional "+",
// within 64 bits.
std::optional<uint64_t> row_number(std::string_view name) {
    if (!name.empty() && name[0] == '+') name.remove_prefix(1);
    if (name.empty()) return std::nullopt;
    uint64_t v = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return std::nullopt;
        const uint64_t d = static_cast<uint64_t>(c - '0');
        // Tests whether v * 10 + d would pass the 64-bit limit before computing it, since unsigned
        // arithmetic would wrap silently to a wrong row.
        if (v > (UINT64_MAX - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

std::string trim_spaces(std::string_view s) {
    const auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    size_t a = 0;
    size_t b = s.size();
    while (a < b && white(s[a])) ++a;
    while (b > a && white(s[b - 1])) --b;
    return std::string(s.substr(a, b - a));
}

std::vector<std::string> text_tokens(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    // The loop goes one step past the end so that the last piece is closed like the others; the
    // end test comes first so that text[i] is not read there. "A, C;D" gives A, C and D, and the
    // empty piece after the comma is dropped.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ',' || text[i] == ';' || text[i] == ' ') {
            std::string piece = trim_spaces(text.substr(start, i - start));
            if (!piece.empty()) out.push_back(std::move(piece));
            start = i + 1;
        }
    }
    return out;
}

// A range that is empty or not finite widened on both sides.
void widen(double& lo, double& hi) {
    // Keeps the later division by hi - lo away from zero: 50 and 50 become 45 and 55, and 0 and 0
    // become -1 and 1.
    if (hi <= lo || !std::isfinite(hi - lo)) {
        const double d = lo == 0 ? 1 : 0.1 * std::fabs(lo);
        lo -= d;
        hi += d;
    }
}

}  // namespace

std::optional<FigureContent> network_figure(const FigureContext& context) {
    std::vector<DrawnEdge> edges;
    std::string network;
    std::optional<std::string> edge_input;  // the input that gave the edges

    // The first input of type "edges" that converts successfully decides, and the search stops
    // there even if it holds no edges. In that case edge_input stays unset and the answer is
    // searched instead.
    for (const auto& [name, value] : context.request) {
        const FigureInput* in = find_figure_input(context.inputs, name);
        if (!in || in->type != "edges" || !in->declaration) continue;
        const std::optional<core::CoercedInput> c = coerced_value(in, value);
        if (!c || c->tag() != core::CoercedInput::Tag::Edges) continue;
        for (const core::Edge& e : std::get<core::CoercedInput::Edges>(c->data).v)
            edges.push_back({e.from, e.to, e.weight});
        if (!edges.empty()) {
            network = name;
            edge_input = name;
        }
        break;
    }
    const bool from_inputs = edge_input.has_value();
    if (!from_inputs) {
        for (const AnswerValue& v : context.values) {
            // Edges add up over all answer lists with "edge" in their name, and the figure takes
            // the name of the last one.
            if (v.name.find("edge") == std::string::npos) continue;
            const json::Array* items = v.value.if_array();
            if (!items) continue;
            const size_t n = std::min(items->size(), kMaxEdges);
            for (size_t i = 0; i < n; ++i) {
                const json::Array* pair = (*items)[i].if_array();
                // An entry that is not a pair abandons the whole figure, so a graph with missing
                // edges is not shown.
                if (!pair || pair->size() < 2) return std::nullopt;
                edges.push_back({endpoint_text((*pair)[0]), endpoint_text((*pair)[1]), std::nullopt});
            }
            network = v.name;
        }
    }
    if (edges.empty() || edges.size() > kMaxEdges) return std::nullopt;
    // Edges A-B and C-A give the nodes A, B, C. This order also decides which entry of a value
    // list belongs to which node.
    std::vector<std::string> nodes;
    for (const DrawnEdge& e : edges) {
        add_unique(nodes, e.from);
        add_unique(nodes, e.to);
    }
    if (nodes.size() > kMaxNodes) return std::nullopt;
    const size_t n = nodes.size();

    // Coordinates: the last matrix input of two columns that has a row for
    // every node name.
    std::optional<std::vector<std::pair<double, double>>> coords;
    for (const auto& [name, value] : context.request) {
        const FigureInput* in = find_figure_input(context.inputs, name);
        if (!in || in->type != "matrix" || !in->declaration) continue;
        const std::optional<core::CoercedInput> c = coerced_value(in, value);
        if (!c || c->tag() != core::CoercedInput::Tag::Matrix) continue;
        const auto& rows = std::get<core::CoercedInput::Matrix>(c->data).rows;
        if (rows.empty() || rows.front().size() != 2) continue;
        std::vector<std::pair<double, double>> at;
        // A node name serves as a row index counted from 0, so node "2" takes the third row. A
        // name that is no number or lies past the last row stops the loop, and the size test below
        // then rejects this matrix.
        for (const std::string& node : nodes) {
            const std::optional<uint64_t> k = row_number(node);
            if (!k || *k >= rows.size() || rows[*k].size() < 2) break;
            at.emplace_back(rows[*k][0], rows[*k][1]);
        }
        if (at.size() == n) coords = std::move(at);
    }

    // Nodes the answer names, and one value per node.
    std::vector<std::string> filled;
    std::optional<std::string> node_values_name;
    std::vector<std::string> node_values;
    for (const AnswerValue& v : context.values) {
        // A single text or integer fills a node if the value's name contains one of these words
        // and its text is a node. Either way the value is finished here and is not read as a list.
        if (const std::optional<std::string> t = naming_text(v.value); t && !v.value.is_array()) {
            const bool naming_name = v.name.find("best") != std::string::npos ||
                                     v.name.find("most") != std::string::npos ||
                                     v.name.find("node") != std::string::npos ||
                                     v.name.find("nearest") != std::string::npos ||
                                     v.name.find("farthest") != std::string::npos;
            if (naming_name && contains(nodes, *t)) filled.push_back(*t);
            continue;
        }
        const json::Array* items = v.value.if_array();
        if (!items || items->empty() || items->size() > kMaxNamingItems) continue;
        // A list can be read as one number per node or as a list of node names; these two flags
        // separate the readings.
        bool all_finite = true;
        bool all_name_nodes = true;
        for (const json::Value& item : *items) {
            const std::optional<double> d = item.is_number() ? item.as_double() : std::nullopt;
            if (!d || !std::isfinite(*d)) all_finite = false;
            const std::optional<std::string> t = naming_text(item);
            if (!t || !contains(nodes, *t)) all_name_nodes = false;
        }
        // With nodes 0, 1 and 2, the list [0, 4, 7] is taken as values, because 4 and 7 are not
        // nodes. [0, 2, 1] could be either, so it is used for neither: it names nodes throughout,
        // yet is not shorter than the node list. The first list of values wins.
        if (items->size() == n && all_finite && !node_values_name && !all_name_nodes) {
            node_values_name = v.name;
            for (const json::Value& item : *items) node_values.push_back(rt::format_sig_digits(*item.as_double(), 3));
        } else if (all_name_nodes && items->size() < n) {
            // naming_text cannot be empty here, since all_name_nodes required a name for each
            // item.
            for (const json::Value& item : *items) add_unique(filled, *naming_text(item));
        }
    }

    // Nodes the inputs name.
    std::vector<std::string> ringed;
    for (const auto& [name, value] : context.request) {
        // The edge list mentions the nodes by its nature, so it says nothing about which ones to
        // ring.
        if (edge_input && name == *edge_input) continue;
        const FigureInput* in = find_figure_input(context.inputs, name);
        if (!in) continue;
        const std::string text = input_text(value).value_or("");
        std::vector<std::string> tokens;
        if (in->type == "text" || in->type == "integer" || in->type == "vector") {
            tokens = text_tokens(text);
        } else if (in->type == "number") {
            if (n < 2) continue;
            tokens.push_back(trim_spaces(text));
        } else {
            continue;
        }
        // An input with as many tokens as there are nodes, or more, singles none out and is passed
        // over.
        if (tokens.size() >= n) continue;
        // One unknown token rejects the whole input: "A, Q" rings nothing when there is no node Q.
        // This keeps ordinary text that happens to contain a node name from ringing it.
        if (!std::all_of(tokens.begin(), tokens.end(), [&](const std::string& t) { return contains(nodes, t); }))
            continue;
        for (const std::string& t : tokens) add_unique(ringed, t);
    }

    // Positions.
    std::vector<std::pair<double, double>> pos;
    if (coords) {
        double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
        for (auto [x, y] : *coords) {
            xmin = std::min(xmin, x);
            xmax = std::max(xmax, x);
            ymin = std::min(ymin, y);
            ymax = std::max(ymax, y);
        }
        // Half the height of the window in data units: a larger spread of 10 gives 5.8, a window
        // of 11.6 with 8 % free on both sides. The 1e-300 keeps the factor positive when the nodes
        // share one point.
        const double s = std::max({xmax - xmin, ymax - ymin, 1e-300}) * 0.58;
        // Widens the window in the ratio of the 408 by 234 drawing area, so that one data unit has
        // the same length along x and y and the layout is not distorted. With s = 5.8, h is about
        // 10.11, and both axes get about 20.17 drawing units per data unit.
        const double h = s * 408 / 234;
        const double cx = (xmin + xmax) / 2;
        const double cy = (ymin + ymax) / 2;
        double xlo = cx - h, xhi = cx + h, ylo = cy - s, yhi = cy + s;
        // Needed when s is too small to change the centre in floating point. If the nodes all lie
        // at x = 50, both bounds round to 50; widening gives 45 to 55 and puts them at the middle,
        // x = 300.
        widen(xlo, xhi);
        widen(ylo, yhi);
        for (auto [x, y] : *coords)
            pos.emplace_back(96 + (x - xlo) / (xhi - xlo) * 408, 278 - (y - ylo) / (yhi - ylo) * 234);
    } else {
        for (size_t i = 0; i < n; ++i) {
            // Subtracting a quarter turn puts the first node at the top, at (300, 56). SVG y grows
            // downwards, so the others follow clockwise: with four nodes the second lies on the
            // right, at (436.25, 165).
            const double a = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n) - std::numbers::pi / 2;
            pos.emplace_back(300 + 136.25 * std::cos(a), 165 + 109 * std::sin(a));
        }
    }
    // Both endpoints of each edge were added to `nodes`, so looking up an endpoint finds a valid
    // index for `pos`.
    const auto index_of = [&](const std::string& node) {
        return static_cast<size_t>(std::find(nodes.begin(), nodes.end(), node) - nodes.begin());
    };

    std::string body;
    append_subtitle(body, context.answer_line);
    // The edges first, then the nodes over them, then the labels over both:
    // each label takes a free place (along its edge for a weight, beside its
    // node for a node value) so that no label covers another or a node, and
    // its halo in the card's colour keeps it legible where an edge passes
    // under it.
    bool any_weight = false;
    for (const DrawnEdge& e : edges) {
        const auto [x1, y1] = pos[index_of(e.from)];
        const auto [x2, y2] = pos[index_of(e.to)];
        body += "<line class=\"qzp-k\" x1=\"" + fixed1(x1) + "\" y1=\"" + fixed1(y1) + "\" x2=\"" + fixed1(x2) +
                "\" y2=\"" + fixed1(y2) + "\"/>";
        if (e.weight) any_weight = true;
    }
    const int r_base = n > 16 ? 9 : 13;
    std::vector<int> radius(n, r_base);
    // Edges and discs are entered in full before place() is first called, so that the layout knows
    // the obstacles when it chooses. Node values are placed before weights and so get the first
    // choice of space.
    LabelLayout layout(LabelBox{kFrameMargin, 26, kFrameWidth - kFrameMargin, kFrameHeight - kFrameMargin});
    std::vector<size_t> side_of;  // each edge's segment in the layout
    for (const DrawnEdge& e : edges) {
        const auto [x1, y1] = pos[index_of(e.from)];
        const auto [x2, y2] = pos[index_of(e.to)];
        // One entry per edge, weighted or not, so the index of an edge is also the index of its
        // segment.
        side_of.push_back(layout.take_segment(x1, y1, x2, y2));
    }
    for (size_t i = 0; i < n; ++i) {
        const auto [X, Y] = pos[i];
        // A name too wide for the disc widens it, so that the name stays on
        // its disc (the letters' ink is chosen against the disc's colour).
        const std::string name = cut_text(nodes[i], 4);
        // The radius is the distance from the centre to a corner of the name's box, plus 1.5. A
        // half width of 12 gives hypot(12, 5.5) = 13.2, so r = 15; short names keep the base
        // radius.
        const double half = text_width(name, TextFace::Bold, 13) / 2;
        const int r = std::max(r_base, static_cast<int>(std::lround(std::hypot(half, 5.5) + 1.5)));
        const bool ring = contains(ringed, nodes[i]);
        radius[i] = r;
        // The ring is drawn at r + 5, and one more unit is reserved so that labels stay off its
        // stroke.
        layout.take_disc(X, Y, ring ? r + 6 : r);
        if (ring) {
            body += "<circle class=\"qzp-k\" cx=\"" + fixed1(X) + "\" cy=\"" + fixed1(Y) + "\" r=\"" +
                    fixed1(r + 5) + "\"/>";
        }
        body += "<circle class=\"";
        body += contains(filled, nodes[i]) ? "qzp-d" : "qzp-d4";
        body += "\" cx=\"" + fixed1(X) + "\" cy=\"" + fixed1(Y) + "\" r=\"" + std::to_string(r) +
                "\"/><text class=\"qzp-bt\" x=\"" + fixed1(X) + "\" y=\"" + fixed1(Y + 4.5) +
                "\" text-anchor=\"middle\">" + xml_escape(name) + "</text>";
    }
    if (node_values_name) {
        for (size_t i = 0; i < n && i < node_values.size(); ++i) {
            const auto [X, Y] = pos[i];
            const double w = text_width(node_values[i], TextFace::Mono, kValueSize);
            // The distance a label above or beside the node must clear, which includes the ring
            // where there is one.
            const double reach = contains(ringed, nodes[i]) ? radius[i] + 6 : radius[i];
            // Under the node, as drawn before; else above, right or left of it.
            const std::vector<LabelSpot> spots = {
                {X, Y + radius[i] + 15, "middle"},
                {X, Y - reach - 5, "middle"},
                {X + reach + 4, Y + 4.5, "start"},
                {X - reach - 4, Y + 4.5, "end"},
                {centred_within_frame(X, w), Y + radius[i] + 15, "middle"},
            };
            const LabelSpot at = layout.place(spots, w, kValueSize);
            body += "<text class=\"qzp-vt\" x=\"" + fixed1(at.x) + "\" y=\"" + fixed1(at.y) + "\" text-anchor=\"" +
                    std::string(at.anchor) + "\">" + xml_escape(node_values[i]) + "</text>";
        }
    }
    if (edges.size() <= kMaxWeightTexts) {
        for (const DrawnEdge& e : edges) {
            if (!e.weight) continue;
            const auto [x1, y1] = pos[index_of(e.from)];
            const auto [x2, y2] = pos[index_of(e.to)];
            const std::string w = rt::format_sig_digits(*e.weight, 4);
            const double width = text_width(w, TextFace::Mono, kValueSize);
            // Beside the edge, from its midpoint outwards, clear of every
            // edge, node and label; on the edge itself only when no place
            // beside it is free (the halo then hides the line under it).
            const double len = std::hypot(x2 - x1, y2 - y1);
            // The unit vector perpendicular to the edge. An edge from (0, 0) to (100, 0) gives (0,
            // 1), which is below the line on screen. An edge of zero length, such as a loop on one
            // node, has no direction and uses (0, -1), straight up, which avoids dividing by zero.
            const double nx = len > 0 ? -(y2 - y1) / len : 0, ny = len > 0 ? (x2 - x1) / len : -1;
            const double height = (0.8 + 0.22) * kValueSize;
            // How far the label's centre must move along the perpendicular for its box to clear
            // the line, with a gap of 3.5. Beside a horizontal edge the height counts: 13.26 / 2 +
            // 3.5 = 10.13. Beside a vertical one the width counts: 30 wide gives 18.5.
            const double reach = std::fabs(nx) * width / 2 + std::fabs(ny) * height / 2 + 3.5;
            std::vector<LabelSpot> spots;
            for (const double side : {1.0, -1.0, 0.0})
                for (const double t : {0.5, 0.4, 0.6, 0.3, 0.7, 0.22, 0.78}) {
                    // The loops produce 21 candidates in order of preference: seven points along
                    // one side starting at the midpoint, the same seven on the other side, and
                    // last the points on the line itself.
                    const double cx = x1 + t * (x2 - x1) + side * reach * nx;
                    const double cy = y1 + t * (y2 - y1) + side * reach * ny;
                    // SVG places text by its baseline, so y is moved 3.77 below the intended
                    // centre to make the digits look centred there.
                    spots.push_back(LabelSpot{cx, cy + (0.8 - 0.51) * kValueSize, "middle"});
                }
            // Passes the edge's own segment along with the candidates. The pointer difference is
            // the index of `e`, which holds because the loop takes the edges by reference.
            const LabelSpot at = layout.place(spots, width, kValueSize, side_of[&e - edges.data()]);
            body += "<text class=\"qzp-vt\" x=\"" + fixed1(at.x) + "\" y=\"" + fixed1(at.y) +
                    "\" text-anchor=\"middle\">" + xml_escape(w) + "</text>";
        }
    }

    FigureContent out;
    out.title = from_inputs ? "The network of " + network + " (" + text::counted(n, "node", "nodes") + ", " +
                                  text::counted(edges.size(), "edge", "edges") + ")"
                            : "The computed " + network + " as a graph";
    // The wording follows what was drawn from: the note on weights appears if at least one edge
    // has a weight, and the layout phrase depends on whether coordinates were found.
    out.caption = "The " + text::counted(edges.size(), "edge", "edges") + " as given" +
                  (any_weight ? (text::takes_singular(static_cast<double>(edges.size())) ? " (its weight written on it)"
                                                                                        : " (weights written on them)")
                              : "") +
                  ", drawn " +
                  (coords ? "at the given coordinates" : "with the nodes on a circle") + ".";
    if (!filled.empty()) out.caption += " Filled: nodes named by the answer (" + text::join(filled, ", ") + ").";
    if (!ringed.empty()) out.caption += " Ringed: nodes named in the inputs (" + text::join(ringed, ", ") + ").";
    if (node_values_name) out.caption += " Under each node: its " + *node_values_name + ".";
    out.body = std::move(body);
    return out;
}

}  // namespace qz::figures
