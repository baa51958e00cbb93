// Routing questions to capabilities, and the cached capability search.
#include "route/route.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <optional>

#include "ask/ask.h"
#include "ask/search.h"
#include "ask/tokens.h"
#include "data/catalogue.h"
#include "model.h"
#include "route/field_text.h"
#include "text/trim.h"

namespace qz::desktop {

namespace {

// Yields null when `v` is not an object, the key is absent or its value is not a string, so
// callers need one null test. The pointer refers into `v` and is good only while that JSON value
// lives unchanged.
const std::string* member_string(const json::Value& v, std::string_view key) {
    const json::Value* m = v.is_object() ? v.find(key) : nullptr;
    return m ? m->if_string() : nullptr;
}

// A finite JSON number as a 32-bit float; 0 otherwise.
float score_of(const json::Value* v) {
    if (!v || !v->is_number()) return 0.0f;
    auto d = v->as_double();
    // Dropping NaN here also matters to the sort in search_model: a NaN score would break the
    // strict ordering its comparator must give.
    if (!d || !std::isfinite(*d)) return 0.0f;
    return static_cast<float>(*d);
}

// Besides the blank, the range from '\t' to '\r' covers the ASCII codes 9 to 13: tab, line feed,
// vertical tab, form feed and carriage return.
bool is_ascii_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// One remembered search. The last three fields belong together and are read and written only with
// `lock` held, so a reader cannot pair one search's words with another's hits.
struct SearchCache {
    std::mutex lock;
    // Unset until a first search has been stored, which keeps "nothing stored yet" apart from any
    // stored text.
    std::optional<std::string> query;
    size_t limit = 0;
    std::vector<ModelSearchHit> hits;
};

// Atomic because it is raised outside the cache lock. It is only a count and publishes no other
// data, so relaxed ordering is enough.
std::atomic<uint64_t> computed_searches{0};

// The function-local static is built on first use, and the language makes that construction
// thread-safe.
SearchCache& search_cache() {
    static SearchCache cache;
    return cache;
}

// The values of every alternative of the record that carries its own
// "inputs" object, by capability.
OtherReadings alternative_readings(const json::Value& record) {
    OtherReadings out;
    const json::Value* alts = record.is_object() ? record.find("alternatives") : nullptr;
    if (!alts || !alts->is_array()) return out;
    for (const auto& a : alts->items()) {
        const std::string* cap = member_string(a, "capability");
        const json::Value* inputs = a.is_object() ? a.find("inputs") : nullptr;
        if (!cap || !inputs || !inputs->is_object()) continue;
        // The first alternative with a given capability wins and later ones are dropped, so a
        // lookup by key in the result has one possible match.
        bool repeat = false;
        for (const auto& [k, _] : out) repeat = repeat || k == *cap;
        if (!repeat) out.emplace_back(*cap, read_values(*inputs, *cap));
    }
    return out;
}

// Builds the routed view from a record that names a capability. route_record calls it only after
// finding the "capability" member, so `record` is an object here and the plain record.find calls
// rely on that.
RoutedQuestion routed_from(const json::Value& record, const std::string& key, float score) {
    RoutedQuestion r;
    const std::string* name = member_string(record, "name");
    r.hit = make_hit(kModelId, key, name ? *name : "", score, "");
    const json::Value* request = record.is_object() ? record.find("request") : nullptr;
    const json::Value* inputs = request && request->is_object() ? request->find("inputs") : nullptr;
    // The inputs inside "request" take precedence; the record's own "inputs" serve only when the
    // request is absent or holds no inputs object.
    if (!inputs || !inputs->is_object()) inputs = record.find("inputs");
    if (inputs && inputs->is_object()) {
        ReadValues own = read_values(*inputs, key);
        // `values` and `read` come from one pass over the same members, so entry i of one belongs
        // to entry i of the other. Move or change them together.
        r.values = std::move(own.values);
        r.read = std::move(own.read);
    }
    r.readings = alternative_readings(record);
    if (request && request->is_object())
        if (const std::string* t = member_string(*request, "target")) r.asked = *t;
    if (const json::Value* alts = record.find("alternatives"); alts && alts->is_array())
        for (const auto& a : alts->items()) {
            const std::string* cap = member_string(a, "capability");
            if (!cap) continue;
            const std::string* n = member_string(a, "name");
            ModelSearchHit h = make_hit(kModelId, *cap, n ? *n : "", 0.0f, "");
            // An alternative equal to the routed hit or to one already listed is skipped, since
            // the reader may name the chosen capability among its alternatives too.
            bool repeat = h.model_id == r.hit.model_id && h.key == r.hit.key;
            for (const auto& o : r.others) repeat = repeat || (o.model_id == h.model_id && o.key == h.key);
            if (!repeat) r.others.push_back(std::move(h));
        }
    // Cut after duplicates are removed, so repeats do not use up any of the six places.
    if (r.others.size() > 6) r.others.resize(6);
    if (const std::string* o = member_string(record, "outcome")) r.outcome = *o;
    if (const std::string* m = member_string(record, "message")) r.message = *m;
    const json::Value* answer = record.find("answer");
    // An ambiguous record counts as unanswered even when it carries an answer, and an "answer"
    // that is JSON null counts as none.
    r.answered = r.outcome != "AMBIGUOUS" && answer && !answer->is_null();
    r.needs = json_strings(record.find("needs"));
    return r;
}

// Builds the view for a record that names no capability. `t` is the trimmed question and is used
// only when the record has no "alternatives" array and the search must supply the closest
// capabilities.
NoReading no_reading_from(const json::Value& record, const std::string& t) {
    NoReading n;
    const json::Value* alts = record.is_object() ? record.find("alternatives") : nullptr;
    if (alts && alts->is_array())
        for (const auto& a : alts->items()) {
            const std::string* cap = member_string(a, "capability");
            if (!cap) continue;
            const std::string* name = member_string(a, "name");
            n.closest.push_back(make_hit(kModelId, *cap, name ? *name : "", 0.0f, ""));
        }
    n.readings = alternative_readings(record);
    // The reader's own list of capabilities, even an empty one, stands: it
    // ranks them on their names and keywords, where the search also matches
    // words of their inputs' descriptions. The search fills in only for a
    // record that offers none at all.
    if (!(alts && alts->is_array())) n.closest = search_model(t, 6);
    if (n.closest.size() > 6) n.closest.resize(6);
    const std::string* outcome = member_string(record, "outcome");
    const std::string* message = member_string(record, "message");
    // An ambiguous outcome without a message text falls back to the general no-reading message and
    // offers no choice.
    const bool ambiguous = outcome && *outcome == "AMBIGUOUS" && message && !message->empty();
    n.message = ambiguous ? *message : kNoReadingMessage;
    // The user is asked to choose only if there is something to choose from, so an ambiguous
    // record with an empty list shows its message alone.
    n.choose = ambiguous && !n.closest.empty();
    return n;
}

}  // namespace

// The pointer refers into `procedure.inputs`, so it must not outlive the procedure or a change to
// that list.
const core::InputSpec* find_input(const core::Procedure& procedure, std::string_view symbol) {
    for (const core::InputSpec& in : procedure.inputs)
        if (in.symbol == symbol) return &in;
    return nullptr;
}

std::pair<std::string, std::string> split_number_unit(std::string_view s) {
    if (s.empty()) return {"", ""};
    const size_t n = s.size();
    // `i` marks the end of an optional sign and `j` the end of the number. For "-1.5e3 kN", i is
    // 1, j stops at 4 before the "e", and the exponent step moves j to 6, giving "-1.5e3" and
    // "kN".
    const size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    size_t j = i;
    while (j < n && (s[j] == '.' || is_digit(s[j]))) ++j;
    // The exponent is taken only if a digit follows the "e" and its optional sign. In "2e kg" j
    // stays at 1, the next character is "e" rather than white space, and the whole text remains
    // the value.
    if (j > i && j < n && (s[j] == 'e' || s[j] == 'E')) {
        size_t k = j + 1;
        if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
        if (k < n && is_digit(s[k])) {
            while (k < n && is_digit(s[k])) ++k;
            j = k;
        }
    }
    // The scan also accepts dots alone, so at least one digit is required: ". m" is not split.
    const bool digit = std::any_of(s.begin() + static_cast<std::ptrdiff_t>(i), s.begin() + static_cast<std::ptrdiff_t>(j),
                                   is_digit);
    // White space must follow the number directly. "3kg" therefore stays one value with an empty
    // unit.
    if (j > i && digit && j < n && is_ascii_space(s[j]))
        return {std::string(s.substr(0, j)), std::string(text::trim_white(s.substr(j)))};
    return {std::string(s), ""};
}

std::string number_field_text(const json::Value& number) {
    std::string t = number.number_text();
    const size_t dot = t.find('.');
    // Text without a dot, or with no digit before it, is returned unchanged.
    if (dot == std::string::npos || dot == 0) return t;
    const size_t start = t[0] == '-' ? 1 : 0;
    if (dot == start) return t;
    for (size_t i = start; i < dot; ++i)
        if (!is_digit(t[i])) return t;
    // Everything after the dot must be zeros, so "3.50" stays, and "3.0e5" stays too because its
    // "e" stops the check; cutting that one would change its value.
    for (size_t i = dot + 1; i < t.size(); ++i)
        if (t[i] != '0') return t;
    t.resize(dot);
    return t;
}

std::pair<std::string, std::string> value_texts(const json::Value& v) {
    if (v.is_string()) return split_number_unit(text::trim_white(v.str()));
    if (v.is_number()) return {number_field_text(v), ""};
    if (v.is_bool()) return {v.as_bool() ? "true" : "false", ""};
    if (v.is_null()) return {"", ""};
    if (v.is_array()) {
        // Only an array without nested arrays or objects becomes a comma list: [1.0, "a", true]
        // gives "1, a, true". An empty array gives an empty text, and a nested one falls through
        // to its JSON text.
        bool flat = true;
        for (const auto& e : v.items()) flat = flat && !e.is_array() && !e.is_object();
        if (flat) {
            std::string out;
            for (size_t k = 0; k < v.items().size(); ++k) {
                if (k) out += ", ";
                const auto& e = v.items()[k];
                out += e.is_string() ? e.str() : e.is_number() ? number_field_text(e) : json::write_json(e);
            }
            return {out, ""};
        }
    }
    return {json::write_json(v), ""};
}

std::vector<std::string> json_strings(const json::Value* array) {
    std::vector<std::string> out;
    if (!array || !array->is_array()) return out;
    for (const auto& e : array->items())
        if (e.is_string()) out.push_back(e.str());
    return out;
}

RoutedQuestion clone_routed_question(const RoutedQuestion& routed) { return routed; }

ReadValues read_values(const json::Value& inputs, std::string_view key) {
    ReadValues out;
    if (!inputs.is_object()) return out;
    // An unknown key gives no procedure, and each value then falls back to value_texts instead of
    // being lost.
    const core::Procedure* procedure = core::find_procedure(opt::model_pack().procedures, key);
    for (const auto& [n, v] : inputs.members()) {
        const core::InputSpec* input = procedure ? find_input(*procedure, n) : nullptr;
        auto [value, unit] = input ? field_texts(v, *input) : value_texts(v);
        out.values.emplace_back(n, std::move(value), std::move(unit));
        // The raw JSON value is kept beside its texts, pushed in the same step so that both lists
        // stay in the same order.
        out.read.push_back(v);
    }
    return out;
}

std::optional<RoutedQuestion> chosen_reading(const NoReading& view, const ModelSearchHit& chosen) {
    const ReadValues* own = nullptr;
    for (const auto& [k, v] : view.readings)
        if (k == chosen.key) own = &v;
    // The choice is refused when the view holds no reading for the key or when the hit belongs to
    // another model, since the readings are keyed by capability alone.
    if (!own || chosen.model_id != kModelId) return std::nullopt;
    RoutedQuestion r;
    r.hit = chosen;
    r.values = own->values;
    r.read = own->read;
    // The remaining offers become the other readings, without the chosen one and without repeats,
    // by the same test as in routed_from.
    for (const ModelSearchHit& h : view.closest) {
        bool repeat = h.model_id == r.hit.model_id && h.key == r.hit.key;
        for (const auto& o : r.others) repeat = repeat || (o.model_id == h.model_id && o.key == h.key);
        if (!repeat) r.others.push_back(h);
    }
    r.readings = view.readings;
    r.outcome = "AMBIGUOUS";
    r.chosen = true;
    return r;
}

const ReadValues* values_for(const RoutedQuestion& routed, std::string_view key) {
    // The routed capability's own key gives null even if `readings` has an entry for it. A
    // returned pointer refers into `routed.readings` and lasts only as long as that list is
    // unchanged.
    if (routed.hit.key != key)
        for (const auto& [k, v] : routed.readings)
            if (k == key) return &v;
    return nullptr;
}

uint64_t search_model_computed() { return computed_searches.load(std::memory_order_relaxed); }

ModelSearchHit make_hit(std::string_view model_id, std::string_view key, std::string_view name, float score,
                        std::string_view fallback_topic) {
    const auto& index = load_index();
    ModelSearchHit h;
    h.key = std::string(key);
    h.model_id = std::string(model_id);
    h.score = score;
    // The catalogue is asked first for the model and then for the capability, so an unknown model
    // falls back to the passed texts and shows its id as the display name.
    const IndexModel* model = find_model(index, model_id);
    std::optional<CapabilityListing> listing;
    if (model) listing = find_capability(*model, key);
    if (listing) {
        h.name = listing->name;
        h.topic = listing->topic;
    } else {
        h.name = std::string(name.empty() ? key : name);
        h.topic = std::string(fallback_topic);
    }
    h.model_display = model ? model->display : std::string(model_id);
    return h;
}

std::vector<ModelSearchHit> search_model(std::string_view words, size_t limit) {
    // Decoded to code points so that the white space test sees whole characters rather than single
    // UTF-8 bytes.
    std::u32string w = ask::decode_utf8(words);
    size_t lead = 0;
    while (lead < w.size() && ask::is_white_space(w[lead])) ++lead;
    // The stripped text is also the cache key: "  beam" and "beam" share an entry, while "beam "
    // is a different search.
    const std::string q = ask::encode_utf8(std::u32string_view(w).substr(lead));
    if (text::trim_white(q).empty()) return {};
    SearchCache& cache = search_cache();
    {
        std::lock_guard guard(cache.lock);
        // The limit must match as well, because hits cut for a smaller limit cannot answer a
        // larger one. The hits are copied out while the lock is held.
        if (cache.query && *cache.query == q && cache.limit == limit) return cache.hits;
    }
    const core::Pack& pack = opt::model_pack();
    // The lock is not held from here to the store below, so a slow search does not block other
    // callers. Two threads asking the same new words may both compute, and both are counted.
    computed_searches.fetch_add(1, std::memory_order_relaxed);
    std::vector<ModelSearchHit> hits;
    auto parsed = json::parse_json_text(ask::search_capabilities(pack, q, limit));
    if (parsed && parsed->is_array())
        for (const auto& e : parsed->items()) {
            const std::string* key = member_string(e, "key");
            if (!key) continue;
            const std::string* name = member_string(e, "name");
            const std::string* topic = member_string(e, "topic");
            hits.push_back(make_hit(kModelId, *key, name ? *name : "", score_of(e.find("score")), topic ? *topic : ""));
        }
    // Sorted before the cut to `limit`, so the lowest-ranked hits are the ones dropped.
    std::stable_sort(hits.begin(), hits.end(), [](const ModelSearchHit& a, const ModelSearchHit& b) {
        if (a.score != b.score) return a.score > b.score;
        if (a.model_id != b.model_id) return a.model_id < b.model_id;
        return a.key < b.key;
    });
    if (hits.size() > limit) hits.resize(limit);
    {
        std::lock_guard guard(cache.lock);
        cache.query = q;
        cache.limit = limit;
        cache.hits = hits;
    }
    return hits;
}

RouteResult route_record(const json::Value& record, const std::string& t) {
    if (const std::string* key = member_string(record, "capability")) {
        float score = 0.0f;
        // Searches directly rather than through search_model, so routing a question neither
        // replaces the kept search nor raises its count. A capability outside these 20 results
        // keeps the score 0.
        auto parsed = json::parse_json_text(ask::search_capabilities(opt::model_pack(), t, 20));
        if (parsed && parsed->is_array())
            for (const auto& e : parsed->items()) {
                const std::string* k = member_string(e, "key");
                if (k && *k == *key) {
                    score = score_of(e.find("score"));
                    break;
                }
            }
        return routed_from(record, *key, score);
    }
    return no_reading_from(record, t);
}

RouteResult route_question(std::string_view question, const AskFn& ask) {
    // An owned copy, because the record builders take a std::string and the text is used again
    // after the reader returns.
    const std::string t(text::trim_white(question));
    if (t.empty()) return NoReading{kBlankQuestionMessage, {}};
    // Fetching the model pack comes first inside the guard, so an exception from it ends in the
    // same stopped message as one from the reader.
    try {
        (void)opt::model_pack();
        return route_record(ask(t), t);
    } catch (...) {
        // A defect reached by a question ends its routing, not the process.
        return NoReading{kStoppedMessage, {}};
    }
}

RouteResult route_question(std::string_view question) {
    return route_question(question, [](std::string_view t) { return ask::ask_question(opt::model_pack(), t); });
}

}  // namespace qz::desktop
