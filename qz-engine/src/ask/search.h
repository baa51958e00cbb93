// Capability search: the ranked capabilities for the words a user typed, as
// the JSON text of an array of hits {"key", "name", "kind", "topic",
// "score", "snippet"}, best first.
#pragma once

#include <string>
#include <string_view>

#include "ask/index.h"

namespace qz::ask {

// Reads the first 200 characters and the first 12 words of the query; the
// last word, while no white space follows it, also matches the vocabulary
// words it begins. Scores add a name-coverage bonus (3 x the share of the
// name's words matched), 10 when the key equals the query (spaces as "_"),
// else 3 when the name contains the query (at least 3 characters). Scores
// are written rounded to 3 decimals; snippets are at most 160 characters
// plus "…". A query without words, with no match, or a limit of 0 gives "[]".
std::string search_capabilities(const ReadingIndex& index, std::string_view query, size_t limit);

// The same over the shared index of a Pack.
std::string search_capabilities(const core::Pack& pack, std::string_view query, size_t limit);

}  // namespace qz::ask
