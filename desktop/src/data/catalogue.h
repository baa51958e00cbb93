// The built-in catalogue: the models of the family with their topics and
// capabilities, read once from the embedded document.
//
// Reading rules: keys in any order; keys that are not fields are skipped with
// their values; a field twice is "duplicate field `{}`"; an absent field is
// "missing field `{}`"; a record may be written as an array of its field
// values in field order (IndexModel: id, display, field, summary, version,
// topics; IndexTopic: name, caps), where too few values are "invalid length
// {n}, expected struct IndexModel with 6 elements" (or "struct IndexTopic with
// 2 elements"); a capability is a [key, name, kind] triple of strings ("a
// tuple of size 3"); wrong types are "invalid type: {found}, expected {what}"
// with "struct IndexModel", "struct IndexTopic", "a sequence", "a tuple of
// size 3" or "a string".
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"

namespace qz::desktop {

struct IndexTopic {
    std::string name;
    // [capability key, display name, kind] in display order.
    std::vector<std::array<std::string, 3>> caps;
};

struct IndexModel {
    std::string id;
    std::string display;
    std::string field;
    std::string summary;
    std::string version;
    std::vector<IndexTopic> topics;
};

// Reads a catalogue document (a JSON array of IndexModel records); the error
// is the first problem found.
json::Expected<std::vector<IndexModel>> parse_catalogue(std::string_view text);

// The entries of the built-in catalogue whose id is a built-in model's id,
// in document order. The first call parses (concurrent first callers wait);
// every later call returns the same list. An unreadable built-in catalogue is
// a defect: "the bundled index is valid: {error}".
const std::vector<IndexModel>& load_index();

// The first entry with that id, or none.
const IndexModel* find_model(const std::vector<IndexModel>& index, std::string_view id);

struct CapabilityListing {
    std::string name;   // display name
    std::string topic;  // name of the topic that lists it
};
// The first triple of the model whose key equals `key`, topics in order.
std::optional<CapabilityListing> find_capability(const IndexModel& model, std::string_view key);

// Number of triples over every topic of every entry.
size_t count_capabilities(const std::vector<IndexModel>& index);

}  // namespace qz::desktop
