// Declared inputs, sweep candidates and what the figures read from an
// answer; see context.h.
#include "figures/context.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/coerce.h"
#include "figures/readers.h"
#include "runtime/num.h"

namespace qz::figures {

namespace {

// Turns a capability's declarations, a request and a computed answer into the plain data the
// figures work from. One half lists the declared inputs and picks from the request the numbers
// worth sweeping, trimmed to what the budget can pay for. The other half reads the answer's
// values: what to plot, which short text to follow and the one-line statement. The answer line
// takes the series list as an argument, so the series must be computed before it. The probe
// targets come last, since they read a context whose values, series and text output are already
// filled in.
constexpr size_t kMaxCandidates = 10;

// The shared test for "numeric" here: non-number JSON, a number with no double reading, and
// infinities or NaN give nothing, so callers can divide and compare without checking again.
std::optional<double> finite_number(const json::Value& v) {
    if (!v.is_number()) return std::nullopt;
    const std::optional<double> d = v.as_double();
    if (!d || !std::isfinite(*d)) return std::nullopt;
    return d;
}

bool is_numeric(const AnswerValue& v) { return finite_number(v.value).has_value(); }

// A unit of "1" marks a dimensionless value and is treated like an empty one, so neither is
// printed after a number.
bool shows_unit(std::string_view unit) { return !unit.empty() && unit != "1"; }

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// A list of `lo` to `hi` items that all read as finite numbers.
std::optional<std::vector<double>> number_list(const json::Value& v, size_t lo, size_t hi) {
    const json::Array* items = v.if_array();
    // The size is checked before the items are read, so a list outside the limits is refused as a
    // whole and not cut down.
    if (!items || items->size() < lo || items->size() > hi) return std::nullopt;
    return json_number_list(*items);
}

// Reads a request value through its declaration. Quantities of relations carry no declaration, so
// they give nothing, as does a value the coercion refuses; callers then skip the input.
std::optional<core::CoercedInput> coerced(const FigureInput& input, const core::InputValue& value) {
    if (!input.declaration) return std::nullopt;
    core::CoerceResult r = core::coerce_input(*input.declaration, value);
    if (!r) return std::nullopt;
    return std::move(r).value();
}

// Whole numbers written in a text: runs of at most 6 ASCII digits that are
// not part of a decimal number. Each is (value, start, end).
struct TextNumber {
    // The digits occupy the bytes from start up to, but not including, end; a minus sign before
    // them belongs to neither the value nor the span.
    int64_t value = 0;
    size_t start = 0;
    size_t end = 0;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Scans left to right and stops after `limit` accepted numbers; refused runs do not count towards
// it.
std::vector<TextNumber> whole_numbers(std::string_view text, size_t limit) {
    std::vector<TextNumber> out;
    size_t i = 0;
    while (i < text.size() && out.size() < limit) {
        if (!is_digit(text[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && is_digit(text[i])) ++i;
        const size_t end = i;
        // Both halves of a decimal must be refused separately, because the scan meets them as two
        // runs: in "3.14" the 3 is dropped by before_fraction and the 14 by after_point. In "take
        // 12." the point ends the text, so 12 is kept.
        const bool after_point = start > 0 && text[start - 1] == '.';
        const bool before_fraction = end + 1 < text.size() && text[end] == '.' && is_digit(text[end + 1]);
        if (after_point || before_fraction || end - start > 6) continue;
        int64_t v = 0;
        // At most six digits reach this loop, so the sum stays below 1000000 and cannot overflow.
        for (size_t k = start; k < end; ++k) v = v * 10 + (text[k] - '0');
        out.push_back(TextNumber{v, start, end});
    }
    return out;
}

// Copies the declared bounds but sets no unit; the caller adds the unit for a "number" and the
// whole-number flag for an "integer".
SweepInput scalar_candidate(const FigureInput& input, const std::string& name, double value) {
    SweepInput s;
    s.kind = SweepInput::Kind::Scalar;
    s.name = name;
    s.label = input.label();
    s.has_min = input.has_min;
    s.min = input.min;
    s.has_max = input.has_max;
    s.max = input.max;
    s.value = value;
    return s;
}

// Carries the complete element list with the index of the one that moves, so the others keep their
// values during a sweep. The index must be below elements.size(). The declared bounds are not
// copied.
SweepInput element_candidate(const FigureInput& input, const std::string& name, const std::vector<double>& elements,
                             size_t index) {
    SweepInput s;
    s.kind = SweepInput::Kind::Element;
    s.index = index;
    s.name = name;
    s.unit = input.unit;
    s.elements = elements;
    s.value = elements[index];
    return s;
}

// The decimal text of a whole number, or nothing.
std::optional<std::string> whole_text(double v) {
    // The 9.2e18 limit lies just under 2^63, about 9.223e18, so the cast to int64_t below stays in
    // range. The finiteness test comes first to keep NaN and infinities out of it.
    if (!std::isfinite(v) || v != std::nearbyint(v) || std::fabs(v) >= 9.2e18) return std::nullopt;
    return std::to_string(static_cast<int64_t>(v));
}

}  // namespace

std::string sig4(double x) { return rt::format_sig_digits(x, 4); }

// ---- declared inputs ----------------------------------------------------

std::vector<FigureInput> figure_inputs(const core::Pack& pack, std::string_view key) {
    std::vector<FigureInput> out;
    // Both kinds of declaration get their unit here. A kind the pack does not know gives an empty
    // unit and is not an error.
    const auto unit_of = [&](std::string_view kind) -> std::string {
        if (kind == "number") return {};
        const core::Kind* k = pack.find_kind(kind);
        return k ? k->unit : std::string();
    };
    // A procedure with this key wins over relations, and its inputs are returned even when the
    // list is empty; relations are looked at only when no procedure matches.
    if (const core::Procedure* proc = core::find_procedure(pack.procedures, key)) {
        for (const core::InputSpec& decl : proc->inputs) {
            FigureInput f;
            if (decl.min) {
                f.has_min = true;
                f.min = decl.min->value;
            }
            if (decl.max) {
                f.has_max = true;
                f.max = decl.max->value;
            }
            f.declaration = decl;
            f.name = decl.symbol;
            f.meaning = decl.meaning;
            f.type = decl.type.empty() ? "number" : decl.type;
            f.unit = unit_of(decl.kind);
            // Booleans get their two choices here, whatever the declaration lists, so users of
            // choices need no special case for them.
            if (f.type == "boolean")
                f.choices = {"true", "false"};
            else
                f.choices = decl.choices;
            out.push_back(std::move(f));
        }
        return out;
    }
    for (const core::Relation& r : pack.relations) {
        if (r.key != key) continue;
        for (const core::RelationSymbol& s : r.symbols) {
            FigureInput f;
            f.name = s.name;
            f.meaning = s.desc;
            f.type = "number";
            f.unit = unit_of(s.kind);
            // Both signs become the lower bound 0. The bound has no way to say "exclusive", so for
            // a positive quantity a sweep may still try 0 itself.
            if (s.sign == "nonnegative" || s.sign == "positive") {
                f.has_min = true;
                f.min = 0;
            }
            out.push_back(std::move(f));
        }
        // The first relation with the key supplies the inputs; later ones with the same key are
        // ignored.
        break;
    }
    return out;
}

// Returns a pointer into the vector, so it is valid only while that vector lives and is not
// changed.
const FigureInput* find_figure_input(const std::vector<FigureInput>& inputs, std::string_view name) {
    for (const FigureInput& f : inputs)
        if (f.name == name) return &f;
    return nullptr;
}

// ---- sweep candidates ----------------------------------------------------

std::vector<SweepInput> sweep_candidates(const core::NamedInputs& request, const std::vector<FigureInput>& inputs,
                                         const SweepBudget& budget) {
    // Candidates are gathered in three lists, because their rank depends on their kind and not on
    // their place in the request; they are merged after the loop. Request names without a
    // declaration, and values that cannot be read, are passed over silently.
    std::vector<SweepInput> scalars, entries, matrix_entries;
    for (const auto& [name, value] : request) {
        const FigureInput* input = find_figure_input(inputs, name);
        if (!input) continue;
        const std::string& type = input->type;
        if (type == "number" || type == "integer") {
            const std::optional<std::string> text = input_text(value);
            if (!text) continue;
            const auto read = parse_number_unit(*text);
            if (!read || !std::isfinite(read->first)) continue;
            const double v = read->first;
            if (type == "number") {
                SweepInput s = scalar_candidate(*input, name, v);
                s.written_unit = read->second;
                // The unit the user wrote takes precedence over the declared one, so that texts
                // show the number in the unit it was entered in; written_unit keeps the original,
                // possibly empty, form.
                s.unit = read->second.empty() ? input->unit : read->second;
                scalars.push_back(std::move(s));
            } else {
                // Up to 1e15 a double holds whole numbers exactly, so stepping by one is reliable.
                // A fractional value for an integer input is dropped, not rounded.
                if (!(std::fabs(v) <= 1e15) || v != std::trunc(v)) continue;
                SweepInput s = scalar_candidate(*input, name, v);
                s.integer = true;
                scalars.push_back(std::move(s));
            }
        } else if (type == "vector") {
            const std::optional<core::CoercedInput> c = coerced(*input, value);
            if (!c || c->tag() != core::CoercedInput::Tag::Vector) continue;
            const std::vector<double>& v = std::get<core::CoercedInput::Vector>(c->data).v;
            // Vectors of up to 64 entries qualify, but just the first 6 become candidates, which
            // keeps one long vector from filling the list.
            if (v.empty() || v.size() > 64) continue;
            for (size_t i = 0; i < std::min<size_t>(v.size(), 6); ++i) {
                SweepInput s = element_candidate(*input, name, v, i);
                s.label = input->label() + ", entry " + std::to_string(i + 1);
                entries.push_back(std::move(s));
            }
        } else if (type == "matrix") {
            const std::optional<core::CoercedInput> c = coerced(*input, value);
            if (!c || c->tag() != core::CoercedInput::Tag::Matrix) continue;
            const auto& rows = std::get<core::CoercedInput::Matrix>(c->data).rows;
            if (rows.empty() || rows[0].empty()) continue;
            const size_t width = rows[0].size();
            // Larger matrices are refused before the cells are copied into the flat list.
            if (rows.size() * width > 400) continue;
            std::vector<double> flat;
            for (const auto& row : rows) flat.insert(flat.end(), row.begin(), row.end());
            for (size_t i = 0; i < std::min<size_t>(flat.size(), 4); ++i) {
                SweepInput s = element_candidate(*input, name, flat, i);
                s.row_length = width;
                // The flat list is row by row, so position and width give the cell: with width 3,
                // i = 3 is row 3 / 3 + 1 = 2, column 3 % 3 + 1 = 1.
                s.label = input->label() + ", row " + std::to_string(i / width + 1) + " column " +
                          std::to_string(i % width + 1);
                matrix_entries.push_back(std::move(s));
            }
        } else if (type == "text") {
            const std::optional<std::string> text = input_text(value);
            if (!text || text->size() > 400) continue;
            // Texts that read as assignments or as a logic formula are left alone; whole numbers
            // are looked for in the remaining texts.
            if (parse_assignments(*text) || scan_logic_formula(*text)) continue;
            for (const TextNumber& n : whole_numbers(*text, 2)) {
                SweepInput s;
                s.kind = SweepInput::Kind::Scalar;
                s.name = name;
                s.label = "the number " + std::to_string(n.value) + " in " + name + " (" + cut_text(*text, 24) + ")";
                s.has_min = true;
                s.min = 0;
                s.integer = true;
                // The value comes with the full text and the byte span of its digits, which
                // together say where another number would have to be written. The bound 0 matches
                // a scan that reads no sign.
                s.value = static_cast<double>(n.value);
                s.text = *text;
                s.span = {n.start, n.end};
                entries.push_back(std::move(s));
            }
        }
    }

    std::vector<SweepInput> list = std::move(scalars);
    if (list.size() < kMaxCandidates) {
        // Scalars go first and entries fill up to 10 places. With 3 scalars and 9 entries, min(7,
        // 8, 9) = 7 are taken; the limit of 8 matters only when there are fewer than 2 scalars.
        const size_t take = std::min({kMaxCandidates - list.size(), size_t{8}, entries.size()});
        list.insert(list.end(), entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(take));
    }
    // Matrix cells are a last resort, used when the request offers neither scalars nor entries.
    if (list.empty()) list = std::move(matrix_entries);
    if (list.size() > kMaxCandidates) list.resize(kMaxCandidates);

    // Numbers that name nodes of a network input are identifiers, not quantities.
    std::vector<std::string> nodes;
    for (const auto& [name, value] : request) {
        const FigureInput* input = find_figure_input(inputs, name);
        if (!input || input->type != "edges") continue;
        const std::optional<core::CoercedInput> c = coerced(*input, value);
        if (!c || c->tag() != core::CoercedInput::Tag::Edges) continue;
        const auto& edges = std::get<core::CoercedInput::Edges>(c->data).v;
        const auto add = [&](const std::string& node) {
            if (std::find(nodes.begin(), nodes.end(), node) == nodes.end()) nodes.push_back(node);
        };
        // Node names are collected once each. The cap of 200 edges per input bounds the work,
        // since each addition searches the list linearly.
        for (size_t i = 0; i < std::min<size_t>(edges.size(), 200); ++i) {
            add(edges[i].from);
            add(edges[i].to);
        }
    }
    if (!nodes.empty())
        std::erase_if(list, [&](const SweepInput& s) { return names_a_node(nodes, inputs, s); });

    // Each candidate is allotted about ten points: 35 points left keep 3 candidates, and 7 left
    // still keep 1. This comes after the node filter, so that dropped identifiers do not use up
    // places that real quantities could take.
    const size_t keep = std::max<uint64_t>(points_left(budget) / 10, 1);
    if (list.size() > keep) list.resize(keep);
    return list;
}

// Compares by decimal text, because node names are strings: the value 3 matches a node "3", while
// 3.5 has no whole-number text and matches none. Candidates from integer, matrix and text inputs
// are kept even when their number equals a node name.
bool names_a_node(const std::vector<std::string>& nodes, const std::vector<FigureInput>& inputs,
                  const SweepInput& candidate) {
    const std::optional<std::string> text = whole_text(candidate.value);
    if (!text || std::find(nodes.begin(), nodes.end(), *text) == nodes.end()) return false;
    const FigureInput* input = find_figure_input(inputs, candidate.name);
    return input && (input->type == "number" || input->type == "vector");
}

// ---- value texts ---------------------------------------------------------

std::optional<std::string> value_line(const AnswerValue& value) {
    const std::string u = shows_unit(value.unit) ? " " + value.unit : std::string();
    if (const std::optional<double> x = finite_number(value.value)) return value.name + " = " + sig4(*x) + u;
    if (const auto c = complex_value(value.value)) return value.name + " = " + complex_text(c->first, c->second);
    if (const std::optional<std::vector<double>> xs = number_list(value.value, 1, 400)) {
        std::string out = value.name + " = [";
        for (size_t i = 0; i < std::min<size_t>(xs->size(), 4); ++i) {
            if (i > 0) out += ", ";
            out += sig4((*xs)[i]);
        }
        // Four items are printed, so the dots appear from the fifth on; a list of exactly four is
        // shown as complete.
        if (xs->size() >= 5) out += ", ...";
        return out + "]" + u;
    }
    if (const std::optional<std::string> t = short_text(value.value)) return value.name + " = " + *t;
    return std::nullopt;
}

// Indices are stored from 0 and shown from 1, so index 0 of x is written x[1].
std::string series_name(const SeriesRef& series) {
    if (!series.index) return series.name;
    return series.name + "[" + std::to_string(*series.index + 1) + "]";
}

// An object needs finite "re" and "im" members. A plain finite number is accepted as well, with
// imaginary part 0, so real and complex answers can be handled alike.
std::optional<std::pair<double, double>> complex_value(const json::Value& value) {
    if (value.is_object()) {
        const json::Value* re = value.find("re");
        const json::Value* im = value.find("im");
        if (!re || !im) return std::nullopt;
        const std::optional<double> r = finite_number(*re);
        const std::optional<double> i = finite_number(*im);
        if (!r || !i) return std::nullopt;
        return std::make_pair(*r, *i);
    }
    if (const std::optional<double> x = finite_number(value)) return std::make_pair(*x, 0.0);
    return std::nullopt;
}

std::string complex_text(double re, double im) {
    if (im == 0) return sig4(re);
    // The sign is written as the operator and the size taken without it; otherwise (3, -2) would
    // read "3 + -2i" and not "3 - 2i".
    return sig4(re) + (im < 0 ? " - " : " + ") + sig4(std::fabs(im)) + "i";
}

// ---- what the figures read from the answer --------------------------------

std::vector<SeriesRef> context_series(const std::vector<AnswerValue>& values, std::string_view primary) {
    // The lead is the primary value when it is numeric, else the first numeric value. Lists are
    // considered only when the answer has no numeric value at all.
    std::vector<SeriesRef> series;
    const AnswerValue* lead = nullptr;
    for (const AnswerValue& v : values)
        if (v.name == primary && is_numeric(v)) {
            lead = &v;
            break;
        }
    if (!lead)
        for (const AnswerValue& v : values)
            if (is_numeric(v)) {
                lead = &v;
                break;
            }
    if (lead) {
        series.push_back(SeriesRef{lead->name, std::nullopt});
        // Without a unit there is no evidence that other values measure the same thing, so the
        // lead is plotted alone.
        if (!shows_unit(lead->unit)) return series;
        const double a = std::fabs(*finite_number(lead->value));
        for (const AnswerValue& v : values) {
            if (series.size() >= 3) break;
            if (&v == lead || !is_numeric(v) || v.name == lead->name || v.unit != lead->unit) continue;
            const double b = std::fabs(*finite_number(v.value));
            // Zero is ruled out before the division, and such a value gets no shared axis.
            if (!(a > 0 && b > 0)) continue;
            // Values share an axis when their sizes differ by at most a factor of 30, so the
            // smaller curve stays visible: 12 and 0.5 give 24 and pass, 12 and 0.3 give 40 and do
            // not.
            if (std::max(a, b) / std::min(a, b) <= 30) series.push_back(SeriesRef{v.name, std::nullopt});
        }
        return series;
    }
    // The primary value is put in front so that its list is preferred to those of the other
    // values.
    std::vector<const AnswerValue*> order;
    for (const AnswerValue& v : values)
        if (v.name == primary) order.push_back(&v);
    for (const AnswerValue& v : values)
        if (v.name != primary) order.push_back(&v);
    for (const AnswerValue* v : order) {
        // A list of up to 6 numbers qualifies and its first 4 entries are plotted; one of 7 is
        // passed over entirely, and the next value is tried.
        const std::optional<std::vector<double>> xs = number_list(v->value, 1, 6);
        if (!xs) continue;
        for (size_t i = 0; i < std::min<size_t>(xs->size(), 4); ++i) series.push_back(SeriesRef{v->name, i});
        break;
    }
    return series;
}

std::optional<std::string> context_text_output(const std::vector<AnswerValue>& values) {
    for (const AnswerValue& v : values) {
        if (!short_text(v.value)) continue;
        // These names are excluded here, but probe_targets filters out just the "_exact" ones, so
        // a text whose name contains "form" can still be probed.
        if (ends_with(v.name, "_exact") || v.name.find("form") != std::string::npos) continue;
        return v.name;
    }
    return std::nullopt;
}

// Chooses the value to state: the primary if it can be printed, else the plotted scalar, else the
// first value, whose line may be empty. A second value is then joined if there is space.
std::string context_answer_line(const std::vector<AnswerValue>& values, std::string_view primary,
                                const std::vector<SeriesRef>& series) {
    if (values.empty()) return {};
    const AnswerValue* d = nullptr;
    for (const AnswerValue& v : values)
        if (v.name == primary && value_line(v)) {
            d = &v;
            break;
        }
    if (!d && !series.empty() && !series[0].index)
        for (const AnswerValue& v : values)
            if (v.name == series[0].name) {
                d = &v;
                break;
            }
    if (!d) d = &values[0];
    std::string line = value_line(*d).value_or("");
    std::string first = line;  // the line without a joined second value

    const auto join_first_other = [&] {
        if (char_count(line) >= 35) return;
        for (const AnswerValue& v : values) {
            if (v.name == d->name) continue;
            const std::optional<std::string> m = value_line(v);
            // Only the first other value that can be printed is considered; if it is too long,
            // nothing is joined and no shorter one is sought.
            if (!m) continue;
            // The limit of 55 leaves out the three characters of the separator, so a joined line
            // has at most 58, below the final cut at 64.
            if (char_count(line) + char_count(*m) <= 55) line += ";  " + *m;
            return;
        }
    };
    if (is_numeric(*d)) {
        join_first_other();
    } else {
        const AnswerValue* other = nullptr;
        for (const AnswerValue& v : values)
            if (v.name != d->name && is_numeric(v)) {
                other = &v;
                break;
            }
        if (other) {
            // A numeric value has a line by the first branch of value_line, so the dereference
            // holds.
            const std::string m = *value_line(*other);
            // Counts of 40 and 20 make 60 and join to 63 characters with the separator. From 61 on
            // the number moves to the front, so that the final cut falls on the text and not on
            // the number.
            if (char_count(line) + char_count(m) < 61) {
                line = line + ";  " + m;
            } else {
                line = m + ";  " + line;
                first = m;
            }
        } else {
            join_first_other();
        }
    }
    // The headline is cut to the figure's width; a joined second value that
    // would be cut is left out instead, when the first one fits alone.
    if (!subtitle_fits(line) && subtitle_fits(first)) line = first;
    return cut_text(line, 64);
}

// Widens the scalar series beyond what is plotted, to as many as 12 numeric values, so that an
// input moving a secondary value is noticed too. A plotted list is probed by its own entries.
ProbeTargets probe_targets(const FigureContext& context) {
    ProbeTargets t;
    if (!context.series.empty() && context.series[0].index) {
        t.series = context.series;
    } else {
        for (const AnswerValue& v : context.values) {
            if (t.series.size() >= 12) break;
            if (is_numeric(v)) t.series.push_back(SeriesRef{v.name, std::nullopt});
        }
    }
    // The context's text output goes first, and the loop below skips it by name, so it is not
    // listed twice.
    if (context.text_output) t.text_outputs.push_back(*context.text_output);
    for (const AnswerValue& v : context.values) {
        if (t.text_outputs.size() >= 4) break;
        if (!short_text(v.value) || ends_with(v.name, "_exact")) continue;
        if (std::find(t.text_outputs.begin(), t.text_outputs.end(), v.name) != t.text_outputs.end()) continue;
        t.text_outputs.push_back(v.name);
    }
    // The base readings are parallel to the two lists and matched by position; a change to a list
    // after this point would break that pairing.
    for (const SeriesRef& s : t.series) t.base_values.push_back(has_finite_value(context.values, s));
    for (const std::string& name : t.text_outputs) t.base_texts.push_back(named_short_text(context.values, name));
    return t;
}

}  // namespace qz::figures
