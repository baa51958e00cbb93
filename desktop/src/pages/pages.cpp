// Opening capability pages and building their forms.
#include "pages/pages.h"

#include "compute/worker.h"
#include "data/catalogue.h"
#include "model.h"

namespace qz::desktop {

namespace {

std::string blanks_for_underscores(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c == '_') c = ' ';
    return out;
}

// Yields the example's value and unit as copies, or two empty strings when there is no entry or
// the symbol has no example, so callers need no separate check.
std::pair<std::string, std::string> example_of(const CapData* cap, const std::string& symbol) {
    if (!cap) return {};
    auto it = cap->example.find(symbol);
    return it == cap->example.end() ? std::pair<std::string, std::string>() : it->second;
}

InputField field(const std::string& symbol, const std::string& meaning, const std::string& base,
                 const std::string& type, const std::vector<std::string>& choices, bool required,
                 const CapData* cap) {
    auto [ev, eu] = example_of(cap, symbol);
    InputField f;
    f.symbol = symbol;
    f.meaning = meaning;
    f.unit = base;
    f.type = type.empty() ? "number" : type;
    f.choices = choices;
    f.value = ev;
    // The example's own unit wins and the base unit fills in only when it is empty. A symbol
    // without an example therefore starts with an empty value in its base unit.
    f.value_unit = eu.empty() ? base : eu;
    // Taken after the unit fallback above, so the stored example matches exactly what the form
    // first shows.
    f.example_value = f.value;
    f.example_unit = f.value_unit;
    f.required = required;
    return f;
}

}  // namespace

std::string kind_unit(const std::unordered_map<std::string, core::Kind>& kinds, std::string_view kind) {
    auto it = kinds.find(std::string(kind));
    return it == kinds.end() ? std::string() : it->second.unit;
}

// Relations are searched before procedures, so a key present in both gives a relation form. A null
// cap is allowed and merely leaves the values empty.
std::optional<CapabilityForm> form_from(const core::Pack& pack, const CapData* cap, std::string_view key) {
    CapabilityForm form;
    form.key = std::string(key);
    form.model_id = "optimization";
    for (const core::Relation& r : pack.relations) {
        if (r.key != key) continue;
        for (const core::RelationSymbol& s : r.symbols) {
            std::string meaning = s.desc.empty() ? blanks_for_underscores(s.kind) : s.desc;
            // A symbol with a default value in the Pack may be left blank; the others are
            // required.
            form.inputs.push_back(field(s.name, meaning, kind_unit(pack.kinds, s.kind), "number", {},
                                        !s.default_value.has_value(), cap));
        }
        bool named = false;
        // The descriptor's target counts only if this relation has a symbol of that name. For
        // symbols a, b and c with left-hand side a, a target "b" is kept, while "z" falls back to
        // "a".
        if (cap && cap->target)
            for (const core::RelationSymbol& s : r.symbols) named = named || s.name == *cap->target;
        form.target = named ? *cap->target : r.lhs;
        form.example_target = form.target;
        form.any_target = true;
        return form;
    }
    const core::Procedure* p = core::find_procedure(pack.procedures, key);
    if (!p) return std::nullopt;
    for (const core::InputSpec& in : p->inputs)
        form.inputs.push_back(
            field(in.symbol, in.meaning, kind_unit(pack.kinds, in.kind), in.type, in.choices, in.required, cap));
    return form;
}

std::optional<CapabilityForm> form_data(std::string_view key) {
    const core::Pack& pack = opt::model_pack();
    const ModelDescriptor* d = load_model(opt::kModelEntry.id);
    // Stays null when the descriptor or its entry is absent; the form is then built from the Pack
    // alone.
    const CapData* cap = nullptr;
    if (d) {
        auto it = d->caps.find(std::string(key));
        if (it != d->caps.end()) cap = &it->second;
    }
    return form_from(pack, cap, key);
}

// Both early returns come before the first change to the state, so a rejected model or key leaves
// the current page as it was.
void open_capability_page(AppState& s, std::string_view model_id, std::string_view key, bool compute) {
    if (model_id != "optimization") return;
    std::optional<CapabilityForm> form = form_data(key);
    if (!form) return;
    auto page = std::make_unique<CapabilityPage>();
    page->key = std::string(key);
    const ModelDescriptor* d = load_model(model_id);
    if (d) {
        auto it = d->caps.find(page->key);
        // The page keeps a pointer into the descriptor's map, so that entry must stay in place for
        // as long as the page uses it.
        if (it != d->caps.end()) page->descriptor = &it->second;
    }
    page->title = page->descriptor ? page->descriptor->name : blanks_for_underscores(key);
    if (const IndexModel* m = find_model(load_index(), model_id))
        if (auto listing = find_capability(*m, key)) page->topic = listing->topic;
    page->form = std::move(*form);
    page->model_id = std::string(model_id);
    page->model = &opt::kModelEntry;
    page->figures_dark = s.dark;
    // Ownership moves to show_page and `page` is null afterwards, so every field has to be filled
    // in before this call.
    show_page(s, std::move(page));
    s.last_opened = std::make_pair(std::string(model_id), std::string(key));
    s.routed_page.reset();
    s.scroll_to_top = true;
    // Comes last because start_compute receives only the state, which must already hold the new
    // page.
    if (compute) start_compute(s);
}

}  // namespace qz::desktop
