// The readings of a question against the formula capabilities of a Pack
// (its relations), made before the procedure readings; notes that begin
// with "the wording" are copied into the doubts of every procedure reading.
#pragma once

#include <string>
#include <vector>

#include "ask/index.h"
#include "ask/reading.h"
#include "ask/score.h"
#include "ask/tokens.h"
#include "core/pack.h"

namespace qz::ask {

struct StatedValues {
    std::vector<Reading> readings;  // formula readings, in candidate order
    std::vector<std::string> notes;
};

// Called by ask_question only when the Pack has formula capabilities, with
// the question's full tokens, the scored candidates (best first) and the
// best score.
StatedValues read_stated_values(const core::Pack& pack, const ReadingIndex& index, const Tokens& tokens,
                                const std::vector<ScoredEntry>& candidates, float best_score);

}  // namespace qz::ask
