// Validation of the math markup: the first problem of a tree, depth first.
#include "markup/markup.h"

#include <cmath>

namespace qz::markup {

namespace {

// Also reports a known kind with a wrong argument count: ["^", x] gives "unknown node ^ with 1
// arguments".
std::string unknown(const std::string& kind, size_t n) {
    return "unknown node " + kind + " with " + std::to_string(n) + " arguments";
}

// Returns the message for the first problem met, or nullopt for a valid tree. Children are checked
// by recursion from left to right, and a child's message is passed up unchanged.
std::optional<std::string> check(const json::Value& v) {
    const std::string* kind_p = node_kind(v);
    if (!kind_p) return "not a node: " + json::write_json(v);
    const std::string& kind = *kind_p;
    const json::Array& a = v.items();
    // node_kind has already ruled out an empty array, so this cannot wrap. Argument i is a[i], for
    // i from 1 to n.
    const size_t n = a.size() - 1;
    // The bound is tested first, so a missing argument counts as not being text and a[i] stays in
    // range.
    auto text_at = [&](size_t i) { return i <= n && a[i].is_string(); };
    auto not_text = [&] { return std::optional<std::string>(kind + ": text"); };

    if (kind == "^_") {
        if (n != 3) return unknown(kind, n);
        for (size_t i = 1; i <= 3; ++i)
            if (auto p = check(a[i])) return p;
        return std::nullopt;
    }
    // Past this point the first character is the whole kind, so "^_" has to be handled above.
    if (kind.size() != 1) return unknown(kind, n);
    switch (kind[0]) {
        case 'g': {
            if (n < 1 || !a[1].is_array()) return std::string("g: row");
            for (const json::Value& c : a[1].items())
                if (auto p = check(c)) return p;
            return std::nullopt;
        }
        case 'i':
        case 'k':
        case 'n':
        case 'o':
        case 'p':
        case 'r':
        case 't':
            if (!text_at(1)) return not_text();
            return std::nullopt;
        case 's': {
            // Empty for a non-number; 1e999 reads as an infinity and is refused by the isfinite
            // test.
            std::optional<double> em = n >= 1 ? a[1].as_double() : std::nullopt;
            if (!em || !std::isfinite(*em)) return std::string("s: em");
            return std::nullopt;
        }
        case 'f':
            if (n < 2) return unknown(kind, n);
            if (auto p = check(a[1])) return p;
            return check(a[2]);
        case '^':
        case '_':
            if (n != 2) return unknown(kind, n);
            if (auto p = check(a[1])) return p;
            return check(a[2]);
        case 'a':
            if (n != 2) return unknown(kind, n);
            if (!text_at(1)) return not_text();
            return check(a[2]);
        case 'd':
            if (n != 3) return unknown(kind, n);
            if (!text_at(1) || !text_at(2)) return not_text();
            return check(a[3]);
        case 'L':
            if (n != 3) return unknown(kind, n);
            if (!text_at(1)) return not_text();
            // Null stands for an absent child here; check would report it as "not a node: null".
            if (!a[2].is_null())
                if (auto p = check(a[2])) return p;
            if (!a[3].is_null())
                if (auto p = check(a[3])) return p;
            return std::nullopt;
        case 'q':
            if (n < 1) return unknown(kind, n);
            if (auto p = check(a[1])) return p;
            // The second child may be left out, but a null in its place is refused.
            if (n >= 2) return check(a[2]);
            return std::nullopt;
        case 'm': {
            if (n < 3) return unknown(kind, n);
            if (!a[1].is_array()) return std::string("m: rows");
            // Rows may be empty or differ in length. Cells come before the text arguments, so a
            // bad cell is reported first.
            for (const json::Value& row : a[1].items()) {
                if (!row.is_array()) return std::string("m: row");
                for (const json::Value& cell : row.items())
                    if (auto p = check(cell)) return p;
            }
            if (!text_at(2) || !text_at(3)) return not_text();
            return std::nullopt;
        }
        default:
            return unknown(kind, n);
    }
}

}  // namespace

// The pointer refers into v and lasts only while v is alive and unchanged.
const std::string* node_kind(const json::Value& v) {
    const json::Array* a = v.if_array();
    if (!a || a->empty()) return nullptr;
    return (*a)[0].if_string();
}

std::optional<std::string> validate_math(const json::Value& node) { return check(node); }

// The nodes become one array argument, ["g", [...]], and are not validated here; an empty list
// gives a valid group.
json::Value wrap_in_group(json::Array nodes) {
    return json::Value::array({json::Value::string("g"), json::Value::array(std::move(nodes))});
}

}  // namespace qz::markup
