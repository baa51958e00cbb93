// The readings of a question against the formula capabilities of a Pack
// (its relations), made before the procedure readings; notes that begin
// with "the wording" are copied into the doubts of every procedure reading.
#pragma once

#include <string>
#include <vector>

#include "ask/formula.h"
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
// the question's full tokens and the scored candidates (best first). The
// first 40 candidates are read with read_formula (the index gives their keys
// and the word weights). Notes, in the order made: "the wording '{}' is not
// read by this reader", "a list of values", "the wording sets which state a
// stated quantity belongs to", and last "the asked quantity is not named".
// Never fails.
StatedValues read_stated_values(const core::Pack& pack, const ReadingIndex& index, const Tokens& tokens,
                                const std::vector<ScoredEntry>& candidates);

// The question-level facts every candidate formula is read against; its
// notes lack the final "the asked quantity is not named".
FormulaQuestion read_formula_question(const core::Pack& pack, const Tokens& tokens);

}  // namespace qz::ask
