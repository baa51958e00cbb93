// Reader of the catalogue document and the once-built list of the built-in
// model's entry.
#include "data/catalogue.h"

#include "data/record_reader.h"
#include "embedded.h"
#include "model.h"
#include "runtime/value.h"

namespace qz::desktop {

namespace {

using namespace records;

// The size is checked before indexing, so a[0] to a[2] exist. The strings keep the document's
// order, and find_capability relies on it: c[0] is the key it compares and c[1] the name it
// returns.
std::array<std::string, 3> read_triple(const json::Value& v) {
    if (!v.is_array()) invalid_type(v, "a tuple of size 3");
    const json::Array& a = v.items();
    if (a.size() != 3) invalid_length(a.size(), "a tuple of size 3");
    return {read_string(a[0]), read_string(a[1]), read_string(a[2])};
}

std::vector<std::array<std::string, 3>> read_triples(const json::Value& v) {
    std::vector<std::array<std::string, 3>> out;
    for (const json::Value& t : read_sequence(v)) out.push_back(read_triple(t));
    return out;
}

// Accepts both spellings of a record. The array form must hold exactly two values, since neither
// field is optional; the object form takes its keys in any order, so completeness can be judged
// only after the loop.
IndexTopic read_topic(const json::Value& v) {
    static constexpr const char* kWhat = "struct IndexTopic with 2 elements";
    IndexTopic t;
    if (v.is_array()) {
        const json::Array& a = v.items();
        if (a.size() != 2) invalid_length(a.size(), kWhat);
        t.name = read_string(a[0]);
        t.caps = read_triples(a[1]);
        return t;
    }
    if (!v.is_object()) invalid_type(v, "struct IndexTopic");
    FieldSeen seen;
    for (const auto& [key, val] : v.members()) {
        if (key == "name") {
            // Marking comes before reading, so a second "name" is reported as a duplicate even if
            // its value is also of the wrong type.
            seen.mark(0, key);
            t.name = read_string(val);
        } else if (key == "caps") {
            seen.mark(1, key);
            t.caps = read_triples(val);
        }
    }
    // With both fields absent the error names "name", because the first check throws.
    if (!seen.has(0)) missing_field("name");
    if (!seen.has(1)) missing_field("caps");
    return t;
}

std::vector<IndexTopic> read_topics(const json::Value& v) {
    std::vector<IndexTopic> out;
    for (const json::Value& t : read_sequence(v)) out.push_back(read_topic(t));
    return out;
}

IndexModel read_model(const json::Value& v) {
    static constexpr const char* kWhat = "struct IndexModel with 6 elements";
    static constexpr const char* kFields[] = {"id", "display", "field", "summary", "version", "topics"};
    IndexModel m;
    // Entry i here belongs to kFields[i], to a[i] in the array form and to bit i of FieldSeen.
    // Adding or reordering a field means changing all of these together, along with the limits 5
    // and 6 below.
    std::string* texts[] = {&m.id, &m.display, &m.field, &m.summary, &m.version};
    if (v.is_array()) {
        const json::Array& a = v.items();
        if (a.size() != 6) invalid_length(a.size(), kWhat);
        for (int i = 0; i < 5; ++i) *texts[i] = read_string(a[i]);
        m.topics = read_topics(a[5]);
        return m;
    }
    if (!v.is_object()) invalid_type(v, "struct IndexModel");
    FieldSeen seen;
    for (const auto& [key, val] : v.members()) {
        for (unsigned i = 0; i < 6; ++i) {
            // A key that equals none of the six names runs through the loop without effect, so its
            // value is never read or checked.
            if (key != kFields[i]) continue;
            seen.mark(i, key);
            if (i < 5)
                *texts[i] = read_string(val);
            else
                m.topics = read_topics(val);
        }
    }
    // The lowest-numbered absent field is reported: a record lacking both "display" and "topics"
    // gives "missing field `display`".
    for (unsigned i = 0; i < 6; ++i)
        if (!seen.has(i)) missing_field(kFields[i]);
    return m;
}

}  // namespace

json::Expected<std::vector<IndexModel>> parse_catalogue(std::string_view text) {
    auto doc = json::parse_json_text(text);
    if (!doc) return json::Expected<std::vector<IndexModel>>::failure(doc.error());
    // The readers report problems by throwing ReadError from any depth; here it becomes a failure
    // result. Other exception types pass through to the caller.
    try {
        std::vector<IndexModel> out;
        // One bad record fails the whole document: the throw leaves the loop and the records
        // already read are discarded.
        for (const json::Value& m : read_sequence(*doc)) out.push_back(read_model(m));
        return out;
    } catch (const ReadError& e) {
        return json::Expected<std::vector<IndexModel>>::failure(e.what());
    }
}

const std::vector<IndexModel>& load_index() {
    // A function-local static: the first caller parses while concurrent
    // callers wait; the list is never destroyed before the process ends.
    static const std::vector<IndexModel>& index = *[] {
        auto parsed = parse_catalogue(assets::builtin_catalogue_text());
        // If this throws, the static stays uninitialised, so the next call to load_index parses
        // again and throws again for the same text.
        if (!parsed) throw rt::Defect("the bundled index is valid: " + parsed.error());
        auto* kept = new std::vector<IndexModel>();
        // The entries can be moved from because parsed is local to this lambda; the id is compared
        // before its record is moved.
        for (IndexModel& m : *parsed)
            if (m.id == opt::kModelEntry.id) kept->push_back(std::move(m));
        return kept;
    }();
    return index;
}

// The pointer refers to an element of index, so it is valid only while that vector lives and is
// not changed.
const IndexModel* find_model(const std::vector<IndexModel>& index, std::string_view id) {
    for (const IndexModel& m : index)
        if (m.id == id) return &m;
    return nullptr;
}

// A key listed under two topics yields the earlier topic. The result holds its own strings and so
// does not depend on the model's lifetime.
std::optional<CapabilityListing> find_capability(const IndexModel& model, std::string_view key) {
    for (const IndexTopic& t : model.topics)
        for (const auto& c : t.caps)
            if (c[0] == key) return CapabilityListing{c[1], t.name};
    return std::nullopt;
}

// Counts entries, not distinct keys: topics with 3 and 2 triples give 5 even if they share a key.
size_t count_capabilities(const std::vector<IndexModel>& index) {
    size_t n = 0;
    for (const IndexModel& m : index)
        for (const IndexTopic& t : m.topics) n += t.caps.size();
    return n;
}

}  // namespace qz::desktop
