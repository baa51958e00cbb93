/*
 * Turns the text of a distribution document into a Pack and looks entries up in it.
 * load_distribution_text parses the text, then reads kinds, relations, procedures and labels in
 * that order, and the first fault ends the load with a failure, so a partly filled Pack is not
 * handed out. Descriptive fields that are missing or of another type fall back on defaults, while
 * a required expression or list that is missing or does not compile is a fault. The lookups return
 * pointers into the Pack's own containers or null, so the Pack must outlive their results.
 */
#include "core/pack.h"

#include <cctype>
#include <cmath>
#include <utility>

#include "runtime/floatparse.h"

namespace qz::core {

namespace {

using json::Value;

// ---------------------------------------------------------------------------
// Field readers: a missing key or a value of another type gives the default.
// ---------------------------------------------------------------------------

std::string text_of(const Value& obj, std::string_view key) {
    // Missing, mistyped and empty text look the same to the caller. read_relation uses this to put
    // "plain" and "any" in place of an empty role or sign.
    const Value* v = obj.find(key);
    return v && v->is_string() ? v->str() : std::string();
}

std::vector<std::string> text_list_of(const Value& obj, std::string_view key) {
    std::vector<std::string> out;
    const Value* v = obj.find(key);
    if (!v || !v->is_array()) return out;
    // Items that are not strings are dropped and later ones move up: ["1", 2, "3"] gives "1" and
    // "3", so positions can differ from the document's.
    for (const Value& item : v->items())
        if (item.is_string()) out.push_back(item.str());
    return out;
}

bool flag_of(const Value& obj, std::string_view key, bool fallback = false) {
    const Value* v = obj.find(key);
    return v && v->is_bool() ? v->as_bool() : fallback;
}

// Nothing means that no limit was declared, which is how the length fields of InputSpec tell a
// missing limit from a limit of 0.
std::optional<uint64_t> count_of(const Value& obj, std::string_view key) {
    const Value* v = obj.find(key);
    return v ? v->as_count() : std::nullopt;
}

std::optional<Bound> bound_of(const Value& obj, std::string_view key) {
    const Value* v = obj.find(key);
    if (!v || !v->is_number()) return std::nullopt;
    // Integers are tried first so that the text keeps each digit even where the double rounds:
    // 9007199254740993 gets the value 9007199254740992 but its own digits as text.
    if (auto i = v->as_int64()) return Bound{static_cast<double>(*i), std::to_string(*i)};
    auto d = v->as_double();
    // A number without a finite double is treated as no limit at all.
    if (!d || !std::isfinite(*d)) return std::nullopt;
    return Bound{*d, json::double_repr(*d)};
}

// Reads a float text as written in a symbol default: decimal forms and the
// words inf, infinity and nan (any case, optional sign).
json::Expected<double> read_float_text(std::string_view text) {
    using R = json::Expected<double>;
    std::string_view s = rt::trim_unicode_space(text);
    if (s.empty()) return R::failure("cannot parse float from empty string");
    // The sign is taken off for comparing the words; read_double below gets s with its sign.
    // "-Infinity" becomes "infinity" with neg set and gives minus infinity, while "-2.5" matches
    // no word and is read whole.
    std::string_view body = s;
    bool neg = false;
    if (body[0] == '+' || body[0] == '-') {
        neg = body[0] == '-';
        body.remove_prefix(1);
    }
    std::string lower;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes outside ASCII can have as plain char.
    for (char c : body) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "inf" || lower == "infinity") return neg ? -INFINITY : INFINITY;
    if (lower == "nan") return std::nan("");
    if (auto d = json::read_double(s)) return *d;
    return R::failure("invalid float literal");
}

// An expression field that must be present.
json::Expected<ExprNode> required_expr(const Value& obj, std::string_view key) {
    const Value* v = obj.find(key);
    // A missing key is passed on as a default Value, so compile_expr decides the result and
    // supplies the error text.
    return compile_expr(v ? *v : Value());
}

// An expression list field that must be an array.
json::Expected<std::vector<ExprNode>> required_expr_list(const Value& obj, std::string_view key) {
    using L = json::Expected<std::vector<ExprNode>>;
    const Value* v = obj.find(key);
    // A missing list is a failure here, unlike in text_list_of, which would give an empty one.
    if (!v || !v->is_array()) return L::failure("expected a list");
    return compile_expr_list(*v);
}

using Fail = json::Expected<bool>;

// Cannot fail: an entry that is not an object gives a default InputSpec, which the caller still
// appends, so the inputs keep their positions.
InputSpec read_input(const Value& v) {
    InputSpec in;
    if (!v.is_object()) return in;
    in.symbol = text_of(v, "symbol");
    in.kind = text_of(v, "kind");
    in.meaning = text_of(v, "meaning");
    // An input is required unless the document says false, so leaving the flag out is the strict
    // choice.
    in.required = flag_of(v, "required", true);
    in.type = text_of(v, "type");
    in.choices = text_list_of(v, "choices");
    in.min = bound_of(v, "min");
    in.max = bound_of(v, "max");
    in.min_length = count_of(v, "min_length");
    in.max_length = count_of(v, "max_length");
    return in;
}

Fail read_procedure(const Value& v, Procedure& p) {
    // An entry that is not an object counts as read, and the caller appends the default Procedure
    // with its empty key. The bool inside Fail carries no meaning; callers test whether the
    // Expected holds a value.
    if (!v.is_object()) return true;
    if (const Value* ins = v.find("inputs"); ins && ins->is_array())
        for (const Value& i : ins->items()) p.inputs.push_back(read_input(i));
    if (const Value* outs = v.find("outputs"); outs && outs->is_array()) {
        for (const Value& o : outs->items()) {
            OutputSpec out;
            if (o.is_object()) {
                // An absent or null expression leaves out.expr empty, whereas one that is present
                // has to compile.
                if (const Value* e = o.find("expr"); e && !e->is_null()) {
                    QZ_TRY(out.expr, compile_expr(*e));
                }
                out.symbol = text_of(o, "symbol");
                out.kind = text_of(o, "kind");
                out.meaning = text_of(o, "meaning");
            }
            // Appended even when the entry is not an object, so outputs stay in step with the
            // document's list.
            p.outputs.push_back(std::move(out));
        }
    }
    if (const Value* conds = v.find("conditions"); conds && conds->is_array()) {
        for (const Value& c : conds->items()) {
            Condition cond;
            QZ_TRY(cond.diff, required_expr(c, "diff"));
            cond.text = text_of(c, "text");
            cond.op = text_of(c, "op");
            p.conditions.push_back(std::move(cond));
        }
    }
    if (const Value* eqs = v.find("equations"); eqs && eqs->is_array()) {
        for (const Value& e : eqs->items()) {
            // Both sides are compiled before the equation is stored, so p.equations does not hold
            // a half-read pair.
            QZ_TRY(ExprNode lhs, required_expr(e, "lhs"));
            QZ_TRY(ExprNode rhs, required_expr(e, "rhs"));
            p.equations.push_back(Equation{std::move(lhs), std::move(rhs)});
        }
    }
    p.key = text_of(v, "key");
    p.name = text_of(v, "name");
    p.method = text_of(v, "method");
    p.primary = text_of(v, "primary");
    p.assumptions = text_list_of(v, "assumptions");
    p.structured_example = text_of(v, "structured_example");
    p.native = flag_of(v, "native");
    p.topic = text_of(v, "topic");
    p.keywords = text_list_of(v, "keywords");
    p.templates = text_list_of(v, "templates");
    p.questions = text_list_of(v, "questions");
    return true;
}

Fail read_relation(const Value& v, Relation& r) {
    const Value* symbols = v.find("symbols");
    if (!symbols || !symbols->is_object()) return Fail::failure("no symbols");
    std::string key = text_of(v, "key");
    // "order" decides which symbols are read and in what sequence; a member of "symbols" that it
    // does not name is ignored.
    for (const std::string& name : text_list_of(v, "order")) {
        const Value* s = symbols->find(name);
        // A name of "order" without its symbol is a fault of the document.
        if (!s) return Fail::failure("no symbol " + name);
        RelationSymbol sym;
        sym.name = name;
        if (const Value* d = s->find("default"); d && d->is_object()) {
            SymbolDefault def;
            const Value* val = d->find("value");
            if (val && val->is_number()) {
                auto x = val->as_double();
                def.value = x && std::isfinite(*x) ? *x : 0.0;
            } else if (val && val->is_string()) {
                // Text defaults can express infinity and NaN, for which JSON numbers have no
                // notation.
                QZ_TRY(def.value, read_float_text(val->str()));
            } else {
                return Fail::failure(key + ": bad default");
            }
            def.unit = text_of(*d, "unit");
            // Kept optional so that a default without an assumption differs from one whose
            // assumption is empty text.
            if (const Value* a = d->find("assumption"); a && a->is_string()) def.assumption = a->str();
            def.unless = text_list_of(*d, "unless");
            sym.default_value = std::move(def);
        }
        std::string role = text_of(*s, "role");
        sym.role = role.empty() ? "plain" : role;
        std::string sign = text_of(*s, "sign");
        sym.sign = sign.empty() ? "any" : sign;
        sym.kind = text_of(*s, "kind");
        sym.desc = text_of(*s, "desc");
        r.symbols.push_back(std::move(sym));
    }
    const Value* forms = v.find("forms");
    if (!forms || !forms->is_object()) return Fail::failure("no forms");
    for (const auto& [quantity, list] : forms->members()) {
        if (!list.is_array()) return Fail::failure("bad forms");
        std::vector<RelationForm> out;
        for (const Value& f : list.items()) {
            RelationForm rf;
            // "alt" and "variants" may be left out, but "form", "terms" and "bounded_terms" below
            // are required for each form.
            if (const Value* alt = f.find("alt"); alt && alt->is_object()) {
                QZ_TRY(rf.alt, compile_expr(*alt));
            }
            if (const Value* var = f.find("variants"); var && var->is_array()) {
                QZ_TRY(rf.variants, compile_expr_list(*var));
            }
            QZ_TRY(rf.form, required_expr(f, "form"));
            QZ_TRY(rf.terms, required_expr_list(f, "terms"));
            QZ_TRY(rf.bounded_terms, required_expr_list(f, "bounded_terms"));
            out.push_back(std::move(rf));
        }
        // If a quantity comes up twice, the later list replaces the earlier one but keeps its
        // place: r, v, r ends as r, v with the second list for r. This keeps the order of first
        // appearance that Relation::forms promises.
        bool replaced = false;
        for (auto& entry : r.forms) {
            if (entry.first == quantity) {
                entry.second = std::move(out);
                replaced = true;
                break;
            }
        }
        if (!replaced) r.forms.emplace_back(quantity, std::move(out));
    }
    r.key = key;
    r.name = text_of(v, "name");
    r.equation = text_of(v, "equation");
    r.lhs = text_of(v, "lhs");
    r.assumptions = text_list_of(v, "assumptions");
    r.requires_ = text_list_of(v, "requires");
    r.excludes = text_list_of(v, "excludes");
    r.dimensions_consistent = flag_of(v, "dimensions_consistent");
    // Both residual lists must be present as arrays, even for a relation that has nothing to put
    // in them.
    QZ_TRY(r.residual_terms, required_expr_list(v, "residual_terms"));
    QZ_TRY(r.residual_bounded, required_expr_list(v, "residual_bounded"));
    r.family = text_of(v, "family");
    r.examples = text_list_of(v, "examples");
    return true;
}

}  // namespace

// Null means that the relation has no entry for the quantity, which differs from an entry with an
// empty list. The pointer is valid until forms changes.
const std::vector<RelationForm>* Relation::forms_for(std::string_view quantity) const {
    for (const auto& entry : forms)
        if (entry.first == quantity) return &entry.second;
    return nullptr;
}

const Kind* Pack::find_kind(std::string_view name) const {
    // The map is keyed by std::string without a transparent hash, so the view is copied for the
    // lookup.
    auto it = kinds.find(std::string(name));
    return it == kinds.end() ? nullptr : &it->second;
}

const std::pair<std::string, std::string>* Pack::find_label(std::string_view name) const {
    auto it = labels.find(std::string(name));
    return it == labels.end() ? nullptr : &it->second;
}

json::Expected<Pack> load_distribution_text(std::string_view text) {
    using R = json::Expected<Pack>;
    auto parsed = json::parse_json_text(text);
    if (!parsed) return R::failure(parsed.error());
    const Value& doc = *parsed;
    Pack pack;

    const Value* kinds = doc.find("kinds");
    if (!kinds || !kinds->is_object()) return R::failure("no kinds");
    for (const auto& [name, kv] : kinds->members()) {
        Kind k;
        k.name = name;
        std::vector<std::string> dim = text_list_of(kv, "dim");
        // Entries past kBaseDimensions are ignored, and a shorter list leaves the remaining
        // dimensions at their initial value.
        for (size_t i = 0; i < dim.size() && i < kBaseDimensions; ++i) {
            auto e = parse_rational(dim[i]);
            if (!e) return R::failure("bad dimension of " + name);
            k.dim[i] = *e;
        }
        k.unit = text_of(kv, "unit");
        k.difference = flag_of(kv, "difference");
        // A kind name that occurs again overwrites the earlier kind.
        pack.kinds[name] = std::move(k);
    }

    const Value* relations = doc.find("relations");
    if (!relations || !relations->is_array()) return R::failure("no relations");
    for (const Value& rv : relations->items()) {
        Relation r;
        auto ok = read_relation(rv, r);
        // The partly filled relation is dropped with r, and the reader's message becomes the
        // load's error.
        if (!ok) return R::failure(ok.error());
        pack.relations.push_back(std::move(r));
    }

    // Procedures are optional as a section, unlike kinds and relations, but a fault inside one
    // still fails the whole load.
    if (const Value* procs = doc.find("procedures"); procs && procs->is_array()) {
        for (const Value& pv : procs->items()) {
            Procedure p;
            auto ok = read_procedure(pv, p);
            if (!ok) return R::failure(ok.error());
            pack.procedures.push_back(std::move(p));
        }
    }

    if (const Value* labels = doc.find("labels"); labels && labels->is_object()) {
        for (const auto& [name, lv] : labels->members()) {
            const json::Array* a = lv.if_array();
            // A label that is not a list of exactly two items is skipped without failing the load;
            // an item that is not a string becomes empty text.
            if (!a || a->size() != 2) continue;
            auto text = [](const Value& x) { return x.is_string() ? x.str() : std::string(); };
            pack.labels[name] = {text((*a)[0]), text((*a)[1])};
        }
    }

    pack.model = text_of(doc, "model");
    pack.distribution = text_of(doc, "distribution");
    pack.version = text_of(doc, "version");
    // Terms are stored as they come, whatever their JSON type, while worked forms are taken from
    // an array and otherwise stay empty.
    if (const Value* terms = doc.find("terms")) pack.terms = *terms;
    if (const Value* forms = doc.find("forms"); forms && forms->is_array()) pack.forms = forms->items();
    return pack;
}

// A linear search in document order, so a later procedure with the same key is not reachable here.
// The pointer is valid until the vector changes.
const Procedure* find_procedure(const std::vector<Procedure>& procedures, std::string_view key) {
    for (const Procedure& p : procedures)
        if (p.key == key) return &p;
    return nullptr;
}

}  // namespace qz::core
