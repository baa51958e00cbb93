// Asking a question: the entry of the question reader. A question is read
// through a documented form when it equals a worked question except at the
// value positions; otherwise the capabilities are scored on its words, the
// best ones bind its stated values, and the readings decide between
// answering (through solve), asking for what is missing and asking the user
// to choose. Every problem ends as an outcome in the returned record.
#pragma once

#include <string_view>
#include <vector>

#include "ask/reading.h"
#include "ask/score.h"
#include "ask/tokens.h"
#include "core/pack.h"
#include "json/json.h"

namespace qz::ask {

inline constexpr size_t kMaxFormMatches = 17;
inline constexpr size_t kMaxQueryTerms = 60;
inline constexpr size_t kMaxBoundCandidates = 12;
inline constexpr size_t kMaxTraceLines = 8;

// The answer record of a question (see record.h for its keys). Reads the
// Pack's shared reading index; safe on any thread. When QZ_ASK_DEBUG holds
// exactly "1", one trace line per reading (at most 8) goes to stderr.
json::Value ask_question(const core::Pack& pack, std::string_view question);

// The query terms of (trimmed) tokens: each distinct normalised Word that
// is no stop word, apostrophes removed, alone with the weight 1.0; at most
// 60.
std::vector<WordGroup> query_terms(const Tokens& tokens);

// The decision over readings sorted by the reading order: OUT_OF_SCOPE
// without readings (the first four candidate keys as alternatives, the notes
// in the message), the best incomplete reading without a complete one, an
// AMBIGUOUS record when complete readings come close (within 1.2 times, or
// 2 times asking for the same thing) or an incomplete reading scores 1.5
// times the best complete one, else the best complete reading answered.
json::Value decide_readings(const core::Pack& pack, const std::vector<Reading>& readings,
                            const std::vector<std::string>& candidate_keys, const std::vector<std::string>& notes);

}  // namespace qz::ask
