/*
 * Fills explanation templates from a JSON context with "inputs" and "outputs" sections. Two
 * parsers recognise what follows an opening brace, either a placeholder such as {in:x} or a choice
 * such as {if:x|a|b}, and the filler copies plain text, looks entries up and recurses into the
 * branch a choice takes. The listing of template names uses the same parsers, so both agree on
 * what counts as a name. Filling is all or nothing: one item that cannot be filled means no text
 * at all.
 */
#include "core/explain.h"

#include <cmath>

#include "runtime/num.h"
#include "text/count.h"

namespace qz::core {

using json::Value;

namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Names are ASCII letters, digits and underscores and do not start with a digit: "x_1" passes,
// "1x" and an empty name do not.
bool valid_name(std::string_view s) {
    if (s.empty() || !(is_ascii_letter(s[0]) || s[0] == '_')) return false;
    for (char c : s)
        if (!(is_ascii_letter(c) || is_ascii_digit(c) || c == '_')) return false;
    return true;
}

const Value& object_or_empty(const Value& context, std::string_view key) {
    // The empty object is static because a reference to it is returned and kept in a Scope. A
    // section that is missing or not an object then simply has no entries.
    static const Value empty = Value::object();
    const Value* v = context.find(key);
    return v && v->is_object() ? *v : empty;
}

// The entry's unit text; empty for none.
std::string unit_of(const Value& entry) {
    const Value* u = entry.find("unit");
    if (!u || u->is_null()) return {};
    std::string text = u->is_string() ? u->str() : json::write_json(*u);
    // A unit of "1" marks a plain number and is treated as no unit, so it is not written after the
    // value.
    return text == "1" ? std::string() : text;
}

std::string sig6(double d) { return rt::format_sig_digits(d, 6); }

}  // namespace

// The text starts just after the opening brace, and the length counts from there through the
// closing brace: "in:x}" gives prefix "in", name "x" and length 5. Callers add 1 for the opening
// brace.
std::optional<Placeholder> parse_placeholder(std::string_view t) {
    size_t colon = t.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view prefix = t.substr(0, colon);
    if (prefix != "in" && prefix != "out" && prefix != "val" && prefix != "unit") return std::nullopt;
    size_t close = t.find('}', colon + 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view name = t.substr(colon + 1, close - colon - 1);
    // The name runs up to the first closing brace, so a space, a bar or another opening brace
    // inside it makes the text no placeholder.
    if (!valid_name(name)) return std::nullopt;
    return Placeholder{std::string(prefix), std::string(name), close + 1};
}

std::optional<double> json_number_value(const Value& v) {
    if (!v.is_number()) return std::nullopt;
    return v.as_double();
}

// Gives nothing for null, and a null anywhere inside a list or object makes the whole value
// unformattable.
std::optional<std::string> format_answer_value(const Value& v) {
    switch (v.type()) {
        case json::Type::Null:
            return std::nullopt;
        case json::Type::Bool:
            return std::string(v.as_bool() ? "yes" : "no");
        case json::Type::Number: {
            const std::string& t = v.number_text();
            // A number without a point or exponent is shown from its own text, so a long integer
            // keeps all its digits instead of being rounded to six.
            if (t.find_first_of(".eE") == std::string::npos) return t == "-0" ? std::string("0") : t;
            auto d = v.as_double();
            return sig6(d ? *d : std::nan(""));
        }
        case json::Type::String:
            return v.str();
        case json::Type::Array: {
            std::string out = "[";
            bool first = true;
            for (const Value& item : v.items()) {
                auto s = format_answer_value(item);
                if (!s) return std::nullopt;
                if (!first) out += ", ";
                first = false;
                out += *s;
            }
            return out + "]";
        }
        case json::Type::Object: {
            const json::Object& m = v.members();
            // An object with exactly the members "re" and "im" is written as a complex number;
            // with any further member it is written as a plain object.
            if (m.size() == 2 && v.find("re") && v.find("im")) {
                auto re = json_number_value(*v.find("re"));
                auto im = json_number_value(*v.find("im"));
                if (!re || !im) return std::nullopt;
                // The sign is written apart from the digits, so it is taken here and the absolute
                // value is formatted. A negative zero is not below 0, hence the signbit test.
                bool negative = *im < 0 || (*im == 0 && std::signbit(*im));
                return sig6(*re) + (negative ? " - " : " + ") + sig6(std::fabs(*im)) + "i";
            }
            std::string out = "{";
            bool first = true;
            for (const auto& [name, item] : m) {
                auto s = format_answer_value(item);
                if (!s) return std::nullopt;
                if (!first) out += ", ";
                first = false;
                out += name + ": " + *s;
            }
            return out + "}";
        }
    }
    return std::nullopt;
}

// Like a placeholder, the text starts after the opening brace: "if:x|a|b}" gives name "x",
// branches "a" and "b" and length 9. The branches are views into the template, which must outlive
// the result.
std::optional<Choice> parse_choice(std::string_view t) {
    size_t colon = t.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view prefix = t.substr(0, colon);
    if (prefix != "if" && prefix != "one") return std::nullopt;
    size_t bar = t.find('|', colon + 1);
    if (bar == std::string_view::npos) return std::nullopt;
    std::string_view name = t.substr(colon + 1, bar - colon - 1);
    if (!valid_name(name)) return std::nullopt;
    Choice c{std::string(prefix), std::string(name), {}, 0};
    size_t from = bar + 1;
    int depth = 0;
    for (size_t i = from; i < t.size(); ++i) {
        const char ch = t[i];
        // Bars and braces inside a nested item belong to that item, so depth is counted and only
        // those at depth 0 split branches: in "one:n|{in:a}|b}" the first branch is "{in:a}".
        if (ch == '{') {
            ++depth;
        } else if (ch == '}' && depth > 0) {
            --depth;
        } else if (depth == 0 && (ch == '|' || ch == '}')) {
            c.branches.push_back(t.substr(from, i - from));
            from = i + 1;
            if (ch == '}') {
                c.length = i + 1;
                const size_t n = c.branches.size();
                // "if" takes one or two branches and "one" exactly two. chosen_branch indexes the
                // list relying on this.
                if (c.prefix == "if" ? (n < 1 || n > 2) : n != 2) return std::nullopt;
                return c;
            }
        }
    }
    return std::nullopt;
}

namespace {

// Holds references only, so the context has to outlive it.
struct Scope {
    const Value& inputs;
    const Value& outputs;

    const Value* find(std::string_view prefix, const std::string& name) const {
        if (prefix == "in") return inputs.find(name);
        if (prefix == "out") return outputs.find(name);
        // For "val" and "unit" an output hides an input of the same name.
        const Value* entry = outputs.find(name);
        return entry ? entry : inputs.find(name);
    }
};

// The branch a choice takes for the answer, or none when its value does not
// decide it.
std::optional<std::string_view> chosen_branch(const Choice& c, const Scope& scope) {
    const Value* entry = scope.find("val", c.name);
    const Value* value = entry && entry->is_object() ? entry->find("value") : nullptr;
    if (!value) return std::nullopt;
    if (c.prefix == "if") {
        // Procedures report yes/no answers as the texts "yes" and "no".
        const bool yes = value->is_bool() ? value->as_bool() : value->is_string() && value->str() == "yes";
        // Yes and no are tested separately so that any other text, such as "maybe", decides
        // neither branch and the filling fails.
        const bool no = value->is_bool() ? !value->as_bool() : value->is_string() && value->str() == "no";
        if (yes) return c.branches[0];
        if (!no) return std::nullopt;
        // A "no" without a second branch gives an empty text, which is a valid result, unlike the
        // nothing returned for an undecided choice.
        return c.branches.size() > 1 ? c.branches[1] : std::string_view();
    }
    auto d = json_number_value(*value);
    if (!d || std::isnan(*d)) return std::nullopt;
    // The first branch is the singular wording, the second the plural.
    return text::takes_singular(*d) ? c.branches[0] : c.branches[1];
}

// Appends the filled text of `s` to `out`; false when anything in it cannot
// be filled.
bool fill_into(std::string_view s, const Scope& scope, std::string& out) {
    // A failure is remembered while the walk goes on, so the output may hold partial text and is
    // usable only when true is returned.
    bool ok = true;
    size_t i = 0;
    while (i < s.size()) {
        size_t brace = s.find('{', i);
        if (brace == std::string_view::npos) {
            out.append(s.substr(i));
            break;
        }
        out.append(s.substr(i, brace - i));
        if (auto choice = parse_choice(s.substr(brace + 1))) {
            i = brace + 1 + choice->length;
            auto branch = chosen_branch(*choice, scope);
            // Only the chosen branch is filled, so an entry missing from the other branch does no
            // harm.
            if (!branch || !fill_into(*branch, scope, out)) ok = false;
            continue;
        }
        auto ph = parse_placeholder(s.substr(brace + 1));
        if (!ph) {
            // A brace that opens neither form is ordinary text. Stepping over just that one
            // character lets "{{in:x}" give a brace followed by the filled value.
            out += '{';
            i = brace + 1;
            continue;
        }
        i = brace + 1 + ph->length;
        const Value* entry = scope.find(ph->prefix, ph->name);
        if (!entry || !entry->is_object()) {
            ok = false;
            continue;
        }
        std::string unit = unit_of(*entry);
        // Handled before the value is looked up, so a unit can be shown for an entry without a
        // usable value. A missing unit is a failure here, while after a value it is simply left
        // out.
        if (ph->prefix == "unit") {
            if (unit.empty())
                ok = false;
            else
                out += unit;
            continue;
        }
        const Value* value = entry->find("value");
        auto text = value ? format_answer_value(*value) : std::nullopt;
        if (!text) {
            ok = false;
            continue;
        }
        out += *text;
        if (!unit.empty()) out += " " + unit;
    }
    return ok;
}

void collect_names(std::string_view s, std::vector<std::pair<std::string, std::string>>& names) {
    size_t i = 0;
    while ((i = s.find('{', i)) != std::string_view::npos) {
        if (auto choice = parse_choice(s.substr(i + 1))) {
            names.emplace_back(choice->prefix, choice->name);
            // Names from every branch are listed, since which one is taken depends on the answer.
            // The choice's own name comes before those in its branches, and repeated names stay in
            // the list.
            for (std::string_view b : choice->branches) collect_names(b, names);
            i += 1 + choice->length;
        } else if (auto ph = parse_placeholder(s.substr(i + 1))) {
            names.emplace_back(ph->prefix, ph->name);
            i += 1 + ph->length;
        } else {
            ++i;
        }
    }
}

}  // namespace

std::vector<std::pair<std::string, std::string>> template_names(std::string_view tmpl) {
    std::vector<std::pair<std::string, std::string>> names;
    collect_names(tmpl, names);
    return names;
}

std::optional<std::string> fill_template(std::string_view s, const Value& context) {
    const Scope scope{object_or_empty(context, "inputs"), object_or_empty(context, "outputs")};
    std::string out;
    // The partly filled text is discarded on failure.
    if (!fill_into(s, scope, out)) return std::nullopt;
    return out;
}

}  // namespace qz::core
