// Read values as form field texts, checked by reading them back.
#include "route/field_text.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "core/coerce.h"
#include "route/route.h"
#include "text/trim.h"

namespace qz::desktop {

namespace {

using json::Value;

// An entry of a list as typed: a string as it is, a number as its JSON text.
std::optional<std::string> entry_text(const Value& v) {
    if (v.is_string()) return v.str();
    if (v.is_number()) return number_field_text(v);
    return std::nullopt;
}

// One entry that is neither a string nor a number drops the whole list, so a caller never gets a
// text with an entry silently left out. An empty array is not a failure: it gives an empty text.
std::optional<std::string> joined_entries(const Value& list, std::string_view sep) {
    if (!list.is_array()) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < list.items().size(); ++i) {
        auto t = entry_text(list.items()[i]);
        if (!t) return std::nullopt;
        if (i) out += sep;
        out += *t;
    }
    return out;
}

bool has_any(std::string_view s, std::string_view chars) { return s.find_first_of(chars) != std::string_view::npos; }

// "A-B 4, B-C 2": an edge as its two names joined by a dash (by a blank when
// a name holds a dash), then its weight.
std::optional<std::string> edges_text(const Value& v) {
    if (!v.is_array()) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < v.items().size(); ++i) {
        const Value& e = v.items()[i];
        // An edge has two names and an optional weight; another length gives no text for the whole
        // list, and the caller then has only the JSON text to try.
        if (!e.is_array() || e.items().size() < 2 || e.items().size() > 3) return std::nullopt;
        auto from = entry_text(e.items()[0]), to = entry_text(e.items()[1]);
        if (!from || !to) return std::nullopt;
        // The long dash takes several bytes in UTF-8, and has_any compares single bytes, so it is
        // searched for as a whole string; has_any could match a byte of some other character.
        const bool dashed = has_any(*from, "-") || has_any(*to, "-") || from->find("–") != std::string::npos ||
                            to->find("–") != std::string::npos;
        if (i) out += ", ";
        // ["A", "B", 4] becomes "A-B 4", while ["A-1", "B-2", 4] becomes "A-1 B-2 4", so that the
        // dash inside a name is not also the separator.
        out += *from + (dashed ? " " : "-") + *to;
        if (e.items().size() == 3) {
            auto w = entry_text(e.items()[2]);
            if (!w) return std::nullopt;
            out += " " + *w;
        }
    }
    return out;
}

// "9 2 7; 6 4 3": numbers by blanks, rows by "; ".
std::optional<std::string> matrix_text(const Value& v) {
    if (!v.is_array()) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < v.items().size(); ++i) {
        // A row that is not an array makes joined_entries fail, so a flat list of numbers has no
        // matrix text.
        auto row = joined_entries(v.items()[i], " ");
        if (!row) return std::nullopt;
        if (i) out += "; ";
        out += *row;
    }
    return out;
}

// Null, an object, or an array under a type other than the three list types gives no text here.
std::optional<std::string> written_text(const Value& v, const std::string& type) {
    if (type == "edges") return edges_text(v);
    if (type == "matrix") return matrix_text(v);
    if (type == "vector") return joined_entries(v, ", ");
    if (v.is_bool()) return std::string(v.as_bool() ? "true" : "false");
    return entry_text(v);
}

// NaN is unequal to itself, so without the second test two readings that both hold NaN would count
// as different.
bool same_numbers(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool same_numbers(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!same_numbers(a[i], b[i])) return false;
    return true;
}

bool same_input(const core::CoercedInput& a, const core::CoercedInput& b) {
    using C = core::CoercedInput;
    // With equal indexes, each std::get on b below names the alternative that b holds and cannot
    // throw.
    if (a.data.index() != b.data.index()) return false;
    if (auto* x = std::get_if<C::Number>(&a.data)) return same_numbers(x->v, std::get<C::Number>(b.data).v);
    if (auto* x = std::get_if<C::Integer>(&a.data)) return x->v == std::get<C::Integer>(b.data).v;
    if (auto* x = std::get_if<C::Text>(&a.data)) return x->v == std::get<C::Text>(b.data).v;
    if (auto* x = std::get_if<C::Boolean>(&a.data)) return x->v == std::get<C::Boolean>(b.data).v;
    if (auto* x = std::get_if<C::Vector>(&a.data)) return same_numbers(x->v, std::get<C::Vector>(b.data).v);
    if (auto* x = std::get_if<C::Matrix>(&a.data)) {
        const auto& rows = std::get<C::Matrix>(b.data).rows;
        if (x->rows.size() != rows.size()) return false;
        for (size_t i = 0; i < rows.size(); ++i)
            if (!same_numbers(x->rows[i], rows[i])) return false;
        return true;
    }
    // Edges is the alternative left over; a new one added to the variant needs its own branch
    // above, or std::get throws here.
    const auto& e = std::get<C::Edges>(a.data).v;
    const auto& f = std::get<C::Edges>(b.data).v;
    if (e.size() != f.size()) return false;
    for (size_t i = 0; i < e.size(); ++i) {
        // Edges are compared position by position, so the same edges in another order differ. The
        // weights must be both present or both absent before they are dereferenced.
        if (e[i].from != f[i].from || e[i].to != f[i].to || e[i].weight.has_value() != f[i].weight.has_value())
            return false;
        if (e[i].weight && !same_numbers(*e[i].weight, *f[i].weight)) return false;
    }
    return true;
}

// The input the page's compute step reads from a field text: the text
// trimmed of white space as the form trims it, sent as a string.
core::CoerceResult read_back(const core::InputSpec& input, const std::string& text) {
    return core::coerce_input(input, core::InputValue{std::string(text::trim_white(text))});
}

bool coerced_by_engine(const std::string& type) {
    return type == "text" || type == "choice" || type == "integer" || type == "boolean" || type == "vector" ||
           type == "matrix" || type == "edges";
}

}  // namespace

std::pair<std::string, std::string> field_texts(const Value& value, const core::InputSpec& input) {
    const std::string& type = input.type;
    const bool list = type == "edges" || type == "matrix" || type == "vector";
    if (!list && type != "text" && type != "choice" && type != "boolean") {
        // Numbers (with a unit) and integers.
        auto texts = value_texts(value);
        // Of the types that reach this line only "integer" passes the test; the others return the
        // value_texts pair without being read back.
        if (!coerced_by_engine(type)) return texts;
        const core::CoerceResult want = core::coerce_input(input, core::json_to_input_value(value));
        const core::CoerceResult got = read_back(input, texts.first);
        // Testing !want first keeps same_input from dereferencing a failed result.
        if (want.ok() == got.ok() && (!want || same_input(*want, *got))) return texts;
        // A text the engine accepts here stands for another input, so it is dropped; a refused one
        // stays to be reported.
        return {got ? std::string() : texts.first, ""};
    }
    const core::CoerceResult want = core::coerce_input(input, core::json_to_input_value(value));
    std::vector<std::string> candidates;
    if (auto w = written_text(value, type)) candidates.push_back(std::move(*w));
    // A string goes in without JSON quotes. This candidate is added for every value, so the list
    // is never empty.
    candidates.push_back(value.is_string() ? value.str() : json::write_json(value));
    for (const std::string& c : candidates) {
        const core::CoerceResult got = read_back(input, c);
        if (want.ok() == got.ok() && (!want || same_input(*want, *got))) return {c, ""};
    }
    // If the engine refused the value itself, a refused candidate has already been returned above,
    // so this loop finds one only when the value was accepted.
    for (const std::string& c : candidates)
        if (!read_back(input, c)) return {c, ""};
    return {"", ""};
}

}  // namespace qz::desktop
