// Reader of the model descriptor document and the once-built descriptor of
// the built-in model.
#include "data/descriptor.h"

#include "data/record_reader.h"
#include "model.h"

namespace qz::desktop {

namespace {

using namespace records;

// Both elements must be JSON strings, so a value written as the number 5 fails with "invalid type:
// integer `5`, expected a string".
std::pair<std::string, std::string> read_pair(const json::Value& v) {
    if (!v.is_array()) invalid_type(v, "a tuple of size 2");
    const json::Array& a = v.items();
    if (a.size() != 2) invalid_length(a.size(), "a tuple of size 2");
    return {read_string(a[0]), read_string(a[1])};
}

// For example ["2", 1] becomes the text "2" with style 1. The style is checked only for the range
// of a byte, so code that uses it must cope with values above 2.
EqRun read_run(const json::Value& v) {
    if (!v.is_array()) invalid_type(v, "a tuple of size 2");
    const json::Array& a = v.items();
    if (a.size() != 2) invalid_length(a.size(), "a tuple of size 2");
    return {read_string(a[0]), read_u8(a[1])};
}

// Null gives the same result as an absent field, whereas an empty string stays a present value.
std::optional<std::string> read_opt_string(const json::Value& v) {
    if (v.is_null()) return std::nullopt;
    return read_string(v);
}

// No field is required, so neither form ends with a missing-field check; an empty array or object
// gives three empty strings.
OutputInfo read_output(const json::Value& v) {
    OutputInfo o;
    std::string* fields[] = {&o.symbol, &o.meaning, &o.unit};
    static constexpr const char* kNames[] = {"symbol", "meaning", "unit"};
    if (v.is_array()) {
        const json::Array& a = v.items();
        if (a.size() > 3) invalid_length(a.size(), "struct Output with 3 elements");
        // The size check above keeps i within the three pointers. Two values such as ["F",
        // "force"] set symbol and meaning and leave unit empty.
        for (size_t i = 0; i < a.size(); ++i) *fields[i] = read_string(a[i]);
        return o;
    }
    if (!v.is_object()) invalid_type(v, "struct Output");
    FieldSeen seen;
    for (const auto& [key, val] : v.members())
        for (unsigned i = 0; i < 3; ++i)
            if (key == kNames[i]) {
                seen.mark(i, key);
                *fields[i] = read_string(val);
            }
    return o;
}

// Both texts are optional. In the array form, position decides the field, so [null, "x"] leaves
// short_text unset and sets standard.
Explain read_explain(const json::Value& v) {
    Explain e;
    if (v.is_array()) {
        const json::Array& a = v.items();
        if (a.size() > 2) invalid_length(a.size(), "struct Explain with 2 elements");
        if (a.size() > 0) e.short_text = read_opt_string(a[0]);
        if (a.size() > 1) e.standard = read_opt_string(a[1]);
        return e;
    }
    if (!v.is_object()) invalid_type(v, "struct Explain");
    FieldSeen seen;
    for (const auto& [key, val] : v.members()) {
        if (key == "short") {
            // The field counts as seen even when its value is null, so a null followed by a text
            // under the same key is still a duplicate.
            seen.mark(0, key);
            e.short_text = read_opt_string(val);
        } else if (key == "standard") {
            seen.mark(1, key);
            e.standard = read_opt_string(val);
        }
    }
    return e;
}

// The position in this table is also the position in the array form, the FieldSeen number and the
// case number in read_cap_field. A new field has to be added to each of them, and the count 11 in
// read_cap raised with it.
constexpr const char* kCapFields[] = {"name",       "kind",      "purpose", "eq",
                                      "math",       "conditions", "cond_math", "outputs",
                                      "question",   "target",    "example"};

// Both forms of a CapData record end here, so a field follows the same rules whether it came by
// position or by key. The caller ensures i is 0 to 10; another number would leave c unchanged.
void read_cap_field(CapData& c, unsigned i, const json::Value& v) {
    switch (i) {
        case 0: c.name = read_string(v); break;
        case 1: c.kind = read_string(v); break;
        case 2: c.purpose = read_string(v); break;
        case 3:
            c.eq.clear();
            for (const json::Value& r : read_sequence(v)) c.eq.push_back(read_run(r));
            break;
        case 4:
            // The markup is stored as a JSON value without looking at its shape, so a malformed
            // formula is not reported as a reading error.
            if (v.is_null())
                c.math.reset();
            else
                c.math = v;
            break;
        case 5:
            c.conditions.clear();
            for (const json::Value& s : read_sequence(v)) c.conditions.push_back(read_string(s));
            break;
        case 6:
            c.cond_math.clear();
            // A null element becomes an empty optional rather than being skipped, so the positions
            // in the list stay those of the document. The explicit optional gives both arms of the
            // conditional one type.
            for (const json::Value& m : read_sequence(v))
                c.cond_math.push_back(m.is_null() ? std::nullopt : std::optional<json::Value>(m));
            break;
        case 7:
            c.outputs.clear();
            for (const json::Value& o : read_sequence(v)) c.outputs.push_back(read_output(o));
            break;
        case 8: c.question = read_string(v); break;
        case 9: c.target = read_opt_string(v); break;
        case 10:
            c.example.clear();
            // Assigning through the subscript lets a later entry for the same symbol replace an
            // earlier one, with no duplicate error as for record fields.
            for (const auto& [sym, pair] : read_map(v)) c.example[sym] = read_pair(pair);
            break;
    }
}

CapData read_cap(const json::Value& v) {
    CapData c;
    if (v.is_array()) {
        const json::Array& a = v.items();
        // The name is the first value and the only required one, so an empty array is refused
        // while ["Speed"] is enough and leaves the other ten fields at their defaults.
        if (a.empty()) invalid_length(0, "struct CapData with 11 elements");
        if (a.size() > 11) invalid_length(a.size(), "struct CapData with 11 elements");
        for (unsigned i = 0; i < a.size(); ++i) read_cap_field(c, i, a[i]);
        return c;
    }
    if (!v.is_object()) invalid_type(v, "struct CapData");
    FieldSeen seen;
    for (const auto& [key, val] : v.members())
        for (unsigned i = 0; i < 11; ++i)
            if (key == kCapFields[i]) {
                seen.mark(i, key);
                read_cap_field(c, i, val);
            }
    // Only the object form needs this check; the array form has its name once it is not empty.
    if (!seen.has(0)) missing_field("name");
    return c;
}

// Unlike the records nested in it, the descriptor itself has no array form: a top-level array is
// an "invalid type" error.
ModelDescriptor read_descriptor(const json::Value& v) {
    if (!v.is_object()) invalid_type(v, "struct ModelDescriptor");
    ModelDescriptor d;
    static constexpr const char* kFields[] = {"id", "dist", "display", "version", "caps", "explain"};
    // Covers only fields 0 to 3, the plain texts; fields 4 and 5 are maps and take the branches
    // below, so the limit 4 must follow the length of this array.
    std::string* texts[] = {&d.id, &d.dist, &d.display, &d.version};
    FieldSeen seen;
    for (const auto& [key, val] : v.members()) {
        for (unsigned i = 0; i < 6; ++i) {
            if (key != kFields[i]) continue;
            // Throws on a repeated field before its value is read, so a second "caps" never gets
            // to clear the first.
            seen.mark(i, key);
            if (i < 4) {
                *texts[i] = read_string(val);
            } else if (i == 4) {
                d.caps.clear();
                // A key given twice keeps the later value.
                for (const auto& [k, cap] : read_map(val)) d.caps[k] = read_cap(cap);
            } else {
                d.explain.clear();
                for (const auto& [k, e] : read_map(val)) d.explain[k] = read_explain(e);
            }
        }
    }
    // Fields 0, 2 and 4 are required. An absent "dist", "version" or "explain" is no error and
    // stays empty.
    if (!seen.has(0)) missing_field("id");
    if (!seen.has(2)) missing_field("display");
    if (!seen.has(4)) missing_field("caps");
    return d;
}

}  // namespace

json::Expected<ModelDescriptor> parse_descriptor(std::string_view text) {
    auto doc = json::parse_json_text(text);
    if (!doc) return json::Expected<ModelDescriptor>::failure(doc.error());
    // A ReadError thrown anywhere in the nested readers ends the reading, and the partly filled
    // descriptor is dropped.
    try {
        return read_descriptor(*doc);
    } catch (const ReadError& e) {
        return json::Expected<ModelDescriptor>::failure(e.what());
    }
}

// Uses the same read_cap as the "caps" map of a descriptor, for callers that already hold a parsed
// JSON value.
json::Expected<CapData> parse_cap_data(const json::Value& v) {
    try {
        return read_cap(v);
    } catch (const ReadError& e) {
        return json::Expected<CapData>::failure(e.what());
    }
}

const ModelDescriptor* load_model(std::string_view model_id) {
    // Tested before the static is reached, so asking for another id never triggers the parse.
    if (model_id != opt::kModelEntry.id) return nullptr;
    // Parsed once; never destroyed, so references into it stay valid while
    // detached workers run at exit.
    static const ModelDescriptor* descriptor = [] {
        auto parsed = parse_descriptor(opt::kModelEntry.descriptor());
        // A reading error is not passed on: the caller gets a non-null pointer to an empty
        // descriptor, which stays for the rest of the run. Null means only an unknown id, so check
        // caps before relying on an entry.
        return parsed ? new ModelDescriptor(std::move(*parsed)) : new ModelDescriptor();
    }();
    return descriptor;
}

}  // namespace qz::desktop
