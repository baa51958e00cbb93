// Binding a request to a relation: each input name is resolved to one of the
// relation's symbols, its number and unit are read and converted to the
// base unit of the symbol's kind, the target is checked, and every other
// symbol with a default gets it (with an assumption saying so).
#include <algorithm>

#include "core/relation.h"
#include "core/coerce.h"
#include "core/validate.h"
#include "runtime/floatparse.h"
#include "runtime/num.h"
#include "runtime/strmethods.h"
#include "runtime/value.h"
#include "text/utf8.h"

namespace qz::core {
namespace {

std::string spaced(std::string_view s) {
    std::string out(s);
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}

std::string underscored(std::string_view s) {
    std::string out(s);
    std::replace(out.begin(), out.end(), ' ', '_');
    return out;
}

// "vi (velocity/initial, m/s)".
std::string quantity_text(const RelationSymbol& s, const Pack& pack) {
    // An undeclared kind leaves the unit part empty here instead of failing; bind_relation throws
    // for it once an input names such a symbol.
    const Kind* kind = pack.find_kind(s.kind);
    return s.name + " (" + spaced(s.kind) + (s.role != "plain" ? "/" + s.role : std::string()) + ", " +
           (kind ? kind->unit : std::string()) + ")";
}

// The one symbol that `keep` accepts, or nothing for none or several.
template <class Keep>
std::optional<std::string> single(const std::vector<RelationSymbol>& symbols, Keep keep) {
    // The scan stops at the second match, so an ambiguous name resolves to nothing rather than to
    // whichever symbol is listed first.
    const RelationSymbol* found = nullptr;
    for (const RelationSymbol& s : symbols) {
        if (!keep(s)) continue;
        if (found) return std::nullopt;
        found = &s;
    }
    if (!found) return std::nullopt;
    return found->name;
}

// Unlike single, this lets resolve_symbol tell "exactly one" apart from the rest before it commits
// to a rule, so that a miss can fall through to the next rule.
bool has_one(const std::vector<RelationSymbol>& symbols, auto keep) {
    return std::count_if(symbols.begin(), symbols.end(), keep) == 1;
}

}  // namespace

// The rules run from the strictest to the loosest and the first that applies decides. A name with
// a slash, or one found as a label, is settled by that rule even when it yields nothing. The text
// returned is the symbol's own name, which bind_relation uses as its key into the bindings.
std::optional<std::string> resolve_symbol(const std::vector<RelationSymbol>& symbols, const Pack& pack,
                                          std::string_view name) {
    // The exact name is compared as written, before any lower-casing, so symbols that differ only
    // in case, such as "V" and "v", stay distinct.
    for (const RelationSymbol& s : symbols)
        if (s.name == name) return s.name;
    std::string normal = spaced(rt::str_lower(rt::trim_unicode_space(name)));
    if (size_t slash = name.find('/'); slash != std::string_view::npos) {
        std::string_view k = name.substr(0, slash);
        std::string_view r = name.substr(slash + 1);
        // "velocity/" therefore means the same as "velocity/plain", the role that quantity_text
        // leaves unwritten.
        if (r.empty()) r = "plain";
        return single(symbols, [&](const RelationSymbol& s) { return s.kind == k && s.role == r; });
    }
    std::string as_kind = underscored(normal);
    // With two symbols of one kind, say an initial and a final velocity, the kind name alone is
    // not enough; the search goes on to the labels, which carry a role as well.
    if (has_one(symbols, [&](const RelationSymbol& s) { return s.kind == as_kind; }))
        return single(symbols, [&](const RelationSymbol& s) { return s.kind == as_kind; });
    if (const auto* label = pack.find_label(normal)) {
        const auto& [k, r] = *label;
        // When no symbol has the label's role, its kind alone may still decide, provided a single
        // symbol has that kind.
        bool any_both = std::any_of(symbols.begin(), symbols.end(),
                                    [&](const RelationSymbol& s) { return s.kind == k && s.role == r; });
        if (any_both) return single(symbols, [&](const RelationSymbol& s) { return s.kind == k && s.role == r; });
        return single(symbols, [&](const RelationSymbol& s) { return s.kind == k; });
    }
    return single(symbols, [&](const RelationSymbol& s) { return rt::str_lower(s.desc) == normal; });
}

SolveResult bind_relation(const Pack& pack, const Relation& relation, std::string_view key,
                          const NamedInputs& inputs, const std::optional<std::string>& target) {
    // Built before the inputs are read because both the unknown-input and the unknown-target
    // message list it.
    std::string quantities;
    for (const RelationSymbol& s : relation.symbols) {
        if (!quantities.empty()) quantities += ", ";
        quantities += quantity_text(s, pack);
    }
    // The names passed in come from resolve_symbol over these same symbols, so a miss is a
    // contradiction inside the program and not a bad request; hence the throw instead of an
    // outcome.
    auto symbol_named = [&](std::string_view name) -> const RelationSymbol& {
        for (const RelationSymbol& s : relation.symbols)
            if (s.name == name) return s;
        throw rt::Defect("a resolved symbol is not in its relation");
    };

    Bindings bindings;
    GivenTexts given;
    std::vector<std::string> bound_names;
    // Inputs are handled in request order and the first one that fails ends the request, so the
    // message concerns that input alone.
    for (const auto& [name, value] : inputs) {
        auto resolved = resolve_symbol(relation.symbols, pack, name);
        if (!resolved)
            return outcome_result(Outcome::InvalidInput, "'" + utf8::echo_text(name) + "' is not an input of " +
                                                       utf8::echo_text(key) + ". It takes: " + quantities + ".");
        const RelationSymbol& sym = symbol_named(*resolved);
        const Kind* kind = pack.find_kind(sym.kind);
        if (!kind) throw rt::Defect("relation symbol " + sym.name + " has an undeclared kind " + sym.kind);
        // The unit as the request wrote it (empty when it wrote none, so a
        // plain 3 is given as "3"); the kind's unit stands in for reading.
        auto split = split_number_unit(value, "");
        if (!split) return unit_error_result(name, value, *kind);
        auto unit = parse_unit(split->second.empty() ? kind->unit : split->second);
        if (!unit) return unit_error_result(name, value, *kind);
        // Dimensions are compared, not unit names: km passes for a kind whose unit is m, and the
        // scale below converts it.
        if (unit->dims != kind->dim)
            return outcome_result(Outcome::InvalidInput, utf8::echo_text(name) + " is a " + spaced(kind->name) +
                                                       ": its unit must be like " + kind->unit + ", not '" +
                                                       split->second + "'.");
        // Two inputs may mean the same symbol, for instance its name and its label. The later
        // value replaces the earlier one, while bound_names keeps one entry at the first position.
        if (!bindings.count(*resolved)) bound_names.push_back(*resolved);
        // With scale 1 and offset 273.15, an input of 20 becomes 293.15 as a temperature but stays
        // 20 for a difference kind, where the zero point of the scale must not count.
        bindings[*resolved] = split->first * unit->scale + (kind->difference ? 0.0 : unit->offset);
        given[*resolved] = std::string(rt::trim_unicode_space(rt::format_sig_digits(split->first, 6) + " " + split->second));
    }

    std::optional<std::string> asked;
    // Checked after the inputs because it needs to see which symbols they bound. Without a target,
    // asked stays empty and answer_relation chooses.
    if (target) {
        asked = resolve_symbol(relation.symbols, pack, *target);
        if (!asked)
            return outcome_result(Outcome::InvalidInput, "target '" + utf8::echo_text(*target) + "' is not a quantity of " +
                                                       utf8::echo_text(key) + ". It has: " + quantities + ".");
        if (bindings.count(*asked))
            return outcome_result(Outcome::InvalidInput, *asked + " is given as an input and asked for as the target.");
    }

    std::vector<std::string> assumptions = relation.assumptions;
    for (const RelationSymbol& s : relation.symbols) {
        // A given value wins over the default, and the asked quantity gets none: once bound, it
        // would no longer count as an unknown in answer_relation.
        if (bindings.count(s.name) || (asked && *asked == s.name) || !s.default_value) continue;
        const SymbolDefault& d = *s.default_value;
        auto unit = parse_unit(d.unit);
        // The symbol stays unbound, so answer_relation treats it as one more unknown.
        if (!unit) continue;
        bindings[s.name] = d.value * unit->scale + unit->offset;
        bound_names.push_back(s.name);
        given[s.name] = "default: " + d.assumption.value_or("");
        assumptions.push_back(d.assumption ? *d.assumption : "default " + s.name);
    }
    return answer_relation(relation, pack, bindings, given, bound_names, assumptions, asked);
}

}  // namespace qz::core
