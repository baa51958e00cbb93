// The edge-list readers shared by the graph capabilities.
#include "topics/graph_edges.h"

#include <utility>

#include "kit/exact.h"
#include "kit/guard.h"
#include "runtime/compare.h"
#include "runtime/subscript.h"
#include "runtime/text.h"

namespace qz::opt {

using rt::PyResult;
using rt::Value;

namespace {

// entry[i] with the runtime's indexing rules (a short entry is an Index error).
Value item_at(const Value& entry, int64_t i) {
    // Tuples and lists are read directly. An index at or past their end, like an entry of another
    // kind, falls through to py_getitem below, which supplies the error. Callers pass only 0, 1 or
    // 2, so the cast never sees a negative index.
    if (entry.is(rt::Kind::Tuple)) {
        const auto& items = entry.as_tuple().items;
        if (i < static_cast<int64_t>(items.size())) return items[static_cast<size_t>(i)];
    } else if (entry.is(rt::Kind::List)) {
        const auto& items = entry.as_list().items;
        if (i < static_cast<int64_t>(items.size())) return items[static_cast<size_t>(i)];
    }
    return rt::unwrap(rt::py_getitem(entry, Value::integer(i)));
}

}  // namespace

std::vector<Edge> read_edges(const Value& edges, bool weighted) {
    if (!rt::is_truthy(edges)) kit::fail_value("give at least one edge");
    // Held in a vector because a weighted read walks the entries twice, first for their lengths
    // and then for their items.
    const std::vector<Value> entries = kit::items_of(edges);
    if (weighted) {
        // Raised only after the loop, so a later entry without a length still gives its own error
        // first: ("A", "B") followed by the number 5 fails on the 5.
        bool short_entry = false;
        for (const Value& e : entries)
            if (kit::len_of(e) != 3) short_entry = true;
        if (short_entry) kit::fail_value("every edge needs a weight: 'A-B 4'");
    }
    std::vector<Edge> out;
    out.reserve(entries.size());
    for (const Value& e : entries) {
        Edge edge;
        edge.u = rt::to_str(item_at(e, 0));
        edge.v = rt::to_str(item_at(e, 1));
        if (weighted) edge.w = kit::exact_of(item_at(e, 2));
        out.push_back(std::move(edge));
    }
    return out;
}

std::vector<std::string> collect_nodes(const std::vector<Edge>& edges) {
    std::vector<std::string> nodes;
    for (const Edge& e : edges) {
        if (node_position(nodes, e.u) < 0) nodes.push_back(e.u);
        // Looked up after the first end was appended, so a self-loop A-A adds A once.
        if (node_position(nodes, e.v) < 0) nodes.push_back(e.v);
    }
    return nodes;
}

ptrdiff_t node_position(const std::vector<std::string>& nodes, std::string_view name) {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i] == name) return static_cast<ptrdiff_t>(i);
    return -1;
}

std::string edge_text(std::string_view u, std::string_view v) {
    std::string s(u);
    s += '-';
    s += v;
    return s;
}

PyResult read_edges_value(const Value& edges, const Value& weighted) {
    return kit::guarded([&]() -> PyResult {
        // Taken inside the guard, so that a failing truth test also comes back as an error value.
        const bool w = rt::is_truthy(weighted);
        std::vector<Value> out;
        // The returned vector lives until the loop ends and nothing else refers to it, so its
        // strings and weights can be moved out.
        for (Edge& e : read_edges(edges, w)) {
            std::vector<Value> t{rt::new_str(std::move(e.u)), rt::new_str(std::move(e.v))};
            if (w) t.push_back(Value::fraction(std::move(e.w)));
            out.push_back(rt::new_tuple(std::move(t)));
        }
        return rt::new_list(std::move(out));
    });
}

// Items are compared as given, not as text: the number 1 and the text "1" stay two nodes here,
// while read_edges turns both into "1".
PyResult collect_nodes_value(const Value& edges) {
    return kit::guarded([&]() -> PyResult {
        std::vector<Value> nodes;
        // An entry of no items adds nothing here, where read_edges would fail on it.
        for (const Value& e : kit::items_of(edges)) {
            for (int64_t i = 0; i < 2; ++i) {
                // entry[:2]: an entry of one item gives one name only.
                if (kit::len_of(e) <= i) break;
                Value x = item_at(e, i);
                bool seen = false;
                for (const Value& n : nodes)
                    if (rt::values_equal(n, x)) {
                        seen = true;
                        break;
                    }
                if (!seen) nodes.push_back(std::move(x));
            }
        }
        return rt::new_list(std::move(nodes));
    });
}

}  // namespace qz::opt
