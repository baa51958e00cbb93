// The reading index: the question reader's precomputed view of a Pack. One
// entry per capability with its words in weighted fields, the sorted
// vocabulary, inverse document frequencies, the content words of every name,
// the compiled documented forms, the input symbols and the capabilities
// grouped by input signature. Built once per Pack content and shared.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ask/forms.h"
#include "core/pack.h"

namespace qz::ask {

struct IndexEntry {
    std::string key;
    std::string name;
    std::string topic;  // shown in search hits
    std::vector<WeightedField> fields;
    std::vector<std::string> snippets;  // in order of preference; the last shown when none matches
    std::string kind;  // "formula" or "procedure"
};

struct NameWords {
    std::vector<std::string> words;  // sorted by bytes, each once
    float idf_sum = 0;
};

struct ReadingIndex {
    std::vector<IndexEntry> entries;  // formula capabilities, then procedures
    std::vector<std::string> vocabulary;  // sorted by bytes, each once
    std::vector<FormTemplate> forms;
    std::vector<NameWords> name_words;  // parallel to entries
    std::unordered_map<std::string, float> idf;
    // For each word of the entries' fields, the entries that hold it, in
    // entry order, each with the greatest weight of its fields that do.
    std::unordered_map<std::string, std::vector<std::pair<size_t, float>>> postings;
    std::unordered_set<std::string> input_symbols;
    SignatureMap signatures;
    // The procedures (by key) whose quantities a word names: the specific
    // words of a procedure's name and keywords, and the head word that ends
    // each of its inputs' and outputs' meanings ("demand" of "lowest
    // possible demand", not "possible").
    std::unordered_map<std::string, std::vector<std::string>> quantity_owners;
    // The procedures (by key) with an output of a symbol in its written
    // form (symbol_form of those is_symbolic).
    std::unordered_map<std::string, std::vector<std::string>> symbol_owners;
};

// Builds the index of a Pack. Procedure fields and weights: name 4.0, key
// (with "_" as spaces) 3.5, keywords 3.0, topic 2.0, input and output
// meanings 1.5, templates and questions 1.0, method 0.7. idf(w) =
// ln(N / df(w) + 1) in 32-bit floats.
ReadingIndex build_reading_index(const core::Pack& pack);

// The shared index of a Pack: cached by the Pack's identity and a
// fingerprint of its content (at most 64 indexes kept, oldest dropped);
// building runs outside the cache lock, once: a caller that comes while the
// index is being built waits for that build. Never fails.
std::shared_ptr<const ReadingIndex> reading_index(const core::Pack& pack);

// The 64-bit SipHash with keys k0, k1 and the given numbers of compression
// and finalisation rounds; siphash13 is SipHash-1-3 with both keys zero.
uint64_t siphash(std::string_view bytes, uint64_t k0, uint64_t k1, int c_rounds, int d_rounds);
uint64_t siphash13(std::string_view bytes);

}  // namespace qz::ask
